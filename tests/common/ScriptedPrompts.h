#pragma once

#include "base/Prompts.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Prompts for tests: records every call in order and answers questions and
// save-file prompts from queues. An empty queue answers No (confirm), Discard
// (the question about unsaved edits, its "No") or "cancelled" (an empty path
// for the save-file prompt).
class ScriptedPrompts : public Prompts
{
public:
    enum class Kind { Error, Warning, Confirm, Unsaved, SaveFile, OpenFile, Information };

    struct Call
    {
        Kind kind = Kind::Error;
        QString text;           // the message; the title for a save-file prompt
        QString directory;      // file prompts only
        QString filter;         // file prompts only
        QString defaultSuffix;  // save-file prompt only
        QStringList buttons;    // the question about unsaved edits: its captions
    };

    QList<Call> calls;
    QQueue<bool> confirmAnswers;
    QQueue<UnsavedAnswer> unsavedAnswers;
    QQueue<QString> saveFileAnswers;
    // Answers of the open-file prompt; an empty queue cancels.
    QQueue<QString> openFileAnswers;
    // The file type chosen in a prompt offering several (chooseSaveFileOfType);
    // an empty queue chooses the first. The call's filter holds them all,
    // joined by ";;".
    QQueue<int> saveFileTypeAnswers;

    void error(const QString &text) override { calls.append({Kind::Error, text, {}, {}, {}, {}}); }

    void warning(const QString &text) override
    {
        calls.append({Kind::Warning, text, {}, {}, {}, {}});
    }

    void information(const QString &text) override
    {
        calls.append({Kind::Information, text, {}, {}, {}, {}});
    }

    bool confirm(const QString &text) override
    {
        calls.append({Kind::Confirm, text, {}, {}, {}, {}});
        return confirmAnswers.isEmpty() ? false : confirmAnswers.dequeue();
    }

    UnsavedAnswer askUnsaved(const QString &text, const UnsavedButtons &buttons) override
    {
        calls.append({Kind::Unsaved, text, {}, {}, {},
                      {buttons.save, buttons.discard, buttons.keepEditing}});
        return unsavedAnswers.isEmpty() ? UnsavedAnswer::Discard : unsavedAnswers.dequeue();
    }

    QString chooseSaveFile(const QString &title, const QString &directory,
                           const QString &filter, const QString &defaultSuffix) override
    {
        calls.append({Kind::SaveFile, title, directory, filter, defaultSuffix, {}});
        return saveFileAnswers.isEmpty() ? QString() : saveFileAnswers.dequeue();
    }

    QString chooseSaveFileOfType(const QString &title, const QString &directory,
                                 const QStringList &filters, const QString &defaultSuffix,
                                 int *chosenType) override
    {
        *chosenType = saveFileTypeAnswers.isEmpty() ? 0 : saveFileTypeAnswers.dequeue();
        return chooseSaveFile(title, directory, filters.join(QStringLiteral(";;")),
                              defaultSuffix);
    }

    QString chooseOpenFile(const QString &title, const QString &directory,
                           const QString &filter) override
    {
        calls.append({Kind::OpenFile, title, directory, filter, {}, {}});
        return openFileAnswers.isEmpty() ? QString() : openFileAnswers.dequeue();
    }

    // Every call as "<kind>: <text>" ("error: ...", "warning: ...", "confirm: ...",
    // "unsaved: ...", "save: <title>", "information: ..."), in order; compares well in QCOMPARE.
    QStringList log() const
    {
        QStringList out;
        for (const Call &c : calls)
            out.append(kindName(c.kind) + QStringLiteral(": ") + c.text);
        return out;
    }

    // The texts of the calls of one kind, in order.
    QStringList texts(Kind kind) const
    {
        QStringList out;
        for (const Call &c : calls) {
            if (c.kind == kind)
                out.append(c.text);
        }
        return out;
    }

    // Forgets the recorded calls and any answers not yet used.
    void clear()
    {
        calls.clear();
        confirmAnswers.clear();
        unsavedAnswers.clear();
        saveFileAnswers.clear();
        openFileAnswers.clear();
        saveFileTypeAnswers.clear();
    }

    static QString kindName(Kind kind)
    {
        switch (kind) {
        case Kind::Error:
            return QStringLiteral("error");
        case Kind::Warning:
            return QStringLiteral("warning");
        case Kind::Confirm:
            return QStringLiteral("confirm");
        case Kind::Unsaved:
            return QStringLiteral("unsaved");
        case Kind::SaveFile:
            return QStringLiteral("save");
        case Kind::OpenFile:
            return QStringLiteral("open");
        case Kind::Information:
            return QStringLiteral("information");
        }
        return QString();
    }
};
