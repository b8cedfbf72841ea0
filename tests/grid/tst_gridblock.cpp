// The block functions under the grids' edit actions, without any widget:
// find across grids, block paste, fill down, clear and the tab-separated text
// of a copied block. Every case runs on one small grid of every column kind.

#include "GridFixture.h"

#include "grid/AccessListCsv.h"
#include "grid/GridBlock.h"
#include "grid/GridTable.h"

#include <QTest>

namespace {

using namespace GridFixture;

GridTable fixture(const QStringList &rows = {})
{
    return GridFixture::table(rows);
}

// Clipboard text as lines of tab-separated values, without quoting.
QList<QStringList> lines(const QString &text)
{
    QList<QStringList> out;
    for (const QString &line : text.split(u'\n'))
        out.append(line.split(u'\t'));
    return out;
}

const QStringList kReadRows = {"Y|alpha|Int|tank gauge|x", "N|Tank level|Real||z", "||||",
                               QString::fromUtf8("Y|FÜLLSTAND|String||tank")};
const QStringList kWriteRows = {"N|pump|Int||", "Y|tank valve|Int||"};

// The base of the paste, fill and clear cases.
const QStringList kBase = {"Y|alpha|Int|n1|x", "N|beta|Real||z", "||||", "Y|||n4|"};

} // namespace

Q_DECLARE_METATYPE(GridRange)

class TestGridBlock : public QObject
{
    Q_OBJECT

private slots:
    void findCell_data();
    void findCell();
    void findPassesOverGridsWithoutRows();
    void pasteBlock_data();
    void pasteBlock();
    void fillDown_data();
    void fillDown();
    void clearBlock_data();
    void clearBlock();
    void copiedBlockPastesBack_data();
    void copiedBlockPastesBack();
};

void TestGridBlock::findCell_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QString>("from");  // "grid row column"
    QTest::addColumn<QString>("found"); // "grid row column", or "none"

    // "tank" is in read (2, Name), read (4, Last) and write (2, Name); the
    // hidden note of read row 1 does not count.
    QTest::newRow("forward to the next match") << "tank" << false << "0 1 1" << "0 2 2";
    QTest::newRow("forward to a later row") << "tank" << false << "0 2 2" << "0 4 5";
    QTest::newRow("forward into the next grid") << "tank" << false << "0 4 5" << "1 2 2";
    QTest::newRow("forward wraps to the first grid") << "tank" << false << "1 2 2" << "0 2 2";
    QTest::newRow("forward from the last cell wraps") << "tank" << false << "1 4 5" << "0 2 2";
    QTest::newRow("backward to the previous match") << "tank" << true << "0 4 5" << "0 2 2";
    QTest::newRow("backward into the previous grid") << "tank" << true << "1 2 2" << "0 4 5";
    QTest::newRow("backward wraps to the last grid") << "tank" << true << "0 2 2" << "1 2 2";
    QTest::newRow("backward from the first cell wraps") << "tank" << true << "0 1 1" << "1 2 2";
    QTest::newRow("backward from after the last match") << "tank" << true << "1 4 5" << "1 2 2";
    QTest::newRow("case ignored") << "TANK LEVEL" << false << "0 1 1" << "0 2 2";
    QTest::newRow("case ignored beyond ASCII") << QString::fromUtf8("füll") << false << "1 1 1"
                                               << "0 4 2";
    QTest::newRow("part of a cell") << "ump" << true << "0 1 1" << "1 1 2";
    QTest::newRow("list cells are searched") << "real" << false << "0 1 1" << "0 2 3";
    QTest::newRow("the only match is the start cell") << "pump" << false << "1 1 2" << "1 1 2";
    QTest::newRow("the only match, backward") << "pump" << true << "1 1 2" << "1 1 2";
    QTest::newRow("no match") << "silo" << false << "0 1 1" << "none";
    QTest::newRow("no match, backward") << "silo" << true << "0 3 3" << "none";
    QTest::newRow("empty term") << "" << false << "0 1 1" << "none";
    // Check-box cells hold Y or N, no text to find; no other cell holds a y.
    QTest::newRow("check boxes are not searched") << "Y" << false << "0 1 1" << "none";
    QTest::newRow("hidden cells are not searched") << "gauge" << false << "0 1 1" << "none";
    QTest::newRow("headers are not searched") << "Name" << false << "0 1 1" << "none";
    QTest::newRow("row numbers are not searched") << "3" << false << "0 1 1" << "none";
}

void TestGridBlock::findCell()
{
    QFETCH(QString, term);
    QFETCH(bool, backward);
    QFETCH(QString, from);
    QFETCH(QString, found);

    const GridTable read = fixture(kReadRows);
    const GridTable write = fixture(kWriteRows);
    const QStringList start = from.split(u' ');
    GridCellRef at{start.at(0).toInt(), start.at(1).toInt(), start.at(2).toInt()};
    const bool any = ::findCell({&read, &write}, term, backward, at);
    const QString where = QStringLiteral("%1 %2 %3").arg(at.grid).arg(at.row).arg(at.column);
    QCOMPARE(any ? where : QStringLiteral("none"), found);
    if (!any) // the start stays where it was
        QCOMPARE(where, from);
}

// A grid without data rows (or without data columns) among the others is
// passed over, and with no cells at all nothing is found.
void TestGridBlock::findPassesOverGridsWithoutRows()
{
    const GridTable read = fixture(kReadRows);
    const GridTable write = fixture(kWriteRows);
    const GridTable headerOnly(1, ColumnCount);
    const GridTable noColumns(kRows, 1);
    GridCellRef at{0, 4, 5};
    QVERIFY(::findCell({&read, &headerOnly, &noColumns, &write}, "tank", false, at));
    QCOMPARE(at.grid, 3);
    QCOMPARE(at.row, 2);
    QCOMPARE(at.column, int(Name));
    QVERIFY(::findCell({&read, &headerOnly, &noColumns, &write}, "tank", true, at));
    QCOMPARE(at.grid, 0);
    QCOMPARE(at.row, 4);

    GridCellRef none{0, 1, 1};
    QVERIFY(!::findCell({&headerOnly}, "tank", false, none));
    QVERIFY(!::findCell({}, "tank", false, none));
}

void TestGridBlock::pasteBlock_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("pasted");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("first"); // "row column value" of the first refused cell

    QTest::newRow("a block inside the grid")
        << 3 << int(Name) << "gamma\tString\ndelta\tInt"
        << QStringList{kBase[0], kBase[1], "|gamma|String||", "Y|delta|Int|n4|"} << 4 << 0
        << "";
    // A block is clipped at the grid's edge: what lies beyond is dropped,
    // not refused.
    QTest::newRow("clipped at the last row")
        << 4 << int(Name) << "gamma\ndelta\nepsilon"
        << QStringList{kBase[0], kBase[1], kBase[2], "Y|gamma||n4|"} << 1 << 0 << "";
    QTest::newRow("clipped at the last column")
        << 1 << int(Last) << "last\tbeyond\tbeyond"
        << QStringList{"Y|alpha|Int|n1|last", kBase[1], kBase[2], kBase[3]} << 1 << 0 << "";
    QTest::newRow("the last cell takes one value")
        << 4 << int(Last) << "a\tb\nc\td"
        << QStringList{kBase[0], kBase[1], kBase[2], "Y|||n4|a"} << 1 << 0 << "";
    QTest::newRow("a start in column 0 starts in column 1")
        << 3 << 0 << "Y\tgamma" << QStringList{kBase[0], kBase[1], "Y|gamma|||", kBase[3]} << 2
        << 0 << "";
    QTest::newRow("the header row takes nothing") << 0 << int(En) << "N\tgamma" << kBase << 0
                                                  << 0 << "";
    QTest::newRow("a value the list does not offer is refused")
        << 1 << int(Type) << "Float\tn9"
        << QStringList{"Y|alpha|Int|n9|x", kBase[1], kBase[2], kBase[3]} << 1 << 1
        << "1 3 Float";
    QTest::newRow("the first refused cell is reported")
        << 1 << int(En) << "maybe\talpha2\tFloat\nN\tbeta2\tWord"
        << QStringList{"Y|alpha2|Int|n1|x", "N|beta2|Real||z", kBase[2], kBase[3]} << 3 << 3
        << "1 1 maybe";
    // As spreadsheets put check boxes on the clipboard; an empty value is a
    // cleared box, never an empty cell.
    QTest::newRow("check-box spellings")
        << 1 << int(En) << "x\n0\nTRUE\n"
        << QStringList{"Y|alpha|Int|n1|x", "N|beta|Real||z", "Y||||", "N|||n4|"} << 4 << 0
        << "";
    QTest::newRow("an empty value empties a list cell")
        << 2 << int(Type) << "" << QStringList{kBase[0], "N|beta|||z", kBase[2], kBase[3]} << 1
        << 0 << "";
    QTest::newRow("lines of different lengths")
        << 3 << int(Name) << "a\nb\tString\tnote"
        << QStringList{kBase[0], kBase[1], "|a|||", "Y|b|String|note|"} << 4 << 0 << "";
}

void TestGridBlock::pasteBlock()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, rows);
    QFETCH(int, pasted);
    QFETCH(int, refused);
    QFETCH(QString, first);

    GridTable t = fixture(kBase);
    const BlockPasteResult result = ::pasteBlock(t, row, column, lines(clipboard));
    QCOMPARE(dataRows(t), rows);
    QCOMPARE(frame(t), frame(fixture()));
    QCOMPARE(result.pasted, pasted);
    QCOMPARE(result.refused, refused);
    if (refused > 0) {
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(result.firstRow)
                     .arg(result.firstColumn)
                     .arg(result.firstValue),
                 first);
    }
}

void TestGridBlock::fillDown_data()
{
    QTest::addColumn<GridRange>("range");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("a one-row selection changes nothing") << GridRange{1, 1, 1, 5} << kBase;
    QTest::newRow("an empty range changes nothing") << GridRange{} << kBase;
    QTest::newRow("each column's top cell goes down")
        << GridRange{1, 2, 3, 3}
        << QStringList{kBase[0], "N|alpha|Int||z", "|alpha|Int||", kBase[3]};
    QTest::newRow("a checked box fills checked")
        << GridRange{1, 1, 3, 1} << QStringList{kBase[0], "Y|beta|Real||z", "Y||||", kBase[3]};
    // A fresh row's empty check box must not spread as empty cells.
    QTest::newRow("an empty check box fills as N")
        << GridRange{3, 1, 4, 2} << QStringList{kBase[0], kBase[1], kBase[2], "N|||n4|"};
    QTest::newRow("an empty top empties the cells below")
        << GridRange{3, 2, 4, 5} << QStringList{kBase[0], kBase[1], kBase[2], "Y||||"};
    QTest::newRow("column 0 is never written")
        << GridRange{1, 0, 2, 1} << QStringList{kBase[0], "Y|beta|Real||z", kBase[2], kBase[3]};
    QTest::newRow("a range beyond the grid is clipped")
        << GridRange{2, 4, 9, 9} << QStringList{kBase[0], kBase[1], "||||z", "Y||||z"};
    QTest::newRow("a range from the header row fills from row 1")
        << GridRange{0, 2, 2, 2} << QStringList{kBase[0], "N|alpha|Real||z", kBase[2], kBase[3]};
}

void TestGridBlock::fillDown()
{
    QFETCH(GridRange, range);
    QFETCH(QStringList, rows);

    GridTable t = fixture(kBase);
    ::fillDown(t, range);
    QCOMPARE(dataRows(t), rows);
    QCOMPARE(frame(t), frame(fixture()));
}

void TestGridBlock::clearBlock_data()
{
    QTest::addColumn<GridRange>("range");
    QTest::addColumn<QStringList>("rows");

    // A check box is cleared to "N", the text it is written with when the
    // user clears it; an empty text would be no state at all.
    QTest::newRow("text, list and check-box cells")
        << GridRange{1, 1, 2, 5} << QStringList{"N||||", "N||||", kBase[2], kBase[3]};
    QTest::newRow("a fresh row's check box becomes N")
        << GridRange{3, 1, 3, 1} << QStringList{kBase[0], kBase[1], "N||||", kBase[3]};
    QTest::newRow("column 0 and the header row are never written")
        << GridRange{0, 0, 1, 2} << QStringList{"N||Int|n1|x", kBase[1], kBase[2], kBase[3]};
    QTest::newRow("a range beyond the grid is clipped")
        << GridRange{4, 4, 9, 9} << QStringList{kBase[0], kBase[1], kBase[2], "Y||||"};
    QTest::newRow("an empty range changes nothing") << GridRange{} << kBase;
}

void TestGridBlock::clearBlock()
{
    QFETCH(GridRange, range);
    QFETCH(QStringList, rows);

    GridTable t = fixture(kBase);
    ::clearBlock(t, range);
    QCOMPARE(dataRows(t), rows);
    QCOMPARE(frame(t), frame(fixture()));
}

void TestGridBlock::copiedBlockPastesBack_data()
{
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("plain") << QStringList{"Y|alpha|Int|n1|x", "N|beta|Real|n2|z"};
    QTest::newRow("tab in a cell") << QStringList{"Y|a\tb|Int|n1|x"};
    QTest::newRow("line breaks in a cell") << QStringList{"Y|one\ntwo|Int|three\r\nfour|x"};
    QTest::newRow("quotes") << QStringList{"Y|say \"x\"|Int|\"|\"\""};
    QTest::newRow("empty cells between and at the end") << QStringList{"Y||Int||", "N||||z"};
}

// A block copied from the grid and pasted at the same place leaves every
// cell as it was: the quoting of blockToTsv and the reading of the clipboard
// agree.
void TestGridBlock::copiedBlockPastesBack()
{
    QFETCH(QStringList, rows);

    const GridTable source = fixture(rows);
    const GridRange range{1, 1, int(rows.size()), ColumnCount - 1};
    const QString text = blockToTsv(source, range);
    GridTable target = fixture();
    const BlockPasteResult result =
        ::pasteBlock(target, 1, 1, splitDelimitedText(text, QLatin1Char('\t')));
    QCOMPARE(result.refused, 0);
    QCOMPARE(dataRows(target), dataRows(source));
}

QTEST_GUILESS_MAIN(TestGridBlock)
#include "tst_gridblock.moc"
