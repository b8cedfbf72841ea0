// bench_plccheck: the PLC check of 1024 rows (512 read rows and 512 write
// rows, all enabled, all on one PLC connection) against snap7's own server on
// 127.0.0.1 (the test PLC of tests/plc/S7TestServer.h). Prints the requests
// sent (counted on the wire) per row, which must stay at or below 1/10, and
// the best time of the repetitions for the whole check, connecting included;
// the goal on loopback is at most 1 s.
//
// usage: bench_plccheck [REPETITIONS]   (default 5)

#include "S7TestServer.h"

#include "grid/AccessListModel.h"
#include "grid/AccessListSchema.h"
#include "lang/TextTable.h"
#include "plc/PlcCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Row r reads a value of DB10 (a type that fits where it starts) or a bit of
// the M area, by turns.
void fill(GridTable &grid, AccessList list, quint16 port)
{
    const char *types[] = {"Real", "DInt", "Word", "Byte", "Bit"};
    const int starts[] = {0, 4, 10, 14, 4};
    const int mnemonic = list == AccessList::S7Read ? S7Col::Read::Mnemonic
                                                    : S7Col::Write::Mnemonic;
    for (int r = 1; r < grid.rowCount(); ++r) {
        const int k = r % 5;
        grid.setCell(r, S7Col::Enable, QStringLiteral("Y"));
        grid.setCell(r, S7Col::PlcAddress, QStringLiteral("127.0.0.1"));
        grid.setCell(r, S7Col::PlcPort, QString::number(port));
        grid.setCell(r, S7Col::PlcType, QStringLiteral("S7300"));
        grid.setCell(r, S7Col::Rack, QStringLiteral("0"));
        grid.setCell(r, S7Col::Slot, QStringLiteral("2"));
        grid.setCell(r, S7Col::DataType, QLatin1String(types[k]));
        grid.setCell(r, S7Col::DataIdentifier, k == 4 ? QStringLiteral("OB")
                                                      : QStringLiteral("DB"));
        grid.setCell(r, S7Col::DbNumber, QStringLiteral("10"));
        grid.setCell(r, S7Col::PlcArea, QStringLiteral("Flags (M) (Merker)"));
        grid.setCell(r, S7Col::PlcAdd, QString::number(k == 4 ? r % 64 : starts[k]));
        grid.setCell(r, S7Col::PlcBit, QString::number(r % 8));
        grid.setCell(r, mnemonic, QStringLiteral("v%1").arg(r));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    S7TestServer server;
    S7WireCounter wire(server.port());
    if (server.port() == 0 || wire.port() == 0) {
        std::fprintf(stderr, "snap7's server does not start on 127.0.0.1\n");
        return 1;
    }
    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::S7Read, texts);
    GridTable write = makeAccessGrid(AccessList::S7Write, texts);
    fill(read, AccessList::S7Read, wire.port());
    fill(write, AccessList::S7Write, wire.port());
    const PlcCheckPlan plan =
        planPlcCheck(AccessListRows::fromGrid(read, AccessList::S7Read),
                     AccessListRows::fromGrid(write, AccessList::S7Write), PlcCheckOptions(),
                     texts);

    qint64 best = std::numeric_limits<qint64>::max();
    PlcCheckReport report;
    int wireRequests = 0;
    for (int i = 0; i < repetitions; ++i) {
        const int before = wire.readRequests();
        QElapsedTimer clock;
        clock.start();
        report = runPlcCheck(plan, texts);
        best = std::min(best, clock.elapsed());
        wireRequests = wire.readRequests() - before;
    }
    const qsizetype rows = report.rows.size();
    std::printf("rows %lld over %lld connection(s), %d read\n", qlonglong(rows),
                qlonglong(report.connections.size()), report.readCount());
    std::printf("requests %d (on the wire %d), requests / rows = %.4f (goal <= 0.1000)\n",
                report.requestCount(), wireRequests, double(wireRequests) / double(rows));
    std::printf("write requests on the wire: %d\n", wire.writeRequests());
    std::printf("whole check, best of %d: %lld ms (goal <= 1000 ms)\n", repetitions,
                qlonglong(best));
    return report.allRead() ? 0 : 1;
}
