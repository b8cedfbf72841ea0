// Reading and writing the files the configurator keeps: what a wrong file at
// a document's place (a FIFO, a huge or deeply nested file) does to a reader,
// and what a failure or a special file does to a writer.

#include "TestFiles.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/FolderExchange.h"
#include "grid/AccessListCsv.h"
#include "grid/AccessListModel.h"
#include "lang/TextTable.h"
#include "params/ParGenDocument.h"
#include "shell/Settings.h"
#include "shell/Shell.h"
#include "update/EthernetUpdateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// The error text a call throws; empty when it throws none.
template <typename F>
QString errorOf(F &&f)
{
    try {
        f();
    } catch (const BrevantError &e) {
        return e.text();
    }
    return QString();
}

} // namespace

// A writer of a file that a reader later takes through readWholeFile, with
// one value of the caller's choosing: writes the file at path with filler
// as that value; reads it back as the program does.
struct SizedWriter
{
    std::function<void(const QString &path, const QString &filler)> write;
    std::function<void(const QString &path)> read;
    QString place; // how the refusal names the value
};

SizedWriter sizedWriter(const QString &name)
{
    if (name == u"S7_Protocol.xml" || name == u"SNMP_Trap.xml") {
        const bool s7 = name == u"S7_Protocol.xml";
        const AccessDocumentKind kind =
            s7 ? AccessDocumentKind::S7Protocol : AccessDocumentKind::SnmpTrap;
        const AccessList write = s7 ? AccessList::S7Write : AccessList::SnmpWrite;
        const int column = s7 ? S7Col::Write::Mnemonic : SnmpWriteCol::Mnemonic;
        return {[=](const QString &path, const QString &filler) {
                    const TextTable texts;
                    GridTable readGrid = makeAccessGrid(accessDocumentForm(kind).readList, texts);
                    GridTable writeGrid = makeAccessGrid(write, texts);
                    // Row 2 holds the large value; row 1 a smaller one.
                    for (int r = 1; r <= 2; ++r)
                        writeGrid.setCell(r, 2, QStringLiteral("key"));
                    writeGrid.setCell(1, column, QStringLiteral("small"));
                    writeGrid.setCell(2, column, filler);
                    writeAccessDocument(path, kind, readGrid, writeGrid);
                },
                [=](const QString &path) {
                    const TextTable texts;
                    GridTable readGrid = makeAccessGrid(accessDocumentForm(kind).readList, texts);
                    GridTable writeGrid = makeAccessGrid(write, texts);
                    readAccessGrids(path, kind, readGrid, writeGrid);
                },
                QStringLiteral("row 2 of %1, attribute Mnemonic")
                    .arg(accessSchema(write).elementName())};
    }
    if (name == u"list.csv") {
        return {[](const QString &path, const QString &filler) {
                    const TextTable texts;
                    GridTable grid = makeAccessGrid(AccessList::S7Read, texts);
                    grid.setCell(1, S7Col::PlcAddress, QStringLiteral("key"));
                    grid.setCell(2, S7Col::PlcAddress, QStringLiteral("key"));
                    grid.setCell(2, S7Col::Read::Mnemonic, filler);
                    saveFileAtomically(path, accessListCsv(AccessList::S7Read, grid, path),
                                       WriteTarget::UserChoice);
                },
                [](const QString &path) {
                    const TextTable texts;
                    readAccessListCsv(AccessList::S7Read, readWholeFile(path),
                                      makeAccessGrid(AccessList::S7Read, texts), path, texts);
                },
                QStringLiteral("row 2, column Mnemonic")};
    }
    if (name == u"ParGen.xml") {
        return {[](const QString &path, const QString &filler) {
                    ParGenValues values;
                    values.setText(ParGenKey::SNMP_Agent_VER3_USER, filler);
                    writeParGen(path, values);
                },
                [](const QString &path) { loadParGenDocument(path); },
                QStringLiteral("the value of SNMP_Agent_VER3_USER")};
    }
    if (name == u"Brevant.xml") {
        return {[](const QString &path, const QString &filler) {
                    Shell shell;
                    shell.ExeDir = QFileInfo(path).path();
                    shell.ProjectName = filler;
                    Settings::write(shell);
                },
                [](const QString &path) { parseXmlDocument(path, readWholeFile(path)); },
                QStringLiteral("projectname")};
    }
    return {[](const QString &path, const QString &filler) {
                // The firmware alone: its folder appears once in the file.
                EthernetUpdate::UpdateRequest request;
                request.deviceAddress = QStringLiteral("127.0.0.1");
                request.option = EthernetUpdate::UpdateOption::Firmware;
                request.masterDir = filler;
                request.projectDir = QStringLiteral("p");
                EthernetUpdate::writeUpdateFile(path, request);
            },
            [](const QString &path) { EthernetUpdate::readUpdateFile(path, TextTable()); },
            QStringLiteral("the firmware folder")};
}

class TstFiles : public QObject
{
    Q_OBJECT

private slots:
    void readTakesTheWholeFileWhateverItsSize();
    void readRefusesWrongFiles_data();
    void readRefusesWrongFiles();
    void nestingDepth_data();
    void nestingDepth();
    void writeTargets_data();
    void writeTargets();
    void flushFailureIsReported();
    void replaceTogether_data();
    void replaceTogether();
    void leftoversOfAKill();
    void writersRefuseWhatReadersRefuse_data();
    void writersRefuseWhatReadersRefuse();
};

void TstFiles::readRefusesWrongFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty: the file is read
    QTest::newRow("regular file") << "file" << "";
    QTest::newRow("at the cap") << "cap" << "";
    // A sparse file: large to the reader, cheap on the disk.
    QTest::newRow("one byte over the cap") << "over" << "larger than 16777216 bytes";
    // Opening a FIFO for reading would block until a writer comes.
    QTest::newRow("FIFO") << "fifo" << "not a regular file";
    QTest::newRow("symlink to a FIFO") << "link" << "not a regular file";
    QTest::newRow("folder") << "dir" << "not a regular file";
}

void TstFiles::readRefusesWrongFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    if (kind == QLatin1String("file")) {
        writeFileBytes(path, "<Par_Gen/>");
    } else if (kind == QLatin1String("cap") || kind == QLatin1String("over")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(kMaxDocumentBytes + (kind == QLatin1String("over") ? 1 : 0)));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("link")) {
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, path));
    } else {
        QVERIFY(QDir().mkdir(path));
    }

    const QString error = errorOf([&] { readWholeFile(path); });
    if (reason.isEmpty()) {
        QCOMPARE(error, QString());
        QCOMPARE(unreadableFileReason(path), QString());
    } else {
        QCOMPARE(error, QDir::toNativeSeparators(path) + QStringLiteral(": cannot be read: ")
                            + reason);
        QCOMPARE(unreadableFileReason(path), reason);
    }
}

void TstFiles::nestingDepth_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("error");
    QTest::newRow("real documents") << 4 << "";
    QTest::newRow("at the limit") << kMaxXmlDepth << "";
    QTest::newRow("one deeper") << kMaxXmlDepth + 1
                                << "x.xml: the document is nested deeper than 64 levels "
                                   "(line 1, column 195)";
    // Took the DOM parser minutes before the depth was checked first. The
    // column is where the 65th start tag ends.
    QTest::newRow("100000 deep") << 100000
                                 << "x.xml: the document is nested deeper than 64 levels "
                                    "(line 1, column 195)";
}

void TstFiles::nestingDepth()
{
    QFETCH(int, depth);
    QFETCH(QString, error);
    QCOMPARE(errorOf([&] { parseXmlDocument(QStringLiteral("x.xml"), nested(depth)); }), error);
}

namespace {

bool isFifo(const QString &path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Everything under dir as "relative path=content" (links as "->target"),
// sorted, staging folders included: what a user would find there.
QStringList treeOf(const QString &dir)
{
    QStringList out;
    const QDir root(dir);
    const std::function<void(const QString &)> walk = [&](const QString &rel) {
        const QDir d(root.filePath(rel));
        const QStringList names = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                  | QDir::NoDotAndDotDot,
                                              QDir::Name);
        for (const QString &n : names) {
            const QString r = rel.isEmpty() ? n : rel + QLatin1Char('/') + n;
            const QFileInfo info(root.filePath(r));
            if (info.isSymLink())
                out << r + QStringLiteral("->") + info.symLinkTarget();
            else if (info.isDir())
                walk(r);
            else
                out << r + QLatin1Char('=') + QString::fromLatin1(readFileBytes(info.filePath()));
        }
    };
    walk(QString());
    return out;
}

} // namespace

void TstFiles::writeTargets_data()
{
    QTest::addColumn<bool>("userChoice");
    QTest::addColumn<QString>("found");  // what is at the path before the write
    QTest::addColumn<QString>("error");  // empty: the write succeeds
    QTest::addColumn<QString>("result"); // where the bytes land: "path", "target", "fifo"

    // Files the program keeps: never written through a link, never a
    // special file.
    QTest::newRow("program, nothing") << false << "nothing" << "" << "path";
    QTest::newRow("program, regular file") << false << "file" << "" << "path";
    QTest::newRow("program, link to an outside file") << false << "link" << "" << "path";
    QTest::newRow("program, FIFO") << false << "fifo" << "not a regular file" << "";
    QTest::newRow("program, folder") << false << "dir" << "not a regular file" << "";
    // A file the user named: a link is the user's choice; a special file
    // is written, never replaced by a regular one.
    QTest::newRow("user, nothing") << true << "nothing" << "" << "path";
    QTest::newRow("user, regular file") << true << "file" << "" << "path";
    QTest::newRow("user, link to a file") << true << "link" << "" << "target";
    QTest::newRow("user, FIFO") << true << "fifo" << "" << "fifo";
    QTest::newRow("user, link to a FIFO") << true << "fifolink" << "" << "fifo";
}

void TstFiles::writeTargets()
{
    QFETCH(bool, userChoice);
    QFETCH(QString, found);
    QFETCH(QString, error);
    QFETCH(QString, result);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.mib"));
    const QString target = dir.filePath(QStringLiteral("outside.txt"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    writeFileBytes(target, "outside");
    if (found == QLatin1String("file"))
        writeFileBytes(path, "earlier");
    else if (found == QLatin1String("link"))
        QVERIFY(QFile::link(target, path));
    else if (found == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (found == QLatin1String("fifolink")) {
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, path));
    } else if (found == QLatin1String("dir"))
        QVERIFY(QDir().mkdir(path));

    // A reader on the FIFO, so that the write finds one and does not block.
    const QString fifoPath = found == QLatin1String("fifolink") ? fifo : path;
    int reader = -1;
    if (found.startsWith(QLatin1String("fifo")))
        reader = ::open(QFile::encodeName(fifoPath).constData(), O_RDONLY | O_NONBLOCK);

    const QString got = errorOf([&] {
        saveFileAtomically(path, "new bytes",
                           userChoice ? WriteTarget::UserChoice : WriteTarget::ProgramFile);
    });
    if (!error.isEmpty())
        QCOMPARE(got, QDir::toNativeSeparators(path) + QStringLiteral(": cannot be written: ")
                          + error);
    else
        QCOMPARE(got, QString());

    if (result == QLatin1String("path")) {
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(readFileBytes(path), QByteArray("new bytes"));
        QCOMPARE(readFileBytes(target), QByteArray("outside"));
    } else if (result == QLatin1String("target")) {
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(readFileBytes(target), QByteArray("new bytes"));
    } else if (result == QLatin1String("fifo")) {
        char buffer[64] = {};
        QCOMPARE(::read(reader, buffer, sizeof buffer), ssize_t(9));
        QCOMPARE(QByteArray(buffer), QByteArray("new bytes"));
    }
    if (found.startsWith(QLatin1String("fifo")))
        QVERIFY(isFifo(fifoPath));
    if (found == QLatin1String("dir"))
        QVERIFY(QFileInfo(path).isDir());
    if (reader >= 0)
        ::close(reader);
}

// Qt's QSaveFile::commit() reports success when the data failed to reach
// the file at the last flush. With the file-size limit at 0 every write
// fails: the error must name the file, and the earlier files stay as they were.
void TstFiles::flushFailureIsReported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    const QString bin = dir.filePath(QStringLiteral("bin"));
    writeFileBytes(path, "earlier");
    QVERIFY(QDir().mkdir(bin));
    writeFileBytes(bin + QStringLiteral("/bank1.bin"), "old1");
    writeFileBytes(bin + QStringLiteral("/bank2.bin"), "old2");
    const QStringList before = treeOf(dir.path());

    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit none = saved;
    none.rlim_cur = 0;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
    const QString single = errorOf([&] { saveFileAtomically(path, "new content"); });
    const QString pair = errorOf([&] {
        replaceFilesTogether(bin, {{QStringLiteral("bank1.bin"), "new1"},
                                   {QStringLiteral("bank2.bin"), "new2"}});
    });
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previousSignal);

    QCOMPARE(single, QDir::toNativeSeparators(path) + QStringLiteral(": cannot be written: File too large"));
    QVERIFY2(pair.contains(QStringLiteral(": cannot be written: File too large")), qPrintable(pair));
    QCOMPARE(treeOf(dir.path()), before);
}

void TstFiles::replaceTogether_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expected"); // the tree after the replacement
    const QStringList pair = {QStringLiteral("bin/bank1.bin=new1"),
                              QStringLiteral("bin/bank2.bin=new2")};
    QTest::newRow("no folder yet") << "none" << pair;
    QTest::newRow("earlier pair") << "pair" << pair;
    // What a user keeps in bin/ stays, folders and links included.
    QTest::newRow("user files")
        << "user"
        << QStringList{QStringLiteral("bin/bank1.bin=new1"), QStringLiteral("bin/bank2.bin=new2"),
                       QStringLiteral("bin/link->@/notes.txt"), QStringLiteral("bin/notes.txt=mine"),
                       QStringLiteral("bin/sub/deep.txt=deep")};
    // A link in a configuration folder never sends a write outside it.
    QTest::newRow("image is a link outside")
        << "imagelink" << QStringList{pair + QStringList{QStringLiteral("outside/bank1.bin=theirs")}};
    QTest::newRow("bin is a link outside")
        << "binlink" << QStringList{pair + QStringList{QStringLiteral("outside/bank1.bin=theirs")}};
}

void TstFiles::replaceTogether()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QDir root(dir.path());
    const QString bin = root.filePath(QStringLiteral("bin"));
    if (setup != QLatin1String("none") && setup != QLatin1String("binlink")) {
        QVERIFY(root.mkdir(QStringLiteral("bin")));
        writeFileBytes(bin + QStringLiteral("/bank2.bin"), "old2");
        if (setup == QLatin1String("imagelink")) {
            QVERIFY(root.mkdir(QStringLiteral("outside")));
            writeFileBytes(root.filePath(QStringLiteral("outside/bank1.bin")), "theirs");
            QVERIFY(QFile::link(root.filePath(QStringLiteral("outside/bank1.bin")),
                                bin + QStringLiteral("/bank1.bin")));
        } else {
            writeFileBytes(bin + QStringLiteral("/bank1.bin"), "old1");
        }
    }
    if (setup == QLatin1String("user")) {
        writeFileBytes(bin + QStringLiteral("/notes.txt"), "mine");
        QVERIFY(root.mkpath(QStringLiteral("bin/sub")));
        writeFileBytes(bin + QStringLiteral("/sub/deep.txt"), "deep");
        QVERIFY(QFile::link(bin + QStringLiteral("/notes.txt"), bin + QStringLiteral("/link")));
    }
    if (setup == QLatin1String("binlink")) {
        QVERIFY(root.mkdir(QStringLiteral("outside")));
        writeFileBytes(root.filePath(QStringLiteral("outside/bank1.bin")), "theirs");
        QVERIFY(QFile::link(root.filePath(QStringLiteral("outside")), bin));
    }

    replaceFilesTogether(bin, {{QStringLiteral("bank1.bin"), "new1"},
                               {QStringLiteral("bank2.bin"), "new2"}});
    QVERIFY(!QFileInfo(bin).isSymLink());
    QStringList want;
    for (const QString &e : expected)
        want << QString(e).replace(QLatin1String("@"), bin);
    QCOMPARE(treeOf(dir.path()), want);
}

// A kill leaves a staging folder beside bin/: the next replacement puts back
// what had been moved into it and removes it; with bin/ missing (a kill
// between the two renames where the system cannot exchange folders), a
// complete pair is put in its place.
void TstFiles::leftoversOfAKill()
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    const QString bin = root.filePath(QStringLiteral("bin"));
    const QString staging = root.filePath(stagingPrefix(QStringLiteral("bin")) + QStringLiteral("k1"));
    QVERIFY(root.mkpath(QStringLiteral("bin")));
    writeFileBytes(bin + QStringLiteral("/bank1.bin"), "old1");
    writeFileBytes(bin + QStringLiteral("/bank2.bin"), "old2");
    QVERIFY(root.mkpath(staging + QStringLiteral("/sub")));
    writeFileBytes(staging + QStringLiteral("/bank1.bin"), "half");
    writeFileBytes(staging + QStringLiteral("/sub/deep.txt"), "deep");
    const QStringList managed = {QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")};

    removeStagingLeftovers(bin, managed);
    QCOMPARE(treeOf(dir.path()),
             QStringList({QStringLiteral("bin/bank1.bin=old1"), QStringLiteral("bin/bank2.bin=old2"),
                          QStringLiteral("bin/sub/deep.txt=deep")}));

    // bin/ missing, a complete pair aside.
    QVERIFY(QDir().rename(bin, staging));
    removeStagingLeftovers(bin, managed);
    QCOMPARE(treeOf(dir.path()),
             QStringList({QStringLiteral("bin/bank1.bin=old1"), QStringLiteral("bin/bank2.bin=old2"),
                          QStringLiteral("bin/sub/deep.txt=deep")}));

    // bin/ missing, an incomplete staging folder (a kill while its files
    // were written, before any exchange): it never takes bin/'s place.
    QVERIFY(QDir(bin).removeRecursively());
    QVERIFY(root.mkpath(staging));
    writeFileBytes(staging + QStringLiteral("/bank1.bin"), "half");
    removeStagingLeftovers(bin, managed);
    QCOMPARE(treeOf(dir.path()), QStringList());
}

void TstFiles::writersRefuseWhatReadersRefuse_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("excess"); // bytes beyond the readers' cap
    for (const char *file : {"S7_Protocol.xml", "SNMP_Trap.xml", "ParGen.xml", "Brevant.xml",
                             "Ethernet_Update.xml", "list.csv"}) {
        QTest::addRow("%s at the cap", file) << QString::fromLatin1(file) << 0;
        QTest::addRow("%s one byte over", file) << QString::fromLatin1(file) << 1;
    }
}

// A value that makes a file larger than its reader takes (a Mnemonic of
// five million "<" is a 20 MB document) used to be written, and then every
// step refused the configuration. The writer refuses it first, naming the
// value, and the earlier file stays; a file exactly at the cap is written
// and read back: writer and readers share one limit.
void TstFiles::writersRefuseWhatReadersRefuse()
{
    QFETCH(QString, file);
    QFETCH(int, excess);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    const SizedWriter writer = sizedWriter(file);

    // The size of the file grows one byte per filler character.
    writer.write(path, QStringLiteral("a"));
    const QByteArray earlier = readFileBytes(path);
    QVERIFY(!earlier.isEmpty());
    const qint64 fillerSize = kMaxDocumentBytes - earlier.size() + 1 + excess;
    const QString filler(fillerSize, QLatin1Char('a'));
    const QString error = errorOf([&] { writer.write(path, filler); });
    if (excess == 0) {
        QCOMPARE(error, QString());
        QCOMPARE(QFileInfo(path).size(), kMaxDocumentBytes);
        QCOMPARE(errorOf([&] { writer.read(path); }), QString());
        return;
    }
    QCOMPARE(error, QStringLiteral("%1: the file would hold %2 bytes, more than the %3 bytes a "
                                   "file of the program may hold; the largest value is %4 (%5 "
                                   "bytes)")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(kMaxDocumentBytes + excess)
                        .arg(kMaxDocumentBytes)
                        .arg(writer.place)
                        .arg(fillerSize));
    QCOMPARE(readFileBytes(path), earlier);
}

// The size a file reports before reading is no bound for what is read: a
// file whose reported size is 0 (/proc files) or that grows after the check
// is read whole up to the limit, never cut at the size first seen.
void TstFiles::readTakesTheWholeFileWhateverItsSize()
{
    const QString status = QStringLiteral("/proc/self/status");
    QVERIFY2(QFileInfo(status).size() == 0, "this system reports a size for /proc files");
    const QByteArray bytes = readWholeFile(status);
    QVERIFY2(bytes.startsWith("Name:"), bytes.left(40).constData());
    QVERIFY(bytes.contains("\nPid:"));
    QVERIFY(bytes.endsWith('\n'));
    // Over the limit the same way: refused, not cut.
    QVERIFY_THROWS_EXCEPTION(BrevantError, readWholeFile(status, 64));
}

QTEST_GUILESS_MAIN(TstFiles)
#include "tst_files.moc"
