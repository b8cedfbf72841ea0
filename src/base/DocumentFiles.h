#pragma once

#include "base/BrevantError.h"

#include <QByteArray>
#include <QDomDocument>
#include <QFileDevice>
#include <QString>

#include <functional>

// Reading and writing the files the configurator keeps (documents, settings,
// MIB module, device images), with one wording for every failure. Each failure throws
// BrevantError whose text starts with the file's name as displayPath gives it.

// A path as the user sees it: with the system's own separators.
QString displayPath(const QString &path);

// The most bytes a document, the settings or a language file may hold. The
// largest real document is well under 1 MB; the cap keeps a wrong file (a
// disk image, a link to /dev/zero) from exhausting memory.
inline constexpr qint64 kMaxDocumentBytes = 16 * 1024 * 1024;

// Why the file at path cannot be read whole: it is not a regular file (a
// folder, a FIFO, a device, also behind a symlink) or holds more than
// maxBytes. Empty when it can be read (or does not exist: opening it then
// names that reason).
QString unreadableFileReason(const QString &path, qint64 maxBytes = kMaxDocumentBytes);

// The whole content of a regular file of at most maxBytes. Throws
// BrevantError "<file>: cannot be read: <reason>" when it is something else,
// or cannot be opened or read.
QByteArray readWholeFile(const QString &path, qint64 maxBytes = kMaxDocumentBytes);

// The one rule of every writer whose file a reader later takes through
// readWholeFile (the access-list documents, ParGen.xml, the settings, the
// update file, the CSV of an access list): the file is refused before it is
// written when it would hold more than kMaxDocumentBytes, so that no reader
// meets a file it refuses and the earlier file stays. largestPlace names the
// largest value, where the user can shorten it; it is asked for only when the
// file is too large. Throws BrevantError "<file>: the file would hold N bytes,
// more than the M bytes a file of the program may hold; the largest value is
// <place> (B bytes)", B being the value's size in UTF-8. With an empty path
// the text starts at "the file".
struct LargestValue
{
    QString place;
    qint64 bytes = -1;
    // Takes value when it is larger than the largest so far.
    void consider(const QString &valuePlace, const QString &value);
};
void requireReadableSize(const QString &path, qint64 bytes,
                         const std::function<LargestValue()> &largestPlace);

// The deepest element nesting a document may have. The configurator's own
// documents are four levels deep; the DOM parser's time grows with the
// square of the depth, so a deeper file is refused before it is built.
inline constexpr int kMaxXmlDepth = 64;

// Parses the bytes of the file path as XML. Throws BrevantError
// "<file>: not a well-formed XML document (line L, column C): <parser message>"
// when they are not well-formed, and "<file>: the document is nested deeper
// than 64 levels (line L, column C)" when elements nest deeper than
// kMaxXmlDepth.
QDomDocument parseXmlDocument(const QString &path, const QByteArray &bytes);

// Who chose the place of a file, which decides what a write does with
// something other than a regular file found there.
enum class WriteTarget {
    // A file the program keeps (documents, images, settings, the update
    // file): a symlink at its place is replaced by the new file, never
    // written through; a FIFO, device or folder there is refused.
    ProgramFile,
    // A file the user named (the MIB file, an output on the command line): a
    // symlink is followed, and an existing special file (a FIFO, a terminal,
    // /dev/null) is written directly, never replaced.
    UserChoice,
};

// Replaces the file with bytes through QSaveFile: the new content appears
// whole or not at all (a special file the user chose is written directly).
// Throws BrevantError "<file>: cannot be written: <reason>"; an earlier file
// then stays whole.
void saveFileAtomically(const QString &path, const QByteArray &bytes,
                        WriteTarget target = WriteTarget::ProgramFile);

// The error of every failed write: "<file>: cannot be written: <reason>".
BrevantError cannotBeWritten(const QString &path, const QString &reason);

// Writes bytes and flushes them, checking both: the one way every writer
// finds out that the data did not reach the file.
bool writeAndFlush(QFileDevice &file, const QByteArray &bytes);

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
