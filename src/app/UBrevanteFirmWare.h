#pragma once

#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;
class QToolButton;
class Dialogs;
struct Shell;

// The main window: the numbered workflow steps from creating or opening a
// configuration to updating the device, the active-configuration display and
// the periodic check for a newer configurator.
class TFBrevanteFirmWare : public QWidget
{
    Q_OBJECT
public:
    // Runs the start-up: the data folder (beside exeDir, or the per-user one
    // of an installed program, see DataFolder), settings, timer, caption,
    // language, active configuration, texts, document paths, clipboard.
    TFBrevanteFirmWare(Shell &shell, const QString &exeDir, QWidget *parent = nullptr);

    // The dialogs the steps open; created after the main window.
    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }

    // The maker's site (tests point it at a local server).
    void setSiteUrl(const QString &url) { m_siteUrl = url; }
    QString siteUrl() const { return m_siteUrl; }

    void Btn_Click(QAbstractButton *Sender);
    void Create_New_Project();
    void Open_Project();
    // The options dialog; on OK the settings are saved and the update timer
    // follows the internet options.
    void Software_Options();
    // The SNMP MIB step: asks for the file (overwrite question 1105) and
    // writes the module; a failure is shown in an error box.
    void Create_MIB();
    // Compiles the active configuration into bin/bank1.bin and bin/bank2.bin
    // and opens the device update; a failure is shown and nothing opens.
    void Update_Device();
    void Set_Lang();
    void Change_Language();
    void Save_Setting();
    void Timer_UpdateTimer();
    // Enables the update timer exactly when both internet options are on;
    // an already running timer keeps its interval.
    void applyTimerOptions();
    void LL_UpdateLinkClick(const QString &Link);
    void L_VantrelClick();

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *LL_Update = nullptr;
    QToolButton *Btn_Info = nullptr;
    QToolButton *Btn_Opz = nullptr;
    QToolButton *Btn_Close = nullptr;
    QLabel *L_Begin = nullptr;
    QLabel *L_Name_Conf = nullptr;
    QLabel *L_Name_Conf_L2 = nullptr;
    QLabel *L_Step_1 = nullptr;
    QLabel *L_Step_2 = nullptr;
    QLabel *L_Step_3 = nullptr;
    QLabel *L_Step_4 = nullptr;
    QLabel *L_Step_5 = nullptr;
    QLabel *L_Step_6 = nullptr;
    QLabel *L_Step_7 = nullptr;
    QLabel *L_Step_8 = nullptr;
    QPushButton *Btn_New = nullptr;
    QPushButton *Btn_Open = nullptr;
    QPushButton *Btn_Prm_Gen = nullptr;
    QPushButton *Btn_S7_Protocol_Access = nullptr;
    QPushButton *Btn_SNMP_Trap = nullptr;
    QPushButton *Btn_SNMP_MIB = nullptr;
    QPushButton *Btn_CreateBin = nullptr;
    QLabel *L_Vantrel = nullptr;
    QTimer Timer_Update;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate(const QString &exeDir);
    void buildControls();
    void showActiveConfiguration();

    Shell &m_shell;
    QString m_siteUrl;
    Dialogs *m_dialogs = nullptr;
};
