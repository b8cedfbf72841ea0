// The SNMP access-list editor as a user meets it: it opens with the
// configuration's lists and numbers the enabled rows, renumbers them when an
// Enable box is clicked, refuses OK with the first fault's message and puts
// the focus on that cell, writes the document only when every enabled row
// passes, never opens over a document it cannot read whole, and shares the
// row clipboard with the S7comm editor. The rules themselves are covered by
// the domain tests; here they are seen through the dialog.

#include "AccessEditors.h"

#include "app/Dialogs.h"
#include "grid/AccessListSchema.h"
#include "grid/GridView.h"
#include "s7/US7_Protocol_Set_Access.h"
#include "snmp/SnmpAccessList.h"
#include "snmp/USNMP_Trap_Access.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/snmp/") + name;
}

// Enabled rows that pass every rule.
QStringList readRow(const QString &description)
{
    return {"Y", "Harbor", "Int", "N", "N", "Y", "5000", "0", "0", "16", description,
            "192.168.2.10", "None", "tank level"};
}

QStringList writeRow(const QString &description)
{
    return {"Y", "Meadows", "String", "100", "0", "8", description, "Float", ""};
}

QByteArray readListDocument(int n)
{
    QByteArray rows;
    for (int i = 0; i < n; ++i)
        rows += "<row Community_Name=\"Harbor\" Type=\"Int\"/>";
    return "<SNMP_Trap><SNMP_Trap_Read>" + rows
           + "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>";
}

} // namespace

class TestSnmpDialog : public QObject
{
    Q_OBJECT

private:
    struct Program : EditorProgram
    {
        std::unique_ptr<TFSNMP_Trap_Access> dialog;

        Program() { dialog = std::make_unique<TFSNMP_Trap_Access>(shell); }

        void open()
        {
            QVERIFY(dialog->FormShow());
            dialog->show();
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        }
        GridView *read() const { return dialog->ACG_SNMP_Read; }
        GridView *write() const { return dialog->ACG_SNMP_Write; }
        QByteArray document() const { return readFileBytes(shell.SnmpTrapFile); }
    };

    // Clicks the check box of a cell as a user does.
    static void clickCheckBox(GridView *grid, int row, int column)
    {
        const QModelIndex index = grid->gridModel()->cellIndex(row, column);
        grid->scrollTo(index);
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.rect = grid->visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                        &option, grid);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
    }

private slots:
    void opensWithTheDocument();
    void enableClickRenumbers();
    void refusedFaults_data();
    void refusedFaults();
    void okWritesTheListsWhenAllPass();
    void cancelWritesNothing();
    void unreadableDocumentDoesNotOpen_data();
    void unreadableDocumentDoesNotOpen();
    void rowButtonsAndTheClipboardAcrossDialogs();
    void hintsFollowTheLanguage();
    void openedFromTheMainWindow();
};

void TestSnmpDialog::opensWithTheDocument()
{
    Program p;
    writeFileBytes(p.shell.SnmpTrapFile, readFileBytes(fixture("defaults.xml")));
    p.open();
    QCOMPARE(p.dialog->windowTitle(), QStringLiteral("Set SNMP Trap Access"));
    QCOMPARE(p.dialog->PageControl1->currentWidget(), p.dialog->TS_SNMP_Read);
    // Absent attributes take their defaults; values are shown verbatim.
    QCOMPARE(gridRow(p.read(), 1),
             (QStringList{"Y", " Harbor ", "Int", "N", "N", "N", "", "7", "3", "12", "level",
                          " 10.0.0.1 ", "None", "tank & level"}));
    QCOMPARE(gridRow(p.write(), 1),
             (QStringList{"Y", "Meadows", "String", "", "", "", "", "None", ""}));
    // Column 0 numbers the enabled rows: read row 2 is disabled.
    QCOMPARE(rowNumbers(p.read(), 4), (QStringList{"1", "", "2", "3"}));
    QCOMPARE(p.read()->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("2"));
    QCOMPARE(p.read()->table().cell(256, 0), QStringLiteral("255"));

    // The page last shown stays active at the next opening.
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_SNMP_Write);
    p.dialog->Btn_Cancel->click();
    p.open();
    QCOMPARE(p.dialog->PageControl1->currentWidget(), p.dialog->TS_SNMP_Write);

    // The picture: a dozen rows, the Community Name list open and a header
    // hint.
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_SNMP_Read);
    for (int r = 1; r <= 12; ++r)
        setGridRow(p.read(), r, readRow(QStringLiteral("value%1").arg(r)));
    p.read()->gridModel()->modify([](GridTable &t) { Index_Row_Build(t); });
    p.read()->fitColumns();
    p.read()->setCurrentCell(5, SnmpReadCol::Community_Name);
    p.read()->scrollTo(p.read()->currentIndex());
    p.read()->edit(p.read()->currentIndex());
    if (auto *box = qobject_cast<QComboBox *>(p.read()->indexWidget(p.read()->currentIndex())))
        box->showPopup();
    QHeaderView *header = p.read()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(SnmpReadCol::On_Timer) + 10, 5);
    QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(header->viewport(), &help);
    saveEditorShot(p.dialog.get(), QStringLiteral("snmp_access"));
}

void TestSnmpDialog::enableClickRenumbers()
{
    Program p;
    p.open();
    for (int r = 1; r <= 3; ++r)
        setGridRow(p.read(), r, readRow(QStringLiteral("v%1").arg(r)));

    clickCheckBox(p.read(), 2, SnmpReadCol::Enable);
    QCOMPARE(p.read()->table().cell(2, SnmpReadCol::Enable), QStringLiteral("N"));
    QCOMPARE(rowNumbers(p.read(), 4), (QStringList{"1", "", "2", "3"}));
    QCOMPARE(p.read()->table().cell(256, 0), QStringLiteral("255"));

    // Row operations leave the numbers as they are; a click on another check
    // box too; the next Enable click renumbers.
    p.read()->setCurrentCell(1, 1);
    p.dialog->Btn_InsRow->click();
    QCOMPARE(rowNumbers(p.read(), 4), (QStringList{"1", "", "2", "3"}));
    clickCheckBox(p.read(), 2, SnmpReadCol::On_Change);
    QCOMPARE(rowNumbers(p.read(), 4), (QStringList{"1", "", "2", "3"}));
    clickCheckBox(p.read(), 2, SnmpReadCol::Enable);
    QCOMPARE(p.read()->table().cell(2, SnmpReadCol::Enable), QStringLiteral("N"));
    QCOMPARE(rowNumbers(p.read(), 5), (QStringList{"1", "", "", "2", "3"}));

    // The write grid numbers its own rows.
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_SNMP_Write);
    clickCheckBox(p.write(), 1, SnmpWriteCol::Enable);
    QCOMPARE(rowNumbers(p.write(), 3), (QStringList{"", "1", "2"}));
    QCOMPARE(rowNumbers(p.read(), 2), (QStringList{"1", ""}));
}

void TestSnmpDialog::refusedFaults_data()
{
    QTest::addColumn<bool>("writeList");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("read timer without time")
        << false << 2 << int(SnmpReadCol::Time) << ""
        << "Error row 2!! [SNMP Read] Time must be between 1 and 1000000000 ms";
    QTest::newRow("read IP address") << false << 3 << int(SnmpReadCol::IP_Address) << "1.2.3"
                                     << "Error row 3!! [SNMP Read] IP Address must be a valid "
                                        "TCP IP Address (Ex. 192.168.1.125)";
    QTest::newRow("write string of 17 bytes")
        << true << 1 << int(SnmpWriteCol::NumBits) << "17"
        << "Error row 1!! [SNMP Write] Num Bits/Bytes must be between 1 and 16 bytes";
    QTest::newRow("write description with a capital")
        << true << 2 << int(SnmpWriteCol::Description) << "Valve"
        << "Error row 2!! [SNMP Write] Descrtiption is not correct (allowed characters are "
           "\"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter and "
           "must be lowercase";
    // A write row with a read row's description: the message has no row
    // number; the focus goes to the later of the two.
    QTest::newRow("same description in both lists")
        << true << 2 << int(SnmpWriteCol::Description) << "r1"
        << "Error!! The Descriptions must be all differents";
}

void TestSnmpDialog::refusedFaults()
{
    QFETCH(bool, writeList);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QString, message);

    Program p;
    p.open();
    for (int r = 1; r <= 3; ++r) {
        setGridRow(p.read(), r, readRow(QStringLiteral("r%1").arg(r)));
        setGridRow(p.write(), r, writeRow(QStringLiteral("w%1").arg(r)));
    }
    GridView *grid = writeList ? p.write() : p.read();
    grid->gridModel()->modify([&](GridTable &t) { t.setCell(row, column, value); });
    p.dialog->PageControl1->setCurrentWidget(writeList ? p.dialog->TS_SNMP_Read
                                                       : p.dialog->TS_SNMP_Write);

    p.dialog->Btn_OK->click();
    QCOMPARE(p.prompts.log(), QStringList{"error: " + message});
    QVERIFY(p.dialog->isVisible());
    QVERIFY(!QFile::exists(p.shell.SnmpTrapFile));
    QCOMPARE(p.dialog->activeGrid(), grid);
    QCOMPARE(grid->currentRow(), row);
    QCOMPARE(grid->currentColumn(), column);
    QVERIFY(grid->hasFocus());
}

void TestSnmpDialog::okWritesTheListsWhenAllPass()
{
    Program p;
    p.open();
    setGridRow(p.read(), 1, readRow("level"));
    // A disabled row with a bad community is neither checked nor refused.
    const QStringList draft = {"N", "bad name", "", "", "", "", "", "", "", "", "level", "", "",
                               ""};
    setGridRow(p.read(), 2, draft);
    // The write list ends at its first blank community; a row after it would
    // be lost on saving, so OK refuses and writes nothing.
    setGridRow(p.write(), 1, writeRow("speed"));
    setGridRow(p.write(), 3, writeRow("Bad_Name"));

    p.dialog->Btn_OK->click();
    QCOMPARE(p.prompts.log(),
             QStringList({"error: Row 2 has no Community Name: row 3 after it would not be "
                          "saved. Fill or delete row 2."}));
    QCOMPARE(p.dialog->PageControl1->currentWidget(), p.dialog->TS_SNMP_Write);
    QCOMPARE(p.write()->currentRow(), 2);
    QCOMPARE(p.write()->currentColumn(), SnmpWriteCol::Community_Name);
    QVERIFY(!QFile::exists(p.shell.SnmpTrapFile));

    // Row 3 deleted, the lists pass.
    setGridRow(p.write(), 3, QStringList(writeRow("x").size(), QString()));
    p.prompts.clear();
    p.dialog->Btn_OK->click();
    QCOMPARE(p.prompts.log(), QStringList());
    QCOMPARE(p.dialog->result(), int(QDialog::Accepted));
    const QByteArray written = p.document();
    QCOMPARE(written, snmpTrapDocument(p.read()->table(), p.write()->table()));
    QCOMPARE(written.count("<row "), 3);
    QVERIFY(!written.contains("Bad_Name"));

    // The document round trip through the dialog: reopened, the lists are
    // back, and OK writes the same bytes.
    p.open();
    QCOMPARE(gridRow(p.read(), 2), draft);
    QCOMPARE(gridRow(p.write(), 1), writeRow("speed"));
    QCOMPARE(rowNumbers(p.read(), 3), (QStringList{"1", "", "2"}));
    p.dialog->Btn_OK->click();
    QCOMPARE(p.document(), written);
}

void TestSnmpDialog::cancelWritesNothing()
{
    Program p;
    writeFileBytes(p.shell.SnmpTrapFile, readFileBytes(fixture("defaults.xml")));
    const QByteArray before = p.document();
    p.open();
    setGridRow(p.write(), 1, writeRow("other"));
    p.dialog->Btn_Cancel->click();
    QCOMPARE(p.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(p.document(), before);
}

void TestSnmpDialog::unreadableDocumentDoesNotOpen_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not well-formed") << QByteArray("<SNMP_Trap><SNMP_Trap_Read>")
                                     << "SNMP_Trap.xml";
    QTest::newRow("write list missing")
        << QByteArray("<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>") << "SNMP_Trap_Write";
    QTest::newRow("257 read rows") << readListDocument(257) << "at most 256 rows";
}

void TestSnmpDialog::unreadableDocumentDoesNotOpen()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    Program p;
    writeFileBytes(p.shell.SnmpTrapFile, document);
    QCOMPARE(p.dialog->exec(), int(QDialog::Rejected));
    QVERIFY(!p.dialog->isVisible());
    QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::Error).size(), 1);
    QVERIFY2(p.prompts.calls.at(0).text.contains(reason), qPrintable(p.prompts.calls.at(0).text));
    QCOMPARE(p.document(), document);
}

void TestSnmpDialog::rowButtonsAndTheClipboardAcrossDialogs()
{
    Program p;
    TFS7_Protocol_Set_Access s7(p.shell);
    QVERIFY(s7.FormShow());
    p.open();
    setGridRow(p.read(), 1, readRow("first"));
    setGridRow(p.read(), 2, readRow("second"));

    // A row copied in the S7comm editor is in the shared clipboard, but this
    // dialog's grids did not copy it.
    s7.ACG_S7_Read->setCurrentCell(1, 1);
    s7.Btn_CopyRowClick();
    QCOMPARE(p.shell.RowClipboard.size(), 18);
    p.read()->setCurrentCell(4, 1);
    p.dialog->Btn_PasteRow->click();
    QCOMPARE(p.prompts.log(), QStringList{"error: Error!!! Copy a valid row before Paste it"});

    // Copy on the read page, paste on the read page.
    p.prompts.clear();
    p.read()->setCurrentCell(1, SnmpReadCol::Type);
    p.dialog->Btn_CopyRow->click();
    QCOMPARE(p.shell.RowClipboard, readRow("first"));
    p.read()->setCurrentCell(4, 1);
    p.dialog->Btn_PasteRow->click();
    QCOMPARE(gridRow(p.read(), 4), readRow("first"));
    QCOMPARE(p.prompts.log(), QStringList());

    // Not on the write page.
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_SNMP_Write);
    p.dialog->Btn_PasteRow->click();
    QCOMPARE(p.prompts.log(), QStringList{"error: Error!!! Copy a valid row before Paste it"});
    QCOMPARE(gridRow(p.write(), 1), QStringList{"Y"} + QStringList(8, QString()));

    // The S7comm editor still believes its read grid copied last; the
    // clipboard now holds an SNMP row whose cell count does not fit.
    p.prompts.clear();
    s7.ACG_S7_Read->setCurrentCell(3, 1);
    s7.Btn_PasteRowClick();
    QCOMPARE(p.prompts.log(),
             QStringList{"error: Error in the Copy values!!! Copy a valid row before Paste it"});
    QCOMPARE(gridRow(s7.ACG_S7_Read, 3), QStringList{"Y"} + QStringList(17, QString()));

    // Delete asks with the row number; Yes removes it.
    p.prompts.clear();
    p.dialog->PageControl1->setCurrentWidget(p.dialog->TS_SNMP_Read);
    p.read()->setCurrentCell(1, 3);
    p.prompts.confirmAnswers << true;
    p.dialog->Btn_DelRow->click();
    QCOMPARE(p.prompts.log(), QStringList{"confirm: Are you sure to delete the Row number 1"});
    QCOMPARE(gridRow(p.read(), 1), readRow("second"));
    QCOMPARE(gridRow(p.read(), 256), QStringList(14, QString()));
}

void TestSnmpDialog::hintsFollowTheLanguage()
{
    Program p;
    p.open();
    QCOMPARE(p.dialog->SGA_GridHint(p.read(), 0, SnmpReadCol::Conversion),
             QStringLiteral("Select the Data Conversion from Float to Int"));
    QCOMPARE(p.dialog->SGA_GridHint(p.write(), 0, SnmpWriteCol::Conversion),
             QStringLiteral("Select the Data Conversion from Int to Float"));
    QCOMPARE(p.dialog->SGA_GridHint(p.read(), 0, 0), QString());
    QCOMPARE(p.dialog->SGA_GridHint(p.read(), 5, 3), QString());
    QCOMPARE(p.dialog->Hint_SNMP_Read.size(), 14);
    QCOMPARE(p.dialog->Hint_SNMP_Write.size(), 9);

    p.shell.TextTable.set(2256, QStringLiteral("Startbit zum Schreiben"));
    p.shell.TextTable.set(2209, QStringLiteral("SNMP Schreiben"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(p.dialog.get(), &change);
    QCOMPARE(p.dialog->SGA_GridHint(p.write(), 0, SnmpWriteCol::Bit),
             QStringLiteral("Startbit zum Schreiben"));
    QCOMPARE(p.write()->model()->headerData(SnmpWriteCol::Bit, Qt::Horizontal, Qt::ToolTipRole)
                 .toString(),
             QStringLiteral("Startbit zum Schreiben"));
    QCOMPARE(p.dialog->PageControl1->tabText(1), QStringLiteral("SNMP Schreiben"));
}

void TestSnmpDialog::openedFromTheMainWindow()
{
    EditorProgram base;
    Dialogs dialogs(base.shell, base.dir.path());
    ProjectStore::activate(base.shell, QStringLiteral("plant"));
    writeFileBytes(base.shell.SnmpTrapFile, readFileBytes(fixture("defaults.xml")));
    const QByteArray before = readFileBytes(base.shell.SnmpTrapFile);

    bool seen = false;
    QTimer::singleShot(0, [&] {
        seen = QApplication::activeModalWidget() == &dialogs.FSNMP_Trap_Access;
        QCOMPARE(dialogs.FSNMP_Trap_Access.ACG_SNMP_Read->table().cell(1, SnmpReadCol::Position),
                 QStringLiteral("7"));
        dialogs.FSNMP_Trap_Access.Btn_Cancel->click();
    });
    dialogs.FBrevanteFirmWare.Btn_SNMP_Trap->click();
    QVERIFY(seen);
    QCOMPARE(base.prompts.log(), QStringList());
    QCOMPARE(readFileBytes(base.shell.SnmpTrapFile), before);
}

QTEST_MAIN(TestSnmpDialog)
#include "tst_snmpdialog.moc"
