// The access-list schema that drives the four grids and both documents.

#include "TestFiles.h"

#include "grid/AccessListModel.h"
#include "grid/AccessListSchema.h"
#include "grid/AccessValues.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"
#include "s7/S7Document.h"
#include "snmp/SnmpAccessList.h"

#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Registering AccessList as a metatype lets it be a column type for QTest::addColumn and QFETCH in
// these data-driven tests.
Q_DECLARE_METATYPE(AccessList)

namespace {

// Joins the numbers with single blanks so that a list of indexes compares as one string. For
// example, {2, 11} gives "2 11", and an empty list gives "", which is the expected `limited` value
// for the S7 lists.
QString joined(const QList<int> &numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts.append(QString::number(n));
    return parts.join(u' ');
}

// One letter a column: T text, F fixed list, E editable list, C check box.
QString kinds(const AccessListSchema &s)
{
    // The switch has no default, so a kind outside the four adds no letter; the string then comes
    // out shorter than columnCount and fails the comparison.
    QString out;
    for (int c = 0; c < s.columnCount; ++c) {
        switch (s.column(c).kind) {
        case GridTable::Kind::Text: out += u'T'; break;
        case GridTable::Kind::FixedList: out += u'F'; break;
        case GridTable::Kind::EditableList: out += u'E'; break;
        case GridTable::Kind::CheckBox: out += u'C'; break;
        }
    }
    return out;
}

// True only for the two S7 lists; both SNMP lists give false.
bool isS7(AccessList list)
{
    return list == AccessList::S7Read || list == AccessList::S7Write;
}

} // namespace

class TstAccessList : public QObject
{
    Q_OBJECT

private slots:
    void schema_data();
    void schema();
    void documentColumnOrder_data();
    void documentColumnOrder();
    void enabledRules_data();
    void enabledRules();
    void valueTables_data();
    void valueTables();
};

// One row per list. Column 0 shows the row number and has no attribute, so each list has one fewer
// attribute and hint than it has headers. S7 read has 19 headers, 19 kind letters, 18 hints and 18
// attribute names.
void TstAccessList::schema_data()
{
    QTest::addColumn<AccessList>("list");
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("positionItems");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("headers");
    QTest::addColumn<QString>("hints");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QString>("limited"); // columns with a length limit of 15

    QTest::newRow("S7 read")
        << AccessList::S7Read << "S7_Protocol_Read" << 512 << 1500
        << "Enable PLC_Address PLC_Port PLC_Type Rack Slot Data_Type Data_Identifier DB_Number "
           "PLC_Area PLC_Add PLC_Bit PollTime Position Bit Swap SwapWord Mnemonic"
        << joined({1216, 1217, 1218, 1219, 1220, 1313, 1314, 1221, 1222, 1289, 1290, 1291, 1292,
                   1223, 1224, 1225, 1226, 1227, 1228})
        << joined({1244, 1245, 1246, 1247, 1317, 1318, 1248, 1249, 1297, 1298, 1299, 1300, 1250,
                   1251, 1252, 1253, 1254, 1255})
        << "TCTTFTTFFTFTFTFFCCT" << "";
    // S7 write adds OnChange and OnCMD to the S7 read columns. That gives 21 headers, 21 kind
    // letters and 20 hints.
    QTest::newRow("S7 write")
        << AccessList::S7Write << "S7_Protocol_Write" << 512 << 1500
        << "Enable PLC_Address PLC_Port PLC_Type Rack Slot Data_Type Data_Identifier DB_Number "
           "PLC_Area PLC_Add PLC_Bit PollTime OnChange OnCMD Position Bit Swap SwapWord Mnemonic"
        << joined({1229, 1230, 1231, 1232, 1233, 1315, 1316, 1234, 1235, 1293, 1294, 1295, 1296,
                   1236, 1237, 1238, 1239, 1240, 1241, 1242, 1243})
        << joined({1256, 1257, 1258, 1259, 1319, 1320, 1260, 1261, 1301, 1302, 1303, 1304, 1262,
                   1263, 1264, 1265, 1266, 1267, 1268, 1269})
        << "TCTTFTTFFTFTFTCCFFCCT" << "";
    // Counting column 0, the limited columns 2 and 11 are Community_Name and Description. The same
    // holds for SNMP write, where they are columns 2 and 7.
    QTest::newRow("SNMP read")
        << AccessList::SnmpRead << "SNMP_Trap_Read" << 256 << 1440
        << "Enable Community_Name Type On_Change On_Command On_Timer Time Position Bit NumBits "
           "Description IP_Address Conversion Mnemonic"
        << joined({2216, 2217, 2218, 2219, 2220, 2221, 2222, 2223, 2224, 2225, 2226, 2227, 2228,
                   2281, 2229})
        << joined({2239, 2240, 2241, 2242, 2243, 2244, 2245, 2246, 2247, 2248, 2249, 2250, 2283,
                   2251})
        << "TCEFCCCTFFTTTFT" << "2 11";
    QTest::newRow("SNMP write")
        << AccessList::SnmpWrite << "SNMP_Trap_Write" << 256 << 1440
        << "Enable Community_Name Type Position Bit NumBits Description Conversion Mnemonic"
        << joined({2230, 2231, 2232, 2233, 2234, 2235, 2236, 2237, 2282, 2238})
        << joined({2252, 2253, 2254, 2255, 2256, 2257, 2258, 2284, 2259})
        << "TCEFFFTTFT" << "2 7";
}

// The grid a dialog shows is built from the schema: a wrong index or kind
// here would put the wrong header, hint or editor on a column.
void TstAccessList::schema()
{
    QFETCH(AccessList, list);
    QFETCH(QString, element);
    QFETCH(int, rows);
    QFETCH(int, positionItems);
    QFETCH(QString, attributes);
    QFETCH(QString, headers);
    QFETCH(QString, hints);
    QFETCH(QString, kinds);
    QFETCH(QString, limited);

    // Checks the list, element name, attribute order and column kinds before the per-column
    // indexes.
    const AccessListSchema &s = accessSchema(list);
    QCOMPARE(s.list, list);
    QCOMPARE(s.elementName(), element);
    QCOMPARE(s.attributes().join(u' '), attributes);
    QCOMPARE(::kinds(s), kinds);

    // Headers are taken from every column and hints from column 1 on, matching the shorter
    // expected hint strings. A maxLength of 0 counts as no limit, and any other limit must be
    // exactly 15.
    QList<int> headerIndexes, hintIndexes, limitedColumns;
    for (int c = 0; c < s.columnCount; ++c) {
        headerIndexes.append(s.column(c).header);
        if (c > 0)
            hintIndexes.append(s.column(c).hint);
        if (s.column(c).maxLength != 0) {
            QCOMPARE(s.column(c).maxLength, 15);
            limitedColumns.append(c);
        }
    }
    QCOMPARE(joined(headerIndexes), headers);
    QCOMPARE(joined(hintIndexes), hints);
    QCOMPARE(joined(limitedColumns), limited);

    // Every attribute finds its own column back.
    for (int c = 1; c < s.columnCount; ++c)
        QCOMPARE(s.columnOf(s.attribute(c)), c);
    // An attribute the schema does not hold gives -1 rather than a column.
    QCOMPARE(s.columnOf(u"NoSuchAttribute"), -1);

    // The grid: capacity, header texts from the table, the opening state and
    // the Position items.
    TextTable texts;
    // buildDefault fills the table, so the header row is compared against the default texts.
    texts.buildDefault();
    const GridTable grid = makeAccessGrid(list, texts);
    // Row 0 holds the headers, so the last list row has index `rows`. S7 gives 513 grid rows with
    // list rows 1 to 512.
    QCOMPARE(grid.rowCount(), rows + 1);
    QCOMPARE(grid.columnCount(), s.columnCount);
    for (int c = 0; c < s.columnCount; ++c)
        QCOMPARE(grid.cell(0, c), texts.get(s.column(c).header));
    // Every row opens numbered in column 0 with Enable "Y" in column 1. For example, row 512 of an
    // S7 grid shows "512" and "Y".
    QCOMPARE(grid.cell(rows, 0), QString::number(rows));
    QCOMPARE(grid.cell(rows, 1), QStringLiteral("Y"));
    const int position = s.columnOf(u"Position");
    QCOMPARE(grid.column(position).items.size(), positionItems);
    // The Position items count up from "0": S7 offers 1500 items ending in "1499", SNMP 1440
    // ending in "1439".
    QCOMPARE(grid.column(position).items.last(), QString::number(positionItems - 1));
    const QStringList hintTexts = accessHeaderHints(list, texts);
    // There is one hint for each column but column 0, and the first hint text is the one column 1
    // names.
    QCOMPARE(hintTexts.size(), s.columnCount - 1);
    QCOMPARE(hintTexts.first(), texts.get(s.column(1).hint));
}

void TstAccessList::documentColumnOrder_data()
{
    QTest::addColumn<AccessList>("list");
    QTest::newRow("S7 read") << AccessList::S7Read;
    QTest::newRow("S7 write") << AccessList::S7Write;
    QTest::newRow("SNMP read") << AccessList::SnmpRead;
    QTest::newRow("SNMP write") << AccessList::SnmpWrite;
}

// Writing and reading a document both follow the schema: every attribute is
// written in column order and comes back into its own column.
void TstAccessList::documentColumnOrder()
{
    QFETCH(AccessList, list);
    const AccessListSchema &s = accessSchema(list);
    TextTable texts;
    texts.buildDefault();

    // Both grids of the document are built because the writers and readers take a read and a write
    // grid together. The grid under test is chosen by reference; the other stays in its opening
    // state.
    const bool s7 = isS7(list);
    GridTable read = makeAccessGrid(s7 ? AccessList::S7Read : AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(s7 ? AccessList::S7Write : AccessList::SnmpWrite, texts);
    GridTable &grid = (list == AccessList::S7Read || list == AccessList::SnmpRead) ? read : write;
    // Each cell gets its own value, "v1", "v2", and so on, so a value read back into another
    // column shows up in the comparison at the end.
    for (int c = 1; c < s.columnCount; ++c)
        grid.setCell(1, c, QStringLiteral("v%1").arg(c));
    grid.setCell(1, 1, QStringLiteral("Y")); // SNMP renumbers enabled rows on reading

    // The bytes come from the writer of the list's family: S7 writes S7_Protocol, SNMP writes
    // SNMP_Trap.
    const QByteArray bytes = s7 ? s7ProtocolBytes(read, write) : snmpTrapDocument(read, write);
    QXmlStreamReader xml(bytes);
    QStringList written;
    // Elements other than the family root are skipped whole, so that their rows are not searched.
    // The root is entered so its lists are visited. At the list under test, the next start element
    // is its first row, whose attributes are collected in the order written before the loop stops.
    while (xml.readNextStartElement()) {
        if (xml.name() == s.elementName()) {
            QVERIFY(xml.readNextStartElement());
            for (const QXmlStreamAttribute &a : xml.attributes())
                written.append(a.name().toString());
            break;
        }
        if (xml.name() != QLatin1String(s7 ? "S7_Protocol" : "SNMP_Trap"))
            xml.skipCurrentElement();
    }
    // The order is compared, not just the set: attributes written in another order fail here.
    QCOMPARE(written, s.attributes());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xml"));
    writeFileBytes(path, bytes);
    GridTable readBack = makeAccessGrid(s7 ? AccessList::S7Read : AccessList::SnmpRead, texts);
    GridTable writeBack = makeAccessGrid(s7 ? AccessList::S7Write : AccessList::SnmpWrite, texts);
    if (s7)
        readS7ProtocolFile(path, readBack, writeBack);
    else
        readSnmpTrapFile(path, readBack, writeBack);
    // The read-back grid is chosen by comparing addresses with `read`, so it is the counterpart of
    // the grid that was filled.
    const GridTable &back = &grid == &read ? readBack : writeBack;
    for (int c = 1; c < s.columnCount; ++c)
        QCOMPARE(back.cell(1, c), grid.cell(1, c));
}

QTEST_GUILESS_MAIN(TstAccessList)
// The two enabled rules side by side: an S7comm row is checked when its
// Enable, trimmed, is "Y", and sent to the device only for an exact "Y"; the
// SNMP lists use one rule for both. An absent Enable opens as "Y" but is
// never sent.
void TstAccessList::enabledRules_data()
{
    QTest::addColumn<AccessList>("list");
    QTest::addColumn<QString>("enable"); // null: no Enable attribute
    QTest::addColumn<bool>("checks");
    QTest::addColumn<bool>("device");
    // A default-constructed QString is null, which enabledRules turns into a row with no Enable
    // attribute. The "" rows are empty but not null and give Enable="".
    const QString absent;
    for (AccessList list : {AccessList::S7Read, AccessList::S7Write}) {
        const char *n = list == AccessList::S7Read ? "S7 read" : "S7 write";
        QTest::addRow("%s Y", n) << list << "Y" << true << true;
        // For S7, " Y " trims to "Y", so the row counts as checked, but it is not the exact "Y"
        // the device needs.
        QTest::addRow("%s blank Y", n) << list << " Y " << true << false;
        QTest::addRow("%s y", n) << list << "y" << false << false;
        QTest::addRow("%s N", n) << list << "N" << false << false;
        QTest::addRow("%s empty", n) << list << "" << false << false;
        QTest::addRow("%s absent", n) << list << absent << true << false;
    }
    for (AccessList list : {AccessList::SnmpRead, AccessList::SnmpWrite}) {
        const char *n = list == AccessList::SnmpRead ? "SNMP read" : "SNMP write";
        QTest::addRow("%s Y", n) << list << "Y" << true << true;
        QTest::addRow("%s y", n) << list << "y" << true << true;
        // A leading blank fails both SNMP rules, while lower case "y" passes both.
        QTest::addRow("%s blank Y", n) << list << " Y" << false << false;
        QTest::addRow("%s N", n) << list << "N" << false << false;
        QTest::addRow("%s absent", n) << list << absent << true << false;
    }
}

void TstAccessList::enabledRules()
{
    QFETCH(AccessList, list);
    QFETCH(QString, enable);
    QFETCH(bool, checks);
    QFETCH(bool, device);
    // Through a document, as every consumer reads it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const bool s7 = list == AccessList::S7Read || list == AccessList::S7Write;
    const bool read = list == AccessList::S7Read || list == AccessList::SnmpRead;
    // A null value writes no attribute. Otherwise, for example, "y" gives ` Enable="y"`.
    const QByteArray enableAttr = enable.isNull() ? QByteArray()
                                                  : " Enable=\"" + enable.toUtf8() + "\"";
    const QByteArray row = "<row" + enableAttr
                           + (s7 ? " PLC_Address=\"10.0.0.1\"" : " Community_Name=\"public\"")
                           + "/>";
    const QByteArray readList = s7 ? "S7_Protocol_Read" : "SNMP_Trap_Read";
    const QByteArray writeList = s7 ? "S7_Protocol_Write" : "SNMP_Trap_Write";
    const QString path = dir.filePath(QStringLiteral("doc.xml"));
    // Both list elements are always written, with the row in only one of them. For SNMP write this
    // gives `<r><SNMP_Trap_Read></SNMP_Trap_Read><SNMP_Trap_Write><row
    // .../></SNMP_Trap_Write></r>`.
    writeFileBytes(path, "<r><" + readList + ">" + (read ? row : QByteArray()) + "</" + readList
                             + "><" + writeList + ">" + (read ? QByteArray() : row) + "</"
                             + writeList + "></r>");
    const AccessDocument doc = readAccessDocument(
        path, s7 ? AccessDocumentKind::S7Protocol : AccessDocumentKind::SnmpTrap);
    const AccessListRows &rows = doc.rows(list);
    // The row is a record whatever its Enable holds. Only the device rule decides whether it also
    // appears among the device records.
    QCOMPARE(rows.records().size(), 1);
    QCOMPARE(rows.enabledForChecks(0), checks);
    QCOMPARE(rows.enabledForDevice(0), device);
    QCOMPARE(rows.deviceRecords().size(), device ? 1 : 0);
}

// One table per enumerated column: the drop-down items, the device codes
// with their fallback and the S7comm data-type sizes come from it.
void TstAccessList::valueTables_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    // The set is passed as an int because it is a data column. A bits value of -1 means either
    // that the set is not DataType or that the text has no data-type size.
    QTest::addColumn<int>("bits"); // -1: not a data type
    const int dt = int(ItemSet::DataType);
    QTest::newRow("Bit") << dt << "Bit" << 1 << 1;
    QTest::newRow("Char") << dt << "Char" << 3 << 8;
    QTest::newRow("Int") << dt << "Int" << 5 << 16;
    QTest::newRow("Real") << dt << "Real" << 8 << 32;
    // Data-type texts match only in their own case: "real" falls back to code 1, the same code as
    // "Bit", and has no size.
    QTest::newRow("data type in lower case: fallback") << dt << "real" << 1 << -1;
    QTest::newRow("S7 1500") << int(ItemSet::PlcType) << "S71500" << 40 << -1;
    QTest::newRow("unknown PLC: fallback") << int(ItemSet::PlcType) << "S7-1500" << 0 << -1;
    QTest::newRow("Flags area") << int(ItemSet::PlcArea) << "Flags (M) (Merker)" << 0x83 << -1;
    QTest::newRow("SFB") << int(ItemSet::DataIdentifier) << "SFB" << 15 << -1;
    // For Conversion, the blanks at both ends and the lower case are accepted, giving code 5.
    QTest::newRow("conversion loose") << int(ItemSet::Conversion) << " float / 100 " << 5 << -1;
}

void TstAccessList::valueTables()
{
    QFETCH(int, items);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(int, bits);
    const ItemSet set = ItemSet(items);
    QCOMPARE(int(accessValueCode(set, text)), code);
    if (set == ItemSet::DataType)
        QCOMPARE(s7DataTypeBits(text).value_or(-1), bits);
    // Every table text is a drop-down item of its column and names its code.
    const QStringList texts = accessValueTexts(set);
    // Only texts the table holds are looked up by code, so fallback rows such as "real" or
    // "S7-1500" skip the reverse lookup.
    if (texts.contains(text))
        QCOMPARE(accessValueName(set, quint8(code)), text);
    QCOMPARE(columnItems(set, 0), texts);
}

#include "tst_accesslist.moc"
