#pragma once

#include "base/LazyDialog.h"


class QLabel;
class QPushButton;
class TFBrevanteFirmWare;
struct Shell;

// The about box: the product picture, the program's name, description, code,
// version and document code, and the maker's web address. The code, version
// and address are fixed; the words around them follow the language.
class TFAbout : public LazyDialog
{
    Q_OBJECT
public:
    // mainWindow knows the maker's site that the picture and the address open.
    TFAbout(Shell &shell, TFBrevanteFirmWare *mainWindow);

    void FormShow();
    void Set_Lang();
    // Opens the maker's home page (a click on the picture or the address).
    void openHomePage();

    Lazy<QLabel> Image2{this};
    Lazy<QLabel> Label1{this};
    Lazy<QLabel> Label2{this};
    Lazy<QLabel> Label6{this};
    Lazy<QLabel> Label9{this};
    Lazy<QLabel> Label3{this};
    Lazy<QLabel> Label10{this};
    Lazy<QLabel> Label8{this};
    Lazy<QLabel> Label12{this};
    Lazy<QLabel> Label4{this};
    Lazy<QPushButton> LbButton1{this};

protected:
    // Creates the controls, their texts and the window's size.
    void build() override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Shell &m_shell;
    TFBrevanteFirmWare *m_mainWindow;
};
