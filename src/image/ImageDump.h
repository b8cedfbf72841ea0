#pragma once

#include <QByteArray>
#include <QJsonObject>

// Decoding of the device images for inspection (brevant-cli dump).

// A parameter image (bank1.bin): every named field, the flag bits by name,
// the stored and the computed checksum and "ChecksumValid". The image must
// hold exactly 2048 bytes.
QJsonObject decodeParameterImage(const QByteArray &image);

// An access-table image (bank2.bin): for each of the three tables its used
// entries (those up to the last entry that is not all zero) with their
// fields, flag bits and code names. The image must hold exactly 53248 bytes.
QJsonObject decodeAccessImage(const QByteArray &image);
