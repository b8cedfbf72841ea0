// The S7comm access-list editor as a user meets it: it opens with the
// configuration's lists, refuses OK with the first fault's message and puts
// the focus on that cell, writes the document only when every enabled row
// passes, never opens over a document it cannot read whole, and its row
// buttons, Enter key, hints and texts. The rules themselves are covered by the
// domain tests; here they are seen through the dialog.

#include "AccessEditors.h"
#include "DialogChecks.h"
#include "S7Editor.h"

#include "app/Dialogs.h"
#include "grid/AccessListSchema.h"
#include "grid/GridView.h"
#include "s7/S7Document.h"
#include "s7/US7_Protocol_Set_Access.h"

#include <QAccessible>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/s7/") + name;
}

// An enabled row that passes every rule.
QStringList validRow(AccessList list, const QString &address = QStringLiteral("192.168.1.125"),
                     const QString &port = QStringLiteral("102"))
{
    QStringList cells = {"Y", address, port, "S7300", "0", "2", "Int", "DB", "10",
                         "Inputs (I)", "4", "0", "1000"};
    if (list == AccessList::S7Write)
        cells << "Y" << "";
    cells << "0" << "0" << "" << "" << "mnemonic";
    return cells;
}

// A read list of n rows, each on its own PLC connection (port 100 + i).
QByteArray readListDocument(int n)
{
    QByteArray rows;
    for (int i = 0; i < n; ++i)
        rows += QStringLiteral(
                    "<row Enable=\"Y\" PLC_Address=\"10.0.0.1\" PLC_Port=\"%1\" PLC_Type=\"S7300\" "
                    "Rack=\"0\" Slot=\"2\" Data_Type=\"Int\" Data_Identifier=\"DB\" "
                    "DB_Number=\"1\" PLC_Area=\"Inputs (I)\" PLC_Add=\"0\" PLC_Bit=\"0\" "
                    "PollTime=\"100\" Position=\"0\" Bit=\"0\" Swap=\"\" SwapWord=\"\" "
                    "Mnemonic=\"\"/>")
                    .arg(100 + i)
                    .toLatin1();
    return "<S7_Protocol><S7_Protocol_Read>" + rows
           + "</S7_Protocol_Read><S7_Protocol_Write/></S7_Protocol>";
}

} // namespace

class TestS7Dialog : public QObject
{
    Q_OBJECT

private:
    struct Program : S7EditorProgram
    {
        QByteArray document() const { return readFileBytes(shell.S7ProtocolFile); }
    };

private slots:
    void opensWithTheDocument();
    void refusedFaults_data();
    void refusedFaults();
    void okWritesTheListsWhenAllPass();
    void cancelAndCloseWriteNothing();
    void unreadableDocumentDoesNotOpen_data();
    void unreadableDocumentDoesNotOpen();
    void failedWriteKeepsTheDialogOpen();
    void deleteAndInsertRow();
    void copyAndPasteRow();
    void enterNeverConfirms_data();
    void enterNeverConfirms();
    void rowHeaderClickSelectsTheRow();
    void hintsAndTextsFollowTheLanguage();
    void controlsNamedForScreenReaders();
    void openedFromTheMainWindow();
};

void TestS7Dialog::opensWithTheDocument()
{
    Program p;
    writeFileBytes(p.shell.S7ProtocolFile, readFileBytes(fixture("written_lists.xml")));
    p.open();
    QCOMPARE(p.dialog->windowTitle(), QStringLiteral("S7comm Access"));
    QCOMPARE(p.dialog->L_SW_Code->text(), QStringLiteral("RI40913"));
    QCOMPARE(p.dialog->PageControl1->currentWidget(), p.dialog->TS_S7_Read);
    QCOMPARE(gridRow(p.read(), 1).mid(0, 3),
             (QStringList{"Y", " 192.168.1.125 ", "102"}));
    QCOMPARE(p.read()->table().cell(1, S7Col::Read::Mnemonic),
             QStringLiteral("Temp <a & \"b\""));
    QCOMPARE(p.write()->table().cell(1, S7Col::Write::Position), QStringLiteral("1499"));
    // The rows after the list: row number, Enable "Y", the rest empty.
    QCOMPARE(gridRow(p.read(), 3), QStringList{"Y"} + QStringList(17, QString()));
    QCOMPARE(rowNumbers(p.write(), 3), (QStringList{"1", "2", "3"}));
    QCOMPARE(p.read()->table().cell(512, 0), QStringLiteral("512"));
    QCOMPARE(p.read()->currentRow(), 1);
    QCOMPARE(p.read()->currentColumn(), 1);

    // Edits made and cancelled are gone at the next opening, and the read
    // page is active again.
    setGridRow(p.read(), 1, validRow(AccessList::S7Read, "1.1.1.1"));
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_S7_Write);
    p.dialog->Btn_Cancel->click();
    p.open();
    QCOMPARE(p.read()->table().cell(1, S7Col::PlcAddress), QStringLiteral(" 192.168.1.125 "));
    QCOMPARE(p.dialog->PageControl1->currentWidget(), p.dialog->TS_S7_Read);

    // A realistic list for the picture: a dozen rows, an open drop-down and
    // a header hint.
    for (int r = 1; r <= 12; ++r)
        setGridRow(p.read(), r,
                   validRow(AccessList::S7Read, QStringLiteral("192.168.1.%1").arg(10 + r)));
    p.read()->fitColumns();
    p.read()->setCurrentCell(4, S7Col::DataType);
    p.read()->edit(p.read()->currentIndex());
    if (auto *box = qobject_cast<QComboBox *>(p.read()->indexWidget(p.read()->currentIndex())))
        box->showPopup();
    QHeaderView *header = p.read()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(S7Col::PlcPort) + 10, 5);
    QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(header->viewport(), &help);
    saveEditorShot(p.dialog.get(), QStringLiteral("s7_access"));
}

void TestS7Dialog::refusedFaults_data()
{
    QTest::addColumn<bool>("writeList"); // the faulty row is in the write list
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("focusColumn");
    QTest::addColumn<QString>("message");

    QTest::newRow("read port")
        << false << 3 << int(S7Col::PlcPort) << "65536" << int(S7Col::PlcPort)
        << "Error row 3!! [S7comm Read] PLC Port must be between 0 and 65535";
    QTest::newRow("write poll time") << true << 2 << int(S7Col::PollTime) << "abc"
                                     << int(S7Col::PollTime)
                                     << "Error row 2!! [S7comm Write] Poll Time must be between "
                                        "0 and 100000000";
    // The limit follows the message without a separator.
    QTest::newRow("read position 1500")
        << false << 1 << int(S7Col::Read::Position) << "1500" << int(S7Col::Read::Position)
        << "Error row 1!! [S7comm Read] Position must be between 0 and 1499";
    QTest::newRow("write start bit") << true << 3 << int(S7Col::Write::StartBit) << " "
                                     << int(S7Col::Write::StartBit)
                                     << "Error row 3!! [S7comm Write] Start Bit cannot be empty";
    // Ten read rows use ten connections; an eleventh in the write list is
    // refused there, on its address.
    QTest::newRow("11th connection in the write list")
        << true << 2 << int(S7Col::PlcPort) << "111" << int(S7Col::PlcAddress)
        << "Error row 2!! [S7comm Write] Device support 10 connection";
}

void TestS7Dialog::refusedFaults()
{
    QFETCH(bool, writeList);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(int, focusColumn);
    QFETCH(QString, message);

    Program p;
    writeFileBytes(p.shell.S7ProtocolFile, readListDocument(10));
    p.open();
    for (int r = 1; r <= 3; ++r)
        setGridRow(p.write(), r, validRow(AccessList::S7Write, "10.0.0.1", "100"));
    GridView *grid = writeList ? p.write() : p.read();
    grid->gridModel()->modify([&](GridTable &t) { t.setCell(row, column, value); });
    // The user is on the other page, somewhere else.
    p.dialog->PageControl1->setCurrentWidget(writeList ? p.dialog->TS_S7_Read
                                                       : p.dialog->TS_S7_Write);
    const QByteArray before = p.document();

    p.dialog->Btn_OK->click();
    QCOMPARE(p.prompts.log(), QStringList{"error: " + message});
    QVERIFY(p.dialog->isVisible());
    QCOMPARE(p.document(), before);
    // After the message the faulty cell is current, in view and focused.
    QCOMPARE(p.dialog->activeGrid(), grid);
    QCOMPARE(grid->currentRow(), row);
    QCOMPARE(grid->currentColumn(), focusColumn);
    QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
    QVERIFY(grid->hasFocus());

    // Mended, the same lists are written.
    grid->gridModel()->modify([&](GridTable &t) {
        t.setCell(row, column,
                  (writeList ? validRow(AccessList::S7Write, "10.0.0.1", "100")
                             : validRow(AccessList::S7Read, "10.0.0.1", "100"))
                      .at(column - 1));
    });
    p.prompts.clear();
    p.dialog->Btn_OK->click();
    QCOMPARE(p.prompts.log(), QStringList());
    QCOMPARE(p.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(p.document(), s7ProtocolBytes(p.read()->table(), p.write()->table()));
}

void TestS7Dialog::okWritesTheListsWhenAllPass()
{
    Program p;
    p.open();
    setGridRow(p.read(), 1, validRow(AccessList::S7Read));
    // Disabled rows are neither checked nor refused, and are written whole.
    QStringList draft = QStringList{"N", "not an address"} + QStringList(15, QString())
                        + QStringList{"draft"};
    setGridRow(p.read(), 2, draft);
    // Row 3 has no address: the list ends there, so row 4 would be lost on
    // saving. OK refuses, names both rows, puts the cursor on row 3 and writes
    // nothing.
    QStringList lost = validRow(AccessList::S7Read);
    lost[S7Col::PlcPort - 1] = QStringLiteral("99999");
    setGridRow(p.read(), 4, lost);
    setGridRow(p.write(), 1, validRow(AccessList::S7Write, "10.0.0.2"));

    p.dialog->Btn_OK->click();
    QCOMPARE(p.prompts.log(),
             QStringList({"error: Row 3 has no PLC Address: row 4 after it would not be saved. "
                          "Fill or delete row 3."}));
    QVERIFY(p.dialog->isVisible());
    QCOMPARE(p.dialog->activeGrid(), p.read());
    QCOMPARE(p.read()->currentRow(), 3);
    QCOMPARE(p.read()->currentColumn(), S7Col::PlcAddress);
    QVERIFY(!QFile::exists(p.shell.S7ProtocolFile));

    // Deleted, row 4 is gone; the lists pass.
    setGridRow(p.read(), 4, QStringList(lost.size(), QString()));
    p.prompts.clear();
    p.dialog->Btn_OK->click();
    QCOMPARE(p.prompts.log(), QStringList());
    QCOMPARE(p.dialog->result(), int(QDialog::Accepted));
    QVERIFY(!p.dialog->isVisible());

    GridTable read = makeAccessGrid(AccessList::S7Read, p.shell.TextTable);
    GridTable write = makeAccessGrid(AccessList::S7Write, p.shell.TextTable);
    readS7ProtocolFile(p.shell.S7ProtocolFile, read, write);
    QCOMPARE(gridRow(p.read(), 1), validRow(AccessList::S7Read));
    for (int c = 1; c < read.columnCount(); ++c) {
        QCOMPARE(read.cell(1, c), validRow(AccessList::S7Read).at(c - 1));
        QCOMPARE(read.cell(2, c), draft.at(c - 1));
        QCOMPARE(read.cell(4, c), c == 1 ? QStringLiteral("Y") : QString());
    }
    QCOMPARE(write.cell(1, S7Col::PlcAddress), QStringLiteral("10.0.0.2"));

    // Reopened and confirmed untouched, the document is written again byte
    // for byte.
    const QByteArray first = p.document();
    p.open();
    p.dialog->Btn_OK->click();
    QCOMPARE(p.document(), first);
}

void TestS7Dialog::cancelAndCloseWriteNothing()
{
    Program p;
    writeFileBytes(p.shell.S7ProtocolFile, readFileBytes(fixture("written_lists.xml")));
    const QByteArray before = p.document();
    for (const bool closeBox : {false, true}) {
        p.open();
        setGridRow(p.read(), 1, validRow(AccessList::S7Read, "10.9.9.9"));
        p.read()->gridModel()->deleteRow(2);
        // The edits are dropped only when the user says so.
        p.prompts.unsavedAnswers.enqueue(Prompts::UnsavedAnswer::Discard);
        if (closeBox)
            p.dialog->close();
        else
            p.dialog->Btn_Cancel->click();
        QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::Unsaved).size(), 1);
        QCOMPARE(p.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(p.document(), before);
        p.prompts.clear();
    }

    // Without a document, Cancel creates none.
    QFile::remove(p.shell.S7ProtocolFile);
    p.open();
    p.dialog->Btn_Cancel->click();
    QVERIFY(!QFile::exists(p.shell.S7ProtocolFile));
    QCOMPARE(p.prompts.log(), QStringList());
}

void TestS7Dialog::unreadableDocumentDoesNotOpen_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not well-formed") << readFileBytes(fixture("not_well_formed.xml"))
                                     << "S7_Protocol.xml";
    QTest::newRow("required attribute missing")
        << readFileBytes(fixture("missing_attribute.xml")) << "has no attribute";
    QTest::newRow("write list missing") << readFileBytes(fixture("missing_write_list.xml"))
                                        << "S7_Protocol_Write is missing";
    QTest::newRow("513 read rows") << readListDocument(513) << "at most 512 rows";
    // Saving would drop the element without a word.
    QTest::newRow("an element that is not a row")
        << QByteArray("<S7_Protocol><S7_Protocol_Read/>\n<S7_Protocol_Write><item/>"
                      "</S7_Protocol_Write></S7_Protocol>")
        << "line 2: the list S7_Protocol_Write holds an element <item> that is not a row";
}

// OK must never replace a document with the part of it that could be read.
void TestS7Dialog::unreadableDocumentDoesNotOpen()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    Program p;
    writeFileBytes(p.shell.S7ProtocolFile, document);

    QCOMPARE(p.dialog->exec(), int(QDialog::Rejected));
    QVERIFY(!p.dialog->isVisible());
    QCOMPARE(p.prompts.calls.size(), 1);
    QCOMPARE(p.prompts.calls.at(0).kind, ScriptedPrompts::Kind::Error);
    QVERIFY2(p.prompts.calls.at(0).text.contains(reason), qPrintable(p.prompts.calls.at(0).text));
    QCOMPARE(p.document(), document);
}

void TestS7Dialog::failedWriteKeepsTheDialogOpen()
{
    Program p;
    p.open();
    setGridRow(p.read(), 1, validRow(AccessList::S7Read));
    // The configuration folder is gone: the document cannot be written.
    QVERIFY(QDir(p.shell.ProjectDir).removeRecursively());
    p.dialog->Btn_OK->click();
    QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::Error).size(), 1);
    QVERIFY(p.prompts.calls.at(0).text.contains(QLatin1String("S7_Protocol.xml")));
    QVERIFY(p.dialog->isVisible());
    QCOMPARE(gridRow(p.read(), 1), validRow(AccessList::S7Read));
}

void TestS7Dialog::deleteAndInsertRow()
{
    Program p;
    p.open();
    for (int r = 1; r <= 3; ++r)
        setGridRow(p.write(), r, validRow(AccessList::S7Write, QStringLiteral("10.0.0.%1").arg(r)));
    setGridRow(p.write(), 512, validRow(AccessList::S7Write, "10.0.0.99"));
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_S7_Write);
    p.write()->setCurrentCell(2, S7Col::PlcPort);

    // No keeps the row.
    p.prompts.confirmAnswers << false;
    p.dialog->Btn_DelRow->click();
    QCOMPARE(p.prompts.log(), QStringList{"confirm: Are you sure to delete the Row number 2"});
    QCOMPARE(p.write()->table().cell(2, S7Col::PlcAddress), QStringLiteral("10.0.0.2"));

    // Yes moves the rows below up; the last row becomes empty, Enable too.
    p.prompts.confirmAnswers << true;
    p.dialog->Btn_DelRow->click();
    QCOMPARE(p.write()->table().cell(2, S7Col::PlcAddress), QStringLiteral("10.0.0.3"));
    QCOMPARE(p.write()->table().cell(511, S7Col::PlcAddress), QStringLiteral("10.0.0.99"));
    QCOMPARE(gridRow(p.write(), 512), QStringList(20, QString()));
    QCOMPARE(rowNumbers(p.write(), 3), (QStringList{"1", "2", "3"}));
    // The read grid is untouched.
    QCOMPARE(gridRow(p.read(), 1), QStringList{"Y"} + QStringList(17, QString()));

    // Insert at the current row: it becomes empty with Enable "Y".
    p.prompts.clear();
    p.write()->setCurrentCell(1, S7Col::Write::Mnemonic);
    p.dialog->Btn_InsRow->click();
    QCOMPARE(p.prompts.log(), QStringList());
    QCOMPARE(gridRow(p.write(), 1), QStringList{"Y"} + QStringList(19, QString()));
    QCOMPARE(p.write()->table().cell(2, S7Col::PlcAddress), QStringLiteral("10.0.0.1"));
    QCOMPARE(p.write()->table().cell(3, S7Col::PlcAddress), QStringLiteral("10.0.0.3"));
    QCOMPARE(p.write()->table().cell(512, S7Col::PlcAddress), QStringLiteral("10.0.0.99"));
}

void TestS7Dialog::copyAndPasteRow()
{
    Program p;
    p.open();
    const QStringList row = validRow(AccessList::S7Read, "10.1.1.1");
    setGridRow(p.read(), 1, row);
    setGridRow(p.read(), 2, validRow(AccessList::S7Read, "10.2.2.2"));

    // Paste before any copy in this dialog.
    p.shell.RowClipboard = QStringList(18, QStringLiteral("x"));
    p.read()->setCurrentCell(3, 1);
    p.dialog->Btn_PasteRow->click();
    QCOMPARE(p.prompts.log(),
             QStringList{"error: Error!!! Copy a valid row before Paste it"});

    // Copy on the read page fills the shared clipboard; paste into an empty
    // row asks nothing.
    p.prompts.clear();
    p.read()->setCurrentCell(1, S7Col::PlcType);
    p.dialog->Btn_CopyRowClick();
    QCOMPARE(p.shell.RowClipboard, row);
    QVERIFY(p.dialog->Do_Copy_In_Read);
    QVERIFY(!p.dialog->Do_Copy_In_Write);
    p.read()->setCurrentCell(5, S7Col::PlcType);
    p.dialog->Btn_PasteRow->click();
    QCOMPARE(p.prompts.log(), QStringList());
    QCOMPARE(gridRow(p.read(), 5), row);

    // Over a used row it asks first.
    p.read()->setCurrentCell(2, 1);
    p.dialog->Btn_PasteRow->click();
    QCOMPARE(p.prompts.log(),
             QStringList{"confirm: Row Already used. Do you want to overwrite the values?"});
    QCOMPARE(p.read()->table().cell(2, S7Col::PlcAddress), QStringLiteral("10.2.2.2"));
    p.prompts.confirmAnswers << true;
    p.dialog->Btn_PasteRow->click();
    QCOMPARE(gridRow(p.read(), 2), row);

    // The write page did not copy: its paste is refused.
    p.prompts.clear();
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_S7_Write);
    p.dialog->Btn_PasteRow->click();
    QCOMPARE(p.prompts.log(),
             QStringList{"error: Error!!! Copy a valid row before Paste it"});
    QCOMPARE(gridRow(p.write(), 1), QStringList{"Y"} + QStringList(19, QString()));

    // Copying on the write page clears the read page's right to paste.
    p.prompts.clear();
    p.dialog->Btn_CopyRow->click();
    QVERIFY(p.dialog->Do_Copy_In_Write);
    QVERIFY(!p.dialog->Do_Copy_In_Read);
    QCOMPARE(p.shell.RowClipboard.size(), 20);

    // Every opening forgets which grid copied.
    p.dialog->Btn_Cancel->click();
    p.open();
    QVERIFY(!p.dialog->Do_Copy_In_Read);
    QVERIFY(!p.dialog->Do_Copy_In_Write);
}

void TestS7Dialog::enterNeverConfirms_data()
{
    QTest::addColumn<bool>("jump");
    QTest::addColumn<int>("toColumn");
    QTest::newRow("jump option off") << false << int(S7Col::PlcPort);
    QTest::newRow("jump option on") << true << int(S7Col::PlcType);
}

// Enter belongs to the grid: it never presses OK, so it can neither write
// the document nor close the dialog.
void TestS7Dialog::enterNeverConfirms()
{
    QFETCH(bool, jump);
    QFETCH(int, toColumn);
    Program p;
    p.shell.EnableJumpFieldTables = jump;
    p.open();
    setGridRow(p.read(), 1, validRow(AccessList::S7Read));
    p.read()->setFocus();
    p.read()->setCurrentCell(1, S7Col::PlcPort);
    QTest::keyClick(p.read(), Qt::Key_Return);
    QCOMPARE(p.read()->currentColumn(), toColumn);
    // Also from an open editor.
    p.read()->edit(p.read()->currentIndex());
    QWidget *editor = p.read()->indexWidget(p.read()->currentIndex());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(p.dialog->isVisible());
    QCOMPARE(p.dialog->result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(p.shell.S7ProtocolFile));
    QCOMPARE(p.prompts.log(), QStringList());
}

void TestS7Dialog::rowHeaderClickSelectsTheRow()
{
    Program p;
    p.open();
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_S7_Write);
    QHeaderView *rows = p.write()->verticalHeader();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      QPoint(rows->width() / 2,
                             rows->sectionViewportPosition(2) + rows->sectionSize(2) / 2));
    QVERIFY(p.write()->selectionModel()->isRowSelected(2));
    QCOMPARE(p.write()->currentRow(), 3);
    // The row buttons then act on that row.
    p.prompts.confirmAnswers << false;
    p.dialog->Btn_DelRow->click();
    QCOMPARE(p.prompts.log(), QStringList{"confirm: Are you sure to delete the Row number 3"});
}

void TestS7Dialog::hintsAndTextsFollowTheLanguage()
{
    Program p;
    p.open();
    QCOMPARE(p.dialog->GridHint(p.write(), 0, 20),
             QStringLiteral("Insert the Description of S7comm Rule"));
    QCOMPARE(p.dialog->GridHint(p.write(), 0, 14),
             QStringLiteral("Enable or Disable the Possibility to Send the Write S7 Request "
                            "when Data Change"));
    QCOMPARE(p.dialog->Hint_S7_Set_Access_Write.size(), 20);
    QCOMPARE(p.dialog->Hint_S7_Set_Access_Read.size(), 18);
    // The N column and the data cells have none.
    QCOMPARE(p.dialog->GridHint(p.write(), 0, 0), QString());
    QCOMPARE(p.dialog->GridHint(p.write(), 3, 5), QString());

    p.shell.TextTable.set(1200, QStringLiteral("S7comm Zugriff"));
    p.shell.TextTable.set(1219, QStringLiteral("SPS-Port"));
    p.shell.TextTable.set(1246, QStringLiteral("Port der SPS eingeben"));
    p.shell.TextTable.set(1215, QStringLiteral("S7comm Schreiben"));
    p.shell.TextTable.set(1206, QStringLiteral("Zeile kopieren"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(p.dialog.get(), &change);
    QCOMPARE(p.dialog->windowTitle(), QStringLiteral("S7comm Zugriff"));
    QCOMPARE(p.read()->model()->headerData(S7Col::PlcPort, Qt::Horizontal).toString(),
             QStringLiteral("SPS-Port"));
    QCOMPARE(p.dialog->GridHint(p.read(), 0, S7Col::PlcPort),
             QStringLiteral("Port der SPS eingeben"));
    QCOMPARE(p.dialog->PageControl1->tabText(1), QStringLiteral("S7comm Schreiben"));
    QCOMPARE(p.dialog->Btn_CopyRow->text(), QStringLiteral("Zeile kopieren"));
    // The header is wide enough for its new text.
    QVERIFY(p.read()->columnWidth(S7Col::PlcPort)
            >= p.read()->horizontalHeader()->fontMetrics().horizontalAdvance("SPS-Port"));
    // The lists are untouched by the change.
    QCOMPARE(p.read()->table().cell(7, 0), QStringLiteral("7"));
}

void TestS7Dialog::controlsNamedForScreenReaders()
{
    Program p;
    p.open();
    const auto name = [](QWidget *w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    QCOMPARE(name(p.dialog->Btn_PasteRow), QStringLiteral("Paste Row"));
    QCOMPARE(name(p.dialog->Btn_OK), QStringLiteral("OK"));
    QCOMPARE(name(p.read()), QStringLiteral("S7comm Read"));
    QCOMPARE(name(p.write()), QStringLiteral("S7comm Write"));
    // Tab leaves the grid for the next control.
    QVERIFY(!p.read()->tabKeyNavigation());
    for (QPushButton *b : p.dialog->findChildren<QPushButton *>()) {
        QVERIFY2(b->focusPolicy() & Qt::TabFocus, qPrintable(b->objectName()));
        QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    }
    QCOMPARE(cutControls(p.dialog.get()), QStringList());
}

void TestS7Dialog::openedFromTheMainWindow()
{
    EditorProgram base; // an executable folder for the whole program
    Dialogs dialogs(base.shell, base.dir.path());
    ProjectStore::activate(base.shell, QStringLiteral("plant"));
    writeFileBytes(base.shell.S7ProtocolFile, readFileBytes(fixture("written_lists.xml")));

    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        seen = modal == &dialogs.FS7_Protocol_Set_Access;
        QCOMPARE(dialogs.FS7_Protocol_Set_Access.ACG_S7_Write->table().cell(
                     1, S7Col::Write::Position),
                 QStringLiteral("1499"));
        dialogs.FS7_Protocol_Set_Access.Btn_Cancel->click();
    });
    dialogs.FBrevanteFirmWare.Btn_S7_Protocol_Access->click();
    QVERIFY(seen);

    // Over a document it cannot read, the step shows why and opens nothing.
    writeFileBytes(base.shell.S7ProtocolFile, readFileBytes(fixture("not_well_formed.xml")));
    base.prompts.clear();
    dialogs.FBrevanteFirmWare.Btn_S7_Protocol_Access->click();
    QCOMPARE(base.prompts.texts(ScriptedPrompts::Kind::Error).size(), 1);
    QVERIFY(!dialogs.FS7_Protocol_Set_Access.isVisible());
}

QTEST_MAIN(TestS7Dialog)
#include "tst_s7dialog.moc"
