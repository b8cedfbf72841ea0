/*
 * Asks the maker's site whether a newer configurator is published, and builds the site's page
 * addresses. Check_Version passes the reply from fetchReply to isNewer. fetchReply sends the query
 * built by queryUrl through an HTTP module that is loaded only if present. isNewer compares that
 * reply with the program's own version through Conv_Version.
 */
#include "shell/VersionCheck.h"

#include "base/OptionalModule.h"
#include "base/UComon.h"
#include "shell/HttpModule.h"
#include "shell/Shell.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

// The largest reply body handed to the HTTP module's get.
constexpr qint64 kMaxReplyBytes = 64 * 1024;

} // namespace

int VersionCheck::Conv_Version(const QString &Ver_str)
{
    const qsizetype blank = Ver_str.indexOf(u' ');
    const QString part = trimBlank(blank < 0 ? Ver_str : Ver_str.mid(blank + 1));
    if (part.size() < 5)
        return -1;
    // Skips the dot, so "1.002" takes characters 0, 2, 3 and 4 to give "1002".
    const QString digits = QString(part.at(0)) + part.at(2) + part.at(3) + part.at(4);
    return textAsNumber(digits);
}

bool VersionCheck::isNewer(const QString &reply, const QString &ownVersion)
{
    const QString trimmed = trimBlank(reply);
    const QString upper = asciiUpper(trimmed);
    // Matched after upper-casing, so "ver. 0.000" is refused too.
    if (upper.isEmpty() || upper == QLatin1String("VER. 0.000"))
        return false;
    const int own = Conv_Version(ownVersion);
    const int published = Conv_Version(trimmed);
    // If either text holds no version, the answer is false, so a malformed reply never announces
    // an update.
    return own != -1 && published != -1 && published > own;
}

QString VersionCheck::queryUrl(const QString &siteUrl)
{
    QUrl url(siteUrl + QStringLiteral("/home/download/GetversionSW.asp"));
    QUrlQuery query;
    // The query string nomesw=RI40913 names this product to the site.
    query.addQueryItem(QStringLiteral("nomesw"), QString::fromLatin1(Shell::SoftwareCode));
    url.setQuery(query);
    return url.toString();
}

QString VersionCheck::fetchReply(const QString &siteUrl, int timeoutMs)
{
    // Loaded once a process; without the module every check fails quietly,
    // as one without a network does.
    static const HttpModule *module = loadOptionalModuleInterface<HttpModule>(
        "brevant_http", BREVANT_HTTP_MODULE_SYMBOL, HttpModuleVersion, nullptr);
    if (!module)
        return QString();
    bool ok = false;
    const QByteArray body =
        module->get(queryUrl(siteUrl),
                    "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
                    timeoutMs, kMaxReplyBytes, &ok);
    // A failed request gives an empty text, which isNewer reads as no newer version.
    return ok ? QString::fromUtf8(body) : QString();
}

bool VersionCheck::Check_Version(const QString &siteUrl)
{
    return isNewer(fetchReply(siteUrl), QString::fromLatin1(Shell::ProgramVersion));
}

QString VersionCheck::downloadPageUrl(const QString &siteUrl)
{
    return siteUrl + QStringLiteral("/Home/download/download.asp#DI40913");
}

QString VersionCheck::homePageUrl(const QString &siteUrl)
{
    return siteUrl + QStringLiteral("/HOME/default.asp?frompg=RI40913");
}
