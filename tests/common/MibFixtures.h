#pragma once

#include "TestFiles.h"

#include "snmp/USNMP_MIB.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTest>

// The expected MIB module of a fixture file: LF line ends and the maker's
// data as placeholders in the fixture; the module has CR LF after every line.
inline QByteArray expectedMibFromFixture(const QString &fixturePath)
{
    QByteArray text = readFileBytes(fixturePath);
    text.replace("@ORGANIZATION@", MibMaker::Organization);
    text.replace("@STREET@", MibMaker::Street);
    text.replace("@TOWN@", MibMaker::PostalCodeAndTown);
    text.replace("@COUNTRY@", MibMaker::Country);
    text.replace("@EMAIL@", MibMaker::Email);
    text.replace("@ENTERPRISE@", QByteArray::number(MibMaker::EnterpriseNumber));
    text.replace("\n", "\r\n");
    return text;
}

// Compares two module files line by line, so a failure names the line.
inline void compareMibModules(const QByteArray &actual, const QByteArray &expected)
{
    QVERIFY(!expected.isEmpty());
    QVERIFY2(actual.endsWith("\r\n"), "the last line must end with CR LF");
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < qMin(a.size(), e.size()); ++i)
        QVERIFY2(a.at(i) == e.at(i),
                 qPrintable(QStringLiteral("line %1: got [%2], expected [%3]")
                                .arg(i + 1)
                                .arg(QString::fromLatin1(a.at(i)), QString::fromLatin1(e.at(i)))));
    QCOMPARE(a.size(), e.size());
    QCOMPARE(actual, expected);
}
