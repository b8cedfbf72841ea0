// brevant-cli as a user runs it: the output lines and exit codes of the
// commands over small configuration folders, the written files, and the
// command line itself (help, version, wrong calls).

#include "CliRunner.h"
#include "MibFixtures.h"
#include "PlantLists.h"
#include "TestFiles.h"

#include "grid/AccessListModel.h"
#include "grid/AccessListSchema.h"
#include "grid/GridTable.h"
#include "image/DataMap.h"
#include "image/USaveBincc.h"
#include "lang/TextTable.h"
#include "project/ProjectStore.h"
#include "s7/S7Document.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Root of the image fixtures, built from a path the build passes in; the full configuration used
// by several tests sits in its "full" subfolder.
const QString kImageData = QStringLiteral(BREVANT_TEST_DATA "/image");
const QString kSnmpData = QStringLiteral(BREVANT_TEST_DATA "/snmp");

// Replaces "@DIR@" in each argument with dir.
QStringList withDir(const QStringList &args, const QString &dir)
{
    // Copies each argument before replacing, because replace() changes the string in place and the
    // loop only holds const references. Every "@DIR@" in an argument is replaced, not just the
    // first. Example: {"mib", "@DIR@", ""} with dir "/tmp/x" gives {"mib", "/tmp/x", ""}.
    QStringList out;
    for (const QString &a : args)
        out << QString(a).replace(QLatin1String("@DIR@"), dir);
    return out;
}

} // namespace

// Each private slot is one test; a slot ending in _data fills the table of rows that the slot of
// the same name then runs once per row. Most tests run the CLI as a separate process through
// runCli and judge only its exit code, stdout, stderr and the files it leaves.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void checkNeedsAFolder();
    void notAConfiguration_data();
    void notAConfiguration();
    void compileAndDump();
    void compileErrorKeepsImages();
    void compileFullConfiguration();
    void compileWriteFailure();
    void dumpFullConfiguration();
    void dumpParameterFields_data();
    void dumpParameterFields();
    void dumpSecrets_data();
    void dumpSecrets();
    void mibWritesModule();
    void mapPrintsWarningsAndSummary();
    void mapOneWarningARow();
    void mapExitCodes_data();
    void mapExitCodes();
    void switches_data();
    void switches();
    void wrongArguments_data();
    void wrongArguments();
    void notAFolder_data();
    void notAFolder();
    void emptyFileName_data();
    void emptyFileName();
    void help_data();
    void help();
    void version();
    void specialOutputs_data();
    void specialOutputs();
    void dumpRefusesWrongFiles_data();
    void dumpRefusesWrongFiles();
    void killedCompileLeavesAPair();
    void layoutPlacesRows();
};

// Columns: the bytes of ParGen.xml and of S7_Protocol.xml, where an empty value means that file is
// not written, then the exact stdout expected and the exit code.
void TestCli::check_data()
{
    QTest::addColumn<QByteArray>("parGen");
    QTest::addColumn<QByteArray>("s7");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("exitCode");

    // A folder without any document is refused (notAConfiguration); one
    // document is enough, the others take their defaults.
    QTest::newRow("ParGen.xml alone")
        << QByteArray("<Par_Gen/>") << QByteArray()
        << QByteArray("ParGen.xml: OK\nS7_Protocol.xml: OK\nSNMP_Trap.xml: OK\n") << 0;
    // An octet of 300 is outside 0..255. The error sits on the ParGen line while the other two
    // documents still report OK, so each document gets one line in the fixed order ParGen, S7,
    // SNMP, and a single error makes the exit code 1.
    QTest::newRow("bad octet")
        << QByteArray("<Par_Gen><S7_Protocol_IP1>300</S7_Protocol_IP1></Par_Gen>") << QByteArray()
        << QByteArray("ParGen.xml: Error S7comm!! IP Address 1 must be between 0 and 255\n"
                      "S7_Protocol.xml: OK\nSNMP_Trap.xml: OK\n")
        << 1;
    // The rules that keep the device reachable run here as in the editor.
    QTest::newRow("mask with a gap")
        << QByteArray("<Par_Gen><SNMP_Agent_SM2>0</SNMP_Agent_SM2></Par_Gen>") << QByteArray()
        << QByteArray("ParGen.xml: Error SNMP Agent!! SubNet Mask 255.0.255.0 is not "
                      "contiguous: its ones must all come before its zeros (for example "
                      "255.255.255.0)\nS7_Protocol.xml: OK\nSNMP_Trap.xml: OK\n")
        << 1;
    // The authentication key here is 6 characters, below the 8 the rule needs.
    QTest::newRow("version 3, short authentication key")
        << QByteArray("<Par_Gen><SNMP_Agent_VERSION3>1</SNMP_Agent_VERSION3>"
                      "<SNMP_Agent_VER3_USER>admin</SNMP_Agent_VER3_USER>"
                      "<SNMP_Agent_VER3_SECURITY_LEVEL>Authority NoPrivacy"
                      "</SNMP_Agent_VER3_SECURITY_LEVEL>"
                      "<SNMP_Agent_VER3_AUTHORITY>secret</SNMP_Agent_VER3_AUTHORITY></Par_Gen>")
        << QByteArray()
        << QByteArray("ParGen.xml: Error SNMP Agent!! The Authority key of SNMP Version 3 needs "
                      "at least 8 characters\nS7_Protocol.xml: OK\nSNMP_Trap.xml: OK\n")
        << 1;
    // A truncated S7 document. The reader's own message is not pinned, so expected holds only the
    // prefix up to "error: ". check() sees that ending and switches to prefix and suffix matching.
    QTest::newRow("not well-formed")
        << QByteArray() << QByteArray("<S7_Protocol><S7_Protocol_Read>")
        << QByteArray("ParGen.xml: OK\nS7_Protocol.xml: error: ") << 1;
}

// Writes only the documents the row gives into an empty folder, runs "check" on it, and compares
// the exit code and stdout.
void TestCli::check()
{
    QFETCH(QByteArray, parGen);
    QFETCH(QByteArray, s7);
    QFETCH(QByteArray, expected);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    // A document that is not written is left to the CLI's defaults. At least one document is
    // always written, because an empty folder is refused (see notAConfiguration).
    if (!parGen.isEmpty())
        writeFileBytes(dir.filePath("ParGen.xml"), parGen);
    if (!s7.isEmpty())
        writeFileBytes(dir.filePath("S7_Protocol.xml"), s7);
    const CliResult r = runCli({QStringLiteral("check"), dir.path()});
    QCOMPARE(r.exitCode, exitCode);
    // The "error: " ending marks a row whose full line cannot be known in advance.
    if (expected.endsWith("error: ")) {
        // The reader's reason follows; the last document is still checked.
        QVERIFY2(r.out.startsWith(expected), r.out.constData());
        QVERIFY2(r.out.endsWith("\nSNMP_Trap.xml: OK\n"), r.out.constData());
        // Exactly three lines, one per document, so the reader's reason must fit on the S7 line
        // without breaking it.
        QCOMPARE(r.out.count('\n'), 3);
    } else {
        QCOMPARE(r.out, expected);
    }
}

// A path that does not exist gives exit 1, nothing on stdout and one stderr line. Its exact
// wording is pinned in notAFolder.
void TestCli::checkNeedsAFolder()
{
    QTemporaryDir dir;
    const CliResult r = runCli({QStringLiteral("check"), dir.filePath("missing")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);
}

// Which folders the commands that read a configuration take. A folder
// holding none of the three documents is most likely a wrong path: the
// commands would show the defaults as the user's. compile alone also takes
// a new configuration (bin/ and no document yet, as New Configuration leaves
// it) and writes the images of the defaults there.
void TestCli::notAConfiguration_data()
{
    // Columns: the command, the entries to create in the folder, and whether the command must
    // accept that folder.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("entries"); // what the folder holds; "name/": a folder
    QTest::addColumn<bool>("accepted");

    // compile is added to the readers only for the first loop, so all five commands share the
    // empty, other-files and single-document rows. That gives 5 × 5 = 25 rows, then 4 refused
    // bin/-only rows for the readers and 1 accepted bin/-only row for compile: 30 rows in all.
    const QStringList readers{"check", "map", "mib", "export"};
    for (const QString &c : readers + QStringList{"compile"}) {
        const QByteArray name = c.toLatin1();
        QTest::addRow("%s, empty folder", name.constData()) << c << QStringList() << false;
        // "ParGen.xml.bak" and the subfolder "old/" show that near-names and folders do not count
        // as documents.
        QTest::addRow("%s, other files only", name.constData())
            << c << QStringList{"notes.txt", "ParGen.xml.bak", "old/"} << false;
        for (const char *document : {"ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"})
            QTest::addRow("%s, %s alone", name.constData(), document)
                << c << QStringList{QLatin1String(document)} << true;
    }
    for (const QString &c : readers)
        QTest::addRow("%s, new configuration (bin/ only)", c.toLatin1().constData())
            << c << QStringList{"bin/"} << false;
    QTest::newRow("compile, new configuration (bin/ only)")
        << "compile" << QStringList{"bin/"} << true;
}

// Builds the folder from the row's entries, runs the command, and checks either the exact refusal
// with nothing written, or success with images that match an in-process compile.
void TestCli::notAConfiguration()
{
    QFETCH(QString, command);
    QFETCH(QStringList, entries);
    QFETCH(bool, accepted);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir root(tmp.path());
    // The configuration is a "conf" subfolder so the output file for mib and export lands beside
    // it. Writing it there keeps the folder listing comparable before and after.
    QVERIFY(root.mkdir("conf"));
    const QDir dir(root.filePath("conf"));
    // A trailing "/" makes a subfolder. The three document names get minimal documents. Any other
    // name also gets a valid ParGen document, so "ParGen.xml.bak" is refused only for its name,
    // not its contents.
    for (const QString &e : entries) {
        if (e.endsWith(u'/')) {
            QVERIFY(dir.mkdir(e.chopped(1)));
        } else if (e == QLatin1String("ParGen.xml")) {
            writeFileBytes(dir.filePath(e), "<Par_Gen/>");
        } else if (e == QLatin1String("S7_Protocol.xml")) {
            writeFileBytes(dir.filePath(e), "<S7_Protocol><S7_Protocol_Read/>"
                                            "<S7_Protocol_Write/></S7_Protocol>");
        } else if (e == QLatin1String("SNMP_Trap.xml")) {
            writeFileBytes(dir.filePath(e),
                           "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>");
        } else {
            writeFileBytes(dir.filePath(e), "<Par_Gen/>");
        }
    }
    // Hidden entries are listed as well, so a hidden staging folder left by a refused command
    // would also change the listing.
    const auto listing = [&dir] {
        return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = listing();
    const QString out = root.filePath("out");
    QStringList args{command, dir.path()};
    // mib needs an output file, and export needs a list name and an output file, so the refusal
    // being tested is about the folder and not the usage.
    if (command == QLatin1String("mib"))
        args << out;
    else if (command == QLatin1String("export"))
        args << "s7-read" << out;

    const CliResult r = runCli(args);
    if (!accepted) {
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        // The exact wording, with the folder path in native separators.
        QCOMPARE(QString::fromUtf8(r.err),
                 QStringLiteral("brevant-cli %1: %2: not a configuration folder\n")
                     .arg(command, QDir::toNativeSeparators(dir.path())));
        // Nothing written: no bin/ in a folder that had none, no output file.
        QCOMPARE(listing(), before);
        QVERIFY(!QFileInfo::exists(out));
        return;
    }
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // The CLI's images must equal those an ImageCompiler makes in-process from the same three
    // paths. In the single-document rows two of those paths name files that do not exist.
    if (command == QLatin1String("compile")) {
        // The images of what the folder holds, as the compiler makes them.
        const ProjectStore::DocumentPaths p = ProjectStore::documentPaths(dir.path());
        ImageCompiler compiler;
        const BankImages images
            = compiler.CompileImages(p.ParGenFile, p.S7ProtocolFile, p.SnmpTrapFile);
        QCOMPARE(readFileBytes(dir.filePath("bin/bank1.bin")), images.bank1);
        QCOMPARE(readFileBytes(dir.filePath("bin/bank2.bin")), images.bank2);
    }
}

// Compiles a new configuration and dumps each resulting bank.
void TestCli::compileAndDump()
{
    QTemporaryDir dir;
    // A new configuration: bin/ and no document yet; its images are the
    // defaults'.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
    const CliResult r = runCli({QStringLiteral("compile"), dir.path()});
    QCOMPARE(r.exitCode, 0);
    // 2048 bytes for bank1 and 53248 for bank2. These are the only sizes dump accepts, as the
    // 100-byte and 2047-byte cases show.
    QCOMPARE(readFileBytes(dir.filePath("bin/bank1.bin")).size(), 2048);
    QCOMPARE(readFileBytes(dir.filePath("bin/bank2.bin")).size(), 53248);

    // Each bank dumps with exit 0 to a JSON object.
    for (const char *bank : {"bin/bank1.bin", "bin/bank2.bin"}) {
        const CliResult d = runCli({QStringLiteral("dump"), dir.filePath(QLatin1String(bank))});
        QCOMPARE(d.exitCode, 0);
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(d.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QVERIFY(json.isObject());
    }

    // A file of the wrong size is not an image.
    writeFileBytes(dir.filePath("short.bin"), QByteArray(100, '\0'));
    // 100 bytes matches neither bank size, so dump fails with exit 1.
    QCOMPARE(runCli({QStringLiteral("dump"), dir.filePath("short.bin")}).exitCode, 1);
}

void TestCli::compileErrorKeepsImages()
{
    // The placeholder images are not real images; they only have to survive.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
    writeFileBytes(dir.filePath("bin/bank1.bin"), "earlier one");
    writeFileBytes(dir.filePath("bin/bank2.bin"), "earlier two");
    // A truncated ParGen document makes compile fail. The checks below show that the document
    // error is found before bin/ is touched: both placeholders are still byte-for-byte equal
    // afterwards, and the error is one stderr line naming the document.
    writeFileBytes(dir.filePath("ParGen.xml"), "<Par_Gen><S7_Protocol_IP1>");
    const CliResult r = runCli({QStringLiteral("compile"), dir.path()});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.contains("ParGen.xml"), r.err.constData());
    QCOMPARE(readFileBytes(dir.filePath("bin/bank1.bin")), QByteArray("earlier one"));
    QCOMPARE(readFileBytes(dir.filePath("bin/bank2.bin")), QByteArray("earlier two"));
}

// The full configuration compiles to the images of the Update Device step;
// a document that cannot be read fails on one line and keeps the images.
void TestCli::compileFullConfiguration()
{
    // Copies the full fixture into a temporary folder and compiles it twice: once as is, then with
    // a malformed ParGen.xml.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir dir(tmp.path());
    for (const char *name : {"ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"})
        QVERIFY(QFile::copy(kImageData + "/full/" + name, dir.filePath(name)));

    CliResult r = runCli({"compile", tmp.path()});
    QCOMPARE(r.exitCode, 0);
    const QByteArray bank1 = readFileBytes(dir.filePath("bin/bank1.bin"));
    QCOMPARE(bank1.size(), 2048);
    QCOMPARE(readFileBytes(dir.filePath("bin/bank2.bin")).size(), 53248);
    // Pins the 8 bytes of bank1 at offset 0x66C (1644) to a fixed value that comes from the full
    // fixture.
    QCOMPARE(bank1.mid(0x66C, 8), QByteArray::fromHex("312e303030000000"));

    // A document that cannot be read: one line on stderr, exit 1, the earlier
    // images untouched.
    QVERIFY(QFile::remove(dir.filePath("ParGen.xml")));
    QVERIFY(QFile::copy(kImageData + "/pargen_malformed.xml", dir.filePath("ParGen.xml")));
    r = runCli({"compile", tmp.path()});
    QCOMPARE(r.exitCode, 1);
    const QByteArray err = r.err;
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.contains("ParGen.xml"), err.constData());
    // bank1 from the first, successful run is unchanged after the failed run.
    QCOMPARE(readFileBytes(dir.filePath("bin/bank1.bin")), bank1);
}

// An image that cannot be written is named with the wording of every file
// the configurator writes, and the earlier images stay as they were.
void TestCli::compileWriteFailure()
{
    // Makes bank2.bin impossible to write and checks the error line and that bank1.bin is left as
    // it was.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir dir(tmp.path());
    // mkpath turns bin/bank2.bin into a directory, so writing that image fails while bin/bank1.bin
    // holds a placeholder.
    QVERIFY(dir.mkpath("bin/bank2.bin"));
    writeFileBytes(dir.filePath("bin/bank1.bin"), "earlier one");

    const CliResult r = runCli({"compile", tmp.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    // Only the prefix is compared, because the system's reason follows "cannot be written: " and
    // varies.
    const QByteArray prefix = "brevant-cli compile: "
        + QDir::toNativeSeparators(dir.filePath("bin/bank2.bin")).toUtf8()
        + ": cannot be written: ";
    QVERIFY2(r.err.startsWith(prefix), r.err.constData());
    QCOMPARE(r.err.count('\n'), 1);
    // bank1.bin keeps its placeholder even though only bank2.bin was unwritable, so the two images
    // are replaced together or not at all.
    QCOMPARE(readFileBytes(dir.filePath("bin/bank1.bin")), QByteArray("earlier one"));
}

// The dump of compiled images names their fields; a wrong checksum or a
// wrong size is an error.
void TestCli::dumpFullConfiguration()
{
    // Compiles the full fixture in-process, then dumps bank1, a damaged bank1, bank2 and a short
    // bank1 through the CLI.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir dir(tmp.path());
    ImageCompiler compiler;
    const QDir full(kImageData + "/full");
    BankImages images = compiler.CompileImages(full.filePath("ParGen.xml"),
                                               full.filePath("S7_Protocol.xml"),
                                               full.filePath("SNMP_Trap.xml"));

    // Writes the bytes to image.bin, removing the previous file first, and runs dump. It returns
    // the exit code through exitCode and stdout parsed as a JSON object; output that does not
    // parse gives an empty object.
    const auto dump = [&](const QByteArray &bytes, int &exitCode) {
        const QString path = dir.filePath("image.bin");
        QFile::remove(path);
        writeFileBytes(path, bytes);
        const CliResult r = runCli({"dump", path});
        exitCode = r.exitCode;
        return QJsonDocument::fromJson(r.out).object();
    };

    // -1 is never a code the CLI returns, so a lambda that failed to set it would show.
    int code = -1;
    QJsonObject json = dump(images.bank1, code);
    QCOMPARE(code, 0);
    // Values that come from the full fixture: the agent address and two S7 entries.
    QCOMPARE(json.value("SNMP_Agent_IP").toString(), QStringLiteral("10.1.2.3"));
    QCOMPARE(json.value("S7EntryCount").toInt(), 2);
    QCOMPARE(json.value("ChecksumValid").toBool(), true);

    // Changing byte 0x100 (256) keeps the stored checksum but changes the computed one. dump then
    // exits 1 yet still prints the JSON, with ChecksumValid false.
    QByteArray damaged = images.bank1;
    damaged[0x100] = 1; // a reserved byte, outside the checksum field
    json = dump(damaged, code);
    QCOMPARE(code, 1);
    QCOMPARE(json.value("ChecksumValid").toBool(), false);

    json = dump(images.bank2, code);
    QCOMPARE(code, 0);
    // bank2 holds the two S7 entries. The second entry's PLC_Area is dumped as an object with a
    // readable name.
    const QJsonArray s7 = json.value("S7AccessTable").toObject().value("entries").toArray();
    QCOMPARE(s7.size(), 2);
    QCOMPARE(s7.at(1).toObject().value("PLC_Area").toObject().value("name").toString(),
             QStringLiteral("Output (Q)"));

    // 2047 bytes is one short of bank1's 2048: exit 1 and no JSON at all, unlike the checksum
    // case.
    json = dump(images.bank1.left(2047), code);
    QCOMPARE(code, 1);
    QVERIFY(json.isEmpty());
}

// mib writes the module of the configuration's SNMP_Trap.xml; a missing
// folder or a document that cannot be read fails on one line and keeps the
// earlier module.
void TestCli::mibWritesModule()
{
    // Writes a module from a two-object fixture, then checks that a missing folder and a malformed
    // document each fail on one line and leave the module written before.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString project = dir.filePath(QStringLiteral("proj"));
    QVERIFY(QDir().mkpath(project));
    QVERIFY(QFile::copy(kSnmpData + QStringLiteral("/two_objects/SNMP_Trap.xml"),
                        project + QStringLiteral("/SNMP_Trap.xml")));
    const QString target = dir.filePath(QStringLiteral("out.mib"));
    // The placeholder is replaced by the first successful run, so the later failures are checked
    // against a real module.
    writeFileBytes(target, "earlier");
    // The reference module comes from the fixture through expectedMibFromFixture and is compared
    // with compareMibModules.
    const QByteArray expected
        = expectedMibFromFixture(kSnmpData + QStringLiteral("/mib_two_objects.mib"));

    // Prepends "mib" to the arguments, stores stderr through err, and returns the exit code.
    auto run = [&](const QStringList &args, QByteArray *err) {
        const CliResult r = runCli(QStringList{QStringLiteral("mib")} + args);
        *err = r.err;
        return r.exitCode;
    };
    QByteArray err;
    QCOMPARE(run({project, target}, &err), 0);
    QVERIFY(err.isEmpty());
    compareMibModules(readFileBytes(target), expected);

    // A folder that does not exist.
    QCOMPARE(run({dir.filePath(QStringLiteral("nowhere")), target}, &err), 1);
    QCOMPARE(err.count('\n'), 1);

    // A truncated SNMP document. The target still holds the module from the first run, and the
    // last comparison checks that it is untouched.
    writeFileBytes(project + QStringLiteral("/SNMP_Trap.xml"), "<SNMP_Trap>\n<x>");
    QCOMPARE(run({project, target}, &err), 1);
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.contains("SNMP_Trap.xml"), err.constData());
    compareMibModules(readFileBytes(target), expected);
}

// The data map of a small plant with the usual mistakes: DBW4 and DBW5
// together, a Real read as one Int 16, a DInt at the end of the array, an
// SNMP string and an S7comm DInt that nothing fills.
void TestCli::mapPrintsWarningsAndSummary()
{
    // The plant fixture produces six warnings. The text run must print exactly those six lines and
    // then one summary line per array; stderr stays empty and the exit code is 0.
    const QString plant = QStringLiteral(BREVANT_TEST_DATA "/map/plant");
    const CliResult text = runCli({QStringLiteral("map"), plant});
    QCOMPARE(text.exitCode, 0);
    QVERIFY(text.err.isEmpty());
    QCOMPARE(text.out,
             QByteArray("S7comm Read row 3 (pumpSpeedHi) overlaps S7comm Read row 2 (pumpSpeed) "
                        "in the input array, byte 5\n"
                        "S7comm Read row 9 (counter) runs past the end of the input array "
                        "(1500 bytes for this list)\n"
                        "SNMP Read row 1 (boilertemp) takes only part of S7comm Read row 1 "
                        "(boilerTemp) in the input array, bytes 0-1 (size mismatch)\n"
                        "SNMP Read row 2 (pumpspeed) spans S7comm Read row 2 (pumpSpeed) and "
                        "S7comm Read row 3 (pumpSpeedHi) in the input array, bytes 4-5 "
                        "(size mismatch)\n"
                        "SNMP Read row 5 (alarmtext) reads bits that no row fills in the input "
                        "array, bytes 20-27\n"
                        "S7comm Write row 5 (batchNo) reads bits that no row fills in the "
                        "output array, bytes 8-11\n"
                        "input array: 12 bytes written, 15 bytes read, 1480 bytes free of 1500\n"
                        "output array: 7 bytes written, 11 bytes read, 1489 bytes free of 1500\n"));

    // The same run with --json.
    const CliResult json = runCli({QStringLiteral("map"), plant, QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 0);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(json.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray warnings = root.value(QStringLiteral("warnings")).toArray();
    QStringList kinds;
    for (const QJsonValue &w : warnings)
        kinds << w[QStringLiteral("kind")].toString();
    // Warning kinds in the same order as the text lines; the two unfed warnings are the SNMP Read
    // and S7comm Write ones.
    QCOMPARE(kinds, QStringList({"overlap", "past-end", "part-of", "spans", "unfed", "unfed"}));
    // Each warning carries the same line as the text output.
    const QList<QByteArray> lines = text.out.split('\n');
    for (qsizetype i = 0; i < warnings.size(); ++i)
        QCOMPARE(warnings.at(i)[QStringLiteral("text")].toString().toUtf8(), lines.at(i));
    // warnings[3] is the "spans" warning for SNMP Read row 2. firstByte 4 and lastByte 5 match
    // "bytes 4-5" in its text, and its second other row is S7comm Read row 3.
    const QJsonObject spans = warnings.at(3).toObject();
    QCOMPARE(spans.value(QStringLiteral("list")).toString(), QStringLiteral("snmp-read"));
    QCOMPARE(spans.value(QStringLiteral("row")).toInt(), 2);
    QCOMPARE(spans.value(QStringLiteral("name")).toString(), QStringLiteral("pumpspeed"));
    QCOMPARE(spans.value(QStringLiteral("array")).toString(), QStringLiteral("input"));
    QCOMPARE(spans.value(QStringLiteral("firstByte")).toInt(), 4);
    QCOMPARE(spans.value(QStringLiteral("lastByte")).toInt(), 5);
    const QJsonArray others = spans.value(QStringLiteral("others")).toArray();
    QCOMPARE(others.size(), 2);
    QCOMPARE(others.at(1)[QStringLiteral("list")].toString(), QStringLiteral("s7-read"));
    QCOMPARE(others.at(1)[QStringLiteral("row")].toInt(), 3);
    QCOMPARE(others.at(1)[QStringLiteral("name")].toString(), QStringLiteral("pumpSpeedHi"));
    // The output array's figures match the last summary line: 7 written, 11 read, 1489 free of
    // 1500.
    const QJsonObject output
        = root.value(QStringLiteral("arrays")).toObject().value(QStringLiteral("output")).toObject();
    QCOMPARE(output.value(QStringLiteral("size")).toInt(), 1500);
    QCOMPARE(output.value(QStringLiteral("written")).toInt(), 7);
    QCOMPARE(output.value(QStringLiteral("read")).toInt(), 11);
    QCOMPARE(output.value(QStringLiteral("free")).toInt(), 1489);
}

// 512 S7comm read rows on one DWord, a list that passes the editor's check:
// one warning a row (511 lines, not one a pair), each naming at most three
// other rows; JSON lists those three and counts the rest.
void TestCli::mapOneWarningARow()
{
    // 512 identical DWord rows at the same address differ only in their mnemonic, m1 to m512. The
    // cells fill columns 1 to 18 of each row.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TextTable texts;
    GridTable read = makeAccessGrid(AccessList::S7Read, texts);
    const GridTable write = makeAccessGrid(AccessList::S7Write, texts);
    for (int r = 1; r <= 512; ++r) {
        const QStringList cells{"Y",  "192.168.1.10", "102", "S7300", "0", "2", "DWord",
                                "DB", "1",           "Inputs (I)", "0", "0", "1000", "0",
                                "0",  "",            "",     QStringLiteral("m%1").arg(r)};
        for (int c = 0; c < cells.size(); ++c)
            read.setCell(r, c + 1, cells.at(c));
    }
    writeS7ProtocolFile(dir.filePath(QStringLiteral("S7_Protocol.xml")), read, write);
    // check accepts the list, so for map these overlaps are warnings only.
    QCOMPARE(runCli({QStringLiteral("check"), dir.path()}).exitCode, 0);

    const CliResult text = runCli({QStringLiteral("map"), dir.path()});
    QCOMPARE(text.exitCode, 0);
    const QList<QByteArray> lines = text.out.split('\n');
    // Row 1 has no earlier row to overlap, so rows 2 to 512 give 511 warnings. Add the 2 summary
    // lines and the empty piece after the final newline: 514.
    QCOMPARE(lines.size(), 511 + 2 + 1);
    // lines.at(510) is the 511th warning, for row 512. It names rows 1 to 3, and the other 511 − 3
    // = 508 earlier rows are counted as "508 more".
    QCOMPARE(lines.at(510),
             QByteArray("S7comm Read row 512 (m512) overlaps S7comm Read row 1 (m1) and S7comm "
                        "Read row 2 (m2) and S7comm Read row 3 (m3) and 508 more in the input "
                        "array, bytes 0-3"));

    const CliResult json = runCli({QStringLiteral("map"), dir.path(), QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 0);
    const QJsonArray warnings =
        QJsonDocument::fromJson(json.out).object().value(QStringLiteral("warnings")).toArray();
    QCOMPARE(warnings.size(), 511);
    const QJsonObject first = warnings.first().toObject();
    // The first warning, for row 2, has only row 1 to name, so there is one other and no
    // moreOthers key.
    QCOMPARE(first.value(QStringLiteral("others")).toArray().size(), 1);
    QVERIFY(!first.contains(QStringLiteral("moreOthers")));
    const QJsonObject last = warnings.last().toObject();
    const QJsonArray others = last.value(QStringLiteral("others")).toArray();
    QCOMPARE(others.size(), 3);
    QCOMPARE(others.at(2)[QStringLiteral("row")].toInt(), 3);
    QCOMPARE(last.value(QStringLiteral("moreOthers")).toInt(), 508);
    QCOMPARE(last.value(QStringLiteral("text")).toString().toUtf8(), lines.at(510));
}

// Warnings never fail a run unless --strict asks; an unreadable document does.
void TestCli::mapExitCodes_data()
{
    // The folder column holds the plant path or a marker that mapExitCodes turns into a temporary
    // folder: an empty value leaves the folder empty, "pargen" puts only ParGen.xml in it, and
    // "bad" puts a malformed SNMP_Trap.xml in it.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    const QString plant = QStringLiteral(BREVANT_TEST_DATA "/map/plant");
    QTest::newRow("warnings") << plant << QStringList() << 0;
    // With warnings, --strict turns exit 0 into 2, in text and in JSON alike.
    QTest::newRow("warnings, strict") << plant << QStringList{"--strict"} << 2;
    QTest::newRow("warnings, strict JSON") << plant << QStringList{"--json", "--strict"} << 2;
    // ParGen.xml alone gives no lists and so no warnings; --strict then still exits 0.
    QTest::newRow("no lists, strict") << QStringLiteral("pargen") << QStringList{"--strict"} << 0;
    // An empty folder is not a configuration: exit 1.
    QTest::newRow("no documents") << QString() << QStringList() << 1;
    QTest::newRow("not well-formed") << QStringLiteral("bad") << QStringList() << 1;
    // --report is a switch of mib, not of map.
    QTest::newRow("another command's switch") << plant << QStringList{"--report"} << 1;
}

// Builds the folder the row asks for, runs map with the row's options, and checks the exit code
// and where the output went.
void TestCli::mapExitCodes()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (folder.isEmpty()) {
        folder = dir.path();
    } else if (folder == QLatin1String("pargen")) {
        folder = dir.path();
        writeFileBytes(dir.filePath(QStringLiteral("ParGen.xml")), "<Par_Gen/>");
    } else if (folder == QLatin1String("bad")) {
        folder = dir.path();
        writeFileBytes(dir.filePath(QStringLiteral("SNMP_Trap.xml")), "<SNMP_Trap>\n<x>");
    }
    const CliResult r = runCli(QStringList{QStringLiteral("map"), folder} + options);
    QCOMPARE(r.exitCode, exitCode);
    // Exit 1 means one stderr line and no stdout. Exits 0 and 2 print the map, whose summary shows
    // either as the text "output array" or as the JSON key "output".
    if (exitCode == 1) {
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
    } else {
        QVERIFY(r.err.isEmpty());
        QVERIFY(r.out.contains("output array") || r.out.contains("\"output\""));
    }
}

// @PLANT@ is replaced by the plant's path. The output column says whether stdout must be JSON, the
// plant's text map, or empty.
void TestCli::switches_data()
{
    QTest::addColumn<QStringList>("args"); // @PLANT@: the plant configuration
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // "text", "json" or "none"
    const QStringList map{QStringLiteral("map")};
    QTest::newRow("after the folder") << map + QStringList{"@PLANT@", "--json"} << 0 << "json";
    QTest::newRow("before the command") << QStringList{"--json", "map", "@PLANT@"} << 0 << "json";
    QTest::newRow("before the folder") << map + QStringList{"--json", "@PLANT@"} << 0 << "json";
    QTest::newRow("given twice") << map + QStringList{"@PLANT@", "--json", "--json"} << 0 << "json";
    // After "--" a name is a folder, even one named like a switch (the
    // working folder holds copies of the plant named --json and --strict).
    QTest::newRow("folder --json after --") << map + QStringList{"--", "--json"} << 0 << "text";
    QTest::newRow("folder --strict after --") << map + QStringList{"--", "--strict"} << 0 << "text";
    QTest::newRow("switch and folder of its name")
        << map + QStringList{"--json", "--", "--json"} << 0 << "json";
    // After "--", "--strict" is a second folder argument, and map takes one folder: exit 1.
    QTest::newRow("switch after -- is an argument")
        << map + QStringList{"@PLANT@", "--", "--strict"} << 1 << "none";
    // An unknown option is refused whether it comes before or after the command.
    QTest::newRow("unknown option") << map + QStringList{"@PLANT@", "--frobnicate"} << 1 << "none";
    QTest::newRow("unknown option before the command")
        << QStringList{"--frobnicate", "map", "@PLANT@"} << 1 << "none";
    // --json belongs to map, so mib refuses it even with its arguments complete.
    QTest::newRow("another command's switch")
        << QStringList{"mib", "@PLANT@", "-", "--json"} << 1 << "none";
    QTest::newRow("dump's switch on map")
        << map + QStringList{"@PLANT@", "--show-secrets"} << 1 << "none";
    // A switch without a value refuses "=value"; a switch with a value is refused when it belongs
    // to another command, and refused when its value is missing; a single dash is not a long
    // switch.
    QTest::newRow("switch with a value") << map + QStringList{"@PLANT@", "--json=yes"} << 1 << "none";
    QTest::newRow("another command's switch with its value")
        << map + QStringList{"@PLANT@", "--device", "127.0.0.1"} << 1 << "none";
    QTest::newRow("a value switch without its value")
        << map + QStringList{"@PLANT@", "--timeout"} << 1 << "none";
    QTest::newRow("single dash") << map + QStringList{"@PLANT@", "-json"} << 1 << "none";
}

// The switches are options wherever they stand before "--"; after it every
// word is an argument. A wrong switch is one line on stderr and exit 1.
void TestCli::switches()
{
    // Sets up the switch-named folders, replaces @PLANT@, runs the CLI in the temporary folder,
    // and checks the output kind.
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    const QString plant = QStringLiteral(BREVANT_TEST_DATA "/map/plant");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The switch-named folders get only S7_Protocol.xml and SNMP_Trap.xml, which is enough for map
    // to read them as the plant.
    for (const char *name : {"--json", "--strict"}) {
        const QString folder = dir.filePath(QLatin1String(name));
        QVERIFY(QDir().mkpath(folder));
        for (const char *file : {"S7_Protocol.xml", "SNMP_Trap.xml"})
            QVERIFY(QFile::copy(plant + u'/' + QLatin1String(file),
                                folder + u'/' + QLatin1String(file)));
    }
    for (QString &a : args)
        a.replace(QLatin1String("@PLANT@"), plant);

    // The temporary folder is the working folder, so the relative names "--json" and "--strict"
    // after "--" resolve to the copies.
    const CliResult r = runCli(args, dir.path());
    QCOMPARE(r.exitCode, exitCode);
    // Every refusal is one stderr line starting with the program's name and nothing on stdout.
    if (output == QLatin1String("none")) {
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("brevant-cli"), r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
        return;
    }
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    if (output == QLatin1String("json")) {
        QJsonParseError error;
        QJsonDocument::fromJson(r.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    } else {
        // Text output runs from the plant's first warning to its last summary line. This shows
        // that a folder named like a switch gave the plant's map and not JSON.
        QVERIFY2(r.out.startsWith("S7comm Read row 3 (pumpSpeedHi) overlaps"), r.out.constData());
        QVERIFY(r.out.endsWith("1489 bytes free of 1500\n"));
    }
}

void TestCli::dumpParameterFields_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");

    // A parameter image with every byte 0xFF: each field shown by its kind.
    const auto ff = [](int width) { return QJsonValue(QString(width, QChar(0xFF))); };
    const QJsonValue ip(QStringLiteral("255.255.255.255"));
    // 0xFFFFFFFF is above the int range, so it is built as qint64 before becoming a JSON number.
    const QJsonValue u32(qint64(0xFFFFFFFF));
    const QJsonValue address(QStringLiteral("0xFFFFFFFF"));
    // Each pair is a dump key and the value expected for an image of 2048 bytes of 0xFF. IP fields
    // show as dotted quads, table addresses as hex strings, flag words as an object of the raw
    // value plus one boolean per flag, and text fields as strings.
    const QList<std::pair<const char *, QJsonValue>> rows = {
        {"image", QStringLiteral("bank1.bin")},
        {"size", 2048},
        {"Fixed_0x000", u32},
        {"Fixed_0x004", u32},
        {"Fixed_0x00C", u32},
        {"Fixed_0x034", 65535},
        {"Fixed_0x036", 65535},
        {"Fixed_0x038", 65535},
        {"Fixed_0x1B4", QJsonArray{255, 255, 255, 255, 255, 255, 255, 255}},
        {"SNMP_Agent_IP", ip},
        {"SNMP_Agent_SM", ip},
        {"SNMP_Agent_GAT", ip},
        {"SNMP_Agent_Name_of_Station", ff(16)},
        {"S7_Protocol_IP", ip},
        {"S7_Protocol_SM", ip},
        {"S7_Protocol_GAT", ip},
        {"AccessImageAddress", address},
        {"Eth_Conn_Flags",
         QJsonObject{{"value", 65535}, {"DHCP_Cable", true}, {"DHCP_WiFi", true}}},
        {"Eth_Conn_Device_Name", ff(32)},
        {"Eth_Conn_Secondary_DNS", ip},
        {"Eth_Conn_Primary_DNS", ip},
        {"SnmpReadCount", u32},
        {"SnmpWriteCount", u32},
        {"SnmpReadTableAddress", address},
        {"SnmpWriteTableAddress", address},
        {"SNMP_Agent_Flags",
         QJsonObject{{"value", u32},           {"VERSION1", true}, {"VERSION2", true},
                     {"VERSION3", true},       {"Authentication", true},
                     {"Privacy", true},        {"AuthMD5", true},  {"AuthSHA", true},
                     {"PrivDES", true},        {"PrivAES", true}}},
        {"SNMP_Agent_VER3_USER", ff(20)},
        // The keys are masked (dumpSecrets).
        {"SNMP_Agent_VER3_AUTHORITY", QStringLiteral("********")},
        {"SNMP_Agent_VER3_PRIVACY", QStringLiteral("********")},
        {"S7TableAddress", address},
        {"S7EntryCount", u32},
        {"ConfigVersion", ff(8)},
        {"SNMP_Agent_Contact", ff(16)},
        {"SNMP_Agent_Location", ff(16)},
        {"Checksum", u32},
        // 2044 bytes of 255.
        {"ChecksumComputed", 521220},
        {"ChecksumValid", false},
        // The reserved gaps of the layout hold 1812 bytes.
        {"ReservedNonZeroBytes", 1812},
    };
    // One test row per key, named after it.
    for (const auto &[key, value] : rows)
        QTest::newRow(key) << QString::fromLatin1(key) << value;
    // The dump holds nothing else but the file's name.
    QTest::newRow("(keys)") << QString() << QJsonValue(rows.size() + 1);
}

// Every field of the parameter image is in the dump under its name, shown by
// its kind, and every reserved byte is counted.
void TestCli::dumpParameterFields()
{
    // The same all-0xFF image is dumped for every row. Each row then checks one key, or the key
    // count when the key is empty.
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString path = QDir(tmp.path()).filePath("bank1.bin");
    writeFileBytes(path, QByteArray(2048, char(0xFF)));
    const CliResult r = runCli({"dump", path});
    // The stored checksum cannot match the computed 521220, so the exit code is 1, yet the JSON is
    // still printed.
    QCOMPARE(r.exitCode, 1); // the stored checksum is wrong
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    if (key.isEmpty())
        QCOMPARE(QJsonValue(json.size()), expected);
    else
        QCOMPARE(json.value(key), expected);
}

void TestCli::dumpSecrets_data()
{
    // image is "full" or "defaults" followed by the bank number. field is a top-level key, or
    // "table/index/key" inside that table's entries.
    QTest::addColumn<QString>("image");   // "full" or "defaults", then "1" or "2"
    QTest::addColumn<bool>("showSecrets"); // --show-secrets given
    QTest::addColumn<QString>("field");   // a key of bank1, or "table/index/key" of bank2
    QTest::addColumn<QString>("expected");

    const QString masked = QStringLiteral("********");
    // Adds one row; the image and field names are plain char literals.
    const auto row = [](const char *name, const char *image, bool show, const char *field,
                        const QString &expected) {
        QTest::newRow(name) << QString::fromLatin1(image) << show << QString::fromLatin1(field)
                            << expected;
    };
    // The full fixture: SNMPv3 with both keys, communities "public" and "private".
    row("authentication key masked", "full1", false, "SNMP_Agent_VER3_AUTHORITY", masked);
    row("privacy key masked", "full1", false, "SNMP_Agent_VER3_PRIVACY", masked);
    row("user shown", "full1", false, "SNMP_Agent_VER3_USER", "admin");
    row("authentication key shown", "full1", true, "SNMP_Agent_VER3_AUTHORITY", "authpass1");
    row("privacy key shown", "full1", true, "SNMP_Agent_VER3_PRIVACY", "privpass1");
    row("read community masked", "full2", false, "SnmpReadTable/0/Community_Name", masked);
    row("write community masked", "full2", false, "SnmpWriteTable/0/Community_Name", masked);
    row("read community shown", "full2", true, "SnmpReadTable/0/Community_Name", "public");
    row("write community shown", "full2", true, "SnmpWriteTable/0/Community_Name", "private");
    row("description not masked", "full2", false, "SnmpReadTable/0/Description", "level");
    // An empty key stays empty: a missing key is worth seeing.
    row("empty key", "defaults1", false, "SNMP_Agent_VER3_AUTHORITY", QString());
}

// The SNMPv3 keys and the communities open the device: a dump, which ends up
// in reports and logs, masks them unless asked, and masks nothing else.
void TestCli::dumpSecrets()
{
    // Compiles either the full fixture or the defaults, dumps the chosen bank with or without
    // --show-secrets, and reads one field.
    QFETCH(QString, image);
    QFETCH(bool, showSecrets);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir dir(tmp.path());
    ImageCompiler compiler;
    BankImages images;
    if (image.startsWith(QLatin1String("full"))) {
        const QDir full(kImageData + "/full");
        images = compiler.CompileImages(full.filePath("ParGen.xml"),
                                        full.filePath("S7_Protocol.xml"),
                                        full.filePath("SNMP_Trap.xml"));
    } else {
        // The defaults: none of these three paths exists in the fresh temporary folder.
        images = compiler.CompileImages(dir.filePath("ParGen.xml"), dir.filePath("S7.xml"),
                                        dir.filePath("SNMP.xml"));
    }
    const QString path = dir.filePath("image.bin");
    // The suffix "1" picks bank1; anything else picks bank2.
    writeFileBytes(path, image.endsWith(u'1') ? images.bank1 : images.bank2);
    QStringList args{"dump", path};
    if (showSecrets)
        args << "--show-secrets";
    const CliResult r = runCli(args);
    QCOMPARE(r.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    // A single part is a key of the top-level object. Three parts walk to entries[index][key] of
    // the named table.
    const QStringList parts = field.split(u'/');
    QJsonValue value = json.value(parts.at(0));
    if (parts.size() == 3)
        value = value[QStringLiteral("entries")][parts.at(1).toInt()][parts.at(2)];
    // A missing or non-string field fails with the whole dump in the message.
    QVERIFY2(value.isString(), qPrintable(field + " missing in:\n" + r.out));
    QCOMPARE(value.toString(), expected);
    // Masked, no secret appears anywhere in the output.
    if (!showSecrets) {
        for (const char *secret : {"authpass1", "privpass1", "public", "private"})
            QVERIFY2(!r.out.contains(secret), secret);
    }
}

// Each row gives the arguments and the exact stderr expected.
void TestCli::wrongArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    const QByteArray unknown = "brevant-cli: unknown command \"frobnicate\"; see brevant-cli --help\n";
    QTest::newRow("no command") << QStringList()
                                << QByteArray("brevant-cli: no command given; see brevant-cli --help\n");
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << unknown;
    // An unknown command is reported even when --help follows it; no help is printed.
    QTest::newRow("unknown command with --help") << QStringList{"frobnicate", "--help"} << unknown;
    // A known command with an unknown switch gets the option error, not the command's usage.
    QTest::newRow("unknown option") << QStringList{"compile", "--frobnicate", "."}
                                    << QByteArray("brevant-cli: Unknown option 'frobnicate'.\n");
    QTest::newRow("check without folder")
        << QStringList{"check"} << QByteArray("brevant-cli check: usage: brevant-cli check PROJECT_DIR\n");
    QTest::newRow("compile without folder")
        << QStringList{"compile"}
        << QByteArray("brevant-cli compile: usage: brevant-cli compile PROJECT_DIR\n");
    QTest::newRow("mib without output")
        << QStringList{"mib", "."}
        << QByteArray("brevant-cli mib: usage: brevant-cli mib PROJECT_DIR OUT_FILE\n");
    QTest::newRow("dump without file")
        << QStringList{"dump"} << QByteArray("brevant-cli dump: usage: brevant-cli dump FILE\n");
    // texts takes at most one file, so two are a wrong call.
    QTest::newRow("texts with two files")
        << QStringList{"texts", "a", "b"}
        << QByteArray("brevant-cli texts: usage: brevant-cli texts [LANGFILE]\n");
    QTest::newRow("layout without folder")
        << QStringList{"layout"}
        << QByteArray("brevant-cli layout: usage: brevant-cli layout PROJECT_DIR\n");
}

// A wrong call is an error like any other: exit 1, nothing on stdout, the
// reason (the usage of the command, when one was named) on one line of stderr.
void TestCli::wrongArguments()
{
    // A wrong call prints nothing on stdout and exactly the row's message on stderr.
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const CliResult r = runCli(args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err, message);
}

// 7 commands × 3 kinds of wrong PROJECT_DIR = 21 rows.
void TestCli::notAFolder_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("entry"); // what PROJECT_DIR names
    for (const char *command :
         {"compile", "check", "mib", "map", "export", "import", "import-tags"}) {
        QTest::addRow("%s, missing", command) << command << "missing";
        QTest::addRow("%s, a file", command) << command << "file";
        // Not the current folder, which holds a configuration here.
        QTest::addRow("%s, empty name", command) << command << "";
    }
}

// The commands that take a configuration folder refuse anything else with
// the same wording, and write nothing.
void TestCli::notAFolder()
{
    // Runs the command on a missing path, on a regular file, or on an empty name, in a folder that
    // is itself a configuration.
    QFETCH(QString, command);
    QFETCH(QString, entry);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFileBytes(dir.filePath("file"), "not a folder");
    const QString target = dir.filePath("out.mib");
    writeFileBytes(dir.filePath("ParGen.xml"), "<Par_Gen/>");
    const QString path = entry.isEmpty() ? QString() : dir.filePath(entry);
    // mib gets an output file; export, import and import-tags get a list name and that same file,
    // so only the folder argument is wrong.
    QStringList args{command, path};
    if (command == "mib")
        args << target;
    else if (command == "export" || command == "import" || command == "import-tags")
        args << "s7-read" << target;

    const CliResult r = runCli(args, dir.path());
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    // An empty path shows as "" in quotes; any other path is shown in native separators.
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("brevant-cli %1: %2: not a folder\n")
                 .arg(command, path.isEmpty() ? QStringLiteral("\"\"")
                                              : QDir::toNativeSeparators(path)));
    // Neither the output file nor a bin/ folder may appear.
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(dir.filePath("bin")));
}

void TestCli::emptyFileName_data()
{
    // @DIR@ becomes a configuration folder holding ParGen.xml. The empty argument is the file name
    // under test.
    QTest::addColumn<QStringList>("args"); // @DIR@: a configuration folder
    QTest::newRow("dump") << QStringList{"dump", ""};
    QTest::newRow("texts") << QStringList{"texts", ""};
    QTest::newRow("mib output") << QStringList{"mib", "@DIR@", ""};
    QTest::newRow("export output") << QStringList{"export", "@DIR@", "s7-read", ""};
    QTest::newRow("import input") << QStringList{"import", "@DIR@", "s7-read", ""};
    QTest::newRow("import-tags input") << QStringList{"import-tags", "@DIR@", "s7-read", ""};
}

// An empty file name is refused before anything runs, in our one line: Qt
// would first warn "QFSFileEngine::open: No file name specified" on stderr.
void TestCli::emptyFileName()
{
    // Runs the call in the configuration folder and expects the one-line refusal naming the
    // command.
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFileBytes(dir.filePath("ParGen.xml"), "<Par_Gen/>");
    const CliResult r = runCli(withDir(args, dir.path()), dir.path());
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("brevant-cli %1: \"\": not a file name\n").arg(args.first()));
    // The folder still holds only ParGen.xml: nothing was written, not even a bin/ folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"ParGen.xml"});
}

void TestCli::help_data()
{
    QTest::addColumn<QStringList>("args");
    // Texts the help must hold, and texts it must not (another command's).
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // Usages the program's help must list, along with --version.
    const QStringList all{"texts [LANGFILE]", "compile PROJECT_DIR", "check PROJECT_DIR",
                          "mib PROJECT_DIR OUT_FILE", "dump FILE", "--version"};
    QTest::newRow("--help") << QStringList{"--help"} << all << QStringList();
    QTest::newRow("-h") << QStringList{"-h"} << all << QStringList();
    QTest::newRow("texts --help")
        << QStringList{"texts", "--help"} << QStringList{"texts [LANGFILE]", "LANGFILE "}
        << QStringList{"PROJECT_DIR", "dump"};
    QTest::newRow("compile --help")
        << QStringList{"compile", "--help"} << QStringList{"compile PROJECT_DIR", "bank2.bin"}
        << QStringList{"OUT_FILE", "LANGFILE"};
    // Help wins over the command: nothing is compiled.
    QTest::newRow("compile FOLDER --help")
        << QStringList{"compile", "@DIR@", "--help"} << QStringList{"compile PROJECT_DIR"}
        << QStringList{"OUT_FILE"};
    QTest::newRow("check --help")
        << QStringList{"check", "--help"} << QStringList{"check PROJECT_DIR"}
        << QStringList{"OUT_FILE", "LANGFILE"};
    QTest::newRow("mib -h") << QStringList{"mib", "-h"}
                            << QStringList{"mib PROJECT_DIR OUT_FILE", "OUT_FILE "}
                            << QStringList{"LANGFILE", "dump"};
    QTest::newRow("dump --help") << QStringList{"dump", "--help"}
                                 << QStringList{"dump FILE", "53248"}
                                 << QStringList{"PROJECT_DIR", "LANGFILE"};
    // A command's help lists its own switches, no other command's; the
    // program's help lists none.
    QTest::newRow("mib --help: switches")
        << QStringList{"mib", "--help"}
        << QStringList{"  --report    When OUT_FILE holds a module", "  --strict    Write the strict"}
        << QStringList{"--json"};
    QTest::newRow("map --help: switches")
        << QStringList{"map", "--help"}
        << QStringList{"  --json      Print the warnings", "  --strict    Exit with 2"}
        << QStringList{"--report", "--show-secrets"};
    QTest::newRow("dump --help: switches")
        << QStringList{"dump", "--help"}
        << QStringList{"  --show-secrets  Print the SNMPv3 keys", "show as ********"}
        << QStringList{"--json", "--strict", "--report"};
    QTest::newRow("export --help: standard output")
        << QStringList{"export", "--help"} << QStringList{"\"-\" writes to"}
        << QStringList{"--show-secrets"};
    // Switches that take a value show it; each command lists only its own.
    QTest::newRow("update --help: switches")
        << QStringList{"update", "--help"}
        << QStringList{"update PROJECT_DIR", "--device <ADDR>", "--port <P>",
                       "--firmware <FILE>", "--what <WHAT>", "--no-read-back",
                       "--parallel <N>", "--check", "--snmp-port <P>", "--timeout <MS>"}
        << QStringList{"--json", "--address"};
    QTest::newRow("device-check --help: switches")
        << QStringList{"device-check", "--help"}
        << QStringList{"device-check PROJECT_DIR", "--address <A>", "--port <P>", "--json",
                       "--timeout <MS>"}
        << QStringList{"--device", "--parallel", "--strict", "--snmp-port"};
    QTest::newRow("layout --help: switches")
        << QStringList{"layout", "--help"}
        << QStringList{"layout PROJECT_DIR", "  --dry-run   Print what would change"}
        << QStringList{"--json", "OUT_FILE"};
    QTest::newRow("plc-check --help: switches, exit codes, never writes")
        << QStringList{"plc-check", "--help"}
        << QStringList{"plc-check PROJECT_DIR", "--json", "--timeout <MS>", "--list <LIST>",
                       "It never writes to the PLC.", "Exits with 0 when every row was read, 3",
                       "and 1 for a wrong call"}
        << QStringList{"--device", "--address", "--port"};
    QTest::newRow("import-tags --help: switches")
        << QStringList{"import-tags", "--help"}
        << QStringList{"import-tags PROJECT_DIR LIST FILE", "--plc <ADDR>", "--port <P>",
                       "--type <T>", "--rack <R>", "--slot <S>", "--db <N>"}
        << QStringList{"--json", "--device", "--timeout"};
    // compile's help lists --version but none of the switches of map, mib or dump.
    QTest::newRow("compile --help: no switches")
        << QStringList{"compile", "--help"} << QStringList{"--version"}
        << QStringList{"--json", "--strict", "--report", "--show-secrets"};
    // The program's help lists every command's usage but none of their switches.
    QTest::newRow("--help: no switches")
        << QStringList{"--help"} << QStringList{"--version", "update PROJECT_DIR",
                                                "device-check PROJECT_DIR",
                                                "import-tags PROJECT_DIR LIST FILE"}
        << QStringList{"--json", "--strict", "--report", "--show-secrets", "--device",
                       "--timeout", "--plc"};
}

// Help goes to stdout with exit 0 and runs nothing.
void TestCli::help()
{
    // Runs the call with @DIR@ replaced, then checks the exit code, that stderr is empty, the
    // "Usage: " start, and each text required present or absent.
    QFETCH(QStringList, args);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const CliResult r = runCli(withDir(args, dir.path()));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    QVERIFY2(r.out.startsWith("Usage: "), r.out.constData());
    for (const QString &text : present)
        QVERIFY2(r.out.contains(text.toUtf8()), qPrintable(text + " missing in:\n" + r.out));
    for (const QString &text : absent)
        QVERIFY2(!r.out.contains(text.toUtf8()), qPrintable(text + " found in:\n" + r.out));
    // No bin/ in @DIR@: help ran instead of compile.
    QVERIFY(!QFile::exists(dir.filePath("bin")));
}

void TestCli::version()
{
    // --version gives the same line whether alone or after a command.
    for (const QStringList &args : {QStringList{"--version"}, QStringList{"dump", "--version"}}) {
        const CliResult r = runCli(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("1.000\n"));
        QVERIFY(r.err.isEmpty());
    }
}

namespace {

// A configuration that fills every table: 512 + 512 S7 rows, 256 + 256 SNMP
// rows. variant changes every poll time, so two variants give different
// image pairs.
void writeLargeConfiguration(const QString &dir, int variant)
{
    // Builds the S7 document as text. Both lists get 512 rows; PLC addresses cycle through .0 to
    // .9 (r % 10), PLC_Add is r, and Position is r × 2, so each Int has its own 2 bytes. Only
    // PollTime, 100 + variant, depends on the variant.
    QByteArray s7 = "<S7_Protocol>";
    for (const char *list : {"S7_Protocol_Read", "S7_Protocol_Write"}) {
        s7 += QByteArray("<") + list + ">";
        for (int r = 0; r < 512; ++r) {
            s7 += "<row Enable=\"Y\" PLC_Address=\"192.168.0." + QByteArray::number(r % 10)
                + "\" PLC_Port=\"102\" PLC_Type=\"S71200\" Rack=\"0\" Slot=\"1\" "
                  "Data_Type=\"Int\" Data_Identifier=\"DB\" DB_Number=\"3\" "
                  "PLC_Area=\"Inputs (I)\" PLC_Add=\"" + QByteArray::number(r) + "\" PLC_Bit=\"0\" "
                  "PollTime=\"" + QByteArray::number(100 + variant) + "\" OnChange=\"N\" "
                  "OnCMD=\"N\" Position=\"" + QByteArray::number(r * 2) + "\" Bit=\"0\" "
                  "Swap=\"N\" SwapWord=\"N\" Mnemonic=\"m\"/>";
        }
        s7 += QByteArray("</") + list + ">";
    }
    s7 += "</S7_Protocol>";
    // Both SNMP lists get 256 rows at Position r, and Time is 1000 + variant, so variants 0 and 1
    // differ in every row of all four lists.
    QByteArray snmp = "<SNMP_Trap>";
    for (const char *list : {"SNMP_Trap_Read", "SNMP_Trap_Write"}) {
        snmp += QByteArray("<") + list + ">";
        for (int r = 0; r < 256; ++r)
            snmp += "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" Time=\""
                + QByteArray::number(1000 + variant) + "\" Position=\"" + QByteArray::number(r)
                + "\" Bit=\"0\" NumBits=\"16\" Description=\"d" + QByteArray::number(r)
                + "\" IP_Address=\"10.0.0.1\" Conversion=\"None\"/>";
        snmp += QByteArray("</") + list + ">";
    }
    snmp += "</SNMP_Trap>";
    // Only the two list documents are written, so ParGen stays at its defaults; each call replaces
    // both documents whole.
    writeFileBytes(dir + "/S7_Protocol.xml", s7);
    writeFileBytes(dir + "/SNMP_Trap.xml", snmp);
}

QByteArray pairOf(const QString &dir)
{
    // Both banks joined in one array. With their fixed sizes of 2048 and 53248, a bank1 of one
    // variant next to a bank2 of the other equals neither reference pair.
    return readFileBytes(dir + "/bin/bank1.bin") + readFileBytes(dir + "/bin/bank2.bin");
}

} // namespace

// 2 commands × 2 targets = 4 rows: "-" for standard output, or a FIFO.
void TestCli::specialOutputs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("out");
    for (const char *command : {"mib", "export"}) {
        QTest::addRow("%s, standard output", command) << command << "-";
        // Replacing a FIFO by a regular file would break the pipe a user set up.
        QTest::addRow("%s, FIFO", command) << command << "fifo";
    }
}

// "-" and a FIFO receive the bytes a regular file would hold; neither is
// replaced by a file.
void TestCli::specialOutputs()
{
    // First writes a regular file as the reference, then sends the same command to "-" or to a
    // FIFO and compares the bytes.
    QFETCH(QString, command);
    QFETCH(QString, out);
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    for (const char *name : {"ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"})
        QVERIFY(QFile::copy(kImageData + "/full/" + name, dir.filePath(name)));
    // The configuration folder's listing before, to show later that no file named "-" appeared in
    // it.
    const QStringList before = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QStringList args{command, tmp.path()};
    // export writes the SNMP read list here.
    if (command == QLatin1String("export"))
        args << "snmp-read";

    // What a regular file receives.
    QTemporaryDir other;
    const QString regular = QDir(other.path()).filePath("regular");
    QCOMPARE(runCli(args + QStringList{regular}).exitCode, 0);
    const QByteArray expected = readFileBytes(regular);
    QVERIFY(!expected.isEmpty());

    const QString fifo = QDir(other.path()).filePath("pipe");
    int reader = -1;
    QString target = out;
    if (out == QLatin1String("fifo")) {
        // The reader end is opened without blocking before the CLI runs, so the CLI's open for
        // writing finds a reader. The pipe is drained only after the CLI exits, so the whole
        // output must fit in the pipe's buffer and in one read of at most 65536 bytes.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        target = fifo;
    }
    // The configuration folder is the working folder, so a regular file created for "-" would show
    // up in its listing.
    const CliResult r = runCli(args + QStringList{target}, tmp.path());
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.err.isEmpty());
    QByteArray written = r.out;
    if (reader >= 0) {
        // With a FIFO target the bytes go to the pipe, not to stdout.
        QVERIFY(r.out.isEmpty());
        char buffer[65536];
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        QVERIFY(n > 0);
        written = QByteArray(buffer, int(n));
        ::close(reader);
        struct stat st{};
        // lstat shows that the path is still a FIFO, not a regular file put in its place.
        QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }
    QCOMPARE(written, expected);
    if (command == QLatin1String("mib"))
        QVERIFY(written.startsWith("GATEWAY DEFINITIONS ::= BEGIN\r\n"));
    else
        QVERIFY(written.startsWith("\xEF\xBB\xBF" "Enable,Community_Name,"));
    // No file named "-" in the folder it ran in, nothing else written there.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestCli::dumpRefusesWrongFiles_data()
{
    // The error column holds the text after "<path>: " on the single stderr line.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // after "brevant-cli dump: <path>: "
    QTest::newRow("FIFO") << "fifo" << "not a regular file";
    QTest::newRow("folder") << "dir" << "not a regular file";
    // Sparse: 3 GB to a reader, nothing on the disk; refused before reading.
    QTest::newRow("3 GB file") << "huge"
                               << "3000000000 bytes; a bank1.bin holds 2048 bytes, a bank2.bin 53248";
}

// Creates a FIFO, a folder or a 3 GB sparse file named bank1.bin and checks dump's exact refusal.
// A FIFO that is opened for reading with no writer would block, so dump has to refuse it before
// reading.
void TestCli::dumpRefusesWrongFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir tmp;
    const QString path = QDir(tmp.path()).filePath("bank1.bin");
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("dir")) {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // resize() sets the length without writing data, so the file takes no disk space for its
        // contents.
        QVERIFY(f.resize(3000000000LL));
    }
    const CliResult r = runCli({"dump", path});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(QString::fromUtf8(r.err),
             "brevant-cli dump: " + QDir::toNativeSeparators(path) + ": " + error + "\n");
}

// Kills "compile" at random moments while it replaces a full pair of images:
// bin/ must always hold the complete earlier pair or the complete new one
// (bank1.bin holds the counts of bank2.bin's tables), a file the user keeps
// in bin/ survives, and the next compile leaves no staging folder behind.
void TestCli::killedCompileLeavesAPair()
{
    // Compiles two reference configurations, then kills a compile of alternating variants at
    // random times. Each time bin/ must hold one whole reference pair and the user's file.
    QTemporaryDir tmp;
    const QDir root(tmp.path());
    QByteArray reference[2];
    // ref0 and ref1 hold variants 0 and 1, compiled once to give the pair each variant must
    // produce.
    for (int v = 0; v < 2; ++v) {
        const QString dir = root.filePath(QStringLiteral("ref%1").arg(v));
        QVERIFY(root.mkdir(QStringLiteral("ref%1").arg(v)));
        writeLargeConfiguration(dir, v);
        QCOMPARE(runCli({"compile", dir}).exitCode, 0);
        reference[v] = pairOf(dir);
    }
    // The poll times differ, so the two pairs differ and each surviving pair can be told apart.
    QVERIFY(reference[0] != reference[1]);

    const QString project = root.filePath(QStringLiteral("plant"));
    QVERIFY(root.mkdir(QStringLiteral("plant")));
    writeLargeConfiguration(project, 0);
    // One timed compile sets the scale of the kill delays. It is floored at 1000 µs so bounded()
    // always gets a positive bound.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(runCli({"compile", project}).exitCode, 0);
    const qint64 fullRunUs = qMax<qint64>(clock.nsecsElapsed() / 1000, 1000);
    // A file of the user's in bin/ that every killed compile must leave alone.
    writeFileBytes(project + "/bin/notes.txt", "mine");

    const int runs = 120;
    int older = 0, newer = 0, mixed = 0;
    int current = 0; // the variant of the pair in bin/
    int written = 0;  // the variant of the documents
    for (int i = 0; i < runs; ++i) {
        // The documents switch to the other variant before each start, so a finished compile
        // always changes the pair.
        const int next = 1 - current;
        writeLargeConfiguration(project, next);
        written = next;
        QProcess p;
        // Started directly rather than through runCli, so the process can be killed while it runs.
        p.start(cliPath(), {QStringLiteral("compile"), project});
        QVERIFY(p.waitForStarted());
        // Most kills land near the end, where the files are written; some
        // anywhere else.
        const quint32 span = quint32(fullRunUs);
        QThread::usleep(i % 4 == 0 ? QRandomGenerator::global()->bounded(span * 3 / 2)
                                   : span * 3 / 5 + QRandomGenerator::global()->bounded(span / 2));
        p.kill();
        QVERIFY(p.waitForFinished(30000));

        // The earlier pair counts as older; the new pair counts as newer and becomes the current
        // one; anything else is mixed. A compile that finished before the kill also counts as
        // newer.
        const QByteArray pair = pairOf(project);
        if (pair == reference[current]) {
            ++older;
        } else if (pair == reference[next]) {
            ++newer;
            current = next;
        } else {
            ++mixed;
        }
        QCOMPARE(readFileBytes(project + "/bin/notes.txt"), QByteArray("mine"));
    }
    // The counts are only printed; the test requires just that none were mixed.
    qInfo("%d killed compiles: %d earlier pairs, %d new pairs, %d mixed", runs, older, newer,
          mixed);
    QCOMPARE(mixed, 0);

    // An uninterrupted compile afterwards gives the pair of the documents last written.
    QCOMPARE(runCli({"compile", project}).exitCode, 0);
    QCOMPARE(pairOf(project), reference[written]);
    // No hidden staging entry beside the project: of the root's entries, only "plant" matches
    // these filters, hidden ones included.
    QCOMPARE(root.entryList({"plant", ".plant*", ".bin*"}, QDir::AllEntries | QDir::Hidden),
             QStringList{"plant"});
    QStringList inProject
        = QDir(project).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    inProject.sort();
    // The project holds only its two documents and bin/.
    QCOMPARE(inProject, QStringList({"S7_Protocol.xml", "SNMP_Trap.xml", "bin"}));
    QStringList inBin = QDir(project + "/bin").entryList(QDir::Files | QDir::Hidden);
    inBin.sort();
    // bin/ holds just the two banks and the user's file. Files are listed, hidden ones included,
    // so a leftover staging file would show.
    QCOMPARE(inBin, QStringList({"bank1.bin", "bank2.bin", "notes.txt"}));
}


// layout places the rows without Position of all four lists, prints each
// change, and writes the documents only without --dry-run and only when a
// row of theirs changed; the data map then finds no overlap. A list with
// rows after its end is refused and nothing is written.
void TestCli::layoutPlacesRows()
{
    using namespace PlantLists;
    // Builds four lists where three rows lack a Position, then runs layout as a dry run, as a real
    // run, once more with nothing to place, and on a list it must refuse.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TextTable texts;
    GridTable s7Read = makeAccessGrid(AccessList::S7Read, texts);
    GridTable s7Write = makeAccessGrid(AccessList::S7Write, texts);
    GridTable snmpRead = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable snmpWrite = makeAccessGrid(AccessList::SnmpWrite, texts);
    // Per the expected output, S7 Read rows 1 and 3 and SNMP Write row 1 get placed, while S7 Read
    // row 2 and S7 Write row 1 are not changed.
    setS7Row(s7Read, AccessList::S7Read, 1, "Real", "temp");
    setS7Row(s7Read, AccessList::S7Read, 2, "Bit", "pump", "0", "0");
    setS7Row(s7Read, AccessList::S7Read, 3, "Bit", "valve");
    setS7Row(s7Write, AccessList::S7Write, 1, "Word", "setpoint", "0", "0");
    setSnmpRow(snmpWrite, AccessList::SnmpWrite, 1, "", "", "16", "setpoint");
    const QString s7Path = dir.filePath(QStringLiteral("S7_Protocol.xml"));
    const QString snmpPath = dir.filePath(QStringLiteral("SNMP_Trap.xml"));
    writeAccessDocument(s7Path, AccessDocumentKind::S7Protocol, s7Read, s7Write);
    writeAccessDocument(snmpPath, AccessDocumentKind::SnmpTrap, snmpRead, snmpWrite);
    // Both documents are kept byte-for-byte to show that --dry-run writes nothing.
    const QByteArray s7Before = readFileBytes(s7Path);
    const QByteArray snmpBefore = readFileBytes(snmpPath);

    // One line per changed row, in list and row order, then the total. The count of 3 matches the
    // three lines.
    const QByteArray expected = "S7comm Read row 1 (temp): Position 2, Start Bit 0\n"
                                "S7comm Read row 3 (valve): Position 0, Start Bit 1\n"
                                "SNMP Write row 1 (setpoint): Position 2, Start Bit 0\n"
                                "Positions assigned: 3 rows changed.\n";
    CliResult r = runCli({"layout", dir.path(), "--dry-run"});
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, expected);
    QCOMPARE(readFileBytes(s7Path), s7Before);
    QCOMPARE(readFileBytes(snmpPath), snmpBefore);

    // The real run prints the same lines and writes the documents.
    r = runCli({"layout", dir.path()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, expected);
    // DataMap reads the folder in-process and finds the five rows, with no overlap among them.
    const DataMap map = DataMap::fromFolder(dir.path());
    QCOMPARE(map.values().size(), 5);
    for (const DataMapWarning &w : map.warnings())
        QVERIFY2(w.kind != DataMapWarning::Kind::Overlap, qPrintable(map.describeWarning(w, texts)));
    // Nothing left to place: the documents are not written again.
    const QByteArray s7After = readFileBytes(s7Path);
    // The S7 document was rewritten with the positions.
    QVERIFY(s7After != s7Before);
    // With SNMP_Trap.xml removed, a run that wrote it would recreate the file; a run with nothing
    // to place must rewrite neither document.
    QVERIFY(QFile::remove(snmpPath));
    r = runCli({"layout", dir.path()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("Positions assigned: 0 rows changed.\n"));
    QCOMPARE(readFileBytes(s7Path), s7After);
    QVERIFY(!QFile::exists(snmpPath));

    // A row after the list's end would be dropped by the save.
    writeFileBytes(s7Path, "<S7_Protocol><S7_Protocol_Read>"
                           "<row Enable=\"Y\" PLC_Address=\"\" PLC_Port=\"\" PLC_Type=\"\" "
                           "Data_Type=\"\" Data_Identifier=\"\" DB_Number=\"\" PLC_Area=\"\" "
                           "PLC_Add=\"\" PLC_Bit=\"\" PollTime=\"\" Position=\"\" Bit=\"\" "
                           "Swap=\"\" SwapWord=\"\" Mnemonic=\"\"/>"
                           "<row Enable=\"Y\" PLC_Address=\"127.0.0.1\" PLC_Port=\"102\" "
                           "PLC_Type=\"S71500\" Data_Type=\"Bit\" Data_Identifier=\"DB\" "
                           "DB_Number=\"1\" PLC_Area=\"Inputs (I)\" PLC_Add=\"0\" PLC_Bit=\"0\" "
                           "PollTime=\"100\" Position=\"\" Bit=\"\" Swap=\"\" SwapWord=\"\" "
                           "Mnemonic=\"lost\"/>"
                           "</S7_Protocol_Read><S7_Protocol_Write/></S7_Protocol>");
    // Row 1 has no PLC address while row 2 follows it. Layout exits 1 with the reason on stderr,
    // prints nothing on stdout and leaves the file byte-for-byte as written.
    const QByteArray unsaved = readFileBytes(s7Path);
    r = runCli({"layout", dir.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("Row 1 has no PLC Address: row 2 after it would not be saved"),
             r.err.constData());
    QCOMPARE(readFileBytes(s7Path), unsaved);
}

// Expands to a main() that creates the application object and runs every test slot of TestCli.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
