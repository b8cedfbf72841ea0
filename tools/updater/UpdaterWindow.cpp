/*
 * Shows an update plan's operations as progress bars and runs them on a worker thread. start
 * creates an UpdateRunner on the GUI thread and a QThread that calls its run(). The runner's
 * signals, emitted from the worker, reach this window queued through its event loop. finish
 * records the outcome, waits for the thread and arranges the close. closeEvent refuses to close
 * while an update runs and asks the runner to stop instead, and the destructor stops and joins any
 * worker before deleting it and the runner.
 */
#include "UpdaterWindow.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "lang/TextTable.h"
#include "update/UpdateRunner.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QString operationText(int index, const EthernetUpdate::UpdateOperation &op)
{
    return QStringLiteral("%1. %2 \u2192 %3")
        .arg(index + 1)
        .arg(QFileInfo(op.fileName).fileName(), op.remoteName);
}

} // namespace

UpdaterWindow::UpdaterWindow(const TextTable &texts, const EthernetUpdate::UpdatePlan &plan,
                             bool exitWhenDone, const TftpClient::Timing &timing)
    : m_texts(texts)
    , m_plan(plan)
    , m_timing(timing)
    , m_exitWhenDone(exitWhenDone)
{
    QStringList operations;
    for (int i = 0; i < plan.operations.size(); ++i)
        operations.append(operationText(i, plan.operations.at(i)));
    // Brevant writes the same title into every update file; it is shown in
    // the language passed, any other title as the file holds it.
    const QString title = plan.title == QLatin1String(EthernetUpdate::UpdateTitle)
        ? texts.named("updater.title")
        : plan.title;
    buildControls(title, texts.named("updater.device", {plan.deviceAddress}), operations);
}

// Window for a plan that could not be read: it has no bars and starts no runner.
UpdaterWindow::UpdaterWindow(const TextTable &texts, const QString &failure, bool exitWhenDone)
    : m_texts(texts)
    , m_exitWhenDone(exitWhenDone)
{
    buildControls(texts.named("updater.title"), QString(), {});
    // finish waits for the event loop, so it runs after the caller has set the result file and
    // shown the window.
    QTimer::singleShot(0, this, [this, failure] { finish(false, failure); });
}

UpdaterWindow::~UpdaterWindow()
{
    // The worker must end before the runner it calls is deleted; m_thread is only ever set
    // together with m_runner.
    if (m_thread) {
        m_runner->requestStop();
        m_thread->wait();
    }
    delete m_thread;
    delete m_runner;
}

void UpdaterWindow::buildControls(const QString &title, const QString &device,
                                  const QStringList &operations)
{
    setObjectName(QStringLiteral("UpdaterWindow"));
    setWindowTitle(title);
    // CustomizeWindowHint with only the title and close hints leaves out the minimise and maximise
    // buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);

    L_Title = new QLabel(title, this);
    L_Title->setObjectName(QStringLiteral("L_Title"));
    QFont titleFont = L_Title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    L_Title->setFont(titleFont);
    L_Device = new QLabel(device, this);
    L_Device->setObjectName(QStringLiteral("L_Device"));

    auto *grid = new QGridLayout;
    for (int i = 0; i < operations.size(); ++i) {
        auto *label = new QLabel(operations.at(i), this);
        auto *bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("PB_Operation%1").arg(i + 1));
        // The range matches the runner's permille, while %p% still shows a percentage.
        bar->setRange(0, 1000);
        bar->setValue(0);
        bar->setFormat(QStringLiteral("%p%"));
        bar->setAccessibleName(operations.at(i));
        label->setBuddy(bar);
        grid->addWidget(label, i, 0);
        grid->addWidget(bar, i, 1);
        m_bars.append(bar);
    }
    grid->setColumnStretch(1, 1);

    M_Log = new QPlainTextEdit(this);
    M_Log->setObjectName(QStringLiteral("M_Log"));
    M_Log->setReadOnly(true);
    M_Log->setAccessibleName(m_texts.named("updater.log"));
    M_Log->setMinimumHeight(120);

    L_Result = new QLabel(m_texts.named("updater.running"), this);
    L_Result->setObjectName(QStringLiteral("L_Result"));
    L_Result->setWordWrap(true);
    L_Result->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Btn_Close = new QPushButton(m_texts.named("updater.close"), this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    // Only finish enables the button, so it cannot be used while the update runs.
    Btn_Close->setEnabled(false);
    connect(Btn_Close, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_Close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(L_Title);
    layout->addWidget(L_Device);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(M_Log, 1);
    layout->addWidget(L_Result);
    layout->addLayout(buttons);
    resize(560, sizeHint().height());
}

void UpdaterWindow::start()
{
    // With no operations there is no runner or thread to create.
    if (m_plan.operations.isEmpty())
        return;
    m_running = true;
    m_runner = new UpdateRunner(m_plan, m_texts, m_timing);
    connect(m_runner, &UpdateRunner::logLine, this, &UpdaterWindow::appendLog);
    connect(m_runner, &UpdateRunner::operationProgress, this,
            [this](int index, int permille) { m_bars.at(index)->setValue(permille); });
    connect(m_runner, &UpdateRunner::operationFailed, this, [this](int index) {
        m_bars.at(index)->setFormat(m_texts.named("updater.failed"));
        m_bars.at(index)->setAccessibleDescription(m_texts.named("updater.failed"));
    });
    connect(m_runner, &UpdateRunner::finished, this, &UpdaterWindow::finish);
    // The lambda captures the runner pointer rather than this, so the worker touches only the
    // runner.
    m_thread = QThread::create([runner = m_runner] { runner->run(); });
    m_thread->start();
}

void UpdaterWindow::appendLog(const QString &text)
{
    M_Log->appendPlainText(text);
    // The same lines on standard output, for scripts and the tests.
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void UpdaterWindow::finish(bool ok, const QString &message)
{
    // The message itself, in a file of its own replaced whole, so that the
    // configurator never reads half of it.
    if (!m_resultFile.isEmpty()) {
        try {
            saveFileAtomically(m_resultFile, message.toUtf8());
        } catch (const BrevantError &e) {
            appendLog(e.text());
        }
    }
    // finished is the runner's last emit, so this wait is short. After it, m_running can be
    // cleared and closeEvent will accept.
    if (m_thread)
        m_thread->wait();
    m_running = false;
    m_ok = ok;
    const QString result = ok ? message : m_texts.named("updater.result.failed", {message});
    appendLog(result);
    L_Result->setText(result);
    L_Result->setStyleSheet(ok ? QStringLiteral("color: #1a7f37; font-weight: bold;")
                               : QStringLiteral("color: #b00020; font-weight: bold;"));
    Btn_Close->setEnabled(true);
    Btn_Close->setFocus();
    // After success the window closes after SuccessCloseDelayMs, or at once with exitWhenDone;
    // after a failure only exitWhenDone closes it.
    if (ok)
        QTimer::singleShot(m_exitWhenDone ? 0 : SuccessCloseDelayMs, this, &QWidget::close);
    else if (m_exitWhenDone)
        QTimer::singleShot(0, this, &QWidget::close);
}

void UpdaterWindow::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // The transfer stops at its next block; the window closes when the
        // worker has ended.
        appendLog(m_texts.named("updater.stopping"));
        m_runner->requestStop();
        // Set so that finish, when the runner ends, closes the window at once.
        m_exitWhenDone = true;
        event->ignore();
        return;
    }
    event->accept();
    // main turns off quitting when the last window closes, so the exit code is set here: 0 after
    // success, 1 otherwise, which includes the failure window.
    QCoreApplication::exit(m_ok ? 0 : 1);
}
