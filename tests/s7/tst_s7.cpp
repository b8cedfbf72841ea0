/*
 * Checks the S7comm read and write access lists: the grids made from the access schema and the
 * text table, saving them to S7_Protocol.xml and reading them back against fixture files,
 * checkS7Grids with its rule order and its ten-entry connection table, and checkS7ProtocolFile on
 * whole documents. init rebuilds an empty text table and both grids before each test, so every
 * test starts from the opening state of 512 numbered rows. Rows are filled through setRow, which
 * starts at column 1, mostly from validRow, a row that passes every rule. Tests then spoil or
 * blank single cells.
 */
#include "TestFiles.h"

#include "base/BrevantError.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"
#include "s7/S7Check.h"
#include "s7/S7Document.h"
#include "grid/AccessListSchema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// BREVANT_TEST_DATA must be a string literal, since it is joined to "/s7/" at compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/s7/") + name;
}



// Sets the data cells of one grid row, column 1 first.
void setRow(GridTable &grid, int row, const QStringList &cells)
{
    // Column 0 is the row number N, so cell i goes to column i + 1. A short list fills only the
    // leading columns and leaves the rest as they were: {"N", "abc"} sets Enable and PLC Address
    // only.
    for (int i = 0; i < cells.size(); ++i)
        grid.setCell(row, i + 1, cells.at(i));
}

// An enabled row that passes every rule; the write row has On Change and On CMD.
QStringList validRow(AccessList list, const QString &address = QStringLiteral("192.168.1.125"),
                     const QString &port = QStringLiteral("102"))
{
    QStringList cells = {QStringLiteral("Y"), address, port, QStringLiteral("S7300"),
                         QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("Int"),
                         QStringLiteral("DB"), QStringLiteral("10"),
                         QStringLiteral("Inputs (I)"), QStringLiteral("4"), QStringLiteral("0"),
                         QStringLiteral("1000")};
    // The write list has On Change and On CMD after Poll Time, so its rows have 20 data cells
    // against 18 for the read list.
    if (list == AccessList::S7Write)
        cells << QStringLiteral("Y") << QString();
    // Position 0, Start Bit 0, blank Swap and Swap Word, then the mnemonic. Because the cells
    // start at column 1, the value for column c sits at index c - 1.
    cells << QStringLiteral("0") << QStringLiteral("0") << QString() << QString()
          << QStringLiteral("mnemonic");
    return cells;
}

// Turns the list into a word so that QCOMPARE compares the two lists as text.
QString listName(AccessList list)
{
    return list == AccessList::S7Read ? QStringLiteral("read") : QStringLiteral("write");
}

} // namespace

class TestS7 : public QObject
{
    Q_OBJECT

private:
    // An empty text table, so the grids take their built-in English texts, as gridHeaders shows.
    TextTable m_texts;
    // Rebuilt by init; tests write cells into these grids directly.
    GridTable m_read;
    GridTable m_write;

private slots:
    void init();

    // grid definitions
    void gridHeaders_data();
    void gridHeaders();
    void headersAndHintsFollowTheTextTable();
    void columnKindsAndItems();
    void openingState();
    void attributesInDocumentOrder();

    // writing
    void writeStopsAtFirstBlankAddressAndKeepsCellsVerbatim();
    void writeEmptyLists();
    void writeRefusesCharactersXmlCannotHold();
    void writeFailureNamesTheFile();
    void roundTrip();

    // reading
    void readAppliesDefaultsAndKeepsValuesVerbatim();
    void readMissingFileGivesEmptyLists();
    void readErrors_data();
    void readErrors();
    void readTooManyRows_data();
    void readTooManyRows();

    // validation
    void rules_data();
    void rules();
    void ruleOrder_data();
    void ruleOrder();
    void connectionRuleOrder();
    void whichRowsAreValidated_data();
    void whichRowsAreValidated();
    void connectionTableSharedByBothLists_data();
    void connectionTableSharedByBothLists();
    void checkIpPort();

    // check of a document
    void checkFile_data();
    void checkFile();
    void checkFileThrowsWhenUnreadable();
};

// QtTest calls init before every test function and every data row, so no cell set by one case
// reaches the next.
void TestS7::init()
{
    m_texts = TextTable();
    m_read = makeAccessGrid(AccessList::S7Read, m_texts);
    m_write = makeAccessGrid(AccessList::S7Write, m_texts);
}

// The write list has two more columns than the read list: On Change and On CMD, between Poll Time
// and Position.
void TestS7::gridHeaders_data()
{
    QTest::addColumn<AccessList>("list");
    QTest::addColumn<QStringList>("headers");
    QTest::newRow("read") << AccessList::S7Read
                          << QStringList{"N", "Enable", "PLC Address", "PLC Port", "PLC Type",
                                         "Rack", "Slot", "Data Type", "Data Identifier",
                                         "DB Number", "PLC Area", "PLC Add", "PLC Bit",
                                         "Poll Time", "Position", "Start Bit", "Swap",
                                         "Swap Word", "Mnemonic"};
    QTest::newRow("write") << AccessList::S7Write
                           << QStringList{"N", "Enable", "PLC Address", "PLC Port", "PLC Type",
                                          "Rack", "Slot", "Data Type", "Data Identifier",
                                          "DB Number", "PLC Area", "PLC Add", "PLC Bit",
                                          "Poll Time", "On Change", "On CMD", "Position",
                                          "Start Bit", "Swap", "Swap Word", "Mnemonic"};
}

void TestS7::gridHeaders()
{
    QFETCH(AccessList, list);
    QFETCH(QStringList, headers);
    const GridTable grid = list == AccessList::S7Read ? m_read : m_write;
    // Row 0 holds the headers and rows 1 to 512 the data, which gives 513 rows.
    QCOMPARE(grid.rowCount(), 513);
    QCOMPARE(grid.columnCount(), headers.size());
    // The schema's column count must agree with the grid built from it.
    QCOMPARE(accessSchema(list).columnCount, headers.size());
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(grid.cell(0, c), headers.at(c));
}

// Guards against a column taking its header or hint from another index (the
// two lists have separate entries with equal default texts): every entry is
// replaced by its own number.
void TestS7::headersAndHintsFollowTheTextTable()
{
    TextTable texts;
    // Each entry from 1200 to 1329 is set to its own number, so every header and hint shows the
    // index it came from. For example, the read list's PLC Address header must read "1218".
    for (int i = 1200; i < 1330; ++i)
        texts.set(i, QString::number(i));
    // Headers in column order. Rack, Slot and DB Number to PLC Bit take entries outside the run of
    // numbers the other columns use.
    const QList<int> readHeaders = {1216, 1217, 1218, 1219, 1220, 1313, 1314, 1221, 1222, 1289,
                                    1290, 1291, 1292, 1223, 1224, 1225, 1226, 1227, 1228};
    const QList<int> writeHeaders = {1229, 1230, 1231, 1232, 1233, 1315, 1316,
                                     1234, 1235, 1293, 1294, 1295, 1296, 1236,
                                     1237, 1238, 1239, 1240, 1241, 1242, 1243};
    // In each list the hints have one entry fewer than the headers: 18 and 20.
    const QList<int> readHints = {1244, 1245, 1246, 1247, 1317, 1318, 1248, 1249, 1297,
                                  1298, 1299, 1300, 1250, 1251, 1252, 1253, 1254, 1255};
    const QList<int> writeHints = {1256, 1257, 1258, 1259, 1319, 1320, 1260,
                                   1261, 1301, 1302, 1303, 1304, 1262, 1263,
                                   1264, 1265, 1266, 1267, 1268, 1269};
    auto numbers = [](const QList<int> &indexes) {
        QStringList out;
        for (int i : indexes)
            out.append(QString::number(i));
        return out;
    };
    auto headerRow = [](const GridTable &grid) {
        QStringList out;
        for (int c = 0; c < grid.columnCount(); ++c)
            out.append(grid.cell(0, c));
        return out;
    };
    // Kept in a variable because the language change below is applied to this grid.
    GridTable write = makeAccessGrid(AccessList::S7Write, texts);
    QCOMPARE(headerRow(makeAccessGrid(AccessList::S7Read, texts)), numbers(readHeaders));
    QCOMPARE(headerRow(write), numbers(writeHeaders));
    QCOMPARE(accessHeaderHints(AccessList::S7Read, texts), numbers(readHints));
    QCOMPARE(accessHeaderHints(AccessList::S7Write, texts), numbers(writeHints));

    // A language change rewrites the headers and keeps the data.
    write.setCell(1, S7Col::PlcAddress, QStringLiteral("1.2.3.4"));
    // A fresh text table stands for another language. The headers are rewritten from it, so the
    // Slot header reads "Slot" again, while row 1 keeps its data.
    setAccessGridHeaders(write, AccessList::S7Write, TextTable());
    QCOMPARE(write.cell(0, S7Col::Slot), QStringLiteral("Slot"));
    QCOMPARE(write.cell(1, S7Col::PlcAddress), QStringLiteral("1.2.3.4"));
}

void TestS7::columnKindsAndItems()
{
    using K = GridTable::Kind;
    // Column indexes by kind; a column in neither list must be plain text. The read list's check
    // boxes are Enable, Swap and Swap Word. In the write list On Change and On CMD are check boxes
    // too, and they push Swap, Swap Word, Position and Start Bit two places to the right.
    const QList<int> readChecks = {1, 16, 17};
    const QList<int> writeChecks = {1, 14, 15, 18, 19};
    const QList<int> readLists = {4, 7, 8, 10, 12, 14, 15};
    const QList<int> writeLists = {4, 7, 8, 10, 12, 16, 17};
    // Column 0, the row number, is not checked.
    for (int c = 1; c < m_read.columnCount(); ++c) {
        const K expected = readChecks.contains(c) ? K::CheckBox
                         : readLists.contains(c)  ? K::FixedList
                                                  : K::Text;
        // The number of the failing column is printed with the failure.
        QVERIFY2(m_read.column(c).kind == expected, qPrintable(QString::number(c)));
    }
    for (int c = 1; c < m_write.columnCount(); ++c) {
        const K expected = writeChecks.contains(c) ? K::CheckBox
                         : writeLists.contains(c)  ? K::FixedList
                                                   : K::Text;
        QVERIFY2(m_write.column(c).kind == expected, qPrintable(QString::number(c)));
    }

    // PLC Bit and Start Bit both offer the bits 0 to 7 of a byte.
    const QStringList bits = {"0", "1", "2", "3", "4", "5", "6", "7"};
    for (const GridTable *grid : {&m_read, &m_write}) {
        QCOMPARE(grid->column(S7Col::PlcType).items,
                 QStringList({"Logo0BA8", "S7200", "S7300", "S7400", "S71200", "S71500"}));
        QCOMPARE(grid->column(S7Col::DataType).items,
                 QStringList({"Bit", "Byte", "Char", "Word", "Int", "DWord", "DInt", "Real"}));
        QCOMPARE(grid->column(S7Col::DataIdentifier).items,
                 QStringList({"OB", "DB", "SDB", "FC", "SFC", "FB", "SFB"}));
        QCOMPARE(grid->column(S7Col::PlcArea).items,
                 QStringList({"Direct peripheral access (P)", "Inputs (I)", "Output (Q)",
                              "Flags (M) (Merker)"}));
        QCOMPARE(grid->column(S7Col::PlcBit).items, bits);
    }
    QCOMPARE(m_read.column(S7Col::Read::StartBit).items, bits);
    QCOMPARE(m_write.column(S7Col::Write::StartBit).items, bits);
    for (const QStringList &positions : {m_read.column(S7Col::Read::Position).items,
                                         m_write.column(S7Col::Write::Position).items}) {
        // Position offers 1500 entries whose text equals their index: entry 700 is "700". This
        // matches the 0 to 1499 rule.
        QCOMPARE(positions.size(), 1500);
        QCOMPARE(positions.first(), QStringLiteral("0"));
        QCOMPARE(positions.at(700), QStringLiteral("700"));
        QCOMPARE(positions.last(), QStringLiteral("1499"));
    }
}

void TestS7::openingState()
{
    for (const GridTable *grid : {&m_read, &m_write}) {
        // Samples the first two rows and the last one, 512.
        for (int r : {1, 2, 512}) {
            QCOMPARE(grid->cell(r, S7Col::Number), QString::number(r));
            QCOMPARE(grid->cell(r, S7Col::Enable), QStringLiteral("Y"));
            // From column 2 on, after N and Enable, every cell starts empty.
            for (int c = 2; c < grid->columnCount(); ++c)
                QVERIFY(grid->cell(r, c).isEmpty());
        }
    }
}

void TestS7::attributesInDocumentOrder()
{
    // Attribute names in the order the document holds them, one per data column. The Start Bit
    // column is stored as "Bit", and N has no attribute.
    QCOMPARE(accessSchema(AccessList::S7Read).attributes(),
             QStringList({"Enable", "PLC_Address", "PLC_Port", "PLC_Type", "Rack", "Slot",
                          "Data_Type", "Data_Identifier", "DB_Number", "PLC_Area", "PLC_Add",
                          "PLC_Bit", "PollTime", "Position", "Bit", "Swap", "SwapWord",
                          "Mnemonic"}));
    QCOMPARE(accessSchema(AccessList::S7Write).attributes(),
             QStringList({"Enable", "PLC_Address", "PLC_Port", "PLC_Type", "Rack", "Slot",
                          "Data_Type", "Data_Identifier", "DB_Number", "PLC_Area", "PLC_Add",
                          "PLC_Bit", "PollTime", "OnChange", "OnCMD", "Position", "Bit",
                          "Swap", "SwapWord", "Mnemonic"}));
}

// Row 3 has a blank PLC Address, so row 4 is not written; the disabled,
// incomplete row 2 is written with all its cells; blanks around the address
// are kept; unclicked check boxes are written empty.
void TestS7::writeStopsAtFirstBlankAddressAndKeepsCellsVerbatim()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Blanks around the address and the XML special characters in the mnemonic must reach the file
    // exactly as the fixture holds them.
    setRow(m_read, 1,
           {"Y", " 192.168.1.125 ", "102", "S7300", "0", "2", "Int", "DB", "10", "Inputs (I)",
            "4", "0", "1000", "0", "0", "Y", "", "Temp <a & \"b\""});
    // "abc" is not an address, yet the row is written: saving applies no validation rule.
    setRow(m_read, 2, {"N", "abc"});
    m_read.setCell(2, S7Col::Read::Mnemonic, QStringLiteral("draft"));
    // An address made only of blanks and a tab counts as blank, so writing stops at this row even
    // though its port is filled.
    setRow(m_read, 3, {"Y", " \t "});
    m_read.setCell(3, S7Col::PlcPort, QStringLiteral("102"));
    // A valid row after the blank one, which must not appear in the file.
    setRow(m_read, 4, validRow(AccessList::S7Read));
    // Poll Time 0, an unclicked On CMD and Swap "N" must be written as they stand.
    setRow(m_write, 1,
           {"Y", "10.0.0.1", "102", "S71500", "0", "1", "Real", "DB", "5",
            "Flags (M) (Merker)", "100", "7", "0", "Y", "", "1499", "7", "N", "Y", ""});

    const QString path = dir.filePath(QStringLiteral("S7_Protocol.xml"));
    writeS7ProtocolFile(path, m_read, m_write);
    // The comparison is byte for byte, so attribute order, escaping, layout and encoding must all
    // match the fixture.
    QCOMPARE(readFileBytes(path), readFileBytes(fixture(QStringLiteral("written_lists.xml"))));
}

void TestS7::writeEmptyLists()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("S7_Protocol.xml"));
    // Content already in the file is replaced whole, not kept or appended to.
    writeFileBytes(path, "old content that is replaced");
    writeS7ProtocolFile(path, m_read, m_write);
    QCOMPARE(readFileBytes(path), readFileBytes(fixture(QStringLiteral("written_empty.xml"))));
}

// A cell with a control character would make the saved document unreadable:
// the write is refused and the old file stays whole.
void TestS7::writeRefusesCharactersXmlCannotHold()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("S7_Protocol.xml"));
    writeFileBytes(path, "previous");
    setRow(m_write, 2, validRow(AccessList::S7Write));
    setRow(m_write, 1, validRow(AccessList::S7Write));
    // Character 0x01 cannot appear in an XML 1.0 document, even escaped. Row 2 carries it, and the
    // error must point there.
    m_write.setCell(2, S7Col::Write::Mnemonic, QStringLiteral("bad\x01"));
    try {
        // The error text must name the file, the write list element, row 2 and the Mnemonic
        // column.
        writeS7ProtocolFile(path, m_read, m_write);
        QFAIL("no error");
    } catch (const BrevantError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("S7_Protocol.xml")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("S7_Protocol_Write")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("row 2")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("Mnemonic")), qPrintable(e.text()));
    }
    QCOMPARE(readFileBytes(path), QByteArray("previous"));
}

void TestS7::writeFailureNamesTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder does not exist, so the file cannot be created; the error must name the path.
    const QString path = dir.filePath(QStringLiteral("missing-folder/S7_Protocol.xml"));
    try {
        writeS7ProtocolFile(path, m_read, m_write);
        QFAIL("no error");
    } catch (const BrevantError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("missing-folder")), qPrintable(e.text()));
    }
}

void TestS7::roundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    setRow(m_read, 1, validRow(AccessList::S7Read));
    // A disabled row with leading blanks, a signed port, empty Rack and Slot, a padded DB number,
    // Poll Time "x", and a mnemonic with a line break, a tab, quotes and non-ASCII letters. Saving
    // checks none of these, and each must come back as it was.
    setRow(m_read, 2,
           {"N", "  10.0.0.2", "+0102", "S7400", "", "", "Char", "SFB", " 7 ", "Output (Q)",
            "1", "5", "x", "1500", "", "N", "Y", "line1\nline2\ttab  > 'quote' \"dq\" Größe"});
    // An empty Enable and a tab before an address: the address is not blank, so the row is saved.
    setRow(m_read, 3, {"", "\t1.1.1.1"});
    for (int r = 1; r <= S7MaxRows; ++r)
        setRow(m_write, r, validRow(AccessList::S7Write, QStringLiteral("10.0.0.%1").arg(r % 250),
                                    QString::number(r)));
    // Gives the last row a value no other row has, so a lost or shifted last row shows.
    m_write.setCell(512, S7Col::Write::OnCMD, QStringLiteral("N"));

    const QString path = dir.filePath(QStringLiteral("S7_Protocol.xml"));
    writeS7ProtocolFile(path, m_read, m_write);
    // The file is read into fresh grids so that nothing from the filled ones can pass for a read
    // value.
    GridTable read = makeAccessGrid(AccessList::S7Read, m_texts);
    GridTable write = makeAccessGrid(AccessList::S7Write, m_texts);
    readS7ProtocolFile(path, read, write);
    // Row 0 is included, so the headers must survive too. A failure names the column, then the
    // row.
    for (int r = 0; r <= S7MaxRows; ++r) {
        for (int c = 0; c < read.columnCount(); ++c)
            QVERIFY2(read.cell(r, c) == m_read.cell(r, c),
                     qPrintable(QStringLiteral("read %1/%2").arg(c).arg(r)));
        for (int c = 0; c < write.columnCount(); ++c)
            QVERIFY2(write.cell(r, c) == m_write.cell(r, c),
                     qPrintable(QStringLiteral("write %1/%2").arg(c).arg(r)));
    }
}

void TestS7::readAppliesDefaultsAndKeepsValuesVerbatim()
{
    // Leftovers of an earlier opening are discarded.
    setRow(m_read, 5, validRow(AccessList::S7Read));
    // Disables write row 7 before reading, a leftover the read must clear.
    m_write.setCell(7, S7Col::Enable, QStringLiteral("N"));

    // The expected cells below mix values taken verbatim from the fixture, such as the padded
    // mnemonic and the port "x", with what the reader fills in where the document gives no value.
    readS7ProtocolFile(fixture(QStringLiteral("defaults.xml")), m_read, m_write);

    QCOMPARE(m_read.cell(1, S7Col::Enable), QStringLiteral("Y"));
    QCOMPARE(m_read.cell(1, S7Col::Rack), QStringLiteral("0"));
    QCOMPARE(m_read.cell(1, S7Col::Slot), QStringLiteral("0"));
    QCOMPARE(m_read.cell(1, S7Col::PlcType), QStringLiteral("S71200"));
    QCOMPARE(m_read.cell(1, S7Col::PollTime), QStringLiteral("500"));
    QCOMPARE(m_read.cell(1, S7Col::Read::Position), QStringLiteral("10"));
    QCOMPARE(m_read.cell(1, S7Col::Read::Swap), QString());
    QCOMPARE(m_read.cell(1, S7Col::Read::SwapWord), QStringLiteral("Y"));
    QCOMPARE(m_read.cell(1, S7Col::Read::Mnemonic), QStringLiteral("  level  "));
    QCOMPARE(m_read.cell(2, S7Col::Enable), QStringLiteral("Y"));
    QCOMPARE(m_read.cell(2, S7Col::PlcAddress), QStringLiteral("192.168.1.126"));
    QCOMPARE(m_read.cell(2, S7Col::Read::StartBit), QStringLiteral("3"));
    // The N column keeps the row number after reading.
    QCOMPARE(m_read.cell(2, S7Col::Number), QStringLiteral("2"));

    QCOMPARE(m_write.cell(1, S7Col::Enable), QStringLiteral("N"));
    QCOMPARE(m_write.cell(1, S7Col::PlcAddress), QStringLiteral(" 10.1.1.1"));
    QCOMPARE(m_write.cell(1, S7Col::PlcPort), QStringLiteral("x"));
    QCOMPARE(m_write.cell(1, S7Col::Rack), QStringLiteral("3"));
    QCOMPARE(m_write.cell(1, S7Col::Slot), QStringLiteral("31"));
    QCOMPARE(m_write.cell(1, S7Col::Write::OnChange), QStringLiteral("Y"));
    QCOMPARE(m_write.cell(1, S7Col::Write::OnCMD), QStringLiteral("N"));
    QCOMPARE(m_write.cell(1, S7Col::Write::Mnemonic), QStringLiteral("off"));

    // Row 5 is not in the document, so reading returns it to its opening state.
    for (int c = 2; c < m_read.columnCount(); ++c)
        QVERIFY(m_read.cell(5, c).isEmpty());
    QCOMPARE(m_read.cell(5, S7Col::Enable), QStringLiteral("Y"));
    QCOMPARE(m_write.cell(7, S7Col::Enable), QStringLiteral("Y"));
}

void TestS7::readMissingFileGivesEmptyLists()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    setRow(m_read, 1, validRow(AccessList::S7Read));
    setRow(m_write, 512, validRow(AccessList::S7Write));
    // The path does not exist, so reading gives two empty lists instead of an error.
    readS7ProtocolFile(dir.filePath(QStringLiteral("S7_Protocol.xml")), m_read, m_write);
    // Every row back to its opening state: its number, Enable "Y", the rest empty.
    const std::pair<const GridTable *, int> rows[] = {{&m_read, 1}, {&m_write, 512}};
    // Both sample rows, the first read row and the last write row, must be back to their number,
    // "Y" and empty cells.
    for (const auto &[grid, r] : rows) {
        QCOMPARE(grid->cell(r, S7Col::Number), QString::number(r));
        QCOMPARE(grid->cell(r, S7Col::Enable), QStringLiteral("Y"));
        for (int c = 2; c < grid->columnCount(); ++c)
            QVERIFY2(grid->cell(r, c).isEmpty(), qPrintable(QString::number(c)));
    }
    // Reading a missing file must not create it.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("S7_Protocol.xml"))));
}

void TestS7::readErrors_data()
{
    QTest::addColumn<QString>("file");
    // Each listed part must occur in the message: the file name and, where it applies, the line,
    // the list element, the row and the attribute.
    QTest::addColumn<QStringList>("parts");
    // The not-well-formed document breaks on line 3.
    QTest::newRow("not well-formed") << "not_well_formed.xml"
                                     << QStringList{"not_well_formed.xml", "line 3", "column "};
    QTest::newRow("list element absent")
        << "missing_write_list.xml" << QStringList{"missing_write_list.xml", "S7_Protocol_Write"};
    QTest::newRow("required attribute absent")
        << "missing_attribute.xml"
        << QStringList{"missing_attribute.xml", "row 2", "S7_Protocol_Read", "PLC_Port"};
}

void TestS7::readErrors()
{
    QFETCH(QString, file);
    QFETCH(QStringList, parts);
    // Puts a marker address in row 1, so any change made to the grids before the error would show.
    setRow(m_read, 1, validRow(AccessList::S7Read, QStringLiteral("9.9.9.9")));
    try {
        readS7ProtocolFile(fixture(file), m_read, m_write);
        QFAIL("no error");
    } catch (const BrevantError &e) {
        for (const QString &part : parts)
            QVERIFY2(e.text().contains(part), qPrintable(e.text()));
    }
    // A document that cannot be read leaves the grids as they were.
    QCOMPARE(m_read.cell(1, S7Col::PlcAddress), QStringLiteral("9.9.9.9"));
}

void TestS7::readTooManyRows_data()
{
    // 512 rows in both lists are accepted. 513 read rows, or 600 write rows beside one read row,
    // are refused with the name of the list.
    QTest::addColumn<int>("readRows");
    QTest::addColumn<int>("writeRows");
    QTest::addColumn<QString>("refusedList");
    QTest::newRow("512 in both") << 512 << 512 << QString();
    QTest::newRow("513 read rows") << 513 << 0 << "S7_Protocol_Read";
    QTest::newRow("600 write rows") << 1 << 600 << "S7_Protocol_Write";
}

// A list longer than the editor's grid would lose its excess rows on the next
// save, so it is refused instead of being cut.
void TestS7::readTooManyRows()
{
    QFETCH(int, readRows);
    QFETCH(int, writeRows);
    QFETCH(QString, refusedList);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One row carrying every attribute of both lists, repeated as often as each list needs.
    const QByteArray row =
        "<row Enable=\"Y\" PLC_Address=\"1.2.3.4\" PLC_Port=\"102\" PLC_Type=\"S7300\" "
        "Data_Type=\"Int\" Data_Identifier=\"DB\" DB_Number=\"1\" PLC_Area=\"Inputs (I)\" "
        "PLC_Add=\"0\" PLC_Bit=\"0\" PollTime=\"100\" OnChange=\"\" OnCMD=\"\" Position=\"0\" "
        "Bit=\"0\" Swap=\"\" SwapWord=\"\" Mnemonic=\"m\"/>";
    // The "513 read rows" case, for example, gives 513 read rows and an empty write list.
    const QByteArray doc = "<S7_Protocol><S7_Protocol_Read>" + row.repeated(readRows)
                         + "</S7_Protocol_Read><S7_Protocol_Write>" + row.repeated(writeRows)
                         + "</S7_Protocol_Write></S7_Protocol>";
    const QString path = dir.filePath(QStringLiteral("S7_Protocol.xml"));
    writeFileBytes(path, doc);

    // At exactly 512 rows the last row of each grid is filled, and the file check passes with an
    // empty message.
    if (refusedList.isEmpty()) {
        readS7ProtocolFile(path, m_read, m_write);
        QCOMPARE(m_read.cell(512, S7Col::Read::Mnemonic), QStringLiteral("m"));
        QCOMPARE(m_write.cell(512, S7Col::Write::Mnemonic), QStringLiteral("m"));
        QCOMPARE(checkS7ProtocolFile(path, m_texts), QString());
        return;
    }
    // Pass 0 reads into the grids and pass 1 checks the file alone. Both must refuse with the
    // list's name and the limit 512.
    for (int pass = 0; pass < 2; ++pass) {
        try {
            if (pass == 0)
                readS7ProtocolFile(path, m_read, m_write);
            else
                checkS7ProtocolFile(path, m_texts);
            QFAIL("no error");
        } catch (const BrevantError &e) {
            QVERIFY2(e.text().contains(refusedList), qPrintable(e.text()));
            QVERIFY2(e.text().contains(QStringLiteral("512")), qPrintable(e.text()));
        }
    }
    // Row 1 is still empty as init left it, so the refused read changed no cell.
    QVERIFY(m_read.cell(1, S7Col::PlcAddress).isEmpty());
}

void TestS7::rules_data()
{
    QTest::addColumn<AccessList>("list");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("message");

    // One case per cell value. It holds the rule number the fault must carry, 0 when the value
    // must pass, and the text that follows "Error row 2". No case covers rule 3, the connection
    // rule; connectionTableSharedByBothLists does.
    struct Case
    {
        const char *name;
        int column;
        const char *value;
        int rule;
        const char *message;
    };
    // Read cases. Poll Time 0 fails here but passes in the write list, and a valid address with a
    // leading blank fails, although saving keeps it.
    const Case readCases[] = {
        {"address 3 parts", S7Col::PlcAddress, "192.168.1", 1,
         "!! [S7comm Read] PLC Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"address 256", S7Col::PlcAddress, "192.168.1.256", 1,
         "!! [S7comm Read] PLC Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"address with blanks", S7Col::PlcAddress, " 192.168.1.125", 1,
         "!! [S7comm Read] PLC Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"port 65536", S7Col::PlcPort, "65536", 2,
         "!! [S7comm Read] PLC Port must be between 0 and 65535"},
        {"port abc", S7Col::PlcPort, "abc", 2,
         "!! [S7comm Read] PLC Port must be between 0 and 65535"},
        {"port -1", S7Col::PlcPort, "-1", 2,
         "!! [S7comm Read] PLC Port must be between 0 and 65535"},
        {"port 0", S7Col::PlcPort, "0", 0, ""},
        {"port 65535", S7Col::PlcPort, "65535", 0, ""},
        {"type blank", S7Col::PlcType, "  ", 4, "!! [S7comm Read] PLC Type cannot be empty"},
        {"rack 4", S7Col::Rack, "4", 5, "!! [S7comm Read] Rack must be between 0 and 3"},
        {"rack 3", S7Col::Rack, "3", 0, ""},
        {"slot 32", S7Col::Slot, "32", 6, "!! [S7comm Read] Slot must be between 0 and 31"},
        {"slot empty", S7Col::Slot, "", 6, "!! [S7comm Read] Slot must be between 0 and 31"},
        {"data type empty", S7Col::DataType, "", 7,
         "!! [S7comm Read] Data Type cannot be empty"},
        {"identifier empty", S7Col::DataIdentifier, "", 8,
         "!! [S7comm Read] Data Identifier cannot be empty"},
        {"DB 65536", S7Col::DbNumber, "65536", 9,
         "!! [S7comm Read] DB Number must be between 0 and 65535"},
        {"area empty", S7Col::PlcArea, "", 10, "!! [S7comm Read] PLC Area cannot be empty"},
        {"PLC add 70000", S7Col::PlcAdd, "70000", 11,
         "!! [S7comm Read] PLC Address must be between 0 and 65535"},
        {"PLC bit empty", S7Col::PlcBit, "", 12, "!! [S7comm Read] PLC Bit cannot be empty"},
        {"poll 0", S7Col::PollTime, "0", 13,
         "!! [S7comm Read] Poll Time must be between 1 and 100000000"},
        {"poll 100000001", S7Col::PollTime, "100000001", 13,
         "!! [S7comm Read] Poll Time must be between 1 and 100000000"},
        {"poll 100000000", S7Col::PollTime, "100000000", 0, ""},
        {"position 1500", S7Col::Read::Position, "1500", 14,
         "!! [S7comm Read] Position must be between 0 and 1499"},
        {"position empty", S7Col::Read::Position, "", 14,
         "!! [S7comm Read] Position must be between 0 and 1499"},
        {"position 1499", S7Col::Read::Position, "1499", 0, ""},
        {"start bit empty", S7Col::Read::StartBit, "", 15,
         "!! [S7comm Read] Start Bit cannot be empty"},
        {"mnemonic not checked", S7Col::Read::Mnemonic, "", 0, ""},
    };
    // Write cases: Poll Time starts at 0, not 1, and "1O2" holds a letter O rather than a zero.
    const Case writeCases[] = {
        {"address letters", S7Col::PlcAddress, "plc.local", 1,
         "!! [S7comm Write] PLC Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"address 5 parts", S7Col::PlcAddress, "1.2.3.4.5", 1,
         "!! [S7comm Write] PLC Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"port x", S7Col::PlcPort, "1O2", 2,
         "!! [S7comm Write] PLC Port must be between 0 and 65535"},
        {"type empty", S7Col::PlcType, "", 4, "!! [S7comm Write] PLC Type cannot be empty"},
        {"rack -1", S7Col::Rack, "-1", 5, "!! [S7comm Write] Rack must be between 0 and 3"},
        {"slot 1.5", S7Col::Slot, "1.5", 6, "!! [S7comm Write] Slot must be between 0 and 31"},
        {"data type empty", S7Col::DataType, " ", 7,
         "!! [S7comm Write] Data Type cannot be empty"},
        {"identifier empty", S7Col::DataIdentifier, "", 8,
         "!! [S7comm Write] Data Identifier cannot be empty"},
        {"DB abc", S7Col::DbNumber, "abc", 9,
         "!! [S7comm Write] DB Number must be between 0 and 65535"},
        {"area empty", S7Col::PlcArea, "", 10, "!! [S7comm Write] PLC Area cannot be empty"},
        {"PLC add -5", S7Col::PlcAdd, "-5", 11,
         "!! [S7comm Write] PLC Address must be between 0 and 65535"},
        {"PLC bit empty", S7Col::PlcBit, "", 12, "!! [S7comm Write] PLC Bit cannot be empty"},
        {"poll 0 accepted", S7Col::PollTime, "0", 0, ""},
        {"poll -1", S7Col::PollTime, "-1", 13,
         "!! [S7comm Write] Poll Time must be between 0 and 100000000"},
        {"poll 100000001", S7Col::PollTime, "100000001", 13,
         "!! [S7comm Write] Poll Time must be between 0 and 100000000"},
        {"position 1500", S7Col::Write::Position, "1500", 14,
         "!! [S7comm Write] Position must be between 0 and 1499"},
        {"position -1", S7Col::Write::Position, "-1", 14,
         "!! [S7comm Write] Position must be between 0 and 1499"},
        {"start bit empty", S7Col::Write::StartBit, "", 15,
         "!! [S7comm Write] Start Bit cannot be empty"},
        {"check boxes not checked", S7Col::Write::OnChange, "", 0, ""},
    };
    // Both lists share one data table, so the prefix keeps row names unique, such as "read: poll
    // 0" and "write: poll 0 accepted".
    for (const Case &c : readCases)
        QTest::newRow(qPrintable(QStringLiteral("read: ") + c.name))
            << AccessList::S7Read << c.column << c.value << c.rule << c.message;
    for (const Case &c : writeCases)
        QTest::newRow(qPrintable(QStringLiteral("write: ") + c.name))
            << AccessList::S7Write << c.column << c.value << c.rule << c.message;
}

// Row 2 of the list holds the fault; row 1 of both lists and row 3 are valid.
void TestS7::rules()
{
    QFETCH(AccessList, list);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(int, rule);
    QFETCH(QString, message);

    // Three valid rows in each list, all on one connection, so the only possible fault is the cell
    // spoiled in row 2.
    for (int r = 1; r <= 3; ++r) {
        setRow(m_read, r, validRow(AccessList::S7Read));
        setRow(m_write, r, validRow(AccessList::S7Write));
    }
    GridTable &grid = list == AccessList::S7Read ? m_read : m_write;
    grid.setCell(2, column, value);

    // checkS7Grids returns the first fault it finds, or nothing when every checked row passes.
    const std::optional<AccessFault> fault = checkS7Grids(m_read, m_write, m_texts);
    if (rule == 0) {
        QVERIFY2(!fault, fault ? qPrintable(fault->message) : "");
        return;
    }
    QVERIFY(fault);
    // The message is "Error row 2" joined to the rule's text with no blank between, giving for
    // example "Error row 2!! [S7comm Read] Rack must be between 0 and 3".
    QCOMPARE(fault->message, QStringLiteral("Error row 2") + message);
    QCOMPARE(listName(fault->list), listName(list));
    QCOMPARE(fault->row, 2);
    // The fault names the row, the column and the rule, not only the text.
    QCOMPARE(fault->column, column);
    QCOMPARE(fault->rule, rule);
}

void TestS7::ruleOrder_data()
{
    QTest::addColumn<AccessList>("list");
    QTest::addColumn<QList<int>>("columns");   // cell mended after each fault
    QTest::addColumn<QStringList>("messages"); // the faults in the order they show
    QTest::newRow("read")
        << AccessList::S7Read
        << QList<int>{S7Col::PlcAddress, S7Col::PlcPort, S7Col::PlcType, S7Col::Rack,
                      S7Col::Slot, S7Col::DataType, S7Col::DataIdentifier, S7Col::DbNumber,
                      S7Col::PlcArea, S7Col::PlcAdd, S7Col::PlcBit, S7Col::PollTime,
                      S7Col::Read::Position, S7Col::Read::StartBit}
        << QStringList{
               "Error row 4!! [S7comm Read] PLC Address must be a valid TCP IP Address (Ex. "
               "192.168.1.125)",
               "Error row 4!! [S7comm Read] PLC Port must be between 0 and 65535",
               "Error row 4!! [S7comm Read] PLC Type cannot be empty",
               "Error row 4!! [S7comm Read] Rack must be between 0 and 3",
               "Error row 4!! [S7comm Read] Slot must be between 0 and 31",
               "Error row 4!! [S7comm Read] Data Type cannot be empty",
               "Error row 4!! [S7comm Read] Data Identifier cannot be empty",
               "Error row 4!! [S7comm Read] DB Number must be between 0 and 65535",
               "Error row 4!! [S7comm Read] PLC Area cannot be empty",
               "Error row 4!! [S7comm Read] PLC Address must be between 0 and 65535",
               "Error row 4!! [S7comm Read] PLC Bit cannot be empty",
               "Error row 4!! [S7comm Read] Poll Time must be between 1 and 100000000",
               "Error row 4!! [S7comm Read] Position must be between 0 and 1499",
               "Error row 4!! [S7comm Read] Start Bit cannot be empty"};
    QTest::newRow("write")
        << AccessList::S7Write
        << QList<int>{S7Col::PlcAddress, S7Col::PlcPort, S7Col::PlcType, S7Col::Rack,
                      S7Col::Slot, S7Col::DataType, S7Col::DataIdentifier, S7Col::DbNumber,
                      S7Col::PlcArea, S7Col::PlcAdd, S7Col::PlcBit, S7Col::PollTime,
                      S7Col::Write::Position, S7Col::Write::StartBit}
        << QStringList{
               "Error row 4!! [S7comm Write] PLC Address must be a valid TCP IP Address (Ex. "
               "192.168.1.125)",
               "Error row 4!! [S7comm Write] PLC Port must be between 0 and 65535",
               "Error row 4!! [S7comm Write] PLC Type cannot be empty",
               "Error row 4!! [S7comm Write] Rack must be between 0 and 3",
               "Error row 4!! [S7comm Write] Slot must be between 0 and 31",
               "Error row 4!! [S7comm Write] Data Type cannot be empty",
               "Error row 4!! [S7comm Write] Data Identifier cannot be empty",
               "Error row 4!! [S7comm Write] DB Number must be between 0 and 65535",
               "Error row 4!! [S7comm Write] PLC Area cannot be empty",
               "Error row 4!! [S7comm Write] PLC Address must be between 0 and 65535",
               "Error row 4!! [S7comm Write] PLC Bit cannot be empty",
               "Error row 4!! [S7comm Write] Poll Time must be between 0 and 100000000",
               "Error row 4!! [S7comm Write] Position must be between 0 and 1499",
               "Error row 4!! [S7comm Write] Start Bit cannot be empty"};
}

// Row 4 starts with every rule failing (an address that is not one, the other
// cells empty, Poll Time -1); mending the reported cell each time must bring
// the rules up one after the other in their fixed order, then pass.
void TestS7::ruleOrder()
{
    QFETCH(AccessList, list);
    QFETCH(QList<int>, columns);
    QFETCH(QStringList, messages);
    GridTable &grid = list == AccessList::S7Read ? m_read : m_write;
    // The mended value for a column is valid.at(column - 1), because validRow starts at column 1.
    const QStringList valid = validRow(list);
    for (int r = 1; r <= 3; ++r)
        setRow(grid, r, valid);
    // Row 4 keeps Enable "Y" from its opening state, so it is checked. "PLC" fails the address
    // rule and -1 fails Poll Time in both lists, while the other empty cells fail their own rules.
    grid.setCell(4, S7Col::PlcAddress, QStringLiteral("PLC"));
    grid.setCell(4, S7Col::PollTime, QStringLiteral("-1"));

    for (int i = 0; i < messages.size(); ++i) {
        const std::optional<AccessFault> fault = checkS7Grids(m_read, m_write, m_texts);
        QVERIFY2(fault, qPrintable(messages.at(i)));
        QCOMPARE(fault->message, messages.at(i));
        QCOMPARE(fault->column, columns.at(i));
        grid.setCell(4, columns.at(i), valid.at(columns.at(i) - 1));
    }
    // Once the last reported cell is mended, the grids pass.
    QVERIFY(!checkS7Grids(m_read, m_write, m_texts));
}

// The connection rule runs after the port rule and before the PLC Type rule.
void TestS7::connectionRuleOrder()
{
    // Ten different addresses on port 102 fill the ten entries of the connection table.
    for (int i = 1; i <= 10; ++i)
        setRow(m_read, i, validRow(AccessList::S7Read, QStringLiteral("10.0.0.%1").arg(i)));
    // Row 11 adds an eleventh address, together with a bad port and an empty PLC Type.
    setRow(m_read, 11, validRow(AccessList::S7Read, QStringLiteral("10.0.0.11")));
    m_read.setCell(11, S7Col::PlcPort, QStringLiteral("abc"));
    m_read.setCell(11, S7Col::PlcType, QString());
    std::optional<AccessFault> fault = checkS7Grids(m_read, m_write, m_texts);
    QVERIFY(fault);
    QCOMPARE(fault->message,
             QStringLiteral("Error row 11!! [S7comm Read] PLC Port must be between 0 and 65535"));
    // With the port mended, the connection fault comes next, ahead of the empty PLC Type.
    m_read.setCell(11, S7Col::PlcPort, QStringLiteral("102"));
    fault = checkS7Grids(m_read, m_write, m_texts);
    QVERIFY(fault);
    QCOMPARE(fault->message,
             QStringLiteral("Error row 11!! [S7comm Read] Device support 10 connection"));
}

void TestS7::whichRowsAreValidated_data()
{
    // Only "Y" enables a row, with blanks around it ignored. "y" and an empty cell leave the row
    // unchecked.
    QTest::addColumn<QString>("enable");
    QTest::addColumn<bool>("blankAddressBefore");
    QTest::addColumn<QString>("message");
    // Row 3 of the read list has an invalid port.
    const QString fault = QStringLiteral(
        "Error row 3!! [S7comm Read] PLC Port must be between 0 and 65535");
    QTest::newRow("enabled") << "Y" << false << fault;
    QTest::newRow("enabled with blanks") << " Y\t" << false << fault;
    QTest::newRow("disabled") << "N" << false << QString();
    QTest::newRow("lower-case y is disabled") << "y" << false << QString();
    QTest::newRow("never clicked is disabled") << "" << false << QString();
    // Rows after a blank address would be lost on saving: refused first.
    QTest::newRow("after a blank address")
        << "Y" << true
        << QStringLiteral("Row 2 has no PLC Address: row 3 after it would not be saved. "
                          "Fill or delete row 2.");
}

void TestS7::whichRowsAreValidated()
{
    QFETCH(QString, enable);
    QFETCH(bool, blankAddressBefore);
    QFETCH(QString, message);
    setRow(m_read, 1, validRow(AccessList::S7Read));
    setRow(m_read, 2, validRow(AccessList::S7Read));
    setRow(m_read, 3, validRow(AccessList::S7Read));
    m_read.setCell(3, S7Col::Enable, enable);
    m_read.setCell(3, S7Col::PlcPort, QStringLiteral("99999"));
    // Rack 9 fails a later rule as well, so a port message proves the rules run in order on an
    // enabled row.
    m_read.setCell(3, S7Col::Rack, QStringLiteral("9")); // a later rule also fails
    // A blank address in row 2 is refused before any rule runs on row 3.
    if (blankAddressBefore)
        m_read.setCell(2, S7Col::PlcAddress, QStringLiteral("  "));
    // A fault in the write list is reported only after the read list passes.
    setRow(m_write, 1, validRow(AccessList::S7Write));
    m_write.setCell(1, S7Col::Write::StartBit, QString());

    const std::optional<AccessFault> fault = checkS7Grids(m_read, m_write, m_texts);
    QVERIFY(fault);
    if (message.isEmpty())
        QCOMPARE(fault->message,
                 QStringLiteral("Error row 1!! [S7comm Write] Start Bit cannot be empty"));
    else
        QCOMPARE(fault->message, message);
}

void TestS7::connectionTableSharedByBothLists_data()
{
    // Cases: a new address, a known address and port, and a known address on a new port. With
    // ports 101 to 110 on one address, port 111 is new and port 110 is known.
    QTest::addColumn<QString>("writeAddress");
    QTest::addColumn<QString>("writePort");
    QTest::addColumn<bool>("sameAddressDifferentPorts");
    QTest::addColumn<QString>("message");
    const QString full = QStringLiteral("Error row 1!! [S7comm Write] Device support 10 connection");
    QTest::newRow("11th connection in the write list") << "10.0.0.11" << "102" << false << full;
    QTest::newRow("write row on a known connection") << "10.0.0.7" << "102" << false
                                                     << QString();
    QTest::newRow("known address, other port") << "10.0.0.7" << "103" << false << full;
    QTest::newRow("ports make ten connections, 11th port")
        << "10.0.0.1" << "111" << true << full;
    QTest::newRow("ports make ten connections, known port")
        << "10.0.0.1" << "110" << true << QString();
}

// Ten enabled read rows use ten connections; a disabled read row on another
// connection takes no entry.
void TestS7::connectionTableSharedByBothLists()
{
    QFETCH(QString, writeAddress);
    QFETCH(QString, writePort);
    QFETCH(bool, sameAddressDifferentPorts);
    QFETCH(QString, message);
    for (int i = 1; i <= 10; ++i) {
        const QString address = sameAddressDifferentPorts ? QStringLiteral("10.0.0.1")
                                                          : QStringLiteral("10.0.0.%1").arg(i);
        const QString port = sameAddressDifferentPorts ? QString::number(100 + i)
                                                       : QStringLiteral("102");
        setRow(m_read, 2 * i - 1, validRow(AccessList::S7Read, address, port));
        // Rows repeating a connection take no further entry.
        setRow(m_read, 2 * i, validRow(AccessList::S7Read, address, port));
    }
    // A disabled row on an eleventh address must take no entry; if it did, every write case would
    // fail.
    setRow(m_read, 21, validRow(AccessList::S7Read, QStringLiteral("172.16.0.1")));
    m_read.setCell(21, S7Col::Enable, QStringLiteral("N"));
    // Write row 1 is checked against the same table the read list filled. A pair the read rows use
    // is found there, and a new pair is the eleventh.
    setRow(m_write, 1, validRow(AccessList::S7Write, writeAddress, writePort));

    const std::optional<AccessFault> fault = checkS7Grids(m_read, m_write, m_texts);
    if (message.isEmpty()) {
        QVERIFY2(!fault, fault ? qPrintable(fault->message) : "");
        return;
    }
    QVERIFY(fault);
    QCOMPARE(fault->message, message);
    // Rule 3 is the connection rule.
    QCOMPARE(fault->rule, 3);
    QCOMPARE(fault->row, 1);
    QVERIFY(fault->list == AccessList::S7Write);

    // The same eleventh connection inside the read list fails there.
    setRow(m_read, 22, validRow(AccessList::S7Read, writeAddress, writePort));
    const std::optional<AccessFault> readFault = checkS7Grids(m_read, m_write, m_texts);
    QVERIFY(readFault);
    QCOMPARE(readFault->message,
             QStringLiteral("Error row 22!! [S7comm Read] Device support 10 connection"));
    // Each validation starts with an empty table.
    QVERIFY(checkS7Grids(m_read, makeAccessGrid(AccessList::S7Write, m_texts), m_texts));
    QVERIFY(!checkS7Grids(makeAccessGrid(AccessList::S7Read, m_texts), m_write, m_texts));
}

void TestS7::checkIpPort()
{
    // Check_IP_Port returns the index of the entry holding the address and port. A new pair is
    // added at the next free index, and -1 comes back when all ten entries are taken.
    S7ConnectionTable table;
    table.clear();
    // The same address on another port is a new entry, index 1; repeating the first pair finds
    // index 0.
    QCOMPARE(table.Check_IP_Port(192, 168, 1, 1, 102), 0);
    QCOMPARE(table.Check_IP_Port(192, 168, 1, 1, 103), 1);
    QCOMPARE(table.Check_IP_Port(192, 168, 1, 2, 102), 2);
    QCOMPARE(table.Check_IP_Port(192, 168, 1, 1, 102), 0);
    QCOMPARE(table.array_ip_Port[1].IP4, 1);
    QCOMPARE(table.array_ip_Port[1].Port, 103);
    // IP1 -1 shows that entry 3 is still free.
    QCOMPARE(table.array_ip_Port[3].IP1, -1);
    // Indexes 3 to 9 fill the table to ten entries.
    for (int i = 3; i < 10; ++i)
        QCOMPARE(table.Check_IP_Port(10, 0, 0, i, 0), i);
    // A new pair on a full table gets -1, while known pairs are still found: index 2, and below it
    // index 9.
    QCOMPARE(table.Check_IP_Port(10, 0, 0, 99, 0), -1);
    QCOMPARE(table.Check_IP_Port(192, 168, 1, 2, 102), 2);
    QCOMPARE(table.Check_IP_Port(10, 0, 0, 9, 0), 9);
    // After clear, the pair refused before takes index 0.
    table.clear();
    QCOMPARE(table.Check_IP_Port(10, 0, 0, 99, 0), 0);
}

void TestS7::checkFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // A missing document gives no message.
    QTest::newRow("missing file") << "absent.xml" << QString();
    QTest::newRow("defaults pass") << "defaults.xml" << QString();
    QTest::newRow("position 1500")
        << "position_1500.xml"
        << "Error row 1!! [S7comm Read] Position must be between 0 and 1499";
    // The file the writer produced in the writer test fails the check, because its row 1 address
    // has blanks around it.
    QTest::newRow("address with blanks")
        << "written_lists.xml"
        << "Error row 1!! [S7comm Read] PLC Address must be a valid TCP IP Address (Ex. "
           "192.168.1.125)";
}

void TestS7::checkFile()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    // Only existing fixtures are copied, so absent.xml stays absent.
    if (QFile::exists(fixture(file)))
        QVERIFY(QFile::copy(fixture(file), path));
    // checkS7ProtocolFile returns the first fault's message, or an empty string when there is
    // none.
    QCOMPARE(checkS7ProtocolFile(path, m_texts), message);
}

void TestS7::checkFileThrowsWhenUnreadable()
{
    // A document that cannot be read, because it is malformed or lacks a required attribute,
    // throws BrevantError. A rule fault, by contrast, comes back as text.
    QVERIFY_THROWS_EXCEPTION(BrevantError,
                             checkS7ProtocolFile(fixture(QStringLiteral("not_well_formed.xml")),
                                                 m_texts));
    QVERIFY_THROWS_EXCEPTION(BrevantError,
                             checkS7ProtocolFile(fixture(QStringLiteral("missing_attribute.xml")),
                                                 m_texts));
}

// No widgets are needed, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestS7)
#include "tst_s7.moc"
