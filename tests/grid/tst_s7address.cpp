/*
 * Tests the conversion between S7 address text, S7Address values and the six address cells of an
 * S7comm grid row. parseS7Address turns typed text into an address or a fault, formatS7Address
 * turns an address back into text for a given list, s7RowAddressText and s7RowAddress read an
 * address from a row's cells, and setS7RowAddress writes one into them. The data-driven slots feed
 * their rows through QFETCH; rowWith builds a one-row grid from a '|'-joined string of the six
 * cells and sixOf reads them back in the same order, so a whole expected row compares as one
 * string. The round-trip slot chains parse, set and read over both lists.
 */
#include "grid/AccessListSchema.h"
#include "grid/S7Address.h"
#include "lang/TextTable.h"

#include <QTest>

// Needed so that addresses and faults can be test data columns, be read with QFETCH and be printed
// by QCOMPARE on failure.
Q_DECLARE_METATYPE(S7Address)
Q_DECLARE_METATYPE(S7AddressFault)

namespace {

using Area = S7Address::Area;

// bits is the width the parse table pairs with each size letter: 1 for a bit address (X or a bare
// byte.bit form), 8 for B, 16 for W and 32 for D; every non-DB area uses DB number 0 throughout
// the tables.
S7Address addr(Area area, int db, int byte, int bit, int bits)
{
    S7Address a;
    a.area = area;
    a.dbNumber = db;
    a.byte = byte;
    a.bit = bit;
    a.bits = bits;
    return a;
}

// The six cells in the order Data Type, Data Identifier, DB Number, PLC Area,
// PLC Add, PLC Bit, separated by '|'.
const int kSix[] = {S7Col::DataType, S7Col::DataIdentifier, S7Col::DbNumber,
                    S7Col::PlcArea,  S7Col::PlcAdd,         S7Col::PlcBit};

// The address cells go into row 1 of a fresh grid; missing trailing pieces become empty cells and
// pieces past the sixth are ignored, so "Int|||||" gives Data Type Int and five blank cells.
GridTable rowWith(AccessList list, const QString &six)
{
    GridTable grid = makeAccessGrid(list, TextTable());
    const QStringList cells = six.split(u'|');
    for (int i = 0; i < 6; ++i)
        grid.setCell(1, kSix[i], i < cells.size() ? cells.at(i) : QString());
    return grid;
}

// Always yields six pieces joined by '|', even when cells are empty, so "|||||" stands for a row
// with no address at all.
QString sixOf(const GridTable &grid)
{
    QStringList cells;
    for (int c : kSix)
        cells.append(grid.cell(1, c));
    return cells.join(u'|');
}

// The PLC Area texts as the grid stores them; expected rows are built by joining these, so an area
// cell is only valid when it matches one of these strings exactly.
const QString P = QStringLiteral("Direct peripheral access (P)");
const QString I = QStringLiteral("Inputs (I)");
const QString Q = QStringLiteral("Output (Q)");
const QString M = QStringLiteral("Flags (M) (Merker)");

} // namespace

class TestS7Address : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void refused_data();
    void refused();
    void format_data();
    void format();
    void rowText_data();
    void rowText();
    void setRow_data();
    void setRow();
    void setRowThenTextRoundTrip();
};

// Accepted forms are case-insensitive, may start with one '%', may have blanks between the parts
// and around the whole text, and accept German mnemonics: E for inputs and A for outputs. A
// peripheral address is written either with a leading P or with a ":P" suffix, so "%IW256:P" and
// "PIW256" give the same address; "PEW   256   " shows that blanks are trimmed after the number
// too.
void TestS7Address::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<S7Address>("expected");
    const struct
    {
        const char *text;
        S7Address a;
    } rows[] = {
        {"DB10.DBX10.3", addr(Area::DataBlock, 10, 10, 3, 1)},
        {"db10.dbx10.3", addr(Area::DataBlock, 10, 10, 3, 1)},
        {"%DB10.DBB14", addr(Area::DataBlock, 10, 14, 0, 8)},
        {"DB10.DBW8", addr(Area::DataBlock, 10, 8, 0, 16)},
        {"DB10.DBD0", addr(Area::DataBlock, 10, 0, 0, 32)},
        {"DB 10.DBD 0", addr(Area::DataBlock, 10, 0, 0, 32)},
        {"DB65535.DBB65535", addr(Area::DataBlock, 65535, 65535, 0, 8)},
        {"M4.1", addr(Area::Flags, 0, 4, 1, 1)},
        {"MX4.1", addr(Area::Flags, 0, 4, 1, 1)},
        {"MB5", addr(Area::Flags, 0, 5, 0, 8)},
        {"MW6", addr(Area::Flags, 0, 6, 0, 16)},
        {"MW 6", addr(Area::Flags, 0, 6, 0, 16)},
        {"%MD8", addr(Area::Flags, 0, 8, 0, 32)},
        {"I0.0", addr(Area::Inputs, 0, 0, 0, 1)},
        {"E0.0", addr(Area::Inputs, 0, 0, 0, 1)},
        {"E 0.0", addr(Area::Inputs, 0, 0, 0, 1)},
        {"%I0.7", addr(Area::Inputs, 0, 0, 7, 1)},
        {"IB2", addr(Area::Inputs, 0, 2, 0, 8)},
        {"IW2", addr(Area::Inputs, 0, 2, 0, 16)},
        {"EW2", addr(Area::Inputs, 0, 2, 0, 16)},
        {"ED4", addr(Area::Inputs, 0, 4, 0, 32)},
        {"Q4.1", addr(Area::Outputs, 0, 4, 1, 1)},
        {"A4.1", addr(Area::Outputs, 0, 4, 1, 1)},
        {"AB3", addr(Area::Outputs, 0, 3, 0, 8)},
        {"%QW4", addr(Area::Outputs, 0, 4, 0, 16)},
        {"AD8", addr(Area::Outputs, 0, 8, 0, 32)},
        {"PIW256", addr(Area::Peripheral, 0, 256, 0, 16)},
        {"PEW   256   ", addr(Area::Peripheral, 0, 256, 0, 16)},
        {"PID260", addr(Area::Peripheral, 0, 260, 0, 32)},
        {"PQB3", addr(Area::Peripheral, 0, 3, 0, 8)},
        {"PAW 512", addr(Area::Peripheral, 0, 512, 0, 16)},
        {"%IW256:P", addr(Area::Peripheral, 0, 256, 0, 16)},
        {"%Q0.1:P", addr(Area::Peripheral, 0, 0, 1, 1)},
        {"\t mw6 ", addr(Area::Flags, 0, 6, 0, 16)},
    };
    // Each row is named by its own input text, so a failure report shows which text was parsed.
    for (const auto &r : rows)
        QTest::newRow(r.text) << QString::fromLatin1(r.text) << r.a;
}

// A successful parse must hold both the fault None and an address; the refused cases test the
// opposite pairing.
void TestS7Address::parse()
{
    QFETCH(QString, text);
    QFETCH(S7Address, expected);
    const S7AddressParse p = parseS7Address(text);
    QCOMPARE(p.fault, S7AddressFault::None);
    QVERIFY(p.address.has_value());
    QCOMPARE(*p.address, expected);
}

// Syntax covers a wrong shape, Range covers the right shape with a number past its limit, and
// TimerCounter covers the T, C and Z areas. For example, 65535 is accepted (see parse_data) but
// 65536 is a Range fault. "MW1000000" is a Syntax fault rather than a Range fault, so the digit
// count is limited before the value is range-checked.
void TestS7Address::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<S7AddressFault>("fault");
    const auto syntax = S7AddressFault::Syntax;
    const auto range = S7AddressFault::Range;
    QTest::newRow("empty") << "" << syntax;
    QTest::newRow("blanks") << "   " << syntax;
    QTest::newRow("block alone") << "DB10" << syntax;
    QTest::newRow("bit without bit number") << "DB10.DBX10" << syntax;
    QTest::newRow("word with bit number") << "DB10.DBW8.1" << syntax;
    QTest::newRow("flag without bit") << "M4" << syntax;
    QTest::newRow("byte with bit") << "MB4.1" << syntax;
    QTest::newRow("member without block") << "DBX10.3" << syntax;
    QTest::newRow("unknown size") << "DB10.DBQ0" << syntax;
    QTest::newRow("comma for dot") << "M 4,1" << syntax;
    QTest::newRow("sign") << "MW-1" << syntax;
    QTest::newRow("trailing text") << "MW6x" << syntax;
    QTest::newRow("two percent") << "%%MW6" << syntax;
    QTest::newRow("mnemonic alone") << "PIW" << syntax;
    QTest::newRow("flags with :P") << "%MW6:P" << syntax;
    QTest::newRow("block with :P") << "DB1.DBW0:P" << syntax;
    QTest::newRow("symbol name") << "\"Motor\".Speed" << syntax;
    QTest::newRow("seven digits") << "MW1000000" << syntax;
    QTest::newRow("long text") << QString(100, u'M') << syntax;
    QTest::newRow("bit 8") << "M4.8" << range;
    QTest::newRow("byte 65536") << "MW65536" << range;
    QTest::newRow("DB 65536") << "DB65536.DBB0" << range;
    QTest::newRow("timer") << "T5" << S7AddressFault::TimerCounter;
    QTest::newRow("counter") << "C3" << S7AddressFault::TimerCounter;
    QTest::newRow("German counter") << "Z 3" << S7AddressFault::TimerCounter;
}

// Whenever a fault is reported, no address may be returned alongside it.
void TestS7Address::refused()
{
    QFETCH(QString, text);
    QFETCH(S7AddressFault, fault);
    const S7AddressParse p = parseS7Address(text);
    QVERIFY(!p.address.has_value());
    QCOMPARE(p.fault, fault);
}

// The list is carried as an int and cast back in format(). Output always uses the English
// mnemonics (Q, never A). Only for peripheral addresses does the list change the text: the same
// address is PIW256 in the read list and PQW256 in the write list.
void TestS7Address::format_data()
{
    QTest::addColumn<S7Address>("address");
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("text");
    const int read = int(AccessList::S7Read);
    const int write = int(AccessList::S7Write);
    QTest::newRow("DB bit") << addr(Area::DataBlock, 10, 10, 3, 1) << read << "DB10.DBX10.3";
    QTest::newRow("DB byte") << addr(Area::DataBlock, 10, 14, 0, 8) << read << "DB10.DBB14";
    QTest::newRow("DB word") << addr(Area::DataBlock, 10, 8, 0, 16) << write << "DB10.DBW8";
    QTest::newRow("DB dword") << addr(Area::DataBlock, 1, 0, 0, 32) << read << "DB1.DBD0";
    QTest::newRow("flag bit") << addr(Area::Flags, 0, 4, 1, 1) << read << "M4.1";
    QTest::newRow("flag byte") << addr(Area::Flags, 0, 5, 0, 8) << read << "MB5";
    QTest::newRow("input bit") << addr(Area::Inputs, 0, 0, 0, 1) << read << "I0.0";
    QTest::newRow("input word") << addr(Area::Inputs, 0, 2, 0, 16) << read << "IW2";
    QTest::newRow("output dword") << addr(Area::Outputs, 0, 8, 0, 32) << write << "QD8";
    QTest::newRow("peripheral read") << addr(Area::Peripheral, 0, 256, 0, 16) << read
                                     << "PIW256";
    QTest::newRow("peripheral write") << addr(Area::Peripheral, 0, 256, 0, 16) << write
                                      << "PQW256";
}

void TestS7Address::format()
{
    QFETCH(S7Address, address);
    QFETCH(int, list);
    QFETCH(QString, text);
    // AccessList(list) restores the enum from the int column.
    QCOMPARE(formatS7Address(address, AccessList(list)), text);
    // What is shown reads back as the same address.
    const S7AddressParse back = parseS7Address(text);
    QVERIFY(back.address.has_value());
    QCOMPARE(*back.address, address);
}

// With Data Identifier DB, the DB number names the block, and the PLC Area cell is ignored, as is
// the bit cell for non-Bit types. Char counts as a byte. Any other known identifier (OB, FC, SFB)
// takes the area from the PLC Area cell. An unusable row gives empty text, for example: a
// lower-case "word" type, "XX" as identifier, "ten" or 65536 as DB number, an empty area, a
// negative or blank-prefixed address, or a Bit row whose bit is missing or 8.
void TestS7Address::rowText_data()
{
    QTest::addColumn<QString>("six");
    QTest::addColumn<QString>("text");
    QTest::newRow("DB bit") << "Bit|DB|10|" + P + "|10|3" << "DB10.DBX10.3";
    QTest::newRow("DB ignores area") << "Real|DB|10|" + M + "|0|0" << "DB10.DBD0";
    QTest::newRow("DB ignores bit of a word") << "Int|DB|10||8|" << "DB10.DBW8";
    QTest::newRow("char is a byte") << "Char|DB|2||14|0" << "DB2.DBB14";
    QTest::newRow("area by any other identifier") << "Bit|OB|0|" + M + "|4|1" << "M4.1";
    QTest::newRow("FC names the area") << "DInt|FC|7|" + I + "|4|0" << "ID4";
    QTest::newRow("output byte") << "Byte|SFB||" + Q + "|3|" << "QB3";
    QTest::newRow("peripheral") << "Word|OB|0|" + P + "|256|0" << "PIW256";
    QTest::newRow("fresh row") << "|||||" << "";
    QTest::newRow("no type") << "|DB|10||8|0" << "";
    QTest::newRow("unknown type") << "word|DB|10||8|0" << "";
    QTest::newRow("no identifier") << "Word||10|" + M + "|8|0" << "";
    QTest::newRow("unknown identifier") << "Word|XX|10|" + M + "|8|0" << "";
    QTest::newRow("DB number not a number") << "Word|DB|ten||8|0" << "";
    QTest::newRow("DB number too large") << "Word|DB|65536||8|0" << "";
    QTest::newRow("area empty") << "Word|OB|0||8|0" << "";
    QTest::newRow("address negative") << "Word|OB|0|" + M + "|-1|0" << "";
    QTest::newRow("address blank") << "Word|OB|0|" + M + "| 8|0" << "";
    QTest::newRow("bit missing") << "Bit|OB|0|" + M + "|8|" << "";
    QTest::newRow("bit 8") << "Bit|OB|0|" + M + "|8|8" << "";
}

// The text is empty exactly when s7RowAddress has no value, so both readers agree on which rows
// hold an address.
void TestS7Address::rowText()
{
    QFETCH(QString, six);
    QFETCH(QString, text);
    const GridTable grid = rowWith(AccessList::S7Read, six);
    QCOMPARE(s7RowAddressText(grid, 1, AccessList::S7Read), text);
    QCOMPARE(s7RowAddress(grid, 1).has_value(), !text.isEmpty());
}

// A Data Type whose width fits the address is kept (Int for a word, Real or DInt for a dword, Char
// for a byte); otherwise it becomes Bit, Byte, Word or DWord. A non-DB address keeps a known
// non-DB identifier such as FC and otherwise writes OB; its DB number is set to 0. A DB address
// keeps a valid area and replaces an unknown one, such as "Flags", with the peripheral area.
// Non-bit addresses write bit 0.
void TestS7Address::setRow_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("after");
    QTest::newRow("fresh row, DB bit") << "|||||" << "DB10.DBX10.3"
                                       << "Bit|DB|10|" + P + "|10|3";
    QTest::newRow("fresh row, flag word") << "|||||" << "MW6" << "Word|OB|0|" + M + "|6|0";
    QTest::newRow("Int stays for a word") << "Int|||||" << "DB1.DBW2"
                                          << "Int|DB|1|" + P + "|2|0";
    QTest::newRow("Real stays for a dword") << "Real|||||" << "%MD8"
                                            << "Real|OB|0|" + M + "|8|0";
    QTest::newRow("DInt stays for a dword") << "DInt|||||" << "ED0"
                                            << "DInt|OB|0|" + I + "|0|0";
    QTest::newRow("Char stays for a byte") << "Char|||||" << "AB1"
                                           << "Char|OB|0|" + Q + "|1|0";
    QTest::newRow("Real becomes Word") << "Real|||||" << "IW2" << "Word|OB|0|" + I + "|2|0";
    QTest::newRow("Int becomes Bit") << "Int|||||" << "E0.5" << "Bit|OB|0|" + I + "|0|5";
    QTest::newRow("Bit becomes DWord") << "Bit|||||" << "PED4" << "DWord|OB|0|" + P + "|4|0";
    QTest::newRow("unknown type becomes Byte") << "byte|||||" << "MB1"
                                               << "Byte|OB|0|" + M + "|1|0";
    QTest::newRow("DB keeps a valid area") << "Word|OB|0|" + M + "|4|0" << "DB3.DBW4"
                                           << "Word|DB|3|" + M + "|4|0";
    QTest::newRow("DB replaces a wrong area") << "Word|OB|0|Flags|4|0" << "DB3.DBW4"
                                              << "Word|DB|3|" + P + "|4|0";
    QTest::newRow("area keeps its identifier") << "Word|FC|9|" + P + "|4|0" << "QW4"
                                               << "Word|FC|0|" + Q + "|4|0";
    QTest::newRow("area after DB") << "Word|DB|9|" + P + "|4|0" << "M0.0"
                                   << "Bit|OB|0|" + M + "|0|0";
    QTest::newRow("area after a wrong identifier") << "Word|db|9||4|0" << "MW4"
                                                   << "Word|OB|0|" + M + "|4|0";
}

// The S7Write list is used here, while rowText uses S7Read, so both lists' grids go through the
// cell mapping.
void TestS7Address::setRow()
{
    QFETCH(QString, before);
    QFETCH(QString, address);
    QFETCH(QString, after);
    GridTable grid = rowWith(AccessList::S7Write, before);
    // A copy taken before setting, to prove that the cells outside the six are left untouched.
    const GridTable untouched = grid;
    const S7AddressParse p = parseS7Address(address);
    QVERIFY(p.address);
    setS7RowAddress(grid, 1, *p.address);
    QCOMPARE(sixOf(grid), after);
    // No other cell changes, and the row shows the address it was given.
    for (int c = 0; c < grid.columnCount(); ++c) {
        // The six address cells are skipped here because their expected values are already
        // compared as one string above.
        if (std::find(std::begin(kSix), std::end(kSix), c) == std::end(kSix))
            QCOMPARE(grid.cell(1, c), untouched.cell(1, c));
    }
    // Reading the row back must give exactly the parsed address, which ties setS7RowAddress to
    // s7RowAddress.
    QCOMPARE(s7RowAddress(grid, 1), p.address);
}

// Every address set into a row's cells is the address the row then shows,
// in both lists, for the whole range of forms.
void TestS7Address::setRowThenTextRoundTrip()
{
    // The placeholders {db}, {byte} and {bit} are filled per case; the forms cover every size
    // letter and the DB, flag, input, output and peripheral areas.
    const QStringList forms = {"DB{db}.DBX{byte}.{bit}", "DB{db}.DBB{byte}", "DB{db}.DBW{byte}",
                               "DB{db}.DBD{byte}",       "M{byte}.{bit}",    "MB{byte}",
                               "IW{byte}",               "QD{byte}",         "PIB{byte}",
                               "I{byte}.{bit}"};
    for (AccessList list : {AccessList::S7Read, AccessList::S7Write}) {
        for (const QString &form : forms) {
            // Three cases per form: all zeros, the highest accepted values (65535, bit 7) and a
            // middle point.
            for (const auto &[db, byte, bit] : {std::tuple{0, 0, 0}, std::tuple{65535, 65535, 7},
                                                std::tuple{12, 300, 4}}) {
                QString text = form;
                text.replace(QLatin1String("{db}"), QString::number(db));
                text.replace(QLatin1String("{byte}"), QString::number(byte));
                text.replace(QLatin1String("{bit}"), QString::number(bit));
                // A fresh empty row for every case, so a cell left over from an earlier case
                // cannot make the comparison pass.
                GridTable grid = rowWith(list, "|||||");
                const S7AddressParse p = parseS7Address(text);
                QVERIFY2(p.address, qPrintable(text));
                setS7RowAddress(grid, 1, *p.address);
                QString shown = s7RowAddressText(grid, 1, list);
                // In the write list, peripheral addresses are shown with PQ (for example PIB65535
                // is shown as PQB65535), while the form uses PI. Since no other form contains
                // "PQ", only peripheral text is changed here.
                if (list == AccessList::S7Write)
                    shown.replace(QLatin1String("PQ"), QLatin1String("PI"));
                QCOMPARE(shown, text);
            }
        }
    }
}

// No application object is created, since these tests use no widgets or event loop.
QTEST_APPLESS_MAIN(TestS7Address)
#include "tst_s7address.moc"
