#include "app/BrevantApplication.h"
#include "app/Dialogs.h"
#include "app/QtPrompts.h"
#include "base/IcmpEchoClient.h"
#include "base/ProgramLauncher.h"
#include "shell/Shell.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace {

// For start-up measurements (bench/startup, with BREVANT_QUIT_AFTER_START
// set): leaves the event loop once the main window has painted itself,
// without closing the windows (closing writes the settings, which is no part
// of the start).
class QuitAfterPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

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
        QuitAfterPaint quitAfterPaint;
        if (qEnvironmentVariableIsSet("BREVANT_QUIT_AFTER_START"))
            dialogs.FBrevanteFirmWare.installEventFilter(&quitAfterPaint);
        dialogs.FBrevanteFirmWare.show();
        return app.exec();
    } catch (...) {
        std::fprintf(stderr, "brevant: %s\n",
                     qPrintable(BrevantApplication::currentExceptionText()));
        return 1;
    }
}
