#include "CliRunner.h"
#include "TestFiles.h"

#include "base/BrevantError.h"
#include "grid/AccessListCsv.h"
#include "lang/TextTable.h"
#include "s7/S7Document.h"
#include "snmp/SnmpAccessList.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kImageData = QStringLiteral(BREVANT_TEST_DATA "/image");

// A cell value of column c of row r that exercises quoting: commas, quotes,
// line breaks, accents, blanks at the ends, empty cells; fixed lists and
// check boxes get values they offer.
QString trickyValue(const GridTable &grid, int r, int c)
{
    const GridTable::Column &column = grid.column(c);
    switch (column.kind) {
    case GridTable::Kind::CheckBox:
        return QStringList{"Y", "N", "", "y"}.at((r + c) % 4);
    case GridTable::Kind::FixedList:
        return (r + c) % 4 == 0 ? QString() : column.items.at((r * 7 + c) % column.items.size());
    default:
        break;
    }
    const QStringList texts{
        QStringLiteral("plain"),
        QStringLiteral("a,b"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("two\r\nlines"),
        QStringLiteral("one\nline feed"),
        QString::fromUtf8("Temperatur \xC3\xBC \xE2\x82\xAC \xC3\xA8"),
        QStringLiteral("  blanks  "),
        QStringLiteral("semi;colon"),
        QString(),
        QStringLiteral("\"quoted\""),
    };
    return texts.at((r * 3 + c) % texts.size());
}

AccessListCsvImport import(AccessList list, const QByteArray &bytes)
{
    const TextTable texts;
    return readAccessListCsv(list, bytes, makeAccessGrid(list, texts), QStringLiteral("f.csv"),
                             texts);
}

// What the import should refuse with, or an empty text when it must pass.
QString refusal(AccessList list, const QByteArray &bytes)
{
    try {
        import(list, bytes);
    } catch (const BrevantError &e) {
        return e.text();
    }
    return QString();
}

// A CSV as a spreadsheet in a semicolon locale writes it: no byte-order
// mark, ";" between values, quotes only where a value needs them, LF line
// ends, the columns in reverse order.
QByteArray spreadsheetCsv(AccessList list, const GridTable &grid)
{
    const AccessListSchema &s = accessSchema(list);
    const auto field = [](QString v) {
        if (v.contains(u';') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r'))
            return u'"' + v.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
        return v;
    };
    QStringList header = s.attributes();
    std::reverse(header.begin(), header.end());
    QString out = header.join(u';') + u'\n';
    for (int r = 1; r < grid.rowCount() && !grid.cell(r, s.keyColumn).trimmed().isEmpty(); ++r) {
        QStringList fields;
        for (int c = s.columnCount - 1; c >= 1; --c)
            fields.append(field(grid.cell(r, c)));
        out += fields.join(u';') + u'\n';
    }
    return out.toUtf8();
}

const char *listName(AccessList list)
{
    switch (list) {
    case AccessList::S7Read:
        return "s7-read";
    case AccessList::S7Write:
        return "s7-write";
    case AccessList::SnmpRead:
        return "snmp-read";
    case AccessList::SnmpWrite:
        return "snmp-write";
    }
    return "";
}

} // namespace

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void spreadsheetForms();
    void checkBoxValues_data();
    void checkBoxValues();
    void refusals_data();
    void refusals();
    void cliSpreadsheetToOtherConfiguration();
    void cliImportWritesOnlyWhenChecksPass();
};

void TestCsv::roundTrip_data()
{
    QTest::addColumn<AccessList>("list");
    QTest::newRow("s7-read") << AccessList::S7Read;
    QTest::newRow("s7-write") << AccessList::S7Write;
    QTest::newRow("snmp-read") << AccessList::SnmpRead;
    QTest::newRow("snmp-write") << AccessList::SnmpWrite;
}

// Export then import gives back every cell of the list, whatever it holds.
void TestCsv::roundTrip()
{
    QFETCH(AccessList, list);
    const TextTable texts;
    const AccessListSchema &s = accessSchema(list);
    GridTable grid = makeAccessGrid(list, texts);
    const int rows = 40;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c < grid.columnCount(); ++c)
            grid.setCell(r, c, trickyValue(grid, r, c));
        grid.setCell(r, s.keyColumn, QStringLiteral("key %1, \"k\"").arg(r));
    }

    const QByteArray csv = accessListCsv(list, grid);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QVERIFY(csv.endsWith("\r\n"));
    QVERIFY(csv.mid(3).startsWith(s.attributes().join(u',').toUtf8() + "\r\n"));
    QVERIFY(csv.contains("\"say \"\"hi\"\"\""));
    QVERIFY(csv.contains("\"two\r\nlines\""));

    const AccessListCsvImport back = import(list, csv);
    QVERIFY(back.unknownColumns.isEmpty());
    QCOMPARE(back.rows, rows);
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c)
            QCOMPARE(back.grid.cell(r, c), grid.cell(r, c));
    }
    // Rows after the end of the list are not part of it.
    grid.setCell(rows + 1, s.keyColumn, QString());
    grid.setCell(rows + 2, s.keyColumn, QStringLiteral("after the end"));
    QCOMPARE(accessListCsv(list, grid), csv);
}

// The forms spreadsheets write: semicolons, no byte-order mark, LF, columns in
// another order, unknown columns, records that stop early, absent columns.
void TestCsv::spreadsheetForms()
{
    const TextTable texts;
    GridTable grid = makeAccessGrid(AccessList::S7Write, texts);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c < grid.columnCount(); ++c)
            grid.setCell(r, c, trickyValue(grid, r, c));
        grid.setCell(r, S7Col::PlcAddress, QStringLiteral("10.0.0.%1").arg(r));
    }
    const AccessListCsvImport back = import(AccessList::S7Write,
                                            spreadsheetCsv(AccessList::S7Write, grid));
    QCOMPARE(back.rows, 3);
    for (int c = 0; c < grid.columnCount(); ++c)
        QCOMPARE(back.grid.cell(2, c), grid.cell(2, c));

    // Without Enable, Rack and Slot (the document's absent values apply), an
    // unknown column noted, the last record cut short.
    const QByteArray csv = "Note,PLC_Address,PLC_Port,PLC_Type,Data_Type,Data_Identifier,"
                           "DB_Number,PLC_Area,PLC_Add,PLC_Bit,PollTime,OnChange,OnCMD,"
                           "Position,Bit,Swap,SwapWord,Mnemonic,,Extra\r\n"
                           "n1,1.2.3.4,102,S7300,Int,DB,1,Inputs (I),0,0,100,Y,N,0,0,N,N,M\r\n"
                           "\r\n"
                           "n2,1.2.3.5,102\r\n";
    const AccessListCsvImport r = import(AccessList::S7Write, csv);
    QCOMPARE(r.unknownColumns, (QStringList{"Note", "Extra"}));
    QCOMPARE(r.rows, 2);
    QCOMPARE(r.grid.cell(1, S7Col::Enable), QStringLiteral("Y"));
    QCOMPARE(r.grid.cell(1, S7Col::Rack), QStringLiteral("0"));
    QCOMPARE(r.grid.cell(1, S7Col::Write::Mnemonic), QStringLiteral("M"));
    QCOMPARE(r.grid.cell(2, S7Col::PlcAddress), QStringLiteral("1.2.3.5"));
    QCOMPARE(r.grid.cell(2, S7Col::PlcType), QString());
    // Rows beyond the file are in their opening state.
    QCOMPARE(r.grid.cell(3, S7Col::Enable), QStringLiteral("Y"));
    QCOMPARE(r.grid.cell(3, S7Col::PlcAddress), QString());
}

void TestCsv::checkBoxValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cell"); // null: refused

    QTest::newRow("Y") << "Y" << "Y";
    // Kept as written: the S7comm checks see "y" as not enabled.
    QTest::newRow("y kept") << "y" << "y";
    QTest::newRow("n kept") << "n" << "n";
    QTest::newRow("1") << "1" << "Y";
    QTest::newRow("TRUE") << "TRUE" << "Y";
    QTest::newRow("x") << "x" << "Y";
    QTest::newRow("N") << "N" << "N";
    QTest::newRow("0") << "0" << "N";
    QTest::newRow("false") << "false" << "N";
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("yes refused") << "yes" << QString();
}

void TestCsv::checkBoxValues()
{
    QFETCH(QString, value);
    QFETCH(QString, cell);
    const QByteArray csv = "Community_Name,On_Timer\r\nHarbor," + value.toUtf8() + "\r\n";
    const QString refused = refusal(AccessList::SnmpRead, csv);
    if (cell.isNull()) {
        QCOMPARE(refused, QStringLiteral("f.csv, line 2: On_Timer \"%1\" is not one of the "
                                         "values offered").arg(value));
        return;
    }
    QCOMPARE(refused, QString());
    QCOMPARE(import(AccessList::SnmpRead, csv).grid.cell(1, SnmpReadCol::On_Timer), cell);
}

void TestCsv::refusals_data()
{
    QTest::addColumn<AccessList>("list");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");

    const QByteArray s7Header = "PLC_Address,PLC_Port,PLC_Type,Data_Type,Data_Identifier,"
                                "DB_Number,PLC_Area,PLC_Add,PLC_Bit,PollTime,Position,Bit,"
                                "Swap,SwapWord,Mnemonic\r\n";
    QTest::newRow("binary") << AccessList::S7Read << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)
                            << "f.csv, line 1: the file is not UTF-8 text";
    QTest::newRow("Windows-1252 text") << AccessList::SnmpRead
                                       << QByteArray("Community_Name\r\nK\xF6ln\r\n")
                                       << "f.csv, line 1: the file is not UTF-8 text";
    QTest::newRow("empty") << AccessList::S7Read << QByteArray("\xEF\xBB\xBF")
                           << "f.csv, line 1: the file holds no header row";
    QTest::newRow("prose") << AccessList::SnmpWrite
                           << QByteArray("Dear colleague,\nthe tags follow.\n")
                           << "f.csv, line 1: the header names no column of the list";
    QTest::newRow("missing required column")
        << AccessList::S7Read << QByteArray("PLC_Port,PLC_Type\r\n102,S7300\r\n")
        << "f.csv, line 1: the column PLC_Address is missing";
    QTest::newRow("column twice") << AccessList::SnmpRead
                                  << QByteArray("Community_Name,Type,Type\r\n")
                                  << "f.csv, line 1: the column Type appears twice";
    QTest::newRow("value not offered")
        << AccessList::S7Read
        << s7Header + "1.2.3.4,102,S7300,Int,DB,1,Inputs (I),0,0,1,0,0,N,N,\r\n"
                      "1.2.3.5,102,S7999,Int,DB,1,Inputs (I),0,0,1,0,0,N,N,\r\n"
        << "f.csv, line 3: PLC_Type \"S7999\" is not one of the values offered";
    QTest::newRow("position beyond the array")
        << AccessList::SnmpWrite << QByteArray("Community_Name;Position\nHarbor;1440\n")
        << "f.csv, line 2: Position \"1440\" is not one of the values offered";
    QTest::newRow("line counted across quoted breaks")
        << AccessList::SnmpWrite
        << QByteArray("Description,Type\r\n\"a\r\nb\",Int\r\nc,Integer\r\n")
        << "f.csv, line 4: Type \"Integer\" is not one of the values offered";
    QTest::newRow("quote not closed") << AccessList::SnmpWrite
                                      << QByteArray("Description\r\nok\r\n\"open\r\nmore\r\n")
                                      << "f.csv, line 3: a quoted value is not closed";
    QTest::newRow("text after closing quote")
        << AccessList::SnmpWrite << QByteArray("Description\r\n\"a\"b\r\n")
        << "f.csv, line 2: a character follows the closing quote of a value";
    QTest::newRow("more values than the header")
        << AccessList::SnmpWrite << QByteArray("Description,Type\r\na,Int,extra\r\n")
        << "f.csv, line 2: the row has 3 values; the header has 2";

    QByteArray full = "Community_Name\r\n";
    for (int i = 0; i < SnmpListCapacity + 1; ++i)
        full += "Harbor\r\n";
    QTest::newRow("more rows than the grid")
        << AccessList::SnmpRead << full
        << QStringLiteral("f.csv, line %1: the list holds at most %2 rows")
               .arg(SnmpListCapacity + 2)
               .arg(SnmpListCapacity);
}

void TestCsv::refusals()
{
    QFETCH(AccessList, list);
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    QCOMPARE(refusal(list, csv), message);
}

// A list exported from one configuration, edited in a spreadsheet and
// imported into another passes the checks and compiles to the same images.
void TestCsv::cliSpreadsheetToOtherConfiguration()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir dir(tmp.path());
    QVERIFY(dir.mkpath("a") && dir.mkpath("b"));
    for (const char *name : {"ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"})
        QVERIFY(QFile::copy(kImageData + "/full/" + name, dir.filePath("a/") + name));
    QVERIFY(QFile::copy(kImageData + "/full/ParGen.xml", dir.filePath("b/ParGen.xml")));

    const TextTable texts;
    GridTable grids[4] = {makeAccessGrid(AccessList::S7Read, texts),
                          makeAccessGrid(AccessList::S7Write, texts),
                          makeAccessGrid(AccessList::SnmpRead, texts),
                          makeAccessGrid(AccessList::SnmpWrite, texts)};
    readS7ProtocolFile(dir.filePath("a/S7_Protocol.xml"), grids[0], grids[1]);
    readSnmpTrapFile(dir.filePath("a/SNMP_Trap.xml"), grids[2], grids[3]);

    const AccessList lists[] = {AccessList::S7Read, AccessList::S7Write, AccessList::SnmpRead,
                                AccessList::SnmpWrite};
    for (int i = 0; i < 4; ++i) {
        const QString csv = dir.filePath(QStringLiteral("%1.csv").arg(listName(lists[i])));
        CliResult r = runCli({"export", dir.filePath("a"), listName(lists[i]), csv});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(readFileBytes(csv), accessListCsv(lists[i], grids[i]));
        // The spreadsheet saves it in its own form.
        writeFileBytes(csv, spreadsheetCsv(lists[i], grids[i]));
        r = runCli({"import", dir.filePath("b"), listName(lists[i]), csv});
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }
    QCOMPARE(readFileBytes(dir.filePath("b/S7_Protocol.xml")),
             readFileBytes(dir.filePath("a/S7_Protocol.xml")));
    for (const char *folder : {"a", "b"}) {
        const CliResult r = runCli({"compile", dir.filePath(QLatin1String(folder))});
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }
    for (const char *bank : {"/bin/bank1.bin", "/bin/bank2.bin"}) {
        const QByteArray a = readFileBytes(dir.filePath("a") + bank);
        QVERIFY(!a.isEmpty());
        QCOMPARE(readFileBytes(dir.filePath("b") + bank), a);
    }
}

// The document changes only when the checks pass; a failed check is the
// editor's message on one line and exit code 1.
void TestCsv::cliImportWritesOnlyWhenChecksPass()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir dir(tmp.path());
    QVERIFY(QFile::copy(kImageData + "/full/SNMP_Trap.xml", dir.filePath("SNMP_Trap.xml")));
    const QByteArray before = readFileBytes(dir.filePath("SNMP_Trap.xml"));

    // Two equal descriptions fail the check.
    writeFileBytes(dir.filePath("bad.csv"),
                   "Community_Name,Type,Position,Bit,NumBits,Description\r\n"
                   "Harbor,Int,0,0,16,same\r\n"
                   "Harbor,Int,2,0,16,same\r\n");
    CliResult r = runCli({"import", tmp.path(), "snmp-write", dir.filePath("bad.csv")});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.startsWith("brevant-cli import: "), r.err.constData());
    const TextTable texts;
    QVERIFY2(r.err.contains(texts.get(2280).toUtf8()), r.err.constData());
    QCOMPARE(readFileBytes(dir.filePath("SNMP_Trap.xml")), before);

    // A refused file: file, line and reason; the document unchanged.
    writeFileBytes(dir.filePath("refused.csv"), "Community_Name,Type\r\nHarbor,Integer\r\n");
    r = runCli({"import", tmp.path(), "snmp-write", dir.filePath("refused.csv")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("refused.csv, line 2: Type \"Integer\""), r.err.constData());
    QCOMPARE(readFileBytes(dir.filePath("SNMP_Trap.xml")), before);

    r = runCli({"import", tmp.path(), "snmp-tags", dir.filePath("refused.csv")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("unknown list"), r.err.constData());

    // A valid file replaces the write list; the unknown column is noted.
    writeFileBytes(dir.filePath("good.csv"),
                   "Community_Name;Type;Position;Bit;NumBits;Description;Comment\n"
                   "Harbor;Int;0;0;16;pump;first\n");
    r = runCli({"import", tmp.path(), "snmp-write", dir.filePath("good.csv")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(r.err.contains("Comment"), r.err.constData());
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    readSnmpTrapFile(dir.filePath("SNMP_Trap.xml"), read, write);
    QCOMPARE(write.cell(1, SnmpWriteCol::Description), QStringLiteral("pump"));
    QCOMPARE(write.cell(2, SnmpWriteCol::Community_Name), QString());
    GridTable oldRead = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable oldWrite = makeAccessGrid(AccessList::SnmpWrite, texts);
    readSnmpTrapFile(kImageData + "/full/SNMP_Trap.xml", oldRead, oldWrite);
    QCOMPARE(accessListCsv(AccessList::SnmpRead, read),
             accessListCsv(AccessList::SnmpRead, oldRead));
}

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
