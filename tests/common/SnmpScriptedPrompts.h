#pragma once

#include "app/Prompts.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Prompts for tests: records every text shown and answers questions and the
// save prompt from queues (an empty queue answers No / cancel).
class SnmpScriptedPrompts : public Prompts
{
public:
    QQueue<bool> answers;
    QQueue<QString> saveFiles;
    QStringList errors;
    QStringList warnings;
    QStringList questions;
    struct SaveRequest
    {
        QString title, directory, filter, defaultSuffix;
    };
    QList<SaveRequest> saveRequests;

    void error(const QString &text) override { errors.append(text); }
    void warning(const QString &text) override { warnings.append(text); }
    bool confirm(const QString &text) override
    {
        questions.append(text);
        return answers.isEmpty() ? false : answers.dequeue();
    }
    QString chooseSaveFile(const QString &title, const QString &directory, const QString &filter,
                           const QString &defaultSuffix) override
    {
        saveRequests.append({title, directory, filter, defaultSuffix});
        return saveFiles.isEmpty() ? QString() : saveFiles.dequeue();
    }
};
