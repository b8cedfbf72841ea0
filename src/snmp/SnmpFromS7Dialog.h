#pragma once

#include "snmp/SnmpFromS7.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct Shell;

// "Add from S7 Rows": lists the S7comm rows that no row of the SNMP list
// serves yet, each with a check box (all ticked), and asks once for the
// community, the trap address (read list) and the conversion of Real values.
// OK checks the choices (checkSnmpFromS7Options) and closes; the editor then
// adds the rows (addSnmpRowsFromS7).
class TFSnmpFromS7 : public QDialog
{
    Q_OBJECT
public:
    TFSnmpFromS7(Shell &shell, AccessList snmpList, const S7Offer &offer,
                 const SnmpFromS7Options &defaults, QWidget *parent = nullptr);

    void Set_Lang();
    // The ticked rows, in list order.
    QList<S7Source> chosenRows() const;
    SnmpFromS7Options options() const;
    // Closes accepted when at least one row is ticked and the choices pass
    // their checks; otherwise shows the first fault and stays open.
    void Btn_OKClick();

    QLabel *L_Intro = nullptr;
    QListWidget *LB_Rows = nullptr;
    QLabel *L_Note = nullptr;
    QLabel *L_Community = nullptr;
    QComboBox *CB_Community = nullptr;
    QLabel *L_TrapAddress = nullptr;
    QLineEdit *E_TrapAddress = nullptr;
    QLabel *L_Conversion = nullptr;
    QComboBox *CB_Conversion = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    Shell &m_shell;
    AccessList m_list;
    S7Offer m_offer;
};
