// Both MIB variants loaded by the tools managers use: net-snmp's
// snmptranslate, libsmi's smilint and pysmi's mibdump. The IETF base modules
// they import are fetched into the build folder before this test runs
// (tests/snmp/FetchBaseMibs.cmake).

#include "TestFiles.h"

#include "snmp/MibStrict.h"
#include "snmp/USNMP_MIB.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Builds the GATEWAY MIB module in its standard and strict variants and checks it with three SNMP
// tools: net-snmp's snmptranslate, libsmi's smilint and pysmi's mibdump. Each data row writes the
// module from mibModuleBytes into a fresh temporary folder, named after the module. expectedOids
// lists every name and its dotted identifier without reading the module text, and that list is the
// yardstick for both snmptranslate and the JSON that mibdump writes. run gives each tool an
// environment confined to the row's folder. initTestCase must find all three tools and the base
// modules, and init and cleanup give every row its own folder.
Q_DECLARE_METATYPE(MibVariant)
Q_DECLARE_METATYPE(MibObjectLists)

namespace {

// Folder of the IETF base modules, given as a compile-time macro. Every tool's search path puts it
// ahead of the row's own module folder.
const QString kBaseModules = QStringLiteral(BREVANT_IETF_MIBS);

// Result of one tool run. exitCode stays -1 when the tool did not start, did not finish within two
// minutes or did not exit normally, so a check for 0 fails in each of those cases.
struct Run
{
    int exitCode = -1;
    QString out; // stdout
    QString err; // stderr
    // Standard output followed by standard error, with no interleaving. Checks that expect silence
    // compare this with an empty string, so a message on either stream fails them.
    QString all() const { return out + err; }
};

// smiPath: where smilint looks modules up.
Run run(const QString &program, const QStringList &args, const QString &home,
        const QString &smiPath = QString())
{
    QProcess p;
    // The process starts from the full system environment, with only the variables below
    // overridden.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No module from the system's configuration, and nothing written
    // outside the test's folder.
    env.insert(QStringLiteral("MIBS"), QString());
    env.insert(QStringLiteral("MIBDIRS"), QString());
    env.insert(QStringLiteral("SNMPCONFPATH"), home);
    env.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), home);
    env.insert(QStringLiteral("HOME"), home);
    // Empty for snmptranslate and mibdump. The smilint calls pass the base modules and the row's
    // module folder, joined with ':'.
    env.insert(QStringLiteral("SMIPATH"), smiPath);
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // Waits at most 120000 ms, that is two minutes. On failure the reason goes into err, which the
    // later comparisons then print.
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        r.err = program + QStringLiteral(" did not run: ") + p.errorString();
        return r;
    }
    // A crash maps to -1 rather than to whatever exit code Qt reports, so a crashed tool can never
    // pass as exit code 0.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Both streams are read only after the process has ended, so each holds the complete output.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Object lists for the common case. The second field true gives an INTEGER object.
MibObjectLists plantObjects()
{
    MibObjectLists o;
    // The empty description of the second read object has no name of its own. In the standard
    // variant expectedOids falls back to its position and names it bufferinval2.
    o.read = {{"temperature", true}, {"", false}, {"level", true}};
    o.write = {{"setpoint", true}, {"label", false}};
    return o;
}

// Descriptions a hand-edited document may hold: no SMI descriptor, a name
// the module already has, a duplicate, one of 70 characters.
MibObjectLists handEditedObjects()
{
    MibObjectLists o;
    o.read = {{"Temp_Sensor", true},
              {"data", false},
              {"2nd value", true},
              {QStringLiteral("a").repeated(70), true},
              // Strict compilers refuse non-ASCII text in a DESCRIPTION.
              {QStringLiteral("naïve"), true},
              {QStringLiteral("straße"), false},
              {QStringLiteral("温度 \U0001F321"), true}};
    // Temp_Sensor also appears in the read list, and the quoted word puts double quotes into a
    // description. The strict module must still pass all three tools.
    o.write = {{"Temp_Sensor", true}, {"say \"hi\"", false}};
    return o;
}

// The module name decides the file name, snmptranslate's -m argument and the JSON file name. It
// also appears in pysmi's failure message.
QString moduleName(MibVariant variant)
{
    return variant == MibVariant::Strict ? QStringLiteral("GATEWAY-MIB")
                                         : QStringLiteral("GATEWAY");
}

// The identifier of every named definition, from the object tree the
// device answers on (not from the module's text): name -> dotted OID.
QList<QPair<QString, QString>> expectedOids(const MibObjectLists &objects, MibVariant variant)
{
    // 1.3.6.1.4.1 is the private enterprises arc. Every identifier below hangs from this
    // enterprise node.
    const QString e = QStringLiteral("1.3.6.1.4.1.%1").arg(MibMaker::EnterpriseNumber);
    // Fixed part of the tree, 14 nodes. Values sit under .9 of bufferin and bufferout, and
    // notifications sit under trapsval.
    QList<QPair<QString, QString>> oids = {
        {"vantrel", e},
        {"identity", e + ".2"},
        {"gateway", e + ".1"},
        {"application", e + ".1.1"},
        {"data", e + ".1.1.1"},
        {"hellostring", e + ".1.1.1.1"},
        {"countin", e + ".1.1.1.2"},
        {"countout", e + ".1.1.1.3"},
        {"bufferin", e + ".1.1.1.4"},
        {"bufferinval", e + ".1.1.1.4.9"},
        {"bufferout", e + ".1.1.1.5"},
        {"bufferoutval", e + ".1.1.1.5.9"},
        {"traps", e + ".1.1.2"},
        {"trapsval", e + ".1.1.2.1"},
    };
    // Eight block nodes per direction, 16 in all. For k = 3 this gives bufferinblk3 at e.1.1.1.4.3
    // and bufferoutblk3 at e.1.1.1.5.3.
    for (int k = 1; k <= 8; ++k) {
        const QString blk = QStringLiteral("blk%1").arg(k);
        oids.append({QStringLiteral("bufferin") + blk, e + QStringLiteral(".1.1.1.4.%1").arg(k)});
        oids.append({QStringLiteral("bufferout") + blk, e + QStringLiteral(".1.1.1.5.%1").arg(k)});
    }
    QStringList readNames, writeNames;
    // Strict names come from mibStrictNames, the same function the generator uses. Only this
    // variant adds the compliance and group nodes under identity (.2).
    if (variant == MibVariant::Strict) {
        const MibStrictNames names = mibStrictNames(objects);
        readNames = names.read;
        writeNames = names.write;
        oids.append({"gatewayCompliance", e + ".2.1.2.1"});
        oids.append({"gatewayStatusGroup", e + ".2.1.1.1"});
    } else {
        // A standard-variant name is the description, or bufferinvalN when the description is
        // empty. N is the 1-based position in the list, so plantObjects' second read object
        // becomes bufferinval2.
        for (qsizetype i = 0; i < objects.read.size(); ++i)
            readNames << (objects.read.at(i).description.isEmpty()
                              ? QStringLiteral("bufferinval%1").arg(i + 1)
                              : objects.read.at(i).description);
        for (qsizetype i = 0; i < objects.write.size(); ++i)
            writeNames << (objects.write.at(i).description.isEmpty()
                               ? QStringLiteral("bufferoutval%1").arg(i + 1)
                               : objects.write.at(i).description);
    }
    // Read object i sits at .4.9.(i+1), and each read object also gets notification trapval(i+1)
    // at .2.1.(i+1). The third plant object "level" gives e.1.1.1.4.9.3 and trapval3 at
    // e.1.1.2.1.3.
    for (qsizetype i = 0; i < readNames.size(); ++i) {
        oids.append({readNames.at(i), e + QStringLiteral(".1.1.1.4.9.%1").arg(i + 1)});
        oids.append({QStringLiteral("trapval%1").arg(i + 1),
                     e + QStringLiteral(".1.1.2.1.%1").arg(i + 1)});
    }
    // Write objects get no notification.
    for (qsizetype i = 0; i < writeNames.size(); ++i)
        oids.append({writeNames.at(i), e + QStringLiteral(".1.1.1.5.9.%1").arg(i + 1)});
    return oids;
}

} // namespace

// Data-driven test: tools_data gives five variant and object-list rows, and tools runs all the
// checks for each row.
class TestMibTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tools_data();
    void tools();

private:
    // Absolute tool paths, filled once by initTestCase and shared by every row.
    QString m_snmptranslate, m_smilint, m_mibdump;
    // Owned here: created by init before each row and deleted by cleanup after it, so rows never
    // see each other's files.
    QTemporaryDir *m_dir = nullptr;
};

void TestMibTools::initTestCase()
{
    // findExecutable searches PATH.
    m_snmptranslate = QStandardPaths::findExecutable(QStringLiteral("snmptranslate"));
    m_smilint = QStandardPaths::findExecutable(QStringLiteral("smilint"));
    m_mibdump = QStandardPaths::findExecutable(QStringLiteral("mibdump"));
    // A missing tool fails the whole test run rather than skipping it.
    if (m_snmptranslate.isEmpty() || m_smilint.isEmpty() || m_mibdump.isEmpty())
        QFAIL("snmptranslate, smilint or mibdump is not installed (Debian packages snmp, "
              "smitools, python3-pysmi: scripts/install-deps.sh installs them)");
    // Only SNMPv2-SMI.mib is checked, as the sign that the base modules were fetched.
    if (!QFile::exists(kBaseModules + QStringLiteral("/SNMPv2-SMI.mib")))
        QFAIL(qPrintable(QStringLiteral("the IETF base MIB modules are missing in %1: the test "
                                        "command (scripts/test.sh) fetches them with npm "
                                        "before the tests (tests/snmp/FetchBaseMibs.cmake)")
                             .arg(kBaseModules)));
}

void TestMibTools::init()
{
    m_dir = new QTemporaryDir;
    // isValid is false when the folder could not be created.
    QVERIFY(m_dir->isValid());
}

void TestMibTools::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

void TestMibTools::tools_data()
{
    QTest::addColumn<MibVariant>("variant");
    QTest::addColumn<MibObjectLists>("objects");
    QTest::newRow("standard") << MibVariant::Standard << plantObjects();
    // With no read objects the standard module has no notifications, so pysmi is expected to
    // compile it.
    QTest::newRow("standard, empty lists") << MibVariant::Standard << MibObjectLists{};
    QTest::newRow("strict") << MibVariant::Strict << plantObjects();
    QTest::newRow("strict, empty lists") << MibVariant::Strict << MibObjectLists{};
    // Hand-edited names are run only in the strict variant.
    QTest::newRow("strict, hand-edited names") << MibVariant::Strict << handEditedObjects();
}

void TestMibTools::tools()
{
    QFETCH(MibVariant, variant);
    QFETCH(MibObjectLists, objects);
    const QString module = moduleName(variant);
    // home takes the tools' configuration, persistence and cache files, and mibs holds only the
    // generated module.
    const QString home = m_dir->filePath(QStringLiteral("home"));
    const QString mibs = m_dir->filePath(QStringLiteral("mibs"));
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(mibs));
    // The file is named after its module, as the tools look modules up.
    const QString file = mibs + QLatin1Char('/') + module + QStringLiteral(".mib");
    // The bytes are kept so that tool messages quoting a line can be matched. Each expected line
    // number is worked out from these bytes.
    const QByteArray bytes = mibModuleBytes(objects, variant);
    writeFileBytes(file, bytes);
    const QList<QPair<QString, QString>> expected = expectedOids(objects, variant);

    // net-snmp: every name resolves to its identifier, without a complaint.
    QStringList args{QStringLiteral("-M"), kBaseModules + QLatin1Char(':') + mibs,
                     QStringLiteral("-m"), module, QStringLiteral("-On")};
    QStringList want;
    // Each name is qualified as MODULE::name. snmptranslate prints one identifier per argument,
    // with a leading dot, in argument order.
    for (const auto &[name, oid] : expected) {
        args << module + QStringLiteral("::") + name;
        want << QLatin1Char('.') + oid;
    }
    const Run translated = run(m_snmptranslate, args, home);
    QCOMPARE(translated.exitCode, 0);
    // Comparing whole lists checks the count and the order as well as each value.
    QCOMPARE(translated.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), want);
    // net-snmp notes the folders it makes in its (temporary) home.
    static const QRegularExpression created(QStringLiteral("^Created directory: .*\n"),
                                            QRegularExpression::MultilineOption);
    // The removal works on a copy because translated is const. Any other line on standard error,
    // such as a parse warning, fails the comparison.
    QCOMPARE(QString(translated.err).remove(created), QString());

    // libsmi, strict variant: nothing at level 4; above it only the one
    // warning each notification must get, as its identifier (traps 1 n, fixed
    // by the device) has no 0 before its last number.
    if (variant == MibVariant::Strict) {
        // smilint finds imports only through SMIPATH, so the base modules and the row's module
        // folder are handed to it that way.
        const QString smiPath = kBaseModules + QLatin1Char(':') + mibs;
        const Run level4 = run(m_smilint, {QStringLiteral("-l"), QStringLiteral("4"),
                                           QStringLiteral("-s"), file}, home, smiPath);
        // Output is compared before the exit code, so a failure prints the messages.
        QCOMPARE(level4.all(), QString());
        QCOMPARE(level4.exitCode, 0);
        // Level 9 reports every check, so any warning beyond the expected ones shows here.
        const Run level9 = run(m_smilint, {QStringLiteral("-l"), QStringLiteral("9"),
                                           QStringLiteral("-s"), file}, home, smiPath);
        QStringList notReversible;
        for (qsizetype n = 1; n <= objects.read.size(); ++n)
            notReversible << QStringLiteral("%1:%2: [5] warning: notification `trapval%3' is not "
                                            "reverse mappable")
                                 .arg(file)
                                 .arg(bytes.left(bytes.indexOf("trapval" + QByteArray::number(n)
                                                               + " NOTIFICATION-TYPE"))
                                          .count('\n')
                                      + 1)
                                 .arg(n);
        // smilint reports in file order, which is the order of the expected lines.
        QCOMPARE(level9.all().split(QLatin1Char('\n'), Qt::SkipEmptyParts), notReversible);
    }

    // pysmi: the strict variant and a standard one without notifications
    // compile; the standard notifications carry SYNTAX, which pysmi
    // refuses at the first of them.
    const QString out = m_dir->filePath(QStringLiteral("json"));
    // A local, empty borrower: without one, mibdump asks a remote site for
    // compiled copies of a module that fails.
    const QString borrowed = m_dir->filePath(QStringLiteral("borrowed"));
    QVERIFY(QDir().mkpath(borrowed));
    // Sources are the row's module folder and the base modules, and the cache goes into home. The
    // JSON lands in out as MODULE.json.
    const Run dumped = run(m_mibdump,
                           {QStringLiteral("--mib-source=file://") + mibs,
                            QStringLiteral("--mib-source=file://") + kBaseModules,
                            QStringLiteral("--mib-borrower=file://") + borrowed,
                            QStringLiteral("--destination-format=json"),
                            QStringLiteral("--destination-directory=") + out,
                            QStringLiteral("--cache-directory=") + home,
                            QStringLiteral("--no-python-compile"), module},
                           home);
    // The optional space also matches an empty "Failed MIBs:" line. With no such line the capture
    // is empty, so failed is empty too.
    static const QRegularExpression failedLine(QStringLiteral("^Failed MIBs: ?(.*)$"),
                                               QRegularExpression::MultilineOption);
    const QString failed = failedLine.match(dumped.all()).captured(1).trimmed();
    // The standard module with notifications must fail at the first one, trapval1. The line is
    // found in the bytes the same way as for smilint.
    if (variant == MibVariant::Standard && !objects.read.isEmpty()) {
        const int line = int(bytes.left(bytes.indexOf("trapval1 NOTIFICATION-TYPE")).count('\n'))
            + 1;
        QCOMPARE(failed, QStringLiteral("GATEWAY (Bad grammar near token type SYNTAX, value "
                                        "SYNTAX at MIB GATEWAY, line %1)")
                             .arg(line));
        // No JSON is written for a failed module, so there is nothing left to check.
        return;
    }
    // Success needs both the created line and an empty failure list. The tool's whole output is
    // printed when either is missing.
    QVERIFY2(dumped.all().contains(QStringLiteral("Created/updated MIBs: ") + module),
             qPrintable(dumped.all()));
    QVERIFY2(failed.isEmpty(), qPrintable(dumped.all()));
    // The JSON top level is keyed by definition name, and each entry holds its identifier under
    // "oid".
    const QJsonObject json
        = QJsonDocument::fromJson(readFileBytes(out + QLatin1Char('/') + module + ".json"))
              .object();
    // A name missing from the JSON gives an empty string, which fails here and prints the name and
    // the expected identifier.
    for (const auto &[name, oid] : expected)
        QVERIFY2(json.value(name).toObject().value(QStringLiteral("oid")).toString() == oid,
                 qPrintable(name + QLatin1Char(' ') + oid));
}

// Runs the test with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestMibTools)
#include "tst_mibtools.moc"
