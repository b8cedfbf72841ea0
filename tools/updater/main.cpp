// Ethernet_Update: reads Ethernet_Update.xml (the file named on the command
// line, else the one in its own folder) and sends the listed files to the
// device over TFTP, one operation after the other.
// Exit code 0 when every operation succeeded, 1 otherwise.
//
// The environment variable BREVANT_TFTP_TIMING="RETRANSMIT_MS,RETRIES,LIMIT_MS"
// replaces the transfers' time-outs (1000,5,60000); the tests use it to meet
// a silent device in a fraction of a second.

#include "UpdaterWindow.h"

#include "base/BrevantError.h"
#include "base/DialogStyle.h"
#include "shell/DataFolder.h"
#include "shell/Shell.h"
#include "update/EthernetUpdateFile.h"
#include "update/TftpClient.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstring>
#include <memory>

namespace {

void describeOptions(QCommandLineParser &parser, const QCommandLineOption &exitWhenDone,
                     const QCommandLineOption &language, const QCommandLineOption &result,
                     const QCommandLineOption &centre)
{
    parser.setApplicationDescription(
        QStringLiteral("Sends the files listed in Ethernet_Update.xml (in the folder of this "
                       "program) to the device over TFTP."));
    parser.addHelpOption();
    parser.addOption(exitWhenDone);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("The update file to read instead of Ethernet_Update.xml in the folder "
                       "of this program (the configurator names the one it wrote when it "
                       "keeps its data elsewhere)."),
        QStringLiteral("[FILE]"));
    parser.addOption(language);
    parser.addOption(result);
    parser.addOption(centre);
}

bool asksForHelp(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char *help : {"-h", "--help", "-?", "--help-all", "-help"}) {
            if (std::strcmp(argv[i], help) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    const QCommandLineOption exitWhenDone(
        QStringLiteral("exit-when-done"),
        QStringLiteral("Close the window as soon as the update has ended, also after a "
                       "failure."));
    const QCommandLineOption language(
        QStringLiteral("language"),
        QStringLiteral("Show the window in LANGUAGE (<LANGUAGE>.lng in the LANGUAGE folder "
                       "Brevant reads), as Brevant does; English by default."),
        QStringLiteral("LANGUAGE"));
    const QCommandLineOption result(
        QStringLiteral("result"),
        QStringLiteral("Write the outcome's message into FILE when the update has ended (the "
                       "configurator shows it)."),
        QStringLiteral("FILE"));
    const QCommandLineOption centre(
        QStringLiteral("centre"),
        QStringLiteral("Open the window centred over the rectangle X,Y,WIDTH,HEIGHT of the "
                       "screen (the window that started the update)."),
        QStringLiteral("X,Y,WIDTH,HEIGHT"));
    if (asksForHelp(argc, argv)) {
        // The help needs no display: a core application prints it and ends.
        QCoreApplication core(argc, argv);
        core.setApplicationName(QStringLiteral("Ethernet_Update"));
        QCommandLineParser parser;
        describeOptions(parser, exitWhenDone, language, result, centre);
        parser.process(core);
        return 0;
    }

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Ethernet_Update"));
    app.setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    describeOptions(parser, exitWhenDone, language, result, centre);
    parser.process(app);

    // The texts of the language Brevant shows, by the rule Brevant loads
    // them with: an unknown or unusable name gives English.
    // The language files are where Brevant finds them: LANGUAGE of its data
    // folder, then the installed package's shipped ones.
    Shell shell;
    const DataLayout layout =
        DataFolder::choose(QCoreApplication::applicationDirPath(), DataFolder::userDataDir());
    shell.LanguageDir = QDir(layout.dataDir).filePath(QStringLiteral("LANGUAGE"));
    shell.ShippedLanguageDir = layout.shippedLanguageDir;
    if (parser.isSet(language))
        shell.LanguageName = parser.value(language);
    ShellSetup::loadLanguage(shell);

    TftpClient::Timing timing;
    const QString timingText = qEnvironmentVariable("BREVANT_TFTP_TIMING");
    QString timingNote;
    if (!timingText.isEmpty()) {
        timingNote = timing.parse(timingText)
            ? QStringLiteral("Time-outs from BREVANT_TFTP_TIMING: %1").arg(timing.text())
            : QStringLiteral("BREVANT_TFTP_TIMING=\"%1\" is not RETRANSMIT_MS,RETRIES,LIMIT_MS; "
                             "the usual time-outs apply")
                  .arg(timingText);
    }

    const QStringList named = parser.positionalArguments();
    const QString file = !named.isEmpty()
        ? named.constFirst()
        : QDir(QCoreApplication::applicationDirPath())
              .filePath(QLatin1String(EthernetUpdate::UpdateFileName));
    std::unique_ptr<UpdaterWindow> window;
    try {
        window = std::make_unique<UpdaterWindow>(
            shell.TextTable, EthernetUpdate::readUpdateFile(file, shell.TextTable),
            parser.isSet(exitWhenDone), timing);
    } catch (...) {
        window = std::make_unique<UpdaterWindow>(shell.TextTable, describeCurrentException(),
                                                 parser.isSet(exitWhenDone));
    }
    if (!timingNote.isEmpty())
        window->note(timingNote);
    if (parser.isSet(result))
        window->setResultFile(parser.value(result));
    window->show();
    if (parser.isSet(centre))
        centreOver(window.get(),
                   EthernetUpdate::rectangleOfCentreArgument(parser.value(centre)));
    window->start();
    return app.exec();
}
