#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

// A panel with a header band and a body. Clicking the header (or pressing
// Space on it) collapses or expands the body; the header shows the caption and
// an arrow pointing down while expanded, right while collapsed. Panels are
// stacked in a scroll area to form a vertically scrolling group.
class CollapsiblePanel : public QWidget
{
    Q_OBJECT
public:
    explicit CollapsiblePanel(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const;

    // The header button (checked while the panel is expanded).
    QToolButton *header() const { return m_header; }
    // Where the caller puts the panel's controls (give it a layout).
    QWidget *body() const { return m_body; }

    bool isExpanded() const;
    void setExpanded(bool expanded);

signals:
    void expandedChanged(bool expanded);

private:
    void showState();

    QToolButton *m_header = nullptr;
    QWidget *m_body = nullptr;
};
