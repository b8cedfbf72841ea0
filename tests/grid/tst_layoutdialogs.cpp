// Assign Positions in both access-list editors and Add from S7 Rows in the
// SNMP editor, as a user meets them: each is one undo step, reports what it
// did, and leaves lists that the editors' checks take and the data map shows
// without overlap. The rules themselves are covered by tst_layout and
// tst_snmpfroms7.

#include "AccessEditors.h"
#include "PlantLists.h"

#include "grid/AccessListModel.h"
#include "grid/GridView.h"
#include "image/DataMap.h"
#include "s7/US7_Protocol_Set_Access.h"
#include "snmp/SnmpFromS7Dialog.h"
#include "snmp/USNMP_Trap_Access.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>

using namespace PlantLists;

namespace {

// Runs handle on the modal dialog the next exec() opens; a dialog of another
// kind, or none, fails the test and is closed so the test goes on.
void onNextModal(const std::function<void(TFSnmpFromS7 *)> &handle, bool *handled)
{
    QTimer::singleShot(0, [handle, handled] {
        auto *d = qobject_cast<TFSnmpFromS7 *>(QApplication::activeModalWidget());
        if (!d) {
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        *handled = true;
        handle(d);
        // A failed check inside handle returns early: the dialog is closed
        // so that exec() returns.
        if (d->isVisible())
            d->reject();
    });
}

QString accessibleName(QWidget *w)
{
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

// Whether a screen reader learns from label what w is.
bool labelledBy(QWidget *w, QWidget *label)
{
    const auto relations =
        QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label);
    for (const auto &r : relations)
        if (r.first->object() == label)
            return true;
    return false;
}

} // namespace

class TestLayoutDialogs : public QObject
{
    Q_OBJECT

    static QString place(const GridView *grid, AccessList list, int r)
    {
        return cell(grid->table(), list, r, "Position") + u'.' + cell(grid->table(), list, r, "Bit");
    }

private slots:
    // Both pages at once; the SNMP document on disk keeps its places; one
    // undo step takes both pages back; a selected row is placed again.
    void s7AssignPositions()
    {
        EditorProgram p;
        GridTable snmpRead = makeAccessGrid(AccessList::SnmpRead, p.shell.TextTable);
        GridTable snmpWrite = makeAccessGrid(AccessList::SnmpWrite, p.shell.TextTable);
        setSnmpRow(snmpRead, AccessList::SnmpRead, 1, "0", "0", "16", "level");
        writeAccessDocument(p.shell.SnmpTrapFile, AccessDocumentKind::SnmpTrap, snmpRead,
                            snmpWrite);

        TFS7_Protocol_Set_Access dialog(p.shell);
        QVERIFY(dialog.FormShow());
        dialog.show();
        GridView *read = dialog.ACG_S7_Read;
        GridView *write = dialog.ACG_S7_Write;
        read->gridModel()->modify([](GridTable &t) {
            setS7Row(t, AccessList::S7Read, 1, "Real", "temp");
            setS7Row(t, AccessList::S7Read, 2, "Bit", "pump");
            setS7Row(t, AccessList::S7Read, 3, "Word", "fixed", "6", "0");
            setS7Row(t, AccessList::S7Read, 4, "Int", "off", QString(), QString(), "N");
        });
        write->gridModel()->modify(
            [](GridTable &t) { setS7Row(t, AccessList::S7Write, 1, "Int", "setpoint"); });
        const GridTable readBefore = read->table();
        const GridTable writeBefore = write->table();
        dialog.undoStack()->clear();

        QCOMPARE(accessibleName(dialog.Btn_AssignPositions), QStringLiteral("Assign Positions"));
        dialog.Btn_AssignPositions->click();
        QCOMPARE(p.prompts.log(),
                 QStringList{"information: Positions assigned: 3 rows changed.\n"
                             "S7comm Read row 1 (temp): Position 2, Start Bit 0\n"
                             "S7comm Read row 2 (pump): Position 8, Start Bit 0\n"
                             "S7comm Write row 1 (setpoint): Position 0, Start Bit 0"});
        QCOMPARE(place(read, AccessList::S7Read, 3), QStringLiteral("6.0"));
        QCOMPARE(cell(read->table(), AccessList::S7Read, 4, "Position"), QString());
        QVERIFY(dialog.Controllo_dati());
        saveEditorShot(&dialog, QStringLiteral("assign-positions-s7"));
        const DataMap map(read->table(), write->table(), snmpRead, snmpWrite);
        for (const DataMapWarning &w : map.warnings())
            QVERIFY2(w.kind != DataMapWarning::Kind::Overlap,
                     qPrintable(map.describeWarning(w, p.shell.TextTable)));

        // One step back for both pages, and forward again.
        QCOMPARE(dialog.undoStack()->count(), 1);
        dialog.undoAction()->trigger();
        QVERIFY(read->table().sameData(readBefore));
        QVERIFY(write->table().sameData(writeBefore));
        dialog.redoAction()->trigger();
        QCOMPARE(place(read, AccessList::S7Read, 1), QStringLiteral("2.0"));
        QCOMPARE(place(write, AccessList::S7Write, 1), QStringLiteral("0.0"));

        // Nothing left without a Position: nothing changes, no undo step.
        p.prompts.clear();
        dialog.Btn_AssignPositions->click();
        QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::Information).size(), 1);
        QCOMPARE(dialog.undoStack()->count(), 1);

        // A whole row chosen with a click on its number is placed again,
        // its own old place free for it.
        read->gridModel()->modify(
            [](GridTable &t) { t.setCell(3, S7Col::Read::Position, QStringLiteral("700")); });
        read->setFocus();
        read->selectWholeRow(3);
        p.prompts.clear();
        dialog.Btn_AssignPositions->click();
        QCOMPARE(place(read, AccessList::S7Read, 3), QStringLiteral("6.0"));
        QCOMPARE(p.prompts.log(),
                 QStringList{"information: Positions assigned: 1 rows changed.\n"
                             "S7comm Read row 3 (fixed): Position 6, Start Bit 0 (was 700, 0)"});
        QCOMPARE(dialog.undoStack()->count(), 2);
    }

    // The plant's S7comm rows on disk become SNMP rows on both pages; the
    // dialog asks once, refuses a bad community, and the editor's OK then
    // writes lists that pass and map without a warning.
    void snmpAddFromS7()
    {
        EditorProgram p;
        GridTable s7Read = makeAccessGrid(AccessList::S7Read, p.shell.TextTable);
        GridTable s7Write = makeAccessGrid(AccessList::S7Write, p.shell.TextTable);
        setS7Row(s7Read, AccessList::S7Read, 1, "Real", "Temp Kessel", "0", "0");
        setS7Row(s7Read, AccessList::S7Read, 2, "Bit", "Pumpe 1", "4", "0");
        setS7Row(s7Read, AccessList::S7Read, 3, "Bit", "Pumpe 2", "4", "1");
        setS7Row(s7Read, AccessList::S7Read, 4, "DInt", "Zähler", "6", "0");
        setS7Row(s7Read, AccessList::S7Read, 5, "Word", "ohne Platz");
        setS7Row(s7Write, AccessList::S7Write, 1, "Int", "Sollwert", "0", "0");
        writeAccessDocument(p.shell.S7ProtocolFile, AccessDocumentKind::S7Protocol, s7Read,
                            s7Write);

        TFSNMP_Trap_Access dialog(p.shell);
        QVERIFY(dialog.FormShow());
        dialog.show();
        dialog.PageControl1->setCurrentWidget(dialog.TS_SNMP_Read);
        const GridTable before = dialog.ACG_SNMP_Read->table();
        QCOMPARE(accessibleName(dialog.Btn_AddFromS7), QStringLiteral("Add from S7 Rows…"));

        bool handled = false;
        onNextModal(
            [&](TFSnmpFromS7 *d) {
                QCOMPARE(d->LB_Rows->count(), 4);
                QVERIFY(d->L_Note->text().contains(QStringLiteral("(5)")));
                QVERIFY(d->CB_Conversion->isEnabled());
                // A drop-down is named by its label (its own text is its value).
                QCOMPARE(d->CB_Community->accessibleName(), QStringLiteral("Community Name:"));
                QVERIFY(labelledBy(d->CB_Community, d->L_Community));
                QVERIFY(labelledBy(d->CB_Conversion, d->L_Conversion));
                QCOMPARE(accessibleName(d->E_TrapAddress), QStringLiteral("Trap IP Address:"));
                QCOMPARE(accessibleName(d->LB_Rows), d->L_Intro->text());
                // Pump 2 is left out.
                d->LB_Rows->item(2)->setCheckState(Qt::Unchecked);
                d->CB_Community->setCurrentText(QStringLiteral("bad name"));
                d->E_TrapAddress->setText(QStringLiteral("127.0.0.1"));
                d->CB_Conversion->setCurrentText(QStringLiteral("Float * 100"));
                saveEditorShot(d, QStringLiteral("add-from-s7-dialog"));
                d->Btn_OK->click();
                QVERIFY(d->isVisible());
                d->CB_Community->setCurrentText(QStringLiteral("Harbor"));
                d->Btn_OK->click();
            },
            &handled);
        dialog.Btn_AddFromS7->click();
        QVERIFY(handled);
        QCOMPARE(p.prompts.log(),
                 QStringList({"error: The Community Name must hold 1 to 15 letters and digits "
                              "(a to z, A to Z, 0 to 9).",
                              "information: 3 SNMP rows added.\n"
                              "S7comm Read row 1 (Temp Kessel): Description tempKessel\n"
                              "S7comm Read row 2 (Pumpe 1): Description pumpe1\n"
                              "S7comm Read row 4 (Zähler): Description zahler"}));
        const GridView *read = dialog.ACG_SNMP_Read;
        QCOMPARE(gridRow(read, 1),
                 (QStringList{"Y", "Harbor", "Int", "N", "N", "N", "", "0", "0", "32",
                              "tempKessel", "127.0.0.1", "Float * 100", "Temp Kessel"}));
        QCOMPARE(cell(read->table(), AccessList::SnmpRead, 2, "NumBits"), QStringLiteral("1"));
        QCOMPARE(cell(read->table(), AccessList::SnmpRead, 3, "Conversion"),
                 QStringLiteral("None"));
        QCOMPARE(rowNumbers(read, 4), (QStringList{"1", "2", "3", "4"}));
        saveEditorShot(&dialog, QStringLiteral("add-from-s7-rows"));

        // One undo step, and back.
        QCOMPARE(dialog.undoStack()->count(), 1);
        const GridTable added = read->table();
        dialog.undoAction()->trigger();
        QVERIFY(read->table().sameData(before));
        dialog.redoAction()->trigger();
        QVERIFY(read->table().sameData(added));

        // The write page offers the write rows; the address is not asked.
        dialog.PageControl1->setCurrentWidget(dialog.TS_SNMP_Write);
        handled = false;
        onNextModal(
            [&](TFSnmpFromS7 *d) {
                QCOMPARE(d->LB_Rows->count(), 1);
                QVERIFY(d->E_TrapAddress->isHidden());
                QVERIFY(!d->CB_Conversion->isEnabled());
                d->Btn_OK->click();
            },
            &handled);
        dialog.Btn_AddFromS7->click();
        QVERIFY(handled);
        QCOMPARE(cell(dialog.ACG_SNMP_Write->table(), AccessList::SnmpWrite, 1, "Description"),
                 QStringLiteral("sollwert"));

        // Nothing more to add on the write page.
        p.prompts.clear();
        dialog.Btn_AddFromS7->click();
        QCOMPARE(p.prompts.log(),
                 QStringList{"information: Every enabled S7comm Write row with a Position is "
                             "served by an SNMP Write row already: nothing to add."});

        p.prompts.clear();
        dialog.Btn_OK->click();
        QCOMPARE(p.prompts.log(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const DataMap map = DataMap::fromFolder(p.shell.ProjectDir);
        // Pump 2 is left unread on purpose; every other value is served.
        QCOMPARE(map.warnings().size(), 0);
    }
};

QTEST_MAIN(TestLayoutDialogs)
#include "tst_layoutdialogs.moc"
