/*
 * Builds the XML update file that lists the updater's transfer operations, writes it to disk,
 * reads it back into an UpdatePlan, and builds the updater's command line. buildUpdateFile takes
 * its local paths from requestFiles and adds one element per transfer through addOperation.
 * writeUpdateFile serialises that document, checks its size and saves it. readUpdatePlan validates
 * any such document (root, device address, each operation) and turns it into a plan. updatePlan
 * feeds buildUpdateFile's document straight into it, so a plan made without a file matches the one
 * the updater reads.
 */
#include "update/EthernetUpdateFile.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/UComon.h"
#include "lang/TextTable.h"
#include "project/ProjectFiles.h"

#include <QDir>
#include <QFile>

#include <array>

namespace EthernetUpdate {

namespace {

// Both the root tag written here and the only root readUpdatePlan accepts; changing it makes files
// written with the other name unreadable.
constexpr const char *kRoot = "Ethernet_Update";
// These ports go into the root and into every operation; readUpdatePlan takes each operation's
// transfer port from its Ope_Port.
constexpr const char *kBootPort = "2008";
constexpr const char *kBootPortSec = "2007";

// The three kinds of transfer and their device memory places.
struct OperationKind
{
    const char *startAddress;
    const char *bankType;
    const char *writeCss;
};
// The two configuration kinds differ only in start address; firmware also differs in bank type and
// the Ope_Write_CSS flag.
constexpr OperationKind kFirmware{"0x8000", "1", "1"};
constexpr OperationKind kConfigurationPart1{"0x07000", "2", "0"};
constexpr OperationKind kConfigurationPart2{"0x80000", "2", "0"};

// Empty text gives an element with no text node, which childText reads back as an empty string.
void addText(QDomDocument &doc, QDomElement &parent, const char *name, const QString &text)
{
    QDomElement e = doc.createElement(QLatin1String(name));
    if (!text.isEmpty())
        e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
}

// Lets string literals, including "", go through the QString overload above.
void addText(QDomDocument &doc, QDomElement &parent, const char *name, const char *text)
{
    addText(doc, parent, name, QLatin1String(text));
}

// readBack and goToAppAfter are the only values that vary per call; every other child is fixed or
// comes from kind.
void addOperation(QDomDocument &doc, QDomElement &operations, const OperationKind &kind,
                  const QString &fileName, bool readBack, bool goToAppAfter)
{
    const char *zero = "0";
    QDomElement op = doc.createElement(QStringLiteral("Operation"));
    addText(doc, op, "Ope_Protection_Enabled", "");
    addText(doc, op, "Ope_GoToBoot_Before", zero);
    addText(doc, op, "Ope_GoToApp_Before", zero);
    addText(doc, op, "Ope_IP_Address", "");
    addText(doc, op, "Ope_Port", kBootPort);
    addText(doc, op, "Ope_Port_Sec", kBootPortSec);
    addText(doc, op, "Ope_Erase_Memory", zero);
    // readUpdatePlan undoes this with fromNativeSeparators, so on Windows "C:/p/bank1.bin" is
    // stored as "C:\p\bank1.bin" and read back with '/' again.
    addText(doc, op, "Ope_FileName", QDir::toNativeSeparators(fileName));
    addText(doc, op, "Ope_Start_Address", kind.startAddress);
    addText(doc, op, "Ope_Memory_Type", zero);
    addText(doc, op, "Ope_Bank_Type", kind.bankType);
    addText(doc, op, "Ope_Read_Back", readBack ? "1" : zero);
    addText(doc, op, "Ope_Write_CSS", kind.writeCss);
    addText(doc, op, "Ope_Address_CSS", "0x07A00");
    addText(doc, op, "Ope_Command_CSS", "0x02");
    addText(doc, op, "Ope_Write_Internal_Data", zero);
    addText(doc, op, "Ope_WID_Address", "0x07810");
    addText(doc, op, "Ope_WID_Command", "0x02");
    addText(doc, op, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    addText(doc, op, "Ope_GoToApp_After", goToAppAfter ? "1" : zero);
    operations.appendChild(op);
}

// A missing child gives a null element whose text() is empty, so absent and empty fields look
// alike to readUpdatePlan.
QString childText(const QDomElement &parent, const char *name)
{
    return parent.firstChildElement(QLatin1String(name)).text();
}

} // namespace

QString updaterProgramPath(const QString &dir)
{
#ifdef Q_OS_WIN
    return QDir(dir).filePath(QStringLiteral("Ethernet_Update.exe"));
#else
    return QDir(dir).filePath(QStringLiteral("Ethernet_Update"));
#endif
}

namespace {

// value quoted whole for QProcess::splitCommand, a quote inside written as
// three quotes: one argument of the updater's command line.
QString quotedParameter(const QString &value)
{
    // Example: a"b becomes "a"""b".
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString updaterParameter(const QString &programDir, const QString &updateFile,
                         const QString &language, const QString &resultFile,
                         const QRect &centre)
{
    QString parameter = QStringLiteral("--language ") + quotedParameter(language);
    const QString beside = QDir(programDir).filePath(QLatin1String(UpdateFileName));
    // The file name is given only when it differs from the default beside the program; cleanPath
    // makes "dir/./Ethernet_Update.xml" count as that default.
    if (QDir::cleanPath(updateFile) != QDir::cleanPath(beside))
        parameter += QLatin1Char(' ') + quotedParameter(updateFile);
    if (!resultFile.isEmpty())
        parameter += QStringLiteral(" --result ") + quotedParameter(resultFile);
    // QRect::isValid needs a positive width and height, so the default QRect() leaves --centre
    // out.
    if (centre.isValid())
        parameter += QStringLiteral(" --centre ") + quotedParameter(centreArgument(centre));
    return parameter;
}

QString centreArgument(const QRect &rect)
{
    // Example: QRect(10, 20, 300, 200) gives "10,20,300,200".
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(
        rect.height());
}

QRect rectangleOfCentreArgument(const QString &text)
{
    // Each part is trimmed, so "10, 20, 300, 200" parses too; a zero or negative size yields a
    // rectangle that is not valid.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return QRect();
    int v[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return QRect();
    }
    return QRect(v[0], v[1], v[2], v[3]);
}

namespace {

struct RequestFiles
{
    QString firmware;
    QString bank1;
    QString bank2;
};

// The firmware path falls back to FirmwareFileName in masterDir; both bank images always lie in
// projectDir's image folder.
RequestFiles requestFiles(const UpdateRequest &request)
{
    const QString images = QLatin1String(ProjectFiles::ImageDirName) + QLatin1Char('/');
    return {request.firmwareFile.isEmpty()
                ? QDir(request.masterDir).filePath(QLatin1String(FirmwareFileName))
                : request.firmwareFile,
            QDir(request.projectDir).filePath(images + QLatin1String(ProjectFiles::Bank1FileName)),
            QDir(request.projectDir).filePath(images + QLatin1String(ProjectFiles::Bank2FileName))};
}

} // namespace

QStringList operationFiles(const UpdateRequest &request)
{
    const RequestFiles files = requestFiles(request);
    QStringList result;
    // The order here must stay the same as the operations buildUpdateFile adds: firmware first,
    // then bank1, then bank2.
    if (request.option != UpdateOption::Configuration)
        result << files.firmware;
    if (request.option != UpdateOption::Firmware)
        result << files.bank1 << files.bank2;
    return result;
}

QDomDocument buildUpdateFile(const UpdateRequest &request)
{
    // All three paths are checked, even those the chosen option leaves out.
    const auto [firmware, bank1, bank2] = requestFiles(request);
    const QString file = QLatin1String(UpdateFileName);
    // These checks throw before any part of the document is built.
    requireXmlText(file, QStringLiteral("the device address"), request.deviceAddress);
    for (const QString &path : {firmware, bank1, bank2})
        requireXmlText(file, QStringLiteral("the file name %1").arg(path), path);

    QDomDocument doc;
    QDomElement root = doc.createElement(QLatin1String(kRoot));
    doc.appendChild(root);
    addText(doc, root, "Version", "1000");
    addText(doc, root, "Title", UpdateTitle);
    addText(doc, root, "IP_Address_Dev", request.deviceAddress);
    addText(doc, root, "Application_Port", "10000");
    addText(doc, root, "Boot_Port", kBootPort);
    addText(doc, root, "Boot_Port_Sec", kBootPortSec);
    addText(doc, root, "Address_Protection", "0x07800");
    QDomElement protections = doc.createElement(QStringLiteral("Protections"));
    addText(doc, protections, "Protection", "0x4B7");
    root.appendChild(protections);

    QDomElement operations = doc.createElement(QStringLiteral("Operations"));
    // Firmware alone gives one operation with GoToApp_After set; Configuration gives two;
    // FirmwareAndConfiguration gives three. In each case only the last operation sets
    // GoToApp_After.
    const bool firmwareOnly = request.option == UpdateOption::Firmware;
    if (request.option != UpdateOption::Configuration)
        addOperation(doc, operations, kFirmware, firmware, request.readBack, firmwareOnly);
    if (!firmwareOnly) {
        addOperation(doc, operations, kConfigurationPart1, bank1, request.readBack, false);
        addOperation(doc, operations, kConfigurationPart2, bank2, request.readBack, true);
    }
    root.appendChild(operations);
    return doc;
}

void writeUpdateFile(const QString &path, const UpdateRequest &request)
{
    // An indent of -1 makes Qt add no whitespace, so the size check sees the smallest form.
    const QByteArray bytes = buildUpdateFile(request).toByteArray(-1);
    // The lambda pairs the request's variable-length values with labels; requireReadableSize can
    // use them in its error.
    requireReadableSize(path, bytes.size(), [&request] {
        LargestValue largest;
        largest.consider(QStringLiteral("the device address"), request.deviceAddress);
        largest.consider(QStringLiteral("the configuration folder"), request.projectDir);
        largest.consider(QStringLiteral("the firmware folder"), request.masterDir);
        return largest;
    });
    // Reached only after the size check has passed.
    saveFileAtomically(path, bytes);
}

UpdatePlan readUpdateFile(const QString &path, const TextTable &texts)
{
    return readUpdatePlan(parseXmlDocument(path, readWholeFile(path)), path, texts);
}

UpdatePlan updatePlan(const UpdateRequest &request, const TextTable &texts)
{
    return readUpdatePlan(buildUpdateFile(request), QLatin1String(UpdateFileName), texts);
}

UpdatePlan readUpdatePlan(const QDomDocument &doc, const QString &path, const TextTable &texts)
{
    // fault builds the error from a text key, with the shown path and an optional value as its
    // arguments.
    const QDomElement root = doc.documentElement();
    auto fault = [&path, &texts](const char *what, const QString &value = QString()) {
        return BrevantError(texts.named(what, {displayPath(path), value}));
    };
    if (root.tagName() != QLatin1String(kRoot))
        throw fault("update.plan.root", QLatin1String(kRoot));

    UpdatePlan plan;
    plan.title = childText(root, "Title");
    const QString address = childText(root, "IP_Address_Dev");
    std::array<quint8, 4> octets{};
    // The address is rebuilt from the parsed octets, so the plan always holds dotted decimal form
    // and not the file's own spelling.
    if (!IP_Text_To_Bytes(address, octets))
        throw fault("update.plan.address", address);
    plan.deviceAddress = QStringLiteral("%1.%2.%3.%4")
                             .arg(octets[0])
                             .arg(octets[1])
                             .arg(octets[2])
                             .arg(octets[3]);

    const QDomElement operations = root.firstChildElement(QStringLiteral("Operations"));
    // Counts operations from 1, so errors name the faulty operation's position.
    int number = 0;
    // Only Operation children count. A missing Operations element is null, so the loop does not
    // run and the empty-plan fault is thrown.
    for (QDomElement e = operations.firstChildElement(QStringLiteral("Operation")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Operation"))) {
        ++number;
        UpdateOperation op;
        op.fileName = QDir::fromNativeSeparators(childText(e, "Ope_FileName"));
        // The start address text is taken unchanged as the remote file name.
        op.remoteName = childText(e, "Ope_Start_Address");
        const auto port = parseNumber(childText(e, "Ope_Port"));
        op.readBack = childText(e, "Ope_Read_Back") == QLatin1String("1");
        if (op.fileName.isEmpty())
            throw fault("update.plan.nofile", QString::number(number));
        if (op.remoteName.isEmpty())
            throw fault("update.plan.nostart", QString::number(number));
        // parseNumber's result is empty when the text is not a number, which fails here just like
        // a port outside 1 to 65535.
        if (!port || *port < 1 || *port > 65535)
            throw fault("update.plan.port", QString::number(number));
        op.port = quint16(*port);
        plan.operations.append(op);
    }
    // A plan with no operations is refused, so callers can rely on at least one transfer.
    if (plan.operations.isEmpty())
        throw fault("update.plan.empty");
    return plan;
}

} // namespace EthernetUpdate

QString EthernetUpdate::unreadableReason(const QString &path)
{
    // The size and kind checks run first; the file is opened only if they pass, which catches
    // permission errors. QFile closes the file when it goes out of scope.
    QString reason = unreadableFileReason(path, MaxFileBytes);
    if (reason.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            reason = file.errorString();
    }
    return reason;
}
