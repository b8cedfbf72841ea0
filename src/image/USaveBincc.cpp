/*
 * Compiles the three project documents into the device's two images and writes them to bin/.
 * CompileImages resets the parameter block and all three tables, then reads the general parameters
 * from ParGen.xml into the block and sets the fixed table addresses. Next it compiles the S7 rows
 * into m_s7 and the SNMP read and write rows into their own tables, storing their counts in the
 * block, and stores the checksum only after all of this. buildAccessImage then lays the three
 * tables into one zero-filled image. m_images keeps the pair of the last compile that finished,
 * and WriteImages writes only that pair, refusing images of the wrong size.
 */
#include "image/USaveBincc.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/FolderExchange.h"
#include "base/UComon.h"
#include "grid/AccessListModel.h"
#include "grid/AccessValues.h"
#include "params/ParGenKeys.h"
#include "project/ProjectFiles.h"
#include "shell/Shell.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>

#include <optional>

namespace {

const QLatin1String kBinDir(ProjectFiles::ImageDirName);
const QLatin1String kBank1File(ProjectFiles::Bank1FileName);
const QLatin1String kBank2File(ProjectFiles::Bank2FileName);
// Written into the parameter block whenever ParGen.xml exists.
const QLatin1String kConfigVersion("1.000");

// Loads ParGen.xml; no document (empty path, no such file) gives nothing.
std::optional<QDomDocument> loadDocument(const QString &path)
{
    // An empty path or an absent file is not an error: readGeneralParameters then returns at once,
    // and the block keeps its reset values, ConfigVersion staying all zero.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    return parseXmlDocument(path, readWholeFile(path));
}

// A decimal number from a text, or the fallback when the text is not one.
qint32 numberOr(const QString &text, qint32 fallback)
{
    // parseNumber gives an empty optional for a text it cannot read, and value_or then turns that
    // into the fallback.
    return parseNumber(text).value_or(fallback);
}

// An attribute of a compiled row; an absent one reads as an empty text,
// which is no number and no code.
QString text(const AccessRecord &row, int column)
{
    return row.attribute(column).value_or(QString());
}

qint32 attrNumber(const AccessRecord &row, int column, qint32 fallback)
{
    // Chains text and numberOr, so an absent attribute and an attribute that is not a number both
    // end at the same fallback.
    return numberOr(text(row, column), fallback);
}

// The S7comm check boxes of the image are on only for an exact "Y".
bool isY(const QString &text)
{
    // Case and spaces count: "y", "Yes" or " Y" leave the flag off.
    return text == QLatin1String("Y");
}

// Reads the keys of ParGen.xml: each is the first child element of the root
// with that name; a missing element or a text that is not a number takes the
// compiler's fallback.
class ParGenReader
{
public:
    explicit ParGenReader(const QDomNode &root)
        : m_root(root)
    {}

    std::optional<QString> text(const QString &key) const
    {
        // firstChildElement looks only at the root's direct children, so a key nested deeper is
        // not found, and of two elements with the same name the first wins.
        const QDomElement e = m_root.firstChildElement(key);
        if (e.isNull())
            return std::nullopt;
        // A present but empty element gives an empty text, not nullopt, so textOr returns that
        // empty text rather than its fallback.
        return e.text();
    }
    std::optional<QString> text(ParGenKey key) const { return text(parGenKeyName(key)); }
    QString textOr(ParGenKey key, const QString &fallback) const
    {
        return text(key).value_or(fallback);
    }
    bool flag(ParGenKey key) const
    {
        const auto t = text(key);
        // Only the exact text "1" is true; "true", " 1" or a missing key all read as false.
        return t && *t == QLatin1String("1");
    }
    // Four consecutive octet keys from first (an address's keys 1 to 4); the
    // low 8 bits of each number.
    std::array<quint8, 4> octets(ParGenKey first, const std::array<quint8, 4> &fallback) const
    {
        std::array<quint8, 4> out{};
        for (int i = 0; i < 4; ++i) {
            // The four keys are first, first + 1, first + 2 and first + 3 in ParGenKey order, so
            // an address's octet keys must stay consecutive in that enum.
            const auto t = text(ParGenKey(int(first) + i));
            const auto v = t ? parseNumber(*t) : std::nullopt;
            // The number goes through quint32 before quint8, so only its low 8 bits stay: 300
            // gives 44 and -1 gives 255. Each octet falls back on its own, so a document with only
            // some octet keys mixes read and default octets.
            out[i] = v ? quint8(quint32(*v)) : fallback[i];
        }
        return out;
    }

private:
    QDomNode m_root;
};

// Turns one S7 list row into a table entry. The entry is cleared first, so any field the row
// leaves unset is zero and nothing of an earlier compile survives in it.
void compileS7Row(S7AccessEntry &e, const AccessRecord &row, bool writeRow)
{
    using F = S7AccessEntry;
    e.clear();
    // Columns 0 to 13 are the same in both lists; the later ones differ.
    const int position = writeRow ? S7Col::Write::Position : S7Col::Read::Position;
    const int startBit = writeRow ? S7Col::Write::StartBit : S7Col::Read::StartBit;
    const int swap = writeRow ? S7Col::Write::Swap : S7Col::Read::Swap;
    const int swapWord = writeRow ? S7Col::Write::SwapWord : S7Col::Read::SwapWord;

    std::array<quint8, 4> octets{0, 0, 0, 0};
    // If the address text does not parse, the entry gets 0, not the octets that may have been
    // partly filled.
    const bool addressOk = IP_Text_To_Bytes(text(row, S7Col::PlcAddress), octets);
    e.set(F::PLC_Address, addressOk ? imagebytes::ipNumber(octets) : 0u);
    // A missing or non-numeric poll time becomes 1000; the other number fields fall back to 0.
    e.set(F::PollTime, quint32(attrNumber(row, S7Col::PollTime, 1000)));
    // The 16-bit casts keep the low 16 bits only, so 70000 is stored as 4464.
    e.set(F::PLC_Add, quint16(attrNumber(row, S7Col::PlcAdd, 0)));
    e.set(F::DB_Number, quint16(attrNumber(row, S7Col::DbNumber, 0)));
    e.set(F::PLC_Port, quint16(attrNumber(row, S7Col::PlcPort, 0)));
    e.set(F::Position, quint16(attrNumber(row, position, 0)));
    e.set(F::Bit, quint8(attrNumber(row, startBit, 0)));
    e.set(F::PLC_Type, accessValueCode(ItemSet::PlcType, text(row, S7Col::PlcType)));
    e.set(F::Data_Type, accessValueCode(ItemSet::DataType, text(row, S7Col::DataType)));
    e.set(F::Data_Identifier,
          accessValueCode(ItemSet::DataIdentifier, text(row, S7Col::DataIdentifier)));
    e.set(F::PLC_Bit, quint8(attrNumber(row, S7Col::PlcBit, 0)));
    e.set(F::PLC_Area, accessValueCode(ItemSet::PlcArea, text(row, S7Col::PlcArea)));
    // Unsigned arithmetic: only the low 8 bits are kept, whatever the numbers.
    const quint32 rack = quint32(attrNumber(row, S7Col::Rack, 0));
    const quint32 slot = quint32(attrNumber(row, S7Col::Slot, 0));
    // For rack 0 to 7 and slot 0 to 31 the rack lands in the top three bits and the slot in the
    // low five: rack 1, slot 2 gives 34. Rack 8, slot 0 gives 256, stored as 0.
    e.set(F::RackSlot, quint8(rack * 32u + slot));

    quint8 flags = 0;
    // Only write rows carry WriteRequest and the two write triggers; a read row's flags hold at
    // most Swap and SwapWord.
    if (writeRow) {
        flags |= F::WriteRequest;
        if (isY(text(row, S7Col::Write::OnChange)))
            flags |= F::WriteOnChange;
        if (isY(text(row, S7Col::Write::OnCMD)))
            flags |= F::WriteOnCommand;
    }
    if (isY(text(row, swap)))
        flags |= F::Swap;
    if (isY(text(row, swapWord)))
        flags |= F::SwapWord;
    e.set(F::Flags, flags);
}

// Turns one SNMP list row into a table entry. col picks the read-list or write-list column for the
// fields both lists share; the trap flags, timer and target address are filled for read rows only
// and stay zero from clear() in write rows.
void compileSnmpRow(SnmpAccessEntry &e, const AccessRecord &row, bool readRow)
{
    using F = SnmpAccessEntry;
    namespace R = SnmpReadCol;
    namespace W = SnmpWriteCol;
    e.clear();
    const auto col = [readRow](int readColumn, int writeColumn) {
        return readRow ? readColumn : writeColumn;
    };

    quint8 flags = 0;
    // The type decides two things: the TypeInt flag here and, further down, whether the size is
    // scaled from bytes to bits.
    const bool isInt = isIntType(text(row, col(R::Type, W::Type)));
    if (isInt)
        flags |= F::TypeInt;
    if (readRow) {
        if (isEnabledMark(text(row, R::On_Change)))
            flags |= F::TrapOnChange;
        if (isEnabledMark(text(row, R::On_Command)))
            flags |= F::TrapOnCommand;
        if (isEnabledMark(text(row, R::On_Timer)))
            flags |= F::TrapOnTimer;
        e.set(F::Time, quint32(attrNumber(row, R::Time, 0)));

        // The octets are used as parsed, also when a part is in error (that
        // octet is 0); an empty text leaves them all 0.
        std::array<quint8, 4> octets{0, 0, 0, 0};
        IP_Text_To_Bytes(text(row, R::IP_Address), octets);
        e.set(F::IP_Address, imagebytes::ipNumber(octets));
    }
    e.set(F::Flags, flags);
    // These go through putText, so a longer text is cut at the field width and a shorter one is
    // zero-filled.
    e.set(F::Community_Name, text(row, col(R::Community_Name, W::Community_Name)));
    e.set(F::Description, text(row, col(R::Description, W::Description)));
    e.set(F::Position, quint16(attrNumber(row, col(R::Position, W::Position), 0)));
    e.set(F::Bit, quint16(attrNumber(row, col(R::Bit, W::Bit), 0)));

    // A missing size is 0, a size that is not a number 1; a string's size is
    // in bytes and is stored in bits.
    const int numBitsColumn = col(R::NumBits, W::NumBits);
    quint16 numBits = 0;
    if (row.has(numBitsColumn))
        numBits = quint16(attrNumber(row, numBitsColumn, 1));
    // For a row that is not an integer, a size of 4 stores 32, a non-numeric size stores 8 and a
    // missing size stays 0; 8192 gives 65536, which the 16-bit cast stores as 0.
    if (!isInt)
        numBits = quint16(numBits * 8u);
    e.set(F::NumBits, numBits);
    e.set(F::Conversion,
          accessValueCode(ItemSet::Conversion, text(row, col(R::Conversion, W::Conversion))));
}

// The lists of an access-list document as the compiler takes them: both list
// elements must be there, and an element inside a list that is not a row is
// refused rather than compiled or skipped without a word.
AccessDocument compiledDocument(const QString &path, AccessDocumentKind kind)
{
    // A document that does not exist is returned without the checks below.
    AccessDocument doc = readAccessDocument(path, kind);
    if (!doc.exists)
        return doc;
    // Both lists are checked before any row is compiled, and only the first stray element of a
    // list is reported.
    for (const AccessListRows *rows : {&doc.read, &doc.write}) {
        const QString name = rows->schema().elementName();
        if (!rows->found())
            throw BrevantError(QStringLiteral("%1: the element \"%2\" is missing")
                                   .arg(displayPath(path), name));
        if (!rows->strays().isEmpty()) {
            const AccessStray &stray = rows->strays().first();
            throw BrevantError(QStringLiteral("%1, line %2: the list \"%3\" holds an element "
                                              "<%4>; only <row> elements are list rows")
                                   .arg(displayPath(path))
                                   .arg(stray.line)
                                   .arg(name, stray.element));
        }
    }
    return doc;
}

QString tooManyRows(const QString &path, const QString &section, int limit, const char *table)
{
    // %2 appears twice, and arg fills every place of the lowest marker, so the one limit argument
    // fills both.
    return QStringLiteral(
               "%1: more than %2 enabled rows in \"%3\"; the %4 holds at most %2 entries")
        .arg(displayPath(path))
        .arg(limit)
        .arg(section, QLatin1String(table));
}

} // namespace

void ImageCompiler::reset()
{
    // Clearing m_images means that after a compile that throws, WriteImages finds empty images and
    // refuses them instead of writing a half-built pair.
    m_images = BankImages();
    m_block.reset();
    // Every entry of the three tables is cleared, used or not, since buildAccessImage copies all
    // of them.
    for (S7AccessEntry &e : m_s7)
        e.clear();
    for (SnmpAccessEntry &e : m_snmpRead)
        e.clear();
    for (SnmpAccessEntry &e : m_snmpWrite)
        e.clear();
}

BankImages ImageCompiler::CompileImages(const QString &parGenFile, const QString &s7ProtocolFile,
                                        const QString &snmpTrapFile)
{
    reset();
    readGeneralParameters(parGenFile);
    // These addresses are fixed values, set after readGeneralParameters, which does not touch
    // them.
    m_block.set(ParameterBlock::AccessImageAddress, ParameterBlock::AccessImageDeviceAddress);
    m_block.set(ParameterBlock::S7TableAddress, ParameterBlock::S7TableDeviceAddress);
    compileS7AccessList(s7ProtocolFile);
    compileSnmpAccessList(snmpTrapFile);
    // The checksum is stored last because it sums every byte before it; any later set would make
    // it stale.
    m_block.storeChecksum();

    BankImages images;
    images.bank1 = m_block.toByteArray();
    images.bank2 = buildAccessImage();
    // m_images changes only once both images are built; a throw in any earlier step leaves it as
    // reset() left it.
    m_images = images;
    return images;
}

BankImages ImageCompiler::CompileImages(const Shell &shell)
{
    return CompileImages(shell.ParGenFile, shell.S7ProtocolFile, shell.SnmpTrapFile);
}

void ImageCompiler::readGeneralParameters(const QString &file)
{
    const std::optional<QDomDocument> doc = loadDocument(file);
    if (!doc)
        return;
    using P = ParameterBlock;
    using K = ParGenKey;
    ParameterBlock &b = m_block;
    // The first node is the root, whatever it is; a document that starts with
    // something else (a declaration, a comment) finds none of its keys.
    const ParGenReader keys(doc->firstChild());

    // These fields are written only when the document loads; without it they keep what
    // ParameterBlock::reset gave them.
    b.set(P::ConfigVersion, kConfigVersion);
    // left(31) keeps the last byte of the 32-byte field zero, so a 40-character name keeps its
    // first 31 characters and still ends in a zero byte.
    b.set(P::Eth_Conn_Device_Name,
          keys.textOr(K::Eth_Conn_Device_Name, QString()).left(P::DeviceNameMaxLength));

    quint16 ethFlags = 0;
    if (keys.flag(K::Eth_Conn_DHCP_Cable))
        ethFlags |= P::EthDhcpCable;
    if (keys.flag(K::Eth_Conn_DHCP_WiFi))
        ethFlags |= P::EthDhcpWiFi;
    b.set(P::Eth_Conn_Flags, ethFlags);

    if (keys.flag(K::Eth_Conn_Enable_DNS)) {
        b.set(P::Eth_Conn_Primary_DNS, keys.octets(K::Eth_Conn_Primary_DNS1, {8, 8, 8, 8}));
        b.set(P::Eth_Conn_Secondary_DNS, keys.octets(K::Eth_Conn_Secondary_DNS1, {8, 8, 4, 4}));
    }

    b.set(P::S7_Protocol_IP, keys.octets(K::S7_Protocol_IP1, {192, 168, 0, 10}));
    b.set(P::S7_Protocol_SM, keys.octets(K::S7_Protocol_SM1, {255, 255, 255, 0}));
    b.set(P::S7_Protocol_GAT, keys.flag(K::S7_Protocol_EN_GAT)
                                  ? keys.octets(K::S7_Protocol_GAT1, {192, 168, 0, 1})
                                  : std::array<quint8, 4>{255, 255, 255, 255});

    b.set(P::SNMP_Agent_IP, keys.octets(K::SNMP_Agent_IP1, {192, 168, 0, 5}));
    b.set(P::SNMP_Agent_SM, keys.octets(K::SNMP_Agent_SM1, {255, 255, 255, 0}));
    b.set(P::SNMP_Agent_GAT, keys.flag(K::SNMP_Agent_EN_GAT)
                                 ? keys.octets(K::SNMP_Agent_GAT1, {192, 168, 0, 1})
                                 : std::array<quint8, 4>{255, 255, 255, 255});

    // A missing element gives devicename1; an empty one gives an empty name.
    b.set(P::SNMP_Agent_Name_of_Station,
          keys.textOr(K::SNMP_Agent_Name_of_Station, QStringLiteral("devicename1")));
    b.set(P::SNMP_Agent_Contact, keys.textOr(K::SNMP_Agent_Contact, QString()));
    b.set(P::SNMP_Agent_Location, keys.textOr(K::SNMP_Agent_Location, QString()));

    quint32 snmpFlags = 0;
    if (keys.flag(K::SNMP_Agent_VERSION1))
        snmpFlags |= P::SnmpVersion1;
    if (keys.flag(K::SNMP_Agent_VERSION2))
        snmpFlags |= P::SnmpVersion2;
    const bool version3 = keys.flag(K::SNMP_Agent_VERSION3);
    if (version3)
        snmpFlags |= P::SnmpVersion3;
    // The SNMPv3 values are stored exactly where they take effect; the
    // others stay zero.
    const int level
        = Security_Level_Index(keys.textOr(K::SNMP_Agent_VER3_SECURITY_LEVEL, QString()));
    const auto applies = [version3, level](ParGenKey key) {
        return snmpV3KeyApplies(key, version3, level);
    };
    if (applies(K::SNMP_Agent_VER3_USER))
        b.set(P::SNMP_Agent_VER3_USER, keys.textOr(K::SNMP_Agent_VER3_USER, QString()));
    // The flag bit is set whenever the key applies, even when the document's text for it is empty
    // or missing.
    if (applies(K::SNMP_Agent_VER3_AUTHORITY)) {
        snmpFlags |= P::SnmpV3Authentication;
        b.set(P::SNMP_Agent_VER3_AUTHORITY, keys.textOr(K::SNMP_Agent_VER3_AUTHORITY, QString()));
    }
    if (applies(K::SNMP_Agent_VER3_AUTHORITY_MODE)) {
        const QString mode = keys.textOr(K::SNMP_Agent_VER3_AUTHORITY_MODE, QString());
        // Index 1 selects SHA and any other index selects MD5, so exactly one of the two bits is
        // set whenever the mode applies.
        snmpFlags |= Authority_Mode_Index(mode) == 1 ? P::SnmpV3AuthSha : P::SnmpV3AuthMd5;
    }
    if (applies(K::SNMP_Agent_VER3_PRIVACY)) {
        snmpFlags |= P::SnmpV3Privacy;
        b.set(P::SNMP_Agent_VER3_PRIVACY, keys.textOr(K::SNMP_Agent_VER3_PRIVACY, QString()));
    }
    if (applies(K::SNMP_Agent_VER3_PRIVACY_MODE)) {
        const QString mode = keys.textOr(K::SNMP_Agent_VER3_PRIVACY_MODE, QString());
        // Index 1 selects AES and any other index selects DES, so exactly one of the two bits is
        // set whenever the mode applies.
        snmpFlags |= Privacy_Mode_Index(mode) == 1 ? P::SnmpV3PrivAes : P::SnmpV3PrivDes;
    }
    // Written once, after every bit has been gathered.
    b.set(P::SNMP_Agent_Flags, snmpFlags);
}

void ImageCompiler::compileS7AccessList(const QString &file)
{
    // One count runs over both lists, so read and write rows share the S7TableEntries entries of
    // the single table, and S7EntryCount is their sum.
    int count = 0;
    const AccessDocument doc = compiledDocument(file, AccessDocumentKind::S7Protocol);
    // Read rows first, then write rows, in one run of entries.
    for (const AccessListRows *rows : {&doc.read, &doc.write}) {
        const bool writeRows = rows->list() == AccessList::S7Write;
        for (int i : rows->deviceRecords()) {
            // The check comes before the row is compiled, so exactly S7TableEntries rows fit and
            // the next one throws; the section text names both list elements, giving "read" and
            // "write" style quoting in the message.
            if (count == S7TableEntries)
                throw BrevantError(tooManyRows(
                    file,
                    accessSchema(AccessList::S7Read).elementName() + QStringLiteral("\" and \"")
                        + accessSchema(AccessList::S7Write).elementName(),
                    S7TableEntries, "S7 access table"));
            compileS7Row(m_s7[count], rows->record(i), writeRows);
            ++count;
        }
    }
    m_block.set(ParameterBlock::S7EntryCount, quint32(count));
}

void ImageCompiler::compileSnmpAccessList(const QString &file)
{
    // The table addresses are set whatever the document holds; the counts start at 0 and are
    // overwritten once each list has compiled.
    m_block.set(ParameterBlock::SnmpReadCount, 0);
    m_block.set(ParameterBlock::SnmpWriteCount, 0);
    m_block.set(ParameterBlock::SnmpReadTableAddress, ParameterBlock::SnmpReadTableDeviceAddress);
    m_block.set(ParameterBlock::SnmpWriteTableAddress, ParameterBlock::SnmpWriteTableDeviceAddress);

    const AccessDocument doc = compiledDocument(file, AccessDocumentKind::SnmpTrap);
    // Unlike the S7 lists, each SNMP list has its own table and its own count; readRows tells
    // compileSnmpRow which columns and fields apply.
    const auto compileList = [&](const AccessListRows &rows,
                                 std::array<SnmpAccessEntry, SnmpTableEntries> &table) {
        int count = 0;
        const bool readRows = rows.list() == AccessList::SnmpRead;
        for (int i : rows.deviceRecords()) {
            if (count == SnmpTableEntries)
                throw BrevantError(tooManyRows(file, rows.schema().elementName(),
                                               SnmpTableEntries, "SNMP table"));
            compileSnmpRow(table[count], rows.record(i), readRows);
            ++count;
        }
        return quint32(count);
    };
    // The read list compiles first, so if the write list overflows, the error comes after the read
    // count has been stored.
    m_block.set(ParameterBlock::SnmpReadCount, compileList(doc.read, m_snmpRead));
    m_block.set(ParameterBlock::SnmpWriteCount, compileList(doc.write, m_snmpWrite));
}

QByteArray ImageCompiler::buildAccessImage() const
{
    // Starts all zero, so any byte outside the three tables stays zero.
    QByteArray image(AccessImage::Size, '\0');
    auto *out = reinterpret_cast<quint8 *>(image.data());
    // Every entry is copied, used or not; unused entries are zero from clear(), and the counts in
    // the parameter block record how many are used.
    for (int i = 0; i < SnmpTableEntries; ++i) {
        const quint8 *src = m_snmpRead[i].data();
        // Entry i lands at its table's offset plus i entry sizes; entry 2 of the read table, for
        // example, starts at SnmpReadOffset + 2 * SnmpAccessEntry::Size.
        std::copy(src, src + SnmpAccessEntry::Size,
                  out + AccessImage::SnmpReadOffset + i * SnmpAccessEntry::Size);
        src = m_snmpWrite[i].data();
        std::copy(src, src + SnmpAccessEntry::Size,
                  out + AccessImage::SnmpWriteOffset + i * SnmpAccessEntry::Size);
    }
    for (int i = 0; i < S7TableEntries; ++i) {
        const quint8 *src = m_s7[i].data();
        std::copy(src, src + S7AccessEntry::Size,
                  out + AccessImage::S7Offset + i * S7AccessEntry::Size);
    }
    return image;
}

void ImageCompiler::WriteImages(const QString &projectDir) const
{
    // Writes the images of the last CompileImages call; before any compile, or after one that
    // threw, they are empty and writeImageFiles refuses them.
    writeImageFiles(projectDir, m_images);
}

void ImageCompiler::WriteImages(const Shell &shell) const
{
    writeImageFiles(shell.ProjectDir, m_images);
}

void ImageCompiler::writeImageFiles(const QString &projectDir, const BankImages &images)
{
    const QString binDir = QDir(projectDir).filePath(kBinDir);
    const QString path1 = QDir(binDir).filePath(kBank1File);
    const QString path2 = QDir(binDir).filePath(kBank2File);
    // Empty or wrongly sized images throw before anything on disk is touched.
    if (images.bank1.size() != ParameterBlock::Size || images.bank2.size() != AccessImage::Size)
        throw BrevantError(
            QStringLiteral("%1, %2: no compiled images to write").arg(displayPath(path1), displayPath(path2)));
    // Only the project folder is checked here; bin/ itself is left to replaceFilesTogether.
    if (!QFileInfo(projectDir).isDir())
        throw BrevantError(QStringLiteral("%1: the folder does not exist").arg(displayPath(projectDir)));

    // The two images describe each other: they are replaced as one step,
    // and a symlink found in bin/ is replaced, never written through.
    replaceFilesTogether(binDir, {{kBank1File, images.bank1}, {kBank2File, images.bank2}});
}
