#pragma once

#include "LocalServerProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <pwd.h>
#include <unistd.h>

// A real TFTP server for the updater's tests: tftpd-hpa's in.tftpd in the
// foreground on 127.0.0.1, serving and receiving the files of its own
// temporary folder. Remote names are taken relative to that folder.
class TftpServer
{
public:
    ~TftpServer() { stop(); }

    static QString program()
    {
        return QStandardPaths::findExecutable(
            QStringLiteral("in.tftpd"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
    }

    // Starts the server on 127.0.0.1 on a port that is free now, trying a
    // few in case another program takes one first. Returns the port, or 0
    // when the server does not start. See start() for the arguments.
    quint16 startOnFreePort(const QStringList &extraRules = {},
                            const QStringList &extraArgs = {})
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            QUdpSocket probe;
            if (!probe.bind(QHostAddress::LocalHost, 0))
                return 0;
            const quint16 port = probe.localPort();
            probe.close();
            if (start(port, extraRules, extraArgs))
                return port;
            stop();
        }
        return 0;
    }

    // Starts the server on 127.0.0.1:port. extraRules go before the rule that
    // places every file in the folder (remap rules of in.tftpd, e.g.
    // "rG ^0x80000$ other" to answer reads of 0x80000 with the file other).
    // extraArgs are further options of in.tftpd (e.g. "-B", "1000").
    bool start(quint16 port, const QStringList &extraRules = {},
               const QStringList &extraArgs = {})
    {
        if (!m_dir.isValid() || !portFree(port))
            return false;
        const QString map = m_mapDir.filePath(QStringLiteral("remap"));
        QFile f(map);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        for (const QString &rule : extraRules)
            f.write(rule.toLocal8Bit() + '\n');
        f.write("r ^[^/] " + QFile::encodeName(m_dir.path()) + "/\\0\n");
        f.close();

        // The server drops its rights to this user; -c creates new files, -p
        // leaves the access checks to the system.
        const passwd *user = ::getpwuid(::geteuid());
        m_process.setProgram(program());
        m_process.setArguments(QStringList{QStringLiteral("-L"),
                                           QStringLiteral("-a"),
                                           QStringLiteral("127.0.0.1:%1").arg(port),
                                           QStringLiteral("-c"),
                                           QStringLiteral("-p"),
                                           QStringLiteral("-u"),
                                           QString::fromLocal8Bit(user ? user->pw_name : "root"),
                                           QStringLiteral("-m"),
                                           map}
                               + extraArgs + QStringList{m_dir.path()});
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        return startUdpServer(m_process, port, 200);
    }

    static bool portFree(quint16 port) { return udpPortFree(port); }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
    }

    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_mapDir;
    QProcess m_process;
};

// Fails the running test when tftpd-hpa is not installed.
#define REQUIRE_TFTPD()                                                                     \
    do {                                                                                    \
        if (TftpServer::program().isEmpty())                                               \
            QFAIL("in.tftpd (tftpd-hpa) is not installed: scripts/install-deps.sh "         \
                  "installs it");                                                           \
    } while (false)
