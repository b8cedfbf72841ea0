#pragma once

#include "base/LazyDialog.h"


class QLabel;
class QLineEdit;
class QPushButton;
struct Shell;

// Asks for the name of a new configuration, creates its folder and makes it
// the active configuration.
class TFNew_Project : public LazyDialog
{
    Q_OBJECT
public:
    explicit TFNew_Project(Shell &shell, QWidget *parent = nullptr);

    void Set_Lang();
    void FormShow();
    void Btn_OKClick();

    Lazy<QLabel> L_SW_Code{this};
    Lazy<QLabel> L_SW_Desc{this};
    Lazy<QLabel> Label1{this};
    Lazy<QLineEdit> E_New_Proj{this};
    Lazy<QPushButton> Btn_OK{this};
    Lazy<QPushButton> Btn_Cancel{this};

protected:
    // Creates the controls, their texts and the window's size.
    void build() override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Shell &m_shell;
};
