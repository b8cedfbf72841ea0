// The S7comm editor's S7 Address column and its tag-table import, as a user
// meets them: the column shows each row's variable in S7 notation and is kept
// nowhere (the document stays byte for byte what it was); typing or pasting
// an address sets the six cells as one undo step, an unreadable one is
// refused with one message naming it; Import Tags previews a tag table with a
// check box per tag and adds the ticked ones as one undo step.

#include "AccessEditors.h"
#include "S7Editor.h"

#include "grid/GridEditActions.h"
#include "grid/GridView.h"
#include "grid/S7Address.h"
#include "s7/TagImportDialog.h"
#include "s7/US7_Protocol_Set_Access.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

QString s7Fixture(const QString &name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/s7/") + name;
}

QString tagFixture(const QString &name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/tags/") + name;
}

// The six cells an address sets, joined by '|'.
QString sixCells(const GridView *grid, int row)
{
    QStringList cells;
    for (int c : kS7AddressColumns)
        cells.append(grid->table().cell(row, c));
    return cells.join(u'|');
}

// Runs handle on the modal dialog of type T as soon as it is shown.
template <typename T>
void whenShown(const std::function<void(T *)> &handle)
{
    QTimer::singleShot(0, [handle] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog) {
            whenShown<T>(handle);
            return;
        }
        handle(dialog);
    });
}

} // namespace

class TestS7Tags : public QObject
{
    Q_OBJECT

private:
    struct Program : S7EditorProgram
    {
        int address(const GridView *grid) const { return dialog->addressColumn(grid); }
        QString shown(GridView *grid, int row) const
        {
            return grid->gridModel()->cellIndex(row, address(grid)).data().toString();
        }
    };

private slots:
    void columnShowsTheAddressAndIsNotStored();
    void typedAddressSetsTheSixCells();
    void typedAddressRefused_data();
    void typedAddressRefused();
    void pastedAddresses();
    void enterFollowsTheShownColumns();
    void importTags();
    void importTagsRefusedFile();
    void importTagsRefusedRows();
    void controlsNamedForScreenReaders();
};

void TestS7Tags::columnShowsTheAddressAndIsNotStored()
{
    Program p;
    // A document whose enabled rows all pass the checks.
    const QByteArray document = readFileBytes(s7Fixture("written_lists.xml"))
                                    .replace(" 192.168.1.125 ", "192.168.1.125");
    writeFileBytes(p.shell.S7ProtocolFile, document);
    p.open();
    for (GridView *grid : {p.read(), p.write()}) {
        QCOMPARE(grid->model()->headerData(p.address(grid), Qt::Horizontal).toString(),
                 QStringLiteral("S7 Address"));
        QVERIFY(!grid->model()->headerData(p.address(grid), Qt::Horizontal, Qt::ToolTipRole)
                     .toString()
                     .isEmpty());
        // Shown just before Data Type, wherever the model keeps it.
        QCOMPARE(grid->horizontalHeader()->visualIndex(p.address(grid)),
                 grid->horizontalHeader()->visualIndex(S7Col::DataType) - 1);
    }
    QCOMPARE(p.shown(p.read(), 1), QStringLiteral("DB10.DBW4"));
    QCOMPARE(p.shown(p.read(), 2), QString());
    QCOMPARE(p.shown(p.write(), 1), QStringLiteral("DB5.DBD100"));
    // An edit of a cell shows at once in the address.
    p.read()->gridModel()->setData(p.read()->gridModel()->cellIndex(1, S7Col::PlcAdd),
                                   QStringLiteral("6"));
    QCOMPARE(p.shown(p.read(), 1), QStringLiteral("DB10.DBW6"));
    p.read()->gridModel()->setData(p.read()->gridModel()->cellIndex(1, S7Col::PlcAdd),
                                   QStringLiteral("4"));
    // After reopening (a model reset) the column keeps its place.
    p.dialog->Btn_Cancel->click();
    p.open();
    QCOMPARE(p.read()->horizontalHeader()->visualIndex(p.address(p.read())),
             p.read()->horizontalHeader()->visualIndex(S7Col::DataType) - 1);
    // OK writes exactly the document it opened: the column is kept nowhere.
    p.dialog->Btn_OK->click();
    QCOMPARE(p.prompts.log(), QStringList());
    QCOMPARE(readFileBytes(p.shell.S7ProtocolFile), document);
}

void TestS7Tags::typedAddressSetsTheSixCells()
{
    Program p;
    p.open();
    GridView *grid = p.write();
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_S7_Write);
    grid->gridModel()->setCellText(2, S7Col::DataType, QStringLiteral("Int"));
    grid->setFocus();
    grid->setCurrentCell(2, p.address(grid));
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("%db10.dbw 8"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits once it has closed.
    QTRY_COMPARE(sixCells(grid, 2),
                 QStringLiteral("Int|DB|10|Direct peripheral access (P)|8|0"));
    QCOMPARE(p.shown(grid, 2), QStringLiteral("DB10.DBW8"));
    QCOMPARE(p.dialog->undoStack()->count(), 1);
    p.dialog->undoAction()->trigger();
    QCOMPARE(sixCells(grid, 2), QStringLiteral("Int|||||"));
    QCOMPARE(p.shown(grid, 2), QString());
    p.dialog->redoAction()->trigger();
    QCOMPARE(sixCells(grid, 2),
             QStringLiteral("Int|DB|10|Direct peripheral access (P)|8|0"));
    QCOMPARE(p.prompts.log(), QStringList());
    saveEditorShot(p.dialog.get(), QStringLiteral("s7_address_column"));
}

void TestS7Tags::typedAddressRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const TextTable t;
    QTest::newRow("not an address") << "DB10.DBX10" << t.named("s7addr.refused", {"DB10.DBX10"});
    QTest::newRow("bit 8") << "M4.8" << t.named("s7addr.refused.range", {"M4.8"});
    QTest::newRow("timer") << "T 5" << t.named("s7addr.refused.timer", {"T 5"});
}

void TestS7Tags::typedAddressRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    Program p;
    p.open();
    GridView *grid = p.read();
    GridModel *model = grid->gridModel();
    model->setData(model->cellIndex(1, p.address(grid)), QStringLiteral("MW6"));
    QTRY_COMPARE(p.dialog->undoStack()->count(), 1);
    const QString before = sixCells(grid, 1);
    model->setData(model->cellIndex(1, p.address(grid)), text);
    // The message comes once the editor that sent the text has closed.
    QTRY_COMPARE(p.prompts.log(), QStringList{QStringLiteral("error: ") + message});
    QCOMPARE(sixCells(grid, 1), before);
    QCOMPARE(p.dialog->undoStack()->count(), 1);
}

void TestS7Tags::pastedAddresses()
{
    Program p;
    p.open();
    GridView *grid = p.read();
    grid->setFocus();
    grid->setCurrentCell(3, p.address(grid));
    // The values after an address go to the columns shown after it (Data
    // Type first), so a type given beside the address is kept when it fits.
    QApplication::clipboard()->setText(
        QStringLiteral("MD8\tReal\nE 0.1\nbogus\n%IW256:P\tInt\tFC\n"));
    p.dialog->pasteBlock();
    QCOMPARE(sixCells(grid, 3), QStringLiteral("Real|OB|0|Flags (M) (Merker)|8|0"));
    QCOMPARE(sixCells(grid, 4), QStringLiteral("Bit|OB|0|Inputs (I)|0|1"));
    QCOMPARE(sixCells(grid, 5), QStringLiteral("|||||"));
    QCOMPARE(sixCells(grid, 6),
             QStringLiteral("Int|FC|0|Direct peripheral access (P)|256|0"));
    QCOMPARE(p.prompts.log(),
             QStringList{QStringLiteral("warning: ")
                         + TextTable().named("paste.refused",
                                             {"1", "5", "S7 Address", "bogus"})});
    QCOMPARE(p.dialog->undoStack()->count(), 1);
    p.dialog->undoAction()->trigger();
    for (int r = 3; r <= 6; ++r)
        QCOMPARE(sixCells(grid, r), QStringLiteral("|||||"));

    // Copying a block that spans the column copies the cells beside it.
    p.dialog->redoAction()->trigger();
    grid->selectionModel()->select(
        QItemSelection(grid->gridModel()->cellIndex(3, S7Col::Slot),
                       grid->gridModel()->cellIndex(3, S7Col::DataType)),
        QItemSelectionModel::ClearAndSelect);
    // The selection as shown: Slot, S7 Address, Data Type.
    grid->selectionModel()->select(grid->gridModel()->cellIndex(3, p.address(grid)),
                                   QItemSelectionModel::Select);
    p.dialog->copyBlock();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("\tReal\n"));
    // The column alone copies the addresses as shown; a cut there clears
    // nothing (the cells beside it stay).
    grid->selectionModel()->select(
        QItemSelection(grid->gridModel()->cellIndex(3, p.address(grid)),
                       grid->gridModel()->cellIndex(4, p.address(grid))),
        QItemSelectionModel::ClearAndSelect);
    p.dialog->copyBlock();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("MD8\nI0.1\n"));
    p.dialog->cutBlock();
    QCOMPARE(sixCells(grid, 3), QStringLiteral("Real|OB|0|Flags (M) (Merker)|8|0"));
}

void TestS7Tags::enterFollowsTheShownColumns()
{
    Program p;
    p.shell.EnableJumpFieldTables = true;
    p.open();
    GridView *grid = p.read();
    grid->setFocus();
    grid->setCurrentCell(1, S7Col::Slot);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentModelColumn(), p.address(grid));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentModelColumn(), int(S7Col::DataType));
    grid->setCurrentCell(1, S7Col::Read::Mnemonic);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentRow(), 2);
    QCOMPARE(grid->currentModelColumn(), int(S7Col::Enable));
}

void TestS7Tags::importTags()
{
    Program p;
    p.open();
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_S7_Write);
    GridView *grid = p.write();
    setGridRow(grid, 1, {"Y", "10.0.0.7", "102", "S71500", "0", "1", "Int", "DB", "1",
                         "Inputs (I)", "0", "0", "500", "", "", "0", "0", "", "", "first"});
    const int undoBefore = p.dialog->undoStack()->count();
    p.prompts.openFileAnswers.enqueue(tagFixture("tia_tags.csv"));
    bool seen = false;
    whenShown<TFTagImport>([&](TFTagImport *d) {
        seen = true;
        QCOMPARE(d->TW_Tags->rowCount(), 8);
        QCOMPARE(d->E_Plc->text(), QStringLiteral("10.0.0.7"));
        QCOMPARE(d->CB_Type->currentText(), QStringLiteral("S71500"));
        // A skipped tag has no check box and says why.
        QVERIFY(!(d->TW_Tags->item(4, 0)->flags() & Qt::ItemIsUserCheckable));
        QCOMPARE(d->TW_Tags->item(4, 7)->text(),
                 TextTable().named("tags.skip.string", {"String[20]"}));
        QCOMPARE(d->TW_Tags->item(0, 5)->text(), QStringLiteral("MD20 Real"));
        // The user leaves out the second tag and gives another slot.
        d->TW_Tags->item(1, 0)->setCheckState(Qt::Unchecked);
        d->E_Slot->setText(QStringLiteral("2"));
        saveEditorShot(d, QStringLiteral("s7_import_tags"));
        d->Btn_Add->click();
    });
    p.dialog->Btn_ImportTags->click();
    QVERIFY(seen);
    QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::OpenFile).size(), 1);
    QCOMPARE(p.shown(grid, 2), QStringLiteral("MD20"));
    QCOMPARE(grid->table().cell(2, S7Col::Write::Mnemonic), QStringLiteral("Tank_Temp"));
    QCOMPARE(grid->table().cell(2, S7Col::Slot), QStringLiteral("2"));
    QCOMPARE(grid->table().cell(2, S7Col::PollTime), QStringLiteral("500"));
    QCOMPARE(grid->table().cell(3, S7Col::Write::Mnemonic), QStringLiteral("Valve, left"));
    QCOMPARE(grid->table().cell(5, S7Col::Write::Mnemonic), QStringLiteral("Raw"));
    QCOMPARE(grid->table().cell(6, S7Col::PlcAddress), QString());
    QCOMPARE(grid->currentRow(), 2);
    // One undo step takes every new row away again.
    QCOMPARE(p.dialog->undoStack()->count(), undoBefore + 1);
    p.dialog->undoAction()->trigger();
    QCOMPARE(grid->table().cell(2, S7Col::PlcAddress), QString());
    QCOMPARE(grid->table().cell(1, S7Col::Write::Mnemonic), QStringLiteral("first"));

    // Cancel in the preview adds nothing.
    p.prompts.openFileAnswers.enqueue(tagFixture("plant.seq"));
    whenShown<TFTagImport>([](TFTagImport *d) { d->Btn_Cancel->click(); });
    p.dialog->Btn_ImportTags->click();
    QCOMPARE(grid->table().cell(2, S7Col::PlcAddress), QString());
    QCOMPARE(p.dialog->undoStack()->count(), undoBefore + 1);
    QCOMPARE(p.dialog->undoStack()->index(), undoBefore);
}

void TestS7Tags::importTagsRefusedFile()
{
    Program p;
    p.open();
    p.prompts.openFileAnswers.enqueue(tagFixture("not_a_workbook.xlsx"));
    p.dialog->Btn_ImportTags->click();
    QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::Error),
             QStringList{TextTable().named(
                 "tags.error",
                 {"not_a_workbook.xlsx",
                  TextTable().named("tags.error.xlsx", {"it is not a workbook (no zip file)"})})});
    QCOMPARE(p.dialog->undoStack()->count(), 0);
}

// Rows without a PLC address would end the list: the preview says so and
// stays open until one is given.
void TestS7Tags::importTagsRefusedRows()
{
    Program p;
    p.open();
    p.prompts.openFileAnswers.enqueue(tagFixture("plant.asc"));
    int shown = 0;
    whenShown<TFTagImport>([&](TFTagImport *d) {
        ++shown;
        QCOMPARE(d->E_Plc->text(), QString());
        d->Btn_Add->click();
        QVERIFY(d->isVisible());
        QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::Error),
                 QStringList{TextTable().named("tags.error.noplc")});
        d->E_Plc->setText(QStringLiteral("192.168.0.9"));
        d->Btn_None->click();
        d->Btn_Add->click();
        QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::Error).last(),
                 TextTable().named("tags.error.nothing"));
        d->Btn_All->click();
        d->Btn_Add->click();
    });
    p.dialog->Btn_ImportTags->click();
    QCOMPARE(shown, 1);
    QCOMPARE(p.read()->table().cell(4, S7Col::Read::Mnemonic), QStringLiteral("Temp"));
    QCOMPARE(p.read()->table().cell(4, S7Col::PlcPort), QStringLiteral("102"));
    QCOMPARE(p.shown(p.read(), 3), QStringLiteral("Q1.7"));
}

void TestS7Tags::controlsNamedForScreenReaders()
{
    Program p;
    p.open();
    QCOMPARE(p.dialog->Btn_ImportTags->text(), TextTable().named("tags.button"));
    QVERIFY(!p.dialog->Btn_ImportTags->toolTip().isEmpty());
    const TagTable table = readTagTable(readFileBytes(tagFixture("plant.sdf")),
                                        QStringLiteral("plant.sdf"), -1, p.shell.TextTable);
    TFTagImport d(p.shell, table, QStringLiteral("plant.sdf"), AccessList::S7Read,
                  p.read()->table(), p.dialog.get());
    for (QWidget *w : std::initializer_list<QWidget *>{d.E_Plc, d.E_Port, d.CB_Type, d.E_Rack,
                                                       d.E_Slot, d.TW_Tags}) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
    }
    // Space ticks and clears the current row's tag from any of its cells; a
    // skipped tag has no box to tick.
    d.show();
    int importable = -1;
    int skipped = -1;
    for (int r = d.TW_Tags->rowCount() - 1; r >= 0; --r) {
        if (d.TW_Tags->item(r, 0)->flags() & Qt::ItemIsUserCheckable)
            importable = r;
        else
            skipped = r;
    }
    QVERIFY(importable >= 0 && skipped >= 0);
    const qsizetype chosen = d.chosenTags().size();
    d.TW_Tags->setCurrentCell(importable, 3);
    QTest::keyClick(d.TW_Tags, Qt::Key_Space);
    QCOMPARE(d.chosenTags().size(), chosen - 1);
    QTest::keyClick(d.TW_Tags, Qt::Key_Space);
    QCOMPARE(d.chosenTags().size(), chosen);
    d.TW_Tags->setCurrentCell(skipped, 2);
    QTest::keyClick(d.TW_Tags, Qt::Key_Space);
    QCOMPARE(d.chosenTags().size(), chosen);
    d.hide();

    // The import button acts on a grid page only.
    const int pages = p.dialog->PageControl1->count();
    if (pages > 2) {
        p.dialog->PageControl1->setCurrentIndex(pages - 1);
        QVERIFY(!p.dialog->Btn_ImportTags->isEnabled());
        p.dialog->PageControl1->setCurrentIndex(0);
    }
    QVERIFY(p.dialog->Btn_ImportTags->isEnabled());
}

QTEST_MAIN(TestS7Tags)
#include "tst_s7tags.moc"
