// Ethernet_Update: reads Ethernet_Update.xml from its own folder and sends
// the listed files to the device over TFTP, one operation after the other.
// Exit code 0 when every operation succeeded, 1 otherwise.

#include "UpdaterWindow.h"

#include "base/BrevantError.h"
#include "update/EthernetUpdateFile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <curl/curl.h>

#include <memory>

int main(int argc, char *argv[])
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Ethernet_Update"));
    app.setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Sends the files listed in Ethernet_Update.xml (in the folder of this "
                       "program) to the device over TFTP."));
    parser.addHelpOption();
    const QCommandLineOption exitWhenDone(
        QStringLiteral("exit-when-done"),
        QStringLiteral("Close the window as soon as the update has ended, also after a "
                       "failure."));
    parser.addOption(exitWhenDone);
    parser.process(app);

    const QString file = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QLatin1String(EthernetUpdate::UpdateFileName));
    std::unique_ptr<UpdaterWindow> window;
    try {
        window = std::make_unique<UpdaterWindow>(EthernetUpdate::readUpdateFile(file),
                                                 parser.isSet(exitWhenDone));
    } catch (const BrevantError &e) {
        window = std::make_unique<UpdaterWindow>(e.text(), parser.isSet(exitWhenDone));
    }
    window->show();
    window->start();
    const int code = app.exec();
    window.reset();
    curl_global_cleanup();
    return code;
}
