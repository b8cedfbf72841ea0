/*
 * Builds the SNMP MIB module that describes the records the device gets. readMibObjects reads the
 * trap document and turns each list's device records into MibObjects that carry a name and an
 * integer flag. mibModuleLines writes a fixed header and tree, then numbers the read objects,
 * write objects and one notification per read object from 1 in list order. mibModuleBytes joins
 * the lines with CRLF and encodes them as Windows-1252. Create_SNMP_MIB asks for a target and
 * variant, warns about strict renames and moved identifiers, confirms an overwrite and saves
 * atomically. mibModuleNames and isMibModuleName give the names the module already uses, so new
 * descriptions can avoid them.
 */
#include "snmp/USNMP_MIB.h"

#include "base/DocumentFiles.h"
#include "base/Prompts.h"
#include "base/UComon.h"
#include "base/Windows1252.h"
#include "grid/AccessListModel.h"
#include "lang/TextTable.h"
#include "snmp/MibOidReport.h"
#include "snmp/MibStrict.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The MIB describes exactly the entries the image compiler writes: the
// records the device gets, in order.
QList<MibObject> deviceObjects(const AccessListRows &rows)
{
    QList<MibObject> objects;
    for (int i : rows.deviceRecords()) {
        MibObject o;
        o.description = rows.name(i);
        const int type = rows.schema().columnOf(u"Type");
        // A record without a Type value passes an empty string to isIntType and, when that is not
        // an integer type, is written as OCTET STRING.
        o.isInteger = isIntType(rows.record(i).attribute(type).value_or(QString()));
        objects.append(o);
    }
    return objects;
}

// The strict module's renamed objects, in one warning.
void warnStrictNames(const MibObjectLists &objects, const TextTable &texts, Prompts &prompts)
{
    const QStringList fixes = mibStrictWarnings(objects, texts);
    // No warning is shown when the strict module renamed nothing.
    if (!fixes.isEmpty())
        prompts.warning(texts.named("mib.strict.intro") + QLatin1Char('\n')
                        + fixes.join(QLatin1Char('\n')));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString objectName(const MibObject &o, const QString &fallback, int n)
{
    // An object without a description is named by its place. For example, the third read object
    // becomes "bufferinval3", which is why isMibModuleName reserves these numbered names.
    return o.description.isEmpty() ? fallback + QString::number(n) : o.description;
}

} // namespace

MibObjectLists readMibObjects(const QString &snmpTrapFile)
{
    MibObjectLists lists;
    const AccessDocument doc = readAccessDocument(snmpTrapFile, AccessDocumentKind::SnmpTrap);
    requireEditable(doc);
    lists.read = deviceObjects(doc.read);
    lists.write = deviceObjects(doc.write);
    return lists;
}

QStringList mibModuleLines(const MibObjectLists &objects)
{
    const QString lastUpdated = quoted(QStringLiteral("201701310000Z"));
    QStringList l;
    l << QStringLiteral("GATEWAY DEFINITIONS ::= BEGIN")
      << QStringLiteral("IMPORTS")
      << QStringLiteral("       MODULE-IDENTITY,OBJECT-TYPE")
      << QStringLiteral("         FROM SNMPv2-SMI")
      << QStringLiteral("         DisplayString, TimeStamp")
      << QStringLiteral("         FROM SNMPv2-TC")
      << QStringLiteral("         enterprises")
      << QStringLiteral("         FROM RFC1155-SMI;")
      << QString()
      << QStringLiteral("identity MODULE-IDENTITY")
      << QStringLiteral("    LAST-UPDATED ") + lastUpdated
      << QStringLiteral("    ORGANIZATION ") + quoted(QString::fromUtf8(MibMaker::Organization))
      << QStringLiteral("    CONTACT-INFO")
      << QStringLiteral("\t \"") + QString::fromUtf8(MibMaker::Street)
      << QStringLiteral("    ") + QString::fromUtf8(MibMaker::PostalCodeAndTown)
      << QStringLiteral("    ") + QString::fromUtf8(MibMaker::Country)
      << QStringLiteral("    email:    ") + QString::fromUtf8(MibMaker::Email)
            + QLatin1Char('"')
      << QStringLiteral("    DESCRIPTION")
      << QStringLiteral("\t") + quoted(QStringLiteral("MIB objects for agent module "))
      << QStringLiteral("    REVISION     ") + lastUpdated
      << QStringLiteral("    DESCRIPTION")
      << QStringLiteral("\t") + quoted(QStringLiteral("Corrected notification "))
      << QStringLiteral("    REVISION     ") + quoted(QStringLiteral("200202060000Z"))
      << QStringLiteral("    DESCRIPTION")
      << QStringLiteral("\t") + quoted(QStringLiteral("First draft"))
      << QStringLiteral("    ::= { vantrel 2 }")
      << QStringLiteral("vantrel          OBJECT IDENTIFIER ::= { enterprises %1 }")
             .arg(MibMaker::EnterpriseNumber)
      << QStringLiteral("gateway OBJECT IDENTIFIER::= { vantrel 1 }")
      << QStringLiteral("application OBJECT IDENTIFIER::= { gateway 1 }")
      << QStringLiteral("data OBJECT IDENTIFIER::= { application 1 }")
      << QStringLiteral("hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  "
                        "STATUS current  DESCRIPTION \"\" ::= { data 1}")
      << QStringLiteral("countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  "
                        "STATUS current  DESCRIPTION \"\" ::= { data 2}")
      << QStringLiteral("countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write "
                        "STATUS current  DESCRIPTION \"\" ::= { data 3}")
      << QStringLiteral("bufferin OBJECT IDENTIFIER::= { data 4 }");
    // Eight fixed block objects take bufferin 1–8, so the per-value subtree sits at bufferin 9.
    for (int k = 1; k <= 8; ++k) {
        l << QStringLiteral("bufferinblk%1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only "
                            "STATUS current DESCRIPTION \"data block n.%1\" ::= { bufferin %1 }")
                 .arg(k);
    }
    l << QStringLiteral(" bufferinval OBJECT IDENTIFIER::= { bufferin 9 }");

    const QString readInt = QStringLiteral(
        " OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION");
    const QString readStr = QStringLiteral(
        " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION");
    const QString writeInt = QStringLiteral(
        " OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-write STATUS current DESCRIPTION");
    const QString writeStr = QStringLiteral(
        " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION");
    const QString trapInt = QStringLiteral(
        " NOTIFICATION-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION");
    const QString trapStr = QStringLiteral(
        " NOTIFICATION-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current "
        "DESCRIPTION");

    // Read object n sits at { bufferinval n }, where n is its place among device records, so
    // inserting a record moves the identifier of every later one.
    for (int i = 0; i < objects.read.size(); ++i) {
        const MibObject &o = objects.read.at(i);
        const int n = i + 1;
        // The DESCRIPTION text is the description quoted as it stands, so an unnamed object gets
        // an empty quoted string.
        l << objectName(o, QStringLiteral("bufferinval"), n) + (o.isInteger ? readInt : readStr)
                + QLatin1Char(' ') + quoted(o.description)
                + QStringLiteral(" ::= { bufferinval %1 }").arg(n);
    }
    l << QStringLiteral("bufferout OBJECT IDENTIFIER::= { data 5 }");
    for (int k = 1; k <= 8; ++k) {
        l << QStringLiteral("bufferoutblk%1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write "
                            "STATUS current DESCRIPTION \"data block n.%1\" ::= { bufferout %1 }")
                 .arg(k);
    }
    l << QStringLiteral(" bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }");
    for (int i = 0; i < objects.write.size(); ++i) {
        const MibObject &o = objects.write.at(i);
        const int n = i + 1;
        l << objectName(o, QStringLiteral("bufferoutval"), n)
                + (o.isInteger ? writeInt : writeStr) + QLatin1Char(' ') + quoted(o.description)
                + QStringLiteral(" ::= { bufferoutval %1 }").arg(n);
    }
    l << QStringLiteral("traps OBJECT IDENTIFIER::= { application 2 }")
      << QStringLiteral(" trapsval OBJECT IDENTIFIER::= { traps 1 }");
    // Each read object also gets a notification named trapvalN whatever its description, so these
    // names are reserved too.
    for (int i = 0; i < objects.read.size(); ++i) {
        const MibObject &o = objects.read.at(i);
        const int n = i + 1;
        l << QStringLiteral("trapval%1").arg(n) + (o.isInteger ? trapInt : trapStr)
                + QLatin1Char(' ') + quoted(o.description)
                + QStringLiteral(" ::= { trapsval %1 }").arg(n);
    }
    l << QStringLiteral("END");
    return l;
}

namespace {

// The fixed names of the standard module, and those it imports.
const char *const kModuleNames[] = {
    "enterprises", "vantrel",     "identity", "gateway",   "application", "data",
    "hellostring", "countin",     "countout", "bufferin",  "bufferinval", "bufferout",
    "bufferoutval", "traps",      "trapsval", "DisplayString", "TimeStamp",
};

} // namespace

// readCount adds trapval1 up to trapvalN. isMibModuleName passes 0 and covers every count through
// its pattern instead.
QSet<QString> mibModuleNames(int readCount)
{
    QSet<QString> names;
    for (const char *n : kModuleNames)
        names.insert(QLatin1String(n));
    for (int k = 1; k <= 8; ++k) {
        names.insert(QStringLiteral("bufferinblk%1").arg(k));
        names.insert(QStringLiteral("bufferoutblk%1").arg(k));
    }
    for (int n = 1; n <= readCount; ++n)
        names.insert(QStringLiteral("trapval%1").arg(n));
    return names;
}

bool isMibModuleName(const QString &description)
{
    // Numbered names: the notifications (trapvalN) and the names an object
    // without description gets (bufferinvalN, bufferoutvalN).
    static const QRegularExpression numbered(
        QStringLiteral("^(trapval|bufferinval|bufferoutval)[0-9]+$"));
    // The match is case-sensitive, while snmpDescriptionFor compares taken names without letter
    // case.
    return mibModuleNames(0).contains(description) || numbered.match(description).hasMatch();
}

QByteArray mibModuleBytes(const MibObjectLists &objects)
{
    return mibModuleBytes(objects, MibVariant::Standard);
}

QByteArray mibModuleBytes(const MibObjectLists &objects, MibVariant variant)
{
    QString text;
    const QStringList lines = variant == MibVariant::Strict ? mibStrictModuleLines(objects)
                                                            : mibModuleLines(objects);
    // Every line, the last included, ends in CRLF before the Windows-1252 encoding.
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return Windows1252::encode(text);
}

void writeMibFile(const QString &snmpTrapFile, const QString &target, MibVariant variant)
{
    // The user chose the file: a symlink is followed, a FIFO written into.
    saveFileAtomically(target, mibModuleBytes(readMibObjects(snmpTrapFile), variant),
                       WriteTarget::UserChoice);
}

bool Create_SNMP_MIB(const QString &projectDir, const QString &snmpTrapFile,
                     const TextTable &texts, Prompts &prompts)
{
    // The second file type is the strict variant; the standard module
    // stays the first, preselected one.
    int type = 0;
    const QString target = prompts.chooseSaveFileOfType(
        texts.get(53), projectDir,
        {texts.named("mib.filter"), texts.named("mib.filter.strict")},
        QString::fromLatin1(MibDefaultSuffix), &type);
    // An empty target means the user cancelled, so nothing is written and false is returned.
    if (target.isEmpty())
        return false;
    const MibVariant variant = type == 1 ? MibVariant::Strict : MibVariant::Standard;
    const MibObjectLists objects = readMibObjects(snmpTrapFile);
    // The module is built before any question, so the identifier report compares exactly the bytes
    // that would be saved.
    const QByteArray module = mibModuleBytes(objects, variant);
    if (variant == MibVariant::Strict)
        warnStrictNames(objects, texts, prompts);
    if (QFile::exists(target)) {
        // Before the overwrite question the user sees which objects of the
        // earlier module a manager would find at another identifier, or no
        // longer find.
        const std::optional<MibOidReport> report = mibOidReportForFile(target, module);
        if (report && report->breaksTemplates())
            prompts.warning(mibOidWarningText(*report, target, texts));
        // A declined overwrite returns false and leaves the existing file as it was.
        if (!prompts.confirm(texts.get(1105)))
            return false;
    }
    saveFileAtomically(target, module, WriteTarget::UserChoice);
    return true;
}

QString mibOidWarningText(const MibOidReport &report, const QString &target,
                          const TextTable &texts)
{
    // A message box shows the first lines; the command line lists them all.
    constexpr int kMaxLines = 20;
    // The text opens with the shown path and the report summary, followed by at most kMaxLines
    // detail lines.
    QStringList lines{texts.named("mib.oid.intro", {displayPath(target)}),
                      mibOidReportSummary(report, texts)};
    lines << mibOidReportLines(report, texts, false, kMaxLines);
    return lines.join(QLatin1Char('\n'));
}
