#include "app/Dialogs.h"

#include "image/DataMapPage.h"
#include "plc/PlcCheckPage.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

Dialogs::Dialogs(Shell &shell, const QString &exeDir)
    : FBrevanteFirmWare(shell, exeDir)
    , FAbout(shell, &FBrevanteFirmWare)
    , FNew_Project(shell, &FBrevanteFirmWare)
    , FOpenConf(shell, &FBrevanteFirmWare)
    , FSoftOptions(shell, &FBrevanteFirmWare)
    , FParGen(shell, &FBrevanteFirmWare)
    , FBoot(shell, &FBrevanteFirmWare)
    , FS7_Protocol_Set_Access(shell, &FBrevanteFirmWare)
    , FSNMP_Trap_Access(shell, &FBrevanteFirmWare)
{
    // The access-list editors show the data map of both documents; it lives
    // above them, so it is added here, when an editor builds its pages. The
    // S7comm editor also checks its rows against the PLCs.
    for (AccessListDialog *editor : std::initializer_list<AccessListDialog *>{
             &FS7_Protocol_Set_Access, &FSNMP_Trap_Access})
        editor->whenBuilt([&shell, editor] { addDataMapPage(shell, *editor); });
    FS7_Protocol_Set_Access.whenBuilt(
        [&shell, this] { addPlcCheckPage(shell, FS7_Protocol_Set_Access); });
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
