// bench_dialogs: the access-list editors with full lists.
//
// For each editor (S7comm: 512 + 512 rows; SNMP: 256 + 256 rows; every cell
// filled) it times
//   parse    the domain reader filling the two grids from the document;
//   open     what the main window's step does before the user sees the
//            dialog: FormShow (reset, read, models) and the first paint;
//   confirm  OK: the checks over every row and the document written;
//   widgets  the reference: a QTableWidget per list with one editor widget
//            (a QComboBox with its items) in every drop-down cell, filled
//            with the same values and painted once.
// and the start-up: the main window alone against the main window with
// every dialog the program creates (app/Dialogs).
//
// Goals: open <= 3 x parse; widgets >= 100 x open; start-up with every
// dialog <= 1.2 x main window alone.
//
// usage: bench_dialogs [REPETITIONS]   (default 15; the reference runs once)

#include "app/Dialogs.h"
#include "base/DocumentFiles.h"
#include "grid/AccessListDocument.h"
#include <QDomDocument>
#include "app/UBrevanteFirmWare.h"
#include "base/Prompts.h"
#include "grid/AccessListSchema.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "lang/TextTable.h"
#include "project/ProjectStore.h"
#include "s7/S7Document.h"
#include "s7/US7_Protocol_Set_Access.h"
#include "shell/Shell.h"
#include "snmp/SnmpAccessList.h"
#include "snmp/USNMP_Trap_Access.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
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
    QString chooseSaveFile(const QString &, const QString &, const QString &,
                           const QString &) override
    {
        return QString();
    }

private:
    void report(const QString &text)
    {
        ++messages;
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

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

double medianMs(int repetitions, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The reference: one QTableWidget per list, a combo box with the column's
// items in every drop-down cell, the values set, painted once.
double widgetReferenceMs(const GridTable &read, const GridTable &write)
{
    QElapsedTimer t;
    t.start();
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
    return t.nsecsElapsed() / 1e6;
}

struct Figures
{
    double parse = 0;
    double open = 0;
    double confirm = 0;
    double widgets = 0;
};

void report(const char *name, const Figures &f, bool &allMet)
{
    const double openRatio = f.open / f.parse;
    const double widgetRatio = f.widgets / f.open;
    const bool met = openRatio <= 3.0 && widgetRatio >= 100.0;
    allMet = allMet && met;
    std::printf("%-5s parse %8.2f ms  open %8.2f ms (%.2f x parse, goal <= 3)  confirm %8.2f ms\n"
                "      widgets %9.1f ms (%.0f x open, goal >= 100)  %s\n",
                name, f.parse, f.open, openRatio, f.confirm, f.widgets, widgetRatio,
                met ? "met" : "MISSED");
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

    // S7comm.
    {
        GridTable read = makeAccessGrid(AccessList::S7Read, shell.TextTable);
        GridTable write = makeAccessGrid(AccessList::S7Write, shell.TextTable);
        fillS7(read, AccessList::S7Read);
        fillS7(write, AccessList::S7Write);
        writeS7ProtocolFile(shell.S7ProtocolFile, read, write);
        const QByteArray document = s7ProtocolBytes(read, write);

        Figures f;
        GridTable r = read;
        GridTable w = write;
        f.parse = medianMs(repetitions, [&] { readS7ProtocolFile(shell.S7ProtocolFile, r, w); });
        TFS7_Protocol_Set_Access dialog(shell);
        dialog.show();
        {
            const QByteArray bytes = readWholeFile(shell.S7ProtocolFile);
            std::printf("readfile %.2f\n", medianMs(repetitions, [&] { readWholeFile(shell.S7ProtocolFile); }));
            std::printf("dom %.2f\n", medianMs(repetitions, [&] { QDomDocument d; d.setContent(bytes); }));
            std::printf("parseXml %.2f\n", medianMs(repetitions, [&] { parseXmlDocument(shell.S7ProtocolFile, bytes); }));
            const QDomDocument d = parseXmlDocument(shell.S7ProtocolFile, bytes);
            std::printf("fill %.2f\n", medianMs(repetitions, [&] { readAccessList(shell.S7ProtocolFile, d.firstChild(), AccessList::S7Read, r); readAccessList(shell.S7ProtocolFile, d.firstChild(), AccessList::S7Write, w); }));
        }
        std::printf("formshow %.2f\n", medianMs(repetitions, [&] { dialog.FormShow(); }));
        std::printf("repaint %.2f\n", medianMs(repetitions, [&] { dialog.repaint(); }));
        std::printf("fit %.2f\n", medianMs(repetitions, [&] { dialog.ACG_S7_Read->fitColumns(); }));
        std::printf("settable %.2f\n", medianMs(repetitions, [&] { dialog.ACG_S7_Read->gridModel()->setTable(r); }));
        std::printf("copy+reset %.2f\n", medianMs(repetitions, [&] { GridTable x = r; resetAccessRows(x); }));
        f.open = medianMs(repetitions, [&] {
            dialog.FormShow();
            dialog.show();
            dialog.repaint();
        });
        f.confirm = medianMs(repetitions, [&] {
            dialog.Btn_OKClick();
            dialog.hide();
        });
        f.widgets = widgetReferenceMs(read, write);
        if (QFile(shell.S7ProtocolFile).size() != document.size() || prompts.messages != 0) {
            std::fprintf(stderr, "S7comm: the dialog did not write the full lists\n");
            return 1;
        }
        report("S7", f, allMet);
    }

    // SNMP.
    {
        GridTable read = makeAccessGrid(AccessList::SnmpRead, shell.TextTable);
        GridTable write = makeAccessGrid(AccessList::SnmpWrite, shell.TextTable);
        fillSnmp(read, AccessList::SnmpRead);
        fillSnmp(write, AccessList::SnmpWrite);
        writeSnmpTrapFile(shell.SnmpTrapFile, read, write);
        const QByteArray document = snmpTrapDocument(read, write);

        Figures f;
        GridTable r = read;
        GridTable w = write;
        f.parse = medianMs(repetitions, [&] { readSnmpTrapFile(shell.SnmpTrapFile, r, w); });
        TFSNMP_Trap_Access dialog(shell);
        f.open = medianMs(repetitions, [&] {
            dialog.FormShow();
            dialog.show();
            dialog.repaint();
        });
        f.confirm = medianMs(repetitions, [&] {
            dialog.Btn_OKClick();
            dialog.hide();
        });
        f.widgets = widgetReferenceMs(read, write);
        if (QFile(shell.SnmpTrapFile).size() != document.size() || prompts.messages != 0) {
            std::fprintf(stderr, "SNMP: the dialog did not write the full lists\n");
            return 1;
        }
        report("SNMP", f, allMet);
    }

    // Start-up, each in its own executable folder (the main window's start-up
    // reads and creates the folders beside the executable).
    {
        const auto startup = [&](bool everyDialog) {
            QTemporaryDir exeDir;
            Shell s;
            s.prompts = &prompts;
            QElapsedTimer t;
            t.start();
            if (everyDialog) {
                Dialogs dialogs(s, exeDir.path());
                return t.nsecsElapsed() / 1e6;
            }
            TFBrevanteFirmWare window(s, exeDir.path());
            return t.nsecsElapsed() / 1e6;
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
