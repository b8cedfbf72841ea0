#pragma once

#include "plc/PlcRequest.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class AccessListRows;
class TextTable;

// The PLC check: reads every enabled row of the S7comm lists (enabled as the
// device takes them) from its PLC, the way the converter will, and says per
// row what the PLC holds there or why it cannot be read, in words. Write rows
// are checked by reading their target: the check never writes to a PLC.
//
// Rows are grouped by connection (PlcConnection); each connection is made
// once, all of them at the same time, each on its own thread with its own
// time limit. The rows of a connection are packed into multi-variable read
// requests within the library's item limit and the PDU size the PLC
// negotiated. The S7 side is snap7's client; PlcCheck.cpp is the only file
// that calls it.

struct PlcCheckOptions
{
    int timeoutMs = 3000; // per connection: connecting and every read together
    bool readList = true;
    bool writeList = true;
};
inline constexpr int PlcCheckMinTimeoutMs = 100;
inline constexpr int PlcCheckMaxTimeoutMs = 60000;

struct PlcCheckPlan
{
    QList<PlcRowPlan> rows;
    QList<PlcConnection> connections; // in the order of their first row
    int timeoutMs = 3000;
};

// The rows of the two lists the options take (the read list first), each
// list's records enabled for the device (AccessListRows::deviceRecords), in
// order.
PlcCheckPlan planPlcCheck(const AccessListRows &read, const AccessListRows &write,
                          const PlcCheckOptions &options, const TextTable &texts);
// The same for S7_Protocol.xml at path, read through the access-list model.
// Throws BrevantError when the file cannot be read or is not well-formed; a
// missing file has no rows.
PlcCheckPlan planPlcCheck(const QString &s7ProtocolFile, const PlcCheckOptions &options,
                          const TextTable &texts);

struct PlcRowResult
{
    enum class Status {
        Read,      // read; value and raw bytes hold what the PLC holds
        Failed,    // the PLC or the connection did not give it; cause says why
        NotSent,   // a cell of the row cannot be read; cause says which
        Cancelled, // the check was cancelled before the row was read
    };
    AccessList list = AccessList::S7Read;
    int row = 0;
    QString mnemonic;
    QString address;  // S7 notation ("DB10.DBD0", "M4.1"), empty when not sent
    QString dataType;
    int connection = -1; // index in PlcCheckReport::connections, -1 when not sent
    Status status = Status::Failed;
    QByteArray raw;
    QString value;
    QString cause;
    quint32 error = 0; // the library's code, 0 when none
    // The grid column that shows the row best: the cell that stops it from
    // being sent, PLC Address when its connection failed, else PLC Add.
    int column = 0;
};

struct PlcConnectionResult
{
    PlcConnection connection;
    bool connected = false;
    bool timedOut = false;  // the time limit ran out before every row was read
    QString cause;          // why the connection failed, in words
    quint32 error = 0;
    QString moduleName;     // what the PLC says about itself, where it answers
    QString orderCode;
    int pduSize = 0;        // negotiated
    QStringList warnings;   // e.g. the PLC is not of the rows' PLC Type
    int rows = 0;
    int readRows = 0;
    int requests = 0;       // read requests sent
    qint64 elapsedMs = 0;
    int timeoutMs = 0;
};

struct PlcCheckReport
{
    QList<PlcRowResult> rows;
    QList<PlcConnectionResult> connections;
    bool cancelled = false;
    int timeoutMs = 0;

    int readCount() const;
    bool allRead() const { return readCount() == rows.size(); }
    int requestCount() const;
};

// What a running check is told and tells: cancel (checked before every
// request; a request under way ends within its time limit) and progress
// (rows finished so far, called from the connections' threads).
struct PlcCheckControl
{
    const std::atomic_bool *cancel = nullptr;
    std::function<void(int rowsDone)> progress;
};

// Runs the plan. Blocks until every connection has ended; never throws.
PlcCheckReport runPlcCheck(const PlcCheckPlan &plan, const TextTable &texts,
                           const PlcCheckControl &control = {});

// The requests for a connection's reads: consecutive groups of indexes into
// reads, each group at most the library's 20 items and fitting a PDU of
// pduSize bytes both as request (12 + 12 per item) and as answer (14 + per
// item 4 + its bytes rounded up to even).
QList<QList<int>> plcRequestGroups(const QList<PlcRead> &reads, int pduSize);

// The status as a fixed word for machines ("read", "failed", "not-sent",
// "cancelled") and as a text of the text table.
QString plcStatusKey(PlcRowResult::Status status);
QString plcStatusText(PlcRowResult::Status status, const TextTable &texts);
// "N of M rows read." and the per-connection line of the report.
QString plcSummary(const PlcCheckReport &report, const TextTable &texts);
QString plcConnectionText(const PlcConnectionResult &c, const TextTable &texts);
