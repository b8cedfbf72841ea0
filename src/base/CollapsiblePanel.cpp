/*
 * Places a checkable header button over a body widget in a margin-free vertical layout. The
 * button's checked state is the only record of whether the panel is expanded. Each toggle, from a
 * click or from setExpanded, runs showState and then emits expandedChanged.
 */
#include "base/CollapsiblePanel.h"

#include <QSizePolicy>
#include <QToolButton>
#include <QVBoxLayout>

CollapsiblePanel::CollapsiblePanel(QWidget *parent)
    : QWidget(parent)
{
    m_header = new QToolButton(this);
    m_header->setCheckable(true);
    m_header->setChecked(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setFocusPolicy(Qt::StrongFocus);
    QFont font = m_header->font();
    font.setBold(true);
    m_header->setFont(font);
    m_header->setStyleSheet(QStringLiteral(
        "QToolButton { background: #e4e8ee; border: 1px solid #b8c0cc; border-radius: 2px;"
        " padding: 4px; text-align: left; }"
        "QToolButton:focus { border: 1px solid #3a6ea5; }"));

    m_body = new QWidget(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_body);

    connect(m_header, &QToolButton::toggled, this, [this](bool expanded) {
        showState();
        emit expandedChanged(expanded);
    });
    // The setChecked(true) above ran before the connection, so its toggle did not reach showState;
    // the first arrow and body visibility are set here.
    showState();
}

void CollapsiblePanel::setCaption(const QString &caption)
{
    m_header->setText(caption);
}

QString CollapsiblePanel::caption() const
{
    return m_header->text();
}

bool CollapsiblePanel::isExpanded() const
{
    return m_header->isChecked();
}

void CollapsiblePanel::setExpanded(bool expanded)
{
    // Setting the state the button already has emits no toggled signal, so expandedChanged fires
    // only on a real change.
    m_header->setChecked(expanded);
}

void CollapsiblePanel::showState()
{
    const bool expanded = m_header->isChecked();
    m_header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_body->setVisible(expanded);
}
