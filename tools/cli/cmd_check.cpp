#include "CliCommands.h"

#include "base/BrevantError.h"
#include "lang/TextTable.h"
#include "params/ParGenCheck.h"
#include "project/ProjectStore.h"
#include "s7/S7Check.h"
#include "snmp/SnmpCheck.h"

#include <QFileInfo>
#include <QTextStream>

#include <functional>

// brevant-cli check PROJECT_DIR: loads each document of a configuration as
// its editor does and runs the editor's checks; prints one line per document
// with the first fault's message exactly as the editor shows it. Exits with 1
// when a document has a fault or cannot be read.
int cmdCheck(const CliCall &call)
{
    QTextStream out(stdout);
    const ProjectStore::DocumentPaths paths = ProjectStore::documentPaths(call.args.first());
    const TextTable texts;
    using Check = std::function<QString(const QString &, const TextTable &)>;
    const std::pair<QString, Check> documents[] = {
        {paths.ParGenFile, checkParGenFile},
        {paths.S7ProtocolFile, checkS7ProtocolFile},
        {paths.SnmpTrapFile, checkSnmpTrapFile},
    };
    bool allOk = true;
    for (const auto &[path, check] : documents) {
        const QString file = QFileInfo(path).fileName();
        try {
            const QString message = check(path, texts);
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
