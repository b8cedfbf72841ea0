#include "TestFiles.h"

#include "grid/AccessListSchema.h"
#include "grid/GridTable.h"
#include "image/DataMap.h"
#include "lang/TextTable.h"
#include "s7/S7Document.h"
#include "snmp/SnmpAccessList.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const char *tagOf(AccessList list)
{
    switch (list) {
    case AccessList::S7Read: return "s7r";
    case AccessList::S7Write: return "s7w";
    case AccessList::SnmpRead: return "snr";
    case AccessList::SnmpWrite: return "snw";
    }
    return "";
}

// The four grids of a configuration, filled from short row descriptions:
//   "s7r Word 10"       S7comm read row, Data Type Word, Position 10
//   "s7w Bit 4.3"       S7comm write row, Data Type Bit, Position 4, Start Bit 3
//   "snr Int 16 10.0"   SNMP read row, Type Int, NumBits 16, Position 10, Start Bit 0
//   "snw String 4 8"    SNMP write row, Type String, 4 bytes at Position 8
// A prefix "N:" or "y:" puts that text into the Enable cell (else "Y");
// "end s7r" leaves the next row of that list blank, which ends the list;
// "blank s7r Word 0" fills the row but puts blanks alone into its key cell
// (PLC Address, Community Name), which ends the list too.
// Rows are named m<row> (S7comm Mnemonic) and d<row> (SNMP Description).
struct Lists
{
    TextTable texts;
    GridTable s7Read = makeAccessGrid(AccessList::S7Read, texts);
    GridTable s7Write = makeAccessGrid(AccessList::S7Write, texts);
    GridTable snmpRead = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable snmpWrite = makeAccessGrid(AccessList::SnmpWrite, texts);
    int next[4] = {1, 1, 1, 1};

    GridTable &grid(AccessList list)
    {
        switch (list) {
        case AccessList::S7Read: return s7Read;
        case AccessList::S7Write: return s7Write;
        case AccessList::SnmpRead: return snmpRead;
        case AccessList::SnmpWrite: return snmpWrite;
        }
        return s7Read;
    }

    void add(QString rowText)
    {
        QString enable = QStringLiteral("Y");
        if (rowText.indexOf(QLatin1Char(':')) == 1) {
            enable = rowText.left(1);
            rowText = rowText.mid(2);
        }
        QStringList t = rowText.split(QLatin1Char(' '));
        const bool end = t.first() == QLatin1String("end");
        const bool blankKey = t.first() == QLatin1String("blank");
        if (end || blankKey)
            t.removeFirst();
        AccessList list = AccessList::S7Read;
        for (AccessList l : {AccessList::S7Read, AccessList::S7Write, AccessList::SnmpRead,
                             AccessList::SnmpWrite})
            if (t.first() == QLatin1String(tagOf(l)))
                list = l;
        const int r = next[int(list)]++;
        if (end)
            return;
        GridTable &g = grid(list);
        g.setCell(r, 1, enable);
        const QStringList at = t.last().split(QLatin1Char('.'));
        const QString bit = at.size() > 1 ? at.at(1) : QStringLiteral("0");
        if (list == AccessList::S7Read || list == AccessList::S7Write) {
            const bool write = list == AccessList::S7Write;
            g.setCell(r, S7Col::PlcAddress, QStringLiteral("192.168.1.10"));
            g.setCell(r, S7Col::DataType, t.at(1));
            g.setCell(r, write ? S7Col::Write::Position : S7Col::Read::Position, at.first());
            g.setCell(r, write ? S7Col::Write::StartBit : S7Col::Read::StartBit, bit);
            g.setCell(r, write ? S7Col::Write::Mnemonic : S7Col::Read::Mnemonic,
                      QStringLiteral("m%1").arg(r));
        } else {
            const bool write = list == AccessList::SnmpWrite;
            g.setCell(r, SnmpReadCol::Community_Name, QStringLiteral("public"));
            g.setCell(r, SnmpReadCol::Type, t.at(1));
            g.setCell(r, write ? int(SnmpWriteCol::NumBits) : int(SnmpReadCol::NumBits),
                      t.at(2));
            g.setCell(r, write ? int(SnmpWriteCol::Position) : int(SnmpReadCol::Position),
                      at.first());
            g.setCell(r, write ? int(SnmpWriteCol::Bit) : int(SnmpReadCol::Bit), bit);
            g.setCell(r, write ? int(SnmpWriteCol::Description) : int(SnmpReadCol::Description),
                      QStringLiteral("d%1").arg(r));
        }
        if (blankKey)
            g.setCell(r, accessSchema(list).keyColumn, QStringLiteral(" \t "));
    }

    DataMap map() const { return DataMap(s7Read, s7Write, snmpRead, snmpWrite); }
};

QString tag(const DataMap &map, int value)
{
    const DataMapValue &v = map.values().at(value);
    return QLatin1String(tagOf(v.list)) + QString::number(v.row);
}

// "Overlap s7r2 s7r1 1-1": kind, the row, the other rows, the bytes.
// "Unsaved s7r2 3": a row warning, its row and its last row.
QStringList warningTags(const DataMap &map)
{
    static const char *const kinds[] = {"Overlap", "Unfed", "PastEnd", "PartOf", "Spans"};
    static const char *const rowKinds[] = {"", "CheckOnly", "AfterEnd", "Unsaved", "Stray"};
    QStringList lines;
    for (const DataMapWarning &w : map.warnings()) {
        if (w.rowKind != DataMapWarning::RowKind::None) {
            lines << QStringLiteral("%1 %2%3 %4")
                         .arg(QLatin1String(rowKinds[int(w.rowKind)]),
                              QLatin1String(tagOf(w.list)))
                         .arg(w.row)
                         .arg(w.lastRow);
            continue;
        }
        QStringList parts{QLatin1String(kinds[int(w.kind)]), tag(map, w.value)};
        for (int o : w.others)
            parts << tag(map, o);
        parts << QStringLiteral("%1-%2").arg(w.firstByte).arg(w.lastByte);
        lines << parts.join(QLatin1Char(' '));
    }
    return lines;
}

QStringList rows(std::initializer_list<const char *> specs)
{
    QStringList l;
    for (const char *s : specs)
        l << QLatin1String(s);
    return l;
}

} // namespace

class TestDataMap : public QObject
{
    Q_OBJECT

private slots:
    void warnings_data();
    void warnings();
    void placedValues_data();
    void placedValues();
    void bytesAndSummary();
    void mismatchColoursEveryByteRead_data();
    void mismatchColoursEveryByteRead();
    void manyRowsOnOneValue();
    void warningText();
    void fromFolder();
};

void TestDataMap::warnings_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty lists") << QStringList() << QStringList();
    QTest::newRow("Real read whole as Int 32")
        << rows({"s7r Real 0", "snr Int 32 0.0"}) << QStringList();
    QTest::newRow("DBW0 and DBW1 overlap in byte 1")
        << rows({"s7r Word 0", "s7r Word 1"}) << rows({"Overlap s7r2 s7r1 1-1"});
    QTest::newRow("Bit inside a Byte overlaps")
        << rows({"s7r Byte 5", "s7r Bit 5.2"}) << rows({"Overlap s7r2 s7r1 5-5"});
    QTest::newRow("SNMP writers overlap at bit level across bytes")
        << rows({"snw Int 16 0.0", "snw Int 8 1.4"}) << rows({"Overlap snw2 snw1 1-1"});
    QTest::newRow("eight status bits, read as one byte")
        << rows({"s7r Bit 4.0", "s7r Bit 4.1", "s7r Bit 4.2", "s7r Bit 4.3", "s7r Bit 4.4",
                 "s7r Bit 4.5", "s7r Bit 4.6", "s7r Bit 4.7", "snr Int 8 4.0"})
        << QStringList();
    QTest::newRow("Int 3 and Int 5 side by side, sent as one Byte")
        << rows({"snw Int 3 0.0", "snw Int 5 0.3", "s7w Byte 0"}) << QStringList();
    QTest::newRow("four Chars read as a String")
        << rows({"s7r Char 0", "s7r Char 1", "s7r Char 2", "s7r Char 3", "snr String 4 0"})
        << QStringList();
    QTest::newRow("reader with no writer")
        << rows({"snr Int 16 10.0"}) << rows({"Unfed snr1 10-11"});
    QTest::newRow("reader longer than its writer")
        << rows({"s7r Byte 10", "snr Int 16 10.0"}) << rows({"Unfed snr1 11-11"});
    QTest::newRow("S7comm write row sends bytes nobody writes")
        << rows({"s7w DInt 100"}) << rows({"Unfed s7w1 100-103"});
    QTest::newRow("Int 16 over a Real takes part of it")
        << rows({"s7r Real 0", "snr Int 16 0.0"}) << rows({"PartOf snr1 s7r1 0-1"});
    QTest::newRow("Int 32 over two Words spans them")
        << rows({"s7r Word 0", "s7r Word 2", "snr Int 32 0.0"})
        << rows({"Spans snr1 s7r1 s7r2 0-3"});
    QTest::newRow("DWord sent from two SNMP Int 16")
        << rows({"snw Int 16 0.0", "snw Int 16 2.0", "s7w DWord 0"})
        << rows({"Spans s7w1 snw1 snw2 0-3"});
    QTest::newRow("Int 8 from bit 4 continues in the next byte")
        << rows({"snw Int 8 0.4", "s7w Byte 1"})
        << rows({"Unfed s7w1 1-1", "PartOf s7w1 snw1 1-1"});
    QTest::newRow("Start Bit only places a Bit")
        << rows({"s7r Byte 0.3", "snr Int 8 0.0"}) << QStringList();
    QTest::newRow("S7comm values end at 1500, SNMP values at 1440")
        << rows({"s7r Byte 1499", "s7r Word 1498", "snw Int 16 1439.0"})
        << rows({"Overlap s7r2 s7r1 1499-1499", "PastEnd snw1 1439-1439"});
    QTest::newRow("S7comm DWord at 1498 runs past 1500")
        << rows({"s7r DWord 1498"}) << rows({"PastEnd s7r1 1498-1499"});
    QTest::newRow("SNMP String 16 ends exactly at 1440")
        << rows({"snw String 16 1424"}) << QStringList();
    QTest::newRow("SNMP read past 1440 over an S7comm value inside 1500")
        << rows({"s7r DWord 1438", "snr String 4 1438"})
        << rows({"PastEnd snr1 1438-1439", "PartOf snr1 s7r1 1438-1439"});
    QTest::newRow("disabled rows are ignored")
        << rows({"N:s7r Word 0", "s7r Word 1", "N:snr Int 16 20.0", "N:snw Int 8 1.0"})
        << QStringList();
    QTest::newRow("S7comm Enable must be exactly Y, SNMP Enable ignores case")
        << rows({"y:s7r Word 0", "s7r Word 0", "y:snw Int 16 0.0", "snw Int 16 0.0"})
        << rows({"Overlap snw2 snw1 0-1"});
    QTest::newRow("rows below a blank key cell are not placed, but named as unsaved")
        << rows({"s7r Word 0", "end s7r", "s7r Word 0", "snw Int 8 0.0", "end snw",
                 "snw Int 8 0.0"})
        << rows({"Unsaved s7r2 3", "Unsaved snw2 3"});
    QTest::newRow("a row without a readable Position is left out")
        << rows({"s7r Word x", "s7r Word 0", "snr Int 0 0.0"}) << QStringList();
    QTest::newRow("a key cell of blanks ends the list")
        << rows({"s7r Word 0", "blank s7r Word 0", "s7r Word 0", "snw Int 8 0.0",
                 "blank snw Int 8 0.0", "snw Int 8 0.0"})
        << rows({"Unsaved s7r2 3", "Unsaved snw2 3"});
    // One warning a row and kind: a row over several earlier rows names
    // them all, over the bytes it shares with any of them.
    QTest::newRow("a row over three earlier rows")
        << rows({"s7r Word 0", "s7r Word 0", "s7r Word 0", "s7r Word 0"})
        << rows({"Overlap s7r2 s7r1 0-1", "Overlap s7r3 s7r1 s7r2 0-1",
                 "Overlap s7r4 s7r1 s7r2 s7r3 0-1"});
    QTest::newRow("a row over two rows on different bytes")
        << rows({"s7r Byte 4", "s7r Bit 6.1", "s7r DWord 3"})
        << rows({"Overlap s7r3 s7r1 s7r2 4-6"});
    // The bytes of a past-end warning run forward, also for a value that
    // starts beyond its list's end.
    QTest::newRow("SNMP value starting past 1440")
        << rows({"snw Int 16 1445.0"}) << rows({"PastEnd snw1 1445-1445"});
    QTest::newRow("SNMP string starting past 1440")
        << rows({"snr String 4 1450"}) << rows({"PastEnd snr1 1450-1450"});
}

// Each warning kind, the sizes of both lists, bit-level neighbours, the
// enabled rules and the array ends.
void TestDataMap::warnings()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    Lists lists;
    for (const QString &r : rows)
        lists.add(r);
    QCOMPARE(warningTags(lists.map()), expected);
}

void TestDataMap::placedValues_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("placed"); // tag and bits of each placed value
    QTest::newRow("a row without a readable Position is left out")
        << rows({"s7r Word x", "s7r Word 0", "snr Int 16 y.0", "snr Int 16 0.0"})
        << rows({"s7r2 0+16", "snr2 0+16"});
    QTest::newRow("a Start Bit that is not a number is left out")
        << rows({"s7r Bit 3.z", "s7r Bit 3.2", "snw Int 1 5.q", "snw Int 1 5.7"})
        << rows({"s7r2 26+1", "snw2 47+1"});
    QTest::newRow("disabled rows are not placed")
        << rows({"N:s7r DWord 4", "s7r Byte 9", "N:snr Int 8 1.0"}) << rows({"s7r2 72+8"});
}

// Which rows the map places and where: a row it cannot place is not put at
// byte 0 (or anywhere) and gives no warning.
void TestDataMap::placedValues()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, placed);
    Lists lists;
    for (const QString &r : rows)
        lists.add(r);
    const DataMap map = lists.map();
    QStringList got;
    for (int i = 0; i < map.values().size(); ++i)
        got << QStringLiteral("%1 %2+%3")
                   .arg(tag(map, i))
                   .arg(map.values().at(i).firstBit)
                   .arg(map.values().at(i).bitCount);
    QCOMPARE(got, placed);
    QCOMPARE(warningTags(map), QStringList());
}

// The picture's colours, the tooltip's rows and the summary come from the
// same bits as the warnings.
void TestDataMap::bytesAndSummary()
{
    Lists lists;
    for (const char *r : {"s7r Word 0", "s7r Word 1", "s7r Real 10", "snr Int 16 10.0",
                          "snr Int 8 20.0", "s7r Byte 30", "snr Int 8 30.0", "snw Int 8 0.0"})
        lists.add(QLatin1String(r));
    const DataMap map = lists.map();
    using S = DataMap::ByteState;
    const DataArray in = DataArray::Input;
    QCOMPARE(map.byteState(in, 0), S::Written);
    QCOMPARE(map.byteState(in, 1), S::Conflict);
    QCOMPARE(map.byteState(in, 2), S::Written);
    QCOMPARE(map.byteState(in, 10), S::Conflict); // Int 16 takes half the Real
    QCOMPARE(map.byteState(in, 12), S::Written);
    QCOMPARE(map.byteState(in, 20), S::Unfed);
    QCOMPARE(map.byteState(in, 30), S::Both);
    QCOMPARE(map.byteState(in, 31), S::Free);
    QCOMPARE(map.byteState(DataArray::Output, 0), S::Written);
    QCOMPARE(map.byteState(in, -1), S::Free);
    QCOMPARE(map.byteState(in, DataMap::ArrayBytes), S::Free);

    QStringList at1;
    for (int v : map.valuesAt(in, 1))
        at1 << tag(map, v);
    QCOMPARE(at1, QStringList({"s7r1", "s7r2"}));
    QVERIFY(map.valuesAt(in, 31).isEmpty());

    const DataMap::Summary s = map.summary(in);
    QCOMPARE(s.written, 3 + 4 + 1); // bytes 0-2, 10-13, 30
    QCOMPARE(s.read, 2 + 1 + 1);    // bytes 10-11, 20, 30
    QCOMPARE(s.free, DataMap::ArrayBytes - 9);
    QCOMPARE(map.summary(DataArray::Output).written, 1);
}

// A reader whose size does not match its writers is a conflict on every
// byte it reads, the last one included, also where it reads only some bits;
// the writers' bytes it leaves are written, not read.
void TestDataMap::mismatchColoursEveryByteRead_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("firstByte");
    QTest::addColumn<int>("lastByte");
    QTest::newRow("Int 16 over a Real") << QStringList{"s7r Real 0", "snr Int 16 0.0"} << 0 << 1;
    QTest::newRow("Int 20 ends inside the Real's third byte")
        << QStringList{"s7r Real 0", "snr Int 20 0.0"} << 0 << 2;
    QTest::newRow("Int 24 over two Words") << QStringList{"s7r Word 0", "s7r Word 2", "snr Int 24 0.0"}
                                           << 0 << 2;
    QTest::newRow("Int 12 from bit 4 over a Word")
        << QStringList{"s7r Word 0", "snr Int 12 0.4"} << 0 << 1;
    QTest::newRow("Byte sent from an Int 16 at bit 4")
        << QStringList{"snw Int 16 10.4", "s7w Byte 11"} << 11 << 11;
}

void TestDataMap::mismatchColoursEveryByteRead()
{
    QFETCH(QStringList, rows);
    QFETCH(int, firstByte);
    QFETCH(int, lastByte);
    Lists lists;
    for (const QString &r : rows)
        lists.add(r);
    const DataMap map = lists.map();
    const DataMapWarning &w = map.warnings().constLast();
    QVERIFY(w.kind == DataMapWarning::Kind::PartOf || w.kind == DataMapWarning::Kind::Spans);
    QCOMPARE(w.firstByte, firstByte);
    QCOMPARE(w.lastByte, lastByte);
    for (int byte = firstByte; byte <= lastByte; ++byte)
        QCOMPARE(map.byteState(w.array, byte), DataMap::ByteState::Conflict);
    QCOMPARE(map.byteState(w.array, lastByte + 1) == DataMap::ByteState::Conflict, false);
}

// The largest S7comm read list on one DWord, a list the editor's check
// passes: one warning a row, not one a pair (130,816), each naming three
// rows and counting the rest.
void TestDataMap::manyRowsOnOneValue()
{
    Lists lists;
    for (int r = 0; r < 512; ++r)
        lists.add(QStringLiteral("s7r DWord 0"));
    const DataMap map = lists.map();
    QCOMPARE(map.warnings().size(), 511);
    const DataMapWarning &last = map.warnings().constLast();
    QCOMPARE(last.others.size(), 511);
    QCOMPARE(map.describeWarning(last, lists.texts),
             QStringLiteral("S7comm Read row 512 (m512) overlaps S7comm Read row 1 (m1) and "
                            "S7comm Read row 2 (m2) and S7comm Read row 3 (m3) and 508 more in "
                            "the input array, bytes 0-3"));
    QCOMPARE(map.valuesAt(DataArray::Input, 0).size(), 512);
}

// A warning names the list by its page caption, the row, its name and the
// bytes; a name holding "%2" is shown as it is.
void TestDataMap::warningText()
{
    Lists lists;
    lists.add(QStringLiteral("s7r Real 0"));
    lists.add(QStringLiteral("snr Int 16 0.0"));
    lists.snmpRead.setCell(1, SnmpReadCol::Description, QStringLiteral("speed%2"));
    lists.add(QStringLiteral("snw Int 16 1439.0"));
    const DataMap map = lists.map();
    QCOMPARE(map.warnings().size(), 2);
    QCOMPARE(map.describeWarning(map.warnings().at(0), lists.texts),
             QStringLiteral("SNMP Write row 1 (d1) runs past the end of the output array "
                            "(1440 bytes for this list)"));
    QCOMPARE(map.describeWarning(map.warnings().at(1), lists.texts),
             QStringLiteral("SNMP Read row 1 (speed%2) takes only part of S7comm Read row 1 "
                            "(m1) in the input array, bytes 0-1 (size mismatch)"));

    // Three others are all named; a fourth is counted.
    Lists four;
    for (int r = 0; r < 5; ++r)
        four.add(QStringLiteral("s7r Byte 7"));
    const DataMap fourMap = four.map();
    QCOMPARE(fourMap.describeWarning(fourMap.warnings().at(2), four.texts),
             QStringLiteral("S7comm Read row 4 (m4) overlaps S7comm Read row 1 (m1) and S7comm "
                            "Read row 2 (m2) and S7comm Read row 3 (m3) in the input array, "
                            "byte 7"));
    QCOMPARE(fourMap.describeWarning(fourMap.warnings().at(3), four.texts),
             QStringLiteral("S7comm Read row 5 (m5) overlaps S7comm Read row 1 (m1) and S7comm "
                            "Read row 2 (m2) and S7comm Read row 3 (m3) and 1 more in the input "
                            "array, byte 7"));
}

// The documents of a folder, written and read back as the editors do; a
// folder without documents gives an empty map.
void TestDataMap::fromFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(DataMap::fromFolder(dir.path()).warnings().isEmpty());

    Lists lists;
    lists.add(QStringLiteral("s7r Word 0"));
    lists.add(QStringLiteral("s7r Word 1"));
    lists.add(QStringLiteral("snr Int 32 0.0"));
    writeS7ProtocolFile(dir.filePath(QStringLiteral("S7_Protocol.xml")), lists.s7Read,
                        lists.s7Write);
    writeSnmpTrapFile(dir.filePath(QStringLiteral("SNMP_Trap.xml")), lists.snmpRead,
                      lists.snmpWrite);
    const DataMap map = DataMap::fromFolder(dir.path());
    QCOMPARE(warningTags(map), warningTags(lists.map()));
    QCOMPARE(warningTags(map),
             QStringList({"Overlap s7r2 s7r1 1-1", "Unfed snr1 3-3", "Spans snr1 s7r1 s7r2 0-3"}));
}

QTEST_GUILESS_MAIN(TestDataMap)
#include "tst_datamap.moc"
