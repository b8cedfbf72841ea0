#include "snmp/MibOidReport.h"

#include "base/DocumentFiles.h"
#include "base/Windows1252.h"
#include "lang/TextTable.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>


namespace {

// The most sub-identifiers an object identifier may have, and the largest
// value of one; a definition beyond them is no object identifier. The limits
// also keep a long chain of parents (each identifier one longer than its
// parent's) or a huge number from filling memory.
constexpr int kMaxOidLength = 128;
constexpr quint64 kMaxSubIdentifier = 4294967295u;

// A definition found in the text: where its macro keyword starts, where its
// "{ ... }" value ends, and the components of that value.
struct Assignment
{
    qsizetype keyword = -1;
    qsizetype valueEnd = -1; // the closing brace
    QString keywordText;
    QString description;    // the first DESCRIPTION text of the definition
    QStringList components; // first the parent name (or a number), then numbers
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The macro keywords that start a definition with an object identifier value.
bool isDefinitionKeyword(const QString &word)
{
    static const QSet<QString> keywords = {
        QStringLiteral("OBJECT-TYPE"),        QStringLiteral("NOTIFICATION-TYPE"),
        QStringLiteral("MODULE-IDENTITY"),    QStringLiteral("OBJECT-IDENTITY"),
        QStringLiteral("OBJECT-GROUP"),       QStringLiteral("NOTIFICATION-GROUP"),
        QStringLiteral("MODULE-COMPLIANCE"),  QStringLiteral("AGENT-CAPABILITIES"),
    };
    return keywords.contains(word);
}

// A name: a letter, then letters, digits, "-" and "_".
bool isName(QStringView text)
{
    if (text.isEmpty() || !isAsciiLetter(text.front()))
        return false;
    for (QChar c : text)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != u'-' && c != u'_')
            return false;
    return true;
}

// A sub-identifier: decimal digits of a value up to kMaxSubIdentifier.
bool isSubIdentifier(QStringView text)
{
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    return text.toULongLong() <= kMaxSubIdentifier;
}

// "{ parent 1 2 }", "{ iso org(3) dod(6) 1 }" -> components; empty when the
// braces hold anything else (a SEQUENCE, named numbers, a value no object
// identifier can hold).
QStringList oidComponents(const QString &inner)
{
    const QStringList parts = inner.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.size() > kMaxOidLength)
        return {};
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &p = parts.at(i);
        const qsizetype open = p.indexOf(u'(');
        if (open > 0 && p.endsWith(u')') && isName(QStringView(p).left(open))
            && isSubIdentifier(QStringView(p).mid(open + 1, p.size() - open - 2)))
            out << (i == 0 ? p.left(open) : p.mid(open + 1, p.size() - open - 2));
        else if (isSubIdentifier(p) || (i == 0 && isName(p)))
            out << p;
        else
            return {};
    }
    return out;
}

// Whether text holds "IDENTIFIER" as a word after blanks from position from.
bool identifierFollows(const QString &text, qsizetype from)
{
    static const QLatin1String identifier("IDENTIFIER");
    qsizetype j = from;
    while (j < text.size() && text.at(j).isSpace())
        ++j;
    if (j == from || QStringView(text).mid(j, identifier.size()) != identifier)
        return false;
    const qsizetype after = j + identifier.size();
    return after == text.size() || !isWordChar(text.at(after));
}

// Scans the text once, from start to end: strings and comments are skipped,
// macro keywords remembered, and every "::= { ... }" value is tied to the
// first keyword after the previous value (a value that is no object
// identifier gives no definition). Only definitions
// after a module's header ("NAME DEFINITIONS ::= BEGIN") count, so a text
// that holds no module gives none. Every step moves forward, so the time
// grows with the text's length alone.
QList<Assignment> scanAssignments(const QString &text)
{
    QList<Assignment> found;
    qsizetype pendingKeyword = -1;
    Assignment pending;
    QString lastWord;
    bool definitions = false; // "DEFINITIONS" seen, "BEGIN" not yet
    bool inModule = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'"') {
            const qsizetype end = text.indexOf(u'"', i + 1);
            if (pendingKeyword >= 0 && lastWord == QLatin1String("DESCRIPTION")
                && pending.description.isNull())
                pending.description = text.mid(i + 1, (end < 0 ? n : end) - i - 1);
            lastWord.clear();
            i = end < 0 ? n : end + 1;
        } else if (c == u'-' && i + 1 < n && text.at(i + 1) == u'-') {
            // A comment ends at the next "--" or at the end of the line.
            qsizetype j = i + 2;
            while (j < n && text.at(j) != u'\n'
                   && !(text.at(j) == u'-' && j + 1 < n && text.at(j + 1) == u'-'))
                ++j;
            i = (j < n && text.at(j) == u'-') ? j + 2 : j;
        } else if (c == u':' && i + 2 < n && text.at(i + 1) == u':' && text.at(i + 2) == u'=') {
            qsizetype j = i + 3;
            while (j < n && text.at(j).isSpace())
                ++j;
            i = j;
            if (j < n && text.at(j) == u'{') {
                const qsizetype close = text.indexOf(u'}', j);
                if (close < 0)
                    break;
                if (pendingKeyword >= 0) {
                    // The definition's value; one that is no object
                    // identifier ends it all the same.
                    const QStringList components = oidComponents(text.mid(j + 1, close - j - 1));
                    if (!components.isEmpty()) {
                        pending.keyword = pendingKeyword;
                        pending.valueEnd = close;
                        pending.components = components;
                        found.append(pending);
                    }
                    pending = Assignment();
                    pendingKeyword = -1;
                }
                i = close + 1;
            }
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(text.at(j))
                   && !(text.at(j) == u'-' && j + 1 < n && text.at(j + 1) == u'-'))
                ++j;
            const QString word = text.mid(i, j - i);
            if (word == QLatin1String("IMPORTS") || word == QLatin1String("EXPORTS")) {
                // The macro names listed there define nothing.
                const qsizetype end = text.indexOf(u';', j);
                i = end < 0 ? n : end + 1;
                continue;
            }
            if (word == QLatin1String("DEFINITIONS")) {
                definitions = true;
            } else if (word == QLatin1String("BEGIN") && definitions) {
                inModule = true;
                definitions = false;
            } else if (inModule && pendingKeyword < 0) {
                if (isDefinitionKeyword(word)) {
                    pendingKeyword = i;
                    pending.keywordText = word;
                } else if (word == QLatin1String("OBJECT") && identifierFollows(text, j)) {
                    pendingKeyword = i;
                }
            }
            lastWord = word;
            i = j;
        } else {
            ++i;
        }
    }
    return found;
}

// The definition's name: the text before its keyword on the keyword's line,
// after the previous definition's value (the standard module writes one
// definition a line, and its names may hold blanks), else the last word
// before the keyword's line. from is where that text may start: the line's
// start or the previous value's closing brace, whichever is later, so no part
// of the text is read for two definitions.
QString nameBefore(const QString &text, qsizetype from, qsizetype keyword)
{
    QStringView name = QStringView(text).mid(from, keyword - from);
    const qsizetype brace = qMax(name.lastIndexOf(u'}'), name.lastIndexOf(u';'));
    if (brace >= 0)
        name = name.mid(brace + 1);
    return name.trimmed().toString();
}

// The last word before lineStart, past blanks and line ends.
QString lastWordBefore(const QString &text, qsizetype lineStart)
{
    qsizetype end = lineStart - 1;
    while (end >= 0 && text.at(end).isSpace())
        --end;
    qsizetype start = end;
    while (start >= 0 && isWordChar(text.at(start)))
        --start;
    return text.mid(start + 1, end - start);
}

const QHash<QString, QString> &wellKnownRoots()
{
    static const QHash<QString, QString> roots = {
        {QStringLiteral("ccitt"), QStringLiteral("0")},
        {QStringLiteral("iso"), QStringLiteral("1")},
        {QStringLiteral("joint-iso-ccitt"), QStringLiteral("2")},
        {QStringLiteral("org"), QStringLiteral("1.3")},
        {QStringLiteral("dod"), QStringLiteral("1.3.6")},
        {QStringLiteral("internet"), QStringLiteral("1.3.6.1")},
        {QStringLiteral("directory"), QStringLiteral("1.3.6.1.1")},
        {QStringLiteral("mgmt"), QStringLiteral("1.3.6.1.2")},
        {QStringLiteral("mib-2"), QStringLiteral("1.3.6.1.2.1")},
        {QStringLiteral("transmission"), QStringLiteral("1.3.6.1.2.1.10")},
        {QStringLiteral("experimental"), QStringLiteral("1.3.6.1.3")},
        {QStringLiteral("private"), QStringLiteral("1.3.6.1.4")},
        {QStringLiteral("enterprises"), QStringLiteral("1.3.6.1.4.1")},
        {QStringLiteral("security"), QStringLiteral("1.3.6.1.5")},
        {QStringLiteral("snmpV2"), QStringLiteral("1.3.6.1.6")},
        {QStringLiteral("snmpDomains"), QStringLiteral("1.3.6.1.6.1")},
        {QStringLiteral("snmpProxys"), QStringLiteral("1.3.6.1.6.2")},
        {QStringLiteral("snmpModules"), QStringLiteral("1.3.6.1.6.3")},
    };
    return roots;
}

QString kindText(MibOidChange::Kind kind, const TextTable &texts)
{
    switch (kind) {
    case MibOidChange::Kind::Kept:
        return texts.named("mib.oid.kept");
    case MibOidChange::Kind::Moved:
        return texts.named("mib.oid.moved");
    case MibOidChange::Kind::New:
        return texts.named("mib.oid.new");
    case MibOidChange::Kind::Gone:
        return texts.named("mib.oid.gone");
    }
    return QString();
}

} // namespace

QList<MibNamedOid> parseMibOids(const QByteArray &module)
{
    const QString text = Windows1252::decode(module);
    const QList<Assignment> assignments = scanAssignments(text);

    // Each definition's name; the definitions come in text order, so one
    // forward pass finds the start of each keyword's line.
    QStringList names;
    names.reserve(assignments.size());
    qsizetype lineStart = 0;
    qsizetype scanned = 0;
    qsizetype previousEnd = -1;
    qsizetype fallbackLine = -1;
    QString fallbackName;
    for (const Assignment &a : assignments) {
        for (; scanned < a.keyword; ++scanned)
            if (text.at(scanned) == u'\n')
                lineStart = scanned + 1;
        QString name = nameBefore(text, qMax(lineStart, previousEnd), a.keyword);
        if (name.isEmpty()) {
            // Several definitions on one line share the word before it.
            if (fallbackLine != lineStart) {
                fallbackLine = lineStart;
                fallbackName = lastWordBefore(text, lineStart);
            }
            name = fallbackName;
        }
        names.append(name);
        previousEnd = a.valueEnd;
    }

    // name -> its first definition, through which the names below it
    // resolve.
    QHash<QString, qsizetype> first;
    for (qsizetype i = 0; i < assignments.size(); ++i)
        if (!names.at(i).isEmpty() && !first.contains(names.at(i)))
            first.insert(names.at(i), i);

    // Resolves a name through its parents within the module to one of the
    // well-known roots. Each name is resolved once: its chain of unresolved
    // parents is walked up, then resolved down. A cycle, an unknown root or an
    // identifier longer than kMaxOidLength leaves the name without one.
    struct Resolved
    {
        QString oid; // empty: does not resolve
        int length = 0;
    };
    QHash<QString, Resolved> resolved;
    QSet<QString> walking;
    const auto resolveComponents = [&](const QStringList &parts) -> Resolved {
        // Up from the value's first component to a number, a name resolved
        // before, a root or a dead end.
        QStringList chain;
        QString head = parts.first();
        Resolved base;
        while (true) {
            if (isAsciiDigit(head.front())) {
                base = {head, 1};
                break;
            }
            if (const auto it = resolved.constFind(head); it != resolved.constEnd()) {
                base = *it;
                break;
            }
            const auto def = first.constFind(head);
            if (def == first.constEnd()) {
                const QString root = wellKnownRoots().value(head);
                base = {root, root.isEmpty() ? 0 : int(root.count(u'.')) + 1};
                break;
            }
            if (walking.contains(head)) {
                base = {};
                break;
            }
            walking.insert(head);
            chain.append(head);
            head = assignments.at(*def).components.first();
        }
        // Down the chain: each name one step longer than its parent.
        for (qsizetype k = chain.size() - 1; k >= 0; --k) {
            const QStringList &own = assignments.at(first.value(chain.at(k))).components;
            Resolved r;
            if (!base.oid.isEmpty() && base.length + own.size() - 1 <= kMaxOidLength) {
                r.oid = base.oid + QLatin1Char('.') + own.mid(1).join(QLatin1Char('.'));
                r.length = base.length + int(own.size()) - 1;
            }
            resolved.insert(chain.at(k), r);
            walking.remove(chain.at(k));
            base = r;
        }
        Resolved r;
        if (!base.oid.isEmpty() && base.length + parts.size() - 1 <= kMaxOidLength) {
            r.oid = base.oid + QLatin1Char('.') + parts.mid(1).join(QLatin1Char('.'));
            r.length = base.length + int(parts.size()) - 1;
        }
        return r;
    };

    // A name (or a notification's description) defined more than once is
    // matched occurrence by occurrence: the second definition of a name in
    // one module with the second in the other.
    QList<MibNamedOid> out;
    QHash<QString, int> occurrences;
    for (qsizetype i = 0; i < assignments.size(); ++i) {
        const QString &name = names.at(i);
        if (name.isEmpty())
            continue;
        const Assignment &a = assignments.at(i);
        const QString oid = resolveComponents(a.components).oid;
        if (oid.isEmpty())
            continue;
        MibNamedOid o{name, oid, name};
        if (a.keywordText == QLatin1String("NOTIFICATION-TYPE") && !a.description.isEmpty()) {
            o.name = QStringLiteral("%1 (%2)").arg(name, a.description);
            o.key = QStringLiteral("NOTIFICATION-TYPE ") + a.description;
        }
        const int seen = occurrences[o.key]++;
        if (seen > 0)
            o.key += QStringLiteral("\n%1").arg(seen + 1);
        out.append(o);
    }
    return out;
}

int MibOidReport::count(MibOidChange::Kind kind) const
{
    int n = 0;
    for (const MibOidChange &c : changes)
        n += c.kind == kind ? 1 : 0;
    return n;
}

bool MibOidReport::breaksTemplates() const
{
    return count(MibOidChange::Kind::Moved) > 0 || count(MibOidChange::Kind::Gone) > 0;
}

MibOidReport compareMibOids(const QList<MibNamedOid> &before, const QList<MibNamedOid> &after)
{
    QHash<QString, QString> oldOids;
    for (const MibNamedOid &o : before)
        oldOids.insert(o.key, o.oid);
    QSet<QString> newKeys;
    MibOidReport report;
    for (const MibNamedOid &o : after) {
        newKeys.insert(o.key);
        const auto it = oldOids.constFind(o.key);
        if (it == oldOids.constEnd())
            report.changes.append({MibOidChange::Kind::New, o.name, QString(), o.oid});
        else if (*it == o.oid)
            report.changes.append({MibOidChange::Kind::Kept, o.name, *it, o.oid});
        else
            report.changes.append({MibOidChange::Kind::Moved, o.name, *it, o.oid});
    }
    for (const MibNamedOid &o : before) {
        if (!newKeys.contains(o.key))
            report.changes.append({MibOidChange::Kind::Gone, o.name, o.oid, QString()});
    }
    return report;
}

std::optional<MibOidReport> mibOidReportForFile(const QString &path, const QByteArray &newModule)
{
    if (!QFileInfo::exists(path) || !unreadableFileReason(path).isEmpty())
        return std::nullopt;
    QList<MibNamedOid> before;
    try {
        before = parseMibOids(readWholeFile(path));
    } catch (const BrevantError &) {
        // Whatever keeps the earlier file from being read leaves nothing to
        // compare; writing it is the step's own business.
        return std::nullopt;
    }
    if (before.isEmpty())
        return std::nullopt;
    return compareMibOids(before, parseMibOids(newModule));
}

QStringList mibOidReportLines(const MibOidReport &report, const TextTable &texts, bool withKept,
                              int maxLines)
{
    qsizetype shown = 0;
    for (const MibOidChange &c : report.changes)
        shown += c.kind != MibOidChange::Kind::Kept || withKept ? 1 : 0;
    // A cut list gives its last line to the count of the rest.
    const qsizetype total = shown;
    if (maxLines > 0 && total > maxLines)
        shown = maxLines - 1;
    QStringList lines;
    for (const MibOidChange &c : report.changes) {
        if (c.kind == MibOidChange::Kind::Kept && !withKept)
            continue;
        if (lines.size() >= shown)
            break;
        const QString format = kindText(c.kind, texts);
        switch (c.kind) {
        case MibOidChange::Kind::Moved:
            lines << fillPattern(format, {c.name, c.oldOid, c.newOid});
            break;
        case MibOidChange::Kind::Gone:
            lines << fillPattern(format, {c.name, c.oldOid});
            break;
        default:
            lines << fillPattern(format, {c.name, c.newOid});
            break;
        }
    }
    if (shown < total)
        lines << texts.named("mib.oid.more", {QString::number(total - shown)});
    return lines;
}

QString mibOidReportSummary(const MibOidReport &report, const TextTable &texts)
{
    using K = MibOidChange::Kind;
    return texts.named("mib.oid.summary",
                       {QString::number(report.count(K::Kept)),
                        QString::number(report.count(K::Moved)),
                        QString::number(report.count(K::New)),
                        QString::number(report.count(K::Gone))});
}
