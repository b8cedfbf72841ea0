/*
 * Forwards readXlsxFirstSheet to the exported function of the separately loaded workbook module,
 * and turns that function's false-with-reason result into a thrown XlsxError.
 */
#include "s7/XlsxSheet.h"

#include "base/OptionalModule.h"

#include <mutex>

// readXlsxFirstSheet through the module libbrevant_xlsx.so, loaded on the
// first workbook read.
QList<std::pair<int, QStringList>> readXlsxFirstSheet(const QByteArray &bytes,
                                                      qint64 maxEntryBytes)
{
    using Entry = decltype(&brevant_xlsx_read);
    static Entry entry = nullptr;
    static QString loadError;
    static std::once_flag once;
    // The module is resolved at most once, even across threads; after a failed load, every later
    // call throws the same loadError.
    std::call_once(once, [] {
        entry = reinterpret_cast<Entry>(
            resolveOptionalModule("brevant_xlsx", -1, BREVANT_XLSX_MODULE_SYMBOL, &loadError));
    });
    if (!entry)
        throw XlsxError{loadError};
    QList<std::pair<int, QStringList>> rows;
    QString reason;
    if (!entry(&bytes, maxEntryBytes, &rows, &reason))
        throw XlsxError{reason};
    return rows;
}
