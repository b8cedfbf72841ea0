#pragma once

#include "grid/AccessListSchema.h"

#include <QString>
#include <QStringList>

#include <optional>

// The enumerated values of the access lists, each as one table: the text a
// drop-down offers and the document stores, the code the device image holds
// and, for the S7comm data types, the size of a value. The editors' item
// lists, the image compiler's codes, the dump's code names and the data map's
// sizes all come from these tables.

struct AccessValue
{
    const char *text;
    quint8 code;
    int bits; // S7comm data types: bits of a value; 0 elsewhere
};

struct AccessValueTable
{
    const AccessValue *values;
    int count;
    quint8 fallback; // the code of a text that is not in the table
    // How a text is matched: exactly (letter case included) for the S7comm
    // tables; blanks around it removed and letter case ignored for the SNMP
    // conversions.
    bool loose;
};

// The table of a fixed item set: PlcType, DataType, DataIdentifier, PlcArea
// or Conversion. Other sets have no table (count 0).
const AccessValueTable &accessValueTable(ItemSet items);

// The texts of a table in drop-down order.
QStringList accessValueTexts(ItemSet items);

// The device code of a text; the table's fallback for a text not in it.
quint8 accessValueCode(ItemSet items, const QString &text);

// The text a code stands for (the first text of the table with that code),
// or an empty text for a code outside the table.
QString accessValueName(ItemSet items, quint8 code);

// The bits of one value of an S7comm Data Type ("Bit" 1, "Byte" and "Char" 8,
// "Word" and "Int" 16, "DWord", "DInt" and "Real" 32); nullopt for a text
// that is no type.
std::optional<int> s7DataTypeBits(const QString &dataType);
