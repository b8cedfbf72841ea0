#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>

// Building blocks of the fixed-layout device images: typed field descriptors,
// little-endian readers and writers, and a fixed-size byte record. A setter
// takes a field of its own kind only, so a value can never be written in the
// wrong width, and a text never runs past its field.

struct U8Field
{
    int offset;
    static constexpr int size = 1;
};
struct U16Field
{
    int offset;
    static constexpr int size = 2;
};
struct U32Field
{
    int offset;
    static constexpr int size = 4;
};
// An IPv4 address kept as four bytes in dotted order (parameter image).
struct DottedIpField
{
    int offset;
    static constexpr int size = 4;
};
// Fixed-width text: one byte per character, zero-filled, no length byte.
struct TextField
{
    int offset;
    int size;
};

// One span of a record layout (named field or reserved gap).
struct LayoutSpan
{
    int offset;
    int size;
};

// True when the spans follow each other without gap or overlap and together
// cover exactly size bytes. Used in static_assert on every record layout.
template <std::size_t N>
constexpr bool layoutTiles(const LayoutSpan (&spans)[N], int size)
{
    int next = 0;
    for (const LayoutSpan &s : spans) {
        if (s.offset != next || s.size <= 0)
            return false;
        next = s.offset + s.size;
    }
    return next == size;
}

// True when one span of the layout is exactly this field.
template <std::size_t N>
constexpr bool layoutHas(const LayoutSpan (&spans)[N], int offset, int size)
{
    for (const LayoutSpan &s : spans)
        if (s.offset == offset && s.size == size)
            return true;
    return false;
}
#define BREVANT_FIELD_IN_LAYOUT(Record, field)                                                     \
    static_assert(layoutHas(Record::Layout, Record::field.offset, Record::field.size),             \
                  #Record "::" #field " is not a span of the layout")

namespace imagebytes {

inline void putU16(quint8 *p, quint16 v)
{
    p[0] = quint8(v);
    p[1] = quint8(v >> 8);
}

inline void putU32(quint8 *p, quint32 v)
{
    p[0] = quint8(v);
    p[1] = quint8(v >> 8);
    p[2] = quint8(v >> 16);
    p[3] = quint8(v >> 24);
}

inline quint16 getU16(const quint8 *p)
{
    return quint16(p[0] | (p[1] << 8));
}

inline quint32 getU32(const quint8 *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Writes at most width characters, each as the low 8 bits of its UTF-16 code
// unit, and zero-fills the rest of the field.
inline void putText(quint8 *field, int width, QStringView text)
{
    const int n = int(qMin<qsizetype>(text.size(), width));
    for (int i = 0; i < n; ++i)
        field[i] = quint8(text.at(i).unicode() & 0xFF);
    for (int i = n; i < width; ++i)
        field[i] = 0;
}

// Reads a text field up to its first zero byte (or its full width).
inline QString getText(const quint8 *field, int width)
{
    int n = 0;
    while (n < width && field[n] != 0)
        ++n;
    return QString::fromLatin1(reinterpret_cast<const char *>(field), n);
}

// The 32-bit form of an IPv4 address used by the access-table image: the
// first octet is the most significant byte.
inline quint32 ipNumber(const std::array<quint8, 4> &octets)
{
    return (quint32(octets[0]) << 24) | (quint32(octets[1]) << 16) | (quint32(octets[2]) << 8)
        | quint32(octets[3]);
}

inline QString ipNumberText(quint32 v)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(v >> 24)
        .arg((v >> 16) & 0xFF)
        .arg((v >> 8) & 0xFF)
        .arg(v & 0xFF);
}

} // namespace imagebytes

// A record of N bytes with typed, little-endian field access.
template <int N>
class ImageRecord
{
public:
    static constexpr int Size = N;

    void clear() { m_bytes.fill(0); }
    bool isZero() const
    {
        for (quint8 b : m_bytes)
            if (b)
                return false;
        return true;
    }

    void set(U8Field f, quint8 v) { m_bytes[f.offset] = v; }
    void set(U16Field f, quint16 v) { imagebytes::putU16(at(f.offset), v); }
    void set(U32Field f, quint32 v) { imagebytes::putU32(at(f.offset), v); }
    void set(DottedIpField f, const std::array<quint8, 4> &octets)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[f.offset + i] = octets[i];
    }
    void set(TextField f, const QString &text) { imagebytes::putText(at(f.offset), f.size, text); }

    quint8 get(U8Field f) const { return m_bytes[f.offset]; }
    quint16 get(U16Field f) const { return imagebytes::getU16(at(f.offset)); }
    quint32 get(U32Field f) const { return imagebytes::getU32(at(f.offset)); }
    std::array<quint8, 4> get(DottedIpField f) const
    {
        return {m_bytes[f.offset], m_bytes[f.offset + 1], m_bytes[f.offset + 2],
                m_bytes[f.offset + 3]};
    }
    QString get(TextField f) const { return imagebytes::getText(at(f.offset), f.size); }

    const quint8 *data() const { return m_bytes.data(); }
    quint8 *data() { return m_bytes.data(); }

    // Copies the record from N bytes (the caller checks the size).
    void assign(const quint8 *src) { std::copy(src, src + N, m_bytes.begin()); }
    QByteArray toByteArray() const
    {
        return QByteArray(reinterpret_cast<const char *>(m_bytes.data()), N);
    }

    bool operator==(const ImageRecord &) const = default;

private:
    quint8 *at(int offset) { return m_bytes.data() + offset; }
    const quint8 *at(int offset) const { return m_bytes.data() + offset; }

    std::array<quint8, N> m_bytes{};
};
