#include "shell/UnsavedEdits.h"

#include "shell/Shell.h"

Prompts::UnsavedAnswer askAboutUnsavedEdits(const Shell &shell, const QString &title)
{
    const ::TextTable &t = shell.TextTable;
    return shell.prompts->askUnsaved(
        t.named("close.question", {title}),
        {t.named("close.save"), t.named("close.discard"), t.named("close.keep")});
}
