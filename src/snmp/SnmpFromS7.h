#pragma once

#include "grid/AccessListSchema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AccessListRows;
class GridTable;
class TextTable;

// SNMP rows made from S7comm rows: each S7comm Read row's value offered as an
// SNMP Read object (each S7comm Write row's as an SNMP Write object) at the
// same place of the same array, so that a manager reads what the PLC gives
// (or writes what is sent to the PLC) and the data map sees matching sizes.

// The SNMP list that serves an S7comm list (SnmpRead for S7Read, SnmpWrite for
// S7Write), and the other way round.
AccessList servingSnmpList(AccessList s7List);
AccessList servedS7List(AccessList snmpList);

// One S7comm row that an SNMP row could serve.
struct S7Source
{
    int row = 0;          // grid row in its S7comm list
    QString mnemonic;
    QString dataType;     // as the row holds it ("Real", ...)
    int position = 0;     // byte
    int bit = 0;          // start bit (0 unless a Bit)
    int bits = 0;         // value size: the Num Bits of its SNMP Int (Bit 1, Byte and
                          // Char 8, Word and Int 16, DWord, DInt and Real 32)
};

// A value of Data Type Real, which an SNMP Int carries through a conversion.
bool isRealType(const QString &dataType);

// What the S7comm rows offer an SNMP list.
struct S7Offer
{
    QList<S7Source> rows;   // enabled rows no SNMP row serves yet, in list order
    int served = 0;         // enabled rows an SNMP row of the list serves already
    QList<int> unplaced;    // enabled rows whose place cannot be read (no Position)
    QList<int> beyond;      // enabled rows past the SNMP part of the array
};

// The enabled rows (isEnabledForDevice, before the list's end) of s7 that no
// enabled SNMP row of the serving list (snmpGrid, before its end) covers bit
// for bit. A row counts as served when one SNMP row reads every bit of it.
S7Offer offerS7Rows(const AccessListRows &s7, const GridTable &snmpGrid);

// What the user chooses once for all new rows.
struct SnmpFromS7Options
{
    QString community;
    QString trapAddress;                         // read list only: IP Address
    QString realConversion = QStringLiteral("None"); // Conversion of rows from Real
};

// The conversions offered for values from Real: None, Float * 10, Float * 100.
QStringList realConversions();

// The first fault of the options for the list, as a message, or nothing: the
// community must be a valid, non-empty Community Name within its column's
// limit, the trap address (read list) a valid IP Address, the conversion one
// of realConversions().
std::optional<QString> checkSnmpFromS7Options(const SnmpFromS7Options &options, AccessList list,
                                              const TextTable &texts);

// Defaults for the dialog: the community and trap address of the list's last
// row that has valid ones (else the first suggested community and an empty
// address), conversion None.
SnmpFromS7Options defaultSnmpFromS7Options(const GridTable &snmpGrid, AccessList list);

// A description made for a new row, when it is not the mnemonic itself.
struct SnmpNameChange
{
    int s7Row = 0;
    QString mnemonic;
    int snmpRow = 0;
    QString description;
};

struct SnmpFromS7Result
{
    QList<int> rows;                 // grid rows added, in order
    QList<SnmpNameChange> renamed;   // descriptions that differ from the mnemonic
};

// A valid object name for a mnemonic: its words joined in lower camel case
// (mibNameFromText), "s7in<row>" or "s7out<row>" when it has none, cut to the
// Description column's limit, and made unique against taken (compared without
// letter case) by a number at its end ("2", "3", ...) within the limit; a name
// of the MIB module ("gateway", "trapval1") first gets an "x", since digits
// after a numbered one keep it the module's. The name is added to taken.
QString snmpDescriptionFor(const QString &mnemonic, AccessList s7List, int s7Row,
                           QStringList &taken);

// Appends one SNMP row per source to the SNMP list `list` (one of read and
// write, both given for the descriptions, which must differ across both
// lists): Enable "Y", the community, Type "Int", the source's Position and
// Start Bit, Num Bits/Bytes from its Data Type, a Description made by
// snmpDescriptionFor, the conversion chosen for a Real (None otherwise), the
// mnemonic; read rows also get the trap address and the trap flags "N".
// The rows go after the list's last row. Throws BrevantError, changing
// nothing, when the list holds values after its end (they would be
// overwritten) or has no room for all of them.
SnmpFromS7Result addSnmpRowsFromS7(GridTable &read, GridTable &write, AccessList list,
                                   const QList<S7Source> &sources,
                                   const SnmpFromS7Options &options, const TextTable &texts);

// One line per renamed description ("S7comm Read row 3 (Temp 1): Description
// temp1"), at most maxLines, then one saying how many more.
QStringList describeSnmpNames(const SnmpFromS7Result &result, AccessList s7List,
                              const TextTable &texts, int maxLines = 1000);
