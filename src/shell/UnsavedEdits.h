#pragma once

#include "base/Prompts.h"

#include <QString>

#include <functional>

struct Shell;

// Asks, in the program's language, whether the edits of the window titled
// title are saved, discarded, or kept open for more editing. A window asks
// this only when what it holds differs from what it opened with.
Prompts::UnsavedAnswer askAboutUnsavedEdits(const Shell &shell, const QString &title);

// The way out of an editing window (Cancel, Escape, the close box): closes at
// once when nothing changed; otherwise asks, then saves (the OK path, which
// may stay open after a failed check), closes, or keeps the window open.
void leaveEditedWindow(const Shell &shell, const QString &title, bool changed,
                       const std::function<void()> &save, const std::function<void()> &close);
