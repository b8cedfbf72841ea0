/*
 * Builds the find bar's widgets in one row and routes its buttons and its field's keys to the
 * owner's search function. The constructor creates the label, the field, three icon-only buttons
 * and a result label, and leaves the bar hidden. It wires next and previous to findNext, close to
 * hide, and typing to clearing the result. The constructor sets no texts; applyTexts fills the
 * label, hints and accessible names. The event filter on the field turns Return and Enter into
 * searches, and Escape into hiding plus the dismissed signal.
 */
#include "grid/FindBar.h"

#include "base/DialogStyle.h"
#include "lang/TextTable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include <utility>

FindBar::FindBar(const TextTable &texts, Search search, QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_search(std::move(search))
{
    setObjectName(QStringLiteral("P_Find"));
    L_Find = new QLabel(this);
    L_Find->setObjectName(QStringLiteral("L_Find"));
    E_Find = new QLineEdit(this);
    E_Find->setObjectName(QStringLiteral("E_Find"));
    // Through the buddy, a shortcut on the label puts the focus in the field.
    L_Find->setBuddy(E_Find);
    // Installed so that eventFilter sees the field's key presses before the line edit handles
    // them.
    E_Find->installEventFilter(this);
    const auto toolButton = [this](const char *name, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(standardIcon(this, icon));
        b->setAutoRaise(true);
        return b;
    };
    Btn_FindPrevious = toolButton("Btn_FindPrevious", QStyle::SP_ArrowUp);
    Btn_FindNext = toolButton("Btn_FindNext", QStyle::SP_ArrowDown);
    Btn_FindClose = toolButton("Btn_FindClose", QStyle::SP_DialogCloseButton);
    L_FindResult = new QLabel(this);
    L_FindResult->setObjectName(QStringLiteral("L_FindResult"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(L_Find);
    row->addWidget(E_Find, 1);
    row->addWidget(Btn_FindPrevious);
    row->addWidget(Btn_FindNext);
    row->addWidget(L_FindResult);
    row->addWidget(Btn_FindClose);
    // The bar starts hidden; open shows it and focuses the field.
    hide();
    connect(Btn_FindNext, &QToolButton::clicked, this, [this] { findNext(false); });
    connect(Btn_FindPrevious, &QToolButton::clicked, this, [this] { findNext(true); });
    connect(Btn_FindClose, &QToolButton::clicked, this, &QWidget::hide);
    // textEdited fires only for user edits, so the result text goes away as soon as the term
    // changes, but not when the text is set from code.
    connect(E_Find, &QLineEdit::textEdited, L_FindResult, &QLabel::clear);
}

void FindBar::open()
{
    show();
    E_Find->setFocus(Qt::ShortcutFocusReason);
    E_Find->selectAll();
}

bool FindBar::findNext(bool backward)
{
    // With no search function set, every search counts as not found.
    const bool found = m_search && m_search(E_Find->text(), backward);
    L_FindResult->setText(found ? QString() : m_texts.named("find.none"));
    return found;
}

void FindBar::applyTexts()
{
    L_Find->setText(m_texts.named("find.label"));
    E_Find->setToolTip(m_texts.named("find.hint"));
    const struct
    {
        QToolButton *button;
        const char *hint;
    } buttons[] = {{Btn_FindPrevious, "find.previous"},
                   {Btn_FindNext, "find.next"},
                   {Btn_FindClose, "find.close"}};
    for (const auto &b : buttons) {
        // Icon-only buttons: the hint is also what a screen reader says.
        b.button->setToolTip(m_texts.named(b.hint));
        b.button->setAccessibleName(m_texts.named(b.hint));
    }
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == E_Find && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift selects a backward search; the masked flag converts to bool.
            findNext(key->modifiers() & Qt::ShiftModifier);
            // Returning true consumes the key, so no other handler acts on it.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape closes the bar, not the window it sits in.
            hide();
            emit dismissed();
            return true;
        }
    }
    // Other events and other watched objects go on to the base class.
    return QWidget::eventFilter(watched, event);
}
