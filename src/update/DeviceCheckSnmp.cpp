// The device check's requests to the agent, through net-snmp: the module
// libbrevant_snmp.so, loaded by DeviceCheck.cpp on the first check (see
// DeviceCheckModule.h). Links Qt Core and net-snmp only.
#include "update/DeviceCheckModule.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTemporaryDir>

// net-snmp's headers define macros with common names; they come last.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

// net-snmp keeps its SNMPv3 users (with their localized keys) for the whole
// process; one check at a time clears them around each v3 query.
QMutex &checkMutex()
{
    // A function-local static, built on first use; runCheck holds it for a whole check, so two
    // checks in this module never interleave their work on the user list.
    static QMutex mutex;
    return mutex;
}

void removeAllUsers()
{
    // Each user is unlinked and freed; next is read first because a freed node can no longer be
    // followed.
    struct usmUser *user = usm_get_userList();
    while (user) {
        struct usmUser *next = user->next;
        usm_remove_user(user);
        usm_free_user(user);
        user = next;
    }
}

std::vector<oid> toOid(const QString &dotted)
{
    std::vector<oid> out;
    // Empty parts are skipped, so a leading or doubled dot is harmless; a part that is not a
    // number becomes 0, as toULong returns on failure. Example: ".1.3.6.1" gives {1, 3, 6, 1}.
    for (const QString &part : dotted.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        out.push_back(oid(part.toULong()));
    return out;
}

QString typeName(u_char type)
{
    switch (type) {
    case ASN_INTEGER:
        return QStringLiteral("INTEGER");
    case ASN_OCTET_STR:
        return QStringLiteral("OCTET STRING");
    case ASN_OBJECT_ID:
        return QStringLiteral("OBJECT IDENTIFIER");
    case ASN_NULL:
        return QStringLiteral("NULL");
    case ASN_IPADDRESS:
        return QStringLiteral("IpAddress");
    case ASN_COUNTER:
        return QStringLiteral("Counter32");
    case ASN_GAUGE:
        return QStringLiteral("Gauge32");
    case ASN_TIMETICKS:
        return QStringLiteral("TimeTicks");
    case ASN_OPAQUE:
        return QStringLiteral("Opaque");
    case ASN_COUNTER64:
        return QStringLiteral("Counter64");
    default:
        // Any other tag is shown as two hex digits, so an unexpected type still reads in a cause.
        return QStringLiteral("type 0x%1").arg(type, 2, 16, QLatin1Char('0'));
    }
}

// The answer as text: numbers in decimal, an octet string as the bytes the
// device holds (one byte a character, as the parameter image stores its
// texts), with control bytes as \xHH.
QString valueText(const netsnmp_variable_list *v)
{
    switch (v->type) {
    case ASN_INTEGER:
        return QString::number(qint64(*v->val.integer));
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
        // The library keeps these in a long; the cast to quint32 first drops any sign extension,
        // so 4294967295 shows as such and not as -1.
        return QString::number(quint64(quint32(*v->val.integer)));
    case ASN_COUNTER64:
        // Counter64 comes as two 32-bit halves; high is shifted into the upper word.
        return QString::number((quint64(v->val.counter64->high) << 32)
                               | quint64(v->val.counter64->low));
    case ASN_IPADDRESS:
        if (v->val_len == 4)
            return QStringLiteral("%1.%2.%3.%4")
                .arg(v->val.string[0])
                .arg(v->val.string[1])
                .arg(v->val.string[2])
                .arg(v->val.string[3]);
        // An address of any other length falls through to the byte dump below.
        break;
    case ASN_OBJECT_ID: {
        QStringList parts;
        // val_len counts bytes, so it is divided by the size of one arc.
        for (size_t i = 0; i < v->val_len / sizeof(oid); ++i)
            parts << QString::number(v->val.objid[i]);
        return parts.join(QLatin1Char('.'));
    }
    case ASN_NULL:
        return QString();
    default:
        break;
    }
    QString text;
    // Printable bytes map one to one onto Latin-1 characters, and each control byte becomes four
    // characters, e.g. byte 0x0A gives \x0a.
    for (size_t i = 0; i < v->val_len; ++i) {
        const u_char c = v->val.string[i];
        // Control bytes (C0, DEL and C1) could steer a terminal.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            text += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        else
            text += QChar(char16_t(c));
    }
    return text;
}

// The room for the objects of one request: an Ethernet frame's UDP payload
// (1472 bytes) less the message and PDU headers with a v3 security header.
constexpr int kRequestVarbindBytes = 1300;

// The bytes one object takes in a GET request (BER): the sequence, the
// identifier and an empty value.
int encodedVarbindSize(const QString &dotted)
{
    const std::vector<oid> name = toOid(dotted);
    // Example: 1.3.6.1.2.1.1.5.0 has nine arcs; the first two share one byte and the seven others
    // are each below 128, so content is 8, the identifier 10, and the varbind 2 + 10 + 2 = 14
    // bytes. An arc of 200 takes two bytes, since one shift by 7 leaves 1.
    int content = 1; // the first two arcs in one byte
    for (std::size_t i = 2; i < name.size(); ++i) {
        oid value = name[i];
        do {
            ++content;
            value >>= 7;
        } while (value != 0);
    }
    // Each part adds its tag and a one-byte length to its content.
    const int identifier = 2 + content;
    const int empty = 2;
    return 2 + identifier + empty;
}

// Runs one query, one credential's objects, against the plan's agent and writes the outcome into
// the shared report. The constructor appends one row per object, run opens a session and asks in
// batches, and each object's row is settled through finish.
class Asker
{
public:
    Asker(const DeviceCheckPlan &plan, const DeviceCheckQuery &query, const DeviceCheckTexts &texts,
          DeviceCheckReport &report)
        : m_plan(plan)
        , m_query(query)
        , m_texts(texts)
        , m_report(report)
    {
        // The rows of this query start after those of earlier queries; result(i) adds this offset
        // to map object i to its row.
        m_first = int(report.results.size());
        for (const DeviceObject &o : query.objects) {
            DeviceCheckResult r;
            r.credential = query.credential.label;
            r.name = o.name;
            r.oid = o.oid;
            // expected and setting are copied only when the object carries an expected value;
            // other rows keep them empty.
            if (o.hasExpected) {
                r.expected = o.expected;
                r.setting = o.setting;
            }
            report.results.append(r);
        }
    }

    ~Asker()
    {
        // The session stays open across all requests of the query and closes here, before runCheck
        // removes the v3 users.
        if (m_session)
            snmp_sess_close(m_session);
    }

    void run()
    {
        QString failure;
        DeviceCheckResult::Status status = DeviceCheckResult::Status::Failed;
        // When the session cannot be opened no request is sent, and every object gets that one
        // cause.
        if (!open(&status, &failure)) {
            finishAll(status, failure);
            return;
        }
        // As many objects a request as fit into one Ethernet frame: a small
        // agent may drop a larger request without a word, while one whose
        // answer would be too large says tooBig.
        QList<int> request;
        int bytes = 0;
        for (int i = 0; i < m_query.objects.size(); ++i) {
            const int size = encodedVarbindSize(m_query.objects.at(i).oid);
            // The first object of a batch is always taken, even one larger than the limit.
            // Example: with 14-byte objects a batch holds 92, since a 93rd would bring 1288 to
            // 1302.
            if (!request.isEmpty() && bytes + size > kRequestVarbindBytes) {
                // ask has already given the remaining objects their cause when it returns false,
                // so only a return is needed.
                if (!ask(request))
                    return;
                request.clear();
                bytes = 0;
            }
            request << i;
            bytes += size;
        }
        if (!request.isEmpty())
            ask(request);
    }

private:
    DeviceCheckResult &result(int i) { return m_report.results[m_first + i]; }

    // Objects already in m_done keep their result; only the rest get this status and cause.
    void finishAll(DeviceCheckResult::Status status, const QString &cause)
    {
        for (int i = 0; i < m_query.objects.size(); ++i) {
            if (!m_done.contains(i))
                finish(i, status, cause);
        }
    }

    // Marks object i as settled, so later finishAll calls skip it.
    void finish(int i, DeviceCheckResult::Status status, const QString &cause)
    {
        result(i).status = status;
        result(i).cause = cause;
        m_done.insert(i);
    }

    QString agentText() const
    {
        // The same host:port form runCheck gives the report's agent line.
        return QStringLiteral("%1:%2").arg(m_plan.address).arg(m_plan.port);
    }

    QString authText() const
    {
        return m_query.credential.authSha ? QStringLiteral("SHA") : QStringLiteral("MD5");
    }

    QString privText() const
    {
        return m_query.credential.privAes ? QStringLiteral("AES") : QStringLiteral("DES");
    }

    bool open(DeviceCheckResult::Status *status, QString *failure)
    {
        const SnmpCredential &c = m_query.credential;
        netsnmp_session s;
        snmp_sess_init(&s);
        // peer, community and user are locals that must outlive snmp_sess_open, since s keeps only
        // pointers into them.
        const QByteArray peer = QStringLiteral("udp:%1").arg(agentText()).toLatin1();
        s.peername = const_cast<char *>(peer.constData());
        // The time limit holds two sends of the request.
        s.timeout = long(m_plan.timeoutMs) * 1000 / 2;
        s.retries = 1;
        // Zero or less leaves the library's default for the largest answer.
        if (m_plan.maxMessageSize > 0) {
            s.rcvMsgMaxSize = size_t(m_plan.maxMessageSize);
        }
        QByteArray community = c.community;
        QByteArray user = c.user;
        if (c.version != SnmpCredential::Version::V3) {
            s.version = c.version == SnmpCredential::Version::V1 ? SNMP_VERSION_1
                                                                 : SNMP_VERSION_2c;
            s.community = reinterpret_cast<u_char *>(community.data());
            s.community_len = size_t(community.size());
        } else {
            s.version = SNMP_VERSION_3;
            s.securityName = user.data();
            s.securityNameLen = size_t(user.size());
            s.securityLevel = c.securityLevel == 2   ? SNMP_SEC_LEVEL_AUTHPRIV
                : c.securityLevel == 1             ? SNMP_SEC_LEVEL_AUTHNOPRIV
                                                   : SNMP_SEC_LEVEL_NOAUTH;
            if (c.securityLevel >= 1) {
                s.securityAuthProto = const_cast<oid *>(c.authSha ? usmHMACSHA1AuthProtocol
                                                                  : usmHMACMD5AuthProtocol);
                s.securityAuthProtoLen = USM_AUTH_PROTO_SHA_LEN;
                s.securityAuthKeyLen = USM_AUTH_KU_LEN;
                // A pass phrase shorter than the library's minimum is refused before hashing, and
                // a failing generate_Ku gets the same cause. The key is written into the session
                // itself, its length set beforehand to the room it has.
                if (c.authKey.size() < USM_LENGTH_P_MIN
                    || generate_Ku(s.securityAuthProto, u_int(s.securityAuthProtoLen),
                                   reinterpret_cast<const u_char *>(c.authKey.constData()),
                                   size_t(c.authKey.size()), s.securityAuthKey,
                                   &s.securityAuthKeyLen)
                        != SNMPERR_SUCCESS) {
                    *status = DeviceCheckResult::Status::Failed;
                    *failure = m_texts.named("device.cause.shortauth");
                    return false;
                }
            }
            if (c.securityLevel >= 2) {
                s.securityPrivProto = const_cast<oid *>(c.privAes ? usmAESPrivProtocol
                                                                  : usmDESPrivProtocol);
                s.securityPrivProtoLen = c.privAes ? USM_PRIV_PROTO_AES_LEN
                                                   : USM_PRIV_PROTO_DES_LEN;
                s.securityPrivKeyLen = USM_PRIV_KU_LEN;
                // The privacy key is made with the authentication protocol's
                // hash, as the agent makes it.
                if (c.privKey.size() < USM_LENGTH_P_MIN
                    || generate_Ku(s.securityAuthProto, u_int(s.securityAuthProtoLen),
                                   reinterpret_cast<const u_char *>(c.privKey.constData()),
                                   size_t(c.privKey.size()), s.securityPrivKey,
                                   &s.securityPrivKeyLen)
                        != SNMPERR_SUCCESS) {
                    *status = DeviceCheckResult::Status::Failed;
                    *failure = m_texts.named("device.cause.shortpriv");
                    return false;
                }
            }
        }
        // A v3 session asks the agent for its engine identifier here.
        m_session = snmp_sess_open(&s);
        // A failed open, a v3 discovery that times out among them, is worded by failureFor from
        // the error left in s.
        if (!m_session) {
            const auto [kind, cause] = failureFor(
                s.s_snmp_errno, QString::fromLocal8Bit(snmp_api_errstring(s.s_snmp_errno)));
            *status = kind;
            *failure = cause;
            return false;
        }
        return true;
    }

    // The cause of a request that brought no usable answer.
    std::pair<DeviceCheckResult::Status, QString> sessionFailure(int status)
    {
        // A timeout is worded from the code alone, so no library text is fetched.
        if (status == STAT_TIMEOUT)
            return failureFor(SNMPERR_TIMEOUT, QString());
        int sysErrno = 0;
        int libErrno = 0;
        char *text = nullptr;
        snmp_sess_error(m_session, &sysErrno, &libErrno, &text);
        const QString libraryText = QString::fromLocal8Bit(text ? text : "");
        // snmp_sess_error hands over an allocated string that the caller must free.
        std::free(text);
        return failureFor(libErrno, libraryText);
    }

    // A library error in words: which setting to check.
    std::pair<DeviceCheckResult::Status, QString> failureFor(int libErrno,
                                                             const QString &libraryText)
    {
        const SnmpCredential &c = m_query.credential;
        const QString limit = QString::number(m_plan.timeoutMs);
        // Besides the limit and agent, a timeout names the credential's secret name for v1 and
        // v2c, and the privacy protocol for an authPriv user.
        if (libErrno == SNMPERR_TIMEOUT) {
            if (c.version != SnmpCredential::Version::V3)
                return {DeviceCheckResult::Status::NoAnswer,
                        m_texts.named("device.cause.timeout.community",
                                      {limit, agentText(), c.secretName})};
            if (c.securityLevel >= 2)
                return {DeviceCheckResult::Status::NoAnswer,
                        m_texts.named("device.cause.timeout.privacy",
                                      {limit, agentText(), privText()})};
            return {DeviceCheckResult::Status::NoAnswer,
                    m_texts.named("device.cause.timeout", {limit, agentText()})};
        }
        // The USM errors below are Refused, each naming the setting it concerns; any other library
        // error is Failed and carries the library's own text.
        switch (libErrno) {
        case SNMPERR_UNKNOWN_USER_NAME:
            return {DeviceCheckResult::Status::Refused, m_texts.named("device.cause.user")};
        case SNMPERR_AUTHENTICATION_FAILURE:
            return {DeviceCheckResult::Status::Refused,
                    m_texts.named("device.cause.auth", {authText()})};
        case SNMPERR_DECRYPTION_ERR:
            return {DeviceCheckResult::Status::Refused,
                    m_texts.named("device.cause.privacy", {privText()})};
        case SNMPERR_UNSUPPORTED_SEC_LEVEL:
            return {DeviceCheckResult::Status::Refused,
                    m_texts.named("device.cause.level", {deviceCheckLevelName(c.securityLevel)})};
        case SNMPERR_NOT_IN_TIME_WINDOW:
            return {DeviceCheckResult::Status::Refused, m_texts.named("device.cause.time")};
        default:
            return {DeviceCheckResult::Status::Failed,
                    m_texts.named("device.cause.library", {libraryText})};
        }
    }

    // Asks for the objects `indexes` in one GET; on tooBig in two halves.
    // Returns false when the credential brought no answer at all, which ends
    // the query: every object not yet answered gets that cause.
    bool ask(QList<int> indexes)
    {
        while (!indexes.isEmpty()) {
            netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_GET);
            for (int i : std::as_const(indexes)) {
                const std::vector<oid> name = toOid(m_query.objects.at(i).oid);
                snmp_add_null_var(pdu, name.data(), name.size());
            }
            netsnmp_pdu *response = nullptr;
            // Counted before sending, so a request that gets no answer is counted too.
            ++m_report.requests;
            const int status = snmp_sess_synch_response(m_session, pdu, &response);
            // The response is freed on every return path, including those of the recursive halves.
            std::unique_ptr<netsnmp_pdu, decltype(&snmp_free_pdu)> owned(response,
                                                                         &snmp_free_pdu);
            // No answer at all ends the query: finishAll gives the cause to every object of the
            // query not yet settled, not just to this request's.
            if (status != STAT_SUCCESS || !response) {
                const auto [kind, cause] = sessionFailure(status);
                finishAll(kind, cause);
                return false;
            }
            const long error = response->errstat;
            if (error == SNMP_ERR_NOERROR) {
                // Only the objects still in indexes were sent this round, so read pairs the answer
                // with them.
                read(indexes, response);
                return true;
            }
            if (error == SNMP_ERR_TOOBIG) {
                if (indexes.size() == 1) {
                    finish(indexes.first(), DeviceCheckResult::Status::Failed,
                           m_texts.named("device.cause.toobig"));
                    return true;
                }
                // Example: five objects split into two and three; each half may split again, down
                // to a single object that is too big even alone.
                const qsizetype half = indexes.size() / 2;
                if (!ask(indexes.mid(0, half)))
                    return false;
                return ask(indexes.mid(half));
            }
            // An error that names one object (v1's noSuchName among them):
            // that object gets it, the others are asked again without it.
            const long at = response->errindex;
            const QString errorText = QString::fromLatin1(snmp_errstring(int(error)));
            DeviceCheckResult::Status kind = DeviceCheckResult::Status::Failed;
            QString cause = m_texts.named("device.cause.error", {errorText});
            if (error == SNMP_ERR_NOSUCHNAME) {
                kind = DeviceCheckResult::Status::Missing;
                cause = m_texts.named("device.cause.missing");
            } else if (error == SNMP_ERR_AUTHORIZATIONERROR || error == SNMP_ERR_NOACCESS) {
                kind = DeviceCheckResult::Status::Refused;
                const SnmpCredential &c = m_query.credential;
                // An SNMPv3 user may read only at the level the agent gives it.
                cause = c.version == SnmpCredential::Version::V3
                    ? m_texts.named("device.cause.refused.v3", {deviceCheckLevelName(c.securityLevel)})
                    : m_texts.named("device.cause.refused", {c.secretName});
            }
            // errindex counts the request's varbinds from 1, in the order indexes holds them; the
            // named object is settled and dropped, and the loop asks again for the rest. An index
            // out of range gives the same cause to all objects of this request.
            if (at >= 1 && at <= indexes.size()) {
                finish(indexes.at(at - 1), kind, cause);
                indexes.removeAt(at - 1);
                continue;
            }
            for (int i : std::as_const(indexes))
                finish(i, kind, cause);
            return true;
        }
        // Reached when errors named every object of the request one by one and all were removed.
        return true;
    }

    void read(const QList<int> &indexes, const netsnmp_pdu *response)
    {
        // The answer's varbinds are walked in step with indexes, which is the order they were
        // asked in.
        const netsnmp_variable_list *v = response->variables;
        for (int i : indexes) {
            if (!v) {
                finish(i, DeviceCheckResult::Status::Failed,
                       m_texts.named("device.cause.error", {QStringLiteral("no value")}));
                continue;
            }
            // An answer for another identifier than the one asked in that place is not judged.
            if (toOid(m_query.objects.at(i).oid)
                != std::vector<oid>(v->name, v->name + v->name_length)) {
                finish(i, DeviceCheckResult::Status::Failed,
                       m_texts.named("device.cause.error", {QStringLiteral("another object")}));
            } else {
                judge(i, v);
            }
            v = v->next_variable;
        }
    }

    void judge(int i, const netsnmp_variable_list *v)
    {
        const DeviceObject &o = m_query.objects.at(i);
        // The v2c and v3 exceptions for an absent object count as Missing, as v1's noSuchName does
        // in ask.
        if (v->type == SNMP_NOSUCHOBJECT || v->type == SNMP_NOSUCHINSTANCE
            || v->type == SNMP_ENDOFMIBVIEW) {
            finish(i, DeviceCheckResult::Status::Missing, m_texts.named("device.cause.missing"));
            return;
        }
        DeviceCheckResult &r = result(i);
        // Type and value are stored before judging, so a Different row still shows what the agent
        // answered.
        r.type = typeName(v->type);
        r.value = valueText(v);
        // An object whose syntax is not Integer is expected as an octet string.
        const u_char wanted = o.syntax == DeviceObject::Syntax::Integer ? ASN_INTEGER
                                                                         : ASN_OCTET_STR;
        if (v->type != wanted) {
            finish(i, DeviceCheckResult::Status::Different,
                   m_texts.named("device.cause.type", {typeName(wanted), r.type}));
            return;
        }
        // The comparison is of text, with octet strings in valueText's form with control bytes
        // escaped; an INTEGER expected as "5" matches an answer of 5.
        if (o.hasExpected && r.value != o.expected) {
            finish(i, DeviceCheckResult::Status::Different,
                   m_texts.named("device.cause.different", {o.setting, o.expected, r.value}));
            return;
        }
        finish(i, DeviceCheckResult::Status::Ok, QString());
    }

    const DeviceCheckPlan &m_plan;
    const DeviceCheckQuery &m_query;
    const DeviceCheckTexts &m_texts;
    DeviceCheckReport &m_report;
    void *m_session = nullptr;
    int m_first = 0;
    QSet<int> m_done;
};

void initLibrary()
{
    // Runs once per process; the exported init and every runCheck call it, and the repeats do
    // nothing.
    static std::once_flag once;
    std::call_once(once, [] {
        // A private folder for what the library insists on keeping, removed
        // when the program ends.
        static QTemporaryDir persistent;
        // No MIB files: every identifier is numeric, and loading the
        // system's MIB folder only prints complaints.
        qputenv("MIBS", QByteArray());
        qputenv("MIBDIRS", QByteArray());
        // Messages of the library (a pass phrase refused, ...) would reach
        // stderr; every failure is reported with its cause instead.
        snmp_disable_log();
        netsnmp_register_loghandler(NETSNMP_LOGHANDLER_NONE, LOG_EMERG);
        // All four are set before init_snmp, which reads these settings as it starts: no config
        // files read, and no persistent state loaded or saved.
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        // When the temporary folder could not be made, the persistent directory is left unset
        // here.
        if (persistent.isValid())
            netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR,
                                  QFile::encodeName(persistent.path()).constData());
        init_snmp("brevant");
    });
}

DeviceCheckReport runCheck(const DeviceCheckPlan &plan, const DeviceCheckTexts &texts)
{
    initLibrary();
    // Held for the whole check, every query of the plan, so the user list cleared below is touched
    // by this check alone.
    QMutexLocker lock(&checkMutex());
    DeviceCheckReport report;
    report.agent = QStringLiteral("%1:%2").arg(plan.address).arg(plan.port);
    report.notes = plan.notes;
    // Queries run in plan order, each appending its rows after the previous ones.
    for (const DeviceCheckQuery &query : plan.queries) {
        const bool v3 = query.credential.version == SnmpCredential::Version::V3;
        // Clearing before each v3 query keeps a previous credential's user, with its localized
        // keys, from being used for this one; clearing after leaves none of this user's keys
        // behind.
        if (v3)
            removeAllUsers();
        {
            // The block makes the destructor close the session before the users are removed.
            Asker asker(plan, query, texts, report);
            asker.run();
        }
        if (v3)
            removeAllUsers();
    }
    return report;
}

} // namespace

extern "C" Q_DECL_EXPORT const DeviceCheckModule *brevant_snmp_module()
{
    // A static object, so the pointer handed to the loader stays valid while the module is loaded;
    // version carries DeviceCheckModuleVersion for the loader to compare.
    static const DeviceCheckModule module{DeviceCheckModuleVersion, &initLibrary, &runCheck};
    return &module;
}
