/*
 * Routes every event through QApplication::notify and turns any exception escaping a handler into
 * an error box, or into a stderr line while no prompts are set.
 */
#include "app/BrevantApplication.h"

#include "base/BrevantError.h"
#include "base/Prompts.h"

#include <cstdio>

BrevantApplication::BrevantApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool BrevantApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString text = currentExceptionText();
        if (m_prompts)
            m_prompts->error(text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    // Reached only after an exception, and the event then counts as unhandled.
    return false;
}

QString BrevantApplication::currentExceptionText()
{
    return describeCurrentException();
}
