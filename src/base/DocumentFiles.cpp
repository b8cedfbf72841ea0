#include "base/DocumentFiles.h"

#include "base/BrevantError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>


QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString unreadableFileReason(const QString &path, qint64 maxBytes)
{
    // QFileInfo follows symlinks: a link to a device is a device.
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (info.size() > maxBytes)
        return QStringLiteral("larger than %1 bytes").arg(maxBytes);
    return QString();
}

QByteArray readWholeFile(const QString &path, qint64 maxBytes)
{
    const auto cannotBeRead = [&path](const QString &reason) {
        return BrevantError(
            QStringLiteral("%1: cannot be read: %2").arg(displayPath(path), reason));
    };
    const QString reason = unreadableFileReason(path, maxBytes);
    if (!reason.isEmpty())
        throw cannotBeRead(reason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotBeRead(file.errorString());
    // As many bytes as the file holds, one more to see its end, then on until
    // one byte past the cap: a file that grew after the check is still
    // refused rather than read without limit. Asking for the cap at once
    // would reserve it in memory (tens of megabytes) for every small file.
    QByteArray bytes = file.read(std::min(file.size(), maxBytes) + 1);
    while (bytes.size() <= maxBytes && file.error() == QFileDevice::NoError) {
        const QByteArray more = file.read(std::min<qint64>(1 << 16, maxBytes + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (file.error() != QFileDevice::NoError)
        throw cannotBeRead(file.errorString());
    if (bytes.size() > maxBytes)
        throw cannotBeRead(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    return bytes;
}

void LargestValue::consider(const QString &valuePlace, const QString &value)
{
    // A UTF-8 character takes at most three bytes per UTF-16 unit: a value
    // that cannot beat the largest is not converted.
    if (qint64(value.size()) * 3 <= bytes)
        return;
    const qint64 size = value.toUtf8().size();
    if (size > bytes) {
        place = valuePlace;
        bytes = size;
    }
}

void requireReadableSize(const QString &path, qint64 bytes,
                         const std::function<LargestValue()> &largestPlace)
{
    if (bytes <= kMaxDocumentBytes)
        return;
    const LargestValue largest = largestPlace();
    QString message = QStringLiteral("the file would hold %1 bytes, more than the %2 bytes a "
                                     "file of the program may hold; the largest value is %3 "
                                     "(%4 bytes)")
                          .arg(bytes)
                          .arg(kMaxDocumentBytes)
                          .arg(largest.place)
                          .arg(largest.bytes);
    if (!path.isEmpty())
        message = displayPath(path) + QStringLiteral(": ") + message;
    throw BrevantError(message);
}

namespace {

// Scans the element nesting with the streaming reader, which takes linear
// time whatever the depth. Errors of well-formedness are left to the DOM
// parser, so that its message is the one reported.
void requireShallowXml(const QString &path, const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > kMaxXmlDepth)
                throw BrevantError(QStringLiteral("%1: the document is nested deeper than %2 "
                                                  "levels (line %3, column %4)")
                                       .arg(displayPath(path))
                                       .arg(kMaxXmlDepth)
                                       .arg(xml.lineNumber())
                                       .arg(xml.columnNumber()));
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
}

} // namespace

QDomDocument parseXmlDocument(const QString &path, const QByteArray &bytes)
{
    requireShallowXml(path, bytes);
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &message, &line, &column)) {
        throw BrevantError(QStringLiteral("%1: not a well-formed XML document "
                                          "(line %2, column %3): %4")
                               .arg(displayPath(path))
                               .arg(line)
                               .arg(column)
                               .arg(message));
    }
    return doc;
}

namespace {

// A special file the user named (a FIFO, a terminal, /dev/null): written
// like a shell redirection does, never replaced.
void writeDirectly(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !writeAndFlush(file, bytes))
        throw cannotBeWritten(path, file.errorString());
}

} // namespace

BrevantError cannotBeWritten(const QString &path, const QString &reason)
{
    return BrevantError(
        QStringLiteral("%1: cannot be written: %2").arg(displayPath(path), reason));
}

bool writeAndFlush(QFileDevice &file, const QByteArray &bytes)
{
    // QSaveFile::commit() reports success even when its buffered data failed
    // to reach the file at the final flush (a full disk, a file-size limit):
    // the flush is checked before anything is committed.
    return file.write(bytes) == bytes.size() && file.flush()
        && file.error() == QFileDevice::NoError;
}

void saveFileAtomically(const QString &path, const QByteArray &bytes, WriteTarget target)
{
    const QFileInfo info(path); // follows a symlink, except for isSymLink()
    if (target == WriteTarget::ProgramFile) {
        if (info.isSymLink()) {
            // A link at the place of a file the program keeps would send
            // the write outside (a configuration folder may come from
            // someone else): the link itself is replaced.
            if (!QFile::remove(path))
                throw cannotBeWritten(path, QStringLiteral("the link at its place cannot be removed"));
        } else if (info.exists() && !info.isFile()) {
            throw cannotBeWritten(path, QStringLiteral("not a regular file"));
        }
    } else if (info.exists() && !info.isFile() && !info.isDir()) {
        writeDirectly(path, bytes);
        return;
    }
    QSaveFile file(path);
    // Leaving without commit() discards the temporary file, so a failure at
    // any step keeps the earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || !writeAndFlush(file, bytes) || !file.commit())
        throw cannotBeWritten(path, file.errorString());
}

qsizetype firstCharXmlCannotHold(const QString &text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return i;
            ++i; // a whole pair stands for a character beyond U+FFFF
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            return i;
        } else if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) {
            return i;
        }
    }
    return -1;
}

QString listCellPlace(const QString &list, int row, const QString &attribute)
{
    return QStringLiteral("row %1 of %2, attribute %3").arg(row).arg(list, attribute);
}

void requireXmlText(const QString &path, const QString &where, const QString &text)
{
    const qsizetype bad = firstCharXmlCannotHold(text);
    if (bad < 0)
        return;
    QString message = QStringLiteral("%1 holds the character U+%2, which an XML document "
                                     "cannot hold")
                          .arg(where)
                          .arg(QString::number(text.at(bad).unicode(), 16)
                                   .toUpper()
                                   .rightJustified(4, QLatin1Char('0')));
    if (!path.isEmpty())
        message = displayPath(path) + QStringLiteral(": ") + message;
    throw BrevantError(message);
}
