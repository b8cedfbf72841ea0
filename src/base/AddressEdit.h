#pragma once

#include <QWidget>

#include <array>

class QKeyEvent;
class QLineEdit;

// An IPv4 address entered in four octet edits in one row, separated by fixed
// dots. The edits have no length limit and no filter but the "." key, which
// is never inserted: it moves the focus to the next octet, and from the
// fourth octet to the first octet of the address set by setNext (when there
// is one), provided that edit can take the focus (visible and enabled). The
// edits are children of this widget, created in order, so the tab order runs
// through them from the first to the fourth.
class AddressEdit : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DotWidth = 8;
    static constexpr int Spacing = 4;

    // The edits are named namePrefix + "1" to "4" (this widget namePrefix),
    // each octetWidth pixels wide with its text centred.
    AddressEdit(const QString &namePrefix, int octetWidth, QWidget *parent = nullptr);

    // The width of the row: four octets, three dots and the spacing.
    static int rowWidth(int octetWidth);

    const std::array<QLineEdit *, 4> &octets() const { return m_octets; }
    QLineEdit *octet(int index) const { return m_octets[std::size_t(index)]; }

    // The address a "." in the fourth octet moves on to; none by default, so
    // the fourth octet keeps the focus.
    void setNext(AddressEdit *next) { m_next = next; }

    // The four texts joined by "." (as typed).
    QString text() const;

    // The key handler of the octet edits: returns true when the key was the
    // point, which is consumed (and moves the focus when it can).
    bool KeyPress(QLineEdit *field, QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *nextOf(QLineEdit *field) const;

    std::array<QLineEdit *, 4> m_octets{};
    AddressEdit *m_next = nullptr;
};
