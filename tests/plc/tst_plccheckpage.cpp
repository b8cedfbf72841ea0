// The PLC Check page of the S7comm editor against snap7's own server on
// 127.0.0.1: the check reads the grids as they are (edits not saved), runs
// beside the window with a progress bar and Cancel, shows value or cause per
// row with status and colour, and Enter on a row shows its cell.

#include "AccessEditors.h"
#include "S7TestServer.h"

#include "app/Dialogs.h"
#include "grid/AccessListSchema.h"
#include "grid/GridView.h"
#include "plc/PlcCheckPage.h"
#include "s7/US7_Protocol_Set_Access.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace {

QStringList s7Row(AccessList list, quint16 port, const QString &type, const QString &identifier,
                  const QString &db, const QString &area, const QString &add,
                  const QString &bit, const QString &mnemonic)
{
    QStringList cells = {"Y", "127.0.0.1", QString::number(port), "S7300", "0", "2", type,
                         identifier, db, area, add, bit, "1000"};
    if (list == AccessList::S7Write)
        cells << "Y" << "";
    cells << "0" << "0" << "" << "" << mnemonic;
    return cells;
}

} // namespace

class TestPlcCheckPage : public QObject
{
    Q_OBJECT

private slots:
    void checksTheGridsAsEdited();
    void cancelKeepsTheWindowResponsive();
    void inTheS7EditorBesideTheDataMap();
};

void TestPlcCheckPage::checksTheGridsAsEdited()
{
    S7TestServer server;
    QVERIFY2(server.port() != 0, "snap7's server does not start on 127.0.0.1");
    EditorProgram program;
    TFS7_Protocol_Set_Access dialog(program.shell);
    PlcCheckPage *page = addPlcCheckPage(program.shell, dialog);
    QVERIFY(dialog.FormShow());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Unsaved edits: nothing of this is in S7_Protocol.xml.
    const quint16 port = server.port();
    setGridRow(dialog.ACG_S7_Read, 1,
               s7Row(AccessList::S7Read, port, "Real", "DB", "10", "Inputs (I)", "0", "0",
                     "temperature"));
    setGridRow(dialog.ACG_S7_Read, 2,
               s7Row(AccessList::S7Read, port, "Int", "DB", "20", "Inputs (I)", "0", "0",
                     "missing"));
    setGridRow(dialog.ACG_S7_Read, 3,
               s7Row(AccessList::S7Read, port, "Int", "DB", "10", "Inputs (I)", "x", "0",
                     "typo"));
    setGridRow(dialog.ACG_S7_Write, 1,
               s7Row(AccessList::S7Write, port, "Bit", "FC", "", "Flags (M) (Merker)", "4", "1",
                     "flag"));

    // The button sits beside the CSV buttons; the grids' context menu has it.
    QVERIFY(page->Btn_PlcCheck->isVisible());
    QCOMPARE(page->Btn_PlcCheck->text(), QStringLiteral("Check with PLC"));
    QVERIFY(page->Btn_PlcCheck->toolTip().contains(QLatin1String("never writes")));
    QVERIFY(dialog.ACG_S7_Read->actions().contains(page->A_PlcCheck));
    QVERIFY(dialog.ACG_S7_Write->actions().contains(page->A_PlcCheck));
    QVERIFY(page->L_PlcNote->text().contains(QLatin1String("never writes")));

    QSignalSpy finished(page, &PlcCheckPage::checkFinished);
    QTest::mouseClick(page->Btn_PlcCheck, Qt::LeftButton);
    QCOMPARE(dialog.PageControl1->currentWidget(), page);
    QVERIFY(finished.wait(20000));

    QTableWidget *table = page->TV_PlcRows;
    QCOMPARE(table->rowCount(), 4);
    const auto cell = [table](int row, int column) { return table->item(row, column)->text(); };
    QCOMPARE(cell(0, 2), QStringLiteral("temperature"));
    QCOMPARE(cell(0, 3), QStringLiteral("DB10.DBD0"));
    QCOMPARE(cell(0, 4), QStringLiteral("21.5"));
    QCOMPARE(cell(0, 5), QStringLiteral("41 AC 00 00"));
    QCOMPARE(cell(0, 6), QStringLiteral("read"));
    QCOMPARE(cell(1, 6), QStringLiteral("not read"));
    QCOMPARE(cell(1, 7), QStringLiteral("DB 20 does not exist in the PLC: check DB Number."));
    QCOMPARE(cell(2, 6), QStringLiteral("not sent"));
    QCOMPARE(cell(2, 7),
             QStringLiteral("Not sent: PLC Add \"x\" is not a number from 0 to 65535."));
    QCOMPARE(cell(3, 0), QStringLiteral("S7comm Write"));
    QCOMPARE(cell(3, 3), QStringLiteral("M4.1"));
    QCOMPARE(cell(3, 4), QStringLiteral("1"));
    // Status in colour and icon: read, not read and not sent differ.
    QVERIFY(!table->item(0, 6)->icon().isNull());
    QVERIFY(table->item(0, 0)->background() != table->item(1, 0)->background());
    QVERIFY(table->item(1, 0)->background() != table->item(2, 0)->background());
    QCOMPARE(page->L_PlcStatus->text(), QStringLiteral("2 of 4 rows read."));
    QCOMPARE(page->LB_PlcConnections->count(), 1);
    QVERIFY(page->LB_PlcConnections->item(0)->text().contains(QLatin1String("CPU 315-2 PN/DP")));
    QVERIFY(!page->PB_PlcCheck->isVisible());
    QCOMPARE(server.itemsWritten(), 0);

    // A screen reader names every control of the page.
    for (QWidget *w : {static_cast<QWidget *>(table), static_cast<QWidget *>(page->SE_PlcTimeout),
                       static_cast<QWidget *>(page->PB_PlcCheck),
                       static_cast<QWidget *>(page->LB_PlcConnections),
                       static_cast<QWidget *>(page->Btn_PlcCheck)}) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), w->objectName().toLatin1());
    }
    saveEditorShot(&dialog, QStringLiteral("plc-check-page"));

    // Enter on the row that was not sent shows its faulty cell.
    table->setFocus();
    table->setCurrentCell(2, 0);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(dialog.PageControl1->currentWidget(), dialog.TS_S7_Read);
    QCOMPARE(dialog.ACG_S7_Read->currentRow(), 3);
    QCOMPARE(dialog.ACG_S7_Read->currentColumn(), S7Col::PlcAdd);
    // Double-click on the write row (a click, then the double-click, as a
    // hand does) shows it on the write page.
    dialog.PageControl1->setCurrentWidget(page);
    QVERIFY(QTest::qWaitFor([table] { return table->isVisible(); }));
    QApplication::processEvents();
    const QRect r = table->visualItemRect(table->item(3, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(dialog.PageControl1->currentWidget(), dialog.TS_S7_Write);
    QCOMPARE(dialog.ACG_S7_Write->currentRow(), 1);

    // Nothing reached the document, and the edits are still there.
    QVERIFY(dialog.hasUnsavedEdits());
    dialog.hide();
}

// A PLC that keeps silent: the window keeps working while the check waits,
// Cancel is there, and the connection ends at its time limit with its cause.
void TestPlcCheckPage::cancelKeepsTheWindowResponsive()
{
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    EditorProgram program;
    TFS7_Protocol_Set_Access dialog(program.shell);
    PlcCheckPage *page = addPlcCheckPage(program.shell, dialog);
    QVERIFY(dialog.FormShow());
    dialog.show();
    setGridRow(dialog.ACG_S7_Read, 1,
               s7Row(AccessList::S7Read, silent.serverPort(), "Int", "DB", "10", "Inputs (I)",
                     "0", "0", "silent"));
    page->SE_PlcTimeout->setValue(1500);
    QSignalSpy finished(page, &PlcCheckPage::checkFinished);
    page->A_PlcCheck->trigger();
    QVERIFY(page->isRunning());
    QVERIFY(page->PB_PlcCheck->isVisible());
    QVERIFY(!page->Btn_PlcCheck->isEnabled());
    QVERIFY(page->Btn_PlcCancel->isVisible());
    // The window answers while the check waits for the PLC.
    QTest::qWait(100);
    QVERIFY(page->isRunning());
    QTest::mouseClick(page->Btn_PlcCancel, Qt::LeftButton);
    QCOMPARE(page->L_PlcStatus->text(),
             QStringLiteral("Cancelling: requests under way end within their time limit."));
    QVERIFY(finished.wait(20000));
    QVERIFY(!page->isRunning());
    QVERIFY(page->Btn_PlcCheck->isEnabled());
    QCOMPARE(page->report().rows.size(), 1);
    QVERIFY(page->report().rows.first().status != PlcRowResult::Status::Read);
    dialog.hide();
}

// The program's S7comm editor has the page after the Data Map page and the
// button right after the CSV buttons; the SNMP editor has neither.
void TestPlcCheckPage::inTheS7EditorBesideTheDataMap()
{
    EditorProgram base;
    Dialogs dialogs(base.shell, base.dir.path());
    QTabWidget *tabs = dialogs.FS7_Protocol_Set_Access.PageControl1;
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    QCOMPARE(titles, (QStringList{"S7comm Read", "S7comm Write", "Data Map", "PLC Check"}));
    auto *page = dialogs.FS7_Protocol_Set_Access.findChild<PlcCheckPage *>();
    QVERIFY(page);
    auto *buttons = qobject_cast<QBoxLayout *>(dialogs.FS7_Protocol_Set_Access.P_Button->layout());
    QVERIFY(buttons);
    QCOMPARE(buttons->indexOf(page->Btn_PlcCheck),
             buttons->indexOf(dialogs.FS7_Protocol_Set_Access.Btn_ImportCsv) + 1);
    QVERIFY(!dialogs.FSNMP_Trap_Access.findChild<PlcCheckPage *>());
}

QTEST_MAIN(TestPlcCheckPage)
#include "tst_plccheckpage.moc"
