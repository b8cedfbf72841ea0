#include "PlantLists.h"

#include "grid/AccessLayout.h"
#include "grid/AccessListModel.h"
#include "image/DataMap.h"
#include "lang/TextTable.h"

#include <QTest>

using namespace PlantLists;

// Assigning places in the data arrays: rows without a Position get the first
// free place of their size, never over bits another row uses, and the data
// map then finds no overlap.
class TestLayout : public QObject
{
    Q_OBJECT

    TextTable m_texts;

    GridTable grid(AccessList list) const { return makeAccessGrid(list, m_texts); }

    // S7comm Read rows from specs: "Word" (no Position) or "Word@4.0".
    static void fillS7(GridTable &g, const QStringList &specs)
    {
        for (int i = 0; i < specs.size(); ++i) {
            const QStringList parts = specs.at(i).split(u'@');
            const QStringList place = parts.value(1).split(u'.');
            setS7Row(g, AccessList::S7Read, i + 1, parts.at(0), QStringLiteral("v%1").arg(i + 1),
                     parts.size() > 1 ? place.at(0) : QString(),
                     parts.size() > 1 ? place.value(1, QStringLiteral("0")) : QString());
        }
    }

    static QString placeOf(const GridTable &g, AccessList list, int r)
    {
        return cell(g, list, r, "Position") + u'.' + cell(g, list, r, "Bit");
    }

    // The data map of the lists finds no two rows filling the same bit and
    // no value past the end of its array.
    static void requireNoOverlap(const DataMap &map)
    {
        for (const DataMapWarning &w : map.warnings()) {
            QVERIFY2(w.rowKind != DataMapWarning::RowKind::None
                         || (w.kind != DataMapWarning::Kind::Overlap
                             && w.kind != DataMapWarning::Kind::PastEnd),
                     qPrintable(map.describeWarning(w, TextTable())));
        }
    }

private slots:
    void initTestCase() { m_texts.buildDefault(); }

    void placesRowsWithoutPosition_data()
    {
        QTest::addColumn<QStringList>("s7");
        QTest::addColumn<QStringList>("snmpRead"); // other document: "bits@pos.bit"
        QTest::addColumn<QStringList>("expected"); // per row without Position; "-": not placed

        // Bits share byte 0, one-byte values take the first free byte,
        // larger values the first free even byte.
        QTest::newRow("mixed sizes, empty array")
            << QStringList{"Bit", "Word", "Bit", "Byte", "DWord", "Real", "Bit", "Char", "Int",
                           "DInt"}
            << QStringList{}
            << QStringList{"0.0", "2.0", "0.1", "1.0", "4.0", "8.0", "0.2", "12.0", "14.0",
                           "16.0"};
        // Existing rows keep their bits: Word 0-1, Bit 2.0, Byte 5; a Word
        // does not start at the odd byte 3 or over byte 5.
        QTest::newRow("around existing rows")
            << QStringList{"Word@0.0", "Bit@2.0", "Byte@5.0", "Bit", "Byte", "Word", "DWord"}
            << QStringList{}
            << QStringList{"2.1", "3.0", "6.0", "8.0"};
        QTest::newRow("bits fill a byte, then the next")
            << QStringList{"Bit", "Bit", "Bit", "Bit", "Bit", "Bit", "Bit", "Bit", "Bit"}
            << QStringList{}
            << QStringList{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "1.0"};
        // The SNMP lists of the other document share the input array.
        QTest::newRow("other document's rows")
            << QStringList{"Word", "Bit", "Byte"} << QStringList{"16@0.0", "3@4.2"}
            << QStringList{"2.0", "4.0", "5.0"};
        QTest::newRow("no size") << QStringList{"", "Bit"} << QStringList{}
                                 << QStringList{"-", "0.0"};
    }

    void placesRowsWithoutPosition()
    {
        QFETCH(QStringList, s7);
        QFETCH(QStringList, snmpRead);
        QFETCH(QStringList, expected);
        GridTable read = grid(AccessList::S7Read);
        GridTable write = grid(AccessList::S7Write);
        fillS7(read, s7);
        GridTable other = grid(AccessList::SnmpRead);
        for (int i = 0; i < snmpRead.size(); ++i) {
            const QStringList parts = snmpRead.at(i).split(u'@');
            const QStringList place = parts.at(1).split(u'.');
            setSnmpRow(other, AccessList::SnmpRead, i + 1, place.at(0), place.at(1), parts.at(0),
                       QStringLiteral("o%1").arg(i + 1));
        }
        const GridTable before = read;
        const QList<int> rows = rowsWithoutPosition(read, AccessList::S7Read);
        QCOMPARE(rows.size(), expected.size());
        const AccessListRows otherRows = AccessListRows::fromGrid(other, AccessList::SnmpRead);
        const LayoutResult result =
            assignPositions({{AccessList::S7Read, &read, rows}}, {&otherRows});

        QStringList got;
        for (int r : rows)
            got << (cell(read, AccessList::S7Read, r, "Position").isEmpty()
                        ? QStringLiteral("-")
                        : placeOf(read, AccessList::S7Read, r));
        QCOMPARE(got, expected);
        // Rows that had a place keep it; the report names every change.
        for (int r = 1; r <= s7.size(); ++r)
            if (!rows.contains(r))
                QCOMPARE(placeOf(read, AccessList::S7Read, r), placeOf(before, AccessList::S7Read, r));
        QCOMPARE(result.changes.size() + result.skipped.size(), rows.size());
        for (const LayoutChange &c : result.changes)
            QCOMPARE(c.newPosition + u'.' + c.newBit, placeOf(read, AccessList::S7Read, c.row));

        requireNoOverlap(DataMap(read, write, grid(AccessList::SnmpRead),
                                 grid(AccessList::SnmpWrite)));
        // The S7comm values and the other document's readers meet nowhere.
        const DataMap both(read, write, other, grid(AccessList::SnmpWrite));
        for (const DataMapWarning &w : both.warnings())
            QVERIFY2(w.kind == DataMapWarning::Kind::Unfed,
                     qPrintable(both.describeWarning(w, m_texts)));
    }

    // Many rows of every size across both lists of the input array: the
    // map shows no overlap, and values of two bytes and more sit on even
    // bytes, smaller ones inside one byte.
    void packsManyRowsWithoutOverlap()
    {
        GridTable s7 = grid(AccessList::S7Read);
        GridTable snmp = grid(AccessList::SnmpRead);
        const QStringList types{"Bit", "Real", "Byte", "Bit", "Word", "Char", "Bit", "DInt"};
        for (int r = 1; r <= 200; ++r)
            setS7Row(s7, AccessList::S7Read, r, types.at(r % types.size()),
                     QStringLiteral("s%1").arg(r), r % 7 == 0 ? QString::number(r * 3) : QString(),
                     r % 7 == 0 ? QStringLiteral("0") : QString());
        for (int r = 1; r <= 60; ++r)
            setSnmpRow(snmp, AccessList::SnmpRead, r, QString(), QString(),
                       QString::number(1 + (r * 5) % 40), QStringLiteral("n%1").arg(r));
        const LayoutResult result = assignPositions(
            {{AccessList::S7Read, &s7, rowsWithoutPosition(s7, AccessList::S7Read)},
             {AccessList::SnmpRead, &snmp, rowsWithoutPosition(snmp, AccessList::SnmpRead)}},
            {});
        QVERIFY(result.skipped.isEmpty());
        QCOMPARE(result.changes.size(), 200 - 200 / 7 + 60);
        for (const LayoutChange &c : result.changes) {
            const GridTable &g = isS7List(c.list) ? s7 : snmp;
            const AccessListRows rows = AccessListRows::fromGrid(g, c.list);
            const AccessSpan span = rows.span(c.row - 1).value();
            if (span.bitCount >= 16)
                QCOMPARE(span.firstBit % 16, 0);
            else if (span.bitCount < 8)
                QCOMPARE(span.firstBit / 8, (span.firstBit + span.bitCount - 1) / 8);
            else
                QCOMPARE(span.firstBit % 8, 0);
        }
        // SNMP readers placed beside the S7comm writers never share a bit
        // with them, so every bit is filled or read by one row only.
        const DataMap map(s7, grid(AccessList::S7Write), snmp, grid(AccessList::SnmpWrite));
        requireNoOverlap(map);
        for (const DataMapWarning &w : map.warnings())
            QCOMPARE(w.kind, DataMapWarning::Kind::Unfed);
    }

    // Chosen rows are placed again, their old places free for them; rows
    // past the list's end are no rows of it.
    void placesChosenRowsAgain()
    {
        GridTable g = grid(AccessList::S7Write);
        setS7Row(g, AccessList::S7Write, 1, "Word", "a", "100", "0");
        setS7Row(g, AccessList::S7Write, 2, "Bit", "b", "7", "3");
        setS7Row(g, AccessList::S7Write, 3, "Word", "c", "0", "0");
        const LayoutResult result = assignPositions({{AccessList::S7Write, &g, {1, 2, 9}}}, {});
        QCOMPARE(placeOf(g, AccessList::S7Write, 1), QStringLiteral("2.0"));
        QCOMPARE(placeOf(g, AccessList::S7Write, 2), QStringLiteral("4.0"));
        QCOMPARE(result.changes.size(), 2);
        QCOMPARE(result.changes.at(0).oldPosition, QStringLiteral("100"));
        // A row already at its place is no change.
        const LayoutResult again = assignPositions({{AccessList::S7Write, &g, {1, 2}}}, {});
        QVERIFY(again.isEmpty());
    }

    // A full array refuses the value with its reason; disabled rows and
    // rows with a Position are not placed by the automatic layout.
    void reportsRowsWithoutRoom()
    {
        GridTable g = grid(AccessList::S7Read);
        for (int r = 1; r <= S7DataArraySize / 4; ++r)
            setS7Row(g, AccessList::S7Read, r, "DWord", QString(), QString::number((r - 1) * 4),
                     "0", r == 5 ? QStringLiteral("N") : QStringLiteral("Y"));
        const int last = S7DataArraySize / 4 + 1;
        setS7Row(g, AccessList::S7Read, last, "Bit", "late");
        setS7Row(g, AccessList::S7Read, last + 1, "Bit", "off", QString(), QString(), "N");
        QCOMPARE(rowsWithoutPosition(g, AccessList::S7Read), QList<int>{last});
        const LayoutResult result =
            assignPositions({{AccessList::S7Read, &g, {last}}}, {});
        QCOMPARE(result.skipped.size(), 1);
        QCOMPARE(result.skipped.first().reason, LayoutSkip::Reason::NoRoom);
        const QStringList lines = describeLayout(result, m_texts);
        QCOMPARE(lines, QStringList{QStringLiteral(
                            "S7comm Read row %1 (late) was not placed: no free place of its size "
                            "is left in the input array").arg(last)});
    }

    void describesAtMostMaxLines()
    {
        LayoutResult result;
        for (int r = 1; r <= 5; ++r)
            result.changes.append({AccessList::SnmpWrite, r, QString(), QString(), QString(),
                                   QString::number(r), QStringLiteral("0")});
        const QStringList lines = describeLayout(result, m_texts, 2);
        QCOMPARE(lines, (QStringList{"SNMP Write row 1: Position 1, Start Bit 0",
                                     "SNMP Write row 2: Position 2, Start Bit 0",
                                     "… and 3 more"}));
    }
};

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
