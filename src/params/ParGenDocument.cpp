#include "params/ParGenDocument.h"

#include "app/BrevantError.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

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

// True when every character of the text may stand in an XML 1.0 document.
// A control character or an unpaired surrogate would give a file that no
// reader (this one included) accepts, so such a value is refused.
bool isXmlText(const QString &text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20) {
            if (c != 0x09 && c != 0x0A && c != 0x0D)
                return false;
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
    }
    return true;
}

QByteArray documentBytes(const ParGenValues &values, const QString &fileForMessage)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QString::fromLatin1(kParGenRootName));
    doc.appendChild(root);
    doc.appendChild(doc.createComment(QString::fromLatin1(kParGenVersionComment)));
    for (const ParGenKeyInfo &info : kParGenKeys) {
        const QString value = values.text(info.key);
        if (!isXmlText(value)) {
            QString text = QStringLiteral("The value of %1 holds a character that cannot be "
                                          "stored in an XML document")
                               .arg(QLatin1String(info.name));
            if (!fileForMessage.isEmpty())
                text = displayPath(fileForMessage) + QStringLiteral(": ") + text;
            throw BrevantError(text);
        }
        QDomElement element = doc.createElement(QString::fromLatin1(info.name));
        if (!value.isEmpty())
            element.appendChild(doc.createTextNode(value));
        root.appendChild(element);
    }
    return doc.toByteArray(-1);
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

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw BrevantError(QStringLiteral("%1: cannot be read: %2")
                               .arg(displayPath(path), file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw BrevantError(QStringLiteral("%1: cannot be read: %2")
                               .arg(displayPath(path), file.errorString()));
    }
    file.close();

    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &message, &line, &column)) {
        throw BrevantError(QStringLiteral("%1: not a well-formed XML document "
                                          "(line %2, column %3): %4")
                               .arg(displayPath(path))
                               .arg(line)
                               .arg(column)
                               .arg(message));
    }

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
    const QByteArray bytes = documentBytes(values, path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw BrevantError(QStringLiteral("%1: cannot be written: %2")
                               .arg(displayPath(path), file.errorString()));
    }
    file.write(bytes);
    if (!file.commit()) {
        throw BrevantError(QStringLiteral("%1: cannot be written: %2")
                               .arg(displayPath(path), file.errorString()));
    }
}
