#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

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
// A run of single-byte values.
struct ByteRunField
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

// What a field of a layout table holds, and so how it is read and shown.
enum class FieldKind {
    Reserved, // a gap without name, always zero
    Number,   // unsigned little-endian integer of 1, 2 or 4 bytes
    Address,  // 32-bit device address
    Flags,    // 16- or 32-bit bit set whose bits have names
    DottedIp, // IPv4 address, four bytes in dotted order
    Text,     // fixed-width text
    Bytes,    // run of single-byte values
    Checksum, // 32-bit sum of the bytes before it
};

// A named bit of a Flags field.
struct FlagBit
{
    quint32 mask;
    const char *name;
};

// One entry of a record's layout table: every field and every reserved gap
// of the record, in offset order. The table is the record's one description:
// the typed field constants are looked up in it by name (layoutField), and
// the image dump walks it.
struct LayoutField
{
    const char *name; // nullptr for a reserved gap
    int offset;
    int size;
    FieldKind kind;
    std::span<const FlagBit> bits = {}; // the named bits of a Flags field
};

// True when the spans follow each other without gap or overlap and together
// cover exactly size bytes. Used in static_assert on every record layout.
template <typename Span, std::size_t N>
constexpr bool layoutTiles(const Span (&spans)[N], int size)
{
    int next = 0;
    for (const Span &s : spans) {
        if (s.offset != next || s.size <= 0)
            return false;
        next = s.offset + s.size;
    }
    return next == size;
}

// True when one span of the layout is exactly this field.
template <typename Span, std::size_t N>
constexpr bool layoutHas(const Span (&spans)[N], int offset, int size)
{
    for (const Span &s : spans)
        if (s.offset == offset && s.size == size)
            return true;
    return false;
}

// True when a field constant of type Field may stand for a table entry of
// this kind and width.
template <typename Field>
constexpr bool fieldFits(FieldKind kind, int size)
{
    using K = FieldKind;
    if constexpr (std::is_same_v<Field, U8Field>)
        return kind == K::Number && size == 1;
    else if constexpr (std::is_same_v<Field, U16Field>)
        return (kind == K::Number || kind == K::Flags) && size == 2;
    else if constexpr (std::is_same_v<Field, U32Field>)
        return (kind == K::Number || kind == K::Address || kind == K::Flags
                || kind == K::Checksum)
            && size == 4;
    else if constexpr (std::is_same_v<Field, DottedIpField>)
        return kind == K::DottedIp && size == 4;
    else if constexpr (std::is_same_v<Field, TextField>)
        return kind == K::Text;
    else if constexpr (std::is_same_v<Field, ByteRunField>)
        return kind == K::Bytes;
    else
        return false;
}

// The typed constant of the field called name in a layout table. Evaluated
// at compile time: a name the table does not hold, or a field of another
// kind or width, stops the build.
template <typename Field, std::size_t N>
consteval Field layoutField(const LayoutField (&layout)[N], std::string_view name)
{
    for (const LayoutField &f : layout) {
        if (f.name == nullptr || name != f.name)
            continue;
        if (!fieldFits<Field>(f.kind, f.size))
            throw "the field's kind or width does not fit its constant";
        if constexpr (std::is_same_v<Field, TextField> || std::is_same_v<Field, ByteRunField>)
            return Field{f.offset, f.size};
        else
            return Field{f.offset};
    }
    throw "no field of that name in the layout";
}

// Inside a record class with a Layout table: the typed constant of the table
// entry that has the constant's own name.
#define BREVANT_LAYOUT_FIELD(Type, name)                                                         \
    static constexpr Type name = layoutField<Type>(Layout, #name)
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

// An unsigned little-endian number of 1 to 4 bytes.
inline quint32 getUnsigned(const quint8 *p, int size)
{
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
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
