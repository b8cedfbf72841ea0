#pragma once

#include <QFunctionPointer>
#include <QString>

// A shared library of the program that only one feature needs: in the folder
// lib/ beside the running program (the build's bin/lib, the package's
// /usr/lib/brevant/lib), loaded when the feature is first used instead of at
// every start, so that starting a program loads none of its libraries.
//
// Loads the library `name` (libNAME.so, or libNAME.so.VERSION when version
// is not negative) from there, once a process (it stays loaded), and returns
// its function `symbol`, or null with *error saying why.
QFunctionPointer resolveOptionalModule(const char *name, int version, const char *symbol,
                                       QString *error);

// A module whose one exported function `symbol` returns its interface: a
// struct Module with an int `version` first. The interface when the module
// loads and its version is `version`; else null with *error saying why (a
// stale module of another build is refused, never called).
template <typename Module>
const Module *loadOptionalModuleInterface(const char *name, const char *symbol, int version,
                                          QString *error)
{
    using Entry = const Module *(*)();
    const auto entry = reinterpret_cast<Entry>(resolveOptionalModule(name, -1, symbol, error));
    if (!entry)
        return nullptr;
    const Module *module = entry();
    if (!module || module->version != version) {
        if (error)
            *error = QStringLiteral("lib%1.so is of another version").arg(QLatin1String(name));
        return nullptr;
    }
    return module;
}

// The folder the libraries are loaded from.
QString optionalModuleFolder();
