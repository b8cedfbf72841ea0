/*
 * Launches a program with posix_spawn, its parameter text split into arguments, and then polls for
 * its end without blocking until the limit passes. Start_Program reduces that result to one yes or
 * no.
 */
#include "base/StartProgram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

// Not QProcess: it stops its child when it is destroyed, and a program that
// outlives the wait (the updater) must keep running.
LaunchResult launchAndWait(const QString &NomeSW, const QString &Parameter, int tipo,
                           int limitMs)
{
    Q_UNUSED(tipo);
    LaunchResult result;
    if (NomeSW.isEmpty()) {
        result.error = QStringLiteral("no program named");
        return result;
    }
    const QByteArray program = QFile::encodeName(NomeSW);
    std::vector<QByteArray> args;
    args.push_back(program);
    // argv[0] is the program path itself. QProcess::splitCommand keeps a quoted part as one
    // argument, so "-f \"a b\"" gives two arguments.
    for (const QString &a : QProcess::splitCommand(Parameter))
        args.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    // posix_spawn needs a null pointer at the end of argv. These pointers point into the buffers
    // of args, which lives until the function returns.
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawnError =
        posix_spawn(&pid, program.constData(), nullptr, nullptr, argv.data(), environ);
    if (spawnError != 0) {
        result.error = QStringLiteral("%1: cannot be started: %2")
                           .arg(NomeSW, QString::fromLocal8Bit(std::strerror(spawnError)));
        return result;
    }

    QElapsedTimer started;
    started.start();
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // A waitpid error other than EINTR also ends the wait, with exitCode left at -1. A child
        // ended by signal 9 reports 128 + 9 = 137.
        if (r == pid || (r < 0 && errno != EINTR)) {
            QThread::msleep(10);
            result.outcome = LaunchResult::Outcome::Ended;
            if (r == pid && WIFEXITED(status))
                result.exitCode = WEXITSTATUS(status);
            else if (r == pid && WIFSIGNALED(status))
                result.exitCode = 128 + WTERMSIG(status);
            return result;
        }
        // The limit is tested only after a poll, so a limitMs of 0 still polls once.
        if (started.elapsed() >= limitMs) {
            result.outcome = LaunchResult::Outcome::StillRunning;
            return result;
        }
        QThread::msleep(10);
    }
}

bool Start_Program(const QString &NomeSW, const QString &Parameter, int tipo, int limitMs)
{
    const LaunchResult r = launchAndWait(NomeSW, Parameter, tipo, limitMs);
    // True also for a non-zero exit code. False when the program did not start, is still running,
    // or waitpid failed without a status.
    return r.outcome == LaunchResult::Outcome::Ended && r.exitCode != -1;
}
