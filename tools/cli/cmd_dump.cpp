#include "CliCommands.h"

#include "image/AccessEntries.h"
#include "image/ImageDump.h"
#include "image/ParameterBlock.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

namespace {

int fail(const QString &text)
{
    QTextStream(stderr) << "brevant-cli dump: " << text << '\n';
    return 1;
}

} // namespace

// brevant-cli dump FILE: prints a bank1.bin (2048 bytes) or bank2.bin (53248
// bytes) as JSON. A file of another size is refused; a parameter image with a
// wrong checksum is still printed ("ChecksumValid": false) and exits with 1.
int cmdDump(const QStringList &args)
{
    if (args.size() != 1)
        return fail(QStringLiteral("usage: brevant-cli dump FILE"));
    const QString path = args.first();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();

    QJsonObject json;
    bool valid = true;
    if (bytes.size() == ParameterBlock::Size) {
        json = decodeParameterImage(bytes);
        valid = json.value(QStringLiteral("ChecksumValid")).toBool();
    } else if (bytes.size() == AccessImage::Size) {
        json = decodeAccessImage(bytes);
    } else {
        return fail(QStringLiteral("%1: %2 bytes; a bank1.bin holds %3 bytes, a bank2.bin %4")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(bytes.size())
                        .arg(ParameterBlock::Size)
                        .arg(AccessImage::Size));
    }
    json.insert(QStringLiteral("file"), QDir::toNativeSeparators(path));

    QTextStream out(stdout);
    out << QJsonDocument(json).toJson(QJsonDocument::Indented);
    out.flush();
    if (!valid) {
        fail(QStringLiteral("%1: wrong checksum").arg(QDir::toNativeSeparators(path)));
        return 1;
    }
    return 0;
}
