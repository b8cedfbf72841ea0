/*
 * Reads the enabled S7_Protocol.xml rows from their PLCs and prints, per row, the value or the
 * cause of failure, followed by one result per connection. cmdPlcCheck clamps --timeout, narrows
 * the run to one list when --list names one, builds the plan from the document and runs it. The
 * report is then rendered either as aligned text by reportText or as JSON by reportJson, and
 * written to standard output through writeCliOutput. Building the plan comes before running it,
 * and the exit code follows report.allRead().
 */
#include "CliCommands.h"
#include "CliOutput.h"

#include "grid/AccessListModel.h"
#include "lang/TextTable.h"
#include "plc/PlcCheck.h"
#include "project/ProjectStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Only S7Read gives "s7-read"; every other list is shown as "s7-write".
QString listName(AccessList list)
{
    return list == AccessList::S7Read ? QStringLiteral("s7-read") : QStringLiteral("s7-write");
}

// A first pass finds the widest mnemonic, address and status text, so the second pass can pad
// every row's columns to the same width.
QString reportText(const PlcCheckReport &report, const TextTable &texts)
{
    qsizetype mnemonicWidth = 0;
    qsizetype addressWidth = 0;
    qsizetype statusWidth = 0;
    for (const PlcRowResult &r : report.rows) {
        mnemonicWidth = qMax(mnemonicWidth, r.mnemonic.size());
        addressWidth = qMax(addressWidth, r.address.size());
        statusWidth = qMax(statusWidth, plcStatusText(r.status, texts).size());
    }
    QString out;
    for (const PlcRowResult &r : report.rows) {
        // The list column is 8 wide, the length of "s7-write". leftJustified pads without cutting,
        // so a longer value just shifts the rest of its line.
        QString line = listName(r.list).leftJustified(8) + QLatin1Char(' ')
                       + QString::number(r.row).rightJustified(3) + QStringLiteral("  ")
                       + r.mnemonic.leftJustified(mnemonicWidth) + QStringLiteral("  ")
                       + r.address.leftJustified(addressWidth) + QStringLiteral("  ")
                       + plcStatusText(r.status, texts).leftJustified(statusWidth);
        // Rows that were read show type, value and raw bytes in brackets; any other status shows
        // its cause.
        if (r.status == PlcRowResult::Status::Read)
            line += QStringLiteral("  %1 %2  [%3]").arg(r.dataType, r.value, plcRawText(r.raw));
        else
            line += QStringLiteral("  ") + r.cause;
        // trimmed drops the padding left at the end, e.g. when the cause is empty.
        out += line.trimmed() + QLatin1Char('\n');
    }
    for (const PlcConnectionResult &c : report.connections) {
        out += plcConnectionText(c, texts) + QLatin1Char('\n');
        for (const QString &w : c.warnings)
            out += QStringLiteral("warning: ") + w + QLatin1Char('\n');
    }
    // With no rows at all, the "plc.none" text stands in place of the summary.
    out += report.rows.isEmpty() ? texts.named("plc.none") + QLatin1Char('\n')
                                 : plcSummary(report, texts) + QLatin1Char('\n');
    return out;
}

// Unlike the text, status uses plcStatusKey rather than plcStatusText.
QJsonObject reportJson(const PlcCheckReport &report, const TextTable &texts)
{
    QJsonArray rows;
    for (const PlcRowResult &r : report.rows) {
        QJsonObject o{{QStringLiteral("list"), listName(r.list)},
                      {QStringLiteral("row"), r.row},
                      {QStringLiteral("mnemonic"), r.mnemonic},
                      {QStringLiteral("address"), r.address},
                      {QStringLiteral("dataType"), r.dataType},
                      {QStringLiteral("status"), plcStatusKey(r.status)}};
        // A negative connection index is left out of the object.
        if (r.connection >= 0)
            o.insert(QStringLiteral("connection"), r.connection);
        if (r.status == PlcRowResult::Status::Read) {
            o.insert(QStringLiteral("value"), r.value);
            o.insert(QStringLiteral("raw"), plcRawText(r.raw));
        } else {
            o.insert(QStringLiteral("cause"), r.cause);
        }
        // The error is zero-padded to eight hex digits, e.g. 5 becomes "0x00000005".
        if (r.error != 0)
            o.insert(QStringLiteral("error"), QStringLiteral("0x%1").arg(r.error, 8, 16,
                                                                         QLatin1Char('0')));
        rows.append(o);
    }
    QJsonArray connections;
    for (const PlcConnectionResult &c : report.connections) {
        QJsonObject o{{QStringLiteral("address"), c.connection.address},
                      {QStringLiteral("port"), c.connection.port},
                      {QStringLiteral("plcType"), c.connection.plcType},
                      {QStringLiteral("label"), c.connection.label()},
                      {QStringLiteral("connected"), c.connected},
                      {QStringLiteral("timedOut"), c.timedOut},
                      {QStringLiteral("rows"), c.rows},
                      {QStringLiteral("read"), c.readRows},
                      {QStringLiteral("requests"), c.requests},
                      {QStringLiteral("milliseconds"), c.elapsedMs},
                      {QStringLiteral("warnings"), QJsonArray::fromStringList(c.warnings)}};
        // Rack and slot are omitted for PLC types where plcTsaps is true.
        if (!plcTsaps(c.connection.plcType)) {
            o.insert(QStringLiteral("rack"), c.connection.rack);
            o.insert(QStringLiteral("slot"), c.connection.slot);
        }
        // Module data only exists after a connection; otherwise the cause explains the failure.
        if (c.connected) {
            o.insert(QStringLiteral("moduleName"), c.moduleName);
            o.insert(QStringLiteral("orderCode"), c.orderCode);
            o.insert(QStringLiteral("pduSize"), c.pduSize);
        } else {
            o.insert(QStringLiteral("cause"), c.cause);
        }
        connections.append(o);
    }
    return {{QStringLiteral("allRead"), report.allRead()},
            {QStringLiteral("timeoutMs"), report.timeoutMs},
            {QStringLiteral("summary"), plcSummary(report, texts)},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("connections"), connections}};
}

} // namespace

// brevant-cli plc-check PROJECT_DIR: reads every enabled row of
// S7_Protocol.xml (as the device takes them) from its PLC and prints the
// value or why it could not be read; never writes to a PLC. Exit code 0 when
// every row was read, 3 when any was not, 1 for a wrong call or a document
// that cannot be read.
int cmdPlcCheck(const CliCall &call)
{
    const TextTable texts;
    PlcCheckOptions options;
    options.timeoutMs = call.number("timeout", PlcCheckMinTimeoutMs, PlcCheckMaxTimeoutMs,
                                    options.timeoutMs);
    // Without --list the options keep their defaults; any value other than the two names is
    // refused.
    if (call.values.contains(QStringLiteral("list"))) {
        const QString list = call.value("list");
        if (list != QLatin1String("s7-read") && list != QLatin1String("s7-write"))
            throw BrevantError(
                QStringLiteral("unknown list \"%1\"; use s7-read or s7-write").arg(list));
        // s7-read sets readList only, s7-write sets writeList only.
        options.readList = list == QLatin1String("s7-read");
        options.writeList = !options.readList;
    }
    const QString document =
        ProjectStore::accessDocumentPath(call.args.first(), AccessDocumentKind::S7Protocol);
    const PlcCheckPlan plan = planPlcCheck(document, options, texts);
    const PlcCheckReport report = runPlcCheck(plan, texts);
    const QByteArray out =
        call.isSet("json")
            ? QJsonDocument(reportJson(report, texts)).toJson(QJsonDocument::Indented)
            : reportText(report, texts).toUtf8();
    writeCliOutput(QStringLiteral("-"), out);
    // 3 marks a run in which some row was not read.
    return report.allRead() ? 0 : 3;
}
