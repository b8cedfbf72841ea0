/*
 * Serves loopback HTTP requests for tests with a reply the test sets through status and body. Each
 * socket's bytes are buffered until the headers end; then the request line is logged, the reply is
 * written and the connection is closed. Call start() before url().
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A one-shot HTTP server on 127.0.0.1 answering every request with a fixed
// status and body; it records the request line of each query.
class LocalHttpServer : public QObject
{
public:
    QByteArray status = "200 OK";
    QByteArray body;
    QList<QByteArray> requests;

    // Port 0 lets the system choose a free port, which url() reads back.
    bool start() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void stop() { m_server.close(); }

    LocalHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_pending[s] += s->readAll();
                    // Waits for the blank line that ends the headers; a request body is not
                    // awaited.
                    if (!m_pending[s].contains("\r\n\r\n"))
                        return;
                    // Keeps only the first line, e.g. "GET /x HTTP/1.1".
                    requests.append(m_pending[s].left(m_pending[s].indexOf("\r\n")));
                    s->write("HTTP/1.0 " + status + "\r\nContent-Type: text/html\r\n"
                             "Content-Length: " + QByteArray::number(body.size())
                             + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

private:
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
