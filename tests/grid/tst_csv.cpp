#include "CliRunner.h"
#include "TestFiles.h"

#include "base/BrevantError.h"
#include "grid/AccessListCsv.h"
#include "grid/AccessListModel.h"
#include "grid/S7Address.h"
#include "lang/TextTable.h"
#include "s7/S7Document.h"
#include "snmp/SnmpAccessList.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kData = QStringLiteral(BREVANT_TEST_DATA);
const QString kImageData = QStringLiteral(BREVANT_TEST_DATA "/image");

// A cell value of column c of row r that exercises quoting and the formula
// apostrophe: commas, quotes, line breaks, accents, blanks at the ends,
// empty cells, values a spreadsheet takes for formulas, apostrophes; check
// boxes and fixed lists get what they offer and what only a document holds.
QString trickyValue(const GridTable &grid, int r, int c)
{
    const GridTable::Column &column = grid.column(c);
    switch (column.kind) {
    case GridTable::Kind::CheckBox:
        return QStringList{"Y", "N", "", "y", "yes", " Y"}.at((r + c) % 6);
    case GridTable::Kind::FixedList:
        if ((r + c) % 5 == 0)
            return QString();
        if ((r + c) % 5 == 1)
            return QStringLiteral(" not offered ");
        return column.items.at((r * 7 + c) % column.items.size());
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
        QStringLiteral("=SUM(A1:A9)"),
        QStringLiteral("-5"),
        QStringLiteral("'=quoted formula"),
        QStringLiteral("'apostrophe"),
        QStringLiteral("\ttab first"),
        QStringLiteral("0001"),
    };
    return texts.at((r * 3 + c) % texts.size());
}

// The import of bytes. A refusal fails the running test (an exception out of
// a test function would end the whole run) and gives an empty result.
AccessListCsvImport import(AccessList list, const QByteArray &bytes,
                           const TextTable &texts = TextTable())
{
    try {
        return readAccessListCsv(list, bytes, makeAccessGrid(list, texts),
                                 QStringLiteral("f.csv"), texts);
    } catch (const BrevantError &e) {
        QTest::qFail(qPrintable(QStringLiteral("refused: ") + e.text()), __FILE__, __LINE__);
    }
    return {};
}

// What the import refuses with, or an empty text when it takes the file.
QString refusal(AccessList list, const QByteArray &bytes)
{
    const TextTable texts;
    try {
        readAccessListCsv(list, bytes, makeAccessGrid(list, texts), QStringLiteral("f.csv"),
                          texts);
    } catch (const BrevantError &e) {
        return e.text();
    }
    return QString();
}

// The header record of every column of the list.
QByteArray header(AccessList list, char separator = ',')
{
    return accessSchema(list).attributes().join(QLatin1Char(separator)).toUtf8() + "\r\n";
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
    QStringList names = s.attributes();
    std::reverse(names.begin(), names.end());
    QString out = names.join(u';') + u'\n';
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

// The first cell where two grids differ, or an empty text.
QString firstDifference(const GridTable &a, const GridTable &b)
{
    for (int r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.columnCount(); ++c)
            if (a.cell(r, c) != b.cell(r, c))
                return QStringLiteral("row %1, column %2: \"%3\" became \"%4\"")
                    .arg(r)
                    .arg(c)
                    .arg(a.cell(r, c), b.cell(r, c));
    return QString();
}

// An SNMP write row of every column, Enable first.
QByteArray snmpWriteRecord(const QByteArray &community, const QByteArray &description,
                           const QByteArray &position = "0")
{
    return "Y," + community + ",Int," + position + ",0,16," + description + ",None,\r\n";
}

} // namespace

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void documentRoundTrip_data();
    void documentRoundTrip();
    void exportedFields_data();
    void exportedFields();
    void spreadsheetForms();
    void readForms_data();
    void readForms();
    void titlesOfTheActiveLanguage();
    void valuesAsWritten_data();
    void valuesAsWritten();
    void refusals_data();
    void refusals();
    void s7AddressColumn_data();
    void s7AddressColumn();
    void cliSpreadsheetToOtherConfiguration();
    void cliExportImportKeepsTheDocument();
    void cliImportWritesOnlyWhenChecksPass();
    void cliImportRefusesRowsAfterAnEmptyKey_data();
    void cliImportRefusesRowsAfterAnEmptyKey();
    void cliImportKeepsADisabledRowBehindAMisreadMark();
    void cliImportRefusesADocumentTooLargeToRead();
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
    QVERIFY(csv.mid(3).startsWith(header(list)));
    QVERIFY(csv.contains("\"say \"\"hi\"\"\""));
    QVERIFY(csv.contains("\"two\r\nlines\""));
    QVERIFY(csv.contains(",'=SUM(A1:A9),"));

    AccessListCsvImport back = import(list, csv);
    QVERIFY(back.unknownColumns.isEmpty());
    QCOMPARE(back.rows, rows);
    QCOMPARE(firstDifference(grid, back.grid), QString());

    // Rows after the end of the list are in its CSV when the grid holds
    // them, so that an export leaves nothing out (old: they were dropped).
    grid.setCell(rows + 1, s.keyColumn, QStringLiteral(" "));
    grid.setCell(rows + 2, s.keyColumn, QStringLiteral("after the end"));
    back = import(list, accessListCsv(list, grid));
    QCOMPARE(back.rows, rows + 2);
    QCOMPARE(firstDifference(grid, back.grid), QString());
    // Rows in their opening state after the list are no records.
    for (int r = rows + 1; r <= rows + 2; ++r) {
        grid.setCell(r, 1, QStringLiteral("Y"));
        for (int c = 2; c < grid.columnCount(); ++c)
            grid.setCell(r, c, QString());
    }
    QCOMPARE(accessListCsv(list, grid), csv);
}

void TestCsv::documentRoundTrip_data()
{
    QTest::addColumn<AccessDocumentKind>("kind");
    QTest::addColumn<QByteArray>("document");

    // Every access-list document among the test fixtures that the editors
    // open.
    int fixtures = 0;
    for (QDirIterator it(kData, {"*.xml"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QByteArray bytes = readFileBytes(path);
        const bool s7 = bytes.contains("<S7_Protocol");
        if (!s7 && !bytes.contains("<SNMP_Trap"))
            continue;
        const AccessDocumentKind kind =
            s7 ? AccessDocumentKind::S7Protocol : AccessDocumentKind::SnmpTrap;
        try {
            requireEditable(readAccessDocument(path, kind));
        } catch (const BrevantError &) {
            continue;
        }
        QTest::newRow(qPrintable(QDir(kData).relativeFilePath(path))) << kind << bytes;
        ++fixtures;
    }
    // An empty document fails below: the fixtures are where they should be.
    if (fixtures < 10)
        QTest::newRow("fixtures found") << AccessDocumentKind::S7Protocol << QByteArray();

    // Documents the editors open that hold what no drop-down offers, or
    // what a spreadsheet would change.
    const QByteArray s7Row =
        " PLC_Port=\"102\" PLC_Type=\"S7300\" Rack=\"0\" Slot=\"2\" Data_Type=\"Int\" "
        "Data_Identifier=\"DB\" DB_Number=\"1\" PLC_Area=\"Inputs (I)\" PLC_Add=\"0\" "
        "PLC_Bit=\"0\" PollTime=\"100\" Position=\"0\" Bit=\"0\" Swap=\"\" SwapWord=\"N\"";
    QTest::newRow("odd S7 values")
        << AccessDocumentKind::S7Protocol
        << "<S7_Protocol><S7_Protocol_Read>"
           "<row Enable=\"yes\" PLC_Address=\"10.0.0.1\"" + s7Row + " Mnemonic=\"=1+2\"/>"
           "<row Enable=\"N\" PLC_Address=\"10.0.0.2\" PLC_Port=\"-1\" PLC_Type=\"S7999\" "
           "Rack=\"+0\" Slot=\"@2\" Data_Type=\"bit\" Data_Identifier=\"db\" DB_Number=\"0001\" "
           "PLC_Area=\" Inputs (I) \" PLC_Add=\"1E3\" PLC_Bit=\"bit\" PollTime=\"\" "
           "Position=\"1500\" Bit=\"8\" Swap=\"1\" SwapWord=\"x\" "
           "Mnemonic=\"12&quot; pipe; &apos;quoted&apos;&#9;tab&#13;&#10;\"/>"
           "<row PLC_Address=\" 10.0.0.3 \" PLC_Port=\"102\" PLC_Type=\"\" Data_Type=\"\" "
           "Data_Identifier=\"\" DB_Number=\"\" PLC_Area=\"\" PLC_Add=\"\" PLC_Bit=\"\" "
           "PollTime=\"\" Position=\"\" Bit=\"\" Swap=\"\" SwapWord=\"\" Mnemonic=\"trail \"/>"
           "</S7_Protocol_Read><S7_Protocol_Write/></S7_Protocol>";
    QTest::newRow("S7 rows after an empty address")
        << AccessDocumentKind::S7Protocol
        << "<S7_Protocol><S7_Protocol_Read/><S7_Protocol_Write>"
           "<row Enable=\"Y\" PLC_Address=\"10.0.0.1\"" + s7Row + " OnChange=\"\" OnCMD=\"Y\" "
           "Mnemonic=\"a\"/>"
           "<row Enable=\"N\" PLC_Address=\"  \"" + s7Row + " OnChange=\"N\" OnCMD=\"\" "
           "Mnemonic=\"b\"/>"
           "<row Enable=\"Y\" PLC_Address=\"10.0.0.3\"" + s7Row + " OnChange=\"N\" OnCMD=\"\" "
           "Mnemonic=\"-c\"/>"
           "</S7_Protocol_Write></S7_Protocol>";
    QTest::newRow("odd SNMP values")
        << AccessDocumentKind::SnmpTrap
        << QByteArray("<SNMP_Trap><SNMP_Trap_Read>"
                      "<row Enable=\"N\" Community_Name=\"abcdefghijklmnopqrs\" Type=\"Integer\" "
                      "On_Change=\"true\" Time=\"+5\" Position=\"1440\" Bit=\" 0\" "
                      "NumBits=\"1E3\" Description=\"abcdefghijklmnopqrstuv\" "
                      "IP_Address=\"@host\" Conversion=\" Float / 100 \" Mnemonic=\"'\"/>"
                      "<row Community_Name=\"Harbor\" Type=\"Int\" Position=\"0\" Bit=\"0\" "
                      "NumBits=\"8\" Description=\"a\" IP_Address=\"10.0.0.1\" "
                      "Conversion=\"float\" Mnemonic=\"''=x\"/>"
                      "</SNMP_Trap_Read><SNMP_Trap_Write>"
                      "<row Enable=\"\" Community_Name=\"=cmd|' /C calc'!A0\" Type=\"\" "
                      "Mnemonic=\"&#13;\"/>"
                      "</SNMP_Trap_Write></SNMP_Trap>");
}

// CSV is the document in another form: for every document the editors open,
// export then import gives back each list cell for cell. (Old: import refused
// values the drop-downs do not offer, such as Enable "yes" or PLC Bit "bit"
// in a disabled row, and Conversion " Float / 100 ", which the check trims.)
void TestCsv::documentRoundTrip()
{
    QFETCH(AccessDocumentKind, kind);
    QFETCH(QByteArray, document);
    QVERIFY2(!document.isEmpty(), "the test fixtures are missing");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("document.xml"));
    writeFileBytes(path, document);
    const TextTable texts;
    const AccessDocumentForm &form = accessDocumentForm(kind);
    GridTable grids[2] = {makeAccessGrid(form.readList, texts),
                          makeAccessGrid(form.writeList, texts)};
    try {
        readAccessGrids(path, kind, grids[0], grids[1]);
    } catch (const BrevantError &e) {
        QFAIL(qPrintable(e.text()));
    }
    const AccessList lists[2] = {form.readList, form.writeList};
    for (int i = 0; i < 2; ++i) {
        const AccessListCsvImport back = import(lists[i], accessListCsv(lists[i], grids[i]));
        QCOMPARE(firstDifference(grids[i], back.grid), QString());
    }
}

void TestCsv::exportedFields_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("field");

    // What a spreadsheet would run as a formula gets an apostrophe (OWASP).
    QTest::newRow("=") << "=HYPERLINK(\"x\")" << QByteArray("\"'=HYPERLINK(\"\"x\"\")\"");
    QTest::newRow("+") << "+1" << QByteArray("'+1");
    QTest::newRow("-") << "-5" << QByteArray("'-5");
    QTest::newRow("@") << "@SUM(1)" << QByteArray("'@SUM(1)");
    QTest::newRow("tab") << "\t=1" << QByteArray("'\t=1");
    QTest::newRow("carriage return") << "\r=1" << QByteArray("\"'\r=1\"");
    QTest::newRow("= with a comma") << "=a,b" << QByteArray("\"'=a,b\"");
    // An apostrophe the value starts with stays; one more goes before it
    // when a formula follows, so that import takes exactly one away.
    QTest::newRow("apostrophe and formula") << "'=x" << QByteArray("''=x");
    QTest::newRow("apostrophes and formula") << "''-1" << QByteArray("'''-1");
    QTest::newRow("apostrophe and text") << "'text" << QByteArray("'text");
    QTest::newRow("apostrophe alone") << "'" << QByteArray("'");
    QTest::newRow("= inside") << "a=b" << QByteArray("a=b");
    // Quoted: what a semicolon locale would split, and blanks at an end.
    QTest::newRow("semicolon") << "a;b" << QByteArray("\"a;b\"");
    QTest::newRow("only a trailing blank") << "ab " << QByteArray("\"ab \"");
    QTest::newRow("only a leading blank") << " ab" << QByteArray("\" ab\"");
    QTest::newRow("inner quote") << "12\" pipe" << QByteArray("\"12\"\" pipe\"");
    QTest::newRow("plain") << "12 pipe" << QByteArray("12 pipe");
    QTest::newRow("empty") << "" << QByteArray("");
}

// How export writes a Mnemonic, and that import gives it back.
void TestCsv::exportedFields()
{
    QFETCH(QString, cell);
    QFETCH(QByteArray, field);
    const TextTable texts;
    GridTable grid = makeAccessGrid(AccessList::SnmpWrite, texts);
    grid.setCell(1, SnmpWriteCol::Community_Name, QStringLiteral("Harbor"));
    grid.setCell(1, SnmpWriteCol::Mnemonic, cell);
    const QByteArray csv = accessListCsv(AccessList::SnmpWrite, grid);
    QCOMPARE(csv, "\xEF\xBB\xBF" + header(AccessList::SnmpWrite) + "Y,Harbor,,,,,,,"
                      + field + "\r\n");
    QCOMPARE(import(AccessList::SnmpWrite, csv).grid.cell(1, SnmpWriteCol::Mnemonic), cell);
}

// The forms spreadsheets write: semicolons, no byte-order mark, LF, columns in
// another order, unknown columns, records that stop early.
void TestCsv::spreadsheetForms()
{
    const TextTable texts;
    GridTable grid = makeAccessGrid(AccessList::S7Write, texts);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c < grid.columnCount(); ++c) {
            // This spreadsheet writes no apostrophe before a formula-like
            // value (exportedFields covers that).
            const QString value = trickyValue(grid, r, c);
            const bool formula = QStringLiteral("'=+-@\t\r").contains(value.left(1));
            grid.setCell(r, c, formula && !value.isEmpty() ? QStringLiteral("plain") : value);
        }
        grid.setCell(r, S7Col::PlcAddress, QStringLiteral("10.0.0.%1").arg(r));
    }
    const AccessListCsvImport back = import(AccessList::S7Write,
                                            spreadsheetCsv(AccessList::S7Write, grid));
    QCOMPARE(back.rows, 3);
    for (int c = 0; c < grid.columnCount(); ++c)
        QCOMPARE(back.grid.cell(2, c), grid.cell(2, c));

    // An unknown column noted, the last record cut short.
    const QByteArray csv = "Note,Enable,PLC_Address,PLC_Port,PLC_Type,Rack,Slot,Data_Type,"
                           "Data_Identifier,DB_Number,PLC_Area,PLC_Add,PLC_Bit,PollTime,"
                           "OnChange,OnCMD,Position,Bit,Swap,SwapWord,Mnemonic,,Extra\r\n"
                           "n1,N,1.2.3.4,102,S7300,1,2,Int,DB,1,Inputs (I),0,0,100,Y,N,0,0,N,N,"
                           "M\r\n"
                           "\r\n"
                           "n2,Y,1.2.3.5,102\r\n";
    const AccessListCsvImport r = import(AccessList::S7Write, csv);
    QCOMPARE(r.unknownColumns, (QStringList{"Note", "Extra"}));
    QCOMPARE(r.rows, 2);
    QCOMPARE(r.lines, (QList<int>{1, 2, 4}));
    QCOMPARE(r.grid.cell(1, S7Col::Enable), QStringLiteral("N"));
    QCOMPARE(r.grid.cell(1, S7Col::Rack), QStringLiteral("1"));
    QCOMPARE(r.grid.cell(1, S7Col::Write::Mnemonic), QStringLiteral("M"));
    QCOMPARE(r.grid.cell(2, S7Col::PlcAddress), QStringLiteral("1.2.3.5"));
    QCOMPARE(r.grid.cell(2, S7Col::PlcType), QString());
    // Rows beyond the file are in their opening state.
    QCOMPARE(r.grid.cell(3, S7Col::Enable), QStringLiteral("Y"));
    QCOMPARE(r.grid.cell(3, S7Col::PlcAddress), QString());
}

void TestCsv::readForms_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("column");   // of row 1 of the SNMP write list
    QTest::addColumn<QString>("value"); // what that cell holds

    using namespace SnmpWriteCol;
    const QByteArray head = header(AccessList::SnmpWrite);
    const QByteArray row = "N,Harbor,Int,0,0,16,level,None,m\r\n";
    // A byte-order mark in any of the forms programs leave it (old: the
    // header cell "ï»¿Enable" was an unknown column and Enable became "Y").
    QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + head + row << int(Enable) << "N";
    QTest::newRow("no mark") << head + row << int(Enable) << "N";
    QTest::newRow("two marks") << "\xEF\xBB\xBF\xEF\xBB\xBF" + head + row << int(Enable) << "N";
    QTest::newRow("mark read as Windows-1252, saved as UTF-8")
        << "\xC3\xAF\xC2\xBB\xC2\xBF" + head + row << int(Enable) << "N";
    QTest::newRow("mark read as Windows-1252 twice, marked")
        << "\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xAF\xC2\xBB\xC2\xBF" + head + row
        << int(Enable) << "N";
    QTest::newRow("mark on a Windows-1252 file")
        << "\xEF\xBB\xBF" + head + "N,K\xF6ln,Int,0,0,16,level,None,m\r\n" << int(Community_Name)
        << QString::fromUtf8("K\xC3\xB6ln");
    QTest::newRow("two marks on a Windows-1252 file")
        << "\xEF\xBB\xBF\xEF\xBB\xBF" + head + "N,K\xF6ln,Int,0,0,16,level,None,m\r\n"
        << int(Enable) << "N";
    QTest::newRow("mark inside the quoted first name")
        << "\"\xEF\xBB\xBF" "Enable\"" + head.mid(6) + row << int(Enable) << "N";
    // Windows-1252 files, as spreadsheets save "ANSI" text (old: refused).
    QTest::newRow("Windows-1252") << head + "N,Harbor,Int,0,0,16,level,None,K\xF6ln \x80 \x93q\x94\r\n"
                                  << int(Mnemonic)
                                  << QString::fromUtf8("K\xC3\xB6ln \xE2\x82\xAC \xE2\x80\x9Cq"
                                                       "\xE2\x80\x9D");
    QTest::newRow("UTF-8 stays UTF-8") << head + "N,Harbor,Int,0,0,16,level,None,K\xC3\xB6ln\r\n"
                                       << int(Mnemonic) << QString::fromUtf8("K\xC3\xB6ln");
    // The column titles the editor shows, in English or another letter case.
    QTest::newRow("column titles")
        << QByteArray("Enable;Community Name;Type;Position;Start Bit;Num Bits/Bytes;"
                      "Description;Conversion;Mnemonic\n"
                      "N;Harbor;Int;0;3;16;level;None;m\n")
        << int(Bit) << "3";
    QTest::newRow("titles in any letter case")
        << QByteArray("ENABLE,community name,type,position,start bit,num bits/bytes,"
                      "description,conversion,mnemonic\r\nN,Harbor,Int,0,5,16,level,None,m\r\n")
        << int(Bit) << "5";
    // A quote inside a value that is not quoted is part of the value.
    QTest::newRow("inner quote") << head + "N,Harbor,Int,0,0,16,level,None,12\" pipe\r\n"
                                 << int(Mnemonic) << "12\" pipe";
    QTest::newRow("quote at the end") << head + "N,Harbor,Int,0,0,16,level,None,3\"\r\n"
                                      << int(Mnemonic) << "3\"";
    QTest::newRow("quote in a semicolon file")
        << QByteArray("Enable;Community_Name;Type;Position;Bit;NumBits;Description;"
                      "Conversion;Mnemonic\nN;Harbor;Int;0;0;16;level;None;12\" pipe, 3\" "
                      "valve\n")
        << int(Mnemonic) << "12\" pipe, 3\" valve";
    // Exactly one apostrophe before a formula-like value goes.
    QTest::newRow("apostrophe before =") << head + "N,Harbor,Int,0,0,16,level,None,'=1\r\n"
                                         << int(Mnemonic) << "=1";
    QTest::newRow("two apostrophes before -")
        << head + "N,Harbor,Int,0,0,16,level,None,''-1\r\n" << int(Mnemonic) << "'-1";
    QTest::newRow("apostrophe before text")
        << head + "N,Harbor,Int,0,0,16,level,None,'text\r\n" << int(Mnemonic) << "'text";
    QTest::newRow("formula without apostrophe")
        << head + "N,Harbor,Int,0,0,16,level,None,=1\r\n" << int(Mnemonic) << "=1";
}

// The files spreadsheets and editors make of a CSV, read as the user meant.
void TestCsv::readForms()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, column);
    QFETCH(QString, value);
    const AccessListCsvImport r = import(AccessList::SnmpWrite, csv);
    QCOMPARE(r.unknownColumns, QStringList());
    QCOMPARE(r.rows, 1);
    QCOMPARE(r.grid.cell(1, column), value);
}

// The editor's column titles in the language it shows are taken as well as
// the English ones and the attribute names.
void TestCsv::titlesOfTheActiveLanguage()
{
    TextTable texts;
    texts.set(2232, QString::fromUtf8("Communaut\xC3\xA9"));
    texts.set(2235, QStringLiteral("Bit de d\u00E9part"));
    const QByteArray csv =
        QString::fromUtf8("Enable,Communaut\xC3\xA9,Type,Position,BIT DE D\xC3\x89PART,"
                          "Num Bits/Bytes,Description,Conversion,Mnemonic\r\n"
                          "N,Harbor,Int,0,6,16,level,None,m\r\n")
            .toUtf8();
    const AccessListCsvImport r = import(AccessList::SnmpWrite, csv, texts);
    QCOMPARE(r.unknownColumns, QStringList());
    QCOMPARE(r.grid.cell(1, SnmpWriteCol::Community_Name), QStringLiteral("Harbor"));
    QCOMPARE(r.grid.cell(1, SnmpWriteCol::Bit), QStringLiteral("6"));
}

void TestCsv::valuesAsWritten_data()
{
    QTest::addColumn<AccessList>("list");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");

    // What the document reader takes, the import takes (old: a value a
    // drop-down does not offer was refused, 1/true/x became "Y").
    for (const char *v : {"Y", "y", "N", "n", "", "yes", "1", "TRUE", "x", " Y"}) {
        QTest::addRow("Enable \"%s\"", v) << AccessList::S7Read << "Enable" << v;
        QTest::addRow("On_Timer \"%s\"", v) << AccessList::SnmpRead << "On_Timer" << v;
    }
    QTest::newRow("PLC_Bit bit") << AccessList::S7Read << "PLC_Bit" << "bit";
    QTest::newRow("PLC_Type S7999") << AccessList::S7Write << "PLC_Type" << "S7999";
    QTest::newRow("Position 1500") << AccessList::S7Write << "Position" << "1500";
    QTest::newRow("Position 1440") << AccessList::SnmpWrite << "Position" << "1440";
    QTest::newRow("Type Integer") << AccessList::SnmpWrite << "Type" << "Integer";
    QTest::newRow("Conversion with blanks")
        << AccessList::SnmpRead << "Conversion" << " Float / 100 ";
    QTest::newRow("Community of 19")
        << AccessList::SnmpRead << "Community_Name" << "abcdefghijklmnopqrs";
    QTest::newRow("Description of 22")
        << AccessList::SnmpWrite << "Description" << "abcdefghijklmnopqrstuv";
    QTest::newRow("leading zeros") << AccessList::S7Read << "DB_Number" << "0001";
    QTest::newRow("exponent") << AccessList::S7Read << "PLC_Add" << "1E3";
}

void TestCsv::valuesAsWritten()
{
    QFETCH(AccessList, list);
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    const TextTable texts;
    const AccessListSchema &s = accessSchema(list);
    GridTable grid = makeAccessGrid(list, texts);
    grid.setCell(1, s.keyColumn, QStringLiteral("k"));
    grid.setCell(1, 1, QStringLiteral("N"));
    grid.setCell(1, s.columnOf(attribute), value);
    const AccessListCsvImport back = import(list, accessListCsv(list, grid));
    QCOMPARE(back.grid.cell(1, s.columnOf(attribute)), value);
}

void TestCsv::refusals_data()
{
    QTest::addColumn<AccessList>("list");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");

    const QByteArray snmpWrite = header(AccessList::SnmpWrite);
    // A file that is not text: the line of its first character no list
    // holds (old: "not UTF-8 text" on line 1).
    QTest::newRow("binary") << AccessList::S7Read << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)
                            << "f.csv, line 2: the file holds the character U+001A, which a "
                               "list cannot hold";
    QTest::newRow("NUL on a later line")
        << AccessList::SnmpWrite << snmpWrite + snmpWriteRecord("Harbor", "a")
               + QByteArray("Y,Harbor,Int,0,0,16,b").append('\0').append(",None,\r\n")
        << "f.csv, line 3: the file holds the character U+0000, which a list cannot hold";
    QTest::newRow("control character in a Windows-1252 file")
        << AccessList::SnmpWrite << snmpWrite + "Y,K\xF6ln,Int,0,0,16,a,None,\x01\r\n"
        << "f.csv, line 2: the file holds the character U+0001, which a list cannot hold";
    QTest::newRow("line counted across quoted breaks")
        << AccessList::SnmpWrite
        << snmpWrite + "Y,Harbor,Int,0,0,16,a,None,\"x\r\ny\"\r\nY,Harbor,Int,0,0,16,b,None,\x1b\r\n"
        << "f.csv, line 4: the file holds the character U+001B, which a list cannot hold";
    QTest::newRow("empty") << AccessList::S7Read << QByteArray("\xEF\xBB\xBF")
                           << "f.csv, line 1: the file holds no header row";
    QTest::newRow("prose") << AccessList::SnmpWrite
                           << QByteArray("Dear colleague,\nthe tags follow.\n")
                           << "f.csv, line 1: the header names no column of the list";
    // Every column must be there (old: a missing column took the value of
    // an absent attribute, "Y" for Enable).
    QTest::newRow("missing Enable")
        << AccessList::SnmpWrite << snmpWrite.mid(7) + "Harbor,Int,0,0,16,a,None,\r\n"
        << "f.csv, line 1: the column Enable is missing";
    QTest::newRow("mark misread as another text")
        << AccessList::SnmpWrite << "\xC3\xAF\xC2\xBB" "Enable" + snmpWrite.mid(6)
        << "f.csv, line 1: the column Enable is missing";
    QTest::newRow("missing columns")
        << AccessList::S7Read << QByteArray("PLC_Address,PLC_Port,PLC_Type\r\n1.2.3.4,102,S7300\r\n")
        << "f.csv, line 1: the columns Enable, Rack, Slot, Data_Type, Data_Identifier, "
           "DB_Number, PLC_Area, PLC_Add, PLC_Bit, PollTime, Position, Bit, Swap, SwapWord, "
           "Mnemonic are missing";
    QTest::newRow("column twice")
        << AccessList::SnmpWrite << snmpWrite.left(snmpWrite.size() - 2) + ",Type\r\n"
        << "f.csv, line 1: the column Type appears twice";
    QTest::newRow("column twice, by title")
        << AccessList::SnmpWrite << snmpWrite.left(snmpWrite.size() - 2) + ",Start Bit\r\n"
        << "f.csv, line 1: the column Start Bit appears twice";
    QTest::newRow("quote not closed")
        << AccessList::SnmpWrite << snmpWrite + snmpWriteRecord("ok", "a") + "\"open\r\nmore\r\n"
        << "f.csv, line 3: a quoted value is not closed";
    QTest::newRow("text after closing quote")
        << AccessList::SnmpWrite << snmpWrite + "\"a\"b\r\n"
        << "f.csv, line 2: a character follows the closing quote of a value";
    QTest::newRow("more values than the header")
        << AccessList::SnmpWrite << snmpWrite + "Y,Harbor,Int,0,0,16,a,None,m,extra\r\n"
        << "f.csv, line 2: the row has 10 values; the header has 9";

    // The six cells from an address: an unreadable one refuses the file at
    // its line; the column may appear once.
    const QByteArray byAddress =
        "Enable,PLC_Address,PLC_Port,PLC_Type,Rack,Slot,PollTime,Position,Bit,Swap,SwapWord,"
        "Mnemonic,S7_Address\r\n";
    QTest::newRow("unreadable S7 address")
        << AccessList::S7Read
        << byAddress + "Y,1.2.3.4,102,S7300,0,2,100,0,0,,,a,MW6\r\nY,1.2.3.4,102,S7300,0,2,100,2,0,,,b,DB10.DBX10\r\n"
        << "f.csv, line 3: \"DB10.DBX10\" is not an S7 address the converter can read (for "
           "example DB10.DBW8, DB10.DBX10.3, M4.1, MW6, IW2, PIW256).";
    QTest::newRow("S7 address out of range")
        << AccessList::S7Read << byAddress + "Y,1.2.3.4,102,S7300,0,2,100,0,0,,,a,M1.8\r\n"
        << "f.csv, line 2: \"M1.8\" is out of range: byte and data block numbers go from 0 to "
           "65535, bit numbers from 0 to 7.";
    QTest::newRow("S7 address twice, by title")
        << AccessList::S7Read << byAddress.left(byAddress.size() - 2) + ",s7 address\r\n"
        << "f.csv, line 1: the column s7 address appears twice";
    QTest::newRow("six cells missing without S7 address")
        << AccessList::S7Read << byAddress.left(byAddress.size() - 13) + "\r\n"
        << "f.csv, line 1: the columns Data_Type, Data_Identifier, DB_Number, PLC_Area, "
           "PLC_Add, PLC_Bit are missing";

    QByteArray full = snmpWrite;
    for (int i = 0; i < SnmpListCapacity + 1; ++i)
        full += snmpWriteRecord("Harbor", "d" + QByteArray::number(i));
    QTest::newRow("more rows than the grid")
        << AccessList::SnmpWrite << full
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

void TestCsv::s7AddressColumn_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("six"); // Data_Type..PLC_Bit of rows 1 and 2, '|'-joined
    const QByteArray common = "Enable,PLC_Address,PLC_Port,PLC_Type,Rack,Slot,PollTime,Position,"
                              "Bit,Swap,SwapWord,Mnemonic";
    QTest::newRow("all six from the address")
        << common + ",S7_Address\r\nY,1.2.3.4,102,S7300,0,2,100,0,0,,,a,DB10.DBX10.3\r\n"
                    "Y,1.2.3.4,102,S7300,0,2,100,2,0,,,b,%MW6\r\n"
        << QStringList{"Bit|DB|10|Direct peripheral access (P)|10|3",
                       "Word|OB|0|Flags (M) (Merker)|6|0"};
    // A type the file gives stays when its size fits the address.
    QTest::newRow("type from the file")
        << common + ",Data_Type,S7 Address\r\nY,1.2.3.4,102,S7300,0,2,100,0,0,,,a,Real,DB1.DBD0\r\n"
                    "Y,1.2.3.4,102,S7300,0,2,100,2,0,,,b,Real,PEW 256\r\n"
        << QStringList{"Real|DB|1|Direct peripheral access (P)|0|0",
                       "Word|OB|0|Direct peripheral access (P)|256|0"};
    QTest::newRow("blank address sets nothing")
        << common + ",S7_Address\r\nY,1.2.3.4,102,S7300,0,2,100,0,0,,,a,  \r\n"
        << QStringList{"|||||", "|||||"};
    // With all six columns the file's cells count; the address is not used.
    QTest::newRow("six columns win")
        << common + ",Data_Type,Data_Identifier,DB_Number,PLC_Area,PLC_Add,PLC_Bit,S7_Address\r\n"
                    "Y,1.2.3.4,102,S7300,0,2,100,0,0,,,a,Int,DB,3,Inputs (I),4,0,MW6\r\n"
        << QStringList{"Int|DB|3|Inputs (I)|4|0", "|||||"};
}

// An S7 list in a CSV file may name its variables in S7 notation instead of
// the six cells (S7_Address, the editor's column); export writes no such
// column.
void TestCsv::s7AddressColumn()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, six);
    const AccessListCsvImport imported = import(AccessList::S7Read, csv);
    QCOMPARE(imported.unknownColumns, QStringList());
    for (int r = 1; r <= 2; ++r) {
        QStringList cells;
        for (int c : kS7AddressColumns)
            cells.append(imported.grid.cell(r, c));
        QCOMPARE(cells.join(u'|'), six.at(r - 1));
    }
    QVERIFY(!accessListCsv(AccessList::S7Read, imported.grid).contains("S7_Address"));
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

// Export then import through the command line leaves a valid configuration's
// documents byte for byte as the editors write them, the empty check boxes
// of never-clicked cells included.
void TestCsv::cliExportImportKeepsTheDocument()
{
    const TextTable texts;
    for (const char *folder : {"image/full", "map/plant"}) {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        for (const char *name : {"S7_Protocol.xml", "SNMP_Trap.xml"})
            QVERIFY(QFile::copy(kData + '/' + folder + '/' + name, tmp.filePath(name)));
        QByteArray expected[2];
        for (const AccessDocumentKind kind :
             {AccessDocumentKind::S7Protocol, AccessDocumentKind::SnmpTrap}) {
            const AccessDocumentForm &form = accessDocumentForm(kind);
            GridTable read = makeAccessGrid(form.readList, texts);
            GridTable write = makeAccessGrid(form.writeList, texts);
            const QString path =
                tmp.filePath(kind == AccessDocumentKind::S7Protocol ? "S7_Protocol.xml"
                                                                    : "SNMP_Trap.xml");
            readAccessGrids(path, kind, read, write);
            expected[int(kind)] = accessDocumentBytes(kind, read, write);
        }
        for (const AccessList list : {AccessList::S7Read, AccessList::S7Write,
                                      AccessList::SnmpRead, AccessList::SnmpWrite}) {
            const QString csv = tmp.filePath(QStringLiteral("list.csv"));
            CliResult r = runCli({"export", tmp.path(), listName(list), csv});
            QVERIFY2(r.exitCode == 0, r.err.constData());
            r = runCli({"import", tmp.path(), listName(list), csv});
            QVERIFY2(r.exitCode == 0, r.err.constData());
            QCOMPARE(r.err, QByteArray());
        }
        QCOMPARE(readFileBytes(tmp.filePath("S7_Protocol.xml")), expected[0]);
        QCOMPARE(readFileBytes(tmp.filePath("SNMP_Trap.xml")), expected[1]);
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
    const QByteArray head = header(AccessList::SnmpWrite);

    // Two equal descriptions fail the check.
    writeFileBytes(dir.filePath("bad.csv"), head + snmpWriteRecord("Harbor", "same")
                                                + snmpWriteRecord("Harbor", "same", "2"));
    CliResult r = runCli({"import", tmp.path(), "snmp-write", dir.filePath("bad.csv")});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.startsWith("brevant-cli import: "), r.err.constData());
    const TextTable texts;
    QVERIFY2(r.err.contains(texts.get(2280).toUtf8()), r.err.constData());
    QCOMPARE(readFileBytes(dir.filePath("SNMP_Trap.xml")), before);

    // A value the list offers no item for reaches the checks, which decide
    // for an enabled row.
    writeFileBytes(dir.filePath("checked.csv"), head + "Y,Harbor,Int,,0,16,a,None,\r\n");
    r = runCli({"import", tmp.path(), "snmp-write", dir.filePath("checked.csv")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("Error row 1!! [SNMP Write] Position must be selected"),
             r.err.constData());
    // An over-long name in an enabled row is refused by the checks.
    writeFileBytes(dir.filePath("long.csv"), head + snmpWriteRecord("abcdefghijklmnopqrs", "a"));
    r = runCli({"import", tmp.path(), "snmp-write", dir.filePath("long.csv")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("Error row 1!! [SNMP Write] Community Name holds 19 characters; at "
                            "most 15 are allowed"),
             r.err.constData());
    QCOMPARE(readFileBytes(dir.filePath("SNMP_Trap.xml")), before);

    // A refused file: file, line and reason; the document unchanged.
    writeFileBytes(dir.filePath("refused.csv"), "Community_Name,Type\r\nHarbor,Int\r\n");
    r = runCli({"import", tmp.path(), "snmp-write", dir.filePath("refused.csv")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("refused.csv, line 1: the columns Enable, Position"),
             r.err.constData());
    QCOMPARE(readFileBytes(dir.filePath("SNMP_Trap.xml")), before);

    r = runCli({"import", tmp.path(), "snmp-tags", dir.filePath("refused.csv")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("unknown list"), r.err.constData());

    // A valid file replaces the write list; the unknown columns are noted on
    // one line, a line break in a name included.
    writeFileBytes(dir.filePath("good.csv"),
                   "Enable;Community_Name;Type;Position;Bit;NumBits;Description;Conversion;"
                   "Mnemonic;Comment;\"two\nlines\"\n"
                   "N;Harbor;Int;0;0;16;pump;None;;first;\n");
    r = runCli({"import", tmp.path(), "snmp-write", dir.filePath("good.csv")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(r.err, QString::fromUtf8("Columns not in the list were ignored: Comment, "
                                      "two\xE2\x86\xB5lines\n")
                        .toUtf8());
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    readSnmpTrapFile(dir.filePath("SNMP_Trap.xml"), read, write);
    QCOMPARE(write.cell(1, SnmpWriteCol::Enable), QStringLiteral("N"));
    QCOMPARE(write.cell(1, SnmpWriteCol::Description), QStringLiteral("pump"));
    QCOMPARE(write.cell(2, SnmpWriteCol::Community_Name), QString());
    GridTable oldRead = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable oldWrite = makeAccessGrid(AccessList::SnmpWrite, texts);
    readSnmpTrapFile(kImageData + "/full/SNMP_Trap.xml", oldRead, oldWrite);
    QCOMPARE(accessListCsv(AccessList::SnmpRead, read),
             accessListCsv(AccessList::SnmpRead, oldRead));
}

void TestCsv::cliImportRefusesRowsAfterAnEmptyKey_data()
{
    QTest::addColumn<AccessList>("list");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");

    const QByteArray s7Tail =
        ",102,S7300,0,2,Int,DB,1,Inputs (I),0,0,100,0,0,N,N,m\r\n";
    QTest::newRow("s7-read, one row after")
        << AccessList::S7Read
        << header(AccessList::S7Read) + "Y,10.0.0.1" + s7Tail + "Y," + s7Tail
               + "Y,10.0.0.3" + s7Tail
        << "in.csv, line 3: Row 2 has no PLC Address: row 3 after it would not be saved. Fill "
           "or delete row 2.";
    QTest::newRow("snmp-write, rows after, a quoted break before")
        << AccessList::SnmpWrite
        << header(AccessList::SnmpWrite) + "Y,Harbor,Int,0,0,16,a,None,\"x\ny\"\r\n"
               + snmpWriteRecord(" ", "b") + snmpWriteRecord("Harbor", "c", "2")
               + snmpWriteRecord("Harbor", "d", "4")
        << QString::fromUtf8("in.csv, line 4: Row 2 has no Community Name: rows 3\xE2\x80\x93"
                             "4 after it would not be saved. Fill or delete row 2.");
}

// A record without a key ends the list: the records after it used to be
// dropped without a word, exit code 0. The import names the record.
void TestCsv::cliImportRefusesRowsAfterAnEmptyKey()
{
    QFETCH(AccessList, list);
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    for (const char *name : {"S7_Protocol.xml", "SNMP_Trap.xml"})
        QVERIFY(QFile::copy(kImageData + "/full/" + name, tmp.filePath(name)));
    const QByteArray s7Before = readFileBytes(tmp.filePath("S7_Protocol.xml"));
    const QByteArray snmpBefore = readFileBytes(tmp.filePath("SNMP_Trap.xml"));
    writeFileBytes(tmp.filePath("in.csv"), csv);
    const CliResult r = runCli({"import", tmp.path(), listName(list), tmp.filePath("in.csv")});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(QString::fromUtf8(r.err), "brevant-cli import: " + message + '\n');
    QCOMPARE(readFileBytes(tmp.filePath("S7_Protocol.xml")), s7Before);
    QCOMPARE(readFileBytes(tmp.filePath("SNMP_Trap.xml")), snmpBefore);
}

// LibreOffice opening a UTF-8 file with a byte-order mark as 8-bit text
// turns the header into "ï»¿Enable"; the import noted an unknown column, set
// Enable to "Y" and a disabled row reached the device.
void TestCsv::cliImportKeepsADisabledRowBehindAMisreadMark()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    writeFileBytes(tmp.filePath("in.csv"),
                   "\xC3\xAF\xC2\xBB\xC2\xBF" + header(AccessList::SnmpWrite)
                       + "N,Harbor,Int,0,0,16,off,None,\r\n" + snmpWriteRecord("Harbor", "on", "2"));
    const CliResult r = runCli({"import", tmp.path(), "snmp-write", tmp.filePath("in.csv")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(r.err, QByteArray());
    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    readSnmpTrapFile(tmp.filePath("SNMP_Trap.xml"), read, write);
    QCOMPARE(write.cell(1, SnmpWriteCol::Enable), QStringLiteral("N"));
    QCOMPARE(write.cell(2, SnmpWriteCol::Enable), QStringLiteral("Y"));
}

// A Mnemonic of five million "<" is a 5 MB CSV but a 20 MB document, over
// what every reader takes: it was written, and afterwards every step refused
// the configuration. The import refuses it and the document stays.
void TestCsv::cliImportRefusesADocumentTooLargeToRead()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(QFile::copy(kImageData + "/full/S7_Protocol.xml", tmp.filePath("S7_Protocol.xml")));
    const QByteArray before = readFileBytes(tmp.filePath("S7_Protocol.xml"));
    writeFileBytes(tmp.filePath("in.csv"),
                   header(AccessList::S7Write) + "N,10.0.0.1,102,S7300,0,2,Int,DB,1,Inputs (I),0,"
                       + "0,100,N,N,0,0,N,N," + QByteArray(5000000, '<') + "\r\n");
    const CliResult r = runCli({"import", tmp.path(), "s7-write", tmp.filePath("in.csv")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("S7_Protocol.xml: the file would hold "), r.err.constData());
    QVERIFY2(r.err.contains("the largest value is row 1 of S7_Protocol_Write, attribute Mnemonic "
                            "(5000000 bytes)"),
             r.err.constData());
    QCOMPARE(readFileBytes(tmp.filePath("S7_Protocol.xml")), before);
}

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
