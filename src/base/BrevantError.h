#pragma once

#include <QString>
#include <stdexcept>

// An unexpected failure (a document that does not parse, a file that cannot be
// written). The text names the file and, where known, line and column; the
// window that started the operation shows it in an error box.
class BrevantError : public std::runtime_error
{
public:
    explicit BrevantError(const QString &text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// The one-line text of the exception being handled, for the last handler of
// a program: BrevantError's own text, or a text naming what failed (memory
// exhausted by a wrong input, an unexpected failure). Call only from a catch
// block.
QString describeCurrentException();
