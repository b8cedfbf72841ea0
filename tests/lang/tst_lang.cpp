/*
 * Tests for TextTable, the table of indexed (STR) and named (TXT) texts read from language files,
 * and for the command-line "texts" command that prints it. Most checks are data-driven: each
 * *_data slot fills rows that the slot of the same name reads with QFETCH. Each test builds a
 * fresh TextTable and compares it with another fresh default TextTable, so any entry changed by
 * mistake shows up. Other tests cover file decoding by byte-order mark or Windows-1252, later
 * lines overriding earlier ones, the reset done by buildDefault, and whether the CLI output loads
 * back to the same table.
 */
#include "CliRunner.h"
#include "TestFiles.h"

#include "lang/TextTable.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {


// Language-file text with explicit pilcrows, written as ¶ in the test source.
QString lng(const char *utf8)
{
    // Decoding as UTF-8 turns the two-byte ¶ of the source into the single character U+00B6, and
    // does the same for other non-ASCII text in the rows.
    return QString::fromUtf8(utf8);
}

// Writes each UTF-16 code unit as two bytes in the chosen order, with no byte-order mark; callers
// prepend one. For example, 'S' (0x0053) gives 00 53 big-endian and 53 00 little-endian.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out;
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}



} // namespace

// QtTest runs the private slots in the order they are declared, and gives each test slot the rows
// of its matching _data slot.
class TestLang : public QObject
{
    Q_OBJECT

private slots:
    void placeholdersFilledOnce_data();
    void placeholdersFilledOnce();
    void lineGrammar_data();
    void lineGrammar();
    void namedLines_data();
    void namedLines();
    void decoding_data();
    void decoding();
    void fileLinesApplyInOrder();
    void missingFileKeepsTable();
    void switchingLanguageFallsBackToDefaults();
    void defaults_data();
    void defaults();
    void cliPrintsDefaultTable();
    void cliWithLanguageFile();
    void cliErrors_data();
    void cliErrors();
};

// Each row gives one line and the single entry it should set. The whole table is compared
// afterwards, so an index of -1 means that no entry may change.
void TestLang::lineGrammar_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");     // -1: the line must change nothing
    QTest::addColumn<QString>("value");

    QTest::newRow("blank on each side") << "STR12 = Hello" << 12 << "Hello";
    QTest::newRow("blank after STR") << "STR 12 = Hello" << 12 << "Hello";
    QTest::newRow("three blanks before =") << "STR12   = Hello" << 12 << "Hello";
    QTest::newRow("leading zeros") << "STR 0012 = Hello" << 12 << "Hello";
    // The character just before "=" never belongs to the index.
    QTest::newRow("no blank before =") << "STR12=Hello" << 1 << "Hello";
    // Dropping the "1" before "=" leaves no index digits, so the line is rejected.
    QTest::newRow("only index digit before =") << "STR1= Hello" << -1 << "";
    QTest::newRow("nothing before =") << "STR= Hello" << -1 << "";
    QTest::newRow("index 2799") << "STR 2799 = Last" << 2799 << "Last";
    QTest::newRow("index 0") << "STR 0 = First" << 0 << "First";
    // With the 2799 row, this fixes the upper bound: 2800 is one past the last entry.
    QTest::newRow("index 2800") << "STR 2800 = Hello" << -1 << "";
    QTest::newRow("index -1") << "STR -1 = Hello" << -1 << "";
    // 2^32 + 12: must not wrap round to entry 12.
    QTest::newRow("index overflow") << "STR 4294967308 = Hello" << -1 << "";
    // 2^64 + 12: must not wrap round in a 64-bit accumulator either.
    QTest::newRow("index overflow 64") << "STR 18446744073709551628 = Hello" << -1 << "";
    // Only plain decimal digits form an index; hex, letters and inner blanks all reject the line.
    QTest::newRow("hex index") << "STR 0x0C = Hello" << -1 << "";
    QTest::newRow("index with letter") << "STR 12a = Hello" << -1 << "";
    QTest::newRow("index with inner blank") << "STR 1 2 = Hello" << -1 << "";
    // The STR keyword is case-sensitive.
    QTest::newRow("lower-case str") << "str12 = Hello" << -1 << "";
    QTest::newRow("mixed-case Str") << "Str12 = Hello" << -1 << "";
    QTest::newRow("comment line") << "// STR12 = Hello" << -1 << "";
    QTest::newRow("no equals sign") << "STR12 Hello" << -1 << "";
    QTest::newRow("empty line") << "" << -1 << "";
    QTest::newRow("blank line") << " \t " << -1 << "";
    // Tabs and blanks around the whole line are trimmed before the keyword is matched.
    QTest::newRow("line trimmed first") << " \t STR12 = Hello \t" << 12 << "Hello";
    QTest::newRow("value trimmed") << "STR12 =   Hello   " << 12 << "Hello";
    // An unquoted empty value is rejected. Two pilcrows with nothing between them set the entry to
    // an empty string instead.
    QTest::newRow("empty value") << "STR12 = " << -1 << "";
    QTest::newRow("nothing after =") << "STR12 =" << -1 << "";
    QTest::newRow("= inside value") << "STR12 = a = b" << 12 << "a = b";
    // "/#/" starts a comment, and the blank left before it is trimmed from the value.
    QTest::newRow("trailing comment") << "STR12 = Hello /#/ greeting" << 12 << "Hello";
    QTest::newRow("only a comment") << "STR12 = /#/ greeting" << -1 << "";
    // The comment is cut even inside pilcrows. What remains, "¶Hello ", has no closing pilcrow, so
    // it ends as "Hello".
    QTest::newRow("comment cuts inside pilcrows")
        << lng("STR12 = ¶Hello /#/ x¶") << 12 << "Hello";
    // Text after the closing pilcrow ("tail") is dropped.
    QTest::newRow("pilcrows keep blanks")
        << lng("STR12 = ¶  Hello  ¶tail") << 12 << "  Hello  ";
    QTest::newRow("pilcrows keep trailing blank")
        << lng("STR12 = ¶None Configuration Opened ¶") << 12 << "None Configuration Opened ";
    // With no closing pilcrow, the blank after the opening one stays but the trailing blank is
    // trimmed, giving " Hi".
    QTest::newRow("opening pilcrow only") << lng("STR12 = ¶ Hi ") << 12 << " Hi";
    // The value ends at the first pilcrow after the opening one.
    QTest::newRow("first closing pilcrow ends") << lng("STR12 = ¶Hello¶ b¶") << 12 << "Hello";
    // Trimming removes only characters up to U+0020: a translation's
    // no-break space stays.
    QTest::newRow("no-break space kept")
        << QStringLiteral("STR12 = Bonjour\u00A0") << 12 << QStringLiteral("Bonjour\u00A0");
    // A pilcrow anywhere in an unquoted value ends it there.
    QTest::newRow("pilcrow inside cuts") << lng("STR12 = Hel¶lo") << 12 << "Hel";
    // A lone opening pilcrow is accepted and empties entry 12.
    QTest::newRow("one pilcrow") << lng("STR12 = ¶") << 12 << "";
    QTest::newRow("two pilcrows") << lng("STR12 = ¶¶") << 12 << "";
    QTest::newRow("blank between pilcrows") << lng("STR12 = ¶ ¶") << 12 << " ";
}

void TestLang::lineGrammar()
{
    QFETCH(QString, line);
    QFETCH(int, index);
    QFETCH(QString, value);

    // The expected list starts as the defaults and changes only at the row's index, so a write to
    // any other entry makes the comparison fail.
    TextTable table;
    QStringList expected = table.entries();
    if (index >= 0)
        expected[index] = value;
    table.applyLine(line);
    QCOMPARE(table.size(), TextTable::Size);
    QCOMPARE(table.entries(), expected);
}

// Each row gives a TXT line and what csv.export should read afterwards. An empty value means the
// line must be rejected.
void TestLang::namedLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("value"); // of csv.export; empty: unchanged

    QTest::newRow("pilcrows") << lng("TXT csv.export = ¶Esporta CSV…¶")
                              << lng("Esporta CSV…");
    QTest::newRow("no blanks") << lng("TXT csv.export=Esporta") << "Esporta";
    QTest::newRow("blanks kept") << lng("TXT csv.export = ¶ Esporta ¶") << " Esporta ";
    QTest::newRow("comment") << "TXT csv.export = Esporta /#/ button" << "Esporta";
    QTest::newRow("only a comment") << "TXT csv.export = /#/ button" << "";
    QTest::newRow("empty value") << "TXT csv.export = " << "";
    QTest::newRow("lower-case txt") << "txt csv.export = Esporta" << "";
    // Names must match exactly; a longer name is unknown and is ignored.
    QTest::newRow("unknown name") << "TXT csv.exports = Esporta" << "";
    QTest::newRow("no equals sign") << "TXT csv.export Esporta" << "";
}

// Named lines set only their named text: the indexed entries stay as they
// are, and an indexed line never reaches a named text.
void TestLang::namedLines()
{
    QFETCH(QString, line);
    QFETCH(QString, value);

    TextTable table;
    const QString english = table.named("csv.export");
    QCOMPARE(english, lng("Export CSV…"));
    // applyLine returns true only when the line set a text, which is the case exactly for the rows
    // with a value.
    QCOMPARE(table.applyLine(line), !value.isEmpty());
    // A fresh table serves as the reference: a named line must leave every indexed entry alone.
    QCOMPARE(table.entries(), TextTable().entries());
    QCOMPARE(table.named("csv.export"), value.isEmpty() ? english : value);
    // Setting one named text must not touch another.
    QCOMPARE(table.named("csv.import"), TextTable().named("csv.import"));

    // A language change starts again from the English named texts.
    table.buildDefault();
    QCOMPARE(table.named("csv.export"), english);
}

// Each of the three line endings is combined with four encodings. STR 13 comes right after the
// byte-order mark, so the mark must not stick to the keyword. A blank line and a line that matches
// neither keyword lie in between, and the quoted STR 12 line ends the file with no line break.
void TestLang::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text12");
    QTest::addColumn<QString>("text13");

    // Every character in these two texts exists in Windows-1252, so the same text can be written
    // in all four encodings.
    const QString t12 = QStringLiteral("Caf\u00E9 \u20AC \u00FC");
    const QString t13 = QStringLiteral("\u201CZwei\u201D");
    const struct
    {
        const char *name;
        const char *eol;
    } endings[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};

    for (const auto &e : endings) {
        const QString eol = QString::fromLatin1(e.eol);
        // The first line follows the byte-order mark; the last has no line end.
        const QString text = QStringLiteral("STR 13 = ") + t13 + eol + eol
            + QStringLiteral("; comment") + eol + lng("STR 12 = ¶") + t12 + lng("¶");
        const QByteArray eolBytes(e.eol);

        QTest::addRow("UTF-8 BOM, %s", e.name)
            << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << t12 << t13;
        QTest::addRow("UTF-16 LE BOM, %s", e.name)
            << QByteArray("\xFF\xFE") + utf16(text, false) << t12 << t13;
        QTest::addRow("UTF-16 BE BOM, %s", e.name)
            << QByteArray("\xFE\xFF") + utf16(text, true) << t12 << t13;
        // Windows-1252: E9 é, 80 €, FC ü, B6 pilcrow, 93/94 curly quotes.
        QTest::addRow("Windows-1252, %s", e.name)
            << QByteArray("STR 13 = \x93Zwei\x94") + eolBytes + eolBytes + "; comment"
                   + eolBytes + "STR 12 = \xB6" "Caf\xE9 \x80 \xFC\xB6"
            << t12 << t13;
    }
    // Without a byte-order mark UTF-8 bytes are read as Windows-1252 too.
    QTest::newRow("UTF-8 without BOM")
        << QByteArray("STR 12 = Caf\xC3\xA9\r\nSTR 13 = x") << QStringLiteral("Caf\u00C3\u00A9")
        << QStringLiteral("x");
}

// Writes the bytes to a temporary file and expects exactly entries 12 and 13 to change.
void TestLang::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text12);
    QFETCH(QString, text13);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Test.lng"));
    writeFileBytes(path, bytes);

    TextTable table;
    QStringList expected = table.entries();
    expected[12] = text12;
    expected[13] = text13;
    QVERIFY(table.loadLanguageFile(path));
    QCOMPARE(table.entries(), expected);
}

void TestLang::fileLinesApplyInOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Test.lng"));
    // Faulty lines in between must not stop the lines after them.
    writeFileBytes(path, "STR 12 = First\r\n"
                         "STR 2800 = out of range\r\n"
                         "garbage\r\n"
                         "STR 14 = /#/ only a comment\r\n"
                         "STR 13 = Kept\r\n"
                         "STR 12 = Second\r\n");
    // The second STR 12 line overrides the first. The out-of-range line, the garbage line and the
    // comment-only STR 14 line are skipped, so entry 14 keeps its default.
    TextTable table;
    QStringList expected = table.entries();
    expected[12] = QStringLiteral("Second");
    expected[13] = QStringLiteral("Kept");
    QVERIFY(table.loadLanguageFile(path));
    QCOMPARE(table.entries(), expected);
}

// A failed load must return false and keep texts set before it, so the table is not reset before
// the file is opened.
void TestLang::missingFileKeepsTable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TextTable table;
    table.set(12, QStringLiteral("Before"));
    const QStringList before = table.entries();
    QVERIFY(!table.loadLanguageFile(dir.filePath(QStringLiteral("Missing.lng"))));
    QVERIFY(!table.loadLanguageFile(dir.path())); // a folder is not a readable file
    QCOMPARE(table.entries(), before);
}

void TestLang::switchingLanguageFallsBackToDefaults()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("Italiano.lng"));
    const QString second = dir.filePath(QStringLiteral("Deutsch.lng"));
    writeFileBytes(first, "STR 12 = Informazioni\r\nSTR 13 = Opzioni\r\n");
    writeFileBytes(second, "STR 13 = Optionen\r\n");

    TextTable table;
    QVERIFY(table.loadLanguageFile(first));
    QCOMPARE(table.get(12), QStringLiteral("Informazioni"));

    // A language change starts again from the built-in texts.
    table.buildDefault();
    QVERIFY(table.loadLanguageFile(second));
    QCOMPARE(table.get(12), QStringLiteral("Information"));
    QCOMPARE(table.get(13), QStringLiteral("Optionen"));
    QStringList expected = TextTable().entries();
    expected[13] = QStringLiteral("Optionen");
    QCOMPARE(table.entries(), expected);
}

// Spot checks of built-in texts, including trailing blanks and embedded quotes that must come
// through exactly.
void TestLang::defaults_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "Begin";
    QTest::newRow("9 trailing blank") << 9 << "None Configuration Opened ";
    QTest::newRow("10") << 10 << "Use Step1 to open or create new configuration";
    QTest::newRow("11 trailing blank") << 11 << "Opened Configuration of the Converter : ";
    QTest::newRow("18") << 18 << "Error! Project not Valid";
    QTest::newRow("1100") << 1100 << "Row Already used. Do you want to overwrite the values?";
    QTest::newRow("1101") << 1101 << "Error in the Copy values!!! Copy a valid row before Paste it";
    QTest::newRow("1102") << 1102 << "Error!!! Copy a valid row before Paste it";
    QTest::newRow("2275 trailing blank") << 2275 << "Are you sure to delete the Row number ";
    QTest::newRow("2276 embedded quotes")
        << 2276
        << "!! [SNMP Read] Community Name is not correct (allowed characters are "
           "\"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\")";
    // The quoted wording is kept character for character, misspellings
    // included: translators and the device's users know these texts.
    QTest::newRow("202 Avaliable") << 202 << "List of Avaliable Configurations";
    QTest::newRow("1264 Commnad")
        << 1264
        << "Enable or Disable the Possibility to Send the Write S7 Request when Arrive a Commnad";
    QTest::newRow("2279 Descrtiption")
        << 2279
        << "!! [SNMP Write] Descrtiption is not correct (allowed characters are \"a\"..\"z\", "
           "\"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter and must be "
           "lowercase";
    QTest::newRow("2280 differents") << 2280 << "Error!! The Descriptions must be all differents";
    // These indices, from low to the very last entry, each expect a single blank.
    QTest::newRow("7 unquoted") << 7 << " ";
    QTest::newRow("1500 unquoted") << 1500 << " ";
    QTest::newRow("2799 unquoted") << 2799 << " ";
}

// Checks that the table and the free function defaultText agree, and that buildDefault restores an
// overridden entry without changing the table size.
void TestLang::defaults()
{
    QFETCH(int, index);
    QFETCH(QString, text);

    TextTable table;
    QCOMPARE(table.size(), TextTable::Size);
    QCOMPARE(table.get(index), text);
    QCOMPARE(defaultText(index), text);

    // buildDefault restores the text after it was overridden.
    table.set(index, QStringLiteral("changed"));
    table.buildDefault();
    QCOMPARE(table.size(), TextTable::Size);
    QCOMPARE(table.get(index), text);
}

void TestLang::cliPrintsDefaultTable()
{
    // With no language file, "texts" prints the default table as UTF-8 with a byte-order mark and
    // CR LF line ends.
    const CliResult r = runCli({QStringLiteral("texts")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY(r.out.startsWith("\xEF\xBB\xBF"));
    QVERIFY(r.out.endsWith("\r\n"));

    // mid(3) drops the byte-order mark and chopped(1) drops the final '\n', so split adds no empty
    // last element. Each line keeps its '\r', which both expected forms end with.
    const QList<QByteArray> allLines = r.out.mid(3).chopped(1).split('\n');
    const TextTable defaults;
    const auto named = defaults.namedEntries();
    QVERIFY(!named.isEmpty());
    QCOMPARE(allLines.size(), TextTable::Size + named.size());
    // The indexed lines first, exactly as before the named texts existed.
    const QList<QByteArray> lines = allLines.mid(0, TextTable::Size);
    // The value is taken between the first pair of pilcrows, so the match also requires that no
    // default text holds a pilcrow or a line break.
    const QRegularExpression form(
        QStringLiteral("^STR (\\d+) = \u00B6([^\u00B6\\r\\n]*)\u00B6\\r$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i));
        const QRegularExpressionMatch m = form.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("line %1: %2").arg(i).arg(line)));
        // Line i must carry index i, so entries come out in index order with none missing.
        QCOMPARE(m.captured(1).toInt(), i);
        QCOMPARE(m.captured(2), defaults.get(i));
    }
    // Then one line per named text, in table order.
    for (int i = 0; i < named.size(); ++i) {
        QCOMPARE(QString::fromUtf8(allLines.at(TextTable::Size + i)),
                 QStringLiteral("TXT %1 = \u00B6%2\u00B6\r").arg(named.at(i).first,
                                                                 named.at(i).second));
    }

    // Loading the output over a table of other texts gives the default table.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("English.lng"));
    writeFileBytes(path, r.out);
    // Every entry and csv.export are set to "x" first, so the load has to overwrite all of them.
    // The comparisons then show that the output loads back to the default table, trailing blanks
    // included.
    TextTable table;
    for (int i = 0; i < TextTable::Size; ++i)
        table.set(i, QStringLiteral("x"));
    table.applyLine(QStringLiteral("TXT csv.export = x"));
    QVERIFY(table.loadLanguageFile(path));
    QCOMPARE(table.entries(), defaults.entries());
    QCOMPARE(table.namedEntries(), named);
}

void TestLang::cliWithLanguageFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString langFile = dir.filePath(QStringLiteral("Italiano.lng"));
    // This file is in Windows-1252, with pilcrows around values that keep blanks, an empty quoted
    // value, a comment and one named text.
    writeFileBytes(langFile, "STR 12 = Informazioni\r\n"
                             "STR 9 = \xB6Nessuna configurazione \xB6\r\n"
                             "STR 13 = \xB6  Opzioni \x80  \xB6\r\n"
                             "STR 14 = \xB6\xB6\r\n"
                             "STR 2799 = Ultimo /#/ comment\r\n"
                             "TXT csv.import = \xB6Importa CSV\x85\xB6\r\n");

    TextTable direct;
    QVERIFY(direct.loadLanguageFile(langFile));

    // The CLI must print the same texts as a direct load, re-encoded as UTF-8, with each
    // Windows-1252 byte shown by its UTF-8 sequence.
    const CliResult r = runCli({QStringLiteral("texts"), langFile});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY(r.out.startsWith("\xEF\xBB\xBF"));
    const QByteArray pilcrow = "\xC2\xB6";
    // The leading CR LF pins each match to the start of a line, so for example "STR 19" cannot
    // match "STR 9".
    QVERIFY(r.out.contains("\r\nSTR 9 = " + pilcrow + "Nessuna configurazione " + pilcrow
                           + "\r\n"));
    QVERIFY(r.out.contains("\r\nSTR 13 = " + pilcrow + "  Opzioni \xE2\x82\xAC  " + pilcrow
                           + "\r\n"));
    QVERIFY(r.out.contains("\r\nSTR 14 = " + pilcrow + pilcrow + "\r\n"));
    // The comment is gone, and the last indexed line is followed directly by the first TXT line.
    QVERIFY(r.out.contains("\r\nSTR 2799 = " + pilcrow + "Ultimo" + pilcrow + "\r\nTXT "));
    QVERIFY(r.out.contains("\r\nTXT csv.import = " + pilcrow + "Importa CSV\xE2\x80\xA6"
                           + pilcrow + "\r\n"));
    // Every printed line ends in CR LF, so this count equals the number of indexed plus named
    // lines.
    QCOMPARE(r.out.count("\r\n"), TextTable::Size + direct.namedEntries().size());

    const QString path = dir.filePath(QStringLiteral("Out.lng"));
    writeFileBytes(path, r.out);
    TextTable table;
    QVERIFY(table.loadLanguageFile(path));
    // Loading the printed output back must give what the direct load of the original file gave.
    QCOMPARE(table.entries(), direct.entries());
    QCOMPARE(table.namedEntries(), direct.namedEntries());
}

// In the first row the arguments become "texts <missing path>"; in the second, "texts a b" passes
// one argument too many.
void TestLang::cliErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("missingFile"); // first extra argument names a missing file

    QTest::newRow("missing language file") << QStringList{} << true;
    QTest::newRow("two arguments") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                   << false;
}

void TestLang::cliErrors()
{
    QFETCH(QStringList, args);
    QFETCH(bool, missingFile);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (missingFile)
        args.prepend(dir.filePath(QStringLiteral("Missing.lng")));
    args.prepend(QStringLiteral("texts"));
    const CliResult r = runCli(args);
    // A failure must give a positive exit code, nothing on standard output and a message on
    // standard error.
    QVERIFY(r.exitCode > 0);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
}

// A translated text decides where our values go, but only our values fill
// it, once: a value holding "%2" and a translation repeating or leaving out
// placeholders never expand again (chained QString::arg did, up to
// gigabytes for a hostile language file).
void TestLang::placeholdersFilledOnce_data()
{
    QTest::addColumn<QString>("translation"); // of csv.error: "%1, line %2: %3"
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("text");
    // An empty translation keeps the built-in csv.error text, "%1, line %2: %3".
    QTest::newRow("English") << QString() << QStringList{"a.csv", "3", "bad"}
                             << "a.csv, line 3: bad";
    QTest::newRow("a value holding placeholders stays as it is")
        << QString() << QStringList{"%2%3.csv", "3", "%1%1"} << "%2%3.csv, line 3: %1%1";
    QTest::newRow("reordered and repeated")
        << "%3 (%1:%2) %3" << QStringList{"a.csv", "3", "bad"} << "bad (a.csv:3) bad";
    QTest::newRow("a number our values do not fill stays")
        << "%1 %4 %9" << QStringList{"a.csv", "3", "bad"} << "a.csv %4 %9";
    // Each of the 1000 "%3" placeholders becomes "%3%3" exactly once, giving 4000 characters. The
    // "%3" inside the value is not expanded again.
    QTest::newRow("many placeholders, each filled once")
        << QString("%3").repeated(1000) << QStringList{"a", "b", "%3%3"}
        << QString("%3%3").repeated(1000);
}

void TestLang::placeholdersFilledOnce()
{
    QFETCH(QString, translation);
    QFETCH(QStringList, values);
    QFETCH(QString, text);
    TextTable table;
    if (!translation.isEmpty())
        QVERIFY(table.applyLine(QStringLiteral("TXT csv.error = \u00b6") + translation
                                + QStringLiteral("\u00b6")));
    QCOMPARE(table.named("csv.error", values), text);
}

// Runs the test slots with a QCoreApplication, so no display is needed. The moc include supplies
// the Q_OBJECT code for this class, which is declared in the .cpp file.
QTEST_GUILESS_MAIN(TestLang)
#include "tst_lang.moc"
