/*
 * Presents a GridTable as a Qt table model. Table row 0 becomes the horizontal header and column 0
 * the vertical header, and model rows are shifted by one. Derived columns come after the table
 * columns; their text is computed from the row on each data() call and stored nowhere. setData
 * writes text or check cells and emits cellEdited only when a value changed. For derived cells it
 * only emits derivedCellEdited and changes nothing. Bulk changes go through modify, which repaints
 * every cell and both headers.
 */
#include "grid/GridModel.h"

#include "grid/GridRows.h"

#include <utility>

namespace {

// Only "Y" shows as checked; any other cell text shows unchecked. A toggle always writes "Y" or
// "N".
const QString kChecked = QStringLiteral("Y");
const QString kCleared = QStringLiteral("N");

} // namespace

GridModel::GridModel(GridTable table, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(std::move(table))
{
}

void GridModel::setTable(const GridTable &table)
{
    // A full reset, because the new table may differ in size; views rebuild instead of updating
    // cell by cell.
    beginResetModel();
    m_table = table;
    endResetModel();
}

void GridModel::modify(const std::function<void(GridTable &)> &change)
{
    change(m_table);
    // The guards avoid asking index() for row or column -1 when the table is empty. The ranges
    // include the derived columns, since columnCount counts them.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void GridModel::setCellText(int row, int column, const QString &text)
{
    // Row 0 is the header row and is refused. Derived model columns also fall outside, because
    // they lie at or beyond the table's column count.
    if (row < 1 || row >= m_table.rowCount() || column < 0 || column >= m_table.columnCount())
        return;
    m_table.setCell(row, column, text);
    const QModelIndex i = cellIndex(row, column);
    emit dataChanged(i, i);
    derivedChanged(row);
}

int GridModel::addDerivedColumn(const DerivedColumn &column)
{
    // The new column's model index is the old column count. For example, with 7 table columns the
    // first derived column is 7 and the second is 8.
    const int c = columnCount();
    beginInsertColumns(QModelIndex(), c, c);
    m_derived.append(column);
    endInsertColumns();
    return c;
}

bool GridModel::isDerivedColumn(int column) const
{
    // For example, with 7 table columns and one derived column, only column 7 qualifies.
    return column >= m_table.columnCount() && column < columnCount();
}

const GridModel::DerivedColumn &GridModel::derivedColumn(int column) const
{
    // Precondition: isDerivedColumn(column) holds, or the list index is out of range.
    return m_derived.at(column - m_table.columnCount());
}

void GridModel::setDerivedHeader(int column, const QString &header, const QString &hint)
{
    if (!isDerivedColumn(column))
        return;
    DerivedColumn &d = m_derived[column - m_table.columnCount()];
    d.header = header;
    d.hint = hint;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString GridModel::headerText(int column) const
{
    return isDerivedColumn(column) ? derivedColumn(column).header : m_table.cell(0, column);
}

void GridModel::derivedChanged(int row)
{
    if (m_derived.isEmpty())
        return;
    // One range per row, covering every derived column from the first to the last.
    emit dataChanged(cellIndex(row, m_table.columnCount()), cellIndex(row, columnCount() - 1));
}

void GridModel::replaceRows(const GridTable &table)
{
    modify([&table](GridTable &t) {
        // Only the overlap of the two sizes is copied. Row 0, the header, is skipped, while column
        // 0 is copied.
        const int rows = qMin(t.rowCount(), table.rowCount());
        const int columns = qMin(t.columnCount(), table.columnCount());
        for (int r = 1; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                t.setCell(r, c, table.cell(r, c));
        }
    });
}

void GridModel::setHeaderHints(const QStringList &hints)
{
    m_hints = hints;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString GridModel::headerHint(int column) const
{
    if (isDerivedColumn(column))
        return derivedColumn(column).hint;
    // Hint c - 1 belongs to column c. For example, 3 hints cover columns 1 to 3, and column 0 or
    // column 4 gets an empty hint.
    if (column < 1 || column > m_hints.size())
        return QString();
    return m_hints.at(column - 1);
}

void GridModel::deleteRow(int row)
{
    Delete_Grid_Row(row, m_table);
    // Deleting and inserting shift every row below, so every row from row down to the last is
    // repainted.
    rowsChangedFrom(row);
}

void GridModel::insertRow(int row, bool fillY)
{
    Insert_Grid_Row(row, m_table, fillY);
    rowsChangedFrom(row);
}

bool GridModel::pasteRow(int row, bool copiedHere, const QStringList &clipboard,
                         Prompts &prompts, const TextTable &texts)
{
    if (!Paste_Grid_Row(m_table, row, copiedHere, clipboard, prompts, texts))
        return false;
    // A pasted row changes columns 1 to the last model column; the derived columns repaint too
    // because they follow the row.
    const QModelIndex first = cellIndex(row, 1);
    emit dataChanged(first, first.siblingAtColumn(columnCount() - 1));
    return true;
}

void GridModel::rowsChangedFrom(int row)
{
    // Fewer than 2 columns leaves no column from 1 to repaint.
    if (row < 1 || row >= m_table.rowCount() || columnCount() < 2)
        return;
    emit dataChanged(cellIndex(row, 1), index(rowCount() - 1, columnCount() - 1));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // The header row is not a model row, so a one-row table gives 0 rows. The guard stops an empty
    // table from giving -1.
    return parent.isValid() || m_table.rowCount() < 1 ? 0 : m_table.rowCount() - 1;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.columnCount() + int(m_derived.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index))
        return QVariant();
    if (isDerivedColumn(index.column())) {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return derivedColumn(index.column()).text(m_table, tableRow(index));
    }
    const QString text = m_table.cell(tableRow(index), index.column());
    // Column 0 is never treated as a check box.
    const bool checkBox = index.column() > 0 && m_table.isCheckBoxColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A check box shows its state, not its "Y" or "N".
        return checkBox ? QVariant() : QVariant(text);
    case Qt::EditRole:
        return text;
    case Qt::CheckStateRole:
        if (!checkBox)
            return QVariant();
        return text == kChecked ? Qt::Checked : Qt::Unchecked;
    case Qt::AccessibleTextRole:
        // What a screen reader says for a check box: its cell text.
        return checkBox ? QVariant(text == kChecked ? kChecked : kCleared) : QVariant();
    default:
        return QVariant();
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Column 0 holds the row labels and never accepts a write.
    if (!index.isValid() || !checkIndex(index) || index.column() == 0)
        return false;
    const int row = tableRow(index);
    const int column = index.column();
    if (isDerivedColumn(column)) {
        if (role != Qt::EditRole)
            return false;
        const QString text = value.toString();
        // An unchanged derived text emits nothing, so closing its editor without typing records
        // nothing. The call still returns true.
        if (text != derivedColumn(column).text(m_table, row))
            emit derivedCellEdited(row, column, text);
        return true;
    }
    if (role == Qt::CheckStateRole) {
        if (!m_table.isCheckBoxColumn(column))
            return false;
        // Any state other than Qt::Checked, partial included, writes "N".
        const bool checked = value.toInt() == Qt::Checked;
        const QString before = m_table.cell(row, column);
        m_table.setCell(row, column, checked ? kChecked : kCleared);
        // dataChanged and checkBoxClicked fire on every toggle. cellEdited fires only when the
        // text really changed, for example when "N" becomes "Y", but not when "Y" is written over
        // "Y".
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole});
        derivedChanged(row);
        if (before != m_table.cell(row, column))
            emit cellEdited(row, column, before, m_table.cell(row, column));
        emit checkBoxClicked(row, column);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    const QString before = m_table.cell(row, column);
    // Equal text emits no signal and adds no undo step, yet returns true.
    if (before != text) {
        m_table.setCell(row, column, text);
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole});
        derivedChanged(row);
        emit cellEdited(row, column, before, text);
    }
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return QVariant();
        if (role == Qt::DisplayRole)
            return headerText(section);
        if (role == Qt::ToolTipRole) {
            const QString hint = headerHint(section);
            return hint.isEmpty() ? QVariant() : QVariant(hint);
        }
        return QVariant();
    }
    if (section < 0 || section >= rowCount())
        return QVariant();
    // Section s shows column 0 of table row s + 1.
    if (role == Qt::DisplayRole)
        return m_table.cell(section + 1, 0);
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index))
        return Qt::NoItemFlags;
    // Row labels are enabled but cannot be selected or edited.
    if (index.column() == 0)
        return Qt::ItemIsEnabled;
    if (isDerivedColumn(index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // Check-box columns are checkable but not editable, so a click toggles them instead of opening
    // an editor.
    if (m_table.isCheckBoxColumn(index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
