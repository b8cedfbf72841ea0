#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct Shell;

// Asks for the name of a new configuration, creates its folder and makes it
// the active configuration.
class TFNew_Project : public QDialog
{
    Q_OBJECT
public:
    explicit TFNew_Project(Shell &shell, QWidget *parent = nullptr);

    void Set_Lang();
    void FormShow();
    void Btn_OKClick();

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *E_New_Proj = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Shell &m_shell;
};
