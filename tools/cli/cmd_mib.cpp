#include "CliCommands.h"

#include <QTextStream>

int cmdMib(const QStringList &)
{
    QTextStream(stderr) << "brevant-cli: mib is not built yet\n";
    return 1;
}
