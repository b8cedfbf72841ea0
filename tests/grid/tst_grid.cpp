#include "base/UComon.h"
#include "grid/GridRows.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"

#include "ScriptedPrompts.h"

#include <QTest>

using IntList = QList<int>;

namespace {

const QString kMsg1100 = QStringLiteral("Row Already used. Do you want to overwrite the values?");
const QString kMsg1101 =
    QStringLiteral("Error in the Copy values!!! Copy a valid row before Paste it");
const QString kMsg1102 = QStringLiteral("Error!!! Copy a valid row before Paste it");

// A grid of 5 rows (header + 4) and 4 columns (fixed column + 3 data columns)
// where every cell says where it is: header "H<c>", column 0 "#<r>", data
// "r<r>c<c>". Column 1 is a check box (its cells hold "Y"/"N"), column 3 is
// hidden.
GridTable makeGrid()
{
    GridTable g(5, 4);
    GridTable::Column check;
    check.kind = GridTable::Kind::CheckBox;
    g.setColumn(1, check);
    GridTable::Column hidden;
    hidden.hidden = true;
    g.setColumn(3, hidden);
    for (int c = 0; c < 4; ++c)
        g.setCell(0, c, QStringLiteral("H%1").arg(c));
    for (int r = 1; r < 5; ++r) {
        g.setCell(r, 0, QStringLiteral("#%1").arg(r));
        g.setCell(r, 1, r % 2 ? QStringLiteral("Y") : QStringLiteral("N"));
        for (int c = 2; c < 4; ++c)
            g.setCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    return g;
}

// Each row as its cells joined by "|", column 0 included.
QStringList rowsOf(const GridTable &g)
{
    QStringList rows;
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.columnCount(); ++c)
            cells.append(g.cell(r, c));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// The rows of makeGrid() before any operation.
const QString kHeader = QStringLiteral("H0|H1|H2|H3");
const QString kRow1 = QStringLiteral("#1|Y|r1c2|r1c3");
const QString kRow2 = QStringLiteral("#2|N|r2c2|r2c3");
const QString kRow3 = QStringLiteral("#3|Y|r3c2|r3c3");
const QString kRow4 = QStringLiteral("#4|N|r4c2|r4c3");

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void parseNumber_data();
    void parseNumber();
    void asciiUpper_data();
    void asciiUpper();
    void splitIpText_data();
    void splitIpText();
    void ipTextToBytes_data();
    void ipTextToBytes();
    void securityTexts_data();
    void securityTexts();
    void gridTable();
    void deleteRow_data();
    void deleteRow();
    void insertRow_data();
    void insertRow();
    void copyRow();
    void pasteRow_data();
    void pasteRow();
    void pasteOutsideDataRows();
    void pasteUsesCurrentLanguage();
    void enterMove_data();
    void enterMove();
};

void TestGrid::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("digits") << "123" << true << 123;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("plus") << "+5" << true << 5;
    QTest::newRow("minus") << "-5" << true << -5;
    QTest::newRow("minus zero") << "-0" << true << 0;
    QTest::newRow("int32 max") << "2147483647" << true << 2147483647;
    QTest::newRow("int32 min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("int32 max + 1") << "2147483648" << false << 0;
    QTest::newRow("int32 min - 1") << "-2147483649" << false << 0;
    QTest::newRow("2^32 wraps to 0") << "4294967296" << false << 0;
    QTest::newRow("2^64 + 5 wraps to 5") << "18446744073709551621" << false << 0;
    QTest::newRow("beyond int64") << "99999999999999999999999" << false << 0;
    QTest::newRow("long zeros then 1") << "000000000000000000001" << true << 1;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only +") << "+" << false << 0;
    QTest::newRow("sign only -") << "-" << false << 0;
    QTest::newRow("two signs") << "+-5" << false << 0;
    QTest::newRow("leading blank") << " 5" << false << 0;
    QTest::newRow("trailing blank") << "5 " << false << 0;
    QTest::newRow("blank after sign") << "- 5" << false << 0;
    QTest::newRow("hex 0x") << "0x10" << false << 0;
    QTest::newRow("hex $") << "$10" << false << 0;
    QTest::newRow("hex digits") << "1F" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("exponent") << "1e3" << false << 0;
    QTest::newRow("arabic-indic digit") << QStringLiteral("\u0663") << false << 0;
    QTest::newRow("fullwidth digits") << QStringLiteral("\uFF11\uFF12") << false << 0;
}

void TestGrid::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    const std::optional<qint32> n = ::parseNumber(text);
    QCOMPARE(n.has_value(), valid);
    if (valid)
        QCOMPARE(*n, value);
}

void TestGrid::asciiUpper_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");

    QTest::newRow("ascii") << "aZ09 xy" << "AZ09 XY";
    // Only a..z change: no dotless i to I, no sharp s to SS, no accents.
    QTest::newRow("non-ascii kept") << QStringLiteral("\u0131\u00DF\u00E9\u017F")
                                    << QStringLiteral("\u0131\u00DF\u00E9\u017F");
}

void TestGrid::asciiUpper()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QCOMPARE(::asciiUpper(text), upper);
}

void TestGrid::splitIpText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("parts"); // outputs start as a, b, c, d

    QTest::newRow("plain") << "192.168.2.205" << true
                           << QStringList{"192", "168", "2", "205"};
    QTest::newRow("blanks around parts") << "192 . 168 . 2 . 205" << true
                                         << QStringList{"192", "168", "2", "205"};
    QTest::newRow("blanks around text") << "  10.0.0.1\t" << true
                                        << QStringList{"10", "0", "0", "1"};
    QTest::newRow("limits") << "0.0.255.255" << true << QStringList{"0", "0", "255", "255"};
    QTest::newRow("three parts") << "1.2.3" << false << QStringList{"1", "2", "c", "d"};
    QTest::newRow("five parts") << "1.2.3.4.5" << false << QStringList{"1", "2", "3", "4.5"};
    QTest::newRow("part above 255") << "1.2.3.256" << false
                                    << QStringList{"1", "2", "3", "256"};
    QTest::newRow("negative part") << "-1.2.3.4" << false << QStringList{"-1", "2", "3", "4"};
    QTest::newRow("letters") << "1.b.3.4" << false << QStringList{"1", "b", "3", "4"};
    QTest::newRow("empty part") << "1..3.4" << false << QStringList{"1", "", "3", "4"};
    QTest::newRow("empty last part") << "1.2.3." << false << QStringList{"1", "2", "3", ""};
    QTest::newRow("two parts") << "1.2" << false << QStringList{"1", "b", "c", "d"};
    QTest::newRow("no dot") << "1234" << false << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty") << "" << false << QStringList{"a", "b", "c", "d"};
}

void TestGrid::splitIpText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, parts);

    std::array<QString, 4> out{"a", "b", "c", "d"};
    QCOMPARE(Split_IP_Text(text, out), ok);
    QCOMPARE(QStringList(out.begin(), out.end()), parts);
}

void TestGrid::ipTextToBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<IntList>("octets"); // outputs start as 9, 9, 9, 9

    QTest::newRow("plain") << "10.0.0.1" << true << IntList{10, 0, 0, 1};
    QTest::newRow("default address") << "192.168.2.205" << true << IntList{192, 168, 2, 205};
    QTest::newRow("limits") << "255.255.0.0" << true << IntList{255, 255, 0, 0};
    QTest::newRow("three parts") << "1.2.3" << false << IntList{1, 2, 0, 3};
    QTest::newRow("part 999") << "1.2.3.999" << false << IntList{1, 2, 3, 0};
    QTest::newRow("part 256") << "256.2.3.4" << false << IntList{0, 2, 3, 4};
    QTest::newRow("negative") << "1.2.-3.4" << false << IntList{1, 2, 0, 4};
    QTest::newRow("five parts") << "1.2.3.4.5" << false << IntList{1, 2, 3, 0};
    QTest::newRow("blank before") << " 10.0.0.1" << false << IntList{0, 0, 0, 1};
    QTest::newRow("blank after") << "10.0.0.1 " << false << IntList{10, 0, 0, 0};
    QTest::newRow("letters") << "a.2.c.4" << false << IntList{0, 2, 0, 4};
    QTest::newRow("hex") << "0x0A.0.0.1" << false << IntList{0, 0, 0, 1};
    QTest::newRow("no dot") << "7" << false << IntList{0, 0, 0, 7};
    QTest::newRow("dots only") << "..." << false << IntList{0, 0, 0, 0};
    QTest::newRow("empty leaves octets") << "" << false << IntList{9, 9, 9, 9};
}

void TestGrid::ipTextToBytes()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(IntList, octets);

    std::array<quint8, 4> out{9, 9, 9, 9};
    QCOMPARE(IP_Text_To_Bytes(text, out), ok);
    QCOMPARE((IntList{out[0], out[1], out[2], out[3]}), octets);
}

void TestGrid::securityTexts_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");

    const QString level = QStringLiteral("level");
    const QString auth = QStringLiteral("authority");
    const QString priv = QStringLiteral("privacy");

    QTest::newRow("level NoAuthority NoPrivacy") << level << "NoAuthority NoPrivacy" << 0;
    QTest::newRow("level Authority NoPrivacy") << level << "Authority NoPrivacy" << 1;
    QTest::newRow("level upper case") << level << "AUTHORITY NOPRIVACY" << 1;
    QTest::newRow("level Authority Privacy") << level << "Authority Privacy" << 2;
    QTest::newRow("level lower case, blanks around") << level << "  authority privacy \t" << 2;
    QTest::newRow("level without blank") << level << "AuthorityPrivacy" << 0;
    QTest::newRow("level two blanks") << level << "Authority  Privacy" << 0;
    QTest::newRow("level dotless i") << level << QStringLiteral("authority pr\u0131vacy") << 0;
    QTest::newRow("level empty") << level << "" << 0;
    QTest::newRow("auth MD5") << auth << "MD5" << 0;
    QTest::newRow("auth SHA") << auth << "SHA" << 1;
    QTest::newRow("auth sha with blanks") << auth << " sha " << 1;
    QTest::newRow("auth long s") << auth << QStringLiteral("\u017Fha") << 0;
    QTest::newRow("auth SHA1") << auth << "SHA1" << 0;
    QTest::newRow("auth empty") << auth << "" << 0;
    QTest::newRow("priv DES") << priv << "DES" << 0;
    QTest::newRow("priv AES") << priv << "AES" << 1;
    QTest::newRow("priv aes with blanks") << priv << "\taes " << 1;
    QTest::newRow("priv AES128") << priv << "AES128" << 0;
    QTest::newRow("priv empty") << priv << "" << 0;
}

void TestGrid::securityTexts()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(int, index);

    if (function == QLatin1String("level"))
        QCOMPARE(Security_Level_Index(text), index);
    else if (function == QLatin1String("authority"))
        QCOMPARE(Authority_Mode_Index(text), index);
    else
        QCOMPARE(Privacy_Mode_Index(text), index);
}

void TestGrid::gridTable()
{
    GridTable g = makeGrid();
    QCOMPARE(g.rowCount(), 5);
    QCOMPARE(g.columnCount(), 4);
    QCOMPARE(g.dataColumnCount(), 3);
    QVERIFY(g.isCheckBoxColumn(1));
    QVERIFY(!g.isCheckBoxColumn(2));
    QVERIFY(!g.isCheckBoxColumn(4));
    QVERIFY(!g.isCheckBoxColumn(-1));
    QVERIFY(g.column(3).hidden);
    QCOMPARE(g.cell(3, 2), QStringLiteral("r3c2"));

    // Cells outside the grid read as empty and are never written.
    const QStringList before = rowsOf(g);
    g.setCell(1, 4, QStringLiteral("x"));
    g.setCell(5, 1, QStringLiteral("x"));
    g.setCell(1, -1, QStringLiteral("x"));
    QCOMPARE(rowsOf(g), before);
    QCOMPARE(g.cell(1, 4), QString());
    QCOMPARE(g.cell(-1, 1), QString());

    g.clearData();
    QCOMPARE(rowsOf(g), (QStringList{kHeader, "#1|||", "#2|||", "#3|||", "#4|||"}));

    const GridTable empty;
    QCOMPARE(empty.rowCount(), 0);
    QCOMPARE(empty.dataColumnCount(), 0);
}

void TestGrid::deleteRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("first row") << 1
                               << QStringList{kHeader, "#1|N|r2c2|r2c3", "#2|Y|r3c2|r3c3",
                                              "#3|N|r4c2|r4c3", "#4|||"};
    QTest::newRow("middle row") << 2
                                << QStringList{kHeader, kRow1, "#2|Y|r3c2|r3c3",
                                               "#3|N|r4c2|r4c3", "#4|||"};
    QTest::newRow("last row") << 4 << QStringList{kHeader, kRow1, kRow2, kRow3, "#4|||"};
    // Rows outside the data rows change nothing (the header row stays).
    QTest::newRow("header row") << 0 << QStringList{kHeader, kRow1, kRow2, kRow3, kRow4};
    QTest::newRow("past the end") << 5 << QStringList{kHeader, kRow1, kRow2, kRow3, kRow4};
}

void TestGrid::deleteRow()
{
    QFETCH(int, row);
    QFETCH(QStringList, rows);

    GridTable g = makeGrid();
    Delete_Grid_Row(row, g);
    QCOMPARE(g.rowCount(), 5);
    QCOMPARE(rowsOf(g), rows);
}

void TestGrid::insertRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("fillY");
    QTest::addColumn<QStringList>("rows");

    // The last row's content is lost.
    QTest::newRow("first row of a full grid")
        << 1 << true
        << QStringList{kHeader, "#1|Y||", "#2|Y|r1c2|r1c3", "#3|N|r2c2|r2c3", "#4|Y|r3c2|r3c3"};
    QTest::newRow("middle row without Y")
        << 3 << false << QStringList{kHeader, kRow1, kRow2, "#3|||", "#4|Y|r3c2|r3c3"};
    QTest::newRow("last row") << 4 << true << QStringList{kHeader, kRow1, kRow2, kRow3, "#4|Y||"};
    QTest::newRow("header row") << 0 << true
                                << QStringList{kHeader, kRow1, kRow2, kRow3, kRow4};
    QTest::newRow("past the end") << 5 << true
                                  << QStringList{kHeader, kRow1, kRow2, kRow3, kRow4};
}

void TestGrid::insertRow()
{
    QFETCH(int, row);
    QFETCH(bool, fillY);
    QFETCH(QStringList, rows);

    GridTable g = makeGrid();
    Insert_Grid_Row(row, g, fillY);
    QCOMPARE(g.rowCount(), 5);
    QCOMPARE(rowsOf(g), rows);
}

void TestGrid::copyRow()
{
    const GridTable g = makeGrid();
    QStringList clipboard{"old", "old", "old", "old"};
    Copy_Grid_Row(g, 2, clipboard);
    // Data cells only, the hidden column included.
    QCOMPARE(clipboard, (QStringList{"N", "r2c2", "r2c3"}));
}

void TestGrid::pasteRow_data()
{
    QTest::addColumn<bool>("copiedHere");
    QTest::addColumn<QStringList>("clipboard");
    QTest::addColumn<QString>("target");      // row 2 before the paste
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("pasted");

    const QStringList clip{"Y", "new2", "new3"};
    const QString asked = QStringLiteral("confirm: ") + kMsg1100;

    // The clipboard may be filled from another grid: without this grid's
    // flag the paste is refused.
    QTest::newRow("not copied here") << false << clip << "#2|||" << QList<bool>{}
                                     << QStringList{"error: " + kMsg1102} << false;
    QTest::newRow("clipboard too short") << true << QStringList{"Y", "x"} << "#2|||"
                                         << QList<bool>{} << QStringList{"error: " + kMsg1101}
                                         << false;
    QTest::newRow("clipboard too long") << true << QStringList{"Y", "x", "y", "z"} << "#2|||"
                                        << QList<bool>{} << QStringList{"error: " + kMsg1101}
                                        << false;
    QTest::newRow("empty row") << true << clip << "#2|||" << QList<bool>{} << QStringList{}
                               << true;
    QTest::newRow("blank cells count as empty")
        << true << clip << "#2|| \t|  " << QList<bool>{} << QStringList{} << true;
    QTest::newRow("only check-box cell set")
        << true << clip << "#2|Y||" << QList<bool>{} << QStringList{} << true;
    QTest::newRow("used row, Yes") << true << clip << "#2|N|old|" << QList<bool>{true}
                                   << QStringList{asked} << true;
    QTest::newRow("used row, No") << true << clip << "#2|N|old|" << QList<bool>{false}
                                  << QStringList{asked} << false;
    QTest::newRow("used in hidden column, No")
        << true << clip << "#2|||old" << QList<bool>{false} << QStringList{asked} << false;
    QTest::newRow("empty clipboard cells overwrite")
        << true << QStringList{"", "", ""} << "#2|Y|old|old" << QList<bool>{true}
        << QStringList{asked} << true;
}

void TestGrid::pasteRow()
{
    QFETCH(bool, copiedHere);
    QFETCH(QStringList, clipboard);
    QFETCH(QString, target);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, log);
    QFETCH(bool, pasted);

    GridTable g = makeGrid();
    const QStringList cells = target.split(u'|');
    for (int c = 1; c < cells.size(); ++c)
        g.setCell(2, c, cells.at(c));
    QStringList expected = rowsOf(g);
    if (pasted)
        expected[2] = QStringLiteral("#2|") + clipboard.join(u'|');

    ScriptedPrompts prompts;
    for (bool a : answers)
        prompts.confirmAnswers.enqueue(a);
    const TextTable texts;
    QCOMPARE(Paste_Grid_Row(g, 2, copiedHere, clipboard, prompts, texts), pasted);
    QCOMPARE(prompts.log(), log);
    QCOMPARE(rowsOf(g), expected);
}

void TestGrid::pasteOutsideDataRows()
{
    // A paste aimed at the header row (or past the end) must not overwrite
    // the column titles, even after a Yes.
    const TextTable texts;
    for (int row : {0, 5, -1}) {
        GridTable g = makeGrid();
        const QStringList before = rowsOf(g);
        ScriptedPrompts prompts;
        prompts.confirmAnswers.enqueue(true);
        QVERIFY(!Paste_Grid_Row(g, row, true, {"Y", "a", "b"}, prompts, texts));
        QCOMPARE(rowsOf(g), before);
        QCOMPARE(prompts.log(), QStringList{});
    }
}

void TestGrid::pasteUsesCurrentLanguage()
{
    // Messages are read from the table when shown, so a loaded language applies.
    TextTable texts;
    texts.set(1100, QStringLiteral("Riga usata"));
    texts.set(1101, QStringLiteral("Copia errata"));
    texts.set(1102, QStringLiteral("Copia prima"));
    GridTable g = makeGrid();
    ScriptedPrompts prompts;
    Paste_Grid_Row(g, 1, false, {"Y", "a", "b"}, prompts, texts);
    Paste_Grid_Row(g, 1, true, {"Y"}, prompts, texts);
    Paste_Grid_Row(g, 1, true, {"Y", "a", "b"}, prompts, texts);
    QCOMPARE(prompts.log(), (QStringList{"error: Copia prima", "error: Copia errata",
                                         "confirm: Riga usata"}));
}

void TestGrid::enterMove_data()
{
    // Grid of 4 columns (0..3) and 5 rows (0..4).
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("newColumn");
    QTest::addColumn<int>("newRow");

    QTest::newRow("next column") << 1 << 1 << 2 << 1;
    QTest::newRow("into last column") << 2 << 4 << 3 << 4;
    QTest::newRow("last column to next row") << 3 << 2 << 1 << 3;
    QTest::newRow("last cell to row 1") << 3 << 4 << 1 << 1;
    QTest::newRow("fixed column stays") << 0 << 2 << 0 << 2;
    QTest::newRow("header row stays") << 2 << 0 << 2 << 0;
    QTest::newRow("corner stays") << 0 << 0 << 0 << 0;
}

void TestGrid::enterMove()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, newColumn);
    QFETCH(int, newRow);

    const GridCell to = Grid_Enter_Move({column, row}, 4, 5);
    QCOMPARE(to.column, newColumn);
    QCOMPARE(to.row, newRow);
}

QTEST_GUILESS_MAIN(TestGrid)
#include "tst_grid.moc"
