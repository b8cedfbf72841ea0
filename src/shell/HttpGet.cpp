// The module libbrevant_http.so: the version check's request through Qt
// Network, loaded by VersionCheck.cpp on the first check (see HttpModule.h).

#include "shell/HttpModule.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

QByteArray get(const QString &url, const QByteArray &accept, int timeoutMs, qint64 maxBytes,
               bool *ok)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept", accept);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);

    QByteArray body;
    bool tooLong = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > maxBytes) {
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
    *ok = !tooLong && reply->error() == QNetworkReply::NoError && body.size() <= maxBytes;
    reply->deleteLater();
    return *ok ? body : QByteArray();
}

const HttpModule kModule{HttpModuleVersion, &get};

} // namespace

extern "C" Q_DECL_EXPORT const HttpModule *brevant_http_module()
{
    return &kModule;
}
