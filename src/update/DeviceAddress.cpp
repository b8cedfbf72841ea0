/*
 * Parses and prints the dotted IPv4 address, with an optional port, that the device commands use.
 */
#include "update/DeviceAddress.h"

#include <QRegularExpression>
#include <QStringList>

QString DeviceAddress::text() const
{
    // Port 0 means no port, so it is left out of the text.
    return port == 0 ? address : QStringLiteral("%1:%2").arg(address).arg(port);
}

std::optional<DeviceAddress> parseDeviceAddress(const QString &text, bool portAllowed)
{
    static const QRegularExpression form(QStringLiteral(
        "^(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\."
        "(0|[1-9][0-9]{0,2})(?::([1-9][0-9]{0,4}))?\\z"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QStringList octets;
    for (int i = 1; i <= 4; ++i) {
        if (m.captured(i).toInt() > 255)
            return std::nullopt;
        octets << m.captured(i);
    }
    DeviceAddress device{octets.join(QLatin1Char('.')), 0};
    if (m.hasCaptured(5)) {
        const int port = m.captured(5).toInt();
        if (!portAllowed || port > 65535)
            return std::nullopt;
        device.port = quint16(port);
    }
    return device;
}
