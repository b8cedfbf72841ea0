#include "update/DeviceCheck.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "grid/AccessListModel.h"
#include "lang/TextTable.h"
#include "params/ParGenDocument.h"
#include "project/ProjectStore.h"
#include "snmp/USNMP_MIB.h"
#include "update/UpdateBatch.h"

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

// The system group: sysDescr, sysContact, sysName, sysLocation.
constexpr const char *kSysDescr = "1.3.6.1.2.1.1.1.0";
constexpr const char *kSysContact = "1.3.6.1.2.1.1.4.0";
constexpr const char *kSysName = "1.3.6.1.2.1.1.5.0";
constexpr const char *kSysLocation = "1.3.6.1.2.1.1.6.0";

// Labels of the general-parameters dialog, so a difference names the
// setting as the user knows it.
constexpr int kNameOfStationLabel = 551;
constexpr int kContactLabel = 553;
constexpr int kLocationLabel = 555;

// The texts of the converter's parameter image are one byte a character (the
// low byte, as the compiler stores them) in a field of 16 bytes; the agent
// answers those bytes.
constexpr int kAgentTextBytes = 16;

QString asDeviceText(const QString &configured)
{
    QString out;
    for (qsizetype i = 0; i < configured.size() && i < kAgentTextBytes; ++i)
        out += QChar(char16_t(configured.at(i).unicode() & 0xFF));
    return out;
}

QString levelName(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("authNoPriv");
    case 2:
        return QStringLiteral("authPriv");
    default:
        return QStringLiteral("noAuthNoPriv");
    }
}

QString versionName(SnmpCredential::Version version)
{
    switch (version) {
    case SnmpCredential::Version::V1:
        return QStringLiteral("v1");
    case SnmpCredential::Version::V2c:
        return QStringLiteral("v2c");
    case SnmpCredential::Version::V3:
        break;
    }
    return QStringLiteral("v3");
}

DeviceObject systemObject(const char *name, const char *oid)
{
    DeviceObject o;
    o.name = QLatin1String(name);
    o.oid = QLatin1String(oid);
    o.syntax = DeviceObject::Syntax::Text;
    return o;
}

DeviceObject configuredObject(const char *name, const char *oid, const QString &setting,
                              const QString &value)
{
    DeviceObject o = systemObject(name, oid);
    o.hasExpected = true;
    o.setting = setting;
    o.expected = asDeviceText(value);
    return o;
}

// One enabled row of a list: its MIB object and its community.
struct RowObject
{
    DeviceObject object;
    QByteArray community;
    int row = 0; // 1-based row of its list
};

QList<RowObject> rowObjects(const QList<MibObject> &objects, const AccessListRows &rows,
                            bool write)
{
    QList<RowObject> out;
    const QList<int> records = rows.deviceRecords();
    const int communityColumn = rows.schema().columnOf(u"Community_Name");
    for (qsizetype i = 0; i < objects.size() && i < records.size(); ++i) {
        const int n = int(i) + 1;
        const MibObject &m = objects.at(i);
        RowObject r;
        r.object.name = m.description.isEmpty()
            ? (write ? QStringLiteral("bufferoutval%1") : QStringLiteral("bufferinval%1")).arg(n)
            : m.description;
        r.object.oid = deviceObjectOid(write, n) + QStringLiteral(".0");
        r.object.syntax = m.isInteger ? DeviceObject::Syntax::Integer : DeviceObject::Syntax::Text;
        r.community = rows.record(records.at(i)).attribute(communityColumn).value_or(QString())
                          .toUtf8();
        r.row = records.at(i) + 1;
        out.append(r);
    }
    return out;
}

} // namespace

QString deviceObjectOid(bool write, int n)
{
    return QStringLiteral("1.3.6.1.4.1.%1.1.1.1.%2.9.%3")
        .arg(MibMaker::EnterpriseNumber)
        .arg(write ? 5 : 4)
        .arg(n);
}

DeviceCheckPlan planDeviceCheck(const QString &projectDir, const DeviceCheckOptions &options,
                                const TextTable &texts)
{
    const ProjectStore::DocumentPaths paths = ProjectStore::documentPaths(projectDir);
    const ParGenDocument document = loadParGenDocument(paths.ParGenFile);
    if (!document.exists)
        throw BrevantError(texts.named("device.error.nopargen", {displayPath(paths.ParGenFile)}));
    const ParGenValues values = parGenValuesFromDocument(document);
    using K = ParGenKey;

    DeviceCheckPlan plan;
    plan.port = options.port;
    plan.timeoutMs = qBound(DeviceCheckMinTimeoutMs, options.timeoutMs, DeviceCheckMaxTimeoutMs);
    const QString address = options.address.isEmpty()
        ? QStringList{values.text(K::SNMP_Agent_IP1), values.text(K::SNMP_Agent_IP2),
                      values.text(K::SNMP_Agent_IP3), values.text(K::SNMP_Agent_IP4)}
              .join(QLatin1Char('.'))
        : options.address;
    const std::optional<DeviceAddress> parsed = parseDeviceAddress(address, false);
    if (!parsed)
        throw BrevantError(texts.named("device.error.address", {address}));
    plan.address = parsed->address;

    const MibObjectLists mib = readMibObjects(paths.SnmpTrapFile);
    const AccessDocument access =
        readAccessDocument(paths.SnmpTrapFile, AccessDocumentKind::SnmpTrap);
    const QList<RowObject> readRows = rowObjects(mib.read, access.read, false);
    const QList<RowObject> writeRows = rowObjects(mib.write, access.write, true);

    const QList<DeviceObject> system{
        systemObject("sysDescr.0", kSysDescr),
        configuredObject("sysContact.0", kSysContact, texts.get(kContactLabel),
                         values.text(K::SNMP_Agent_Contact)),
        configuredObject("sysName.0", kSysName, texts.get(kNameOfStationLabel),
                         values.text(K::SNMP_Agent_Name_of_Station)),
        configuredObject("sysLocation.0", kSysLocation, texts.get(kLocationLabel),
                         values.text(K::SNMP_Agent_Location)),
    };

    // v1 and v2c: one credential per community, named after its first row.
    struct Community
    {
        QByteArray community;
        QString label;
        bool read = false;
        QList<DeviceObject> objects;
    };
    QList<Community> communities;
    auto add = [&communities, &texts](const RowObject &r, bool write) {
        for (Community &c : communities) {
            if (c.community == r.community) {
                c.objects.append(r.object);
                return;
            }
        }
        communities.append({r.community,
                            texts.named(write ? "device.credential.write" : "device.credential.read",
                                        {QString::number(r.row)}),
                            !write,
                            {r.object}});
    };
    for (const RowObject &r : readRows)
        add(r, false);
    for (const RowObject &r : writeRows)
        add(r, true);

    const bool v1 = values.flag(K::SNMP_Agent_VERSION1);
    const bool v2 = values.flag(K::SNMP_Agent_VERSION2);
    const bool v3 = values.flag(K::SNMP_Agent_VERSION3);
    for (auto [enabled, version] : {std::pair{v1, SnmpCredential::Version::V1},
                                    std::pair{v2, SnmpCredential::Version::V2c}}) {
        if (!enabled)
            continue;
        for (const Community &c : std::as_const(communities)) {
            DeviceCheckQuery q;
            q.credential.version = version;
            q.credential.community = c.community;
            q.credential.secretName = c.label;
            q.credential.label = versionName(version) + QStringLiteral(", ") + c.label;
            if (c.read)
                q.objects = system;
            q.objects += c.objects;
            plan.queries.append(q);
        }
    }
    if ((v1 || v2) && communities.isEmpty())
        plan.notes << texts.named("device.note.nocommunity");

    if (v3) {
        DeviceCheckQuery q;
        SnmpCredential &c = q.credential;
        c.version = SnmpCredential::Version::V3;
        c.user = values.text(K::SNMP_Agent_VER3_USER).toUtf8();
        c.securityLevel = values.choiceIndex(K::SNMP_Agent_VER3_SECURITY_LEVEL);
        c.authSha = values.choiceIndex(K::SNMP_Agent_VER3_AUTHORITY_MODE) == 1;
        c.privAes = values.choiceIndex(K::SNMP_Agent_VER3_PRIVACY_MODE) == 1;
        c.authKey = values.text(K::SNMP_Agent_VER3_AUTHORITY).toUtf8();
        c.privKey = values.text(K::SNMP_Agent_VER3_PRIVACY).toUtf8();
        QString protocols;
        if (c.securityLevel >= 1)
            protocols += c.authSha ? QStringLiteral(", SHA") : QStringLiteral(", MD5");
        if (c.securityLevel >= 2)
            protocols += c.privAes ? QStringLiteral("/AES") : QStringLiteral("/DES");
        c.label = texts.named("device.credential.v3", {levelName(c.securityLevel) + protocols});
        c.secretName = texts.named("device.credential.user");
        q.objects = system;
        for (const RowObject &r : readRows)
            q.objects.append(r.object);
        for (const RowObject &r : writeRows)
            q.objects.append(r.object);
        plan.queries.append(q);
    }
    if (!v1 && !v2 && !v3)
        throw BrevantError(texts.named("device.error.noversion"));
    if (plan.queries.isEmpty())
        throw BrevantError(plan.notes.join(QLatin1Char(' ')));
    return plan;
}

bool DeviceCheckReport::allAsConfigured() const
{
    return okCount() == results.size();
}

int DeviceCheckReport::okCount() const
{
    int n = 0;
    for (const DeviceCheckResult &r : results)
        n += r.status == DeviceCheckResult::Status::Ok ? 1 : 0;
    return n;
}

QStringList DeviceCheckReport::warnings(const TextTable &texts) const
{
    QStringList out;
    for (const DeviceCheckResult &r : results) {
        if (r.status == DeviceCheckResult::Status::Different && !r.expected.isNull())
            out << texts.named("device.warning.different", {r.name, r.value, r.setting, r.expected});
    }
    out.removeDuplicates();
    return out;
}

QString deviceCheckStatusKey(DeviceCheckResult::Status status)
{
    using S = DeviceCheckResult::Status;
    switch (status) {
    case S::Ok:
        return QStringLiteral("ok");
    case S::Different:
        return QStringLiteral("different");
    case S::Missing:
        return QStringLiteral("missing");
    case S::NoAnswer:
        return QStringLiteral("no-answer");
    case S::Refused:
        return QStringLiteral("refused");
    case S::Failed:
        break;
    }
    return QStringLiteral("failed");
}

QString deviceCheckStatusText(DeviceCheckResult::Status status, const TextTable &texts)
{
    const QByteArray name = "device.status." + deviceCheckStatusKey(status).toLatin1();
    return texts.named(name.constData());
}

QString deviceCheckSummary(const DeviceCheckReport &report, const TextTable &texts)
{
    return texts.named("device.summary", {QString::number(report.okCount()),
                                          QString::number(report.results.size())});
}

// ---------------------------------------------------------------------------
// Asking the agent.

namespace {

// net-snmp keeps its SNMPv3 users (with their localized keys) for the whole
// process; one check at a time clears them around each v3 query.
QMutex &checkMutex()
{
    static QMutex mutex;
    return mutex;
}

void removeAllUsers()
{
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
        return QString::number(quint64(quint32(*v->val.integer)));
    case ASN_COUNTER64:
        return QString::number((quint64(v->val.counter64->high) << 32)
                               | quint64(v->val.counter64->low));
    case ASN_IPADDRESS:
        if (v->val_len == 4)
            return QStringLiteral("%1.%2.%3.%4")
                .arg(v->val.string[0])
                .arg(v->val.string[1])
                .arg(v->val.string[2])
                .arg(v->val.string[3]);
        break;
    case ASN_OBJECT_ID: {
        QStringList parts;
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
    int content = 1; // the first two arcs in one byte
    for (std::size_t i = 2; i < name.size(); ++i) {
        oid value = name[i];
        do {
            ++content;
            value >>= 7;
        } while (value != 0);
    }
    const int identifier = 2 + content;
    const int empty = 2;
    return 2 + identifier + empty;
}

class Asker
{
public:
    Asker(const DeviceCheckPlan &plan, const DeviceCheckQuery &query, const TextTable &texts,
          DeviceCheckReport &report)
        : m_plan(plan)
        , m_query(query)
        , m_texts(texts)
        , m_report(report)
    {
        m_first = int(report.results.size());
        for (const DeviceObject &o : query.objects) {
            DeviceCheckResult r;
            r.credential = query.credential.label;
            r.name = o.name;
            r.oid = o.oid;
            if (o.hasExpected) {
                r.expected = o.expected;
                r.setting = o.setting;
            }
            report.results.append(r);
        }
    }

    ~Asker()
    {
        if (m_session)
            snmp_sess_close(m_session);
    }

    void run()
    {
        QString failure;
        DeviceCheckResult::Status status = DeviceCheckResult::Status::Failed;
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
            if (!request.isEmpty() && bytes + size > kRequestVarbindBytes) {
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

    void finishAll(DeviceCheckResult::Status status, const QString &cause)
    {
        for (int i = 0; i < m_query.objects.size(); ++i) {
            if (!m_done.contains(i))
                finish(i, status, cause);
        }
    }

    void finish(int i, DeviceCheckResult::Status status, const QString &cause)
    {
        result(i).status = status;
        result(i).cause = cause;
        m_done.insert(i);
    }

    QString agentText() const
    {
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
        const QByteArray peer = QStringLiteral("udp:%1").arg(agentText()).toLatin1();
        s.peername = const_cast<char *>(peer.constData());
        // The time limit holds two sends of the request.
        s.timeout = long(m_plan.timeoutMs) * 1000 / 2;
        s.retries = 1;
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
        if (status == STAT_TIMEOUT)
            return failureFor(SNMPERR_TIMEOUT, QString());
        int sysErrno = 0;
        int libErrno = 0;
        char *text = nullptr;
        snmp_sess_error(m_session, &sysErrno, &libErrno, &text);
        const QString libraryText = QString::fromLocal8Bit(text ? text : "");
        std::free(text);
        return failureFor(libErrno, libraryText);
    }

    // A library error in words: which setting to check.
    std::pair<DeviceCheckResult::Status, QString> failureFor(int libErrno,
                                                             const QString &libraryText)
    {
        const SnmpCredential &c = m_query.credential;
        const QString limit = QString::number(m_plan.timeoutMs);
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
                    m_texts.named("device.cause.level", {levelName(c.securityLevel)})};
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
            ++m_report.requests;
            const int status = snmp_sess_synch_response(m_session, pdu, &response);
            std::unique_ptr<netsnmp_pdu, decltype(&snmp_free_pdu)> owned(response,
                                                                         &snmp_free_pdu);
            if (status != STAT_SUCCESS || !response) {
                const auto [kind, cause] = sessionFailure(status);
                finishAll(kind, cause);
                return false;
            }
            const long error = response->errstat;
            if (error == SNMP_ERR_NOERROR) {
                read(indexes, response);
                return true;
            }
            if (error == SNMP_ERR_TOOBIG) {
                if (indexes.size() == 1) {
                    finish(indexes.first(), DeviceCheckResult::Status::Failed,
                           m_texts.named("device.cause.toobig"));
                    return true;
                }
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
                    ? m_texts.named("device.cause.refused.v3", {levelName(c.securityLevel)})
                    : m_texts.named("device.cause.refused", {c.secretName});
            }
            if (at >= 1 && at <= indexes.size()) {
                finish(indexes.at(at - 1), kind, cause);
                indexes.removeAt(at - 1);
                continue;
            }
            for (int i : std::as_const(indexes))
                finish(i, kind, cause);
            return true;
        }
        return true;
    }

    void read(const QList<int> &indexes, const netsnmp_pdu *response)
    {
        const netsnmp_variable_list *v = response->variables;
        for (int i : indexes) {
            if (!v) {
                finish(i, DeviceCheckResult::Status::Failed,
                       m_texts.named("device.cause.error", {QStringLiteral("no value")}));
                continue;
            }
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
        if (v->type == SNMP_NOSUCHOBJECT || v->type == SNMP_NOSUCHINSTANCE
            || v->type == SNMP_ENDOFMIBVIEW) {
            finish(i, DeviceCheckResult::Status::Missing, m_texts.named("device.cause.missing"));
            return;
        }
        DeviceCheckResult &r = result(i);
        r.type = typeName(v->type);
        r.value = valueText(v);
        const u_char wanted = o.syntax == DeviceObject::Syntax::Integer ? ASN_INTEGER
                                                                         : ASN_OCTET_STR;
        if (v->type != wanted) {
            finish(i, DeviceCheckResult::Status::Different,
                   m_texts.named("device.cause.type", {typeName(wanted), r.type}));
            return;
        }
        if (o.hasExpected && r.value != o.expected) {
            finish(i, DeviceCheckResult::Status::Different,
                   m_texts.named("device.cause.different", {o.setting, o.expected, r.value}));
            return;
        }
        finish(i, DeviceCheckResult::Status::Ok, QString());
    }

    const DeviceCheckPlan &m_plan;
    const DeviceCheckQuery &m_query;
    const TextTable &m_texts;
    DeviceCheckReport &m_report;
    void *m_session = nullptr;
    int m_first = 0;
    QSet<int> m_done;
};

} // namespace

void initDeviceCheckLibrary()
{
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
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        if (persistent.isValid())
            netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR,
                                  QFile::encodeName(persistent.path()).constData());
        init_snmp("brevant");
    });
}

DeviceCheckReport runDeviceCheck(const DeviceCheckPlan &plan, const TextTable &texts)
{
    initDeviceCheckLibrary();
    QMutexLocker lock(&checkMutex());
    DeviceCheckReport report;
    report.agent = QStringLiteral("%1:%2").arg(plan.address).arg(plan.port);
    report.notes = plan.notes;
    for (const DeviceCheckQuery &query : plan.queries) {
        const bool v3 = query.credential.version == SnmpCredential::Version::V3;
        if (v3)
            removeAllUsers();
        {
            Asker asker(plan, query, texts, report);
            asker.run();
        }
        if (v3)
            removeAllUsers();
    }
    return report;
}
