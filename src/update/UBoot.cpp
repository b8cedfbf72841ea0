/*
 * A dialog for updating a device over Ethernet. It takes the device's IPv4 address, an update
 * option and a read-back choice, and checks with ICMP echoes that the device answers. It then
 * writes the update file, starts the external updater and shows the updater's outcome in a label.
 * After an update that ended with exit code 0, a hidden check button appears; it runs a device
 * check against the updated address on a worker thread. m_busy guards both buttons and closing the
 * window while nested event processing runs, and the last address and options are kept in the
 * shell for the next showing.
 */
#include "update/UBoot.h"

#include "base/AddressEdit.h"
#include "base/BrevantError.h"
#include "base/DialogStyle.h"
#include "base/DocumentFiles.h"
#include "base/ProgramLauncher.h"
#include "base/Prompts.h"
#include "base/UComon.h"
#include "grid/AccessListCsv.h"
#include "shell/Shell.h"
#include "update/DeviceCheckDialog.h"
#include "update/EthernetUpdateFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTemporaryFile>
#include <QThread>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int kDialogWidth = 460;
// How long Send_Ping waits for a reply to one echo before sending the next; it is also handed to
// the IcmpEcho as its receive time-out.
constexpr int kReceiveTimeoutMs = 400;
constexpr int kPacketSize = 1024;
// Send_Ping keeps sending echoes until this much time has passed since its start, unless enough
// answers came first.
constexpr int kCheckWindowMs = 5000;
// The most of an updater's message that is shown.
constexpr qint64 kMaxReasonBytes = 4096;
// Echoes answered with data that end Send_Ping early; with 400 ms per echo and a 5000 ms window,
// at most about a dozen echoes go out.
constexpr int kAnswersWanted = 2;

// Texts of the controls.
constexpr int kCaption = 1002;
constexpr int kDescription = 1003;
constexpr int kAddressLabel = 1006;
constexpr int kOptionLabel = 1014;
// The three option texts become combo entries 0 to 2, and updateRequest passes that index on as
// the UpdateOption.
constexpr int kFirstOption = 1015; // 1015 to 1017
constexpr int kReadBack = 1018;
constexpr int kCancel = 1019;
constexpr int kUpdate = 1020;
// Octet i (0 to 3) takes the hint kFirstOctetHint + i as both tool tip and accessible name.
constexpr int kFirstOctetHint = 1021; // 1021 to 1024
constexpr int kOptionsHint = 1032;
constexpr int kReadBackHint = 1033;
constexpr int kCancelHint = 1034;
constexpr int kUpdateHint = 1035;
constexpr int kDeviceNotFound = 1036;
constexpr int kCheckAddress = 1037;

constexpr int kOctetWidth = 56;

} // namespace

TFBoot::TFBoot(Shell &shell, QWidget *parent)
    : LazyDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("FBoot"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    // The caption is given as a function, so it is read from the text table whenever it is needed
    // rather than fixed at construction.
    setCaption([this] { return m_shell.TextTable.get(kCaption); });
}

void TFBoot::build()
{

    const TitleLabels title = createTitleLabels(this, kDialogTitleScale);
    L_SW_Code = title.code;
    L_SW_Desc = title.description;

    L_IP_Address = new QLabel(this);
    L_IP_Address->setObjectName(QStringLiteral("L_IP_Address"));
    // The "." key moves from E_IP1 to E_IP4 and is never typed; E_IP4 keeps
    // the focus.
    m_address = new AddressEdit(QStringLiteral("E_IP"), kOctetWidth, this);
    // These four are the octet edits owned by m_address, not separate widgets; Set_Lang and
    // FormShow address the octets through them.
    E_IP1 = m_address->octet(0);
    E_IP2 = m_address->octet(1);
    E_IP3 = m_address->octet(2);
    E_IP4 = m_address->octet(3);
    // Each octet starts at "0" until FormShow restores a saved address.
    for (QLineEdit *e : m_address->octets())
        e->setText(QStringLiteral("0"));
    L_IP_Address->setBuddy(E_IP1);

    L_Update_Option = new QLabel(this);
    L_Update_Option->setObjectName(QStringLiteral("L_Update_Option"));
    CB_Update_Options = new QComboBox(this);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    L_Update_Option->setBuddy(CB_Update_Options);
    CB_Update_Option_Read_Back = new QCheckBox(this);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));

    Btn_Cancel = new QPushButton(standardIcon(this, QStyle::SP_DialogCancelButton),
                                 QString(), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Update = new QPushButton(standardIcon(this, QStyle::SP_ArrowUp), QString(), this);
    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    Btn_Check = new QPushButton(standardIcon(this, QStyle::SP_DialogApplyButton), QString(),
                                this);
    Btn_Check->setObjectName(QStringLiteral("Btn_Check"));
    // Shown only after an update whose updater ended with exit code 0.
    Btn_Check->hide();
    L_Result = new QLabel(this);
    L_Result->setObjectName(QStringLiteral("L_Result"));
    L_Result->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Stays hidden until showResult has a launch to report.
    L_Result->hide();
    // Enter in an address edit does not start an update by itself.
    Btn_Cancel->setAutoDefault(false);
    Btn_Update->setAutoDefault(false);
    Btn_Check->setAutoDefault(false);

    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBoot::reject);
    connect(Btn_Update, &QPushButton::clicked, this, [this] { Btn_UpdateClick(); });
    connect(Btn_Check, &QPushButton::clicked, this, [this] { Btn_CheckClick(); });

    // Four bands from the top: title, address, options, buttons.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Btn_Check);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Cancel);
    buttons->addWidget(Btn_Update);

    auto *layout = new QVBoxLayout(this);
    // A fixed width, wider only when a translation needs it; the height of
    // the four bands.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addStrut(kDialogWidth);
    layout->addWidget(L_SW_Code);
    layout->addWidget(L_SW_Desc);
    layout->addSpacing(14);
    layout->addWidget(L_IP_Address);
    layout->addWidget(m_address, 0, Qt::AlignLeft);
    layout->addSpacing(14);
    layout->addWidget(L_Update_Option);
    layout->addWidget(CB_Update_Options);
    layout->addWidget(CB_Update_Option_Read_Back);
    layout->addSpacing(14);
    layout->addWidget(L_Result);
    layout->addLayout(buttons);

    L_SW_Code->setText(QString::fromLatin1(Shell::SoftwareCode));
    Set_Lang();
}

// Rebuilds the option list, which resets the selection to the first entry; FormShow applies the
// saved index afterwards, but a language change while the window is open leaves the first option
// selected.
void TFBoot::Set_Lang()
{
    const ::TextTable &t = m_shell.TextTable;
    setWindowTitle(t.get(kCaption));
    L_SW_Desc->setText(t.get(kDescription));
    L_IP_Address->setText(t.get(kAddressLabel));
    QLineEdit *edits[] = {E_IP1, E_IP2, E_IP3, E_IP4};
    for (int i = 0; i < 4; ++i) {
        edits[i]->setToolTip(t.get(kFirstOctetHint + i));
        // Four edits share one label; each is named by its own hint.
        edits[i]->setAccessibleName(t.get(kFirstOctetHint + i));
    }
    L_Update_Option->setText(t.get(kOptionLabel));
    CB_Update_Options->clear();
    for (int i = 0; i < 3; ++i)
        CB_Update_Options->addItem(t.get(kFirstOption + i));
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Options->setToolTip(t.get(kOptionsHint));
    CB_Update_Option_Read_Back->setText(t.get(kReadBack));
    CB_Update_Option_Read_Back->setToolTip(t.get(kReadBackHint));
    Btn_Cancel->setText(t.get(kCancel));
    Btn_Cancel->setToolTip(t.get(kCancelHint));
    Btn_Update->setText(t.get(kUpdate));
    Btn_Update->setToolTip(t.get(kUpdateHint));
    Btn_Check->setText(t.named("device.check"));
    Btn_Check->setToolTip(t.named("device.check.hint"));
    // Renders the current outcome again in the new language; it hides the label when there is
    // none.
    showResult();
    fitToContentAndCentre(this);
}

void TFBoot::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only a show requested by the program reloads the fields, so edits made meanwhile survive.
    if (!event->spontaneous())
        FormShow();
}

void TFBoot::FormShow()
{
    // Set_Lang runs first because it resets the combo; the saved option index is applied after it.
    Set_Lang();
    L_SW_Code->setText(QString::fromLatin1(Shell::SoftwareCode));
    std::array<QString, 4> parts;
    // A saved address that Split_IP_Text rejects is ignored, and the octets keep whatever they
    // held before.
    if (!m_shell.LastIpAddress.isEmpty() && Split_IP_Text(m_shell.LastIpAddress, parts)) {
        E_IP1->setText(parts[0]);
        E_IP2->setText(parts[1]);
        E_IP3->setText(parts[2]);
        E_IP4->setText(parts[3]);
    }
    // A saved index outside the current list is ignored, and the selection stays at 0.
    if (m_shell.UpdateOptionIndex >= 0 && m_shell.UpdateOptionIndex < CB_Update_Options->count())
        CB_Update_Options->setCurrentIndex(m_shell.UpdateOptionIndex);
    CB_Update_Option_Read_Back->setChecked(m_shell.UpdateReadBack);
    if (E_IP1->isEnabled())
        E_IP1->setFocus();
}

QString TFBoot::addressText() const
{
    return m_address->text();
}

void TFBoot::setBusy(bool busy)
{
    // m_busy also makes reject and both click handlers return at once, so Escape, closing the
    // window or a second click delivered through processEvents cannot start anything during a run.
    m_busy = busy;
    Btn_Update->setEnabled(!busy);
    Btn_Cancel->setEnabled(!busy);
    Btn_Check->setEnabled(!busy);
}

void TFBoot::reject()
{
    if (!m_busy)
        QDialog::reject();
}

void TFBoot::Btn_UpdateClick()
{
    if (m_busy)
        return;
    // A file the updater could not send is named now, before the device is
    // asked and the updater started only to fail.
    if (!filesReady())
        return;
    setBusy(true);
    // The outcome shown belongs to the previous run until this one ends.
    m_lastLaunch.reset();
    showResult();
    const bool answered = Send_Ping();
    if (answered) {
        m_shell.LastIpAddress = addressText();
        m_shell.UpdateOptionIndex = CB_Update_Options->currentIndex();
        m_shell.UpdateReadBack = CB_Update_Option_Read_Back->isChecked();
        try {
            Compile_XML_Parameter_New_Boot();
            // The updater shows the language this window shows, opens over
            // this window and leaves its outcome's message in a file of ours.
            QTemporaryFile result;
            // Opening creates the file under a unique name; it is closed again so the updater can
            // write to it. QTemporaryFile removes it when result goes out of scope, so it is read
            // before the end of this block.
            if (!result.open())
                throw cannotBeWritten(result.fileName(), result.errorString());
            result.close();
            const QString parameter = EthernetUpdate::updaterParameter(
                m_shell.programDir(), updateFilePath(), m_shell.LanguageShown, result.fileName(),
                frameGeometry());
            const LaunchResult launch = m_shell.launcher->Start_Program(
                EthernetUpdate::updaterProgramPath(m_shell.programDir()), parameter, 0);
            // A program that never started leaves m_lastLaunch empty, so no outcome label is
            // shown, only the error.
            if (launch.outcome == LaunchResult::Outcome::NotStarted)
                m_shell.prompts->error(launch.error);
            else
                m_lastLaunch = launch;
            // A message of the updater, one line; a file that is not one
            // (never written, or anything else) gives none.
            m_lastReason.clear();
            // The message is read only for an updater that ended with a non-zero code. It is cut
            // at kMaxReasonBytes, trimmed and made one line; a still-running updater gives no
            // reason.
            if (launch.outcome == LaunchResult::Outcome::Ended && launch.exitCode != 0) {
                QFile file(result.fileName());
                if (file.open(QIODevice::ReadOnly))
                    m_lastReason =
                        oneLineText(QString::fromUtf8(file.read(kMaxReasonBytes)).trimmed());
            }
            showResult();
            // The updater ends with 0 only when every operation succeeded:
            // then the device can be asked whether it took the configuration.
            const bool updated =
                launch.outcome == LaunchResult::Outcome::Ended && launch.exitCode == 0;
            // An empty address keeps Btn_CheckClick from doing anything, so the check only ever
            // targets the address that was last updated successfully.
            m_updatedAddress = updated ? addressText() : QString();
            Btn_Check->setVisible(updated);
        } catch (const BrevantError &e) {
            m_shell.prompts->error(e.text());
        }
        // Clicks made while the updater ran reach the disabled buttons here
        // and are dropped, so they cannot start a second update.
        QCoreApplication::processEvents();
    } else if (ping_res == 2) {
        m_shell.prompts->warning(m_shell.TextTable.get(kDeviceNotFound));
    } else {
        QString text = m_shell.TextTable.get(kCheckAddress);
        // The address is not to blame when the system refuses ICMP.
        if (m_pingFailure == IcmpError::Kind::NoSocket)
            text += QLatin1Char('\n') + m_pingFailureText;
        m_shell.prompts->error(text);
    }
    setBusy(false);
}

void TFBoot::showResult()
{
    if (!m_lastLaunch) {
        L_Result->clear();
        L_Result->hide();
        return;
    }
    const ::TextTable &t = m_shell.TextTable;
    QString text;
    // Four cases in order: still running, exit code 0, a reason from the updater, or only the
    // code; for example, an updater that ended with 3 and wrote nothing shows the failed text with
    // "3".
    if (m_lastLaunch->outcome == LaunchResult::Outcome::StillRunning)
        text = t.named("update.result.running");
    else if (m_lastLaunch->exitCode == 0)
        text = t.named("update.result.ok");
    else if (!m_lastReason.isEmpty())
        text = t.named("update.result.reason", {m_lastReason});
    else
        text = t.named("update.result.failed", {QString::number(m_lastLaunch->exitCode)});
    L_Result->setText(text);
    L_Result->setAccessibleName(text);
    L_Result->show();
    // The window grows for the label now, not at the next event.
    layout()->activate();
}

void TFBoot::PingReply(int BytesReceived)
{
    // 1 means an answer carrying data, 2 an answer reported with zero or fewer bytes; 0, set by
    // Send_Ping, means none yet.
    ping_res = BytesReceived > 0 ? 1 : 2;
}

// Sends echoes and polls every 10 ms, processing events in between so the window keeps painting
// and replies delivered through the event loop reach PingReply. ping_res is reset only here at the
// start, and the result is the value the loop leaves, true only when it is 1.
bool TFBoot::Send_Ping()
{
    ping_res = 0;
    m_pingFailure.reset();
    m_pingFailureText.clear();
    QElapsedTimer sinceStart;
    sinceStart.start();

    IcmpEcho &icmp = *m_shell.icmp;
    icmp.Host = addressText();
    icmp.ReceiveTimeout = kReceiveTimeoutMs;
    icmp.PacketSize = kPacketSize;
    icmp.OnReply = [this](int bytes) { PingReply(bytes); };
    bool result = false;
    try {
        int answers = 0;
        do {
            QElapsedTimer sinceRequest;
            sinceRequest.start();
            icmp.Ping();
            do {
                QThread::msleep(10);
                QCoreApplication::processEvents();
            } while (ping_res == 0 && sinceRequest.elapsed() <= kReceiveTimeoutMs);
            if (ping_res == 1)
                ++answers;
        } while (answers < kAnswersWanted && sinceStart.elapsed() <= kCheckWindowMs);
        result = ping_res == 1;
    } catch (const IcmpError &e) {
        m_pingFailure = e.kind();
        m_pingFailureText = e.text();
    }
    // The callback captures this dialog; clearing it, on success or after an exception, keeps
    // later echoes from the shared IcmpEcho from reaching it.
    icmp.OnReply = nullptr;
    return result;
}

EthernetUpdate::UpdateRequest TFBoot::updateRequest() const
{
    EthernetUpdate::UpdateRequest request;
    request.deviceAddress = addressText();
    // The combo index is cast straight to the enum, so the order of the three texts must follow
    // UpdateOption.
    request.option = EthernetUpdate::UpdateOption(CB_Update_Options->currentIndex());
    request.readBack = CB_Update_Option_Read_Back->isChecked();
    request.masterDir = m_shell.MasterDir;
    request.projectDir = m_shell.ProjectDir;
    return request;
}

bool TFBoot::filesReady()
{
    // Every file the chosen operation will send is tested with the updater's own test; the error
    // names the file, the reason and the option shown.
    for (const QString &file : EthernetUpdate::operationFiles(updateRequest())) {
        // The updater's own test: a regular file it may open and send whole.
        const QString reason = EthernetUpdate::unreadableReason(file);
        if (!reason.isEmpty()) {
            m_shell.prompts->error(m_shell.TextTable.named(
                "update.error.file",
                {displayPath(file), reason, CB_Update_Options->currentText()}));
            return false;
        }
    }
    return true;
}

void TFBoot::Compile_XML_Parameter_New_Boot()
{
    EthernetUpdate::writeUpdateFile(updateFilePath(), updateRequest());
}

QString TFBoot::updateFilePath() const
{
    // The update file lives in the shell's ExeDir under a fixed name; the same path is given to
    // the updater.
    return QDir(m_shell.ExeDir).filePath(QLatin1String(EthernetUpdate::UpdateFileName));
}

void TFBoot::Btn_CheckClick()
{
    // Nothing happens until an update has succeeded in this window, or while another run is busy.
    if (m_busy || m_updatedAddress.isEmpty())
        return;
    DeviceCheckPlan plan;
    try {
        // A copy of checkOptions, so overriding the address leaves the member unchanged for the
        // next check.
        DeviceCheckOptions options = checkOptions;
        options.address = m_updatedAddress;
        plan = planDeviceCheck(m_shell.ProjectDir, options, m_shell.TextTable);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return;
    }
    setBusy(true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The library is prepared here, on the user-interface thread; the
    // requests wait on a worker while this window keeps painting. The worker
    // reads its own copy of the texts.
    initDeviceCheckLibrary();
    // A copy of the text table, so the worker never reads the shell's table while the
    // user-interface thread can change it.
    const ::TextTable texts = m_shell.TextTable;
    DeviceCheckReport report;
    QEventLoop loop;
    QThread *worker = QThread::create([&plan, &texts, &report] {
        report = runDeviceCheck(plan, texts);
    });
    // finished is emitted on the worker's thread, so quit reaches the loop as a queued call; a
    // worker that ends before exec starts still ends the loop.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The worker captures plan, texts and report by reference, so it must have returned before
    // these locals go out of scope.
    worker->wait();
    delete worker;
    QGuiApplication::restoreOverrideCursor();
    // Clicks made meanwhile reach the disabled buttons here and are dropped.
    QCoreApplication::processEvents();
    setBusy(false);

    // The report dialog is created once and reused for later checks.
    if (!FDeviceCheck)
        FDeviceCheck = new DeviceCheckDialog(m_shell, this);
    FDeviceCheck->showReport(report);
    FDeviceCheck->open();
}

void TFBoot::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Set_Lang();
    QDialog::changeEvent(event);
}
