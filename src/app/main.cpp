#include "app/QtPrompts.h"
#include "app/UBrevanteFirmWare.h"
#include "project/UNew_Project.h"
#include "project/UOpenConf.h"
#include "shell/Shell.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Brevant"));

    Shell shell;
    QtPrompts prompts;
    shell.prompts = &prompts;

    // The main window comes first: its start-up builds the texts, settings and
    // active configuration that the dialogs read when they are created.
    TFBrevanteFirmWare FBrevanteFirmWare(shell, QCoreApplication::applicationDirPath());
    TFNew_Project FNew_Project(shell, &FBrevanteFirmWare);
    TFOpenConf FOpenConf(shell, &FBrevanteFirmWare);
    FBrevanteFirmWare.setDialogs(&FNew_Project, &FOpenConf);

    FBrevanteFirmWare.show();
    return app.exec();
}
