#include "grid/GridView.h"

#include "grid/GridDelegate.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include <climits>

#include <algorithm>
#include <functional>

namespace {

constexpr int kEnterKey = 13;
// Rows whose texts take part in a column's width; the rest of a full list
// scrolls by and can be fitted with a double-click on the header.
constexpr int kMeasuredRows = 32;
// The most measured text widths a grid keeps.
constexpr qsizetype kMaxKnownWidths = 4096;
// Items of one drop-down list measured for its column's width.
constexpr int kMeasuredItems = 16;
// Narrowest text column, in average characters.
constexpr int kMinTextChars = 6;

// The width of the widest item of a list. Only the items with the most
// characters are measured, at most kMeasuredItems of them: a Position list
// has 1500 numbers, and measuring each text costs more than the grid does.
int widestItem(const QStringList &items, const std::function<int(const QString &)> &width)
{
    qsizetype longest = 0;
    for (const QString &item : items)
        longest = std::max(longest, item.size());
    int widest = 0;
    int measured = 0;
    for (const QString &item : items) {
        if (item.size() != longest)
            continue;
        widest = std::max(widest, width(item));
        if (++measured == kMeasuredItems)
            break;
    }
    return widest;
}

} // namespace

GridView::GridView(const GridTable &table, const Shell &shell, QWidget *parent)
    : QTableView(parent)
    , m_shell(shell)
    , m_model(new GridModel(table, this))
    , m_delegate(new GridDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setColumnHidden(0, true);
    // One rectangle of cells: what spreadsheets copy and paste.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab moves on to the next control, so the keyboard can leave the grid;
    // the arrow keys (and Enter, when that option is on) move between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setAlternatingRowColors(true);

    QHeaderView *rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 8);
    rows->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(rows, &QHeaderView::sectionClicked, this,
            [this](int section) { emit cellClicked(section + 1, 0); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        emit cellClicked(GridModel::tableRow(index), index.column());
    });

    QHeaderView *columns = horizontalHeader();
    columns->setStretchLastSection(true);
    columns->setHighlightSections(false);
    columns->setResizeContentsPrecision(kMeasuredRows);
    // Every double-click on the header row goes through Grid_Double_Click,
    // also the one on a border that QTableView would size by itself.
    columns->viewport()->installEventFilter(this);
}

bool GridView::eventFilter(QObject *watched, QEvent *event)
{
    QHeaderView *columns = horizontalHeader();
    if (watched != columns->viewport() || event->type() != QEvent::MouseButtonDblClick)
        return QTableView::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return QTableView::eventFilter(watched, event);
    const int x = mouse->position().toPoint().x();
    int column = columns->logicalIndexAt(x);
    // The border at the left of a header belongs to the column before it,
    // the one a drag there would resize.
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, columns);
    if (column >= 0 && x - columns->sectionViewportPosition(column) < grip)
        column = columns->logicalIndexAt(columns->sectionViewportPosition(column) - 1);
    if (column > 0)
        Grid_Double_Click(*this, 0, column, m_shell);
    return true;
}

const GridTable &GridView::table() const
{
    return m_model->table();
}

int GridView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? GridModel::tableRow(current) : 1;
}

GridRange GridView::selectedRange() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        // A derived cell holds nothing a block could copy, cut or fill.
        if (m_model->isDerivedColumn(currentModelColumn()))
            return GridRange();
        return {currentRow(), currentColumn(), currentRow(), currentColumn()};
    }
    GridRange range{INT_MAX, INT_MAX, -1, -1};
    for (const QModelIndex &i : selected) {
        if (m_model->isDerivedColumn(i.column()))
            continue;
        const int row = GridModel::tableRow(i);
        range.top = qMin(range.top, row);
        range.bottom = qMax(range.bottom, row);
        range.left = qMin(range.left, i.column());
        range.right = qMax(range.right, i.column());
    }
    if (range.isEmpty())
        return GridRange();
    return range;
}

int GridView::currentColumn() const
{
    const int column = currentModelColumn();
    if (m_model->isDerivedColumn(column)) {
        const int after = tableColumnAfter(column);
        return after > 0 ? after : 1;
    }
    return column;
}

int GridView::currentModelColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && current.column() > 0 ? current.column() : 1;
}

int GridView::addDerivedColumn(const GridModel::DerivedColumn &column, int before)
{
    const int c = m_model->addDerivedColumn(column);
    QHeaderView *header = horizontalHeader();
    header->moveSection(header->visualIndex(c), header->visualIndex(before));
    return c;
}

int GridView::tableColumnAfter(int column) const
{
    const QHeaderView *header = horizontalHeader();
    for (int v = header->visualIndex(column) + 1; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (logical > 0 && !m_model->isDerivedColumn(logical))
            return logical;
    }
    return -1;
}

void GridView::setCurrentCell(int row, int column)
{
    const QModelIndex cell = m_model->cellIndex(row, column);
    if (!cell.isValid())
        return;
    setCurrentIndex(cell);
    scrollTo(cell);
}

void GridView::selectWholeRow(int row)
{
    const QModelIndex first = m_model->cellIndex(row, 1);
    if (!first.isValid())
        return;
    // QTableView::selectRow selects nothing while single cells are selected
    // one at a time, so the row is selected through the selection model.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(
        QItemSelection(first, first.siblingAtColumn(m_model->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void GridView::fitColumns()
{
    const GridTable &t = table();
    const QFontMetrics headerFont(horizontalHeader()->font());
    const QFontMetrics cellFont(font());
    const int headerPadding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this)
                              + style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this);
    const int cellPadding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this)
                            + 12;
    // Room for a drop-down's arrow and a check box's indicator.
    const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 8;
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 12;
    const int rows = std::min(t.rowCount(), kMeasuredRows + 1);

    for (int c = 1; c < t.columnCount(); ++c) {
        const GridTable::Column &column = t.column(c);
        const int header = textWidth(m_headerTextWidths, headerFont, t.cell(0, c)) + headerPadding;
        int content = 0;
        switch (column.kind) {
        case GridTable::Kind::CheckBox:
            content = indicator;
            break;
        case GridTable::Kind::Text:
            content = cellFont.averageCharWidth()
                          * (column.maxLength > 0 ? column.maxLength : kMinTextChars)
                      + cellPadding;
            break;
        case GridTable::Kind::FixedList:
        case GridTable::Kind::EditableList:
            content = widestItem(column.items,
                                 [&](const QString &item) {
                                     return textWidth(m_cellTextWidths, cellFont, item);
                                 })
                + arrow + cellPadding;
            break;
        }
        if (column.kind != GridTable::Kind::CheckBox) {
            QString above;
            for (int r = 1; r < rows; ++r) {
                const QString text = t.cell(r, c);
                // A text like the one above has its width.
                if (!text.isEmpty() && text != above)
                    content = std::max(content,
                                       textWidth(m_cellTextWidths, cellFont, text) + cellPadding);
                above = text;
            }
        }
        setColumnWidth(c, std::max(header, content));
    }
    for (int c = t.columnCount(); c < m_model->columnCount(); ++c) {
        const int header = headerFont.horizontalAdvance(m_model->headerText(c)) + headerPadding;
        int content = cellFont.averageCharWidth() * 12 + cellPadding;
        for (int r = 1; r < rows; ++r) {
            const QString text = m_model->derivedColumn(c).text(t, r);
            if (!text.isEmpty())
                content = std::max(content, cellFont.horizontalAdvance(text) + cellPadding);
        }
        setColumnWidth(c, std::max(header, content));
    }
}

int GridView::textWidth(QHash<QString, int> &known, const QFontMetrics &font,
                        const QString &text)
{
    // Opening a list measures the same texts again and again (the headers,
    // the drop-down items, the values of the first rows).
    const auto found = known.constFind(text);
    if (found != known.constEnd())
        return found.value();
    const int width = font.horizontalAdvance(text);
    // Bounded: a long session of edits does not keep every text it measured.
    if (known.size() >= kMaxKnownWidths)
        known.clear();
    known.insert(text, width);
    return width;
}

void GridView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_cellTextWidths.clear();
        m_headerTextWidths.clear();
    }
    QTableView::changeEvent(event);
}

void GridView::commitEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The editor (or the line edit inside a list editor) has the focus; the
    // view knows the editor as its viewport's child.
    QWidget *editor = QApplication::focusWidget();
    while (editor && editor->parentWidget() != viewport())
        editor = editor->parentWidget();
    if (editor)
        commitData(editor);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Enter reaches the grid also from an open editor, which has queued the
    // commit of its value when it saw the key: the move waits for that
    // commit, so it neither closes the editor before nor loses its value.
    if (state() == QAbstractItemView::EditingState && m_shell.EnableJumpFieldTables) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                int key = kEnterKey;
                Grid_Enter_Key(*this, key, m_shell);
            },
            Qt::QueuedConnection);
        event->accept();
        return;
    }
    int key = kEnterKey;
    Grid_Enter_Key(*this, key, m_shell);
    if (key == 0) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Grid_Double_Click(QTableView &grid, int row, int column, const Shell &shell)
{
    if (shell.DoubleClickAutoSize && row == 0)
        grid.resizeColumnToContents(column);
}

void Grid_Enter_Key(QTableView &grid, int &Key, const Shell &shell)
{
    if (!shell.EnableJumpFieldTables || Key != kEnterKey)
        return;
    QAbstractItemModel *model = grid.model();
    const QModelIndex current = grid.currentIndex();
    if (model && current.isValid()) {
        // Model row r is grid row r + 1 (grid row 0 is the header row). The
        // move follows the columns as shown, which a derived column may
        // reorder.
        const QHeaderView *header = grid.horizontalHeader();
        const GridCell from{current.row() + 1, header->visualIndex(current.column())};
        const GridCell to = Grid_Enter_Move(from, model->rowCount() + 1, model->columnCount());
        if (to.column != from.column || to.row != from.row) {
            const QModelIndex next = model->index(to.row - 1, header->logicalIndex(to.column));
            grid.setCurrentIndex(next);
            grid.scrollTo(next);
        }
    }
    Key = 0;
}
