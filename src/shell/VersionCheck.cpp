#include "shell/VersionCheck.h"

#include "base/UComon.h"
#include "shell/Shell.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr qint64 kMaxReplyBytes = 64 * 1024;

} // namespace

int VersionCheck::Conv_Version(const QString &Ver_str)
{
    const qsizetype blank = Ver_str.indexOf(u' ');
    const QString part = trimBlank(blank < 0 ? Ver_str : Ver_str.mid(blank + 1));
    if (part.size() < 5)
        return -1;
    const QString digits = QString(part.at(0)) + part.at(2) + part.at(3) + part.at(4);
    return textAsNumber(digits);
}

bool VersionCheck::isNewer(const QString &reply, const QString &ownVersion)
{
    const QString trimmed = trimBlank(reply);
    const QString upper = asciiUpper(trimmed);
    if (upper.isEmpty() || upper == QLatin1String("VER. 0.000"))
        return false;
    const int own = Conv_Version(ownVersion);
    const int published = Conv_Version(trimmed);
    return own != -1 && published != -1 && published > own;
}

QString VersionCheck::queryUrl(const QString &siteUrl)
{
    QUrl url(siteUrl + QStringLiteral("/home/download/GetversionSW.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("nomesw"), QString::fromLatin1(Shell::SoftwareCode));
    url.setQuery(query);
    return url.toString();
}

QString VersionCheck::fetchReply(const QString &siteUrl, int timeoutMs)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request{QUrl(queryUrl(siteUrl))};
    request.setRawHeader("Accept",
                         "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);

    QByteArray body;
    bool tooLong = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > kMaxReplyBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A second guard in case the transfer timeout does not cover connecting.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(timeoutMs + 1000);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!tooLong)
        body += reply->readAll();
    const bool failed = tooLong || reply->error() != QNetworkReply::NoError
        || body.size() > kMaxReplyBytes;
    reply->deleteLater();
    if (failed)
        return QString();
    return QString::fromUtf8(body);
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
