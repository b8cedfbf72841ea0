#include "CliCommands.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "image/AccessEntries.h"
#include "image/ImageDump.h"
#include "image/ParameterBlock.h"

#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

// brevant-cli dump FILE: prints a bank1.bin (2048 bytes) or bank2.bin (53248
// bytes) as JSON. A file of another size is refused; a parameter image with a
// wrong checksum is still printed ("ChecksumValid": false) and exits with 1.
int cmdDump(const QStringList &args)
{
    const QString path = args.first();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BrevantError(QStringLiteral("%1: %2").arg(displayPath(path), file.errorString()));
    const QByteArray bytes = file.readAll();

    QJsonObject json;
    bool valid = true;
    if (bytes.size() == ParameterBlock::Size) {
        json = decodeParameterImage(bytes);
        valid = json.value(QStringLiteral("ChecksumValid")).toBool();
    } else if (bytes.size() == AccessImage::Size) {
        json = decodeAccessImage(bytes);
    } else {
        throw BrevantError(
            QStringLiteral("%1: %2 bytes; a bank1.bin holds %3 bytes, a bank2.bin %4")
                .arg(displayPath(path))
                .arg(bytes.size())
                .arg(ParameterBlock::Size)
                .arg(AccessImage::Size));
    }
    json.insert(QStringLiteral("file"), displayPath(path));

    QTextStream out(stdout);
    out << QJsonDocument(json).toJson(QJsonDocument::Indented);
    out.flush();
    if (!valid)
        throw BrevantError(QStringLiteral("%1: wrong checksum").arg(displayPath(path)));
    return 0;
}
