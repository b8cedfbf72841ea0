// The Data Map page of the two access-list editors as a user meets it: the
// warnings of the lists being edited with the other document on disk, a
// warning that takes the user to its row and cell, the picture's colours and
// tooltips, and OK that saves as before whatever the map says.

#include "AccessEditors.h"

#include "grid/AccessListSchema.h"
#include "grid/GridView.h"
#include "image/DataMapPage.h"
#include "s7/S7Document.h"
#include "s7/US7_Protocol_Set_Access.h"
#include "snmp/USNMP_Trap_Access.h"

#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolTip>

#include <memory>
#include <tuple>

namespace {

// A small plant with the usual mistakes; the warnings, in order:
// 0 S7comm Read row 3 overlaps row 2; 1 S7comm Read row 9 past the end;
// 2 SNMP Read row 1 takes part of S7comm Read row 1; 3 SNMP Read row 2 spans
// S7comm Read rows 2 and 3; 4 SNMP Read row 5 unfed; 5 S7comm Write row 5 unfed.
const QString kPlant = QStringLiteral(BREVANT_TEST_DATA "/map/plant/");

struct Program : EditorProgram
{
    std::unique_ptr<AccessListDialog> dialog;
    DataMapPage *page = nullptr;

    // plant: the fixture's documents; else none (empty lists).
    explicit Program(bool s7, bool plant = true)
    {
        if (plant) {
            writeFileBytes(shell.S7ProtocolFile, readFileBytes(kPlant + "S7_Protocol.xml"));
            writeFileBytes(shell.SnmpTrapFile, readFileBytes(kPlant + "SNMP_Trap.xml"));
        }
        if (s7)
            dialog = std::make_unique<TFS7_Protocol_Set_Access>(shell);
        else
            dialog = std::make_unique<TFSNMP_Trap_Access>(shell);
        page = addDataMapPage(shell, *dialog);
    }

    void openOnMap()
    {
        QVERIFY(dialog->FormShow());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        showMap();
    }
    // Shows the map page and waits for a computation it started.
    void showMap()
    {
        dialog->PageControl1->setCurrentWidget(page);
        QTRY_VERIFY(!page->isComputing());
    }

    QStringList warnings() const
    {
        QStringList texts;
        for (int i = 0; i < page->LB_Warnings->count(); ++i)
            texts << page->LB_Warnings->item(i)->text();
        return texts;
    }
};

} // namespace

class TestDataMapPage : public QObject
{
    Q_OBJECT

private slots:
    void activatingAWarningShowsItsRow_data();
    void activatingAWarningShowsItsRow();
    void mapFollowsTheEditsAndTheOtherDocument();
    void pictureAndTooltip();
    void okSavesDespiteWarnings();
    void rowWarningsTakeTheUserToTheCell();
    void noWarningsLineGoesNowhere_data();
    void noWarningsLineGoesNowhere();
    void csvButtonsOnlyOnGridPages();
    void computedOncePerChange();
    void oneLineARow();
};

void TestDataMapPage::activatingAWarningShowsItsRow_data()
{
    QTest::addColumn<bool>("s7");
    QTest::addColumn<int>("warning");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("S7comm: overlap, the later row")
        << true << 0 << "TS_S7_Read" << 3 << int(S7Col::Read::Position);
    QTest::newRow("S7comm: an SNMP reader's span, the first S7comm row it names")
        << true << 3 << "TS_S7_Read" << 2 << int(S7Col::Read::Position);
    QTest::newRow("S7comm: a write row nothing fills")
        << true << 5 << "TS_S7_Write" << 5 << int(S7Col::Write::Position);
    QTest::newRow("SNMP: the reader that takes part of a Real")
        << false << 2 << "TS_SNMP_Read" << 1 << int(SnmpReadCol::Position);
    QTest::newRow("SNMP: a warning about S7comm rows only stays on the map")
        << false << 0 << "TS_Data_Map" << 0 << 0;
}

// Enter on a warning (as a double-click) puts the user on its row's
// Position cell on that row's page.
void TestDataMapPage::activatingAWarningShowsItsRow()
{
    QFETCH(bool, s7);
    QFETCH(int, warning);
    QFETCH(QString, page);
    QFETCH(int, row);
    QFETCH(int, column);
    Program p(s7);
    p.openOnMap();
    QCOMPARE(p.page->LB_Warnings->count(), 6);
    p.page->LB_Warnings->setFocus();
    p.page->LB_Warnings->setCurrentRow(warning);
    QTest::keyClick(p.page->LB_Warnings, Qt::Key_Return);
    QCOMPARE(p.dialog->PageControl1->currentWidget()->objectName(), page);
    if (row == 0)
        return;
    const auto *grid = p.dialog->PageControl1->currentWidget()->findChild<GridView *>();
    QVERIFY(grid);
    QCOMPARE(grid->currentRow(), row);
    QCOMPARE(grid->currentColumn(), column);
    QVERIFY(grid->hasFocus());
    // The row buttons are back once a grid page is shown.
    QVERIFY(p.dialog->Btn_DelRow->isEnabled());
}

// The map is of the lists as edited, not as saved, and a broken other
// document is named while the editor's own lists are still mapped.
void TestDataMapPage::mapFollowsTheEditsAndTheOtherDocument()
{
    Program p(true);
    p.openOnMap();
    QVERIFY(!p.dialog->Btn_DelRow->isEnabled());
    const QStringList before = p.warnings();
    QVERIFY(before.at(0).startsWith("S7comm Read row 3 (pumpSpeedHi) overlaps"));

    p.dialog->showCell(AccessList::S7Read, 3, S7Col::Enable);
    setGridRow(p.dialog->findChild<GridView *>("ACG_S7_Read"), 3, {"N"});
    writeFileBytes(p.shell.SnmpTrapFile, "<SNMP_Trap>\n<x>");
    p.showMap();
    QVERIFY(p.page->L_Unreadable->isVisible());
    QVERIFY(p.page->L_Unreadable->text().startsWith("SNMP_Trap.xml cannot be read"));
    // The S7comm write rows now read what nothing fills; DBW5 is gone.
    const QStringList broken = p.warnings();
    QCOMPARE(broken.size(), 6);
    QCOMPARE(broken.first(), before.at(1));
    QVERIFY(broken.filter("pumpSpeedHi").isEmpty());
    QCOMPARE(broken.filter("reads bits that no row fills in the output array").size(), 5);
    QCOMPARE(p.page->L_Input_Summary->text(),
             QStringLiteral("11 bytes written, 0 read, 1489 free"));

    // Nothing left to warn about.
    p.dialog->showCell(AccessList::S7Read, 9, S7Col::Enable);
    setGridRow(p.dialog->findChild<GridView *>("ACG_S7_Read"), 9, {"N"});
    p.dialog->showCell(AccessList::S7Write, 5, S7Col::Enable);
    setGridRow(p.dialog->findChild<GridView *>("ACG_S7_Write"), 5, {"N"});
    writeFileBytes(p.shell.SnmpTrapFile, readFileBytes(kPlant + "SNMP_Trap.xml"));
    p.showMap();
    QVERIFY(!p.page->L_Unreadable->isVisible());
    // SNMP Read rows 1 (half a Real) and 5 (nothing written) are left.
    QCOMPARE(p.warnings().size(), 2);
}

// A byte's colour says what the rows do with it; its tooltip names them.
void TestDataMapPage::pictureAndTooltip()
{
    Program p(false);
    p.openOnMap();
    DataMapPicture *input = p.page->P_Input_Array;
    const QImage image = input->grab().toImage();
    const auto colourOf = [&](int byte) {
        return QColor(image.pixel(input->cellRect(byte).center()));
    };
    using S = DataMap::ByteState;
    QCOMPARE(colourOf(5), DataMapPicture::colour(S::Conflict));   // DBW4 and DBW5
    QCOMPARE(colourOf(2), DataMapPicture::colour(S::Written));    // rest of the Real
    QCOMPARE(colourOf(10), DataMapPicture::colour(S::Both));      // tank level
    QCOMPARE(colourOf(20), DataMapPicture::colour(S::Unfed));     // alarm text
    QCOMPARE(colourOf(100), DataMapPicture::colour(S::Free));
    QCOMPARE(input->byteAt(input->cellRect(5).center()), 5);

    const QPoint at = input->cellRect(5).center();
    QHelpEvent help(QEvent::ToolTip, at, input->mapToGlobal(at));
    QCoreApplication::sendEvent(input, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(),
             QStringLiteral("input array, byte 5\noverlap or size mismatch\n"
                            "S7comm Read row 2 (pumpSpeed)\nS7comm Read row 3 (pumpSpeedHi)\n"
                            "SNMP Read row 2 (pumpspeed)"));
    saveEditorShot(p.dialog.get(), QStringLiteral("datamap_page"));
    QToolTip::hideText();
}

// Without warnings the list holds one line saying so; Enter or a
// double-click on it goes nowhere and leaves the page as it is.
void TestDataMapPage::noWarningsLineGoesNowhere_data()
{
    QTest::addColumn<bool>("s7");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("S7comm, Enter") << true << false;
    QTest::newRow("S7comm, double-click") << true << true;
    QTest::newRow("SNMP, Enter") << false << false;
    QTest::newRow("SNMP, double-click") << false << true;
}

void TestDataMapPage::noWarningsLineGoesNowhere()
{
    QFETCH(bool, s7);
    QFETCH(bool, doubleClick);
    Program p(s7, false);
    p.openOnMap();
    QCOMPARE(p.warnings(), QStringList{"No warnings"});
    QListWidget *list = p.page->LB_Warnings;
    list->setFocus();
    list->setCurrentRow(0);
    if (doubleClick) {
        const QPoint at = list->visualItemRect(list->item(0)).center();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::keyClick(list, Qt::Key_Return);
    }
    QCOMPARE(p.dialog->PageControl1->currentWidget(), p.page);
    QCOMPARE(p.warnings(), QStringList{"No warnings"});
    p.page->goToWarning(0);
    p.page->goToWarning(-1);
    QCOMPARE(p.dialog->PageControl1->currentWidget(), p.page);
    QCOMPARE(p.prompts.log(), QStringList());
}

// Export and Import CSV act on a grid's list: not offered on the map.
void TestDataMapPage::csvButtonsOnlyOnGridPages()
{
    for (const bool s7 : {true, false}) {
        Program p(s7);
        p.openOnMap();
        QVERIFY(!p.dialog->Btn_ExportCsv->isEnabled());
        QVERIFY(!p.dialog->Btn_ImportCsv->isEnabled());
        for (int page : {0, 1}) {
            p.dialog->PageControl1->setCurrentIndex(page);
            QVERIFY(p.dialog->Btn_ExportCsv->isEnabled());
            QVERIFY(p.dialog->Btn_ImportCsv->isEnabled());
        }
        p.showMap();
        QVERIFY(!p.dialog->Btn_ExportCsv->isEnabled());
        QVERIFY(!p.dialog->Btn_ImportCsv->isEnabled());
    }
}

// Showing the page again computes nothing when nothing changed; an edit of
// the lists, an opening or a new other document makes the next showing
// compute again, once.
void TestDataMapPage::computedOncePerChange()
{
    Program p(true);
    QSignalSpy updated(p.page, &DataMapPage::mapUpdated);
    p.openOnMap();
    QCOMPARE(updated.size(), 1);
    const auto showGridThenMap = [&] {
        p.dialog->PageControl1->setCurrentIndex(0);
        p.showMap();
    };
    showGridThenMap();
    showGridThenMap();
    QCOMPARE(updated.size(), 1);

    // An edit while the grid is shown: one computation when the map shows.
    GridView *read = p.dialog->findChild<GridView *>("ACG_S7_Read");
    p.dialog->PageControl1->setCurrentIndex(0);
    setGridRow(read, 3, {"N"});
    setGridRow(read, 9, {"N"});
    QCOMPARE(updated.size(), 1);
    p.showMap();
    QCOMPARE(updated.size(), 2);
    QVERIFY(p.warnings().filter("pumpSpeedHi").isEmpty());
    showGridThenMap();
    QCOMPARE(updated.size(), 2);

    // The other document, replaced while the editor is open.
    p.dialog->PageControl1->setCurrentIndex(0);
    writeFileBytes(p.shell.SnmpTrapFile, "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/>"
                                         "</SNMP_Trap>");
    p.showMap();
    QCOMPARE(updated.size(), 3);
    QVERIFY(p.warnings().filter("SNMP").isEmpty());

    // A new opening reads the document again.
    p.dialog->PageControl1->setCurrentIndex(0);
    QVERIFY(p.dialog->FormShow());
    p.showMap();
    QCOMPARE(updated.size(), 4);
    QVERIFY(!p.warnings().filter("pumpSpeedHi").isEmpty());
}

// The largest S7comm read list on one DWord: a line per row, not per pair.
void TestDataMapPage::oneLineARow()
{
    Program p(true, false);
    GridTable read = makeAccessGrid(AccessList::S7Read, p.shell.TextTable);
    for (int r = 1; r <= 512; ++r) {
        read.setCell(r, 1, "Y");
        read.setCell(r, S7Col::PlcAddress, "10.0.0.1");
        read.setCell(r, S7Col::DataType, "DWord");
        read.setCell(r, S7Col::Read::Position, "0");
    }
    writeS7ProtocolFile(p.shell.S7ProtocolFile, read,
                        makeAccessGrid(AccessList::S7Write, p.shell.TextTable));
    p.openOnMap();
    QCOMPARE(p.page->LB_Warnings->count(), 511);
    QVERIFY(p.warnings().constLast().endsWith("and 508 more in the input array, bytes 0-3"));
}

// The map only warns: OK checks and saves exactly as without it.
void TestDataMapPage::okSavesDespiteWarnings()
{
    Program p(true);
    p.openOnMap();
    QVERIFY(!p.warnings().isEmpty());
    QFile::remove(p.shell.S7ProtocolFile);
    p.dialog->Btn_OK->click();
    QCOMPARE(p.prompts.log(), QStringList());
    QCOMPARE(p.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(readFileBytes(p.shell.S7ProtocolFile), readFileBytes(kPlant + "S7_Protocol.xml"));
}

// What the device would not get: a row the check takes but the device skips,
// and rows a save would drop; each warning leads to the cell to fix.
void TestDataMapPage::rowWarningsTakeTheUserToTheCell()
{
    Program p(true);
    p.openOnMap();
    auto *read = p.dialog->findChild<GridView *>("ACG_S7_Read");
    p.dialog->showCell(AccessList::S7Read, 2, S7Col::Enable);
    read->gridModel()->modify([](GridTable &t) {
        t.setCell(2, S7Col::Enable, QStringLiteral(" Y"));
        t.setCell(12, S7Col::PlcAddress, QStringLiteral("10.0.0.1"));
    });
    p.dialog->PageControl1->setCurrentWidget(p.page);
    const QStringList warnings = p.warnings();
    QVERIFY2(warnings.size() >= 2, qPrintable(warnings.join('\n')));
    QVERIFY2(warnings.at(0).startsWith("S7comm Read row 2 (")
                 && warnings.at(0).endsWith(") is enabled for the check but not sent to the "
                                            "device: Enable holds \" Y\""),
             qPrintable(warnings.at(0)));
    QCOMPARE(warnings.at(1), QStringLiteral("S7comm Read row 10 has no PLC Address: rows 11 to 12 "
                                            "after it would not be saved"));

    for (const auto &[warning, row, column] :
         {std::tuple{0, 2, int(S7Col::Enable)}, std::tuple{1, 10, int(S7Col::PlcAddress)}}) {
        p.dialog->PageControl1->setCurrentWidget(p.page);
        p.page->LB_Warnings->setFocus();
        p.page->LB_Warnings->setCurrentRow(warning);
        QTest::keyClick(p.page->LB_Warnings, Qt::Key_Return);
        QCOMPARE(p.dialog->PageControl1->currentWidget()->objectName(), QStringLiteral("TS_S7_Read"));
        QCOMPARE(read->currentRow(), row);
        QCOMPARE(read->currentColumn(), column);
    }
}

QTEST_MAIN(TestDataMapPage)
#include "tst_datamappage.moc"
