/*
 * Shared text rules for numbers, blanks, octets, IPv4 addresses and SNMP option names. parseNumber
 * is the only number parser; textAsNumber builds on it, octetValue on that, and both IP functions
 * pass each part through octetValue.
 */
#include "base/UComon.h"

std::optional<qint32> parseNumber(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // An empty text or a lone sign is not a number.
    if (i >= n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // The magnitude is kept in 64 bits and refused once it passes 2147483648, so a long run of
        // digits cannot overflow. 2147483648 itself is kept because "-2147483648" is valid;
        // without a sign it fails at the range test below.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL || value < -2147483648LL)
        return std::nullopt;
    return qint32(value);
}

qint32 textAsNumber(const QString &text)
{
    return parseNumber(text).value_or(-1);
}

QString asciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // Subtracting 32 maps a..z to A..Z and leaves every other code unchanged.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return out;
}

QStringView trimmedBlank(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    return text.sliced(b, e - b);
}

QString trimBlank(const QString &text)
{
    const QStringView trimmed = trimmedBlank(text);
    // When nothing was trimmed, the same string is returned without a copy.
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

std::optional<quint8> octetValue(const QString &text)
{
    const qint32 value = textAsNumber(text);
    // A text that is not a number becomes -1, so the negative test refuses it as well.
    if (value < 0 || value > 255)
        return std::nullopt;
    return quint8(value);
}

bool Split_IP_Text(const QString &text, std::array<QString, 4> &parts)
{
    QString rest = trimBlank(text);
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0)
            return false;
        parts[i] = trimBlank(rest.left(dot));
        rest = trimBlank(rest.mid(dot + 1));
    }
    // Dots past the third stay in the last part, so "1.2.3.4.5" fails on "4.5". Blanks around dots
    // are allowed: " 10 . 0 .0. 1 " is valid.
    parts[3] = rest;
    bool ok = true;
    for (const QString &p : parts)
        ok = ok && octetValue(p).has_value();
    return ok;
}

bool IP_Text_To_Bytes(const QString &text, std::array<quint8, 4> &octets)
{
    if (text.isEmpty())
        return false;
    QString rest = text;
    std::array<QString, 4> parts;
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(u'.');
        // This step does not trim. A missing dot leaves this part empty and keeps rest for the
        // last part: "10.1" gives 10, 0, 0, 1 and returns false.
        if (dot < 0) {
            parts[i] = QString();
        } else {
            parts[i] = rest.left(dot);
            rest = rest.mid(dot + 1);
        }
    }
    parts[3] = rest;
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        const std::optional<quint8> octet = octetValue(parts[i]);
        octets[i] = octet.value_or(0);
        ok = ok && octet.has_value();
    }
    return ok;
}

int Security_Level_Index(const QString &text)
{
    // Matched after trimming and ASCII upper-casing, so " authority privacy " gives 2, and any
    // other text gives 0.
    const QString t = asciiUpper(trimBlank(text));
    if (t == QLatin1String("AUTHORITY NOPRIVACY"))
        return 1;
    if (t == QLatin1String("AUTHORITY PRIVACY"))
        return 2;
    return 0;
}

int Authority_Mode_Index(const QString &text)
{
    // Any text but SHA, in any letter case, gives 0.
    return asciiUpper(trimBlank(text)) == QLatin1String("SHA") ? 1 : 0;
}

int Privacy_Mode_Index(const QString &text)
{
    return asciiUpper(trimBlank(text)) == QLatin1String("AES") ? 1 : 0;
}
