#include "app/BrevantApplication.h"

#include "base/BrevantError.h"
#include "base/Prompts.h"

#include <cstdio>
#include <exception>
#include <new>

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
    return false;
}

QString BrevantApplication::currentExceptionText()
{
    try {
        throw;
    } catch (const BrevantError &e) {
        return e.text();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Not enough memory to complete the operation");
    } catch (const std::exception &e) {
        return QStringLiteral("Unexpected error: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("Unexpected error");
    }
}
