#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to the output a user named on the command line: "-" is
// standard output (for pipes); any other name is replaced as a whole file,
// or written directly when it is a FIFO or a device. Throws BrevantError
// "<file>: cannot be written: <reason>" (for "-": "standard output").
void writeCliOutput(const QString &target, const QByteArray &bytes);

// Whether target names standard output.
bool isStandardOutput(const QString &target);
