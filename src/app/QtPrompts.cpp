#include "app/QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QWidget *owner()
{
    return QApplication::activeWindow();
}

} // namespace

void QtPrompts::error(const QString &text)
{
    QMessageBox::critical(owner(), QStringLiteral("Error"), text, QMessageBox::Ok);
}

void QtPrompts::warning(const QString &text)
{
    QMessageBox::warning(owner(), QStringLiteral("Warning"), text, QMessageBox::Ok);
}

bool QtPrompts::confirm(const QString &text)
{
    return QMessageBox::question(owner(), QStringLiteral("Confirm"), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString QtPrompts::chooseSaveFile(const QString &title, const QString &directory,
                                  const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(owner(), title, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is asked by the caller in the program's own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
