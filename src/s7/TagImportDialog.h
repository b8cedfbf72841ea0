#pragma once

#include "grid/AccessListSchema.h"
#include "grid/GridTable.h"
#include "s7/TagTable.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct Shell;

// The preview of a tag-table import: every tag of the table with what it
// becomes (address and Data Type) or why it is skipped, a check box per tag
// that can become a row, and the PLC connection of the new rows (from the
// list's first row unless changed). Add Rows puts the ticked tags into a copy
// of the list (appendTagRows); the editor takes that copy as one undo step.
class TFTagImport : public QDialog
{
    Q_OBJECT
public:
    TFTagImport(Shell &shell, const TagTable &table, const QString &fileName, AccessList list,
                const GridTable &grid, QWidget *parent = nullptr);

    // The list with the new rows, after the dialog was accepted.
    const GridTable &result() const { return m_result; }
    // The first new row, after the dialog was accepted.
    int firstNewRow() const { return m_firstNewRow; }
    // The tags ticked now.
    QList<PlcTag> chosenTags() const;
    // Appends the ticked tags to the list; on a fault shows it and stays open.
    void Btn_AddClick();

    QLabel *L_File = nullptr;
    QLabel *L_Summary = nullptr;
    QTableWidget *TW_Tags = nullptr;
    QPushButton *Btn_All = nullptr;
    QPushButton *Btn_None = nullptr;
    QLabel *L_Connection = nullptr;
    QLabel *L_Plc = nullptr;
    QLineEdit *E_Plc = nullptr;
    QLabel *L_Port = nullptr;
    QLineEdit *E_Port = nullptr;
    QLabel *L_Type = nullptr;
    QComboBox *CB_Type = nullptr;
    QLabel *L_Rack = nullptr;
    QLineEdit *E_Rack = nullptr;
    QLabel *L_Slot = nullptr;
    QLineEdit *E_Slot = nullptr;
    QPushButton *Btn_Add = nullptr;
    QPushButton *Btn_Cancel = nullptr;

protected:
    // Space ticks or clears the tag of the current row, whichever cell of it
    // is current.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setAllChecked(bool checked);

    Shell &m_shell;
    TagTable m_table;
    AccessList m_list;
    GridTable m_grid;
    GridTable m_result;
    int m_firstNewRow = 0;
};
