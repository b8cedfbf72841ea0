#include "lang/OwnTexts.h"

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
};

} // namespace

const OwnText *ownTexts()
{
    return kTexts;
}

int ownTextCount()
{
    return int(sizeof(kTexts) / sizeof(kTexts[0]));
}
