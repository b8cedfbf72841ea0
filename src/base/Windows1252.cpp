/*
 * Converts between Windows-1252 bytes and text by table. Bytes 0x80..0x9F go through kHigh and
 * every other byte maps to the character of the same code. encode reverses this by a linear search
 * of kHigh.
 */
#include "base/Windows1252.h"

namespace {

// Characters of bytes 0x80..0x9F; every other byte is the Latin-1 character
// of the same value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString Windows1252::decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar b = uchar(c);
        out.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b)));
    }
    return out;
}

QByteArray Windows1252::encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // The characters 0x80..0x9F are not written directly. Only those present in kHigh get a
        // byte back from the search below.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char byte = '?';
        for (int b = 0; b < 32; ++b) {
            if (kHigh[b] == u) {
                byte = char(0x80 + b);
                break;
            }
        }
        out.append(byte);
        // The low half of a surrogate pair is skipped, so the pair yields a single "?".
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return out;
}
