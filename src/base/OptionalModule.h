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

// The folder the libraries are loaded from.
QString optionalModuleFolder();
