#pragma once

#include <QString>
#include <QStringList>

// The message boxes and the save-file prompt of the configurator. The program
// uses the Qt implementation; tests use a scripted one that records every text
// and answers from a queue.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // An error box with an OK button.
    virtual void error(const QString &text) = 0;
    // A warning box with an OK button.
    virtual void warning(const QString &text) = 0;
    // A box with an OK button that reports what an action did. The default
    // shows it as a warning, for prompts that never report.
    virtual void information(const QString &text) { warning(text); }
    // A question with Yes and No; true means Yes.
    virtual bool confirm(const QString &text) = 0;

    // The answers to the question about edits not yet saved.
    enum class UnsavedAnswer { Save, Discard, KeepEditing };
    // The captions of its three buttons, in the program's language.
    struct UnsavedButtons
    {
        QString save;
        QString discard;
        QString keepEditing;
    };
    // A question with three buttons asked before a window holding edits
    // closes. Save is the default button; Escape or closing the box answers
    // KeepEditing, so nothing is lost by a second Escape.
    virtual UnsavedAnswer askUnsaved(const QString &text, const UnsavedButtons &buttons) = 0;
    // A save-file prompt; returns the chosen path, or an empty text when the
    // user cancels. filter is in Qt form ("Management Information Base (*.mib)").
    virtual QString chooseSaveFile(const QString &title, const QString &directory,
                                   const QString &filter, const QString &defaultSuffix) = 0;
    // An open-file prompt for an existing file; returns its path, or an empty
    // text when the user cancels. filter is in Qt form ("CSV files (*.csv)").
    // The default cancels, for prompts that never offer files.
    virtual QString chooseOpenFile(const QString &title, const QString &directory,
                                   const QString &filter)
    {
        Q_UNUSED(title);
        Q_UNUSED(directory);
        Q_UNUSED(filter);
        return QString();
    }
    // A save-file prompt offering several file types (each a filter in Qt
    // form, the first preselected); *chosenType receives the index of the
    // type the user chose. Returns the path, or an empty text on cancel. The
    // default offers the first type alone.
    virtual QString chooseSaveFileOfType(const QString &title, const QString &directory,
                                         const QStringList &filters,
                                         const QString &defaultSuffix, int *chosenType)
    {
        *chosenType = 0;
        return chooseSaveFile(title, directory, filters.value(0), defaultSuffix);
    }
};
