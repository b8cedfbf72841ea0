#pragma once

#include <QByteArray>
#include <QJsonObject>

// Decoding of the device images for inspection (brevant-cli dump).

// What a decoding shows of the secrets an image holds: the SNMPv3
// authentication and privacy keys (bank1.bin) and the community names of the
// SNMP entries (bank2.bin). Masked, a secret that holds any text shows as
// kMaskedSecret, whatever its length; an empty one stays empty, since a
// missing key is worth seeing and tells nothing about the others.
enum class DumpSecrets { Masked, Shown };

inline constexpr const char *kMaskedSecret = "********";

// A parameter image (bank1.bin): every named field, the flag bits by name,
// the stored and the computed checksum and "ChecksumValid". The image must
// hold exactly 2048 bytes.
QJsonObject decodeParameterImage(const QByteArray &image, DumpSecrets secrets);

// An access-table image (bank2.bin): for each of the three tables its used
// entries (those up to the last entry that is not all zero) with their
// fields, flag bits and code names. The image must hold exactly 53248 bytes.
QJsonObject decodeAccessImage(const QByteArray &image, DumpSecrets secrets);
