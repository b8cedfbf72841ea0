#pragma once

#include "base/StartProgram.h"

#include <QString>

// Starts another program and waits for it. The configurator holds one through
// the Shell; tests put a recording launcher in its place.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;

    // Starts NomeSW with Parameter and waits for its end, at most 150 s (see
    // launchAndWait).
    virtual LaunchResult Start_Program(const QString &NomeSW, const QString &Parameter,
                                       int tipo) = 0;
};

// The system's program launch.
class SystemProgramLauncher final : public ProgramLauncher
{
public:
    LaunchResult Start_Program(const QString &NomeSW, const QString &Parameter,
                               int tipo) override
    {
        return launchAndWait(NomeSW, Parameter, tipo);
    }
};
