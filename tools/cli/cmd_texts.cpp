#include "CliCommands.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "lang/TextTable.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

// brevant-cli texts [LANGFILE]: prints the text table as a language file that
// the loader reads back to the same table: UTF-8 with a byte-order mark, one
// "STR <i> = ¶<text>¶" line per index, then one "TXT <name> = ¶<text>¶" line
// per named text of Brevant's own, CR LF after every line. The pilcrows keep
// leading and trailing blanks.
int cmdTexts(const CliCall &call)
{
    const QStringList &args = call.args;
    TextTable table;
    if (args.size() == 1) {
        const QString path = args.first();
        if (!QFileInfo(path).isFile())
            throw BrevantError(QStringLiteral("%1: no such file").arg(path));
        if (!table.loadLanguageFile(path))
            throw BrevantError(QStringLiteral("%1: cannot be read").arg(path));
    }
    QByteArray out("\xEF\xBB\xBF");
    out.reserve(TextTable::Size * 40);
    for (int i = 0; i < TextTable::Size; ++i) {
        out += "STR " + QByteArray::number(i) + " = \xC2\xB6" + table.get(i).toUtf8()
            + "\xC2\xB6\r\n";
    }
    for (const auto &[name, text] : table.namedEntries())
        out += "TXT " + name.toUtf8() + " = \xC2\xB6" + text.toUtf8() + "\xC2\xB6\r\n";
    QFile stdoutFile;
    if (!stdoutFile.open(stdout, QIODevice::WriteOnly) || !writeAndFlush(stdoutFile, out))
        throw BrevantError(QStringLiteral("cannot write to standard output"));
    return 0;
}
