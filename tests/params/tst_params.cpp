/*
 * Tests the ParGen parameter code through Qt Test. Each slot builds or writes a document in a
 * fresh temporary directory, calls the reader, writer, loader or checker, and compares the result
 * with expectations written out by hand. Two reference lists in the anonymous namespace, the
 * format defaults and a set of changed values, are kept apart from kParGenKeys so that the code's
 * table and the written files can be measured against them. Small helpers turn key names into
 * ParGenKey values and wrap element bodies in a Par_Gen root with the version comment. Each *_data
 * slot feeds rows to the test slot of the same name.
 */
#include "TestFiles.h"

#include "base/BrevantError.h"
#include "lang/TextTable.h"
#include "params/ParGenCheck.h"
#include "params/ParGenDocument.h"
#include "params/ParGenKeys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <utility>
#include <vector>

namespace {

using Pair = std::pair<const char *, QString>;

// The document's keys in their written order with the value each takes when
// it is missing, as the document format defines them (kept apart from the
// code's table so a slip in either shows up).
const std::vector<Pair> &formatDefaults()
{
    // A function-local static is built once, on the first call, and returned by reference. The
    // order is the contract: keyTableFollowsTheFormat compares it index by index against
    // kParGenKeys, so moving an entry here or there fails the test.
    static const std::vector<Pair> list = {
        {"S7_Protocol_IP1", "192"},
        {"S7_Protocol_IP2", "168"},
        {"S7_Protocol_IP3", "0"},
        {"S7_Protocol_IP4", "5"},
        {"S7_Protocol_SM1", "255"},
        {"S7_Protocol_SM2", "255"},
        {"S7_Protocol_SM3", "255"},
        {"S7_Protocol_SM4", "0"},
        {"S7_Protocol_GAT1", "192"},
        {"S7_Protocol_GAT2", "168"},
        {"S7_Protocol_GAT3", "0"},
        {"S7_Protocol_GAT4", "1"},
        {"S7_Protocol_EN_GAT", "0"},
        {"Eth_Conn_Device_Name", ""},
        {"Eth_Conn_DHCP_Cable", "0"},
        {"Eth_Conn_DHCP_WiFi", "0"},
        {"Eth_Conn_Enable_DNS", "0"},
        {"Eth_Conn_Primary_DNS1", "8"},
        {"Eth_Conn_Primary_DNS2", "8"},
        {"Eth_Conn_Primary_DNS3", "8"},
        {"Eth_Conn_Primary_DNS4", "8"},
        {"Eth_Conn_Secondary_DNS1", "8"},
        {"Eth_Conn_Secondary_DNS2", "8"},
        {"Eth_Conn_Secondary_DNS3", "8"},
        {"Eth_Conn_Secondary_DNS4", "8"},
        {"SNMP_Agent_IP1", "192"},
        {"SNMP_Agent_IP2", "168"},
        {"SNMP_Agent_IP3", "0"},
        {"SNMP_Agent_IP4", "5"},
        {"SNMP_Agent_SM1", "255"},
        {"SNMP_Agent_SM2", "255"},
        {"SNMP_Agent_SM3", "255"},
        {"SNMP_Agent_SM4", "0"},
        {"SNMP_Agent_GAT1", "192"},
        {"SNMP_Agent_GAT2", "168"},
        {"SNMP_Agent_GAT3", "0"},
        {"SNMP_Agent_GAT4", "1"},
        {"SNMP_Agent_EN_GAT", "0"},
        {"SNMP_Agent_Name_of_Station", "devicename1"},
        {"SNMP_Agent_Contact", ""},
        {"SNMP_Agent_Location", ""},
        {"SNMP_Agent_VERSION1", "0"},
        {"SNMP_Agent_VERSION2", "0"},
        {"SNMP_Agent_VERSION3", "0"},
        {"SNMP_Agent_VER3_USER", ""},
        {"SNMP_Agent_VER3_SECURITY_LEVEL", "NoAuthority NoPrivacy"},
        {"SNMP_Agent_VER3_AUTHORITY", ""},
        {"SNMP_Agent_VER3_AUTHORITY_MODE", "MD5"},
        {"SNMP_Agent_VER3_PRIVACY", ""},
        {"SNMP_Agent_VER3_PRIVACY_MODE", "DES"},
    };
    return list;
}

// A value other than the default for every key, within the editor's limits,
// with characters XML must escape and non-ASCII letters.
const std::vector<Pair> &customValues()
{
    // The order must equal the written order, because writtenDocumentStructure walks this list
    // while reading the written file token by token. The octet values on the S7 gateway (abc,
    // empty, 999, -4) show that writing and reading keep octet text as it is. The texts hold ]]>,
    // a tab and a CR LF pair, and roundTrip expects each of them back unchanged. Every text stays
    // within its limit; for example, the Location value has 10 characters against 16. The station
    // name is written in lower case, the one key whose lowerCase flag is set.
    static const std::vector<Pair> list = {
        {"S7_Protocol_IP1", "10"},
        {"S7_Protocol_IP2", "11"},
        {"S7_Protocol_IP3", "12"},
        {"S7_Protocol_IP4", "13"},
        {"S7_Protocol_SM1", "255"},
        {"S7_Protocol_SM2", "254"},
        {"S7_Protocol_SM3", "0"},
        {"S7_Protocol_SM4", "1"},
        {"S7_Protocol_GAT1", "abc"},
        {"S7_Protocol_GAT2", ""},
        {"S7_Protocol_GAT3", "999"},
        {"S7_Protocol_GAT4", "-4"},
        {"S7_Protocol_EN_GAT", "1"},
        {"Eth_Conn_Device_Name", "plant-7.line <A&B>"},
        {"Eth_Conn_DHCP_Cable", "1"},
        {"Eth_Conn_DHCP_WiFi", "0"},
        {"Eth_Conn_Enable_DNS", "1"},
        {"Eth_Conn_Primary_DNS1", "1"},
        {"Eth_Conn_Primary_DNS2", "1"},
        {"Eth_Conn_Primary_DNS3", "1"},
        {"Eth_Conn_Primary_DNS4", "1"},
        {"Eth_Conn_Secondary_DNS1", "9"},
        {"Eth_Conn_Secondary_DNS2", "9"},
        {"Eth_Conn_Secondary_DNS3", "4"},
        {"Eth_Conn_Secondary_DNS4", "4"},
        {"SNMP_Agent_IP1", "172"},
        {"SNMP_Agent_IP2", "16"},
        {"SNMP_Agent_IP3", "3"},
        {"SNMP_Agent_IP4", "4"},
        {"SNMP_Agent_SM1", "255"},
        {"SNMP_Agent_SM2", "255"},
        {"SNMP_Agent_SM3", "240"},
        {"SNMP_Agent_SM4", "0"},
        {"SNMP_Agent_GAT1", "172"},
        {"SNMP_Agent_GAT2", "16"},
        {"SNMP_Agent_GAT3", "0"},
        {"SNMP_Agent_GAT4", "254"},
        {"SNMP_Agent_EN_GAT", "1"},
        {"SNMP_Agent_Name_of_Station", "station.x"},
        {"SNMP_Agent_Contact", QString::fromUtf8("Zürich \"Q\"")},
        {"SNMP_Agent_Location", "a'b]]>c\td"},
        {"SNMP_Agent_VERSION1", "1"},
        {"SNMP_Agent_VERSION2", "1"},
        {"SNMP_Agent_VERSION3", "1"},
        {"SNMP_Agent_VER3_USER", QString::fromUtf8("user_ä€")},
        {"SNMP_Agent_VER3_SECURITY_LEVEL", "Authority Privacy"},
        {"SNMP_Agent_VER3_AUTHORITY", "a&uth"},
        {"SNMP_Agent_VER3_AUTHORITY_MODE", "SHA"},
        {"SNMP_Agent_VER3_PRIVACY", "line1\r\nline2"},
        {"SNMP_Agent_VER3_PRIVACY_MODE", "AES"},
    };
    return list;
}

// Converts a key name to its ParGenKey through parGenKeyByName, which matches case-sensitively. An
// unknown name ends the whole run through qFatal instead of failing one row, so a typo in any
// table shows up at once.
ParGenKey key(const char *name)
{
    const std::optional<ParGenKey> k = parGenKeyByName(QString::fromLatin1(name));
    if (!k)
        qFatal("unknown key %s", name);
    return *k;
}

// Starts from a default-constructed ParGenValues and sets each listed key by its text. If a name
// appeared twice, the later entry would overwrite the earlier one.
ParGenValues valuesFrom(const std::vector<Pair> &list)
{
    ParGenValues values;
    for (const auto &[name, text] : list)
        values.setText(key(name), text);
    return values;
}



// A document holding the given key elements inside Par_Gen.
QByteArray parGen(const QByteArray &body)
{
    // No whitespace separates the root and the comment, which matches the compact form the writer
    // emits. For example, parGen("<A/>") gives <Par_Gen><A/></Par_Gen><!--SW_VERSION = 1.000-->.
    return "<Par_Gen>" + body + "</Par_Gen><!--SW_VERSION = 1.000-->";
}

} // namespace

// Qt Test runs every private slot in declaration order. A slot that has a matching *_data slot
// runs once for each row that the data slot adds.
class TestParams : public QObject
{
    Q_OBJECT

private slots:
    void keyTableFollowsTheFormat();
    void missingFileGivesDefaults();
    void writtenDocumentStructure();
    void writtenBytes_data();
    void writtenBytes();
    void roundTrip_data();
    void roundTrip();
    void saveDropsForeignAndDuplicateElements();
    void readingRules_data();
    void readingRules();
    void storedElements_data();
    void storedElements();
    void indentedDocumentFixture();
    void malformedDocument_data();
    void malformedDocument();
    void unreadableFile();
    void writeFailures();
    void checks_data();
    void checks();
    void checkFile_data();
    void checkFile();
    void snmpV3KeysApply_data();
    void snmpV3KeysApply();
};

// Guards the one key table against a wrong order, name, form default or limit.
void TestParams::keyTableFollowsTheFormat()
{
    // The first pass checks names and default texts position by position, so both the set of keys
    // and their written order must agree.
    const auto &defaults = formatDefaults();
    QCOMPARE(int(defaults.size()), ParGenKeyCount);
    for (int i = 0; i < ParGenKeyCount; ++i) {
        QCOMPARE(QString::fromLatin1(kParGenKeys[i].name), QString::fromLatin1(defaults[i].first));
        QCOMPARE(QString::fromLatin1(kParGenKeys[i].defaultValue), defaults[i].second);
    }

    // Value form of each key in written order: o octet, f flag, t text, c choice.
    const QByteArray forms = "oooooooooooof"
                             "tfff"
                             "oooooooo"
                             "oooooooooooof"
                             "tttfff"
                             "tctctc";
    // The six pieces join into a single string with one letter per key: 13 for S7, 4 for device
    // name and flags, 8 for DNS, 13 for the SNMP agent, 6 for the texts and version flags, and 6
    // for the SNMPv3 pairs, which makes 50. The size is compared first, so a missing letter shows
    // up as a count mismatch rather than an index past the end in forms.at().
    QCOMPARE(forms.size(), ParGenKeyCount);
    // value(name, 0) gives 0 for any key that is not listed. The test therefore requires these
    // seven text keys to carry exactly these limits and every other key to have a limit of 0.
    const QHash<QString, int> limits = {
        {"Eth_Conn_Device_Name", 31}, {"SNMP_Agent_Name_of_Station", 15},
        {"SNMP_Agent_Contact", 16},   {"SNMP_Agent_Location", 16},
        {"SNMP_Agent_VER3_USER", 19}, {"SNMP_Agent_VER3_AUTHORITY", 15},
        {"SNMP_Agent_VER3_PRIVACY", 15},
    };
    for (int i = 0; i < ParGenKeyCount; ++i) {
        const ParGenKeyInfo &info = kParGenKeys[i];
        const QString name = QString::fromLatin1(info.name);
        // Any form other than Octet, Flag or Text falls through to 'c'. A newly added form would
        // therefore be compared as a choice.
        const char form = info.form == ParGenForm::Octet  ? 'o'
                        : info.form == ParGenForm::Flag   ? 'f'
                        : info.form == ParGenForm::Text   ? 't'
                                                          : 'c';
        QVERIFY2(form == forms.at(i), qPrintable(name));
        QVERIFY2(info.limit == limits.value(name, 0), qPrintable(name));
        // Exactly one key, SNMP_Agent_Name_of_Station, must have lowerCase set, and every other
        // key must have it clear.
        QVERIFY2(info.lowerCase == (name == QLatin1String("SNMP_Agent_Name_of_Station")),
                 qPrintable(name));
    }
    // The position of each item is the choiceIndex the values report. Item 0 of every choice list
    // equals that key's format default, which is why a missing or unmatched choice reads as the
    // first item.
    QCOMPARE(parGenChoiceItems(ParGenKey::SNMP_Agent_VER3_SECURITY_LEVEL),
             QStringList({"NoAuthority NoPrivacy", "Authority NoPrivacy", "Authority Privacy"}));
    QCOMPARE(parGenChoiceItems(ParGenKey::SNMP_Agent_VER3_AUTHORITY_MODE),
             QStringList({"MD5", "SHA"}));
    QCOMPARE(parGenChoiceItems(ParGenKey::SNMP_Agent_VER3_PRIVACY_MODE),
             QStringList({"DES", "AES"}));
    // The lookup is case-sensitive, so a name in lower case finds no key.
    QVERIFY(!parGenKeyByName(u"s7_protocol_ip1"));
}

void TestParams::missingFileGivesDefaults()
{
    // QTemporaryDir makes an empty directory that is removed when dir goes out of scope, so path
    // names a file that does not exist yet.
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // A missing file is reported through exists, not through an exception.
    const ParGenDocument doc = loadParGenDocument(path);
    QVERIFY(!doc.exists);
    // readParGen of a missing file yields the format default for every key, which the loop
    // compares text by text.
    const ParGenValues values = readParGen(path);
    for (const auto &[name, text] : formatDefaults())
        QCOMPARE(values.text(key(name)), text);
    // The DNS flag default "0" reads as off, and the level default "NoAuthority NoPrivacy" reads
    // as choice 0.
    QVERIFY(!values.flag(ParGenKey::Eth_Conn_Enable_DNS));
    QCOMPARE(values.choiceIndex(ParGenKey::SNMP_Agent_VER3_SECURITY_LEVEL), 0);
    QVERIFY(!QFile::exists(path)); // reading never creates the file
}

// The written file: Par_Gen first (no declaration), the 50 keys in order
// holding only their text, no whitespace, then the version comment; UTF-8.
void TestParams::writtenDocumentStructure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // The changed values are used so that escaping and non-ASCII text are written as well.
    writeParGen(path, valuesFrom(customValues()));
    const QByteArray bytes = readFileBytes(path);
    QVERIFY(bytes.startsWith("<Par_Gen>"));
    // The umlaut appears as raw UTF-8 bytes and not as a character reference.
    QVERIFY(bytes.contains(QString::fromUtf8("Zürich").toUtf8()));

    QXmlStreamReader xml(bytes);
    QCOMPARE(xml.readNext(), QXmlStreamReader::StartDocument);
    // An empty document version means the file has no XML declaration before the root.
    QVERIFY(xml.documentVersion().isEmpty());
    QCOMPARE(xml.readNext(), QXmlStreamReader::StartElement);
    QCOMPARE(xml.name(), QLatin1String("Par_Gen"));
    QVERIFY(xml.attributes().isEmpty());
    // readNext is called straight after each element, with no skipping. Any whitespace text
    // between elements would arrive as a Characters token and fail the StartElement comparison,
    // which proves the compact layout.
    for (const auto &[name, text] : customValues()) {
        QCOMPARE(xml.readNext(), QXmlStreamReader::StartElement);
        QCOMPARE(xml.name().toString(), QString::fromLatin1(name));
        QVERIFY(xml.attributes().isEmpty());
        // readElementText returns the decoded text, with entities and CDATA resolved, and leaves
        // the reader on the end tag. The next readNext therefore lands on the next sibling.
        QCOMPARE(xml.readElementText(), text); // fails on child elements
    }
    QCOMPARE(xml.readNext(), QXmlStreamReader::EndElement);
    QCOMPARE(xml.name(), QLatin1String("Par_Gen"));
    // Whitespace-only text between the root and the comment is allowed. The loop stops at the
    // first other token, and its type is checked next.
    while (xml.readNext() == QXmlStreamReader::Characters)
        QVERIFY(xml.isWhitespace());
    QCOMPARE(xml.tokenType(), QXmlStreamReader::Comment);
    QCOMPARE(xml.text().toString(), QStringLiteral("SW_VERSION = 1.000"));
    while (xml.readNext() == QXmlStreamReader::Characters)
        QVERIFY(xml.isWhitespace());
    QCOMPARE(xml.tokenType(), QXmlStreamReader::EndDocument);
    // No error after EndDocument means the whole byte stream parsed as XML.
    QVERIFY(!xml.hasError());
}

void TestParams::writtenBytes_data()
{
    QTest::addColumn<bool>("wifiOn");
    QTest::newRow("fresh configuration") << false;
    // The second row passes the Wi-Fi DHCP flag on but expects the same fixture bytes, so the
    // writer must store that flag off.
    QTest::newRow("wifi dhcp passed on is written off") << true;
}

// A fresh configuration confirmed as it opens: the defaults of every key, in
// order, compact, the comment after the root.
void TestParams::writtenBytes()
{
    QFETCH(bool, wifiOn);
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // A default-constructed ParGenValues carries the defaults of every key, as
    // missingFileGivesDefaults also relies on.
    ParGenValues values;
    values.setFlag(ParGenKey::Eth_Conn_DHCP_WiFi, wifiOn);
    writeParGen(path, values);
    // BREVANT_TEST_DATA sits next to a string literal, so it must expand to a literal path that
    // joins the literal at compile time.
    const QByteArray expected =
        readFileBytes(QStringLiteral(BREVANT_TEST_DATA "/params/ParGen_defaults.xml"));
    // Makes an empty or unreadable fixture fail here instead of turning the comparisons below into
    // a check against nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readFileBytes(path), expected);
    // The bytes built in memory must equal both the file and the fixture, so the writer and
    // parGenDocumentBytes cannot drift apart.
    QCOMPARE(parGenDocumentBytes(values), expected);
}

void TestParams::roundTrip_data()
{
    // which selects the source values: 0 for the defaults and 1 for customValues.
    QTest::addColumn<int>("which");
    QTest::newRow("defaults") << 0;
    QTest::newRow("every key changed") << 1;
}

// Writing then reading gives every value back; the Wi-Fi DHCP option always
// reads as off.
void TestParams::roundTrip()
{
    QFETCH(int, which);
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    ParGenValues written = which == 0 ? ParGenValues() : valuesFrom(customValues());
    // The Wi-Fi flag is forced on in both rows, so each row exercises the rule that stores it off.
    written.setFlag(ParGenKey::Eth_Conn_DHCP_WiFi, true);
    writeParGen(path, written);
    // The Wi-Fi DHCP option is kept off: it is stored as "0" whatever is passed.
    const ParGenDocument stored = loadParGenDocument(path);
    // A std::optional compares equal to a value only when it holds one, so this also proves that
    // the element was written.
    QVERIFY(stored.element(ParGenKey::Eth_Conn_DHCP_WiFi) == QStringLiteral("0"));

    const ParGenValues read = readParGen(path);
    QVERIFY(!read.flag(ParGenKey::Eth_Conn_DHCP_WiFi));
    // The flag is switched off in written so that the comparison over every key expects the value
    // the file actually holds.
    written.setFlag(ParGenKey::Eth_Conn_DHCP_WiFi, false);
    // The comparison runs on text for every key in the code's table, which includes the choices
    // and flags.
    for (const ParGenKeyInfo &info : kParGenKeys)
        QCOMPARE(read.text(info.key), written.text(info.key));
    // In the changed values, "Authority Privacy" is item 2 of its list, while SHA and AES are item
    // 1 of theirs.
    if (which == 1) {
        QCOMPARE(read.choiceIndex(ParGenKey::SNMP_Agent_VER3_SECURITY_LEVEL), 2);
        QCOMPARE(read.choiceIndex(ParGenKey::SNMP_Agent_VER3_AUTHORITY_MODE), 1);
        QCOMPARE(read.choiceIndex(ParGenKey::SNMP_Agent_VER3_PRIVACY_MODE), 1);
    }
}

void TestParams::saveDropsForeignAndDuplicateElements()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // The file holds a foreign element and IP1 twice, with 10 first and 20 second.
    writeFileBytes(path, parGen("<Extra>x</Extra><S7_Protocol_IP1>10</S7_Protocol_IP1>"
                                "<S7_Protocol_IP1>20</S7_Protocol_IP1>"));
    // Reading and then writing back keeps the first IP1 and leaves out every element that is not a
    // known key.
    writeParGen(path, readParGen(path));
    const QByteArray bytes = readFileBytes(path);
    QVERIFY(!bytes.contains("Extra"));
    // Exactly one IP1 element remains after the save, and the next check proves it holds the first
    // value, 10.
    QCOMPARE(bytes.count("<S7_Protocol_IP1>"), 1);
    QVERIFY(bytes.contains("<S7_Protocol_IP1>10</S7_Protocol_IP1>"));
}

void TestParams::readingRules_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("keyName");
    QTest::addColumn<QString>("expected");

    // This single known key is reused by many rows, so those rows leave every other key missing.
    const QByteArray ip1 = "<S7_Protocol_IP1>10</S7_Protocol_IP1>";
    QTest::newRow("missing key takes its default")
        << parGen(ip1) << "SNMP_Agent_Name_of_Station" << "devicename1";
    QTest::newRow("present key next to missing ones") << parGen(ip1) << "S7_Protocol_IP1" << "10";
    // An empty text element reads as empty. It does not take the default, which applies only to a
    // missing element.
    QTest::newRow("empty text element") << parGen("<SNMP_Agent_Name_of_Station/>")
                                        << "SNMP_Agent_Name_of_Station" << "";
    // An empty octet also stays empty, while an empty flag reads as "0" and an empty choice reads
    // as its item 0.
    QTest::newRow("empty octet element")
        << parGen("<Eth_Conn_Primary_DNS1></Eth_Conn_Primary_DNS1>") << "Eth_Conn_Primary_DNS1"
        << "";
    QTest::newRow("empty flag element is off")
        << parGen("<Eth_Conn_Enable_DNS/>") << "Eth_Conn_Enable_DNS" << "0";
    QTest::newRow("empty choice element is item 0")
        << parGen("<SNMP_Agent_VER3_AUTHORITY_MODE/>") << "SNMP_Agent_VER3_AUTHORITY_MODE"
        << "MD5";
    // A flag is on only for the exact text "1". The rows that follow show that "true", " 1" and
    // "01" all read as off.
    QTest::newRow("flag 1 is on") << parGen("<SNMP_Agent_VERSION2>1</SNMP_Agent_VERSION2>")
                                  << "SNMP_Agent_VERSION2" << "1";
    QTest::newRow("flag true is off") << parGen("<SNMP_Agent_VERSION2>true</SNMP_Agent_VERSION2>")
                                      << "SNMP_Agent_VERSION2" << "0";
    QTest::newRow("flag blank 1 is off") << parGen("<S7_Protocol_EN_GAT> 1</S7_Protocol_EN_GAT>")
                                         << "S7_Protocol_EN_GAT" << "0";
    QTest::newRow("flag 01 is off") << parGen("<Eth_Conn_DHCP_Cable>01</Eth_Conn_DHCP_Cable>")
                                    << "Eth_Conn_DHCP_Cable" << "0";
    QTest::newRow("wifi stored on reads off")
        << parGen("<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>") << "Eth_Conn_DHCP_WiFi" << "0";
    // A choice is matched ignoring case and surrounding blanks, but the blank between its words is
    // required. AuthorityPrivacy therefore matches nothing and falls back to item 0.
    QTest::newRow("security level lower case with blanks")
        << parGen("<SNMP_Agent_VER3_SECURITY_LEVEL>  authority privacy "
                  "</SNMP_Agent_VER3_SECURITY_LEVEL>")
        << "SNMP_Agent_VER3_SECURITY_LEVEL" << "Authority Privacy";
    QTest::newRow("security level authority noprivacy")
        << parGen("<SNMP_Agent_VER3_SECURITY_LEVEL>AUTHORITY NOPRIVACY"
                  "</SNMP_Agent_VER3_SECURITY_LEVEL>")
        << "SNMP_Agent_VER3_SECURITY_LEVEL" << "Authority NoPrivacy";
    QTest::newRow("security level without blank is item 0")
        << parGen("<SNMP_Agent_VER3_SECURITY_LEVEL>AuthorityPrivacy"
                  "</SNMP_Agent_VER3_SECURITY_LEVEL>")
        << "SNMP_Agent_VER3_SECURITY_LEVEL" << "NoAuthority NoPrivacy";
    QTest::newRow("authority mode sha")
        << parGen("<SNMP_Agent_VER3_AUTHORITY_MODE>sha</SNMP_Agent_VER3_AUTHORITY_MODE>")
        << "SNMP_Agent_VER3_AUTHORITY_MODE" << "SHA";
    // There is no prefix matching: SHA1 is not taken as SHA and falls back to MD5.
    QTest::newRow("authority mode SHA1 is MD5")
        << parGen("<SNMP_Agent_VER3_AUTHORITY_MODE>SHA1</SNMP_Agent_VER3_AUTHORITY_MODE>")
        << "SNMP_Agent_VER3_AUTHORITY_MODE" << "MD5";
    QTest::newRow("privacy mode aes")
        << parGen("<SNMP_Agent_VER3_PRIVACY_MODE> aes</SNMP_Agent_VER3_PRIVACY_MODE>")
        << "SNMP_Agent_VER3_PRIVACY_MODE" << "AES";
    // An octet is kept as stored even when it is not a number. Its range is judged only by the
    // checks.
    QTest::newRow("octet kept as stored")
        << parGen("<SNMP_Agent_IP1>x9</SNMP_Agent_IP1>") << "SNMP_Agent_IP1" << "x9";
    QTest::newRow("text kept with its blanks")
        << parGen("<SNMP_Agent_Contact> a b </SNMP_Agent_Contact>") << "SNMP_Agent_Contact"
        << " a b ";
    QTest::newRow("entities and CDATA")
        << parGen("<SNMP_Agent_Location><![CDATA[<x&y>]]></SNMP_Agent_Location>")
        << "SNMP_Agent_Location" << "<x&y>";
    // The Contact limit is 16, so the 19-character text is cut to its first 16 characters,
    // 0123456789abcdef.
    QTest::newRow("text longer than the field is cut")
        << parGen("<SNMP_Agent_Contact>0123456789abcdefXYZ</SNMP_Agent_Contact>")
        << "SNMP_Agent_Contact" << "0123456789abcdef";
    QTest::newRow("duplicate key: first occurrence wins")
        << parGen("<S7_Protocol_IP2>20</S7_Protocol_IP2><S7_Protocol_IP2>30</S7_Protocol_IP2>")
        << "S7_Protocol_IP2" << "20";
    // An element with mixed content is treated as unreadable and takes the default. For IP3 that
    // is "0", and for IP4 in the next row it is "5" rather than the 12 its text pieces would give.
    QTest::newRow("element with a child element takes the default")
        << parGen("<S7_Protocol_IP3><v>7</v></S7_Protocol_IP3>") << "S7_Protocol_IP3" << "0";
    QTest::newRow("element with a comment inside takes the default")
        << parGen("<S7_Protocol_IP4>1<!--c-->2</S7_Protocol_IP4>") << "S7_Protocol_IP4" << "5";
    QTest::newRow("key name in other case is missing")
        << parGen("<s7_protocol_ip1>10</s7_protocol_ip1>") << "S7_Protocol_IP1" << "192";
    // Only direct children of the root are read, so a key wrapped in another element counts as
    // missing.
    QTest::newRow("key nested deeper is missing")
        << parGen("<Group><S7_Protocol_IP1>10</S7_Protocol_IP1></Group>") << "S7_Protocol_IP1"
        << "192";
    QTest::newRow("foreign elements are ignored")
        << parGen("<Other>1</Other>" + ip1 + "<Other2/>") << "S7_Protocol_IP1" << "10";
    // The name of the root element is not checked.
    QTest::newRow("root of any name") << QByteArray("<Settings>" + ip1 + "</Settings>")
                                      << "S7_Protocol_IP1" << "10";
    // Any token before the root, whether a declaration, a comment or a processing instruction,
    // makes every key read as missing. The document is still well-formed, so no error is raised,
    // unlike the cases in malformedDocument.
    QTest::newRow("declaration first: every key missing")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + parGen(ip1))
        << "S7_Protocol_IP1" << "192";
    QTest::newRow("comment first: every key missing")
        << QByteArray("<!--SW_VERSION = 1.000-->" + parGen(ip1)) << "S7_Protocol_IP1" << "192";
    QTest::newRow("processing instruction first: every key missing")
        << QByteArray("<?app x?>" + parGen(ip1)) << "S7_Protocol_IP1" << "192";
}

void TestParams::readingRules()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, keyName);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // The raw bytes are written without the writer, so the reader sees exactly the row's document.
    writeFileBytes(path, document);
    const ParGenValues values = readParGen(path);
    // keyName arrives as a QString and is converted to Latin-1 for the key() helper.
    QCOMPARE(values.text(key(keyName.toLatin1().constData())), expected);
}

// What the image compiler sees: the stored text, or nothing for a missing or
// unreadable element, without defaults or form conversion.
void TestParams::storedElements_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("expected");

    // Another key is present, so IP1 is absent while the document itself exists.
    QTest::newRow("missing") << parGen("<S7_Protocol_IP2>1</S7_Protocol_IP2>") << false << "";
    // An empty element counts as present with empty text, which is how this result differs from a
    // missing one.
    QTest::newRow("empty") << parGen("<S7_Protocol_IP1/>") << true << "";
    // A leading blank and an out-of-range number are kept, because no form conversion is applied
    // here.
    QTest::newRow("raw text") << parGen("<S7_Protocol_IP1> 300</S7_Protocol_IP1>") << true
                              << " 300";
    QTest::newRow("child element") << parGen("<S7_Protocol_IP1><a/></S7_Protocol_IP1>") << false
                                   << "";
    QTest::newRow("first of two") << parGen("<S7_Protocol_IP1>a</S7_Protocol_IP1>"
                                            "<S7_Protocol_IP1>b</S7_Protocol_IP1>")
                                  << true << "a";
    // A declaration before the root hides every element here too, although exists stays true.
    QTest::newRow("declaration first")
        << QByteArray("<?xml version=\"1.0\"?>" + parGen("<S7_Protocol_IP1>1</S7_Protocol_IP1>"))
        << false << "";
}

void TestParams::storedElements()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, present);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    writeFileBytes(path, document);
    const ParGenDocument doc = loadParGenDocument(path);
    // Each row writes a file, so exists is true even in the rows where the element is absent.
    QVERIFY(doc.exists);
    const std::optional<QString> &element = doc.element(ParGenKey::S7_Protocol_IP1);
    QCOMPARE(element.has_value(), present);
    if (present)
        QCOMPARE(*element, expected);
}

// A document edited by hand with indentation between the elements reads like
// the compact one the editor writes.
void TestParams::indentedDocumentFixture()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // QFile::copy does not overwrite an existing file. The directory is new, so the copy succeeds
    // only if the fixture path is right.
    QVERIFY(QFile::copy(QStringLiteral(BREVANT_TEST_DATA "/params/ParGen_indented.xml"), path));
    const ParGenValues values = readParGen(path);
    QCOMPARE(values.text(ParGenKey::S7_Protocol_IP1), QStringLiteral("10"));
    QCOMPARE(values.text(ParGenKey::S7_Protocol_IP4), QStringLiteral("77"));
    QVERIFY(values.flag(ParGenKey::Eth_Conn_Enable_DNS));
    QCOMPARE(values.text(ParGenKey::Eth_Conn_Device_Name), QStringLiteral("line 4"));
    // A null QString compares equal to an empty one, so this passes for a station name element
    // that is present but empty.
    QCOMPARE(values.text(ParGenKey::SNMP_Agent_Name_of_Station), QString());
    // Choice 1 is "Authority NoPrivacy" in the security level list.
    QCOMPARE(values.choiceIndex(ParGenKey::SNMP_Agent_VER3_SECURITY_LEVEL), 1);
    QCOMPARE(values.text(ParGenKey::SNMP_Agent_IP1), QStringLiteral("192")); // not in the file
}

void TestParams::malformedDocument_data()
{
    QTest::addColumn<QByteArray>("document");
    // line is the line number the error text must name, and -1 skips that check.
    QTest::addColumn<int>("line");

    QTest::newRow("mismatched end tag")
        << QByteArray("<Par_Gen>\n<S7_Protocol_IP1>1</S7_Protocol_IP2>\n</Par_Gen>") << 2;
    // An unclosed root is reported where the input ends, which is on the third line.
    QTest::newRow("unclosed root") << QByteArray("<Par_Gen>\n\n<S7_Protocol_IP1>1") << 3;
    QTest::newRow("two roots") << QByteArray("<Par_Gen/>\n<Par_Gen/>") << 2;
    QTest::newRow("unescaped ampersand")
        << QByteArray("<Par_Gen><Eth_Conn_Device_Name>A&B</Eth_Conn_Device_Name></Par_Gen>")
        << 1;
    // An empty file still has to be reported with a column, but no particular line is required.
    QTest::newRow("empty file") << QByteArray() << -1;
    QTest::newRow("not XML") << QByteArray("S7_Protocol_IP1=192") << 1;
}

// A file that is not well-formed is reported with its name and position and
// never read as defaults (the editor would overwrite it on OK).
void TestParams::malformedDocument()
{
    QFETCH(QByteArray, document);
    QFETCH(int, line);
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    writeFileBytes(path, document);
    // A default TextTable gives checkParGenFile its message texts.
    const TextTable texts;
    // The same malformed file must make both the reader and the file check throw. A fall-through
    // to QFAIL means the call returned normally.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                readParGen(path);
            else
                checkParGenFile(path, texts);
            QFAIL("no error for a malformed document");
        } catch (const BrevantError &e) {
            // The path is expected in native separators, so the test passes on Windows, where they
            // are backslashes.
            QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
            if (line > 0)
                QVERIFY2(e.text().contains(QStringLiteral("line %1,").arg(line)),
                         qPrintable(e.text()));
            QVERIFY2(e.text().contains(QLatin1String("column")), qPrintable(e.text()));
        }
    }
    // Neither call may change the file, even though both of them failed.
    QCOMPARE(readFileBytes(path), document);
}

void TestParams::unreadableFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // A directory named like the file exists but cannot be read as one. readParGen must throw
    // rather than treat the file as missing and return defaults.
    QVERIFY(QDir(dir.path()).mkdir("ParGen.xml")); // exists, but is no file
    QVERIFY_THROWS_EXCEPTION(BrevantError, readParGen(path));
}

void TestParams::writeFailures()
{
    QTemporaryDir dir;
    // The parent directory nodir is never created, so opening the file for writing fails.
    const QString missingDir = dir.filePath("nodir/ParGen.xml");
    try {
        writeParGen(missingDir, ParGenValues());
        QFAIL("no error for a file that cannot be written");
    } catch (const BrevantError &e) {
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(missingDir)), qPrintable(e.text()));
    }

    // A control character would make a file no reader accepts: refused, and
    // the earlier file stays whole.
    const QString path = dir.filePath("ParGen.xml");
    // A first, valid write gives a baseline file, so a later failed write can be shown to leave it
    // intact.
    writeParGen(path, ParGenValues());
    const QByteArray before = readFileBytes(path);
    ParGenValues values;
    // U+0001 is not allowed as a character in XML 1.0 text, so no reader could load the file.
    values.setText(ParGenKey::SNMP_Agent_Location, QStringLiteral("a\x01z"));
    try {
        writeParGen(path, values);
        QFAIL("no error for a value XML cannot store");
    } catch (const BrevantError &e) {
        // The error has to name the key whose value could not be stored.
        QVERIFY2(e.text().contains(QLatin1String("SNMP_Agent_Location")), qPrintable(e.text()));
    }
    // The refused write must leave the earlier bytes in place, which means the value is rejected
    // before the file is replaced.
    QCOMPARE(readFileBytes(path), before);
}

void TestParams::checks_data()
{
    QTest::addColumn<QStringList>("changes"); // "Key=value" over the base values
    QTest::addColumn<int>("messageIndex");    // -1: an own text, or none
    // failingKey and message are empty when every check passes.
    QTest::addColumn<QString>("failingKey");
    QTest::addColumn<QString>("message");

    // Adds one failing row that sets a single key to a bad text and expects that key, the given
    // index and the given message.
    const auto fail = [](const char *row, const char *keyName, const char *bad, int index,
                         const char *message) {
        QTest::newRow(row) << QStringList{QString::fromLatin1(keyName) + '=' + bad} << index
                           << QString::fromLatin1(keyName) << QString::fromLatin1(message);
    };
    // The base values alone, with every group switched on, must pass.
    QTest::newRow("all valid, every group active") << QStringList() << -1 << "" << "";
    // Signed forms are accepted when their value falls in 0..255: +7 is 7 and -0 is 0. Later rows
    // show that -1 and -255 still fail.
    QTest::newRow("bounds 0 and 255 and signed forms pass")
        << QStringList{"Eth_Conn_Primary_DNS1=0", "Eth_Conn_Primary_DNS2=255",
                       "S7_Protocol_IP1=+7", "SNMP_Agent_GAT4=-0"}
        << -1 << "" << "";

    fail("pri dns 1", "Eth_Conn_Primary_DNS1", "", 948,
         "Error Primary DNS!! DNS 1 must be between 0 and 255");
    fail("pri dns 2", "Eth_Conn_Primary_DNS2", "256", 949,
         "Error Primary DNS!! DNS 2 must be between 0 and 255");
    fail("pri dns 3", "Eth_Conn_Primary_DNS3", "-1", 950,
         "Error Primary DNS!! DNS 3 must be between 0 and 255");
    fail("pri dns 4", "Eth_Conn_Primary_DNS4", "abc", 951,
         "Error Primary DNS!! DNS 4 must be between 0 and 255");
    // Blanks around a number make it fail, at the front here and at the back in the next row, as
    // do 0x8 and 1.5.
    fail("sec dns 1", "Eth_Conn_Secondary_DNS1", " 8", 952,
         "Error Secondary DNS!! DNS 1 must be between 0 and 255");
    fail("sec dns 2", "Eth_Conn_Secondary_DNS2", "8 ", 953,
         "Error Secondary DNS!! DNS 2 must be between 0 and 255");
    fail("sec dns 3", "Eth_Conn_Secondary_DNS3", "0x8", 954,
         "Error Secondary DNS!! DNS 3 must be between 0 and 255");
    fail("sec dns 4", "Eth_Conn_Secondary_DNS4", "256", 955,
         "Error Secondary DNS!! DNS 4 must be between 0 and 255");
    fail("s7 ip 1", "S7_Protocol_IP1", "ab", 451,
         "Error S7comm!! IP Address 1 must be between 0 and 255");
    fail("s7 ip 2", "S7_Protocol_IP2", "1.5", 452,
         "Error S7comm!! IP Address 2 must be between 0 and 255");
    fail("s7 ip 3", "S7_Protocol_IP3", "", 453,
         "Error S7comm!! IP Address 3 must be between 0 and 255");
    // 4294967296 is 2 to the power 32. It must fail rather than wrap around to 0.
    fail("s7 ip 4", "S7_Protocol_IP4", "4294967296", 454,
         "Error S7comm!! IP Address 4 must be between 0 and 255");
    fail("s7 mask 1", "S7_Protocol_SM1", "300", 455,
         "Error S7comm!! SubNet Mask 1 must be between 0 and 255");
    fail("s7 mask 2", "S7_Protocol_SM2", "-255", 456,
         "Error S7comm!! SubNet Mask 2 must be between 0 and 255");
    fail("s7 mask 3", "S7_Protocol_SM3", "x", 457,
         "Error S7comm!! SubNet Mask 3 must be between 0 and 255");
    fail("s7 mask 4", "S7_Protocol_SM4", "256", 458,
         "Error S7comm!! SubNet Mask 4 must be between 0 and 255");
    fail("s7 gateway 1", "S7_Protocol_GAT1", "999", 459,
         "Error S7comm!! GATEWAY IP 1 must be between 0 and 255");
    fail("s7 gateway 2", "S7_Protocol_GAT2", "", 460,
         "Error S7comm!! GATEWAY IP 2 must be between 0 and 255");
    fail("s7 gateway 3", "S7_Protocol_GAT3", "1a", 461,
         "Error S7comm!! GATEWAY IP 3 must be between 0 and 255");
    fail("s7 gateway 4", "S7_Protocol_GAT4", "256", 462,
         "Error S7comm!! GATEWAY IP 4 must be between 0 and 255");
    fail("snmp ip 1", "SNMP_Agent_IP1", "256", 573,
         "Error SNMP Agent!! IP Address 1 must be between 0 and 255");
    fail("snmp ip 2", "SNMP_Agent_IP2", "", 574,
         "Error SNMP Agent!! IP Address 2 must be between 0 and 255");
    fail("snmp ip 3", "SNMP_Agent_IP3", "-1", 575,
         "Error SNMP Agent!! IP Address 3 must be between 0 and 255");
    fail("snmp ip 4", "SNMP_Agent_IP4", "five", 576,
         "Error SNMP Agent!! IP Address 4 must be between 0 and 255");
    fail("snmp mask 1", "SNMP_Agent_SM1", "1000", 577,
         "Error SNMP Agent!! SUBNET Mask 1 must be between 0 and 255");
    fail("snmp mask 2", "SNMP_Agent_SM2", "", 578,
         "Error SNMP Agent!! SUBNET Mask 2 must be between 0 and 255");
    fail("snmp mask 3", "SNMP_Agent_SM3", "2 5", 579,
         "Error SNMP Agent!! SUBNET Mask 3 must be between 0 and 255");
    fail("snmp mask 4", "SNMP_Agent_SM4", "256", 580,
         "Error SNMP Agent!! SUBNET Mask 4 must be between 0 and 255");
    fail("snmp gateway 1", "SNMP_Agent_GAT1", "256", 581,
         "Error SNMP Agent!! GATEWAY IP 1 must be between 0 and 255");
    fail("snmp gateway 2", "SNMP_Agent_GAT2", "-1", 582,
         "Error SNMP Agent!! GATEWAY IP 2 must be between 0 and 255");
    fail("snmp gateway 3", "SNMP_Agent_GAT3", "", 583,
         "Error SNMP Agent!! GATEWAY IP 3 must be between 0 and 255");
    fail("snmp gateway 4", "SNMP_Agent_GAT4", "g", 584,
         "Error SNMP Agent!! GATEWAY IP 4 must be between 0 and 255");

    // Groups switched off are not checked.
    QTest::newRow("dns off: bad dns passes")
        << QStringList{"Eth_Conn_Enable_DNS=0", "Eth_Conn_Primary_DNS1=abc",
                       "Eth_Conn_Secondary_DNS4="}
        << -1 << "" << "";
    // With the S7 gateway off, even 999 in a gateway byte goes unchecked.
    QTest::newRow("s7 gateway off: 999 passes")
        << QStringList{"S7_Protocol_EN_GAT=0", "S7_Protocol_GAT1=999"} << -1 << "" << "";
    QTest::newRow("snmp gateway off: empty passes")
        << QStringList{"SNMP_Agent_EN_GAT=0", "SNMP_Agent_GAT4="} << -1 << "" << "";
    // A switched-off group is skipped, not treated as the end of the checks, so the next group's
    // failure is still reported.
    QTest::newRow("dns off goes on to the s7 address")
        << QStringList{"Eth_Conn_Enable_DNS=0", "Eth_Conn_Primary_DNS1=abc", "S7_Protocol_IP1=x"}
        << 451 << "S7_Protocol_IP1" << "Error S7comm!! IP Address 1 must be between 0 and 255";
    QTest::newRow("s7 gateway off goes on to the snmp address")
        << QStringList{"S7_Protocol_EN_GAT=0", "S7_Protocol_GAT2=x", "SNMP_Agent_IP4=x"} << 576
        << "SNMP_Agent_IP4" << "Error SNMP Agent!! IP Address 4 must be between 0 and 255";
    QTest::newRow("dhcp does not switch checks off")
        << QStringList{"Eth_Conn_DHCP_Cable=1", "S7_Protocol_IP1=ab"} << 451 << "S7_Protocol_IP1"
        << "Error S7comm!! IP Address 1 must be between 0 and 255";

    // Only the first failure in checking order is reported.
    QTest::newRow("dns before s7")
        << QStringList{"Eth_Conn_Secondary_DNS4=256", "S7_Protocol_IP1=x"} << 955
        << "Eth_Conn_Secondary_DNS4" << "Error Secondary DNS!! DNS 4 must be between 0 and 255";
    QTest::newRow("primary before secondary")
        << QStringList{"Eth_Conn_Secondary_DNS1=x", "Eth_Conn_Primary_DNS4=x"} << 951
        << "Eth_Conn_Primary_DNS4" << "Error Primary DNS!! DNS 4 must be between 0 and 255";
    QTest::newRow("byte order within a group")
        << QStringList{"S7_Protocol_IP4=x", "S7_Protocol_IP2=x"} << 452 << "S7_Protocol_IP2"
        << "Error S7comm!! IP Address 2 must be between 0 and 255";
    QTest::newRow("s7 mask before s7 gateway")
        << QStringList{"S7_Protocol_GAT1=x", "S7_Protocol_SM4=x"} << 458 << "S7_Protocol_SM4"
        << "Error S7comm!! SubNet Mask 4 must be between 0 and 255";
    QTest::newRow("s7 gateway before snmp address")
        << QStringList{"SNMP_Agent_IP1=x", "S7_Protocol_GAT1=x"} << 459 << "S7_Protocol_GAT1"
        << "Error S7comm!! GATEWAY IP 1 must be between 0 and 255";
    QTest::newRow("snmp mask before snmp gateway")
        << QStringList{"SNMP_Agent_GAT1=x", "SNMP_Agent_SM1=x"} << 577 << "SNMP_Agent_SM1"
        << "Error SNMP Agent!! SUBNET Mask 1 must be between 0 and 255";
    // Text keys are outside the octet rules, so emptying them passes.
    QTest::newRow("texts are not checked")
        << QStringList{"Eth_Conn_Device_Name=", "SNMP_Agent_Name_of_Station=",
                       "SNMP_Agent_Contact="}
        << -1 << "" << "";

    // The rules that keep the device reachable, after all the octet rules.
    // Own texts, so no index; the failing key is the field to correct.
    const auto own = [](const char *row, const QStringList &changes, const char *keyName,
                        const QString &message) {
        QTest::newRow(row) << changes << -1 << QString::fromLatin1(keyName) << message;
    };
    const auto pass = [](const char *row, const QStringList &changes) {
        QTest::newRow(row) << changes << -1 << QString() << QString();
    };
    // The shared tail of every mask message; each row puts the mask's dotted form in front of it.
    const QString gap = QStringLiteral(
        " is not contiguous: its ones must all come before its zeros (for example 255.255.255.0)");
    own("s7 mask 255.0.255.0",
        {"S7_Protocol_SM2=0", "S7_Protocol_SM3=255", "S7_Protocol_SM4=0"}, "S7_Protocol_SM3",
        "Error S7comm!! SubNet Mask 255.0.255.0" + gap);
    // The field to correct is the first byte holding a one after the gap.
    own("s7 mask 0.255.255.255", {"S7_Protocol_SM1=0", "S7_Protocol_SM4=255"},
        "S7_Protocol_SM2", "Error S7comm!! SubNet Mask 0.255.255.255" + gap);
    // 253 is 11111101 in binary: a zero sits before a one inside the second byte, so SM2 is
    // reported.
    own("s7 mask 255.253.0.0", {"S7_Protocol_SM2=253", "S7_Protocol_SM3=0"}, "S7_Protocol_SM2",
        "Error S7comm!! SubNet Mask 255.253.0.0" + gap);
    // 254.1 leaves a zero at the end of the third byte with a one after it in the fourth, so SM4
    // is reported.
    own("s7 mask 255.255.254.1", {"S7_Protocol_SM3=254", "S7_Protocol_SM4=1"}, "S7_Protocol_SM4",
        "Error S7comm!! SubNet Mask 255.255.254.1" + gap);
    // The message shows the parsed value 64 without its plus sign. 64 is 01000000, where a zero
    // comes before the one.
    own("snmp mask 255.255.255.64, written +64", {"SNMP_Agent_SM4=+64"}, "SNMP_Agent_SM4",
        "Error SNMP Agent!! SubNet Mask 255.255.255.64" + gap);
    pass("contiguous masks pass: /8 and /25",
         {"S7_Protocol_SM2=0", "S7_Protocol_SM3=0", "S7_Protocol_SM4=0", "SNMP_Agent_SM4=128"});
    pass("mask 0.0.0.0 has no gap", {"S7_Protocol_SM1=0", "S7_Protocol_SM2=0",
                                     "S7_Protocol_SM3=0", "S7_Protocol_SM4=0"});

    own("s7 network address", {"S7_Protocol_IP4=0"}, "S7_Protocol_IP4",
        "Error S7comm!! IP Address 192.168.0.0 is the network address of its subnet "
        "192.168.0.0/24; use a host address, for example 192.168.0.1");
    // .255 has every host bit set, which makes it the broadcast address. The suggestion is
    // broadcast - 1, which is .254.
    own("s7 broadcast address", {"S7_Protocol_IP4=255"}, "S7_Protocol_IP4",
        "Error S7comm!! IP Address 192.168.0.255 is the broadcast address of its subnet "
        "192.168.0.0/24; use a host address, for example 192.168.0.254");
    own("s7 network address of a /16: the host bits begin in the third byte",
        {"S7_Protocol_SM3=0", "S7_Protocol_IP3=0", "S7_Protocol_IP4=0"}, "S7_Protocol_IP3",
        "Error S7comm!! IP Address 192.168.0.0 is the network address of its subnet "
        "192.168.0.0/16; use a host address, for example 192.168.0.1");
    // In a /16, the host part 0.255 is neither all zeros nor all ones, so the address is a host.
    pass("x.x.0.255 is a host of a /16", {"S7_Protocol_SM3=0", "S7_Protocol_IP3=0",
                                          "S7_Protocol_IP4=255"});
    // For mask 252: 7 AND 252 = 4 gives network .4, and 4 OR 3 = 7 gives broadcast .7, so the
    // address is the broadcast and .6 is suggested.
    own("s7 broadcast address of a /30", {"S7_Protocol_SM4=252", "S7_Protocol_IP4=7"},
        "S7_Protocol_IP4",
        "Error S7comm!! IP Address 192.168.0.7 is the broadcast address of its subnet "
        "192.168.0.4/30; use a host address, for example 192.168.0.6");
    // Mask 254 (/31) and mask 255 (/32) are exempt, so .4 and .255 both pass.
    pass("/31 and /32 have no network or broadcast address",
         {"S7_Protocol_SM4=254", "S7_Protocol_IP4=4", "SNMP_Agent_SM4=255",
          "SNMP_Agent_IP4=255"});
    // For mask 128: 127 AND 128 = 0 gives network .0, and 0 OR 127 gives broadcast .127, which is
    // this address. The suggestion is .126.
    own("snmp broadcast address of a /25", {"SNMP_Agent_SM4=128", "SNMP_Agent_IP4=127"},
        "SNMP_Agent_IP4",
        "Error SNMP Agent!! IP Address 192.168.0.127 is the broadcast address of its subnet "
        "192.168.0.0/25; use a host address, for example 192.168.0.126");
    // +0 parses as 0, so this is the network address again.
    own("snmp network address", {"SNMP_Agent_IP4=+0"}, "SNMP_Agent_IP4",
        "Error SNMP Agent!! IP Address 192.168.0.0 is the network address of its subnet "
        "192.168.0.0/24; use a host address, for example 192.168.0.1");
    // With DHCP the server gives address and mask; the fields are disabled.
    pass("dhcp: masks and addresses are the server's",
         {"Eth_Conn_DHCP_Cable=1", "S7_Protocol_SM2=0", "S7_Protocol_SM3=255",
          "SNMP_Agent_IP4=0"});

    const QString user = QStringLiteral("Error SNMP Agent!! SNMP Version 3 needs a User");
    const QString authority = QStringLiteral(
        "Error SNMP Agent!! The Authority key of SNMP Version 3 needs at least 8 characters");
    const QString privacy = QStringLiteral(
        "Error SNMP Agent!! The Privacy key of SNMP Version 3 needs at least 8 characters");
    const QString v3 = QStringLiteral("SNMP_Agent_VERSION3=1");
    // Builds the change that sets the security level to the given text, which may be any spelling
    // the reader accepts.
    const auto level = [](const char *text) {
        return QStringLiteral("SNMP_Agent_VER3_SECURITY_LEVEL=") + QLatin1String(text);
    };
    // With version 3 off, none of the SNMPv3 rules run, whatever the level, user and keys hold.
    pass("version 3 off: empty user and short keys pass",
         {"SNMP_Agent_VERSION3=0", level("Authority Privacy"), "SNMP_Agent_VER3_USER=",
          "SNMP_Agent_VER3_AUTHORITY=a", "SNMP_Agent_VER3_PRIVACY=b"});
    // The default user is empty, so switching version 3 on alone fails on the user.
    own("version 3: empty user", {v3}, "SNMP_Agent_VER3_USER", user);
    // A user made only of blanks fails like an empty one.
    own("version 3: user of blanks", {v3, "SNMP_Agent_VER3_USER=   "}, "SNMP_Agent_VER3_USER",
        user);
    // At the default level, NoAuthority NoPrivacy, neither key is checked even when empty.
    pass("version 3, no authentication: keys unused",
         {v3, "SNMP_Agent_VER3_USER=admin", "SNMP_Agent_VER3_AUTHORITY=",
          "SNMP_Agent_VER3_PRIVACY="});
    // The authority key needs at least 8 characters: 7 fails and 8 passes.
    own("authentication: 7 characters", {v3, level("Authority NoPrivacy"),
        "SNMP_Agent_VER3_USER=admin", "SNMP_Agent_VER3_AUTHORITY=1234567"},
        "SNMP_Agent_VER3_AUTHORITY", authority);
    pass("authentication: 8 characters, privacy unused",
         {v3, level("Authority NoPrivacy"), "SNMP_Agent_VER3_USER=admin",
          "SNMP_Agent_VER3_AUTHORITY=12345678", "SNMP_Agent_VER3_PRIVACY="});
    own("privacy: 7 characters", {v3, level("Authority Privacy"), "SNMP_Agent_VER3_USER=admin",
        "SNMP_Agent_VER3_AUTHORITY=12345678", "SNMP_Agent_VER3_PRIVACY=1234567"},
        "SNMP_Agent_VER3_PRIVACY", privacy);
    pass("privacy: 8 characters", {v3, level("Authority Privacy"), "SNMP_Agent_VER3_USER=admin",
         "SNMP_Agent_VER3_AUTHORITY=12345678", "SNMP_Agent_VER3_PRIVACY=abcdefgh"});
    // " authority privacy " counts as level 2 here, so the privacy key is checked and the empty
    // one fails.
    own("level as a document may hold it", {v3, level(" authority privacy "),
        "SNMP_Agent_VER3_USER=admin", "SNMP_Agent_VER3_AUTHORITY=12345678",
        "SNMP_Agent_VER3_PRIVACY="}, "SNMP_Agent_VER3_PRIVACY", privacy);
    own("dhcp does not switch the SNMPv3 rules off", {"Eth_Conn_DHCP_Cable=1", v3},
        "SNMP_Agent_VER3_USER", user);

    // Order: the octet rules first, then each address's mask before the
    // address, S7 before SNMP, the SNMPv3 settings last.
    QTest::newRow("octet rules before the mask rule")
        << QStringList{"S7_Protocol_SM2=0", "S7_Protocol_SM3=255", "SNMP_Agent_GAT1=x"} << 581
        << "SNMP_Agent_GAT1" << "Error SNMP Agent!! GATEWAY IP 1 must be between 0 and 255";
    own("s7 mask before s7 address", {"S7_Protocol_SM3=0", "S7_Protocol_SM4=255",
        "S7_Protocol_IP4=0"}, "S7_Protocol_SM4", "Error S7comm!! SubNet Mask 255.255.0.255" + gap);
    own("s7 address before snmp mask", {"S7_Protocol_IP4=0", "SNMP_Agent_SM1=0"},
        "S7_Protocol_IP4",
        "Error S7comm!! IP Address 192.168.0.0 is the network address of its subnet "
        "192.168.0.0/24; use a host address, for example 192.168.0.1");
    own("snmp address before the user", {"SNMP_Agent_IP4=255", v3}, "SNMP_Agent_IP4",
        "Error SNMP Agent!! IP Address 192.168.0.255 is the broadcast address of its subnet "
        "192.168.0.0/24; use a host address, for example 192.168.0.254");
    // With an empty user and empty keys at level 2, the user is reported first.
    own("user before the keys", {v3, level("Authority Privacy")}, "SNMP_Agent_VER3_USER", user);
    own("authentication key before privacy key",
        {v3, level("Authority Privacy"), "SNMP_Agent_VER3_USER=admin"},
        "SNMP_Agent_VER3_AUTHORITY", authority);
}

void TestParams::checks()
{
    QFETCH(QStringList, changes);
    QFETCH(int, messageIndex);
    QFETCH(QString, failingKey);
    QFETCH(QString, message);

    // Base: defaults with DNS and both gateways switched on, so every group runs.
    ParGenValues values;
    // Switches on DNS and both gateways, so that every octet group is checked.
    values.setFlag(ParGenKey::Eth_Conn_Enable_DNS, true);
    values.setFlag(ParGenKey::S7_Protocol_EN_GAT, true);
    values.setFlag(ParGenKey::SNMP_Agent_EN_GAT, true);
    // Each change is split at its first '=', so "Key=" sets an empty text and any later '=' stays
    // part of the value.
    for (const QString &change : changes) {
        const qsizetype eq = change.indexOf(u'=');
        values.setText(key(change.left(eq).toLatin1().constData()), change.mid(eq + 1));
    }
    const TextTable texts;
    // parGenCheckInput turns the values into the input the checker works on, and the checker
    // returns the first failure or nothing.
    const std::optional<ParGenCheckFailure> failure =
        checkParGenInput(parGenCheckInput(values), texts);
    // An empty message marks a row that must pass. On an unexpected failure, its message is
    // printed.
    if (message.isEmpty()) {
        QVERIFY2(!failure, failure ? qPrintable(failure->message) : "");
        return;
    }
    QVERIFY(failure);
    // parGenKeyName maps the failing key back to its name for comparison with the row.
    QCOMPARE(parGenKeyName(failure->key), failingKey);
    QCOMPARE(failure->message, message);
    QCOMPARE(failure->messageIndex, messageIndex);
}

void TestParams::checkFile_data()
{
    QTest::addColumn<QByteArray>("document"); // empty: no file
    QTest::addColumn<QString>("expected");

    // With no file at all, the defaults are checked and an empty string means they passed.
    QTest::newRow("no file: defaults pass") << QByteArray() << "";
    QTest::newRow("dns on, empty first primary byte")
        << parGen("<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>"
                  "<Eth_Conn_Primary_DNS1></Eth_Conn_Primary_DNS1>")
        << "Error Primary DNS!! DNS 1 must be between 0 and 255";
    QTest::newRow("dns off, letters in dns")
        << parGen("<Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS>"
                  "<Eth_Conn_Primary_DNS1>ab</Eth_Conn_Primary_DNS1>")
        << "";
    // The missing DNS keys take their default 8, which is in range.
    QTest::newRow("dns on, dns keys missing take 8")
        << parGen("<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>") << "";
    // The flag text "1 " reads as off, so the gateway value 999 is never checked.
    QTest::newRow("gateway flag with a blank is off")
        << parGen("<S7_Protocol_EN_GAT>1 </S7_Protocol_EN_GAT>"
                  "<S7_Protocol_GAT1>999</S7_Protocol_GAT1>")
        << "";
    QTest::newRow("gateway on")
        << parGen("<S7_Protocol_EN_GAT>1</S7_Protocol_EN_GAT>"
                  "<S7_Protocol_GAT1>999</S7_Protocol_GAT1>")
        << "Error S7comm!! GATEWAY IP 1 must be between 0 and 255";
    QTest::newRow("snmp address")
        << parGen("<SNMP_Agent_IP3>x</SNMP_Agent_IP3>")
        << "Error SNMP Agent!! IP Address 3 must be between 0 and 255";
    QTest::newRow("mask with a gap")
        << parGen("<S7_Protocol_SM2>0</S7_Protocol_SM2><S7_Protocol_SM3>255</S7_Protocol_SM3>")
        << "Error S7comm!! SubNet Mask 255.0.255.0 is not contiguous: its ones must all come "
           "before its zeros (for example 255.255.255.0)";
    QTest::newRow("dhcp on: the mask is the server's")
        << parGen("<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable>"
                  "<S7_Protocol_SM2>0</S7_Protocol_SM2><S7_Protocol_SM3>255</S7_Protocol_SM3>")
        << "";
    QTest::newRow("version 3, privacy key of 7 characters")
        << parGen("<SNMP_Agent_VERSION3>1</SNMP_Agent_VERSION3>"
                  "<SNMP_Agent_VER3_USER>admin</SNMP_Agent_VER3_USER>"
                  "<SNMP_Agent_VER3_SECURITY_LEVEL>Authority Privacy"
                  "</SNMP_Agent_VER3_SECURITY_LEVEL>"
                  "<SNMP_Agent_VER3_AUTHORITY>authpass</SNMP_Agent_VER3_AUTHORITY>"
                  "<SNMP_Agent_VER3_PRIVACY>privpas</SNMP_Agent_VER3_PRIVACY>")
        << "Error SNMP Agent!! The Privacy key of SNMP Version 3 needs at least 8 characters";
    // "1 " reads as off here too, so the empty default user is not checked.
    QTest::newRow("version 3 flag with a blank is off: empty user passes")
        << parGen("<SNMP_Agent_VERSION3>1 </SNMP_Agent_VERSION3>") << "";
    // The declaration hides every element, so the defaults are checked and the "x" in IP1 is never
    // seen.
    QTest::newRow("declaration first: defaults pass")
        << QByteArray("<?xml version=\"1.0\"?>" + parGen("<S7_Protocol_IP1>x</S7_Protocol_IP1>"))
        << "";
}

void TestParams::checkFile()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    // An empty document means no file is written, and the check runs on the missing path.
    if (!document.isEmpty())
        writeFileBytes(path, document);
    const TextTable texts;
    // checkParGenFile returns the first failure's message, or an empty string when everything
    // passes.
    QCOMPARE(checkParGenFile(path, texts), expected);

    // The message is the one the table holds at the moment, not a fixed text:
    // an indexed entry, or an own text a language file translates.
    if (!expected.isEmpty()) {
        // Starts from a fresh table, so its entries match those of texts. Any indexed entry equal
        // to the expected message is replaced by "translated" and its index.
        TextTable translated;
        for (int i = 0; i < TextTable::Size; ++i) {
            if (translated.get(i) == expected)
                translated.set(i, QStringLiteral("translated %1").arg(i));
        }
        // Each named entry that starts with pargen. gets a line whose text reads "translated"
        // followed by the entry's name. Both %1 in the line take that name, and applyLine must
        // accept every one of these lines.
        for (const auto &[name, text] : texts.namedEntries()) {
            if (name.startsWith(QLatin1String("pargen.")))
                QVERIFY(translated.applyLine(
                    QStringLiteral("TXT %1 = \u00B6translated %1\u00B6").arg(name)));
        }
        // The message must come from the table passed in, so with the changed table it starts with
        // "translated ".
        QVERIFY(checkParGenFile(path, translated).startsWith(QLatin1String("translated ")));
    }
}

// Which SNMPv3 keys take effect at which security level: the editor shows
// these rows and the compiler stores these values, so a slip here would show
// a field the device ignores or drop one it uses.
void TestParams::snmpV3KeysApply_data()
{
    // The key is stored as an int, so the column does not need ParGenKey to be registered with the
    // meta-type system.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("version3");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("applies");

    // Adds one row for the given key, version 3 flag, level index and expected outcome.
    const auto row = [](const char *name, ParGenKey key, bool v3, int level, bool applies) {
        QTest::newRow(name) << int(key) << v3 << level << applies;
    };
    using K = ParGenKey;
    // With version 3 off, a key does not apply even at level 2.
    row("user, version 3 off", K::SNMP_Agent_VER3_USER, false, 2, false);
    row("user, level 0", K::SNMP_Agent_VER3_USER, true, 0, true);
    row("security level, version 3 off", K::SNMP_Agent_VER3_SECURITY_LEVEL, false, 0, false);
    row("security level, level 0", K::SNMP_Agent_VER3_SECURITY_LEVEL, true, 0, true);
    // Levels follow the choice list: 0 is NoAuthority NoPrivacy, 1 is Authority NoPrivacy and 2 is
    // Authority Privacy. The authority key and its mode apply from level 1, and the privacy key
    // and its mode only at level 2.
    row("authentication key, level 0", K::SNMP_Agent_VER3_AUTHORITY, true, 0, false);
    row("authentication key, level 1", K::SNMP_Agent_VER3_AUTHORITY, true, 1, true);
    row("authentication key, level 2", K::SNMP_Agent_VER3_AUTHORITY, true, 2, true);
    row("authentication key, version 3 off", K::SNMP_Agent_VER3_AUTHORITY, false, 2, false);
    row("authentication mode, level 0", K::SNMP_Agent_VER3_AUTHORITY_MODE, true, 0, false);
    row("authentication mode, level 1", K::SNMP_Agent_VER3_AUTHORITY_MODE, true, 1, true);
    row("privacy key, level 1", K::SNMP_Agent_VER3_PRIVACY, true, 1, false);
    row("privacy key, level 2", K::SNMP_Agent_VER3_PRIVACY, true, 2, true);
    row("privacy key, version 3 off", K::SNMP_Agent_VER3_PRIVACY, false, 2, false);
    row("privacy mode, level 1", K::SNMP_Agent_VER3_PRIVACY_MODE, true, 1, false);
    row("privacy mode, level 2", K::SNMP_Agent_VER3_PRIVACY_MODE, true, 2, true);
    // Keys outside the SNMPv3 settings always apply, including the version 3 flag that switches
    // them.
    row("version 3 flag itself", K::SNMP_Agent_VERSION3, false, 0, true);
    row("contact, version 3 off", K::SNMP_Agent_Contact, false, 0, true);
    row("S7 address", K::S7_Protocol_IP1, false, 0, true);
}

void TestParams::snmpV3KeysApply()
{
    QFETCH(int, key);
    QFETCH(bool, version3);
    QFETCH(int, level);
    QFETCH(bool, applies);
    // The int from the data column is cast back to ParGenKey before the call.
    QCOMPARE(snmpV3KeyApplies(ParGenKey(key), version3, level), applies);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The Q_OBJECT class is declared in
// this file, so its moc output is included at the end.
QTEST_GUILESS_MAIN(TestParams)
#include "tst_params.moc"
