/*
 * Implements Prompts on Qt's message boxes and file dialogs. error, warning and confirm share
 * showBox, which builds a modal QMessageBox, looks up its title and the Ok, Yes and No captions in
 * the text table by key on every call, and returns the button pressed. askUnsaved builds its own
 * box from three caller-captioned buttons. The save prompts report the chosen filter as an index.
 */
#include "app/QtPrompts.h"

#include "lang/TextTable.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {

// Null when no window of the program is active; the dialogs are then shown without a parent.
QWidget *owner()
{
    return QApplication::activeWindow();
}

} // namespace

int QtPrompts::showBox(int icon, const char *title, const QString &text, int buttons,
                       int defaultButton)
{
    QMessageBox box(QMessageBox::Icon(icon), m_texts.named(title), text,
                    QMessageBox::StandardButtons(buttons), owner());
    // Only Ok, Yes and No are re-captioned. button() is null for a button the box lacks, so an
    // Ok-only box skips Yes and No.
    const std::pair<QMessageBox::StandardButton, const char *> captions[] = {
        {QMessageBox::Ok, "box.ok"}, {QMessageBox::Yes, "box.yes"}, {QMessageBox::No, "box.no"}};
    for (const auto &[button, caption] : captions) {
        if (QAbstractButton *b = box.button(button))
            b->setText(m_texts.named(caption));
    }
    // With NoButton, Qt picks the default button itself.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
    // For a box of standard buttons, exec returns the StandardButton pressed, which confirm
    // compares against Yes.
    return box.exec();
}

void QtPrompts::error(const QString &text)
{
    showBox(QMessageBox::Critical, "box.error", text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompts::warning(const QString &text)
{
    showBox(QMessageBox::Warning, "box.warning", text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompts::information(const QString &text)
{
    // Unlike the other boxes, the title and button caption here are not taken from the text table.
    QMessageBox::information(owner(), QStringLiteral("Information"), text, QMessageBox::Ok);
}

bool QtPrompts::confirm(const QString &text)
{
    // No is the default, so pressing Enter alone declines.
    return showBox(QMessageBox::Question, "box.confirm", text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

Prompts::UnsavedAnswer QtPrompts::askUnsaved(const QString &text,
                                            const UnsavedButtons &buttons)
{
    QMessageBox box(QMessageBox::Question, m_texts.named("box.confirm"), text,
                    QMessageBox::NoButton, owner());
    QPushButton *save = box.addButton(buttons.save, QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(buttons.discard, QMessageBox::DestructiveRole);
    QPushButton *keep = box.addButton(buttons.keepEditing, QMessageBox::RejectRole);
    // Fixed object names let the buttons be found whatever captions the caller passes.
    save->setObjectName(QStringLiteral("Btn_Save"));
    discard->setObjectName(QStringLiteral("Btn_Discard"));
    keep->setObjectName(QStringLiteral("Btn_KeepEditing"));
    box.setDefaultButton(save);
    // Escape and the close button of the box keep the window open.
    box.setEscapeButton(keep);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedAnswer::Save;
    if (box.clickedButton() == discard)
        return UnsavedAnswer::Discard;
    // Escape, the box's close button and the keep-editing button all end here.
    return UnsavedAnswer::KeepEditing;
}

QString QtPrompts::chooseSaveFile(const QString &title, const QString &directory,
                                  const QString &filter, const QString &defaultSuffix)
{
    // With a single filter the chosen type is always 0, so it is dropped.
    int chosenType = 0;
    return chooseSaveFileOfType(title, directory, QStringList{filter}, defaultSuffix,
                                &chosenType);
}

QString QtPrompts::chooseSaveFileOfType(const QString &title, const QString &directory,
                                        const QStringList &filters,
                                        const QString &defaultSuffix, int *chosenType)
{
    *chosenType = 0;
    QFileDialog dialog(owner(), title, directory);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is asked by the caller in the program's own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    // Cancel, or an accept with no file selected, returns an empty string and leaves chosenType at
    // 0.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    *chosenType = int(qMax(qsizetype(0), filters.indexOf(dialog.selectedNameFilter())));
    return dialog.selectedFiles().constFirst();
}

QString QtPrompts::chooseOpenFile(const QString &title, const QString &directory,
                                  const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), title, directory, filter);
}
