#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class TextTable;

// The find bar of the access-list editors: a field for the text, previous,
// next and close buttons and the outcome of the last search. The bar only
// asks: its search function (which the owner gives, over findCell) moves to
// the next or previous matching cell and says whether there was one. Enter
// and Shift+Enter in the field search forward and backward; Escape hides the
// bar and signals dismissed, so the owner can give the focus back.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    // Moves to the next (backward: previous) cell holding term; false when
    // no cell does.
    using Search = std::function<bool(const QString &term, bool backward)>;

    FindBar(const TextTable &texts, Search search, QWidget *parent);

    // Shows the bar with the focus in its field and the field's text selected.
    void open();
    // Searches for the field's text; the bar shows "not found" when nothing
    // matches.
    bool findNext(bool backward);
    // The label, hint and button texts in the current language.
    void applyTexts();

    QLabel *L_Find = nullptr;
    QLineEdit *E_Find = nullptr;
    QToolButton *Btn_FindPrevious = nullptr;
    QToolButton *Btn_FindNext = nullptr;
    QToolButton *Btn_FindClose = nullptr;
    QLabel *L_FindResult = nullptr;

signals:
    // Escape in the field hid the bar.
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const TextTable &m_texts;
    Search m_search;
};
