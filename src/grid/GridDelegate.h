#pragma once

#include <QHash>
#include <QStyledItemDelegate>

class QStringListModel;

// The one delegate of the access-list grids: it creates the editor of the
// cell's column kind (GridModel's table) only while the cell is edited:
//   Text          a line edit, with the column's length limit;
//   FixedList     a drop-down list that accepts only its items;
//   EditableList  a drop-down list that also takes typed text (length limit);
//   CheckBox      no editor: the check state toggles on click or Space.
// The items of each list column are put into one list model the first time
// the column is edited and shared by every later editor of that column, so a
// Position list of 1500 items is built once, not per cell or per edit.
//
// A value the user did not change is never written back: opening and closing
// an editor over a value longer than the limit, or over a list value that is
// not one of the items (both only possible through a hand-edited document),
// keeps the cell as it was.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    QStringListModel *itemsModel(int column, const QStringList &items) const;

    mutable QHash<int, QStringListModel *> m_items;
};
