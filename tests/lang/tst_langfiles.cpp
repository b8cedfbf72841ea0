#include "TestFiles.h"

#include "base/PortableNames.h"
#include "lang/OwnTexts.h"
#include "lang/TextTable.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>

// The language files Brevant ships (LANGUAGE/*.lng) stay complete and keep
// what the program relies on in every text: the placeholders it fills, the
// blanks before and after a value it appends, the message prefixes naming a
// list, the file-dialog patterns.

namespace {

const QChar kPilcrow(0x00B6);

QString languageSourceDir()
{
    return QStringLiteral(BREVANT_LANGUAGE_SRC);
}

QString languageBuildDir()
{
    return QStringLiteral(BREVANT_BIN_DIR "/LANGUAGE");
}

QStringList shippedLanguages()
{
    return QString::fromUtf8(BREVANT_LANGUAGES).split(u',', Qt::SkipEmptyParts);
}

// One text of the built-in English table or of the own texts, as a language
// file names it: "STR 15" or "TXT csv.export".
struct EnglishText
{
    QString key;
    QString text;
};

// Every text that English shows (an index holding only a blank shows none).
const QList<EnglishText> &englishTexts()
{
    static const QList<EnglishText> texts = [] {
        QList<EnglishText> out;
        for (int i = 0; i < TextTable::Size; ++i) {
            if (!defaultText(i).trimmed().isEmpty())
                out.append({QStringLiteral("STR %1").arg(i), defaultText(i)});
        }
        for (int i = 0; i < ownTextCount(); ++i) {
            out.append({QStringLiteral("TXT ") + QLatin1String(ownTexts()[i].name),
                        QString::fromUtf8(ownTexts()[i].english)});
        }
        return out;
    }();
    return texts;
}

int leadingBlanks(const QString &s)
{
    int n = 0;
    while (n < s.size() && s.at(n) == u' ')
        ++n;
    return n;
}

int trailingBlanks(const QString &s)
{
    int n = 0;
    while (n < s.size() && s.at(s.size() - 1 - n) == u' ')
        ++n;
    return n;
}

// The marks the program or Qt give a meaning: placeholders filled where the
// text is shown, accelerator marks, line breaks.
QStringList countedMarks()
{
    QStringList marks;
    for (int n = 1; n <= 9; ++n)
        marks << QStringLiteral("%%1").arg(n);
    marks << QStringLiteral("&") << QStringLiteral("\n");
    return marks;
}

// What must differ in nothing between the English text and its translation,
// as a list of findings (empty when the translation keeps all of it).
QStringList compareMarks(const QString &english, const QString &translated)
{
    QStringList out;
    for (const QString &mark : countedMarks()) {
        const qsizetype e = english.count(mark);
        const qsizetype t = translated.count(mark);
        if (e != t) {
            const QString shown = mark == u'\n' ? QStringLiteral("line break") : mark;
            // One pass: the mark itself may be "%2".
            out << QStringLiteral("%1 appears %2 times, in English %3")
                       .arg(shown, QString::number(t), QString::number(e));
        }
    }
    if (leadingBlanks(english) != leadingBlanks(translated))
        out << QStringLiteral("%1 leading blanks, in English %2")
                   .arg(leadingBlanks(translated))
                   .arg(leadingBlanks(english));
    if (trailingBlanks(english) != trailingBlanks(translated))
        out << QStringLiteral("%1 trailing blanks, in English %2")
                   .arg(trailingBlanks(translated))
                   .arg(trailingBlanks(english));
    // "!! [S7comm Read] ": the row messages name their list with it.
    static const QRegularExpression prefix(QStringLiteral("^!! \\[[^\\]]*\\] "));
    const QRegularExpressionMatch p = prefix.match(english);
    if (p.hasMatch() && !translated.startsWith(p.captured()))
        out << QStringLiteral("does not start with \"%1\"").arg(p.captured());
    // "(*.csv)": the save and open dialogs filter by the pattern in the text.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.[^)]*\\)"));
    for (auto it = pattern.globalMatch(english); it.hasNext();) {
        const QString wanted = it.next().captured();
        if (!translated.contains(wanted))
            out << QStringLiteral("lacks the file pattern %1").arg(wanted);
    }
    return out;
}

// Everything wrong with one language file, one finding a line. A shipped
// file is UTF-8 with a byte-order mark; besides blank lines and "/#/"
// comments it holds only lines as "brevant-cli texts" writes them, each for
// a text English shows, each once; every text English shows is translated
// unless the file names it on a "/#/ keep: ¶text¶" line, and no translation
// is the English text unless the file keeps that text.
QStringList languageFileProblems(const QByteArray &bytes)
{
    QStringList problems;
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        problems << QStringLiteral("not UTF-8 with a byte-order mark");

    QHash<QString, QString> english;
    for (const EnglishText &e : englishTexts())
        english.insert(e.key, e.text);

    static const QRegularExpression entryLine(
        QStringLiteral("^((?:STR (?:0|[1-9][0-9]*))|(?:TXT [^ =]+)) = \u00B6([^\u00B6]*)\u00B6$"));
    static const QRegularExpression keepLine(
        QStringLiteral("^/#/ keep: \u00B6([^\u00B6]*)\u00B6$"));

    QHash<QString, QString> translated;
    QSet<QString> keep;
    TextTable loaded;
    const QStringList lines = TextTable::splitLines(TextTable::decodeLanguageFile(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        loaded.applyLine(line);
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QLatin1String("/#/"))) {
            const QRegularExpressionMatch k = keepLine.match(line);
            if (k.hasMatch())
                keep.insert(k.captured(1));
            else if (line.startsWith(QLatin1String("/#/ keep")))
                problems << where + QStringLiteral("a keep line is /#/ keep: \u00B6text\u00B6");
            continue;
        }
        const QRegularExpressionMatch m = entryLine.match(line);
        if (!m.hasMatch()) {
            problems << where + QStringLiteral("not of the form STR <index> = \u00B6text\u00B6 "
                                               "or TXT <name> = \u00B6text\u00B6");
            continue;
        }
        const QString key = m.captured(1);
        const QString text = m.captured(2);
        if (!english.contains(key))
            problems << where + key + QStringLiteral(" names no text English shows");
        else if (translated.contains(key))
            problems << where + key + QStringLiteral(" appears a second time");
        else if (text.trimmed().isEmpty())
            problems << where + key + QStringLiteral(" is empty");
        translated.insert(key, text);
    }

    for (const EnglishText &e : englishTexts()) {
        const auto found = translated.constFind(e.key);
        if (found == translated.cend()) {
            if (!keep.contains(e.text))
                problems << e.key + QStringLiteral(" missing (English: \"%1\")").arg(e.text);
            continue;
        }
        const QString &text = *found;
        // The program reads the line to the same text the file shows.
        const QString seen = e.key.startsWith(QLatin1String("STR"))
            ? loaded.get(e.key.mid(4).toInt())
            : loaded.named(e.key.mid(4).toLatin1().constData());
        if (seen != text)
            problems << e.key + QStringLiteral(" reads as \"%1\", not \"%2\"").arg(seen, text);
        if (text == e.text && !keep.contains(e.text))
            problems << e.key + QStringLiteral(" is the English text \"%1\"; translate it or "
                                               "keep it with /#/ keep: \u00B6%1\u00B6")
                                    .arg(e.text);
        for (const QString &finding : compareMarks(e.text, text))
            problems << e.key + QStringLiteral(": ") + finding;
    }

    QSet<QString> englishWording;
    for (const EnglishText &e : englishTexts())
        englishWording.insert(e.text);
    for (const QString &k : keep) {
        if (!englishWording.contains(k))
            problems << QStringLiteral("keep \u00B6%1\u00B6 is no English text").arg(k);
    }
    return problems;
}

QString report(const QStringList &problems)
{
    const qsizetype shown = std::min<qsizetype>(problems.size(), 40);
    QString text = problems.mid(0, shown).join(u'\n');
    if (problems.size() > shown)
        text += QStringLiteral("\n… and %1 more").arg(problems.size() - shown);
    return text;
}

} // namespace

class TestLangFiles : public QObject
{
    Q_OBJECT

private slots:
    void shipped_data();
    void shipped();
    void complete_data();
    void complete();
    void faultsAreFound_data();
    void faultsAreFound();
};

void TestLangFiles::shipped_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : shippedLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

// Each shipped language has its file and flag in LANGUAGE/ and the same bytes
// beside the program, and nothing sits in LANGUAGE/ that the build leaves out.
void TestLangFiles::shipped()
{
    QFETCH(QString, language);

    // Options lists the file under its name and the settings remember it:
    // an ASCII name is the same name on every system.
    QVERIFY(isPortableName(language));
    for (const QChar c : language)
        QVERIFY2(c.unicode() < 0x80, qPrintable(language));

    const QDir source(languageSourceDir());
    const QDir built(languageBuildDir());
    for (const QString &suffix : {QStringLiteral(".lng"), QStringLiteral(".bmp")}) {
        const QString name = language + suffix;
        const QByteArray bytes = readFileBytes(source.filePath(name));
        QVERIFY2(!bytes.isEmpty(), qPrintable(source.filePath(name) + " is missing"));
        QVERIFY2(readFileBytes(built.filePath(name)) == bytes,
                 qPrintable(built.filePath(name) + " is not a copy of " + source.filePath(name)));
    }

    // The flag is drawn like English.bmp: same size and pixel format, so the
    // same headers.
    const QByteArray english = readFileBytes(source.filePath(QStringLiteral("English.bmp")));
    const QByteArray flag = readFileBytes(source.filePath(language + QStringLiteral(".bmp")));
    QVERIFY(english.size() > 54);
    QCOMPARE(flag.size(), english.size());
    QCOMPARE(flag.left(54), english.left(54));

    const QStringList present = source.entryList({QStringLiteral("*.lng")}, QDir::Files);
    for (const QString &file : present)
        QVERIFY2(shippedLanguages().contains(file.chopped(4)),
                 qPrintable(file + " is not among the languages the build copies"));
}

void TestLangFiles::complete_data()
{
    shipped_data();
}

void TestLangFiles::complete()
{
    QFETCH(QString, language);
    const QString path = QDir(languageSourceDir()).filePath(language + QStringLiteral(".lng"));
    const QByteArray bytes = readFileBytes(path);
    QVERIFY2(!bytes.isEmpty(), qPrintable(path + " is missing"));
    const QStringList problems = languageFileProblems(bytes);
    QVERIFY2(problems.isEmpty(), qPrintable(path + ":\n" + report(problems)));
}

using Edit = std::function<QString(const QString &)>;
Q_DECLARE_METATYPE(Edit)

namespace {

// Replaces the first "from" in the line that starts with "key = " (the key
// must be there, so an edit that finds nothing to change fails loudly).
Edit inLine(const QString &key, const QString &from, const QString &to)
{
    return [=](const QString &text) {
        QStringList lines = TextTable::splitLines(text);
        for (QString &line : lines) {
            if (line.startsWith(key + QStringLiteral(" = ")) && line.contains(from)) {
                line.replace(line.indexOf(from), from.size(), to);
                return lines.join(QStringLiteral("\r\n"));
            }
        }
        return QString();
    };
}

Edit withoutLine(const QString &start)
{
    return [=](const QString &text) {
        QStringList lines = TextTable::splitLines(text);
        const qsizetype before = lines.size();
        lines.removeIf([&](const QString &l) { return l.startsWith(start); });
        return lines.size() == before ? QString() : lines.join(QStringLiteral("\r\n"));
    };
}

Edit appended(const QString &line)
{
    return [=](const QString &text) { return text + line + QStringLiteral("\r\n"); };
}

QString pilcrowed(const QString &s)
{
    return kPilcrow + s + kPilcrow;
}

} // namespace

void TestLangFiles::faultsAreFound_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QString>("finding");

    const auto row = [](const char *name, const Edit &edit, const QString &finding) {
        QTest::newRow(name) << edit << true << finding;
    };
    row("unchanged", [](const QString &t) { return t; }, QString());
    row("translation removed", withoutLine(QStringLiteral("STR 15 ")),
        QStringLiteral("STR 15 missing"));
    row("own text removed", withoutLine(QStringLiteral("TXT csv.export ")),
        QStringLiteral("TXT csv.export missing"));
    row("placeholder dropped", inLine(QStringLiteral("TXT csv.error"), QStringLiteral(": %3"),
                                      QStringLiteral(":")),
        QStringLiteral("TXT csv.error: %3 appears 0 times, in English 1"));
    row("placeholder doubled", inLine(QStringLiteral("TXT map.tip"), QStringLiteral("%2"),
                                      QStringLiteral("%2 %2")),
        QStringLiteral("TXT map.tip: %2 appears 2 times, in English 1"));
    row("trailing blank lost", inLine(QStringLiteral("STR 9"), QStringLiteral("ffnet \u00B6"),
                                      QStringLiteral("ffnet\u00B6")),
        QStringLiteral("STR 9: 0 trailing blanks, in English 1"));
    row("leading blank lost", inLine(QStringLiteral("TXT map.and"), QStringLiteral("\u00B6 "),
                                     QStringLiteral("\u00B6")),
        QStringLiteral("TXT map.and: 0 leading blanks, in English 1"));
    row("accelerator added", inLine(QStringLiteral("STR 15"), QStringLiteral("\u00B6"),
                                    QStringLiteral("\u00B6&")),
        QStringLiteral("STR 15: & appears 1 times, in English 0"));
    row("list prefix translated",
        inLine(QStringLiteral("STR 1272"), QStringLiteral("[S7comm Read]"),
               QStringLiteral("[S7comm Lesen]")),
        QStringLiteral("STR 1272: does not start with \"!! [S7comm Read] \""));
    row("file pattern changed", inLine(QStringLiteral("TXT csv.filter"),
                                       QStringLiteral("(*.csv)"), QStringLiteral("(*.CSV)")),
        QStringLiteral("TXT csv.filter: lacks the file pattern (*.csv)"));
    row("left in English", inLine(QStringLiteral("STR 15"), QStringLiteral("Neue Konfiguration"),
                                  QStringLiteral("New Configuration")),
        QStringLiteral("STR 15 is the English text"));
    row("keep line removed", withoutLine(QStringLiteral("/#/ keep: \u00B6Firmware\u00B6")),
        QStringLiteral("STR 1016 missing"));
    row("keep of no English text",
        appended(QStringLiteral("/#/ keep: ") + pilcrowed(QStringLiteral("Firmwar"))),
        QStringLiteral("keep \u00B6Firmwar\u00B6 is no English text"));
    row("emptied", inLine(QStringLiteral("STR 15"), QStringLiteral("Neue Konfiguration"),
                          QStringLiteral(" ")),
        QStringLiteral("STR 15 is empty"));
    row("misspelt own-text name",
        appended(QStringLiteral("TXT csv.exprot = ") + pilcrowed(QStringLiteral("x"))),
        QStringLiteral("TXT csv.exprot names no text English shows"));
    row("index English leaves blank",
        appended(QStringLiteral("STR 7 = ") + pilcrowed(QStringLiteral("x"))),
        QStringLiteral("STR 7 names no text English shows"));
    row("twice", appended(QStringLiteral("STR 15 = ") + pilcrowed(QStringLiteral("Neu"))),
        QStringLiteral("STR 15 appears a second time"));
    // The loader reads this index as 1 (the character before "=" is not
    // part of it), so the file must not be written that way.
    row("no blank before =", inLine(QStringLiteral("STR 15"), QStringLiteral("STR 15 = "),
                                    QStringLiteral("STR 15= ")),
        QStringLiteral("not of the form"));
    // A comment mark inside the text cuts it where the program reads it.
    row("comment mark inside", inLine(QStringLiteral("STR 15"), QStringLiteral("Neue "),
                                      QStringLiteral("Neue /#/ ")),
        QStringLiteral("STR 15 reads as \"Neue\""));
    QTest::newRow("no byte-order mark") << Edit([](const QString &t) { return t; }) << false
                                        << QStringLiteral("not UTF-8 with a byte-order mark");
}

// The completeness check finds each fault a translator is likely to make,
// shown on an edited copy of the German file, and finds nothing in the file
// itself.
void TestLangFiles::faultsAreFound()
{
    QFETCH(Edit, edit);
    QFETCH(bool, bom);
    QFETCH(QString, finding);

    const QString path = QDir(languageSourceDir()).filePath(QStringLiteral("Deutsch.lng"));
    const QByteArray original = readFileBytes(path);
    QVERIFY2(original.startsWith("\xEF\xBB\xBF"), qPrintable(path));
    const QString edited = edit(TextTable::decodeLanguageFile(original));
    QVERIFY2(!edited.isEmpty(), "the edit found nothing to change in Deutsch.lng");

    const QByteArray bytes = (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + edited.toUtf8();
    const QStringList problems = languageFileProblems(bytes);
    if (finding.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(report(problems)));
        return;
    }
    const bool found = std::any_of(problems.cbegin(), problems.cend(),
                                   [&](const QString &p) { return p.contains(finding); });
    QVERIFY2(found, qPrintable(QStringLiteral("expected \"%1\" among:\n%2")
                                   .arg(finding, report(problems))));
}

QTEST_GUILESS_MAIN(TestLangFiles)
#include "tst_langfiles.moc"
