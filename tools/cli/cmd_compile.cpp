#include "CliCommands.h"

#include "base/BrevantError.h"
#include "image/USaveBincc.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// One line on stderr, whatever the error text holds.
int fail(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextStream(stderr) << "brevant-cli compile: " << line << '\n';
    return 1;
}

} // namespace

// brevant-cli compile PROJECT_DIR: compiles the configuration's ParGen.xml,
// S7_Protocol.xml and SNMP_Trap.xml (each optional) and writes
// PROJECT_DIR/bin/bank1.bin and bank2.bin. On an error neither file changes.
int cmdCompile(const QStringList &args)
{
    if (args.size() != 1)
        return fail(QStringLiteral("usage: brevant-cli compile PROJECT_DIR"));
    const QString projectDir = args.first();
    if (!QFileInfo(projectDir).isDir())
        return fail(QStringLiteral("%1: no such folder").arg(QDir::toNativeSeparators(projectDir)));

    const QDir dir(projectDir);
    try {
        ImageCompiler compiler;
        compiler.CompileImages(dir.filePath(QStringLiteral("ParGen.xml")),
                               dir.filePath(QStringLiteral("S7_Protocol.xml")),
                               dir.filePath(QStringLiteral("SNMP_Trap.xml")));
        compiler.WriteImages(projectDir);
    } catch (const BrevantError &e) {
        return fail(e.text());
    }
    return 0;
}
