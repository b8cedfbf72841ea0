// The grids' edit parts apart from the editors: the undo history of the edit
// actions over two real grids in a window (a step only for what changed
// something, never one step for edits of two different cells), and the find
// bar over its search function.

#include "GridFixture.h"
#include "ScriptedPrompts.h"

#include "grid/FindBar.h"
#include "grid/GridEditActions.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "shell/Shell.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>

#include <memory>

using namespace GridFixture;

namespace {

// Two grids in a window with their edit actions; the first grid is active.
struct EditedGrids
{
    Shell shell;
    ScriptedPrompts prompts;
    QWidget window;
    GridView *a = nullptr;
    GridView *b = nullptr;
    GridView *active = nullptr;
    GridEditActions *actions = nullptr;

    EditedGrids(const QStringList &rowsA, const QStringList &rowsB)
    {
        shell.prompts = &prompts;
        shell.TextTable.buildDefault();
        a = new GridView(table(rowsA), shell, &window);
        b = new GridView(table(rowsB), shell, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(a);
        layout->addWidget(b);
        active = a;
        actions = new GridEditActions(shell, &window, {a, b}, [this] { return active; },
                                      [](GridView *) {});
        actions->applyTexts();
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    GridView *grid(const QString &name) const { return name == u"a" ? a : b; }

    // Sets one cell as the grid's editor or check box does.
    void edit(GridView *grid, int row, int column, const QString &text)
    {
        GridModel *model = grid->gridModel();
        if (grid->table().isCheckBoxColumn(column)) {
            model->setData(model->cellIndex(row, column),
                           text == u"Y" ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        } else {
            model->setData(model->cellIndex(row, column), text);
        }
    }

    void select(int top, int left, int bottom, int right)
    {
        GridModel *m = active->gridModel();
        active->selectionModel()->setCurrentIndex(m->cellIndex(top, left),
                                                  QItemSelectionModel::NoUpdate);
        active->selectionModel()->select(
            QItemSelection(m->cellIndex(top, left), m->cellIndex(bottom, right)),
            QItemSelectionModel::ClearAndSelect);
    }

    QStringList cells() const { return dataRows(a->table()) + dataRows(b->table()); }
};

const QStringList kEqualRows = {"Y|alpha|Int|n1|x", "Y|alpha|Int|n1|x", "N||||", "N||||"};

} // namespace

class TestGridEditActions : public QObject
{
    Q_OBJECT

private slots:
    void stepOnlyForAChange_data();
    void stepOnlyForAChange();
    void editsOfTwoCellsNeverMerge_data();
    void editsOfTwoCellsNeverMerge();
    void findBarAsksItsSearch_data();
    void findBarAsksItsSearch();
};

void TestGridEditActions::stepOnlyForAChange_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("steps");

    // Rows 1 and 2 are equal; rows 3 and 4 are cleared.
    QTest::newRow("copy") << "copy" << 0;
    QTest::newRow("cut of cleared cells") << "cut rows 3-4" << 0;
    QTest::newRow("cut of filled cells") << "cut rows 1-2" << 1;
    QTest::newRow("fill down on one row") << "fill rows 1-1" << 0;
    QTest::newRow("fill down over equal cells") << "fill rows 1-2" << 0;
    QTest::newRow("fill down of cleared cells") << "fill rows 3-4" << 0;
    QTest::newRow("fill down over other cells") << "fill rows 2-3" << 1;
    QTest::newRow("paste of the same values") << "paste Y\talpha\tInt" << 0;
    QTest::newRow("paste of other values") << "paste N\tbeta\tInt" << 1;
    QTest::newRow("paste of refused values only") << "paste maybe\talpha\tFloat" << 0;
    QTest::newRow("paste of an empty clipboard") << "paste " << 0;
    QTest::newRow("edit to the same text") << "edit alpha" << 0;
    QTest::newRow("edit to another text") << "edit beta" << 1;
    QTest::newRow("edit and edit back") << "edit beta alpha" << 0;
    QTest::newRow("check box set to its state") << "check Y" << 0;
    QTest::newRow("check box cleared and ticked again") << "check N Y" << 0;
    QTest::newRow("a change undone inside its step") << "change and back" << 0;
}

// An action that leaves every cell as it was adds no undo step: Undo stays
// disabled rather than offering a step that does nothing visible.
void TestGridEditActions::stepOnlyForAChange()
{
    QFETCH(QString, action);
    QFETCH(int, steps);

    EditedGrids g(kEqualRows, kEqualRows);
    QVERIFY(g.show());
    const QStringList before = g.cells();
    GridView *grid = g.a;
    grid->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    const QStringList words = action.split(u' ');
    if (action == u"copy") {
        g.select(1, En, 2, Last);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Y\talpha\tInt\tn1\tx\nY\talpha\tInt\tn1\tx\n"));
    } else if (words.first() == u"cut" || words.first() == u"fill") {
        const QStringList rows = words.at(2).split(u'-');
        g.select(rows.at(0).toInt(), En, rows.at(1).toInt(), Last);
        QTest::keyClick(grid, words.first() == u"cut" ? Qt::Key_X : Qt::Key_D,
                        Qt::ControlModifier);
    } else if (words.first() == u"paste") {
        QApplication::clipboard()->setText(action.mid(6));
        grid->setCurrentCell(1, En);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    } else if (words.first() == u"edit") {
        for (const QString &text : words.mid(1))
            g.edit(grid, 1, Name, text);
    } else if (words.first() == u"check") {
        for (const QString &text : words.mid(1))
            g.edit(grid, 1, En, text);
    } else if (action == u"change and back") {
        g.actions->recordChange(grid, [grid] {
            grid->gridModel()->modify([](GridTable &t) {
                const QString name = t.cell(1, Name);
                t.setCell(1, Name, QStringLiteral("changed"));
                t.setCell(1, Name, name);
            });
        });
    }
    QCOMPARE(g.actions->undoStack()->count(), steps);
    QCOMPARE(g.actions->undoAction()->isEnabled(), steps > 0);
    if (steps == 0) {
        QCOMPARE(g.cells(), before);
    } else {
        QVERIFY(g.cells() != before);
        g.actions->undoAction()->trigger();
        QCOMPARE(g.cells(), before);
    }
    if (action.startsWith(u"paste maybe")) // refused cells are still reported
        QCOMPARE(g.prompts.texts(ScriptedPrompts::Kind::Warning).size(), 1);
}

void TestGridEditActions::editsOfTwoCellsNeverMerge_data()
{
    // Each edit is "grid|row|column|text"; a step is one or more edits.
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("lastStepStart"); // the first edit of the last step

    const auto e = [](const char *grid, int row, int column, const char *text) {
        return QStringLiteral("%1|%2|%3|%4").arg(QLatin1String(grid)).arg(row).arg(column).arg(
            QLatin1String(text));
    };
    QTest::newRow("successive edits of one cell are one step")
        << QStringList{e("a", 1, Name, "p"), e("a", 1, Name, "pu"), e("a", 1, Name, "pump")}
        << 1 << 0;
    // In each case below the second edit starts from the text the first
    // left, so only the cell tells the steps apart.
    QTest::newRow("two cells of one row")
        << QStringList{e("a", 1, Name, "x"), e("a", 1, Last, "y")} << 2 << 1;
    QTest::newRow("two rows of one column")
        << QStringList{e("a", 1, Name, "beta"), e("a", 2, Name, "gamma")} << 2 << 1;
    QTest::newRow("the same cell of the two grids")
        << QStringList{e("a", 1, Name, "x"), e("b", 1, Name, "y")} << 2 << 1;
    QTest::newRow("the same cell of the two grids, other way round")
        << QStringList{e("b", 1, Name, "alpha"), e("a", 1, Name, "z")} << 2 << 1;
    QTest::newRow("two check boxes")
        << QStringList{e("a", 1, En, "N"), e("a", 2, En, "Y")} << 2 << 1;
    QTest::newRow("a cell again after another cell")
        << QStringList{e("a", 1, Name, "x"), e("a", 2, Name, "y"), e("a", 1, Name, "z")} << 3
        << 2;
    QTest::newRow("edited back to its text") << QStringList{e("a", 1, Name, "x"),
                                                            e("a", 1, Name, "alpha")}
                                             << 0 << 0;
}

// Undo takes back exactly the edits of one cell: the last step restores what
// the grids held before its first edit, and all steps the opening state.
void TestGridEditActions::editsOfTwoCellsNeverMerge()
{
    QFETCH(QStringList, edits);
    QFETCH(int, steps);
    QFETCH(int, lastStepStart);

    // Row 1 of the second grid is named "x", what the first grid's row 1
    // is renamed to in the cases of the same cell in both grids.
    EditedGrids g({"Y|alpha|Int|n1|x", "N|beta|Real||y"}, {"Y|x|Int|n1|x"});
    QList<QStringList> before;
    for (const QString &edit : edits) {
        before.append(g.cells());
        const QStringList f = edit.split(u'|');
        g.edit(g.grid(f.at(0)), f.at(1).toInt(), f.at(2).toInt(), f.at(3));
    }
    const QStringList after = g.cells();
    QVERIFY(after != before.first() || steps == 0);
    QUndoStack *undo = g.actions->undoStack();
    QCOMPARE(undo->count(), steps);
    if (steps == 0) {
        QCOMPARE(after, before.first());
        return;
    }
    undo->undo();
    QCOMPARE(g.cells(), before.at(lastStepStart));
    while (undo->canUndo())
        undo->undo();
    QCOMPARE(g.cells(), before.first());
    while (undo->canRedo())
        undo->redo();
    QCOMPARE(g.cells(), after);
}

void TestGridEditActions::findBarAsksItsSearch_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("asked"); // "term forward|backward", or "" for no search

    QTest::newRow("Enter") << "Enter" << "pump forward";
    QTest::newRow("keypad Enter") << "keypad Enter" << "pump forward";
    QTest::newRow("Shift+Enter") << "Shift+Enter" << "pump backward";
    QTest::newRow("next button") << "next button" << "pump forward";
    QTest::newRow("previous button") << "previous button" << "pump backward";
    QTest::newRow("Escape") << "Escape" << "";
    QTest::newRow("close button") << "close button" << "";
}

// Each way of searching asks the search function once, with the field's text
// and the direction; a search without a match says so until the text is
// edited. Escape and the close button hide the bar; only Escape hands the
// focus back (dismissed) and neither closes the window.
void TestGridEditActions::findBarAsksItsSearch()
{
    QFETCH(QString, input);
    QFETCH(QString, asked);

    Shell shell;
    shell.TextTable.buildDefault();
    QWidget window;
    QStringList calls;
    bool answer = false;
    auto *bar = new FindBar(
        shell.TextTable,
        [&](const QString &term, bool backward) {
            calls.append(term + (backward ? " backward" : " forward"));
            return answer;
        },
        &window);
    bar->applyTexts();
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(bar);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!bar->isVisible());
    bar->open();
    QVERIFY(bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), bar->E_Find);
    QTest::keyClicks(bar->E_Find, "pump");
    QSignalSpy dismissed(bar, &FindBar::dismissed);

    const auto search = [&] {
        if (input == u"Enter")
            QTest::keyClick(bar->E_Find, Qt::Key_Return);
        else if (input == u"keypad Enter")
            QTest::keyClick(bar->E_Find, Qt::Key_Enter, Qt::KeypadModifier);
        else if (input == u"Shift+Enter")
            QTest::keyClick(bar->E_Find, Qt::Key_Return, Qt::ShiftModifier);
        else if (input == u"next button")
            bar->Btn_FindNext->click();
        else if (input == u"previous button")
            bar->Btn_FindPrevious->click();
        else if (input == u"Escape")
            QTest::keyClick(bar->E_Find, Qt::Key_Escape);
        else if (input == u"close button")
            bar->Btn_FindClose->click();
    };
    search();
    if (asked.isEmpty()) {
        QCOMPARE(calls, QStringList());
        QVERIFY(!bar->isVisible());
        QCOMPARE(dismissed.size(), input == u"Escape" ? 1 : 0);
        QVERIFY(window.isVisible());
        return;
    }
    QCOMPARE(calls, QStringList{asked});
    QCOMPARE(bar->L_FindResult->text(), QStringLiteral("Not found"));
    QTest::keyClick(bar->E_Find, Qt::Key_S);
    QCOMPARE(bar->L_FindResult->text(), QString());
    answer = true;
    search();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(bar->L_FindResult->text(), QString());
    QVERIFY(bar->isVisible());
    QCOMPARE(dismissed.size(), 0);
}

QTEST_MAIN(TestGridEditActions)
#include "tst_grideditactions.moc"
