// Closing an edited window: Set Communication, S7comm Access and SNMP Access
// ask before Cancel, Escape or the window's close button drop edits; Save is
// OK (its checks included), Discard closes without writing, Keep editing
// stays. A window without changes, or with edits changed back, closes at once.

#include "AccessEditors.h"
#include "DialogChecks.h"

#include "app/QtPrompts.h"
#include "grid/AccessListDialog.h"
#include "grid/GridDelegate.h"
#include "grid/GridView.h"
#include "params/UParGen.h"
#include "s7/S7Check.h"
#include "s7/US7_Protocol_Set_Access.h"
#include "snmp/SnmpAccessList.h"
#include "snmp/USNMP_Trap_Access.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

enum class Editor { ParGen, S7, Snmp };
enum class Closing { Cancel, Escape, CloseBox };
using Answer = Prompts::UnsavedAnswer;

const char *editorName(Editor e)
{
    switch (e) {
    case Editor::ParGen: return "Set Communication";
    case Editor::S7: return "S7comm Access";
    case Editor::Snmp: return "SNMP Access";
    }
    return "";
}

const char *closingName(Closing c)
{
    switch (c) {
    case Closing::Cancel: return "Cancel";
    case Closing::Escape: return "Escape";
    case Closing::CloseBox: return "close box";
    }
    return "";
}

// Whether a cell editor of grid has the focus.
bool editing(const GridView *grid)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && grid->viewport()->isAncestorOf(focus);
}

// A valid SNMP document of one read row.
const QByteArray kSnmpDocument =
    "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Harbor\" Type=\"Int\" "
    "On_Change=\"N\" On_Command=\"N\" On_Timer=\"N\" Time=\"\" Position=\"0\" Bit=\"0\" "
    "NumBits=\"16\" Description=\"level\" IP_Address=\"10.0.0.1\" Conversion=\"None\" "
    "Mnemonic=\"tank\"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>"
    "<!--SW_VERSION = 1.000-->";

// One of the three editors over a valid document of the configuration
// "plant", with one field the tests edit (the device name, or the Mnemonic of
// read row 1) and one whose bad value fails the check.
struct Program : EditorProgram
{
    Editor editor;
    std::unique_ptr<QDialog> dialog;

    explicit Program(Editor e)
        : editor(e)
    {
        switch (editor) {
        case Editor::ParGen: {
            // Wi-Fi DHCP on in the file: the dialog always shows it off, which
            // is not an edit of the user's.
            QByteArray doc = readFileBytes(QStringLiteral(BREVANT_TEST_DATA
                                                          "/params/ParGen_defaults.xml"));
            doc.replace("<Eth_Conn_DHCP_WiFi>0<", "<Eth_Conn_DHCP_WiFi>1<");
            writeFileBytes(shell.ParGenFile, doc);
            dialog = std::make_unique<TFParGen>(shell);
            break;
        }
        case Editor::S7: {
            // The fixture's rows, the enabled ones valid.
            QByteArray doc = readFileBytes(QStringLiteral(BREVANT_TEST_DATA
                                                          "/s7/written_lists.xml"));
            doc.replace("\" 192.168.1.125 \"", "\"192.168.1.125\"");
            writeFileBytes(shell.S7ProtocolFile, doc);
            dialog = std::make_unique<TFS7_Protocol_Set_Access>(shell);
            break;
        }
        case Editor::Snmp:
            writeFileBytes(shell.SnmpTrapFile, kSnmpDocument);
            dialog = std::make_unique<TFSNMP_Trap_Access>(shell);
            break;
        }
    }

    QString file() const
    {
        switch (editor) {
        case Editor::ParGen: return shell.ParGenFile;
        case Editor::S7: return shell.S7ProtocolFile;
        case Editor::Snmp: return shell.SnmpTrapFile;
        }
        return QString();
    }
    QByteArray document() const { return readFileBytes(file()); }

    TFParGen *parGen() const { return static_cast<TFParGen *>(dialog.get()); }
    AccessListDialog *lists() const { return static_cast<AccessListDialog *>(dialog.get()); }
    GridView *readGrid() const
    {
        if (editor == Editor::S7)
            return static_cast<TFS7_Protocol_Set_Access *>(dialog.get())->ACG_S7_Read;
        return static_cast<TFSNMP_Trap_Access *>(dialog.get())->ACG_SNMP_Read;
    }
    int mnemonicColumn() const
    {
        return editor == Editor::S7 ? int(S7Col::Read::Mnemonic) : int(SnmpReadCol::Mnemonic);
    }

    void open()
    {
        if (editor == Editor::ParGen)
            QVERIFY(parGen()->FormShow());
        else
            QVERIFY(lists()->FormShow());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }

    // The text of the edited field.
    QString field() const
    {
        if (editor == Editor::ParGen)
            return parGen()->E_EthConn_Device_Name->text();
        return readGrid()->table().cell(1, mnemonicColumn());
    }
    // The user replaces the edited field's text: typed into the device name,
    // or into the cell through its editor and Enter.
    void type(const QString &text)
    {
        if (editor == Editor::ParGen) {
            QLineEdit *e = parGen()->E_EthConn_Device_Name;
            e->setFocus();
            e->selectAll();
            if (text.isEmpty())
                QTest::keyClick(e, Qt::Key_Delete);
            else
                QTest::keyClicks(e, text);
            return;
        }
        GridView *grid = readGrid();
        startEditing();
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(e);
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
        // The editor commits and closes on the next turn of the event loop.
        QTest::keyClick(e, Qt::Key_Return);
        QTRY_VERIFY(!editing(grid));
    }
    // Opens the editor of the Mnemonic cell of read row 1 with F2.
    void startEditing()
    {
        GridView *grid = readGrid();
        lists()->PageControl1->setCurrentIndex(0);
        grid->setCurrentCell(1, mnemonicColumn());
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(editing(grid));
    }
    // A value the check refuses, in the field the check reads first.
    void spoilCheckedField(bool spoil)
    {
        switch (editor) {
        case Editor::ParGen:
            parGen()->E_S7_Protocol_IP[0]->setText(spoil ? "300" : "192");
            break;
        case Editor::S7:
            readGrid()->gridModel()->setData(readGrid()->gridModel()->cellIndex(1, S7Col::PlcPort),
                                            spoil ? "99999" : "102");
            break;
        case Editor::Snmp:
            readGrid()->gridModel()->setData(
                readGrid()->gridModel()->cellIndex(1, SnmpReadCol::Community_Name),
                spoil ? "bad name" : "Harbor");
            break;
        }
    }
    QString checkMessage() const
    {
        switch (editor) {
        case Editor::ParGen: return shell.text(451);
        case Editor::S7: return shell.text(1270) + "1" + shell.text(1272);
        case Editor::Snmp: return shell.text(2260) + "1" + shell.text(2276);
        }
        return QString();
    }

    void close(Closing how)
    {
        switch (how) {
        case Closing::Cancel:
            dialog->findChild<QPushButton *>(QStringLiteral("Btn_Cancel"))->click();
            break;
        case Closing::Escape: {
            // Where the focus is after the edit: the field, or the grid.
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus && dialog->isAncestorOf(focus));
            QTest::keyClick(focus, Qt::Key_Escape);
            break;
        }
        case Closing::CloseBox:
            dialog->close();
            break;
        }
    }

    QString question() const
    {
        return QStringLiteral("unsaved: The changes in \"%1\" are not saved. Save them before "
                              "closing?")
            .arg(dialog->windowTitle());
    }
};

void addEditorRows(const std::function<void(Editor, Closing, const QString &)> &add)
{
    for (Editor e : {Editor::ParGen, Editor::S7, Editor::Snmp})
        for (Closing c : {Closing::Cancel, Closing::Escape, Closing::CloseBox})
            add(e, c, QStringLiteral("%1, %2").arg(editorName(e), closingName(c)));
}

} // namespace

class TestUnsavedEdits : public QObject
{
    Q_OBJECT

private slots:
    void editedWindowAsks_data();
    void editedWindowAsks();
    void unchangedWindowClosesAtOnce_data();
    void unchangedWindowClosesAtOnce();
    void saveRunsTheChecks_data();
    void saveRunsTheChecks();
    void escapeInACellEditorCancelsOnlyTheCell_data();
    void escapeInACellEditorCancelsOnlyTheCell();
    void closeBoxTakesTheTextOfAnOpenEditor_data();
    void closeBoxTakesTheTextOfAnOpenEditor();
    void questionBox_data();
    void questionBox();
};

void TestUnsavedEdits::editedWindowAsks_data()
{
    QTest::addColumn<Editor>("editor");
    QTest::addColumn<Closing>("how");
    QTest::addColumn<Answer>("answer");
    addEditorRows([](Editor e, Closing c, const QString &name) {
        QTest::newRow(qPrintable(name + ", Save")) << e << c << Answer::Save;
        QTest::newRow(qPrintable(name + ", Discard")) << e << c << Answer::Discard;
        QTest::newRow(qPrintable(name + ", Keep editing")) << e << c << Answer::KeepEditing;
    });
}

// The three ways out of an edited window ask; each answer does what it says.
void TestUnsavedEdits::editedWindowAsks()
{
    QFETCH(Editor, editor);
    QFETCH(Closing, how);
    QFETCH(Answer, answer);
    Program p(editor);
    const QByteArray before = p.document();
    p.open();
    p.type(QStringLiteral("edited"));
    p.prompts.unsavedAnswers.enqueue(answer);
    p.close(how);

    QCOMPARE(p.prompts.log(), QStringList{p.question()});
    QCOMPARE(p.prompts.calls.first().buttons,
             (QStringList{"Save", "Discard", "Keep editing"}));
    switch (answer) {
    case Answer::Save:
        QVERIFY(!p.dialog->isVisible());
        QCOMPARE(p.dialog->result(), int(QDialog::Accepted));
        QVERIFY(p.document() != before);
        // What OK writes: the next opening shows the edit.
        p.open();
        QCOMPARE(p.field(), QStringLiteral("edited"));
        break;
    case Answer::Discard:
        QVERIFY(!p.dialog->isVisible());
        QCOMPARE(p.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(p.document(), before);
        break;
    case Answer::KeepEditing:
        QVERIFY(p.dialog->isVisible());
        QCOMPARE(p.field(), QStringLiteral("edited"));
        QCOMPARE(p.document(), before);
        // Still edited: the next close asks again.
        p.prompts.clear();
        p.prompts.unsavedAnswers.enqueue(Answer::Discard);
        p.close(how);
        QCOMPARE(p.prompts.log(), QStringList{p.question()});
        QVERIFY(!p.dialog->isVisible());
        QCOMPARE(p.document(), before);
        break;
    }
}

void TestUnsavedEdits::unchangedWindowClosesAtOnce_data()
{
    QTest::addColumn<Editor>("editor");
    QTest::addColumn<Closing>("how");
    QTest::addColumn<bool>("editedBack");
    addEditorRows([](Editor e, Closing c, const QString &name) {
        QTest::newRow(qPrintable(name + ", untouched")) << e << c << false;
        QTest::newRow(qPrintable(name + ", edited back")) << e << c << true;
    });
}

// Nothing to lose, nothing to ask: also after an edit typed back to the
// text the field had.
void TestUnsavedEdits::unchangedWindowClosesAtOnce()
{
    QFETCH(Editor, editor);
    QFETCH(Closing, how);
    QFETCH(bool, editedBack);
    Program p(editor);
    const QByteArray before = p.document();
    p.open();
    if (editedBack) {
        const QString original = p.field();
        p.type(QStringLiteral("edited"));
        p.type(original);
        QCOMPARE(p.field(), original);
    } else if (editor != Editor::ParGen) {
        // The focus on the grid, where Escape would go.
        p.readGrid()->setFocus();
    }
    p.close(how);
    QCOMPARE(p.prompts.log(), QStringList());
    QVERIFY(!p.dialog->isVisible());
    QCOMPARE(p.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(p.document(), before);
}

void TestUnsavedEdits::saveRunsTheChecks_data()
{
    QTest::addColumn<Editor>("editor");
    QTest::addColumn<Closing>("how");
    addEditorRows(
        [](Editor e, Closing c, const QString &name) { QTest::newRow(qPrintable(name)) << e << c; });
}

// Save is OK: a value the check refuses shows the check's message and keeps
// the window open with the edits; once corrected, Save writes.
void TestUnsavedEdits::saveRunsTheChecks()
{
    QFETCH(Editor, editor);
    QFETCH(Closing, how);
    Program p(editor);
    const QByteArray before = p.document();
    p.open();
    p.type(QStringLiteral("edited"));
    p.spoilCheckedField(true);
    p.prompts.unsavedAnswers.enqueue(Answer::Save);
    p.close(how);
    QCOMPARE(p.prompts.log(), (QStringList{p.question(), "error: " + p.checkMessage()}));
    QVERIFY(p.dialog->isVisible());
    QCOMPARE(p.field(), QStringLiteral("edited"));
    QCOMPARE(p.document(), before);

    p.prompts.clear();
    p.spoilCheckedField(false);
    p.prompts.unsavedAnswers.enqueue(Answer::Save);
    p.close(how);
    QCOMPARE(p.prompts.log(), QStringList{p.question()});
    QVERIFY(!p.dialog->isVisible());
    QCOMPARE(p.dialog->result(), int(QDialog::Accepted));
    QVERIFY(p.document() != before);
}

void TestUnsavedEdits::escapeInACellEditorCancelsOnlyTheCell_data()
{
    QTest::addColumn<Editor>("editor");
    QTest::newRow("S7comm Access") << Editor::S7;
    QTest::newRow("SNMP Access") << Editor::Snmp;
}

// Escape in an open cell editor drops what was typed there and leaves the
// window open; the next Escape closes it, unasked, as nothing changed.
void TestUnsavedEdits::escapeInACellEditorCancelsOnlyTheCell()
{
    QFETCH(Editor, editor);
    Program p(editor);
    p.open();
    const QString original = p.field();
    p.startEditing();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!editing(p.readGrid()));
    QVERIFY(p.dialog->isVisible());
    QCOMPARE(p.field(), original);
    QCOMPARE(p.prompts.log(), QStringList());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!p.dialog->isVisible());
    QCOMPARE(p.prompts.log(), QStringList());
}

void TestUnsavedEdits::closeBoxTakesTheTextOfAnOpenEditor_data()
{
    escapeInACellEditorCancelsOnlyTheCell_data();
}

// The close button takes no focus from an open cell editor: its text counts
// as an edit, and Keep editing finds it in the cell.
void TestUnsavedEdits::closeBoxTakesTheTextOfAnOpenEditor()
{
    QFETCH(Editor, editor);
    Program p(editor);
    p.open();
    p.startEditing();
    auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(e);
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("typed"));
    p.prompts.unsavedAnswers.enqueue(Answer::KeepEditing);
    p.dialog->close();
    QCOMPARE(p.prompts.log(), QStringList{p.question()});
    QVERIFY(p.dialog->isVisible());
    QCOMPARE(p.field(), QStringLiteral("typed"));
}

void TestUnsavedEdits::questionBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Enter: the default, Save") << int(Qt::Key_Return) << "" << Answer::Save;
    QTest::newRow("Escape keeps editing") << int(Qt::Key_Escape) << "" << Answer::KeepEditing;
    QTest::newRow("Save") << 0 << "Btn_Save" << Answer::Save;
    QTest::newRow("Discard") << 0 << "Btn_Discard" << Answer::Discard;
    QTest::newRow("Keep editing") << 0 << "Btn_KeepEditing" << Answer::KeepEditing;
}

// The program's box: the three captions, Save the default, Escape (and the
// box's close button) keep editing.
void TestUnsavedEdits::questionBox()
{
    QFETCH(int, key);
    QFETCH(QString, button);
    QFETCH(Answer, answer);
    Program p(Editor::S7);
    QtPrompts prompts(p.shell.TextTable);
    p.shell.prompts = &prompts;
    p.open();
    p.type(QStringLiteral("edited"));

    QStringList captions;
    bool seen = false;
    int unexpected = 0;
    // Answers the question; any box after it (an error of the checks) is
    // unexpected and closed, so the test cannot hang in it.
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (seen) {
            ++unexpected;
            box->reject();
            return;
        }
        seen = true;
        for (QAbstractButton *b : box->buttons())
            captions << b->text();
        saveShot(box, QStringLiteral("unsaved_question"));
        if (key != 0)
            QTest::keyClick(box, Qt::Key(key));
        else
            box->findChild<QPushButton *>(button)->click();
    });
    watcher.start();
    p.dialog->close();
    watcher.stop();
    QVERIFY(seen);
    QCOMPARE(unexpected, 0);
    captions.sort();
    QCOMPARE(captions, (QStringList{"Discard", "Keep editing", "Save"}));
    QCOMPARE(p.dialog->isVisible(), answer == Answer::KeepEditing);
    QCOMPARE(p.dialog->result(),
             int(answer == Answer::Save ? QDialog::Accepted : QDialog::Rejected));
    p.shell.prompts = &p.prompts;
}

QTEST_MAIN(TestUnsavedEdits)
#include "tst_unsavededits.moc"
