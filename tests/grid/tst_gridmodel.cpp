// The grid widgets every access-list editor uses: the table model over a
// GridTable (checked by QAbstractItemModelTester), the delegate's editor per
// column kind, and the grid view's Enter, header double-click, hint and row
// header behaviour.

#include "ScriptedPrompts.h"

#include "grid/AccessListSchema.h"
#include "grid/GridDelegate.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "shell/Shell.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <set>
#include <utility>

namespace {

using Cell = std::pair<int, int>; // (table row, column)

// The cells (table rows 1.., columns 1..) whose texts differ between a and b.
std::set<Cell> changedCells(const GridTable &a, const GridTable &b)
{
    // Walks every cell of a, including header row 0 and column 0, and compares texts with b. b
    // must have at least a's rows and columns.
    std::set<Cell> cells;
    for (int r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.columnCount(); ++c)
            if (a.cell(r, c) != b.cell(r, c))
                cells.insert({r, c});
    return cells;
}

// The cells that the model's dataChanged signals named, as table cells.
std::set<Cell> announcedCells(const QSignalSpy &spy)
{
    // dataChanged carries the top-left and bottom-right indexes of the changed range. Model row n
    // is table row n + 1, because table row 0 holds the headers, while columns match. For example,
    // a signal from model (0, 2) to (1, 2) gives table cells (1, 2) and (2, 2).
    std::set<Cell> cells;
    for (const QList<QVariant> &args : spy) {
        const auto from = args.at(0).value<QModelIndex>();
        const auto to = args.at(1).value<QModelIndex>();
        for (int r = from.row(); r <= to.row(); ++r)
            for (int c = from.column(); c <= to.column(); ++c)
                cells.insert({r + 1, c});
    }
    return cells;
}

// A read list of three filled rows in an S7 grid.
GridTable filledS7Grid(const TextTable &texts)
{
    // Rows 1 to 3 are filled, and only row 2 has Swap checked. Row 512, the last data row, holds
    // "last", so that deleting or inserting at the end moves filled text.
    GridTable g = makeAccessGrid(AccessList::S7Read, texts);
    for (int r = 1; r <= 3; ++r) {
        g.setCell(r, S7Col::PlcAddress, QStringLiteral("10.0.0.%1").arg(r));
        g.setCell(r, S7Col::PlcType, QStringLiteral("S7300"));
        g.setCell(r, S7Col::Read::Swap, r == 2 ? QStringLiteral("Y") : QString());
    }
    g.setCell(512, S7Col::PlcAddress, QStringLiteral("last"));
    return g;
}

} // namespace

class TestGridModel : public QObject
{
    Q_OBJECT

private:
    // A grid view of one list in a shown window.
    struct Fixture
    {
        // Members are destroyed in reverse order, so the window, and with it the view it parents,
        // goes before the prompts and shell that the view uses.
        Shell shell;
        ScriptedPrompts prompts;
        std::unique_ptr<QWidget> window;
        GridView *view = nullptr;

        explicit Fixture(AccessList list)
        {
            // The default text table must be built before makeAccessGrid and the header hints read
            // from it.
            shell.TextTable.buildDefault();
            shell.prompts = &prompts;
            window = std::make_unique<QWidget>();
            // The window parents the view and deletes it, which is why view is a plain pointer.
            view = new GridView(makeAccessGrid(list, shell.TextTable), shell, window.get());
            view->setGeometry(0, 0, 900, 400);
            view->gridModel()->setHeaderHints(accessHeaderHints(list, shell.TextTable));
            // fitColumns runs after the geometry is set, so the widths fit the 900-pixel view.
            view->fitColumns();
            window->resize(900, 400);
            window->show();
            // The window must be exposed before mouse positions from visualRect or the header mean
            // anything.
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        }

        GridModel &model() const { return *view->gridModel(); }
        QModelIndex at(int row, int column) const { return model().cellIndex(row, column); }

        // Opens the editor of a cell as a double-click or F2 would.
        QWidget *openEditor(int row, int column) const
        {
            // indexWidget returns the editor that edit() opened, or null when the cell has none,
            // as with check boxes and row numbers.
            const QModelIndex index = at(row, column);
            view->setCurrentIndex(index);
            view->edit(index);
            return view->indexWidget(index);
        }
    };

private slots:
    void modelPassesTheTester();
    void roles_data();
    void roles();
    void checkBoxToggle();
    void rowOperationsAnnounceEveryChangedCell_data();
    void rowOperationsAnnounceEveryChangedCell();

    void textEditor_data();
    void textEditor();
    void fixedListEditor();
    void editableListEditor_data();
    void editableListEditor();
    void untouchedEditorKeepsTheValue_data();
    void untouchedEditorKeepsTheValue();
    void positionListBuiltOnce();
    void checkBoxByMouseAndSpace();

    void enterKey_data();
    void enterKey();
    void enterWhileEditing_data();
    void enterWhileEditing();
    void headerDoubleClick_data();
    void headerDoubleClick();
    void headerHints_data();
    void headerHints();
    void rowHeaderClickSelectsTheRow();
};

void TestGridModel::modelPassesTheTester()
{
    TextTable texts;
    texts.buildDefault();
    GridModel model(makeAccessGrid(AccessList::SnmpRead, texts));
    // The tester checks the model's invariants after each of the changes below and fails the test
    // on any breach.
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The SNMP read grid has 256 data rows and 15 columns, including the row number.
    QCOMPARE(model.rowCount(), 256);
    QCOMPARE(model.columnCount(), 15);

    ScriptedPrompts prompts;
    prompts.confirmAnswers << true;
    // Fourteen cells form a whole read-list row, every column but the row number.
    QStringList clipboard(14, QStringLiteral("x"));
    model.setTable(makeAccessGrid(AccessList::SnmpRead, texts));
    QVERIFY(model.setData(model.cellIndex(1, SnmpReadCol::Type), QStringLiteral("Int")));
    QVERIFY(model.setData(model.cellIndex(2, SnmpReadCol::On_Timer), Qt::Checked,
                          Qt::CheckStateRole));
    model.insertRow(1, true);
    // Deleting row 256, the last one, exercises the end boundary under the tester.
    model.deleteRow(256);
    QVERIFY(model.pasteRow(3, true, clipboard, prompts, texts));
    // modify edits the table directly, here a header in row 0.
    model.modify([](GridTable &t) { t.setCell(0, 1, QStringLiteral("On")); });
    model.setHeaderHints({QStringLiteral("a")});
    // Column 0 is the row header and never takes an edit.
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("9")));
    // model.index(0, 0) is table row 1, column 0, whose number stays "1".
    QCOMPARE(model.table().cell(1, 0), QStringLiteral("1"));
}

void TestGridModel::roles_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("display");
    QTest::addColumn<QVariant>("checkState");
    QTest::addColumn<int>("flags");

    // Text cells are editable. Check cells are user-checkable but not editable. The row number is
    // only enabled, so it cannot be selected or edited.
    const int text = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    const int check = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    const QVariant none;
    QTest::newRow("text cell") << int(S7Col::PlcAddress) << "10.0.0.1" << QVariant("10.0.0.1")
                               << none << text;
    QTest::newRow("list cell") << int(S7Col::PlcType) << "S7300" << QVariant("S7300") << none
                               << text;
    // Check cells return no DisplayRole value, so the raw Y or N text is never drawn beside the
    // box.
    QTest::newRow("check box Y") << int(S7Col::Enable) << "Y" << none
                                 << QVariant(Qt::Checked) << check;
    QTest::newRow("check box N") << int(S7Col::Enable) << "N" << none
                                 << QVariant(Qt::Unchecked) << check;
    // Only "Y" is checked; a never clicked cell (empty) shows cleared.
    QTest::newRow("check box empty") << int(S7Col::Read::Swap) << "" << none
                                     << QVariant(Qt::Unchecked) << check;
    // Only an exact upper-case "Y" counts as checked, so "y" shows cleared.
    QTest::newRow("check box lower y") << int(S7Col::Read::Swap) << "y" << none
                                       << QVariant(Qt::Unchecked) << check;
    QTest::newRow("row number") << int(S7Col::Number) << "7" << QVariant("7") << none
                                << int(Qt::ItemIsEnabled);
}

void TestGridModel::roles()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QVariant, display);
    QFETCH(QVariant, checkState);
    QFETCH(int, flags);

    TextTable texts;
    texts.buildDefault();
    GridTable table = makeAccessGrid(AccessList::S7Read, texts);
    table.setCell(4, column, text);
    GridModel model(table);
    const QModelIndex index = model.cellIndex(4, column);
    QCOMPARE(index.data(Qt::DisplayRole), display);
    // EditRole always returns the stored text unchanged, check cells included.
    QCOMPARE(index.data(Qt::EditRole).toString(), text);
    // A check state exists only for check-box columns.
    QCOMPARE(index.data(Qt::CheckStateRole).isValid(), checkState.isValid());
    if (checkState.isValid())
        QCOMPARE(index.data(Qt::CheckStateRole).toInt(), checkState.toInt());
    QCOMPARE(int(model.flags(index)), flags);
}

void TestGridModel::checkBoxToggle()
{
    TextTable texts;
    texts.buildDefault();
    GridModel model(makeAccessGrid(AccessList::S7Write, texts));
    QSignalSpy clicked(&model, &GridModel::checkBoxClicked);
    const QModelIndex onChange = model.cellIndex(5, S7Col::Write::OnChange);

    QVERIFY(model.setData(onChange, Qt::Checked, Qt::CheckStateRole));
    // Checking writes "Y" and clearing writes "N". A cleared box is never stored as empty text.
    QCOMPARE(model.table().cell(5, S7Col::Write::OnChange), QStringLiteral("Y"));
    QVERIFY(model.setData(onChange, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.table().cell(5, S7Col::Write::OnChange), QStringLiteral("N"));
    // Table row and column of the clicked box, for the SNMP renumbering.
    QCOMPARE(clicked.count(), 2);
    // The signal carries the table row and the column, so the model's row 4 is reported as 5.
    QCOMPARE(clicked.at(0), (QList<QVariant>{5, int(S7Col::Write::OnChange)}));

    // A text cell has no check state to set.
    QVERIFY(!model.setData(model.cellIndex(5, S7Col::PlcPort), Qt::Checked,
                           Qt::CheckStateRole));
    QCOMPARE(model.table().cell(5, S7Col::PlcPort), QString());
    // The refused setData leaves the cell empty and emits no signal.
    QCOMPARE(clicked.count(), 2);
}

void TestGridModel::rowOperationsAnnounceEveryChangedCell_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("row");
    QTest::newRow("delete first row") << "delete" << 1;
    // Rows 1 and 512 are the first and last data rows, so deleting and inserting are tried at both
    // ends.
    QTest::newRow("delete last row") << "delete" << 512;
    QTest::newRow("insert at row 2") << "insert" << 2;
    QTest::newRow("insert at last row") << "insert" << 512;
    QTest::newRow("paste into an empty row") << "paste" << 7;
    // Row 7 is empty and row 2 is filled, so paste is tried both without and over existing text.
    QTest::newRow("paste over a used row") << "paste" << 2;
}

// A view updates only the cells the model announces: every cell a row
// operation changes must lie in a dataChanged range.
void TestGridModel::rowOperationsAnnounceEveryChangedCell()
{
    QFETCH(QString, operation);
    QFETCH(int, row);
    TextTable texts;
    texts.buildDefault();
    GridModel model(filledS7Grid(texts));
    // The tester is attached before the operation, so it also checks the row operation itself.
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    const GridTable before = model.table();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    if (operation == QLatin1String("delete")) {
        model.deleteRow(row);
    } else if (operation == QLatin1String("insert")) {
        model.insertRow(row, true);
    } else {
        ScriptedPrompts prompts;
        prompts.confirmAnswers << true;
        // Eighteen cells form a whole S7 read-list row. A yes is queued for any confirmation that
        // pasteRow asks.
        QStringList clipboard(18, QStringLiteral("p"));
        QVERIFY(model.pasteRow(row, true, clipboard, prompts, texts));
    }

    const std::set<Cell> changedHere = changedCells(before, model.table());
    // At least one cell must change, or the check below would pass without testing anything.
    QVERIFY(!changedHere.empty());
    const std::set<Cell> announced = announcedCells(changed);
    // Every changed cell must fall inside some announced range, or a view would keep showing its
    // old text.
    for (const Cell &c : changedHere)
        QVERIFY2(announced.count(c), qPrintable(QStringLiteral("cell (%1, %2) changed unseen")
                                                    .arg(c.first)
                                                    .arg(c.second)));
}

void TestGridModel::textEditor_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("PLC Address") << int(AccessList::S7Read) << int(S7Col::PlcAddress)
                                 << "192.168.1.125" << "192.168.1.125";
    QTest::newRow("Mnemonic keeps blanks") << int(AccessList::S7Write)
                                           << int(S7Col::Write::Mnemonic) << " pump 1 "
                                           << " pump 1 ";
    // Description holds at most 15 characters; the rest is not taken.
    QTest::newRow("Description limit") << int(AccessList::SnmpWrite)
                                       << int(SnmpWriteCol::Description)
                                       << "temperature1234567" << "temperature1234";
}

void TestGridModel::textEditor()
{
    QFETCH(int, list);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Fixture f{AccessList(list)};

    // Typing on a cell starts its editor, as in the grid of the editors.
    f.view->setFocus();
    f.view->setCurrentIndex(f.at(3, column));
    // The first character, typed on the view, opens the line edit, and the rest is typed into that
    // editor.
    QTest::keyClicks(f.view, typed.left(1));
    auto *edit = qobject_cast<QLineEdit *>(f.view->indexWidget(f.at(3, column)));
    QVERIFY(edit);
    QTest::keyClicks(edit, typed.mid(1));
    QTest::keyClick(edit, Qt::Key_Return);
    // The editor is released asynchronously after Return, so the check polls until it has gone.
    QTRY_VERIFY(!f.view->indexWidget(f.at(3, column)));
    QCOMPARE(f.model().table().cell(3, column), stored);
}

void TestGridModel::fixedListEditor()
{
    Fixture f(AccessList::S7Read);
    auto *box = qobject_cast<QComboBox *>(f.openEditor(2, S7Col::PlcArea));
    QVERIFY(box);
    QVERIFY(!box->isEditable());
    QCOMPARE(box->count(), 4);
    // The cell is empty, so no item is current, rather than silently selecting the first item.
    QCOMPARE(box->currentIndex(), -1); // an empty cell shows no item

    // Pick an item from the open list with the keyboard.
    box->showPopup();
    QAbstractItemView *popup = box->view();
    QTRY_VERIFY(popup->isVisible());
    // Item 3, the fourth of four, is picked. Return in the popup selects it, and a second Return
    // on the box commits it.
    popup->setCurrentIndex(popup->model()->index(3, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(!f.view->indexWidget(f.at(2, S7Col::PlcArea)));
    QCOMPARE(f.model().table().cell(2, S7Col::PlcArea), QStringLiteral("Flags (M) (Merker)"));

    // Reopened, the editor shows the cell's item.
    box = qobject_cast<QComboBox *>(f.openEditor(2, S7Col::PlcArea));
    QVERIFY(box);
    QCOMPARE(box->currentText(), QStringLiteral("Flags (M) (Merker)"));
}

void TestGridModel::editableListEditor_data()
{
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("pick an item") << true << QString() << "Meadows";
    QTest::newRow("type a name") << false << "public" << "public";
    // "averyveryverylongname" is cut to its first fifteen characters, "averyveryverylo".
    QTest::newRow("typed name cut at 15") << false << "averyveryverylongname"
                                          << "averyveryverylo";
}

void TestGridModel::editableListEditor()
{
    QFETCH(bool, pick);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Fixture f(AccessList::SnmpRead);
    auto *box = qobject_cast<QComboBox *>(f.openEditor(4, SnmpReadCol::Community_Name));
    QVERIFY(box);
    QVERIFY(box->isEditable());
    QCOMPARE(box->count(), 2);
    if (pick)
        box->setCurrentIndex(box->findText(QStringLiteral("Meadows")));
    else
        QTest::keyClicks(box->lineEdit(), typed);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!f.view->indexWidget(f.at(4, SnmpReadCol::Community_Name)));
    QCOMPARE(f.model().table().cell(4, SnmpReadCol::Community_Name), stored);
    // A typed name is a cell value, never a new item of the list.
    box = qobject_cast<QComboBox *>(f.openEditor(5, SnmpReadCol::Community_Name));
    QVERIFY(box);
    QCOMPARE(box->count(), 2);
}

void TestGridModel::untouchedEditorKeepsTheValue_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    // Values only a hand-edited document can hold.
    QTest::newRow("description over the limit")
        << int(AccessList::SnmpRead) << int(SnmpReadCol::Description)
        << "descriptionof20chars";
    QTest::newRow("community over the limit")
        << int(AccessList::SnmpWrite) << int(SnmpWriteCol::Community_Name)
        << "communityof20charsxx";
    QTest::newRow("value not in the list") << int(AccessList::S7Read) << int(S7Col::PlcType)
                                           << "S7-1500";
}

// Passing through a cell (opening and closing its editor) must not change
// what the document will hold.
void TestGridModel::untouchedEditorKeepsTheValue()
{
    QFETCH(int, list);
    QFETCH(int, column);
    QFETCH(QString, value);
    Fixture f{AccessList(list)};
    // modify writes the value directly, bypassing the editor's limits and lists, as a loaded
    // document would.
    f.model().modify([&](GridTable &t) { t.setCell(6, column, value); });
    QWidget *editor = f.openEditor(6, column);
    QVERIFY(editor);
    // Return without typing must keep the value, even one over the length limit or absent from the
    // list.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!f.view->indexWidget(f.at(6, column)));
    QCOMPARE(f.model().table().cell(6, column), value);
}

void TestGridModel::positionListBuiltOnce()
{
    Fixture f(AccessList::S7Write);
    auto *first = qobject_cast<QComboBox *>(f.openEditor(1, S7Col::Write::Position));
    QVERIFY(first);
    // The position list offers 1500 items, "0" through "1499".
    QCOMPARE(first->count(), 1500);
    QCOMPARE(first->itemText(0), QStringLiteral("0"));
    QCOMPARE(first->itemText(1499), QStringLiteral("1499"));
    QAbstractItemModel *items = first->model();
    // Moving the current cell closes the open editor.
    f.view->setCurrentIndex(f.at(9, S7Col::PlcAddress)); // closes the editor
    QTRY_VERIFY(!f.view->indexWidget(f.at(1, S7Col::Write::Position)));

    auto *second = qobject_cast<QComboBox *>(f.openEditor(300, S7Col::Write::Position));
    QVERIFY(second);
    // The second editor, on another row, shares the first editor's item model, so the 1500 items
    // are built once.
    QCOMPARE(second->model(), items);
    // Only the cell being edited has an editor.
    QTRY_COMPARE(f.view->viewport()->findChildren<QComboBox *>().size(), 1);
}

void TestGridModel::checkBoxByMouseAndSpace()
{
    Fixture f(AccessList::SnmpRead);
    QSignalSpy clicked(&f.model(), &GridModel::checkBoxClicked);
    const QModelIndex timer = f.at(2, SnmpReadCol::On_Timer);
    // Check-box cells get no editor from the delegate.
    QVERIFY(!f.view->gridDelegate()->createEditor(f.view->viewport(), QStyleOptionViewItem(),
                                                   timer));

    // A click on the box ticks it.
    QStyleOptionViewItem option;
    // The option is built as the view would draw the cell, so the style returns the rectangle of
    // the check indicator.
    option.initFrom(f.view);
    option.rect = f.view->visualRect(timer);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = f.view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                      &option, f.view);
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(f.model().table().cell(2, SnmpReadCol::On_Timer), QStringLiteral("Y"));

    // Space on the current cell clears it again.
    f.view->setCurrentIndex(timer);
    // Space toggles the current check cell, and the toggle emits checkBoxClicked as the mouse
    // click did.
    QTest::keyClick(f.view, Qt::Key_Space);
    QCOMPARE(f.model().table().cell(2, SnmpReadCol::On_Timer), QStringLiteral("N"));
    QCOMPARE(clicked.count(), 2);
}

void TestGridModel::enterKey_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toColumn");
    // last is the index of the last SNMP write column.
    const int last = SnmpWriteCol::Count - 1;
    QTest::newRow("on: next column") << true << 3 << 2 << 3 << 3;
    QTest::newRow("on: last column to next row") << true << 3 << last << 4 << 1;
    // From the last cell of row 256, the last row, Enter wraps to row 1, column 1.
    QTest::newRow("on: last cell to row 1") << true << 256 << last << 1 << 1;
    QTest::newRow("off: stays") << false << 3 << 2 << 3 << 2;
}

void TestGridModel::enterKey()
{
    QFETCH(bool, option);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, toRow);
    QFETCH(int, toColumn);
    Fixture f(AccessList::SnmpWrite);
    f.shell.EnableJumpFieldTables = option;
    f.view->setCurrentCell(row, column);

    // The event is sent directly rather than through keyClick, so that its accepted flag can be
    // read afterwards.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(f.view, &enter);
    QCOMPARE(f.view->currentRow(), toRow);
    QCOMPARE(f.view->currentColumn(), toColumn);
    // With the option on the grid keeps the key; off, it goes on to the window.
    QCOMPARE(enter.isAccepted(), option);
    // The new cell is in view.
    QVERIFY(f.view->viewport()->rect().intersects(f.view->visualRect(f.at(toRow, toColumn))));
}

void TestGridModel::enterWhileEditing_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("toColumn");
    // With the option on, committing with Return moves on to PlcType, the column after PlcPort.
    // With it off, the editor commits and the current cell stays.
    QTest::newRow("option on: value kept, next column") << true << int(S7Col::PlcType);
    QTest::newRow("option off: value kept, same cell") << false << int(S7Col::PlcPort);
}

void TestGridModel::enterWhileEditing()
{
    QFETCH(bool, option);
    QFETCH(int, toColumn);
    Fixture f(AccessList::S7Read);
    f.shell.EnableJumpFieldTables = option;
    auto *edit = qobject_cast<QLineEdit *>(f.openEditor(2, S7Col::PlcPort));
    QVERIFY(edit);
    QTest::keyClicks(edit, QStringLiteral("102"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!f.view->indexWidget(f.at(2, S7Col::PlcPort)));
    QCOMPARE(f.model().table().cell(2, S7Col::PlcPort), QStringLiteral("102"));
    QCOMPARE(f.view->currentRow(), 2);
    QCOMPARE(f.view->currentColumn(), toColumn);
}

void TestGridModel::headerDoubleClick_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("onHeader");
    QTest::addColumn<bool>("resized");
    QTest::newRow("header, option on") << true << true << true;
    QTest::newRow("header, option off") << false << true << false;
    QTest::newRow("data cell, option on") << true << false << false;
}

void TestGridModel::headerDoubleClick()
{
    QFETCH(bool, option);
    QFETCH(bool, onHeader);
    QFETCH(bool, resized);
    Fixture f(AccessList::S7Read);
    f.shell.DoubleClickAutoSize = option;
    // The last column is stretched, so its width would not show the resize. The column before it
    // is used instead.
    const int column = S7Col::Read::Mnemonic - 1; // Swap Word, not the stretched last one
    f.model().modify([&](GridTable &t) {
        t.setCell(2, column, QStringLiteral("a text far wider than the column header"));
    });
    // A width of 40 pixels is far narrower than the text, so a resize is visible.
    f.view->setColumnWidth(column, 40);
    // Scrolling brings the header section into view, so the click positions below land on it.
    f.view->scrollTo(f.at(2, column));

    QHeaderView *header = f.view->horizontalHeader();
    if (onHeader) {
        const int x = header->sectionViewportPosition(column) + 20;
        // A double-click at 20 pixels inside the section is followed by one on its right border,
        // because both spots count as the header.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        // Also the border at the section's right edge.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                           QPoint(header->sectionViewportPosition(column)
                                      + header->sectionSize(column) - 1,
                                  5));
    } else {
        // A data-cell double-click goes through Grid_Double_Click with the shell's options.
        Grid_Double_Click(*f.view, 2, column, f.shell);
    }
    if (resized)
        QVERIFY(f.view->columnWidth(column)
                > f.view->fontMetrics().horizontalAdvance(f.at(2, column).data().toString()));
    else
        QCOMPARE(f.view->columnWidth(column), 40);
}

void TestGridModel::headerHints_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("hint");
    QTest::newRow("S7 write Swap Word") << int(AccessList::S7Write) << 19
                                        << "Enable or Disable the Swap Word of Data";
    QTest::newRow("SNMP read Conversion") << int(AccessList::SnmpRead) << 13
                                          << "Select the Data Conversion from Float to Int";
    QTest::newRow("SNMP write Enable") << int(AccessList::SnmpWrite) << 1
                                       << "Enable/Disable the Row with the SNMP Trap Request";
}

// What the user sees when the mouse rests on a column header.
void TestGridModel::headerHints()
{
    QFETCH(int, list);
    QFETCH(int, column);
    QFETCH(QString, hint);
    Fixture f{AccessList(list)};
    f.view->scrollTo(f.at(1, column));
    QHeaderView *header = f.view->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + 5, 5);
    // A tooltip help event is sent 5 pixels inside the section, as the mouse resting there would
    // send it.
    QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(header->viewport(), &help);
    // The tip may appear after the event returns, so the check polls.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
    QToolTip::hideText();

    // The cells themselves have no hint, nor has the row header.
    QVERIFY(!f.at(1, column).data(Qt::ToolTipRole).isValid());
    QVERIFY(!f.model().headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
    QVERIFY(!f.model().headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

void TestGridModel::rowHeaderClickSelectsTheRow()
{
    Fixture f(AccessList::S7Read);
    QSignalSpy clicked(f.view, &GridView::cellClicked);
    QHeaderView *rows = f.view->verticalHeader();
    // Model row 4 is labelled "5", its table row number.
    QCOMPARE(rows->model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("5"));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      QPoint(rows->width() / 2,
                             rows->sectionViewportPosition(4) + rows->sectionSize(4) / 2));
    // The row header is column 0 of the grid.
    QCOMPARE(clicked.count(), 1);
    // The click is reported as table row 5 and column 0, the row-header column.
    QCOMPARE(clicked.at(0), (QList<QVariant>{5, 0}));

    f.view->selectWholeRow(5);
    QVERIFY(f.view->selectionModel()->isRowSelected(4));
    // The number column lacks ItemIsSelectable, so a whole selected row holds every column but
    // that one.
    QCOMPARE(f.view->selectionModel()->selectedIndexes().size(), S7Col::Read::Count - 1);
    // The current cell moves to the selected row, given as a table row.
    QCOMPARE(f.view->currentRow(), 5);
}

// QTEST_MAIN supplies main(), which creates the QApplication that the widget tests need.
QTEST_MAIN(TestGridModel)
#include "tst_gridmodel.moc"
