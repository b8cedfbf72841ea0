// The helpers every layer uses: the number, upper-case and IP-text rules, the
// security texts, the characters XML cannot hold, and the program launcher.

#include "TestFiles.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/IcmpEchoClient.h"
#include "base/StartProgram.h"
#include "base/UComon.h"

#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>

using IntList = QList<int>;

// Qt Test runs each slot once per row that its matching _data slot adds. QFETCH reads the row's
// values by column name, so a column renamed in one slot must be renamed in the other.
class TestBase : public QObject
{
    Q_OBJECT

private slots:
    void internetChecksum_data();
    void internetChecksum();
    void parseNumber_data();
    void parseNumber();
    void textAsNumber_data();
    void textAsNumber();
    void asciiUpper_data();
    void asciiUpper();
    void octetRule_data();
    void octetRule();
    void splitIpText_data();
    void splitIpText();
    void ipTextToBytes_data();
    void ipTextToBytes();
    void securityTexts_data();
    void securityTexts();
    void startProgram();
    void charactersXmlCannotHold_data();
    void charactersXmlCannotHold();
};

// The rows cover the signed 32-bit range, blanks, signs and non-decimal forms. Invalid rows carry
// 0 only to fill the column: the test slot compares the value only when the row is valid.
void TestBase::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("digits") << "123" << true << 123;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("plus") << "+5" << true << 5;
    QTest::newRow("minus") << "-5" << true << -5;
    QTest::newRow("minus zero") << "-0" << true << 0;
    QTest::newRow("int32 max") << "2147483647" << true << 2147483647;
    // This is spelled as max minus one because the literal 2147483648 does not fit an int. Writing
    // -2147483648 would negate a wider literal rather than give an int.
    QTest::newRow("int32 min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("int32 max + 1") << "2147483648" << false << 0;
    QTest::newRow("int32 min - 1") << "-2147483649" << false << 0;
    // The row names say what a wrapping conversion would give. The table requires refusal instead,
    // so an overflow must never come back as a small valid number.
    QTest::newRow("2^32 wraps to 0") << "4294967296" << false << 0;
    QTest::newRow("2^64 + 5 wraps to 5") << "18446744073709551621" << false << 0;
    QTest::newRow("beyond int64") << "99999999999999999999999" << false << 0;
    QTest::newRow("long zeros then 1") << "000000000000000000001" << true << 1;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only +") << "+" << false << 0;
    QTest::newRow("sign only -") << "-" << false << 0;
    QTest::newRow("two signs") << "+-5" << false << 0;
    QTest::newRow("leading blank") << " 5" << false << 0;
    QTest::newRow("trailing blank") << "5 " << false << 0;
    QTest::newRow("blank after sign") << "- 5" << false << 0;
    QTest::newRow("hex 0x") << "0x10" << false << 0;
    QTest::newRow("hex $") << "$10" << false << 0;
    QTest::newRow("hex digits") << "1F" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("exponent") << "1e3" << false << 0;
    // Only ASCII 0 to 9 count as digits. Digits from other scripts, like these, are refused, even
    // though Unicode calls them decimal digits.
    QTest::newRow("arabic-indic digit") << QStringLiteral("\u0663") << false << 0;
    QTest::newRow("fullwidth digits") << QStringLiteral("\uFF11\uFF12") << false << 0;
}

void TestBase::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    // The global scope qualifier is needed because the slot shares the name. Inside the class, an
    // unqualified parseNumber would find the member slot and hide the free function.
    const std::optional<qint32> n = ::parseNumber(text);
    QCOMPARE(n.has_value(), valid);
    if (valid)
        QCOMPARE(*n, value);
}

// The checks read a cell as parseNumber does, a text that is not a number
// counting as -1 (below every range they test).
void TestBase::textAsNumber_data()
{
    // Reusing the table ties textAsNumber to exactly the rows parseNumber is checked with.
    parseNumber_data();
}

void TestBase::textAsNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    // Valid rows expect their parsed value and invalid rows expect -1. For example, "007" gives 7
    // while "1.5" and "" give -1.
    QCOMPARE(::textAsNumber(text), valid ? value : -1);
}

void TestBase::asciiUpper_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");

    // Digits, blanks and letters already in upper case pass unchanged; only a to z are raised.
    QTest::newRow("ascii") << "aZ09 xy" << "AZ09 XY";
    // Only a..z change: no dotless i to I, no sharp s to SS, no accents.
    QTest::newRow("non-ascii kept") << QStringLiteral("\u0131\u00DF\u00E9\u017F")
                                    << QStringLiteral("\u0131\u00DF\u00E9\u017F");
}

void TestBase::asciiUpper()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    // The global qualifier is needed for the same reason as in parseNumber: the slot hides the
    // free function.
    QCOMPARE(::asciiUpper(text), upper);
}

// One octet rule for every octet field and both IP-text functions: the
// whole text is an integer from 0 to 255.
void TestBase::octetRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1: not a valid octet

    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("largest") << "255" << 255;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("one above") << "256" << -1;
    QTest::newRow("negative") << "-1" << -1;
    // 4294967297 is 2^32 + 1, so reducing it to 32 bits would give 1. The row demands refusal
    // instead.
    QTest::newRow("beyond 32 bits") << "4294967297" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("hex") << "0x1F" << -1;
    QTest::newRow("exponent") << "1e2" << -1;
    // This row shows the two IP-text functions part ways. The untrimmed octet "12 " is refused,
    // but Split_IP_Text trims it to "12" and accepts it.
    QTest::newRow("blank after the digits") << "12 " << -1;
}

void TestBase::octetRule()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // A value of -1 in the column stands for an invalid octet, so validity is derived here rather
    // than kept in a column of its own.
    const bool valid = value >= 0;

    const std::optional<quint8> octet = octetValue(text);
    QCOMPARE(octet.has_value(), valid);
    if (valid)
        QCOMPARE(int(*octet), value);

    // The fourth part of an address: IP_Text_To_Bytes takes it untrimmed.
    std::array<quint8, 4> bytes{9, 9, 9, 9};
    // The bytes start at 9 so any write is visible. A refused fourth part must come back as 0, not
    // left at 9.
    QCOMPARE(IP_Text_To_Bytes(QStringLiteral("1.2.3.") + text, bytes), valid);
    QCOMPARE(int(bytes[3]), valid ? value : 0);

    // Split_IP_Text trims each part first, so a trailing blank passes there.
    std::array<QString, 4> parts;
    // The expected result is whatever octetValue says about the trimmed text. With "12 ",
    // IP_Text_To_Bytes above fails while this call succeeds.
    QCOMPARE(Split_IP_Text(QStringLiteral("1.2.3.") + text, parts),
             octetValue(trimBlank(text)).has_value());
}

void TestBase::splitIpText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    // The first three outputs are written only when a dot follows their part; the fourth takes all
    // text after the third dot. So "1.2.3" leaves c and d, "1.2" leaves b, c and d, and
    // "1.2.3.4.5" puts "4.5" in the fourth. Refused parts such as "256" are still stored.
    QTest::addColumn<QStringList>("parts"); // outputs start as a, b, c, d

    QTest::newRow("plain") << "192.168.2.205" << true
                           << QStringList{"192", "168", "2", "205"};
    QTest::newRow("blanks around parts") << "192 . 168 . 2 . 205" << true
                                         << QStringList{"192", "168", "2", "205"};
    QTest::newRow("blanks around text") << "  10.0.0.1\t" << true
                                        << QStringList{"10", "0", "0", "1"};
    QTest::newRow("limits") << "0.0.255.255" << true << QStringList{"0", "0", "255", "255"};
    QTest::newRow("three parts") << "1.2.3" << false << QStringList{"1", "2", "c", "d"};
    QTest::newRow("five parts") << "1.2.3.4.5" << false << QStringList{"1", "2", "3", "4.5"};
    QTest::newRow("part above 255") << "1.2.3.256" << false
                                    << QStringList{"1", "2", "3", "256"};
    QTest::newRow("negative part") << "-1.2.3.4" << false << QStringList{"-1", "2", "3", "4"};
    QTest::newRow("letters") << "1.b.3.4" << false << QStringList{"1", "b", "3", "4"};
    QTest::newRow("empty part") << "1..3.4" << false << QStringList{"1", "", "3", "4"};
    QTest::newRow("empty last part") << "1.2.3." << false << QStringList{"1", "2", "3", ""};
    QTest::newRow("two parts") << "1.2" << false << QStringList{"1", "b", "c", "d"};
    QTest::newRow("no dot") << "1234" << false << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty") << "" << false << QStringList{"a", "b", "c", "d"};
}

void TestBase::splitIpText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, parts);

    std::array<QString, 4> out{"a", "b", "c", "d"};
    QCOMPARE(Split_IP_Text(text, out), ok);
    QCOMPARE(QStringList(out.begin(), out.end()), parts);
}

void TestBase::ipTextToBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    // Every failing row except the empty text rewrites all four octets, with refused or missing
    // parts set to 0. For example, "1.2.3" gives 1, 2, 0, 3 with its last part in the fourth
    // octet; only "" leaves the starting 9s.
    QTest::addColumn<IntList>("octets"); // outputs start as 9, 9, 9, 9

    QTest::newRow("plain") << "10.0.0.1" << true << IntList{10, 0, 0, 1};
    QTest::newRow("default address") << "192.168.2.205" << true << IntList{192, 168, 2, 205};
    QTest::newRow("limits") << "255.255.0.0" << true << IntList{255, 255, 0, 0};
    QTest::newRow("three parts") << "1.2.3" << false << IntList{1, 2, 0, 3};
    QTest::newRow("part 999") << "1.2.3.999" << false << IntList{1, 2, 3, 0};
    QTest::newRow("part 256") << "256.2.3.4" << false << IntList{0, 2, 3, 4};
    QTest::newRow("negative") << "1.2.-3.4" << false << IntList{1, 2, 0, 4};
    QTest::newRow("five parts") << "1.2.3.4.5" << false << IntList{1, 2, 3, 0};
    QTest::newRow("blank before") << " 10.0.0.1" << false << IntList{0, 0, 0, 1};
    QTest::newRow("blank after") << "10.0.0.1 " << false << IntList{10, 0, 0, 0};
    QTest::newRow("letters") << "a.2.c.4" << false << IntList{0, 2, 0, 4};
    QTest::newRow("hex") << "0x0A.0.0.1" << false << IntList{0, 0, 0, 1};
    QTest::newRow("no dot") << "7" << false << IntList{0, 0, 0, 7};
    QTest::newRow("dots only") << "..." << false << IntList{0, 0, 0, 0};
    QTest::newRow("empty leaves octets") << "" << false << IntList{9, 9, 9, 9};
}

void TestBase::ipTextToBytes()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(IntList, octets);

    std::array<quint8, 4> out{9, 9, 9, 9};
    QCOMPARE(IP_Text_To_Bytes(text, out), ok);
    // The extra parentheses keep the commas of the brace list from splitting the QCOMPARE macro
    // arguments. Each quint8 widens to int in the list.
    QCOMPARE((IntList{out[0], out[1], out[2], out[3]}), octets);
}

void TestBase::securityTexts_data()
{
    // The function column chooses which of the three index functions a row checks, so one table
    // can cover all three.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");

    const QString level = QStringLiteral("level");
    const QString auth = QStringLiteral("authority");
    const QString priv = QStringLiteral("privacy");

    // Matching ignores ASCII case and blanks around the text, but not blanks inside it. Any text
    // that matches no option gives index 0, the same as the first option: "SHA1" yields 0 just as
    // "MD5" does.
    QTest::newRow("level NoAuthority NoPrivacy") << level << "NoAuthority NoPrivacy" << 0;
    QTest::newRow("level Authority NoPrivacy") << level << "Authority NoPrivacy" << 1;
    QTest::newRow("level upper case") << level << "AUTHORITY NOPRIVACY" << 1;
    QTest::newRow("level Authority Privacy") << level << "Authority Privacy" << 2;
    QTest::newRow("level lower case, blanks around") << level << "  authority privacy \t" << 2;
    QTest::newRow("level without blank") << level << "AuthorityPrivacy" << 0;
    QTest::newRow("level two blanks") << level << "Authority  Privacy" << 0;
    // The dotless i and the long s are not folded to ASCII letters, which matches the asciiUpper
    // rule, so these texts match nothing.
    QTest::newRow("level dotless i") << level << QStringLiteral("authority pr\u0131vacy") << 0;
    QTest::newRow("level empty") << level << "" << 0;
    QTest::newRow("auth MD5") << auth << "MD5" << 0;
    QTest::newRow("auth SHA") << auth << "SHA" << 1;
    QTest::newRow("auth sha with blanks") << auth << " sha " << 1;
    QTest::newRow("auth long s") << auth << QStringLiteral("\u017Fha") << 0;
    QTest::newRow("auth SHA1") << auth << "SHA1" << 0;
    QTest::newRow("auth empty") << auth << "" << 0;
    QTest::newRow("priv DES") << priv << "DES" << 0;
    QTest::newRow("priv AES") << priv << "AES" << 1;
    QTest::newRow("priv aes with blanks") << priv << "\taes " << 1;
    QTest::newRow("priv AES128") << priv << "AES128" << 0;
    QTest::newRow("priv empty") << priv << "" << 0;
}

void TestBase::securityTexts()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(int, index);

    if (function == QLatin1String("level"))
        QCOMPARE(Security_Level_Index(text), index);
    else if (function == QLatin1String("authority"))
        QCOMPARE(Authority_Mode_Index(text), index);
    else
        QCOMPARE(Privacy_Mode_Index(text), index);
}

void TestBase::startProgram()
{
    // A quick program: the wait ends when it ends.
    QVERIFY(Start_Program(QStringLiteral("/bin/sh"), QStringLiteral("-c true"), 1));

    // The arguments reach the program.
    QTemporaryDir dir;
    // The marker lives in the temporary folder, so it disappears with the folder when the test
    // ends.
    const QString marker = dir.filePath("marker");
    // The double quotes must keep the echo command as the single argument after -c. The marker
    // file appearing shows both that the program ran and how the text was split.
    QVERIFY(Start_Program(QStringLiteral("/bin/sh"),
                          QStringLiteral("-c \"echo started > '%1'\"").arg(marker), 0));
    QVERIFY(QFile::exists(marker));

    // A program that runs past the limit is left running.
    const QString pidFile = dir.filePath("pid");
    // The shell writes its own id with $$. exec then replaces the shell with sleep under that same
    // id, so the file names the process that outlives the limit given as the last argument.
    QVERIFY(!Start_Program(QStringLiteral("/bin/sh"),
                           QStringLiteral("-c \"echo $$ > '%1'; exec sleep 30\"").arg(pidFile), 1,
                           300));
    const pid_t pid = readFileBytes(pidFile).trimmed().toInt();
    QVERIFY(pid > 0);
    // Signal 0 sends nothing and only checks that the process exists. A result of 0 proves
    // Start_Program did not end the program when it gave up waiting.
    QCOMPARE(::kill(pid, 0), 0);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    // A program that does not exist is not started.
    QVERIFY(!Start_Program(dir.filePath("missing-program"), QString(), 0));
}

void TestBase::charactersXmlCannotHold_data()
{
    QTest::addColumn<QString>("text");
    // Positions count UTF-16 code units, not characters. That is why the control character after a
    // surrogate pair is found at 2.
    QTest::addColumn<int>("position"); // -1: XML holds every character

    // Tab, line feed and carriage return are the control characters XML allows. The markup
    // characters < & > must not be refused either.
    QTest::newRow("plain, tab, line feed, carriage return")
        << QStringLiteral("a\tb\nc\rd <&>") << -1;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("U+FFFD and a character beyond U+FFFF")
        << (QString(QChar(0xFFFD)) + QString::fromUtf8("\xF0\x9F\x98\x80")) << -1;
    QTest::newRow("NUL") << QString(QChar(0)) << 0;
    QTest::newRow("U+001F after text") << (QStringLiteral("ab") + QChar(0x1F)) << 2;
    QTest::newRow("U+FFFE") << (QStringLiteral("a") + QChar(0xFFFE)) << 1;
    QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << 0;
    // A lone surrogate is refused at its own position, whether it ends the text or stands before
    // an ordinary letter.
    QTest::newRow("high surrogate at the end") << (QStringLiteral("ab") + QChar(0xD83D)) << 2;
    QTest::newRow("high surrogate before a letter")
        << (QString(QChar(0xD83D)) + QStringLiteral("x")) << 0;
    QTest::newRow("low surrogate alone") << (QStringLiteral("a") + QChar(0xDE00)) << 1;
    QTest::newRow("pair, then a control character")
        << (QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0x08)) << 2;
}

// The rule all document writers refuse a value by: a character outside it
// gives a file no reader accepts, a character inside it must never be refused.
void TestBase::charactersXmlCannotHold()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    // The cast gives both sides of QCOMPARE the same type, which the macro requires.
    QCOMPARE(firstCharXmlCannotHold(text), qsizetype(position));
    // A text with no bad character must pass requireXmlText without throwing; any exception here
    // would fail the row. Otherwise the call must throw a BrevantError.
    if (position < 0) {
        requireXmlText(QStringLiteral("doc.xml"), QStringLiteral("here"), text);
    } else {
        QVERIFY_THROWS_EXCEPTION(BrevantError, requireXmlText(QStringLiteral("doc.xml"),
                                                              QStringLiteral("here"), text));
    }
}

// QTEST_MAIN provides main and runs every private slot. The slots defined below it are still run,
// because the class declares them all.
QTEST_MAIN(TestBase)
// The echo request's checksum. Over loopback only one process id in 65,536
// gives a sum that needs a second fold, so the function is tested on its own.
void TestBase::internetChecksum_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("checksum");
    // With nothing to add, the sum stays 0, and its complement is 0xFFFF.
    QTest::newRow("empty") << QByteArray() << 0xFFFF;
    // The words 0x0001, 0xF203, 0xF4F5 and 0xF6F7 sum to 0x2DDF0. One fold gives 0xDDF0 + 2 =
    // 0xDDF2, whose complement is 0x220D.
    QTest::newRow("the example of RFC 1071") << QByteArray::fromHex("0001f203f4f5f6f7") << 0x220D;
    // A lone byte 0x01 counts as the high half of the word 0x0100, so the checksum is 0xFEFF
    // rather than 0xFFFE.
    QTest::newRow("odd length: the last byte is the high one") << QByteArray::fromHex("01")
                                                               << 0xFEFF;
    // 0xFFFF + 0xFFFF = 0x1FFFE, which folds to 0xFFFF, whose complement is 0.
    QTest::newRow("one carry") << QByteArray::fromHex("ffffffff") << 0x0000;
    // 3 * 0xFFFF + 2 = 0x2FFFF: the first fold gives 0x10001, which needs a
    // second one.
    QTest::newRow("a carry out of the first fold") << QByteArray::fromHex("ffffffffffff0002")
                                                   << 0xFFFD;
    // 0x0800 + 0x1234 + 0x0001 = 0x1A35, and its complement is 0xE5CA. The zero checksum field
    // adds nothing.
    QTest::newRow("an echo request header") << QByteArray::fromHex("0800000012340001") << 0xE5CA;
}

void TestBase::internetChecksum()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, checksum);
    // The cast to int lets the 16-bit result compare against the int column.
    QCOMPARE(int(::internetChecksum(bytes)), checksum);
    // A packet carrying its checksum sums to zero (even lengths only).
    if (bytes.size() % 2 == 0 && !bytes.isEmpty()) {
        QByteArray withSum = bytes;
        // The high byte goes first, the same order the odd-length row uses for a lone byte.
        withSum.append(char(checksum >> 8)).append(char(checksum & 0xFF));
        QCOMPARE(int(::internetChecksum(withSum)), 0);
    }
}

#include "tst_base.moc"
