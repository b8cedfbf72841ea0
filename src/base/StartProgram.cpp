#include "base/StartProgram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

// Not QProcess: it stops its child when it is destroyed, and a program that
// outlives the wait (the updater) must keep running.
bool Start_Program(const QString &NomeSW, const QString &Parameter, int tipo, int limitMs)
{
    Q_UNUSED(tipo);
    if (NomeSW.isEmpty())
        return false;
    const QByteArray program = QFile::encodeName(NomeSW);
    std::vector<QByteArray> args;
    args.push_back(program);
    for (const QString &a : QProcess::splitCommand(Parameter))
        args.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;

    QElapsedTimer started;
    started.start();
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) {
            QThread::msleep(10);
            return r == pid;
        }
        if (started.elapsed() >= limitMs)
            return false;
        QThread::msleep(10);
    }
}
