#include "shell/Settings.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "shell/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QDomDocument>
#include <QFile>

namespace {

// The text of group/leaf under the root, or nothing when either is missing.
bool leafText(const QDomNode &root, const char *group, const char *leaf, QString &out)
{
    const QDomElement g = root.firstChildElement(QLatin1String(group));
    if (g.isNull())
        return false;
    const QDomElement l = g.firstChildElement(QLatin1String(leaf));
    if (l.isNull())
        return false;
    out = l.text();
    return true;
}

bool flag(const QDomNode &root, const char *leaf)
{
    QString text;
    return leafText(root, "lastinternet", leaf, text) && text == QLatin1String("1");
}

void setDefaults(Shell &shell)
{
    shell.ProjectName.clear();
    shell.LastIpAddress = QString::fromLatin1(Shell::DefaultIpAddress);
    shell.LanguageName = QString::fromLatin1(Shell::DefaultLanguage);
    shell.EnableInternet = false;
    shell.EnableUpdate = false;
    shell.EnableJumpFieldTables = false;
    shell.DoubleClickAutoSize = false;
}

} // namespace

QString Settings::filePath(const Shell &shell)
{
    return QDir(shell.ExeDir).filePath(QStringLiteral("Brevant.xml"));
}

void Settings::read(Shell &shell)
{
    setDefaults(shell);
    // A file that cannot be read as a document (missing, not a regular file,
    // too large, too deeply nested, not well-formed) gives the defaults:
    // start-up must never wait on a FIFO or fill memory with a wrong file.
    // No file (the first start) is the usual case, not a failure to unwind.
    const QString path = filePath(shell);
    if (!QFileInfo::exists(path))
        return;
    QDomDocument doc;
    try {
        doc = parseXmlDocument(path, readWholeFile(path));
    } catch (const BrevantError &) {
        return;
    }
    // The document's first node is taken as the root, whatever it is: a file
    // that starts with an XML declaration therefore yields the defaults.
    const QDomNode root = doc.firstChild();
    QString text;
    if (leafText(root, "lastproj", "projectname", text))
        shell.ProjectName = text;
    if (leafText(root, "lastipadd", "ipaddress", text))
        shell.LastIpAddress = text;
    if (leafText(root, "lastlang", "language", text))
        shell.LanguageName = text;
    shell.EnableInternet = flag(root, "enable_internet");
    shell.EnableUpdate = flag(root, "enable_update");
    shell.EnableJumpFieldTables = flag(root, "enable_jump_field_tables");
    shell.DoubleClickAutoSize = flag(root, "Double_Click_Auto_Size");
}

void Settings::write(const Shell &shell)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Conf_Settings"));
    doc.appendChild(root);
    auto group = [&](const char *name) {
        QDomElement g = doc.createElement(QLatin1String(name));
        root.appendChild(g);
        return g;
    };
    auto leaf = [&](QDomElement &g, const char *name, const QString &value) {
        QDomElement l = doc.createElement(QLatin1String(name));
        if (!value.isEmpty())
            l.appendChild(doc.createTextNode(value));
        g.appendChild(l);
    };
    auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };

    QDomElement proj = group("lastproj");
    leaf(proj, "projectname", shell.ProjectName);
    QDomElement ip = group("lastipadd");
    leaf(ip, "ipaddress", shell.LastIpAddress);
    QDomElement lang = group("lastlang");
    leaf(lang, "language", shell.LanguageName);
    QDomElement net = group("lastinternet");
    leaf(net, "enable_internet", bit(shell.EnableInternet));
    leaf(net, "enable_update", bit(shell.EnableUpdate));
    leaf(net, "enable_jump_field_tables", bit(shell.EnableJumpFieldTables));
    leaf(net, "Double_Click_Auto_Size", bit(shell.DoubleClickAutoSize));

    const QByteArray bytes = doc.toByteArray(-1);
    requireReadableSize(filePath(shell), bytes.size(), [&shell] {
        LargestValue largest;
        largest.consider(QStringLiteral("projectname"), shell.ProjectName);
        largest.consider(QStringLiteral("ipaddress"), shell.LastIpAddress);
        largest.consider(QStringLiteral("language"), shell.LanguageName);
        return largest;
    });
    saveFileAtomically(filePath(shell), bytes);
}
