#pragma once

#include "snmp/USNMP_MIB.h"

#include <QList>
#include <QString>
#include <QStringList>

class TextTable;

// The strict SMIv2 variant of the MIB module, for managers and compilers that
// refuse the standard text (SMIv1 imports mixed in, notifications with
// SYNTAX, names that are no SMI descriptors). Every object and notification
// stays at the identifier the standard module gives it, since the device
// answers there; only the notation changes:
// - module GATEWAY-MIB, imports from SNMPv2-SMI and SNMPv2-CONF only;
// - Integer32 and OCTET STRING syntaxes;
// - notifications as NOTIFICATION-TYPE with OBJECTS { their read object };
// - object groups, a notification group and a compliance statement under
//   identity 1 (1.3.6.1.4.1.E.2.1), a subtree the standard module leaves
//   free;
// - every DESCRIPTION non-empty.
//
// Names. A row's description is its object's name when it is a valid SMI
// descriptor: a lower-case ASCII letter, then ASCII letters and digits, at
// most 64 characters, naming no other definition of the module. Otherwise the
// name is made from it:
// 1. every run of other characters (blank, underscore, hyphen, ...) splits
//    the text into words; the words are joined, the first beginning with a
//    lower-case letter and each following one with an upper-case letter
//    ("Temp_sensor 2" -> "tempSensor2"); a name that would start with a digit
//    gets "x" in front; an empty result takes the row's fallback name
//    (bufferinvalN, bufferoutvalN);
// 2. it is cut to 32 characters, the length SMIv2 recommends;
// 3. a name another definition already has gets "In" and the read object's
//    number ("Out" and the write object's number) appended, cut to stay
//    within 32 characters, and then "v2", "v3", ... until it is unique.
// Rows keep their order, so the same document always gives the same names.
// The rule is reversible: the object's DESCRIPTION holds the row's
// description as the document has it (a double quote, which an SMI text
// cannot hold, written as an apostrophe), and each renamed object is listed
// as a warning.

struct MibNameFix
{
    bool write = false; // the write list, else the read list
    int number = 0;     // the object's number in its list
    QString description;
    QString name;            // the name in the strict module (may equal description)
    bool renamed = false;    // the description was not usable as the name
    bool quoteFixed = false; // the description held a double quote
};

struct MibStrictNames
{
    QStringList read;  // the name of read object n at n - 1
    QStringList write; // the same for the write objects
    QList<MibNameFix> fixes; // renamed objects and fixed descriptions, in module order
};

MibStrictNames mibStrictNames(const MibObjectLists &objects);

// An object name made from free text (a PLC tag's mnemonic): its letters in
// ASCII as an SMI text holds them ("ü" is "u"), then the words joined as in
// step 1 above, uncut; empty when the text holds no letter or digit.
QString mibNameFromText(const QString &text);

// The lines of the strict module, without line ends.
QStringList mibStrictModuleLines(const MibObjectLists &objects);

// One warning a fix, in module order.
QStringList mibStrictWarnings(const MibObjectLists &objects, const TextTable &texts);
