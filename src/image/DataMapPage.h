#pragma once

#include "image/DataMap.h"

#include <QWidget>

class AccessListDialog;
class QLabel;
class QListWidget;
struct Shell;

// The picture of one data array: one small cell per byte, 50 bytes a line,
// coloured by what the rows do with it; the tooltip of a cell names the byte
// and the rows behind it. A line marks the end of the 1440 bytes that SNMP
// rows may use.
class DataMapPicture : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Columns = 50;
    static constexpr int Cell = 8;

    DataMapPicture(DataArray array, const Shell &shell, QWidget *parent = nullptr);
    void setMap(const DataMap *map);
    DataArray array() const { return m_array; }

    // The colour of a byte state, shared with the legend.
    static QColor colour(DataMap::ByteState state);
    // The byte under a point of the widget, or -1.
    int byteAt(const QPoint &point) const;
    // The cell of a byte, in widget coordinates.
    QRect cellRect(int byte) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    DataArray m_array;
    const Shell &m_shell;
    const DataMap *m_map = nullptr;
};

// The Data Map page of an access-list editor: both arrays as computed from
// the lists being edited plus the other access-list document on disk, and
// the warnings. Activating a warning (Enter or double-click) shows its row in
// this editor: the row's own when it belongs to this editor, else the first
// row of this editor that it names. The map is rebuilt each time the page is
// shown; it never changes the lists or what OK does.
class DataMapPage : public QWidget
{
    Q_OBJECT
public:
    DataMapPage(Shell &shell, AccessListDialog &dialog);

    // Rebuilds the map from the grids and the other document.
    void refresh();
    void Set_Lang();
    // Shows the row of warning index (in DataMap::warnings()) on its page.
    void goToWarning(int index);
    const DataMap &map() const { return m_map; }

    DataMapPicture *P_Input_Array = nullptr;
    DataMapPicture *P_Output_Array = nullptr;
    QLabel *L_Input_Array = nullptr;
    QLabel *L_Output_Array = nullptr;
    QLabel *L_Input_Summary = nullptr;
    QLabel *L_Output_Summary = nullptr;
    QLabel *L_Legend = nullptr;
    QLabel *L_Unreadable = nullptr;
    QLabel *L_Warnings = nullptr;
    QListWidget *LB_Warnings = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showWarnings();

    Shell &m_shell;
    AccessListDialog &m_dialog;
    DataMap m_map;
    QString m_unreadable; // the other document's read error, if any
};

// Adds the Data Map page to an access-list editor, after its read and write
// pages.
DataMapPage *addDataMapPage(Shell &shell, AccessListDialog &dialog);
