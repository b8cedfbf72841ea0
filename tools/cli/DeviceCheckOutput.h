#pragma once

#include <QJsonObject>
#include <QString>

struct DeviceCheckReport;
class TextTable;

// How brevant-cli shows a device check: device-check prints it whole,
// update --check the objects of each device that are not as configured.

// The report as text: a heading with the agent, then per credential one line
// per object (name, identifier, status, answer, cause), the warnings and the
// summary line. With problemsOnly only the objects that are not as configured
// are listed, each led by lead.
QString deviceCheckText(const DeviceCheckReport &report, const TextTable &texts,
                        bool problemsOnly = false, const QString &lead = QString());

// The report as JSON: agent, asConfigured, requests, notes, warnings, summary
// and one entry per object (credential, object, oid, status, type, value,
// expected, cause). Holds no community and no key.
QJsonObject deviceCheckJson(const DeviceCheckReport &report, const TextTable &texts);
