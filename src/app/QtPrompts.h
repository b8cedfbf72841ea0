#pragma once

#include "base/Prompts.h"

class QMessageBox;
class QWidget;
class TextTable;

// Message boxes and the save-file prompt on Qt's standard dialogs, parented to
// the active window so they stay in front of the dialog that asked. The
// boxes' titles and buttons are taken from texts when each box is shown, so
// they follow the language.
class QtPrompts : public Prompts
{
public:
    explicit QtPrompts(const TextTable &texts)
        : m_texts(texts)
    {
    }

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

private:
    // A box of icon with title (an own text), text and buttons, captioned in
    // the current language.
    int showBox(int icon, const char *title, const QString &text, int buttons, int defaultButton);

    const TextTable &m_texts;
};
