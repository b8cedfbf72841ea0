// The device update dialog and the main window's Update Device step: the
// address rules when the dialog opens, the dot key, the reachability check
// with its two messages, the update file and the updater's start, and the
// whole road from a configuration to a TFTP server on 127.0.0.1.

#include "DialogChecks.h"
#include "ScriptedPrompts.h"
#include "SnmpAgent.h"
#include "TestFiles.h"
#include "TftpServer.h"

#include "app/Dialogs.h"
#include "base/DialogStyle.h"
#include "base/IcmpEchoClient.h"
#include "base/ProgramLauncher.h"
#include "project/ProjectStore.h"
#include "shell/Shell.h"
#include "update/DeviceCheckDialog.h"
#include "update/EthernetUpdateFile.h"
#include "update/UBoot.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// A device that never answers: each request waits out the receive timeout.
class SilentDevice : public IcmpEcho
{
public:
    int requests = 0;
    std::function<void()> whilePinging;
    void Ping() override
    {
        ++requests;
        if (whilePinging)
            whilePinging();
        QThread::msleep(ReceiveTimeout);
        OnReply(0);
    }
};

// A device that answers every request at once.
class AnsweringDevice : public IcmpEcho
{
public:
    QStringList hosts;
    void Ping() override
    {
        hosts.append(Host);
        OnReply(PacketSize);
    }
};

// A system on which no ICMP socket may be opened.
class NoIcmpSystem : public IcmpEcho
{
public:
    void Ping() override
    {
        throw IcmpError(IcmpError::Kind::NoSocket,
                        QStringLiteral("No ICMP socket can be opened (Operation not permitted)"));
    }
};

// Records every launch; runs the program for real only when asked to.
class RecordingLauncher : public ProgramLauncher
{
public:
    struct Call
    {
        QString program;
        QString parameter;
        int tipo = -1;
        bool updateEnabled = true;
        LaunchResult result;
        QRect frame; // of the update button's window when the program starts
    };
    QList<Call> calls;
    bool runForReal = false;
    // What a launch that is not run for real reports.
    LaunchResult::Outcome fakeOutcome = LaunchResult::Outcome::Ended;
    int fakeExitCode = 0;
    const QPushButton *updateButton = nullptr;
    // Runs just before the program is started (or its run is faked).
    std::function<void()> beforeRun;
    // What a faked run leaves in the file named after --result.
    QByteArray fakeReason;

    LaunchResult Start_Program(const QString &NomeSW, const QString &Parameter,
                               int tipo) override
    {
        Call c{NomeSW, Parameter, tipo, updateButton && updateButton->isEnabled(), {},
               updateButton ? updateButton->window()->frameGeometry() : QRect()};
        if (beforeRun)
            beforeRun();
        if (runForReal) {
            c.result = SystemProgramLauncher().Start_Program(NomeSW, Parameter, tipo);
        } else {
            c.result.outcome = fakeOutcome;
            c.result.exitCode = fakeExitCode;
            const QStringList args = QProcess::splitCommand(Parameter);
            const qsizetype at = args.indexOf(QStringLiteral("--result"));
            if (!fakeReason.isNull() && at >= 0 && at + 1 < args.size())
                writeFileBytes(args.at(at + 1), fakeReason);
        }
        calls.append(c);
        return c.result;
    }
};

// True when this user may send ICMP echo requests to 127.0.0.1.
bool icmpAllowed()
{
    IcmpEchoClient probe;
    probe.Host = QStringLiteral("127.0.0.1");
    probe.OnReply = [](int) {};
    try {
        probe.Ping();
        return true;
    } catch (const IcmpError &) {
        return false;
    }
}

#define REQUIRE_ICMP()                                                                      \
    do {                                                                                    \
        if (!icmpAllowed())                                                                 \
            QFAIL("this user may open no ICMP socket (net.ipv4.ping_group_range)");         \
    } while (false)

} // namespace

class TestUpdateDialog : public QObject
{
    Q_OBJECT

private:
    // A fresh executable folder with the active configuration "Plant" and
    // the update dialog, the real ICMP client and a recording launcher.
    struct Program
    {
        QTemporaryDir dir;
        Shell shell;
        ScriptedPrompts prompts;
        IcmpEchoClient icmp;
        RecordingLauncher launcher;
        std::unique_ptr<TFBoot> boot;

        void start()
        {
            shell.prompts = &prompts;
            shell.icmp = &icmp;
            shell.launcher = &launcher;
            ShellSetup::prepareDirectories(shell, dir.path());
            shell.TextTable.buildDefault();
            QCOMPARE(ProjectStore::createConfiguration(shell, QStringLiteral("Plant")), 0);
            // The files an update sends: the firmware and the two images.
            writeFileBytes(firmwareFile(), "firmware");
            writeFileBytes(shell.ProjectDir + "/bin/bank1.bin", "bank 1");
            writeFileBytes(shell.ProjectDir + "/bin/bank2.bin", "bank 2");
            boot = std::make_unique<TFBoot>(shell);
            launcher.updateButton = boot->Btn_Update;
        }

        void setAddress(const QStringList &octets)
        {
            QLineEdit *edits[] = {boot->E_IP1, boot->E_IP2, boot->E_IP3, boot->E_IP4};
            for (int i = 0; i < 4; ++i)
                edits[i]->setText(octets.value(i));
        }

        QStringList address() const
        {
            return {boot->E_IP1->text(), boot->E_IP2->text(), boot->E_IP3->text(),
                    boot->E_IP4->text()};
        }

        QString firmwareFile() const
        {
            return QDir(shell.MasterDir).filePath(QStringLiteral("Der40913.sim"));
        }

        QString updateFile() const
        {
            return QDir(shell.ExeDir).filePath(QStringLiteral("Ethernet_Update.xml"));
        }
    };

private slots:
    void centredOver_data();
    void centredOver();
    void centredOverAtTheEdge();
    void formShow_data();
    void formShow();
    void dotKey();
    void deviceAnswers();
    void installedUpdaterGetsTheFile();
    void deviceNotFound();
    void unusableAddress_data();
    void unusableAddress();
    void noIcmpSocket();
    void failuresReported_data();
    void failuresReported();
    void filesCheckedFirst_data();
    void filesCheckedFirst();
    void textsFitAndNamed();
    void updateDeviceEndToEnd();
    void updateDeviceStops_data();
    void updateDeviceStops();
    void outcomeShown_data();
    void outcomeShown();
    void checkOfferedAfterSuccess_data();
    void checkOfferedAfterSuccess();
    void checkDeviceShowsResult();
    void checkRefusedConfiguration();
};

void TestUpdateDialog::formShow_data()
{
    QTest::addColumn<QString>("lastIp");
    QTest::addColumn<QStringList>("edits");
    const QStringList kept{"9", "9", "9", "9"};
    QTest::newRow("valid") << "10.1.2.3" << QStringList{"10", "1", "2", "3"};
    QTest::newRow("blanks around the parts")
        << " 10 .1. 2 .3 " << QStringList{"10", "1", "2", "3"};
    QTest::newRow("number above 255") << "192.168.2.300" << kept;
    QTest::newRow("three parts") << "10.1.2" << kept;
    QTest::newRow("five parts") << "10.1.2.3.4" << kept;
    QTest::newRow("empty") << "" << kept;
}

// Opening takes the last address only when it is valid, and always the last
// option and read-back choice.
void TestUpdateDialog::formShow()
{
    QFETCH(QString, lastIp);
    QFETCH(QStringList, edits);
    Program p;
    p.start();
    p.setAddress({"9", "9", "9", "9"});
    p.shell.LastIpAddress = lastIp;
    p.shell.UpdateOptionIndex = 2;
    p.shell.UpdateReadBack = false;
    p.boot->show();
    QCOMPARE(p.address(), edits);
    QCOMPARE(p.boot->CB_Update_Options->currentIndex(), 2);
    QCOMPARE(p.boot->CB_Update_Options->currentText(), QStringLiteral("Configuration"));
    QVERIFY(!p.boot->CB_Update_Option_Read_Back->isChecked());
    QCOMPARE(p.boot->focusWidget(), p.boot->E_IP1);
}

// "." is never typed into an address edit; in the first three it moves on.
void TestUpdateDialog::dotKey()
{
    Program p;
    p.start();
    p.boot->show();
    p.setAddress({"", "", "", ""});
    QTest::keyClicks(p.boot->E_IP1, QStringLiteral("192."));
    QCOMPARE(p.boot->focusWidget(), p.boot->E_IP2);
    QTest::keyClicks(p.boot->E_IP2, QStringLiteral("168."));
    QTest::keyClicks(p.boot->E_IP3, QStringLiteral("2."));
    QCOMPARE(p.boot->focusWidget(), p.boot->E_IP4);
    QTest::keyClicks(p.boot->E_IP4, QStringLiteral("205."));
    QCOMPARE(p.boot->focusWidget(), p.boot->E_IP4);
    QCOMPARE(p.address(), (QStringList{"192", "168", "2", "205"}));
    QCOMPARE(p.boot->addressText(), QStringLiteral("192.168.2.205"));
}

// An installed program keeps its data apart from its programs: the update
// file goes into the data folder, and the updater, started from the
// programs' folder, is told where it is.
void TestUpdateDialog::installedUpdaterGetsTheFile()
{
    REQUIRE_ICMP();
    Program p;
    p.start();
    QTemporaryDir programs;
    p.shell.ProgramDir = programs.filePath(QStringLiteral("lib brevant"));
    QVERIFY(QDir().mkpath(p.shell.ProgramDir));
    p.boot->show();
    p.setAddress({"127", "0", "0", "1"});
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);

    QCOMPARE(p.prompts.log(), QStringList());
    QCOMPARE(p.launcher.calls.size(), 1);
    QCOMPARE(p.launcher.calls.at(0).program, p.shell.ProgramDir + "/Ethernet_Update");
    QCOMPARE(QProcess::splitCommand(p.launcher.calls.at(0).parameter).mid(0, 3),
             (QStringList{"--language", p.shell.LanguageShown, p.updateFile()}));
    QCOMPARE(EthernetUpdate::readUpdateFile(p.updateFile(), p.shell.TextTable).deviceAddress,
             QStringLiteral("127.0.0.1"));
    QCOMPARE(QDir(p.shell.ProgramDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                | QDir::Hidden),
             QStringList());
}

// A real echo from 127.0.0.1: the choices are remembered, the update file
// written and the updater started while the buttons are disabled.
void TestUpdateDialog::deviceAnswers()
{
    REQUIRE_ICMP();
    Program p;
    p.start();
    p.boot->show();
    p.setAddress({"127", "0", "0", "1"});
    p.boot->CB_Update_Options->setCurrentIndex(2);
    p.boot->CB_Update_Option_Read_Back->setChecked(false);
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);

    QCOMPARE(p.prompts.log(), QStringList());
    QCOMPARE(p.shell.LastIpAddress, QStringLiteral("127.0.0.1"));
    QCOMPARE(p.shell.UpdateOptionIndex, 2);
    QCOMPARE(p.shell.UpdateReadBack, false);
    const EthernetUpdate::UpdatePlan plan =
        EthernetUpdate::readUpdateFile(p.updateFile(), p.shell.TextTable);
    QCOMPARE(plan.deviceAddress, QStringLiteral("127.0.0.1"));
    QCOMPARE(plan.operations.size(), 2);
    QCOMPARE(plan.operations.at(1).fileName, p.shell.ProjectDir + "/bin/bank2.bin");
    QCOMPARE(plan.operations.at(1).readBack, false);
    QCOMPARE(p.launcher.calls.size(), 1);
    QCOMPARE(p.launcher.calls.at(0).program, p.shell.ExeDir + "/Ethernet_Update");
    // The updater is told the language shown, so its window speaks it too,
    // the file for its outcome's message (a new file, gone after the run) and
    // the window to open over.
    const QStringList args = QProcess::splitCommand(p.launcher.calls.at(0).parameter);
    QCOMPARE(args.size(), 6);
    QCOMPARE(args.mid(0, 3), (QStringList{"--language", "English", "--result"}));
    QVERIFY(!args.at(3).isEmpty());
    QVERIFY(!QFileInfo::exists(args.at(3)));
    const QRect frame = p.launcher.calls.at(0).frame;
    QVERIFY(frame.isValid());
    QCOMPARE(args.mid(4), (QStringList{"--centre", QStringLiteral("%1,%2,%3,%4")
                                                       .arg(frame.x())
                                                       .arg(frame.y())
                                                       .arg(frame.width())
                                                       .arg(frame.height())}));
    QCOMPARE(p.launcher.calls.at(0).tipo, 0);
    QVERIFY(!p.launcher.calls.at(0).updateEnabled);
    QVERIFY(p.boot->Btn_Update->isEnabled());
    QVERIFY(p.boot->isVisible()); // the dialog stays open
}

// A silent device: after about 5 s the warning; nothing is remembered,
// written or started.
void TestUpdateDialog::deviceNotFound()
{
    Program p;
    SilentDevice device;
    p.start();
    p.shell.icmp = &device;
    p.shell.LastIpAddress = QStringLiteral("10.0.0.7");
    p.boot->show();
    p.setAddress({"10", "0", "0", "8"});
    p.boot->CB_Update_Options->setCurrentIndex(1);
    p.boot->CB_Update_Option_Read_Back->setChecked(false);
    QList<bool> enabledWhilePinging;
    device.whilePinging = [&] { enabledWhilePinging.append(p.boot->Btn_Update->isEnabled()); };
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);

    QCOMPARE(p.prompts.log(), QStringList{QStringLiteral("warning: Device Not Found!")});
    QVERIFY(device.requests > 1);
    QVERIFY(!enabledWhilePinging.contains(true));
    QVERIFY(p.boot->Btn_Update->isEnabled());
    QCOMPARE(p.shell.LastIpAddress, QStringLiteral("10.0.0.7"));
    QCOMPARE(p.shell.UpdateOptionIndex, 0);
    QCOMPARE(p.shell.UpdateReadBack, true);
    QVERIFY(!QFile::exists(p.updateFile()));
    QVERIFY(p.launcher.calls.isEmpty());
}

void TestUpdateDialog::unusableAddress_data()
{
    QTest::addColumn<QStringList>("octets");
    QTest::newRow("a letter") << QStringList{"192", "168", "2", "x"};
    QTest::newRow("above 255") << QStringList{"192", "168", "2", "300"};
    QTest::newRow("empty edits") << QStringList{"", "", "", ""};
    QTest::newRow("blank in an edit") << QStringList{"192", "168", "2 ", "1"};
}

// The real client refuses an address it cannot use: the error, and nothing
// else happens.
void TestUpdateDialog::unusableAddress()
{
    QFETCH(QStringList, octets);
    Program p;
    p.start();
    p.boot->show();
    p.setAddress(octets);
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);
    QCOMPARE(p.prompts.log(), QStringList{QStringLiteral("error: Error!!! Check the Ip Address")});
    QCOMPARE(p.shell.LastIpAddress, QStringLiteral("192.168.2.205"));
    QVERIFY(!QFile::exists(p.updateFile()));
    QVERIFY(p.launcher.calls.isEmpty());
}

// The address is not to blame when the system refuses ICMP: the reason
// follows the message.
void TestUpdateDialog::noIcmpSocket()
{
    Program p;
    NoIcmpSystem system;
    p.start();
    p.shell.icmp = &system;
    p.boot->show();
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);
    QCOMPARE(p.prompts.log(),
             QStringList{QStringLiteral(
                 "error: Error!!! Check the Ip Address\n"
                 "No ICMP socket can be opened (Operation not permitted)")});
    QVERIFY(p.launcher.calls.isEmpty());
}

void TestUpdateDialog::failuresReported_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message"); // %1: ExeDir with the system's separators
    QTest::newRow("update file not written")
        << "file" << "error: %1/Ethernet_Update.xml: cannot be written: ";
    QTest::newRow("updater not started")
        << "launch" << "error: %1/Ethernet_Update: cannot be started: No such file or directory";
}

// Failures after the check are shown, not passed over.
void TestUpdateDialog::failuresReported()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    Program p;
    AnsweringDevice device;
    p.start();
    p.shell.icmp = &device;
    if (failure == QLatin1String("file"))
        QVERIFY(QDir().mkdir(p.updateFile())); // a folder where the file belongs
    else
        p.launcher.runForReal = true; // there is no updater in ExeDir
    p.boot->show();
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);
    QCOMPARE(p.prompts.calls.size(), 1);
    const QString expected = message.arg(QDir::toNativeSeparators(p.shell.ExeDir));
    QVERIFY2(p.prompts.log().at(0).startsWith(expected), qPrintable(p.prompts.log().at(0)));
    QCOMPARE(p.launcher.calls.size(), failure == QLatin1String("launch") ? 1 : 0);
    QVERIFY(p.boot->Btn_Update->isEnabled());
}

void TestUpdateDialog::filesCheckedFirst_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("spoil"); // "firmware" or "bank2"
    QTest::addColumn<bool>("folder");   // a folder in the file's place instead of no file
    QTest::addColumn<QString>("message"); // %1: the spoilt file, system separators
    const QString firmware =
        "error: %1 cannot be read (No such file or directory), but the update option "
        "\"%2\" sends it: nothing was sent to the device.";
    QTest::newRow("firmware + configuration, no firmware")
        << 0 << "firmware" << false << firmware.arg("%1", "Firmware + Configuration");
    QTest::newRow("firmware, no firmware")
        << 1 << "firmware" << false << firmware.arg("%1", "Firmware");
    QTest::newRow("configuration, no firmware") << 2 << "firmware" << false << QString();
    QTest::newRow("firmware, a folder as firmware")
        << 1 << "firmware" << true
        << "error: %1 cannot be read (not a regular file), but the update option "
           "\"Firmware\" sends it: nothing was sent to the device.";
    QTest::newRow("configuration, no second image")
        << 2 << "bank2" << false
        << "error: %1 cannot be read (No such file or directory), but the update option "
           "\"Configuration\" sends it: nothing was sent to the device.";
    QTest::newRow("firmware, no second image") << 1 << "bank2" << false << QString();
}

// A file the chosen option sends that cannot be read is named with the
// option before the device is asked: no ping, no update file, no updater.
// A file the option does not send is not asked for.
void TestUpdateDialog::filesCheckedFirst()
{
    QFETCH(int, option);
    QFETCH(QString, spoil);
    QFETCH(bool, folder);
    QFETCH(QString, message);
    Program p;
    AnsweringDevice device;
    p.start();
    p.shell.icmp = &device;
    const QString file = spoil == QLatin1String("firmware")
        ? p.firmwareFile()
        : p.shell.ProjectDir + QStringLiteral("/bin/bank2.bin");
    QVERIFY(QFile::remove(file));
    if (folder)
        QVERIFY(QDir().mkdir(file));
    p.boot->show();
    p.setAddress({"127", "0", "0", "1"});
    p.boot->CB_Update_Options->setCurrentIndex(option);
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);

    QVERIFY(p.boot->Btn_Update->isEnabled());
    if (message.isEmpty()) {
        QCOMPARE(p.prompts.log(), QStringList());
        QVERIFY(!device.hosts.isEmpty());
        QVERIFY(QFile::exists(p.updateFile()));
        QCOMPARE(p.launcher.calls.size(), 1);
        return;
    }
    QCOMPARE(p.prompts.log(), QStringList{message.arg(QDir::toNativeSeparators(file))});
    QVERIFY(device.hosts.isEmpty());
    QCOMPARE(p.shell.LastIpAddress, QStringLiteral("192.168.2.205"));
    QVERIFY(!QFile::exists(p.updateFile()));
    QVERIFY(p.launcher.calls.isEmpty());
}

// Every control is labelled, a language change re-texts the open dialog,
// and longer texts are neither cut nor off-centre.
void TestUpdateDialog::textsFitAndNamed()
{
    Program p;
    p.start();
    p.boot->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.boot.get()));
    QCOMPARE(p.boot->windowTitle(), QStringLiteral("Update Device by Ethernet (UDP)"));
    QCOMPARE(p.boot->L_SW_Code->text(), QStringLiteral("RI40913"));
    QCOMPARE(p.boot->Btn_Update->text(), QStringLiteral("Execute Update Firmware"));
    QCOMPARE(QAccessible::queryAccessibleInterface(p.boot->E_IP3)->text(QAccessible::Name),
             QStringLiteral("Insert third byte of IP Address"));
    // The list is labelled by its buddy label (a relation on Linux, where
    // its name is the chosen item).
    bool labelled = false;
    const auto relations = QAccessible::queryAccessibleInterface(p.boot->CB_Update_Options)
                               ->relations(QAccessible::Label);
    for (const auto &[other, relation] : relations)
        labelled = labelled || other->object() == p.boot->L_Update_Option;
    QVERIFY(labelled);
    QCOMPARE(cutControls(p.boot.get()), QStringList());
    QCOMPARE(offCentre(p.boot.get()), QPoint());
    saveShot(p.boot.get(), QStringLiteral("FBoot"));

    const QString longer = QStringLiteral(" (a much longer translation of this text)");
    for (int index : {1003, 1006, 1014, 1015, 1018, 1019, 1020})
        p.shell.TextTable.set(index, p.shell.TextTable.get(index) + longer);
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(p.boot.get(), &event);
    QCOMPARE(p.boot->Btn_Update->text(), QStringLiteral("Execute Update Firmware") + longer);
    QCOMPARE(p.boot->CB_Update_Options->itemText(0),
             QStringLiteral("Firmware + Configuration") + longer);
    QCOMPARE(cutControls(p.boot.get()), QStringList());
    QCOMPARE(offCentre(p.boot.get()), QPoint());
    saveShot(p.boot.get(), QStringLiteral("FBoot-long-texts"));
}

// From the main window to the device: Update Device compiles the
// configuration, the dialog pings 127.0.0.1 and starts the real updater,
// which sends both images to in.tftpd on 127.0.0.1 and reads them back. The
// update file names the device's port 2008; just before the updater starts,
// the test points it at the port its server listens on.
void TestUpdateDialog::updateDeviceEndToEnd()
{
    REQUIRE_ICMP();
    REQUIRE_TFTPD();
    TftpServer server;
    const quint16 port = server.startOnFreePort();
    QVERIFY2(port != 0, "in.tftpd did not start");

    QTemporaryDir dir;
    Shell shell;
    ScriptedPrompts prompts;
    IcmpEchoClient icmp;
    RecordingLauncher launcher;
    launcher.runForReal = true;
    shell.prompts = &prompts;
    shell.icmp = &icmp;
    shell.launcher = &launcher;
    QVERIFY(QFile::copy(EthernetUpdate::updaterProgramPath(QStringLiteral(BREVANT_BIN_DIR)),
                        EthernetUpdate::updaterProgramPath(dir.path())));
    Dialogs dialogs(shell, dir.path());
    QCOMPARE(ProjectStore::createConfiguration(shell, QStringLiteral("Plant")), 0);
    for (const char *doc : {"ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"}) {
        QVERIFY(QFile::copy(QStringLiteral(BREVANT_TEST_DATA "/image/full/") + doc,
                            shell.ProjectDir + QLatin1Char('/') + doc));
    }
    shell.LastIpAddress = QStringLiteral("127.0.0.1");
    shell.UpdateOptionIndex = 2;
    QStringList writtenPorts;
    launcher.beforeRun = [&] {
        const QString path = shell.ExeDir + QStringLiteral("/Ethernet_Update.xml");
        QDomDocument doc;
        doc.setContent(readFileBytes(path));
        const QDomNodeList ports = doc.elementsByTagName(QStringLiteral("Ope_Port"));
        for (int i = 0; i < ports.size(); ++i) {
            writtenPorts.append(ports.at(i).toElement().text());
            ports.at(i).firstChild().setNodeValue(QString::number(port));
        }
        writeFileBytes(path, doc.toByteArray(-1));
    };

    bool opened = false;
    QTimer::singleShot(0, &dialogs.FBoot, [&] {
        opened = dialogs.FBoot.isVisible();
        saveShot(&dialogs.FBoot, QStringLiteral("FBoot-update"));
        QTest::mouseClick(dialogs.FBoot.Btn_Update, Qt::LeftButton);
        dialogs.FBoot.reject();
    });
    QTest::mouseClick(dialogs.FBrevanteFirmWare.Btn_CreateBin, Qt::LeftButton);

    QVERIFY(opened);
    QCOMPARE(prompts.log(), QStringList());
    QCOMPARE(writtenPorts, (QStringList{"2008", "2008"}));
    QCOMPARE(launcher.calls.size(), 1);
    QCOMPARE(launcher.calls.at(0).result.outcome, LaunchResult::Outcome::Ended);
    QCOMPARE(launcher.calls.at(0).result.exitCode, 0);
    const QByteArray bank1 = readFileBytes(shell.ProjectDir + "/bin/bank1.bin");
    const QByteArray bank2 = readFileBytes(shell.ProjectDir + "/bin/bank2.bin");
    QCOMPARE(bank1.size(), 2048);
    QCOMPARE(bank2.size(), 53248);
    QCOMPARE(readFileBytes(server.filePath("0x07000")), bank1);
    QCOMPARE(readFileBytes(server.filePath("0x80000")), bank2);
    const EthernetUpdate::UpdatePlan plan =
        EthernetUpdate::readUpdateFile(shell.ExeDir + "/Ethernet_Update.xml", shell.TextTable);
    QCOMPARE(plan.operations.size(), 2);
    QVERIFY(plan.operations.at(0).readBack && plan.operations.at(1).readBack);
}

void TestUpdateDialog::updateDeviceStops_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message"); // %1: the configuration folder, system separators
    QTest::newRow("document not well-formed")
        << "compile" << "error: %1/ParGen.xml: not a well-formed XML document";
    QTest::newRow("images cannot be written") << "write" << "error: %1/bin";
}

// A configuration that does not compile, or images that cannot be written:
// the error, and the update dialog does not open.
void TestUpdateDialog::updateDeviceStops()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    QTemporaryDir dir;
    Shell shell;
    ScriptedPrompts prompts;
    AnsweringDevice device;
    RecordingLauncher launcher;
    shell.prompts = &prompts;
    shell.icmp = &device;
    shell.launcher = &launcher;
    Dialogs dialogs(shell, dir.path());
    QCOMPARE(ProjectStore::createConfiguration(shell, QStringLiteral("Plant")), 0);
    const QString bin = shell.ProjectDir + QStringLiteral("/bin");
    if (failure == QLatin1String("compile")) {
        QVERIFY(QFile::copy(QStringLiteral(BREVANT_TEST_DATA "/image/pargen_malformed.xml"),
                            shell.ParGenFile));
    } else {
        // A file where the images' folder belongs.
        QVERIFY(QDir(bin).removeRecursively());
        writeFileBytes(bin, "not a folder");
    }

    bool opened = false;
    QTimer::singleShot(0, &dialogs.FBoot, [&] {
        opened = dialogs.FBoot.isVisible();
        dialogs.FBoot.reject();
    });
    QTest::mouseClick(dialogs.FBrevanteFirmWare.Btn_CreateBin, Qt::LeftButton);
    QCoreApplication::processEvents();

    QVERIFY(!opened);
    QCOMPARE(prompts.calls.size(), 1);
    const QString expected = message.arg(QDir::toNativeSeparators(shell.ProjectDir));
    QVERIFY2(prompts.log().at(0).startsWith(expected), qPrintable(prompts.log().at(0)));
    QVERIFY(!QFile::exists(bin + "/bank1.bin"));
    QVERIFY(!QFile::exists(bin + "/bank2.bin"));
}

void TestUpdateDialog::centredOver_data()
{
    // Rectangles and expected top-left corners in fractions of the screen's
    // available area, for a window of 200 x 100.
    QTest::addColumn<QRectF>("over");
    QTest::addColumn<QPointF>("centre"); // where the window's centre lands
    QTest::newRow("in the middle") << QRectF(0.25, 0.25, 0.5, 0.5) << QPointF(0.5, 0.5);
    QTest::newRow("top left") << QRectF(0.1, 0.1, 0.2, 0.2) << QPointF(0.2, 0.2);
    QTest::newRow("off the screen: centred on it") << QRectF(20, 20, 0.2, 0.2)
                                                   << QPointF(0.5, 0.5);
    QTest::newRow("no rectangle: centred on the screen") << QRectF() << QPointF(0.5, 0.5);
}

// The updater opens over the window that started it, kept on the screen.
void TestUpdateDialog::centredOver()
{
    QFETCH(QRectF, over);
    QFETCH(QPointF, centre);
    QWidget window;
    window.setFixedSize(200, 100);
    const QRect area = window.screen()->availableGeometry();
    const auto at = [&](qreal x, qreal y) {
        return QPoint(area.left() + qRound(x * area.width()), area.top() + qRound(y * area.height()));
    };
    const QRect rect = over.isNull()
        ? QRect()
        : QRect(at(over.left(), over.top()), at(over.right(), over.bottom()));
    centreOver(&window, rect);
    const QPoint got = window.frameGeometry().center();
    const QPoint want = at(centre.x(), centre.y());
    QVERIFY2((got - want).manhattanLength() <= 2,
             qPrintable(QStringLiteral("(%1,%2) for (%3,%4)")
                            .arg(got.x()).arg(got.y()).arg(want.x()).arg(want.y())));
    QVERIFY(area.contains(window.frameGeometry()));
}

// Near the screen's edge the window moves inside it rather than off it.
void TestUpdateDialog::centredOverAtTheEdge()
{
    QWidget window;
    window.setFixedSize(200, 100);
    const QRect area = window.screen()->availableGeometry();
    centreOver(&window, QRect(area.right() - 20, area.bottom() - 10, 20, 10));
    QCOMPARE(window.frameGeometry().bottomRight(), area.bottomRight());
}

void TestUpdateDialog::outcomeShown_data()
{
    QTest::addColumn<int>("outcome"); // LaunchResult::Outcome
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("reason"); // what the updater leaves; null: no file written
    QTest::addColumn<QString>("shown"); // empty: no outcome shown
    QTest::newRow("updater ended with 0")
        << int(LaunchResult::Outcome::Ended) << 0 << QByteArray()
        << "The updater reports the update as complete.";
    QTest::newRow("updater ended with 0, message ignored")
        << int(LaunchResult::Outcome::Ended) << 0 << QByteArray("Update completed")
        << "The updater reports the update as complete.";
    QTest::newRow("updater failed")
        << int(LaunchResult::Outcome::Ended) << 1 << QByteArray()
        << "The update failed: the updater ended with exit code 1.";
    QTest::newRow("updater failed and says why")
        << int(LaunchResult::Outcome::Ended) << 1
        << QByteArray("operation 1 of 2 (bank1.bin): the device does not answer")
        << "The update failed: operation 1 of 2 (bank1.bin): the device does not answer";
    QTest::newRow("a message of several lines shows as one")
        << int(LaunchResult::Outcome::Ended) << 1 << QByteArray("first\r\nsecond\n")
        << "The update failed: first↵second";
    QTest::newRow("an empty message gives the exit code")
        << int(LaunchResult::Outcome::Ended) << 1 << QByteArray("")
        << "The update failed: the updater ended with exit code 1.";
    QTest::newRow("a huge message is cut")
        << int(LaunchResult::Outcome::Ended) << 1 << QByteArray(100000, 'x')
        << "The update failed: " + QString(4096, u'x');
    QTest::newRow("updater killed")
        << int(LaunchResult::Outcome::Ended) << 137 << QByteArray()
        << "The update failed: the updater ended with exit code 137.";
    QTest::newRow("updater still running")
        << int(LaunchResult::Outcome::StillRunning) << 0 << QByteArray("half")
        << "The updater has not ended within 150 s; it was left running.";
    QTest::newRow("updater not started") << int(LaunchResult::Outcome::NotStarted) << -1
                                         << QByteArray() << QString();
}

// After the updater ends the window shows what it reported, readable and
// named for a screen reader, until the next update starts; an earlier
// outcome never stands for a later run.
void TestUpdateDialog::outcomeShown()
{
    QFETCH(int, outcome);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, reason);
    QFETCH(QString, shown);
    Program p;
    AnsweringDevice device;
    p.start();
    p.shell.icmp = &device;
    p.boot->show();
    p.setAddress({"127", "0", "0", "1"});
    QVERIFY(!p.boot->L_Result->isVisible());

    // A successful run first, so the row's run has to replace its outcome.
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);
    QCOMPARE(p.boot->L_Result->text(),
             QStringLiteral("The updater reports the update as complete."));

    p.launcher.fakeOutcome = LaunchResult::Outcome(outcome);
    p.launcher.fakeExitCode = exitCode;
    p.launcher.fakeReason = reason;
    QList<bool> shownWhileRunning;
    p.launcher.beforeRun = [&] { shownWhileRunning << p.boot->L_Result->isVisible(); };
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);
    QCOMPARE(p.launcher.calls.size(), 2);
    QCOMPARE(shownWhileRunning, QList<bool>{false});
    QCOMPARE(p.boot->L_Result->isVisible(), !shown.isEmpty());
    if (shown.isEmpty()) {
        QCOMPARE(p.prompts.calls.size(), 1); // the launch error only
        return;
    }
    QCOMPARE(p.prompts.log(), QStringList());
    QCOMPARE(p.boot->L_Result->text(), shown);
    QCOMPARE(QAccessible::queryAccessibleInterface(p.boot->L_Result)->text(QAccessible::Name),
             shown);
    QCOMPARE(cutControls(p.boot.get()), QStringList());
}

void TestUpdateDialog::checkOfferedAfterSuccess_data()
{
    QTest::addColumn<int>("outcome"); // LaunchResult::Outcome
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("offered");
    QTest::newRow("updater ended with 0") << int(LaunchResult::Outcome::Ended) << 0 << true;
    QTest::newRow("updater failed") << int(LaunchResult::Outcome::Ended) << 1 << false;
    QTest::newRow("updater still running")
        << int(LaunchResult::Outcome::StillRunning) << 0 << false;
}

// Check device is offered only after an update the updater reports as
// complete, and taken back after a later one that is not.
void TestUpdateDialog::checkOfferedAfterSuccess()
{
    QFETCH(int, outcome);
    QFETCH(int, exitCode);
    QFETCH(bool, offered);
    Program p;
    AnsweringDevice device;
    p.start();
    p.shell.icmp = &device;
    p.boot->show();
    p.setAddress({"127", "0", "0", "1"});
    QVERIFY(!p.boot->Btn_Check->isVisible());

    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);
    QVERIFY(p.boot->Btn_Check->isVisible());
    QCOMPARE(p.boot->Btn_Check->text(), QStringLiteral("Check device"));
    QCOMPARE(QAccessible::queryAccessibleInterface(p.boot->Btn_Check)->text(QAccessible::Name),
             QStringLiteral("Check device"));
    QCOMPARE(cutControls(p.boot.get()), QStringList());

    p.launcher.fakeOutcome = LaunchResult::Outcome(outcome);
    p.launcher.fakeExitCode = exitCode;
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);
    QCOMPARE(p.boot->Btn_Check->isVisible(), offered);
    QCOMPARE(p.launcher.calls.size(), 2);
}

namespace {

// The Plant configuration for the device check: v2c with one community, one
// integer read object; the agent at 127.0.0.1 of ParGen.xml.
void writeCheckedConfiguration(const QString &projectDir, bool snmp)
{
    writeFileBytes(projectDir + "/ParGen.xml",
                   "<Par_Gen><SNMP_Agent_IP1>127</SNMP_Agent_IP1><SNMP_Agent_IP2>0"
                   "</SNMP_Agent_IP2><SNMP_Agent_IP3>0</SNMP_Agent_IP3><SNMP_Agent_IP4>1"
                   "</SNMP_Agent_IP4><SNMP_Agent_Name_of_Station>station7"
                   "</SNMP_Agent_Name_of_Station><SNMP_Agent_Contact>ops</SNMP_Agent_Contact>"
                   "<SNMP_Agent_Location>hall 3</SNMP_Agent_Location><SNMP_Agent_VERSION2>"
                   + QByteArray(snmp ? "1" : "0") + "</SNMP_Agent_VERSION2></Par_Gen>");
    writeFileBytes(projectDir + "/SNMP_Trap.xml",
                   "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"harbor\" "
                   "Type=\"Int\" Position=\"0\" Bit=\"0\" NumBits=\"8\" "
                   "Description=\"level\" IP_Address=\"127.0.0.1\"/></SNMP_Trap_Read>"
                   "<SNMP_Trap_Write/></SNMP_Trap>");
}

} // namespace

// After an update, Check device asks the updated device's agent and shows
// the report: a row per object with its status in words and colour, the
// warning for a name that differs, the summary; every text from the text
// table.
void TestUpdateDialog::checkDeviceShowsResult()
{
    REQUIRE_SNMPD();
    Program p;
    AnsweringDevice device;
    p.start();
    p.shell.icmp = &device;
    writeCheckedConfiguration(p.shell.ProjectDir, true);
    SnmpAgent::Setup setup;
    setup.communities = QStringList{"harbor"};
    setup.sysName = QStringLiteral("elsewhere");
    setup.sysContact = QStringLiteral("ops");
    setup.sysLocation = QStringLiteral("hall 3");
    setup.objects.insert(deviceObjectOid(false, 1) + ".0", {"integer", "12"});
    SnmpAgent agent;
    const quint16 port = agent.startOnFreePort(setup);
    QVERIFY2(port != 0, qPrintable("snmpd did not start: " + agent.log()));
    p.boot->checkOptions.port = port;
    p.boot->checkOptions.timeoutMs = 1000;

    p.boot->show();
    p.setAddress({"127", "0", "0", "1"});
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);
    QTest::mouseClick(p.boot->Btn_Check, Qt::LeftButton);
    QCOMPARE(p.prompts.log(), QStringList());
    DeviceCheckDialog *window = p.boot->FDeviceCheck;
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(p.boot->Btn_Check->isEnabled());

    QCOMPARE(window->windowTitle(), QStringLiteral("Device Check"));
    QCOMPARE(window->L_Agent->text(), QStringLiteral("SNMP agent 127.0.0.1:%1").arg(port));
    QTableWidget *grid = window->G_Results;
    QCOMPARE(grid->horizontalHeaderItem(DeviceCheckDialog::Status)->text(),
             QStringLiteral("Status"));
    QCOMPARE(grid->rowCount(), 5);
    QStringList objects;
    for (int row = 0; row < grid->rowCount(); ++row) {
        objects << grid->item(row, DeviceCheckDialog::Object)->text();
        QCOMPARE(grid->item(row, DeviceCheckDialog::Credential)->text(),
                 QStringLiteral("v2c, community of read row 1"));
        const bool name = objects.last() == QLatin1String("sysName.0");
        const QTableWidgetItem *status = grid->item(row, DeviceCheckDialog::Status);
        QCOMPARE(status->text(), name ? QStringLiteral("different")
                                      : QStringLiteral("as configured"));
        QCOMPARE(status->background().color(),
                 DeviceCheckDialog::statusColour(name ? DeviceCheckResult::Status::Different
                                                      : DeviceCheckResult::Status::Ok));
    }
    QCOMPARE(objects, (QStringList{"sysDescr.0", "sysContact.0", "sysName.0", "sysLocation.0",
                                   "level"}));
    QCOMPARE(grid->item(4, DeviceCheckDialog::Value)->text(), QStringLiteral("12"));
    QCOMPARE(grid->item(2, DeviceCheckDialog::Value)->text(), QStringLiteral("\"elsewhere\""));
    QVERIFY(grid->item(2, DeviceCheckDialog::Cause)->text().contains("Name of Station"));
    QVERIFY2(window->L_Warnings->text().contains("sysName.0 answers \"elsewhere\""),
             qPrintable(window->L_Warnings->text()));
    QCOMPARE(window->L_Summary->text(), QStringLiteral("4 of 5 answers as configured"));
    QVERIFY2(cutControls(window).isEmpty(), qPrintable(cutControls(window).join(", ")));
    saveShot(window, QStringLiteral("DeviceCheck"));
    QCOMPARE(QAccessible::queryAccessibleInterface(grid)->text(QAccessible::Name),
             QStringLiteral("Objects asked and their answers"));
    // No community is shown anywhere in the window.
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < DeviceCheckDialog::ColumnCount; ++column)
            QVERIFY(!grid->item(row, column)->text().contains("harbor"));

    // A translated header follows a language change.
    QVERIFY(p.shell.TextTable.applyLine(QStringLiteral("TXT device.col.status = \u00b6Zustand\u00b6")));
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(window, &event);
    QCOMPARE(grid->horizontalHeaderItem(DeviceCheckDialog::Status)->text(),
             QStringLiteral("Zustand"));
    QCOMPARE(grid->rowCount(), 5);

    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

// A configuration that gives the check nothing to ask says so, and no
// window opens.
void TestUpdateDialog::checkRefusedConfiguration()
{
    Program p;
    AnsweringDevice device;
    p.start();
    p.shell.icmp = &device;
    writeCheckedConfiguration(p.shell.ProjectDir, false);
    p.boot->show();
    p.setAddress({"127", "0", "0", "1"});
    QTest::mouseClick(p.boot->Btn_Update, Qt::LeftButton);
    QTest::mouseClick(p.boot->Btn_Check, Qt::LeftButton);
    QCOMPARE(p.prompts.log(), QStringList{QStringLiteral(
                                  "error: ParGen.xml enables no SNMP version: there is nothing "
                                  "to ask the agent")});
    QVERIFY(!p.boot->FDeviceCheck);
    QVERIFY(p.boot->Btn_Update->isEnabled());
}

QTEST_MAIN(TestUpdateDialog)
#include "tst_updatedialog.moc"
