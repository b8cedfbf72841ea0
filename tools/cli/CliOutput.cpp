/*
 * Sends command output to standard output when the target is "-" and otherwise to
 * saveFileAtomically; an open, write or flush failure on standard output throws cannotBeWritten.
 */
#include "CliOutput.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"

#include <QFile>

#include <cstdio>

bool isStandardOutput(const QString &target)
{
    return target == QLatin1String("-");
}

void writeCliOutput(const QString &target, const QByteArray &bytes)
{
    if (isStandardOutput(target)) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !writeAndFlush(out, bytes))
            throw cannotBeWritten(QStringLiteral("standard output"), out.errorString());
        return;
    }
    saveFileAtomically(target, bytes, WriteTarget::UserChoice);
}
