#pragma once

#include "base/Prompts.h"

#include <QString>

struct Shell;

// Asks, in the program's language, whether the edits of the window titled
// title are saved, discarded, or kept open for more editing. A window asks
// this only when what it holds differs from what it opened with.
Prompts::UnsavedAnswer askAboutUnsavedEdits(const Shell &shell, const QString &title);
