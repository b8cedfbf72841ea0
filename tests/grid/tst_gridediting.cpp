// The spreadsheet-like editing of the access-list editors as a user meets
// it: CSV export and import through the file prompts, in both editors and on
// both pages.

#include "AccessEditors.h"

#include "grid/AccessListCsv.h"
#include "grid/GridUndo.h"
#include "grid/GridView.h"
#include "s7/US7_Protocol_Set_Access.h"
#include "snmp/SnmpAccessList.h"
#include "snmp/USNMP_Trap_Access.h"

#include <QPushButton>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QUndoStack>

#include <memory>

namespace {

// Builds the fourteen texts of one SNMP read-list row, one for each column after the row-number
// column of the 15-column read grid. Only the description varies, so that rows can be told apart
// after a round trip.
QStringList snmpReadRow(const QString &description)
{
    // The last text holds a comma, double quotes, a line break and non-ASCII letters, so an export
    // and import of this row exercise CSV quoting and UTF-8 together. It also contains "Tank",
    // which is why the find test replaces it.
    return {"Y", "Harbor", "Int", "N", "N", "Y", "5000", "0", "0", "16", description,
            "192.168.2.10", "None", QString::fromUtf8("Füllstand, \"Tank\"\nzwei")};
}

// Builds the twenty texts of one S7 write-list row. The address fills the PLC address column, so
// rows written with different addresses can be told apart after an import.
QStringList s7WriteRow(const QString &address)
{
    return {"Y", address, "102", "S7300", "0", "2", "Int", "DB", "10", "Inputs (I)", "4",
            "0", "1000", "Y", "", "0", "0", "", "", "mnemonic"};
}

} // namespace

// Each slot drives a real editor dialog through its buttons, shortcuts and clipboard. The file
// prompts are answered from the queues of the EditorProgram's scripted prompts, and files are
// written in its temporary directory.
class TestGridEditing : public QObject
{
    Q_OBJECT

private:
    // The SNMP trap access editor, built on the EditorProgram's shell. open() must run before any
    // grid is touched, and again after Cancel to start a new session on the same dialog.
    struct Snmp : EditorProgram
    {
        // Being a member of the derived struct, the dialog is destroyed before the base's shell
        // that it was built with.
        std::unique_ptr<TFSNMP_Trap_Access> dialog;
        Snmp() { dialog = std::make_unique<TFSNMP_Trap_Access>(shell); }
        void open()
        {
            // FormShow has to succeed before the dialog is shown.
            QVERIFY(dialog->FormShow());
            dialog->show();
            dialog->activateWindow();
            // Waiting for activation lets the later QTest key clicks and the Ctrl shortcuts reach
            // the focused grid.
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        }
        GridView *read() const { return dialog->ACG_SNMP_Read; }
        GridView *write() const { return dialog->ACG_SNMP_Write; }
    };

    // Makes (top, left) the current cell without selecting it, because of NoUpdate, and then
    // replaces any earlier selection with the rectangle. Rows are table rows as cellIndex takes
    // them. For example, selectBlock(grid, 1, Enable, 2, Type) selects rows 1 and 2 from the
    // Enable through the Type column, with the current cell at row 1, Enable.
    static void selectBlock(GridView *grid, int top, int left, int bottom, int right)
    {
        GridModel *m = grid->gridModel();
        grid->selectionModel()->setCurrentIndex(m->cellIndex(top, left),
                                                QItemSelectionModel::NoUpdate);
        grid->selectionModel()->select(
            QItemSelection(m->cellIndex(top, left), m->cellIndex(bottom, right)),
            QItemSelectionModel::ClearAndSelect);
    }

private slots:
    void blockCopyAndPasteWithSpreadsheets();
    void pasteRefusesWhatTypingRefuses_data();
    void pasteRefusesWhatTypingRefuses();
    void fillDownCopiesTheTopCell();
    void findAcrossBothPages();
    void undoRedoEveryAction_data();
    void undoRedoEveryAction();
    void typingInOneCellIsOneStep();
    void csvExportImportThroughTheDialog();
    void csvImportRefusedKeepsTheGrid();
    void csvImportOnTheWritePage();
};

// Export writes the list of the active page; importing it into a fresh
// editor gives the same rows, numbered, and OK writes the same document.
void TestGridEditing::csvExportImportThroughTheDialog()
{
    Snmp p;
    p.open();
    setGridRow(p.read(), 1, snmpReadRow("level"));
    setGridRow(p.read(), 2, snmpReadRow("flow"));
    setGridRow(p.read(), 3, snmpReadRow("temp"));
    // Column 1 is the Enable box. Clearing it on row 2 leaves that row unnumbered, and the
    // imported grid must show the same numbering.
    p.read()->gridModel()->setData(p.read()->gridModel()->cellIndex(2, 1), Qt::Unchecked,
                                   Qt::CheckStateRole);
    // The file name contains a space, so the chosen path has to reach the writer as it stands.
    const QString csv = QDir(p.dir.path()).filePath("read list.csv");
    // The queued path answers the save prompt that the export button raises.
    p.prompts.saveFileAnswers.enqueue(csv);
    p.dialog->Btn_ExportCsv->click();
    // Exactly one prompt appears, and it is titled with the text-table entry for export.
    QCOMPARE(p.prompts.log(), QStringList{"save: " + p.shell.TextTable.named("csv.export")});
    QCOMPARE(p.prompts.calls.first().filter, QStringLiteral("CSV files (*.csv)"));
    // No page was switched, so the export holds the read list, byte for byte as accessListCsv
    // renders the grid's table.
    QCOMPARE(readFileBytes(csv), accessListCsv(AccessList::SnmpRead, p.read()->table()));
    p.dialog->Btn_OK->click();
    // This document is kept so that OK in the second editor can be compared against it.
    const QByteArray document = readFileBytes(p.shell.SnmpTrapFile);
    QVERIFY(document.contains("temp"));

    // Another configuration's editor takes the file.
    Snmp q;
    q.open();
    // q is a separate EditorProgram, with its own shell, files and prompts, so nothing of p's
    // state reaches it except the CSV file.
    q.prompts.openFileAnswers.enqueue(csv);
    q.dialog->Btn_ImportCsv->click();
    QCOMPARE(q.prompts.log(), QStringList{"open: " + q.shell.TextTable.named("csv.import")});
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(gridRow(q.read(), r), gridRow(p.read(), r));
    // The numbers are rebuilt on import from the Enable boxes, as the exporting grid showed them.
    QCOMPARE(rowNumbers(q.read(), 4), (QStringList{"1", "", "2", "3"}));
    // Nothing is written before OK.
    QVERIFY(!QFile::exists(q.shell.SnmpTrapFile));
    q.dialog->Btn_OK->click();
    QCOMPARE(q.dialog->result(), int(QDialog::Accepted));
    // Import followed by OK writes a document byte-identical to the one written from the
    // hand-filled grid.
    QCOMPARE(readFileBytes(q.shell.SnmpTrapFile), document);

    // A cancelled prompt does nothing.
    q.prompts.clear();
    // After clear no answer is queued, so both file prompts come back without a file, and neither
    // button may report an error.
    q.dialog->Btn_ImportCsv->click();
    q.dialog->Btn_ExportCsv->click();
    QCOMPARE(q.prompts.texts(ScriptedPrompts::Kind::Error), QStringList());
}

// A file that cannot be taken is refused whole: one message naming file,
// line and reason; the grid keeps its rows. Unknown columns are noted.
void TestGridEditing::csvImportRefusedKeepsTheGrid()
{
    Snmp p;
    p.open();
    setGridRow(p.read(), 1, snmpReadRow("level"));
    // A copy of the table taken before the refused import, compared cell by cell below.
    const GridTable before = p.read()->table();
    const QString csv = QDir(p.dir.path()).filePath("tags.csv");
    // The header is the schema's attribute names joined with semicolons. The undo test imports a
    // comma-separated file, so both separators are accepted.
    const QByteArray head = accessSchema(AccessList::SnmpRead).attributes().join(u';').toUtf8();
    writeFileBytes(csv, head + "\nY;Harbor;Int\nY;Harbor;Float\x01\n");
    p.prompts.openFileAnswers.enqueue(csv);
    p.dialog->Btn_ImportCsv->click();
    QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::Error),
             QStringList{"tags.csv, line 3: the file holds the character U+0001, which a list "
                         "cannot hold"});
    // Every column of row 1 is unchanged, which shows that the refusal came before any row was
    // taken.
    for (int c = 0; c < before.columnCount(); ++c)
        QCOMPARE(p.read()->table().cell(1, c), before.cell(1, c));

    p.prompts.clear();
    // The header gains an Owner column. The data line has fifteen fields, and "ops" sits in the
    // last one, under Owner, so it is dropped and Description stays empty.
    writeFileBytes(csv, head + ";Owner\nY;Meadows;Int;;;;;;;;;;;;ops\n");
    p.prompts.openFileAnswers.enqueue(csv);
    p.dialog->Btn_ImportCsv->click();
    // The unknown column yields a warning, not an error, and the rest of the file is still
    // imported.
    QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::Warning),
             QStringList{"Columns not in the list were ignored: Owner"});
    QCOMPARE(p.read()->table().cell(1, SnmpReadCol::Community_Name), QStringLiteral("Meadows"));
    QCOMPARE(p.read()->table().cell(1, SnmpReadCol::Description), QString());
}

// On the write page, the buttons act on the write list.
void TestGridEditing::csvImportOnTheWritePage()
{
    // The S7 editor is built without a fixture, because it needs only the shell and prompts of a
    // bare EditorProgram.
    EditorProgram program;
    TFS7_Protocol_Set_Access dialog(program.shell);
    QVERIFY(dialog.FormShow());
    dialog.show();
    GridView *read = dialog.ACG_S7_Read;
    GridView *write = dialog.ACG_S7_Write;
    setGridRow(write, 1, s7WriteRow("10.0.0.1"));
    setGridRow(write, 2, s7WriteRow("10.0.0.2"));
    // Export and import act on the list of the current page. Switching to the write page is what
    // routes both buttons to the write grid.
    dialog.PageControl1->setCurrentWidget(dialog.TS_S7_Write);
    const QString csv = QDir(program.dir.path()).filePath("write.csv");
    program.prompts.saveFileAnswers.enqueue(csv);
    dialog.Btn_ExportCsv->click();
    // The file matches the CSV of the write list.
    QCOMPARE(readFileBytes(csv), accessListCsv(AccessList::S7Write, write->table()));

    // Row 1 is changed and row 3 is added after the export. A correct import replaces the whole
    // list, so it must restore row 1 and empty row 3.
    setGridRow(write, 1, s7WriteRow("10.0.0.9"));
    setGridRow(write, 3, s7WriteRow("10.0.0.3"));
    program.prompts.openFileAnswers.enqueue(csv);
    dialog.Btn_ImportCsv->click();
    QCOMPARE(program.prompts.texts(ScriptedPrompts::Kind::Error), QStringList());
    QCOMPARE(gridRow(write, 1), s7WriteRow("10.0.0.1"));
    QCOMPARE(write->table().cell(3, S7Col::PlcAddress), QString());
    // The read list is untouched by an import made on the write page.
    QCOMPARE(read->table().cell(1, S7Col::PlcAddress), QString());
}

// Ten actions, one data row each. Every one must make exactly one undo step, however many cells it
// changes.
void TestGridEditing::undoRedoEveryAction_data()
{
    QTest::addColumn<QString>("action");
    for (const char *a : {"edit", "toggle enable", "toggle trap", "delete row", "insert row",
                          "paste row", "import", "block paste", "fill down", "cut"})
        QTest::newRow(a) << QString::fromLatin1(a);
}

// Each action is one step: Ctrl+Z brings the opening state back (row numbers
// included), Ctrl+Y and Ctrl+Shift+Z the state after it.
void TestGridEditing::undoRedoEveryAction()
{
    QFETCH(QString, action);
    Snmp p;
    // The editor opens on a test document holding two objects, so the read grid starts with filled
    // rows that the delete, cut and fill actions can change.
    writeFileBytes(p.shell.SnmpTrapFile, readFileBytes(QStringLiteral(
                                             BREVANT_TEST_DATA "/snmp/two_objects/SNMP_Trap.xml")));
    p.open();
    GridView *grid = p.read();
    GridModel *model = grid->gridModel();
    const GridTable opening = grid->table();
    // A freshly opened editor has an empty history and a disabled Undo action.
    QCOMPARE(p.dialog->undoStack()->count(), 0);
    QVERIFY(!p.dialog->undoAction()->isEnabled());

    if (action == "edit") {
        model->setData(model->cellIndex(2, SnmpReadCol::Description), "renamed");
    } else if (action == "toggle enable") {
        // Clearing Enable renumbers the rows. With this document, row 3 then carries number 1.
        model->setData(model->cellIndex(1, SnmpReadCol::Enable), Qt::Unchecked,
                       Qt::CheckStateRole);
        QCOMPARE(grid->table().cell(3, 0), QStringLiteral("1")); // renumbered
    } else if (action == "toggle trap") {
        model->setData(model->cellIndex(1, SnmpReadCol::On_Timer), Qt::Checked,
                       Qt::CheckStateRole);
    } else if (action == "delete row") {
        grid->setCurrentCell(1, 2);
        // Deleting a row asks for confirmation, and the queued yes answers it.
        p.prompts.confirmAnswers.enqueue(true);
        p.dialog->Btn_DelRow->click();
    } else if (action == "insert row") {
        grid->setCurrentCell(2, 2);
        p.dialog->Btn_InsRow->click();
    } else if (action == "paste row") {
        grid->setCurrentCell(3, 2);
        // Copy Row is called directly and fills the editor's row clipboard; Paste Row then writes
        // it into row 5.
        p.dialog->Btn_CopyRowClick();
        grid->setCurrentCell(5, 2);
        p.dialog->Btn_PasteRow->click();
    } else if (action == "block paste") {
        // A block of two rows by three cells, pasted from row 1, column 1.
        QApplication::clipboard()->setText("N\tMeadows\tString\nY\tother\tInt\n");
        grid->setCurrentCell(1, 1);
        p.dialog->pasteBlock();
    } else if (action == "fill down") {
        selectBlock(grid, 1, SnmpReadCol::Community_Name, 6, SnmpReadCol::Type);
        grid->setFocus();
        // Ctrl+D fills rows 2 to 6 from row 1 over the selected columns.
        QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
    } else if (action == "cut") {
        selectBlock(grid, 1, SnmpReadCol::Enable, 2, SnmpReadCol::Type);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    } else if (action == "import") {
        const QString csv = QDir(p.dir.path()).filePath("in.csv");
        // The file is comma-separated with CR LF line ends, and it holds one row with only the
        // first three fields.
        writeFileBytes(csv, accessSchema(AccessList::SnmpRead).attributes().join(u',').toUtf8()
                                + "\r\nY,Meadows,Int\r\n");
        p.prompts.openFileAnswers.enqueue(csv);
        p.dialog->Btn_ImportCsv->click();
    }
    const GridTable after = grid->table();
    QVERIFY(!sameRows(after, opening));
    // Exactly one history entry, even for actions that change many cells or renumber rows.
    QCOMPARE(p.dialog->undoStack()->count(), 1);
    QVERIFY(p.dialog->undoAction()->isEnabled());

    grid->setFocus();
    // The shortcuts are sent to the focused grid. Undo is also triggered through its action, and
    // Ctrl+Shift+Z serves as a second redo key.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(sameRows(grid->table(), opening));
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(sameRows(grid->table(), after));
    p.dialog->undoAction()->trigger();
    QVERIFY(sameRows(grid->table(), opening));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(sameRows(grid->table(), after));

    // The context menu offers the same actions.
    QVERIFY(grid->actions().contains(p.dialog->undoAction()));
    // Both actions are on the grid's action list, which is where the context menu takes them from.
    QVERIFY(grid->actions().contains(p.dialog->redoAction()));

    // Cancel discards, and the next opening starts a new history.
    p.dialog->Btn_Cancel->click();
    // Reopening after Cancel shows the document's rows again and an empty history.
    p.open();
    QVERIFY(sameRows(grid->table(), opening));
    QCOMPARE(p.dialog->undoStack()->count(), 0);
}

// Successive edits of one cell are one step; another cell starts a new one.
void TestGridEditing::typingInOneCellIsOneStep()
{
    Snmp p;
    p.open();
    GridModel *model = p.write()->gridModel();
    const QModelIndex cell = model->cellIndex(1, SnmpWriteCol::Description);
    // Three successive setData calls on one cell merge into a single step, as typing would. The
    // edit in another cell starts a second step, giving a count of 2.
    model->setData(cell, "p");
    model->setData(cell, "pu");
    model->setData(cell, "pump");
    model->setData(model->cellIndex(1, SnmpWriteCol::Mnemonic), "m");
    QCOMPARE(p.dialog->undoStack()->count(), 2);
    p.dialog->undoStack()->undo();
    p.dialog->undoStack()->undo();
    // Two undos remove both steps, and the description is empty again.
    QCOMPARE(p.write()->table().cell(1, SnmpWriteCol::Description), QString());
    p.dialog->undoStack()->redo();
    // One redo restores the merged step to its last text, "pump", not to the first keystroke.
    QCOMPARE(p.write()->table().cell(1, SnmpWriteCol::Description), QStringLiteral("pump"));
}

// A block copied from the grid is what a spreadsheet pastes; a block from a
// spreadsheet pastes from the current cell, refused cells keep their text and
// are counted in one message naming the first.
void TestGridEditing::blockCopyAndPasteWithSpreadsheets()
{
    Snmp p;
    p.open();
    GridView *grid = p.write();
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_SNMP_Write);
    // The description of row 1 holds a tab and that of row 2 a double quote, so both need quoting
    // on the clipboard.
    setGridRow(grid, 1, {"Y", "Harbor", "Int", "10", "0", "16", "tab\there", "None", "m"});
    setGridRow(grid, 2, {"N", "Meadows", "String", "12", "1", "8", "say \"x\"", "Float", ""});
    // Selects the seven columns Enable through Description on rows 1 and 2.
    selectBlock(grid, 1, SnmpWriteCol::Enable, 2, SnmpWriteCol::Description);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Cells are joined by tabs and rows end in LF. Check boxes appear as Y or N. A cell holding a
    // tab or a quote is enclosed in quotes, with inner quotes doubled.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Y\tHarbor\tInt\t10\t0\t16\t\"tab\there\"\n"
                            "N\tMeadows\tString\t12\t1\t8\t\"say \"\"x\"\"\"\n"));

    // Pasted back two rows lower: the same cells, one undo step.
    grid->setCurrentCell(3, 1);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    // Pasted at row 3, column 1, the block reproduces rows 1 and 2 in the seven copied columns.
    QCOMPARE(gridRow(grid, 3).mid(0, 7), gridRow(grid, 1).mid(0, 7));
    QCOMPARE(gridRow(grid, 4).mid(0, 7), gridRow(grid, 2).mid(0, 7));
    QCOMPARE(p.prompts.log(), QStringList());
    // The whole block paste is one undo step, and no prompt appears.
    QCOMPARE(p.dialog->undoStack()->count(), 1);

    // As LibreOffice Calc puts it on the clipboard: CR LF, a check box as
    // "x" and "0", values the lists do not offer.
    QApplication::clipboard()->setText(
        "x\tMeadows\tInteger\t3\r\n0\tHarbor\tInt\t99999\r\ntrue\tX\tString\t7\r\n");
    // Pasted from row 5, column 1. In row 5, "x" checks the box and "Integer" is refused because
    // Type does not offer it, so that cell keeps its empty text. In row 6, "0" clears the box and
    // 99999 is refused in column 4. In row 7, "true" checks the box. That makes two refused cells,
    // and the message names the first.
    grid->setCurrentCell(5, 1);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    // Row 0 of the table holds the column headers, and the message quotes the header of the
    // refused cell.
    QCOMPARE(p.prompts.log(),
             QStringList{"warning: 2 cells were not pasted. First: row 5, column " +
                         grid->table().cell(0, SnmpWriteCol::Type) + ", value \"Integer\""});
    QCOMPARE(gridRow(grid, 5).mid(0, 4), (QStringList{"Y", "Meadows", "", "3"}));
    QCOMPARE(gridRow(grid, 6).mid(0, 4), (QStringList{"N", "Harbor", "Int", ""}));
    QCOMPARE(gridRow(grid, 7).mid(0, 4), (QStringList{"Y", "X", "String", "7"}));
    QCOMPARE(p.dialog->undoStack()->count(), 2);

    // Column 0 is never pasted into; a block is clipped at the last column.
    const QString number = grid->table().cell(8, 0);
    grid->setCurrentCell(8, 0);
    QApplication::clipboard()->setText("Y\tHarbor");
    p.dialog->pasteBlock();
    QCOMPARE(grid->table().cell(8, 0), number);
    QCOMPARE(gridRow(grid, 8).mid(0, 2), (QStringList{"Y", "Harbor"}));
    // From the last column only the first clipboard cell is taken, and the other two are dropped
    // without a message.
    grid->setCurrentCell(9, SnmpWriteCol::Mnemonic);
    QApplication::clipboard()->setText("last\tbeyond\tbeyond");
    p.dialog->pasteBlock();
    QCOMPARE(grid->table().cell(9, SnmpWriteCol::Mnemonic), QStringLiteral("last"));

    // The row clipboard of Copy Row stays apart.
    p.dialog->Btn_CopyRowClick();
    // The row clipboard holds every column except the row number, and the system clipboard still
    // has the last block text.
    QCOMPARE(p.shell.RowClipboard.size(), SnmpWriteCol::Count - 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("last\tbeyond\tbeyond"));
}

void TestGridEditing::pasteRefusesWhatTypingRefuses_data()
{
    QTest::addColumn<bool>("inWrite");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("cell");    // the cell after the paste
    QTest::addColumn<QString>("warning"); // after "1 cells were not pasted. First: row 4, column
                                          // <header>"; empty: pasted

    const QString fifteen = QStringLiteral("abcdefghijklmno");
    using namespace SnmpReadCol;
    namespace W = SnmpWriteCol;
    // Exactly fifteen characters are accepted in full.
    QTest::newRow("read community of 15") << false << int(Community_Name) << fifteen << fifteen
                                          << QString();
    // Sixteen characters are refused whole, not cut. The empty cell of row 4 stays empty.
    QTest::newRow("read community of 16")
        << false << int(Community_Name) << fifteen + "p" << QString()
        << " takes at most 15 characters, value \"" + fifteen + "p\"";
    QTest::newRow("read description of 22")
        << false << int(Description) << fifteen + "pqrstuv" << QString()
        << " takes at most 15 characters, value \"" + fifteen + "pqrstuv\"";
    QTest::newRow("write community of 19")
        << true << int(W::Community_Name) << fifteen + "pqrs" << QString()
        << " takes at most 15 characters, value \"" + fifteen + "pqrs\"";
    QTest::newRow("write description of 15") << true << int(W::Description) << fifteen
                                             << fifteen << QString();
    // The mnemonic column has no length limit, so thirty characters are accepted.
    QTest::newRow("mnemonic has no limit") << true << int(W::Mnemonic) << fifteen + fifteen
                                           << fifteen + fifteen << QString();
    // A refused value holding a line break is shown on one line.
    QTest::newRow("refused value with a line break")
        << false << int(Type) << "\"Int\r\neger\"" << QString()
        << QString::fromUtf8(", value \"Int\u21B5eger\"");
}

// Typing stops at a column's limit; a paste takes the same limit, so that a
// name the device would cut short never reaches the grid unnoticed.
void TestGridEditing::pasteRefusesWhatTypingRefuses()
{
    QFETCH(bool, inWrite);
    QFETCH(int, column);
    QFETCH(QString, clipboard);
    QFETCH(QString, cell);
    QFETCH(QString, warning);

    Snmp p;
    p.open();
    GridView *grid = inWrite ? p.write() : p.read();
    // The page is switched as well as the grid chosen, because pasteBlock acts on the active page.
    p.dialog->PageControl1->setCurrentWidget(inWrite ? p.dialog->TS_SNMP_Write
                                                     : p.dialog->TS_SNMP_Read);
    QApplication::clipboard()->setText(clipboard);
    // Row 4 of every list starts empty, so a refused paste leaves an empty cell.
    grid->setCurrentCell(4, column);
    p.dialog->pasteBlock();
    QCOMPARE(grid->table().cell(4, column), cell);
    // An empty expected warning means the paste raises no prompt at all.
    if (warning.isEmpty()) {
        QCOMPARE(p.prompts.log(), QStringList());
        return;
    }
    // The full message is the common prefix, the header of the column taken from table row 0, and
    // the row's tail.
    QCOMPARE(p.prompts.log(),
             QStringList{"warning: 1 cells were not pasted. First: row 4, column "
                         + grid->table().cell(0, column) + warning});
}

void TestGridEditing::fillDownCopiesTheTopCell()
{
    Snmp p;
    p.open();
    GridView *grid = p.read();
    setGridRow(grid, 1, snmpReadRow("level"));
    // The selection covers columns Community_Name through On_Timer on rows 1 to 4. The Time column
    // lies outside it.
    selectBlock(grid, 1, SnmpReadCol::Community_Name, 4, SnmpReadCol::On_Timer);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
    for (int r = 2; r <= 4; ++r)
        QCOMPARE(gridRow(grid, r).mid(1, 5), gridRow(grid, 1).mid(1, 5));
    QCOMPARE(grid->table().cell(5, SnmpReadCol::Community_Name), QString());
    // Row 5 lies below the selection, and Time lies to the right of it, so neither is filled.
    QCOMPARE(grid->table().cell(2, SnmpReadCol::Time), QString());
    QCOMPARE(p.dialog->undoStack()->count(), 1);
}

// Ctrl+F opens the find bar; Enter and Shift+Enter walk the matching cells
// of both pages in order, without regard to case; Escape closes the bar only.
void TestGridEditing::findAcrossBothPages()
{
    Snmp p;
    p.open();
    // Only the descriptions hold the term.
    const auto row = [](const QString &description) {
        // The last cell of snmpReadRow contains "Tank", and it is replaced so that only the
        // descriptions can match.
        QStringList cells = snmpReadRow(description);
        cells.last() = QStringLiteral("mnemonic");
        return cells;
    };
    // Matches lie at read row 2, write row 3 and read row 5. Entering them out of page order shows
    // that the search order is by page, not by entry.
    setGridRow(p.read(), 2, row("Tank level"));
    setGridRow(p.write(), 3, {"Y", "Harbor", "Int", "10", "0", "16", "tank valve", "None", ""});
    setGridRow(p.read(), 5, row("TANK"));
    // The search starts from read row 1, before the first match.
    p.read()->setCurrentCell(1, 1);
    p.read()->setFocus();
    QVERIFY(!p.dialog->P_Find->isVisible());
    QTest::keyClick(p.read(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(p.dialog->P_Find->isVisible());
    QCOMPARE(QApplication::focusWidget(), p.dialog->E_Find);
    // Mixed case is typed to show that matching ignores case.
    QTest::keyClicks(p.dialog->E_Find, "tAnK");

    // Reports the active page's grid and its current cell as "page row column".
    const auto at = [&p] {
        GridView *g = p.dialog->activeGrid();
        return QStringLiteral("%1 %2 %3")
            .arg(g == p.read() ? "read" : "write")
            .arg(g->currentRow())
            .arg(g->currentColumn());
    };
    // Enter walks the read page top down, then the write page, then wraps back to read row 2.
    // Shift+Enter from there wraps backwards to write row 3.
    QTest::keyClick(p.dialog->E_Find, Qt::Key_Return);
    QCOMPARE(at(), QStringLiteral("read 2 %1").arg(SnmpReadCol::Description));
    QTest::keyClick(p.dialog->E_Find, Qt::Key_Return);
    QCOMPARE(at(), QStringLiteral("read 5 %1").arg(SnmpReadCol::Description));
    QTest::keyClick(p.dialog->E_Find, Qt::Key_Return);
    QCOMPARE(at(), QStringLiteral("write 3 %1").arg(SnmpWriteCol::Description));
    QTest::keyClick(p.dialog->E_Find, Qt::Key_Return); // round again
    QCOMPARE(at(), QStringLiteral("read 2 %1").arg(SnmpReadCol::Description));
    QTest::keyClick(p.dialog->E_Find, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(at(), QStringLiteral("write 3 %1").arg(SnmpWriteCol::Description));
    // The result label stays empty while matches are found.
    QCOMPARE(p.dialog->L_FindResult->text(), QString());

    p.dialog->E_Find->setText("no such text");
    // With no match, findNext returns false, sets "Not found" and leaves the current cell where it
    // was.
    QVERIFY(!p.dialog->findNext(false));
    QCOMPARE(p.dialog->L_FindResult->text(), QStringLiteral("Not found"));
    // Pending events are processed so that the label is painted before the screenshot.
    QCoreApplication::processEvents();
    saveEditorShot(p.dialog.get(), QStringLiteral("access_list_find_bar"));
    QCOMPARE(at(), QStringLiteral("write 3 %1").arg(SnmpWriteCol::Description));

    // Escape hides only the find bar; the dialog stays open.
    QTest::keyClick(p.dialog->E_Find, Qt::Key_Escape);
    QVERIFY(!p.dialog->P_Find->isVisible());
    QVERIFY(p.dialog->isVisible());
}

// QTEST_MAIN supplies main(), which creates the QApplication the widget tests need.
QTEST_MAIN(TestGridEditing)
#include "tst_gridediting.moc"
