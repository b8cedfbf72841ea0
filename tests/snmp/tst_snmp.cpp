/*
 * Tests the SNMP trap editor's logic on GridTable grids built by makeAccessGrid. The areas covered
 * are column definitions and header texts, reading and writing the SNMP_Trap.xml document, the
 * checks Controllo_dati runs before a save, index numbering, and building the GATEWAY MIB module.
 * Each test builds fresh read and write grids from a TextTable, fills rows with setReadRow and
 * setWriteRow, and then calls the code under test. document writes minimal trap documents in the
 * writer's own single-line form. Errors arrive as BrevantError exceptions, while validation faults
 * come back as a value holding message, list, row, column and text index. MIB tests compare
 * against fixture modules in kData and drive Create_SNMP_MIB through ScriptedPrompts, which holds
 * queued answers and records every prompt.
 */
#include "MibFixtures.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "base/BrevantError.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"
#include "snmp/SnmpAccessList.h"
#include "snmp/SnmpCheck.h"
#include "snmp/USNMP_MIB.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Edits = QList<QPair<int, QString>>;
// Registered so that data rows can carry lists of (column, new cell text) pairs through QFETCH.
Q_DECLARE_METATYPE(Edits)

namespace {

// Folder of the trap documents and expected MIB modules used below.
const QString kData = QStringLiteral(BREVANT_TEST_DATA "/snmp");

// A document with the given row elements in each list.
QByteArray document(const QByteArray &readRows, const QByteArray &writeRows)
{
    // The whole document is on one line with no XML declaration, and it ends with the version
    // comment that writeFormat expects from snmpTrapDocument.
    return "<SNMP_Trap><SNMP_Trap_Read>" + readRows + "</SNMP_Trap_Read><SNMP_Trap_Write>"
        + writeRows + "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.000-->";
}

// A count of 0 gives an empty array, that is a list element with no rows.
QByteArray repeated(const QByteArray &row, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += row;
    return out;
}

// The expected module of a fixture in this test's data folder.
QByteArray expectedMib(const QString &fixture)
{
    return expectedMibFromFixture(kData + QLatin1Char('/') + fixture);
}

// Fills columns 1 to 14 with a row that passes every read rule. Column 0, the index, is left to
// the grid. Time may stay empty because On Timer is "N".
void setReadRow(GridTable &g, int r, const QString &description)
{
    const QStringList cells = {QStringLiteral("Y"),      QStringLiteral("Harbor"),
                               QStringLiteral("Int"),    QStringLiteral("N"),
                               QStringLiteral("N"),      QStringLiteral("N"),
                               QString(),                QStringLiteral("0"),
                               QStringLiteral("0"),      QStringLiteral("16"),
                               description,              QStringLiteral("192.168.2.10"),
                               QStringLiteral("None"),   QString()};
    // Cell c takes cells[c - 1]: Enable is column 1 and Mnemonic is column 14.
    for (int c = 1; c <= cells.size(); ++c)
        g.setCell(r, c, cells.at(c - 1));
}

void setWriteRow(GridTable &g, int r, const QString &description)
{
    // Nine write cells in column order: Enable, Community Name, Type, Position 100, Start Bit 0,
    // 32 bits, Description, Conversion and Mnemonic. The row passes every write rule.
    const QStringList cells = {QStringLiteral("Y"),   QStringLiteral("Meadows"),
                               QStringLiteral("Int"), QStringLiteral("100"),
                               QStringLiteral("0"),   QStringLiteral("32"),
                               description,           QStringLiteral("Float"),
                               QString()};
    for (int c = 1; c <= cells.size(); ++c)
        g.setCell(r, c, cells.at(c - 1));
}

// Attribute names of the first row element of a list, in document order.
QStringList firstRowAttributes(const QByteArray &doc, const QByteArray &list)
{
    // The row is found only when it directly follows the list's opening tag, so a list with no
    // rows gives an empty list.
    const qsizetype start = doc.indexOf("<" + list + "><row ");
    if (start < 0)
        return {};
    // Rows are written as self-closing elements, so the row's text ends at the first "/>".
    const qsizetype end = doc.indexOf("/>", start);
    const QString row = QString::fromUtf8(doc.mid(start, end - start));
    QStringList names;
    // An attribute name is letters and underscores after whitespace, followed by =". Values are
    // not inspected.
    static const QRegularExpression attr(QStringLiteral("\\s([A-Za-z_]+)=\""));
    for (auto it = attr.globalMatch(row); it.hasNext();)
        names.append(it.next().captured(1));
    return names;
}

} // namespace

// Slots are grouped as grid definitions, reading, writing, validation, and MIB generation.
class TestSnmp : public QObject
{
    Q_OBJECT

private slots:
    void gridDefinitions();
    void gridTextsFollowTheTable();
    void gridTextIndexes();

    void readAppliesDefaultsVerbatim();
    void readMissingFileGivesEmptyLists();
    void readErrors_data();
    void readErrors();
    void rowLimit_data();
    void rowLimit();

    void roundTrip();
    void writeFormat();
    void writeFailureKeepsFile();
    void writeRefusesCharactersXmlCannotHold_data();
    void writeRefusesCharactersXmlCannotHold();

    void checkCommNameDesc_data();
    void checkCommNameDesc();
    void validation_data();
    void validation();
    void ruleOrder_data();
    void ruleOrder();
    void descriptionUniqueness_data();
    void descriptionUniqueness();
    void nameLengthLimit_data();
    void nameLengthLimit();
    void indexRowBuild();
    void checkFile();

    void mibEmptyLists_data();
    void mibEmptyLists();
    void mibTwoObjectsExample();
    void mibWriteObjectsAndNumbering();
    void mibEncoding_data();
    void mibEncoding();
    void mibReadErrorsWriteNothing_data();
    void mibReadErrorsWriteNothing();
    void mibPromptFlow();
};

void TestSnmp::gridDefinitions()
{
    const TextTable texts;
    const GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    const GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    // 257 rows: row 0 holds the headers and rows 1 to 256 hold entries, which is the same 256 that
    // rowLimit enforces.
    QCOMPARE(read.rowCount(), 257);
    QCOMPARE(write.rowCount(), 257);

    // Column 0, "N", is the index column filled by Index_Row_Build. The read grid has 15 columns
    // and the write grid 10.
    const QStringList readHeaders = {
        "N", "Enable", "Community Name", "Type", "On Change", "On CMD", "On Timer", "Time (ms)",
        "Position", "Start Bit", "Num Bits/Bytes", "Description", "IP Address", "Conversion",
        "Mnemonic"};
    const QStringList writeHeaders = {"N", "Enable", "Community Name", "Type", "Position",
                                      "Start Bit", "Num Bits/Bytes", "Description",
                                      "Conversion", "Mnemonic"};
    QCOMPARE(read.columnCount(), readHeaders.size());
    QCOMPARE(write.columnCount(), writeHeaders.size());
    for (int c = 0; c < readHeaders.size(); ++c)
        QCOMPARE(read.cell(0, c), readHeaders.at(c));
    for (int c = 0; c < writeHeaders.size(); ++c)
        QCOMPARE(write.cell(0, c), writeHeaders.at(c));

    using K = GridTable::Kind;
    // Kinds start at column 1, so entry c - 1 belongs to column c, and the index column's kind is
    // not checked.
    const QList<K> readKinds = {K::CheckBox, K::EditableList, K::FixedList, K::CheckBox,
                                K::CheckBox, K::CheckBox,     K::Text,      K::FixedList,
                                K::FixedList, K::Text,        K::Text,      K::Text,
                                K::FixedList, K::Text};
    const QList<K> writeKinds = {K::CheckBox, K::EditableList, K::FixedList, K::FixedList,
                                 K::FixedList, K::Text,        K::Text,      K::FixedList,
                                 K::Text};
    for (int c = 1; c < read.columnCount(); ++c)
        QVERIFY2(read.column(c).kind == readKinds.at(c - 1), qPrintable(QString::number(c)));
    for (int c = 1; c < write.columnCount(); ++c)
        QVERIFY2(write.column(c).kind == writeKinds.at(c - 1), qPrintable(QString::number(c)));

    const QStringList conversions = {"None", "Float", "Float * 10", "Float * 100",
                                     "Float / 10", "Float / 100"};
    for (const GridTable *g : {&read, &write}) {
        const bool isRead = g == &read;
        // Position is column 8 in the read grid and column 4 in the write grid, and Start Bit
        // always comes right after it.
        const int position = isRead ? 8 : 4;
        QCOMPARE(g->column(2).items, QStringList({"Harbor", "Meadows"}));
        QCOMPARE(g->column(2).maxLength, 15);
        QCOMPARE(g->column(3).items, QStringList({"Int", "String"}));
        const QStringList positions = g->column(position).items;
        // 1440 positions, "0" to "1439", as text.
        QCOMPARE(positions.size(), 1440);
        QCOMPARE(positions.first(), QStringLiteral("0"));
        QCOMPARE(positions.last(), QStringLiteral("1439"));
        QCOMPARE(g->column(position + 1).items,
                 QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));
        // Description is column 11 for read and 7 for write. Like Community Name, it is held to 15
        // characters by the cell editor.
        QCOMPARE(g->column(isRead ? 11 : 7).maxLength, 15);
        QCOMPARE(g->column(isRead ? 13 : 8).items, conversions);
        // Opening state: every row enabled and numbered, nothing else.
        for (int r : {1, 128, 256}) {
            QCOMPARE(g->cell(r, 0), QString::number(r));
            QCOMPARE(g->cell(r, 1), QStringLiteral("Y"));
            for (int c = 2; c < g->columnCount(); ++c)
                QVERIFY(g->cell(r, c).isEmpty());
        }
    }

    const QStringList readHints = accessHeaderHints(AccessList::SnmpRead, texts);
    const QStringList writeHints = accessHeaderHints(AccessList::SnmpWrite, texts);
    // One hint per column except the index: hint i belongs to column i + 1, so read hint 8 is for
    // Start Bit in column 9.
    QCOMPARE(readHints.size(), 14);
    QCOMPARE(writeHints.size(), 9);
    QCOMPARE(readHints.at(0), QStringLiteral("Enable/Disable the Row with the SNMP Trap Request"));
    QCOMPARE(readHints.at(8), QStringLiteral("Insert the Start Bit of Array where to Read the data"));
    QCOMPARE(readHints.at(12), QStringLiteral("Select the Data Conversion from Float to Int"));
    QCOMPARE(readHints.at(13), QStringLiteral("Insert a Description of SNMP Trap"));
    QCOMPARE(writeHints.at(4), QStringLiteral("Insert the Start Bit of Array where to Write the data"));
    QCOMPARE(writeHints.at(7), QStringLiteral("Select the Data Conversion from Int to Float"));
    QCOMPARE(writeHints.at(8), QStringLiteral("Insert a Description of SNMP Trap"));
}

// Headers and hints come from the table at the moment they are set, so a
// language change reaches them.
void TestSnmp::gridTextsFollowTheTable()
{
    TextTable texts;
    // In gridTextIndexes, 2218 is the read header of column 2, 2282 the write header of column 8
    // and 2251 read hint 13.
    texts.set(2218, QStringLiteral("Comunita"));
    texts.set(2282, QStringLiteral("Conversione"));
    texts.set(2251, QStringLiteral("Nota"));
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    QCOMPARE(read.cell(0, 2), QStringLiteral("Comunita"));
    QCOMPARE(write.cell(0, 8), QStringLiteral("Conversione"));
    QCOMPARE(accessHeaderHints(AccessList::SnmpRead, texts).at(13), QStringLiteral("Nota"));

    // setAccessGridHeaders rewrites row 0 of an existing grid from the table as it is now.
    texts.set(2218, QStringLiteral("Community"));
    setAccessGridHeaders(read, AccessList::SnmpRead, texts);
    QCOMPARE(read.cell(0, 2), QStringLiteral("Community"));
}

// Every header and hint is taken from its own table entry: with a distinct
// text per entry, a wrong or swapped index shows (several entries share their
// English default, which would hide it).
void TestSnmp::gridTextIndexes()
{
    TextTable texts;
    // Every index from 2200 to 2290 gets its own text "T<index>", so the header row spells out the
    // index used for each column.
    for (int i = 2200; i <= 2290; ++i)
        texts.set(i, QStringLiteral("T%1").arg(i));
    const GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    const GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);

    // Entries in column order, including the out-of-sequence ones: 2281 before 2229 for read
    // headers, 2282 and 2284 for write conversion, 2283 for the read conversion hint.
    const QList<int> readHeaders = {2216, 2217, 2218, 2219, 2220, 2221, 2222, 2223,
                                    2224, 2225, 2226, 2227, 2228, 2281, 2229};
    const QList<int> readHints = {2239, 2240, 2241, 2242, 2243, 2244, 2245,
                                  2246, 2247, 2248, 2249, 2250, 2283, 2251};
    const QList<int> writeHeaders = {2230, 2231, 2232, 2233, 2234, 2235, 2236, 2237, 2282, 2238};
    const QList<int> writeHints = {2252, 2253, 2254, 2255, 2256, 2257, 2258, 2284, 2259};
    auto names = [](const QList<int> &indexes) {
        QStringList out;
        for (int i : indexes)
            out.append(QStringLiteral("T%1").arg(i));
        return out;
    };
    QStringList readRow0, writeRow0;
    for (int c = 0; c < read.columnCount(); ++c)
        readRow0.append(read.cell(0, c));
    for (int c = 0; c < write.columnCount(); ++c)
        writeRow0.append(write.cell(0, c));
    QCOMPARE(readRow0, names(readHeaders));
    QCOMPARE(writeRow0, names(writeHeaders));
    QCOMPARE(accessHeaderHints(AccessList::SnmpRead, texts), names(readHints));
    QCOMPARE(accessHeaderHints(AccessList::SnmpWrite, texts), names(writeHints));
}

void TestSnmp::readAppliesDefaultsVerbatim()
{
    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    // The trap document's contents are known here only through the assertions below.
    readSnmpTrapFile(kData + QStringLiteral("/defaults.xml"), read, write);

    using namespace SnmpReadCol;
    // Absent attributes: Enable "Y", trap flags "N", Conversion "None".
    QCOMPARE(read.cell(1, Enable), QStringLiteral("Y"));
    QCOMPARE(read.cell(1, On_Change), QStringLiteral("N"));
    QCOMPARE(read.cell(1, On_Command), QStringLiteral("N"));
    QCOMPARE(read.cell(1, On_Timer), QStringLiteral("N"));
    QCOMPARE(read.cell(1, Conversion), QStringLiteral("None"));
    // Present values verbatim, blanks kept.
    QCOMPARE(read.cell(1, Community_Name), QStringLiteral(" Harbor "));
    QCOMPARE(read.cell(1, IP_Address), QStringLiteral(" 10.0.0.1 "));
    QCOMPARE(read.cell(1, Bit), QStringLiteral("3"));
    QCOMPARE(read.cell(1, Mnemonic), QStringLiteral("tank & level"));
    // A row with only Enable and Community: other cells empty or defaulted.
    QCOMPARE(read.cell(2, Enable), QStringLiteral("N"));
    QCOMPARE(read.cell(2, Community_Name), QStringLiteral("x y"));
    QCOMPARE(read.cell(2, Type), QString());
    QCOMPARE(read.cell(2, Position), QString());
    QCOMPARE(read.cell(2, On_Timer), QStringLiteral("N"));
    QCOMPARE(read.cell(2, Conversion), QStringLiteral("None"));
    // Rows past the document keep the opening state.
    QCOMPARE(read.cell(3, Enable), QStringLiteral("Y"));
    QCOMPARE(read.cell(3, On_Change), QString());
    QCOMPARE(read.cell(3, Conversion), QString());
    // Index column counts enabled rows only.
    QCOMPARE(read.cell(1, 0), QStringLiteral("1"));
    QCOMPARE(read.cell(2, 0), QString());
    // Row 2 is disabled, so row 3 takes the number 2.
    QCOMPARE(read.cell(3, 0), QStringLiteral("2"));

    QCOMPARE(write.cell(1, SnmpWriteCol::Enable), QStringLiteral("Y"));
    QCOMPARE(write.cell(1, SnmpWriteCol::Type), QStringLiteral("String"));
    QCOMPARE(write.cell(1, SnmpWriteCol::Conversion), QStringLiteral("None"));
    QCOMPARE(write.cell(1, SnmpWriteCol::Position), QString());
    QCOMPARE(write.cell(2, 0), QStringLiteral("2"));
}

void TestSnmp::readMissingFileGivesEmptyLists()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    // Contents of an earlier opening are discarded.
    setReadRow(read, 5, QStringLiteral("old"));
    read.setCell(7, 1, QStringLiteral("N"));
    setWriteRow(write, 1, QStringLiteral("old"));
    // The file does not exist. No error is raised and both grids return to the opening state, with
    // every row renumbered 1 to 256.
    readSnmpTrapFile(dir.filePath(QStringLiteral("SNMP_Trap.xml")), read, write);
    for (const GridTable *g : {&read, &write}) {
        for (int r = 1; r <= 256; ++r) {
            QCOMPARE(g->cell(r, 0), QString::number(r));
            QCOMPARE(g->cell(r, 1), QStringLiteral("Y"));
            for (int c = 2; c < g->columnCount(); ++c)
                QVERIFY(g->cell(r, c).isEmpty());
        }
    }
}

void TestSnmp::readErrors_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("mustContain");

    QTest::newRow("not well-formed")
        << QByteArray("<SNMP_Trap>\n<SNMP_Trap_Read>\n<row Enable=\"Y\">\n</SNMP_Trap_Read>")
        << QStringList({"line 4", "column "});
    // An empty file is still reported with a line number.
    QTest::newRow("empty file") << QByteArray() << QStringList({"line "});
    QTest::newRow("no write list")
        << QByteArray("<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>")
        << QStringList({"SNMP_Trap_Write"});
    QTest::newRow("no read list")
        << QByteArray("<SNMP_Trap><SNMP_Trap_Write/></SNMP_Trap>")
        << QStringList({"SNMP_Trap_Read"});
    // The lists are looked up under the first node; a comment ahead of the
    // root hides them.
    QTest::newRow("comment before root")
        << QByteArray("<!--x--><SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>")
        << QStringList({"SNMP_Trap_Read"});
}

// A document that cannot be read stops with an error naming the file and
// leaves the grids as they were.
void TestSnmp::readErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, mustContain);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    writeFileBytes(path, content);

    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    setReadRow(read, 1, QStringLiteral("kept"));
    // If the reader does not throw, thrown stays false and the check after the block fails.
    bool thrown = false;
    try {
        readSnmpTrapFile(path, read, write);
    } catch (const BrevantError &e) {
        thrown = true;
        // The message holds the path in the platform's native separators.
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
        for (const QString &s : mustContain)
            QVERIFY2(e.text().contains(s), qPrintable(e.text()));
    }
    QVERIFY(thrown);
    // A failing read changes no cell, not even cells of rows the document would have replaced.
    QCOMPARE(read.cell(1, SnmpReadCol::Description), QStringLiteral("kept"));
}

void TestSnmp::rowLimit_data()
{
    QTest::addColumn<int>("readRows");
    QTest::addColumn<int>("writeRows");
    QTest::addColumn<QString>("failingList");

    // An empty failingList means the document must load.
    QTest::newRow("256 each fit") << 256 << 256 << QString();
    // Either list over 256 rows is refused, whatever the other list holds.
    QTest::newRow("257 read") << 257 << 1 << QStringLiteral("SNMP_Trap_Read");
    QTest::newRow("257 write") << 0 << 257 << QStringLiteral("SNMP_Trap_Write");
}

// More rows than the grid holds would silently lose the rows past 256 on the
// next save; the readers refuse such a document instead.
void TestSnmp::rowLimit()
{
    QFETCH(int, readRows);
    QFETCH(int, writeRows);
    QFETCH(QString, failingList);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    // Every read row is enabled, so all of them count as MIB objects.
    const QByteArray readRow = "<row Enable=\"Y\" Community_Name=\"c\" Description=\"last\"/>";
    const QByteArray writeRow = "<row Community_Name=\"w\" Type=\"Int\"/>";
    writeFileBytes(path, document(repeated(readRow, readRows), repeated(writeRow, writeRows)));

    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    if (failingList.isEmpty()) {
        readSnmpTrapFile(path, read, write);
        // Row 256 is the last grid row and holds the 256th document row.
        QCOMPARE(read.cell(256, SnmpReadCol::Description), QStringLiteral("last"));
        QCOMPARE(write.cell(256, SnmpWriteCol::Community_Name), QStringLiteral("w"));
        // readMibObjects also accepts 256 rows and counts each enabled read row.
        QCOMPARE(readMibObjects(path).read.size(), 256);
        return;
    }
    // Pass 0 tries the grid reader and pass 1 the MIB reader. Each must throw, naming the list and
    // the 256 limit.
    for (int reader = 0; reader < 2; ++reader) {
        bool thrown = false;
        try {
            if (reader == 0)
                readSnmpTrapFile(path, read, write);
            else
                readMibObjects(path);
        } catch (const BrevantError &e) {
            thrown = true;
            QVERIFY2(e.text().contains(failingList), qPrintable(e.text()));
            QVERIFY2(e.text().contains(QStringLiteral("256")), qPrintable(e.text()));
        }
        QVERIFY2(thrown, reader == 0 ? "grid reader" : "MIB reader");
    }
}

// Every cell of the listed rows comes back as it was, blanks and markup
// characters included; rows below the first blank Community Name are not
// written.
void TestSnmp::roundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);

    setReadRow(read, 1, QStringLiteral("temp"));
    // A disabled row with odd values is written unchanged.
    for (int c = 1; c < read.columnCount(); ++c)
        read.setCell(2, c, QStringLiteral(" v%1 <&>\"'\t ").arg(c));
    // Set after the loop, which had filled Enable with text too.
    read.setCell(2, SnmpReadCol::Enable, QStringLiteral("N"));
    read.setCell(2, SnmpReadCol::Mnemonic, QString::fromUtf8("Temperatur \xc3\xa4 \xe2\x82\xac"));
    // An empty On Timer must come back empty and not as the "N" default, because the attribute is
    // written even when empty.
    read.setCell(2, SnmpReadCol::On_Timer, QString());
    // Row 3 ends the list; row 4 is not written.
    read.setCell(3, SnmpReadCol::Community_Name, QStringLiteral(" \t "));
    setReadRow(read, 4, QStringLiteral("lost"));
    setWriteRow(write, 1, QStringLiteral("sp"));
    write.setCell(1, SnmpWriteCol::Mnemonic, QStringLiteral("  spaced  "));

    writeSnmpTrapFile(path, read, write);

    GridTable read2 = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write2 = makeAccessGrid(AccessList::SnmpWrite, texts);
    readSnmpTrapFile(path, read2, write2);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c < read.columnCount(); ++c)
            QCOMPARE(read2.cell(r, c), read.cell(r, c));
    for (int c = 1; c < write.columnCount(); ++c)
        QCOMPARE(write2.cell(1, c), write.cell(1, c));
    // Rows that were not written come back in the opening state.
    QCOMPARE(read2.cell(3, SnmpReadCol::Community_Name), QString());
    QCOMPARE(read2.cell(4, SnmpReadCol::Description), QString());
    QCOMPARE(write2.cell(2, SnmpWriteCol::Community_Name), QString());
    // Row 2 is disabled and has no number, and row 3 is the second enabled row.
    QCOMPARE(read2.cell(2, 0), QString());
    QCOMPARE(read2.cell(3, 0), QStringLiteral("2"));
}

void TestSnmp::writeFormat()
{
    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    setReadRow(read, 1, QStringLiteral("a"));
    setReadRow(read, 2, QStringLiteral("b"));
    setWriteRow(write, 1, QStringLiteral("c"));
    const QByteArray doc = snmpTrapDocument(read, write);

    // A single line with no XML declaration, opening with the read list.
    QVERIFY2(doc.startsWith("<SNMP_Trap><SNMP_Trap_Read><row "), doc.constData());
    QVERIFY2(doc.endsWith("</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.000-->"),
             doc.constData());
    QVERIFY(!doc.contains('\n'));
    // Two read rows and one write row. Rows after them have an empty Community Name and end their
    // lists.
    QCOMPARE(doc.count("<row "), 3);
    // Attribute order is fixed and matches the grid's column order. The write row has no
    // trap-flag, time or address attributes.
    QCOMPARE(firstRowAttributes(doc, "SNMP_Trap_Read"),
             QStringList({"Enable", "Community_Name", "Type", "On_Change", "On_Command",
                          "On_Timer", "Time", "Position", "Bit", "NumBits", "Description",
                          "IP_Address", "Conversion", "Mnemonic"}));
    QCOMPARE(firstRowAttributes(doc, "SNMP_Trap_Write"),
             QStringList({"Enable", "Community_Name", "Type", "Position", "Bit", "NumBits",
                          "Description", "Conversion", "Mnemonic"}));

    // Empty lists still write both list elements.
    const QByteArray empty = snmpTrapDocument(makeAccessGrid(AccessList::SnmpRead, texts), makeAccessGrid(AccessList::SnmpWrite, texts));
    QVERIFY2(empty.contains("SNMP_Trap_Read") && empty.contains("SNMP_Trap_Write"),
             empty.constData());
    QVERIFY(!empty.contains("<row"));
}

void TestSnmp::writeFailureKeepsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TextTable texts;
    const GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    const GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    // The subfolder does not exist, and the writer does not create it, so the write fails.
    const QString bad = dir.filePath(QStringLiteral("missing/SNMP_Trap.xml"));
    bool thrown = false;
    try {
        writeSnmpTrapFile(bad, read, write);
    } catch (const BrevantError &e) {
        thrown = true;
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(bad)), qPrintable(e.text()));
    }
    QVERIFY(thrown);
}

void TestSnmp::writeRefusesCharactersXmlCannotHold_data()
{
    QTest::addColumn<bool>("inReadList");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("named"); // parts the error must name

    // Each row puts one character XML 1.0 forbids into row 2: a C0 control character, a lone high
    // surrogate, or the noncharacter U+FFFF. The error names the list, the row, the attribute and
    // the code point as U+XXXX.
    QTest::newRow("control character")
        << true << int(SnmpReadCol::Mnemonic) << QStringLiteral("bad\x01")
        << QStringList({"SNMP_Trap_Read", "row 2", "Mnemonic", "U+0001"});
    QTest::newRow("unpaired surrogate")
        << false << int(SnmpWriteCol::Description) << (QStringLiteral("x") + QChar(0xD800))
        << QStringList({"SNMP_Trap_Write", "row 2", "Description", "U+D800"});
    QTest::newRow("U+FFFF")
        << true << int(SnmpReadCol::Community_Name) << (QStringLiteral("c") + QChar(0xFFFF))
        << QStringList({"SNMP_Trap_Read", "row 2", "Community_Name", "U+FFFF"});
}

// A cell holding a character no XML document can hold used to be written
// without that character: the user's text was cut without a word. The write
// is refused instead, naming where the character is, and the earlier file
// stays whole. Rows below the end of a list are not written and so not looked at.
void TestSnmp::writeRefusesCharactersXmlCannotHold()
{
    QFETCH(bool, inReadList);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QStringList, named);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    // Rows 1 and 2 are valid in both grids, and row 3 has an empty Community Name, which ends both
    // lists.
    for (int r = 1; r <= 2; ++r) {
        setReadRow(read, r, QStringLiteral("r%1").arg(r));
        setWriteRow(write, r, QStringLiteral("w%1").arg(r));
    }
    // Row 4 follows the blank Community Name of row 3: never written.
    read.setCell(4, SnmpReadCol::Mnemonic, QStringLiteral("unused\x02"));
    write.setCell(4, SnmpWriteCol::Mnemonic, QStringLiteral("unused\x02"));
    writeSnmpTrapFile(path, read, write);
    const QByteArray before = readFileBytes(path);

    (inReadList ? read : write).setCell(2, column, value);
    try {
        writeSnmpTrapFile(path, read, write);
        QFAIL("no error for a cell XML cannot hold");
    } catch (const BrevantError &e) {
        // The message starts with the path and then names the place of the character.
        QVERIFY2(e.text().startsWith(QDir::toNativeSeparators(path)), qPrintable(e.text()));
        for (const QString &part : named)
            QVERIFY2(e.text().contains(part), qPrintable(e.text()));
    }
    // The earlier file is byte-for-byte the same after the refused write.
    QCOMPARE(readFileBytes(path), before);
    // Building the document bytes alone already throws.
    QVERIFY_THROWS_EXCEPTION(BrevantError, snmpTrapDocument(read, write));
}

void TestSnmp::checkCommNameDesc_data()
{
    QTest::addColumn<QString>("str");
    QTest::addColumn<int>("checkType");
    QTest::addColumn<bool>("isError");

    // checkType 0 allows ASCII letters and digits in any order. checkType 1 also requires a
    // lowercase first letter, and the empty string passes both. The function returns true for an
    // error.
    QTest::newRow("empty 0") << "" << 0 << false;
    QTest::newRow("empty 1") << "" << 1 << false;
    QTest::newRow("letters digits 0") << "Harbor2" << 0 << false;
    QTest::newRow("lower then digits 1") << "abc123" << 1 << false;
    QTest::newRow("capital first 0") << "Abc" << 0 << false;
    QTest::newRow("capital first 1") << "Abc" << 1 << true;
    QTest::newRow("digit first 0") << "1abc" << 0 << false;
    QTest::newRow("digit first 1") << "1abc" << 1 << true;
    QTest::newRow("underscore") << "a_b" << 0 << true;
    QTest::newRow("inner blank") << "a b" << 1 << true;
    QTest::newRow("leading blank") << " abc" << 0 << true;
    QTest::newRow("accented letter") << QString::fromUtf8("caf\xc3\xa9") << 0 << true;
    // The range ends a, z, A, Z, 0 and 9 are all allowed.
    QTest::newRow("z and Z bounds") << "zZ09" << 1 << false;
    // '{' follows 'z' in ASCII and is refused.
    QTest::newRow("char after z") << "a{" << 0 << true;
}

void TestSnmp::checkCommNameDesc()
{
    QFETCH(QString, str);
    QFETCH(int, checkType);
    QFETCH(bool, isError);
    QCOMPARE(Check_Error_CommName_Desc(str, checkType), isError);
}

void TestSnmp::validation_data()
{
    QTest::addColumn<bool>("inWrite");
    QTest::addColumn<int>("row");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message"); // empty: the lists pass

    // The allowed-character list shared by the community and description messages.
    const QString q = QStringLiteral("\"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"");
    const QString readComm =
        QStringLiteral("!! [SNMP Read] Community Name is not correct (allowed characters are %1)").arg(q);
    const QString readDesc = QStringLiteral(
        "!! [SNMP Read] Description is not correct (allowed characters are %1). First character "
        "must be a letter and must be lowercase").arg(q);
    const QString writeComm =
        QStringLiteral("!! [SNMP Write] Community Name is not correct (allowed characters are %1)").arg(q);
    const QString writeDesc = QStringLiteral(
        "!! [SNMP Write] Descrtiption is not correct (allowed characters are %1). First character "
        "must be a letter and must be lowercase").arg(q);
    // Expected message is "Error row N" followed by the rule's text. An empty msg means the lists
    // must pass.
    auto row = [](const char *name, bool inWrite, int r, Edits edits, int column,
                  const QString &msg) {
        QTest::newRow(name) << inWrite << r << edits << column
                            << (msg.isEmpty() ? QString()
                                              : QStringLiteral("Error row %1").arg(r) + msg);
    };
    using namespace SnmpReadCol;
    namespace W = SnmpWriteCol;

    row("valid lists", false, 1, {}, 0, {});
    // Read rules in order.
    row("r1 community blank inside", false, 2, {{Community_Name, "Har bor"}}, Community_Name, readComm);
    row("r1 community leading blank", false, 1, {{Community_Name, " Harbor"}}, Community_Name, readComm);
    row("r2 type empty", false, 2, {{Type, ""}}, Type, "!! [SNMP Read] Type must be selected");
    row("r2 type blank", false, 1, {{Type, "  "}}, Type, "!! [SNMP Read] Type must be selected");
    const QString timeMsg = "!! [SNMP Read] Time must be between 1 and 1000000000 ms";
    row("r3 timer on, time empty", false, 1, {{On_Timer, "Y"}, {Time, ""}}, Time, timeMsg);
    row("r3 timer on, time 0", false, 1, {{On_Timer, "Y"}, {Time, "0"}}, Time, timeMsg);
    row("r3 timer on, time too big", false, 1, {{On_Timer, "Y"}, {Time, "1000000001"}}, Time, timeMsg);
    // Time is not trimmed: "10 " fails even though "10" is in range.
    row("r3 timer on, time blank after", false, 1, {{On_Timer, "Y"}, {Time, "10 "}}, Time, timeMsg);
    // On Timer is compared without regard to case, so "y" turns the time check on.
    row("r3 timer y lower case", false, 1, {{On_Timer, "y"}, {Time, ""}}, Time, timeMsg);
    row("r3 timer on, time 1", false, 1, {{On_Timer, "Y"}, {Time, "1"}}, 0, {});
    row("r3 timer on, time max", false, 1, {{On_Timer, "Y"}, {Time, "1000000000"}}, 0, {});
    // With the timer off, Time is not checked.
    row("r3 timer off, time empty", false, 1, {{On_Timer, "N"}, {Time, ""}}, 0, {});
    row("r4 position empty", false, 1, {{Position, " "}}, Position,
        "!! [SNMP Read] Position must be selected");
    row("r5 start bit empty", false, 1, {{Bit, ""}}, Bit, "!! [SNMP Read] Start Bit must be selected");
    row("r6 string start bit 3", false, 1, {{Type, "String"}, {Bit, "3"}}, Bit,
        "!! [SNMP Read] Start Bit must be 0 if Type is String");
    // Start Bit is trimmed: " 0 " counts as 0 for a String.
    row("r6 string start bit 0 blanks", false, 1, {{Type, "String"}, {Bit, " 0 "}}, 0, {});
    row("r6 int start bit 7", false, 1, {{Bit, "7"}}, 0, {});
    const QString bitsMsg = "!! [SNMP Read] Num Bits/Bytes must be between 1 and 64 bits";
    const QString bytesMsg = "!! [SNMP Read] Num Bits/Bytes must be between 1 and 16 bytes";
    row("r7 int 65", false, 1, {{NumBits, "65"}}, NumBits, bitsMsg);
    row("r7 int 0", false, 1, {{NumBits, "0"}}, NumBits, bitsMsg);
    // Num Bits/Bytes is not trimmed: " 8" is not a number.
    row("r7 int not a number", false, 1, {{NumBits, " 8"}}, NumBits, bitsMsg);
    row("r7 int 64", false, 1, {{NumBits, "64"}}, 0, {});
    // Type "Int" is matched without regard to case. Any other type, even "Integer", is held to the
    // String limit of 1 to 16 bytes.
    row("r7 INT upper case 64", false, 1, {{Type, "INT"}, {NumBits, "64"}}, 0, {});
    row("r7 string 17", false, 1, {{Type, "String"}, {NumBits, "17"}}, NumBits, bytesMsg);
    row("r7 other type is string", false, 1, {{Type, "Integer"}, {NumBits, "32"}}, NumBits, bytesMsg);
    row("r7 string 16", false, 1, {{Type, "String"}, {NumBits, "16"}}, 0, {});
    row("r8 capital first", false, 1, {{Description, "Temp"}}, Description, readDesc);
    row("r8 digit first", false, 1, {{Description, "1temp"}}, Description, readDesc);
    row("r8 underscore", false, 1, {{Description, "te_mp"}}, Description, readDesc);
    row("r8 blank", false, 1, {{Description, "te mp"}}, Description, readDesc);
    row("r8 letters digits", false, 1, {{Description, "temp12"}}, 0, {});
    // An empty description passes the character rule, and only the uniqueness check can catch two
    // empty ones.
    row("r8 empty", false, 1, {{Description, ""}}, 0, {});
    const QString ipMsg = "!! [SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)";
    row("r9 three parts", false, 1, {{IP_Address, "1.2.3"}}, IP_Address, ipMsg);
    row("r9 octet 256", false, 1, {{IP_Address, "1.2.3.256"}}, IP_Address, ipMsg);
    row("r9 empty", false, 1, {{IP_Address, ""}}, IP_Address, ipMsg);
    // Address parts are trimmed, while three parts, an octet over 255 or an empty address fail.
    row("r9 blanks around parts", false, 1, {{IP_Address, " 192 . 168 . 2 . 205 "}}, 0, {});
    row("r10 conversion empty", false, 1, {{Conversion, ""}}, Conversion,
        "!! [SNMP Read] Conversion must be selected");
    // With Type and Position both broken, Type is reported, being the earlier rule.
    row("rules in order", false, 1, {{Type, ""}, {Position, ""}}, Type,
        "!! [SNMP Read] Type must be selected");
    // Which rows are checked.
    row("disabled row not checked", false, 2, {{Enable, "N"}, {Community_Name, "bad name"}}, 0, {});
    // Enable is compared without regard to case but is not trimmed: "y" is checked, and " Y"
    // counts as disabled.
    row("enable y lower case is checked", false, 2, {{Enable, "y"}, {Type, ""}}, Type,
        "!! [SNMP Read] Type must be selected");
    row("enable with blank is disabled", false, 2, {{Enable, " Y"}, {Type, ""}}, 0, {});

    // Write rules in order.
    row("w community", true, 1, {{W::Community_Name, "Mead-ows"}}, W::Community_Name, writeComm);
    row("w type", true, 1, {{W::Type, ""}}, W::Type, "!! [SNMP Write] Type must be selected");
    row("w position", true, 1, {{W::Position, ""}}, W::Position,
        "!! [SNMP Write] Position must be selected");
    row("w start bit", true, 1, {{W::Bit, ""}}, W::Bit, "!! [SNMP Write] Start Bit must be selected");
    // Num Bits is set to 4, so the String row breaks only the Start Bit rule.
    row("w string start bit 1", true, 1, {{W::Type, "String"}, {W::Bit, "1"}, {W::NumBits, "4"}},
        W::Bit, "!! [SNMP Write] Start Bit must be 0 if Type is String");
    row("w int 65", true, 1, {{W::NumBits, "65"}}, W::NumBits,
        "!! [SNMP Write] Num Bits/Bytes must be between 1 and 64 bits");
    row("w string 17", true, 1, {{W::Type, "String"}, {W::NumBits, "17"}}, W::NumBits,
        "!! [SNMP Write] Num Bits/Bytes must be between 1 and 16 bytes");
    row("w string 0", true, 1, {{W::Type, "String"}, {W::NumBits, "0"}}, W::NumBits,
        "!! [SNMP Write] Num Bits/Bytes must be between 1 and 16 bytes");
    row("w description", true, 1, {{W::Description, "Setpoint"}}, W::Description, writeDesc);
    row("w conversion", true, 1, {{W::Conversion, " "}}, W::Conversion,
        "!! [SNMP Write] Conversion must be selected");
    row("w string valid", true, 1, {{W::Type, "String"}, {W::NumBits, "16"}}, 0, {});
    row("w disabled not checked", true, 1, {{W::Enable, "N"}, {W::Type, ""}}, 0, {});
}

void TestSnmp::validation()
{
    QFETCH(bool, inWrite);
    QFETCH(int, row);
    QFETCH(Edits, edits);
    QFETCH(int, column);
    QFETCH(QString, message);

    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    // Baseline: two valid read rows and one valid write row. Edits then break the named row.
    setReadRow(read, 1, QStringLiteral("temp"));
    setReadRow(read, 2, QStringLiteral("level"));
    setWriteRow(write, 1, QStringLiteral("setpoint"));
    GridTable &target = inWrite ? write : read;
    for (const auto &e : edits)
        target.setCell(row, e.first, e.second);

    // The result converts to false when both lists pass.
    const auto fault = Controllo_dati(read, write, texts);
    if (message.isEmpty()) {
        QVERIFY2(!fault, fault ? qPrintable(fault->message) : "");
        return;
    }
    QVERIFY(fault);
    QCOMPARE(fault->message, message);
    QCOMPARE(fault->list, inWrite ? AccessList::SnmpWrite : AccessList::SnmpRead);
    QCOMPARE(fault->row, row);
    QCOMPARE(fault->column, column);
    // The message is the prefix plus the text entry messageIndex. Cutting at the first '!' of
    // "Error row 1!! [SNMP ...]" leaves that entry's text.
    QCOMPARE(texts.get(fault->messageIndex), message.mid(message.indexOf(u'!')));
}

void TestSnmp::ruleOrder_data()
{
    QTest::addColumn<bool>("inWrite");
    // Each row breaks rule first and every later rule. Ten read rules and eight write rules give
    // 18 rows.
    QTest::addColumn<int>("first"); // first rule the row breaks; it breaks every later one too
    QTest::addColumn<QString>("message");

    const QString q = QStringLiteral("\"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"");
    const QStringList readMessages = {
        QStringLiteral("!! [SNMP Read] Community Name is not correct "
                       "(allowed characters are %1)").arg(q),
        "!! [SNMP Read] Type must be selected",
        "!! [SNMP Read] Time must be between 1 and 1000000000 ms",
        "!! [SNMP Read] Position must be selected",
        "!! [SNMP Read] Start Bit must be selected",
        "!! [SNMP Read] Start Bit must be 0 if Type is String",
        "!! [SNMP Read] Num Bits/Bytes must be between 1 and 16 bytes",
        QStringLiteral("!! [SNMP Read] Description is not correct (allowed characters are %1). "
                       "First character must be a letter and must be lowercase").arg(q),
        "!! [SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)",
        "!! [SNMP Read] Conversion must be selected",
    };
    const QStringList writeMessages = {
        QStringLiteral("!! [SNMP Write] Community Name is not correct "
                       "(allowed characters are %1)").arg(q),
        "!! [SNMP Write] Type must be selected",
        "!! [SNMP Write] Position must be selected",
        "!! [SNMP Write] Start Bit must be selected",
        "!! [SNMP Write] Start Bit must be 0 if Type is String",
        "!! [SNMP Write] Num Bits/Bytes must be between 1 and 16 bytes",
        QStringLiteral("!! [SNMP Write] Descrtiption is not correct (allowed characters are %1). "
                       "First character must be a letter and must be lowercase").arg(q),
        "!! [SNMP Write] Conversion must be selected",
    };
    for (int k = 1; k <= readMessages.size(); ++k)
        QTest::addRow("read from rule %d", k) << false << k << readMessages.at(k - 1);
    for (int k = 1; k <= writeMessages.size(); ++k)
        QTest::addRow("write from rule %d", k) << true << k << writeMessages.at(k - 1);
}

// A row that passes the rules before `first` and breaks that rule and all the
// later ones reports `first`: any two rules checked out of order show here.
void TestSnmp::ruleOrder()
{
    QFETCH(bool, inWrite);
    QFETCH(int, first);
    QFETCH(QString, message);

    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    // Row 3 is used so that the reported row cannot be confused with a default of 1, and it sits
    // below valid rows.
    const int r = 3;
    // Rows 1 and 2 valid, the tested row below them.
    setReadRow(read, 1, QStringLiteral("a1"));
    setReadRow(read, 2, QStringLiteral("a2"));
    setWriteRow(write, 1, QStringLiteral("b1"));
    setWriteRow(write, 2, QStringLiteral("b2"));
    // breaks(j): the row breaks rule j.
    auto breaks = [first](int j) { return j >= first; };
    if (!inWrite) {
        using namespace SnmpReadCol;
        const QStringList cells = {
            "Y",
            breaks(1) ? "Har bor" : "Harbor",
            breaks(2) ? "" : "String",
            "N",
            "N",
            "Y",
            breaks(3) ? "" : "500",
            breaks(4) ? "" : "10",
            breaks(5) ? "" : (breaks(6) ? "3" : "0"),
            breaks(7) ? "17" : "16",
            breaks(8) ? "Tank" : "tank",
            breaks(9) ? "10.0.0" : "10.0.0.1",
            breaks(10) ? "" : "None",
            "",
        };
        for (int c = 1; c <= cells.size(); ++c)
            read.setCell(r, c, cells.at(c - 1));
    } else {
        const QStringList cells = {
            "Y",
            breaks(1) ? "Mead ows" : "Meadows",
            breaks(2) ? "" : "String",
            breaks(3) ? "" : "20",
            breaks(4) ? "" : (breaks(5) ? "1" : "0"),
            breaks(6) ? "0" : "1",
            breaks(7) ? "_x" : "x",
            breaks(8) ? " " : "Float",
            "",
        };
        for (int c = 1; c <= cells.size(); ++c)
            write.setCell(r, c, cells.at(c - 1));
    }
    const auto fault = Controllo_dati(read, write, texts);
    QVERIFY(fault);
    QCOMPARE(fault->message, QStringLiteral("Error row 3") + message);
}

// Rows of the uniqueness cases, one text per grid row from row 1: "x" an
// enabled valid row described x, "-x" the same row disabled, "!x" an enabled
// row without Type, "|" a row with a blank Community Name (the list ends
// there), "#x" a row after that end, filled but invalid, described x.
static void fillUniquenessRows(GridTable &g, bool isRead, const QStringList &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        QString text = rows.at(i);
        // Only a first character of -, !, | or # is a mark, so a plain description keeps its first
        // character.
        const QChar mark = text.isEmpty() ? QChar() : text.at(0);
        if (mark == u'-' || mark == u'!' || mark == u'|' || mark == u'#')
            text.remove(0, 1);
        if (isRead)
            setReadRow(g, r, text);
        else
            setWriteRow(g, r, text);
        if (mark == u'-')
            g.setCell(r, 1, QStringLiteral("N"));
        else if (mark == u'!')
            g.setCell(r, 3, QString());
        else if (mark == u'|')
            g.setCell(r, 2, QStringLiteral("  "));
        else if (mark == u'#')
            g.setCell(r, 3, QString());
    }
}

void TestSnmp::descriptionUniqueness_data()
{
    QTest::addColumn<QStringList>("readRows");
    QTest::addColumn<QStringList>("writeRows");
    QTest::addColumn<QString>("message"); // empty: the lists pass
    QTest::addColumn<bool>("inWrite");    // grid of the reported row
    QTest::addColumn<int>("row");

    const QString unique = QStringLiteral("Error!! The Descriptions must be all differents");
    // row and inWrite matter only when a message is expected.
    QTest::newRow("all different") << QStringList({"a", "b"}) << QStringList({"c"}) << QString()
                                   << false << 0;
    // Descriptions must differ across both lists, and the duplicate is reported at the later
    // occurrence, here write row 1.
    QTest::newRow("read and write equal")
        << QStringList({"temp"}) << QStringList({"temp"}) << unique << true << 1;
    // Reported at the second "a", row 3.
    QTest::newRow("two read rows equal")
        << QStringList({"a", "b", "a"}) << QStringList({"c"}) << unique << false << 3;
    QTest::newRow("two write rows equal")
        << QStringList({"a"}) << QStringList({"b", "b"}) << unique << true << 2;
    // Two empty descriptions count as equal, while a single empty one passes.
    QTest::newRow("two empty descriptions")
        << QStringList({"", ""}) << QStringList() << unique << false << 2;
    QTest::newRow("one empty description")
        << QStringList({""}) << QStringList({"b"}) << QString() << false << 0;
    // The comparison is case-sensitive.
    QTest::newRow("case differs")
        << QStringList({"abc"}) << QStringList({"abC"}) << QString() << false << 0;
    // Only enabled rows of the lists take part.
    QTest::newRow("disabled read row")
        << QStringList({"-temp", "temp"}) << QStringList() << QString() << false << 0;
    QTest::newRow("disabled write row")
        << QStringList({"temp"}) << QStringList({"-temp"}) << QString() << false << 0;
    // Rows after the list end would be lost on saving: refused.
    QTest::newRow("read row after the list end")
        << QStringList({"temp", "|", "#temp"}) << QStringList()
        << QStringLiteral("Row 2 has no Community Name: row 3 after it would not be saved. "
                          "Fill or delete row 2.")
        << false << 2;
    QTest::newRow("write row after the list end")
        << QStringList({"temp"}) << QStringList({"|x", "#temp"})
        << QStringLiteral("Row 1 has no Community Name: row 2 after it would not be saved. "
                          "Fill or delete row 1.")
        << true << 1;
    // The row rules of both lists come before the uniqueness test.
    QTest::newRow("write row fault before duplicate read descriptions")
        << QStringList({"a", "a"}) << QStringList({"b", "!c"})
        << QStringLiteral("Error row 2!! [SNMP Write] Type must be selected") << true << 2;
}

void TestSnmp::descriptionUniqueness()
{
    QFETCH(QStringList, readRows);
    QFETCH(QStringList, writeRows);
    QFETCH(QString, message);
    QFETCH(bool, inWrite);
    QFETCH(int, row);

    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    fillUniquenessRows(read, true, readRows);
    fillUniquenessRows(write, false, writeRows);

    const auto fault = Controllo_dati(read, write, texts);
    if (message.isEmpty()) {
        QVERIFY2(!fault, fault ? qPrintable(fault->message) : "");
        return;
    }
    QVERIFY(fault);
    QCOMPARE(fault->message, message);
    QCOMPARE(fault->list, inWrite ? AccessList::SnmpWrite : AccessList::SnmpRead);
    QCOMPARE(fault->row, row);
    // The column is compared only for faults from text entry 2280, here the duplicate-description
    // faults. The end-of-list faults are not held to a column.
    if (fault->messageIndex == 2280)
        QCOMPARE(fault->column,
                 inWrite ? int(SnmpWriteCol::Description) : int(SnmpReadCol::Description));
}

void TestSnmp::nameLengthLimit_data()
{
    QTest::addColumn<bool>("inWrite");
    QTest::addColumn<Edits>("edits"); // on row 2 of the list
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message"); // empty: the lists pass

    using namespace SnmpReadCol;
    namespace W = SnmpWriteCol;
    // Exactly 15 characters, the largest length allowed.
    const QString fifteen = QStringLiteral("abcdefghijklmno");
    // Expected message, such as "Error row 2!! [SNMP Read] Community Name holds 16 characters; at
    // most 15 are allowed".
    const auto tooLong = [](const char *list, const char *column, int length) {
        return QStringLiteral("Error row 2!! [SNMP %1] %2 holds %3 characters; at most 15 are "
                              "allowed")
            .arg(QLatin1String(list), QLatin1String(column))
            .arg(length);
    };
    QTest::newRow("read community of 15") << false << Edits{{Community_Name, fifteen}} << 0
                                          << QString();
    QTest::newRow("read community of 16")
        << false << Edits{{Community_Name, fifteen + "p"}} << int(Community_Name)
        << tooLong("Read", "Community Name", 16);
    QTest::newRow("read description of 15") << false << Edits{{Description, fifteen}} << 0
                                            << QString();
    QTest::newRow("read description of 22")
        << false << Edits{{Description, fifteen + "pqrstuv"}} << int(Description)
        << tooLong("Read", "Description", 22);
    QTest::newRow("write community of 19")
        << true << Edits{{W::Community_Name, fifteen + "pqrs"}} << int(W::Community_Name)
        << tooLong("Write", "Community Name", 19);
    QTest::newRow("write description of 16")
        << true << Edits{{W::Description, fifteen + "p"}} << int(W::Description)
        << tooLong("Write", "Description", 16);
    // abcdefghijklmnop0 and ...p1 differ, so they passed "all different",
    // yet are one object on the device.
    QTest::newRow("description of 17")
        << false << Edits{{Description, "abcdefghijklmnop1"}} << int(Description)
        << tooLong("Read", "Description", 17);
    // The rule comes right after its column's character rule.
    QTest::newRow("characters before length")
        << false << Edits{{Community_Name, fifteen + "_x"}} << int(Community_Name)
        << QStringLiteral("Error row 2!! [SNMP Read] Community Name is not correct (allowed "
                          "characters are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\")");
    // The length fault is reported on Community Name, not on the empty Type.
    QTest::newRow("community length before type")
        << false << Edits{{Community_Name, fifteen + "p"}, {Type, ""}} << int(Community_Name)
        << tooLong("Read", "Community Name", 16);
    // The Description length rule runs before the IP Address rule.
    QTest::newRow("description length before the address")
        << false << Edits{{Description, fifteen + "p"}, {IP_Address, ""}} << int(Description)
        << tooLong("Read", "Description", 16);
    // A description that is one of the MIB module's own names would define it
    // twice; tools resolve it to the module's node.
    const auto reserved = [](const char *list, const char *name) {
        return QStringLiteral("Error row 2!! [SNMP %1] Description \"%2\" is a name of the MIB "
                              "module itself; choose another")
            .arg(QLatin1String(list), QLatin1String(name));
    };
    // Names of the fixed tree, plus enterprises, are refused as descriptions.
    for (const char *name : {"data", "vantrel", "bufferinblk8", "trapsval", "enterprises"})
        QTest::addRow("read description %s", name)
            << false << Edits{{Description, name}} << int(Description) << reserved("Read", name);
    // Generated names with a number, such as trapval3 and bufferoutval12, are refused too.
    QTest::newRow("write description trapval3")
        << true << Edits{{W::Description, "trapval3"}} << int(W::Description)
        << reserved("Write", "trapval3");
    QTest::newRow("write description bufferoutval12")
        << true << Edits{{W::Description, "bufferoutval12"}} << int(W::Description)
        << reserved("Write", "bufferoutval12");
    // Only exact names are refused: a longer name, or trapval without a number, passes.
    QTest::newRow("a longer name is free") << false << Edits{{Description, "dataTemp"}} << 0
                                           << QString();
    QTest::newRow("trapval without number is free")
        << false << Edits{{Description, "trapval"}} << 0 << QString();
    // A disabled row is kept as it is.
    QTest::newRow("disabled read row")
        << false << Edits{{Enable, "N"}, {Community_Name, fifteen + "pqrs"}} << 0 << QString();
    QTest::newRow("disabled write row")
        << true << Edits{{W::Enable, "N"}, {W::Description, fifteen + "pqrstuv"}} << 0
        << QString();
}

// Community Name and Description are limited to 15 characters by the cell
// editor only; a longer one from a CSV, a paste or a hand-edited document
// reached the compiler, which keeps 16 bytes.
void TestSnmp::nameLengthLimit()
{
    QFETCH(bool, inWrite);
    QFETCH(Edits, edits);
    QFETCH(int, column);
    QFETCH(QString, message);

    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    // Two valid rows in each list, so row 2 holds the only fault.
    setReadRow(read, 1, QStringLiteral("temp"));
    setReadRow(read, 2, QStringLiteral("level"));
    setWriteRow(write, 1, QStringLiteral("setpoint"));
    setWriteRow(write, 2, QStringLiteral("flow"));
    for (const auto &e : edits)
        (inWrite ? write : read).setCell(2, e.first, e.second);

    const auto fault = Controllo_dati(read, write, texts);
    if (message.isEmpty()) {
        QVERIFY2(!fault, fault ? qPrintable(fault->message) : "");
        return;
    }
    QVERIFY(fault);
    QCOMPARE(fault->message, message);
    QCOMPARE(fault->list, inWrite ? AccessList::SnmpWrite : AccessList::SnmpRead);
    QCOMPARE(fault->row, 2);
    QCOMPARE(fault->column, column);
}

void TestSnmp::indexRowBuild()
{
    const TextTable texts;
    GridTable grid = makeAccessGrid(AccessList::SnmpRead, texts);
    // Three enabled rows; Enable cleared on row 2 gives 1, empty, 2.
    grid.setCell(2, 1, QStringLiteral("N"));
    grid.setCell(4, 1, QString());
    grid.setCell(5, 1, QStringLiteral("y"));
    grid.setCell(6, 1, QStringLiteral(" Y"));
    grid.setCell(7, 0, QStringLiteral("stale"));
    Index_Row_Build(grid);
    const QStringList expected = {"1", "", "2", "", "3", "", "4"};
    for (int r = 1; r <= expected.size(); ++r)
        QCOMPARE(grid.cell(r, 0), expected.at(r - 1));
    // 256 rows minus the three disabled ones gives 253 for the last row.
    QCOMPARE(grid.cell(256, 0), QStringLiteral("253"));
    // The header row is left alone.
    QCOMPARE(grid.cell(0, 0), QStringLiteral("N"));

    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    write.setCell(1, 1, QStringLiteral("N"));
    Index_Row_Build(write);
    // A disabled first row shifts numbering, so write row 2 becomes 1.
    QCOMPARE(write.cell(1, 0), QString());
    QCOMPARE(write.cell(2, 0), QStringLiteral("1"));
}

void TestSnmp::checkFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TextTable texts;
    const QString path = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    // A missing file is read as empty lists and passes, giving an empty string.
    QCOMPARE(checkSnmpTrapFile(path, texts), QString()); // missing: empty lists
    QCOMPARE(checkSnmpTrapFile(kData + QStringLiteral("/two_objects/SNMP_Trap.xml"), texts),
             QString());

    // The second read row lacks its Type; the message is the editor's.
    writeFileBytes(path,
                   document("<row Community_Name=\"c\" Type=\"Int\" Position=\"0\" Bit=\"0\" "
                            "NumBits=\"8\" Description=\"a\" IP_Address=\"1.2.3.4\"/>"
                            "<row Community_Name=\"c\" Position=\"1\"/>",
                            ""));
    QCOMPARE(checkSnmpTrapFile(path, texts),
             QStringLiteral("Error row 2!! [SNMP Read] Type must be selected"));
    // Entry 2260 replaces the "Error row " prefix, so the message is assembled from the table.
    texts.set(2260, QStringLiteral("Riga "));
    QCOMPARE(checkSnmpTrapFile(path, texts),
             QStringLiteral("Riga 2!! [SNMP Read] Type must be selected"));

    // A document that cannot be parsed throws instead of returning a message.
    writeFileBytes(path, "<SNMP_Trap><SNMP_Trap_Read>");
    QVERIFY_THROWS_EXCEPTION(BrevantError, checkSnmpTrapFile(path, texts));
}

void TestSnmp::mibEmptyLists_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no SNMP_Trap.xml

    // With no document, writeMibFile treats the lists as empty.
    QTest::newRow("no document") << QByteArray();
    QTest::newRow("empty lists") << document("", "");
    // A row with no Enable attribute counts as disabled when building the module, unlike the grid
    // reader, which defaults Enable to "Y".
    QTest::newRow("only disabled rows")
        << document("<row Enable=\"N\" Description=\"a\"/><row Description=\"b\"/>",
                    "<row Enable=\"\" Description=\"c\"/>");
}

void TestSnmp::mibEmptyLists()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString doc = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    if (!content.isEmpty())
        writeFileBytes(doc, content);
    const QString target = dir.filePath(QStringLiteral("out.mib"));
    // Every case must give the same module as the empty-lists fixture.
    writeMibFile(doc, target);
    compareMibModules(readFileBytes(target), expectedMib(QStringLiteral("mib_empty.mib")));
}

// Enabled read rows: an integer row described temperature and a string row
// without description (with a disabled row between them, a lower-case "y",
// and write rows that are disabled or lack Enable).
void TestSnmp::mibTwoObjectsExample()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("out.mib"));
    writeMibFile(kData + QStringLiteral("/two_objects/SNMP_Trap.xml"), target);
    compareMibModules(readFileBytes(target), expectedMib(QStringLiteral("mib_two_objects.mib")));
}

void TestSnmp::mibWriteObjectsAndNumbering()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString doc = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    // Read: "int" in lowercase is an integer, "off" is disabled, and "third" has no Type and so
    // becomes OCTET STRING. Write: "sp" is a string, and the last row is an integer without a
    // description.
    writeFileBytes(doc, document("<row Enable=\"Y\" Type=\"int\" Description=\"first\"/>"
                                 "<row Enable=\"N\" Type=\"Int\" Description=\"off\"/>"
                                 "<row Enable=\"Y\" Description=\"third\"/>",
                                 "<row Enable=\"Y\" Type=\"String\" Description=\"sp\"/>"
                                 "<row Enable=\"Y\" Type=\"INT\"/>"));
    const QStringList lines = mibModuleLines(readMibObjects(doc));
    const QStringList expected = {
        "first OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION "
        "\"first\" ::= { bufferinval 1 }",
        "third OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION "
        "\"third\" ::= { bufferinval 2 }",
        "sp OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION "
        "\"sp\" ::= { bufferoutval 1 }",
        "bufferoutval2 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-write STATUS current "
        "DESCRIPTION \"\" ::= { bufferoutval 2 }",
        "trapval1 NOTIFICATION-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current "
        "DESCRIPTION \"first\" ::= { trapsval 1 }",
        "trapval2 NOTIFICATION-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current "
        "DESCRIPTION \"third\" ::= { trapsval 2 }",
    };
    // Each expected line must come after the previous one. A missing line gives -1, which is never
    // greater than at, so it fails too.
    int at = -1;
    for (const QString &e : expected) {
        const int found = lines.indexOf(e);
        QVERIFY2(found > at, qPrintable(e));
        at = found;
    }
    // The bufferoutval node line, with its leading blank, comes directly before the first write
    // object.
    QCOMPARE(lines.indexOf(expected.at(2)) - 1,
             lines.indexOf(QStringLiteral(" bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }")));
    // The write list yields no notifications.
    QCOMPARE(lines.filter(QStringLiteral("NOTIFICATION-TYPE")).size(), 2);
    // 56 lines for the empty module plus one line for each of the four objects and two
    // notifications.
    QCOMPARE(lines.size(), 56 + 6);
}

void TestSnmp::mibEncoding_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ASCII") << QStringLiteral("temp1") << QByteArray("temp1");
    // Latin-1 letters keep their code as the byte value: é becomes 0xE9, ÿ 0xFF and the no-break
    // space 0xA0.
    QTest::newRow("Latin-1 letters")
        << QString::fromUtf8("t\xc3\xa9mp\xc3\xbf\xc2\xa0") << QByteArray("t\xe9mp\xff\xa0");
    // The code page's own characters at 0x80..0x9F, which Latin-1 lacks.
    const char16_t cp1252High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // The 32 bytes 0x80 to 0x9F in order, so the k-th character of the table must become byte 0x80
    // + k.
    QByteArray high;
    for (int b = 0x80; b <= 0x9F; ++b)
        high.append(char(b));
    QTest::newRow("0x80 to 0x9F") << QString::fromUtf16(cp1252High, 32) << high;
    // Characters the code page lacks become "?", surrogate pairs as one.
    QTest::newRow("missing characters")
        << (QString::fromUtf8("a\xe4\xb8\xad" "b\xc4\x80" "c") + QChar(0x80) + QChar(0x9F)
            + QString::fromUtf8("\xf0\x9f\x98\x80" "d"))
        << QByteArray("a?b?c???d");
}

// The file is Windows-1252 without a byte-order mark.
void TestSnmp::mibEncoding()
{
    QFETCH(QString, description);
    QFETCH(QByteArray, bytes);
    MibObjectLists objects;
    objects.read.append({description, true});
    // With no variant given, the module is named GATEWAY, as in the standard variant.
    const QByteArray module = mibModuleBytes(objects);
    // Lines end in CRLF. The description is both the object's name and its DESCRIPTION text, and
    // the true flag gives INTEGER.
    QVERIFY2(module.contains("\r\n" + bytes + " OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only "
                             "STATUS current DESCRIPTION \"" + bytes
                             + "\" ::= { bufferinval 1 }\r\n"),
             module.constData());
    QVERIFY(module.startsWith("GATEWAY DEFINITIONS ::= BEGIN\r\n"));
}

void TestSnmp::mibReadErrorsWriteNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not well-formed") << QByteArray("<SNMP_Trap><SNMP_Trap_Read>\n<row>");
    QTest::newRow("no write list") << QByteArray("<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
}

void TestSnmp::mibReadErrorsWriteNothing()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString doc = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    writeFileBytes(doc, content);
    const QString target = dir.filePath(QStringLiteral("out.mib"));
    // The target already has content, so an untouched file can be told apart from a rewritten one.
    writeFileBytes(target, "earlier");
    QVERIFY_THROWS_EXCEPTION(BrevantError, writeMibFile(doc, target));
    // A document that fails to read leaves the target exactly as it was.
    QCOMPARE(readFileBytes(target), QByteArray("earlier"));
}

void TestSnmp::mibPromptFlow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TextTable texts;
    const QString doc = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    const QString target = dir.filePath(QStringLiteral("gateway.mib"));
    // The trap document is never written in this folder, so every successful run produces the
    // empty-lists module.
    const QByteArray module = expectedMib(QStringLiteral("mib_empty.mib"));

    {   // Cancelled prompt: nothing written, nothing asked.
        ScriptedPrompts prompts;
        // With no queued answer, the save prompt counts as cancelled and the call returns false.
        QVERIFY(!Create_SNMP_MIB(dir.path(), doc, texts, prompts));
        // Exactly one prompt, the save dialog, opening in the given folder.
        QCOMPARE(prompts.calls.size(), 1);
        const ScriptedPrompts::Call &save = prompts.calls.first();
        QCOMPARE(save.kind, ScriptedPrompts::Kind::SaveFile);
        QCOMPARE(save.directory, dir.path());
        // The standard module first (preselected), then the strict variant.
        QCOMPARE(save.filter, QStringLiteral("Management Information Base (*.mib);;"
                                             "Management Information Base, strict SMIv2 (*.mib)"));
        QCOMPARE(save.defaultSuffix, QStringLiteral("mib"));
        QVERIFY(prompts.texts(ScriptedPrompts::Kind::Confirm).isEmpty());
        QVERIFY(!QFile::exists(target));
    }
    {   // New file: written without a question.
        ScriptedPrompts prompts;
        // The target does not exist yet, so no overwrite question is asked.
        prompts.saveFileAnswers.enqueue(target);
        QVERIFY(Create_SNMP_MIB(dir.path(), doc, texts, prompts));
        QVERIFY(prompts.texts(ScriptedPrompts::Kind::Confirm).isEmpty());
        QCOMPARE(readFileBytes(target), module);
    }
    {   // Existing file, No: untouched.
        writeFileBytes(target, "earlier");
        ScriptedPrompts prompts;
        prompts.saveFileAnswers.enqueue(target);
        // The answer to the overwrite question is No: the call returns false and leaves the old
        // file.
        prompts.confirmAnswers.enqueue(false);
        QVERIFY(!Create_SNMP_MIB(dir.path(), doc, texts, prompts));
        QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Confirm),
                 QStringList({"File already exists. Do you want to overwrite?"}));
        QCOMPARE(readFileBytes(target), QByteArray("earlier"));
    }
    {   // Existing file, Yes: replaced.
        ScriptedPrompts prompts;
        prompts.saveFileAnswers.enqueue(target);
        prompts.confirmAnswers.enqueue(true);
        QVERIFY(Create_SNMP_MIB(dir.path(), doc, texts, prompts));
        QCOMPARE(readFileBytes(target), module);
    }
    {   // A target that cannot be written is an error naming it.
        ScriptedPrompts prompts;
        // The subfolder does not exist, so the write fails. No overwrite question is asked because
        // no file exists there.
        const QString bad = dir.filePath(QStringLiteral("missing/gateway.mib"));
        prompts.saveFileAnswers.enqueue(bad);
        bool thrown = false;
        try {
            Create_SNMP_MIB(dir.path(), doc, texts, prompts);
        } catch (const BrevantError &e) {
            thrown = true;
            QVERIFY2(e.text().contains(QDir::toNativeSeparators(bad)), qPrintable(e.text()));
        }
        QVERIFY(thrown);
    }
}

// Runs the test with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestSnmp)
#include "tst_snmp.moc"
