#include "CliCommands.h"

#include "base/BrevantError.h"
#include "lang/TextTable.h"
#include "params/ParGenCheck.h"
#include "s7/S7Check.h"
#include "snmp/SnmpCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <functional>

// Loads each document of a configuration as its editor does and runs the
// editor's checks; prints one line per document with the first fault's
// message exactly as the editor shows it.
int cmdCheck(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: brevant-cli check PROJECT_DIR\n";
        return 1;
    }
    const QDir dir(args.first());
    if (!QFileInfo(dir.path()).isDir()) {
        err << "brevant-cli: " << dir.path() << ": not a folder\n";
        return 1;
    }
    const TextTable texts;
    using Check = std::function<QString(const QString &, const TextTable &)>;
    const std::pair<const char *, Check> documents[] = {
        {"ParGen.xml", checkParGenFile},
        {"S7_Protocol.xml", checkS7ProtocolFile},
        {"SNMP_Trap.xml", checkSnmpTrapFile},
    };
    bool allOk = true;
    for (const auto &[name, check] : documents) {
        const QString file = QString::fromLatin1(name);
        try {
            const QString message = check(dir.filePath(file), texts);
            if (message.isEmpty()) {
                out << file << ": OK\n";
            } else {
                out << file << ": " << message << '\n';
                allOk = false;
            }
        } catch (const BrevantError &e) {
            out << file << ": error: " << e.text() << '\n';
            allOk = false;
        }
    }
    return allOk ? 0 : 1;
}
