/*
 * Renders a DeviceCheckReport as aligned text or as a JSON object. The text form walks the results
 * in runs of equal credential and pads the name, identifier and status columns to the widest
 * entry. A run whose objects all failed the same way is shown as one line. With problemsOnly, the
 * agent heading, the credential headings, the Ok rows and the summary are left out, and each
 * remaining line starts with lead and the credential.
 */
#include "DeviceCheckOutput.h"

#include "lang/TextTable.h"
#include "update/DeviceCheck.h"

#include <QJsonArray>

namespace {

// A value as the agent gave it, quoted when it is a text, so an empty or
// blank answer stays visible.
QString shownValue(const DeviceCheckResult &r)
{
    // An empty type drops the value column entirely, while an OCTET STRING is quoted even when its
    // value is empty.
    if (r.type.isEmpty())
        return QString();
    if (r.type == QLatin1String("OCTET STRING"))
        return QLatin1Char('"') + r.value + QLatin1Char('"');
    return r.value;
}

} // namespace

QString deviceCheckText(const DeviceCheckReport &report, const TextTable &texts,
                        bool problemsOnly, const QString &lead)
{
    QString out;
    if (!problemsOnly)
        out += QStringLiteral("Agent %1\n").arg(report.agent);
    for (const QString &note : report.notes)
        out += lead + note + QLatin1Char('\n');

    // The name column starts at the width of the collapsed "device.all" label for the whole result
    // count, so a collapsed line lines up with the per-object lines.
    qsizetype nameWidth = texts.named("device.all", {QString::number(report.results.size())}).size();
    qsizetype oidWidth = 0;
    qsizetype statusWidth = 0;
    for (const DeviceCheckResult &r : report.results) {
        nameWidth = qMax(nameWidth, r.name.size());
        oidWidth = qMax(oidWidth, r.oid.size());
        statusWidth = qMax(statusWidth, deviceCheckStatusText(r.status, texts).size());
    }
    // The objects of one credential that all failed alike (no answer, a
    // refused key) take one line.
    auto sameFailure = [&report](qsizetype from, qsizetype to) {
        const DeviceCheckResult &first = report.results.at(from);
        // Ok and Different results are always listed one by one, and a run of fewer than two
        // objects is never collapsed; three results with equal status and equal cause give one
        // line.
        if (first.status == DeviceCheckResult::Status::Ok
            || first.status == DeviceCheckResult::Status::Different || to - from < 2)
            return false;
        for (qsizetype i = from + 1; i < to; ++i) {
            const DeviceCheckResult &r = report.results.at(i);
            if (r.status != first.status || r.cause != first.cause)
                return false;
        }
        return true;
    };
    auto lineOf = [&](const DeviceCheckResult &r, const QString &name, const QString &oid) {
        QString line = problemsOnly ? lead + r.credential + QStringLiteral(": ")
                                    : QStringLiteral("  ");
        line += name.leftJustified(nameWidth) + QStringLiteral("  ")
            + oid.leftJustified(oidWidth) + QStringLiteral("  ")
            + deviceCheckStatusText(r.status, texts).leftJustified(statusWidth);
        const QString value = shownValue(r);
        if (!value.isEmpty())
            line += QStringLiteral("  ") + value;
        if (!r.cause.isEmpty())
            line += QStringLiteral("  ") + r.cause;
        return line + QLatin1Char('\n');
    };
    // Runs end at the first change of credential, so results of one credential must be adjacent;
    // if the same credential appears again later, it starts a second run with its own heading.
    for (qsizetype from = 0; from < report.results.size();) {
        qsizetype to = from;
        while (to < report.results.size()
               && report.results.at(to).credential == report.results.at(from).credential)
            ++to;
        if (!problemsOnly)
            out += report.results.at(from).credential + QLatin1Char('\n');
        if (sameFailure(from, to)) {
            // The first result stands for the run, since sameFailure has shown that every member
            // shares its status and cause; the identifier column stays blank.
            out += lineOf(report.results.at(from),
                          texts.named("device.all", {QString::number(to - from)}), QString());
        } else {
            for (qsizetype i = from; i < to; ++i) {
                const DeviceCheckResult &r = report.results.at(i);
                // Different results are kept in problemsOnly mode; only Ok results are dropped
                // there.
                if (!problemsOnly || r.status != DeviceCheckResult::Status::Ok)
                    out += lineOf(r, r.name, r.oid);
            }
        }
        from = to;
    }
    for (const QString &warning : report.warnings(texts))
        out += lead + QStringLiteral("warning: ") + warning + QLatin1Char('\n');
    if (!problemsOnly)
        out += deviceCheckSummary(report, texts) + QStringLiteral(".\n");
    return out;
}

QJsonObject deviceCheckJson(const DeviceCheckReport &report, const TextTable &texts)
{
    QJsonArray results;
    for (const DeviceCheckResult &r : report.results) {
        QJsonObject o{{QStringLiteral("credential"), r.credential},
                      {QStringLiteral("object"), r.name},
                      {QStringLiteral("oid"), r.oid},
                      {QStringLiteral("status"), deviceCheckStatusKey(r.status)}};
        // type and value are written together, and only when the agent reported a type, so an
        // object with no answer has neither key.
        if (!r.type.isEmpty()) {
            o.insert(QStringLiteral("type"), r.type);
            o.insert(QStringLiteral("value"), r.value);
        }
        if (!r.expected.isNull())
            o.insert(QStringLiteral("expected"), r.expected);
        if (!r.cause.isEmpty())
            o.insert(QStringLiteral("cause"), r.cause);
        results.append(o);
    }
    return {{QStringLiteral("agent"), report.agent},
            {QStringLiteral("asConfigured"), report.allAsConfigured()},
            {QStringLiteral("requests"), report.requests},
            {QStringLiteral("notes"), QJsonArray::fromStringList(report.notes)},
            {QStringLiteral("warnings"), QJsonArray::fromStringList(report.warnings(texts))},
            {QStringLiteral("summary"), deviceCheckSummary(report, texts)},
            {QStringLiteral("results"), results}};
}
