/*
 * Handles leaving an editing window: leaveEditedWindow asks through askAboutUnsavedEdits only when
 * changed is set. That question is built from the program's named texts and three button labels,
 * and the answer decides whether save or close runs.
 */
#include "shell/UnsavedEdits.h"

#include "shell/Shell.h"

Prompts::UnsavedAnswer askAboutUnsavedEdits(const Shell &shell, const QString &title)
{
    const ::TextTable &t = shell.TextTable;
    return shell.prompts->askUnsaved(
        t.named("close.question", {title}),
        {t.named("close.save"), t.named("close.discard"), t.named("close.keep")});
}

void leaveEditedWindow(const Shell &shell, const QString &title, bool changed,
                       const std::function<void()> &save, const std::function<void()> &close)
{
    if (!changed) {
        close();
        return;
    }
    switch (askAboutUnsavedEdits(shell, title)) {
    case Prompts::UnsavedAnswer::Save:
        save();
        return;
    case Prompts::UnsavedAnswer::Discard:
        close();
        return;
    // Neither callback runs, so the window stays open with its edits.
    case Prompts::UnsavedAnswer::KeepEditing:
        return;
    }
}
