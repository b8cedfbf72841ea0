#pragma once

#include <QByteArray>

// A settings file (Brevant.xml) naming project as the last configuration, with
// the address 10.0.0.7, English, and flags (the <lastinternet> element, if any).
inline QByteArray settingsXml(const QByteArray &project, const QByteArray &flags = QByteArray())
{
    return "<Conf_Settings><lastproj><projectname>" + project
        + "</projectname></lastproj><lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
          "<lastlang><language>English</language></lastlang>"
        + flags + "</Conf_Settings>";
}
