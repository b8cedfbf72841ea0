#include "base/OptionalModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

QString optionalModuleFolder()
{
    // The real folder of the program, also when it was started through a
    // link (/usr/bin/brevant) or before the application object exists.
    const QString program = QCoreApplication::instance()
        ? QCoreApplication::applicationFilePath()
        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(program).absolutePath() + QStringLiteral("/lib");
}

QFunctionPointer resolveOptionalModule(const char *name, int version, const char *symbol,
                                       QString *error)
{
    // Only this folder is searched (the path is absolute). The library is
    // never unloaded: QLibrary keeps it loaded after the object is gone.
    const QString path = optionalModuleFolder() + QLatin1Char('/') + QLatin1String(name);
    QLibrary library;
    if (version >= 0)
        library.setFileNameAndVersion(path, version);
    else
        library.setFileName(path);
    const QFunctionPointer function = library.resolve(symbol);
    if (!function && error)
        *error = library.errorString();
    return function;
}
