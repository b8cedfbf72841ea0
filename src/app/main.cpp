#include "app/BrevantApplication.h"
#include "app/Dialogs.h"
#include "app/QtPrompts.h"
#include "base/IcmpEchoClient.h"
#include "base/ProgramLauncher.h"
#include "shell/Shell.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    BrevantApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Brevant"));

    Shell shell;
    QtPrompts prompts(shell.TextTable);
    shell.prompts = &prompts;
    app.setPrompts(&prompts);
    IcmpEchoClient icmp;
    shell.icmp = &icmp;
    SystemProgramLauncher launcher;
    shell.launcher = &launcher;

    // A failure while the windows are created (no event loop yet to show a
    // box) ends the program with one line on stderr.
    try {
        Dialogs dialogs(shell, QCoreApplication::applicationDirPath());
        dialogs.FBrevanteFirmWare.show();
        return app.exec();
    } catch (...) {
        std::fprintf(stderr, "brevant: %s\n",
                     qPrintable(BrevantApplication::currentExceptionText()));
        return 1;
    }
}
