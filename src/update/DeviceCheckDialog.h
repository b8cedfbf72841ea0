#pragma once

#include "update/DeviceCheck.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
struct Shell;

// The device check's result, as the update window shows it after "Check
// device": the agent asked, one table row per object and credential
// (credential, object, identifier, status, answer, cause), the status also
// as a colour, then the warnings and the summary. It only shows a report;
// the check itself runs in the update window.
class DeviceCheckDialog : public QDialog
{
    Q_OBJECT
public:
    enum Column { Credential, Object, Oid, Status, Value, Cause, ColumnCount };

    explicit DeviceCheckDialog(Shell &shell, QWidget *parent = nullptr);

    void showReport(const DeviceCheckReport &report);
    void Set_Lang();

    // The background of a status cell.
    static QColor statusColour(DeviceCheckResult::Status status);

    QLabel *L_Agent = nullptr;
    QTableWidget *G_Results = nullptr;
    QLabel *L_Warnings = nullptr;
    QLabel *L_Summary = nullptr;
    QPushButton *Btn_Close = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    void fill();

    Shell &m_shell;
    DeviceCheckReport m_report;
};
