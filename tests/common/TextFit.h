#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <cmath>

// Finds texts a window shows cut: measures each visible text with the font
// metrics of its widget and compares it with the room the widget's geometry
// gives it. Covers labels (plain, with a mnemonic "&", rich text, word-wrapped),
// push buttons, check boxes, radio buttons, tool buttons with a caption, group
// box titles, tab texts and the items of drop-down lists; any widget that lies
// partly outside its parent, or is wider than the scroll area showing it, is
// cut as well. Each finding reads "<window>/<object name>: <why>".
namespace textfit {

// Pixels of rounding the measures may differ by.
inline constexpr int kSlack = 1;

inline QString nameOf(const QWidget *w)
{
    QString name = w->objectName();
    if (name.isEmpty()) {
        // An unnamed widget: its class and the name of the nearest named parent.
        name = QString::fromLatin1(w->metaObject()->className());
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            if (!p->objectName().isEmpty()) {
                name = p->objectName() + QLatin1Char('>') + name;
                break;
            }
        }
    }
    return name;
}

inline QString sizeText(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Size of a text drawn with flags (a mnemonic "&" takes no room when
// Qt::TextShowMnemonic is given).
inline QSize textSize(const QFontMetrics &fm, const QString &text, int flags)
{
    return fm.size(flags, text);
}

inline QSize richTextSize(const QFont &font, const QString &html, int wrapWidth)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    if (wrapWidth > 0)
        doc.setTextWidth(wrapWidth);
    // idealWidth: the widest line, also a word wider than the wrap width.
    return QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
}

inline void compare(QStringList &cut, const QWidget *w, const QString &what, const QSize &need,
                    const QSize &room)
{
    if (need.width() > room.width() + kSlack || need.height() > room.height() + kSlack)
        cut.append(QStringLiteral("%1: %2 needs %3, has %4")
                       .arg(nameOf(w), what, sizeText(need), sizeText(room)));
}

inline void checkLabel(QStringList &cut, const QLabel *l)
{
    if (l->text().isEmpty())
        return;
    QRect room = l->contentsRect();
    const int m = l->margin();
    room.adjust(m, m, -m, -m);
    int indent = l->indent();
    if (indent < 0 && l->frameWidth() > 0)
        indent = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        if (l->alignment() & (Qt::AlignLeft | Qt::AlignRight))
            room.setWidth(room.width() - indent);
        if (l->alignment() & (Qt::AlignTop | Qt::AlignBottom))
            room.setHeight(room.height() - indent);
    }
    const bool rich = l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    QSize need;
    if (rich) {
        need = richTextSize(l->font(), l->text(), l->wordWrap() ? room.width() : -1);
    } else {
        // A plain label draws "&" as a mnemonic only when it has a buddy.
        const int mnemonic = l->buddy() ? Qt::TextShowMnemonic : 0;
        if (l->wordWrap()) {
            need = l->fontMetrics()
                       .boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                     Qt::TextWordWrap | mnemonic, l->text())
                       .size();
        } else {
            need = textSize(l->fontMetrics(), l->text(), mnemonic);
        }
    }
    compare(cut, l, QStringLiteral("text \"%1\"").arg(l->text()), need, room.size());
}

inline void checkButton(QStringList &cut, const QAbstractButton *b)
{
    if (b->text().isEmpty())
        return;
    const QFontMetrics fm = b->fontMetrics();
    const QString what = QStringLiteral("text \"%1\"").arg(b->text());
    QSize need = textSize(fm, b->text(), Qt::TextShowMnemonic);
    const QSize icon = b->icon().isNull() ? QSize() : b->iconSize();
    if (auto *tool = qobject_cast<const QToolButton *>(b)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        // A tool button draws its caption inside its frame and margin; its
        // size hint is the caption's and icon's size plus exactly those.
        compare(cut, b, what, tool->sizeHint(), b->size());
        return;
    }
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QRect room;
    if (auto *push = qobject_cast<const QPushButton *>(b)) {
        if (push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        if (push->menu())
            opt.features |= QStyleOptionButton::HasMenu;
        room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        if (!icon.isEmpty())
            need.rwidth() += icon.width() + 4; // the gap the style leaves after the icon
    } else if (qobject_cast<const QCheckBox *>(b)) {
        room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
        if (!icon.isEmpty())
            need.rwidth() += icon.width() + 4;
    } else if (qobject_cast<const QRadioButton *>(b)) {
        room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
        if (!icon.isEmpty())
            need.rwidth() += icon.width() + 4;
    } else {
        compare(cut, b, what, b->sizeHint(), b->size());
        return;
    }
    compare(cut, b, what, need, room.size());
}

inline void checkGroupBox(QStringList &cut, const QGroupBox *g)
{
    if (g->title().isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label =
        g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    const int textWidth = textSize(g->fontMetrics(), g->title(), Qt::TextShowMnemonic).width();
    const int room = std::min(label.width(), g->width() - label.left());
    compare(cut, g, QStringLiteral("title \"%1\"").arg(g->title()),
            QSize(textWidth, g->fontMetrics().height()), QSize(room, label.height()));
}

inline void checkTabBar(QStringList &cut, const QTabBar *bar)
{
    const int hspace = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = bar->tabText(i);
        if (text.isEmpty() || !bar->isTabVisible(i))
            continue;
        const QRect r = bar->tabRect(i);
        const QString what = QStringLiteral("tab \"%1\"").arg(text);
        if (!bar->rect().contains(r)) {
            cut.append(QStringLiteral("%1: %2 lies outside the tab bar").arg(nameOf(bar), what));
            continue;
        }
        QSize need = textSize(bar->fontMetrics(), text, Qt::TextShowMnemonic);
        need.rwidth() += hspace;
        if (!bar->tabIcon(i).isNull())
            need.rwidth() += bar->iconSize().width() + 4;
        compare(cut, bar, what, QSize(need.width(), need.height()),
                QSize(r.width(), r.height()));
    }
}

inline void checkComboBox(QStringList &cut, const QComboBox *c)
{
    if (c->isEditable() || c->count() == 0)
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.frame = c->hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    // Every item, not only the current one: the user may choose any.
    for (int i = 0; i < c->count(); ++i) {
        const QString text = c->itemText(i);
        compare(cut, c, QStringLiteral("item \"%1\"").arg(text),
                QSize(c->fontMetrics().horizontalAdvance(text), c->fontMetrics().height()),
                field.size());
    }
}

// A widget cut by its parent: it lies partly outside the parent, or is wider
// than the scroll area that shows it (a scroll area may hide what lies below,
// which the user scrolls to, but not what lies beside). Each such widget is
// named once, not each of the widgets it holds.
inline void checkPlacement(QStringList &cut, const QWidget *w)
{
    const QWidget *p = w->parentWidget();
    if (!p || w->isWindow())
        return;
    const QRect r = w->geometry();
    const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
    const bool viewport = area && area->viewport() == p;
    const bool outside = viewport ? (r.left() < 0 || r.right() > p->width() - 1 + kSlack)
                                  : !p->rect().adjusted(0, 0, kSlack, kSlack).contains(r);
    if (outside)
        cut.append(QStringLiteral("%1: lies outside %2 (%3,%4 %5 in %6)")
                       .arg(nameOf(w), nameOf(p))
                       .arg(r.x())
                       .arg(r.y())
                       .arg(sizeText(r.size()), sizeText(p->size())));
}

// Every text of window's visible widgets that is cut; empty when all fit.
inline QStringList clippedTexts(const QWidget *window)
{
    QStringList cut;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (const QWidget *w : widgets) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        checkPlacement(cut, w);
        if (auto *l = qobject_cast<const QLabel *>(w)) {
            if (!l->pixmap().isNull())
                continue;
            checkLabel(cut, l);
        } else if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
            checkButton(cut, b);
        } else if (auto *g = qobject_cast<const QGroupBox *>(w)) {
            checkGroupBox(cut, g);
        } else if (auto *bar = qobject_cast<const QTabBar *>(w)) {
            checkTabBar(cut, bar);
        } else if (auto *c = qobject_cast<const QComboBox *>(w)) {
            checkComboBox(cut, c);
        }
    }
    return cut;
}

} // namespace textfit
