// bench_compile: time of the image compiler on the largest configuration the
// tables hold (every ParGen key, 1024 enabled S7 rows, 256 + 256 enabled SNMP
// rows), beside two readings of the same three documents: the floor, one pass
// of QXmlStreamReader over each file touching every element name, attribute
// name and value and text (what any reader of the files must at least do), and
// a parse into QDomDocuments. Goal: compile <= 2 x the floor. Times are the
// processor time of the one thread that does the work (see threadMs), so the
// figures stay comparable on a busy machine.
//
// usage: bench_compile [REPETITIONS]   (default 31)

#include "ThreadClock.h"
#include "image/USaveBincc.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

namespace {

// Ends the process with status 1 when the file cannot be opened or fewer bytes than given were
// written, since no measurement can run without all three files.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Builds the Par_Gen document: one child element per key, holding that key's value as text, with
// the version comment placed after the closing root tag.
QByteArray parGen()
{
    const char *keys[][2] = {
        {"S7_Protocol_IP1", "192"}, {"S7_Protocol_IP2", "168"}, {"S7_Protocol_IP3", "0"},
        {"S7_Protocol_IP4", "5"}, {"S7_Protocol_SM1", "255"}, {"S7_Protocol_SM2", "255"},
        {"S7_Protocol_SM3", "255"}, {"S7_Protocol_SM4", "0"}, {"S7_Protocol_GAT1", "192"},
        {"S7_Protocol_GAT2", "168"}, {"S7_Protocol_GAT3", "0"}, {"S7_Protocol_GAT4", "1"},
        {"S7_Protocol_EN_GAT", "1"}, {"Eth_Conn_Device_Name", "converter-bench-01"},
        {"Eth_Conn_DHCP_Cable", "0"}, {"Eth_Conn_DHCP_WiFi", "0"}, {"Eth_Conn_Enable_DNS", "1"},
        {"Eth_Conn_Primary_DNS1", "8"}, {"Eth_Conn_Primary_DNS2", "8"},
        {"Eth_Conn_Primary_DNS3", "8"}, {"Eth_Conn_Primary_DNS4", "8"},
        {"Eth_Conn_Secondary_DNS1", "8"}, {"Eth_Conn_Secondary_DNS2", "8"},
        {"Eth_Conn_Secondary_DNS3", "4"}, {"Eth_Conn_Secondary_DNS4", "4"},
        {"SNMP_Agent_IP1", "192"}, {"SNMP_Agent_IP2", "168"}, {"SNMP_Agent_IP3", "0"},
        {"SNMP_Agent_IP4", "6"}, {"SNMP_Agent_SM1", "255"}, {"SNMP_Agent_SM2", "255"},
        {"SNMP_Agent_SM3", "255"}, {"SNMP_Agent_SM4", "0"}, {"SNMP_Agent_GAT1", "192"},
        {"SNMP_Agent_GAT2", "168"}, {"SNMP_Agent_GAT3", "0"}, {"SNMP_Agent_GAT4", "1"},
        {"SNMP_Agent_EN_GAT", "1"}, {"SNMP_Agent_Name_of_Station", "benchstation"},
        {"SNMP_Agent_Contact", "ops@example"}, {"SNMP_Agent_Location", "hall 3"},
        {"SNMP_Agent_VERSION1", "1"}, {"SNMP_Agent_VERSION2", "1"}, {"SNMP_Agent_VERSION3", "1"},
        {"SNMP_Agent_VER3_USER", "benchuser"},
        {"SNMP_Agent_VER3_SECURITY_LEVEL", "Authority Privacy"},
        {"SNMP_Agent_VER3_AUTHORITY", "authpass123"}, {"SNMP_Agent_VER3_AUTHORITY_MODE", "SHA"},
        {"SNMP_Agent_VER3_PRIVACY", "privpass123"}, {"SNMP_Agent_VER3_PRIVACY_MODE", "AES"},
    };
    // The text is pasted in unescaped, so every key and value must be free of XML markup
    // characters, as all of these are.
    QByteArray out = "<Par_Gen>";
    for (const auto &kv : keys)
        out += QByteArray("<") + kv[0] + ">" + kv[1] + "</" + kv[0] + ">";
    out += "</Par_Gen><!--SW_VERSION = 1.000-->";
    return out;
}

QByteArray s7Row(int i, bool write)
{
    QByteArray r = QStringLiteral(
                       "<row Enable=\"Y\" PLC_Address=\"192.168.%1.%2\" PLC_Port=\"102\" "
                       "PLC_Type=\"S71500\" Rack=\"0\" Slot=\"1\" Data_Type=\"Word\" "
                       "Data_Identifier=\"DB\" DB_Number=\"%3\" PLC_Area=\"Inputs (I)\" "
                       "PLC_Add=\"%4\" PLC_Bit=\"0\" PollTime=\"1000\" ")
                       .arg(i % 10)
                       .arg(10 + i % 200)
                       .arg(i)
                       .arg(i * 2)
                       .toLatin1();
    // Write rows get OnChange and OnCMD between PollTime and Position. This keeps each row's
    // attributes in the same order as the rest of the row.
    if (write)
        r += "OnChange=\"Y\" OnCMD=\"N\" ";
    r += QStringLiteral("Position=\"%1\" Bit=\"0\" Swap=\"Y\" SwapWord=\"N\" Mnemonic=\"var %2\"/>")
             .arg(i % 1500)
             .arg(i)
             .toLatin1();
    return r;
}

QByteArray s7Protocol()
{
    QByteArray out = "<S7_Protocol><S7_Protocol_Read>";
    // Read rows use indices 0 to 511 and write rows 512 to 1023. No two rows share a DB number or
    // mnemonic, and the 1024 rows in total are what main checks against S7EntryCount.
    for (int i = 0; i < 512; ++i)
        out += s7Row(i, false);
    out += "</S7_Protocol_Read><S7_Protocol_Write>";
    for (int i = 0; i < 512; ++i)
        out += s7Row(512 + i, true);
    out += "</S7_Protocol_Write></S7_Protocol><!--SW_VERSION = 1.003-->";
    return out;
}

QByteArray snmpTrap()
{
    QByteArray out = "<SNMP_Trap><SNMP_Trap_Read>";
    for (int i = 0; i < 256; ++i)
        out += QStringLiteral("<row Enable=\"Y\" Community_Name=\"public\" Type=\"%1\" "
                              "On_Change=\"Y\" On_Command=\"N\" On_Timer=\"Y\" Time=\"5000\" "
                              "Position=\"%2\" Bit=\"0\" NumBits=\"%3\" Description=\"obj%4\" "
                              "IP_Address=\"10.0.%5.1\" Conversion=\"Float * 10\" "
                              "Mnemonic=\"read %4\"/>")
                   .arg(i % 2 ? QLatin1String("Int") : QLatin1String("String"))
                   .arg(i * 4)
                   .arg(i % 2 ? 16 : 4)
                   .arg(i)
                   .arg(i % 250)
                   .toLatin1();
    out += "</SNMP_Trap_Read><SNMP_Trap_Write>";
    // Write rows are all Int with 32 bits. Position steps by 4, so the 256 rows cover positions 0
    // to 1020.
    for (int i = 0; i < 256; ++i)
        out += QStringLiteral("<row Enable=\"Y\" Community_Name=\"private\" Type=\"Int\" "
                              "Position=\"%1\" Bit=\"0\" NumBits=\"32\" Description=\"set%2\" "
                              "Conversion=\"None\" Mnemonic=\"write %2\"/>")
                   .arg(i * 4)
                   .arg(i)
                   .toLatin1();
    out += "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.000-->";
    return out;
}

// The floor: the three files read and every token of them looked at once,
// without copying a value. The sum keeps the compiler from dropping the pass.
qsizetype streamPass(const QString (&files)[3])
{
    qsizetype seen = 0;
    // Each file is read whole into memory before the reader starts, so the floor includes file
    // reading, as the compiler's own reading does.
    for (const QString &path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::exit(1);
        QXmlStreamReader xml(f.readAll());
        xml.setNamespaceProcessing(false);
        while (!xml.atEnd()) {
            // Only start elements, character data and comments add to the sum; the lengths counted
            // are those of names, values and text.
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                seen += xml.qualifiedName().size();
                for (const QXmlStreamAttribute &a : xml.attributes())
                    seen += a.qualifiedName().size() + a.value().size();
                break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::Comment:
                seen += xml.text().size();
                break;
            default:
                break;
            }
        }
        // A malformed file ends the process with status 1, so every timing rests on documents that
        // read to the end.
        if (xml.hasError())
            std::exit(1);
    }
    return seen;
}

// The vector is taken by value, so sorting leaves the caller's order alone. An even count averages
// the two middle values: for four times the result is (v[1] + v[2]) / 2. The vector must not be
// empty; main guarantees that by keeping repetitions at least 1.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int repetitions = 31;
    // toInt gives 0 for text that is not a number, which the max turns into 1 repetition.
    if (argc > 1)
        repetitions = std::max(1, QByteArray(argv[1]).toInt());

    // The folder and the three files in it are removed when tmp goes out of scope at the end of
    // main.
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const QDir dir(tmp.path());
    const QString files[3] = {dir.filePath(QStringLiteral("ParGen.xml")),
                              dir.filePath(QStringLiteral("S7_Protocol.xml")),
                              dir.filePath(QStringLiteral("SNMP_Trap.xml"))};
    writeFile(files[0], parGen());
    writeFile(files[1], s7Protocol());
    writeFile(files[2], snmpTrap());

    ImageCompiler compiler;
    // Warm-up, and a check that the configuration is the largest one.
    compiler.CompileImages(files[0], files[1], files[2]);
    const ParameterBlock &block = compiler.parameterBlock();
    // If any count differs, the generated documents no longer form the largest configuration, so
    // the timings would not measure the intended case.
    if (block.get(ParameterBlock::S7EntryCount) != 1024
        || block.get(ParameterBlock::SnmpReadCount) != 256
        || block.get(ParameterBlock::SnmpWriteCount) != 256) {
        std::fprintf(stderr, "the generated configuration is not the largest one\n");
        return 1;
    }

    std::vector<double> floorMs;
    std::vector<double> parseMs;
    std::vector<double> compileMs;
    qsizetype seen = 0;
    // The floor, parse and compile run in turns within each repetition, so a busy machine slows
    // all three alike before the medians are taken.
    for (int r = 0; r < repetitions; ++r) {
        double start = threadMs();
        // seen adds up over every repetition and is divided by the count when printed, giving the
        // characters of one pass.
        seen += streamPass(files);
        floorMs.push_back(threadMs() - start);

        // Parse only: read each file and build its DOM, as the compiler does.
        start = threadMs();
        for (const QString &path : files) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            QDomDocument doc;
            // A document that fails to parse ends the run with status 1, the same as the setup
            // errors.
            if (!doc.setContent(f.readAll()))
                return 1;
        }
        parseMs.push_back(threadMs() - start);

        start = threadMs();
        compiler.CompileImages(files[0], files[1], files[2]);
        compileMs.push_back(threadMs() - start);
    }

    const double floor = median(floorMs);
    const double parse = median(parseMs);
    const double compile = median(compileMs);
    // The compile time is divided by the floor, not by the DOM parse. The parse ratio is printed
    // only for comparison.
    const double ratio = compile / floor;
    QTextStream out(stdout);
    // seen / repetitions is an integer division, so the characters per pass are rounded down.
    out << "bench_compile: " << repetitions << " repetitions, medians ("
        << seen / repetitions << " characters a pass)\n"
        << "  stream pass (floor)   : " << QString::number(floor, 'f', 3) << " ms\n"
        << "  QDom parse            : " << QString::number(parse, 'f', 3) << " ms ("
        << QString::number(parse / floor, 'f', 2) << " x floor)\n"
        << "  CompileImages         : " << QString::number(compile, 'f', 3) << " ms ("
        << QString::number(compile / parse, 'f', 2) << " x QDom parse)\n"
        << "  ratio compile / floor : " << QString::number(ratio, 'f', 2)
        << (ratio <= 2.0 ? "  (goal <= 2 met)\n" : "  (goal <= 2 missed)\n");
    // Exit status 0 means the goal was met and 2 that it was missed, while 1 is kept for failures
    // before any timing.
    return ratio <= 2.0 ? 0 : 2;
}
