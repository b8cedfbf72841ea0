#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// Reading and writing the files the configurator keeps (documents, settings,
// MIB module), with one wording for every failure. Each failure throws
// BrevantError whose text starts with the file's name as displayPath gives it.

// A path as the user sees it: with the system's own separators.
QString displayPath(const QString &path);

// The whole content of a file. Throws BrevantError
// "<file>: cannot be read: <reason>" when it cannot be opened or read.
QByteArray readWholeFile(const QString &path);

// Parses the bytes of the file path as XML. Throws BrevantError
// "<file>: not a well-formed XML document (line L, column C): <parser message>"
// when they are not well-formed.
QDomDocument parseXmlDocument(const QString &path, const QByteArray &bytes);

// Replaces the file with bytes through QSaveFile: the new content appears
// whole or not at all. Throws BrevantError "<file>: cannot be written: <reason>";
// an earlier file then stays whole.
void saveFileAtomically(const QString &path, const QByteArray &bytes);

// Position of the first character that an XML 1.0 document cannot hold, or -1
// when there is none: a control character other than tab, line feed and
// carriage return, half of a surrogate pair without its other half, U+FFFE
// or U+FFFF. Such a character would give a file that no reader (this one
// included) accepts.
qsizetype firstCharXmlCannotHold(const QString &text);

// The one rule of the document writers for such a character: the write is
// refused rather than the character dropped. Throws BrevantError
// "<file>: <where> holds the character U+XXXX, which an XML document cannot
// hold" when text holds one; where names the place (a key, or a list, row and
// attribute). With an empty path the text starts at <where>.
void requireXmlText(const QString &path, const QString &where, const QString &text);

// The place of a cell in an access-list document, for requireXmlText:
// "row R of <list>, attribute <attribute>".
QString listCellPlace(const QString &list, int row, const QString &attribute);
