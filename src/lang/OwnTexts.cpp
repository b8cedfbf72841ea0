/*
 * Holds the program's own interface texts in English, each under a dotted name whose first part
 * groups it by area (csv, edit, find, mib, pargen, map, device, update, plc, s7addr, tags,
 * update.tftp and others), and gives read-only access to them. The table has internal linkage, so
 * the three functions below are the only way other code reaches it. A caller either walks the
 * whole table with ownTexts and ownTextCount, or asks for one English text by its name with
 * ownTextEnglish. The texts keep their placeholders unfilled. Nothing here writes to the table, so
 * every returned pointer stays valid for the whole run of the program.
 */
#include "lang/OwnTexts.h"

#include <cstring>

namespace {

// "%1", "%2", ... are filled in where the text is shown.
const OwnText kTexts[] = {
    {"csv.export", "Export CSV…"},
    {"csv.export.hint", "Write the list of this page to a CSV file"},
    {"csv.import", "Import CSV…"},
    {"csv.import.hint", "Replace the list of this page with the rows of a CSV file"},
    {"csv.filter", "CSV files (*.csv)"},
    {"csv.error", "%1, line %2: %3"},
    {"csv.error.quote", "a quoted value is not closed"},
    {"csv.error.afterquote", "a character follows the closing quote of a value"},
    {"csv.error.empty", "the file holds no header row"},
    {"csv.error.nocolumn", "the header names no column of the list"},
    {"csv.error.missing", "the column %1 is missing"},
    {"csv.error.missingmany", "the columns %1 are missing"},
    {"csv.error.duplicate", "the column %1 appears twice"},
    {"csv.error.toomany", "the list holds at most %1 rows"},
    {"csv.error.cells", "the row has %1 values; the header has %2"},
    {"csv.error.char", "the file holds the character U+%1, which a list cannot hold"},
    {"csv.note.unknown", "Columns not in the list were ignored: %1"},
    // Closing a window that holds edits not yet saved.
    {"close.question", "The changes in \"%1\" are not saved. Save them before closing?"},
    {"close.save", "Save"},
    {"close.discard", "Discard"},
    {"close.keep", "Keep editing"},
    {"edit.undo", "Undo"},
    {"edit.redo", "Redo"},
    {"edit.cut", "Cut"},
    {"edit.copy", "Copy"},
    {"edit.paste", "Paste"},
    {"edit.filldown", "Fill Down"},
    {"edit.find", "Find…"},
    {"paste.refused", "%1 cells were not pasted. First: row %2, column %3, value \"%4\""},
    {"paste.refused.long", "%1 cells were not pasted. First: row %2, column %3 takes at most %4 "
                           "characters, value \"%5\""},
    {"find.label", "Find:"},
    {"find.hint", "Text to find in the cells of both pages (Enter: next, Shift+Enter: previous)"},
    {"find.next", "Next"},
    {"find.previous", "Previous"},
    {"find.close", "Close the find bar"},
    {"find.none", "Not found"},
    // The MIB step: object identifiers that move when a module is replaced,
    // and the strict SMIv2 variant.
    {"mib.oid.intro", "The new MIB module changes object identifiers that managers may "
                      "already use (%1):"},
    {"mib.oid.summary", "%1 kept, %2 moved, %3 new, %4 gone"},
    {"mib.oid.kept", "kept: %1 at %2"},
    {"mib.oid.moved", "moved: %1 from %2 to %3"},
    {"mib.oid.new", "new: %1 at %2"},
    {"mib.oid.gone", "gone: %1 from %2"},
    {"mib.oid.more", "… and %1 more"},
    {"mib.filter.strict", "Management Information Base, strict SMIv2 (*.mib)"},
    {"mib.strict.read", "read object %1"},
    {"mib.strict.write", "write object %1"},
    {"mib.strict.renamed", "%1: the description \"%2\" is no SMI name of its own (not a "
                           "descriptor, or taken); the strict module names it %3 and keeps the "
                           "description in its DESCRIPTION"},
    {"mib.strict.quote", "%1: the description \"%2\" holds a double quote, written as an "
                         "apostrophe in the strict module"},
    {"mib.strict.intro", "The strict MIB module renames objects:"},
    // The general parameters: rules that keep the device reachable, and the
    // toggles that show the SNMPv3 keys as typed.
    {"pargen.mask", "Error %1!! SubNet Mask %2 is not contiguous: its ones must all come "
                    "before its zeros (for example 255.255.255.0)"},
    {"pargen.network", "Error %1!! IP Address %2 is the network address of its subnet %3; "
                       "use a host address, for example %4"},
    {"pargen.broadcast", "Error %1!! IP Address %2 is the broadcast address of its subnet "
                         "%3; use a host address, for example %4"},
    {"pargen.v3.user", "Error SNMP Agent!! SNMP Version 3 needs a User"},
    {"pargen.v3.authority", "Error SNMP Agent!! The Authority key of SNMP Version 3 needs at "
                            "least %1 characters"},
    {"pargen.v3.privacy", "Error SNMP Agent!! The Privacy key of SNMP Version 3 needs at "
                          "least %1 characters"},
    {"pargen.key.show", "Show"},
    {"pargen.authority.show", "Show the Authority key as typed"},
    {"pargen.privacy.show", "Show the Privacy key as typed"},
    // The data map of the converter's arrays (access-list editors, brevant-cli map).
    {"check.unsaved", "Row %1 has no %2: rows %3–%4 after it would not be saved. Fill or "
                      "delete row %1."},
    {"check.unsaved1", "Row %1 has no %2: row %3 after it would not be saved. Fill or delete "
                       "row %1."},
    {"check.toolong", "!! [%1] %2 holds %3 characters; at most %4 are allowed"},
    {"check.reserved", "!! [%1] %2 \"%5\" is a name of the MIB module itself; choose "
                       "another"},
    {"map.page", "Data Map"},
    {"map.row", "%1 row %2"},
    {"map.array.input", "input array"},
    {"map.array.output", "output array"},
    {"map.byte", "byte %1"},
    {"map.bytes", "bytes %1-%2"},
    {"map.and", " and "},
    {"map.andmore", " and %1 more"},
    {"map.warn.overlap", "%1 overlaps %2 in the %3, %4"},
    {"map.warn.unfed", "%1 reads bits that no row fills in the %3, %4"},
    {"map.warn.pastend", "%1 runs past the end of the %3 (%2 bytes for this list)"},
    {"map.warn.partof", "%1 takes only part of %2 in the %3, %4 (size mismatch)"},
    {"map.warn.spans", "%1 spans %2 in the %3, %4 (size mismatch)"},
    {"map.warn.checkonly", "%1 is enabled for the check but not sent to the device: Enable "
                           "holds \"%2\""},
    {"map.warn.noenable", "%1 is enabled for the check but not sent to the device: the row "
                          "has no Enable attribute"},
    {"map.warn.afterend", "%1 has no %2: the editor checks and saves the list only up to "
                          "there, but the device gets the enabled rows up to row %4 unchecked"},
    {"map.warn.unsaved", "%1 has no %2: rows %3 to %4 after it would not be saved"},
    {"map.warn.unsaved1", "%1 has no %2: row %3 after it would not be saved"},
    {"map.warn.stray", "%1 holds an element <%2> at line %3 that is not a row: the editor "
                       "and the compiler refuse the file until it is removed"},
    {"map.input", "Input array: S7comm Read rows fill it, SNMP Read rows read it"},
    {"map.output", "Output array: SNMP Write rows fill it, S7comm Write rows send it"},
    {"map.summary", "%1 bytes written, %2 read, %3 free"},
    {"map.state.free", "free"},
    {"map.state.written", "written, not read"},
    {"map.state.both", "written and read"},
    {"map.state.unfed", "read, not written"},
    {"map.state.conflict", "overlap or size mismatch"},
    {"map.tip", "%1, byte %2"},
    {"map.warnings", "Warnings (Enter or double-click: go to the row):"},
    {"map.nowarnings", "No warnings"},
    {"map.computing", "Computing the map…"},
    {"map.unreadable", "%1 cannot be read, its lists are left out: %2"},
    // The device check over SNMP (brevant-cli device-check, the update window).
    {"device.error.nopargen", "%1: missing; the device check takes the SNMP agent's settings "
                              "from it"},
    {"device.error.address", "\"%1\" is not a dotted IPv4 address of the SNMP agent"},
    {"device.error.noversion", "ParGen.xml enables no SNMP version: there is nothing to ask the "
                               "agent"},
    {"device.note.nocommunity", "SNMP v1 or v2c is enabled, but no enabled row of SNMP_Trap.xml "
                                "names a community to ask with."},
    {"device.credential.read", "community of read row %1"},
    {"device.credential.write", "community of write row %1"},
    {"device.credential.v3", "v3, user of ParGen.xml, %1"},
    {"device.credential.user", "user and keys of ParGen.xml"},
    {"device.status.ok", "as configured"},
    {"device.status.different", "different"},
    {"device.status.missing", "missing"},
    {"device.status.no-answer", "no answer"},
    {"device.status.refused", "refused"},
    {"device.status.failed", "failed"},
    {"device.summary", "%1 of %2 answers as configured"},
    {"device.all", "all %1 objects"},
    {"device.check", "Check device"},
    {"device.check.hint", "Ask the converter's SNMP agent whether it answers as the "
                          "configuration says (read only)"},
    // The update window.
    {"update.error.file", "%1 cannot be read (%2), but the update option \"%3\" sends it: "
                          "nothing was sent to the device."},
    {"update.result.ok", "The updater reports the update as complete."},
    {"update.result.failed", "The update failed: the updater ended with exit code %1."},
    {"update.result.reason", "The update failed: %1"},
    {"update.result.running", "The updater has not ended within 150 s; it was left running."},
    {"device.title", "Device Check"},
    {"device.agent", "SNMP agent %1"},
    {"device.results", "Objects asked and their answers"},
    {"device.col.credential", "Asked with"},
    {"device.col.object", "Object"},
    {"device.col.oid", "OID"},
    {"device.col.status", "Status"},
    {"device.col.value", "Answer"},
    {"device.col.cause", "Cause"},
    {"device.close", "Close"},
    {"device.warning.different", "%1 answers \"%2\", but %3 is \"%4\" in the configuration"},
    {"device.cause.timeout", "No answer within %1 ms: check the address and port (%2) and that "
                             "no firewall drops UDP to them."},
    {"device.cause.timeout.community", "No answer within %1 ms: check the address and port (%2), "
                                       "that no firewall drops UDP to them, and the %3 (an agent "
                                       "does not answer a community it does not know)."},
    {"device.cause.timeout.privacy", "No answer within %1 ms: check the address and port (%2), "
                                     "that no firewall drops UDP to them, and the privacy key and "
                                     "protocol (%3) of ParGen.xml (an agent does not answer what "
                                     "it cannot decrypt)."},
    {"device.cause.user", "The agent does not know the SNMPv3 user: check the user of "
                          "ParGen.xml."},
    {"device.cause.auth", "Wrong digest: check the authentication key and protocol (%1) of "
                          "ParGen.xml."},
    {"device.cause.privacy", "The answer cannot be decrypted: check the privacy key and protocol "
                             "(%1) of ParGen.xml."},
    {"device.cause.level", "The agent does not take the security level %1 for this user: check "
                           "the security level of ParGen.xml."},
    {"device.cause.time", "The agent refused the request as outside its time window: check "
                          "again."},
    {"device.cause.shortauth", "The authentication key of ParGen.xml has fewer than 8 "
                               "characters; SNMPv3 needs at least 8."},
    {"device.cause.shortpriv", "The privacy key of ParGen.xml has fewer than 8 characters; "
                               "SNMPv3 needs at least 8."},
    {"device.cause.library", "The request could not be made: %1"},
    {"device.cause.missing", "The converter does not offer this object: configuration not "
                             "loaded?"},
    {"device.cause.refused", "The agent refuses this object to the %1: check the access the "
                             "converter grants to it."},
    {"device.cause.refused.v3", "The agent refuses this object to the SNMPv3 user at the "
                                "security level %1: check the security level of ParGen.xml and "
                                "the access the converter grants to the user."},
    {"device.cause.error", "The agent answers with the error %1."},
    {"device.cause.toobig", "The answer to this object alone does not fit into one message of "
                            "the agent."},
    {"device.cause.type", "The MIB describes %1; the agent answers %2."},
    {"device.cause.different", "%1 is \"%2\" in the configuration; the agent answers \"%3\"."},
    // Assigning places in the data arrays (editors and brevant-cli layout).
    {"layout.button", "Assign Positions"},
    {"layout.hint", "Give every enabled row without a Position (or the selected rows) the first "
                    "free place in its data array, packed by size"},
    {"layout.done", "Positions assigned: %1 rows changed."},
    {"layout.none", "Every enabled row has a Position: nothing was changed. Select rows to place "
                    "them again."},
    {"layout.placed", "%1: Position %2, Start Bit %3"},
    {"layout.moved", "%1: Position %2, Start Bit %3 (was %4, %5)"},
    {"layout.nosize", "%1 was not placed: its type gives no size"},
    {"layout.noroom", "%1 was not placed: no free place of its size is left in the %2"},
    {"layout.more", "… and %1 more"},
    // SNMP rows made from S7comm rows.
    {"snmpfroms7.button", "Add from S7 Rows…"},
    {"snmpfroms7.hint", "Add an SNMP row for each S7comm row that no SNMP row serves yet, at the "
                        "same place"},
    {"snmpfroms7.title", "Add SNMP Rows from S7comm Rows"},
    {"snmpfroms7.intro", "%1 rows that no %2 row serves yet (%3 served already). Each ticked row "
                         "gets an SNMP row at the same Position and Start Bit:"},
    {"snmpfroms7.item", "%1: %2 at Position %3, Start Bit %4 → Int of %5 bits"},
    {"snmpfroms7.unplaced", "Rows without a Position are not listed (%1): assign positions in "
                            "the S7comm editor first."},
    {"snmpfroms7.beyond", "Rows past byte %1 are not listed (%2): SNMP rows reach only that far."},
    {"snmpfroms7.community", "Community Name:"},
    {"snmpfroms7.address", "Trap IP Address:"},
    {"snmpfroms7.conversion", "Conversion of Real values:"},
    {"snmpfroms7.none", "Every enabled %1 row with a Position is served by an %2 row already: "
                        "nothing to add."},
    {"snmpfroms7.nochoice", "Tick at least one row."},
    {"snmpfroms7.added", "%1 SNMP rows added."},
    {"snmpfroms7.renamed", "%1: Description %2"},
    {"snmpfroms7.error.community", "The Community Name must hold 1 to %1 letters and digits "
                                   "(a to z, A to Z, 0 to 9)."},
    {"snmpfroms7.error.address", "The Trap IP Address must be a valid TCP IP Address (Ex. "
                                 "192.168.1.125)."},
    {"snmpfroms7.error.conversion", "Choose the conversion of Real values."},
    {"snmpfroms7.error.afterend", "%1 has no %2, but rows after it hold values: fill in or "
                                  "clear them before adding rows."},
    {"snmpfroms7.error.room", "%1 rows were chosen, but the list has room for %2 more."},
    {"plc.action", "Check with PLC"},
    {"plc.action.hint", "Reads every enabled row of both lists from its PLC, as the lists are "
                        "now (unsaved edits included). Brevant never writes to the PLC."},
    {"plc.page", "PLC Check"},
    {"plc.note", "Reads the enabled rows of both lists, as they are now, from their PLCs. "
                 "Brevant never writes to a PLC."},
    {"plc.timeout", "Time limit per connection (ms):"},
    {"plc.cancel", "Cancel check"},
    {"plc.progress", "Progress of the PLC check"},
    {"plc.results", "Rows"},
    {"plc.connections", "Connections"},
    {"plc.col.list", "List"},
    {"plc.col.row", "Row"},
    {"plc.col.address", "Address"},
    {"plc.col.value", "Value"},
    {"plc.col.raw", "Bytes"},
    {"plc.col.status", "Status"},
    {"plc.col.cause", "Cause"},
    {"plc.running", "Reading %1 rows over %2 connections…"},
    {"plc.cancelling", "Cancelling: requests under way end within their time limit."},
    {"plc.none", "No enabled row to check."},
    {"plc.summary", "%1 of %2 rows read."},
    {"plc.status.read", "read"},
    {"plc.status.failed", "not read"},
    {"plc.status.notsent", "not sent"},
    {"plc.status.cancelled", "cancelled"},
    {"plc.connection.ok", "%1: %2, PDU %3 bytes; %4 of %5 rows read in %6 requests, %7 ms."},
    {"plc.connection.failed", "%1: no connection. %2"},
    {"plc.connection.timedout", "The time limit of %1 ms ran out on this connection."},
    {"plc.warn.type", "The rows say PLC Type %1, but the PLC reports %2 (%3): check PLC Type."},
    {"plc.row.address", "Not sent: %1 \"%2\" is no dotted IPv4 address."},
    {"plc.row.number", "Not sent: %1 \"%2\" is not a number from %3 to %4."},
    {"plc.row.item", "Not sent: %1 \"%2\" is not one of the values of its list."},
    {"plc.cause.noanswer", "No answer from %1 port %2 within %3 ms: check PLC Address and PLC "
                           "Port, and that the PLC is on this network (cable, subnet, firewall)."},
    {"plc.cause.refused", "%1 refuses connections on port %2: check PLC Address and PLC Port (S7 "
                          "communication uses port 102)."},
    {"plc.cause.unreachable", "%1 cannot be reached: check PLC Address and the network (cable, "
                              "subnet, gateway)."},
    {"plc.cause.rackslot", "The PLC ended the connection at the ISO step: check Rack (%1) and "
                           "Slot (%2) (S7-300: 0 and 2; S7-1200 and S7-1500: 0 and 0 or 1; "
                           "S7-400: as in the hardware configuration), and that the PLC has a "
                           "free connection (too many connections?)."},
    {"plc.cause.tsap", "The PLC ended the connection at the ISO step with the TSAPs %1 (local) "
                       "and %2 (remote): check the server connection set up in the PLC (S7-200: "
                       "CP 243-1; LOGO!: its Ethernet connections) and that it has a free "
                       "connection."},
    {"plc.cause.session", "The PLC took the connection but refuses an S7 communication session: "
                          "check that it accepts S7 communication from remote partners."},
    {"plc.cause.nodb", "DB %1 does not exist in the PLC: check DB Number."},
    {"plc.cause.noarea", "The PLC has no area for %1: check PLC Area."},
    {"plc.cause.range.db", "DB %1 is shorter than byte %2 + %3 bytes: check PLC Add and the "
                           "length of DB %1."},
    {"plc.cause.range", "%1 lies outside what the PLC holds: check PLC Add and PLC Area."},
    {"plc.cause.denied", "The PLC refuses access to DB %1: on S7-1200/1500 enable \"Permit "
                         "access with PUT/GET communication from remote partner\" and switch off "
                         "\"Optimized block access\" for DB %1."},
    {"plc.cause.denied.area", "The PLC refuses access to %1: on S7-1200/1500 enable \"Permit "
                              "access with PUT/GET communication from remote partner\" and give "
                              "full access."},
    {"plc.cause.type", "The PLC does not give %1 as %2: check Data Type."},
    {"plc.cause.timeout", "The time limit of %1 ms ran out on this connection before the row was "
                          "read: check the network, or allow more time."},
    {"plc.cause.lost", "The connection to the PLC ended while reading (%1): check the network "
                       "and the PLC."},
    {"plc.cause.library", "The S7 library reports: %1"},
    {"plc.cause.cancelled", "Cancelled before the row was read."},
    {"s7addr.column", "S7 Address"},
    {"s7addr.hint", "The variable in S7 notation (DB10.DBW8, DB10.DBX10.3, M4.1, %IW2); type or "
                    "paste one to fill Data Type, Data Identifier, DB Number, PLC Area, PLC Add "
                    "and PLC Bit"},
    {"s7addr.refused", "\"%1\" is not an S7 address the converter can read (for example "
                       "DB10.DBW8, DB10.DBX10.3, M4.1, MW6, IW2, PIW256)."},
    {"s7addr.refused.range", "\"%1\" is out of range: byte and data block numbers go from 0 to "
                             "65535, bit numbers from 0 to 7."},
    {"s7addr.refused.timer", "\"%1\" is a timer or counter; the converter reads no timers or "
                             "counters."},
    {"tags.button", "Import Tags…"},
    {"tags.button.hint", "Add rows to this page from a PLC tag table (STEP 7 symbol table, TIA "
                         "Portal PLC tag table)"},
    {"tags.filter", "Tag tables (*.sdf *.asc *.seq *.xlsx *.csv *.txt)"},
    {"tags.title", "Import PLC Tags"},
    {"tags.file", "%1 (%2)"},
    {"tags.summary", "%1 of %2 tags can become rows of the page %3; %4 are skipped (see why in "
                     "the last column)."},
    {"tags.connection", "PLC connection of the new rows"},
    {"tags.col.import", "Import"},
    {"tags.col.line", "Line"},
    {"tags.col.name", "Name"},
    {"tags.col.address", "Address"},
    {"tags.col.type", "Type"},
    {"tags.col.row", "Row"},
    {"tags.col.comment", "Comment"},
    {"tags.col.reason", "Skipped because"},
    {"tags.all", "Select All"},
    {"tags.none", "Select None"},
    {"tags.add", "Add Rows"},
    {"tags.add.hint", "Add the ticked tags as rows after the last row of the page (one undo step)"},
    {"tags.list", "Tags of the table"},
    {"tags.skip.string", "%1: strings have no data type in the converter"},
    {"tags.skip.time", "%1: times and dates have no data type in the converter"},
    {"tags.skip.array", "%1: arrays are not imported; give each element a tag of its own"},
    {"tags.skip.struct", "%1: structures are not imported; import their members"},
    {"tags.skip.long", "%1: 64-bit values have no data type in the converter"},
    {"tags.skip.timer", "%1: the converter reads no timers or counters"},
    {"tags.skip.block", "%1 is a block, not a variable"},
    {"tags.skip.type", "%1 has no data type in the converter"},
    {"tags.skip.offset", "no offset: the block has optimized access (switch it off to read its "
                         "members)"},
    {"tags.skip.badoffset", "\"%1\" is no offset of the form byte.bit"},
    {"tags.skip.noaddress", "no address"},
    {"tags.skip.size", "the type %1 does not fit the size of %2"},
    {"tags.error", "%1: %2"},
    {"tags.error.size", "the file is larger than %1 bytes; a tag table is far smaller"},
    {"tags.error.binary", "the file holds characters no tag table holds"},
    {"tags.error.asc", "not a line of a .asc symbol table (those start with \"126,\")"},
    {"tags.error.seq", "not a line of a .seq symbol table (address, symbol and comment "
                       "separated by tabs)"},
    {"tags.error.header", "no header row with the columns Name and Logical Address (a PLC tag "
                          "table) or Name and Offset (a data block's members)"},
    {"tags.error.empty", "the file holds no rows"},
    {"tags.error.db", "the data block's number is not known: name the file after it (DB10.csv) "
                      "or give it (--db)"},
    {"tags.error.xlsx", "it cannot be read as a workbook: %1"},
    {"tags.error.many", "the file holds more than %1 tags"},
    {"tags.error.full", "%1 rows do not fit: the list has room for %2 more"},
    {"tags.error.noplc", "the new rows need a PLC address: give one, or fill the page's first row"},
    {"tags.done", "%1 rows added from row %2; %3 tags skipped."},
    {"tags.skipped", "line %1, %2: %3"},
    {"tags.error.nothing", "no tag of the table can become a row"},
    {"tags.error.type", "--type \"%1\" is not one of %2"},
    {"tags.error.list", "tags go into s7-read or s7-write, not %1"},
    {"tags.note.check", "note: the list does not pass the editor's checks yet: %1"},
    // Texts that once stayed English whatever the language: the main window's
    // title and subtitle, the About box, the message boxes, the MIB file type
    // and the updater window (Ethernet_Update).
    {"app.title", "Vantrel - Configurator RI40913 - S7comm / SNMP Agent "},
    {"app.subtitle", "S7comm / SNMP Agent - Converter"},
    {"about.title", "About..."},
    {"about.software", "Software Brevant "},
    {"about.code", "Software Code : "},
    {"about.version", "Version :"},
    {"about.document", "Document Code :"},
    {"about.picture", "RI40913 converter"},
    {"box.error", "Error"},
    {"box.warning", "Warning"},
    {"box.confirm", "Confirm"},
    {"box.yes", "&Yes"},
    {"box.no", "&No"},
    {"box.ok", "OK"},
    {"mib.filter", "Management Information Base (*.mib)"},
    {"updater.title", "Vantrel - RI40913 Ethernet Update"},
    {"updater.device", "Device %1"},
    {"updater.log", "Log"},
    {"updater.running", "Updating…"},
    {"updater.failed", "Failed"},
    {"updater.result.failed", "Update failed: %1"},
    {"updater.stopping", "Stopping the update…"},
    {"updater.close", "Close"},
    // The update engine: the lines of the transfer log and the reasons an
    // update fails (Ethernet_Update shows them in its language, brevant-cli
    // update prints the English ones). What goes to the device in a TFTP
    // packet stays English.
    {"update.log.sending", "Operation %1 of %2: sending %3 (%4 bytes) to %5 as %6"},
    {"update.log.sent", "Operation %1: sent in blocks of %2 bytes"},
    {"update.log.reading", "Operation %1: reading %2 back from %3"},
    {"update.log.short", "Operation %1: the device returned %2 of %3 bytes; reading again in "
                         "%4 ms"},
    {"update.log.match", "Operation %1: the data read back match"},
    {"update.log.note", "Operation %1: %2"},
    {"update.log.complete", "The update is complete."},
    {"update.reason.unreadable", "%1: cannot be read: %2"},
    {"update.reason.send", "Sending %1 to %2 failed: %3"},
    {"update.reason.readback", "Reading %1 back from %2 failed: %3"},
    {"update.reason.differ", "The data read back from %1 differ from %2: %3 bytes read, %4 sent, "
                             "first difference at byte %5"},
    {"update.plan.root", "%1: the root element is not %2"},
    {"update.plan.address", "%1: \"%2\" is not an IPv4 device address"},
    {"update.plan.nofile", "%1: operation %2 names no file"},
    {"update.plan.nostart", "%1: operation %2 names no start address"},
    {"update.plan.port", "%1: operation %2 names no port from 1 to 65535"},
    {"update.plan.empty", "%1: lists no operation"},
    {"update.tftp.code.0", "not defined"},
    {"update.tftp.code.1", "file not found"},
    {"update.tftp.code.2", "access violation"},
    {"update.tftp.code.3", "disk full or allocation exceeded"},
    {"update.tftp.code.4", "illegal TFTP operation"},
    {"update.tftp.code.5", "unknown transfer ID"},
    {"update.tftp.code.6", "file already exists"},
    {"update.tftp.code.7", "no such user"},
    {"update.tftp.code.8", "option negotiation refused"},
    {"update.tftp.error", "the device reports TFTP error %1"},
    {"update.tftp.error.named", "the device reports TFTP error %1 (%2)"},
    {"update.tftp.error.text", "the device reports TFTP error %1: \"%2\""},
    {"update.tftp.error.named.text", "the device reports TFTP error %1 (%2): \"%3\""},
    {"update.tftp.error.nocode", "the device sent an ERROR packet without an error code"},
    {"update.tftp.oack.unended", "its option answer does not end its last text"},
    {"update.tftp.oack.novalue", "its option answer holds a name without a value"},
    {"update.tftp.oack.unoffered", "its option answer names \"%1\", which was not offered"},
    {"update.tftp.oack.twice", "its option answer names blksize twice"},
    {"update.tftp.oack.blksize", "it answered blksize \"%1\" to the %2 offered"},
    {"update.tftp.retry", "The device's answer to the block-size option is unusable: %1. Asking "
                          "again without options, in 512-byte blocks"},
    {"update.tftp.declined", "The device declined the block-size option: 512-byte blocks"},
    {"update.tftp.plain", "The device takes no options: 512-byte blocks"},
    {"update.tftp.stray", "Ignored a %1 packet from %2, which is not the transfer's peer"},
    {"update.tftp.stray.answered", "Ignored a %1 packet from %2, which is not the transfer's "
                                   "peer (answered with TFTP error 5)"},
    {"update.tftp.fault", "the device broke the TFTP protocol: %1"},
    {"update.tftp.fault.oack.write", "an option answer (OACK) to a request without options"},
    {"update.tftp.fault.write", "a %1 packet of %2 bytes during a write"},
    {"update.tftp.fault.ack", "it acknowledged block %1, which was never sent (the last block "
                              "sent is %2)"},
    {"update.tftp.fault.oack.read", "an option answer (OACK) where a DATA block was due"},
    {"update.tftp.fault.read", "a %1 packet of %2 bytes during a read"},
    {"update.tftp.fault.size", "block %1 holds %2 bytes, more than the block size of %3"},
    {"update.tftp.fault.block", "it sent block %1 where block %2 was due"},
    {"update.tftp.silent", "the device does not answer"},
    {"update.tftp.unanswered", "The request was sent %1 times, every %2 ms, without an answer "
                               "from %3:%4"},
    {"update.tftp.stopped.write", "the device stopped answering: block %1 was sent %2 times, "
                                  "every %3 ms, without an acknowledgement"},
    {"update.tftp.stopped.read", "the device stopped answering: the acknowledgement of block %1 "
                                 "was sent %2 times, every %3 ms, without the next block"},
    {"update.tftp.user", "stopped by the user"},
    {"update.tftp.limit", "the transfer did not end within its limit of %1 s (%2)"},
    {"update.tftp.moved.sent", "%1 of %2 bytes sent"},
    {"update.tftp.moved.received", "%1 bytes received"},
    {"update.tftp.nosocket", "no UDP socket can be opened: %1"},
    {"update.tftp.unreachable", "the device cannot be reached: %1"},
    {"update.tftp.socket", "the transfer's socket failed: %1"},
    {"update.tftp.toolong", "the device sent more than %1 bytes"},
    {"update.tftp.name", "the remote name \"%1\" cannot be sent in a TFTP request"},
    // The language's code for Qt's own words (file dialogs, context menus):
    // Qt's translation qtbase_<code>.qm is loaded with the language; "en"
    // keeps Qt's English.
    {"lang.qt", "en"},
};

} // namespace

// Gives the start of the table, so a caller can go over every name and English text in the order
// they are written here, grouped by area and not sorted by name. The table is never changed, so
// the same pointer comes back on every call.
const OwnText *ownTexts()
{
    // The array decays to a pointer to its first entry and carries no end marker. A caller must
    // take the number of entries from ownTextCount and stop there; reading past that count leaves
    // the table.
    return kTexts;
}

// Gives the number of entries in the table, the bound that goes with the pointer from ownTexts. It
// follows the table by itself: an entry added above or removed from it changes the result with no
// other edit.
int ownTextCount()
{
    // The count is worked out at compile time from the sizes: the array's total size divided by
    // one entry's size. For example, three entries of 16 bytes each make 48 / 16 = 3. The cast to
    // int turns the unsigned size_t quotient into the int this function returns.
    return int(sizeof(kTexts) / sizeof(kTexts[0]));
}

// Looks up the English text of one name and returns it with its placeholders unfilled. It returns
// nullptr when no entry has that exact name, so the caller decides what to show then. For example,
// "device.status.missing" gives "missing", and "update.tftp.code.3" gives "disk full or allocation
// exceeded". The returned pointer stays valid for the whole program and must not be freed.
const char *ownTextEnglish(const char *name)
{
    // The scan runs in the table's written order and stops at the first matching entry. If a name
    // were written twice, only its earlier entry could ever be returned. The entries are grouped
    // by area and not sorted by name, so a lookup that relies on sorted order would miss names.
    // Each call compares against every entry up to the match, or against all of them for an
    // unknown name.
    for (const OwnText &text : kTexts) {
        // strcmp returns 0 only when both strings are equal in full, so a name that merely starts
        // with another name never matches it. For example, "map.byte" finds "byte %1" and
        // "map.bytes" finds "bytes %1-%2", although one name is the start of the other. The
        // comparison also tells upper from lower case: "Map.byte" matches nothing.
        if (std::strcmp(text.name, name) == 0)
            return text.english;
    }
    // Reached only when the scan finds no equal name. For example, the table holds the TFTP codes
    // update.tftp.code.0 to update.tftp.code.8, so a name built for code 9 ends here with nullptr.
    // The caller can then fall back to a more general text, such as "update.tftp.error" with only
    // the number.
    return nullptr;
}
