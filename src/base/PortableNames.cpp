#include "base/PortableNames.h"

#include <QStringList>
#include <QStringView>

bool isPortableName(const QString &name)
{
    // A leading dot also covers "." and "..": such an entry is hidden where
    // configurations and languages are listed, so it could be named but
    // never chosen.
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(c))
            return false;
    }
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return false;
    // Device names are reserved on Windows whatever the extension.
    const QString base = name.section(u'.', 0, 0).trimmed();
    static const QStringList reserved = [] {
        QStringList r{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                      QStringLiteral("NUL")};
        for (int i = 1; i <= 9; ++i)
            r << QStringLiteral("COM%1").arg(i) << QStringLiteral("LPT%1").arg(i);
        return r;
    }();
    for (const QString &device : reserved) {
        if (sameName(base, device))
            return false;
    }
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
