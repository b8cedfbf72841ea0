#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TFBrevanteFirmWare;
struct Shell;

// The about box: the product picture, the program's name, description, code,
// version and document code, and the maker's web address. The code, version
// and address are fixed; the words around them follow the language.
class TFAbout : public QDialog
{
    Q_OBJECT
public:
    // mainWindow knows the maker's site that the picture and the address open.
    TFAbout(Shell &shell, TFBrevanteFirmWare *mainWindow);

    void FormShow();
    void Set_Lang();
    // Opens the maker's home page (a click on the picture or the address).
    void openHomePage();

    QLabel *Image2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label12 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *LbButton1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Shell &m_shell;
    TFBrevanteFirmWare *m_mainWindow;
};
