#include "project/UOpenConf.h"

#include "base/DialogStyle.h"
#include "project/ProjectStore.h"
#include "shell/Shell.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kListMinimumWidth = 320;
constexpr int kListMinimumHeight = 200;

} // namespace

TFOpenConf::TFOpenConf(Shell &shell, QWidget *parent)
    : LazyDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("FOpenConf"));
    setCaption([this] { return m_shell.TextTable.get(200); });
}

void TFOpenConf::build()
{
    const TitleLabels title = createTitleLabels(this, kDialogTitleScale);
    L_SW_Code = title.code;
    L_SW_Desc = title.description;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    const OkCancelButtons buttons = createOkCancelButtons(this);
    Btn_OK = buttons.ok;
    Btn_Cancel = buttons.cancel;

    // A click (or moving the selection with the keys) chooses the entry.
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    // A double-click opens the entry: choose it, then confirm as OK does.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        ListBox1->setCurrentItem(item);
        ListBox1Click();
        accept();
    });
    // Enter (also in the list) confirms through OK, the default button.
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(L_SW_Code);
    layout->addWidget(L_SW_Desc);
    layout->addSpacing(8);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(buttons.row);
    // The dialog stays resizable (the list follows its size); Set_Lang and
    // FormShow grow it to its texts and to the longest configuration name.
    ListBox1->setMinimumSize(kListMinimumWidth, kListMinimumHeight);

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
    // A list has no buddy label for screen readers: it is named directly.
    ListBox1->setAccessibleName(t.get(202));
    fitToContentAndCentre(this);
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
    fitListToNames();
    fitToContentAndCentre(this);
}

void TFOpenConf::fitListToNames()
{
    // Wide enough for the longest name (with the list's frame, the item's text
    // margins and a vertical scroll bar), but never wider than most of the
    // screen: a longer name scrolls.
    int widest = 0;
    for (const QString &name : std::as_const(SL))
        widest = std::max(widest, ListBox1->fontMetrics().horizontalAdvance(name));
    const int textMargins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const int chrome = 2 * ListBox1->frameWidth() + textMargins
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QScreen *s = screen();
    const int limit = std::max(kListMinimumWidth, s ? s->availableGeometry().width() * 3 / 4 : 0);
    ListBox1->setMinimumWidth(std::clamp(widest + chrome, kListMinimumWidth, limit));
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
