/*
 * Runs the PLC check with the snap7 client. planPlcCheck turns the grids' rows into a plan of rows
 * and the distinct connections they use. runPlcCheck first marks the rows that cannot be sent,
 * then starts one ConnectionRun per connection on its own thread and joins them all. A
 * ConnectionRun connects, asks the PLC about itself, packs its rows into requests with
 * plcRequestGroups and writes each row's outcome into the shared report, touching only its own
 * rows and its own connection result; a shared atomic counter feeds progress. snap7() resolves the
 * library once, on first use, and the last functions turn a finished report into texts.
 */
#include "plc/PlcCheck.h"

#include "base/OptionalModule.h"
#include "grid/AccessListModel.h"
#include "lang/TextTable.h"
#include "plc/PlcCauses.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <snap7.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// The library's limits of one read request.
constexpr int kMaxItems = 20;
// Byte counts that plcRequestGroups adds up against the negotiated PDU size: a request costs
// kRequestHeader plus kRequestItem per item, an answer kAnswerHeader plus, per item, kAnswerItem
// and its data.
constexpr int kRequestHeader = 12; // header and function parameters
constexpr int kRequestItem = 12;
constexpr int kAnswerHeader = 14;
constexpr int kAnswerItem = 4;
// The connection type of rack and slot connections: an OP connection, so
// that a programming device attached at the same time keeps its own.
constexpr word kConnectionOp = 0x02;
// The library's major version, its file libsnap7.so.1.
constexpr int kSnap7Version = 1;

// snap7's client functions, from the library in lib/ beside the program
// (base/OptionalModule.h), loaded on the first check so that starting a
// program does not load it.
struct Snap7Client
{
    // Each pointer has the type of the function declared in snap7.h, so calls through it are
    // checked against that declaration; after the first symbol that fails to resolve, the rest
    // stay null.
    decltype(&Cli_Connect) Connect = nullptr;
    decltype(&Cli_ConnectTo) ConnectTo = nullptr;
    decltype(&Cli_Create) Create = nullptr;
    decltype(&Cli_Destroy) Destroy = nullptr;
    decltype(&Cli_Disconnect) Disconnect = nullptr;
    decltype(&Cli_ErrorText) ErrorText = nullptr;
    decltype(&Cli_GetCpuInfo) GetCpuInfo = nullptr;
    decltype(&Cli_GetOrderCode) GetOrderCode = nullptr;
    decltype(&Cli_GetPduLength) GetPduLength = nullptr;
    decltype(&Cli_ReadMultiVars) ReadMultiVars = nullptr;
    decltype(&Cli_SetConnectionParams) SetConnectionParams = nullptr;
    decltype(&Cli_SetConnectionType) SetConnectionType = nullptr;
    decltype(&Cli_SetParam) SetParam = nullptr;
    QString error; // why the library could not be loaded, else empty
};

// std::call_once makes connection threads that start at the same moment wait for a single load.
// resolve stops asking once error is set, so error keeps the first reason and later pointers stay
// null; run() tests error before any call.
const Snap7Client &snap7()
{
    static Snap7Client lib;
    static std::once_flag once;
    std::call_once(once, [] {
        const auto resolve = [](const char *symbol) {
            return lib.error.isEmpty()
                ? resolveOptionalModule("snap7", kSnap7Version, symbol, &lib.error)
                : nullptr;
        };
        lib.Connect = reinterpret_cast<decltype(&Cli_Connect)>(resolve("Cli_Connect"));
        lib.ConnectTo = reinterpret_cast<decltype(&Cli_ConnectTo)>(resolve("Cli_ConnectTo"));
        lib.Create = reinterpret_cast<decltype(&Cli_Create)>(resolve("Cli_Create"));
        lib.Destroy = reinterpret_cast<decltype(&Cli_Destroy)>(resolve("Cli_Destroy"));
        lib.Disconnect = reinterpret_cast<decltype(&Cli_Disconnect)>(resolve("Cli_Disconnect"));
        lib.ErrorText = reinterpret_cast<decltype(&Cli_ErrorText)>(resolve("Cli_ErrorText"));
        lib.GetCpuInfo = reinterpret_cast<decltype(&Cli_GetCpuInfo)>(resolve("Cli_GetCpuInfo"));
        lib.GetOrderCode = reinterpret_cast<decltype(&Cli_GetOrderCode)>(resolve("Cli_GetOrderCode"));
        lib.GetPduLength = reinterpret_cast<decltype(&Cli_GetPduLength)>(resolve("Cli_GetPduLength"));
        lib.ReadMultiVars = reinterpret_cast<decltype(&Cli_ReadMultiVars)>(resolve("Cli_ReadMultiVars"));
        lib.SetConnectionParams = reinterpret_cast<decltype(&Cli_SetConnectionParams)>(resolve("Cli_SetConnectionParams"));
        lib.SetConnectionType = reinterpret_cast<decltype(&Cli_SetConnectionType)>(resolve("Cli_SetConnectionType"));
        lib.SetParam = reinterpret_cast<decltype(&Cli_SetParam)>(resolve("Cli_SetParam"));
    });
    return lib;
}

// The library's own text for a code, given to plcCause to keep where the table has no text of its
// own; the buffer starts zeroed, so the string is terminated.
QString libraryText(quint32 code)
{
    char text[256] = {};
    snap7().ErrorText(int(code), text, int(sizeof text));
    return QString::fromLatin1(text);
}

// For the library's fixed-size char fields: strnlen stops at the field's end when no terminating
// zero lies inside it, and trimmed drops surrounding whitespace.
QString fixedText(const char *text, std::size_t size)
{
    return QString::fromLatin1(text, qsizetype(strnlen(text, size))).trimmed();
}

// One connection's rows and what became of them. Each runs on its own
// thread and touches only its own rows of the report.
class ConnectionRun
{
public:
    // m_result and the rows reached through m_rows are references into report, which runPlcCheck
    // fills completely before any thread starts, so neither list grows while threads write into
    // it.
    ConnectionRun(const PlcCheckPlan &plan, int index, PlcCheckReport &report,
                  const QList<int> &rows, const TextTable &texts, const PlcCheckControl &control,
                  std::atomic_int &done)
        : m_connection(plan.connections.at(index))
        , m_result(report.connections[index])
        , m_report(report)
        , m_plan(plan)
        , m_rows(rows)
        , m_texts(texts)
        , m_control(control)
        , m_done(done)
        , m_timeoutMs(plan.timeoutMs)
    {}

    void run();

private:
    bool cancelled() const { return m_control.cancel && m_control.cancel->load(); }
    // Negative once the limit is spent; one limit covers connecting, the identity questions and
    // every read, measured from the start of run().
    qint64 remainingMs() const { return m_timeoutMs - m_clock.elapsed(); }
    void setTimeout(int parameter);
    void finish(int rows);
    // Marks rows [from, end) of m_rows as not read, with cause.
    void failFrom(qsizetype from, PlcRowResult::Status status, const QString &cause,
                  quint32 error);
    void askIdentity();
    void readRows();

    const PlcConnection &m_connection;
    PlcConnectionResult &m_result;
    PlcCheckReport &m_report;
    const PlcCheckPlan &m_plan;
    const QList<int> &m_rows; // indexes into the report's (and the plan's) rows
    const TextTable &m_texts;
    const PlcCheckControl &m_control;
    std::atomic_int &m_done;
    int m_timeoutMs;
    QElapsedTimer m_clock;
    S7Object m_client = 0;
    // Set when an identity question returned a code that ends the connection; readRows then fails
    // every row without sending a request.
    bool m_lost = false;
};

// Hands the next library step what is left of the limit, clamped to 1..m_timeoutMs so the library
// never gets zero or less. With 3000 ms: 2950 ms elapsed gives 50, 3100 ms elapsed gives 1.
void ConnectionRun::setTimeout(int parameter)
{
    int ms = int(qBound<qint64>(1, remainingMs(), qint64(m_timeoutMs)));
    snap7().SetParam(m_client, parameter, &ms);
}

void ConnectionRun::finish(int rows)
{
    // fetch_add returns the count before the addition, so now is the total over all connections
    // including these rows; progress is called on this connection's thread.
    const int now = m_done.fetch_add(rows) + rows;
    if (m_control.progress)
        m_control.progress(now);
}

void ConnectionRun::failFrom(qsizetype from, PlcRowResult::Status status, const QString &cause,
                             quint32 error)
{
    // Rows before from already have their outcome and are left alone. While no connection exists
    // the row points at the PLC Address column, since the connection failed rather than the row's
    // own address.
    for (qsizetype i = from; i < m_rows.size(); ++i) {
        PlcRowResult &r = m_report.rows[m_rows.at(i)];
        r.status = status;
        r.cause = cause;
        r.error = error;
        if (!m_result.connected)
            r.column = S7Col::PlcAddress;
    }
    // No progress call when no rows were left to fail.
    if (from < m_rows.size())
        finish(int(m_rows.size() - from));
}

void ConnectionRun::run()
{
    m_clock.start();
    m_result.connection = m_connection;
    m_result.rows = int(m_rows.size());
    m_result.timeoutMs = m_timeoutMs;
    // Without the library no client can exist: every row fails with the load error, and elapsed
    // time is set here because the scope guard below is not made yet.
    if (!snap7().error.isEmpty()) {
        m_result.elapsedMs = m_clock.elapsed();
        failFrom(0, PlcRowResult::Status::Failed,
                 m_texts.named("plc.cause.library", {snap7().error}), 0);
        return;
    }
    m_client = snap7().Create();
    // From here on every return disconnects and destroys the client and records the elapsed time,
    // a failed connect included.
    const auto cleanup = qScopeGuard([this] {
        snap7().Disconnect(m_client);
        snap7().Destroy(&m_client);
        m_result.elapsedMs = m_clock.elapsed();
    });
    // A check cancelled before this connection began fails all its rows as cancelled without any
    // network traffic.
    if (cancelled()) {
        failFrom(0, PlcRowResult::Status::Cancelled, m_texts.named("plc.cause.cancelled"), 0);
        return;
    }
    word port = m_connection.port;
    snap7().SetParam(m_client, p_u16_RemotePort, &port);
    // The TCP connection and the ISO and session steps share the limit.
    setTimeout(p_i32_PingTimeout);
    setTimeout(p_i32_RecvTimeout);
    const QByteArray address = m_connection.address.toLatin1();
    int rc = 0;
    // A PLC type for which plcTsaps gives TSAPs connects with those; any other connects by rack
    // and slot as an OP connection.
    if (const std::optional<PlcTsaps> t = plcTsaps(m_connection.plcType)) {
        snap7().SetConnectionParams(m_client, address.constData(), t->local, t->remote);
        rc = snap7().Connect(m_client);
    } else {
        snap7().SetConnectionType(m_client, kConnectionOp);
        rc = snap7().ConnectTo(m_client, address.constData(), m_connection.rack, m_connection.slot);
    }
    if (rc != 0) {
        m_result.error = quint32(rc);
        // Counted as timed out either when this connection's clock ran out or when the library's
        // code is itself a time limit.
        m_result.timedOut = remainingMs() <= 0 || plcErrorIsTimeout(quint32(rc));
        m_result.cause = plcCause(quint32(rc), PlcPhase::Connect, m_connection, nullptr,
                                  m_timeoutMs, libraryText(quint32(rc)), m_texts);
        // Every row of the connection fails with the connection's cause; connected is still false,
        // so the rows point at PLC Address.
        failFrom(0, PlcRowResult::Status::Failed, m_result.cause, quint32(rc));
        return;
    }
    m_result.connected = true;
    int requested = 0;
    int negotiated = 0;
    // Only the negotiated size is kept; readRows packs its requests to fit it.
    snap7().GetPduLength(m_client, &requested, &negotiated);
    m_result.pduSize = negotiated;
    // Identity comes first, within the same limit: it can use up time or set m_lost, both of which
    // readRows checks before its first request.
    askIdentity();
    readRows();
}

void ConnectionRun::askIdentity()
{
    // What the PLC says about itself: not every CPU answers both (an
    // S7-1200 refuses the CPU information), and neither is needed to read.
    if (cancelled() || remainingMs() <= 0)
        return;
    setTimeout(p_i32_RecvTimeout);
    TS7OrderCode order = {};
    int rc = snap7().GetOrderCode(m_client, &order);
    if (rc == 0)
        m_result.orderCode = fixedText(order.Code, sizeof order.Code);
    // An error that ends the connection stops the questions; a refusal that keeps it leaves the
    // field empty and goes on.
    m_lost = plcErrorEndsConnection(quint32(rc));
    if (m_lost || cancelled() || remainingMs() <= 0)
        return;
    setTimeout(p_i32_RecvTimeout);
    TS7CpuInfo info = {};
    rc = snap7().GetCpuInfo(m_client, &info);
    if (rc == 0)
        m_result.moduleName = fixedText(info.ModuleTypeName, sizeof info.ModuleTypeName);
    m_lost = plcErrorEndsConnection(quint32(rc));
    // A warning needs a family to compare with; when plcFamilyOf finds none, e.g. both questions
    // were refused, none is added. It names the module name, else the order code.
    const QString family = plcFamilyOf(m_result.moduleName, m_result.orderCode);
    if (!family.isEmpty() && family != m_connection.plcType)
        m_result.warnings << m_texts.named(
            "plc.warn.type",
            {m_connection.plcType,
             m_result.moduleName.isEmpty() ? m_result.orderCode : m_result.moduleName, family});
}

void ConnectionRun::readRows()
{
    // reads runs parallel to m_rows: position k is plan row m_rows[k]. Every row here has a read,
    // since runPlcCheck gives a connection only rows with both connection and read.
    QList<PlcRead> reads;
    for (int i : m_rows)
        reads << *m_plan.rows.at(i).read;
    // Groups are consecutive runs of positions, so next advances by each group's size and every
    // position from next on is still unread.
    const QList<QList<int>> groups = plcRequestGroups(reads, m_result.pduSize);
    qsizetype next = 0; // first row of m_rows not yet read
    for (const QList<int> &group : groups) {
        if (cancelled()) {
            failFrom(next, PlcRowResult::Status::Cancelled, m_texts.named("plc.cause.cancelled"),
                     0);
            return;
        }
        // Checked before every request: a connection lost in askIdentity or a spent limit fails
        // all unread rows with the time-limit text; timedOut is set only when the clock ran out.
        if (m_lost || remainingMs() <= 0) {
            m_result.timedOut = remainingMs() <= 0;
            failFrom(next, PlcRowResult::Status::Failed,
                     m_texts.named("plc.cause.timeout", {QString::number(m_timeoutMs)}), 0);
            return;
        }
        // Each request gets only what is left of the connection's limit.
        setTimeout(p_i32_RecvTimeout);
        std::vector<TS7DataItem> items(std::size_t(group.size()));
        std::vector<std::array<quint8, 4>> buffers(std::size_t(group.size()));
        for (qsizetype k = 0; k < group.size(); ++k) {
            const PlcRead &r = reads.at(group.at(k));
            TS7DataItem &item = items[std::size_t(k)];
            item.Area = r.area;
            item.WordLen = r.wordLength();
            item.DBNumber = r.dbNumber;
            item.Start = r.start();
            item.Amount = r.amount();
            item.pdata = buffers[std::size_t(k)].data();
        }
        const int rc = snap7().ReadMultiVars(m_client, items.data(), int(items.size()));
        // Counted whether the request succeeded or not.
        ++m_result.requests;
        // A code that ends the connection fails this group and every later one, with the
        // time-limit text when it was a time-out, else plcCause for reading. Any other nonzero
        // code falls through: the request was refused but the connection goes on.
        if (rc != 0 && plcErrorEndsConnection(quint32(rc))) {
            m_result.timedOut = remainingMs() <= 0 || plcErrorIsTimeout(quint32(rc));
            const QString cause = m_result.timedOut
                                      ? m_texts.named("plc.cause.timeout",
                                                      {QString::number(m_timeoutMs)})
                                      : plcCause(quint32(rc), PlcPhase::Read, m_connection,
                                                 nullptr, m_timeoutMs, libraryText(quint32(rc)),
                                                 m_texts);
            failFrom(next, PlcRowResult::Status::Failed, cause, quint32(rc));
            return;
        }
        for (qsizetype k = 0; k < group.size(); ++k) {
            const PlcRead &read = reads.at(group.at(k));
            PlcRowResult &r = m_report.rows[m_rows.at(group.at(k))];
            // A refused request refuses every item; else each item has its own
            // result.
            const int code = rc != 0 ? rc : items[std::size_t(k)].Result;
            if (code == 0) {
                r.status = PlcRowResult::Status::Read;
                r.raw = QByteArray(reinterpret_cast<const char *>(buffers[std::size_t(k)].data()),
                                   read.bytes);
                r.value = plcValueText(read.dataType, r.raw);
                ++m_result.readRows;
            } else {
                r.status = PlcRowResult::Status::Failed;
                r.error = quint32(code);
                r.cause = plcCause(quint32(code), PlcPhase::Read, m_connection, &read,
                                   m_timeoutMs, libraryText(quint32(code)), m_texts);
            }
        }
        // Progress counts the whole group, read or refused.
        next += group.size();
        finish(int(group.size()));
    }
}

} // namespace

// A row enters the plan even without a connection or a read, so runPlcCheck can report it as not
// sent; only rows with both add their connection, each distinct one once.
PlcCheckPlan planPlcCheck(const AccessListRows &read, const AccessListRows &write,
                          const PlcCheckOptions &options, const TextTable &texts)
{
    PlcCheckPlan plan;
    plan.timeoutMs = options.timeoutMs;
    // The read list is walked before the write list; a list switched off in the options adds no
    // rows.
    for (const AccessListRows *rows : {&read, &write}) {
        if ((rows == &read && !options.readList) || (rows == &write && !options.writeList))
            continue;
        for (int i : rows->deviceRecords()) {
            PlcRowPlan row = planPlcRow(*rows, i, texts);
            if (row.connection && row.read && !plan.connections.contains(*row.connection))
                plan.connections << *row.connection;
            plan.rows << row;
        }
    }
    return plan;
}

PlcCheckPlan planPlcCheck(const QString &s7ProtocolFile, const PlcCheckOptions &options,
                          const TextTable &texts)
{
    const AccessDocument doc = readAccessDocument(s7ProtocolFile, AccessDocumentKind::S7Protocol);
    return planPlcCheck(doc.read, doc.write, options, texts);
}

// A group is closed before an item that would make it 21 items or overflow either size. An empty
// group always takes the item, so one that alone exceeds pduSize still gets its own request. With
// pduSize 240 and 4-byte reads, 19 items make a request of 12 + 19*12 = 240, so the 20th (252)
// starts a new group.
QList<QList<int>> plcRequestGroups(const QList<PlcRead> &reads, int pduSize)
{
    QList<QList<int>> groups;
    QList<int> group;
    int request = kRequestHeader;
    int answer = kAnswerHeader;
    for (int i = 0; i < reads.size(); ++i) {
        const int bytes = reads.at(i).bytes;
        // Data rounded up to even: 1 byte costs 4 + 1 + 1 = 6, 4 bytes cost 4 + 4 + 0 = 8.
        const int itemAnswer = kAnswerItem + bytes + (bytes % 2);
        if (!group.isEmpty()
            && (group.size() == kMaxItems || request + kRequestItem > pduSize
                || answer + itemAnswer > pduSize)) {
            groups << group;
            group.clear();
            request = kRequestHeader;
            answer = kAnswerHeader;
        }
        group << i;
        request += kRequestItem;
        answer += itemAnswer;
    }
    if (!group.isEmpty())
        groups << group;
    return groups;
}

PlcCheckReport runPlcCheck(const PlcCheckPlan &plan, const TextTable &texts,
                           const PlcCheckControl &control)
{
    PlcCheckReport report;
    report.timeoutMs = plan.timeoutMs;
    report.connections.resize(plan.connections.size());
    QList<QList<int>> rowsOf(plan.connections.size());
    std::atomic_int done = 0;
    // Each plan row gets its result at the same index before any thread starts; rows lacking a
    // connection or a read become NotSent with the plan's fault and count as done at once.
    for (int i = 0; i < plan.rows.size(); ++i) {
        const PlcRowPlan &p = plan.rows.at(i);
        PlcRowResult r;
        r.list = p.list;
        r.row = p.row;
        r.mnemonic = p.mnemonic;
        // Rows that are sent start at PLC Add; failFrom moves them to PLC Address when their
        // connection fails.
        r.column = S7Col::PlcAdd;
        if (p.read) {
            r.address = p.read->address;
            r.dataType = p.read->dataType;
        }
        if (p.connection && p.read) {
            r.connection = int(plan.connections.indexOf(*p.connection));
            rowsOf[r.connection] << i;
        } else {
            r.status = PlcRowResult::Status::NotSent;
            r.cause = p.fault;
            r.column = p.faultColumn;
            ++done;
        }
        report.rows << r;
    }
    // One progress call for all not-sent rows before the threads add theirs.
    if (control.progress && done > 0)
        control.progress(done);

    std::vector<std::thread> threads;
    // Each run lives in its own heap object, so the pointer handed to its thread stays valid while
    // the vector grows.
    std::vector<std::unique_ptr<ConnectionRun>> runs;
    for (int c = 0; c < plan.connections.size(); ++c) {
        runs.push_back(std::make_unique<ConnectionRun>(plan, c, report, rowsOf.at(c), texts,
                                                       control, done));
        threads.emplace_back([run = runs.back().get()] { run->run(); });
    }
    // Joining every thread before returning keeps report, rowsOf, done and runs alive for as long
    // as any thread uses them.
    for (std::thread &t : threads)
        t.join();
    // Read after the joins: it tells whether cancel was asked by the end, not whether any row was
    // actually cancelled.
    report.cancelled = control.cancel && control.cancel->load();
    return report;
}

int PlcCheckReport::readCount() const
{
    int n = 0;
    for (const PlcRowResult &r : rows)
        n += r.status == PlcRowResult::Status::Read;
    return n;
}

int PlcCheckReport::requestCount() const
{
    int n = 0;
    for (const PlcConnectionResult &c : connections)
        n += c.requests;
    return n;
}

// The words do not depend on the language; a value outside the enum gives an empty string.
QString plcStatusKey(PlcRowResult::Status status)
{
    switch (status) {
    case PlcRowResult::Status::Read: return QStringLiteral("read");
    case PlcRowResult::Status::Failed: return QStringLiteral("failed");
    case PlcRowResult::Status::NotSent: return QStringLiteral("not-sent");
    case PlcRowResult::Status::Cancelled: return QStringLiteral("cancelled");
    }
    return QString();
}

QString plcStatusText(PlcRowResult::Status status, const TextTable &texts)
{
    switch (status) {
    case PlcRowResult::Status::Read: return texts.named("plc.status.read");
    case PlcRowResult::Status::Failed: return texts.named("plc.status.failed");
    case PlcRowResult::Status::NotSent: return texts.named("plc.status.notsent");
    case PlcRowResult::Status::Cancelled: return texts.named("plc.status.cancelled");
    }
    return QString();
}

QString plcSummary(const PlcCheckReport &report, const TextTable &texts)
{
    return texts.named("plc.summary", {QString::number(report.readCount()),
                                       QString::number(report.rows.size())});
}

QString plcConnectionText(const PlcConnectionResult &c, const TextTable &texts)
{
    // A failed connection shows only its label and cause. When connected, module name and order
    // code are joined by a comma when both exist, the one present otherwise, "-" when neither; the
    // time-out note is appended when timedOut.
    if (!c.connected)
        return texts.named("plc.connection.failed", {c.connection.label(), c.cause});
    // Connected: what the PLC said about itself, and how the rows went.
    const QString cpu = !c.moduleName.isEmpty() && !c.orderCode.isEmpty()
                            ? c.moduleName + QStringLiteral(", ") + c.orderCode
                            : c.moduleName + c.orderCode;
    QString text = texts.named("plc.connection.ok",
                               {c.connection.label(), cpu.isEmpty() ? QStringLiteral("-") : cpu,
                                QString::number(c.pduSize), QString::number(c.readRows),
                                QString::number(c.rows), QString::number(c.requests),
                                QString::number(c.elapsedMs)});
    if (c.timedOut)
        text += QLatin1Char(' ')
              + texts.named("plc.connection.timedout", {QString::number(c.timeoutMs)});
    return text;
}
