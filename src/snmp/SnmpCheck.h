#pragma once

#include "grid/AccessListSchema.h"

#include <QString>

#include <optional>

class GridTable;
class TextTable;

// The checks the SNMP access-list editor runs before it saves.

// True when str holds a character outside "0".."9", "A".."Z", "a".."z"; with
// Check_Type 1 also when its first character is not a lower-case letter.
// An empty str gives false.
bool Check_Error_CommName_Desc(const QString &str, int Check_Type);

// Validates the enabled rows of both lists (each list ends at its first row
// whose Community Name is blank) and the uniqueness of their descriptions
// across both lists. Beside the rules of the editor's messages, a Community
// Name or Description longer than its column's limit (fitsMaxLength) is
// refused right after that column's character rule, with the own text
// check.toolong: the device keeps only that many characters. Returns the first fault, or nothing when all is valid.
// A row fault's message is "Error row " + row + the rule's message; the
// uniqueness fault names the row of the later of two equal descriptions, in
// the Description column, and its message stands alone.
std::optional<AccessFault> Controllo_dati(const GridTable &read, const GridTable &write,
                                             const TextTable &texts);

// Reads the SNMP access-list document at path as the editor does and
// validates it. Returns an empty text when it passes (a missing file is an
// empty access list, which passes), otherwise the first fault's message as
// the editor shows it. Throws BrevantError when the document cannot be read.
QString checkSnmpTrapFile(const QString &path, const TextTable &texts);
