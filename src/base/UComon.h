#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The one rule for numbers taken from cells and documents: an optional "+" or
// "-" followed by decimal digits, nothing else (no blanks, no hex), within the
// signed 32-bit range. Anything else is "not a number".
std::optional<qint32> parseNumber(QStringView text);

// A cell or field read as a number where a check tests a range: the value of
// parseNumber, and -1 for a text that is not a number, so that every range
// that starts at 0 or above refuses it.
qint32 textAsNumber(const QString &text);

// Upper-cases ASCII letters only (other characters are kept as they are).
QString asciiUpper(const QString &text);

// The one trimming rule of cells, documents, language files and replies:
// removes the characters with codes up to U+0020 (blanks and control
// characters) from both ends.
QString trimBlank(const QString &text);
// The same rule over a view, without copying.
QStringView trimmedBlank(QStringView text);

// The one octet rule: an octet is valid when its whole text is an integer
// from 0 to 255 (textAsNumber: no blanks, no hex). Its value, or nothing when
// the text is not a valid octet. The octet fields' checks, Split_IP_Text and
// IP_Text_To_Bytes all apply it.
std::optional<quint8> octetValue(const QString &text);

// Checks a dotted IPv4 text and returns its four parts, trimmed. Parts found
// before a failure are stored in parts; the others keep their values.
bool Split_IP_Text(const QString &text, std::array<QString, 4> &parts);

// Converts a dotted IPv4 text to four octets. Returns false (error) when the
// text is empty (octets untouched) or any part is not a number from 0 to 255
// (that octet becomes 0; the other parts are still converted).
bool IP_Text_To_Bytes(const QString &text, std::array<quint8, 4> &octets);

int Security_Level_Index(const QString &text);
int Authority_Mode_Index(const QString &text);
int Privacy_Mode_Index(const QString &text);
