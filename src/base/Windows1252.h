#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252 from our own table, so language files and MIB files give the
// same characters and bytes whether or not the Qt build carries a converter
// for that code page. The five bytes the code page leaves undefined stand for
// the control characters of the same value, as the system's converter maps them.
namespace Windows1252 {

QString decode(const QByteArray &bytes);

// A character the code page lacks becomes "?" (a surrogate pair counts as one).
QByteArray encode(const QString &text);

} // namespace Windows1252
