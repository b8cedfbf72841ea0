#pragma once

#include "grid/AccessListDialog.h"

#include <QStringList>
#include <QtGlobal>

class GridView;
class QPushButton;

// The S7comm access-list editor: the read list and the write list of PLC
// variables of S7_Protocol.xml, each on its own page. Every opening rebuilds
// both grids from the document; OK validates every enabled row and writes the
// document only when all pass.
class TFS7_Protocol_Set_Access : public AccessListDialog
{
    Q_OBJECT
public:
    explicit TFS7_Protocol_Set_Access(Shell &shell, QWidget *parent = nullptr);

    void Set_Lang();
    bool FormShow() override;
    bool Controllo_dati() override;

    // Adds rows to the active page from a PLC tag table, after a preview
    // (TFTagImport); one undo step.
    void Btn_ImportTagsClick();

    Lazy<QPushButton> Btn_ImportTags{this};
    Lazy<QWidget> TS_S7_Read{this};
    Lazy<QWidget> TS_S7_Write{this};
    Lazy<GridView> ACG_S7_Read{this};
    Lazy<GridView> ACG_S7_Write{this};

    // Header hints of columns 1.. of each grid, filled by Set_Lang.
    QStringList Hint_S7_Set_Access_Read;
    QStringList Hint_S7_Set_Access_Write;
    // Sizes of the converter's internal data array that bound Position.
    qint32 NByte_IN = S7DataArraySize;
    qint32 NByte_OUT = S7DataArraySize;
    // The model column of the derived "S7 Address" column of a grid.
    int addressColumn(const GridView *grid) const
    {
        return grid == ACG_S7_Write ? m_addressColumns[1] : m_addressColumns[0];
    }

protected:
    void changeEvent(QEvent *event) override;
    void writeDocument() override;

    void build() override;

private:
    void FormCreate();

    int m_addressColumns[2] = {-1, -1};
};
