/*
 * Adds a page to the access-list dialog that runs the PLC check on the current grid rows and shows
 * its report. The constructor builds the widgets and puts the check action on a button beside the
 * CSV import button and on the grids. startCheck plans the check on the GUI thread and runs it on
 * a QThread that shares a cancel flag and a result object with the page; progress reaches the bar
 * through queued calls. When the thread finishes, finish collects the result and showReport fills
 * the row table and the connection list. Activating a result row shows its cell in the grid; a
 * language change of the dialog redoes every text.
 */
#include "plc/PlcCheckPage.h"

#include "grid/AccessListDialog.h"
#include "grid/AccessListModel.h"
#include "grid/GridView.h"
#include "shell/Shell.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Columns of the result table; ColumnCount sizes kHeaders and each row's cell array.
enum Column { ListColumn, RowColumn, MnemonicColumn, AddressColumn, ValueColumn, RawColumn,
              StatusColumn, CauseColumn, ColumnCount };

// Text names of the headers by column; the null entry for Mnemonic makes Set_Lang take the grid's
// own header text by number instead.
const char *const kHeaders[ColumnCount] = {
    "plc.col.list",  "plc.col.row", nullptr,           "plc.col.address",
    "plc.col.value", "plc.col.raw", "plc.col.status", "plc.col.cause",
};

// Background of a result row by its status, and the status icon.
QColor statusColour(PlcRowResult::Status status)
{
    switch (status) {
    case PlcRowResult::Status::Read: return QColor(0xd9, 0xf0, 0xd3);
    case PlcRowResult::Status::Failed: return QColor(0xf8, 0xd0, 0xd0);
    case PlcRowResult::Status::NotSent: return QColor(0xfd, 0xe5, 0xc0);
    case PlcRowResult::Status::Cancelled: return QColor(0xe8, 0xe8, 0xe8);
    }
    return Qt::white;
}

QStyle::StandardPixmap statusIcon(PlcRowResult::Status status)
{
    switch (status) {
    case PlcRowResult::Status::Read: return QStyle::SP_DialogApplyButton;
    case PlcRowResult::Status::Failed: return QStyle::SP_MessageBoxCritical;
    case PlcRowResult::Status::NotSent: return QStyle::SP_MessageBoxWarning;
    case PlcRowResult::Status::Cancelled: return QStyle::SP_BrowserStop;
    }
    return QStyle::SP_CustomBase;
}

// The Mnemonic header: the grid's own header text.
constexpr int kMnemonicHeader = 1228;
// The page titles of the two lists.
constexpr int kReadPage = 1214;
constexpr int kWritePage = 1215;

} // namespace

// The page's parent is the dialog's tab widget; addPlcCheckPage then adds it as a page.
PlcCheckPage::PlcCheckPage(Shell &shell, AccessListDialog &dialog)
    : QWidget(dialog.PageControl1)
    , m_shell(shell)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("TS_PLC_Check"));
    L_PlcNote = new QLabel(this);
    L_PlcNote->setObjectName(QStringLiteral("L_PlcNote"));
    L_PlcNote->setWordWrap(true);
    L_PlcTimeout = new QLabel(this);
    L_PlcTimeout->setObjectName(QStringLiteral("L_PlcTimeout"));
    SE_PlcTimeout = new QSpinBox(this);
    SE_PlcTimeout->setObjectName(QStringLiteral("SE_PlcTimeout"));
    // The spin box allows exactly the range the check accepts and starts at the options' default.
    SE_PlcTimeout->setRange(PlcCheckMinTimeoutMs, PlcCheckMaxTimeoutMs);
    SE_PlcTimeout->setSingleStep(500);
    SE_PlcTimeout->setValue(PlcCheckOptions().timeoutMs);
    L_PlcTimeout->setBuddy(SE_PlcTimeout);
    PB_PlcCheck = new QProgressBar(this);
    PB_PlcCheck->setObjectName(QStringLiteral("PB_PlcCheck"));
    Btn_PlcCancel = new QPushButton(this);
    Btn_PlcCancel->setObjectName(QStringLiteral("Btn_PlcCancel"));
    // autoDefault is off so the button does not become the dialog's default button when it has
    // focus.
    Btn_PlcCancel->setAutoDefault(false);
    L_PlcStatus = new QLabel(this);
    L_PlcStatus->setObjectName(QStringLiteral("L_PlcStatus"));
    L_PlcStatus->setWordWrap(true);
    TV_PlcRows = new QTableWidget(0, ColumnCount, this);
    TV_PlcRows->setObjectName(QStringLiteral("TV_PlcRows"));
    TV_PlcRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_PlcRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_PlcRows->setSelectionMode(QAbstractItemView::SingleSelection);
    TV_PlcRows->verticalHeader()->hide();
    TV_PlcRows->horizontalHeader()->setStretchLastSection(true);
    TV_PlcRows->setWordWrap(false);
    L_PlcConnections = new QLabel(this);
    L_PlcConnections->setObjectName(QStringLiteral("L_PlcConnections"));
    LB_PlcConnections = new QListWidget(this);
    LB_PlcConnections->setObjectName(QStringLiteral("LB_PlcConnections"));
    LB_PlcConnections->setMaximumHeight(110);
    L_PlcConnections->setBuddy(LB_PlcConnections);

    auto *controls = new QHBoxLayout;
    controls->addWidget(L_PlcTimeout);
    controls->addWidget(SE_PlcTimeout);
    controls->addSpacing(12);
    controls->addWidget(PB_PlcCheck, 1);
    controls->addWidget(Btn_PlcCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(L_PlcNote);
    layout->addLayout(controls);
    layout->addWidget(L_PlcStatus);
    layout->addWidget(TV_PlcRows, 1);
    layout->addWidget(L_PlcConnections);
    layout->addWidget(LB_PlcConnections);

    // The action: a button beside the CSV buttons and an entry of both grids'
    // context menus.
    A_PlcCheck = new QAction(&dialog);
    A_PlcCheck->setObjectName(QStringLiteral("A_PlcCheck"));
    connect(A_PlcCheck, &QAction::triggered, this, &PlcCheckPage::startCheck);
    Btn_PlcCheck = new QPushButton(dialog.P_Button);
    Btn_PlcCheck->setObjectName(QStringLiteral("Btn_PlcCheck"));
    Btn_PlcCheck->setAutoDefault(false);
    connect(Btn_PlcCheck, &QPushButton::clicked, A_PlcCheck, &QAction::trigger);
    // The button is placed right after the CSV import button only when the button panel has a box
    // layout; otherwise it stays a child of the panel outside its layout.
    if (auto *buttons = qobject_cast<QBoxLayout *>(dialog.P_Button->layout()))
        buttons->insertWidget(buttons->indexOf(dialog.Btn_ImportCsv) + 1, Btn_PlcCheck);
    // Only the GridView widgets present in the dialog at this moment get the action.
    for (GridView *grid : dialog.findChildren<GridView *>())
        grid->addAction(A_PlcCheck);

    connect(Btn_PlcCancel, &QPushButton::clicked, this, &PlcCheckPage::cancelCheck);
    connect(TV_PlcRows, &QTableWidget::itemActivated, this,
            [this](QTableWidgetItem *item) { goToRow(item->row()); });
    // Language changes arrive at the dialog, so the page watches the dialog's events for them.
    dialog.installEventFilter(this);
    // Starts idle: progress bar and cancel button hidden, the action enabled.
    setRunning(false);
}

PlcCheckPage::~PlcCheckPage()
{
    // A running check is told to stop and waited for: it ends within the
    // time limit of the request under way.
    if (m_worker) {
        m_cancel->store(true);
        // Deleted only after wait has returned, so the thread has ended first.
        m_worker->wait();
        delete m_worker;
    }
}

PlcCheckPage *addPlcCheckPage(Shell &shell, AccessListDialog &dialog)
{
    // Set_Lang runs after addViewPage because it needs the page's tab index for the tab title;
    // before that indexOf gives -1 and the title is skipped.
    auto *page = new PlcCheckPage(shell, dialog);
    dialog.addViewPage(page);
    page->Set_Lang();
    return page;
}

bool PlcCheckPage::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on unchanged, so the dialog still handles it as well.
    if (watched == &m_dialog && event->type() == QEvent::LanguageChange)
        Set_Lang();
    return QWidget::eventFilter(watched, event);
}

void PlcCheckPage::Set_Lang()
{
    const ::TextTable &t = m_shell.TextTable;
    const int tab = m_dialog.PageControl1->indexOf(this);
    if (tab >= 0)
        m_dialog.PageControl1->setTabText(tab, t.named("plc.page"));
    A_PlcCheck->setText(t.named("plc.action"));
    A_PlcCheck->setToolTip(t.named("plc.action.hint"));
    Btn_PlcCheck->setText(t.named("plc.action"));
    Btn_PlcCheck->setToolTip(t.named("plc.action.hint"));
    L_PlcNote->setText(t.named("plc.note"));
    L_PlcTimeout->setText(t.named("plc.timeout"));
    SE_PlcTimeout->setAccessibleName(t.named("plc.timeout"));
    PB_PlcCheck->setAccessibleName(t.named("plc.progress"));
    Btn_PlcCancel->setText(t.named("plc.cancel"));
    TV_PlcRows->setAccessibleName(t.named("plc.results"));
    L_PlcConnections->setText(t.named("plc.connections"));
    LB_PlcConnections->setAccessibleName(t.named("plc.connections"));
    QStringList headers;
    for (int c = 0; c < ColumnCount; ++c)
        headers << (kHeaders[c] ? t.named(kHeaders[c]) : t.get(kMnemonicHeader));
    TV_PlcRows->setHorizontalHeaderLabels(headers);
    // A report already shown is rebuilt so its status words, list names and summary follow the new
    // language.
    if (!isRunning() && m_total > 0)
        showReport();
}

void PlcCheckPage::setRunning(bool running)
{
    A_PlcCheck->setEnabled(!running);
    Btn_PlcCheck->setEnabled(!running);
    SE_PlcTimeout->setEnabled(!running);
    PB_PlcCheck->setVisible(running);
    Btn_PlcCancel->setVisible(running);
    Btn_PlcCancel->setEnabled(running);
}

void PlcCheckPage::startCheck()
{
    // One check at a time: a trigger while a worker exists is ignored.
    if (m_worker)
        return;
    m_dialog.PageControl1->setCurrentWidget(this);
    // The rows as the grids hold them now (what a save would write), a cell
    // being edited included.
    for (GridView *grid : m_dialog.findChildren<GridView *>())
        grid->commitEditor();
    PlcCheckOptions options;
    options.timeoutMs = SE_PlcTimeout->value();
    // Planned here on the GUI thread from the grids' current rows; the worker receives a copy of
    // the plan.
    const PlcCheckPlan plan = planPlcCheck(
        AccessListRows::fromGrid(m_dialog.listTable(m_dialog.readList()), m_dialog.readList()),
        AccessListRows::fromGrid(m_dialog.listTable(m_dialog.writeList()), m_dialog.writeList()),
        options, m_shell.TextTable);
    m_total = int(plan.rows.size());
    m_report = PlcCheckReport();
    TV_PlcRows->setRowCount(0);
    LB_PlcConnections->clear();
    // Nothing to check: no thread starts, yet checkFinished is still emitted.
    if (plan.rows.isEmpty()) {
        L_PlcStatus->setText(m_shell.TextTable.named("plc.none"));
        emit checkFinished();
        return;
    }
    L_PlcStatus->setText(m_shell.TextTable.named(
        "plc.running", {QString::number(plan.rows.size()),
                        QString::number(plan.connections.size())}));
    PB_PlcCheck->setRange(0, m_total);
    PB_PlcCheck->setValue(0);
    setRunning(true);
    Btn_PlcCancel->setFocus(Qt::OtherFocusReason);

    // Fresh flag and result for each run, shared by shared_ptr with the worker: the page keeps its
    // copies to cancel and to collect the result in finish.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    m_result = std::make_shared<PlcCheckReport>();
    // QPointer lets progress calls still queued after the bar is destroyed do nothing.
    QPointer<QProgressBar> bar = PB_PlcCheck;
    // The init-captures copy the plan and the text table into the thread, so the worker does not
    // read the shell's table or the page while it runs.
    m_worker = QThread::create([plan, texts = m_shell.TextTable, cancel = m_cancel,
                                result = m_result, bar] {
        PlcCheckControl control;
        control.cancel = cancel.get();
        // Called from the connection threads; a queued invokeMethod carries the update to the
        // bar's own thread.
        control.progress = [bar](int done) {
            QMetaObject::invokeMethod(
                bar, [bar, done] { if (bar) bar->setValue(done); }, Qt::QueuedConnection);
        };
        *result = runPlcCheck(plan, texts, control);
    });
    // finished is emitted from the worker thread and is delivered to this page on the page's
    // thread.
    connect(m_worker, &QThread::finished, this, &PlcCheckPage::finish);
    m_worker->start();
}

void PlcCheckPage::cancelCheck()
{
    if (!m_worker)
        return;
    // Only the flag is set here; each connection stops at its next check and finish runs once the
    // thread ends.
    m_cancel->store(true);
    // Disabled so cancel is asked once; setRunning(false) in finish hides the button again.
    Btn_PlcCancel->setEnabled(false);
    L_PlcStatus->setText(m_shell.TextTable.named("plc.cancelling"));
}

void PlcCheckPage::finish()
{
    if (!m_worker)
        return;
    // wait makes sure the thread has fully ended before it is deleted.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    // The thread has ended, so its result can be moved out without any lock.
    m_report = std::move(*m_result);
    m_result.reset();
    setRunning(false);
    showReport();
    // The first row is selected; focus moves to the table only when the page is visible, so a
    // check ending behind another tab takes no focus.
    if (TV_PlcRows->rowCount() > 0) {
        TV_PlcRows->setCurrentCell(0, 0);
        if (isVisible())
            TV_PlcRows->setFocus(Qt::OtherFocusReason);
    }
    emit checkFinished();
}

void PlcCheckPage::showReport()
{
    const ::TextTable &t = m_shell.TextTable;
    TV_PlcRows->setRowCount(int(m_report.rows.size()));
    for (int i = 0; i < m_report.rows.size(); ++i) {
        const PlcRowResult &r = m_report.rows.at(i);
        // A value is shown only for rows that were read.
        const QString value = r.status == PlcRowResult::Status::Read ? r.value : QString();
        const QString cells[ColumnCount] = {
            t.get(r.list == AccessList::S7Read ? kReadPage : kWritePage),
            QString::number(r.row),
            r.mnemonic,
            r.address,
            value,
            plcRawText(r.raw),
            plcStatusText(r.status, t),
            r.cause,
        };
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setBackground(statusColour(r.status));
            // The text colour is fixed black so it stays readable on the fixed light status
            // backgrounds whatever the palette.
            item->setForeground(QColor(Qt::black));
            // Word wrap is off, so the whole cause is also given as tooltip.
            if (c == CauseColumn)
                item->setToolTip(r.cause);
            if (c == StatusColumn)
                item->setIcon(style()->standardIcon(statusIcon(r.status)));
            TV_PlcRows->setItem(i, c, item);
        }
    }
    TV_PlcRows->resizeColumnsToContents();
    // The cause column keeps at least 200 pixels even when all causes are short.
    TV_PlcRows->setColumnWidth(CauseColumn, qMax(TV_PlcRows->columnWidth(CauseColumn), 200));
    LB_PlcConnections->clear();
    for (const PlcConnectionResult &c : m_report.connections) {
        auto *item = new QListWidgetItem(plcConnectionText(c, t), LB_PlcConnections);
        // A failed or timed-out connection gets the error icon; each of its warnings follows it as
        // its own line.
        if (!c.connected || c.timedOut)
            item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical));
        for (const QString &w : c.warnings)
            new QListWidgetItem(style()->standardIcon(QStyle::SP_MessageBoxWarning), w,
                                LB_PlcConnections);
    }
    L_PlcStatus->setText(plcSummary(m_report, t));
}

void PlcCheckPage::goToRow(int index)
{
    // Indexes outside the current report are ignored.
    if (index < 0 || index >= m_report.rows.size())
        return;
    const PlcRowResult &r = m_report.rows.at(index);
    // Opens the row's list at its grid row and at the column the result chose: the cell that
    // stopped it, PLC Address, or PLC Add.
    m_dialog.showCell(r.list, r.row, r.column);
}
