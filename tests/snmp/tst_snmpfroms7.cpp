/*
 * Tests the path that turns S7comm access-list rows into SNMP rows. plant() fills the S7comm
 * grids, assignPositions() gives them places, offerS7Rows() lists the rows no SNMP row serves yet,
 * and addSnmpRowsFromS7() appends rows for them with options that checkSnmpFromS7Options() must
 * accept first. The editor checks and DataMap then validate the result. descriptions() tests how
 * snmpDescriptionFor() builds a unique name of at most 15 characters. refusesOptionsAndFullLists()
 * covers rejected options, and failures that must leave the grid untouched. Every test shares
 * m_texts, which initTestCase() builds.
 */
#include "PlantLists.h"

#include "base/BrevantError.h"
#include "grid/AccessLayout.h"
#include "grid/AccessListModel.h"
#include "image/DataMap.h"
#include "lang/TextTable.h"
#include "s7/S7Check.h"
#include "snmp/SnmpCheck.h"
#include "snmp/SnmpFromS7.h"

#include <QTest>

using namespace PlantLists;

// SNMP rows made from S7comm rows: at the S7comm value's place, of its size,
// with a valid, unique object name made from the mnemonic; the SNMP editor's
// checks pass for them and the data map finds nothing to warn about.
class TestSnmpFromS7 : public QObject
{
    Q_OBJECT

    TextTable m_texts;

    // Builds the grid for one list with the shared texts, so m_texts must already be built by
    // initTestCase().
    GridTable grid(AccessList list) const { return makeAccessGrid(list, m_texts); }

    // The plant: a data block with three temperatures (Real), three pump
    // bits, a counter (DInt), a status byte without mnemonic and, on the
    // write page, a setpoint (Int) and a pump command bit; no row has a
    // Position yet.
    void plant(GridTable &read, GridTable &write) const
    {
        // The first and sixth mnemonics differ only by "!", so they reduce to the same object name
        // and show the numbering. The empty mnemonic of the Byte row shows the fallback name.
        const QList<QPair<QString, QString>> rows = {
            {"Real", "Temp Vorlauf"}, {"Bit", "Pumpe 1 läuft"}, {"Real", "Temp_Rücklauf"},
            {"Bit", "Pumpe 2 läuft"}, {"Bit", "Pumpe 3 läuft"}, {"Real", "Temp Vorlauf!"},
            {"DInt", "Zähler Starts"}, {"Byte", ""},
        };
        // Rows are numbered from 1. Only type and mnemonic are set; Position stays empty, so
        // assignPositions() has something to place.
        for (int i = 0; i < rows.size(); ++i)
            setS7Row(read, AccessList::S7Read, i + 1, rows.at(i).first, rows.at(i).second);
        setS7Row(write, AccessList::S7Write, 1, "Int", "Sollwert Vorlauf");
        setS7Row(write, AccessList::S7Write, 2, "Bit", "Pumpe 1 ein");
    }

private slots:
    // Runs before every test; grid(), the checks and the name descriptions all read m_texts.
    void initTestCase() { m_texts.buildDefault(); }

    // The whole path a user takes: positions assigned, SNMP rows added on
    // both pages; both editors' checks pass and the map has no warning.
    void plantRowsPassTheChecks()
    {
        GridTable s7Read = grid(AccessList::S7Read);
        GridTable s7Write = grid(AccessList::S7Write);
        plant(s7Read, s7Write);
        const LayoutResult layout = assignPositions(
            {{AccessList::S7Read, &s7Read, rowsWithoutPosition(s7Read, AccessList::S7Read)},
             {AccessList::S7Write, &s7Write, rowsWithoutPosition(s7Write, AccessList::S7Write)}},
            {});
        // 10 changes means each of the 8 read rows and 2 write rows received a Position.
        QCOMPARE(layout.changes.size(), 10);
        // A falsy result means no fault was found in the S7comm grids.
        QVERIFY(!checkS7Grids(s7Read, s7Write, m_texts));

        GridTable snmpRead = grid(AccessList::SnmpRead);
        GridTable snmpWrite = grid(AccessList::SnmpWrite);
        // An existing object already serves the three pump bits (packed
        // into one Int) and takes the name the first temperature would get.
        const QString pumps = cell(s7Read, AccessList::S7Read, 2, "Position");
        // Rows 2 and 5 share one Position: the pump bits are packed into one place.
        QCOMPARE(cell(s7Read, AccessList::S7Read, 5, "Position"), pumps);
        // SNMP row 1 covers the pump bits at bit 0 with 3 bits, so those S7comm rows count as
        // served. It also takes the description "tempVorlauf", so the first temperature must be
        // numbered.
        setSnmpRow(snmpRead, AccessList::SnmpRead, 1, pumps, "0", "3", "tempVorlauf");

        const S7Offer readOffer =
            offerS7Rows(AccessListRows::fromGrid(s7Read, AccessList::S7Read), snmpRead);
        // Served 3 are read rows 2, 4 and 5. The 5 offered are rows 1, 3, 6, 7 and 8.
        QCOMPARE(readOffer.served, 3);
        QCOMPARE(readOffer.rows.size(), 5);
        // Defaults are taken from the existing SNMP read list; the next two checks state what they
        // must be.
        SnmpFromS7Options options = defaultSnmpFromS7Options(snmpRead, AccessList::SnmpRead);
        QCOMPARE(options.community, QStringLiteral("Harbor"));
        QCOMPARE(options.trapAddress, QStringLiteral("127.0.0.1"));
        // The conversion applies only to Real rows: the DInt and Byte rows below keep "None".
        options.realConversion = QStringLiteral("Float * 10");
        QVERIFY(!checkSnmpFromS7Options(options, AccessList::SnmpRead, m_texts));
        const SnmpFromS7Result added = addSnmpRowsFromS7(snmpRead, snmpWrite, AccessList::SnmpRead,
                                                         readOffer.rows, options, m_texts);
        // New rows are appended after the existing row 1, in the order of the offered rows.
        QCOMPARE(added.rows, (QList<int>{2, 3, 4, 5, 6}));

        const S7Offer writeOffer =
            offerS7Rows(AccessListRows::fromGrid(s7Write, AccessList::S7Write), snmpWrite);
        QCOMPARE(writeOffer.rows.size(), 2);
        SnmpFromS7Options writeOptions = defaultSnmpFromS7Options(snmpWrite, AccessList::SnmpWrite);
        // Overrides the default community for the write page; checked on write row 2 below.
        writeOptions.community = QStringLiteral("Meadows");
        addSnmpRowsFromS7(snmpRead, snmpWrite, AccessList::SnmpWrite, writeOffer.rows,
                          writeOptions, m_texts);

        // An empty optional means the check passed; otherwise its message explains the failure.
        const std::optional<AccessFault> fault = Controllo_dati(snmpRead, snmpWrite, m_texts);
        QVERIFY2(!fault, fault ? qPrintable(fault->message) : "");
        const DataMap map(s7Read, s7Write, snmpRead, snmpWrite);
        // Any warning fails the test and shows its description.
        for (const DataMapWarning &w : map.warnings())
            QFAIL(qPrintable(map.describeWarning(w, m_texts)));

        // Each new row at its S7comm row's place, of its size; Real rows with
        // the chosen conversion; the mnemonic kept.
        struct Expect
        {
            int snmpRow;
            int s7Row;
            const char *numBits;
            const char *conversion;
            const char *description;
        };
        // Worked names: S7comm row 1 "Temp Vorlauf" gives tempVorlauf, which row 1 already holds,
        // so it becomes tempVorlauf2. Row 6 then gets tempVorlauf3. Accented letters fall back to
        // ASCII. Row 8 has no mnemonic and gets "s7in" plus its row number 8. Real and DInt take
        // 32 bits; Byte takes 8.
        const Expect expected[] = {
            {2, 1, "32", "Float * 10", "tempVorlauf2"}, {3, 3, "32", "Float * 10", "tempRucklauf"},
            {4, 6, "32", "Float * 10", "tempVorlauf3"}, {5, 7, "32", "None", "zahlerStarts"},
            {6, 8, "8", "None", "s7in8"},
        };
        for (const Expect &e : expected) {
            const auto snmp = [&](const char *a) {
                return cell(snmpRead, AccessList::SnmpRead, e.snmpRow, a);
            };
            QCOMPARE(snmp("Position"), cell(s7Read, AccessList::S7Read, e.s7Row, "Position"));
            QCOMPARE(snmp("Bit"), cell(s7Read, AccessList::S7Read, e.s7Row, "Bit"));
            QCOMPARE(snmp("NumBits"), QLatin1String(e.numBits));
            QCOMPARE(snmp("Conversion"), QLatin1String(e.conversion));
            QCOMPARE(snmp("Description"), QLatin1String(e.description));
            QCOMPARE(snmp("Mnemonic"), cell(s7Read, AccessList::S7Read, e.s7Row, "Mnemonic"));
            // The SNMP type is "Int" for every row, Real ones included.
            QCOMPARE(snmp("Type"), QStringLiteral("Int"));
        }
        // The write Int row takes 16 bits, and the Bit row takes 1.
        QCOMPARE(cell(snmpWrite, AccessList::SnmpWrite, 1, "NumBits"), QStringLiteral("16"));
        QCOMPARE(cell(snmpWrite, AccessList::SnmpWrite, 2, "NumBits"), QStringLiteral("1"));
        QCOMPARE(cell(snmpWrite, AccessList::SnmpWrite, 2, "Community_Name"),
                 QStringLiteral("Meadows"));
        // Every description that is not the mnemonic is listed.
        QCOMPARE(describeSnmpNames(added, AccessList::S7Read, m_texts).size(), 5);
        QCOMPARE(describeSnmpNames(added, AccessList::S7Read, m_texts).at(1),
                 QStringLiteral("S7comm Read row 3 (Temp_Rücklauf): Description tempRucklauf"));

        // Served now: nothing more to offer.
        const S7Offer after =
            offerS7Rows(AccessListRows::fromGrid(s7Read, AccessList::S7Read), snmpRead);
        QVERIFY(after.rows.isEmpty());
        // All 8 read rows are now served, so nothing is offered.
        QCOMPARE(after.served, 8);
    }

    void descriptions_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("words") << "Temp Vorlauf" << QStringList{} << "tempVorlauf";
        QTest::newRow("accents in ASCII") << "Zähler" << QStringList{} << "zahler";
        // A name longer than 15 characters is cut to its first 15.
        QTest::newRow("cut to 15") << "Vorlauftemperatur Heizkreis Nord" << QStringList{}
                                   << "vorlauftemperat";
        // The number suffix is made to fit: one more character is cut so "2" stays within 15.
        QTest::newRow("cut, then numbered within 15")
            << "Vorlauftemperatur Heizkreis Süd" << QStringList{"vorlauftemperat"}
            << "vorlauftempera2";
        // Taken names are compared without regard to case.
        QTest::newRow("taken in other case") << "TempVorlauf" << QStringList{"TEMPVORLAUF"}
                                             << "tempVorlauf2";
        // Numbering skips every taken number, "A3" included, whatever its case.
        QTest::newRow("next free number") << "a" << QStringList{"a", "a2", "A3"} << "a4";
        // A name may not start with a digit, so "x" is put in front.
        QTest::newRow("leading digit") << "1. Pumpe" << QStringList{} << "x1Pumpe";
        // Without letters, the name is "s7in" plus the row number, 4 here (see the call in
        // descriptions()).
        QTest::newRow("no letters") << "--" << QStringList{} << "s7in4";
        // These two names get an "x" appended, as the expected values show.
        QTest::newRow("module name") << "Gateway" << QStringList{} << "gatewayx";
        QTest::newRow("numbered module name") << "trapval1" << QStringList{} << "trapval1x";
    }

    void descriptions()
    {
        QFETCH(QString, mnemonic);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        // taken is passed so the new name can be added to it, as the next check shows.
        const QString name = snmpDescriptionFor(mnemonic, AccessList::S7Read, 4, taken);
        QCOMPARE(name, expected);
        QVERIFY(taken.contains(name));
        // What the editor's check asks of a description.
        QVERIFY(!Check_Error_CommName_Desc(name, 1));
        QVERIFY(name.size() <= 15);
    }

    void refusesOptionsAndFullLists()
    {
        // Fields in order: community, trap address, Real conversion. This set is valid.
        SnmpFromS7Options o{QStringLiteral("Harbor"), QStringLiteral("127.0.0.1"),
                            QStringLiteral("Float * 100")};
        QVERIFY(!checkSnmpFromS7Options(o, AccessList::SnmpRead, m_texts));
        // Rejected: an empty community, one with a space, and one of 16 characters.
        for (const QString &bad : {QString(), QStringLiteral("har bor"),
                                   QStringLiteral("community1234567")}) {
            SnmpFromS7Options b = o;
            b.community = bad;
            QVERIFY2(checkSnmpFromS7Options(b, AccessList::SnmpRead, m_texts), qPrintable(bad));
        }
        SnmpFromS7Options noAddress = o;
        // A three-part address is refused for the read list but passes for the write list.
        noAddress.trapAddress = QStringLiteral("127.0.0");
        QVERIFY(checkSnmpFromS7Options(noAddress, AccessList::SnmpRead, m_texts));
        // The write list sends no traps.
        QVERIFY(!checkSnmpFromS7Options(noAddress, AccessList::SnmpWrite, m_texts));
        SnmpFromS7Options divide = o;
        // A dividing conversion is refused.
        divide.realConversion = QStringLiteral("Float / 10");
        QVERIFY(checkSnmpFromS7Options(divide, AccessList::SnmpRead, m_texts));

        // A row without community but with values would be overwritten.
        GridTable read = grid(AccessList::SnmpRead);
        GridTable write = grid(AccessList::SnmpWrite);
        // Row 2 has a description but no community, so adding rows would overwrite it. The call
        // throws and the grid must stay unchanged.
        setSnmpRow(read, AccessList::SnmpRead, 1, "0", "0", "8", "a");
        setRow(read, AccessList::SnmpRead, 2, {{"Description", "half"}});
        const QList<S7Source> one{{1, "x", "Byte", 4, 0, 8}};
        const GridTable before = read;
        QVERIFY_THROWS_EXCEPTION(BrevantError,
                                 addSnmpRowsFromS7(read, write, AccessList::SnmpRead, one, o,
                                                   m_texts));
        QVERIFY(read.sameData(before));
        // More rows than the list holds: nothing is added.
        GridTable fresh = grid(AccessList::SnmpRead);
        setSnmpRow(fresh, AccessList::SnmpRead, 1, "0", "0", "8", "a");
        QList<S7Source> many;
        // SnmpListCapacity sources plus the existing row 1 exceed the list, so the call throws
        // without adding any. One fewer fits exactly.
        for (int i = 0; i < SnmpListCapacity; ++i)
            many.append({i + 1, QString(), "Byte", i, 0, 8});
        const GridTable freshBefore = fresh;
        QVERIFY_THROWS_EXCEPTION(BrevantError,
                                 addSnmpRowsFromS7(fresh, write, AccessList::SnmpRead, many, o,
                                                   m_texts));
        QVERIFY(fresh.sameData(freshBefore));
        many.removeLast();
        // With one source removed, all SnmpListCapacity − 1 rows are added.
        QCOMPARE(addSnmpRowsFromS7(fresh, write, AccessList::SnmpRead, many, o, m_texts)
                     .rows.size(),
                 SnmpListCapacity - 1);
    }
};

QTEST_GUILESS_MAIN(TestSnmpFromS7)
#include "tst_snmpfroms7.moc"
