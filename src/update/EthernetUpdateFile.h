#pragma once

#include <QDomDocument>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class TextTable;

// Ethernet_Update.xml: the list of transfer operations the configurator
// hands to the updater program beside the executable. The configurator
// writes it; the updater (tools/updater) reads it.
namespace EthernetUpdate {

inline constexpr const char *UpdateFileName = "Ethernet_Update.xml";
// The title Brevant writes into every update file.
inline constexpr const char *UpdateTitle = "Vantrel - RI40913 Ethernet Update";
// The firmware file that comes with the configurator in MASTER.
inline constexpr const char *FirmwareFileName = "Der40913.sim";

// The updater program's file name in dir: Ethernet_Update, with ".exe" on
// Windows.
QString updaterProgramPath(const QString &dir);

// The updater's command line: --language and the language the configurator
// shows; the update file updateFile, left out when it is the one beside the
// updater in programDir (which it reads when given none); --result and the
// file for the outcome's message, when one is given; --centre and the
// rectangle to open over (as centreArgument writes it), when it is valid.
// Each value quoted for QProcess::splitCommand.
QString updaterParameter(const QString &programDir, const QString &updateFile,
                         const QString &language, const QString &resultFile = QString(),
                         const QRect &centre = QRect());

// The value of --centre: "X,Y,WIDTH,HEIGHT" of a rectangle of the screen,
// and back; rectangleOfCentreArgument gives an invalid rectangle for any
// other text.
QString centreArgument(const QRect &rect);
QRect rectangleOfCentreArgument(const QString &text);

// What the update sends; the values are the indexes of the update dialog's
// option list.
enum class UpdateOption {
    FirmwareAndConfiguration = 0,
    Firmware = 1,
    Configuration = 2,
};

struct UpdateRequest
{
    QString deviceAddress; // written as given, e.g. "192.168.2.205"
    UpdateOption option = UpdateOption::FirmwareAndConfiguration;
    bool readBack = true;
    QString masterDir;     // where the firmware file lies
    QString projectDir;    // the active configuration; its bin/ holds the images
    // Another firmware file than masterDir/Der40913.sim (brevant-cli update
    // --firmware); empty for that one.
    QString firmwareFile;
};

// The local files the operations of request send, in their order: the
// firmware file and/or the two configuration images.
QStringList operationFiles(const UpdateRequest &request);

// Largest file an operation may send.
inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
// Why an operation could not send the file at path (missing, not a regular
// file, larger than MaxFileBytes, not readable); empty when it can. The
// update engine tests every file with it before the first operation, the
// Update Device dialog and brevant-cli before they start it.
QString unreadableReason(const QString &path);

// The whole update file: the fixed device settings, then one operation for
// the firmware and/or two for the configuration images (bank1.bin, bank2.bin),
// the last one telling the device to start its application afterwards. File
// paths carry the system's own separators. Throws BrevantError when a path
// holds a character an XML document cannot hold.
QDomDocument buildUpdateFile(const UpdateRequest &request);

// Builds the update file and replaces path with it (QSaveFile). Throws
// BrevantError naming the file when it cannot be written or would be larger
// than the updater reads (requireReadableSize).
void writeUpdateFile(const QString &path, const UpdateRequest &request);

// One transfer as the updater performs it: send fileName to the device's
// TFTP server on port, naming the remote file remoteName (the start address
// in device memory), and read it back when readBack is set.
struct UpdateOperation
{
    QString fileName;   // local path, '/' separators
    QString remoteName; // "Ope_Start_Address", e.g. "0x07000"
    quint16 port = 0;
    bool readBack = false;
};

struct UpdatePlan
{
    QString title;
    QString deviceAddress; // dotted IPv4, normalised ("192.168.2.205")
    QList<UpdateOperation> operations;
};

// Reads an update file. Throws BrevantError naming the file when it cannot
// be read or parsed, has another root, names no usable IPv4 device address,
// lists no operation, or an operation lacks its file name or start address or
// names a port outside 1 to 65535; what is wrong with the document's content
// is said in the words of texts.
UpdatePlan readUpdateFile(const QString &path, const TextTable &texts);

// The same for a document already parsed; file names the document in the
// errors.
UpdatePlan readUpdatePlan(const QDomDocument &doc, const QString &file, const TextTable &texts);

// The operations the updater performs for a request: the update file that
// buildUpdateFile writes, read back by readUpdatePlan, so a transfer started
// without the file (brevant-cli update) is the one the updater would make.
// Throws BrevantError as both.
UpdatePlan updatePlan(const UpdateRequest &request, const TextTable &texts);

} // namespace EthernetUpdate
