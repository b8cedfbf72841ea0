#pragma once

#include <QString>

// Launches a program and waits for its end in steps of 10 ms, at most
// limitMs (150 s by default). A program that runs longer is left running and
// the caller continues; a program that cannot be started is ignored.
// tipo 0 asks for the program's window to be shown, any other value for it to
// be hidden (only meaningful where the system distinguishes the two).
// Returns true when the program was started and ended within the limit.
bool Start_Program(const QString &NomeSW, const QString &Parameter, int tipo,
                   int limitMs = 150000);
