/*
 * Maps the text table's "lang.qt" code to a qtbase translation file in Qt's translations folder.
 * It keeps at most one QTranslator loaded from that file installed, swapping it only when the file
 * changes.
 */
#include "app/QtTranslation.h"

#include "base/PortableNames.h"
#include "lang/TextTable.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

QString qtTranslationFile(const TextTable &texts)
{
    const QString code = texts.named("lang.qt").trimmed();
    // A code names a file in Qt's folder: nothing that could lead out of it.
    if (code.isEmpty() || code == QLatin1String("en") || !isPortableName(code))
        return QString();
    // For the code "de" this gives <translations>/qtbase_de.qm.
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_")
           + code + QStringLiteral(".qm");
}

void installQtTranslation(const TextTable &texts)
{
    static std::unique_ptr<QTranslator> installed;
    static QString installedFile;
    const QString file = qtTranslationFile(texts);
    // An unchanged file leaves the installed translator as it is.
    if (file == installedFile)
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    // Recorded even when the file is absent, so a missing file is not looked for again until the
    // language changes.
    installedFile = file;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(file) && QCoreApplication::installTranslator(translator.get()))
        installed = std::move(translator);
}
