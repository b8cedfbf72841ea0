#include "snmp/MibOidReport.h"

#include "base/DocumentFiles.h"
#include "base/Windows1252.h"
#include "lang/TextTable.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {

// A definition found in the text: where its macro keyword starts and the
// components of the "{ ... }" value assigned to it.
struct Assignment
{
    qsizetype keyword = -1;
    QString keywordText;
    QString description;    // the first DESCRIPTION text of the definition
    QStringList components; // first the parent name (or a number), then numbers
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_';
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

// "{ parent 1 2 }", "{ iso org(3) dod(6) 1 }" -> components; empty when the
// braces hold anything else (a SEQUENCE, named numbers).
QStringList oidComponents(const QString &inner)
{
    static const QRegularExpression named(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*\\((\\d+)\\)$"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*$"));
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    const QStringList parts = inner.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return {};
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &p = parts.at(i);
        if (const auto m = named.match(p); m.hasMatch())
            out << (i == 0 ? p.left(p.indexOf(u'(')) : m.captured(1));
        else if (number.match(p).hasMatch() || (i == 0 && name.match(p).hasMatch()))
            out << p;
        else
            return {};
    }
    return out;
}

// Scans the text once: strings and comments are skipped, macro keywords
// remembered, and every "::= { ... }" object identifier value is tied to
// the first keyword after the previous value.
QList<Assignment> scanAssignments(const QString &text)
{
    QList<Assignment> found;
    qsizetype pendingKeyword = -1;
    Assignment pending;
    QString lastWord;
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
        } else if (c == u':' && text.mid(i, 3) == QLatin1String("::=")) {
            qsizetype j = i + 3;
            while (j < n && text.at(j).isSpace())
                ++j;
            i = j;
            if (j < n && text.at(j) == u'{') {
                const qsizetype close = text.indexOf(u'}', j);
                if (close < 0)
                    break;
                const QStringList components = oidComponents(text.mid(j + 1, close - j - 1));
                if (!components.isEmpty() && pendingKeyword >= 0) {
                    pending.keyword = pendingKeyword;
                    pending.components = components;
                    found.append(pending);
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
            if (pendingKeyword < 0) {
                if (isDefinitionKeyword(word)) {
                    pendingKeyword = i;
                    pending.keywordText = word;
                } else if (word == QLatin1String("OBJECT")) {
                    static const QRegularExpression identifier(
                        QStringLiteral("\\G\\s+IDENTIFIER\\b"));
                    if (identifier.match(text, j).hasMatch())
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

// The definition's name: the text before its keyword on the keyword's line
// (the standard module writes one definition a line, and its names may
// hold blanks), else the last word before the keyword.
QString nameBefore(const QString &text, qsizetype keyword)
{
    const qsizetype lineStart = text.lastIndexOf(u'\n', keyword - 1) + 1;
    QString name = text.mid(lineStart, keyword - lineStart);
    const qsizetype brace = qMax(name.lastIndexOf(u'}'), name.lastIndexOf(u';'));
    if (brace >= 0)
        name = name.mid(brace + 1);
    name = name.trimmed();
    if (!name.isEmpty())
        return name;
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

    // name -> components, first definition of a name wins.
    QList<const Assignment *> order;
    QList<QString> names;
    QHash<QString, QStringList> defined;
    for (const Assignment &a : assignments) {
        const QString name = nameBefore(text, a.keyword);
        if (name.isEmpty() || defined.contains(name))
            continue;
        order.append(&a);
        names.append(name);
        defined.insert(name, a.components);
    }

    // Resolves parents within the module; a cycle or an unknown root leaves
    // the name out.
    QHash<QString, QString> resolved;
    std::function<QString(const QString &, int)> resolve = [&](const QString &name, int depth) {
        if (const auto it = resolved.constFind(name); it != resolved.constEnd())
            return *it;
        if (depth > 256)
            return QString();
        QString oid;
        if (const auto def = defined.constFind(name); def != defined.constEnd()) {
            const QStringList &parts = *def;
            const QString &head = parts.first();
            const QString base = head.front().isDigit() ? head : resolve(head, depth + 1);
            if (!base.isEmpty())
                oid = base + QLatin1Char('.') + parts.mid(1).join(QLatin1Char('.'));
        } else {
            oid = wellKnownRoots().value(name);
        }
        resolved.insert(name, oid);
        return oid;
    };

    QList<MibNamedOid> out;
    QSet<QString> keys;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString &name = names.at(i);
        const QString oid = resolve(name, 0);
        if (oid.isEmpty())
            continue;
        const Assignment &a = *order.at(i);
        MibNamedOid o{name, oid, name};
        if (a.keywordText == QLatin1String("NOTIFICATION-TYPE") && !a.description.isEmpty()) {
            o.name = QStringLiteral("%1 (%2)").arg(name, a.description);
            o.key = QStringLiteral("NOTIFICATION-TYPE ") + a.description;
        }
        if (keys.contains(o.key))
            continue;
        keys.insert(o.key);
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
    QStringList lines;
    int left = 0;
    for (const MibOidChange &c : report.changes) {
        if (c.kind == MibOidChange::Kind::Kept && !withKept)
            continue;
        if (maxLines > 0 && lines.size() >= maxLines) {
            ++left;
            continue;
        }
        const QString format = kindText(c.kind, texts);
        switch (c.kind) {
        case MibOidChange::Kind::Moved:
            lines << format.arg(c.name, c.oldOid, c.newOid);
            break;
        case MibOidChange::Kind::Gone:
            lines << format.arg(c.name, c.oldOid);
            break;
        default:
            lines << format.arg(c.name, c.newOid);
            break;
        }
    }
    if (left > 0)
        lines << texts.named("mib.oid.more").arg(left);
    return lines;
}

QString mibOidReportSummary(const MibOidReport &report, const TextTable &texts)
{
    using K = MibOidChange::Kind;
    return texts.named("mib.oid.summary")
        .arg(report.count(K::Kept))
        .arg(report.count(K::Moved))
        .arg(report.count(K::New))
        .arg(report.count(K::Gone));
}
