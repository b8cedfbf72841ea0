#include "app/Dialogs.h"
#include "app/QtPrompts.h"
#include "shell/Shell.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Brevant"));

    Shell shell;
    QtPrompts prompts;
    shell.prompts = &prompts;

    Dialogs dialogs(shell, QCoreApplication::applicationDirPath());
    dialogs.FBrevanteFirmWare.show();
    return app.exec();
}
