/*
 * Provides the editors for a view over a GridModel. Derived and Text columns get a frameless line
 * edit, list columns get a combo box that is editable for EditableList, and check-box columns get
 * no editor. setEditorData loads the cell's EditRole text. setModelData writes back only when the
 * user changed something, so opening and leaving an editor on a long or unlisted value leaves the
 * cell as it was. Item lists are kept per column in string-list models that the delegate owns;
 * they are refreshed when a column's items change.
 */
#include "grid/GridDelegate.h"

#include "grid/GridModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringListModel>

namespace {

// Rows a drop-down shows at once; the Position list scrolls.
constexpr int kVisibleItems = 16;

// Returns null for a model that is not a GridModel, for column 0 and for columns past the table;
// createEditor then returns no editor for that cell.
const GridTable::Column *columnOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const GridModel *>(index.model());
    if (!model || index.column() < 1 || index.column() >= model->table().columnCount())
        return nullptr;
    return &model->table().column(index.column());
}

// Whether the editor's text is a change the user made: a typed edit, or a
// text other than the cell's own (cut to the editor's limit).
bool changedByUser(const QString &editorText, bool typed, const QString &cellText,
                   int maxLength)
{
    if (typed)
        return true;
    // Example: with maxLength 8, a cell "ABCDEFGHIJ" shows "ABCDEFGH". Leaving it untyped compares
    // equal to the cut text, so the cell keeps its 10 characters.
    const QString shown = maxLength > 0 ? cellText.left(maxLength) : cellText;
    return editorText != shown;
}

} // namespace

GridDelegate::GridDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    Q_UNUSED(option);
    const auto *model = qobject_cast<const GridModel *>(index.model());
    // This is checked before the column's kind: a derived column gets a plain line edit with no
    // length limit and no item list.
    if (model && model->isDerivedColumn(index.column())) {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        return edit;
    }
    const GridTable::Column *column = columnOf(index);
    if (!column)
        return nullptr;
    switch (column->kind) {
    case GridTable::Kind::Text: {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (column->maxLength > 0)
            edit->setMaxLength(column->maxLength);
        return edit;
    }
    case GridTable::Kind::FixedList:
    case GridTable::Kind::EditableList: {
        auto *box = new QComboBox(parent);
        box->setMaxVisibleItems(kVisibleItems);
        // All editors of one column share one items model.
        box->setModel(itemsModel(index.column(), column->items));
        if (column->kind == GridTable::Kind::EditableList) {
            box->setEditable(true);
            // Typed names are cell values, not new items of the shared list.
            box->setInsertPolicy(QComboBox::NoInsert);
            // With no completer, typing is never completed to a list item, so the cell keeps
            // exactly what was typed.
            box->setCompleter(nullptr);
            if (column->maxLength > 0)
                box->lineEdit()->setMaxLength(column->maxLength);
        }
        return box;
    }
    case GridTable::Kind::CheckBox:
        return nullptr;
    }
    return nullptr;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(text);
        return;
    }
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (box->isEditable()) {
            box->setCurrentIndex(-1);
            box->setEditText(text);
            // With the modified flag cleared, only typing marks the text as a user change for
            // setModelData.
            box->lineEdit()->setModified(false);
        } else {
            // A value that is not an item shows no selection.
            box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    const QString cellText = index.data(Qt::EditRole).toString();
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        if (changedByUser(edit->text(), edit->isModified(), cellText, edit->maxLength()))
            model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (box->isEditable()) {
            const QLineEdit *line = box->lineEdit();
            if (changedByUser(line->text(), line->isModified(), cellText, line->maxLength()))
                model->setData(index, line->text(), Qt::EditRole);
        } else if (box->currentIndex() >= 0) {
            model->setData(index, box->currentText(), Qt::EditRole);
        }
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QStringListModel *GridDelegate::itemsModel(int column, const QStringList &items) const
{
    // A reference into the map, so a newly created model is stored in place. Its parent is the
    // delegate, which owns it; because the method is const, the parent pointer needs a const_cast.
    QStringListModel *&model = m_items[column];
    if (!model)
        model = new QStringListModel(items, const_cast<GridDelegate *>(this));
    else if (model->stringList() != items)
        model->setStringList(items);
    return model;
}
