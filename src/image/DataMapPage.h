#pragma once

#include "image/DataMap.h"

#include <QWidget>

#include <memory>

class AccessListDialog;
class QLabel;
class QListWidget;
class QThread;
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
// row of this editor that it names. It never changes the lists or what OK
// does.
//
// The map is computed once per change: when the page is shown after the
// lists or the other document changed (or while it is shown and they
// change). The computation runs on a thread of its own; the page waits for
// it up to a frame, and when it takes longer it shows that the map is being
// computed and stays responsive.
class DataMapPage : public QWidget
{
    Q_OBJECT
public:
    DataMapPage(Shell &shell, AccessListDialog &dialog);
    ~DataMapPage() override;

    // Computes the map again when the lists or the other document changed
    // since the map shown was computed.
    void refresh();
    // A computation is running; the map shown is not yet of the lists as
    // they are.
    bool isComputing() const { return m_worker != nullptr; }
    void Set_Lang();
    // Shows the row of warning index (in DataMap::warnings()) on its page;
    // an index out of range (as the "No warnings" line has) does nothing.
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

signals:
    // A freshly computed map is shown.
    void mapUpdated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // What a computation starts from and gives.
    struct Input;
    struct Result;
    // When and how large the other document was, to see it change.
    struct FileStamp
    {
        bool exists = false;
        qint64 size = -1;
        qint64 modified = -1; // ms since the epoch
        qint64 metadataChanged = -1;
        bool operator==(const FileStamp &) const = default;
    };
    static Result compute(const Input &input);
    FileStamp otherFileStamp() const;
    // Takes the result of a finished computation; false while it runs.
    bool collect();
    void showWarnings();

    Shell &m_shell;
    AccessListDialog &m_dialog;
    DataMap m_map;
    QString m_unreadable; // the other document's read error, if any
    // Changes of the lists so far, and the count and the other document's
    // stamp the map shown was computed from (count -1: none yet).
    qint64 m_changes = 0;
    qint64 m_mapChanges = -1;
    FileStamp m_mapStamp;
    QThread *m_worker = nullptr;
    quint64 m_workerId = 0;   // counts the computations started
    std::shared_ptr<Result> m_result; // filled by the worker
};

// Adds the Data Map page to an access-list editor, after its read and write
// pages.
DataMapPage *addDataMapPage(Shell &shell, AccessListDialog &dialog);
