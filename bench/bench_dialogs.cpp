// bench_dialogs: the access-list editors with full lists.
//
// For each editor (S7comm: 512 + 512 rows; SNMP: 256 + 256 rows; every cell
// filled) it times
//   stream   one pass of QXmlStreamReader over the document touching every
//            attribute, without copying a value (what any reader must do);
//   parse    the streaming read of the document into the access-list model
//            (readAccessDocument), the one reader of every consumer;
//   grids    the same read filling the editor's two grids;
//   open     what the main window's step does before the user sees the
//            dialog: FormShow (reset, read, models) and the first paint;
//   confirm  OK: the checks over every row and the document written;
//   widgets  the reference: a QTableWidget per list with one editor widget
//            per cell (a QComboBox with its items, a QLineEdit, a QCheckBox),
//            filled with the same values and painted once; also shown with
//            editor widgets in the drop-down cells only.
//   paste    both lists as tab-separated blocks from the clipboard into the
//            open dialog (Ctrl+V on each page; 1024 rows for S7comm), each
//            block holding other values than the grid;
//   import   both lists from CSV files (Import CSV on each page);
//   undo     the undo of those pastes and imports, step by step;
// and the start-up: the main window alone against the main window with
// every dialog the program creates (app/Dialogs).
//
// Goals: open <= 1.5 x parse; widgets >= 100 x open; paste, import and undo
// each <= 2 x open; start-up with every dialog <= 1.2 x main window alone.
// Times are the user-interface thread's processor time (see threadMs),
// medians of the repetitions.
//
// usage: bench_dialogs [REPETITIONS]   (default 15; the reference runs once)

#include "ThreadClock.h"
#include "app/Dialogs.h"
#include "app/UBrevanteFirmWare.h"
#include "base/Prompts.h"
#include "grid/AccessListCsv.h"
#include "grid/AccessListModel.h"
#include "grid/AccessListSchema.h"
#include "grid/GridBlock.h"
#include "grid/GridView.h"
#include "lang/TextTable.h"
#include "project/ProjectStore.h"
#include "s7/S7Document.h"
#include "s7/US7_Protocol_Set_Access.h"
#include "shell/Shell.h"
#include "snmp/SnmpAccessList.h"
#include "snmp/USNMP_Trap_Access.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QXmlStreamReader>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Prompts that answer nothing; a benchmark run must show no message at all.
class SilentPrompts : public Prompts
{
public:
    int messages = 0;
    void error(const QString &text) override { report(text); }
    void warning(const QString &text) override { report(text); }
    bool confirm(const QString &text) override
    {
        report(text);
        return false;
    }
    UnsavedAnswer askUnsaved(const QString &text, const UnsavedButtons &) override
    {
        report(text);
        return UnsavedAnswer::Discard;
    }
    QString chooseSaveFile(const QString &, const QString &, const QString &,
                           const QString &) override
    {
        return QString();
    }
    // The file the editors' Import CSV takes.
    QString openFile;
    QString chooseOpenFile(const QString &, const QString &, const QString &) override
    {
        return openFile;
    }

private:
    void report(const QString &text)
    {
        ++messages;
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    }
};

// Full grids that pass every check: each row on one of ten connections,
// every cell filled.
void fillS7(GridTable &grid, AccessList list)
{
    const bool write = list == AccessList::S7Write;
    for (int r = 1; r < grid.rowCount(); ++r) {
        QStringList cells = {"Y", QStringLiteral("192.168.0.%1").arg(10 + r % 10), "102",
                             "S71500", "0", "1", "Word", "DB", QString::number(r),
                             "Inputs (I)", QString::number(r * 2), "3", "1000"};
        if (write)
            cells << "Y" << "N";
        cells << QString::number(r % 1500) << "0" << "Y" << "N"
              << QStringLiteral("variable %1").arg(r);
        for (int c = 1; c < grid.columnCount(); ++c)
            grid.setCell(r, c, cells.at(c - 1));
    }
}

void fillSnmp(GridTable &grid, AccessList list)
{
    const bool read = list == AccessList::SnmpRead;
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString description = QStringLiteral("%1%2").arg(read ? "obj" : "set").arg(r);
        QStringList cells;
        if (read)
            cells = {"Y", "Harbor", "Int", "Y", "N", "Y", "5000", QString::number(r * 4), "0",
                     "16", description, QStringLiteral("10.0.%1.1").arg(r % 250),
                     "Float * 10", QStringLiteral("read %1").arg(r)};
        else
            cells = {"Y", "Meadows", "Int", QString::number(r * 4), "0", "32", description,
                     "None", QStringLiteral("write %1").arg(r)};
        for (int c = 1; c < grid.columnCount(); ++c)
            grid.setCell(r, c, cells.at(c - 1));
    }
}

double timedMs(const std::function<void()> &run)
{
    const double start = threadMs();
    run();
    return threadMs() - start;
}

double medianMs(int repetitions, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i)
        times.push_back(timedMs(run));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The reference: one QTableWidget per list with an editor widget in its
// cells, the values set, painted once: a combo box with the column's items in
// every drop-down cell, and with everyCell also a line edit in every text
// cell and a check box in every check-box cell (otherwise plain items).
double widgetReferenceMs(const GridTable &read, const GridTable &write, bool everyCell)
{
    const double start = threadMs();
    QWidget window;
    std::vector<QTableWidget *> tables;
    for (const GridTable *g : {&read, &write}) {
        auto *table = new QTableWidget(g->rowCount() - 1, g->columnCount() - 1, &window);
        table->setGeometry(0, 0, 1000, 560);
        for (int r = 1; r < g->rowCount(); ++r) {
            for (int c = 1; c < g->columnCount(); ++c) {
                const GridTable::Column &column = g->column(c);
                if (column.kind == GridTable::Kind::FixedList
                    || column.kind == GridTable::Kind::EditableList) {
                    auto *box = new QComboBox;
                    box->setEditable(column.kind == GridTable::Kind::EditableList);
                    box->addItems(column.items);
                    box->setCurrentText(g->cell(r, c));
                    table->setCellWidget(r - 1, c - 1, box);
                } else if (everyCell && column.kind == GridTable::Kind::CheckBox) {
                    auto *box = new QCheckBox;
                    box->setChecked(g->cell(r, c) == QLatin1String("Y"));
                    table->setCellWidget(r - 1, c - 1, box);
                } else if (everyCell) {
                    auto *edit = new QLineEdit(g->cell(r, c));
                    if (column.maxLength > 0)
                        edit->setMaxLength(column.maxLength);
                    table->setCellWidget(r - 1, c - 1, edit);
                } else {
                    auto *item = new QTableWidgetItem(g->cell(r, c));
                    if (column.kind == GridTable::Kind::CheckBox)
                        item->setCheckState(g->cell(r, c) == QLatin1String("Y") ? Qt::Checked
                                                                               : Qt::Unchecked);
                    table->setItem(r - 1, c - 1, item);
                }
            }
        }
        tables.push_back(table);
    }
    window.resize(1000, 560);
    window.show();
    window.repaint();
    QCoreApplication::processEvents();
    return threadMs() - start;
}

struct Figures
{
    double stream = 0;
    double parse = 0;
    double grids = 0;
    double open = 0;
    double confirm = 0;
    double listWidgets = 0;  // editor widgets in the drop-down cells
    double cellWidgets = 0;  // editor widgets in every cell
    double paste = 0;        // both lists pasted whole from the clipboard
    double import = 0;       // both lists imported from CSV
    double undo = 0;         // the pastes and imports undone
    int pastedRows = 0;
};

void report(const char *name, const Figures &f, bool &allMet)
{
    const double openRatio = f.open / f.parse;
    const double widgetRatio = f.cellWidgets / f.open;
    const bool met = openRatio <= 1.5 && widgetRatio >= 100.0;
    allMet = allMet && met;
    std::printf("%-5s stream pass %6.2f ms  parse %6.2f ms (%.2f x stream)  into the grids "
                "%6.2f ms\n"
                "      open %6.2f ms (%.2f x parse, goal <= 1.5)  confirm %6.2f ms\n"
                "      a widget in every cell %9.1f ms (%.0f x open, goal >= 100)  %s\n"
                "      a widget in every drop-down cell only %9.1f ms (%.0f x open)\n",
                name, f.stream, f.parse, f.parse / f.stream, f.grids, f.open, openRatio,
                f.confirm, f.cellWidgets, widgetRatio, met ? "met" : "MISSED", f.listWidgets,
                f.listWidgets / f.open);
    const bool editingMet
        = f.paste <= 2 * f.open && f.import <= 2 * f.open && f.undo <= 2 * f.open;
    allMet = allMet && editingMet;
    std::printf("      paste of %d rows %6.2f ms (%.2f x open), import CSV %6.2f ms "
                "(%.2f x open), undo of both %6.2f ms (%.2f x open), goal <= 2  %s\n",
                f.pastedRows, f.paste, f.paste / f.open, f.import, f.import / f.open, f.undo,
                f.undo / f.open, editingMet ? "met" : "MISSED");
}

// The floor of reading a document: every token looked at once, no value
// copied. The sum keeps the compiler from dropping the pass.
qsizetype streamPass(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader xml(f.readAll());
    xml.setNamespaceProcessing(false);
    qsizetype seen = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            seen += xml.qualifiedName().size();
            for (const QXmlStreamAttribute &a : xml.attributes())
                seen += a.qualifiedName().size() + a.value().size();
        }
    }
    return seen;
}

// A list with other texts in every text cell, so that pasting or importing it
// over the list changes every row.
GridTable altered(const GridTable &grid)
{
    GridTable out = grid;
    for (int r = 1; r < out.rowCount(); ++r)
        for (int c = 1; c < out.columnCount(); ++c)
            if (out.column(c).kind == GridTable::Kind::Text)
                out.setCell(r, c, out.cell(r, c) + QLatin1Char('x'));
    return out;
}

// One access-list editor: its two lists, how they are filled, and its
// document's reader, writer and bytes.
struct Editor
{
    const char *name;
    AccessList readList;
    AccessList writeList;
    void (*fill)(GridTable &, AccessList);
    void (*readFile)(const QString &, GridTable &, GridTable &);
    void (*writeFile)(const QString &, const GridTable &, const GridTable &);
    QByteArray (*bytes)(const GridTable &, const GridTable &);
    QString file;
    AccessDocumentKind kind;
};

// Times one editor over full lists and prints its figures; false when the
// dialog did not write the full lists or showed a message.
template <class Dialog>
bool benchEditor(const Editor &e, Shell &shell, SilentPrompts &prompts, int repetitions,
                 bool &allMet)
{
    GridTable read = makeAccessGrid(e.readList, shell.TextTable);
    GridTable write = makeAccessGrid(e.writeList, shell.TextTable);
    e.fill(read, e.readList);
    e.fill(write, e.writeList);
    e.writeFile(e.file, read, write);
    const QByteArray document = e.bytes(read, write);

    Figures f;
    GridTable r = read;
    GridTable w = write;
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // The readings and the opening in turns, so that a busy machine slows
    // them alike.
    Dialog dialog(shell);
    qsizetype seen = 0;
    std::vector<double> stream, parse, grids, open;
    for (int i = 0; i <= repetitions; ++i) {
        const double s = timedMs([&] { seen += streamPass(e.file); });
        const double p = timedMs([&] { readAccessDocument(e.file, e.kind); });
        const double g = timedMs([&] { e.readFile(e.file, r, w); });
        const double o = timedMs([&] {
            dialog.FormShow();
            dialog.show();
            dialog.repaint();
        });
        if (i == 0)
            continue; // the first opening builds the dialog
        stream.push_back(s);
        parse.push_back(p);
        grids.push_back(g);
        open.push_back(o);
    }
    if (seen <= 0)
        return false;
    f.stream = median(stream);
    f.parse = median(parse);
    f.grids = median(grids);
    f.open = median(open);
    // Both lists, with other values, as spreadsheet blocks on the clipboard
    // and as CSV files, pasted over and imported into the open dialog's
    // pages, each one undo step and one model change; then undone.
    struct Page
    {
        int index;
        AccessList list;
        QString block;
        QString csv;
    };
    std::vector<Page> pages;
    for (const auto &[index, list, grid] : {std::tuple{0, e.readList, &read},
                                            std::tuple{1, e.writeList, &write}}) {
        const GridTable other = altered(*grid);
        const QString csvPath = e.file + QStringLiteral(".%1.csv").arg(index);
        QFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly) || csv.write(accessListCsv(list, other)) < 0)
            return false;
        pages.push_back({index, list,
                         blockToTsv(other, {1, 1, other.rowCount() - 1,
                                            other.columnCount() - 1}),
                         csvPath});
        f.pastedRows += other.rowCount() - 1;
    }
    const auto undoAll = [&](int steps) {
        for (int i = 0; i < steps; ++i)
            dialog.undoStack()->undo();
        dialog.repaint();
    };
    std::vector<double> pasteMs, importMs, undoMs;
    for (int i = 0; i < repetitions; ++i) {
        pasteMs.push_back(timedMs([&] {
            for (const Page &p : pages) {
                dialog.PageControl1->setCurrentIndex(p.index);
                QApplication::clipboard()->setText(p.block);
                dialog.activeGrid()->setCurrentCell(1, 1);
                dialog.pasteBlock();
            }
            dialog.repaint();
        }));
        undoMs.push_back(timedMs([&] { undoAll(int(pages.size())); }));
        importMs.push_back(timedMs([&] {
            for (const Page &p : pages) {
                dialog.PageControl1->setCurrentIndex(p.index);
                prompts.openFile = p.csv;
                dialog.Btn_ImportCsvClick();
            }
            dialog.repaint();
        }));
        undoMs.push_back(timedMs([&] { undoAll(int(pages.size())); }));
    }
    f.paste = median(pasteMs);
    f.import = median(importMs);
    f.undo = median(undoMs);
    if (dialog.undoStack()->index() != 0 || dialog.hasUnsavedEdits()) {
        std::fprintf(stderr, "%s: the undo did not bring the lists back\n", e.name);
        return false;
    }
    dialog.PageControl1->setCurrentIndex(0);
    f.confirm = medianMs(repetitions, [&] {
        dialog.Btn_OKClick();
        dialog.hide();
    });
    f.listWidgets = widgetReferenceMs(read, write, false);
    f.cellWidgets = widgetReferenceMs(read, write, true);
    if (QFile(e.file).size() != document.size() || prompts.messages != 0) {
        std::fprintf(stderr, "%s: the dialog did not write the full lists\n", e.name);
        return false;
    }
    report(e.name, f, allMet);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir dir;
    SilentPrompts prompts;
    Shell shell;
    shell.prompts = &prompts;
    ShellSetup::prepareDirectories(shell, dir.path());
    shell.TextTable.buildDefault();
    if (ProjectStore::createConfiguration(shell, QStringLiteral("bench")) != 0) {
        std::fprintf(stderr, "cannot create the configuration\n");
        return 1;
    }
    bool allMet = true;

    if (!benchEditor<TFS7_Protocol_Set_Access>(
            {"S7", AccessList::S7Read, AccessList::S7Write, fillS7, readS7ProtocolFile,
             writeS7ProtocolFile, s7ProtocolBytes, shell.S7ProtocolFile,
             AccessDocumentKind::S7Protocol},
            shell, prompts, repetitions, allMet)
        || !benchEditor<TFSNMP_Trap_Access>(
            {"SNMP", AccessList::SnmpRead, AccessList::SnmpWrite, fillSnmp, readSnmpTrapFile,
             writeSnmpTrapFile, snmpTrapDocument, shell.SnmpTrapFile,
             AccessDocumentKind::SnmpTrap},
            shell, prompts, repetitions, allMet))
        return 1;

    // Start-up, each in its own executable folder (the main window's start-up
    // reads and creates the folders beside the executable).
    {
        const auto startup = [&](bool everyDialog) {
            QTemporaryDir exeDir;
            Shell s;
            s.prompts = &prompts;
            const double start = threadMs();
            if (everyDialog) {
                Dialogs dialogs(s, exeDir.path());
                return threadMs() - start;
            }
            TFBrevanteFirmWare window(s, exeDir.path());
            return threadMs() - start;
        };
        startup(true); // warm-up: styles, fonts and icons are loaded once
        std::vector<double> alone;
        std::vector<double> all;
        for (int i = 0; i < repetitions; ++i) {
            alone.push_back(startup(false));
            all.push_back(startup(true));
        }
        std::sort(alone.begin(), alone.end());
        std::sort(all.begin(), all.end());
        const double a = alone[alone.size() / 2];
        const double b = all[all.size() / 2];
        Shell s;
        s.prompts = &prompts;
        s.TextTable.buildDefault();
        const double editors = medianMs(repetitions, [&] {
            TFS7_Protocol_Set_Access s7(s);
            TFSNMP_Trap_Access snmp(s);
        });
        const bool met = b <= 1.2 * a;
        allMet = allMet && met;
        std::printf("start main window %7.2f ms  with every dialog %7.2f ms (%.2f x, goal <= 1.2)"
                    "  %s\n      the two access-list editors alone %.2f ms\n",
                    a, b, b / a, met ? "met" : "MISSED", editors);
    }
    return allMet ? 0 : 2;
}
