#pragma once

#include "params/ParGenKeys.h"

#include <QString>

#include <array>
#include <optional>

// The key elements of a ParGen.xml as the file holds them, before any form or
// default is applied; the editor and its checks turn it into ParGenValues.
// The image compiler does not use it and keeps its own reader on purpose: it
// takes an element's whole text (also when the element holds more than a
// single text) and falls back to values of its own where an element is
// missing or not a number, which differ from the editor's defaults
// (S7_Protocol_IP4 among them).
struct ParGenDocument
{
    // False when the file does not exist; every element is then missing.
    bool exists = false;
    // Per key (indexed by ParGenKey): the text of the first child element of
    // the root with the key's name, or nothing when there is no such element
    // or it holds more than a single text (child elements, comments, ...).
    // An empty element gives an empty text.
    std::array<std::optional<QString>, ParGenKeyCount> elements;

    const std::optional<QString> &element(ParGenKey key) const
    {
        return elements[std::size_t(key)];
    }
};

// The 50 values as the editor holds them in its controls. Every value is kept
// in document form: a flag as "1" or "0", a choice as the display text of its
// item, an octet or a text as typed. A new object holds the defaults.
class ParGenValues
{
public:
    ParGenValues();

    // The value in document form (what the writer stores).
    QString text(ParGenKey key) const { return m_values[std::size_t(key)]; }
    // Stores a text read from a document or typed into a field, converted by
    // the key's form: a flag is on only for exactly "1"; a choice selects the
    // item that parGenChoiceIndex gives; octets and texts are kept unchanged.
    void setText(ParGenKey key, const QString &text);

    bool flag(ParGenKey key) const;
    void setFlag(ParGenKey key, bool on);

    // Item index of a choice key (0 for other keys).
    int choiceIndex(ParGenKey key) const;
    // Selects an item of a choice key; an index outside the list selects item 0.
    void setChoiceIndex(ParGenKey key, int index);

    bool operator==(const ParGenValues &other) const = default;

private:
    std::array<QString, ParGenKeyCount> m_values;
};

// Loads ParGen.xml. A missing file gives a document without elements
// (exists == false). The document's first node is taken as the root whatever
// its name; when that node is not an element (an XML declaration, a comment)
// every key is missing. Throws BrevantError when the file exists but cannot be
// read, or is not well-formed XML (the text names the file, line and column).
ParGenDocument loadParGenDocument(const QString &path);

// The values the editor shows for a document: each key's element text
// converted by its form, or the key's default where the element is missing.
// Texts longer than the editor's limit are cut to it, as the editor's field
// would. Eth_Conn_DHCP_WiFi is not looked up: the editor keeps it off.
ParGenValues parGenValuesFromDocument(const ParGenDocument &document);

// Reads ParGen.xml as the editor does when it opens:
// parGenValuesFromDocument(loadParGenDocument(path)). Throws BrevantError.
ParGenValues readParGen(const QString &path);

// Replaces ParGen.xml with a new document: root Par_Gen holding the 50 key
// elements in table order with their texts (Eth_Conn_DHCP_WiFi always "0",
// the option the editor keeps off), then the comment "SW_VERSION = 1.000" at
// document level; UTF-8, no declaration, no indentation. The file is replaced
// only on success. Throws BrevantError when a value holds a character that XML
// cannot store, when the document would be larger than its reader takes
// (requireReadableSize, naming the key of the largest value) (the file is then
// left as it was) or when the file cannot be written.
void writeParGen(const QString &path, const ParGenValues &values);

// The bytes writeParGen stores. Throws BrevantError for a value holding a
// character that XML cannot store and for a document too large to read back.
QByteArray parGenDocumentBytes(const ParGenValues &values);
