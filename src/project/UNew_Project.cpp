#include "project/UNew_Project.h"

#include "base/DialogStyle.h"
#include "base/Prompts.h"
#include "project/ProjectStore.h"
#include "shell/Shell.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

TFNew_Project::TFNew_Project(Shell &shell, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("FNew_Project"));
    const TitleLabels title = createTitleLabels(this, kDialogTitleScale);
    L_SW_Code = title.code;
    L_SW_Desc = title.description;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    Btn_OK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    // Enter in the name field confirms; the buttons do not react to Enter on
    // their own so that the name is checked only once.
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);

    connect(E_New_Proj, &QLineEdit::returnPressed, this, [this] { Btn_OKClick(); });
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(L_SW_Code);
    layout->addWidget(L_SW_Desc);
    layout->addSpacing(12);
    layout->addWidget(Label1);
    layout->addWidget(E_New_Proj);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    setFixedSize(420, 220);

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
