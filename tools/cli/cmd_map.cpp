/*
 * Turns the DataMap built from a project folder into warning lines and two array summaries on
 * stdout, either as plain text or as one indented JSON document. The small key functions map each
 * enum to the fixed lowercase keys the JSON and the text share. A warning takes one of two shapes:
 * a row warning (any rowKind but None) carries its list, row and name itself, while a byte-range
 * warning names its rows by index into map.values() and is resolved through the second rowObject.
 * The exit code depends only on --strict and whether the warning list is empty.
 */
#include "CliCommands.h"

#include "image/DataMap.h"
#include "lang/TextTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// The return after the switch covers a value outside the four enumerators, which the switch alone
// would leave without a result.
const char *listKey(AccessList list)
{
    switch (list) {
    case AccessList::S7Read: return "s7-read";
    case AccessList::S7Write: return "s7-write";
    case AccessList::SnmpRead: return "snmp-read";
    case AccessList::SnmpWrite: return "snmp-write";
    }
    return "";
}

const char *kindKey(DataMapWarning::Kind kind)
{
    switch (kind) {
    case DataMapWarning::Kind::Overlap: return "overlap";
    case DataMapWarning::Kind::Unfed: return "unfed";
    case DataMapWarning::Kind::PastEnd: return "past-end";
    case DataMapWarning::Kind::PartOf: return "part-of";
    case DataMapWarning::Kind::Spans: return "spans";
    }
    return "";
}

// Any value other than Input reads as "output".
const char *arrayKey(DataArray array)
{
    return array == DataArray::Input ? "input" : "output";
}

QJsonObject rowObject(AccessList list, int row, const QString &name)
{
    return {{QStringLiteral("list"), QLatin1String(listKey(list))},
            {QStringLiteral("row"), row},
            {QStringLiteral("name"), name}};
}

// value is an index into map.values(); the list, row and name come from that entry, as for the
// rows named in "others".
QJsonObject rowObject(const DataMap &map, int value)
{
    const DataMapValue &v = map.values().at(value);
    return rowObject(v.list, v.row, v.name);
}

// None maps to an empty key, but cmdMap calls this only when rowKind is not None, so that key
// never reaches the JSON.
const char *rowKindKey(DataMapWarning::RowKind kind)
{
    switch (kind) {
    case DataMapWarning::RowKind::None: return "";
    case DataMapWarning::RowKind::CheckOnly: return "not-sent";
    case DataMapWarning::RowKind::AfterEnd: return "after-end";
    case DataMapWarning::RowKind::Unsaved: return "unsaved";
    case DataMapWarning::RowKind::Stray: return "not-a-row";
    }
    return "";
}

// size is the fixed DataMap::ArrayBytes for either array; the three counts come from the map's
// summary.
QJsonObject summaryObject(const DataMap &map, DataArray array)
{
    const DataMap::Summary s = map.summary(array);
    return {{QStringLiteral("size"), DataMap::ArrayBytes},
            {QStringLiteral("written"), s.written},
            {QStringLiteral("read"), s.read},
            {QStringLiteral("free"), s.free}};
}

} // namespace

// brevant-cli map PROJECT_DIR [--json] [--strict]: the converter's input and
// output arrays as S7_Protocol.xml and SNMP_Trap.xml fill and read them. Prints
// one line per warning, then one summary line per array (or all of it as
// JSON). A row gives one warning of each kind; its other rows are named up to
// DataMap::NamedOthers ("others"), the rest counted ("moreOthers", only when
// there are more). Exits with 0, also with warnings; with --strict, 2 when
// there are warnings.
int cmdMap(const CliCall &call)
{
    const bool json = call.isSet("json");
    const bool strict = call.isSet("strict");
    const DataMap map = DataMap::fromFolder(call.args.first());
    const TextTable texts;
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);

    if (json) {
        QJsonArray warnings;
        for (const DataMapWarning &w : map.warnings()) {
            // Row warnings carry their own list, row and name and end with continue; the code
            // after this block handles warnings that point at values.
            if (w.rowKind != DataMapWarning::RowKind::None) {
                QJsonObject o = rowObject(w.list, w.row, w.name);
                o.insert(QStringLiteral("kind"), QLatin1String(rowKindKey(w.rowKind)));
                o.insert(QStringLiteral("array"), QLatin1String(arrayKey(w.array)));
                // A stray entry is not a row: its row field holds a line number and detail the
                // element, so row and name are swapped for line and element.
                if (w.rowKind == DataMapWarning::RowKind::Stray) {
                    o.remove(QStringLiteral("row"));
                    o.remove(QStringLiteral("name"));
                    o.insert(QStringLiteral("line"), w.row);
                    o.insert(QStringLiteral("element"), w.detail);
                } else if (w.rowKind == DataMapWarning::RowKind::AfterEnd
                           || w.rowKind == DataMapWarning::RowKind::Unsaved) {
                    o.insert(QStringLiteral("lastRow"), w.lastRow);
                } else {
                    // The remaining row kinds report their enable detail; a null detail becomes
                    // JSON null rather than an empty string.
                    o.insert(QStringLiteral("enable"),
                             w.detail.isNull() ? QJsonValue() : QJsonValue(w.detail));
                }
                o.insert(QStringLiteral("text"), map.describeWarning(w, texts));
                warnings.append(o);
                continue;
            }
            QJsonObject o = rowObject(map, w.value);
            // The rows the text names; moreOthers counts the rest.
            QJsonArray others;
            // At most NamedOthers rows are named; with five others and a limit of three, three
            // objects are listed and moreOthers is 2.
            for (int other : w.others.mid(0, DataMap::NamedOthers))
                others.append(rowObject(map, other));
            o.insert(QStringLiteral("kind"), QLatin1String(kindKey(w.kind)));
            o.insert(QStringLiteral("array"), QLatin1String(arrayKey(w.array)));
            o.insert(QStringLiteral("others"), others);
            // moreOthers is present only when rows were left unnamed.
            if (w.others.size() > DataMap::NamedOthers)
                o.insert(QStringLiteral("moreOthers"),
                         int(w.others.size() - DataMap::NamedOthers));
            o.insert(QStringLiteral("firstByte"), w.firstByte);
            o.insert(QStringLiteral("lastByte"), w.lastByte);
            o.insert(QStringLiteral("text"), map.describeWarning(w, texts));
            warnings.append(o);
        }
        const QJsonObject arrays{
            {QLatin1String(arrayKey(DataArray::Input)), summaryObject(map, DataArray::Input)},
            {QLatin1String(arrayKey(DataArray::Output)), summaryObject(map, DataArray::Output)}};
        out << QJsonDocument(QJsonObject{{QStringLiteral("warnings"), warnings},
                                         {QStringLiteral("arrays"), arrays}})
                   .toJson(QJsonDocument::Indented);
    } else {
        // The same describeWarning text that fills "text" in the JSON.
        for (const DataMapWarning &w : map.warnings()) {
            QString line = map.describeWarning(w, texts);
            // A name holding a line break stays on its warning's line.
            line.replace(QLatin1Char('\r'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
            out << line << '\n';
        }
        for (DataArray a : {DataArray::Input, DataArray::Output}) {
            const DataMap::Summary s = map.summary(a);
            out << arrayKey(a) << " array: " << s.written << " bytes written, " << s.read
                << " bytes read, " << s.free << " bytes free of " << DataMap::ArrayBytes << '\n';
        }
    }
    // Without --strict the exit code stays 0 whatever the warnings.
    return strict && !map.warnings().isEmpty() ? 2 : 0;
}
