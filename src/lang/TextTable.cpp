#include "lang/TextTable.h"

#include <QFile>
#include <QStringDecoder>

TextTable::TextTable()
{
    buildDefault();
}

void TextTable::buildDefault()
{
    m_entries.clear();
    m_entries.reserve(Size);
    for (int i = 0; i < Size; ++i)
        m_entries.append(defaultText(i));
}

QString TextTable::get(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    return m_entries.at(index);
}

void TextTable::set(int index, const QString &text)
{
    if (index >= 0 && index < m_entries.size())
        m_entries[index] = text;
}

QString TextTable::decodeLanguageFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        return dec.decode(bytes.mid(2));
    }
    QStringDecoder dec("windows-1252");
    if (dec.isValid())
        return dec.decode(bytes);
    return QString::fromLatin1(bytes);
}

QStringList TextTable::splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

namespace {

// Removes leading and trailing characters with codes up to U+0020.
QString trimControl(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// A decimal integer: optional sign and digits only.
bool parseIndex(const QString &s, int &out)
{
    if (s.isEmpty())
        return false;
    qsizetype i = 0;
    bool neg = false;
    if (s.at(0) == u'+' || s.at(0) == u'-') {
        neg = s.at(0) == u'-';
        i = 1;
    }
    if (i >= s.size())
        return false;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
        if (v > 0x7FFFFFFFLL + 1)
            return false;
    }
    v = neg ? -v : v;
    if (v > 0x7FFFFFFF || v < -0x7FFFFFFFLL - 1)
        return false;
    out = int(v);
    return true;
}

} // namespace

bool TextTable::applyLine(const QString &rawLine)
{
    const QString line = trimControl(rawLine);
    if (!line.startsWith(QLatin1String("STR")))
        return false;
    // p counts from 1; 0 when there is no "=".
    const qsizetype p = line.indexOf(u'=') + 1;
    if (p == 0)
        return false;
    // The index text starts right after "STR" and stops two characters before
    // the "=": language files put one blank on each side of the "=".
    const qsizetype len = p - 5;
    const QString indexText = len > 0 ? trimControl(line.mid(3, len)) : QString();
    int n = -1;
    if (!parseIndex(indexText, n) || n < 0 || n >= Size)
        return false;

    QString value = trimControl(line.mid(p));
    if (value.isEmpty())
        return false;
    const qsizetype comment = value.indexOf(QLatin1String("/#/"));
    if (comment >= 0) {
        value = trimControl(value.left(comment));
        if (value.isEmpty())
            return false;
    }
    const QChar pilcrow(0x00B6);
    if (value.startsWith(pilcrow))
        value.remove(0, 1);
    const qsizetype close = value.indexOf(pilcrow);
    if (close >= 0)
        value.truncate(close);
    set(n, value);
    return true;
}

bool TextTable::loadLanguageFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    const QStringList lines = splitLines(decodeLanguageFile(bytes));
    for (const QString &l : lines)
        applyLine(l);
    return true;
}
