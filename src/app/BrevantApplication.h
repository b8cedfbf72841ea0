#pragma once

#include <QApplication>

class Prompts;

// The application object of the configurator. An exception that leaves an
// event handler (a document that cannot be read, a file that cannot be
// written, memory exhausted by a wrong input) ends up here: it is shown in an
// error box with its text, and the program waits for the next user action.
class BrevantApplication : public QApplication
{
public:
    BrevantApplication(int &argc, char **argv);

    // Where the error box goes; without prompts the text goes to stderr.
    void setPrompts(Prompts *prompts) { m_prompts = prompts; }

    bool notify(QObject *receiver, QEvent *event) override;

    // The one-line text of the exception being handled (BrevantError's own
    // text, or a generic text naming what failed).
    static QString currentExceptionText();

private:
    Prompts *m_prompts = nullptr;
};
