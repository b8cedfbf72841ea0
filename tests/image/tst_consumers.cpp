/*
 * Checks that the data map, the image compiler and the MIB reader agree on the same access-list
 * documents. Each configuration is either a fixture folder copied from the test data or random
 * documents written from a seed. compile() turns it into bank1 and bank2, decoded to JSON. Each
 * consumer's view is reduced to comparable strings: "position:bits:startbit" spans for placement,
 * and "description int|string" for MIB objects. documentShapes instead writes hand-made XML and
 * compares three outcomes: the map's warnings, the compiler's result or error, and the first check
 * message. The data functions share addConfigurations, and the test functions read its row through
 * prepareRowConfiguration.
 */
#include "TestFiles.h"

#include "base/BrevantError.h"
#include "grid/AccessListModel.h"
#include "grid/AccessValues.h"
#include "image/DataMap.h"
#include "image/ImageDump.h"
#include "image/USaveBincc.h"
#include "lang/TextTable.h"
#include "project/ProjectStore.h"
#include "s7/S7Check.h"
#include "snmp/SnmpCheck.h"
#include "snmp/USNMP_MIB.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// The consumers of the access-list documents must tell the same story about
// one file: the data map places exactly the entries the compiler writes into
// bank2.bin, and the MIB describes exactly the SNMP entries of the image, in
// order. Each test reads the documents through its consumer's own public
// entry point, so a consumer that reads a list its own way fails here.

namespace {

// The value is HTML-escaped, so quotes, '<' and '&' in a value cannot break the element. The
// leading space lets attributes be appended one after another.
QString attr(const char *name, const QString &value)
{
    QString v = value.toHtmlEscaped();
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), v);
}

// A row element from name/value pairs; a null value leaves the attribute out.
QString rowElement(const QList<std::pair<const char *, QString>> &attrs)
{
    QString out = QStringLiteral("<row");
    for (const auto &[name, value] : attrs)
        if (!value.isNull())
            out += attr(name, value);
    return out + QStringLiteral("/>");
}

// Picks uniformly; items must not be empty, since at() needs a valid index.
QString pick(QRandomGenerator &rng, const QStringList &items)
{
    return items.at(int(rng.bounded(quint32(items.size()))));
}

// Enable texts as people leave them in files: mostly "Y", sometimes a
// lower-case or blank-padded one, or none at all (null).
QString enableText(QRandomGenerator &rng)
{
    // With r in 0..99, the split is 70% "Y", 12% "N", 6% " Y", 6% "y" and 6% null. A null value
    // makes rowElement leave Enable out, which is the "no Enable attribute" shape seen in
    // documentShapes.
    const quint32 r = rng.bounded(100u);
    if (r < 70)
        return QStringLiteral("Y");
    if (r < 82)
        return QStringLiteral("N");
    if (r < 88)
        return QStringLiteral(" Y");
    if (r < 94)
        return QStringLiteral("y");
    return QString();
}

// The attributes come in a fixed order; write rows add OnChange and OnCMD. bounded(a, b) draws
// from a to b-1, so the addresses are 10.0.0-2.1-8, Position runs 0..1495 and Bit 0..7. Mnemonic
// m<n> uses the 1-based row index.
QString s7Row(QRandomGenerator &rng, bool write, int n, bool keyless)
{
    QList<std::pair<const char *, QString>> a;
    a.append({"Enable", enableText(rng)});
    // A keyless row gets no usable PLC address, which is the key whose absence the documentShapes
    // cases show the editor stops at.
    a.append({"PLC_Address",
              keyless ? QString() + QStringLiteral(" ")
                      : QStringLiteral("10.0.%1.%2").arg(rng.bounded(3u)).arg(rng.bounded(1u, 9u))});
    a.append({"PLC_Port", QStringLiteral("102")});
    a.append({"PLC_Type", pick(rng, accessValueTexts(ItemSet::PlcType))});
    a.append({"Rack", rng.bounded(4u) == 0 ? QString() : QStringLiteral("0")});
    a.append({"Slot", QString::number(rng.bounded(4u))});
    a.append({"Data_Type", pick(rng, accessValueTexts(ItemSet::DataType))});
    a.append({"Data_Identifier", pick(rng, accessValueTexts(ItemSet::DataIdentifier))});
    a.append({"DB_Number", QString::number(rng.bounded(100u))});
    a.append({"PLC_Area", pick(rng, accessValueTexts(ItemSet::PlcArea))});
    a.append({"PLC_Add", QString::number(rng.bounded(200u))});
    a.append({"PLC_Bit", QString::number(rng.bounded(8u))});
    a.append({"PollTime", QString::number(rng.bounded(1u, 5000u))});
    if (write) {
        a.append({"OnChange", pick(rng, {"Y", "N", ""})});
        a.append({"OnCMD", pick(rng, {"Y", "N", ""})});
    }
    a.append({"Position", QString::number(rng.bounded(1496u))});
    a.append({"Bit", QString::number(rng.bounded(8u))});
    a.append({"Swap", pick(rng, {"Y", "N", ""})});
    a.append({"SwapWord", pick(rng, {"Y", "N", ""})});
    a.append({"Mnemonic", QStringLiteral("m%1").arg(n)});
    return rowElement(a);
}

// isInt decides both the Type text, an Int spelled in varying case or "String", and the NumBits
// range: 1..32 for Int and 1..8 otherwise. Only read rows get the On_* flags, Time and IP_Address.
// The Description r<n> or w<n> is what the MIB comparison matches.
QString snmpRow(QRandomGenerator &rng, bool write, int n, bool keyless)
{
    const bool isInt = rng.bounded(2u) == 0;
    QList<std::pair<const char *, QString>> a;
    a.append({"Enable", enableText(rng)});
    // In SNMP rows the community name is the key, so a keyless row gets no usable one.
    a.append({"Community_Name", keyless ? QString() + QStringLiteral("") : pick(rng, {"public", "Harbor"})});
    a.append({"Type", isInt ? pick(rng, {"Int", "INT", "int"}) : QStringLiteral("String")});
    if (!write) {
        a.append({"On_Change", pick(rng, {"Y", "N", "y"})});
        a.append({"On_Command", pick(rng, {"Y", "N"})});
        a.append({"On_Timer", pick(rng, {"Y", "N"})});
        a.append({"Time", QString::number(rng.bounded(100u))});
    }
    a.append({"Position", QString::number(rng.bounded(1430u))});
    a.append({"Bit", QString::number(rng.bounded(8u))});
    a.append({"NumBits", QString::number(isInt ? rng.bounded(1u, 33u) : rng.bounded(1u, 9u))});
    a.append({"Description", QStringLiteral("%1%2").arg(write ? "w" : "r").arg(n)});
    if (!write)
        a.append({"IP_Address", QStringLiteral("10.1.1.%1").arg(rng.bounded(1u, 250u))});
    a.append({"Conversion", pick(rng, accessValueTexts(ItemSet::Conversion))});
    a.append({"Mnemonic", QStringLiteral("x%1").arg(n)});
    return rowElement(a);
}

// One list element of n generated rows; now and then a row without a key in
// the middle (hand-edited files hold such rows).
QString listElement(QRandomGenerator &rng, const char *name, bool s7, bool write)
{
    // Between 0 and 23 rows, so empty lists are generated too.
    const int n = int(rng.bounded(0u, 24u));
    // One list in six that holds more than two rows gets one keyless row, at a random index in
    // 0..n-1; -1 means no keyless row.
    const int keyless = rng.bounded(6u) == 0 && n > 2 ? int(rng.bounded(quint32(n))) : -1;
    QString out = QStringLiteral("<%1>").arg(QLatin1String(name));
    for (int i = 0; i < n; ++i)
        out += s7 ? s7Row(rng, write, i + 1, i == keyless) : snmpRow(rng, write, i + 1, i == keyless);
    return out + QStringLiteral("</%1>").arg(QLatin1String(name));
}

// The generator is seeded, so a seed always writes the same files. Draws happen in order S7 read,
// S7 write, SNMP read, SNMP write, so changing any row generator changes every later list for all
// seeds. The files go to the paths ProjectStore gives for dir, which is where every consumer reads
// them.
void writeGenerated(const QString &dir, quint32 seed)
{
    QRandomGenerator rng(seed);
    const ProjectStore::DocumentPaths p = ProjectStore::documentPaths(dir);
    writeFileBytes(p.S7ProtocolFile,
                   (QStringLiteral("<S7_Protocol>") + listElement(rng, "S7_Protocol_Read", true, false)
                    + listElement(rng, "S7_Protocol_Write", true, true)
                    + QStringLiteral("</S7_Protocol><!--SW_VERSION = 1.003-->\n"))
                       .toUtf8());
    writeFileBytes(p.SnmpTrapFile,
                   (QStringLiteral("<SNMP_Trap>") + listElement(rng, "SNMP_Trap_Read", false, false)
                    + listElement(rng, "SNMP_Trap_Write", false, true)
                    + QStringLiteral("</SNMP_Trap><!--SW_VERSION = 1.000-->"))
                       .toUtf8());
}

// Only plain files of the fixture folder are copied, byte for byte, with their names kept.
void copyFixture(const QString &fixture, const QString &dir)
{
    const QDir from(QStringLiteral(BREVANT_TEST_DATA "/") + fixture);
    for (const QString &name : from.entryList(QDir::Files))
        writeFileBytes(QDir(dir).filePath(name), readFileBytes(from.filePath(name)));
}

// "position:bits:startbit" of each value of the list in the data map.
QStringList mapSpans(const DataMap &map, AccessList list)
{
    QStringList out;
    for (const DataMapValue &v : map.values())
        if (v.list == list)
            out << QStringLiteral("%1:%2:%3").arg(v.firstBit / 8).arg(v.bitCount).arg(v.firstBit % 8);
    return out;
}

// Takes the first count entries, or all of them if the table holds fewer, so unused slots after
// the counted ones are dropped.
QJsonArray imageEntries(const QJsonObject &image, const char *table, int count)
{
    const QJsonArray all = image.value(QLatin1String(table)).toObject().value(u"entries").toArray();
    QJsonArray out;
    for (int i = 0; i < count && i < all.size(); ++i)
        out.append(all.at(i));
    return out;
}

// A missing or non-numeric field reads as 0.
int field(const QJsonObject &o, const char *name)
{
    return o.value(QLatin1String(name)).toInt();
}

// The width comes from the entry's data type name. An unknown type gives -1, which no map span can
// match. The start bit is used only for single-bit types and 0 otherwise, matching firstBit % 8
// for byte-aligned values; for example, a Word at Position 4 gives "4:16:0".
QStringList s7ImageSpans(const QJsonArray &entries)
{
    QStringList out;
    for (const QJsonValue &v : entries) {
        const QJsonObject e = v.toObject();
        const QString type = e.value(u"Data_Type").toObject().value(u"name").toString();
        const int bits = s7DataTypeBits(type).value_or(-1);
        out << QStringLiteral("%1:%2:%3").arg(field(e, "Position")).arg(bits).arg(bits == 1 ? field(e, "Bit") : 0);
    }
    return out;
}

bool isIntEntry(const QJsonObject &e)
{
    // An entry without Flags or without Int counts as a string entry.
    return e.value(u"Flags").toObject().value(u"Int").toBool();
}

// Strings are placed from bit 0 of their position; only Int entries take their Bit field as the
// start bit.
QStringList snmpImageSpans(const QJsonArray &entries)
{
    QStringList out;
    for (const QJsonValue &v : entries) {
        const QJsonObject e = v.toObject();
        const bool isInt = isIntEntry(e);
        out << QStringLiteral("%1:%2:%3")
                   .arg(field(e, "Position"))
                   .arg(field(e, "NumBits"))
                   .arg(isInt ? field(e, "Bit") : 0);
    }
    return out;
}

// The type is folded into each string, so the comparison checks order, description and
// integer-or-string together.
QStringList mibObjects(const QList<MibObject> &objects)
{
    QStringList out;
    for (const MibObject &o : objects)
        out << o.description + (o.isInteger ? QStringLiteral(" int") : QStringLiteral(" string"));
    return out;
}

QStringList imageObjects(const QJsonArray &entries)
{
    QStringList out;
    for (const QJsonValue &v : entries) {
        const QJsonObject e = v.toObject();
        out << e.value(u"Description").toString()
                   + (isIntEntry(e) ? QStringLiteral(" int") : QStringLiteral(" string"));
    }
    return out;
}

int field(const QJsonObject &o, const char *name);
QJsonArray imageEntries(const QJsonObject &image, const char *table, int count);

// block holds the decoded bank1, whose counts say how many table entries are used; access holds
// the decoded bank2 with the tables.
struct Compiled
{
    QJsonObject block;
    QJsonObject access;
    // The used entries of a table of bank2.bin, as many as bank1.bin counts.
    QJsonArray entries(const char *table, const char *count) const
    {
        return imageEntries(access, table, field(block, count));
    }
};

// CompileImages may throw BrevantError, which documentShapes catches to read the error text.
Compiled compile(const QString &dir)
{
    const ProjectStore::DocumentPaths p = ProjectStore::documentPaths(dir);
    ImageCompiler compiler;
    const BankImages images = compiler.CompileImages(p.ParGenFile, p.S7ProtocolFile, p.SnmpTrapFile);
    return {decodeParameterImage(images.bank1, DumpSecrets::Shown),
            decodeAccessImage(images.bank2, DumpSecrets::Shown)};
}

// The fixtures, and generated configurations with hand-edited shapes.
void addConfigurations()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<quint32>("seed");
    for (const char *f : {"image/full", "map/plant", "snmp/two_objects"})
        QTest::newRow(f) << QString::fromLatin1(f) << 0u;
    for (quint32 seed = 1; seed <= 60; ++seed)
        QTest::addRow("generated %u", seed) << QString() << seed;
}

// Writes the configuration of the current test row (a fixture, or a
// generated one from its seed) into dir and compiles it.
Compiled prepareRowConfiguration(const QString &dir)
{
    QFETCH(QString, fixture);
    QFETCH(quint32, seed);
    if (fixture.isEmpty())
        writeGenerated(dir, seed);
    else
        copyFixture(fixture, dir);
    return compile(dir);
}

} // namespace

class TestConsumers : public QObject
{
    Q_OBJECT

private slots:
    void mapPlacesTheCompiledEntries_data() { addConfigurations(); }
    void mapPlacesTheCompiledEntries();
    void mibDescribesTheCompiledEntries_data() { addConfigurations(); }
    void mibDescribesTheCompiledEntries();
    void documentShapes_data();
    void documentShapes();
};

// (a) The data map's values, list by list and in order, are the compiled
// entries with the same positions and sizes.
void TestConsumers::mapPlacesTheCompiledEntries()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Compiled c = prepareRowConfiguration(dir.path());
    const DataMap map = DataMap::fromFolder(dir.path());
    QCOMPARE(mapSpans(map, AccessList::S7Read) + mapSpans(map, AccessList::S7Write),
             s7ImageSpans(c.entries("S7AccessTable", "S7EntryCount")));
    QCOMPARE(mapSpans(map, AccessList::SnmpRead),
             snmpImageSpans(c.entries("SnmpReadTable", "SnmpReadCount")));
    QCOMPARE(mapSpans(map, AccessList::SnmpWrite),
             snmpImageSpans(c.entries("SnmpWriteTable", "SnmpWriteCount")));
}

// (b) The MIB's objects are the SNMP entries of the image, in order.
void TestConsumers::mibDescribesTheCompiledEntries()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Compiled c = prepareRowConfiguration(dir.path());
    const MibObjectLists objects
        = readMibObjects(ProjectStore::documentPaths(dir.path()).SnmpTrapFile);
    QCOMPARE(mibObjects(objects.read), imageObjects(c.entries("SnmpReadTable", "SnmpReadCount")));
    QCOMPARE(mibObjects(objects.write),
             imageObjects(c.entries("SnmpWriteTable", "SnmpWriteCount")));
}

// Files where an editor and the device would read different rows: the data
// map names the difference, the compiler and the checks agree with it.
void TestConsumers::documentShapes_data()
{
    QTest::addColumn<QByteArray>("s7");
    QTest::addColumn<QByteArray>("snmp");
    QTest::addColumn<QStringList>("warnings");   // the map's row warnings
    QTest::addColumn<QString>("compiled");       // "S7 n, read n, write n" or the error's end
    QTest::addColumn<QString>("check");          // the first check message, or empty

    // Only Position holds the quoted text "4", so the replace below moves just row 3, to byte 8,
    // clear of row 1.
    const QByteArray s7Row = R"x(PLC_Address="10.0.0.1" PLC_Port="102" PLC_Type="S71500" Rack="0" Slot="1" Data_Type="Word" Data_Identifier="DB" DB_Number="1" PLC_Area="Direct peripheral access (P)" PLC_Add="0" PLC_Bit="0" PollTime="100" Position="4" Bit="0" Swap="" SwapWord="" Mnemonic="speed")x";
    const auto s7Doc = [&](const QByteArray &readRows) {
        return "<S7_Protocol><S7_Protocol_Read>" + readRows
               + "</S7_Protocol_Read><S7_Protocol_Write/></S7_Protocol>";
    };
    const QByteArray snmpRow = R"x(Community_Name="public" Type="Int" On_Change="N" On_Command="N" On_Timer="N" Time="0" Position="4" Bit="0" NumBits="16" Description="speed" IP_Address="10.0.0.9" Conversion="None" Mnemonic="")x";
    const auto snmpDoc = [&](const QByteArray &readRows) {
        return "<SNMP_Trap><SNMP_Trap_Read>" + readRows + "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>";
    };

    QTest::newRow("valid: both agree")
        << s7Doc("<row Enable=\"Y\" " + s7Row + "/>") << snmpDoc("<row Enable=\"Y\" " + snmpRow + "/>")
        << QStringList() << QStringLiteral("S7 1, read 1, write 0") << QString();
    QTest::newRow("S7 Enable \" Y\": checked, not sent")
        << s7Doc("<row Enable=\" Y\" " + s7Row + "/>") << snmpDoc("<row Enable=\"Y\" " + snmpRow + "/>")
        << QStringList({"S7comm Read row 1 (speed) is enabled for the check but not sent to the "
                        "device: Enable holds \" Y\"",
                        "SNMP Read row 1 (speed) reads bits that no row fills in the input array, "
                        "bytes 4-5"})
        << QStringLiteral("S7 0, read 1, write 0") << QString();
    QTest::newRow("S7 row without Enable: opened as enabled, not sent")
        << s7Doc("<row " + s7Row + "/>") << snmpDoc(QByteArray())
        << QStringList({"S7comm Read row 1 (speed) is enabled for the check but not sent to the "
                        "device: the row has no Enable attribute"})
        << QStringLiteral("S7 0, read 0, write 0") << QString();
    QTest::newRow("SNMP lower-case y: sent and checked alike")
        << s7Doc("<row Enable=\"Y\" " + s7Row + "/>") << snmpDoc("<row Enable=\"y\" " + snmpRow + "/>")
        << QStringList() << QStringLiteral("S7 1, read 1, write 0") << QString();
    QTest::newRow("an element that is not a row: named, never compiled")
        << s7Doc(QByteArray()) << snmpDoc("<item Enable=\"Y\" " + snmpRow + "/>")
        << QStringList({"SNMP Read holds an element <item> at line 1 that is not a row: the "
                        "editor and the compiler refuse the file until it is removed"})
        << QStringLiteral("the list \"SNMP_Trap_Read\" holds an element <item>; only <row> "
                          "elements are list rows")
        << QStringLiteral("SNMP_Trap.xml, line 1: the list SNMP_Trap_Read holds an element "
                          "<item> that is not a row");
    // Rows 1 and 3 are enabled and compiled, giving "S7 2". The check stops at row 2 because its
    // PLC address was emptied by the replace.
    QTest::newRow("rows after a row without key: compiled, refused by the check")
        << s7Doc("<row Enable=\"Y\" " + s7Row + "/><row Enable=\"N\" " + QByteArray(s7Row).replace("10.0.0.1", "")
                 + "/><row Enable=\"Y\" " + QByteArray(s7Row).replace("\"4\"", "\"8\"") + "/>")
        << snmpDoc(QByteArray())
        << QStringList({"S7comm Read row 2 (speed) has no PLC Address: the editor checks and "
                        "saves the list only up to there, but the device gets the enabled rows "
                        "up to row 3 unchecked"})
        << QStringLiteral("S7 2, read 0, write 0")
        << QStringLiteral("Row 2 has no PLC Address: row 3 after it would not be saved. Fill or "
                          "delete row 2.");
    QTest::newRow("disabled rows after a row without key: not sent, lost on saving")
        << s7Doc("<row Enable=\"Y\" " + s7Row + "/><row Enable=\"N\" " + QByteArray(s7Row).replace("10.0.0.1", "")
                 + "/><row Enable=\"N\" " + s7Row + "/>")
        << snmpDoc(QByteArray())
        << QStringList({"S7comm Read row 2 (speed) has no PLC Address: row 3 after it would "
                        "not be saved"})
        << QStringLiteral("S7 1, read 0, write 0")
        << QStringLiteral("Row 2 has no PLC Address: row 3 after it would not be saved. Fill or "
                          "delete row 2.");
}

// Map warnings, compiler result and check message are each compared separately, so one case shows
// where the consumers differ.
void TestConsumers::documentShapes()
{
    QFETCH(QByteArray, s7);
    QFETCH(QByteArray, snmp);
    QFETCH(QStringList, warnings);
    QFETCH(QString, compiled);
    QFETCH(QString, check);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ProjectStore::DocumentPaths p = ProjectStore::documentPaths(dir.path());
    writeFileBytes(p.S7ProtocolFile, s7);
    writeFileBytes(p.SnmpTrapFile, snmp);
    // A default TextTable serves as the message source for both the map warnings and the checks.
    const TextTable texts;

    const DataMap map = DataMap::fromFolder(dir.path());
    QStringList lines;
    for (const DataMapWarning &w : map.warnings())
        lines << map.describeWarning(w, texts);
    QCOMPARE(lines, warnings);

    QString result;
    try {
        const Compiled c = compile(dir.path());
        result = QStringLiteral("S7 %1, read %2, write %3")
                     .arg(field(c.block, "S7EntryCount"))
                     .arg(field(c.block, "SnmpReadCount"))
                     .arg(field(c.block, "SnmpWriteCount"));
    } catch (const BrevantError &e) {
        result = e.text();
    }
    // endsWith lets an expected error omit the leading part of the compiler's message; a success
    // text matches in full.
    QVERIFY2(result.endsWith(compiled), qPrintable(result));

    QString message;
    try {
        // The SNMP document is checked only when the S7 check finds nothing, so message holds the
        // first message of the two. Either check may throw BrevantError, whose text is then
        // compared instead.
        message = checkS7ProtocolFile(p.S7ProtocolFile, texts);
        if (message.isEmpty())
            message = checkSnmpTrapFile(p.SnmpTrapFile, texts);
    } catch (const BrevantError &e) {
        message = e.text();
    }
    QVERIFY2(check.isEmpty() ? message.isEmpty() : message.endsWith(check), qPrintable(message));
}

// Runs with a core application and no GUI, since only files, the compiler and the checks are used.
QTEST_GUILESS_MAIN(TestConsumers)
#include "tst_consumers.moc"
