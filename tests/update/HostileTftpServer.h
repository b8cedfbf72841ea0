#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The misbehaving TFTP server of hostile_tftp_server.py on 127.0.0.1, on a
// port it lets the system choose. What it saw comes back from stop() as its
// "EVENT ..." and "FAULT ..." lines; files written to it land in folder().
class HostileTftpServer
{
public:
    ~HostileTftpServer() { stop(); }

    static QString python() { return QStandardPaths::findExecutable(QStringLiteral("python3")); }

    // Starts the server in scenario; false (why set) when it does not come up.
    bool start(const QString &scenario, QString *why)
    {
        if (python().isEmpty()) {
            *why = QStringLiteral("python3 is not installed (scripts/install-deps.sh)");
            return false;
        }
        m_process.setProgram(python());
        m_process.setArguments({QStringLiteral(HOSTILE_TFTP_SERVER),
                                QStringLiteral("--scenario"), scenario,
                                QStringLiteral("--dir"), m_dir.path()});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted()) {
            *why = QStringLiteral("the server does not start: %1").arg(m_process.errorString());
            return false;
        }
        // The first line names the port.
        QDeadlineTimer deadline(10000);
        while (!m_process.canReadLine() && !deadline.hasExpired())
            m_process.waitForReadyRead(int(deadline.remainingTime()));
        const QByteArray line = m_process.readLine().trimmed();
        bool ok = false;
        m_port = line.startsWith("PORT ") ? line.mid(5).toUShort(&ok) : 0;
        if (!ok || m_port == 0) {
            *why = QStringLiteral("the server named no port: \"%1\" %2")
                       .arg(QString::fromLocal8Bit(line),
                            QString::fromLocal8Bit(m_process.readAllStandardError()));
            return false;
        }
        return true;
    }

    quint16 port() const { return m_port; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Ends the server; its lines after the port.
    QStringList stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            // The end of its standard input ends the server once its
            // transfer under way has ended.
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        m_errors += QString::fromUtf8(m_process.readAllStandardError());
        return m_output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // What the server wrote to standard error (a Python traceback).
    QString errors() const { return m_errors; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_output;
    QString m_errors;
};
