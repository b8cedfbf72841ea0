#include "base/DocumentFiles.h"

#include "base/BrevantError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw BrevantError(QStringLiteral("%1: cannot be read: %2")
                               .arg(displayPath(path), file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw BrevantError(QStringLiteral("%1: cannot be read: %2")
                               .arg(displayPath(path), file.errorString()));
    }
    return bytes;
}

QDomDocument parseXmlDocument(const QString &path, const QByteArray &bytes)
{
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

void saveFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Leaving without commit() discards the temporary file, so a failure at
    // any step keeps the earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        throw BrevantError(QStringLiteral("%1: cannot be written: %2")
                               .arg(displayPath(path), file.errorString()));
    }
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
