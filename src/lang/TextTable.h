#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The process-wide table of user-visible texts, addressed by a fixed index.
// It always holds exactly Size entries: the built-in English texts,
// overridden entry by entry by a language file.
class TextTable
{
public:
    static constexpr int Size = 2800;

    TextTable();

    // Empties the table and fills it with the built-in English texts.
    void buildDefault();

    // Applies the lines of a language file over the current entries.
    // Returns false when the file cannot be opened or read; the table is then
    // left as it was.
    bool loadLanguageFile(const QString &path);

    // Applies one line of a language file (already decoded): "STR" lines set
    // indexed entries, "TXT <name> =" lines the named texts; lines that do
    // not follow the grammar, or name no known text, are ignored. Returns
    // true when an entry changed.
    bool applyLine(const QString &line);

    QString get(int index) const;
    // A named text of Brevant's own (lang/OwnTexts.h): the language file's
    // text, else the English default; an unknown name gives the name itself.
    QString named(const char *name) const;
    // The named text with its "%1", "%2", ... filled from args (fillPattern).
    QString named(const char *name, const QStringList &args) const;
    // The named texts in table order (name, current text).
    QList<QPair<QString, QString>> namedEntries() const;
    void set(int index, const QString &text);
    int size() const { return int(m_entries.size()); }
    const QStringList &entries() const { return m_entries; }

    // Decodes the bytes of a language file: a byte-order mark selects UTF-8 or
    // UTF-16 LE/BE; without one the bytes are Windows-1252.
    static QString decodeLanguageFile(const QByteArray &bytes);

    // Splits decoded text into lines ended by CR LF, LF or CR.
    static QStringList splitLines(const QString &text);

private:
    bool applyLineView(QStringView line);
    bool applyNamedLine(QStringView line);

    QStringList m_entries;
    QHash<QString, QString> m_named;
};

// The message of a check that failed on one row of a list, as the S7comm and
// SNMP checks show it: the text rowText ("Error row "), the row number, the
// text ruleText of the rule, then suffix (the limit some rules append).
QString rowMessage(const TextTable &texts, int rowText, int row, int ruleText,
                   const QString &suffix = QString());

// The built-in English text of one index (a single blank where none is set).
QString defaultText(int index);

// Puts values[n - 1] in place of each "%n" of pattern in one pass, so a value
// holding "%2" stays as it is, a translated pattern may leave a number out,
// and nothing is expanded twice.
QString fillPattern(const QString &pattern, const QStringList &values);
