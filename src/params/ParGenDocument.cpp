#include "params/ParGenDocument.h"

#include "base/DocumentFiles.h"

#include <QDomDocument>
#include <QFileInfo>

namespace {

// The text of an element that holds nothing but text: no children (the empty
// text) or one text or CDATA node. Anything else cannot be read as a value.
std::optional<QString> elementText(const QDomElement &element)
{
    const QDomNodeList children = element.childNodes();
    if (children.isEmpty())
        return QString();
    if (children.size() == 1) {
        const QDomNode child = children.at(0);
        if (child.isText() || child.isCDATASection())
            return child.nodeValue();
    }
    return std::nullopt;
}

// Cuts a text to the longest length the editor's field takes, without
// leaving half of a surrogate pair at the end.
QString cutToLimit(const QString &text, int limit)
{
    if (limit <= 0 || text.size() <= limit)
        return text;
    qsizetype n = limit;
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// The document's bytes; path only names the file in the error for a value
// that XML cannot hold or a document larger than its reader takes (empty: no
// file named).
QByteArray documentBytes(const ParGenValues &values, const QString &path)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QString::fromLatin1(kParGenRootName));
    doc.appendChild(root);
    doc.appendChild(doc.createComment(QString::fromLatin1(kParGenVersionComment)));
    for (const ParGenKeyInfo &info : kParGenKeys) {
        // The device's Wi-Fi DHCP option is never offered: it is stored off.
        const QString value = info.key == ParGenKey::Eth_Conn_DHCP_WiFi
                                  ? QStringLiteral("0")
                                  : values.text(info.key);
        requireXmlText(path, QStringLiteral("the value of %1").arg(QLatin1String(info.name)),
                       value);
        QDomElement element = doc.createElement(QString::fromLatin1(info.name));
        if (!value.isEmpty())
            element.appendChild(doc.createTextNode(value));
        root.appendChild(element);
    }
    const QByteArray bytes = doc.toByteArray(-1);
    requireReadableSize(path, bytes.size(), [&values] {
        LargestValue largest;
        for (const ParGenKeyInfo &info : kParGenKeys)
            largest.consider(QStringLiteral("the value of %1").arg(QLatin1String(info.name)),
                             values.text(info.key));
        return largest;
    });
    return bytes;
}

} // namespace

ParGenValues::ParGenValues()
{
    for (const ParGenKeyInfo &info : kParGenKeys)
        m_values[std::size_t(info.key)] = QString::fromLatin1(info.defaultValue);
}

void ParGenValues::setText(ParGenKey key, const QString &text)
{
    switch (parGenKeyInfo(key).form) {
    case ParGenForm::Flag:
        setFlag(key, text == QLatin1String("1"));
        break;
    case ParGenForm::Choice:
        setChoiceIndex(key, parGenChoiceIndex(key, text));
        break;
    case ParGenForm::Octet:
    case ParGenForm::Text:
        m_values[std::size_t(key)] = text;
        break;
    }
}

bool ParGenValues::flag(ParGenKey key) const
{
    return text(key) == QLatin1String("1");
}

void ParGenValues::setFlag(ParGenKey key, bool on)
{
    m_values[std::size_t(key)] = on ? QStringLiteral("1") : QStringLiteral("0");
}

int ParGenValues::choiceIndex(ParGenKey key) const
{
    return std::max(0, int(parGenChoiceItems(key).indexOf(text(key))));
}

void ParGenValues::setChoiceIndex(ParGenKey key, int index)
{
    const QStringList items = parGenChoiceItems(key);
    if (items.isEmpty())
        return;
    m_values[std::size_t(key)] = items.value(index, items.first());
}

ParGenDocument loadParGenDocument(const QString &path)
{
    ParGenDocument result;
    if (!QFileInfo::exists(path))
        return result;
    result.exists = true;

    const QDomDocument doc = parseXmlDocument(path, readWholeFile(path));

    // The first node is the root whatever its name; a declaration or comment
    // in front of it leaves no element to look the keys up in.
    const QDomElement root = doc.firstChild().toElement();
    if (root.isNull())
        return result;
    for (const ParGenKeyInfo &info : kParGenKeys) {
        const QDomElement element = root.firstChildElement(QString::fromLatin1(info.name));
        if (!element.isNull())
            result.elements[std::size_t(info.key)] = elementText(element);
    }
    return result;
}

ParGenValues parGenValuesFromDocument(const ParGenDocument &document)
{
    ParGenValues values;
    for (const ParGenKeyInfo &info : kParGenKeys) {
        if (info.key == ParGenKey::Eth_Conn_DHCP_WiFi)
            continue; // the editor keeps this option off whatever is stored
        const std::optional<QString> &stored = document.element(info.key);
        if (stored)
            values.setText(info.key, cutToLimit(*stored, info.limit));
    }
    return values;
}

ParGenValues readParGen(const QString &path)
{
    return parGenValuesFromDocument(loadParGenDocument(path));
}

QByteArray parGenDocumentBytes(const ParGenValues &values)
{
    return documentBytes(values, QString());
}

void writeParGen(const QString &path, const ParGenValues &values)
{
    saveFileAtomically(path, documentBytes(values, path));
}
