// The general-parameters dialog on a real ParGen.xml: opening, editing and
// confirming, the checks as the user meets them, the states that follow DHCP
// and the SNMPv3 settings, the dot key, the wheel, the language and what a
// screen reader hears.

#include "DialogChecks.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "base/CollapsiblePanel.h"
#include "params/ParGenDocument.h"
#include "params/UParGen.h"
#include "shell/Shell.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace {

// Tests the general-parameters dialog TFParGen against a real ParGen.xml in a temporary project
// folder, using scripted prompts that log every message instead of showing it. Each test builds
// its own Fixture, writes ParGen.xml first when it needs one (FormShow loads it on opening), then
// acts through real widgets: clicks, typed keys, wheel and language-change events. It checks the
// widgets, the prompt log and the bytes read back from disk. Each *_data slot fills the rows for
// the test of the same name. This helper joins BREVANT_TEST_DATA, "/params/" and a name, so
// "ParGen_defaults.xml" gives ".../params/ParGen_defaults.xml".
QString parGenFixture(const char *name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/params/") + QLatin1String(name);
}

// A ParGen.xml whose every value differs from the defaults and passes the
// checks; the Wi-Fi DHCP flag is on, which the dialog must never show nor
// keep.
QByteArray customDocument()
{
    return "<Par_Gen>"
           "<S7_Protocol_IP1>10</S7_Protocol_IP1><S7_Protocol_IP2>1</S7_Protocol_IP2>"
           "<S7_Protocol_IP3>2</S7_Protocol_IP3><S7_Protocol_IP4>3</S7_Protocol_IP4>"
           "<S7_Protocol_SM1>255</S7_Protocol_SM1><S7_Protocol_SM2>255</S7_Protocol_SM2>"
           "<S7_Protocol_SM3>0</S7_Protocol_SM3><S7_Protocol_SM4>0</S7_Protocol_SM4>"
           "<S7_Protocol_GAT1>10</S7_Protocol_GAT1><S7_Protocol_GAT2>1</S7_Protocol_GAT2>"
           "<S7_Protocol_GAT3>0</S7_Protocol_GAT3><S7_Protocol_GAT4>254</S7_Protocol_GAT4>"
           "<S7_Protocol_EN_GAT>1</S7_Protocol_EN_GAT>"
           "<Eth_Conn_Device_Name>plant.gw</Eth_Conn_Device_Name>"
           "<Eth_Conn_DHCP_Cable>0</Eth_Conn_DHCP_Cable>"
           "<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"
           "<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>"
           "<Eth_Conn_Primary_DNS1>1</Eth_Conn_Primary_DNS1>"
           "<Eth_Conn_Primary_DNS2>1</Eth_Conn_Primary_DNS2>"
           "<Eth_Conn_Primary_DNS3>1</Eth_Conn_Primary_DNS3>"
           "<Eth_Conn_Primary_DNS4>1</Eth_Conn_Primary_DNS4>"
           "<Eth_Conn_Secondary_DNS1>9</Eth_Conn_Secondary_DNS1>"
           "<Eth_Conn_Secondary_DNS2>9</Eth_Conn_Secondary_DNS2>"
           "<Eth_Conn_Secondary_DNS3>9</Eth_Conn_Secondary_DNS3>"
           "<Eth_Conn_Secondary_DNS4>9</Eth_Conn_Secondary_DNS4>"
           "<SNMP_Agent_IP1>10</SNMP_Agent_IP1><SNMP_Agent_IP2>1</SNMP_Agent_IP2>"
           "<SNMP_Agent_IP3>2</SNMP_Agent_IP3><SNMP_Agent_IP4>4</SNMP_Agent_IP4>"
           "<SNMP_Agent_SM1>255</SNMP_Agent_SM1><SNMP_Agent_SM2>255</SNMP_Agent_SM2>"
           "<SNMP_Agent_SM3>255</SNMP_Agent_SM3><SNMP_Agent_SM4>128</SNMP_Agent_SM4>"
           "<SNMP_Agent_GAT1>10</SNMP_Agent_GAT1><SNMP_Agent_GAT2>1</SNMP_Agent_GAT2>"
           "<SNMP_Agent_GAT3>2</SNMP_Agent_GAT3><SNMP_Agent_GAT4>1</SNMP_Agent_GAT4>"
           "<SNMP_Agent_EN_GAT>1</SNMP_Agent_EN_GAT>"
           "<SNMP_Agent_Name_of_Station>station7</SNMP_Agent_Name_of_Station>"
           "<SNMP_Agent_Contact>ops</SNMP_Agent_Contact>"
           "<SNMP_Agent_Location>hall 2</SNMP_Agent_Location>"
           "<SNMP_Agent_VERSION1>1</SNMP_Agent_VERSION1>"
           "<SNMP_Agent_VERSION2>0</SNMP_Agent_VERSION2>"
           "<SNMP_Agent_VERSION3>1</SNMP_Agent_VERSION3>"
           "<SNMP_Agent_VER3_USER>admin</SNMP_Agent_VER3_USER>"
           "<SNMP_Agent_VER3_SECURITY_LEVEL>Authority Privacy</SNMP_Agent_VER3_SECURITY_LEVEL>"
           "<SNMP_Agent_VER3_AUTHORITY>secret11</SNMP_Agent_VER3_AUTHORITY>"
           "<SNMP_Agent_VER3_AUTHORITY_MODE>SHA</SNMP_Agent_VER3_AUTHORITY_MODE>"
           "<SNMP_Agent_VER3_PRIVACY>secret22</SNMP_Agent_VER3_PRIVACY>"
           "<SNMP_Agent_VER3_PRIVACY_MODE>AES</SNMP_Agent_VER3_PRIVACY_MODE>"
           "</Par_Gen><!--SW_VERSION = 1.000-->";
}

// The lowest control (not a label) of a panel that a user sees.
QWidget *lowestShown(CollapsiblePanel *panel)
{
    // Stays null when the panel body shows no control at all; the callers check for that.
    QWidget *lowest = nullptr;
    // Starts below any real edge, so the first shown control always replaces the null.
    int bottom = -1;
    // findChildren searches recursively, so controls inside nested row widgets are counted too.
    for (QWidget *w : panel->body()->findChildren<QWidget *>()) {
        // isVisibleTo(panel) asks whether a control would be shown if the panel were, which
        // ignores the panel's own state. Labels are skipped because a row's label sits beside its
        // control and would tie with it.
        if (!w->isVisibleTo(panel) || qobject_cast<QLabel *>(w))
            continue;
        // The bottom edge in panel coordinates: a control at y 40 in a sub-widget at y 200, 20
        // high, gives 260.
        const int b = w->mapTo(panel, QPoint(0, w->height())).y();
        // In a row of equal controls the last one counts.
        if (b >= bottom) {
            bottom = b;
            lowest = w;
        }
    }
    return lowest;
}

} // namespace

// QTest runs the private slots in the order they are declared. No state passes between them,
// because each test makes a new Fixture.
class TestParGenDialog : public QObject
{
    Q_OBJECT

private:
    // A configuration folder with the dialog; ParGen.xml is not there until
    // a test writes it.
    struct Fixture
    {
        // Members are built in declaration order, so the folder exists before the shell's paths
        // are set. dlg is declared last, so it is destroyed first, while the shell and the prompts
        // it was given still exist.
        QTemporaryDir dir;
        Shell shell;
        ScriptedPrompts prompts;
        std::unique_ptr<TFParGen> dlg;

        Fixture()
        {
            // Set before the dialog is created, so every message it raises goes to the log rather
            // than to a real message box.
            shell.prompts = &prompts;
            shell.ProjectDir = dir.path();
            // Only the path is set; nothing is written, so a new fixture stands for a new
            // configuration.
            shell.ParGenFile = dir.filePath(QStringLiteral("ParGen.xml"));
            // The dialog is created once per fixture and reopened with open(). Values left in its
            // controls therefore persist until FormShow reloads them.
            dlg = std::make_unique<TFParGen>(shell);
        }
        // Opens the dialog as the main window does, without a modal loop.
        void open()
        {
            // A QVERIFY failure here returns from open() alone. The failure is still recorded, but
            // the calling test continues past it.
            QVERIFY(dlg->FormShow());
            dlg->show();
            // The window must be active for key clicks and focus checks; qWaitForWindowActive
            // waits until the platform reports it.
            QApplication::setActiveWindow(dlg.get());
            QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        }
        template<typename T>
        T *control(const QString &name) const
        {
            // Looks the control up recursively by its object name, anywhere under the dialog.
            T *w = dlg->findChild<T *>(name);
            // A missing name gives a warning naming the control, so a renamed widget shows up in
            // the test log before the null pointer is used.
            if (!w)
                qWarning("no control %s", qPrintable(name));
            return w;
        }
        QLineEdit *edit(const QString &name) const { return control<QLineEdit>(name); }
        QCheckBox *box(const QString &name) const { return control<QCheckBox>(name); }
        // Reads the file again on each call, so it always returns what is on disk at that moment.
        QByteArray file() const { return readFileBytes(shell.ParGenFile); }
    };

private slots:
    void defaultsOnNewConfiguration();
    void openEditConfirm();
    void cancelWritesNothing();
    void malformedDocumentDoesNotOpen();
    void writeFailureKeepsEdits();
    // Each row of the table below becomes one run of checkFailures, named after the row.
    void checkFailures_data();
    void checkFailures();
    void checkUnfoldsTheSection();
    void keysMasked_data();
    void keysMasked();
    void dhcpDisablesAddresses();
    void snmpV3Rows_data();
    void snmpV3Rows();
    void dotKey_data();
    void dotKey();
    void typingLimits_data();
    void typingLimits();
    void wheelScrollsThePanelGroup();
    void onlyTheHeightChanges();
    void panelsCollapse();
    void languageChange();
    void longTextsFit();
    void screenReaderNames();
    void naturalTabOrder();
};

void TestParGenDialog::defaultsOnNewConfiguration()
{
    // No ParGen.xml is written, so the controls show the dialog's built-in defaults.
    Fixture f;
    f.open();
    QCOMPARE(f.dlg->windowTitle(), QStringLiteral("Set Communication"));
    QCOMPARE(f.dlg->L_SW_Code->text(), QStringLiteral("RI40913"));
    QCOMPARE(f.dlg->L_SW_Desc->text(), QStringLiteral("Set Communication Setting"));
    QCOMPARE(f.dlg->CP_Ethernet_Connection->caption(), QStringLiteral("1. Ethernet Connection"));
    QCOMPARE(f.dlg->CP_S7_Protocol->caption(), QStringLiteral("2. S7comm"));
    QCOMPARE(f.dlg->CP_SNMP_Agent->caption(), QStringLiteral("3. SNMP Agent"));

    QCOMPARE(f.edit("E_EthConn_Pri_DNS_IP1")->text(), QStringLiteral("8"));
    QCOMPARE(f.edit("E_EthConn_Sec_DNS_IP4")->text(), QStringLiteral("8"));
    QCOMPARE(f.edit("E_S7_Protocol_IP4")->text(), QStringLiteral("5"));
    QCOMPARE(f.edit("E_SNMP_Agent_GAT4")->text(), QStringLiteral("1"));
    QCOMPARE(f.edit("E_SNMP_Agent_NameStation")->text(), QStringLiteral("devicename1"));
    QVERIFY(f.edit("E_EthConn_Device_Name")->text().isEmpty());
    QVERIFY(!f.box("CB_SNMP_Agent_Version3")->isChecked());
    QCOMPARE(f.control<QComboBox>("CB_SNMP_Agent_SecurityLevel")->currentIndex(), 0);
    // The Wi-Fi DHCP box is disabled even on a new configuration; customDocument shows it is also
    // kept off when the file has it on.
    QVERIFY(!f.box("CB_EthConn_En_DHCP_WiFi")->isEnabled());
    // Screenshot for visual review; it asserts nothing.
    saveShot(f.dlg.get(), QStringLiteral("pargen_default"));

    // Confirming a new configuration writes exactly the default document.
    f.dlg->Btn_OK->click();
    // The defaults pass every check, so no prompt at all is raised.
    QVERIFY(f.prompts.calls.isEmpty());
    QCOMPARE(f.dlg->result(), int(QDialog::Accepted));
    // Compares bytes rather than values, so element order, spacing and the trailing comment of the
    // written document are fixed by the reference file.
    QCOMPARE(f.file(), readFileBytes(parGenFixture("ParGen_defaults.xml")));
}

void TestParGenDialog::openEditConfirm()
{
    Fixture f;
    writeFileBytes(f.shell.ParGenFile, customDocument());
    f.open();

    // The file's values reach their controls; Wi-Fi DHCP stays off.
    QCOMPARE(f.edit("E_EthConn_Device_Name")->text(), QStringLiteral("plant.gw"));
    QVERIFY(f.box("CB_EthConn_Enable_DNS")->isChecked());
    QVERIFY(!f.box("CB_EthConn_En_DHCP_WiFi")->isChecked());
    QVERIFY(!f.box("CB_EthConn_En_DHCP_WiFi")->isEnabled());
    QCOMPARE(f.edit("E_SNMP_Agent_SM4")->text(), QStringLiteral("128"));
    QCOMPARE(f.control<QComboBox>("CB_SNMP_Agent_SecurityLevel")->currentText(),
             QStringLiteral("Authority Privacy"));
    QCOMPARE(f.control<QComboBox>("CB_SNMP_Agent_AuthorityMode")->currentText(),
             QStringLiteral("SHA"));
    QVERIFY(f.edit("E_SNMP_Agent_Privacy")->isVisible());
    saveShot(f.dlg.get(), QStringLiteral("pargen_authority_privacy"));
    // Scrolls to the end for a second screenshot, then back to the top so the edits below start
    // from the first view.
    f.dlg->CPG->verticalScrollBar()->setValue(f.dlg->CPG->verticalScrollBar()->maximum());
    saveShot(f.dlg.get(), QStringLiteral("pargen_authority_privacy_end"));
    f.dlg->CPG->verticalScrollBar()->setValue(0);

    // Edits by keyboard: a DNS byte, the contact, version 2, the privacy mode.
    QLineEdit *dns = f.edit("E_EthConn_Sec_DNS_IP3");
    // selectAll first, so the typed "77" replaces the old byte instead of being appended to it.
    dns->selectAll();
    QTest::keyClicks(dns, QStringLiteral("77"));
    QLineEdit *contact = f.edit("E_SNMP_Agent_Contact");
    contact->clear();
    QTest::keyClicks(contact, QStringLiteral("night shift"));
    f.box("CB_SNMP_Agent_Version2")->click();
    // Index 0 of the privacy list is expected in the file as "DES".
    f.control<QComboBox>("CB_SNMP_Agent_PrivacyMode")->setCurrentIndex(0);

    // The expected values start from the file as read, and only the four keyboard edits are
    // applied. Any other difference in the written file makes the comparison fail.
    ParGenValues expected = readParGen(f.shell.ParGenFile);
    expected.setText(ParGenKey::Eth_Conn_Secondary_DNS3, QStringLiteral("77"));
    expected.setText(ParGenKey::SNMP_Agent_Contact, QStringLiteral("night shift"));
    expected.setFlag(ParGenKey::SNMP_Agent_VERSION2, true);
    expected.setText(ParGenKey::SNMP_Agent_VER3_PRIVACY_MODE, QStringLiteral("DES"));

    f.dlg->Btn_OK->click();
    QVERIFY(f.prompts.calls.isEmpty());
    QCOMPARE(f.dlg->result(), int(QDialog::Accepted));
    QVERIFY(!f.dlg->isVisible());
    // Compares the whole document, built from the expected values, byte for byte.
    QCOMPARE(f.file(), parGenDocumentBytes(expected));
    // The Wi-Fi flag, 1 in customDocument, must be written as 0.
    QVERIFY(f.file().contains("<Eth_Conn_DHCP_WiFi>0</Eth_Conn_DHCP_WiFi>"));

    // The next opening shows what was written.
    QVERIFY(f.dlg->FormShow());
    QCOMPARE(f.dlg->controlValues(), expected);
}

void TestParGenDialog::cancelWritesNothing()
{
    Fixture f;
    writeFileBytes(f.shell.ParGenFile, customDocument());
    f.open();
    f.edit("E_EthConn_Device_Name")->setText(QStringLiteral("changed"));
    // The click turns cable DHCP on, since customDocument has it at 0; reopening must turn it off
    // again.
    f.box("CB_EthConn_En_DHCP_Cable")->click();
    f.dlg->Btn_Cancel->click();
    QCOMPARE(f.dlg->result(), int(QDialog::Rejected));
    // The file must still hold exactly the bytes written before the dialog opened.
    QCOMPARE(f.file(), customDocument());

    // Reopening starts again from the file.
    f.open();
    QCOMPARE(f.edit("E_EthConn_Device_Name")->text(), QStringLiteral("plant.gw"));
    QVERIFY(!f.box("CB_EthConn_En_DHCP_Cable")->isChecked());

    // Closing the window is a Cancel as well.
    f.edit("E_EthConn_Device_Name")->setText(QStringLiteral("changed"));
    // Closing the window through close() must not write either.
    f.dlg->close();
    QCOMPARE(f.file(), customDocument());

    // A new configuration cancelled stays without ParGen.xml.
    Fixture empty;
    // A second fixture has its own temporary folder and no ParGen.xml.
    empty.open();
    empty.dlg->Btn_Cancel->click();
    // Cancel on a new configuration must not create the file, even with default values.
    QVERIFY(!QFile::exists(empty.shell.ParGenFile));
}

// A hand-edited file that does not parse: the user learns why, and the
// dialog does not open, so OK cannot replace a file the user has not seen.
void TestParGenDialog::malformedDocumentDoesNotOpen()
{
    Fixture f;
    const QByteArray broken = "<Par_Gen><S7_Protocol_IP1>10</S7_Protocol_IP1>\n<Eth_Conn_Device_Name>";
    writeFileBytes(f.shell.ParGenFile, broken);
    // exec() returns Rejected without any user action, so the dialog must reject before its modal
    // loop waits for input.
    QCOMPARE(f.dlg->exec(), int(QDialog::Rejected));
    QVERIFY(!f.dlg->isVisible());
    // Exactly one prompt, an error naming the file and the line.
    QCOMPARE(f.prompts.calls.size(), 1);
    QCOMPARE(f.prompts.calls.first().kind, ScriptedPrompts::Kind::Error);
    const QString message = f.prompts.calls.first().text;
    QVERIFY2(message.contains(QLatin1String("ParGen.xml")), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("line 2")), qPrintable(message));
    // The broken file is left as it was.
    QCOMPARE(f.file(), broken);
}

void TestParGenDialog::writeFailureKeepsEdits()
{
    Fixture f;
    f.open();
    f.edit("E_EthConn_Device_Name")->setText(QStringLiteral("kept"));
    // A folder where the document should be: it cannot be written.
    QVERIFY(QDir().mkdir(f.shell.ParGenFile));
    // The edit is made before the failure, so the test can show that a failed save keeps it.
    f.dlg->Btn_OK->click();
    QCOMPARE(f.prompts.calls.size(), 1);
    QCOMPARE(f.prompts.calls.first().kind, ScriptedPrompts::Kind::Error);
    QVERIFY2(f.prompts.calls.first().text.contains(QLatin1String("ParGen.xml")),
             qPrintable(f.prompts.calls.first().text));
    // After a failed write the dialog stays open, so the user can try again.
    QVERIFY(f.dlg->isVisible());
    QCOMPARE(f.edit("E_EthConn_Device_Name")->text(), QStringLiteral("kept"));

    // Once the obstacle is gone the same OK goes through.
    QVERIFY(QDir().rmdir(f.shell.ParGenFile));
    // Empties the log, so the next check sees only what the second OK raises.
    f.prompts.clear();
    f.dlg->Btn_OK->click();
    QVERIFY(f.prompts.calls.isEmpty());
    // Reading one key back is enough to show the kept edit reached the file.
    QCOMPARE(readParGen(f.shell.ParGenFile).text(ParGenKey::Eth_Conn_Device_Name),
             QStringLiteral("kept"));
}

void TestParGenDialog::checkFailures_data()
{
    // Field texts as "control=text"; boxes ticked before OK; the message of
    // the first failure, empty when OK passes. After a failure the cursor is
    // in the field to correct, its text selected (the field named in the
    // message's rule; a field that DHCP disabled cannot take it).
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // Empty lists and an empty message: OK on the defaults must pass and write the file.
    QTest::newRow("defaults pass") << QStringList() << QStringList() << QString() << QString();
    // With DNS off, the DNS bytes are not checked, so letters and empty text are stored as typed.
    QTest::newRow("DNS off: letters and empty DNS bytes pass")
        << QStringList{"E_EthConn_Pri_DNS_IP1=ab", "E_EthConn_Sec_DNS_IP4="} << QStringList()
        << QString() << QString();
    QTest::newRow("DNS on: empty first primary byte")
        << QStringList{"E_EthConn_Pri_DNS_IP1="} << QStringList{"CB_EthConn_Enable_DNS"}
        << "Error Primary DNS!! DNS 1 must be between 0 and 255" << QStringLiteral("E_EthConn_Pri_DNS_IP1");
    QTest::newRow("DNS on: fourth secondary byte 256")
        << QStringList{"E_EthConn_Sec_DNS_IP4=256"} << QStringList{"CB_EthConn_Enable_DNS"}
        << "Error Secondary DNS!! DNS 4 must be between 0 and 255" << QStringLiteral("E_EthConn_Sec_DNS_IP4");
    // Both the S7 address and the DNS byte are wrong, and the DNS message is expected, so DNS is
    // checked before S7.
    QTest::newRow("DNS before S7")
        << QStringList{"E_S7_Protocol_IP1=x", "E_EthConn_Pri_DNS_IP3=-1"}
        << QStringList{"CB_EthConn_Enable_DNS"}
        << "Error Primary DNS!! DNS 3 must be between 0 and 255" << QStringLiteral("E_EthConn_Pri_DNS_IP3");
    // Cable DHCP disables the S7 fields but still checks them. The expected focus is empty because
    // a disabled field cannot take focus.
    QTest::newRow("S7 address checked while DHCP disables it")
        << QStringList{"E_S7_Protocol_IP1=x"} << QStringList{"CB_EthConn_En_DHCP_Cable"}
        << "Error S7comm!! IP Address 1 must be between 0 and 255" << QString();
    // The trailing blank in "1 " makes the mask byte fail. The SNMP address 300 is also wrong but
    // is not reported, so S7 is checked before SNMP.
    QTest::newRow("S7 mask before SNMP address")
        << QStringList{"E_SNMP_Agent_IP1=300", "E_S7_Protocol_SM4=1 "} << QStringList()
        << "Error S7comm!! SubNet Mask 4 must be between 0 and 255" << QStringLiteral("E_S7_Protocol_SM4");
    // An unticked S7 gateway is not checked, so 999 is written as typed.
    QTest::newRow("S7 gateway unchecked: 999 passes")
        << QStringList{"E_S7_Protocol_GAT1=999"} << QStringList() << QString() << QString();
    QTest::newRow("S7 gateway checked: 999 fails")
        << QStringList{"E_S7_Protocol_GAT1=999"} << QStringList{"CB_S7_Protocol_En_GAT"}
        << "Error S7comm!! GATEWAY IP 1 must be between 0 and 255" << QStringLiteral("E_S7_Protocol_GAT1");
    // "1.5" is not a whole number and fails, although its value lies between 0 and 255.
    QTest::newRow("SNMP address 4")
        << QStringList{"E_SNMP_Agent_IP4=1.5"} << QStringList()
        << "Error SNMP Agent!! IP Address 4 must be between 0 and 255" << QStringLiteral("E_SNMP_Agent_IP4");
    QTest::newRow("SNMP mask 3 under DHCP")
        << QStringList{"E_SNMP_Agent_SM3=a"} << QStringList{"CB_EthConn_En_DHCP_Cable"}
        << "Error SNMP Agent!! SUBNET Mask 3 must be between 0 and 255" << QString();
    QTest::newRow("SNMP gateway unchecked: empty passes")
        << QStringList{"E_SNMP_Agent_GAT4="} << QStringList() << QString() << QString();
    QTest::newRow("SNMP gateway checked: empty fails")
        << QStringList{"E_SNMP_Agent_GAT4="} << QStringList{"CB_SNMP_Agent_GAT"}
        << "Error SNMP Agent!! GATEWAY IP 4 must be between 0 and 255" << QStringLiteral("E_SNMP_Agent_GAT4");
    // The device name and station name may be empty; only numeric fields and the version 3 user
    // are checked.
    QTest::newRow("texts are not checked")
        << QStringList{"E_EthConn_Device_Name=", "E_SNMP_Agent_NameStation="} << QStringList()
        << QString() << QString();
    // The rules that keep the device reachable, after the octet rules.
    QTest::newRow("a mask of 255.0.255.0")
        << QStringList{"E_S7_Protocol_SM2=0", "E_S7_Protocol_SM3=255"} << QStringList()
        << "Error S7comm!! SubNet Mask 255.0.255.0 is not contiguous: its ones must all come "
           "before its zeros (for example 255.255.255.0)" << QStringLiteral("E_S7_Protocol_SM3");
    // Under DHCP the mask rule is skipped, although the octet rules still apply; both bytes here
    // are valid octets, so OK passes.
    QTest::newRow("a mask of 255.0.255.0 under DHCP")
        << QStringList{"E_S7_Protocol_SM2=0", "E_S7_Protocol_SM3=255"}
        << QStringList{"CB_EthConn_En_DHCP_Cable"} << QString() << QString();
    // A last byte of 255, with the default /24 mask and address 192.168.0.x, makes the broadcast
    // address. The suggested host address is the one just below it.
    QTest::newRow("SNMP broadcast address")
        << QStringList{"E_SNMP_Agent_IP4=255"} << QStringList()
        << "Error SNMP Agent!! IP Address 192.168.0.255 is the broadcast address of its subnet "
           "192.168.0.0/24; use a host address, for example 192.168.0.254" << QStringLiteral("E_SNMP_Agent_IP4");
    // Ticking version 3 on a new configuration with an empty user must fail with focus on the user
    // field.
    QTest::newRow("version 3 without user")
        << QStringList{"E_SNMP_Agent_User="} << QStringList{"CB_SNMP_Agent_Version3"}
        << "Error SNMP Agent!! SNMP Version 3 needs a User" << QStringLiteral("E_SNMP_Agent_User");
    QTest::newRow("version 3 with a user")
        << QStringList{"E_SNMP_Agent_User=admin"} << QStringList{"CB_SNMP_Agent_Version3"}
        << QString() << QString();
}

void TestParGenDialog::checkFailures()
{
    QFETCH(QStringList, fields);
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    f.open();
    // Boxes are clicked before the fields are filled, so a box that disables fields cannot clear
    // or refuse text typed after it.
    for (const QString &box : boxes)
        f.box(box)->click();
    for (const QString &field : fields) {
        // Splits at the first '=': "E_SNMP_Agent_GAT4=" gives an empty text, and
        // "E_S7_Protocol_SM4=1 " keeps its trailing blank.
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        f.edit(field.left(eq))->setText(field.mid(eq + 1));
    }
    // Captured after the edits, so the comparisons below show that OK neither changed the controls
    // nor wrote anything other than them.
    const ParGenValues before = f.dlg->controlValues();
    f.dlg->Btn_OK->click();

    if (message.isEmpty()) {
        QVERIFY(f.prompts.calls.isEmpty());
        QCOMPARE(f.dlg->result(), int(QDialog::Accepted));
        // What did not need to pass is stored as typed.
        QCOMPARE(readParGen(f.shell.ParGenFile), before);
        return;
    }
    // The log must hold this one error and nothing else, so a second message for the same OK fails
    // the test.
    QCOMPARE(f.prompts.log(), QStringList{"error: " + message});
    QVERIFY(f.dlg->isVisible());
    // The fixture started without a file, so its absence shows the failed check wrote nothing.
    QVERIFY(!QFile::exists(f.shell.ParGenFile));
    QCOMPARE(f.dlg->controlValues(), before);
    if (focus.isEmpty())
        return;
    QLineEdit *field = f.edit(focus);
    // QTRY_COMPARE polls while events are processed, because the focus may move only after the
    // message returns.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // The whole text is selected, so typing replaces the wrong value at once.
    QCOMPARE(field->selectedText(), field->text());
}

// A failure in a folded section unfolds it and scrolls the field into view.
void TestParGenDialog::checkUnfoldsTheSection()
{
    Fixture f;
    f.open();
    // Version 3 on with the empty default user makes OK fail on a field inside the SNMP panel.
    f.box("CB_SNMP_Agent_Version3")->click();
    // Folding the panel by its header hides the field that will fail.
    QTest::mouseClick(f.dlg->CP_SNMP_Agent->header(), Qt::LeftButton);
    QVERIFY(!f.dlg->CP_SNMP_Agent->isExpanded());
    // Scrolled to the top, the field is out of view unless the check scrolls to it.
    f.dlg->CPG->verticalScrollBar()->setValue(0);
    f.dlg->Btn_OK->click();
    QCOMPARE(f.prompts.log(),
             QStringList{"error: Error SNMP Agent!! SNMP Version 3 needs a User"});
    QVERIFY(f.dlg->CP_SNMP_Agent->isExpanded());
    QLineEdit *user = f.edit("E_SNMP_Agent_User");
    QTRY_COMPARE(QApplication::focusWidget(), user);
    QWidget *viewport = f.dlg->CPG->viewport();
    // The field's rectangle in viewport coordinates. contains() requires all of it inside, not
    // only its top-left corner.
    const QRect shown(user->mapTo(viewport, QPoint()), user->size());
    QVERIFY2(viewport->rect().contains(shown),
             qPrintable(QStringLiteral("%1,%2 %3x%4 outside the view")
                            .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
}

void TestParGenDialog::keysMasked_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QString>("name"); // the box's name for a screen reader
    QTest::addColumn<QString>("text"); // of the edit in customDocument
    // Level 0 has no authentication key and level 1 no privacy key, so each row names a level that
    // hides its key.
    QTest::addColumn<int>("hiddenAtLevel"); // a security level without the key
    QTest::addColumn<int>("key");           // its ParGenKey

    // The key column is stored as an int because it is a data column, and it is turned back into
    // ParGenKey in the test.
    QTest::newRow("authentication key")
        << "E_SNMP_Agent_Authority" << "CB_SNMP_Agent_ShowAuthority"
        << "Show the Authority key as typed" << "secret11" << 0
        << int(ParGenKey::SNMP_Agent_VER3_AUTHORITY);
    QTest::newRow("privacy key") << "E_SNMP_Agent_Privacy" << "CB_SNMP_Agent_ShowPrivacy"
                                 << "Show the Privacy key as typed" << "secret22" << 1
                                 << int(ParGenKey::SNMP_Agent_VER3_PRIVACY);
}

// A key is masked as it is typed; its box, reached by Tab and switched with
// Space, shows it in clear; every opening masks it again. The box goes with
// its row.
void TestParGenDialog::keysMasked()
{
    QFETCH(QString, edit);
    QFETCH(QString, toggle);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, hiddenAtLevel);
    QFETCH(int, key);
    Fixture f;
    writeFileBytes(f.shell.ParGenFile, customDocument());
    f.open();
    QLineEdit *field = f.edit(edit);
    QCheckBox *show = f.box(toggle);
    QVERIFY(field->isVisible());
    QVERIFY(show->isVisible());
    QCOMPARE(field->text(), text);
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    // displayText is what the user sees; in Password mode it must not contain the key.
    QVERIFY(!field->displayText().contains(text));
    QCOMPARE(show->text(), QStringLiteral("Show"));
    QCOMPARE(show->toolTip(), name);
    // The box shows only "Show", so its tooltip and accessible name carry the full description.
    QCOMPARE(QAccessible::queryAccessibleInterface(show)->text(QAccessible::Name), name);
    // The edit keeps its label's name although the row holds the box too.
    QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name),
             f.control<QLabel>(QStringLiteral("L_") + edit.mid(2))->text());

    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // Tab from the key goes straight to its box, so the box comes right after its edit in the tab
    // order.
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), show);
    // Space toggles the box, and the echo mode follows at once, with no extra event processing.
    QTest::keyClick(show, Qt::Key_Space);
    QCOMPARE(field->echoMode(), QLineEdit::Normal);
    QCOMPARE(field->displayText(), text);
    QTest::keyClick(show, Qt::Key_Space);
    QCOMPARE(field->echoMode(), QLineEdit::Password);

    // Shown, then the dialog opens again: masked.
    show->click();
    QCOMPARE(field->echoMode(), QLineEdit::Normal);
    // Cancel and reopen on the same dialog. FormShow must reset the box and mask the key again.
    f.dlg->Btn_Cancel->click();
    f.open();
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QVERIFY(!show->isChecked());

    // The box is hidden with its row.
    f.control<QComboBox>("CB_SNMP_Agent_SecurityLevel")->setCurrentIndex(hiddenAtLevel);
    // The level in hiddenAtLevel hides the key's row, and the box with it.
    QVERIFY(!field->isVisible());
    QVERIFY(!show->isVisible());
    // Level 2 shows both keys again.
    f.control<QComboBox>("CB_SNMP_Agent_SecurityLevel")->setCurrentIndex(2);
    QVERIFY(show->isVisible());
    // Unticking version 3 hides the whole SNMPv3 block, box included.
    f.box("CB_SNMP_Agent_Version3")->click();
    QVERIFY(!show->isVisible());

    // Masked or not, what is typed is what is written.
    f.box("CB_SNMP_Agent_Version3")->click();
    // Version 3 was ticked again just before, so the row is back; selectAll makes the typed key
    // replace the stored one.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("n3w-key-1"));
    f.dlg->Btn_OK->click();
    QCOMPARE(f.prompts.log(), QStringList());
    // The key written is the text typed, not the masked display.
    QCOMPARE(readParGen(f.shell.ParGenFile).text(ParGenKey(key)), QStringLiteral("n3w-key-1"));
}

void TestParGenDialog::dhcpDisablesAddresses()
{
    Fixture f;
    f.open();
    QStringList s7;
    QStringList snmpEdits;
    // Four bytes each of address, mask and gateway: 12 edit names per section.
    for (const char *group : {"IP", "SM", "GAT"}) {
        for (int i = 1; i <= 4; ++i) {
            s7 << QStringLiteral("E_S7_Protocol_%1%2").arg(QLatin1String(group)).arg(i);
            snmpEdits << QStringLiteral("E_SNMP_Agent_%1%2").arg(QLatin1String(group)).arg(i);
        }
    }
    // The S7 gateway box follows DHCP, while the SNMP gateway box stays enabled, so it is checked
    // apart from the list.
    s7 << QStringLiteral("CB_S7_Protocol_En_GAT");
    QCOMPARE(s7.size(), 13);
    QCOMPARE(snmpEdits.size(), 12);
    // Returns the names still enabled, so a failure message lists the controls that did not follow
    // DHCP.
    const auto enabled = [&](const QStringList &names) {
        QStringList on;
        for (const QString &n : names) {
            if (f.control<QWidget>(n)->isEnabled())
                on << n;
        }
        return on;
    };

    // Cable DHCP is off on a new configuration, so this click turns it on.
    f.box("CB_EthConn_En_DHCP_Cable")->click();
    QVERIFY(enabled(s7).isEmpty());
    QVERIFY(enabled(snmpEdits).isEmpty());
    QVERIFY(f.box("CB_SNMP_Agent_GAT")->isEnabled());
    // The DNS fields stay editable either way.
    QVERIFY(f.edit("E_EthConn_Pri_DNS_IP1")->isEnabled());

    // Turning DHCP off enables every one of them again, in the same order.
    f.box("CB_EthConn_En_DHCP_Cable")->click();
    QCOMPARE(enabled(s7), s7);
    QCOMPARE(enabled(snmpEdits), snmpEdits);

    // A document with DHCP on opens with the fields disabled.
    writeFileBytes(f.shell.ParGenFile, "<Par_Gen><Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable></Par_Gen>");
    // open() reloads from the file, so the disabled state follows the loaded flag, not only a
    // click.
    f.open();
    QVERIFY(enabled(s7).isEmpty());
    QVERIFY(enabled(snmpEdits).isEmpty());
}

void TestParGenDialog::snmpV3Rows_data()
{
    QTest::addColumn<bool>("version3");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("shown");  // of the six SNMPv3 controls
    QTest::addColumn<QString>("lowest");     // the control the panel ends below

    const QString user = QStringLiteral("E_SNMP_Agent_User");
    const QString level = QStringLiteral("CB_SNMP_Agent_SecurityLevel");
    const QString authority = QStringLiteral("E_SNMP_Agent_Authority");
    const QString authorityMode = QStringLiteral("CB_SNMP_Agent_AuthorityMode");
    const QString privacy = QStringLiteral("E_SNMP_Agent_Privacy");
    const QString privacyMode = QStringLiteral("CB_SNMP_Agent_PrivacyMode");
    // With version 3 off, no SNMPv3 control is shown at any level, and the panel ends at the
    // Version 3 box.
    for (int l = 0; l < 3; ++l) {
        QTest::addRow("version 3 off, level %d", l)
            << false << l << QStringList() << QStringLiteral("CB_SNMP_Agent_Version3");
    }
    // Each level adds rows: 0 shows user and level, 1 adds the authority pair, 2 adds the privacy
    // pair.
    QTest::newRow("NoAuthority NoPrivacy") << true << 0 << QStringList{user, level} << level;
    QTest::newRow("Authority NoPrivacy")
        << true << 1 << QStringList{user, level, authority, authorityMode} << authorityMode;
    QTest::newRow("Authority Privacy")
        << true << 2
        << QStringList{user, level, authority, authorityMode, privacy, privacyMode}
        << privacyMode;
}

void TestParGenDialog::snmpV3Rows()
{
    QFETCH(bool, version3);
    QFETCH(int, level);
    QFETCH(QStringList, shown);
    QFETCH(QString, lowest);
    Fixture f;
    f.open();
    // Through the controls, as a user changes them: the list first, then the box.
    f.control<QComboBox>("CB_SNMP_Agent_SecurityLevel")->setCurrentIndex(level);
    // Version 3 is off by default, so the click turns it on after the level is set.
    if (version3)
        f.box("CB_SNMP_Agent_Version3")->click();
    // Lets the panel's layout apply the visibility change before positions are measured.
    QApplication::processEvents();

    // Row suffixes shared by each label and its control, which is an edit or a list.
    const QStringList rows{"User", "SecurityLevel", "Authority", "AuthorityMode", "Privacy",
                           "PrivacyMode"};
    QStringList visible;
    for (const QString &row : rows) {
        const QString label = QStringLiteral("L_SNMP_Agent_") + row;
        // Tries the edit name first, then the list name, because each row holds one or the other.
        QWidget *control = f.dlg->findChild<QWidget *>(QStringLiteral("E_SNMP_Agent_") + row);
        if (!control)
            control = f.dlg->findChild<QWidget *>(QStringLiteral("CB_SNMP_Agent_") + row);
        QVERIFY(control);
        // A row's label goes with its control.
        QCOMPARE(f.control<QLabel>(label)->isVisible(), control->isVisible());
        if (control->isVisible())
            visible << control->objectName();
    }
    // The visible controls must match the table exactly and in row order.
    QCOMPARE(visible, shown);

    // The panel ends just below its lowest shown control.
    CollapsiblePanel *panel = f.dlg->CP_SNMP_Agent;
    QWidget *last = lowestShown(panel);
    QVERIFY(last);
    QCOMPARE(last->objectName(), lowest);
    // Space left below the lowest control: a panel 300 high whose control ends at 288 leaves 12,
    // within the 0 to 24 allowed.
    const int gap = panel->height() - last->mapTo(panel, QPoint(0, last->height())).y();
    QVERIFY2(gap >= 0 && gap <= 24, qPrintable(QString::number(gap)));

    // Hidden values are not checked and still written; shown ones pass (a
    // user, keys of 8 characters).
    const auto fill = [&f](const char *name, const char *valid, const char *hidden) {
        // A shown field gets a valid value. A hidden one gets an empty user or a one-letter key,
        // which must still be written as given.
        QLineEdit *e = f.edit(QLatin1String(name));
        e->setText(QLatin1String(e->isVisible() ? valid : hidden));
        return e->text();
    };
    // The texts actually set are kept, because the file must hold them whether or not they were
    // checked.
    const QString userText = fill("E_SNMP_Agent_User", "admin", "");
    const QString authorityText = fill("E_SNMP_Agent_Authority", "authpass", "a");
    const QString privacyText = fill("E_SNMP_Agent_Privacy", "privpass", "p");
    // Every row, hidden fields included, must pass without a prompt.
    f.dlg->Btn_OK->click();
    QCOMPARE(f.prompts.log(), QStringList());
    const ParGenValues written = readParGen(f.shell.ParGenFile);
    QCOMPARE(written.text(ParGenKey::SNMP_Agent_VER3_USER), userText);
    QCOMPARE(written.text(ParGenKey::SNMP_Agent_VER3_AUTHORITY), authorityText);
    QCOMPARE(written.text(ParGenKey::SNMP_Agent_VER3_PRIVACY), privacyText);
}

void TestParGenDialog::dotKey_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("focusAfter");
    // Every row starts with "12" in the field, so textAfter shows whether the period was inserted.
    QTest::addColumn<QString>("textAfter"); // of field, which held "12"

    // A period in the last byte of an address group moves to the first byte of the next group.
    QTest::newRow("primary DNS 4 to secondary DNS 1")
        << "E_EthConn_Pri_DNS_IP4" << "E_EthConn_Sec_DNS_IP1" << "12";
    // The last byte of the last group has nowhere to go, so focus stays and the period is dropped.
    QTest::newRow("secondary DNS 4 goes nowhere")
        << "E_EthConn_Sec_DNS_IP4" << "E_EthConn_Sec_DNS_IP4" << "12";
    QTest::newRow("S7 address 1 to 2") << "E_S7_Protocol_IP1" << "E_S7_Protocol_IP2" << "12";
    QTest::newRow("S7 address into mask") << "E_S7_Protocol_IP4" << "E_S7_Protocol_SM1" << "12";
    // The unticked S7 gateway still takes the focus, so the period ignores the gateway box.
    QTest::newRow("S7 mask into unchecked gateway")
        << "E_S7_Protocol_SM4" << "E_S7_Protocol_GAT1" << "12";
    QTest::newRow("S7 gateway 4 goes nowhere")
        << "E_S7_Protocol_GAT4" << "E_S7_Protocol_GAT4" << "12";
    QTest::newRow("SNMP mask into gateway")
        << "E_SNMP_Agent_SM4" << "E_SNMP_Agent_GAT1" << "12";
    QTest::newRow("SNMP gateway 4 goes nowhere")
        << "E_SNMP_Agent_GAT4" << "E_SNMP_Agent_GAT4" << "12";
    // Text fields accept the period as an ordinary character.
    QTest::newRow("device name takes the point")
        << "E_EthConn_Device_Name" << "E_EthConn_Device_Name" << "12.";
    QTest::newRow("location takes the point")
        << "E_SNMP_Agent_Location" << "E_SNMP_Agent_Location" << "12.";
}

void TestParGenDialog::dotKey()
{
    QFETCH(QString, field);
    QFETCH(QString, focusAfter);
    QFETCH(QString, textAfter);
    Fixture f;
    f.open();
    QLineEdit *e = f.edit(field);
    // setText instead of typing, so the period is the only key the field receives.
    e->setText(QStringLiteral("12"));
    e->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), e);
    // Qt::NoModifier keeps the key from coming from the keypad, which would carry
    // Qt::KeypadModifier.
    QTest::keyClick(e, Qt::Key_Period, Qt::NoModifier);
    // Names of the focus widget before and after, so a wrong target is shown by name.
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    QCOMPARE(e->text(), textAfter);
}

void TestParGenDialog::typingLimits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // Letters are lowered and the text cut at 15 characters: "Plant-GW.Main.North" becomes
    // "plant-gw.main.n".
    QTest::newRow("name of station: lower case, 15 characters")
        << "E_SNMP_Agent_NameStation" << "Plant-GW.Main.North" << "plant-gw.main.n";
    QTest::newRow("contact: 16 characters, case kept")
        << "E_SNMP_Agent_Contact" << "Maintenance Team A" << "Maintenance Team";
    // 21 typed characters are cut to the first 19.
    QTest::newRow("user: 19 characters") << "E_SNMP_Agent_User" << "AdministratorOfPlant7"
                                         << "AdministratorOfPlan";
    QTest::newRow("device name: 31 characters")
        << "E_EthConn_Device_Name" << "Converter-In-Hall-Two-Line-Four-B"
        << "Converter-In-Hall-Two-Line-Four";
    // Octet fields take any text at any length; they are checked only on OK.
    QTest::newRow("octet: no limit, no filter")
        << "E_S7_Protocol_IP1" << "1234 abc" << "1234 abc";
}

void TestParGenDialog::typingLimits()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f;
    f.open();
    // setChecked shows the SNMPv3 rows, so the user field is visible and can take focus and keys.
    f.box("CB_SNMP_Agent_Version3")->setChecked(true);
    QLineEdit *e = f.edit(field);
    // Cleared first, so the field's limit applies to the typed text alone.
    e->clear();
    e->setFocus();
    // keyClicks sends one key per character, so length limits and letter filters act as they do
    // while typing.
    QTest::keyClicks(e, typed);
    QCOMPARE(e->text(), shown);
}

void TestParGenDialog::wheelScrollsThePanelGroup()
{
    Fixture f;
    writeFileBytes(f.shell.ParGenFile, customDocument());
    f.open();
    // At 400 pixels high the panel group must scroll, which the next check requires.
    f.dlg->resize(f.dlg->width(), 400);
    QApplication::processEvents();
    QScrollBar *bar = f.dlg->CPG->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Two lines per notch: one notch of 120 moves the bar by 2 single steps.
    QApplication::setWheelScrollLines(2);
    // Starting at 0 makes each expected value a plain multiple of the single step.
    bar->setValue(0);

    // Over a list, the wheel scrolls the group and leaves the selection alone.
    QComboBox *list = f.control<QComboBox>("CB_SNMP_Agent_AuthorityMode");
    // Kept so the test can show the wheel did not change the list's selection.
    const int selected = list->currentIndex();
    const auto wheel = [](QWidget *target, int delta) {
        // The wheel event has position (5,5) local and global, no pixel delta, and a vertical
        // angle delta of one notch, where negative is downward.
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        // sendEvent delivers synchronously to this widget, so the event starts at the control
        // under the pointer.
        QApplication::sendEvent(target, &event);
    };
    // One notch down over the list: 2 steps, selection unchanged.
    wheel(list, -120);
    QCOMPARE(bar->value(), 2 * bar->singleStep());
    QCOMPARE(list->currentIndex(), selected);
    // A second notch over an edit: 4 steps.
    wheel(f.edit("E_SNMP_Agent_IP1"), -120);
    QCOMPARE(bar->value(), 4 * bar->singleStep());
    // One notch up over the viewport itself: back to 2 steps.
    wheel(f.dlg->CPG->viewport(), 120);
    QCOMPARE(bar->value(), 2 * bar->singleStep());

    // Outside the group the dialog does not scroll it.
    wheel(f.dlg->Btn_OK, -120);
    // The value is unchanged after a wheel over OK.
    QCOMPARE(bar->value(), 2 * bar->singleStep());

    QApplication::setWheelScrollLines(0); // back to the system's setting
}

void TestParGenDialog::onlyTheHeightChanges()
{
    Fixture f;
    f.open();
    // The width is fixed at 460.
    QCOMPARE(f.dlg->width(), 460);
    // 700 high, unless the screen is lower; centred on the screen.
    const QRect screen = f.dlg->screen()->availableGeometry();
    // The height is 700 or the screen's available height, whichever is lower.
    QCOMPARE(f.dlg->height(), std::min(700, screen.height()));
    QVERIFY(f.dlg->frameGeometry().top() >= screen.top());
    // offCentre is the dialog's distance from the screen's centre; within 2 pixels, or it may be
    // off when the screen forced a lower height.
    QVERIFY(offCentre(f.dlg.get()).manhattanLength() <= 2 || f.dlg->height() < 700);
    // A wider resize is ignored, and only the new height is taken.
    f.dlg->resize(800, 520);
    QCOMPARE(f.dlg->width(), 460);
    QCOMPARE(f.dlg->height(), 520);
}

void TestParGenDialog::panelsCollapse()
{
    Fixture f;
    f.open();
    for (CollapsiblePanel *p :
         {f.dlg->CP_Ethernet_Connection, f.dlg->CP_S7_Protocol, f.dlg->CP_SNMP_Agent})
        QVERIFY(p->isExpanded());
    // Height while expanded, compared after folding.
    const int expanded = f.dlg->CP_S7_Protocol->height();
    QTest::mouseClick(f.dlg->CP_S7_Protocol->header(), Qt::LeftButton);
    QVERIFY(!f.dlg->CP_S7_Protocol->isExpanded());
    QVERIFY(!f.edit("E_S7_Protocol_IP1")->isVisible());
    // QTRY_VERIFY polls, since the panel may shrink over several event-loop passes.
    QTRY_VERIFY(f.dlg->CP_S7_Protocol->height() < expanded);
    // A collapsed panel's values are still written.
    f.dlg->Btn_OK->click();
    // "192" is the default first S7 byte, written although its panel is folded.
    QCOMPARE(readParGen(f.shell.ParGenFile).text(ParGenKey::S7_Protocol_IP1),
             QStringLiteral("192"));
    // Space on the focused header unfolds the panel again.
    QTest::keyClick(f.dlg->CP_S7_Protocol->header(), Qt::Key_Space);
    QVERIFY(f.dlg->CP_S7_Protocol->isExpanded());
}

void TestParGenDialog::languageChange()
{
    Fixture f;
    f.open();
    // Text table entries 400, 929, 930, 939 and 404 are replaced before the event, so the dialog
    // picks up the new texts when it retranslates.
    f.shell.TextTable.set(400, QStringLiteral("Kommunikation"));
    f.shell.TextTable.set(929, QStringLiteral("Ethernet-Verbindung"));
    f.shell.TextTable.set(930, QStringLiteral("Gerätename"));
    f.shell.TextTable.set(939, QStringLiteral("Erstes Byte des primären DNS"));
    f.shell.TextTable.set(404, QStringLiteral("Speichern"));
    // A LanguageChange event sent straight to the dialog starts its retranslation.
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(f.dlg.get(), &event);

    QCOMPARE(f.dlg->windowTitle(), QStringLiteral("Kommunikation"));
    QCOMPARE(f.control<QLabel>("L_EthConn_Device_Name")->text(), QStringLiteral("Gerätename"));
    QLineEdit *dns = f.edit("E_EthConn_Pri_DNS_IP1");
    QCOMPARE(dns->toolTip(), QStringLiteral("Erstes Byte des primären DNS"));
    // The accessible name follows the tooltip text.
    QCOMPARE(QAccessible::queryAccessibleInterface(dns)->text(QAccessible::Name),
             QStringLiteral("Erstes Byte des primären DNS"));
    QCOMPARE(f.dlg->Btn_OK->toolTip(), QStringLiteral("Speichern"));
    // The numbered captions keep the language the dialog was created in.
    QCOMPARE(f.dlg->CP_Ethernet_Connection->caption(), QStringLiteral("1. Ethernet Connection"));
    // Values typed are not touched by a language change.
    QCOMPARE(dns->text(), QStringLiteral("8"));
}

// Controls of the panel group shown smaller than their texts need, or
// reaching past the group's right edge, by object name.
static QStringList cutInPanels(const TFParGen *dlg)
{
    QStringList cut;
    // Right edges are measured against the viewport, the visible part of the scroll area.
    const QWidget *viewport = dlg->CPG->viewport();
    // Every descendant of the scrolled content, nested ones included.
    for (const QWidget *w : dlg->CPG->widget()->findChildren<QWidget *>()) {
        // Controls hidden with their row, or folded away, are not measured.
        if (!w->isVisibleTo(dlg))
            continue;
        const auto *label = qobject_cast<const QLabel *>(w);
        bool tooSmall = false;
        // A wrapped label is too small if any word is wider than its contents or if its height is
        // below heightForWidth at its width.
        if (label && label->wordWrap()) {
            // Lines break at blanks only: each word must fit on a line.
            for (const QString &word : label->text().split(u' ')) {
                // Words are measured in the label's own font: a 120-pixel word in a 100-pixel
                // contents rectangle is a cut.
                if (label->fontMetrics().horizontalAdvance(word) > label->contentsRect().width())
                    tooSmall = true;
            }
            tooSmall = tooSmall || w->height() < label->heightForWidth(w->width());
        } else if (label || qobject_cast<const QAbstractButton *>(w)) {
            tooSmall = w->width() < w->sizeHint().width() || w->height() < w->sizeHint().height();
        }
        // Right edge in viewport coordinates: a control ending at 470 in a 440-wide viewport is
        // reported.
        const int right = w->mapTo(viewport, QPoint(w->width(), 0)).x();
        // Each report gives the name, size and edges, so a failure shows by how much the control
        // is cut.
        if (tooSmall || right > viewport->width()) {
            cut << QStringLiteral("%1 (%2x%3, right edge %4 of %5)")
                       .arg(w->objectName())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(right)
                       .arg(viewport->width());
        }
    }
    return cut;
}

void TestParGenDialog::longTextsFit()
{
    Fixture f;
    // Sized before opening, tall enough that the panel group needs no scrolling.
    f.dlg->resize(460, 2000);
    f.open();
    f.box("CB_SNMP_Agent_Version3")->click();
    // Version 3 at level 2 shows all six SNMPv3 rows, so their texts are measured too.
    f.control<QComboBox>("CB_SNMP_Agent_SecurityLevel")->setCurrentIndex(2);
    QApplication::processEvents();
    QVERIFY2(cutInPanels(f.dlg.get()).isEmpty(), qPrintable(cutInPanels(f.dlg.get()).join(u' ')));

    // Loads longer texts, then checks entry 930 to confirm the file was read.
    QVERIFY(f.shell.TextTable.loadLanguageFile(parGenFixture("LongTexts.lng")));
    QCOMPARE(f.shell.TextTable.get(930), QStringLiteral("Gerätename (Hostname im Netzwerk)"));
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(f.dlg.get(), &event);
    // The longer texts must wrap, leaving the width at 460.
    QCOMPARE(f.dlg->width(), 460);
    // The nested layouts settle over a few passes of the event loop.
    QTRY_VERIFY2(cutInPanels(f.dlg.get()).isEmpty(),
                 qPrintable(cutInPanels(f.dlg.get()).join(u' ')));
    // Screenshots of the top and the end for review; they assert nothing.
    saveShot(f.dlg.get(), QStringLiteral("pargen_long_texts"));
    f.dlg->CPG->verticalScrollBar()->setValue(f.dlg->CPG->verticalScrollBar()->maximum());
    saveShot(f.dlg.get(), QStringLiteral("pargen_long_texts_end"));
    // The own texts of the key boxes are translated as well.
    QCOMPARE(f.box("CB_SNMP_Agent_ShowAuthority")->text(), QStringLiteral("Im Klartext anzeigen"));
    // The box shows a short text, while its accessible name gives the full description.
    QCOMPARE(QAccessible::queryAccessibleInterface(f.box("CB_SNMP_Agent_ShowAuthority"))
                 ->text(QAccessible::Name),
             QStringLiteral("Authentifizierungskennwort im Klartext anzeigen"));
    // A wrapped caption is still one name for a screen reader.
    QCOMPARE(QAccessible::queryAccessibleInterface(f.box("CB_EthConn_En_DHCP_Cable"))
                 ->text(QAccessible::Name),
             f.shell.TextTable.get(932));
}

void TestParGenDialog::screenReaderNames()
{
    Fixture f;
    f.open();
    // Version 3 on at level 2, so every SNMPv3 control is visible and is part of the sweep below.
    f.box("CB_SNMP_Agent_Version3")->setChecked(true);
    f.control<QComboBox>("CB_SNMP_Agent_SecurityLevel")->setCurrentIndex(2);
    const auto name = [&](const char *control) {
        QWidget *w = f.control<QWidget>(QLatin1String(control));
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    // The edit names are the field texts with an "Insert" prefix.
    QCOMPARE(name("E_EthConn_Pri_DNS_IP1"), QStringLiteral("Insert First byte of Primary DNS"));
    QCOMPARE(name("E_S7_Protocol_GAT3"),
             QStringLiteral("Insert Third byte of Default Gateway"));
    QCOMPARE(name("E_EthConn_Device_Name"), QStringLiteral("Device Name (Hostname)"));
    // A list is announced with the label that names it.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(
        f.control<QWidget>(QStringLiteral("CB_SNMP_Agent_PrivacyMode")));
    // The list has exactly one label relation, named after the row's label.
    const auto labels = list->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Privacy Mode"));
    QCOMPARE(name("CB_SNMP_Agent_Version2"),
             QStringLiteral("Enable/Disable the Version 2 of SNMP"));

    // Every control a user can reach by keyboard has a name.
    QStringList unnamed;
    // Only visible controls that take focus by Tab are checked; trimmed() treats a name of blanks
    // alone as missing.
    for (QWidget *w : f.dlg->findChildren<QWidget *>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
            continue;
        if (QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << w->objectName();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
}

// Tab moves through the dialog as it reads: top to bottom, and left to right
// within a row.
void TestParGenDialog::naturalTabOrder()
{
    Fixture f;
    writeFileBytes(f.shell.ParGenFile, customDocument());
    // Tall enough that every control is shown without scrolling, so their positions can be
    // compared.
    f.dlg->resize(460, 2000); // everything on screen at once
    f.open();
    // The first panel header is where the tab cycle starts.
    QWidget *first = f.dlg->CP_Ethernet_Connection->header();
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);

    QList<QWidget *> order;
    // At most 200 presses; the loop stops when focus returns to the first widget, which closes the
    // cycle.
    for (int i = 0; i < 200; ++i) {
        QWidget *w = QApplication::focusWidget();
        if (!order.isEmpty() && w == order.first())
            break;
        order << w;
        QTest::keyClick(w, Qt::Key_Tab);
    }
    QStringList names;
    for (QWidget *w : order)
        names << w->objectName();
    // The privacy key must be in the order, so the SNMPv3 rows were reached.
    QVERIFY2(names.contains(QLatin1String("E_SNMP_Agent_Privacy")), qPrintable(names.join(u' ')));
    // Cancel comes last, so Tab goes from Cancel back to the first header.
    QCOMPARE(names.last(), QStringLiteral("Btn_Cancel"));
    for (int i = 1; i < order.size(); ++i) {
        // Both rectangles are in dialog coordinates, so controls from different panels can be
        // compared.
        const QRect a(order[i - 1]->mapTo(f.dlg.get(), QPoint()), order[i - 1]->size());
        const QRect b(order[i]->mapTo(f.dlg.get(), QPoint()), order[i]->size());
        // Two controls share a row if their vertical spans overlap. QRect::bottom is top plus
        // height minus one.
        const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
        // In a row the next control must start further right. Otherwise it must start at or below
        // the previous one's bottom: top 100, height 24 gives bottom 123, so the next control may
        // start at 123 or lower.
        const bool natural = sameRow ? b.left() > a.left() : b.top() >= a.bottom();
        QVERIFY2(natural, qPrintable(names[i - 1] + QStringLiteral(" -> ") + names[i]));
    }
}

// QTEST_MAIN builds the application object and runs every private slot of the class in order.
QTEST_MAIN(TestParGenDialog)
#include "tst_pargendialog.moc"
