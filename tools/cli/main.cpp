// brevant-cli: the configurator's documents, images and texts from the
// command line. A thin main() over the domain library: QCommandLineParser
// reads the options, the command table below gives each command's usage and
// help, and each command lives in its own cmd_<name>.cpp.

#include "CliCommands.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "project/ProjectStore.h"
#include "shell/Shell.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <map>
#include <vector>

namespace {

// What an argument names, and so what main() checks before the command runs.
enum class Names {
    Text,          // a word (a list name): the command checks it
    File,          // a file to read or write: the name must not be empty
    Folder,        // an existing folder
    Configuration, // a folder holding at least one of the three documents
    // A configuration folder, or a new configuration's (bin/ and no
    // document yet), whose images are the defaults'.
    ConfigurationOrNew,
};

// One positional argument of a command. Given arguments are matched to these by position, and
// main() accepts any count from the number of non-optional ones up to all of them, so only the
// trailing arguments can be left out. An optional argument therefore belongs at the end of a
// command's list.
struct Argument
{
    const char *name;
    const char *description;
    // Shown in brackets by usageOf and commandHelp, and not counted among the arguments main()
    // requires; of the table's arguments only LANGFILE of texts sets it.
    bool optional = false;
    // The default File kind means an argument such as OUT_FILE or IN_CSV is checked only for being
    // non-empty, because it may name a file that does not exist yet.
    Names names = Names::File;
};

// A switch of one command ("--report"): an option of the parser, listed in
// the command's help; run() learns from CliCall::isSet whether it was given.
// A switch with a value name takes a value ("--port P"), which run() reads
// from CliCall::values, once per time it was given.
struct Flag
{
    const char *name;
    const char *description;
    // When left null, the switch takes no value in main()'s parser and in commandHelp alike.
    const char *valueName = nullptr;
};

// One entry of the command table. main() calls run only after the argument count, each argument's
// kind and the switches given have passed, and returns run's result as the exit code.
struct Command
{
    const char *name;
    const char *summary;     // one line in the program's help
    const char *description; // the command's own help
    // In the order the user gives them; the positional arguments are matched to these by index.
    std::vector<Argument> arguments;
    // Any exception thrown here is caught in main() and turned into one stderr line and exit code
    // 1.
    int (*run)(const CliCall &);
    // Flags whose third string is set take a value, such as --port P.
    std::vector<Flag> flags = {};
};

// The table is a function-local static built once on the first call. The pointers findCommand
// hands out stay valid for the whole run, and its order is the order of the commands in the
// program's help.
const std::vector<Command> &commands()
{
    // The three PROJECT_DIR arguments share name and help text and differ only in their Names
    // kind, so argumentFault checks them differently.
    static const Argument projectDir{
        "PROJECT_DIR", "The configuration folder (ParGen.xml, S7_Protocol.xml, SNMP_Trap.xml).",
        false, Names::Configuration};
    // Compile also takes a new configuration, which holds only bin/ until a
    // step is saved: the Update Device step compiles the defaults there too.
    static const Argument compileDir{
        "PROJECT_DIR", "The configuration folder (ParGen.xml, S7_Protocol.xml, SNMP_Trap.xml).",
        false, Names::ConfigurationOrNew};
    // Import may fill a new configuration's first list.
    static const Argument importDir{
        "PROJECT_DIR", "The configuration folder (ParGen.xml, S7_Protocol.xml, SNMP_Trap.xml).",
        false, Names::Folder};
    // Names::Text, so main() passes any word through and the command itself refuses a name that is
    // not one of the four lists.
    static const Argument list{"LIST",
                               "The access list: s7-read, s7-write, snmp-read or snmp-write.",
                               false, Names::Text};
    // Each entry reads: name, summary, description, arguments, run function, and then the optional
    // flags.
    static const std::vector<Command> table = {
        {"texts", "print the text table as a language file",
         "Prints the text table as a language file (UTF-8): the built-in English texts, or\n"
         "those overridden by LANGFILE; the indexed STR lines, then Brevant's own named\n"
         "TXT lines.",
         {{"LANGFILE", "A language file whose entries replace the English texts.", true}},
         cmdTexts},
        {"compile", "write PROJECT_DIR/bin/bank1.bin and bank2.bin",
         "Compiles the configuration into PROJECT_DIR/bin/bank1.bin and bank2.bin, exactly\n"
         "as the Update Device step does. On an error neither file changes.",
         {compileDir},
         cmdCompile},
        {"check", "run the editors' checks on the three documents",
         "Runs the editors' checks on ParGen.xml, S7_Protocol.xml and SNMP_Trap.xml and\n"
         "prints the first fault of each. Exits with 1 when a document has a fault.",
         {projectDir},
         cmdCheck},
        {"mib", "write the SNMP MIB module",
         "Writes the SNMP MIB module of the configuration to OUT_FILE.",
         {projectDir, {"OUT_FILE", "The MIB file to write; an earlier file is replaced."}},
         cmdMib,
         {{"report", "When OUT_FILE holds a module, list on stderr which objects keep their "
                     "OID, which move and which are new or gone."},
          {"strict", "Write the strict SMIv2 variant (GATEWAY-MIB): the same OIDs, pure SMIv2 "
                     "notation; objects renamed to valid SMI names are listed on stderr."}}},
        {"map", "show which rows fill and read the converter's data arrays",
         "Shows how the enabled rows of S7_Protocol.xml and SNMP_Trap.xml use the\n"
         "converter's input and output arrays: one line per warning (overlapping values,\n"
         "values read where nothing is written, values past the end of an array, sizes\n"
         "that do not match), then the bytes written, read and free of each array.\n"
         "Exits with 0, also when there are warnings.",
         {projectDir},
         cmdMap,
         {{"json", "Print the warnings and the summary as JSON."},
          {"strict", "Exit with 2 when there are warnings."}}},
        {"dump", "decode bank1.bin or bank2.bin to JSON",
         "Shows what bank1.bin or bank2.bin holds, as JSON. Exits with 1 when the\n"
         "checksum of a bank1.bin is wrong. The SNMPv3 keys and the community names\n"
         "show as ******** (empty ones stay empty) unless --show-secrets is given.",
         {{"FILE", "A bank1.bin (2048 bytes) or bank2.bin (53248 bytes)."}},
         cmdDump,
         {{"show-secrets", "Print the SNMPv3 keys and the community names as the image "
                           "holds them."}}},
        {"export", "write one access list as CSV",
         "Writes one access list of the configuration as CSV (UTF-8 with BOM, comma\n"
         "separated, a header row of the document's attribute names), the file the\n"
         "editors' Export CSV writes.",
         {projectDir, list,
          {"OUT_CSV", "The CSV file to write; an earlier file is replaced. \"-\" writes to "
                      "standard output."}},
         cmdExport},
        {"import", "replace one access list with a CSV file",
         "Replaces one access list of the configuration with the rows of a CSV file (comma\n"
         "or semicolon separated, columns matched by header name), runs the editor's\n"
         "checks and writes the document only when they pass; otherwise exits with 1\n"
         "and the first check message.",
         {importDir, list, {"IN_CSV", "The CSV file to read."}},
         cmdImport},
        {"layout", "give rows without a Position the next free place in their array",
         "Gives every enabled row without a Position, in the four access lists, the first\n"
         "free place in its data array, packed by size (bits of one byte together, values\n"
         "of two bytes and more on even bytes), never over a place another row uses.\n"
         "Prints one line per row placed or not placed, then how many rows changed, and\n"
         "replaces S7_Protocol.xml and SNMP_Trap.xml when a row of theirs changed.",
         {projectDir},
         cmdLayout,
         {{"dry-run", "Print what would change and write nothing."}}},
        {"import-tags", "add rows to an S7comm list from a PLC tag table",
         "Adds one row per tag of a PLC tag table to the S7comm list LIST (s7-read or\n"
         "s7-write), after its last row: STEP 7 symbol tables (.sdf, .asc, .seq), TIA\n"
         "Portal's PLC tag table (.xlsx, or saved as .csv) and a data block's members\n"
         "with their offsets (.csv with the columns Name, Data Type, Offset). Each row\n"
         "takes the tag's name as Mnemonic, its address and data type, and the PLC\n"
         "connection of the switches or, for what they leave out, of the list's first row\n"
         "(port 102, rack 0 and slot 0 when neither gives one). Tags without a data type\n"
         "of the converter (strings, times, structures, arrays, members without offset)\n"
         "are printed with the reason and left out. The document is written also when\n"
         "the editor's checks do not pass yet (the new rows have no Position); the first\n"
         "fault is then noted on stderr. Exits with 1, writing nothing, when the file\n"
         "cannot be read, no tag can become a row or the rows do not fit.",
         {importDir, list, {"FILE", "The tag table to read."}},
         cmdImportTags,
         {{"plc", "The PLC's address for the new rows.", "ADDR"},
          {"port", "The PLC's TCP port for the new rows.", "P"},
          {"type", "The PLC type for the new rows: Logo0BA8, S7200, S7300, S7400, S71200 or "
                   "S71500.", "T"},
          {"rack", "The rack of the PLC's CPU, 0 to 3.", "R"},
          {"slot", "The slot of the PLC's CPU, 0 to 31.", "S"},
          {"db", "The number of the data block whose members a member list holds (else "
                 "taken from \"DB<n>\" in the file name).", "N"}}},
        {"update", "send the configuration and firmware to devices over TFTP",
         "Compiles the configuration into PROJECT_DIR/bin/bank1.bin and bank2.bin as the\n"
         "Update Device step does, then sends the firmware and/or the two images to each\n"
         "device over TFTP, as Ethernet_Update does, reading them back to compare unless\n"
         "--no-read-back. Devices are updated N at a time; one that fails never stops the\n"
         "others. On a terminal a line per device shows its progress; otherwise each\n"
         "device's log lines are printed, led by the device. A summary table ends the run.\n"
         "Exits with 0 when every device was updated (and, with --check, answers as\n"
         "configured), 2 when any was not updated, 3 when all were but a check found\n"
         "objects missing or different, and 1 when nothing was sent (a wrong call, a\n"
         "configuration that does not compile, a firmware file that cannot be read).\n"
         "BREVANT_TFTP_TIMING=\"RETRANSMIT_MS,RETRIES,LIMIT_MS\" replaces the transfers'\n"
         "time-outs (1000,5,60000).",
         {projectDir},
         cmdUpdate,
         {{"device", "A device to update: a dotted IPv4 address (ADDR), or ADDR:PORT for a "
                     "TFTP port of its own. Give it once per device.", "ADDR"},
          {"port", "The TFTP port of the devices without one of their own (default 2008).",
           "P"},
          {"firmware", "The firmware file to send instead of MASTER/Der40913.sim beside this "
                       "program.", "FILE"},
          {"what", "What to send: firmware, configuration or both (the default).", "WHAT"},
          {"no-read-back", "Do not read the sent data back to compare them."},
          {"parallel", "How many devices are updated at once, 1 to 64 (default 4).", "N"},
          {"check", "After a device was updated, run device-check against it: its SNMP agent "
                    "at the device's address (port --snmp-port) must answer as configured."},
          {"snmp-port", "The UDP port of the devices' SNMP agents for --check (default 161).",
           "P"},
          {"timeout", "The time limit of each SNMP request of --check in milliseconds, 100 to "
                      "60000 (default 2000).", "MS"}}},
        {"device-check", "ask the converter's SNMP agent whether it answers as configured",
         "Asks the converter's SNMP agent (the SNMP agent address of ParGen.xml, or\n"
         "--address) for sysDescr.0, sysContact.0, sysName.0, sysLocation.0 and every\n"
         "object of the configuration's MIB at OID.0, with each SNMP version the\n"
         "configuration enables: v1 and v2c with each community of the enabled rows, v3\n"
         "with the user and keys of ParGen.xml. Only reads (GET), never writes. Prints per\n"
         "object its answer or, when it does not answer as configured, why; warns when\n"
         "sysName, sysContact or sysLocation differ from Name of Station, Contact and\n"
         "Location. Communities and keys are never printed. Exits with 0 when every object\n"
         "answered as configured, 3 when any did not, and 1 for a wrong call or a\n"
         "configuration that cannot be read.",
         {projectDir},
         cmdDeviceCheck,
         {{"address", "The agent's dotted IPv4 address instead of the one in ParGen.xml.", "A"},
          {"port", "The agent's UDP port (default 161).", "P"},
          {"json", "Print the report as JSON."},
          {"timeout", "The time limit of each request in milliseconds, 100 to 60000 (default "
                      "2000); the request is sent twice within it.", "MS"}}},
        {"plc-check", "read every enabled S7 row from its PLC (never writes to the PLC)",
         "Reads every enabled row of S7_Protocol.xml (Enable exactly Y, as the converter\n"
         "takes them) from its PLC over S7 communication: read rows their value, write\n"
         "rows their target. It never writes to the PLC. Rows with the same PLC Address,\n"
         "PLC Port, PLC Type, Rack and Slot share one connection; all connections run at\n"
         "once, each within its own time limit, and the rows of a connection are packed\n"
         "into few requests. A row with Data Identifier DB reads data block DB Number at\n"
         "PLC Add, any other row the PLC Area at PLC Add; Bit is PLC Add * 8 + PLC Bit.\n"
         "Prints one line per row (list, row, Mnemonic, address such as DB10.DBD0 or\n"
         "M4.1, the value decoded big-endian and its raw bytes, or why it could not be\n"
         "read and what to check), then one line per connection (what the PLC says about\n"
         "itself, the PDU size, warnings). Exits with 0 when every row was read, 3 when a\n"
         "row could not be read, and 1 for a wrong call or a document that cannot be read.",
         {projectDir},
         cmdPlcCheck,
         {{"json", "Print the report as JSON."},
          {"timeout", "The time limit of each connection in milliseconds, 100 to 60000 "
                      "(default 3000).", "MS"},
          {"list", "Check only one list: s7-read or s7-write.", "LIST"}}},
    };
    return table;
}

// A linear search for an exact, case-sensitive match. It returns a pointer into the static table,
// or nullptr when no command has that name, and the first entry wins if two share a name.
const Command *findCommand(const QString &name)
{
    for (const Command &c : commands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// A case-sensitive test of whether name is one of c's own switches. main() uses it to refuse a
// switch that only another command defines.
bool hasFlag(const Command &c, const QString &name)
{
    for (const Flag &f : c.flags)
        if (name == QLatin1String(f.name))
            return true;
    return false;
}

// "compile PROJECT_DIR", "texts [LANGFILE]".
QString usageOf(const Command &c)
{
    // For example, mib gives "mib PROJECT_DIR OUT_FILE". The same string appears in the program's
    // help and in the usage error of a wrong argument count.
    QString usage = QLatin1String(c.name);
    for (const Argument &a : c.arguments)
        usage += a.optional ? QStringLiteral(" [%1]").arg(QLatin1String(a.name))
                            : QLatin1Char(' ') + QLatin1String(a.name);
    return usage;
}

// The one way a run fails: one line on stderr, exit code 1.
int fail(const Command *command, const QString &text)
{
    QString line = text;
    // Both CR and LF become spaces, so a multi-line message, such as a parser error or an
    // exception text, still prints as the single line the callers promise.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextStream err(stderr);
    err << "brevant-cli";
    // Before a command is known (a parse error, no command, an unknown command) the prefix is only
    // "brevant-cli: "; afterwards it is, for example, "brevant-cli mib: ".
    if (command)
        err << ' ' << command->name;
    err << ": " << line << '\n';
    // Returning the code lets main() end with return fail(...).
    return 1;
}

// Returns 0 so main() can return it directly as the exit code of a help request.
int printHelp(const QString &text)
{
    QTextStream(stdout) << text;
    return 0;
}

// Builds the program's help text from the command table, one aligned line per command, followed by
// the general notes.
QString programDescription()
{
    QString text
        = QStringLiteral("The command-line tool of the Brevant configurator.\n\nCommands:\n");
    for (const Command &c : commands()) {
        // A long usage line puts its summary on the next line, in the column.
        const QString usage = usageOf(c);
        // Usages shorter than 28 characters are padded to 28, so every summary starts at column 30
        // after the two-space indent. For example, "compile PROJECT_DIR" (19 characters) gets 9
        // spaces. "import-tags PROJECT_DIR LIST FILE" (33 characters) instead gets a newline and
        // 30 spaces, putting its summary on the next line in the same column.
        const QString gap = usage.size() < 28 ? QString(28 - usage.size(), u' ')
                                              : QStringLiteral("\n") + QString(30, u' ');
        text += QStringLiteral("  ") + usage + gap + QLatin1String(c.summary) + u'\n';
    }
    // No trailing newline here; parser.helpText() adds the options and arguments sections after
    // this description.
    text += QStringLiteral(
        "\n\"brevant-cli COMMAND --help\" describes a command. Every command exits with 0\n"
        "on success and 1 on an error, with a one-line message on stderr. Put -- before\n"
        "a file name that starts with a dash.");
    return text;
}

// The command's help through a parser of its own, so the usage line and the
// argument list have the same form as the program's help.
QString commandHelp(const Command &c, const QList<QCommandLineOption> &options)
{
    // This parser only formats help text and never parses anything. The options passed in are help
    // and version, so they appear in every command's help next to the command's own switches.
    QCommandLineParser parser;
    parser.setApplicationDescription(QLatin1String(c.description));
    // A null valueName becomes an empty value name, which gives an option that takes no value.
    parser.addOptions(options);
    for (const Flag &f : c.flags)
        parser.addOption(QCommandLineOption(QLatin1String(f.name), QLatin1String(f.description),
                                            QLatin1String(f.valueName)));
    // Named in the usage line only, not listed among the arguments.
    parser.addPositionalArgument(QString(), QString(), QLatin1String(c.name));
    // Each argument is listed with its description; an optional one appears as [NAME] in the usage
    // line.
    for (const Argument &a : c.arguments) {
        const QString name = QLatin1String(a.name);
        parser.addPositionalArgument(name, QLatin1String(a.description),
                                     a.optional ? QStringLiteral("[%1]").arg(name) : name);
    }
    // With the empty-named positional argument first, the usage line reads, for example,
    // "brevant-cli [options] mib PROJECT_DIR OUT_FILE".
    return parser.helpText();
}

// Why arg cannot stand for argument, or an empty text when it can.
QString argumentFault(const Argument &argument, const QString &arg)
{
    // An empty name is no file and no folder (it would mean the current
    // one), and Qt would warn on stderr before the command's own line.
    const QString shown = arg.isEmpty() ? QStringLiteral("\"\"") : displayPath(arg);
    // Text and File are decided right here. The three folder kinds break out of the switch to the
    // folder checks below.
    switch (argument.names) {
    case Names::Text:
        return QString();
    case Names::File:
        // Only emptiness is refused: whether the file exists or can be written is left to the
        // command, since output files may be new.
        return arg.isEmpty() ? QStringLiteral("%1: not a file name").arg(shown) : QString();
    case Names::Folder:
    case Names::Configuration:
    case Names::ConfigurationOrNew:
        break;
    }
    // QFileInfo::isDir is false both for a path that does not exist and for a plain file, so both
    // get "not a folder".
    if (arg.isEmpty() || !QFileInfo(arg).isDir())
        return QStringLiteral("%1: not a folder").arg(shown);
    // A folder without any document is most likely a wrong path: checking,
    // mapping or exporting it would show the defaults as if they were the
    // user's, and compiling it would put a bin/ folder where none belongs.
    if ((argument.names == Names::Configuration
         && !ProjectStore::holdsConfigurationDocument(arg))
        || (argument.names == Names::ConfigurationOrNew
            && !ProjectStore::holdsConfigurationDocument(arg)
            && !ProjectStore::isNewConfiguration(arg)))
        return QStringLiteral("%1: not a configuration folder").arg(shown);
    // Reached only when arg is a folder and, for the two configuration kinds, passes their
    // document test; Folder needs nothing more, so import may target an empty folder.
    return QString();
}

} // namespace

// Runs the steps in a fixed order. It parses, then answers --version, then resolves the command
// and answers --help. Next it checks the argument count and each argument's kind, then refuses
// switches of other commands, and finally builds the CliCall and runs the command. Every refusal
// returns 1 through fail().
int main(int argc, char *argv[])
{
    // The QCoreApplication must exist before app.arguments() is read for the parser below.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QLatin1String(Shell::ProgramVersion));

    // Help is a plain option rather than the parser's built-in one, so main() can choose between
    // the program's help and a command's help.
    const QCommandLineOption helpOption(
        {QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Show this help; after a command, the command's help."));
    // Checked before anything else, so --version prints the version even when a command or wrong
    // arguments follow.
    const QCommandLineOption versionOption(QStringLiteral("version"),
                                           QStringLiteral("Print the program version."));
    QCommandLineParser parser;
    // The description carries the whole command list, so parser.helpText() below is the complete
    // program help.
    parser.setApplicationDescription(programDescription());
    parser.addOptions({helpOption, versionOption});
    // Every command's switches are options of the parser, each name once (two
    // commands may share one); a command refuses those of others below. They
    // are listed in the command's help, not in the program's.
    std::map<QString, QCommandLineOption> switches;
    // The first command that defines a switch name fixes whether the option takes a value. A name
    // shared by several commands (port, timeout, json, strict) must therefore take a value in all
    // of them or in none, or the later commands would parse it wrongly.
    for (const Command &c : commands())
        for (const Flag &f : c.flags) {
            const QString name = QLatin1String(f.name);
            if (switches.count(name))
                continue;
            QCommandLineOption option(name);
            if (f.valueName)
                option.setValueName(QLatin1String(f.valueName));
            // Keeps the program's help down to help and version; each switch is listed in its own
            // command's help instead.
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
            switches.emplace(name, option);
        }
    parser.addPositionalArgument(QStringLiteral("COMMAND"),
                                 QStringLiteral("The command to run, with its arguments."),
                                 QStringLiteral("COMMAND [ARGUMENTS]"));
    // parse() rather than process(): a bad option or a missing value goes through fail() as one
    // line with exit code 1. Options no command defines are refused here.
    if (!parser.parse(app.arguments()))
        return fail(nullptr, parser.errorText());

    if (parser.isSet(versionOption)) {
        QTextStream(stdout) << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    // The positional list starts with the command name; anything after "--" lands here even if it
    // starts with a dash.
    QStringList args = parser.positionalArguments();
    // Without a command, -h prints the program's help, and anything else is the "no command"
    // error.
    if (args.isEmpty()) {
        if (parser.isSet(helpOption))
            return printHelp(parser.helpText());
        return fail(nullptr, QStringLiteral("no command given; see brevant-cli --help"));
    }
    // After takeFirst, args holds only the command's arguments, so index i lines up with
    // command->arguments[i].
    const QString name = args.takeFirst();
    const Command *command = findCommand(name);
    // Names are matched exactly, so "Compile" or a misspelt name is reported here together with
    // the word given.
    if (!command)
        return fail(nullptr,
                    QStringLiteral("unknown command \"%1\"; see brevant-cli --help").arg(name));
    // Command help is answered before the arguments are checked, so "brevant-cli mib --help" works
    // without PROJECT_DIR or OUT_FILE.
    if (parser.isSet(helpOption))
        return printHelp(commandHelp(*command, {helpOption, versionOption}));

    // For example, texts requires 0 arguments and accepts at most 1, while export requires 3 and
    // accepts exactly 3.
    qsizetype required = 0;
    for (const Argument &a : command->arguments)
        required += a.optional ? 0 : 1;
    // Too few and too many arguments get the same message, the command's usage line.
    if (args.size() < required || args.size() > qsizetype(command->arguments.size()))
        return fail(command, QStringLiteral("usage: brevant-cli ") + usageOf(*command));
    // Only the arguments actually given are checked, in order, and the first fault ends the run;
    // an omitted optional argument is never checked.
    for (qsizetype i = 0; i < args.size(); ++i) {
        // The index stays within range, because the count check above keeps args.size() no larger
        // than command->arguments.size().
        if (const QString fault = argumentFault(command->arguments[std::size_t(i)], args.at(i));
            !fault.isEmpty())
            return fail(command, fault);
    }

    // The first switch given that belongs to another command is refused.
    for (const QString &given : parser.optionNames()) {
        // The parser has already refused names it does not know, so every given name is either
        // help, version or a command switch. Help and version are not in switches and pass. For
        // example, "map --port 1" fails here because port belongs to other commands.
        if (switches.count(given) && !hasFlag(*command, given))
            return fail(command, QStringLiteral("unknown option --%1; see brevant-cli %2 --help")
                                     .arg(given, QLatin1String(command->name)));
    }
    // Built only from the switches of this command; options of other commands never reach run().
    CliCall call{args, {}, {}};
    for (const Flag &f : command->flags) {
        // at() finds every flag of every command, since the loop above put each flag name in the
        // map once.
        const QCommandLineOption &option = switches.at(QLatin1String(f.name));
        // A plain switch such as --json is only recorded here; a switch with a value is recorded
        // here and in values.
        if (parser.isSet(option))
            call.switches << QLatin1String(f.name);
        if (f.valueName && parser.isSet(option))
            call.values.insert(QLatin1String(f.name), parser.values(option));
    }

    try {
        // The command's own result is the exit code, including codes such as 2 and 3 that some
        // commands use beyond success and failure.
        return command->run(call);
    } catch (...) {
        // Any failure, memory exhausted by a wrong input included, is one
        // line and exit code 1.
        return fail(command, describeCurrentException());
    }
}
