#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// Runs the built brevant-cli with args and collects what it printed.
struct CliResult
{
    int exitCode = -1; // -1 when it did not run or crashed
    QByteArray out;
    QByteArray err;
};

inline QString cliPath()
{
    return QStringLiteral(BREVANT_BIN_DIR "/brevant-cli");
}

// workingDir: where it runs (empty: this test's own folder).
inline CliResult runCli(const QStringList &args, const QString &workingDir = QString())
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(cliPath(), args);
    CliResult r;
    if (!p.waitForStarted() || !p.waitForFinished(60000)) {
        r.err = "brevant-cli did not run: " + p.errorString().toUtf8();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
