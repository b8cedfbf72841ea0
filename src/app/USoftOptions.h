#pragma once

#include "base/LazyDialog.h"

#include <QStringList>

#include <array>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class TFBrevanteFirmWare;
struct Shell;

// The software options: the UI language (chosen from the language files in
// LanguageDir, six to a page, each with its flag), the update check with a
// manual check, and the two grid behaviours. A language picked here is shown
// at once in every window; OK makes it and the options the remembered ones.
class TFSoftOptions : public LazyDialog
{
    Q_OBJECT
public:
    static constexpr int SlotsPerPage = 6;

    // mainWindow re-texts every window after a language change and knows the
    // maker's site for the manual update check.
    TFSoftOptions(Shell &shell, TFBrevanteFirmWare *mainWindow);

    void FormShow();
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    // Both page buttons; Sender tells which was pressed.
    void Btn_NextClick(QAbstractButton *Sender);
    // A click on the flag or the name of slot 1 to 6.
    void LangClick(int slot);
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick(const QString &Link);
    void Btn_OKClick();
    void Set_Lang();

    int pageCount() const;

    // Language file names (with ".lng"), sorted without regard to case.
    QStringList SL_Languages;
    int Show_Page = 1;
    QString Language_In_Use;

    Lazy<QLabel> L_SW_Code{this};
    Lazy<QLabel> L_SW_Desc{this};
    Lazy<QTabWidget> PC_Options{this};
    Lazy<QWidget> TS_Language{this};
    Lazy<QLabel> L_Sel_Lang{this};
    // Slot k (0-based here) shows the flag I_L[k] and the name L_L[k]; the
    // name is a flat button so a keyboard user can pick the language too.
    LazyArray<QLabel, SlotsPerPage> I_L{this};
    LazyArray<QToolButton, SlotsPerPage> L_L{this};
    Lazy<QLabel> L_Page_Lang{this};
    Lazy<QPushButton> Btn_Prev{this};
    Lazy<QPushButton> Btn_Next{this};
    Lazy<QWidget> TS_Con_Options{this};
    Lazy<QCheckBox> CB_En_Con{this};
    Lazy<QCheckBox> CB_Update{this};
    Lazy<QPushButton> Btn_Check_Update{this};
    Lazy<QLabel> LL_Check_Update{this};
    Lazy<QWidget> TS_Soft_Settings{this};
    Lazy<QCheckBox> CB_Soft_Set_Jump_Table{this};
    Lazy<QCheckBox> CB_DoubleClick_Auto_Size{this};
    Lazy<QPushButton> Btn_OK{this};
    Lazy<QPushButton> Btn_Cancel{this};

protected:
    // Creates the controls, their texts and the window's size.
    void build() override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    QWidget *buildLanguagePage();
    QWidget *buildConnectionPage();
    QWidget *buildSettingsPage();
    // "Selected Language : <name>" and "Page n / m" in the current language.
    void showLanguageLabels();
    // The language shown in slot (1 to 6) of the current page.
    QString slotLanguage(int slot) const;

    Shell &m_shell;
    TFBrevanteFirmWare *m_mainWindow;
};
