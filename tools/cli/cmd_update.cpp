#include "CliCommands.h"
#include "DeviceCheckOutput.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "image/USaveBincc.h"
#include "lang/TextTable.h"
#include "project/ProjectStore.h"
#include "shell/DataFolder.h"
#include "update/DeviceCheck.h"
#include "update/EthernetUpdateFile.h"
#include "update/UpdateBatch.h"
#include "update/UpdateRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <vector>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

// brevant-cli update PROJECT_DIR --device ADDR [--device ADDR ...]: compiles
// the configuration once, as the Update Device step does, then sends the
// firmware and/or the images to every device through the updater's engine
// (UpdateBatch over UpdateRunner), a few devices at a time, and prints a
// summary. With --check each device that was updated is then asked over SNMP
// whether it answers as configured (the device check). Exit code 0 when every
// device was updated (and checked), 2 when any was not updated, 3 when all
// were but a check found objects missing or different, 1 when nothing was
// sent (a wrong call, a configuration that does not compile or gives the
// check nothing to ask, a firmware file that cannot be read).

namespace {

constexpr int kDefaultParallel = 4;
constexpr int kMaxParallel = 64;
constexpr int kRedrawMs = 100;

EthernetUpdate::UpdateOption optionFrom(const CliCall &call)
{
    const QString what = call.value("what");
    if (!call.values.contains(QStringLiteral("what")) || what == QLatin1String("both"))
        return EthernetUpdate::UpdateOption::FirmwareAndConfiguration;
    if (what == QLatin1String("firmware"))
        return EthernetUpdate::UpdateOption::Firmware;
    if (what == QLatin1String("configuration"))
        return EthernetUpdate::UpdateOption::Configuration;
    throw BrevantError(
        QStringLiteral("--what \"%1\" is not firmware, configuration or both").arg(what));
}

bool stdoutIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdout));
#else
    const QByteArray term = qgetenv("TERM");
    return ::isatty(STDOUT_FILENO) && term != "dumb";
#endif
}

int terminalWidth()
{
#ifndef Q_OS_WIN
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20)
        return size.ws_col;
#endif
    return 80;
}

// What one device went through, for its progress line and the summary.
struct DeviceState
{
    enum class Phase { Waiting, Sending, Checking, Done };
    Phase phase = Phase::Waiting;
    int permille = 0;
    QString lastLog;
    bool transferred = false;
    QString message;
    bool checked = false;
    bool checkOk = true;
    QString checkSummary;
    QElapsedTimer clock;
    qint64 elapsedMs = 0;

    bool succeeded() const { return transferred && checkOk; }
    // The result as the summary and the progress line show it.
    QString result() const
    {
        if (!transferred)
            return QStringLiteral("FAILED");
        return checkOk ? QStringLiteral("ok") : QStringLiteral("different");
    }
};

// Shows the batch on stdout: on a terminal one line per device, redrawn in
// place; otherwise the devices' log lines as they come, each led by its
// device.
class RolloutView : public QObject
{
public:
    RolloutView(UpdateBatch &batch, QList<DeviceState> &states, bool terminal)
        : m_batch(batch)
        , m_states(states)
        , m_terminal(terminal)
        , m_out(stdout)
    {
        for (const UpdateBatch::Device &d : batch.devices())
            m_labelWidth = qMax(m_labelWidth, int(d.label.size()));
        connect(&batch, &UpdateBatch::deviceStarted, this, [this](int i) {
            m_states[i].phase = DeviceState::Phase::Sending;
            m_states[i].clock.start();
            plain(i, QStringLiteral("updating"));
            changed();
        });
        connect(&batch, &UpdateBatch::deviceProgress, this, [this](int i, int permille) {
            m_states[i].permille = permille;
            changed();
        });
        connect(&batch, &UpdateBatch::deviceLog, this, [this](int i, const QString &text) {
            m_states[i].lastLog = text;
            plain(i, text);
            changed();
        });
        connect(&batch, &UpdateBatch::deviceTransferred, this,
                [this](int i, bool ok, const QString &message) {
                    m_states[i].transferred = ok;
                    m_states[i].message = message;
                    if (ok)
                        m_states[i].permille = 1000;
                    plain(i, ok ? message : QStringLiteral("FAILED: ") + message);
                    changed();
                });
        connect(&batch, &UpdateBatch::deviceFollowUpStarted, this, [this](int i) {
            m_states[i].phase = DeviceState::Phase::Checking;
            plain(i, QStringLiteral("checking over SNMP"));
            changed();
        });
        connect(&batch, &UpdateBatch::deviceFollowUpFinished, this,
                [this](int i, bool ok, const QString &summary) {
                    m_states[i].checked = true;
                    m_states[i].checkOk = ok;
                    m_states[i].checkSummary = summary;
                    plain(i, QStringLiteral("device check: ") + summary);
                    changed();
                });
        connect(&batch, &UpdateBatch::deviceFinished, this, [this](int i) {
            m_states[i].phase = DeviceState::Phase::Done;
            m_states[i].elapsedMs = m_states[i].clock.isValid() ? m_states[i].clock.elapsed() : 0;
            changed();
        });
        if (m_terminal) {
            m_timer.setInterval(kRedrawMs);
            connect(&m_timer, &QTimer::timeout, this, [this] {
                if (m_dirty)
                    redraw();
            });
            m_timer.start();
            redraw();
        }
    }

    // The last state of every line.
    void finish()
    {
        m_timer.stop();
        if (m_terminal)
            redraw();
    }

private:
    void changed() { m_dirty = true; }

    void plain(int i, const QString &text)
    {
        if (m_terminal)
            return;
        m_out << m_batch.devices().at(i).label << ": " << text << '\n';
        m_out.flush();
    }

    QString line(int i) const
    {
        const DeviceState &s = m_states.at(i);
        QString state;
        switch (s.phase) {
        case DeviceState::Phase::Waiting:
            state = QStringLiteral("waiting");
            break;
        case DeviceState::Phase::Sending:
            state = QStringLiteral("%1%").arg(s.permille / 10, 3);
            break;
        case DeviceState::Phase::Checking:
            state = QStringLiteral("checking");
            break;
        case DeviceState::Phase::Done:
            state = s.result();
            break;
        }
        QString detail = s.lastLog;
        if (s.phase == DeviceState::Phase::Done)
            detail = s.transferred && s.checked ? s.checkSummary : s.message;
        return m_batch.devices().at(i).label.leftJustified(m_labelWidth) + QStringLiteral("  ")
            + state.leftJustified(8) + QStringLiteral("  ") + detail;
    }

    void redraw()
    {
        m_dirty = false;
        const int width = terminalWidth() - 1;
        if (m_drawn > 0)
            m_out << "\x1b[" << m_drawn << 'A';
        for (int i = 0; i < m_states.size(); ++i) {
            QString text = line(i);
            // A wrapped line would leave the cursor below the line it is
            // meant to return to.
            if (text.size() > width)
                text = text.left(width - 1) + QChar(0x2026);
            m_out << "\r\x1b[2K" << text << '\n';
        }
        m_drawn = int(m_states.size());
        m_out.flush();
    }

    UpdateBatch &m_batch;
    QList<DeviceState> &m_states;
    bool m_terminal;
    QTextStream m_out;
    QTimer m_timer;
    bool m_dirty = false;
    int m_drawn = 0;
    int m_labelWidth = 0;
};

void printSummary(const QList<UpdateBatch::Device> &devices, const QList<DeviceState> &states,
                  bool withCheck)
{
    QList<QStringList> rows;
    QStringList header{QStringLiteral("Device"), QStringLiteral("Result"),
                       QStringLiteral("Seconds")};
    if (withCheck)
        header << QStringLiteral("Check");
    header << QStringLiteral("Message");
    rows << header;
    int updated = 0;
    int asConfigured = 0;
    for (int i = 0; i < devices.size(); ++i) {
        const DeviceState &s = states.at(i);
        updated += s.transferred ? 1 : 0;
        asConfigured += s.transferred && s.checked && s.checkOk ? 1 : 0;
        QStringList row{devices.at(i).label, s.result(),
                        QString::number(double(s.elapsedMs) / 1000.0, 'f', 1)};
        if (withCheck)
            row << (s.checked ? s.checkSummary : QStringLiteral("-"));
        row << s.message;
        rows << row;
    }
    QList<qsizetype> widths(header.size(), 0);
    for (const QStringList &row : std::as_const(rows))
        for (qsizetype c = 0; c + 1 < row.size(); ++c)
            widths[c] = qMax(widths[c], row.at(c).size());
    QTextStream out(stdout);
    out << '\n';
    for (const QStringList &row : std::as_const(rows)) {
        QString text;
        for (qsizetype c = 0; c < row.size(); ++c)
            text += c + 1 < row.size() ? row.at(c).leftJustified(widths[c] + 2) : row.at(c);
        out << text << '\n';
    }
    out << updated << " of " << devices.size() << (devices.size() == 1 ? " device" : " devices")
        << " updated";
    if (withCheck)
        out << ", " << asConfigured << " answering as configured";
    out << ".\n";
}

} // namespace

int cmdUpdate(const CliCall &call)
{
    const QString projectDir = call.args.first();

    const QStringList deviceTexts = call.valuesOf("device");
    if (deviceTexts.isEmpty())
        throw BrevantError(QStringLiteral("name the devices with --device ADDR"));
    QList<DeviceAddress> addresses;
    QSet<QString> seen;
    for (const QString &text : deviceTexts) {
        const std::optional<DeviceAddress> device = parseDeviceAddress(text, true);
        if (!device)
            throw BrevantError(QStringLiteral("--device \"%1\" is not a dotted IPv4 address "
                                              "(ADDR or ADDR:PORT, e.g. 192.168.2.205:2008)")
                                   .arg(text));
        if (seen.contains(device->text()))
            throw BrevantError(QStringLiteral("--device %1 is named twice").arg(device->text()));
        seen.insert(device->text());
        addresses << *device;
    }
    const int port = call.number("port", 1, 65535, 0);
    const int parallel = call.number("parallel", 1, kMaxParallel, kDefaultParallel);
    const EthernetUpdate::UpdateOption option = optionFrom(call);
    const bool firmware = option != EthernetUpdate::UpdateOption::Configuration;

    // The transfers' time-outs, as the updater takes them.
    TftpClient::Timing timing;
    const QString timingText = qEnvironmentVariable("BREVANT_TFTP_TIMING");
    if (!timingText.isEmpty() && !timing.parse(timingText))
        throw BrevantError(QStringLiteral("BREVANT_TFTP_TIMING=\"%1\" is not "
                                          "RETRANSMIT_MS,RETRIES,LIMIT_MS")
                               .arg(timingText));

    EthernetUpdate::UpdateRequest request;
    request.option = option;
    request.readBack = !call.isSet("no-read-back");
    // MASTER of the data folder the configurator uses: beside this program,
    // or the per-user one of an installed program.
    request.masterDir = QDir(DataFolder::choose(QCoreApplication::applicationDirPath(),
                                                DataFolder::userDataDir())
                                 .dataDir)
                            .filePath(QStringLiteral("MASTER"));
    request.projectDir = projectDir;
    request.firmwareFile = call.value("firmware");
    // The engine's words: the built-in English, whatever language the
    // configurator shows (scripts read this output).
    const TextTable texts;
    if (firmware) {
        // Checked before anything is compiled or sent, once for all devices.
        const QString file = request.firmwareFile.isEmpty()
            ? QDir(request.masterDir).filePath(QLatin1String(EthernetUpdate::FirmwareFileName))
            : request.firmwareFile;
        const QString reason = EthernetUpdate::unreadableReason(file);
        if (!reason.isEmpty())
            throw BrevantError(
                texts.named("update.reason.unreadable", {displayPath(file), reason}));
    }

    // What the check asks each device, decided before anything is sent: a
    // configuration that gives it nothing to ask stops the run here.
    const bool check = call.isSet("check");
    std::vector<DeviceCheckPlan> checkPlans;
    if (check) {
        initDeviceCheckLibrary();
        DeviceCheckOptions options;
        options.port = quint16(call.number("snmp-port", 1, 65535, 161));
        options.timeoutMs = call.number("timeout", DeviceCheckMinTimeoutMs,
                                        DeviceCheckMaxTimeoutMs, options.timeoutMs);
        for (const DeviceAddress &address : std::as_const(addresses)) {
            options.address = address.address;
            checkPlans.push_back(planDeviceCheck(projectDir, options, texts));
        }
    }

    // Compiled once, as the Update Device step does, for every device.
    const ProjectStore::DocumentPaths paths = ProjectStore::documentPaths(projectDir);
    ImageCompiler compiler;
    const BankImages images =
        compiler.CompileImages(paths.ParGenFile, paths.S7ProtocolFile, paths.SnmpTrapFile);
    ImageCompiler::writeImageFiles(projectDir, images);

    QList<UpdateBatch::Device> devices;
    for (const DeviceAddress &address : std::as_const(addresses)) {
        request.deviceAddress = address.address;
        EthernetUpdate::UpdatePlan plan = EthernetUpdate::updatePlan(request, texts);
        const quint16 devicePort = address.port != 0 ? address.port : quint16(port);
        if (devicePort != 0) {
            for (EthernetUpdate::UpdateOperation &op : plan.operations)
                op.port = devicePort;
        }
        DeviceAddress shown = address;
        shown.port = plan.operations.isEmpty() ? 0 : plan.operations.first().port;
        devices.append({shown.text(), plan});
    }

    UpdateBatch batch(devices, parallel, texts, timing);
    // Written by each device's worker thread at its own index only.
    std::vector<DeviceCheckReport> reports(std::size_t(devices.size()));
    if (check) {
        batch.setFollowUp([&checkPlans, &reports, &texts](int device) {
            const std::size_t i = std::size_t(device);
            reports[i] = runDeviceCheck(checkPlans[i], texts);
            return UpdateBatch::FollowUp{reports[i].allAsConfigured(),
                                         deviceCheckSummary(reports[i], texts)};
        });
    }
    QList<DeviceState> states(devices.size());
    RolloutView view(batch, states, stdoutIsTerminal());
    batch.run();
    view.finish();
    printSummary(devices, states, check);

    // What the checks found, device by device.
    QTextStream out(stdout);
    bool transferred = true;
    bool asConfigured = true;
    for (qsizetype i = 0; i < states.size(); ++i) {
        transferred = transferred && states.at(i).transferred;
        if (states.at(i).checked && !states.at(i).checkOk) {
            asConfigured = false;
            out << deviceCheckText(reports[std::size_t(i)], texts, true,
                                   devices.at(i).label + QStringLiteral(": "));
        }
    }
    if (!transferred)
        return 2;
    return asConfigured ? 0 : 3;
}
