#pragma once

#include <QString>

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
    // A question with Yes and No; true means Yes.
    virtual bool confirm(const QString &text) = 0;
    // A save-file prompt; returns the chosen path, or an empty text when the
    // user cancels. filter is in Qt form ("Management Information Base (*.mib)").
    virtual QString chooseSaveFile(const QString &title, const QString &directory,
                                   const QString &filter, const QString &defaultSuffix) = 0;
};
