#include "project/UOpenConf.h"

#include "base/DialogStyle.h"
#include "project/ProjectStore.h"
#include "shell/Shell.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

TFOpenConf::TFOpenConf(Shell &shell, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("FOpenConf"));
    const TitleLabels title = createTitleLabels(this, kDialogTitleScale);
    L_SW_Code = title.code;
    L_SW_Desc = title.description;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Btn_OK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));

    // A click (or moving the selection with the keys) chooses the entry.
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(L_SW_Code);
    layout->addWidget(L_SW_Desc);
    layout->addSpacing(8);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(buttons);
    resize(420, 380);

    L_SW_Code->setText(QString::fromLatin1(Shell::SoftwareCode));
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    const ::TextTable &t = m_shell.TextTable;
    setWindowTitle(t.get(200));
    L_SW_Desc->setText(t.get(201));
    Label1->setText(t.get(202));
    Btn_OK->setText(t.get(203));
    Btn_Cancel->setText(t.get(204));
    ListBox1->setToolTip(t.get(205));
    Btn_OK->setToolTip(t.get(206));
    Btn_Cancel->setToolTip(t.get(207));
}

void TFOpenConf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFOpenConf::FormShow()
{
    SL = ProjectStore::Load_Existing_Configuration(m_shell.ProjectsRoot);
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL);
    const int found = ProjectStore::Search_Open_Conf(SL, ProjectStore::activeName(m_shell));
    if (found >= 0) {
        ListBox1->setCurrentRow(found);
        Name_Conf = SL.at(found);
    } else if (!SL.isEmpty()) {
        ListBox1->setCurrentRow(0);
        Name_Conf = SL.at(0);
    }
}

void TFOpenConf::ListBox1Click()
{
    const QListWidgetItem *item = ListBox1->currentItem();
    if (item)
        Name_Conf = item->text();
}

void TFOpenConf::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Set_Lang();
    QDialog::changeEvent(event);
}
