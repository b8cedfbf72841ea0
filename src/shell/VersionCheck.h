#pragma once

#include <QString>

// The query for a newer version of the configurator on the maker's site.
namespace VersionCheck {

// The converted number of a version text: the part after the first blank,
// trimmed, its characters 1, 3, 4 and 5 read as a decimal integer
// ("VER. 1.002" gives 1002); -1 when the text holds no version.
int Conv_Version(const QString &Ver_str);

// Decides from the server's reply whether it announces a newer version than
// ownVersion. An empty reply or "VER. 0.000" means no.
bool isNewer(const QString &reply, const QString &ownVersion);

// The query address under siteUrl (no trailing slash).
QString queryUrl(const QString &siteUrl);

// Asks siteUrl for the published version and returns the reply body, or an
// empty text on any failure. Gives up after timeoutMs and reads at most
// 64 KiB (a longer body counts as a failure). Blocks in a local event loop.
QString fetchReply(const QString &siteUrl, int timeoutMs = 10000);

// True when siteUrl publishes a version newer than the program's own.
bool Check_Version(const QString &siteUrl);

// The download page that the "new version" link opens.
QString downloadPageUrl(const QString &siteUrl);
// The home page that the maker label opens.
QString homePageUrl(const QString &siteUrl);

} // namespace VersionCheck
