#pragma once

#include <QString>

// Names the configurator turns into an entry of one of its folders: a
// configuration (a folder under PROJECTS) and a language (a file
// <name>.lng in LANGUAGE). The user types them or a settings file holds
// them, and a configuration folder moves between systems, so every system's
// limits apply on every system, and names are compared as a system that
// ignores letter case compares them.

// True when name may be such an entry on every system: not empty, no
// leading dot (no "." or "..", no hidden entry that a folder listing would
// never show), no "/" or "\", none of the characters Windows forbids
// (< > : " | ? * and control characters), no trailing dot or blank, and not
// a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, in any letter
// case, also with an extension or blanks before it).
bool isPortableName(const QString &name);

// True when a and b name the same entry where letter case is ignored: each
// character is compared case-folded (also letters outside ASCII, as the
// systems that ignore case do; "ß" stays apart from "SS").
bool sameName(const QString &a, const QString &b);
