#include "lang/TextTable.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/UComon.h"
#include "base/Windows1252.h"
#include "lang/OwnTexts.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

TextTable::TextTable()
{
    buildDefault();
}

void TextTable::buildDefault()
{
    // Made once a process and shared: every table starts from them, and a
    // table copies them only when a language file changes an entry.
    static const QStringList entries = [] {
        QStringList list;
        list.reserve(Size);
        for (int i = 0; i < Size; ++i)
            list.append(defaultText(i));
        return list;
    }();
    static const QHash<QString, QString> named = [] {
        QHash<QString, QString> hash;
        hash.reserve(ownTextCount());
        for (int i = 0; i < ownTextCount(); ++i)
            hash.insert(QLatin1String(ownTexts()[i].name), QString::fromUtf8(ownTexts()[i].english));
        return hash;
    }();
    m_entries = entries;
    m_named = named;
}

QString TextTable::named(const char *name) const
{
    return m_named.value(QLatin1String(name), QLatin1String(name));
}

QList<QPair<QString, QString>> TextTable::namedEntries() const
{
    QList<QPair<QString, QString>> out;
    out.reserve(ownTextCount());
    for (int i = 0; i < ownTextCount(); ++i) {
        const QString name = QLatin1String(ownTexts()[i].name);
        out.append({name, m_named.value(name)});
    }
    return out;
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
    // Views past the byte-order mark: no copy of the file's bytes.
    const QByteArrayView view(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(view.sliced(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec.decode(view.sliced(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        return dec.decode(view.sliced(2));
    }
    return Windows1252::decode(bytes);
}

namespace {

// Calls line(view) for each line of text, ended by CR LF, LF or CR; a last
// line without an end counts too.
template <typename Line>
void forEachLine(QStringView text, Line line)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            line(text.sliced(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        line(text.sliced(start));
}

} // namespace

QStringList TextTable::splitLines(const QString &text)
{
    QStringList lines;
    forEachLine(text, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}

namespace {

// The value after the first "=" (at p, counted from 1): trimmed, cut before a
// "/#/" comment, without a leading pilcrow and cut before a further one.
// Empty (nothing to apply) when the value or what precedes the comment is
// blank.
std::optional<QStringView> lineValue(QStringView line, qsizetype p)
{
    QStringView value = trimmedBlank(line.sliced(std::min(p, line.size())));
    if (value.isEmpty())
        return std::nullopt;
    const qsizetype comment = value.indexOf(QLatin1String("/#/"));
    if (comment >= 0) {
        value = trimmedBlank(value.first(comment));
        if (value.isEmpty())
            return std::nullopt;
    }
    const QChar pilcrow(0x00B6);
    if (value.startsWith(pilcrow))
        value = value.sliced(1);
    const qsizetype close = value.indexOf(pilcrow);
    if (close >= 0)
        value.truncate(close);
    return value;
}

} // namespace

// "TXT <name> = <value>": the name is everything between "TXT" and the first
// "=", trimmed; the value follows the rules of the indexed lines.
bool TextTable::applyNamedLine(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    const QString name = trimmedBlank(line.sliced(3, eq - 3)).toString();
    const auto entry = m_named.constFind(name);
    if (entry == m_named.constEnd())
        return false;
    const std::optional<QStringView> value = lineValue(line, eq + 1);
    if (!value)
        return false;
    if (*entry != *value)
        m_named[name] = value->toString();
    return true;
}

bool TextTable::applyLine(const QString &rawLine)
{
    return applyLineView(rawLine);
}

bool TextTable::applyLineView(QStringView rawLine)
{
    const QStringView line = trimmedBlank(rawLine);
    if (line.startsWith(QLatin1String("TXT")))
        return applyNamedLine(line);
    if (!line.startsWith(QLatin1String("STR")))
        return false;
    // p counts from 1; 0 when there is no "=".
    const qsizetype p = line.indexOf(u'=') + 1;
    if (p == 0)
        return false;
    // The index text starts right after "STR" and stops two characters before
    // the "=": language files put one blank on each side of the "=".
    const qsizetype len = p - 5;
    const QStringView indexText = len > 0 ? trimmedBlank(line.sliced(3, len)) : QStringView();
    const std::optional<qint32> n = parseNumber(indexText);
    if (!n || *n < 0 || *n >= Size)
        return false;

    const std::optional<QStringView> value = lineValue(line, p);
    if (!value)
        return false;
    // A text equal to the one held keeps the held one: English over the
    // built-in texts then copies none of them.
    if (m_entries.at(*n) != *value)
        set(*n, value->toString());
    return true;
}

bool TextTable::loadLanguageFile(const QString &path)
{
    QByteArray bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const BrevantError &) {
        // Not a regular file, too large or unreadable: as if it were missing.
        return false;
    }
    // Line by line over the decoded text, without a copy of each line: a
    // language file has thousands.
    const QString text = decodeLanguageFile(bytes);
    forEachLine(text, [this](QStringView line) { applyLineView(line); });
    return true;
}

QString TextTable::named(const char *name, const QStringList &args) const
{
    return fillPattern(named(name), args);
}

QString fillPattern(const QString &pattern, const QStringList &values)
{
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const int n = i + 1 < pattern.size() ? pattern.at(i + 1).digitValue() : -1;
        if (pattern.at(i) == QLatin1Char('%') && n >= 1 && n <= values.size()) {
            text += values.at(n - 1);
            ++i;
        } else {
            text += pattern.at(i);
        }
    }
    return text;
}

QString rowMessage(const TextTable &texts, int rowText, int row, int ruleText,
                   const QString &suffix)
{
    return texts.get(rowText) + QString::number(row) + texts.get(ruleText) + suffix;
}
