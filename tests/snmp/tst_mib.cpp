// The MIB module beyond its standard text: the report of object
// identifiers that move when a module is replaced.

#include "CliRunner.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "lang/TextTable.h"
#include "snmp/MibOidReport.h"
#include "snmp/MibStrict.h"
#include "snmp/USNMP_MIB.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Integer read objects with the given descriptions.
MibObjectLists readObjects(const QStringList &descriptions)
{
    MibObjectLists lists;
    for (const QString &d : descriptions)
        lists.read.append({d, true});
    return lists;
}

// "E" in expected texts stands for the maker's enterprise node.
QString withEnterprise(QString text)
{
    return text.replace(QLatin1String("E."),
                        QStringLiteral("1.3.6.1.4.1.%1.").arg(MibMaker::EnterpriseNumber));
}

QStringList withEnterprise(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << withEnterprise(l);
    return out;
}

// An SNMP_Trap.xml whose read list holds enabled integer rows with the
// given descriptions.
void writeReadRows(const QString &path, const QStringList &descriptions)
{
    QByteArray rows;
    for (const QString &d : descriptions)
        rows += "<row Enable=\"Y\" Type=\"INT\" Description=\"" + d.toUtf8() + "\"/>";
    writeFileBytes(path, "<SNMP_Trap><SNMP_Trap_Read>" + rows
                             + "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
}

} // namespace

class TestMib : public QObject
{
    Q_OBJECT

private slots:
    void oidReport_data();
    void oidReport();
    void oidReportOfTheEarlierFile_data();
    void oidReportOfTheEarlierFile();
    void oidReportChainOfParents_data();
    void oidReportChainOfParents();
    void oidReportRefusesHugeIdentifiers();
    void oidReportLinesCutAtTheLimit_data();
    void oidReportLinesCutAtTheLimit();
    void oidReportParsesFixedNodes();
    void oidReportBeforeOverwriteQuestion();
    void cliReport();
    void strictNames_data();
    void strictNames();
    void strictStepAndCli();
};

void TestMib::oidReport_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("summary");
    // The strict variant gives the same report; it has 7 more definitions
    // that keep their place (conformance nodes, groups, compliance).

    // 30 fixed definitions (identity, nodes, status and block objects) stay
    // where they are in every case.
    QTest::newRow("unchanged") << QStringList{"temperature", "pressure"}
                               << QStringList{"temperature", "pressure"} << QStringList{}
                               << "34 kept, 0 moved, 0 new, 0 gone";
    QTest::newRow("inserted row")
        << QStringList{"temperature", "pressure"}
        << QStringList{"temperature", "humidity", "pressure"}
        << QStringList{"new: humidity at E.1.1.1.4.9.2",
                       "moved: pressure from E.1.1.1.4.9.2 to E.1.1.1.4.9.3",
                       "new: trapval2 (humidity) at E.1.1.2.1.2",
                       "moved: trapval3 (pressure) from E.1.1.2.1.2 to E.1.1.2.1.3"}
        << "32 kept, 2 moved, 2 new, 0 gone";
    QTest::newRow("removed row")
        << QStringList{"temperature", "humidity", "pressure"}
        << QStringList{"temperature", "pressure"}
        << QStringList{"moved: pressure from E.1.1.1.4.9.3 to E.1.1.1.4.9.2",
                       "moved: trapval2 (pressure) from E.1.1.2.1.3 to E.1.1.2.1.2",
                       "gone: humidity from E.1.1.1.4.9.2",
                       "gone: trapval2 (humidity) from E.1.1.2.1.2"}
        << "32 kept, 2 moved, 0 new, 2 gone";
    QTest::newRow("renamed description")
        << QStringList{"temperature", "pressure"} << QStringList{"temperature", "press"}
        << QStringList{"new: press at E.1.1.1.4.9.2", "new: trapval2 (press) at E.1.1.2.1.2",
                       "gone: pressure from E.1.1.1.4.9.2",
                       "gone: trapval2 (pressure) from E.1.1.2.1.2"}
        << "32 kept, 0 moved, 2 new, 2 gone";
    // A hand-edited document: the standard module writes such names as
    // they are, blanks included; they are still found and matched.
    QTest::newRow("names with blanks swapped")
        << QStringList{"Temp Sensor", "a_b"} << QStringList{"a_b", "Temp Sensor"}
        << QStringList{"moved: a_b from E.1.1.1.4.9.2 to E.1.1.1.4.9.1",
                       "moved: Temp Sensor from E.1.1.1.4.9.1 to E.1.1.1.4.9.2",
                       "moved: trapval1 (a_b) from E.1.1.2.1.2 to E.1.1.2.1.1",
                       "moved: trapval2 (Temp Sensor) from E.1.1.2.1.1 to E.1.1.2.1.2"}
        << "30 kept, 4 moved, 0 new, 0 gone";
    // Rows without description are named by their number.
    QTest::newRow("unnamed row inserted")
        << QStringList{""} << QStringList{"", ""}
        << QStringList{"new: bufferinval2 at E.1.1.1.4.9.2", "new: trapval2 at E.1.1.2.1.2"}
        << "32 kept, 0 moved, 2 new, 0 gone";
    // A hand-edited document with one description twice: the standard module
    // defines that name twice. A manager may use either object, so the
    // second is matched with a second one, not hidden behind the first.
    QTest::newRow("name defined twice, second replaced")
        << QStringList{"temperature", "temperature"} << QStringList{"temperature", "humidity"}
        << QStringList{"new: humidity at E.1.1.1.4.9.2", "new: trapval2 (humidity) at E.1.1.2.1.2",
                       "gone: temperature from E.1.1.1.4.9.2",
                       "gone: trapval2 (temperature) from E.1.1.2.1.2"}
        << "32 kept, 0 moved, 2 new, 2 gone";
    QTest::newRow("name defined twice, first removed")
        << QStringList{"temperature", "humidity", "temperature"}
        << QStringList{"humidity", "temperature"}
        << QStringList{"moved: humidity from E.1.1.1.4.9.2 to E.1.1.1.4.9.1",
                       "moved: temperature from E.1.1.1.4.9.1 to E.1.1.1.4.9.2",
                       "moved: trapval1 (humidity) from E.1.1.2.1.2 to E.1.1.2.1.1",
                       "moved: trapval2 (temperature) from E.1.1.2.1.1 to E.1.1.2.1.2",
                       "gone: temperature from E.1.1.1.4.9.3",
                       "gone: trapval3 (temperature) from E.1.1.2.1.3"}
        << "30 kept, 4 moved, 0 new, 2 gone";
}

void TestMib::oidReport()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, lines);
    QFETCH(QString, summary);
    const TextTable texts;
    static const QRegularExpression descriptor(QStringLiteral("^[a-z][A-Za-z0-9]*$"));
    for (const MibVariant variant : {MibVariant::Standard, MibVariant::Strict}) {
        // Names the strict module makes (it renames a name's second
        // definition, too), and its texts for rows without description, are
        // strictNames' business.
        const auto twice = [](QStringList l) { return l.removeDuplicates() > 0; };
        if (variant == MibVariant::Strict
            && ((before + after).filter(descriptor) != before + after || twice(before)
                || twice(after)))
            continue;
        const MibOidReport report
            = compareMibOids(parseMibOids(mibModuleBytes(readObjects(before), variant)),
                             parseMibOids(mibModuleBytes(readObjects(after), variant)));
        QCOMPARE(mibOidReportLines(report, texts, false), withEnterprise(lines));
        QString expectedSummary = summary;
        if (variant == MibVariant::Strict) {
            const int kept = summary.section(QLatin1Char(' '), 0, 0).toInt();
            expectedSummary.replace(0, summary.indexOf(QLatin1Char(' ')),
                                    QString::number(kept + 7));
        }
        QCOMPARE(mibOidReportSummary(report, texts), expectedSummary);
        QCOMPARE(report.breaksTemplates(),
                 summary.contains(QRegularExpression("[1-9] (moved|gone)")));
    }
}

// Every fixed definition of the standard module resolves through the
// module's own nodes to the identifier its line gives.
void TestMib::oidReportOfTheEarlierFile_data()
{
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<QString>("summary"); // empty: no report

    const QByteArray module = mibModuleBytes(readObjects({"temperature", "pressure"}));
    QTest::newRow("the earlier module") << module << "32 kept, 2 moved, 2 new, 0 gone";
    QByteArray oneLine = module;
    oneLine.replace("\r\n", " ");
    QTest::newRow("the earlier module without line ends")
        << oneLine << "32 kept, 2 moved, 2 new, 0 gone";
    QTest::newRow("an empty file") << QByteArray() << QString();
    QTest::newRow("a text") << QByteArray("temperature, pressure\r\n") << QString();
    // Definitions with object identifiers, but no module around them.
    QTest::newRow("definitions without a module")
        << QByteArray("vantrel OBJECT IDENTIFIER ::= { enterprises 99 }\n"
                      "temperature OBJECT-TYPE SYNTAX INTEGER ::= { vantrel 1 }\n")
        << QString();
    QTest::newRow("binary bytes") << QByteArray("\x00\x01\xff\xfe::= {\x00}\x80", 12)
                                  << QString();
    QTest::newRow("a module whose names lead nowhere")
        << QByteArray("M DEFINITIONS ::= BEGIN\nx OBJECT IDENTIFIER ::= { unknownRoot 1 }\n"
                      "y OBJECT IDENTIFIER ::= { x 2 }\nEND\n")
        << QString();
    QTest::newRow("a module with a cycle of parents")
        << QByteArray("M DEFINITIONS ::= BEGIN\nx OBJECT IDENTIFIER ::= { y 1 }\n"
                      "y OBJECT IDENTIFIER ::= { x 2 }\nEND\n")
        << QString();
    QTest::newRow("a module cut in the middle of a value")
        << module.left(module.indexOf("bufferin OBJECT IDENTIFIER") + 36)
        << "8 kept, 0 moved, 28 new, 0 gone";
}

// What the earlier file at the target gives: a report when it holds a
// module, else "no earlier module" (never a report of all objects new); in
// the step and in brevant-cli, it never keeps the new module from being
// written.
void TestMib::oidReportOfTheEarlierFile()
{
    QFETCH(QByteArray, earlier);
    QFETCH(QString, summary);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TextTable texts;
    const QString doc = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    writeReadRows(doc, {"temperature", "humidity", "pressure"});
    const QByteArray module = mibModuleBytes(readMibObjects(doc));
    const QString target = dir.filePath(QStringLiteral("gateway.mib"));
    writeFileBytes(target, earlier);

    const std::optional<MibOidReport> report = mibOidReportForFile(target, module);
    QCOMPARE(report ? mibOidReportSummary(*report, texts) : QString(), summary);

    const CliResult r = runCli({QStringLiteral("mib"), QStringLiteral("--report"), dir.path(),
                                target});
    QCOMPARE(r.exitCode, 0);
    if (summary.isEmpty())
        QCOMPARE(r.err, QDir::toNativeSeparators(target).toUtf8()
                            + ": no earlier MIB module to compare\n");
    else
        QVERIFY2(r.err.endsWith(summary.toUtf8() + '\n'), r.err.right(200).constData());
    QCOMPARE(readFileBytes(target), module);

    // The step: without moved or gone objects only the overwrite question.
    writeFileBytes(target, earlier);
    ScriptedPrompts prompts;
    prompts.saveFileAnswers.enqueue(target);
    prompts.confirmAnswers.enqueue(true);
    QVERIFY(Create_SNMP_MIB(dir.path(), doc, texts, prompts));
    QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Warning).size(),
             report && report->breaksTemplates() ? 1 : 0);
    QCOMPARE(readFileBytes(target), module);
}

// A chain of parents, each one longer than its parent's identifier: the
// first 122 below enterprises (1.3.6.1.4.1) resolve, up to 128
// sub-identifiers; deeper ones do not, whichever order the chain is written
// in. A chain of 80,000 names (2.7 MB) is read once, in memory that grows
// with its length.
void TestMib::oidReportChainOfParents_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("leafFirst");
    QTest::newRow("300, root first") << 300 << false;
    QTest::newRow("300, leaf first") << 300 << true;
    QTest::newRow("80000, root first") << 80000 << false;
}

void TestMib::oidReportChainOfParents()
{
    QFETCH(int, length);
    QFETCH(bool, leafFirst);
    QList<QByteArray> lines;
    for (int k = 1; k <= length; ++k)
        lines << "node" + QByteArray::number(k) + " OBJECT IDENTIFIER ::= { "
                     + (k == 1 ? QByteArray("enterprises") : "node" + QByteArray::number(k - 1))
                     + " 1 }";
    if (leafFirst)
        std::reverse(lines.begin(), lines.end());
    const QByteArray module = "CHAIN DEFINITIONS ::= BEGIN\r\n" + lines.join("\r\n") + "\r\nEND\r\n";
    const QList<MibNamedOid> oids = parseMibOids(module);
    QCOMPARE(oids.size(), 122);
    QStringList deepest;
    for (const MibNamedOid &o : oids)
        if (o.name == QLatin1String("node122"))
            deepest << o.oid;
    QCOMPARE(deepest, QStringList{QStringLiteral("1.3.6.1.4.1") + QStringLiteral(".1").repeated(122)});
}

// A sub-identifier above 4294967295 is no object identifier, nor is a value
// of more than 128 of them.
void TestMib::oidReportRefusesHugeIdentifiers()
{
    const QByteArray module = "M DEFINITIONS ::= BEGIN\n"
                              "a OBJECT IDENTIFIER ::= { enterprises 4294967295 }\n"
                              "b OBJECT IDENTIFIER ::= { enterprises 4294967296 }\n"
                              "c OBJECT IDENTIFIER ::= { enterprises "
                              + QByteArray(100000, '7') + " }\n"
                              "d OBJECT IDENTIFIER ::= { enterprises" + QByteArray(" 1").repeated(122)
                              + " }\n"
                              "e OBJECT IDENTIFIER ::= { enterprises" + QByteArray(" 1").repeated(123)
                              + " }\nEND\n";
    QStringList names;
    for (const MibNamedOid &o : parseMibOids(module))
        names << o.name;
    QCOMPARE(names, (QStringList{"a", "d"}));
}

void TestMib::oidReportLinesCutAtTheLimit_data()
{
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("at the limit") << 0 << 3 << 3 << QStringList{"o1", "o2", "o3"};
    // Never "and 1 more": that line would fit the change itself.
    QTest::newRow("one over") << 0 << 4 << 3 << QStringList{"o1", "o2", "… and 2 more"};
    QTest::newRow("far over") << 0 << 10 << 3 << QStringList{"o1", "o2", "… and 8 more"};
    QTest::newRow("no limit") << 0 << 4 << 0 << QStringList{"o1", "o2", "o3", "o4"};
    QTest::newRow("kept objects not shown take no line")
        << 5 << 3 << 3 << QStringList{"o1", "o2", "o3"};
}

// The step's message box shows at most the limit of lines of changes.
void TestMib::oidReportLinesCutAtTheLimit()
{
    QFETCH(int, kept);
    QFETCH(int, changes);
    QFETCH(int, limit);
    QFETCH(QStringList, lines);
    MibOidReport report;
    for (int i = 1; i <= kept; ++i)
        report.changes.append({MibOidChange::Kind::Kept, QStringLiteral("k%1").arg(i),
                               QStringLiteral("1.%1").arg(i), QStringLiteral("1.%1").arg(i)});
    for (int i = 1; i <= changes; ++i)
        report.changes.append({MibOidChange::Kind::Gone, QStringLiteral("o%1").arg(i),
                               QStringLiteral("2.%1").arg(i), QString()});
    QStringList got = mibOidReportLines(report, TextTable(), false, limit);
    for (QString &line : got)
        line.remove(QRegularExpression(QStringLiteral("^gone: | from 2\\.\\d+$")));
    QCOMPARE(got, lines);
}

void TestMib::oidReportParsesFixedNodes()
{
    MibObjectLists lists = readObjects({"temperature"});
    lists.write.append({QStringLiteral("setpoint"), false});
    const QList<MibNamedOid> oids = parseMibOids(mibModuleBytes(lists));
    QStringList got;
    for (const MibNamedOid &o : oids)
        got << o.name + QLatin1Char(' ') + o.oid;
    QCOMPARE(got.size(), 33);
    for (const char *expected :
         {"identity E.2", "vantrel E", "data E.1.1.1", "countout E.1.1.1.3",
          "bufferinblk8 E.1.1.1.4.8", "temperature E.1.1.1.4.9.1", "bufferoutblk1 E.1.1.1.5.1",
          "setpoint E.1.1.1.5.9.1", "trapsval E.1.1.2.1", "trapval1 (temperature) E.1.1.2.1.1"}) {
        const QString line = withEnterprise(QString::fromLatin1(expected))
                                 .replace(QStringLiteral("vantrel E"),
                                          QStringLiteral("vantrel 1.3.6.1.4.1.%1")
                                              .arg(MibMaker::EnterpriseNumber));
        QVERIFY2(got.contains(line), qPrintable(line));
    }
}

// The MIB step shows what moves before it asks 1105; a file that holds no
// module, or a module where nothing moves, gets the question alone.
void TestMib::oidReportBeforeOverwriteQuestion()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TextTable texts;
    const QString doc = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    const QString target = dir.filePath(QStringLiteral("gateway.mib"));
    writeReadRows(doc, {"temperature", "humidity", "pressure"});
    const QByteArray earlier = mibModuleBytes(readObjects({"temperature", "pressure"}));
    const QString question = QStringLiteral("File already exists. Do you want to overwrite?");

    writeFileBytes(target, earlier);
    ScriptedPrompts prompts;
    prompts.saveFileAnswers.enqueue(target);
    prompts.confirmAnswers.enqueue(false);
    QVERIFY(!Create_SNMP_MIB(dir.path(), doc, texts, prompts));
    QCOMPARE(prompts.calls.size(), 3);
    QCOMPARE(prompts.calls.at(1).kind, ScriptedPrompts::Kind::Warning);
    const QStringList warning = prompts.calls.at(1).text.split(QLatin1Char('\n'));
    QCOMPARE(warning.value(0), QStringLiteral("The new MIB module changes object identifiers "
                                              "that managers may already use (%1):")
                                   .arg(QDir::toNativeSeparators(target)));
    QCOMPARE(warning.value(1), QStringLiteral("32 kept, 2 moved, 2 new, 0 gone"));
    QCOMPARE(warning.mid(2).size(), 4);
    QCOMPARE(prompts.log().last(), QStringLiteral("confirm: ") + question);
    QCOMPARE(readFileBytes(target), earlier);

    // Yes writes the module the report described.
    prompts.clear();
    prompts.saveFileAnswers.enqueue(target);
    prompts.confirmAnswers.enqueue(true);
    QVERIFY(Create_SNMP_MIB(dir.path(), doc, texts, prompts));
    QCOMPARE(readFileBytes(target), mibModuleBytes(readMibObjects(doc)));

    // Written again: nothing moves, so only the question.
    prompts.clear();
    prompts.saveFileAnswers.enqueue(target);
    prompts.confirmAnswers.enqueue(true);
    QVERIFY(Create_SNMP_MIB(dir.path(), doc, texts, prompts));
    QCOMPARE(prompts.log(), (QStringList{"save: SNMP MIB", "confirm: " + question}));

    // A file that holds no module: nothing can move, so only the question,
    // and No keeps the file as it was.
    const QByteArray notAModule = "just some notes\r\nnot a MIB at all\r\n";
    writeFileBytes(target, notAModule);
    prompts.clear();
    prompts.saveFileAnswers.enqueue(target);
    prompts.confirmAnswers.enqueue(false);
    QVERIFY(!Create_SNMP_MIB(dir.path(), doc, texts, prompts));
    QCOMPARE(prompts.log(), (QStringList{"save: SNMP MIB", "confirm: " + question}));
    QCOMPARE(readFileBytes(target), notAModule);
}

// brevant-cli mib --report: every object's fate on stderr, then the counts;
// without an earlier module a note says so; stdout stays empty.
void TestMib::cliReport()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeReadRows(dir.filePath(QStringLiteral("SNMP_Trap.xml")),
                  {"temperature", "humidity", "pressure"});
    const QString target = dir.filePath(QStringLiteral("gateway.mib"));

    CliResult r = runCli({QStringLiteral("mib"), QStringLiteral("--report"), dir.path(), target});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QDir::toNativeSeparators(target).toUtf8()
                        + ": no earlier MIB module to compare\n");

    writeFileBytes(target, mibModuleBytes(readObjects({"temperature", "pressure"})));
    r = runCli({QStringLiteral("mib"), dir.path(), target, QStringLiteral("--report")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.isEmpty());
    const QStringList lines = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 37);
    QCOMPARE(lines.first(), withEnterprise(QStringLiteral("kept: identity at E.2")));
    QVERIFY(lines.contains(withEnterprise(QStringLiteral("kept: temperature at E.1.1.1.4.9.1"))));
    QVERIFY(lines.contains(withEnterprise(
        QStringLiteral("moved: pressure from E.1.1.1.4.9.2 to E.1.1.1.4.9.3"))));
    QCOMPARE(lines.last(), QStringLiteral("32 kept, 2 moved, 2 new, 0 gone"));
    QCOMPARE(readFileBytes(target), mibModuleBytes(readMibObjects(dir.filePath("SNMP_Trap.xml"))));

    // Without --report nothing is said; an option of no command is refused.
    r = runCli({QStringLiteral("mib"), dir.path(), target});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.err.isEmpty());
    r = runCli({QStringLiteral("compile"), QStringLiteral("--report"), dir.path()});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QByteArray("brevant-cli compile: unknown option --report; see brevant-cli "
                               "compile --help\n"));
}

void TestMib::strictNames_data()
{
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QStringList>("write");
    QTest::addColumn<QStringList>("names"); // read objects, then write objects
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("descriptors kept") << QStringList{"temperature", "t2"}
                                      << QStringList{"setPoint"}
                                      << QStringList{"temperature", "t2", "setPoint"}
                                      << QStringList{};
    QTest::newRow("no description") << QStringList{""} << QStringList{""}
                                    << QStringList{"bufferinval1", "bufferoutval1"}
                                    << QStringList{};
    const QString renamed = QStringLiteral(
        "%1: the description \"%2\" is no SMI name of its own (not a descriptor, or taken); "
        "the strict module names it %3 and keeps the description in its DESCRIPTION");
    QTest::newRow("upper case, underscore, blank, digit first")
        << QStringList{"Temperature", "temp_sensor", "2nd value", "__"} << QStringList{}
        << QStringList{"temperature", "tempSensor", "x2ndValue", "bufferinval4"}
        << QStringList{renamed.arg("read object 1", "Temperature", "temperature"),
                       renamed.arg("read object 2", "temp_sensor", "tempSensor"),
                       renamed.arg("read object 3", "2nd value", "x2ndValue"),
                       renamed.arg("read object 4", "__", "bufferinval4")};
    // A description kept as it is wins its name over one made into it.
    QTest::newRow("made name taken")
        << QStringList{"Level", "level"} << QStringList{"level"}
        << QStringList{"levelIn1", "level", "levelOut1"}
        << QStringList{renamed.arg("read object 1", "Level", "levelIn1"),
                       renamed.arg("write object 1", "level", "levelOut1")};
    QTest::newRow("names of the module")
        << QStringList{"data", "trapval1", "current"} << QStringList{}
        << QStringList{"dataIn1", "trapval1In2", "currentIn3"}
        << QStringList{renamed.arg("read object 1", "data", "dataIn1"),
                       renamed.arg("read object 2", "trapval1", "trapval1In2"),
                       renamed.arg("read object 3", "current", "currentIn3")};
    const QString longValid = QStringLiteral("a").repeated(64);
    QTest::newRow("length") << QStringList{longValid, QStringLiteral("b").repeated(65)}
                            << QStringList{}
                            << QStringList{longValid, QStringLiteral("b").repeated(32)}
                            << QStringList{renamed.arg("read object 2",
                                                       QStringLiteral("b").repeated(65),
                                                       QStringLiteral("b").repeated(32))};
    // A made name that needs a suffix is cut before the suffix, so it keeps
    // within 32 characters too.
    const QString b65 = QStringLiteral("b").repeated(65);
    const QString b66 = QStringLiteral("b").repeated(66);
    const QString b29 = QStringLiteral("b").repeated(29);
    const QString b28 = QStringLiteral("b").repeated(28);
    QTest::newRow("length with a suffix")
        << QStringList{b65, b66} << QStringList{b65}
        << QStringList{QStringLiteral("b").repeated(32), b29 + "In2", b28 + "Out1"}
        << QStringList{renamed.arg("read object 1", b65, QStringLiteral("b").repeated(32)),
                       renamed.arg("read object 2", b66, b29 + "In2"),
                       renamed.arg("write object 1", b65, b28 + "Out1")};
    QTest::newRow("double quote") << QStringList{"say\"hi"} << QStringList{}
                                  << QStringList{"sayHi"}
                                  << QStringList{renamed.arg("read object 1", "say\"hi", "sayHi"),
                                                 "read object 1: the description \"say\"hi\" "
                                                 "holds a double quote, written as an apostrophe "
                                                 "in the strict module"};
}

// The rule that makes SMI names: each name valid, unique, stable; each
// change listed; the row's description in the object's DESCRIPTION.
void TestMib::strictNames()
{
    QFETCH(QStringList, read);
    QFETCH(QStringList, write);
    QFETCH(QStringList, names);
    QFETCH(QStringList, warnings);
    MibObjectLists objects;
    for (const QString &d : read)
        objects.read.append({d, true});
    for (const QString &d : write)
        objects.write.append({d, false});
    const MibStrictNames made = mibStrictNames(objects);
    QCOMPARE(made.read + made.write, names);
    QCOMPARE(mibStrictWarnings(objects, TextTable()), warnings);

    const QString module = mibStrictModuleLines(objects).join(QLatin1Char('\n'));
    for (qsizetype i = 0; i < read.size(); ++i) {
        const QString description = read.at(i).isEmpty()
            ? QStringLiteral("Read object %1 of the converter's access list").arg(i + 1)
            : QString(read.at(i)).replace(QLatin1Char('"'), QLatin1Char('\''));
        const QString definition = QStringLiteral("%1 OBJECT-TYPE\n    SYNTAX      Integer32\n"
                                                  "    MAX-ACCESS  read-only\n    STATUS      "
                                                  "current\n    DESCRIPTION\n        \"%2\"\n"
                                                  "    ::= { bufferinval %3 }")
                                       .arg(made.read.at(i), description)
                                       .arg(i + 1);
        QVERIFY2(module.contains(definition), qPrintable(definition));
    }
}

// The MIB step's second file type writes the strict module after listing
// its renamed objects; the report compares across variants; brevant-cli
// mib --strict writes the same bytes and lists the renamed objects on stderr.
void TestMib::strictStepAndCli()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TextTable texts;
    const QString doc = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    const QString target = dir.filePath(QStringLiteral("gateway.mib"));
    writeReadRows(doc, {"temperature", "Pressure"});
    const MibObjectLists objects = readMibObjects(doc);
    const QByteArray strict = mibModuleBytes(objects, MibVariant::Strict);
    QVERIFY(strict.startsWith("GATEWAY-MIB DEFINITIONS ::= BEGIN\r\n"));
    const QString renamed = mibStrictWarnings(objects, texts).value(0);
    QVERIFY(renamed.contains(QLatin1String("names it pressure")));

    // Over the standard module: Pressure becomes pressure at the same OID
    // (gone and new), which the report shows before the question.
    writeFileBytes(target, mibModuleBytes(objects));
    ScriptedPrompts prompts;
    prompts.saveFileAnswers.enqueue(target);
    prompts.saveFileTypeAnswers.enqueue(1);
    prompts.confirmAnswers.enqueue(true);
    QVERIFY(Create_SNMP_MIB(dir.path(), doc, texts, prompts));
    QCOMPARE(prompts.calls.size(), 4);
    QCOMPARE(prompts.calls.at(1).kind, ScriptedPrompts::Kind::Warning);
    QCOMPARE(prompts.calls.at(1).text,
             QStringLiteral("The strict MIB module renames objects:\n") + renamed);
    QCOMPARE(prompts.calls.at(2).kind, ScriptedPrompts::Kind::Warning);
    QVERIFY2(prompts.calls.at(2).text.contains(withEnterprise(
                 QStringLiteral("gone: Pressure from E.1.1.1.4.9.2"))),
             qPrintable(prompts.calls.at(2).text));
    QCOMPARE(prompts.calls.at(3).kind, ScriptedPrompts::Kind::Confirm);
    QCOMPARE(readFileBytes(target), strict);

    const QString cliTarget = dir.filePath(QStringLiteral("cli.mib"));
    const CliResult r = runCli({QStringLiteral("mib"), QStringLiteral("--strict"), dir.path(),
                                cliTarget});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, renamed.toUtf8() + '\n');
    QCOMPARE(readFileBytes(cliTarget), strict);
}

QTEST_GUILESS_MAIN(TestMib)
#include "tst_mib.moc"
