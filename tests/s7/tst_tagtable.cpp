// PLC tag tables read into tags and rows: every supported format from
// fixtures written for these tests (STEP 7 .sdf/.asc/.seq, TIA Portal's tag
// table as .xlsx and as CSV in English and German, a data block's members),
// with the odd forms met in practice (byte-order marks, semicolons, quoted
// names holding commas, German E/A addresses, members without offset), what
// each tag becomes or why it is skipped, the files refused whole, the rows
// appended to a list, and brevant-cli import-tags.

#include "CliRunner.h"
#include "TestFiles.h"

#include "base/BrevantError.h"
#include "grid/AccessListModel.h"
#include "grid/S7Address.h"
#include "lang/TextTable.h"
#include "project/ProjectFiles.h"
#include "s7/S7Document.h"
#include "s7/TagTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/tags/") + name;
}

// Reads a tag-table fixture from disk through readTagTable with a default TextTable. A db of -1
// leaves the block number to the file, so DB10.csv gives DB10 members, while members.csv needs an
// explicit 7.
TagTable readFixture(const QString &name, int db = -1)
{
    return readTagTable(readFileBytes(fixture(name)), name, db, TextTable());
}

// One line per tag: "<line> <name> -> <address> <Data Type>" or
// "<line> <name> skipped: <reason>".
QStringList rendered(const TagTable &table, AccessList list = AccessList::S7Read)
{
    QStringList out;
    for (const PlcTag &t : table.tags) {
        const QString head = QString::number(t.line) + u' ' + t.name;
        // t.s7 is dereferenced only for importable tags. Each line starts with the tag's own line
        // number, so a header line leaves a gap: the TIA CSV tags start at 2.
        out.append(t.importable()
                       ? head + QStringLiteral(" -> ") + formatS7Address(*t.s7, list) + u' '
                             + t.dataType
                       : head + QStringLiteral(" skipped: ") + t.skipped);
    }
    return out;
}

// Expected messages are built from the same default TextTable the readers get, so each check
// compares wording by key and arguments rather than by literal text.
QString named(const char *name, const QStringList &args = {})
{
    return TextTable().named(name, args);
}

} // namespace

class TestTagTable : public QObject
{
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void comments();
    void refusedFiles_data();
    void refusedFiles();
    void appendRows();
    void appendRowsRefused_data();
    void appendRowsRefused();
    void cliImportTags();
    void cliRefuses_data();
    void cliRefuses();
};

// Each row gives a fixture, the db passed to readTagTable, the expected TagTableFormat as an int
// for QTest to carry, and the rendered tag lines in file order.
void TestTagTable::formats_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("db");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("tags");
    // The .sdf COUNTER tag is refused under the tags.skip.timer key, so this one string is reused
    // in the row below.
    const QString counter = named("tags.skip.timer", {"COUNTER"});
    // Skip reasons keep the raw address with its padding, as in "FB     10" and "MW      6", so
    // the fixture's column spacing is part of the expected text. A REAL on a word address is
    // refused by size.
    QTest::newRow("STEP 7 .sdf, Windows-1252, padded, German mnemonics")
        << "plant.sdf" << -1 << int(TagTableFormat::Sdf)
        << QStringList{"1 Start -> I0.0 Bit",
                       "2 Pump,Main -> Q4.1 Bit",
                       "3 Level -> PIW256 Int",
                       "4 Setpoint -> MD8 Real",
                       "5 Parts skipped: " + counter,
                       "6 Main skipped: " + named("tags.skip.block", {"FB     10"}),
                       "7 Speed skipped: " + named("tags.skip.size", {"REAL", "MW      6"}),
                       "8 Delay skipped: " + named("tags.skip.time", {"TIME"})};
    // The third name holds a non-ASCII letter, so it is built with fromUtf8 to match what the
    // reader decodes from the file.
    QTest::newRow("TIA Portal .sdf, BOM, semicolons, nine values")
        << "tia.sdf" << -1 << int(TagTableFormat::Sdf)
        << QStringList{"1 Motor_On -> Q0.1 Bit", "2 Flow -> IW64 Int",
                       QString::fromUtf8("3 Tag with ä -> MB5 Byte")};
    QTest::newRow("STEP 7 .asc, fixed columns")
        << "plant.asc" << -1 << int(TagTableFormat::Asc)
        << QStringList{"1 Start -> I0.0 Bit", "2 Level -> PIW256 Int", "3 Valve -> Q1.7 Bit",
                       "4 Temp -> MD20 Real",
                       "5 OB1 skipped: " + named("tags.skip.block", {"OB      1"})};
    // Here the data type comes from the address size: QW gives Word and MD gives DWord. In the
    // .sdf rows the table's own type is used instead. T 5 is refused with the same key the editor
    // uses for a typed timer.
    QTest::newRow("STEP 7 .seq, sizes from the mnemonics")
        << "plant.seq" << -1 << int(TagTableFormat::Seq)
        << QStringList{"1 Start -> I0.0 Bit", "2 Speed_Out -> QW2 Word", "3 Total -> MD8 DWord",
                       "4 Timer5 skipped: " + named("s7addr.refused.timer", {"T 5"}),
                       "5 Flag -> M4.1 Bit"};
    // Skipped tags keep their place and line number among the importable ones, so order and
    // numbering are both checked.
    QTest::newRow("TIA Portal tags as CSV, BOM, quoted name with a comma")
        << "tia_tags.csv" << -1 << int(TagTableFormat::TiaTags)
        << QStringList{"2 Tank_Temp -> MD20 Real",
                       "3 Pump_Run -> Q4.1 Bit",
                       "4 Valve, left -> I0.2 Bit",
                       "5 Count -> IW64 Int",
                       "6 Msg skipped: " + named("tags.skip.string", {"String[20]"}),
                       "7 Runtime skipped: " + named("tags.skip.time", {"Time"}),
                       "8 Big skipped: " + named("tags.skip.long", {"LReal"}),
                       "9 Raw -> MW40 Word"};
    QTest::newRow("German TIA Portal tags, semicolons, Windows-1252, %E and %A")
        << "tia_tags_de.csv" << -1 << int(TagTableFormat::TiaTags)
        << QStringList{"2 Ein -> I0.0 Bit", "3 Drehzahl -> QW2 Int", "4 Temperatur -> MD4 Real"};
    QTest::newRow("TIA Portal tags as .xlsx, the PLC Tags sheet")
        << "tia_tags.xlsx" << -1 << int(TagTableFormat::TiaTags)
        << QStringList{"2 Tank_Temp -> MD20 Real", "3 Pump_Run -> Q4.1 Bit",
                       "5 Level <raw> -> IW2 Int",
                       "6 Msg skipped: " + named("tags.skip.string", {"String[20]"})};
    // Member offsets are byte.bit. A Bit at 8.1 renders DBX8.1 and a Real at 0.0 renders DBD0. A
    // member without an offset, or with 14.3, is skipped under its own key.
    const QStringList members = {
        "2 Temperature -> DB10.DBD0 Real",
        "3 Pressure -> DB10.DBD4 Real",
        "4 Pump -> DB10.DBX8.0 Bit",
        "5 Valve -> DB10.DBX8.1 Bit",
        "6 Counter -> DB10.DBW10 Int",
        "7 Name skipped: " + named("tags.skip.string", {"String"}),
        "8 Motor skipped: " + named("tags.skip.struct", {"Struct"}),
        "9 Setpoint skipped: " + named("tags.skip.offset"),
        "10 Wrong skipped: " + named("tags.skip.badoffset", {"14.3"})};
    QTest::newRow("data block members, number from the file name")
        << "DB10.csv" << -1 << int(TagTableFormat::DbMembers) << members;
    // With db 7 the expected lines differ only in the block number, so each "DB10." prefix is
    // replaced; DB10.DBD0 becomes DB7.DBD0.
    QStringList db7 = members;
    db7.replaceInStrings(QStringLiteral("DB10."), QStringLiteral("DB7."));
    QTest::newRow("data block members, number given") << "members.csv" << 7
                                                       << int(TagTableFormat::DbMembers) << db7;
}

// The detected format is checked first, then every rendered line, so an extra, missing or
// reordered tag fails the second comparison.
void TestTagTable::formats()
{
    QFETCH(QString, file);
    QFETCH(int, db);
    QFETCH(int, format);
    QFETCH(QStringList, tags);
    const TagTable table = readFixture(file, db);
    QCOMPARE(int(table.format), format);
    QCOMPARE(rendered(table), tags);
}

// Comments come with the tags (a TIA Portal .sdf has them after three flags;
// a rich-text cell of a workbook is joined, its phonetic run left out).
void TestTagTable::comments()
{
    // Tags are indexed from 0 in file order, so at(1) is the second tag. Its embedded quotes and
    // semicolon must survive the semicolon-separated parse.
    QCOMPARE(readFixture("tia.sdf").tags.at(1).comment, QStringLiteral("Flow \"l/min\"; raw"));
    // plant.sdf is Windows-1252, so the umlaut only matches if the reader decodes that encoding.
    QCOMPARE(readFixture("plant.sdf").tags.at(1).comment, QString::fromUtf8("Pumpe läuft"));
    const TagTable workbook = readFixture("tia_tags.xlsx");
    QCOMPARE(workbook.tags.at(0).comment, QStringLiteral("Tank temperature"));
    QCOMPARE(workbook.tags.at(2).comment, QStringLiteral("inline & odd"));
    QCOMPARE(workbook.tags.at(1).comment, QString());
}

// Bytes are passed straight to readTagTable together with a file name. Refusals tied to a line go
// through csv.error with the line number; whole-file refusals go through tags.error.
void TestTagTable::refusedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("asc line without its mark")
        << "x.asc" << QByteArray("126,Start                   E 0.0\r\nStart E 0.0\r\n")
        << named("csv.error", {"x.asc", "2", named("tags.error.asc")});
    QTest::newRow("seq line without address and symbol")
        << "x.seq" << QByteArray("\tE 0.0\tStart\r\n\tlonely\r\n")
        << named("csv.error", {"x.seq", "2", named("tags.error.seq")});
    QTest::newRow("sheet without the columns")
        << "x.csv" << QByteArray("Symbol,Kind\r\nA,B\r\n")
        << named("csv.error", {"x.csv", "1", named("tags.error.header")});
    QTest::newRow("members without a block number")
        << "members.csv" << QByteArray("Name,Data Type,Offset\r\nA,Int,0.0\r\n")
        << named("tags.error", {"members.csv", named("tags.error.db")});
    // A sheet holding only a UTF-8 byte-order mark and a line break counts as empty.
    QTest::newRow("empty sheet") << "x.csv" << QByteArray("\xEF\xBB\xBF\r\n")
                                 << named("tags.error", {"x.csv", named("tags.error.empty")});
    // The explicit length 12 keeps the NUL and the byte after it, which the plain char*
    // constructor would cut off at the NUL.
    QTest::newRow("binary") << "x.sdf" << QByteArray("\"a\",\"M0.0\"\0\x01", 12)
                            << named("tags.error", {"x.sdf", named("tags.error.binary")});
    // One byte over kMaxTagTableBytes, so the size limit is checked at exactly limit plus one.
    QTest::newRow("larger than a tag table")
        << "x.sdf" << QByteArray(kMaxTagTableBytes + 1, 'a')
        << named("tags.error",
                 {"x.sdf", named("tags.error.size", {QString::number(kMaxTagTableBytes)})});
    // The loop runs from 0 to kMaxTags inclusive, giving kMaxTags + 1 tag lines after the header,
    // one more than allowed.
    QByteArray many = "Name,Logical Address\r\n";
    for (int i = 0; i <= kMaxTags; ++i)
        many += "T" + QByteArray::number(i) + ",%M0.0\r\n";
    QTest::newRow("too many tags")
        << "x.csv" << many
        << named("tags.error", {"x.csv", named("tags.error.many", {QString::number(kMaxTags)})});
    QTest::newRow("no zip")
        << "not_a_workbook.xlsx" << readFileBytes(fixture("not_a_workbook.xlsx"))
        << named("tags.error",
                 {"not_a_workbook.xlsx",
                  named("tags.error.xlsx", {"it is not a workbook (no zip file)"})});
    // 18 KiB that unpack into a sheet of 17 MiB: reading stops at the limit.
    QTest::newRow("zip that unpacks into a huge sheet")
        << "unpacks_huge.xlsx" << readFileBytes(fixture("unpacks_huge.xlsx"))
        << named("tags.error",
                 {"unpacks_huge.xlsx",
                  named("tags.error.xlsx",
                        {QStringLiteral("xl/worksheets/sheet1.xml unpacks to more than %1 bytes")
                             .arg(kMaxTagTableBytes * 4)})});
}

// Any return from readTagTable fails the case. Only BrevantError is caught, so any other exception
// ends the test as an error.
void TestTagTable::refusedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    try {
        readTagTable(bytes, name, -1, TextTable());
        QFAIL("the file was read");
    } catch (const BrevantError &e) {
        QCOMPARE(e.text(), message);
    }
}

// New rows go after the last row holding anything (also after rows past a
// row without address, which the editor keeps), with the connection of the
// first row, the tag's type and address, the first row's Poll Time and the
// tag's name; nothing else of the list changes.
void TestTagTable::appendRows()
{
    const TextTable texts;
    GridTable grid = makeAccessGrid(AccessList::S7Write, texts);
    // Twenty values fill columns 1 to 20 of row 1, leaving column 0 alone. Row 4 then gets only a
    // name, with empty rows 2 and 3 between them.
    const QStringList first = {"Y", "10.0.0.9", "1102", "S71200", "0", "1", "Int", "DB", "1",
                               "Inputs (I)", "0", "0", "250", "Y", "", "0", "0", "", "", "first"};
    for (int c = 1; c <= first.size(); ++c)
        grid.setCell(1, c, first.at(c - 1));
    grid.setCell(4, S7Col::Write::Mnemonic, QStringLiteral("kept after the end"));
    // The copy lets the loop below prove rows 1 to 4 come out unchanged.
    const GridTable before = grid;

    const TagTable table = readFixture("tia_tags.csv");
    // The fields are address, port, type, rack and slot, in that order. Empty ones take row 1's
    // values while the given slot 3 wins, as the comparisons below check.
    const TagConnection connection = completedConnection({"", "", "", "", "3"}, grid);
    QCOMPARE(connection.address, QStringLiteral("10.0.0.9"));
    QCOMPARE(connection.port, QStringLiteral("1102"));
    QCOMPARE(connection.type, QStringLiteral("S71200"));
    QCOMPARE(connection.slot, QStringLiteral("3"));
    // The return is the first new row: 5, because row 4 is the last holding anything.
    const int row = appendTagRows(grid, AccessList::S7Write, table.tags, connection, texts);
    QCOMPARE(row, 5);
    QStringList rows;
    // Rows 5 to 10 cover the five importable tags of the CSV plus the untouched row after them.
    // Column 0 is left out of each joined line.
    for (int r = 5; r <= 10; ++r) {
        QStringList cells;
        for (int c = 1; c < grid.columnCount(); ++c)
            cells.append(grid.cell(r, c));
        rows.append(cells.join(u'|'));
    }
    // Addresses split into area, byte and bit cells, with OB and 0 in the type and number columns
    // for non-DB areas. For example MD20 gives Flags (M) (Merker), 20, 0 and Q4.1 gives Output
    // (Q), 4, 1. Poll Time 250 is copied but row 1's Y in column 14 is not.
    QCOMPARE(rows, (QStringList{
        "Y|10.0.0.9|1102|S71200|0|3|Real|OB|0|Flags (M) (Merker)|20|0|250|||||||Tank_Temp",
        "Y|10.0.0.9|1102|S71200|0|3|Bit|OB|0|Output (Q)|4|1|250|||||||Pump_Run",
        "Y|10.0.0.9|1102|S71200|0|3|Bit|OB|0|Inputs (I)|0|2|250|||||||Valve, left",
        "Y|10.0.0.9|1102|S71200|0|3|Int|OB|0|Inputs (I)|64|0|250|||||||Count",
        "Y|10.0.0.9|1102|S71200|0|3|Word|OB|0|Flags (M) (Merker)|40|0|250|||||||Raw",
        "Y|||||||||||||||||||"}));
    // Here the columns start at 0, so even the column the joined lines skipped must match the
    // copy.
    for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            QCOMPARE(grid.cell(r, c), before.cell(r, c));

    // A list without a first row: port 102, rack 0, slot 0, Poll Time 1000.
    GridTable empty = makeAccessGrid(AccessList::S7Read, texts);
    const TagConnection fresh = completedConnection({"192.168.0.5", "", "S7300", "", ""}, empty);
    // mid(0, 1) passes only the first tag, and the empty list puts it at row 1.
    QCOMPARE(appendTagRows(empty, AccessList::S7Read, table.tags.mid(0, 1), fresh, texts), 1);
    QCOMPARE(empty.cell(1, S7Col::PlcPort), QStringLiteral("102"));
    QCOMPARE(empty.cell(1, S7Col::Rack), QStringLiteral("0"));
    QCOMPARE(empty.cell(1, S7Col::Slot), QStringLiteral("0"));
    QCOMPARE(empty.cell(1, S7Col::PollTime), QStringLiteral("1000"));
}

void TestTagTable::appendRowsRefused_data()
{
    // filled rows get a PLC address from row 1 down, so the list takes 512 rows. 508 filled rows
    // leave 4 free for the CSV's 5 tags; 512 leave 0 for plant.seq's 4.
    QTest::addColumn<int>("filled");
    QTest::addColumn<QString>("plc");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("no PLC address") << 0 << "" << "tia_tags.csv" << named("tags.error.noplc");
    // An address of spaces only counts as no address.
    QTest::newRow("blank PLC address") << 0 << "  " << "tia_tags.csv"
                                       << named("tags.error.noplc");
    QTest::newRow("five rows, four free") << 508 << "10.0.0.1" << "tia_tags.csv"
                                          << named("tags.error.full", {"5", "4"});
    QTest::newRow("full list") << 512 << "10.0.0.1" << "plant.seq"
                               << named("tags.error.full", {"4", "0"});
    // "empty" is not a fixture: it makes the tag list empty.
    QTest::newRow("nothing to add") << 0 << "10.0.0.1" << "empty"
                                    << named("tags.error.nothing");
}

void TestTagTable::appendRowsRefused()
{
    QFETCH(int, filled);
    QFETCH(QString, plc);
    QFETCH(QString, file);
    QFETCH(QString, message);
    const TextTable texts;
    GridTable grid = makeAccessGrid(AccessList::S7Read, texts);
    for (int r = 1; r <= filled; ++r)
        grid.setCell(r, S7Col::PlcAddress, QStringLiteral("10.0.0.1"));
    const GridTable before = grid;
    const QList<PlcTag> tags = file == u"empty" ? QList<PlcTag>() : readFixture(file).tags;
    try {
        appendTagRows(grid, AccessList::S7Read, tags, {plc, "102", "S7300", "0", "2"}, texts);
        QFAIL("rows were added");
    } catch (const BrevantError &e) {
        QCOMPARE(e.text(), message);
    }
    // After the throw the grid must hold the same data as before, so a refused append fills no row
    // at all.
    QVERIFY(grid.sameData(before));
}

void TestTagTable::cliImportTags()
{
    QTemporaryDir dir;
    const QString project = dir.filePath("plant");
    QVERIFY(QDir().mkpath(project));
    // The project directory exists but holds nothing, so the tool writes the protocol file itself.
    // The options give address, type and slot, while port and rack are left to the defaults
    // checked below.
    const CliResult r = runCli({"import-tags", project, "s7-read", fixture("plant.sdf"),
                                "--plc", "192.168.1.20", "--type", "S7300", "--slot", "2"});
    QCOMPARE(r.exitCode, 0);
    // Standard output lists each skipped tag by line, name and reason in file order, then one
    // tags.done line.
    QCOMPARE(QString::fromUtf8(r.out),
             named("tags.skipped", {"5", "Parts", named("tags.skip.timer", {"COUNTER"})}) + "\n"
                 + named("tags.skipped",
                         {"6", "Main", named("tags.skip.block", {"FB     10"})}) + "\n"
                 + named("tags.skipped",
                         {"7", "Speed", named("tags.skip.size", {"REAL", "MW      6"})}) + "\n"
                 + named("tags.skipped", {"8", "Delay", named("tags.skip.time", {"TIME"})})
                 + "\n" + named("tags.done", {"4", "1", "4"}) + "\n");
    // The new rows have no Position yet: the note says what the checks say.
    QVERIFY2(r.err.startsWith("note: "), r.err.constData());

    GridTable read = makeAccessGrid(AccessList::S7Read, TextTable());
    GridTable write = makeAccessGrid(AccessList::S7Write, TextTable());
    // The file the tool wrote is read back into both grids so the rows can be checked cell by
    // cell.
    readS7ProtocolFile(QDir(project).filePath(QLatin1String(ProjectFiles::S7ProtocolFileName)), read, write);
    QCOMPARE(read.cell(2, S7Col::Read::Mnemonic), QStringLiteral("Pump,Main"));
    // PIW256 is rebuilt from the stored cells of row 3, since the address column itself is kept
    // nowhere.
    QCOMPARE(s7RowAddressText(read, 3, AccessList::S7Read), QStringLiteral("PIW256"));
    QCOMPARE(read.cell(3, S7Col::DataType), QStringLiteral("Int"));
    QCOMPARE(read.cell(4, S7Col::PlcAddress), QStringLiteral("192.168.1.20"));
    QCOMPARE(read.cell(4, S7Col::PlcPort), QStringLiteral("102"));
    QCOMPARE(read.cell(4, S7Col::Slot), QStringLiteral("2"));
    // The four importable tags fill rows 1 to 4, so the list ends at 5.
    QCOMPARE(accessListEnd(read, AccessList::S7Read), 5);

    // A second table goes after the first, with the first row's connection.
    const CliResult again =
        runCli({"import-tags", project, "s7-read", fixture("DB10.csv"), "--port", "1102"});
    QCOMPARE(again.exitCode, 0);
    readS7ProtocolFile(QDir(project).filePath(QLatin1String(ProjectFiles::S7ProtocolFileName)), read, write);
    QCOMPARE(s7RowAddressText(read, 5, AccessList::S7Read), QStringLiteral("DB10.DBD0"));
    QCOMPARE(read.cell(5, S7Col::PlcAddress), QStringLiteral("192.168.1.20"));
    QCOMPARE(read.cell(5, S7Col::PlcPort), QStringLiteral("1102"));
    // DB10.csv has five importable members, so the end moves from 5 to 10.
    QCOMPARE(accessListEnd(read, AccessList::S7Read), 10);
}

void TestTagTable::cliRefuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Each case holds the arguments after the project path; the run below prepends the command and
    // a temporary directory.
    QTest::newRow("SNMP list") << QStringList{"snmp-read", fixture("plant.sdf"), "--plc", "1.2.3.4"}
                               << named("tags.error.list", {"snmp-read"});
    QTest::newRow("no PLC") << QStringList{"s7-read", fixture("plant.sdf")}
                            << named("tags.error.noplc");
    // The dashed spelling is refused, and the message lists every accepted type name.
    QTest::newRow("unknown type")
        << QStringList{"s7-write", fixture("plant.sdf"), "--plc", "1.2.3.4", "--type", "S7-300"}
        << named("tags.error.type",
                 {"S7-300", "Logo0BA8, S7200, S7300, S7400, S71200, S71500"});
    // This message is compared as literal text, not through TextTable, and gives the accepted rack
    // range 0 to 3.
    QTest::newRow("rack out of range")
        << QStringList{"s7-write", fixture("plant.sdf"), "--plc", "1.2.3.4", "--rack", "4"}
        << "--rack \"4\" is not a number from 0 to 3";
    QTest::newRow("unreadable workbook")
        << QStringList{"s7-read", fixture("not_a_workbook.xlsx"), "--plc", "1.2.3.4"}
        << named("tags.error",
                 {"not_a_workbook.xlsx",
                  named("tags.error.xlsx", {"it is not a workbook (no zip file)"})});
}

// A refused import writes nothing: one line on stderr, exit code 1.
void TestTagTable::cliRefuses()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const CliResult r = runCli(QStringList{"import-tags", dir.path()} + args);
    QCOMPARE(r.exitCode, 1);
    // Each refusal is one stderr line prefixed with the tool and command name.
    QCOMPARE(QString::fromUtf8(r.err), "brevant-cli import-tags: " + message + "\n");
    QVERIFY(QDir(dir.path()).isEmpty());
}

// No widgets are used, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TestTagTable)
#include "tst_tagtable.moc"
