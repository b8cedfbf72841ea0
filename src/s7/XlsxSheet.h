#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Why a file could not be read as a workbook.
struct XlsxError
{
    QString reason;
};

// The cells of a workbook's tag sheet (.xlsx, Office Open XML): the sheet
// named "PLC Tags" when there is one, else the first. Each row that holds a
// cell comes with its row number (from 1); cells are texts (shared strings,
// inline strings and numbers as written), placed by their column letters, at
// most 64 columns. The zip is opened with QuaZip; no entry is read past
// maxEntryBytes uncompressed, whatever its header claims, so a small file
// cannot unpack into a huge one. Throws XlsxError, also when the module that
// reads workbooks cannot be loaded.
QList<std::pair<int, QStringList>> readXlsxFirstSheet(const QByteArray &bytes,
                                                      qint64 maxEntryBytes);

// The reader itself is the module libbrevant_xlsx.so (XlsxSheet.cpp, with
// QuaZip), loaded on the first workbook (XlsxModule.cpp): its one exported
// function returns false with the reason where readXlsxFirstSheet throws.
#define BREVANT_XLSX_MODULE_SYMBOL "brevant_xlsx_read"
extern "C" bool brevant_xlsx_read(const QByteArray *bytes, qint64 maxEntryBytes,
                                  QList<std::pair<int, QStringList>> *rows, QString *reason);
