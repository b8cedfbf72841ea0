// Tests of the image compiler and the two image layouts. Every expected byte
// below is written out from the documented layout and rules (offsets, codes,
// defaults, byte orders), never taken from a previous run of the compiler.

#include "base/BrevantError.h"
#include "grid/AccessValues.h"
#include "image/AccessEntries.h"
#include "image/ParameterBlock.h"
#include "image/USaveBincc.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// Adjacent string literals in the calls below join into one hex text before conversion, so an
// expected image can be written field by field.
QByteArray hx(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// A text field as the device expects it: the bytes, then zeros up to width.
QByteArray pad(const QByteArray &text, int width)
{
    // left(width) cuts longer text first, so the zero count is never negative; pad("bob", 20)
    // gives 3 bytes of text and 17 zeros.
    QByteArray r = text.left(width);
    r.append(QByteArray(width - r.size(), '\0'));
    return r;
}

// Serves both as field padding and as whole untouched regions, such as the 53248-byte access image
// of a configuration without entries.
QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// Writes the low size bytes of v, least significant first, and drops higher bits; 10000 with size
// 2 becomes 10 27.
void putLe(QByteArray &b, int offset, quint32 v, int size)
{
    for (int i = 0; i < size; ++i)
        b[offset + i] = char((v >> (8 * i)) & 0xFF);
}

using Keys = std::initializer_list<std::pair<const char *, const char *>>;

// A ParGen.xml holding the given keys, written like the editor writes it.
QByteArray parGen(Keys keys)
{
    // Keys are written in the given order and values are not escaped, so a value holding < or &
    // would not give well-formed XML.
    QByteArray out = "<Par_Gen>";
    for (const auto &[k, v] : keys)
        out += QByteArray("<") + k + ">" + v + "</" + k + ">";
    return out + "</Par_Gen><!--SW_VERSION = 1.000-->";
}

// The value goes in as UTF-8, so characters outside Latin-1 reach the compiler. Unlike parGen, no
// SW_VERSION comment follows the root.
QByteArray parGenUtf8(const char *key, const QString &value)
{
    return QByteArray("<Par_Gen><") + key + ">" + value.toUtf8() + "</" + key + "></Par_Gen>";
}

// Both list sections are always present, even when empty; the unreadableDocuments fixtures show
// that a missing section is an error.
QByteArray s7Doc(const QByteArray &readRows, const QByteArray &writeRows)
{
    return "<S7_Protocol><S7_Protocol_Read>" + readRows + "</S7_Protocol_Read><S7_Protocol_Write>"
        + writeRows + "</S7_Protocol_Write></S7_Protocol><!--SW_VERSION = 1.003-->";
}

QByteArray snmpDoc(const QByteArray &readRows, const QByteArray &writeRows)
{
    return "<SNMP_Trap><SNMP_Trap_Read>" + readRows + "</SNMP_Trap_Read><SNMP_Trap_Write>"
        + writeRows + "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.000-->";
}

// Every row gets the same attributes, so the rows differ only in position; a count of 0 yields an
// empty section.
QByteArray rows(int count, const QByteArray &attrs)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "<row " + attrs + "/>";
    return out;
}

// False when the file cannot be opened or fewer bytes than given were written; several callers
// ignore the result.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An unopenable file and an empty one both give an empty array.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The documents of one configuration; an empty text means the file is absent.
struct Config
{
    // Config{doc, {}, {}} fills only the ParGen text, so the two protocol files are not written.
    QByteArray parGen;
    QByteArray s7;
    QByteArray snmp;
};

// Built for all three documents, including those that were not written, so CompileImages is then
// handed paths of files that do not exist.
struct Paths
{
    QString parGen, s7, snmp;
};

Paths writeConfig(const QString &dir, const Config &c)
{
    const QDir d(dir);
    Paths p{d.filePath("ParGen.xml"), d.filePath("S7_Protocol.xml"), d.filePath("SNMP_Trap.xml")};
    // A skipped document leaves no file behind; noDocuments expects this to compile to the initial
    // record.
    if (!c.parGen.isEmpty())
        writeFile(p.parGen, c.parGen);
    if (!c.s7.isEmpty())
        writeFile(p.s7, c.s7);
    if (!c.snmp.isEmpty())
        writeFile(p.snmp, c.snmp);
    return p;
}

// Creates a new ImageCompiler for every call, so nothing carries over between data rows.
// compilationIsRepeatable checks the reuse of one compiler on its own.
BankImages compileConfig(const QString &dir, const Config &c)
{
    const Paths p = writeConfig(dir, c);
    ImageCompiler compiler;
    return compiler.CompileImages(p.parGen, p.s7, p.snmp);
}

// Returns the text of a BrevantError thrown by f, or an empty string when f returns normally.
// Other exception types pass on to the test framework.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const BrevantError &e) {
        return e.text();
    }
    return QString();
}

// The parameter image of a configuration without any document.
QByteArray initialBank1(quint32 s7Count, quint32 readCount, quint32 writeCount)
{
    // Bank 1 is 2048 bytes and ends with a four-byte checksum at 0x7FC, which is left zero here.
    // noDocuments stores it, and compilationIsRepeatable compares only the bytes before it.
    QByteArray b = zeros(2048);
    putLe(b, 0x000, 250000, 4);
    putLe(b, 0x004, 250000, 4);
    putLe(b, 0x00C, 9600, 4);
    b.replace(0x028, 4, hx("c0a802cd")); // 192.168.2.205
    b.replace(0x02C, 4, hx("ffffff00"));
    b.replace(0x030, 4, hx("ffffffff"));
    putLe(b, 0x034, 10000, 2);
    putLe(b, 0x036, 10001, 2);
    putLe(b, 0x038, 10001, 2);
    b.replace(0x1B4, 8, QByteArray(8, '\x08'));
    putLe(b, 0x1E8, 0x80000, 4);
    // The counts are the SNMP read and write entry counts at 0x59C and 0x5A0 and the S7 entry
    // count at 0x658, the same fields snmpEntry and s7Entry check after compiling one row.
    putLe(b, 0x59C, readCount, 4);
    putLe(b, 0x5A0, writeCount, 4);
    putLe(b, 0x5A4, 0x80000, 4);
    putLe(b, 0x5A8, 0x83000, 4);
    putLe(b, 0x654, 0x86000, 4);
    putLe(b, 0x658, s7Count, 4);
    return b;
}

// Fixture folder for the documents that are read directly from disk rather than built in memory.
const QString kData = QStringLiteral(BREVANT_TEST_DATA "/image");

} // namespace

// Each slot compiles documents, built in a temporary folder or taken from kData, and compares
// slices of bank1, the parameter image, and bank2, the access image, with bytes written out by
// hand.
class TestImage : public QObject
{
    Q_OBJECT

private slots:
    void noDocuments();
    void parGenFields_data();
    void parGenFields();
    void s7Entry_data();
    void s7Entry();
    void rackSlot_data();
    void codeTables_data();
    void codeTables();
    void rackSlot();
    void s7EntryOrder();
    void snmpEntry_data();
    void snmpEntry();
    void numBits_data();
    void numBits();
    void snmpEnable_data();
    void snmpEnable();
    void addressByteOrders();
    void checksumOfKnownRecord();
    void compilationIsRepeatable();
    void tableLimits_data();
    void tableLimits();
    void unreadableDocuments_data();
    void unreadableDocuments();
    void writeImages();
    void writeFailureKeepsEarlierFiles_data();
    void writeFailureKeepsEarlierFiles();
};

void TestImage::noDocuments()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const BankImages images = compileConfig(tmp.path(), Config{});

    QByteArray expected = initialBank1(0, 0, 0);
    // Checksum by hand: 250000 (90 D0 03 00) twice = 710; 9600 (80 25) = 165;
    // 192+168+2+205 = 567; 255*3 = 765; 255*4 = 1020; 10000 (10 27) = 55;
    // 10001 (11 27) twice = 112; eight 8s = 64; 0x80000 (00 00 08 00) twice
    // = 16; 0x83000 (00 30 08 00) = 56; 0x86000 (00 60 08 00) = 104.
    putLe(expected, 0x7FC, 3634, 4);
    // Comparing hex with spaces makes a failure show which byte differs.
    QCOMPARE(images.bank1.toHex(' '), expected.toHex(' '));
    // With no document the whole access image, 0xD000 bytes, stays zero.
    QCOMPARE(images.bank2, zeros(53248));
}

void TestImage::parGenFields_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("expected");

    // Gateways.
    QTest::newRow("S7 gateway enabled")
        << parGen({{"S7_Protocol_EN_GAT", "1"}, {"S7_Protocol_GAT1", "10"},
                   {"S7_Protocol_GAT2", "0"}, {"S7_Protocol_GAT3", "0"},
                   {"S7_Protocol_GAT4", "254"}})
        << 0x18C << hx("0a0000fe");
    // With the flag set but no octets, every octet takes the compiler's value rather than zero,
    // giving c0 a8 00 01.
    QTest::newRow("S7 gateway enabled, octets missing")
        << parGen({{"S7_Protocol_EN_GAT", "1"}}) << 0x18C << hx("c0a80001");
    // The flag is not trimmed: "1 " counts as off, and the gateway is written as all ones, as when
    // the flag is missing.
    QTest::newRow("S7 gateway flag with trailing blank")
        << parGen({{"S7_Protocol_EN_GAT", "1 "}, {"S7_Protocol_GAT1", "10"}}) << 0x18C
        << hx("ffffffff");
    QTest::newRow("S7 gateway flag missing")
        << parGen({{"S7_Protocol_GAT1", "10"}, {"S7_Protocol_GAT4", "254"}}) << 0x18C
        << hx("ffffffff");
    // A disabled SNMP gateway is written as ff ff ff ff whatever its octets hold.
    QTest::newRow("SNMP gateway disabled")
        << parGen({{"SNMP_Agent_EN_GAT", "0"}, {"SNMP_Agent_GAT1", "10"}, {"SNMP_Agent_GAT2", "0"},
                   {"SNMP_Agent_GAT3", "0"}, {"SNMP_Agent_GAT4", "1"}})
        << 0x030 << hx("ffffffff");
    QTest::newRow("SNMP gateway enabled")
        << parGen({{"SNMP_Agent_EN_GAT", "1"}, {"SNMP_Agent_GAT1", "10"}, {"SNMP_Agent_GAT2", "0"},
                   {"SNMP_Agent_GAT3", "0"}, {"SNMP_Agent_GAT4", "1"}})
        << 0x030 << hx("0a000001");

    // DNS.
    QTest::newRow("DNS off, primary")
        << parGen({{"Eth_Conn_Enable_DNS", "0"}, {"Eth_Conn_Primary_DNS1", "1"},
                   {"Eth_Conn_Primary_DNS2", "2"}, {"Eth_Conn_Primary_DNS3", "3"},
                   {"Eth_Conn_Primary_DNS4", "4"}})
        << 0x58C << hx("00000000");
    // With DNS off both addresses are zero even when octets are given; only the exact text "1"
    // turns DNS on, as the "true" row shows.
    QTest::newRow("DNS off, secondary")
        << parGen({{"Eth_Conn_Secondary_DNS1", "5"}, {"Eth_Conn_Secondary_DNS2", "6"}}) << 0x53C
        << hx("00000000");
    QTest::newRow("DNS flag true is off")
        << parGen({{"Eth_Conn_Enable_DNS", "true"}, {"Eth_Conn_Primary_DNS1", "1"}}) << 0x58C
        << hx("00000000");
    QTest::newRow("DNS on, primary")
        << parGen({{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Primary_DNS1", "1"},
                   {"Eth_Conn_Primary_DNS2", "2"}, {"Eth_Conn_Primary_DNS3", "3"},
                   {"Eth_Conn_Primary_DNS4", "4"}})
        << 0x58C << hx("01020304");
    // All four octets here are non-numbers (an unknown word, an empty value, a leading blank and a
    // hex prefix), so the whole primary address comes out as the compiler's default octets.
    QTest::newRow("DNS on, primary not numbers")
        << parGen({{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Primary_DNS1", "x"},
                   {"Eth_Conn_Primary_DNS2", ""}, {"Eth_Conn_Primary_DNS3", " 1"},
                   {"Eth_Conn_Primary_DNS4", "0x10"}})
        << 0x58C << hx("08080808");
    QTest::newRow("DNS on, secondary not numbers")
        << parGen({{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Secondary_DNS1", "x"},
                   {"Eth_Conn_Secondary_DNS2", ""}, {"Eth_Conn_Secondary_DNS3", "8.8"},
                   {"Eth_Conn_Secondary_DNS4", "four"}})
        << 0x53C << hx("08080404");
    // Missing secondary octets on enabled DNS give the same defaults as the non-numeric ones
    // above.
    QTest::newRow("DNS on, secondary missing")
        << parGen({{"Eth_Conn_Enable_DNS", "1"}}) << 0x53C << hx("08080404");
    QTest::newRow("DNS on, secondary")
        << parGen({{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Secondary_DNS1", "5"},
                   {"Eth_Conn_Secondary_DNS2", "6"}, {"Eth_Conn_Secondary_DNS3", "7"},
                   {"Eth_Conn_Secondary_DNS4", "9"}})
        << 0x53C << hx("05060709");

    // Octets keep their low 8 bits; missing ones take the compiler's values.
    QTest::newRow("SNMP agent IP1 300")
        << parGen({{"SNMP_Agent_IP1", "300"}}) << 0x028 << hx("2ca80005");
    // Like IP1 300 above, which keeps 300 & 0xFF = 0x2C, the value -1 keeps 0xFF; the other mask
    // octets keep their defaults, so the mask becomes all ones.
    QTest::newRow("mask octet -1") << parGen({{"SNMP_Agent_SM4", "-1"}}) << 0x02C << hx("ffffffff");
    // The S7 address, mask and gateway sit at 0x184, 0x188 and 0x18C.
    QTest::newRow("S7 mask from the document")
        << parGen({{"S7_Protocol_SM1", "255"}, {"S7_Protocol_SM2", "240"},
                   {"S7_Protocol_SM3", "0"}, {"S7_Protocol_SM4", "0"}})
        << 0x188 << hx("fff00000");
    // A present document without keys gives other defaults than no document at all: the SNMP agent
    // address here is c0 a8 00 05, while initialBank1 holds c0 a8 02 cd at 0x028.
    QTest::newRow("empty root, S7 address") << QByteArray("<Par_Gen/>") << 0x184 << hx("c0a8000a");
    QTest::newRow("empty root, S7 mask") << QByteArray("<Par_Gen/>") << 0x188 << hx("ffffff00");
    QTest::newRow("empty root, SNMP agent address")
        << QByteArray("<Par_Gen/>") << 0x028 << hx("c0a80005");
    QTest::newRow("empty root, station name")
        << QByteArray("<Par_Gen/>") << 0x050 << pad("devicename1", 16);
    // The config version field is filled even though <Par_Gen/> carries no SW_VERSION comment.
    QTest::newRow("empty root, config version")
        << QByteArray("<Par_Gen/>") << 0x66C << hx("312e303030000000");
    // The first node is taken as the root: with a declaration in front no key
    // is found, but the document still counts as present.
    QTest::newRow("declaration first, keys not found")
        << QByteArray("<?xml version=\"1.0\"?>"
                      "<Par_Gen><SNMP_Agent_IP1>10</SNMP_Agent_IP1></Par_Gen>")
        << 0x028 << hx("c0a80005");
    QTest::newRow("declaration first, config version")
        << QByteArray("<?xml version=\"1.0\"?><Par_Gen/>") << 0x66C << hx("312e303030000000");

    // Ethernet flags.
    QTest::newRow("DHCP cable") << parGen({{"Eth_Conn_DHCP_Cable", "1"}}) << 0x4E8 << hx("0100");
    // Cable and WiFi DHCP each set their own bit of the two-byte field at 0x4E8, 01 and 02, and
    // combine to 03.
    QTest::newRow("DHCP wifi") << parGen({{"Eth_Conn_DHCP_WiFi", "1"}}) << 0x4E8 << hx("0200");
    QTest::newRow("DHCP both")
        << parGen({{"Eth_Conn_DHCP_Cable", "1"}, {"Eth_Conn_DHCP_WiFi", "1"}}) << 0x4E8
        << hx("0300");
    // "01" does not count as on: the flag must be exactly "1".
    QTest::newRow("DHCP cable 01")
        << parGen({{"Eth_Conn_DHCP_Cable", "01"}}) << 0x4E8 << hx("0000");

    // SNMP agent flags.
    QTest::newRow("versions 1 and 2")
        << parGen({{"SNMP_Agent_VERSION1", "1"}, {"SNMP_Agent_VERSION2", "1"}}) << 0x5AC
        << hx("03000000");
    // A trailing blank turns VERSION1 off, as it does the gateway flag.
    QTest::newRow("version 1 with blank") << parGen({{"SNMP_Agent_VERSION1", "1 "}}) << 0x5AC
                                          << hx("00000000");
    QTest::newRow("v3 authority privacy lower case, modes missing")
        << parGen({{"SNMP_Agent_VERSION3", "1"},
                   {"SNMP_Agent_VER3_SECURITY_LEVEL", "  authority privacy "}})
        << 0x5AC << hx("74010000"); // 0x004 | 0x010 | 0x020 | 0x040 | 0x100
    // "sha" in any case replaces the mode bit 0x040 with 0x080; "SHA1" and an empty mode keep
    // 0x040, as the next two rows show.
    QTest::newRow("v3 authority noprivacy, sha")
        << parGen({{"SNMP_Agent_VERSION3", "1"},
                   {"SNMP_Agent_VER3_SECURITY_LEVEL", "Authority NoPrivacy"},
                   {"SNMP_Agent_VER3_AUTHORITY_MODE", "sha"}})
        << 0x5AC << hx("94000000"); // 0x004 | 0x010 | 0x080
    QTest::newRow("v3 authority noprivacy, empty mode")
        << parGen({{"SNMP_Agent_VERSION3", "1"},
                   {"SNMP_Agent_VER3_SECURITY_LEVEL", "Authority NoPrivacy"},
                   {"SNMP_Agent_VER3_AUTHORITY_MODE", ""}})
        << 0x5AC << hx("54000000"); // 0x004 | 0x010 | 0x040
    QTest::newRow("v3 authority noprivacy, SHA1 is MD5")
        << parGen({{"SNMP_Agent_VERSION3", "1"},
                   {"SNMP_Agent_VER3_SECURITY_LEVEL", "Authority NoPrivacy"},
                   {"SNMP_Agent_VER3_AUTHORITY_MODE", "SHA1"}})
        << 0x5AC << hx("54000000");
    // Without the inner blank the level text matches nothing, and only the version-3 bit 0x004 is
    // left, as when the level is missing.
    QTest::newRow("v3 AuthorityPrivacy without blank")
        << parGen({{"SNMP_Agent_VERSION3", "1"},
                   {"SNMP_Agent_VER3_SECURITY_LEVEL", "AuthorityPrivacy"}})
        << 0x5AC << hx("04000000");
    QTest::newRow("v3 level missing") << parGen({{"SNMP_Agent_VERSION3", "1"}}) << 0x5AC
                                      << hx("04000000");
    // Compared with the lower-case row above, where the missing privacy mode gives 0x100, "aes"
    // gives 0x200.
    QTest::newRow("v3 authority privacy, md5 and aes")
        << parGen({{"SNMP_Agent_VERSION3", "1"},
                   {"SNMP_Agent_VER3_SECURITY_LEVEL", "Authority Privacy"},
                   {"SNMP_Agent_VER3_AUTHORITY_MODE", "md5"},
                   {"SNMP_Agent_VER3_PRIVACY_MODE", "aes"}})
        << 0x5AC << hx("74020000"); // 0x004 | 0x010 | 0x020 | 0x040 | 0x200
    // With VERSION3 "0" the level and mode are ignored and the whole field is zero.
    QTest::newRow("v3 off ignores level")
        << parGen({{"SNMP_Agent_VERSION3", "0"},
                   {"SNMP_Agent_VER3_SECURITY_LEVEL", "Authority Privacy"},
                   {"SNMP_Agent_VER3_AUTHORITY_MODE", "SHA"}})
        << 0x5AC << hx("00000000");

    // Version 3 texts appear only with their bits.
    QTest::newRow("v3 off, user not stored")
        << parGen({{"SNMP_Agent_VERSION3", "0"}, {"SNMP_Agent_VER3_USER", "bob"}}) << 0x5B0
        << zeros(20);
    // Any VERSION3 other than "1", here "x", also keeps the version-3 texts out of the image.
    QTest::newRow("v3 off, pass phrase not stored")
        << parGen({{"SNMP_Agent_VERSION3", "x"},
                   {"SNMP_Agent_VER3_SECURITY_LEVEL", "Authority Privacy"},
                   {"SNMP_Agent_VER3_AUTHORITY", "pw"}})
        << 0x5C4 << zeros(16);
    // Without an authority level the user is stored in its 20-byte field at 0x5B0, but the pass
    // phrase at 0x5C4 stays zero.
    QTest::newRow("v3 no authority, user stored")
        << parGen({{"SNMP_Agent_VERSION3", "1"}, {"SNMP_Agent_VER3_USER", "bob"},
                   {"SNMP_Agent_VER3_AUTHORITY", "pw"}})
        << 0x5B0 << pad("bob", 20) + zeros(16);
    // Authority without privacy stores the pass phrase at 0x5C4 and leaves the 16-byte privacy
    // field at 0x5D4 zero.
    QTest::newRow("v3 authority only, privacy not stored")
        << parGen({{"SNMP_Agent_VERSION3", "1"},
                   {"SNMP_Agent_VER3_SECURITY_LEVEL", "Authority NoPrivacy"},
                   {"SNMP_Agent_VER3_AUTHORITY", "pw"}, {"SNMP_Agent_VER3_PRIVACY", "secret"}})
        << 0x5C4 << pad("pw", 16) + zeros(16);
    QTest::newRow("v3 privacy stored")
        << parGen({{"SNMP_Agent_VERSION3", "1"},
                   {"SNMP_Agent_VER3_SECURITY_LEVEL", "Authority Privacy"},
                   {"SNMP_Agent_VER3_PRIVACY", "secret"}})
        << 0x5D4 << pad("secret", 16);
    // The 25-character user keeps its first 20 characters. The byte after it, the start of the
    // empty pass-phrase field, is zero.
    QTest::newRow("v3 user cut to its field")
        << parGen({{"SNMP_Agent_VERSION3", "1"},
                   {"SNMP_Agent_VER3_USER", "abcdefghijklmnopqrstuvwxy"}})
        << 0x5B0 << QByteArray("abcdefghijklmnopqrst") + zeros(1);

    // Text fields.
    QTest::newRow("device name of 40 characters")
        << parGen({{"Eth_Conn_Device_Name", "0123456789012345678901234567890123456789"}}) << 0x514
        << QByteArray("0123456789012345678901234567890") + zeros(1);
    // A 16-character station name fills its field and the byte after it is zero; the next row
    // shows 20 characters cut to the same 16. The device name above keeps 31 of its 40 characters,
    // followed by a zero.
    QTest::newRow("station name of 16 characters")
        << parGen({{"SNMP_Agent_Name_of_Station", "abcdefghijklmnop"}}) << 0x050
        << QByteArray("abcdefghijklmnop") + zeros(1);
    QTest::newRow("station name of 20 characters is cut")
        << parGen({{"SNMP_Agent_Name_of_Station", "abcdefghijklmnopqrst"}}) << 0x050
        << QByteArray("abcdefghijklmnop") + zeros(1);
    QTest::newRow("station name empty element")
        << parGen({{"SNMP_Agent_Name_of_Station", ""}}) << 0x050 << zeros(16);
    // The contact field is 16 bytes at 0x740 and the location follows at 0x750 with nothing
    // between, so the contact loses its last four characters and "loc" starts right after P.
    QTest::newRow("contact of 20 characters stops at location")
        << parGen({{"SNMP_Agent_Contact", "ABCDEFGHIJKLMNOPQRST"}, {"SNMP_Agent_Location", "loc"}})
        << 0x740 << QByteArray("ABCDEFGHIJKLMNOPloc") + zeros(13);
    // Each character keeps only its low byte: U+0141 becomes 0x41 and U+017A becomes 0x7A, while
    // U+00D3 and d are unchanged.
    QTest::newRow("characters keep their low 8 bits")
        << parGenUtf8("SNMP_Agent_Name_of_Station", QStringLiteral(u"\u0141\u00D3d\u017A"))
        << 0x050 << pad(hx("41d3647a"), 16);
}

void TestImage::parGenFields()
{
    QFETCH(QByteArray, doc);
    QFETCH(int, offset);
    QFETCH(QByteArray, expected);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Only ParGen.xml is written; both protocol documents are absent.
    const BankImages images = compileConfig(tmp.path(), Config{doc, {}, {}});
    QCOMPARE(images.bank1.size(), 2048);
    // The size check comes first, so a short image fails plainly instead of through a truncated
    // mid().
    QCOMPARE(images.bank1.mid(offset, expected.size()).toHex(' '), expected.toHex(' '));
}

void TestImage::s7Entry_data()
{
    QTest::addColumn<bool>("writeList");
    QTest::addColumn<QByteArray>("attrs");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("expected");

    // The expected 28 bytes, field by field: address 0x00, PollTime 500 at 0x04, PLC_Add 100 at
    // 0x08, DB_Number 5 at 0x0A, port 102 at 0x0C, Position 7 at 0x0E, Bit at 0x12, then codes 1E,
    // 04 and 0A for type, data type and identifier, flags 04 at 0x17, PLC_Bit 3, area 81, and
    // rack/slot 22 at 0x1A.
    QTest::newRow("full read row")
        << false
        << QByteArray("PLC_Address=\"192.168.0.10\" PLC_Port=\"102\" PLC_Type=\"S71200\" "
                      "Rack=\"1\" Slot=\"2\" Data_Type=\"Word\" Data_Identifier=\"DB\" "
                      "DB_Number=\"5\" PLC_Area=\"Inputs (I)\" PLC_Add=\"100\" PLC_Bit=\"3\" "
                      "PollTime=\"500\" Position=\"7\" Bit=\"1\" Swap=\"Y\" SwapWord=\"N\" "
                      "Mnemonic=\"m\"")
        << 0
        << hx("0a00a8c0" "f4010000" "6400" "0500" "6600" "0700" "0000"
              "01" "1e" "04" "0a" "00" "04" "03" "81" "22" "00");
    // With only Enable, PollTime defaults to 1000 (e8 03), and the data type, identifier and area
    // take the fallback codes 01, 08 and 80 that codeTables lists for unknown texts.
    QTest::newRow("read row with defaults")
        << false << QByteArray() << 0
        << hx("00000000" "e8030000" "0000" "0000" "0000" "0000" "0000"
              "00" "00" "01" "08" "00" "00" "00" "80" "00" "00");
    // A write row carries 0x20 at 0x17 even with every option N. All four Y add 0x1D, and a
    // lower-case y counts as N.
    QTest::newRow("write row, all N")
        << true << QByteArray("OnChange=\"N\" OnCMD=\"N\" Swap=\"N\" SwapWord=\"N\"")
        << 0x17 << hx("20");
    QTest::newRow("write row, all Y")
        << true << QByteArray("OnChange=\"Y\" OnCMD=\"Y\" Swap=\"Y\" SwapWord=\"Y\"")
        << 0x17 << hx("3d");
    QTest::newRow("write row, lower-case y")
        << true << QByteArray("OnChange=\"y\" OnCMD=\"y\" Swap=\"y\" SwapWord=\"y\"")
        << 0x17 << hx("20");
    // On a read row OnChange and OnCMD are ignored; the 08 that remains comes from SwapWord alone.
    QTest::newRow("read row ignores write triggers")
        << false << QByteArray("OnChange=\"Y\" OnCMD=\"Y\" SwapWord=\"Y\"") << 0x17
        << hx("08");
    // Unlike the SNMP IP address, an S7 PLC address with one bad octet or a leading blank becomes
    // all zeros.
    QTest::newRow("PLC address 300")
        << false << QByteArray("PLC_Address=\"192.168.0.300\"") << 0x00 << hx("00000000");
    QTest::newRow("PLC address with a blank")
        << false << QByteArray("PLC_Address=\" 192.168.0.10\"") << 0x00
        << hx("00000000");
    // Bit is one byte here: 258 keeps 02 and leaves PLC_Type beside it alone.
    QTest::newRow("Bit keeps 8 bits")
        << false << QByteArray("Bit=\"258\" PLC_Type=\"S7300\"") << 0x12
        << hx("020a");
    // 513 & 0xFF = 1, and the area code 0x82 in the next byte is left as it is.
    QTest::newRow("PLC_Bit keeps 8 bits")
        << false << QByteArray("PLC_Bit=\"513\" PLC_Area=\"Output (Q)\"") << 0x18 << hx("0182");
    // A non-numeric PollTime takes the 1000 default, while -1 is stored as its 32-bit pattern ff
    // ff ff ff.
    QTest::newRow("PollTime not a number")
        << false << QByteArray("PollTime=\"1s\"") << 0x04 << hx("e8030000");
    QTest::newRow("PollTime -1") << false << QByteArray("PollTime=\"-1\"") << 0x04
                                 << hx("ffffffff");
    // 70000 - 65536 = 4464 = 0x1170, stored little-endian as 70 11.
    QTest::newRow("PLC port 70000")
        << false << QByteArray("PLC_Port=\"70000\"") << 0x0C << hx("7011");
    QTest::newRow("PLC type Logo") << false << QByteArray("PLC_Type=\"Logo0BA8\"") << 0x13
                                   << hx("01");
    QTest::newRow("PLC type S7300") << false << QByteArray("PLC_Type=\"S7300\"") << 0x13
                                    << hx("0a");
    QTest::newRow("PLC type S7400") << false << QByteArray("PLC_Type=\"S7400\"") << 0x13
                                    << hx("14");
    QTest::newRow("PLC type S71500") << false << QByteArray("PLC_Type=\"S71500\"")
                                     << 0x13 << hx("28");
    // Texts match case-sensitively: "s7300" falls back to 0, and the lower-case data type,
    // identifier and area rows fall back to 01, 08 and 80.
    QTest::newRow("PLC type lower case") << false << QByteArray("PLC_Type=\"s7300\"")
                                         << 0x13 << hx("00");
    QTest::newRow("data type Real") << false << QByteArray("Data_Type=\"Real\"") << 0x14
                                    << hx("08");
    QTest::newRow("data type DInt") << false << QByteArray("Data_Type=\"DInt\"") << 0x14
                                    << hx("07");
    QTest::newRow("data type Byte") << false << QByteArray("Data_Type=\"Byte\"") << 0x14
                                    << hx("02");
    QTest::newRow("data type Char") << false << QByteArray("Data_Type=\"Char\"") << 0x14
                                    << hx("03");
    QTest::newRow("data type Int") << false << QByteArray("Data_Type=\"Int\"") << 0x14
                                   << hx("05");
    QTest::newRow("data type DWord") << false << QByteArray("Data_Type=\"DWord\"") << 0x14
                                     << hx("06");
    QTest::newRow("data type lower case") << false << QByteArray("Data_Type=\"dword\"")
                                          << 0x14 << hx("01");
    QTest::newRow("identifier SFB") << false << QByteArray("Data_Identifier=\"SFB\"")
                                    << 0x15 << hx("0f");
    QTest::newRow("identifier SDB") << false << QByteArray("Data_Identifier=\"SDB\"")
                                    << 0x15 << hx("0b");
    QTest::newRow("identifier FC") << false << QByteArray("Data_Identifier=\"FC\"")
                                   << 0x15 << hx("0c");
    QTest::newRow("identifier SFC") << false << QByteArray("Data_Identifier=\"SFC\"")
                                    << 0x15 << hx("0d");
    QTest::newRow("identifier FB") << false << QByteArray("Data_Identifier=\"FB\"")
                                   << 0x15 << hx("0e");
    QTest::newRow("identifier lower case")
        << false << QByteArray("Data_Identifier=\"db\"") << 0x15 << hx("08");
    QTest::newRow("area flags")
        << false << QByteArray("PLC_Area=\"Flags (M) (Merker)\"") << 0x19 << hx("83");
    QTest::newRow("area output") << false << QByteArray("PLC_Area=\"Output (Q)\"")
                                 << 0x19 << hx("82");
    QTest::newRow("area lower case") << false << QByteArray("PLC_Area=\"inputs (i)\"")
                                     << 0x19 << hx("80");
}

void TestImage::s7Entry()
{
    QFETCH(bool, writeList);
    QFETCH(QByteArray, attrs);
    QFETCH(int, offset);
    QFETCH(QByteArray, expected);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Enable="Y" comes first, so the row takes an entry whatever the other attributes are.
    const QByteArray row = "<row Enable=\"Y\" " + attrs + "/>";
    const BankImages images = compileConfig(
        tmp.path(), Config{{}, writeList ? s7Doc({}, row) : s7Doc(row, {}), {}});
    QCOMPARE(images.bank2.size(), 53248);
    // The one enabled row gives an S7 entry count of 1.
    QCOMPARE(images.bank1.mid(0x658, 4), hx("01000000"));
    // S7 entries start at 0x6000 in bank2.
    QCOMPARE(images.bank2.mid(0x6000 + offset, expected.size()).toHex(' '), expected.toHex(' '));
}

void TestImage::rackSlot_data()
{
    QTest::addColumn<QByteArray>("attrs");
    QTest::addColumn<int>("expected");

    // Each expected value is (Rack * 32 + Slot) & 0xFF: 1*32+2 = 34, 3*32+31 = 127, 7*32+40 = 264
    // gives 8, 8*32+1 = 257 gives 1; a non-numeric rack counts as 0.
    QTest::newRow("rack 1 slot 2") << QByteArray("Rack=\"1\" Slot=\"2\"") << 34;
    QTest::newRow("rack 0 slot 31") << QByteArray("Rack=\"0\" Slot=\"31\"") << 31;
    QTest::newRow("rack 3 slot 31") << QByteArray("Rack=\"3\" Slot=\"31\"") << 127;
    QTest::newRow("rack 7 slot 40, low 8 bits") << QByteArray("Rack=\"7\" Slot=\"40\"") << 8;
    QTest::newRow("rack 8 slot 1, low 8 bits") << QByteArray("Rack=\"8\" Slot=\"1\"") << 1;
    QTest::newRow("rack not a number") << QByteArray("Rack=\"x\" Slot=\"5\"") << 5;
    QTest::newRow("both missing") << QByteArray() << 0;
}

void TestImage::codeTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    // Within this function, this lambda hides the file-scope rows() helper. Each pair becomes a
    // data row named after its table and text.
    const auto rows = [](const char *table, std::initializer_list<std::pair<const char *, int>> l) {
        for (const auto &[text, code] : l)
            QTest::addRow("%s %s", table, text) << QString::fromLatin1(table)
                                                << QString::fromLatin1(text) << code;
    };
    // Every text of each list, then texts the list does not hold: another
    // text, the same text in other letter case, and an empty cell. Several
    // real texts share their code with the fallback, so only a row per text
    // shows a wrong code.
    rows("plc", {{"Logo0BA8", 1}, {"S7200", 0}, {"S7300", 10}, {"S7400", 20}, {"S71200", 30},
                 {"S71500", 40}, {"S7-300", 0}, {"s7300", 0}, {"", 0}});
    rows("data", {{"Bit", 1}, {"Byte", 2}, {"Char", 3}, {"Word", 4}, {"Int", 5}, {"DWord", 6},
                  {"DInt", 7}, {"Real", 8}, {"Float", 1}, {"real", 1}, {"", 1}});
    rows("identifier", {{"OB", 8}, {"DB", 10}, {"SDB", 11}, {"FC", 12}, {"SFC", 13}, {"FB", 14},
                        {"SFB", 15}, {"XB", 8}, {"db", 8}, {"", 8}});
    rows("area", {{"Direct peripheral access (P)", 0x80}, {"Inputs (I)", 0x81},
                  {"Output (Q)", 0x82}, {"Flags (M) (Merker)", 0x83}, {"Timers (T)", 0x80},
                  {"inputs (i)", 0x80}, {"", 0x80}});
}

// The code a row's text compiles to in the S7 access table.
void TestImage::codeTables()
{
    QFETCH(QString, table);
    QFETCH(QString, text);
    QFETCH(int, code);
    quint8 got = 0xFF;
    // Any table name other than the first three falls through to the area table.
    if (table == QLatin1String("plc"))
        got = accessValueCode(ItemSet::PlcType, text);
    else if (table == QLatin1String("data"))
        got = accessValueCode(ItemSet::DataType, text);
    else if (table == QLatin1String("identifier"))
        got = accessValueCode(ItemSet::DataIdentifier, text);
    else
        got = accessValueCode(ItemSet::PlcArea, text);
    QCOMPARE(int(got), code);
}

void TestImage::rackSlot()
{
    QFETCH(QByteArray, attrs);
    QFETCH(int, expected);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const BankImages images =
        compileConfig(tmp.path(), Config{{}, s7Doc("<row Enable=\"Y\" " + attrs + "/>", {}), {}});
    // The rack/slot byte sits at 0x1A of the first S7 entry.
    QCOMPARE(int(quint8(images.bank2.at(0x6000 + 0x1A))), expected);
}

void TestImage::s7EntryOrder()
{
    // Five enabled read rows among disabled ones ("N", "y", no Enable), then
    // write rows: the third enabled write row lands in entry 7.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString s7 = kData + "/s7_order.xml";
    ImageCompiler compiler;
    // Empty paths for ParGen and SNMP, so only the S7 document is compiled.
    const BankImages images = compiler.CompileImages(QString(), s7, QString());

    // Five read plus three write entries give a count of 8.
    QCOMPARE(images.bank1.mid(0x658, 4), hx("08000000"));
    // Read entries come first in document order, then write entries, 28 bytes apart.
    const int ports[] = {1000, 1001, 1002, 1003, 1004, 2000, 2001, 2002};
    // Read entries of this fixture have flag byte 0; write entries carry 0x20 plus their own
    // options.
    const quint8 flags[] = {0, 0, 0, 0, 0, 0x21, 0x30, 0x20};
    for (int i = 0; i < 8; ++i) {
        const int at = 0x6000 + i * 28;
        QByteArray port(2, '\0');
        putLe(port, 0, ports[i], 2);
        QCOMPARE(images.bank2.mid(at + 0x0C, 2).toHex(), port.toHex());
        QCOMPARE(quint8(images.bank2.at(at + 0x17)), flags[i]);
    }
    // 0x07d2 = 2002, the port of the third enabled write row, compared as raw bytes.
    QCOMPARE(images.bank2.mid(0x6000 + 7 * 28 + 0x0C, 2), hx("d207"));
    // Everything after the eighth entry, up to the end of bank2 at 0xD000, stays zero.
    QCOMPARE(images.bank2.mid(0x6000 + 8 * 28), zeros(0xD000 - 0x6000 - 8 * 28));
}

void TestImage::snmpEntry_data()
{
    QTest::addColumn<bool>("writeList");
    QTest::addColumn<QByteArray>("attrs");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("expected");

    // Expected layout: Position 10 at 0x00, Bit 3 at 0x02, NumBits 16 at 0x04, conversion at 0x06
    // (" float / 100 ", trimmed and in any case, gives 05), flags at 0x07, Time 5000 at 0x08,
    // community and description at 0x0C and 0x1C, and the IP at 0x2C.
    QTest::newRow("full read row")
        << false
        << QByteArray("Community_Name=\"public\" Type=\"Int\" On_Change=\"y\" "
                      "On_Command=\"N\" On_Timer=\"Y\" Time=\"5000\" Position=\"10\" Bit=\"3\" "
                      "NumBits=\"16\" Description=\"temp1\" IP_Address=\"192.168.0.10\" "
                      "Conversion=\" float / 100 \" Mnemonic=\"m\"")
        << 0
        << hx("0a00" "0300" "1000" "05" "0d" "88130000") + pad("public", 16) + pad("temp1", 16)
            + hx("0a00a8c0");
    // On a write row the trap flags, Time and IP are zero, while Position, NumBits (4 * 8 = 32 for
    // String), conversion and both texts are kept.
    QTest::newRow("write row ignores trap attributes")
        << true
        << QByteArray("Community_Name=\"private\" Type=\"String\" On_Change=\"Y\" "
                      "On_Command=\"Y\" On_Timer=\"Y\" Time=\"5000\" Position=\"2\" Bit=\"0\" "
                      "NumBits=\"4\" Description=\"name\" IP_Address=\"10.0.0.1\" "
                      "Conversion=\"Float\"")
        << 0
        << hx("0200" "0000" "2000" "01" "00" "00000000") + pad("private", 16) + pad("name", 16)
            + hx("00000000");
    QTest::newRow("read row, only Enable") << false << QByteArray() << 0 << zeros(48);
    QTest::newRow("IP address 300 keeps the valid octets")
        << false << QByteArray("IP_Address=\"192.168.0.300\"") << 0x2C
        << hx("0000a8c0");
    QTest::newRow("IP address with three parts")
        << false << QByteArray("IP_Address=\"1.2.3\"") << 0x2C << hx("03000201");
    QTest::newRow("IP address with five parts keeps the first three")
        << false << QByteArray("IP_Address=\"1.2.3.4.5\"") << 0x2C << hx("00030201");
    // " 10" is not a number, so the first octet is 0 while 0, 0 and 1 remain.
    QTest::newRow("IP address parts are not trimmed")
        << false << QByteArray("IP_Address=\" 10.0.0.1\"") << 0x2C << hx("01000000");
    QTest::newRow("IP address empty") << false << QByteArray("IP_Address=\"\"") << 0x2C
                                      << hx("00000000");
    // Bit is two bytes wide here: 258 = 0x0102 is stored as 02 01, unlike the one-byte S7 Bit.
    QTest::newRow("Bit keeps 16 bits") << false << QByteArray("Bit=\"258\"") << 0x02
                                       << hx("0201");
    // A non-numeric Time gives 0, not a default.
    QTest::newRow("Time not a number") << false << QByteArray("Time=\"1s\"") << 0x08
                                       << hx("00000000");
    // Type Int sets 0x08 in the flag byte even on a write row, where On_Timer is dropped.
    QTest::newRow("write row of type Int") << true << QByteArray("Type=\"Int\" On_Timer=\"Y\"")
                                           << 0x07 << hx("08");
    QTest::newRow("Type int lower case") << false << QByteArray("Type=\"int\"") << 0x07
                                         << hx("08");
    // A trailing blank makes the type unknown, while lower-case "int" still matches.
    QTest::newRow("Type Int with blank") << false << QByteArray("Type=\"Int \"") << 0x07
                                         << hx("00");
    // The 20-character community keeps 16 characters, and the description "d" follows directly at
    // 0x1C.
    QTest::newRow("community cut to its field")
        << false << QByteArray("Community_Name=\"abcdefghijklmnopqrst\" Description=\"d\"")
        << 0x0C << QByteArray("abcdefghijklmnopd");
    QTest::newRow("conversion Float") << false << QByteArray("Conversion=\"Float\"")
                                      << 0x06 << hx("01");
    // Conversion codes: Float 1, Float * 10 2, FLOAT * 100 3, Float / 10 4. The text may differ in
    // case and outer blanks but needs its inner blanks; "None" or anything else gives 0.
    QTest::newRow("conversion Float * 10")
        << true << QByteArray("Conversion=\"Float * 10\"") << 0x06 << hx("02");
    QTest::newRow("conversion FLOAT * 100")
        << false << QByteArray("Conversion=\"FLOAT * 100\"") << 0x06 << hx("03");
    QTest::newRow("conversion Float / 10")
        << false << QByteArray("Conversion=\"Float / 10\"") << 0x06 << hx("04");
    QTest::newRow("conversion without inner blanks")
        << false << QByteArray("Conversion=\"Float*10\"") << 0x06 << hx("00");
    QTest::newRow("conversion None") << false << QByteArray("Conversion=\"None\"") << 0x06
                                     << hx("00");
}

void TestImage::snmpEntry()
{
    QFETCH(bool, writeList);
    QFETCH(QByteArray, attrs);
    QFETCH(int, offset);
    QFETCH(QByteArray, expected);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QByteArray row = "<row Enable=\"Y\" " + attrs + "/>";
    const BankImages images = compileConfig(
        tmp.path(), Config{{}, {}, writeList ? snmpDoc({}, row) : snmpDoc(row, {})});
    // bank1 holds the read count, then the write count, each four bytes little-endian from 0x59C.
    const QByteArray counts = writeList ? hx("0000000001000000") : hx("0100000000000000");
    QCOMPARE(images.bank1.mid(0x59C, 8), counts);
    // SNMP read entries start at 0 in bank2, write entries at 0x3000.
    const int table = writeList ? 0x3000 : 0x0000;
    QCOMPARE(images.bank2.mid(table + offset, expected.size()).toHex(' '), expected.toHex(' '));
}

void TestImage::numBits_data()
{
    QTest::addColumn<QByteArray>("attrs");
    QTest::addColumn<int>("expected");

    // Int stores NumBits as given and other types store it times 8. A non-numeric or empty value
    // counts as 1 and a missing one as 0, so String "abc" gives 8 and Int "abc" gives 1; a missing
    // type acts as non-Int, 2 * 8 = 16.
    QTest::newRow("String 16 bytes") << QByteArray("Type=\"String\" NumBits=\"16\"") << 128;
    QTest::newRow("Int 16 bits") << QByteArray("Type=\"Int\" NumBits=\"16\"") << 16;
    QTest::newRow("int lower case") << QByteArray("Type=\"int\" NumBits=\"16\"") << 16;
    QTest::newRow("String not a number") << QByteArray("Type=\"String\" NumBits=\"abc\"") << 8;
    QTest::newRow("Int not a number") << QByteArray("Type=\"Int\" NumBits=\"abc\"") << 1;
    QTest::newRow("String empty") << QByteArray("Type=\"String\" NumBits=\"\"") << 8;
    QTest::newRow("String missing") << QByteArray("Type=\"String\"") << 0;
    QTest::newRow("Int missing") << QByteArray("Type=\"Int\"") << 0;
    QTest::newRow("type missing") << QByteArray("NumBits=\"2\"") << 16;
    // 9000 x 8 = 72000, stored in 16 bits: 72000 - 65536.
    QTest::newRow("String 9000 keeps 16 bits") << QByteArray("Type=\"String\" NumBits=\"9000\"")
                                               << 6464;
}

void TestImage::numBits()
{
    QFETCH(QByteArray, attrs);
    QFETCH(int, expected);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The row is in the write list, so its NumBits is at 0x3000 + 4.
    const BankImages images = compileConfig(
        tmp.path(), Config{{}, {}, snmpDoc({}, "<row Enable=\"Y\" " + attrs + "/>")});
    QByteArray le(2, '\0');
    putLe(le, 0, quint32(expected), 2);
    QCOMPARE(images.bank2.mid(0x3000 + 0x04, 2).toHex(), le.toHex());
}

void TestImage::snmpEnable_data()
{
    QTest::addColumn<QByteArray>("enable");
    QTest::addColumn<QByteArray>("count");

    // SNMP Enable accepts "Y" and "y" but not " Y"; the S7 order fixture counts "y" as disabled.
    QTest::newRow("Y") << QByteArray("Enable=\"Y\"") << hx("01000000");
    QTest::newRow("y") << QByteArray("Enable=\"y\"") << hx("01000000");
    QTest::newRow("N") << QByteArray("Enable=\"N\"") << hx("00000000");
    QTest::newRow("empty") << QByteArray("Enable=\"\"") << hx("00000000");
    QTest::newRow("blank before Y") << QByteArray("Enable=\" Y\"") << hx("00000000");
    QTest::newRow("missing") << QByteArray() << hx("00000000");
}

void TestImage::snmpEnable()
{
    QFETCH(QByteArray, enable);
    QFETCH(QByteArray, count);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The same row goes into both lists, so one Enable value drives both counts.
    const QByteArray row = "<row " + enable + " Community_Name=\"c\"/>";
    const BankImages images = compileConfig(tmp.path(), Config{{}, {}, snmpDoc(row, row)});
    QCOMPARE(images.bank1.mid(0x59C, 4), count);
    QCOMPARE(images.bank1.mid(0x5A0, 4), count);
}

void TestImage::addressByteOrders()
{
    // The same address: dotted order in the parameter image, a number with
    // the first octet most significant (little-endian) in the access image.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The ParGen address is given as four octet keys, and both protocol addresses as dotted text.
    const Config config{
        parGen({{"S7_Protocol_IP1", "192"}, {"S7_Protocol_IP2", "168"}, {"S7_Protocol_IP3", "0"},
                {"S7_Protocol_IP4", "10"}}),
        s7Doc("<row Enable=\"Y\" PLC_Address=\"192.168.0.10\"/>", {}),
        snmpDoc("<row Enable=\"Y\" IP_Address=\"192.168.0.10\"/>", {})};
    const BankImages images = compileConfig(tmp.path(), config);
    QCOMPARE(images.bank1.mid(0x184, 4), hx("c0a8000a"));
    QCOMPARE(images.bank2.mid(0x6000, 4), hx("0a00a8c0"));
    QCOMPARE(images.bank2.mid(0x002C, 4), hx("0a00a8c0"));
}

void TestImage::checksumOfKnownRecord()
{
    ParameterBlock block;
    // Filling all 2048 bytes with 0xFF, checksum field included, shows storeChecksum sums only the
    // first 0x7FC bytes and overwrites the last four.
    std::fill(block.data(), block.data() + ParameterBlock::Size, quint8(0xFF));
    block.storeChecksum();
    // 2044 x 255 = 521220 = 0x0007F404.
    QCOMPARE(block.toByteArray().mid(0x7FC, 4), hx("04f40700"));
    QCOMPARE(block.toByteArray().left(0x7FC), QByteArray(0x7FC, '\xFF'));
}

void TestImage::compilationIsRepeatable()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir full(kData + "/full");
    const QString pg = full.filePath("ParGen.xml");
    const QString s7 = full.filePath("S7_Protocol.xml");
    const QString snmp = full.filePath("SNMP_Trap.xml");

    ImageCompiler compiler;
    const BankImages first = compiler.CompileImages(pg, s7, snmp);
    // One compiler run twice on the same documents must give identical images.
    const BankImages second = compiler.CompileImages(pg, s7, snmp);
    QCOMPARE(first.bank1, second.bank1);
    QCOMPARE(first.bank2, second.bank2);
    QCOMPARE(first.bank1.mid(0x658, 4), hx("02000000"));

    // A second configuration after the first gives exactly its own images.
    const QString otherParGen = QDir(tmp.path()).filePath("ParGen.xml");
    QVERIFY(writeFile(otherParGen, parGen({{"SNMP_Agent_VERSION1", "1"}})));
    // A second configuration on a used compiler must match a new compiler's result, with none of
    // the earlier S7 entries left in bank2.
    const BankImages after = compiler.CompileImages(otherParGen, QString(), QString());
    ImageCompiler fresh;
    const BankImages alone = fresh.CompileImages(otherParGen, QString(), QString());
    QCOMPARE(after.bank1, alone.bank1);
    QCOMPARE(after.bank2, alone.bank2);
    QCOMPARE(after.bank2, zeros(53248));

    // Without any document: the initial record again.
    const BankImages none = compiler.CompileImages(QString(), QString(), QString());
    // Only the bytes before the checksum are compared, since initialBank1 leaves it zero.
    QCOMPARE(none.bank1.left(0x7FC), initialBank1(0, 0, 0).left(0x7FC));
}

void TestImage::tableLimits_data()
{
    QTest::addColumn<int>("s7Read");
    QTest::addColumn<int>("s7Write");
    QTest::addColumn<int>("snmpRead");
    QTest::addColumn<int>("snmpWrite");
    QTest::addColumn<QString>("error"); // empty: compiles

    // The 1024 S7 entries are shared by both lists: 0x6000 to 0xD000 holds 0x7000 / 28 = 1024
    // entries, so 512 + 512 fits and 600 + 425 = 1025 fails. Each SNMP list is limited to 256 on
    // its own.
    QTest::newRow("S7 512 + 512") << 512 << 512 << 0 << 0 << QString();
    QTest::newRow("S7 600 + 425") << 600 << 425 << 0 << 0 << QStringLiteral("1024");
    QTest::newRow("S7 1025 read rows") << 1025 << 0 << 0 << 0 << QStringLiteral("1024");
    QTest::newRow("SNMP 256 + 256") << 0 << 0 << 256 << 256 << QString();
    QTest::newRow("SNMP read 257") << 0 << 0 << 257 << 0 << QStringLiteral("256");
    QTest::newRow("SNMP write 257") << 0 << 0 << 0 << 257 << QStringLiteral("256");
}

void TestImage::tableLimits()
{
    QFETCH(int, s7Read);
    QFETCH(int, s7Write);
    QFETCH(int, snmpRead);
    QFETCH(int, snmpWrite);
    QFETCH(QString, error);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Disabled rows never take an entry, so they do not count.
    const QByteArray off = rows(5, "Enable=\"N\" PLC_Address=\"10.0.0.9\"");
    const Paths p = writeConfig(
        tmp.path(),
        Config{{},
               s7Doc(off + rows(s7Read, "Enable=\"Y\" PLC_Address=\"10.0.0.1\""),
                     rows(s7Write, "Enable=\"Y\" PLC_Address=\"10.0.0.2\"") + off),
               snmpDoc(rows(snmpRead, "Enable=\"Y\" Community_Name=\"r\""),
                       off + rows(snmpWrite, "Enable=\"Y\" Community_Name=\"w\""))});

    ImageCompiler compiler;
    QString message;
    try {
        const BankImages images = compiler.CompileImages(p.parGen, p.s7, p.snmp);
        const int s7Count = s7Read + s7Write;
        // Only the first eight bytes are compared.
        QByteArray counts(12, '\0');
        putLe(counts, 0, snmpRead, 4);
        putLe(counts, 4, snmpWrite, 4);
        QCOMPARE(images.bank1.mid(0x59C, 8), counts.left(8));
        QByteArray s7Le(4, '\0');
        putLe(s7Le, 0, s7Count, 4);
        QCOMPARE(images.bank1.mid(0x658, 4), s7Le);
        if (s7Count > 0) // the last used entry is the last row of the write list
            QCOMPARE(images.bank2.mid(0x6000 + (s7Count - 1) * 28, 4), hx("0200000a"));
    } catch (const BrevantError &e) {
        message = e.text();
    }
    if (error.isEmpty()) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        return;
    }
    QVERIFY2(message.contains(error), qPrintable(message));
    // After a failed compilation the compiler holds empty images, not the partial result.
    QVERIFY(compiler.images().bank1.isEmpty());
    QVERIFY(compiler.images().bank2.isEmpty());

    // Nothing of the failed compilation can be written.
    const QString bin = QDir(tmp.path()).filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(writeFile(bin + "/bank1.bin", "OLD1"));
    QVERIFY(!errorOf([&] { compiler.WriteImages(tmp.path()); }).isEmpty());
    QCOMPARE(readFile(bin + "/bank1.bin"), QByteArray("OLD1"));
    QVERIFY(!QFile::exists(bin + "/bank2.bin"));
}

void TestImage::unreadableDocuments_data()
{
    QTest::addColumn<QString>("which"); // ParGen, S7 or SNMP
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("mentions");

    QTest::newRow("ParGen not well-formed")
        << "ParGen" << "pargen_malformed.xml" << QStringList{"ParGen.xml", "line 1", "column"};
    QTest::newRow("S7 without write section")
        << "S7" << "s7_no_write_section.xml" << QStringList{"S7_Protocol.xml", "S7_Protocol_Write"};
    QTest::newRow("SNMP without read section")
        << "SNMP" << "snmp_no_read_section.xml" << QStringList{"SNMP_Trap.xml", "SNMP_Trap_Read"};
}

void TestImage::unreadableDocuments()
{
    QFETCH(QString, which);
    QFETCH(QString, fixture);
    QFETCH(QStringList, mentions);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QByteArray content = readFile(kData + "/" + fixture);
    // A missing fixture would read as empty and writeConfig would skip it, so the check stops the
    // row from passing for the wrong reason.
    QVERIFY(!content.isEmpty());
    Config config;
    (which == "ParGen" ? config.parGen : which == "S7" ? config.s7 : config.snmp) = content;
    const QString message = errorOf([&] { compileConfig(tmp.path(), config); });
    for (const QString &m : mentions)
        QVERIFY2(message.contains(m), qPrintable(message));
}

void TestImage::writeImages()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    ImageCompiler compiler;
    const BankImages images = compiler.CompileImages(QString(), QString(), QString());
    compiler.WriteImages(tmp.path()); // creates bin/
    const QString bin = QDir(tmp.path()).filePath("bin");
    QCOMPARE(readFile(bin + "/bank1.bin"), images.bank1);
    QCOMPARE(readFile(bin + "/bank2.bin"), images.bank2);

    // Replacing earlier files.
    QVERIFY(writeFile(bin + "/bank1.bin", "OLD"));
    compiler.WriteImages(tmp.path());
    // 2048 bytes where the three-byte "OLD" was shows the file now holds the new bank1 image.
    QCOMPARE(readFile(bin + "/bank1.bin").size(), 2048);
}

void TestImage::writeFailureKeepsEarlierFiles_data()
{
    QTest::addColumn<QString>("blocker"); // path made a folder or a file
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<QString>("named");

    QTest::newRow("bank2.bin is a folder") << "bin/bank2.bin" << true << "bank2.bin";
    QTest::newRow("bank1.bin is a folder") << "bin/bank1.bin" << true << "bank1.bin";
    QTest::newRow("bin is a file") << "bin" << false << "bin";
}

void TestImage::writeFailureKeepsEarlierFiles()
{
    QFETCH(QString, blocker);
    QFETCH(bool, asFolder);
    QFETCH(QString, named);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir dir(tmp.path());
    // In the two file cases both files get old contents first; the blocked one is then removed so
    // a folder can take its name.
    if (blocker != "bin") {
        QVERIFY(dir.mkpath("bin"));
        QVERIFY(writeFile(dir.filePath("bin/bank1.bin"), "OLD1"));
        QVERIFY(writeFile(dir.filePath("bin/bank2.bin"), "OLD2"));
        QVERIFY(QFile::remove(dir.filePath(blocker)));
    }
    // A folder where a bank file belongs, or a plain file where the bin folder belongs.
    if (asFolder)
        QVERIFY(dir.mkpath(blocker));
    else
        QVERIFY(writeFile(dir.filePath(blocker), "not a folder"));

    ImageCompiler compiler;
    // The result is not kept; WriteImages writes what the compiler holds from this call.
    compiler.CompileImages(QString(), QString(), QString());
    const QString message = errorOf([&] { compiler.WriteImages(tmp.path()); });
    // The error must name the path that blocked the write.
    QVERIFY2(message.contains(named), qPrintable(message));

    // bank1.bin keeps its old contents even though only bank2.bin was blocked, and likewise
    // bank2.bin in the next case.
    if (blocker == "bin/bank2.bin")
        QCOMPARE(readFile(dir.filePath("bin/bank1.bin")), QByteArray("OLD1"));
    if (blocker == "bin/bank1.bin")
        QCOMPARE(readFile(dir.filePath("bin/bank2.bin")), QByteArray("OLD2"));
    if (blocker == "bin")
        QCOMPARE(readFile(dir.filePath("bin")), QByteArray("not a folder"));
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestImage)
#include "tst_image.moc"
