#include "CliCommands.h"

#include <QTextStream>

int cmdCheck(const QStringList &)
{
    QTextStream(stderr) << "brevant-cli: check is not built yet\n";
    return 1;
}
