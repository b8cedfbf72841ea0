// bench_datamap: time of the data map (what the Data Map page and brevant-cli
// map compute) on full lists whose rows all lie on the same bytes, the case
// where every row meets every other: 512 S7comm read rows on one DWord (a
// list the editor's check passes), then all four lists full on the first
// bytes. Prints the warnings found and the best time of the repetitions for
// the map and for the texts of its warnings. A map taking longer than a
// frame (16 ms) is computed off the user-interface thread by the page.
//
// usage: bench_datamap [REPETITIONS]   (default 5)

#include "grid/AccessListSchema.h"
#include "grid/GridTable.h"
#include "image/DataMap.h"
#include "lang/TextTable.h"
#include "snmp/SnmpAccessList.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

struct Lists
{
    TextTable texts;
    GridTable s7Read = makeAccessGrid(AccessList::S7Read, texts);
    GridTable s7Write = makeAccessGrid(AccessList::S7Write, texts);
    GridTable snmpRead = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable snmpWrite = makeAccessGrid(AccessList::SnmpWrite, texts);
};

void fillS7(GridTable &g, bool write)
{
    for (int r = 1; r < g.rowCount(); ++r) {
        g.setCell(r, 1, QStringLiteral("Y"));
        g.setCell(r, S7Col::PlcAddress, QStringLiteral("10.0.0.1"));
        g.setCell(r, S7Col::DataType, QStringLiteral("DWord"));
        g.setCell(r, write ? S7Col::Write::Position : S7Col::Read::Position, QStringLiteral("0"));
        g.setCell(r, write ? S7Col::Write::Mnemonic : S7Col::Read::Mnemonic,
                  QStringLiteral("m%1").arg(r));
    }
}

void fillSnmp(GridTable &g, bool write)
{
    for (int r = 1; r < g.rowCount(); ++r) {
        g.setCell(r, 1, QStringLiteral("Y"));
        g.setCell(r, SnmpReadCol::Community_Name, QStringLiteral("public"));
        g.setCell(r, SnmpReadCol::Type, QStringLiteral("String"));
        g.setCell(r, write ? int(SnmpWriteCol::NumBits) : int(SnmpReadCol::NumBits),
                  QStringLiteral("16"));
        g.setCell(r, write ? int(SnmpWriteCol::Position) : int(SnmpReadCol::Position),
                  QStringLiteral("0"));
        g.setCell(r, write ? int(SnmpWriteCol::Bit) : int(SnmpReadCol::Bit), QStringLiteral("0"));
        g.setCell(r, write ? int(SnmpWriteCol::Description) : int(SnmpReadCol::Description),
                  QStringLiteral("d%1").arg(r));
    }
}

void run(const char *name, const Lists &l, int repetitions)
{
    qint64 best = std::numeric_limits<qint64>::max();
    qint64 bestTexts = best;
    qsizetype warnings = 0;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        const DataMap map(l.s7Read, l.s7Write, l.snmpRead, l.snmpWrite);
        best = std::min(best, timer.nsecsElapsed());
        timer.restart();
        for (const DataMapWarning &w : map.warnings())
            map.describeWarning(w, l.texts);
        bestTexts = std::min(bestTexts, timer.nsecsElapsed());
        warnings = map.warnings().size();
    }
    std::printf("%-40s %6lld warnings  map %8.1f ms  texts %8.1f ms\n", name, qlonglong(warnings),
                double(best) / 1e6, double(bestTexts) / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    Lists one;
    fillS7(one.s7Read, false);
    run("512 S7comm read rows on one DWord", one, repetitions);
    Lists all;
    fillS7(all.s7Read, false);
    fillS7(all.s7Write, true);
    fillSnmp(all.snmpRead, false);
    fillSnmp(all.snmpWrite, true);
    run("all four lists full on the same bytes", all, repetitions);
    return 0;
}
