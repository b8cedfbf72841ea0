#pragma once

#include <QString>

// How a launch ended.
struct LaunchResult
{
    enum class Outcome {
        NotStarted,   // the program could not be started; error says why
        Ended,        // the program ended within the limit; exitCode holds its code
        StillRunning, // the limit passed; the program was left running
    };
    Outcome outcome = Outcome::NotStarted;
    int exitCode = -1; // 128 + signal number when a signal ended it
    QString error;
};

// Launches a program and waits for its end in steps of 10 ms, at most
// limitMs (150 s by default). A program that runs longer is left running and
// the caller continues. tipo 0 asks for the program's window to be shown, any
// other value for it to be hidden (only meaningful where the system
// distinguishes the two).
LaunchResult launchAndWait(const QString &NomeSW, const QString &Parameter, int tipo,
                           int limitMs = 150000);

// The same, telling only whether the program was started and ended within
// the limit.
bool Start_Program(const QString &NomeSW, const QString &Parameter, int tipo,
                   int limitMs = 150000);
