#pragma once

#include <QString>

class TextTable;

// Qt's own words in the windows (file dialogs, the edit fields' context menu,
// key names) in the language of texts: Qt's translation of the language code
// the file names in its own text "lang.qt" ("de", "it", ...), from Qt's
// translations folder (Debian qt6-translations-l10n). English, a code Qt has
// no translation for, or a missing file leave Qt's English. Replaces the
// translation installed before; the windows re-text on the change event the
// application then sends.
void installQtTranslation(const TextTable &texts);

// The file installQtTranslation loads for texts, empty for English.
QString qtTranslationFile(const TextTable &texts);
