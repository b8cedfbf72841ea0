#pragma once

#include <QHostAddress>
#include <QProcess>
#include <QUdpSocket>

#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>
#endif

// Starting a test's own server on a UDP port of 127.0.0.1 (in.tftpd, snmpd).

// True when nothing listens on 127.0.0.1:port.
inline bool udpPortFree(quint16 port)
{
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress);
}

// Starts the prepared process and waits until it holds the port (at most
// tries × 10 ms). The server ends with the test process: a test killed on a
// time-out cannot stop it, and it must not keep the port for the next run.
// False when it does not start, ends early or never takes the port.
inline bool startUdpServer(QProcess &process, quint16 port, int tries)
{
#ifdef __linux__
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    process.start();
    if (!process.waitForStarted())
        return false;
    for (int i = 0; i < tries; ++i) {
        if (!udpPortFree(port))
            return process.state() == QProcess::Running;
        if (process.waitForFinished(10))
            return false;
    }
    return false;
}
