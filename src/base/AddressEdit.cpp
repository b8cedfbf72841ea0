/*
 * Builds one row of four octet edits with dot labels between them, and routes the edits' key
 * presses through this widget's event filter. A typed "." is swallowed and moves the focus on.
 * nextOf finds the next octet, or the first octet of the address set by setNext. KeyPress moves
 * the focus only when that target is visible and enabled. text reads the four edits back in order.
 */
#include "base/AddressEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

AddressEdit::AddressEdit(const QString &namePrefix, int octetWidth, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(namePrefix);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing);
    for (std::size_t i = 0; i < m_octets.size(); ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(namePrefix + QString::number(i + 1));
        e->setFixedWidth(octetWidth);
        e->setAlignment(Qt::AlignCenter);
        e->installEventFilter(this);
        row->addWidget(e);
        m_octets[i] = e;
        // A dot follows every octet but the last, so four edits get three dots.
        if (i + 1 < m_octets.size()) {
            auto *dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            dot->setFixedWidth(DotWidth);
            row->addWidget(dot);
        }
    }
}

int AddressEdit::rowWidth(int octetWidth)
{
    // Seven items (four edits, three dots) leave six gaps; for octetWidth 40 this gives 160 + 24 +
    // 24 = 208 pixels.
    return 4 * octetWidth + 3 * DotWidth + 6 * Spacing;
}

QString AddressEdit::text() const
{
    QStringList parts;
    for (const QLineEdit *e : m_octets)
        parts << e->text();
    return parts.join(u'.');
}

QLineEdit *AddressEdit::nextOf(QLineEdit *field) const
{
    for (std::size_t i = 0; i + 1 < m_octets.size(); ++i) {
        if (m_octets[i] == field)
            return m_octets[i + 1];
    }
    // Only the fourth octet reaches this point, and it moves on to the chained address, if any.
    return m_next ? m_next->octet(0) : nullptr;
}

bool AddressEdit::KeyPress(QLineEdit *field, QKeyEvent *event)
{
    if (event->text() != QLatin1String("."))
        return false;
    QLineEdit *next = nextOf(field);
    if (next && next->isVisible() && next->isEnabled())
        next->setFocus(Qt::TabFocusReason);
    // The point is consumed even when no edit takes the focus, so it never enters the text.
    return true;
}

bool AddressEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit *e : m_octets) {
            if (watched == e)
                return KeyPress(e, static_cast<QKeyEvent *>(event));
        }
    }
    return QWidget::eventFilter(watched, event);
}
