#pragma once

#include "LocalServerProcess.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

// A real SNMP agent for the device check's tests: net-snmp's snmpd in the
// foreground on 127.0.0.1, with its own configuration file only (no system
// configuration, no MIB files, its persistent files in its own temporary
// folder). The converter's objects are served at their ".0" instances by a
// pass_persist script (python3) that answers from a fixed table.
class SnmpAgent
{
public:
    struct Setup
    {
        QStringList communities;             // read-only communities
        QString user;                        // empty: no v3 user
        QString authProtocol = QStringLiteral("SHA");
        QString authKey;
        QString privProtocol = QStringLiteral("AES");
        QString privKey;
        QString sysDescr = QStringLiteral("Test converter");
        QString sysName;
        QString sysContact;
        QString sysLocation;
        // Served objects, dotted identifier with ".0" -> {"integer" or
        // "string", value}.
        QMap<QString, QPair<QString, QString>> objects;
    };

    ~SnmpAgent() { stop(); }

    static QString program()
    {
        return QStandardPaths::findExecutable(
            QStringLiteral("snmpd"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
    }

    // Starts the agent on a port of 127.0.0.1 that is free now; 0 when it
    // does not start.
    quint16 startOnFreePort(const Setup &setup)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            QUdpSocket probe;
            if (!probe.bind(QHostAddress::LocalHost, 0))
                return 0;
            const quint16 port = probe.localPort();
            probe.close();
            if (start(port, setup))
                return port;
            stop();
        }
        return 0;
    }

    bool start(quint16 port, const Setup &setup)
    {
        if (!m_dir.isValid())
            return false;
        const QString script = m_dir.filePath(QStringLiteral("objects.py"));
        if (!writeFile(script, scriptText(setup.objects)))
            return false;
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QStringList conf;
        conf << QStringLiteral("agentaddress udp:127.0.0.1:%1").arg(port);
        for (const QString &community : setup.communities)
            conf << QStringLiteral("rocommunity %1 127.0.0.1").arg(community);
        if (!setup.user.isEmpty()) {
            QString create = QStringLiteral("createUser %1").arg(setup.user);
            QString level = QStringLiteral("noauth");
            if (!setup.authKey.isEmpty()) {
                create += QStringLiteral(" %1 \"%2\"").arg(setup.authProtocol, setup.authKey);
                level = QStringLiteral("auth");
                if (!setup.privKey.isEmpty()) {
                    create += QStringLiteral(" %1 \"%2\"").arg(setup.privProtocol, setup.privKey);
                    level = QStringLiteral("priv");
                }
            }
            conf << create << QStringLiteral("rouser %1 %2").arg(setup.user, level);
        }
        conf << QStringLiteral("sysdescr %1").arg(setup.sysDescr);
        if (!setup.sysName.isEmpty())
            conf << QStringLiteral("sysname %1").arg(setup.sysName);
        if (!setup.sysContact.isEmpty())
            conf << QStringLiteral("syscontact %1").arg(setup.sysContact);
        if (!setup.sysLocation.isEmpty())
            conf << QStringLiteral("syslocation %1").arg(setup.sysLocation);
        conf << QStringLiteral("pass_persist .1.3.6.1.4.1 %1").arg(script);
        const QString confFile = m_dir.filePath(QStringLiteral("snmpd.conf"));
        if (!writeFile(confFile, conf.join(QLatin1Char('\n')).toUtf8() + '\n'))
            return false;

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), m_dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("MIBS"), QString());
        env.insert(QStringLiteral("MIBDIRS"), m_dir.filePath(QStringLiteral("no-mibs")));
        m_process.setProcessEnvironment(env);
        m_process.setProgram(program());
        // -f foreground, -Lo log to stdout, -C no other configuration file,
        // -r no complaint about files only root may read.
        m_process.setArguments({QStringLiteral("-f"), QStringLiteral("-Lo"), QStringLiteral("-C"),
                                QStringLiteral("-r"), QStringLiteral("-c"), confFile});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        return startUdpServer(m_process, port, 300);
    }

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

    // What the agent printed (for a failing test's message).
    QString log() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // The pass_persist protocol: "PING" -> "PONG"; "get"/"getnext" and an
    // identifier -> identifier, type, value, or "NONE"; "set" is refused.
    static QByteArray scriptText(const QMap<QString, QPair<QString, QString>> &objects)
    {
        QByteArray table = "{";
        for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
            table += "'." + it.key().toLatin1() + "': ('" + it.value().first.toLatin1() + "', "
                + QByteArray("'") + it.value().second.toUtf8().toHex() + "'),";
        }
        table += "}";
        return "#!/usr/bin/python3\n"
               "import sys\n"
               "objs = {k: (t, bytes.fromhex(v).decode()) for k, (t, v) in " + table + ".items()}\n"
               "def key(o): return [int(x) for x in o.strip('.').split('.')]\n"
               "def answer(o):\n"
               "    t, v = objs[o]\n"
               "    print(o); print(t); print(v, flush=True)\n"
               "while True:\n"
               "    line = sys.stdin.readline()\n"
               "    if not line: break\n"
               "    cmd = line.strip()\n"
               "    if cmd == 'PING':\n"
               "        print('PONG', flush=True); continue\n"
               "    oid = sys.stdin.readline().strip()\n"
               "    if cmd == 'get':\n"
               "        if oid in objs: answer(oid)\n"
               "        else: print('NONE', flush=True)\n"
               "    elif cmd == 'getnext':\n"
               "        later = sorted((o for o in objs if key(o) > key(oid)), key=key)\n"
               "        if later: answer(later[0])\n"
               "        else: print('NONE', flush=True)\n"
               "    elif cmd == 'set':\n"
               "        sys.stdin.readline(); print('not-writable', flush=True)\n";
    }

    QTemporaryDir m_dir;
    QProcess m_process;
};

// Fails the running test when snmpd or python3 is not installed.
#define REQUIRE_SNMPD()                                                                     \
    do {                                                                                    \
        if (SnmpAgent::program().isEmpty())                                                \
            QFAIL("snmpd (net-snmp) is not installed: scripts/install-deps.sh installs it"); \
        if (!QFile::exists(QStringLiteral("/usr/bin/python3")))                            \
            QFAIL("python3 is not installed: scripts/install-deps.sh installs it");         \
    } while (false)
