// bench_mibreport: time of the MIB object-identifier report on large earlier
// files: a standard module of many objects (about 1.8 MB), the same module
// written on one line, and a chain of parents where each name hangs below the
// one before (about 2.5 MB), each also at half its size. Reading the earlier module grows with its
// length; each case prints its size, the number of definitions found and the
// best time of the repetitions.
//
// usage: bench_mibreport [REPETITIONS]   (default 5)

#include "lang/TextTable.h"
#include "snmp/MibOidReport.h"
#include "snmp/USNMP_MIB.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

QByteArray manyObjects(int count)
{
    MibObjectLists lists;
    for (int i = 0; i < count; ++i)
        lists.read.append({QStringLiteral("sensorValue%1").arg(i), i % 2 == 0});
    for (int i = 0; i < count / 4; ++i)
        lists.write.append({QStringLiteral("setPoint%1").arg(i), true});
    return mibModuleBytes(lists);
}

QByteArray chain(int length)
{
    QByteArray out = "CHAIN DEFINITIONS ::= BEGIN\r\n";
    for (int k = 1; k <= length; ++k)
        out += "node" + QByteArray::number(k) + " OBJECT IDENTIFIER ::= { "
               + (k == 1 ? QByteArray("enterprises") : "node" + QByteArray::number(k - 1))
               + " 1 }\r\n";
    return out + "END\r\n";
}

void run(const char *name, const QByteArray &module, int repetitions)
{
    qint64 best = std::numeric_limits<qint64>::max();
    qsizetype found = 0;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        found = parseMibOids(module).size();
        best = std::min(best, timer.nsecsElapsed());
    }
    std::printf("%-34s %9.2f MB %8lld definitions %10.1f ms\n", name,
                double(module.size()) / 1e6, qlonglong(found), double(best) / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    // Each case at half and at full size: the time should double, not
    // quadruple.
    const QByteArray module = manyObjects(6000);
    QByteArray oneLine = module;
    oneLine.replace("\r\n", " ");
    run("standard module, half", manyObjects(3000), repetitions);
    run("standard module, many objects", module, repetitions);
    run("the same on one line, half", oneLine.left(oneLine.size() / 2), repetitions);
    run("the same on one line", oneLine, repetitions);
    run("chain of parents, half", chain(27000), repetitions);
    run("chain of parents", chain(54000), repetitions);

    // The whole report, as the MIB step and brevant-cli make it.
    QElapsedTimer timer;
    timer.start();
    const MibOidReport report
        = compareMibOids(parseMibOids(module), parseMibOids(manyObjects(5999)));
    std::printf("report of 6000 against 5999 objects: %lld lines, %.1f ms\n",
                qlonglong(mibOidReportLines(report, TextTable(), true).size()),
                double(timer.nsecsElapsed()) / 1e6);
    return 0;
}
