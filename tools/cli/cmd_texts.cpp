#include "CliCommands.h"

#include "lang/TextTable.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

// Prints the text table as a language file that the loader reads back to the
// same table: UTF-8 with a byte-order mark, one "STR <i> = ¶<text>¶" line per
// index, CR LF after every line. The pilcrows keep leading and trailing blanks.
int cmdTexts(const QStringList &args)
{
    QTextStream err(stderr);
    if (args.size() > 1) {
        err << "usage: brevant-cli texts [LANGFILE]\n";
        return 1;
    }
    TextTable table;
    if (args.size() == 1) {
        const QString path = args.first();
        if (!QFileInfo(path).isFile()) {
            err << "brevant-cli: " << path << ": no such file\n";
            return 1;
        }
        if (!table.loadLanguageFile(path)) {
            err << "brevant-cli: " << path << ": cannot be read\n";
            return 1;
        }
    }
    QByteArray out("\xEF\xBB\xBF");
    out.reserve(TextTable::Size * 40);
    for (int i = 0; i < TextTable::Size; ++i) {
        out += "STR " + QByteArray::number(i) + " = \xC2\xB6" + table.get(i).toUtf8()
            + "\xC2\xB6\r\n";
    }
    QFile stdoutFile;
    if (!stdoutFile.open(stdout, QIODevice::WriteOnly) || stdoutFile.write(out) != out.size()) {
        err << "brevant-cli: cannot write to standard output\n";
        return 1;
    }
    return 0;
}
