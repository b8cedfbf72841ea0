#include "CliCommands.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

void usage(QTextStream &err)
{
    err << "usage: brevant-cli <command> [arguments]\n"
           "  texts [LANGFILE]             print the text table as a language file\n"
           "  compile PROJECT_DIR          write PROJECT_DIR/bin/bank1.bin and bank2.bin\n"
           "  check PROJECT_DIR            run the editors' checks on the three documents\n"
           "  mib PROJECT_DIR OUT_FILE     write the SNMP MIB module\n"
           "  dump FILE                    decode bank1.bin or bank2.bin to JSON\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.isEmpty()) {
        usage(err);
        return 1;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("texts"))
        return cmdTexts(args);
    if (command == QLatin1String("compile"))
        return cmdCompile(args);
    if (command == QLatin1String("check"))
        return cmdCheck(args);
    if (command == QLatin1String("mib"))
        return cmdMib(args);
    if (command == QLatin1String("dump"))
        return cmdDump(args);
    err << "brevant-cli: unknown command \"" << command << "\"\n";
    usage(err);
    return 1;
}
