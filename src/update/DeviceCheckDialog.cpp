/*
 * Shows a DeviceCheckReport: a label with the agent, a read-only table with one row per result, a
 * label of notes and warnings, and a bold summary beside the close button. The constructor builds
 * the widgets and calls Set_Lang, which words the headers and button from the shell's TextTable
 * and then refills everything through fill, so a language change rewords the cells as well.
 * showReport keeps its own copy of the report, refills, and then widens the dialog to its columns
 * within nine tenths of the screen.
 */
#include "update/DeviceCheckDialog.h"

#include "base/DialogStyle.h"
#include "shell/Shell.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column headers, in column order.
constexpr const char *kHeaders[] = {"device.col.credential", "device.col.object",
                                    "device.col.oid",        "device.col.status",
                                    "device.col.value",      "device.col.cause"};
// The header list and the Column enum must stay in step; adding a column without a header stops
// the build here.
static_assert(std::size(kHeaders) == DeviceCheckDialog::ColumnCount);

} // namespace

DeviceCheckDialog::DeviceCheckDialog(Shell &shell, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("DeviceCheckDialog"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    L_Agent = new QLabel(this);
    L_Agent->setObjectName(QStringLiteral("L_Agent"));
    L_Agent->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Starts with no rows; fill sets the row count from the report each time it runs.
    G_Results = new QTableWidget(0, ColumnCount, this);
    G_Results->setObjectName(QStringLiteral("G_Results"));
    G_Results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_Results->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_Results->setWordWrap(false);
    G_Results->verticalHeader()->setVisible(false);
    G_Results->horizontalHeader()->setStretchLastSection(true);
    G_Results->setMinimumSize(760, 260);
    L_Agent->setBuddy(G_Results);

    L_Warnings = new QLabel(this);
    L_Warnings->setObjectName(QStringLiteral("L_Warnings"));
    L_Warnings->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_Summary = new QLabel(this);
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    QFont bold = L_Summary->font();
    bold.setBold(true);
    L_Summary->setFont(bold);

    Btn_Close = new QPushButton(this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setDefault(true);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(L_Summary, 1);
    buttons->addWidget(Btn_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(L_Agent);
    layout->addWidget(G_Results, 1);
    layout->addWidget(L_Warnings);
    layout->addLayout(buttons);
    // Set_Lang also calls fill, so the widgets start from the default empty report: no rows, and
    // no agent line or summary.
    Set_Lang();
}

// Only Ok and Different have colours of their own; the four failure kinds, and any value the
// switch does not name, fall through to red.
QColor DeviceCheckDialog::statusColour(DeviceCheckResult::Status status)
{
    using S = DeviceCheckResult::Status;
    switch (status) {
    case S::Ok:
        return QColor(0xc8, 0xe6, 0xc9); // green
    case S::Different:
        return QColor(0xff, 0xe0, 0xb2); // amber
    case S::Missing:
    case S::NoAnswer:
    case S::Refused:
    case S::Failed:
        break;
    }
    return QColor(0xff, 0xcd, 0xd2); // red
}

void DeviceCheckDialog::Set_Lang()
{
    const TextTable &t = m_shell.TextTable;
    setWindowTitle(t.named("device.title"));
    QStringList headers;
    for (const char *name : kHeaders)
        headers << t.named(name);
    G_Results->setHorizontalHeaderLabels(headers);
    G_Results->setAccessibleName(t.named("device.results"));
    Btn_Close->setText(t.named("device.close"));
    // Refilling rewords the status cells, agent line, warnings and summary, which take their words
    // from the table only when filled.
    fill();
}

void DeviceCheckDialog::showReport(const DeviceCheckReport &report)
{
    m_report = report;
    fill();
    G_Results->resizeColumnsToContents();
    // The cap of 700 pixels keeps one long cause from widening the dialog without end; the tooltip
    // set in fill shows the rest of it.
    G_Results->setColumnWidth(Cause, qMin(G_Results->columnWidth(Cause), 700));
    fitToContent(this);
    // Wide enough for every column where the screen allows; the answers and
    // causes cut there show whole in their tooltips.
    int columns = 2 * G_Results->frameWidth()
        + G_Results->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ColumnCount; ++c)
        columns += G_Results->columnWidth(c);
    const QMargins margins = layout()->contentsMargins();
    int wanted = columns + margins.left() + margins.right();
    // Example: columns, frame and scroll bar summing 1400 plus margins of 22 want 1422; on a
    // screen 1280 wide this becomes 1152.
    if (const QScreen *s = screen())
        wanted = qMin(wanted, s->availableGeometry().width() * 9 / 10);
    // The dialog only grows here; a width already larger than wanted is kept.
    if (wanted > width())
        resize(wanted, height());
    centreOnScreen(this);
    G_Results->setFocus();
}

void DeviceCheckDialog::fill()
{
    const TextTable &t = m_shell.TextTable;
    // Without an agent, as in the empty report before the first showReport, the agent line and the
    // summary stay blank.
    L_Agent->setText(m_report.agent.isEmpty() ? QString()
                                              : t.named("device.agent", {m_report.agent}));
    // setItem below replaces each cell's earlier item, which the table deletes, so refilling does
    // not pile up items.
    G_Results->setRowCount(int(m_report.results.size()));
    for (int row = 0; row < m_report.results.size(); ++row) {
        const DeviceCheckResult &r = m_report.results.at(row);
        QString value = r.value;
        // Quoting shows where a string begins and ends, so an empty answer or one with trailing
        // spaces is visible.
        if (r.type == QLatin1String("OCTET STRING"))
            value = QLatin1Char('"') + value + QLatin1Char('"');
        const QString cells[ColumnCount] = {
            r.credential, r.name, r.oid, deviceCheckStatusText(r.status, t), value, r.cause};
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column == Cause || column == Value)
                item->setToolTip(cells[column]);
            if (column == Status) {
                item->setBackground(statusColour(r.status));
                // The text is forced black so it stays readable on the light status colours
                // whatever the palette's text colour is.
                item->setForeground(QColor(Qt::black));
            }
            G_Results->setItem(row, column, item);
        }
    }
    // Plan notes come first, then the warnings the report derives; the label hides when both are
    // empty.
    QStringList warnings = m_report.notes;
    warnings += m_report.warnings(t);
    L_Warnings->setText(warnings.join(QLatin1Char('\n')));
    L_Warnings->setVisible(!warnings.isEmpty());
    L_Summary->setText(m_report.agent.isEmpty() ? QString() : deviceCheckSummary(m_report, t));
}

void DeviceCheckDialog::changeEvent(QEvent *event)
{
    // LanguageChange arrives when a translator is installed or removed; the base class still gets
    // every event.
    if (event->type() == QEvent::LanguageChange)
        Set_Lang();
    QDialog::changeEvent(event);
}
