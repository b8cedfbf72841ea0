#pragma once

#include "base/Prompts.h"

class QWidget;

// Message boxes and the save-file prompt on Qt's standard dialogs, parented to
// the active window so they stay in front of the dialog that asked.
class QtPrompts : public Prompts
{
public:
    void error(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text) override;
    UnsavedAnswer askUnsaved(const QString &text, const UnsavedButtons &buttons) override;
    QString chooseSaveFile(const QString &title, const QString &directory, const QString &filter,
                           const QString &defaultSuffix) override;
    QString chooseOpenFile(const QString &title, const QString &directory,
                           const QString &filter) override;
    QString chooseSaveFileOfType(const QString &title, const QString &directory,
                                 const QStringList &filters, const QString &defaultSuffix,
                                 int *chosenType) override;
};
