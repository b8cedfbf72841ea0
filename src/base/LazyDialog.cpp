#include "base/LazyDialog.h"

#include <QEvent>

LazyDialog::LazyDialog(QWidget *parent)
    : QDialog(parent)
{
}

void LazyDialog::ensureBuilt() const
{
    if (m_state != State::NotBuilt)
        return;
    auto *self = const_cast<LazyDialog *>(this);
    // Set before build(): the controls that build() creates are read
    // through their Lazy members while it runs.
    self->m_state = State::Building;
    self->build();
    self->m_state = State::Built;
    // A step may add another step; each runs once.
    for (size_t i = 0; i < self->m_whenBuilt.size(); ++i) {
        const std::function<void()> step = self->m_whenBuilt[i];
        step();
    }
    self->m_whenBuilt.clear();
}

void LazyDialog::whenBuilt(std::function<void()> step)
{
    if (m_state == State::Built)
        step();
    else
        m_whenBuilt.push_back(std::move(step));
}

void LazyDialog::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QDialog::setVisible(visible);
}

void LazyDialog::setCaption(std::function<QString()> caption)
{
    m_caption = std::move(caption);
    setWindowTitle(m_caption());
}

bool LazyDialog::event(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (m_caption)
            setWindowTitle(m_caption());
        if (m_state == State::NotBuilt)
            return true;
    }
    return QDialog::event(event);
}
