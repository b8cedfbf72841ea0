#pragma once

#include <QString>

#include <optional>

// A device named on the command line: a dotted IPv4 literal (four decimal
// numbers 0 to 255 without leading zeros, no names), and a port when the
// text ends in ":PORT" (1 to 65535) and ports are allowed; port 0 when none
// was given. nullopt for anything else.
struct DeviceAddress
{
    QString address;
    quint16 port = 0;

    // "10.0.0.7", or "10.0.0.7:2008" with a port.
    QString text() const;
};
std::optional<DeviceAddress> parseDeviceAddress(const QString &text, bool portAllowed);
