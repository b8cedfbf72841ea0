#pragma once

#include "base/LazyDialog.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
struct Shell;

// Lists the configurations under PROJECTS and lets the user choose one.
class TFOpenConf : public LazyDialog
{
    Q_OBJECT
public:
    explicit TFOpenConf(Shell &shell, QWidget *parent = nullptr);

    void Set_Lang();
    void FormShow();
    void ListBox1Click();

    // The names found by the last showing, and the chosen one (kept between
    // showings; empty until something is chosen).
    QStringList SL;
    QString Name_Conf;

    Lazy<QLabel> L_SW_Code{this};
    Lazy<QLabel> L_SW_Desc{this};
    Lazy<QLabel> Label1{this};
    Lazy<QListWidget> ListBox1{this};
    Lazy<QPushButton> Btn_OK{this};
    Lazy<QPushButton> Btn_Cancel{this};

protected:
    // Creates the controls, their texts and the window's size.
    void build() override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Lets the list show the longest name of SL without scrolling.
    void fitListToNames();

    Shell &m_shell;
};
