#include "CliCommands.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "image/AccessEntries.h"
#include "image/ImageDump.h"
#include "image/ParameterBlock.h"
#include "project/ProjectFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

// brevant-cli dump FILE [--show-secrets]: prints a bank1.bin (2048 bytes) or
// bank2.bin (53248 bytes) as JSON. A file of another size is refused; a
// parameter image with a wrong checksum is still printed ("ChecksumValid":
// false) and exits with 1. The SNMPv3 keys and the community names are
// masked unless --show-secrets asks for them: a dump is pasted into reports
// and logs, and those keys open the device.
namespace {

BrevantError wrongSize(const QString &path, qint64 size)
{
    return BrevantError(QStringLiteral("%1: %2 bytes; a %3 holds %4 bytes, a %5 %6")
                            .arg(displayPath(path), QString::number(size),
                                 QLatin1String(ProjectFiles::Bank1FileName),
                                 QString::number(ParameterBlock::Size),
                                 QLatin1String(ProjectFiles::Bank2FileName),
                                 QString::number(AccessImage::Size)));
}

} // namespace

int cmdDump(const CliCall &call)
{
    const QString path = call.args.first();
    // The kind and size are checked before anything is read: a FIFO, a
    // device or a huge file is refused at once.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw BrevantError(QStringLiteral("%1: not a regular file").arg(displayPath(path)));
    if (info.exists() && info.size() != ParameterBlock::Size && info.size() != AccessImage::Size)
        throw wrongSize(path, info.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BrevantError(QStringLiteral("%1: %2").arg(displayPath(path), file.errorString()));
    // One byte past the larger size: a file that grew since is refused too.
    const QByteArray bytes = file.read(AccessImage::Size + 1);

    const DumpSecrets secrets
        = call.isSet("show-secrets") ? DumpSecrets::Shown : DumpSecrets::Masked;
    QJsonObject json;
    bool valid = true;
    if (bytes.size() == ParameterBlock::Size) {
        json = decodeParameterImage(bytes, secrets);
        valid = json.value(QStringLiteral("ChecksumValid")).toBool();
    } else if (bytes.size() == AccessImage::Size) {
        json = decodeAccessImage(bytes, secrets);
    } else {
        throw wrongSize(path, bytes.size());
    }
    json.insert(QStringLiteral("file"), displayPath(path));

    QTextStream out(stdout);
    out << QJsonDocument(json).toJson(QJsonDocument::Indented);
    out.flush();
    if (!valid)
        throw BrevantError(QStringLiteral("%1: wrong checksum").arg(displayPath(path)));
    return 0;
}
