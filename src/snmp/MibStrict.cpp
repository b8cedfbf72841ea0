/*
 * Builds the strict SMIv2 text of the GATEWAY-MIB module and the object names it needs.
 * mibStrictNames gives each read and write row a unique descriptor in three passes over one shared
 * taken set, which fixedNames seeds, and it records every rename or quote fix.
 * mibStrictModuleLines calls it and then emits the module's lines through the objectType, nameList
 * and group helpers. mibStrictWarnings calls it again to turn the fixes into texts. smiText maps
 * row descriptions to ASCII without double quotes before they become DESCRIPTION strings.
 */
#include "snmp/MibStrict.h"

#include "lang/TextTable.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// A made name is cut to the length SMIv2 recommends for descriptors; a
// description that is already a descriptor may use the 64 characters allowed.
constexpr int kMaxMadeName = 32;

// The names the module defines or imports besides the rows' objects.
QSet<QString> fixedNames(int readCount)
{
    // The standard module's names, and those only the strict one defines.
    QSet<QString> names = mibModuleNames(readCount);
    // The strict module's group and compliance descriptors and the listed keywords are added here,
    // so that no row description, whether used as a name or turned into one, can take them.
    names.unite(QSet<QString>{
        "gatewayConformance", "gatewayGroups", "gatewayCompliances", "gatewayStatusGroup",
        "gatewayReadGroup", "gatewayWriteGroup", "gatewayNotificationGroup", "gatewayCompliance",
        // Words of the notation a compiler may take for keywords.
        "current", "deprecated", "obsolete", "mandatory", "optional"});
    return names;
}

// True for a lower-case ASCII letter followed by at most 63 ASCII letters or digits, 64 characters
// in all: "temp2" passes, while "Temp2", "2temp" and "temp_2" fail. The pattern is compiled once.
bool isDescriptor(const QString &text)
{
    static const QRegularExpression valid(QStringLiteral("^[a-z][A-Za-z0-9]{0,63}$"));
    return valid.match(text).hasMatch();
}

// Step 1 of the rule: words joined in lower camel case.
QString camelWords(const QString &text)
{
    // Any run of characters other than ASCII letters and digits splits words, and SkipEmptyParts
    // drops the empty pieces, so "  a--b " gives "a" and "b".
    static const QRegularExpression separators(QStringLiteral("[^A-Za-z0-9]+"));
    QString name;
    for (const QString &word : text.split(separators, Qt::SkipEmptyParts)) {
        // Only each word's first character changes case and the rest is kept, so "ABC def" gives
        // "aBCDef" and "Temp_sensor 2" gives "tempSensor2".
        name += name.isEmpty() ? word.left(1).toLower() : word.left(1).toUpper();
        name += word.mid(1);
    }
    // A descriptor must begin with a letter, so "2nd value" becomes "2ndValue" and then
    // "x2ndValue". A text with no ASCII letter or digit yields an empty name, which callers
    // replace.
    if (!name.isEmpty() && name.front().isDigit())
        name.prepend(QLatin1Char('x'));
    return name;
}

// Steps 1 and 2 of the rule.
QString camelName(const QString &text)
{
    // The cut can make two different descriptions equal; mibStrictNames resolves such collisions
    // afterwards.
    return camelWords(text).left(kMaxMadeName);
}

QString fallbackName(bool write, int n)
{
    // Row n of the read list gets bufferinvaln and row n of the write list gets bufferoutvaln;
    // these names never pass through camelName.
    return (write ? QStringLiteral("bufferoutval") : QStringLiteral("bufferinval"))
        + QString::number(n);
}

QString quoted(const QString &text)
{
    // Only the quotes are added and nothing is escaped, so text holding a double quote must go
    // through smiText first.
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A letter without its accents in ASCII: "é" is "e", "ß" is "ss"; a
// character with no ASCII form becomes "?".
QString asciiLetters(const QChar c)
{
    // Letters that compatibility decomposition does not reduce to an ASCII base, mapped by hand.
    static const QHash<char16_t, const char *> special = {
        {u'ß', "ss"}, {u'Æ', "AE"}, {u'æ', "ae"}, {u'Ø', "O"}, {u'ø', "o"}, {u'Œ', "OE"},
        {u'œ', "oe"}, {u'Ð', "D"},  {u'ð', "d"},  {u'Þ', "Th"}, {u'þ', "th"}, {u'Ł', "L"},
        {u'ł', "l"},  {u'Đ', "D"},  {u'đ', "d"},  {u'ı', "i"},
    };
    if (const auto it = special.constFind(c.unicode()); it != special.constEnd())
        return QLatin1String(*it);
    QString out;
    // NFKD splits "é" into "e" and a combining acute; ASCII parts are kept and non-spacing marks
    // dropped, but any other non-ASCII part turns the whole character into "?".
    for (const QChar d : QString(c).normalized(QString::NormalizationForm_KD)) {
        if (d.unicode() < 0x80)
            out += d;
        else if (d.category() != QChar::Mark_NonSpacing)
            return QStringLiteral("?");
    }
    // A character whose decomposition holds only marks gives "?" rather than nothing.
    return out.isEmpty() ? QStringLiteral("?") : out;
}

// An SMI text holds ASCII only (strict compilers refuse other bytes) and no
// double quote.
QString smiText(const QString &text)
{
    QString t;
    for (const QChar c : text) {
        // A double quote would end the SMI string, so it becomes an apostrophe; mibStrictNames
        // flags such rows as quoteFixed.
        if (c == QLatin1Char('"'))
            t += QLatin1Char('\'');
        else if (c.unicode() < 0x80)
            t += c;
        else if (c.isLowSurrogate())
            t += QLatin1Char('?'); // a character beyond the first plane, once
        else if (!c.isHighSurrogate())
            t += asciiLetters(c);
    }
    return t;
}

// The DESCRIPTION of a row's object: the row's description, or a note of
// the row's number when it has none.
QString objectDescription(const MibObject &o, bool write, int n)
{
    // The description is made ASCII here but not cut, so the DESCRIPTION keeps the whole row text
    // even when the name was shortened or made up.
    if (!o.description.isEmpty())
        return smiText(o.description);
    // n is the row's 1-based position in its own list, the same number as the object's last arc.
    return (write ? QStringLiteral("Write object %1 of the converter's access list")
                  : QStringLiteral("Read object %1 of the converter's access list"))
        .arg(n);
}

void objectType(QStringList &l, const QString &name, const QString &syntax, const char *access,
                const QString &description, const QString &parent, int n)
{
    // Emits one definition in a fixed shape, followed by an empty line that separates it from the
    // next; n becomes the last arc under parent, as in { bufferinval 3 }.
    l << name + QStringLiteral(" OBJECT-TYPE")
      << QStringLiteral("    SYNTAX      ") + syntax
      << QStringLiteral("    MAX-ACCESS  ") + QLatin1String(access)
      << QStringLiteral("    STATUS      current")
      << QStringLiteral("    DESCRIPTION")
      << QStringLiteral("        ") + quoted(description)
      << QStringLiteral("    ::= { %1 %2 }").arg(parent).arg(n) << QString();
}

// "{ a, b, c }" over several lines of at most about 70 characters.
void nameList(QStringList &l, const char *clause, const QStringList &names, int indent = 4)
{
    const QString outer(indent, QLatin1Char(' '));
    const QString inner(indent + 4, QLatin1Char(' '));
    l << outer + QLatin1String(clause) + QStringLiteral(" {");
    QString line = inner;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString item = names.at(i) + (i + 1 < names.size() ? QStringLiteral(",") : QString());
        // A new line starts only when the current one already holds an item and a space plus the
        // next item would pass 72 characters, so an item longer than that still stands alone on
        // its own line.
        if (line.size() > inner.size() && line.size() + 1 + item.size() > 72) {
            l << line;
            line = inner;
        }
        // No separating space is added before the first item of each line.
        line += (line.size() > inner.size() ? QStringLiteral(" ") : QString()) + item;
    }
    l << line << outer + QLatin1Char('}');
}

void group(QStringList &l, const QString &name, const char *macro, const char *clause,
           const QStringList &members, const QString &description, int n)
{
    // Each group sits at arc n under gatewayGroups, and its member list uses nameList's default
    // indent of 4.
    l << name + QLatin1Char(' ') + QLatin1String(macro);
    nameList(l, clause, members);
    l << QStringLiteral("    STATUS      current") << QStringLiteral("    DESCRIPTION")
      << QStringLiteral("        ") + quoted(description)
      << QStringLiteral("    ::= { gatewayGroups %1 }").arg(n) << QString();
}

} // namespace

QString mibNameFromText(const QString &text)
{
    return camelWords(smiText(text));
}

MibStrictNames mibStrictNames(const MibObjectLists &objects)
{
    // Seeded with every name the module defines itself, so that no row can take one of them.
    QSet<QString> taken = fixedNames(int(objects.read.size()));
    MibStrictNames names;
    // Slot ties a row to its list, its 1-based number and the output string it fills, so the
    // passes below treat both lists as one sequence, read rows first.
    struct Slot
    {
        const MibObject *object;
        bool write;
        int n;
        QString *name;
    };
    QList<Slot> entries;
    // Both lists are sized before any Slot takes a pointer into them; resizing them afterwards
    // could leave those pointers dangling.
    names.read.resize(objects.read.size());
    names.write.resize(objects.write.size());
    for (qsizetype i = 0; i < objects.read.size(); ++i)
        entries.append({&objects.read.at(i), false, int(i + 1), &names.read[i]});
    for (qsizetype i = 0; i < objects.write.size(); ++i)
        entries.append({&objects.write.at(i), true, int(i + 1), &names.write[i]});

    // Fallback names of rows without description, then descriptions usable
    // as they are, in module order: both keep their names first.
    for (const Slot &s : entries) {
        // Fallback names are reserved first, so a description such as "bufferinval2" on another
        // row cannot take the name that undescribed read row 2 needs.
        if (s.object->description.isEmpty()) {
            *s.name = fallbackName(s.write, s.n);
            taken.insert(*s.name);
        }
    }
    for (const Slot &s : entries) {
        const QString &d = s.object->description;
        // Descriptions that are already valid descriptors are claimed second, in row order. Of two
        // equal descriptions only the first keeps its text as the name, and the other is renamed
        // in the next pass.
        if (!d.isEmpty() && isDescriptor(d) && !taken.contains(d)) {
            *s.name = d;
            taken.insert(d);
        }
    }
    for (const Slot &s : entries) {
        const QString &d = s.object->description;
        // A description holding a double quote is never a descriptor, so a quote-fixed row is
        // always renamed as well.
        MibNameFix fix{s.write, s.n, d, *s.name, false, d.contains(QLatin1Char('"'))};
        if (s.name->isEmpty()) {
            QString base = camelName(d);
            // Non-ASCII characters in d act as separators here, so "Größe" gives "grE". Only a
            // description without any ASCII letter or digit, such as "--", gives an empty base; it
            // then uses the fallback name, which can still collide and take a suffix.
            if (base.isEmpty())
                base = fallbackName(s.write, s.n);
            QString name = base;
            // k counts attempts. A taken base "tempSensor2" on read row 3 becomes
            // "tempSensor2In3", then "tempSensor2In3v2", then "tempSensor2In3v3", and the base is
            // cut so that base plus suffix stays within 32 characters.
            for (int k = 1; taken.contains(name); ++k) {
                QString suffix = (s.write ? QStringLiteral("Out") : QStringLiteral("In"))
                    + QString::number(s.n);
                if (k > 1)
                    suffix += QStringLiteral("v%1").arg(k);
                name = base.left(kMaxMadeName - suffix.size()) + suffix;
            }
            taken.insert(name);
            *s.name = name;
            fix.name = name;
            fix.renamed = true;
        }
        // Only renamed or quote-fixed rows are listed, read rows before write rows.
        if (fix.renamed || fix.quoteFixed)
            names.fixes.append(fix);
    }
    return names;
}

QStringList mibStrictModuleLines(const MibObjectLists &objects)
{
    const MibStrictNames names = mibStrictNames(objects);
    // The same string serves LAST-UPDATED and the newest REVISION, so the two always agree.
    const QString revision = quoted(QStringLiteral("201701310000Z"));
    // Only what the module uses is imported: without read objects there is
    // no notification.
    const bool notify = !objects.read.isEmpty();
    QStringList l;
    l << QStringLiteral("GATEWAY-MIB DEFINITIONS ::= BEGIN") << QString()
      << QStringLiteral("-- The converter's objects in strict SMIv2, at the object identifiers of")
      << QStringLiteral("-- the module GATEWAY. An object is named by its row's description when")
      << QStringLiteral("-- that is an SMI descriptor; otherwise by a name made from it, and its")
      << QStringLiteral("-- DESCRIPTION keeps the row's description.") << QString()
      << QStringLiteral("IMPORTS")
      << (notify ? QStringLiteral("    MODULE-IDENTITY, OBJECT-TYPE, NOTIFICATION-TYPE, Integer32,")
                 : QStringLiteral("    MODULE-IDENTITY, OBJECT-TYPE, Integer32,"))
      << QStringLiteral("    enterprises")
      << QStringLiteral("        FROM SNMPv2-SMI")
      << (notify ? QStringLiteral("    MODULE-COMPLIANCE, OBJECT-GROUP, NOTIFICATION-GROUP")
                 : QStringLiteral("    MODULE-COMPLIANCE, OBJECT-GROUP"))
      << QStringLiteral("        FROM SNMPv2-CONF;") << QString()
      << QStringLiteral("identity MODULE-IDENTITY")
      << QStringLiteral("    LAST-UPDATED ") + revision
      << QStringLiteral("    ORGANIZATION ") + quoted(QString::fromUtf8(MibMaker::Organization))
      << QStringLiteral("    CONTACT-INFO")
      << QStringLiteral("        \"") + QString::fromUtf8(MibMaker::Street)
      << QStringLiteral("        ") + QString::fromUtf8(MibMaker::PostalCodeAndTown)
      << QStringLiteral("        ") + QString::fromUtf8(MibMaker::Country)
      << QStringLiteral("        email: ") + QString::fromUtf8(MibMaker::Email)
            + QLatin1Char('"')
      << QStringLiteral("    DESCRIPTION")
      << QStringLiteral("        \"MIB objects for agent module\"")
      << QStringLiteral("    REVISION     ") + revision
      << QStringLiteral("    DESCRIPTION")
      << QStringLiteral("        \"Corrected notification\"")
      << QStringLiteral("    REVISION     ") + quoted(QStringLiteral("200202060000Z"))
      << QStringLiteral("    DESCRIPTION")
      << QStringLiteral("        \"First draft\"")
      << QStringLiteral("    ::= { vantrel 2 }") << QString()
      << QStringLiteral("vantrel     OBJECT IDENTIFIER ::= { enterprises %1 }")
             .arg(MibMaker::EnterpriseNumber)
      << QStringLiteral("gateway     OBJECT IDENTIFIER ::= { vantrel 1 }")
      << QStringLiteral("application OBJECT IDENTIFIER ::= { gateway 1 }")
      << QStringLiteral("data        OBJECT IDENTIFIER ::= { application 1 }") << QString();

    const QString str = QStringLiteral("OCTET STRING");
    const QString int32 = QStringLiteral("Integer32");
    // The three status objects sit at data.1 to data.3, and the read and write buffers follow at
    // data.4 and data.5.
    objectType(l, QStringLiteral("hellostring"), str, "read-only",
               QStringLiteral("Identification text of the converter."), QStringLiteral("data"), 1);
    objectType(l, QStringLiteral("countin"), int32, "read-only",
               QStringLiteral("Input counter of the converter."), QStringLiteral("data"), 2);
    objectType(l, QStringLiteral("countout"), int32, "read-write",
               QStringLiteral("Output counter of the converter."), QStringLiteral("data"), 3);

    QStringList statusGroup{QStringLiteral("hellostring"), QStringLiteral("countin"),
                            QStringLiteral("countout")};
    // Emits one buffer subtree: eight OCTET STRING objects nodeblk1 to nodeblk8 at arcs 1 to 8,
    // which all join statusGroup, then nodeval at arc 9, under which row n of the list is object
    // n.
    const auto buffer = [&](const char *node, int number, const char *access, bool write) {
        const QString name = QLatin1String(node);
        l << QStringLiteral("%1 OBJECT IDENTIFIER ::= { data %2 }").arg(name).arg(number)
          << QString();
        for (int k = 1; k <= 8; ++k) {
            const QString blk = name + QStringLiteral("blk%1").arg(k);
            objectType(l, blk, str, access, QStringLiteral("data block n.%1").arg(k), name, k);
            statusGroup << blk;
        }
        const QString val = name + QStringLiteral("val");
        l << QStringLiteral("%1 OBJECT IDENTIFIER ::= { %2 9 }").arg(val, name) << QString();
        const QList<MibObject> &list = write ? objects.write : objects.read;
        // The names come from the single mibStrictNames call at the top, so the objects, groups
        // and notifications all use the same strings.
        const QStringList &listNames = write ? names.write : names.read;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const MibObject &o = list.at(i);
            const int n = int(i + 1);
            // isInteger selects Integer32 and anything else is an OCTET STRING; MAX-ACCESS is the
            // buffer's, not the row's.
            objectType(l, listNames.at(i), o.isInteger ? int32 : str, access,
                       objectDescription(o, write, n), val, n);
        }
    };
    buffer("bufferin", 4, "read-only", false);
    buffer("bufferout", 5, "read-write", true);

    l << QStringLiteral("traps    OBJECT IDENTIFIER ::= { application 2 }")
      << QStringLiteral("trapsval OBJECT IDENTIFIER ::= { traps 1 }") << QString();
    QStringList notifications;
    // Read row n gets notification trapvaln at trapsval.n, carrying its read object. Write rows
    // get none, and with no read rows no NOTIFICATION-TYPE is emitted, which matches the imports
    // chosen above.
    for (qsizetype i = 0; i < objects.read.size(); ++i) {
        const int n = int(i + 1);
        const QString name = QStringLiteral("trapval%1").arg(n);
        notifications << name;
        l << name + QStringLiteral(" NOTIFICATION-TYPE")
          << QStringLiteral("    OBJECTS     { %1 }").arg(names.read.at(i))
          << QStringLiteral("    STATUS      current") << QStringLiteral("    DESCRIPTION")
          << QStringLiteral("        ") + quoted(objectDescription(objects.read.at(i), false, n))
          << QStringLiteral("    ::= { trapsval %1 }").arg(n) << QString();
    }

    l << QStringLiteral("gatewayConformance OBJECT IDENTIFIER ::= { identity 1 }")
      << QStringLiteral("gatewayGroups      OBJECT IDENTIFIER ::= { gatewayConformance 1 }")
      << QStringLiteral("gatewayCompliances OBJECT IDENTIFIER ::= { gatewayConformance 2 }")
      << QString();
    // mandatory collects the emitted groups in order for the compliance statement; the status
    // group is always present because it always has the three status objects and sixteen block
    // objects.
    QStringList mandatory{QStringLiteral("gatewayStatusGroup")};
    group(l, mandatory.last(), "OBJECT-GROUP", "OBJECTS", statusGroup,
          QStringLiteral("The converter's status and data block objects."), 1);
    // A group lists at least one member: the groups of empty lists are left
    // out, their numbers stay reserved.
    if (!names.read.isEmpty()) {
        mandatory << QStringLiteral("gatewayReadGroup");
        group(l, mandatory.last(), "OBJECT-GROUP", "OBJECTS", names.read,
              QStringLiteral("The objects of the read access list."), 2);
    }
    if (!names.write.isEmpty()) {
        mandatory << QStringLiteral("gatewayWriteGroup");
        group(l, mandatory.last(), "OBJECT-GROUP", "OBJECTS", names.write,
              QStringLiteral("The objects of the write access list."), 3);
    }
    if (!notifications.isEmpty()) {
        mandatory << QStringLiteral("gatewayNotificationGroup");
        group(l, mandatory.last(), "NOTIFICATION-GROUP", "NOTIFICATIONS", notifications,
              QStringLiteral("The notifications of the read access list."), 4);
    }
    l << QStringLiteral("gatewayCompliance MODULE-COMPLIANCE")
      << QStringLiteral("    STATUS      current") << QStringLiteral("    DESCRIPTION")
      << QStringLiteral("        \"A converter implements every object of this module.\"")
      << QStringLiteral("    MODULE -- this module");
    // An indent of 8 places the list under the MODULE clause.
    nameList(l, "MANDATORY-GROUPS", mandatory, 8);
    l << QStringLiteral("    ::= { gatewayCompliances 1 }") << QString() << QStringLiteral("END");
    return l;
}

QStringList mibStrictWarnings(const MibObjectLists &objects, const TextTable &texts)
{
    QStringList out;
    // mibStrictNames is run again on the same lists; it depends only on the rows and their order,
    // so it yields the same fixes as the module text.
    for (const MibNameFix &f : mibStrictNames(objects).fixes) {
        const QString object
            = texts.named(f.write ? "mib.strict.write" : "mib.strict.read",
                          {QString::number(f.number)});
        // One row can produce two warnings, the rename first and then the quote fix.
        if (f.renamed)
            out << texts.named("mib.strict.renamed", {object, f.description, f.name});
        if (f.quoteFixed)
            out << texts.named("mib.strict.quote", {object, f.description});
    }
    return out;
}
