#include "project/UNew_Project.h"

#include "base/DialogStyle.h"
#include "base/Prompts.h"
#include "project/ProjectStore.h"
#include "shell/Shell.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFNew_Project::TFNew_Project(Shell &shell, QWidget *parent)
    : LazyDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("FNew_Project"));
    setCaption([this] { return m_shell.TextTable.get(100); });
}

void TFNew_Project::build()
{
    const TitleLabels title = createTitleLabels(this, kDialogTitleScale);
    L_SW_Code = title.code;
    L_SW_Desc = title.description;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    Label1->setBuddy(E_New_Proj);
    const OkCancelButtons buttons = createOkCancelButtons(this);
    Btn_OK = buttons.ok;
    Btn_Cancel = buttons.cancel;
    // Enter anywhere in the dialog confirms through the default button OK,
    // and only through it: the name field's returnPressed is not connected
    // (the field passes Enter on to the dialog), so the name is checked
    // exactly once per Enter.
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(L_SW_Code);
    layout->addWidget(L_SW_Desc);
    layout->addSpacing(12);
    layout->addWidget(Label1);
    layout->addWidget(E_New_Proj);
    layout->addSpacing(12);
    layout->addLayout(buttons.row);
    // The user cannot resize the dialog; Set_Lang fits it to its texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Room for a name of about 60 characters whatever the language.
    E_New_Proj->setMinimumWidth(E_New_Proj->fontMetrics().averageCharWidth() * 60);

    L_SW_Code->setText(QString::fromLatin1(Shell::SoftwareCode));
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    const ::TextTable &t = m_shell.TextTable;
    setWindowTitle(t.get(100));
    L_SW_Desc->setText(t.get(101));
    Label1->setText(t.get(102));
    Btn_OK->setText(t.get(103));
    Btn_Cancel->setText(t.get(104));
    E_New_Proj->setToolTip(t.get(108));
    Btn_OK->setToolTip(t.get(109));
    Btn_Cancel->setToolTip(t.get(110));
    fitToContentAndCentre(this);
}

void TFNew_Project::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFNew_Project::FormShow()
{
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    const int message = ProjectStore::createConfiguration(m_shell, E_New_Proj->text());
    if (message != 0) {
        m_shell.prompts->error(m_shell.TextTable.get(message));
        return;
    }
    accept();
}

void TFNew_Project::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Set_Lang();
    QDialog::changeEvent(event);
}
