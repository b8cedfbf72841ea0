#pragma once

#include "grid/AccessListSchema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TextTable;

// An access list as a CSV file, the form spreadsheets exchange. The columns
// come from the list's schema, so a new column needs no code here.
//
// Written: UTF-8 with a byte-order mark (spreadsheets then open accented text
// correctly), comma separated, CR LF after every record; a header record of
// the data columns' document attribute names in column order, then one record
// per grid row up to the end of the list (the first row whose key cell is
// blank after trimming). A value is quoted when it holds a comma, a semicolon,
// a quote, a line break or a blank at either end; quotes inside are doubled.
//
// Read: the same form, also with ";" as separator (what spreadsheets write in
// many locales; the header record decides) and without byte-order mark.
// Columns are matched by header name in any order; unknown columns are
// ignored and reported. A column absent from the header takes the value the
// document reader gives an absent attribute; a column the document requires
// must be present.

// The CSV bytes of the list held in grid.
QByteArray accessListCsv(AccessList list, const GridTable &grid);

struct AccessListCsvImport
{
    GridTable grid;             // the rows read, in a grid like the one given
    QStringList unknownColumns; // header names that name no column, in file order
    int rows = 0;               // records read
};

// Reads CSV bytes into a copy of grid: every data row back to its opening
// state, then record k into grid row k. Check-box values Y, N, y, n and empty
// stay as written (an exact round trip of what the document holds); 1/0,
// true/false and x in any case become "Y" or "N"; a value a fixed-list
// column does not offer is refused.
// Throws BrevantError "<fileName>, line <n>: <reason>" (texts from the named
// texts of `texts`) for a file that is not CSV text, a missing or repeated
// column, more records than the grid has data rows, or a value not offered.
AccessListCsvImport readAccessListCsv(AccessList list, const QByteArray &bytes,
                                      const GridTable &grid, const QString &fileName,
                                      const TextTable &texts);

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

// The text a cell of column takes for text, or a null QString when the
// column refuses it (a value its fixed list does not offer, a check-box value
// that is none of the accepted ones). Text and editable-list columns take
// any text.
QString acceptedCellValue(const GridTable &grid, int column, const QString &text,
                          bool emptyCheckIsN);

// A value as a message shows it: on one line, each line break (CR LF, CR or
// LF) shown as "↵", so that a message stays one line on the command line and
// in a box.
QString oneLineText(const QString &value);
