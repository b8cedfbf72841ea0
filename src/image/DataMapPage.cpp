/*
 * Draws the input and output data arrays as byte maps and keeps them in step with the access lists
 * being edited plus the other access-list document on disk. DataMapPage copies its own tables, the
 * other document's path and the texts into an Input, runs the static compute on a QThread, and
 * collect() moves the Result into m_map, which both DataMapPicture widgets point at. A count of
 * list changes and a stamp of the other file decide whether refresh() must start a run. Only one
 * worker exists at a time, and collect() calls refresh() again so edits made during a run still
 * get computed. Each warning in the list stores its index, so activating it can show the matching
 * grid cell.
 */
#include "image/DataMapPage.h"

#include "base/BrevantError.h"
#include "grid/AccessListDialog.h"
#include "grid/GridTable.h"
#include "s7/S7Document.h"
#include "shell/Shell.h"
#include "snmp/SnmpAccessList.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>
#include <QThread>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 36; // room for the byte offsets left of the cells
// Ceiling division, so a partly filled last line still gets drawn: with 50 columns, 1440 bytes
// need (1440+49)/50 = 28 lines and 1441 bytes need 29.
constexpr int kLines = (DataMap::ArrayBytes + DataMapPicture::Columns - 1)
                       / DataMapPicture::Columns;

// The order the legend shows the states in.
const DataMap::ByteState kStates[] = {
    DataMap::ByteState::Free,  DataMap::ByteState::Written,  DataMap::ByteState::Both,
    DataMap::ByteState::Unfed, DataMap::ByteState::Conflict,
};

// Maps a state to its key in the text table; the legend and the tooltip both use it, so they name
// the states the same way.
const char *stateText(DataMap::ByteState state)
{
    switch (state) {
    case DataMap::ByteState::Free: return "map.state.free";
    case DataMap::ByteState::Written: return "map.state.written";
    case DataMap::ByteState::Both: return "map.state.both";
    case DataMap::ByteState::Unfed: return "map.state.unfed";
    case DataMap::ByteState::Conflict: return "map.state.conflict";
    }
    // Reached only for a value outside the enumerators; it gives an empty key.
    return "";
}

} // namespace

DataMapPicture::DataMapPicture(DataArray array, const Shell &shell, QWidget *parent)
    : QWidget(parent)
    , m_array(array)
    , m_shell(shell)
{
    // The picture keeps exactly its sizeHint, so the layout never stretches or squeezes the cells.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The map is not owned; it must outlive its use here. DataMapPage passes its own m_map. A null map
// draws every cell as Free and shows no tooltips.
void DataMapPicture::setMap(const DataMap *map)
{
    m_map = map;
    update();
}

QColor DataMapPicture::colour(DataMap::ByteState state)
{
    switch (state) {
    case DataMap::ByteState::Free: return QColor(0xee, 0xee, 0xee);
    case DataMap::ByteState::Written: return QColor(0x9e, 0xc9, 0xe2);
    case DataMap::ByteState::Both: return QColor(0x2b, 0x8c, 0xbe);
    case DataMap::ByteState::Unfed: return QColor(0xfd, 0xae, 0x61);
    case DataMap::ByteState::Conflict: return QColor(0xd7, 0x19, 0x1c);
    }
    return Qt::white;
}

QSize DataMapPicture::sizeHint() const
{
    // The extra pixel makes room for the right and bottom edges of the last cells, which drawRect
    // paints one pixel past the cell. Example: 36 + 50*8 + 1 = 437 pixels wide.
    return QSize(kMargin + Columns * Cell + 1, kLines * Cell + 1);
}

QRect DataMapPicture::cellRect(int byte) const
{
    return QRect(kMargin + (byte % Columns) * Cell, (byte / Columns) * Cell, Cell, Cell);
}

// The inverse of cellRect.
int DataMapPicture::byteAt(const QPoint &point) const
{
    // Points in the offset margin, or above the cells, hit no byte.
    if (point.x() < kMargin || point.y() < 0)
        return -1;
    const int column = (point.x() - kMargin) / Cell;
    const int byte = point.y() / Cell * Columns + column;
    // The column test rejects points right of the last column, which would otherwise wrap onto the
    // next line; for example x = 437 gives column 50. The byte test rejects empty cells on the
    // last line and anything below it.
    return column < Columns && byte < DataMap::ArrayBytes ? byte : -1;
}

bool DataMapPicture::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int byte = byteAt(help->pos());
        // With no byte or no map, any visible tip is hidden and the event is consumed, so no other
        // tooltip appears.
        if (byte < 0 || !m_map) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const ::TextTable &t = m_shell.TextTable;
        // The first line fills the map.tip pattern with the array's name and the byte number. The
        // state follows, then one line for each value that touches the byte.
        QStringList lines{fillPattern(t.named("map.tip"),
                                      {t.named(m_array == DataArray::Input ? "map.array.input"
                                                                           : "map.array.output"),
                                       QString::number(byte)})};
        lines << t.named(stateText(m_map->byteState(m_array, byte)));
        for (int v : m_map->valuesAt(m_array, byte))
            lines << m_map->describeValue(v, t);
        // Passing the cell's rect ties the tip to that cell, so moving to another cell brings a
        // new ToolTip event with new text.
        QToolTip::showText(help->globalPos(), lines.join(QLatin1Char('\n')), this,
                           cellRect(byte));
        return true;
    }
    return QWidget::event(event);
}

void DataMapPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    p.setFont(small);
    for (int line = 0; line < kLines; line += 5)
        p.drawText(QRect(0, line * Cell - Cell, kMargin - 4, 3 * Cell),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(line * Columns));
    const QColor gridLine(0xbb, 0xbb, 0xbb);
    for (int byte = 0; byte < DataMap::ArrayBytes; ++byte) {
        const QRect r = cellRect(byte);
        p.fillRect(r, colour(m_map ? m_map->byteState(m_array, byte) : DataMap::ByteState::Free));
        // The grid pen replaces the text pen set for the offset labels.
        p.setPen(gridLine);
        p.drawRect(r);
    }
    // Where SNMP rows end: after byte 1439, the line under the cells of the
    // 29th line from its 40th cell, then the step down and along.
    QPen limit(palette().color(QPalette::WindowText));
    limit.setWidth(2);
    p.setPen(limit);
    const QRect last = cellRect(SnmpDataArrayBytes - 1);
    // QRect::right() is left + width - 1, so right() + 1 is the cell's outer edge. The three lines
    // are that edge, the line under the cells from the margin, and the line along the top to the
    // right border.
    p.drawLine(last.right() + 1, last.top(), last.right() + 1, last.bottom() + 1);
    p.drawLine(kMargin, last.bottom() + 1, last.right() + 1, last.bottom() + 1);
    p.drawLine(last.right() + 1, last.top(), kMargin + Columns * Cell, last.top());
}

// The page is parented to the dialog's tab widget. Every widget gets an object name, so it can be
// found by name.
DataMapPage::DataMapPage(Shell &shell, AccessListDialog &dialog)
    : QWidget(dialog.PageControl1)
    , m_shell(shell)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("TS_Data_Map"));
    const auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    L_Input_Array = label("L_Input_Array");
    L_Output_Array = label("L_Output_Array");
    L_Input_Summary = label("L_Input_Summary");
    L_Output_Summary = label("L_Output_Summary");
    L_Legend = label("L_Legend");
    // Rich text lets the legend's coloured spans show.
    L_Legend->setTextFormat(Qt::RichText);
    L_Unreadable = label("L_Unreadable");
    L_Unreadable->setWordWrap(true);
    // Stays hidden until a computation reports that the other document could not be read;
    // showWarnings shows and hides it.
    L_Unreadable->hide();
    L_Warnings = label("L_Warnings");
    P_Input_Array = new DataMapPicture(DataArray::Input, shell, this);
    P_Input_Array->setObjectName(QStringLiteral("P_Input_Array"));
    P_Output_Array = new DataMapPicture(DataArray::Output, shell, this);
    P_Output_Array->setObjectName(QStringLiteral("P_Output_Array"));
    LB_Warnings = new QListWidget(this);
    LB_Warnings->setObjectName(QStringLiteral("LB_Warnings"));
    L_Warnings->setBuddy(LB_Warnings);
    // Each list item keeps a warning index in Qt::UserRole. The notes store -1, which goToWarning
    // ignores.
    connect(LB_Warnings, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { goToWarning(item->data(Qt::UserRole).toInt()); });

    auto *arrays = new QGridLayout;
    arrays->addWidget(L_Input_Array, 0, 0);
    arrays->addWidget(L_Output_Array, 0, 1);
    arrays->addWidget(P_Input_Array, 1, 0);
    arrays->addWidget(P_Output_Array, 1, 1);
    arrays->addWidget(L_Input_Summary, 2, 0);
    arrays->addWidget(L_Output_Summary, 2, 1);
    // The empty third column takes all spare width, so the fixed-size pictures stay at the left.
    arrays->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(arrays);
    layout->addWidget(L_Legend);
    layout->addWidget(L_Unreadable);
    layout->addWidget(L_Warnings);
    layout->addWidget(LB_Warnings, 1);

    // Filters the dialog's events to catch its LanguageChange.
    dialog.installEventFilter(this);
    // Each list change moves m_changes away from m_mapChanges, which marks the map stale. A hidden
    // page only counts the change; showEvent recomputes later.
    connect(&dialog, &AccessListDialog::listsChanged, this, [this] {
        ++m_changes;
        if (isVisible())
            refresh();
    });
}

// A QThread must not be destroyed while it runs, so wait() comes before delete. The worker writes
// only to its Result, which its own shared_ptr keeps alive.
DataMapPage::~DataMapPage()
{
    // The worker reads only its own copies; it is waited for, not stopped.
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

DataMapPage *addDataMapPage(Shell &shell, AccessListDialog &dialog)
{
    auto *page = new DataMapPage(shell, dialog);
    // Set_Lang looks up the page's tab index, which is -1 until the page has been added.
    dialog.addViewPage(page);
    page->Set_Lang();
    return page;
}

bool DataMapPage::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts only to the dialog's language change. The base call's result is returned, so the
    // event still reaches the dialog.
    if (watched == &m_dialog && event->type() == QEvent::LanguageChange)
        Set_Lang();
    return QWidget::eventFilter(watched, event);
}

void DataMapPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // refresh() returns at once when nothing changed since the map shown.
    refresh();
}

void DataMapPage::Set_Lang()
{
    const ::TextTable &t = m_shell.TextTable;
    const int tab = m_dialog.PageControl1->indexOf(this);
    // A page that is not in the tab widget gets no tab text.
    if (tab >= 0)
        m_dialog.PageControl1->setTabText(tab, t.named("map.page"));
    L_Input_Array->setText(t.named("map.input"));
    L_Output_Array->setText(t.named("map.output"));
    P_Input_Array->setAccessibleName(t.named("map.input"));
    P_Output_Array->setAccessibleName(t.named("map.output"));
    QString legend;
    // For each state in kStates: four non-breaking spaces on its colour, then its escaped name.
    for (DataMap::ByteState s : kStates)
        legend += QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;"
                                 "</span>&nbsp;%2&nbsp;&nbsp;&nbsp;&nbsp; ")
                      .arg(DataMapPicture::colour(s).name(), t.named(stateText(s)).toHtmlEscaped());
    L_Legend->setText(legend);
    L_Warnings->setText(t.named("map.warnings"));
    LB_Warnings->setAccessibleName(t.named("map.warnings"));
    // Rebuilds the summaries and warning texts in the new language from the map as it is.
    showWarnings();
}

// Holds copies only, so compute never touches the dialog or the shell from the worker thread.
struct DataMapPage::Input
{
    bool s7 = true;             // the editor's lists are the S7comm ones
    GridTable ownRead;
    GridTable ownWrite;
    QString otherFile;
    ::TextTable texts;
    // The change count and file stamp at the start; they travel back in the Result.
    qint64 changes = 0;
    FileStamp stamp;
};

// Carries the count and stamp back, so collect() records what the shown map reflects.
struct DataMapPage::Result
{
    DataMap map;
    QString unreadable;
    qint64 changes = 0;
    FileStamp stamp;
};

// Static, and it uses only its input and locals, which lets it run on the worker thread.
DataMapPage::Result DataMapPage::compute(const Input &in)
{
    // The other editor's lists come from its document as saved.
    const AccessList otherRead = in.s7 ? AccessList::SnmpRead : AccessList::S7Read;
    const AccessList otherWrite = in.s7 ? AccessList::SnmpWrite : AccessList::S7Write;
    GridTable read = makeAccessGrid(otherRead, in.texts);
    GridTable write = makeAccessGrid(otherWrite, in.texts);
    Result r;
    r.changes = in.changes;
    r.stamp = in.stamp;
    try {
        if (in.s7)
            readSnmpTrapFile(in.otherFile, read, write);
        else
            readS7ProtocolFile(in.otherFile, read, write);
    } catch (const BrevantError &e) {
        r.unreadable = fillPattern(in.texts.named("map.unreadable"),
                                   {QFileInfo(in.otherFile).fileName(), e.text()});
        // On a read error, empty grids replace what was read, so a partly read file adds nothing.
        // The map then comes from this editor's lists alone, and the message names the file and
        // the error.
        read = makeAccessGrid(otherRead, in.texts);
        write = makeAccessGrid(otherWrite, in.texts);
    }
    // DataMap takes the S7comm read and write tables first and the SNMP ones second, so the own
    // and other tables swap places by protocol.
    r.map = in.s7 ? DataMap(in.ownRead, in.ownWrite, read, write)
                  : DataMap(read, write, in.ownRead, in.ownWrite);
    return r;
}

DataMapPage::FileStamp DataMapPage::otherFileStamp() const
{
    // Chooses the other document the same way refresh does.
    const bool s7 = isS7List(m_dialog.readList());
    const QFileInfo info(s7 ? m_shell.SnmpTrapFile : m_shell.S7ProtocolFile);
    if (!info.exists())
        return {};
    // A document saved anew (written beside and renamed over) changes its
    // metadata time even when its size and modification time look the same.
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch(),
            info.metadataChangeTime().toMSecsSinceEpoch()};
}

void DataMapPage::refresh()
{
    // One computation at a time; when it ends, collect() looks again.
    if (m_worker)
        return;
    const FileStamp stamp = otherFileStamp();
    // The first call always computes, because m_mapChanges starts at -1 and m_changes at 0.
    if (m_mapChanges == m_changes && m_mapStamp == stamp)
        return;

    // The worker gets copies (the tables and texts share their data until
    // one side changes them), so the lists may be edited meanwhile.
    Input in;
    in.s7 = isS7List(m_dialog.readList());
    in.ownRead = m_dialog.listTable(m_dialog.readList());
    in.ownWrite = m_dialog.listTable(m_dialog.writeList());
    in.otherFile = in.s7 ? m_shell.SnmpTrapFile : m_shell.S7ProtocolFile;
    in.texts = m_shell.TextTable;
    in.changes = m_changes;
    in.stamp = stamp;
    // The lambda and m_result share the Result, so it outlives whichever side lets go first.
    auto result = std::make_shared<Result>();
    m_result = result;
    m_worker = QThread::create([in = std::move(in), result] { *result = compute(in); });
    QThread *worker = m_worker;
    // Numbers this computation; a finished signal from an older worker then does nothing.
    const quint64 id = ++m_workerId;
    // The handler runs on the page's thread, since the page is the context object.
    connect(worker, &QThread::finished, this, [this, id] {
        // finished comes just before the thread ends: wait for that.
        if (id == m_workerId && m_worker) {
            m_worker->wait();
            collect();
        }
    });
    worker->start();
    // A map computed within a frame is shown at once, without a flicker of
    // the note.
    constexpr int kFrameMs = 16;
    // Waits at most 16 ms. If the run ends in time, collect() has already shown the map and its
    // warnings.
    if (worker->wait(QDeadlineTimer(kFrameMs)) && collect())
        return;
    // Still running, so showWarnings shows the computing note.
    showWarnings();
}

bool DataMapPage::collect()
{
    // False when no run exists or the worker has not yet finished.
    if (!m_worker || !m_worker->isFinished())
        return false;
    delete m_worker;
    m_worker = nullptr;
    // Moving the pointer out leaves m_result empty until the next run.
    const std::shared_ptr<Result> result = std::move(m_result);
    m_map = std::move(result->map);
    m_unreadable = result->unreadable;
    m_mapChanges = result->changes;
    m_mapStamp = result->stamp;
    // Both pictures keep pointing at the member m_map, whose address never changes.
    P_Input_Array->setMap(&m_map);
    P_Output_Array->setMap(&m_map);
    showWarnings();
    emit mapUpdated();
    // The lists may have changed while it ran.
    if (isVisible())
        refresh();
    return true;
}

void DataMapPage::showWarnings()
{
    const ::TextTable &t = m_shell.TextTable;
    for (auto [label, array] : {std::pair{L_Input_Summary, DataArray::Input},
                                std::pair{L_Output_Summary, DataArray::Output}}) {
        // Before the first map is computed there is nothing to count.
        const DataMap::Summary s = m_map.summary(array);
        // The pattern gets the counts of bytes written, read and free, in that order.
        label->setText(m_mapChanges < 0 ? QString()
                                        : fillPattern(t.named("map.summary"),
                                                      {QString::number(s.written),
                                                       QString::number(s.read),
                                                       QString::number(s.free)}));
    }
    L_Unreadable->setText(m_unreadable);
    // The label takes space only when there is an error to show.
    L_Unreadable->setVisible(!m_unreadable.isEmpty());
    LB_Warnings->clear();
    // While a run is going, only the note is listed, not the older map's warnings.
    if (isComputing()) {
        // Index -1: activating the note goes nowhere.
        auto *item = new QListWidgetItem(t.named("map.computing"), LB_Warnings);
        item->setData(Qt::UserRole, -1);
        return;
    }
    const QList<DataMapWarning> &warnings = m_map.warnings();
    for (qsizetype i = 0; i < warnings.size(); ++i) {
        auto *item = new QListWidgetItem(m_map.describeWarning(warnings.at(i), t), LB_Warnings);
        // The row number is the warning's index in m_map.warnings(), which goToWarning reads back.
        item->setData(Qt::UserRole, int(i));
        // Unfed warnings take the Unfed colour, and every other kind takes the Conflict colour;
        // darker(150) divides its brightness by 1.5.
        item->setForeground(DataMapPicture::colour(
            warnings.at(i).kind == DataMapWarning::Kind::Unfed ? DataMap::ByteState::Unfed
                                                              : DataMap::ByteState::Conflict)
                                .darker(150));
    }
    if (warnings.isEmpty()) {
        auto *item = new QListWidgetItem(t.named("map.nowarnings"), LB_Warnings);
        item->setData(Qt::UserRole, -1);
    } else {
        // Selecting the first warning lets Enter activate it straight away.
        LB_Warnings->setCurrentRow(0);
    }
}

void DataMapPage::goToWarning(int index)
{
    // Also rejects the -1 stored on the notes.
    if (index < 0 || index >= m_map.warnings().size())
        return;
    const DataMapWarning &w = m_map.warnings().at(index);
    // Whether the warning's row lies in this editor's read or write list.
    const bool own = w.list == m_dialog.readList() || w.list == m_dialog.writeList();
    // Row kinds that name one row show it only when it is this editor's, then stop. None goes on
    // to look through the values.
    switch (w.rowKind) {
    case DataMapWarning::RowKind::None:
        break;
    case DataMapWarning::RowKind::CheckOnly:
        if (own)
            m_dialog.showCell(w.list, w.row, 1); // the Enable cell
        return;
    case DataMapWarning::RowKind::AfterEnd:
    case DataMapWarning::RowKind::Unsaved:
        if (own)
            m_dialog.showCell(w.list, w.row, accessSchema(w.list).keyColumn);
        return;
    case DataMapWarning::RowKind::Stray:
        return; // an element of the file, not a row of the grid
    }
    // The warning's own value comes first, then the others. The first one held in this editor's
    // lists is shown at its Position cell; if none is, nothing happens.
    QList<int> rows{w.value};
    rows += w.others;
    for (int v : rows) {
        const DataMapValue &value = m_map.values().at(v);
        if (value.list == m_dialog.readList() || value.list == m_dialog.writeList()) {
            // The cell that places the row in its array.
            m_dialog.showCell(value.list, value.row,
                              accessSchema(value.list).columnOf(u"Position"));
            return;
        }
    }
}
