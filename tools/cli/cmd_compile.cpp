#include "CliCommands.h"

#include <QTextStream>

int cmdCompile(const QStringList &)
{
    QTextStream(stderr) << "brevant-cli: compile is not built yet\n";
    return 1;
}
