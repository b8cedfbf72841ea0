#include "CliCommands.h"

#include <QTextStream>

int cmdDump(const QStringList &)
{
    QTextStream(stderr) << "brevant-cli: dump is not built yet\n";
    return 1;
}
