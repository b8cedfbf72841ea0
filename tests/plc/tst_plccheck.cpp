// The PLC check against a real S7 server: snap7's own TS7Server on
// 127.0.0.1 (S7TestServer.h). Each case plants what a plant engineer meets
// (a missing DB, an address past a DB's end, a wrong port, a PLC that keeps
// silent, a refused area) and looks at what the check says, and counts on the
// wire that rows are packed into few requests and that nothing is written.

#include "CliRunner.h"
#include "S7TestServer.h"

#include "grid/AccessListModel.h"
#include "grid/AccessListSchema.h"
#include "lang/TextTable.h"
#include "plc/PlcCauses.h"
#include "plc/PlcCheck.h"
#include "plc/PlcRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// The cells of one S7comm row that matter to the check.
struct Row
{
    QString dataType = QStringLiteral("Byte");
    QString identifier = QStringLiteral("DB");
    QString db = QStringLiteral("10");
    QString area = QStringLiteral("Flags (M) (Merker)");
    QString add = QStringLiteral("0");
    QString bit = QStringLiteral("0");
    // Tests that talk to a test server overwrite this with the server's or the wire counter's
    // port. The mapping and values tables only put placeholder ports here.
    quint16 port = 102;
    QString plcType = QStringLiteral("S7300");
    QString address = QStringLiteral("127.0.0.1");
    // Only an Enable of exactly "Y" reaches the device, as deviceRowsFromFile shows for rows read
    // from a file.
    QString enable = QStringLiteral("Y");
    // Left empty, setRow writes "row" followed by the grid row number, so every row still has a
    // mnemonic.
    QString mnemonic;
};

} // namespace

// Registering Row lets it serve as a QTest data column through addColumn<Row> and QFETCH.
Q_DECLARE_METATYPE(Row)

namespace {

// Writes every cell the check reads. Rack 0, slot 2 and a poll time of 1000 are fixed, and they
// show up again in the expected texts as "rack 0 slot 2" and "Rack (0) and Slot (2)".
void setRow(GridTable &grid, AccessList list, int row, const Row &r)
{
    grid.setCell(row, S7Col::Enable, r.enable);
    grid.setCell(row, S7Col::PlcAddress, r.address);
    grid.setCell(row, S7Col::PlcPort, QString::number(r.port));
    grid.setCell(row, S7Col::PlcType, r.plcType);
    grid.setCell(row, S7Col::Rack, QStringLiteral("0"));
    grid.setCell(row, S7Col::Slot, QStringLiteral("2"));
    grid.setCell(row, S7Col::DataType, r.dataType);
    grid.setCell(row, S7Col::DataIdentifier, r.identifier);
    grid.setCell(row, S7Col::DbNumber, r.db);
    grid.setCell(row, S7Col::PlcArea, r.area);
    grid.setCell(row, S7Col::PlcAdd, r.add);
    grid.setCell(row, S7Col::PlcBit, r.bit);
    grid.setCell(row, S7Col::PollTime, QStringLiteral("1000"));
    // The read and write grids each have their own Mnemonic column, so the list picks the column
    // constant.
    grid.setCell(row, list == AccessList::S7Read ? S7Col::Read::Mnemonic : S7Col::Write::Mnemonic,
                 r.mnemonic.isEmpty() ? QStringLiteral("row%1").arg(row) : r.mnemonic);
}

// Builds a fresh grid for one list and puts the i-th Row at grid row i + 1. Two rows therefore
// land in grid rows 1 and 2, which is the row number the command line later prints ("s7-read 1
// temp").
AccessListRows rowsOf(AccessList list, const QList<Row> &rows, const TextTable &texts)
{
    GridTable grid = makeAccessGrid(list, texts);
    for (int i = 0; i < rows.size(); ++i)
        setRow(grid, list, i + 1, rows.at(i));
    return AccessListRows::fromGrid(grid, list);
}

// Plans both lists together and then runs the plan. The default of 3000 ms is the time limit that
// appears as "3000 ms" in the expected causes. The default control has no cancel flag and no
// progress callback.
PlcCheckReport check(const QList<Row> &read, const QList<Row> &write, const TextTable &texts,
                     int timeoutMs = 3000, const PlcCheckControl &control = {})
{
    PlcCheckOptions options;
    options.timeoutMs = timeoutMs;
    const PlcCheckPlan plan = planPlcCheck(rowsOf(AccessList::S7Read, read, texts),
                                           rowsOf(AccessList::S7Write, write, texts), options,
                                           texts);
    return runPlcCheck(plan, texts, control);
}

// Only type, byte, bit and port change, so every dbRow addresses DB 10 on 127.0.0.1.
Row dbRow(const QString &type, int add, quint16 port, int bit = 0)
{
    Row r;
    r.dataType = type;
    r.add = QString::number(add);
    r.bit = QString::number(bit);
    r.port = port;
    return r;
}

// A non-DB identifier ("OB" by default) makes the check read the given PLC Area, not a data block.
Row areaRow(const QString &type, const QString &area, int add, quint16 port, int bit = 0,
            const QString &identifier = QStringLiteral("OB"))
{
    Row r = dbRow(type, add, port, bit);
    r.identifier = identifier;
    r.area = area;
    return r;
}

// These strings must match the PLC Area list values exactly. Otherwise a row fails the list check
// instead of being mapped.
const QString kFlags = QStringLiteral("Flags (M) (Merker)");
const QString kInputs = QStringLiteral("Inputs (I)");

} // namespace

// Each data-driven slot has a matching _data table. The other slots build their own rows and
// servers, and every plan, run and text lookup shares the one TextTable.
class TestPlcCheck : public QObject
{
    Q_OBJECT

private slots:
    void mapping_data();
    void mapping();
    void values_data();
    void values();
    void causes_data();
    void causes();
    void causeTable_data();
    void causeTable();
    void requestGroups_data();
    void requestGroups();
    void packedAndNeverWritten();
    void identity_data();
    void identity();
    void family_data();
    void family();
    void silentPeerAndParallel();
    void cancel();
    void deviceRowsFromFile();
    void commandLine();

private:
    // Default-constructed, and passed to every plan, run and text function. The expected English
    // texts in the tables are what it yields.
    TextTable m_texts;
};

// How a row becomes a read: the S7 notation, the library's area, start and
// amount, or why it is not sent.
void TestPlcCheck::mapping_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<QString>("address"); // empty: not sent
    // Area codes as the S7 library numbers them. Here they are 0x84 for the DB rows, 0x83 for M,
    // 0x81 for I, 0x82 for Q and 0x80 for P.
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("fault");

    // For a bit read the start counts bits, not bytes: 8 * 8 + 2 = 66, and the amount is a single
    // bit.
    QTest::newRow("DB bit") << dbRow("Bit", 8, 102, 2) << "DB10.DBX8.2" << 0x84 << 66 << 1 << "";
    // The amount in bytes follows the data type: Real 4, Int 2, Char 1.
    QTest::newRow("DB real") << dbRow("Real", 0, 102) << "DB10.DBD0" << 0x84 << 0 << 4 << "";
    QTest::newRow("DB int") << dbRow("Int", 12, 102) << "DB10.DBW12" << 0x84 << 12 << 2 << "";
    QTest::newRow("DB char") << dbRow("Char", 15, 102) << "DB10.DBB15" << 0x84 << 15 << 1 << "";
    // The same bit arithmetic holds outside a DB: M4.1 gives 4 * 8 + 1 = 33.
    QTest::newRow("M bit") << areaRow("Bit", kFlags, 4, 102, 1) << "M4.1" << 0x83 << 33 << 1
                           << "";
    QTest::newRow("I word") << areaRow("Word", kInputs, 2, 102) << "IW2" << 0x81 << 2 << 2 << "";
    QTest::newRow("Q dword") << areaRow("DWord", "Output (Q)", 8, 102) << "QD8" << 0x82 << 8 << 4
                             << "";
    // The peripheral area reads as PIB, the input side of direct access, for a byte.
    QTest::newRow("P byte") << areaRow("Byte", "Direct peripheral access (P)", 3, 102) << "PIB3"
                            << 0x80 << 3 << 1 << "";
    // A code block identifier only names the row's kind: the area is read.
    QTest::newRow("FC reads the area")
        << areaRow("Int", kFlags, 6, 102, 0, "FC") << "MW6" << 0x83 << 6 << 2 << "";
    // Three octets are rejected before any connection is attempted, so neither a read nor a
    // connection is planned.
    Row badAddress = dbRow("Int", 0, 102);
    badAddress.address = "192.168.1";
    QTest::newRow("address") << badAddress << "" << 0 << 0 << 0
                             << "Not sent: PLC Address \"192.168.1\" is no dotted IPv4 address.";
    // Port 0 lies outside the accepted 1 to 65535.
    QTest::newRow("port 0") << dbRow("Int", 0, 0) << "" << 0 << 0 << 0
                            << "Not sent: PLC Port \"0\" is not a number from 1 to 65535.";
    // DB numbers also start at 1, so DB 0 is refused even though the data type and byte are valid.
    Row db0 = dbRow("Int", 0, 102);
    db0.db = "0";
    QTest::newRow("DB 0") << db0 << "" << 0 << 0 << 0
                          << "Not sent: DB Number \"0\" is not a number from 1 to 65535.";
    // A bit index must be 0 to 7. Bit 8 is not carried over into the next byte.
    Row bit8 = dbRow("Bit", 0, 102, 8);
    QTest::newRow("bit 8") << bit8 << "" << 0 << 0 << 0
                           << "Not sent: PLC Bit \"8\" is not a number from 0 to 7.";
    Row add = dbRow("Int", 0, 102);
    // Only decimal is accepted for PLC Add, so a hex prefix makes the cell fail as a number.
    add.add = "0x10";
    QTest::newRow("hex add") << add << "" << 0 << 0 << 0
                             << "Not sent: PLC Add \"0x10\" is not a number from 0 to 65535.";
    // The data type must be one of the list's values, and "Float" is not one of them.
    Row type = dbRow("Float", 0, 102);
    QTest::newRow("type") << type << "" << 0 << 0 << 0
                          << "Not sent: Data Type \"Float\" is not one of the values of its list.";
}

// Plans the single row alone. Its fault is empty exactly when a read is planned, and any planned
// read also has a connection.
void TestPlcCheck::mapping()
{
    QFETCH(Row, row);
    QFETCH(QString, address);
    QFETCH(int, area);
    QFETCH(int, start);
    QFETCH(int, amount);
    QFETCH(QString, fault);
    const AccessListRows rows = rowsOf(AccessList::S7Read, {row}, m_texts);
    // Index 0 is the first row of the list, taken from grid row 1.
    const PlcRowPlan plan = planPlcRow(rows, 0, m_texts);
    QCOMPARE(plan.fault, fault);
    QCOMPARE(plan.read.has_value(), !address.isEmpty());
    if (!plan.read)
        return;
    QCOMPARE(plan.read->address, address);
    QCOMPARE(plan.read->area, area);
    // start() and amount() are derived from the read's byte, bit and size, so bit reads give bit
    // positions as in the table above.
    QCOMPARE(plan.read->start(), start);
    QCOMPARE(plan.read->amount(), amount);
    QVERIFY(plan.connection.has_value());
}

// Every data type read from the test PLC, decoded big-endian; the values
// are chosen so that the other byte order gives another number.
void TestPlcCheck::values_data()
{
    // The port in these rows is a placeholder that values() replaces with the test server's port.
    QTest::addColumn<Row>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("raw");

    // 0x41AC0000 as a big-endian float is 21.5. Read the other way round (00 00 AC 41), it would
    // be a tiny denormal.
    QTest::newRow("Real") << dbRow("Real", 0, 0) << "21.5" << "41 AC 00 00";
    // -123456789 in two's complement is 0xF8A432EB.
    QTest::newRow("DInt") << dbRow("DInt", 4, 0) << "-123456789" << "F8 A4 32 EB";
    // For a Bit row the raw text is the single bit, 00 or 01, not the whole byte. Byte 8 of DB 10
    // has bits 0 and 2 set and bit 1 clear.
    QTest::newRow("Bit 8.0") << dbRow("Bit", 8, 0, 0) << "1" << "01";
    QTest::newRow("Bit 8.1") << dbRow("Bit", 8, 0, 1) << "0" << "00";
    QTest::newRow("Bit 8.2") << dbRow("Bit", 8, 0, 2) << "1" << "01";
    // 0x1234 = 4660, and 0xFFFE as signed Int = -2.
    QTest::newRow("Word") << dbRow("Word", 10, 0) << "4660" << "12 34";
    QTest::newRow("Int") << dbRow("Int", 12, 0) << "-2" << "FF FE";
    QTest::newRow("Byte") << dbRow("Byte", 14, 0) << "165" << "A5";
    QTest::newRow("Char") << dbRow("Char", 15, 0) << "Z" << "5A";
    // Byte 14 holds 0xA5, which is no printable character, so the value is shown as a \x escape.
    // The Byte row reads the same byte as 165.
    QTest::newRow("Char not printable") << dbRow("Char", 14, 0) << "\\xA5" << "A5";
    // 0xDEADBEEF = 3735928559, which fits because DWord is unsigned.
    QTest::newRow("DWord") << dbRow("DWord", 16, 0) << "3735928559" << "DE AD BE EF";
    QTest::newRow("M4.1") << areaRow("Bit", kFlags, 4, 0, 1) << "1" << "01";
    QTest::newRow("MW6") << areaRow("Word", kFlags, 6, 0) << "258" << "01 02";
    // 0x8001 = 32769. As a Word it stays unsigned, so the set top bit does not make it negative.
    QTest::newRow("IW2") << areaRow("Word", kInputs, 2, 0) << "32769" << "80 01";
    // An FC identifier still reads the Flags area: MW6 is 0x0102 = 258.
    QTest::newRow("FC reads MW6") << areaRow("Int", kFlags, 6, 0, 0, "FC") << "258" << "01 02";
}

void TestPlcCheck::values()
{
    QFETCH(Row, row);
    QFETCH(QString, value);
    QFETCH(QString, raw);
    // A fresh server per data row. A port of 0 means it failed to bind.
    S7TestServer server;
    QVERIFY2(server.port() != 0, "snap7's server does not start on 127.0.0.1");
    row.port = server.port();
    // The same row is checked once as a read row and once as a write row. A write row is read too
    // and is reported with status Read.
    for (AccessList list : {AccessList::S7Read, AccessList::S7Write}) {
        const PlcCheckReport report = list == AccessList::S7Read ? check({row}, {}, m_texts)
                                                                 : check({}, {row}, m_texts);
        QCOMPARE(report.rows.size(), 1);
        const PlcRowResult &r = report.rows.first();
        QCOMPARE(r.list, list);
        QCOMPARE(r.cause, QString());
        QCOMPARE(r.status, PlcRowResult::Status::Read);
        QCOMPARE(r.value, value);
        QCOMPARE(plcRawText(r.raw), raw);
    }
    // Checked after both passes: even the write-list pass put no item on the server.
    QCOMPARE(server.itemsWritten(), 0);
}

// Planted faults and the causes in words.
void TestPlcCheck::causes_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<bool>("refusing"); // the server refuses all but DB10
    QTest::addColumn<bool>("noServer"); // the row's port has no listener
    QTest::addColumn<QString>("cause");

    // The test server has no DB 20, so this read is refused as a missing object.
    Row db20 = dbRow("Int", 0, 0);
    db20.db = "20";
    QTest::newRow("missing DB") << db20 << false << false
                                << "DB 20 does not exist in the PLC: check DB Number.";
    // A DWord at byte 18 needs bytes 18 to 21. The DWord at 16 in values() reads, so DB 10 is at
    // least 20 bytes long but shorter than 22.
    QTest::newRow("past the DB's end")
        << dbRow("DWord", 18, 0) << false << false
        << "DB 10 is shorter than byte 18 + 4 bytes: check PLC Add and the length of DB 10.";
    // MW63 needs bytes M63 and M64, which runs past the end of the server's M area.
    QTest::newRow("past the M area")
        << areaRow("Word", kFlags, 63, 0) << false << false
        << "MW63 lies outside what the PLC holds: check PLC Add and PLC Area.";
    // The test server registers no Q area at all, so even QB0 fails.
    QTest::newRow("area the PLC lacks")
        << areaRow("Byte", "Output (Q)", 0, 0) << false << false
        << "The PLC has no area for QB0: check PLC Area.";
    // snap7's server in resourceless mode answers a refused read with
    // "object does not exist", as for a missing DB.
    Row db30 = dbRow("Int", 0, 0);
    db30.db = "30";
    QTest::newRow("refused by the callback") << db30 << true << false
                                             << "DB 30 does not exist in the PLC: check DB Number.";
    // No server listens on this port, so the connection step fails. The %1 stands for the port,
    // which causes() fills in once it is known.
    QTest::newRow("nothing listens")
        << dbRow("Int", 0, 0) << false << true
        << "127.0.0.1 refuses connections on port %1: check PLC Address and PLC Port (S7 "
           "communication uses port 102).";
}

void TestPlcCheck::causes()
{
    QFETCH(Row, row);
    QFETCH(bool, refusing);
    QFETCH(bool, noServer);
    QFETCH(QString, cause);
    S7TestServer server(refusing);
    QVERIFY2(server.port() != 0, "snap7's server does not start on 127.0.0.1");
    // The port must be chosen before the placeholder is replaced, because the expected text
    // carries it.
    row.port = noServer ? freeLoopbackPort() : server.port();
    cause.replace(QLatin1String("%1"), QString::number(row.port));
    // A good row beside it on the same connection is read all the same.
    const QList<Row> rows = {row, dbRow("Real", 0, row.port)};
    const PlcCheckReport report = check(rows, {}, m_texts);
    QCOMPARE(report.rows.size(), 2);
    QCOMPARE(report.rows.at(0).status, PlcRowResult::Status::Failed);
    QCOMPARE(report.rows.at(0).cause, cause);
    // When nothing listens, the neighbouring row shares the failed connection and cannot be read
    // either.
    QCOMPARE(report.rows.at(1).status,
             noServer ? PlcRowResult::Status::Failed : PlcRowResult::Status::Read);
    // Both rows have the same address, port, type, rack and slot, so they share one connection.
    QCOMPARE(report.connections.size(), 1);
    QCOMPARE(report.connections.first().connected, !noServer);
    if (noServer)
        QCOMPARE(report.connections.first().cause, cause);
}

// The one table from library code to cause: codes the test server cannot
// produce (refused access, a PLC ending the ISO connection, a session
// refused) are checked on the table.
void TestPlcCheck::causeTable_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<bool>("connecting");
    QTest::addColumn<QString>("plcType");
    QTest::addColumn<bool>("dataBlock");
    QTest::addColumn<QString>("cause");

    // The DB and MW6 variants differ only in how the refused object is named, and that follows the
    // read's area.
    const QString denied = "The PLC refuses access to DB 10: on S7-1200/1500 enable \"Permit "
                           "access with PUT/GET communication from remote partner\" and switch "
                           "off \"Optimized block access\" for DB 10.";
    QTest::newRow("function refused") << 0x02300000u << false << "S71200" << true << denied;
    QTest::newRow("function not available") << 0x01400000u << false << "S71500" << true
                                            << denied;
    QTest::newRow("refused outside a DB")
        << 0x02300000u << false << "S71200" << false
        << "The PLC refuses access to MW6: on S7-1200/1500 enable \"Permit access with PUT/GET "
           "communication from remote partner\" and give full access.";
    const QString rackSlot =
        "The PLC ended the connection at the ISO step: check Rack (0) and Slot (2) (S7-300: 0 "
        "and 2; S7-1200 and S7-1500: 0 and 0 or 1; S7-400: as in the hardware configuration), "
        "and that the PLC has a free connection (too many connections?).";
    // The library's code sits in the upper bits, ORed with the socket error in the lower bits.
    // This same code gives the rack and slot text while connecting, but the time-limit text while
    // reading (see below), so the phase decides.
    QTest::newRow("ISO recv time-out while connecting")
        << quint32(0x000A0000 | ETIMEDOUT) << true << "S7300" << true << rackSlot;
    QTest::newRow("bad PDU while connecting") << 0x00030000u << true << "S7300" << true
                                              << rackSlot;
    // For the Logo0BA8 type the cause names the TSAPs used, instead of rack and slot.
    QTest::newRow("TSAPs of a LOGO!")
        << 0x000B0000u << true << "Logo0BA8" << true
        << "The PLC ended the connection at the ISO step with the TSAPs 0x0300 (local) and "
           "0x0200 (remote): check the server connection set up in the PLC (S7-200: CP 243-1; "
           "LOGO!: its Ethernet connections) and that it has a free connection.";
    QTest::newRow("ISO recv time-out while reading")
        << quint32(0x000A0000 | ETIMEDOUT) << false << "S7300" << true
        << "The time limit of 3000 ms ran out on this connection before the row was read: "
           "check the network, or allow more time.";
    QTest::newRow("session refused")
        << 0x00100000u << true << "S7300" << true
        << "The PLC took the connection but refuses an S7 communication session: check that it "
           "accepts S7 communication from remote partners.";
    // A plain TCP time-out and the host-unreachable code both map to the same no-answer text,
    // which quotes the address, the port and the time limit.
    QTest::newRow("no TCP answer")
        << quint32(ETIMEDOUT) << true << "S7300" << true
        << "No answer from 10.0.0.9 port 102 within 3000 ms: check PLC Address and PLC Port, "
           "and that the PLC is on this network (cable, subnet, firewall).";
    // snap7's connect time-out on Linux comes as "host unreachable".
    QTest::newRow("connect time-out")
        << quint32(EHOSTUNREACH) << true << "S7300" << true
        << "No answer from 10.0.0.9 port 102 within 3000 ms: check PLC Address and PLC Port, "
           "and that the PLC is on this network (cable, subnet, firewall).";
    QTest::newRow("network unreachable")
        << quint32(ENETUNREACH) << true << "S7300" << true
        << "10.0.0.9 cannot be reached: check PLC Address and the network (cable, subnet, "
           "gateway).";
    // A code the table does not know keeps the library's text, passed through behind a fixed
    // prefix.
    QTest::newRow("unknown keeps the library's text")
        << 0x00700000u << false << "S7300" << true << "The S7 library reports: library text";
}

void TestPlcCheck::causeTable()
{
    QFETCH(quint32, code);
    QFETCH(bool, connecting);
    QFETCH(QString, plcType);
    QFETCH(bool, dataBlock);
    QFETCH(QString, cause);
    const PlcConnection connection{QStringLiteral("10.0.0.9"), 102, plcType, 0, 2};
    PlcRead read;
    // The area picks the wording: a DB read is named as "DB 10" and an M read as MW6.
    read.area = dataBlock ? 0x84 : 0x83;
    read.dbNumber = 10;
    read.byte = 6;
    read.bytes = 2;
    read.dataType = QStringLiteral("Word");
    read.address = dataBlock ? QStringLiteral("DB10.DBW6") : QStringLiteral("MW6");
    // While connecting no row is involved, so the read pointer is null and the causes name only
    // the connection.
    QCOMPARE(plcCause(code, connecting ? PlcPhase::Connect : PlcPhase::Read, connection,
                      connecting ? nullptr : &read, 3000, QStringLiteral("library text"),
                      m_texts),
             cause);
}

// Requests hold at most 20 items and fit the PDU both ways.
void TestPlcCheck::requestGroups_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("pdu");
    QTest::addColumn<QList<int>>("sizes");

    // With 2-byte values and a large PDU, only the 20-item limit splits the reads: 45 = 20 + 20 +
    // 5.
    QTest::newRow("item limit") << 45 << 2 << 480 << QList<int>{20, 20, 5};
    // 12 + 12 * 19 = 240: the request limits an S7-1200's PDU.
    QTest::newRow("request fits 240") << 25 << 4 << 240 << QList<int>{19, 6};
    // 14 + 20 * (4 + 20)... values are at most 4 bytes; with a small PDU the
    // answer limits: 14 + 8 * 4 = 46 <= 50 < 54.
    QTest::newRow("answer fits") << 9 << 4 << 60 << QList<int>{4, 4, 1};
    QTest::newRow("odd sizes padded") << 5 << 1 << 40 << QList<int>{2, 2, 1};
    // Even when one item does not fit the PDU, each read still gets a request of its own and none
    // is dropped.
    QTest::newRow("tiny PDU: one each") << 3 << 4 << 10 << QList<int>{1, 1, 1};
}

void TestPlcCheck::requestGroups()
{
    QFETCH(int, count);
    QFETCH(int, bytes);
    QFETCH(int, pdu);
    QFETCH(QList<int>, sizes);
    PlcRead read;
    read.bytes = bytes;
    // count copies of one read, so only the size and the PDU decide the grouping.
    const QList<QList<int>> groups = plcRequestGroups(QList<PlcRead>(count, read), pdu);
    QList<int> got;
    int next = 0;
    // The groups must list the read indices in order, with no gaps and no repeats, so next has to
    // rise by one through every group.
    for (const QList<int> &g : groups) {
        got << int(g.size());
        for (int i : g)
            QCOMPARE(i, next++);
    }
    QCOMPARE(got, sizes);
}

// 100 rows over one connection go in 5 requests of 20 items (counted on the
// wire), write rows included, and nothing is ever written.
void TestPlcCheck::packedAndNeverWritten()
{
    S7TestServer server;
    QVERIFY2(server.port() != 0, "snap7's server does not start on 127.0.0.1");
    // The wire counter relays to the server and counts S7 requests by kind. The rows below point
    // at the relay, not at the server.
    S7WireCounter wire(server.port());
    QVERIFY(wire.port() != 0);
    QList<Row> read;
    QList<Row> write;
    for (int i = 0; i < 60; ++i)
        read << dbRow("Byte", i % 20, wire.port());
    for (int i = 0; i < 40; ++i)
        write << areaRow("Bit", kFlags, i % 64, wire.port(), i % 8);
    const PlcCheckReport report = check(read, write, m_texts);
    QCOMPARE(report.readCount(), 100);
    QCOMPARE(report.connections.size(), 1);
    // The request count the check reports must match the read requests seen on the wire.
    QCOMPARE(report.connections.first().requests, 5);
    QCOMPARE(wire.readRequests(), 5);
    QCOMPARE(wire.writeRequests(), 0);
    QCOMPARE(server.itemsRead(), 100);
    QCOMPARE(server.itemsWritten(), 0);
    // All 100 rows share one endpoint, so the server sees a single client.
    QCOMPARE(server.clients(), 1);
}

// What the PLC says about itself, and the warning when the rows' PLC Type
// is another family. snap7's server answers as a CPU 315-2 PN/DP.
void TestPlcCheck::identity_data()
{
    QTest::addColumn<QString>("plcType");
    QTest::addColumn<QStringList>("warnings");

    // The server's CPU 315-2 PN/DP belongs to the S7300 family, so this row gives no warning.
    QTest::newRow("S7300 agrees") << "S7300" << QStringList();
    QTest::newRow("S71500 contradicts")
        << "S71500"
        << QStringList{"The rows say PLC Type S71500, but the PLC reports CPU 315-2 PN/DP "
                       "(S7300): check PLC Type."};
    // A LOGO! row connects by its TSAPs (the server takes any).
    QTest::newRow("Logo0BA8 contradicts")
        << "Logo0BA8"
        << QStringList{"The rows say PLC Type Logo0BA8, but the PLC reports CPU 315-2 PN/DP "
                       "(S7300): check PLC Type."};
}

void TestPlcCheck::identity()
{
    QFETCH(QString, plcType);
    QFETCH(QStringList, warnings);
    S7TestServer server;
    QVERIFY2(server.port() != 0, "snap7's server does not start on 127.0.0.1");
    // The Real at DB10.DBD0 confirms that reading works alongside the identity query.
    Row row = dbRow("Real", 0, server.port());
    row.plcType = plcType;
    const PlcCheckReport report = check({row}, {}, m_texts);
    QCOMPARE(report.rows.first().value, QStringLiteral("21.5"));
    const PlcConnectionResult &c = report.connections.first();
    QCOMPARE(c.moduleName, QStringLiteral("CPU 315-2 PN/DP"));
    QCOMPARE(c.orderCode, QStringLiteral("6ES7 315-2EH14-0AB0"));
    // The negotiated PDU size is only checked as a lower bound and is then put into the expected
    // summary text.
    QVERIFY2(c.pduSize >= 240, qPrintable(QString::number(c.pduSize)));
    QCOMPARE(c.warnings, warnings);
    // The connection line combines identity, PDU size and counts: one row read in one request.
    QVERIFY(plcConnectionText(c, m_texts)
                .contains(QStringLiteral("CPU 315-2 PN/DP, 6ES7 315-2EH14-0AB0, PDU %1 bytes; "
                                         "1 of 1 rows read in 1 requests")
                              .arg(c.pduSize)));
}

void TestPlcCheck::family_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("orderCode");
    QTest::addColumn<QString>("family");

    // The family comes from the module name when it has one, and otherwise from the order code.
    QTest::newRow("315") << "CPU 315-2 PN/DP" << "" << "S7300";
    QTest::newRow("1214C") << "CPU 1214C DC/DC/DC" << "6ES7 214-1AG40-0XB0" << "S71200";
    QTest::newRow("1516") << "CPU 1516-3 PN/DP" << "" << "S71500";
    QTest::newRow("416") << "CPU 416-2" << "" << "S7400";
    QTest::newRow("224 by name") << "CPU 224" << "6ES7 214-1BD23-0XB0" << "S7200";
    QTest::newRow("1500 by order code") << "" << "6ES7 516-3AN01-0AB0" << "S71500";
    // Order codes starting with 6ES7 214 appear in both the 1214C and the CPU 224 rows, so that
    // prefix alone yields no family and only the module name can decide.
    QTest::newRow("6ES7 214 alone says nothing") << "" << "6ES7 214-1AG40-0XB0" << "";
    // A 6ED1052 order code with 0BA0 at the end maps to Logo0BA8.
    QTest::newRow("LOGO!") << "" << "6ED1052-1MD08-0BA0" << "Logo0BA8";
    QTest::newRow("nothing") << "" << "" << "";
}

void TestPlcCheck::family()
{
    QFETCH(QString, module);
    QFETCH(QString, orderCode);
    QFETCH(QString, family);
    QCOMPARE(plcFamilyOf(module, orderCode), family);
}

// Three connections at once: two test PLCs and a peer that takes the TCP
// connection but never answers. The silent one ends at its time limit and
// says so; the others are read, each over its own single connection.
void TestPlcCheck::silentPeerAndParallel()
{
    S7TestServer a;
    S7TestServer b;
    QVERIFY2(a.port() != 0 && b.port() != 0, "snap7's server does not start on 127.0.0.1");
    // With listen() the kernel completes the TCP handshake from its backlog. The connection is
    // never accepted, so the S7 step that follows gets no answer.
    QTcpServer silent; // listens, never accepts, never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    // Row 3 goes to server a like row 0, so four rows give three connections and a still sees one
    // client.
    const QList<Row> rows = {dbRow("Real", 0, a.port()), dbRow("DInt", 4, b.port()),
                             dbRow("Int", 12, silent.serverPort()), dbRow("Int", 12, a.port())};
    // A short time limit of 700 ms keeps the silent connection from stretching the test.
    const PlcCheckReport report = check(rows, {}, m_texts, 700);
    QCOMPARE(report.connections.size(), 3);
    QCOMPARE(report.rows.at(0).value, QStringLiteral("21.5"));
    QCOMPARE(report.rows.at(1).value, QStringLiteral("-123456789"));
    QCOMPARE(report.rows.at(3).value, QStringLiteral("-2"));
    // Only the row on the silent connection fails. It times out during the ISO step, so its cause
    // is the rack and slot text, not the TCP no-answer text.
    QCOMPARE(report.rows.at(2).status, PlcRowResult::Status::Failed);
    const PlcConnectionResult &s = report.connections.at(2);
    QCOMPARE(s.connection.port, silent.serverPort());
    QVERIFY(!s.connected);
    QVERIFY(s.timedOut);
    QVERIFY2(s.cause.startsWith(QLatin1String("The PLC ended the connection at the ISO step")),
             qPrintable(s.cause));
    QCOMPARE(report.rows.at(2).cause, s.cause);
    // The connection line starts with the endpoint, type, rack and slot, and then states that no
    // connection was made.
    QVERIFY(plcConnectionText(s, m_texts)
                .startsWith(QStringLiteral("127.0.0.1:%1 S7300 rack 0 slot 2: no connection.")
                                .arg(silent.serverPort())));
    QCOMPARE(a.clients(), 1);
    QCOMPARE(b.clients(), 1);
    QCOMPARE(a.itemsWritten() + b.itemsWritten(), 0);
}

// Cancel stops before the next request: the rows read so far keep their
// values, the others say they were cancelled.
void TestPlcCheck::cancel()
{
    S7TestServer server;
    QVERIFY2(server.port() != 0, "snap7's server does not start on 127.0.0.1");
    QList<Row> rows;
    // 100 one-byte rows give five requests of 20 items.
    for (int i = 0; i < 100; ++i)
        rows << dbRow("Byte", i % 20, server.port());
    // The control only holds a pointer to this flag, so the flag must outlive the run. Here the
    // run finishes inside this function.
    std::atomic_bool cancel = false;
    QList<int> progress;
    PlcCheckControl control;
    control.cancel = &cancel;
    // The first progress report, after the first request of 20 items, raises the flag, so no
    // second request is sent.
    control.progress = [&](int done) {
        progress << done;
        cancel = true;
    };
    const PlcCheckReport report = check(rows, {}, m_texts, 3000, control);
    QVERIFY(report.cancelled);
    QCOMPARE(report.readCount(), 20);
    QCOMPARE(report.connections.first().requests, 1);
    // Row 20 is the first item of the second request, which was never sent.
    QCOMPARE(report.rows.at(20).status, PlcRowResult::Status::Cancelled);
    QCOMPARE(report.rows.at(99).cause, QStringLiteral("Cancelled before the row was read."));
    // The last progress report still counts all 100 rows, the cancelled ones included, though only
    // 20 were read.
    QCOMPARE(progress, (QList<int>{20, 100}));
    // The server confirms that only the first request's 20 items reached it.
    QCOMPARE(server.itemsRead(), 20);
}

// From S7_Protocol.xml the check takes the rows the device takes: Enable
// exactly "Y" (" Y" and a missing Enable are not sent to the device).
void TestPlcCheck::deviceRowsFromFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("S7_Protocol.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // %1 sets the Enable attribute, or leaves it out for an empty string, and %2 gives both the DB
    // number and the mnemonic.
    const QString row = QStringLiteral(
        "<row %1 PLC_Address=\"127.0.0.1\" PLC_Port=\"102\" PLC_Type=\"S7300\" Rack=\"0\" "
        "Slot=\"2\" Data_Type=\"Int\" Data_Identifier=\"DB\" DB_Number=\"%2\" "
        "PLC_Area=\"Inputs (I)\" PLC_Add=\"0\" PLC_Bit=\"0\" PollTime=\"100\" Position=\"0\" "
        "Bit=\"0\" Swap=\"\" SwapWord=\"\" Mnemonic=\"m%2\"/>");
    // File rows 1 to 4 carry Enable "Y", " Y", no Enable and "Y". Only rows 1 and 4 match exactly.
    file.write(("<S7_Protocol><S7_Protocol_Read>" + row.arg("Enable=\"Y\"", "1")
                + row.arg("Enable=\" Y\"", "2") + row.arg("", "3")
                + row.arg("Enable=\"Y\"", "4") + "</S7_Protocol_Read><S7_Protocol_Write/>"
                + "</S7_Protocol>")
                   .toUtf8());
    file.close();
    // This overload reads the rows from the XML file on disk, not from a grid.
    const PlcCheckPlan plan = planPlcCheck(path, PlcCheckOptions(), m_texts);
    QCOMPARE(plan.rows.size(), 2);
    // Row numbers count the file's rows from 1, so the skipped rows 2 and 3 leave gaps.
    QCOMPARE(plan.rows.at(0).row, 1);
    QCOMPARE(plan.rows.at(1).row, 4);
    // DB_Number 4 with identifier DB gives DB4, and the area attribute "Inputs (I)" is passed
    // over.
    QCOMPARE(plan.rows.at(1).read->address, QStringLiteral("DB4.DBW0"));
    QCOMPARE(plan.connections.size(), 1);
    PlcCheckOptions writeOnly;
    // With the read list turned off only the empty write list is left, so nothing is planned.
    writeOnly.readList = false;
    QCOMPARE(planPlcCheck(path, writeOnly, m_texts).rows.size(), 0);
}

// brevant-cli plc-check on a configuration pointing at the test PLC: every
// value and every planted cause, one line per row and per connection, exit
// code 3 while a row is not read and 0 when all are.
void TestPlcCheck::commandLine()
{
    S7TestServer server;
    QVERIFY2(server.port() != 0, "snap7's server does not start on 127.0.0.1");
    QTemporaryDir dir;
    GridTable read = makeAccessGrid(AccessList::S7Read, m_texts);
    GridTable write = makeAccessGrid(AccessList::S7Write, m_texts);
    Row temp = dbRow("Real", 0, server.port());
    temp.mnemonic = "temp";
    Row missing = dbRow("Int", 0, server.port());
    missing.db = "20";
    missing.mnemonic = "missing";
    // M4.1 is set on the test server (see values()), so this write-list row reads as 1.
    Row flag = areaRow("Bit", kFlags, 4, server.port(), 1);
    flag.mnemonic = "flag";
    setRow(read, AccessList::S7Read, 1, temp);
    setRow(read, AccessList::S7Read, 2, missing);
    setRow(write, AccessList::S7Write, 1, flag);
    const QString s7 = dir.filePath(QStringLiteral("S7_Protocol.xml"));
    // The command line reads this file from the directory passed to it.
    writeAccessDocument(s7, AccessDocumentKind::S7Protocol, read, write);

    CliResult r = runCli({QStringLiteral("plc-check"), dir.path()});
    // Exit code 3 because the missing-DB row is not read, while the output is still complete.
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.err, QByteArray());
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n');
    QCOMPARE(lines.size(), 6); // 3 rows, 1 connection, the summary, the empty end
    // simplified() collapses the column padding so that only the words and their order are
    // compared.
    QCOMPARE(lines.at(0).simplified(), QStringLiteral("s7-read 1 temp DB10.DBD0 read Real 21.5 "
                                                      "[41 AC 00 00]"));
    QCOMPARE(lines.at(1).simplified(),
             QStringLiteral("s7-read 2 missing DB20.DBW0 not read DB 20 does not exist in the "
                            "PLC: check DB Number."));
    // A write-list row is reported as read with its value, like any read row.
    QCOMPARE(lines.at(2).simplified(), QStringLiteral("s7-write 1 flag M4.1 read Bit 1 [01]"));
    QVERIFY2(lines.at(3).startsWith(QStringLiteral("127.0.0.1:%1 S7300 rack 0 slot 2: CPU 315-2 "
                                                   "PN/DP, 6ES7 315-2EH14-0AB0, PDU ")
                                        .arg(server.port())),
             qPrintable(lines.at(3)));
    // All three rows share one connection and fit into a single request, the write row included.
    QVERIFY2(lines.at(3).contains(QLatin1String("2 of 3 rows read in 1 requests")),
             qPrintable(lines.at(3)));
    QCOMPARE(lines.at(4), QStringLiteral("2 of 3 rows read."));

    // --list s7-write keeps only the write row, and since it is read the exit code drops to 0.
    r = runCli({QStringLiteral("plc-check"), dir.path(), QStringLiteral("--json"),
                QStringLiteral("--list"), QStringLiteral("s7-write")});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(json.value("allRead").toBool(), true);
    const QJsonArray rows = json.value("rows").toArray();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).toObject().value("address").toString(), QStringLiteral("M4.1"));
    QCOMPARE(rows.at(0).toObject().value("raw").toString(), QStringLiteral("01"));
    const QJsonObject connection = json.value("connections").toArray().at(0).toObject();
    QCOMPARE(connection.value("orderCode").toString(), QStringLiteral("6ES7 315-2EH14-0AB0"));
    QCOMPARE(connection.value("requests").toInt(), 1);

    // A 50 ms time limit and a list name outside the S7 lists are both rejected with exit code 1
    // and a message on stderr.
    for (const QStringList &wrong : {QStringList{"--timeout", "50"}, {"--list", "snmp-read"}}) {
        r = runCli(QStringList{QStringLiteral("plc-check"), dir.path()} + wrong);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty());
    }
    // Counted across every run above: no item was written to the server.
    QCOMPARE(server.itemsWritten(), 0);
}

// The test runs without a GUI. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_GUILESS_MAIN(TestPlcCheck)
#include "tst_plccheck.moc"
