// Reading and writing the files the configurator keeps: what a wrong file at
// a document's place (a FIFO, a huge or deeply nested file) does to a reader,
// and what a failure or a special file does to a writer.

#include "TestFiles.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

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

class TstFiles : public QObject
{
    Q_OBJECT

private slots:
    void readRefusesWrongFiles_data();
    void readRefusesWrongFiles();
    void nestingDepth_data();
    void nestingDepth();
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

QTEST_GUILESS_MAIN(TstFiles)
#include "tst_files.moc"
