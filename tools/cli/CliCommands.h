#pragma once

#include "base/BrevantError.h"

#include <QMap>
#include <QStringList>

// One run of a command as main() hands it over: the command's arguments in
// order, and which of the command's own switches the command line gave. The
// switches come from the parser's options, never from the arguments, so a
// file named "--json" after "--" stays a file name.
struct CliCall
{
    QStringList args;
    QStringList switches; // switch names without dashes ("json")
    // The values of switches that take one, in the order given ("device" ->
    // {"10.0.0.7", "10.0.0.8"}).
    QMap<QString, QStringList> values;

    bool isSet(const char *name) const { return switches.contains(QLatin1String(name)); }
    QStringList valuesOf(const char *name) const { return values.value(QLatin1String(name)); }
    // The last value given for a switch; empty when it was not given.
    QString value(const char *name) const
    {
        const QStringList all = valuesOf(name);
        return all.isEmpty() ? QString() : all.last();
    }
    // The last value of a switch as a decimal number from low to high;
    // fallback when it was not given. Throws BrevantError for anything else.
    int number(const char *name, int low, int high, int fallback) const
    {
        const QString text = value(name);
        if (text.isEmpty() && !values.contains(QLatin1String(name)))
            return fallback;
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < low || n > high || !text.at(0).isDigit())
            throw BrevantError(QStringLiteral("--%1 \"%2\" is not a number from %3 to %4")
                                   .arg(QLatin1String(name), text)
                                   .arg(low)
                                   .arg(high));
        return n;
    }
};

// The commands of brevant-cli. main() has already checked the number of
// arguments against the command's usage, that a PROJECT_DIR argument is a
// folder, and that no other command's switch was given. A command returns its
// exit code; a failure throws BrevantError, which main() prints as one line
// on stderr before it exits with 1.
int cmdTexts(const CliCall &call);
int cmdCompile(const CliCall &call);
int cmdCheck(const CliCall &call);
int cmdMib(const CliCall &call);
int cmdDump(const CliCall &call);
int cmdMap(const CliCall &call);
int cmdExport(const CliCall &call);
int cmdImport(const CliCall &call);
int cmdLayout(const CliCall &call);
int cmdImportTags(const CliCall &call);
int cmdUpdate(const CliCall &call);
int cmdDeviceCheck(const CliCall &call);
int cmdPlcCheck(const CliCall &call);
