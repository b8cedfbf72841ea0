#pragma once

#include <QString>

// Texts Brevant adds beyond the 2800-entry indexed table: captions, hints
// and messages of its own features. They are keyed by name, never by an
// index, so a language file made for the product line can use every index
// for its own texts. A language file overrides them with lines of the form
// "TXT <name> = ¶<text>¶", which the indexed grammar ignores.
struct OwnText
{
    const char *name;
    const char *english; // UTF-8
};

// The named texts with their English defaults, in the order brevant-cli
// prints them.
const OwnText *ownTexts();
int ownTextCount();
// The English default of the own text name, whatever language is shown (for
// the few places where a text also goes out as data that stays English);
// nullptr for a name that is no own text.
const char *ownTextEnglish(const char *name);
