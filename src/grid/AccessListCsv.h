#pragma once

#include "grid/AccessListSchema.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TextTable;

// An access list as a CSV file, the form spreadsheets exchange: the document
// in another form, so that export then import gives back every cell of a
// list the document reader takes. The columns come from the list's schema,
// so a new column needs no code here.
//
// Written: UTF-8 with a byte-order mark (spreadsheets then open accented text
// correctly), comma separated, CR LF after every record; a header record of
// the data columns' document attribute names in column order, then one record
// per grid row up to the end of the list (the first row whose key cell is
// blank after trimming), or up to the last row that holds anything beside its
// Enable cell when rows follow that end, so that nothing the grid holds is
// left out. A value that a spreadsheet would take for a formula (starting
// with "=", "+", "-", "@", a tab or a carriage return, after any apostrophes)
// gets one apostrophe before it. A value is quoted when it holds a comma, a
// semicolon, a quote, a line break or a blank at either end; quotes inside
// are doubled.
//
// Read: the same form, also with ";" as separator (what spreadsheets write in
// many locales; the header record decides), without byte-order mark, and in
// Windows-1252 when the bytes are not UTF-8. Byte-order marks at the start,
// also read as Windows-1252 text ("ï»¿") or repeated, are skipped. Columns are
// matched in any order by document attribute name or by the column title the
// editor shows (in the active language or in English); unknown columns are
// ignored and reported; every column of the list must be present, but for an
// S7comm list with a column S7_Address (or the editor's "S7 Address" title):
// when it lacks any of Data_Type, Data_Identifier, DB_Number, PLC_Area,
// PLC_Add and PLC_Bit, each record's address sets those six (a Data_Type the
// file holds stays when its size fits; a blank address sets nothing, an
// unreadable one refuses the file). Export writes no S7_Address. Values are
// taken as written, as the document reader takes them (the checks decide
// about enabled rows), but for the one apostrophe written before a
// formula-like value.

// The CSV bytes of the list held in grid. Throws BrevantError when the file
// would be larger than import reads (requireReadableSize, naming the row and
// column of the largest value); path only names the file in that error.
QByteArray accessListCsv(AccessList list, const GridTable &grid,
                         const QString &path = QString());

struct AccessListCsvImport
{
    GridTable grid;             // the rows read, in a grid like the one given
    QStringList unknownColumns; // header names that name no column, in file order
    int rows = 0;               // records read
    QList<int> lines;           // line of the header (0) and of the record of grid row k (k)
};

// Reads CSV bytes into a copy of grid: every data row back to its opening
// state, then record k into grid row k.
// Throws BrevantError "<fileName>, line <n>: <reason>" (texts from the named
// texts of `texts`) for a character no document can hold, a quoted value not
// closed, a header that names no column, a missing or repeated column, a
// record with more values than the header, or more records than the grid has
// data rows.
AccessListCsvImport readAccessListCsv(AccessList list, const QByteArray &bytes,
                                      const GridTable &grid, const QString &fileName,
                                      const TextTable &texts);

// The text of a file a spreadsheet wrote: UTF-8 (byte-order marks skipped,
// also ones read as Windows-1252 text), or Windows-1252 when the bytes are
// not UTF-8.
QString csvText(const QByteArray &bytes);

// The separator of delimited text: the one of "," and ";" that its first
// record holds more often outside quotes (a comma when neither appears).
QChar csvSeparator(const QString &text);

// Splits delimited text (separator "," or ";" for CSV, a tab for what
// spreadsheets put on the clipboard) into records of values, RFC 4180
// quoting; wholly empty lines are no record. Text whose quotes do not pair
// up is split plainly at line ends and separators, as spreadsheets do.
QList<QStringList> splitDelimitedText(const QString &text, QChar separator);

// The value a check-box cell takes for a pasted or imported text: "Y" for
// Y, 1, true or x, "N" for N, 0, false (any case, blanks around ignored) and
// for an empty text when emptyIsN is set (else empty stays empty); a null
// QString for anything else.
QString checkBoxValue(const QString &text, bool emptyIsN);

// The text a cell of column takes for pasted text, as the cell editors take
// typed text, or a null QString when the column refuses it (a value its fixed
// list does not offer, a check-box value that is none of the accepted ones).
// Text and editable-list columns take any text (their length limit is
// fitsMaxLength's).
QString acceptedCellValue(const GridTable &grid, int column, const QString &text,
                          bool emptyCheckIsN);

// A value as a message shows it: on one line, each line break (CR LF, CR or
// LF) shown as "↵", so that a message stays one line on the command line and
// in a box.
QString oneLineText(const QString &value);
