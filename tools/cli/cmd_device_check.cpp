#include "CliCommands.h"
#include "DeviceCheckOutput.h"

#include "lang/TextTable.h"
#include "update/DeviceCheck.h"

#include <QJsonDocument>
#include <QTextStream>

// brevant-cli device-check PROJECT_DIR: asks the converter's SNMP agent for
// the system group and every object of the configuration's MIB, with every
// SNMP version and credential the configuration enables, and prints what
// each object answered or why it did not. Exit code 0 when every object
// answered as configured, 3 when any did not, 1 for a wrong call or a
// configuration that cannot be read.
int cmdDeviceCheck(const CliCall &call)
{
    const TextTable texts;
    DeviceCheckOptions options;
    options.address = call.value("address");
    options.port = quint16(call.number("port", 1, 65535, 161));
    options.timeoutMs = call.number("timeout", DeviceCheckMinTimeoutMs, DeviceCheckMaxTimeoutMs,
                                    options.timeoutMs);
    const DeviceCheckPlan plan = planDeviceCheck(call.args.first(), options, texts);
    const DeviceCheckReport report = runDeviceCheck(plan, texts);
    QTextStream out(stdout);
    if (call.isSet("json"))
        out << QJsonDocument(deviceCheckJson(report, texts)).toJson(QJsonDocument::Indented);
    else
        out << deviceCheckText(report, texts);
    return report.allAsConfigured() ? 0 : 3;
}
