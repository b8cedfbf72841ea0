/*
 * Rethrows the exception being handled and turns it into one line of text. BrevantError and
 * bad_alloc are caught before std::exception, which would also match them.
 */
#include "base/BrevantError.h"

#include <exception>
#include <new>

QString describeCurrentException()
{
    try {
        throw;
    } catch (const BrevantError &e) {
        return e.text();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Not enough memory to complete the operation");
    } catch (const std::exception &e) {
        return QStringLiteral("Unexpected error: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("Unexpected error");
    }
}
