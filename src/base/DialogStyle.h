#pragma once

#include <QIcon>
#include <QRect>
#include <QStyle>
#include <QtGlobal>

class QDialog;
class QHBoxLayout;
class QLabel;
class QMargins;
class QPushButton;
class QWidget;

// The look shared by the main window and the dialogs.

// The style's standard icon of a kind, made once for the program and shared
// by every control that shows it, whatever the number of windows that show
// it; from the pictures the build drew where it has them (base/BakedIcons.h),
// so that making it decodes no picture file.
QIcon standardIcon(const QWidget *widget, QStyle::StandardPixmap kind);

// The heading every window shows at its top: the program code in large grey
// bold letters (L_SW_Code) above a bold description (L_SW_Desc). Both labels
// are children of parent and carry those object names; texts are set by the
// caller.
struct TitleLabels
{
    QLabel *code = nullptr;
    QLabel *description = nullptr;
};

// codeScale enlarges the code label's font over the default size: the main
// window uses kMainTitleScale, the dialogs kDialogTitleScale.
inline constexpr qreal kMainTitleScale = 2.4;
inline constexpr qreal kDialogTitleScale = 1.8;
TitleLabels createTitleLabels(QWidget *parent, qreal codeScale);

// The dialog title labels one above the other in a panel of their own, named
// P_Title, for a dialog whose layout shows the heading as one band; margins
// surround the labels inside the panel.
struct TitlePanel
{
    QWidget *panel = nullptr;
    TitleLabels labels;
};
TitlePanel createTitlePanel(QWidget *parent, const QMargins &margins);

// The OK and Cancel buttons a dialog ends with: standard icons, object names
// Btn_OK and Btn_Cancel, texts set by the caller, right-aligned in row. Cancel
// never takes the default role. With EnterKey::PressesOk, OK is the default
// button, so Enter anywhere in the dialog presses OK exactly once; with
// EnterKey::PressesNothing no button is the default, so OK is pressed only on
// purpose. Cancel rejects the dialog; what OK does is connected by the caller.
enum class EnterKey { PressesOk, PressesNothing };
struct OkCancelButtons
{
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QHBoxLayout *row = nullptr;
};
OkCancelButtons createOkCancelButtons(QDialog *dialog, EnterKey enter = EnterKey::PressesOk);

// Gives window the size its content asks for with the current texts, so no
// text is cut. A window whose layout has the SetFixedSize constraint (the user
// may not resize it) takes exactly that size; a resizable one grows to it when
// smaller and cannot be made smaller than its content's minimum. Call after
// every change of the texts a window shows.
void fitToContent(QWidget *window);

// Centres window on its screen (a dialog on its parent's screen). A window
// larger than the screen keeps its top-left corner on the screen, so its title
// bar stays reachable.
void centreOnScreen(QWidget *window);

// Centres window over the rectangle over (in screen coordinates: the frame of
// the window that opened it, also one of another program), kept within the
// screen that holds the rectangle's centre. Without a screen there (a
// rectangle off every screen) the window is centred on its own screen.
void centreOver(QWidget *window, const QRect &over);

// fitToContent, then centreOnScreen: what every fixed-size window does when it
// is created and after every language change.
void fitToContentAndCentre(QWidget *window);
