#pragma once

#include "plc/PlcCheck.h"

#include <QWidget>

#include <atomic>
#include <memory>

class AccessListDialog;
class QAction;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QThread;
struct Shell;

// The PLC Check page of the S7comm editor: "Check with PLC" (a button beside
// the CSV buttons and an entry of the grids' context menu) reads every
// enabled row of both lists, as they are in the grids (unsaved edits
// included), from its PLC on a thread of its own, with a progress bar and
// Cancel; the page shows per row its value or cause with a status icon and
// colour, and per connection what the PLC said. Enter or double-click on a
// row shows its cell in the grid. It never writes to a PLC and never changes
// the lists.
class PlcCheckPage : public QWidget
{
    Q_OBJECT
public:
    PlcCheckPage(Shell &shell, AccessListDialog &dialog);
    ~PlcCheckPage() override;

    // Shows the page and starts a check of the grids as they are; does
    // nothing while one runs.
    void startCheck();
    // Asks the running check to stop before its next request.
    void cancelCheck();
    bool isRunning() const { return m_worker != nullptr; }
    const PlcCheckReport &report() const { return m_report; }
    void Set_Lang();
    // Shows the grid cell of result row index (in report().rows).
    void goToRow(int index);

    QAction *A_PlcCheck = nullptr;
    QPushButton *Btn_PlcCheck = nullptr;
    QLabel *L_PlcNote = nullptr;
    QLabel *L_PlcTimeout = nullptr;
    QSpinBox *SE_PlcTimeout = nullptr;
    QProgressBar *PB_PlcCheck = nullptr;
    QPushButton *Btn_PlcCancel = nullptr;
    QLabel *L_PlcStatus = nullptr;
    QTableWidget *TV_PlcRows = nullptr;
    QLabel *L_PlcConnections = nullptr;
    QListWidget *LB_PlcConnections = nullptr;

signals:
    // A check ended (also a cancelled one) and its report is shown.
    void checkFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();
    void showReport();
    void setRunning(bool running);

    Shell &m_shell;
    AccessListDialog &m_dialog;
    PlcCheckReport m_report;
    int m_total = 0;
    QThread *m_worker = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    std::shared_ptr<PlcCheckReport> m_result; // filled by the worker
};

// Adds the PLC Check page (after the other pages), its button and its
// context-menu entry to the S7comm editor.
PlcCheckPage *addPlcCheckPage(Shell &shell, AccessListDialog &dialog);
