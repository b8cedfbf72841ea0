#pragma once

#include "base/IcmpEchoClient.h"
#include "base/StartProgram.h"
#include "update/DeviceCheck.h"
#include "update/EthernetUpdateFile.h"

#include "base/LazyDialog.h"


#include <optional>

class AddressEdit;
class DeviceCheckDialog;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Shell;

// The device update: the user enters the converter's address and chooses
// firmware, configuration or both and whether the device reads the data
// back. Execute Update Firmware checks with ICMP echo requests that the
// device answers, writes Ethernet_Update.xml beside the executable and runs
// the updater program, waiting for its end (150 s at most).
class TFBoot : public LazyDialog
{
    Q_OBJECT
public:
    explicit TFBoot(Shell &shell, QWidget *parent = nullptr);

    void Set_Lang();
    void FormShow();
    void Btn_UpdateClick();
    // Pings the address in the four edits; true when the latest request was
    // answered. Up to two answers, within about 5 s.
    bool Send_Ping();
    // The reply event of the ICMP client.
    void PingReply(int BytesReceived);
    // Writes ExeDir/Ethernet_Update.xml from the dialog's state. Throws
    // BrevantError when it cannot be written.
    void Compile_XML_Parameter_New_Boot();
    // ExeDir/Ethernet_Update.xml: the data folder's, which the updater is told
    // when it lies elsewhere.
    QString updateFilePath() const;
    // Runs the device check against the device of the last successful
    // update (off the user-interface thread, the window waiting) and shows
    // its result in FDeviceCheck.
    void Btn_CheckClick();

    // The four edit texts joined by "." (as typed).
    QString addressText() const;

    // 0: no reply event yet; 1: the latest request was answered; 2: it was not.
    int ping_res = 0;

    Lazy<QLabel> L_SW_Code{this};
    Lazy<QLabel> L_SW_Desc{this};
    Lazy<QLabel> L_IP_Address{this};
    Lazy<QLineEdit> E_IP1{this};
    Lazy<QLineEdit> E_IP2{this};
    Lazy<QLineEdit> E_IP3{this};
    Lazy<QLineEdit> E_IP4{this};
    Lazy<QLabel> L_Update_Option{this};
    Lazy<QComboBox> CB_Update_Options{this};
    Lazy<QCheckBox> CB_Update_Option_Read_Back{this};
    Lazy<QPushButton> Btn_Cancel{this};
    Lazy<QPushButton> Btn_Update{this};
    // Shown once an update has succeeded.
    Lazy<QPushButton> Btn_Check{this};
    // What the updater reported at its end; hidden until an updater ran.
    Lazy<QLabel> L_Result{this};
    // The device check's result window; made at the first check.
    DeviceCheckDialog *FDeviceCheck = nullptr;
    // Port and time limit of the device check (the address is the updated
    // device's).
    DeviceCheckOptions checkOptions;

public slots:
    // The dialog cannot be closed while an update runs.
    void reject() override;

protected:
    // Creates the controls, their texts and the window's size.
    void build() override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setBusy(bool busy);
    // The update request the dialog's state makes.
    EthernetUpdate::UpdateRequest updateRequest() const;
    // Checks that every file the chosen option sends is a readable regular
    // file; when one is not, shows one error naming it and the option and
    // returns false.
    bool filesReady();
    // Shows m_lastLaunch in L_Result in the current language.
    void showResult();

    Shell &m_shell;
    // Holds E_IP1 to E_IP4.
    Lazy<AddressEdit> m_address{this};
    bool m_busy = false;
    // The end of the latest updater run, when one was started.
    std::optional<LaunchResult> m_lastLaunch;
    // Why it failed, as the updater reported it (empty when it did not).
    QString m_lastReason;
    // The address of the last successful update.
    QString m_updatedAddress;
    // Why the latest Send_Ping could not ask the device, when it could not.
    std::optional<IcmpError::Kind> m_pingFailure;
    QString m_pingFailureText;
};
