// bench_dialogs: the access-list editors with full lists.
//
// For each editor (S7comm: 512 + 512 rows; SNMP: 256 + 256 rows; every cell
// filled) it times
//   parse    the domain reader filling the two grids from the document;
//   open     what the main window's step does before the user sees the
//            dialog: FormShow (reset, read, models) and the first paint;
//   confirm  OK: the checks over every row and the document written;
//   widgets  the reference: a QTableWidget per list with one editor widget
//            per cell (a QComboBox with its items, a QLineEdit, a QCheckBox),
//            filled with the same values and painted once; also shown with
//            editor widgets in the drop-down cells only.
//   paste    the full write list as a tab-separated block from the
//            clipboard into the open dialog (Ctrl+V);
//   import   the full write list from a CSV file (Import CSV);
// and the start-up: the main window alone against the main window with
// every dialog the program creates (app/Dialogs).
//
// Goals: open <= 3 x parse; widgets >= 100 x open; paste and import <= 2 x
// open; start-up with every dialog <= 1.2 x main window alone. Times are the
// user-interface thread's processor time (see threadMs), medians of the repetitions.
//
// usage: bench_dialogs [REPETITIONS]   (default 15; the reference runs once)

#include "app/Dialogs.h"
#include "app/UBrevanteFirmWare.h"
#include "base/Prompts.h"
#include "grid/AccessListCsv.h"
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

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>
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

// Milliseconds of processor time the calling thread has used. Everything
// measured runs on the one user-interface thread (the offscreen platform
// paints there too), so figures stay comparable on a busy machine; where the
// thread clock is missing, wall-clock time is used.
double threadMs()
{
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0)
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
#endif
    static QElapsedTimer wall;
    if (!wall.isValid())
        wall.start();
    return wall.nsecsElapsed() / 1e6;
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
    double parse = 0;
    double open = 0;
    double confirm = 0;
    double listWidgets = 0;  // editor widgets in the drop-down cells
    double cellWidgets = 0;  // editor widgets in every cell
    double paste = 0;        // the write list pasted whole from the clipboard
    double import = 0;       // the write list imported from CSV
};

void report(const char *name, const Figures &f, bool &allMet)
{
    const double openRatio = f.open / f.parse;
    const double widgetRatio = f.cellWidgets / f.open;
    const bool met = openRatio <= 3.0 && widgetRatio >= 100.0;
    allMet = allMet && met;
    std::printf("%-5s parse %8.2f ms  open %8.2f ms (%.2f x parse, goal <= 3)  confirm %8.2f ms\n"
                "      a widget in every cell %9.1f ms (%.0f x open, goal >= 100)  %s\n"
                "      a widget in every drop-down cell only %9.1f ms (%.0f x open)\n",
                name, f.parse, f.open, openRatio, f.confirm, f.cellWidgets, widgetRatio,
                met ? "met" : "MISSED", f.listWidgets, f.listWidgets / f.open);
    const bool editingMet = f.paste <= 2 * f.open && f.import <= 2 * f.open;
    allMet = allMet && editingMet;
    std::printf("      paste of the write list %8.2f ms (%.2f x open), import CSV %8.2f ms "
                "(%.2f x open), goal <= 2  %s\n",
                f.paste, f.paste / f.open, f.import, f.import / f.open,
                editingMet ? "met" : "MISSED");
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
    f.parse = medianMs(repetitions, [&] { e.readFile(e.file, r, w); });
    Dialog dialog(shell);
    f.open = medianMs(repetitions, [&] {
        dialog.FormShow();
        dialog.show();
        dialog.repaint();
    });
    // The write list as a spreadsheet block on the clipboard and as a CSV
    // file, pasted over and imported into the open dialog's write page, each
    // one undo step and one model change.
    dialog.PageControl1->setCurrentIndex(1);
    QApplication::clipboard()->setText(
        blockToTsv(write, {1, 1, write.rowCount() - 1, write.columnCount() - 1}));
    prompts.openFile = e.file + QStringLiteral(".csv");
    QFile csv(prompts.openFile);
    if (!csv.open(QIODevice::WriteOnly) || csv.write(accessListCsv(e.writeList, write)) < 0)
        return false;
    csv.close();
    f.paste = medianMs(repetitions, [&] {
        dialog.activeGrid()->setCurrentCell(1, 1);
        dialog.pasteBlock();
        dialog.repaint();
    });
    f.import = medianMs(repetitions, [&] {
        dialog.Btn_ImportCsvClick();
        dialog.repaint();
    });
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
             writeS7ProtocolFile, s7ProtocolBytes, shell.S7ProtocolFile},
            shell, prompts, repetitions, allMet)
        || !benchEditor<TFSNMP_Trap_Access>(
            {"SNMP", AccessList::SnmpRead, AccessList::SnmpWrite, fillSnmp, readSnmpTrapFile,
             writeSnmpTrapFile, snmpTrapDocument, shell.SnmpTrapFile},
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
