#pragma once

#include <QtGlobal>

class QLabel;
class QWidget;

// The look shared by the main window and the dialogs.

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
