#include "app/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

Dialogs::Dialogs(Shell &shell, const QString &exeDir)
    : FBrevanteFirmWare(shell, exeDir)
    , FNew_Project(shell, &FBrevanteFirmWare)
    , FOpenConf(shell, &FBrevanteFirmWare)
{
    FBrevanteFirmWare.setDialogs(this);
}

void retextAllWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &event);
    }
}
