/*
 * Checks the row operations on a grid table: clearing, deleting, inserting, copying and pasting a
 * row, and where Enter moves the current cell. Every case builds a fresh grid with makeGrid, whose
 * cells name their own position, runs one function on it and compares the whole grid through
 * rowsOf with one expected string per row. Paste cases queue confirm answers in ScriptedPrompts
 * and compare its log of shown messages, whose texts come from a TextTable.
 */
#include "grid/GridRows.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"

#include "ScriptedPrompts.h"

#include <QTest>

namespace {

// The texts a default TextTable is expected to give ids 1100, 1101 and 1102;
// pasteUsesCurrentLanguage overrides those same ids, which ties each constant to its id.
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
    // Row count first, then column count, as the checks in gridTable confirm (5 rows, 4 columns).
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
        // Odd rows get "Y" and even rows "N", so rows 1 to 4 read Y, N, Y, N as in kRow1 to kRow4.
        g.setCell(r, 1, r % 2 ? QStringLiteral("Y") : QStringLiteral("N"));
        // Column 3 is filled too, so the hidden column holds text that the copy and paste cases
        // can see.
        for (int c = 2; c < 4; ++c)
            g.setCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    return g;
}

// Each row as its cells joined by "|", column 0 included.
QStringList rowsOf(const GridTable &g)
{
    // Row 0 is included, so every comparison also proves that the header row was left alone.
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

// Qt Test runs each private slot as a test; a slot named X_data supplies rows, and X runs once for
// each row.
class TestGrid : public QObject
{
    Q_OBJECT

private slots:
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

void TestGrid::gridTable()
{
    GridTable g = makeGrid();
    QCOMPARE(g.rowCount(), 5);
    QCOMPARE(g.columnCount(), 4);
    // Three data columns are the four columns minus the fixed column 0; hidden column 3 still
    // counts.
    QCOMPARE(g.dataColumnCount(), 3);
    QVERIFY(g.isCheckBoxColumn(1));
    QVERIFY(!g.isCheckBoxColumn(2));
    // Column 4 (one past the end) and column -1 answer false rather than failing.
    QVERIFY(!g.isCheckBoxColumn(4));
    QVERIFY(!g.isCheckBoxColumn(-1));
    QVERIFY(g.column(3).hidden);
    QCOMPARE(g.cell(3, 2), QStringLiteral("r3c2"));

    // Cells outside the grid read as empty and are never written.
    const QStringList before = rowsOf(g);
    // Each write is out of range by one: column 4 equals columnCount, row 5 equals rowCount,
    // column -1 is below zero.
    g.setCell(1, 4, QStringLiteral("x"));
    g.setCell(5, 1, QStringLiteral("x"));
    g.setCell(1, -1, QStringLiteral("x"));
    QCOMPARE(rowsOf(g), before);
    QCOMPARE(g.cell(1, 4), QString());
    QCOMPARE(g.cell(-1, 1), QString());

    // The header row and column 0 survive; every data cell, including the check box, becomes
    // empty.
    g.clearData();
    QCOMPARE(rowsOf(g), (QStringList{kHeader, "#1|||", "#2|||", "#3|||", "#4|||"}));

    // A default-constructed table has no rows and no data columns.
    const GridTable empty;
    QCOMPARE(empty.rowCount(), 0);
    QCOMPARE(empty.dataColumnCount(), 0);
}

void TestGrid::deleteRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("rows");

    // The rows below the deleted one move up by one while column 0 keeps its numbers, and the last
    // row ends empty; for example, row 1 then holds row 2's "N|r2c2|r2c3".
    QTest::newRow("first row") << 1
                               << QStringList{kHeader, "#1|N|r2c2|r2c3", "#2|Y|r3c2|r3c3",
                                              "#3|N|r4c2|r4c3", "#4|||"};
    QTest::newRow("middle row") << 2
                                << QStringList{kHeader, kRow1, "#2|Y|r3c2|r3c3",
                                               "#3|N|r4c2|r4c3", "#4|||"};
    // Deleting the last row only empties it.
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
    // The grid never shrinks; a deleted row reappears as an empty last row.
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
    // With fillY false the new row is empty in every cell, the check box included; with true its
    // check box holds "Y".
    QTest::newRow("middle row without Y")
        << 3 << false << QStringList{kHeader, kRow1, kRow2, "#3|||", "#4|Y|r3c2|r3c3"};
    // Inserting at the last row drops the old row 4 and leaves a fresh row in its place.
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
    // Every case expects five rows afterwards, so an insert pushes the last row's content off the
    // grid.
    Insert_Grid_Row(row, g, fillY);
    QCOMPARE(g.rowCount(), 5);
    QCOMPARE(rowsOf(g), rows);
}

void TestGrid::copyRow()
{
    const GridTable g = makeGrid();
    // The clipboard starts with four stale values to show that the copy replaces it rather than
    // appending.
    QStringList clipboard{"old", "old", "old", "old"};
    // Row 2 gives three values, one per data column, which matches dataColumnCount.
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

    // Three values, one per data column, which is the length a paste accepts.
    const QStringList clip{"Y", "new2", "new3"};
    const QString asked = QStringLiteral("confirm: ") + kMsg1100;

    // The clipboard may be filled from another grid: without this grid's
    // flag the paste is refused.
    QTest::newRow("not copied here") << false << clip << "#2|||" << QList<bool>{}
                                     << QStringList{"error: " + kMsg1102} << false;
    // Both a shorter and a longer clipboard are refused with message 1101 and ask nothing.
    QTest::newRow("clipboard too short") << true << QStringList{"Y", "x"} << "#2|||"
                                         << QList<bool>{} << QStringList{"error: " + kMsg1101}
                                         << false;
    QTest::newRow("clipboard too long") << true << QStringList{"Y", "x", "y", "z"} << "#2|||"
                                        << QList<bool>{} << QStringList{"error: " + kMsg1101}
                                        << false;
    QTest::newRow("empty row") << true << clip << "#2|||" << QList<bool>{} << QStringList{}
                               << true;
    // Cells holding only spaces or a tab count as empty, so no confirmation is asked.
    QTest::newRow("blank cells count as empty")
        << true << clip << "#2|| \t|  " << QList<bool>{} << QStringList{} << true;
    // A filled check-box cell alone does not make the row count as used.
    QTest::newRow("only check-box cell set")
        << true << clip << "#2|Y||" << QList<bool>{} << QStringList{} << true;
    QTest::newRow("used row, Yes") << true << clip << "#2|N|old|" << QList<bool>{true}
                                   << QStringList{asked} << true;
    QTest::newRow("used row, No") << true << clip << "#2|N|old|" << QList<bool>{false}
                                  << QStringList{asked} << false;
    // Text in the hidden column makes the row count as used.
    QTest::newRow("used in hidden column, No")
        << true << clip << "#2|||old" << QList<bool>{false} << QStringList{asked} << false;
    // Empty clipboard values still replace the target's text after a Yes.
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
    // Index 0 is the "#2" label, so the loop starts at 1 and column 0 is never written.
    const QStringList cells = target.split(u'|');
    for (int c = 1; c < cells.size(); ++c)
        g.setCell(2, c, cells.at(c));
    QStringList expected = rowsOf(g);
    // A successful paste is expected to change only row 2, to "#2|" followed by the clipboard
    // values in column order.
    if (pasted)
        expected[2] = QStringLiteral("#2|") + clipboard.join(u'|');

    ScriptedPrompts prompts;
    // Answers are queued in order; cases that expect no question queue none.
    for (bool a : answers)
        prompts.confirmAnswers.enqueue(a);
    const TextTable texts;
    // The return value tells whether the row was written.
    QCOMPARE(Paste_Grid_Row(g, 2, copiedHere, clipboard, prompts, texts), pasted);
    QCOMPARE(prompts.log(), log);
    QCOMPARE(rowsOf(g), expected);
}

void TestGrid::pasteOutsideDataRows()
{
    // A paste aimed at the header row (or past the end) must not overwrite
    // the column titles, even after a Yes.
    const TextTable texts;
    // Rows 0, 5 (rowCount) and -1 are all outside the data rows; the queued Yes is never asked for
    // and the log stays empty, so the row is rejected before any message is shown.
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
    // Row 1 still holds kRow1 after the first two calls are refused, so the third call finds a
    // used row and asks message 1100.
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

    // Enter moves one column to the right inside a data row.
    QTest::newRow("next column") << 1 << 1 << 2 << 1;
    // Column 3 is hidden yet still reached, so the move does not skip hidden columns.
    QTest::newRow("into last column") << 2 << 4 << 3 << 4;
    // From the last column the move goes to column 1 of the next row, never to column 0.
    QTest::newRow("last column to next row") << 3 << 2 << 1 << 3;
    // From the last cell (row 4, column 3) the move wraps to row 1, column 1, skipping the header.
    QTest::newRow("last cell to row 1") << 3 << 4 << 1 << 1;
    // A cell in the fixed column or the header row does not move.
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

    // The cell is given as {row, column}, followed by the row count 5 and the column count 4 of
    // makeGrid.
    const GridCell to = Grid_Enter_Move({row, column}, 5, 4);
    QCOMPARE(to.column, newColumn);
    QCOMPARE(to.row, newRow);
}

// Runs the tests with a core application only, since no widget is created.
QTEST_GUILESS_MAIN(TestGrid)
#include "tst_grid.moc"
