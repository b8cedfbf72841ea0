#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
struct Shell;

// Lists the configurations under PROJECTS and lets the user choose one.
class TFOpenConf : public QDialog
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

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Lets the list show the longest name of SL without scrolling.
    void fitListToNames();

    Shell &m_shell;
};
