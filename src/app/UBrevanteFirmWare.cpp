/*
 * Runs the main window: a header with the program code, an update link and info, options and close
 * buttons, above a grid of numbered steps whose buttons open the other dialogs through the Dialogs
 * object given by setDialogs. FormCreate fixes the start-up order: texts and controls, data folder
 * and settings, update timer, language, Qt translation, active configuration, then the window
 * texts. Every button goes to Btn_Click, and steps 2 to 6 need an active configuration. A
 * BrevantError from saving settings, the MIB step or the image step is shown in an error box. The
 * update timer checks once a minute after it starts, then every two hours.
 */
#include "app/UBrevanteFirmWare.h"

#include "app/Dialogs.h"
#include "app/QtTranslation.h"
#include "base/BrevantError.h"
#include "base/DialogStyle.h"
#include "base/Prompts.h"
#include "image/USaveBincc.h"
#include "project/ProjectStore.h"
#include "shell/DataFolder.h"
#include "shell/Settings.h"
#include "shell/Shell.h"
#include "shell/VersionCheck.h"
#include "snmp/USNMP_MIB.h"

#include <QCloseEvent>
#include <QEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// 60000 ms, so the first version check comes one minute after the timer starts.
constexpr int kFirstCheckMs = 60000;
// 7200000 ms, so later checks come every two hours.
constexpr int kNextCheckMs = 7200000;

// A numbered step caption: bold, 1.3 times the default size, grey and at least 80 px wide.
QLabel *stepLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
    l->setMinimumWidth(80);
    return l;
}

QPushButton *stepButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(standardIcon(parent, icon));
    b->setIconSize(QSize(24, 24));
    b->setMinimumSize(190, 40);
    return b;
}

// A flat header button with a 28 px icon whose frame shows only under the mouse (autoRaise).
QToolButton *iconButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(standardIcon(parent, icon));
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(true);
    return b;
}

} // namespace

TFBrevanteFirmWare::TFBrevanteFirmWare(Shell &shell, const QString &exeDir, QWidget *parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_siteUrl(QString::fromLatin1(kMakerSite))
{
    setObjectName(QStringLiteral("FBrevanteFirmWare"));
    FormCreate(exeDir);
}

void TFBrevanteFirmWare::FormCreate(const QString &exeDir)
{
    m_shell.TextTable.buildDefault();
    buildControls();

    DataFolder::prepare(m_shell, DataFolder::choose(exeDir, DataFolder::userDataDir()));
    // Cleared before the settings are read, so the name stays empty unless Settings::read sets
    // one.
    m_shell.ProjectName.clear();
    m_shell.UpdateReadBack = true;
    // Read before applyTimerOptions and loadLanguage, which take EnableInternet, EnableUpdate and
    // LanguageName from the shell.
    Settings::read(m_shell);

    Timer_Update.setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update.setInterval(kFirstCheckMs);
    connect(&Timer_Update, &QTimer::timeout, this, &TFBrevanteFirmWare::Timer_UpdateTimer);
    // Starts the timer only when both the internet and update options are on; the first timeout
    // then comes after 60000 ms.
    applyTimerOptions();

    L_SW_Code->setText(QString::fromLatin1(Shell::SoftwareCode));

    // Language, Qt's translation and the active configuration are settled before Set_Lang, which
    // shows them.
    ShellSetup::loadLanguage(m_shell);
    installQtTranslation(m_shell.TextTable);
    ProjectStore::restoreActiveConfiguration(m_shell);
    Set_Lang();
    ProjectStore::Set_Files(m_shell);
    m_shell.RowClipboard.clear();
}

void TFBrevanteFirmWare::buildControls()
{
    // Title and close button only: CustomizeWindowHint without the minimise and maximise hints
    // leaves those buttons out.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);

    const TitleLabels title = createTitleLabels(this, kMainTitleScale);
    L_SW_Code = title.code;
    L_SW_Desc = title.description;

    LL_Update = new QLabel(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->setTextFormat(Qt::RichText);
    // Both links are reached with Tab and opened with Enter, not by mouse only.
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                       | Qt::LinksAccessibleByKeyboard);
    // Hidden until a version check finds a newer version (Timer_UpdateTimer).
    LL_Update->setVisible(false);
    connect(LL_Update, &QLabel::linkActivated, this, &TFBrevanteFirmWare::LL_UpdateLinkClick);

    Btn_Info = iconButton(this, "Btn_Info", QStyle::SP_MessageBoxInformation);
    Btn_Opz = iconButton(this, "Btn_Opz", QStyle::SP_FileDialogDetailedView);
    Btn_Close = iconButton(this, "Btn_Close", QStyle::SP_DialogCloseButton);

    L_Begin = stepLabel(this, "L_Begin");
    L_Name_Conf = new QLabel(this);
    L_Name_Conf->setObjectName(QStringLiteral("L_Name_Conf"));
    L_Name_Conf_L2 = new QLabel(this);
    L_Name_Conf_L2->setObjectName(QStringLiteral("L_Name_Conf_L2"));
    QFont nameFont = L_Name_Conf_L2->font();
    nameFont.setBold(true);
    L_Name_Conf_L2->setFont(nameFont);

    L_Step_1 = stepLabel(this, "L_Step_1");
    L_Step_2 = stepLabel(this, "L_Step_2");
    L_Step_3 = stepLabel(this, "L_Step_3");
    L_Step_4 = stepLabel(this, "L_Step_4");
    L_Step_5 = stepLabel(this, "L_Step_5");
    L_Step_6 = stepLabel(this, "L_Step_6");
    L_Step_7 = stepLabel(this, "L_Step_7");
    L_Step_8 = stepLabel(this, "L_Step_8");
    // Steps 7 and 8 receive texts in Set_Lang but stay hidden.
    L_Step_7->setVisible(false);
    L_Step_8->setVisible(false);

    Btn_New = stepButton(this, "Btn_New", QStyle::SP_FileIcon);
    Btn_Open = stepButton(this, "Btn_Open", QStyle::SP_DialogOpenButton);
    Btn_Prm_Gen = stepButton(this, "Btn_Prm_Gen", QStyle::SP_ComputerIcon);
    Btn_S7_Protocol_Access = stepButton(this, "Btn_S7_Protocol_Access", QStyle::SP_FileDialogListView);
    Btn_SNMP_Trap = stepButton(this, "Btn_SNMP_Trap", QStyle::SP_FileDialogContentsView);
    Btn_SNMP_MIB = stepButton(this, "Btn_SNMP_MIB", QStyle::SP_DialogSaveButton);
    Btn_CreateBin = stepButton(this, "Btn_CreateBin", QStyle::SP_ArrowUp);

    L_Vantrel = new QLabel(this);
    L_Vantrel->setObjectName(QStringLiteral("L_Vantrel"));
    L_Vantrel->setTextFormat(Qt::RichText);
    L_Vantrel->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                       | Qt::LinksAccessibleByKeyboard);
    // The link text is fixed. Its href is ignored, since the handler always opens the home page
    // from m_siteUrl.
    L_Vantrel->setText(QStringLiteral("<a href=\"home\">www.vantrel.example</a>"));
    L_Vantrel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(L_Vantrel, &QLabel::linkActivated, this, [this] { L_VantrelClick(); });

    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             Btn_Info, Btn_Opz, Btn_Close, Btn_New, Btn_Open, Btn_Prm_Gen,
             Btn_S7_Protocol_Access, Btn_SNMP_Trap, Btn_SNMP_MIB, Btn_CreateBin}) {
        // Each button reaches Btn_Click with itself as the sender.
        connect(b, &QAbstractButton::clicked, this, [this, b] { Btn_Click(b); });
    }

    // Header: code and description on the left, link and icon buttons right.
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->addWidget(L_SW_Code);
    titles->addWidget(L_SW_Desc);
    header->addLayout(titles);
    header->addStretch(1);
    header->addWidget(LL_Update);
    header->addSpacing(12);
    header->addWidget(Btn_Info);
    header->addWidget(Btn_Opz);
    header->addWidget(Btn_Close);

    auto *confBox = new QFrame(this);
    confBox->setFrameShape(QFrame::StyledPanel);
    auto *confLayout = new QVBoxLayout(confBox);
    confLayout->addWidget(L_Name_Conf);
    confLayout->addWidget(L_Name_Conf_L2);

    auto *steps = new QGridLayout;
    steps->setHorizontalSpacing(16);
    steps->setVerticalSpacing(10);
    int row = 0;
    steps->addWidget(L_Begin, row, 0);
    // In row 0 the active-configuration box spans columns 1 to 3.
    steps->addWidget(confBox, row++, 1, 1, 3);
    steps->addWidget(L_Step_1, row, 0);
    steps->addWidget(Btn_New, row, 1);
    steps->addWidget(Btn_Open, row++, 2);
    steps->addWidget(L_Step_2, row, 0);
    steps->addWidget(Btn_Prm_Gen, row++, 1);
    steps->addWidget(L_Step_3, row, 0);
    steps->addWidget(Btn_S7_Protocol_Access, row++, 1);
    steps->addWidget(L_Step_4, row, 0);
    steps->addWidget(Btn_SNMP_Trap, row++, 1);
    steps->addWidget(L_Step_5, row, 0);
    steps->addWidget(Btn_SNMP_MIB, row++, 1);
    steps->addWidget(L_Step_6, row, 0);
    steps->addWidget(Btn_CreateBin, row, 1);
    // The site link sits in the last visible step's row, in column 3. That is the only stretching
    // column, so the link is pushed to the right edge.
    steps->addWidget(L_Vantrel, row++, 3);
    steps->addWidget(L_Step_7, row++, 0);
    steps->addWidget(L_Step_8, row++, 0);
    steps->setColumnStretch(3, 1);

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(20, 16, 20, 16);
    main->addLayout(header);
    main->addSpacing(8);
    main->addLayout(steps);
    main->addWidget(rule);
    // The user cannot resize the window; Set_Lang fits it to its texts.
    main->setSizeConstraint(QLayout::SetFixedSize);
}

void TFBrevanteFirmWare::Set_Lang()
{
    const ::TextTable &t = m_shell.TextTable;
    setWindowTitle(t.named("app.title"));
    L_SW_Desc->setText(t.named("app.subtitle"));
    // Text 0 labels the configuration row, and texts 1 to 8 caption the steps, including the
    // hidden steps 7 and 8.
    L_Begin->setText(t.get(0));
    QLabel *stepLabels[] = {L_Step_1, L_Step_2, L_Step_3, L_Step_4,
                            L_Step_5, L_Step_6, L_Step_7, L_Step_8};
    for (int i = 0; i < 8; ++i)
        stepLabels[i]->setText(t.get(i + 1));
    // The icon-only buttons: the hint is also what a screen reader says.
    const std::pair<QToolButton *, int> iconHints[] = {
        {Btn_Info, 12}, {Btn_Opz, 13}, {Btn_Close, 14}};
    for (const auto &[button, index] : iconHints) {
        button->setToolTip(t.get(index));
        button->setAccessibleName(t.get(index));
    }
    Btn_New->setText(t.get(15));
    Btn_Open->setText(t.get(16));
    Btn_CreateBin->setText(t.get(17));
    Btn_Prm_Gen->setText(t.get(20));
    Btn_S7_Protocol_Access->setText(t.get(21));
    Btn_New->setToolTip(t.get(22));
    Btn_Open->setToolTip(t.get(23));
    Btn_Prm_Gen->setToolTip(t.get(24));
    Btn_S7_Protocol_Access->setToolTip(t.get(25));
    Btn_CreateBin->setToolTip(t.get(26));
    Btn_SNMP_Trap->setText(t.get(51));
    Btn_SNMP_Trap->setToolTip(t.get(52));
    Btn_SNMP_MIB->setText(t.get(53));
    Btn_SNMP_MIB->setToolTip(t.get(54));
    // showActiveConfiguration refits the window to the new texts before it is centred.
    showActiveConfiguration();
    centreOnScreen(this);
}

void TFBrevanteFirmWare::showActiveConfiguration()
{
    const ::TextTable &t = m_shell.TextTable;
    // Without an active configuration, texts 9 and 10 fill the two lines and no tooltip is shown.
    if (!m_shell.hasActiveConfiguration()) {
        L_Name_Conf->setText(t.get(9));
        L_Name_Conf_L2->setText(t.get(10));
        L_Name_Conf_L2->setToolTip(QString());
        fitToContent(this);
        return;
    }
    // The window is sized to its other texts; a name longer than the room
    // left is shown elided, in full as the tooltip.
    L_Name_Conf->setText(t.get(11));
    // The name is cleared first, so the fit below sizes the window without it.
    L_Name_Conf_L2->clear();
    fitToContent(this);
    const QString &name = m_shell.ProjectName;
    // Elided in the middle to the label's width, so a long name shows its start and end with an
    // ellipsis between them.
    L_Name_Conf_L2->setText(L_Name_Conf_L2->fontMetrics().elidedText(
        name, Qt::ElideMiddle, L_Name_Conf_L2->contentsRect().width()));
    L_Name_Conf_L2->setToolTip(name);
    fitToContent(this); // the height of the name's line; the width stays
}

void TFBrevanteFirmWare::Btn_Click(QAbstractButton *Sender)
{
    if (Sender == Btn_New) {
        Create_New_Project();
        return;
    }
    if (Sender == Btn_Open) {
        Open_Project();
        return;
    }
    if (Sender == Btn_Close) {
        close();
        return;
    }
    if (Sender == Btn_Info) {
        // m_dialogs is null until setDialogs is called, and each dialog step is skipped while it
        // is.
        if (m_dialogs)
            m_dialogs->FAbout.exec();
        return;
    }
    if (Sender == Btn_Opz) {
        Software_Options();
        return;
    }
    // New, Open, Close, Info and options are handled above. Every later button needs an active
    // configuration; otherwise text 18 is shown as an error.
    if (!m_shell.hasActiveConfiguration()) {
        m_shell.prompts->error(m_shell.TextTable.get(18));
        return;
    }
    // Steps 2 to 6: each button opens its editor or runs its step.
    if (Sender == Btn_Prm_Gen) {
        if (m_dialogs)
            m_dialogs->FParGen.exec();
        return;
    }
    if (Sender == Btn_SNMP_MIB) {
        Create_MIB();
        return;
    }
    if (Sender == Btn_S7_Protocol_Access) {
        if (m_dialogs)
            m_dialogs->FS7_Protocol_Set_Access.exec();
        return;
    }
    if (Sender == Btn_SNMP_Trap) {
        if (m_dialogs)
            m_dialogs->FSNMP_Trap_Access.exec();
        return;
    }
    if (Sender == Btn_CreateBin) {
        Update_Device();
        return;
    }
}

void TFBrevanteFirmWare::Software_Options()
{
    // Settings are saved only when the options dialog is accepted.
    if (!m_dialogs || m_dialogs->FSoftOptions.exec() != QDialog::Accepted)
        return;
    try {
        Save_Setting();
    } catch (const BrevantError &e) {
        // The options stay in force for this run; the user learns they were
        // not kept.
        m_shell.prompts->error(e.text());
    }
    // Runs even when saving failed, so a changed internet or update option takes effect at once.
    applyTimerOptions();
}

void TFBrevanteFirmWare::Create_MIB()
{
    try {
        // A BrevantError from the MIB step is shown in an error box and the window stays as it
        // was.
        Create_SNMP_MIB(m_shell.ProjectDir, m_shell.SnmpTrapFile, m_shell.TextTable,
                        *m_shell.prompts);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
    }
}

void TFBrevanteFirmWare::Create_New_Project()
{
    if (!m_dialogs)
        return;
    // Only an accepted new-configuration dialog changes the name shown.
    if (m_dialogs->FNew_Project.exec() == QDialog::Accepted)
        showActiveConfiguration();
}

void TFBrevanteFirmWare::Open_Project()
{
    if (!m_dialogs)
        return;
    if (m_dialogs->FOpenConf.exec() != QDialog::Accepted)
        return;
    // The name chosen in the open dialog becomes the active configuration before it is shown.
    ProjectStore::activate(m_shell, m_dialogs->FOpenConf.Name_Conf);
    showActiveConfiguration();
}

void TFBrevanteFirmWare::Update_Device()
{
    // Compiling or writing the images may fail; the update dialog then does
    // not open, so it never sends images older than the configuration.
    try {
        // Compiling comes first: an exception in CompileImages skips WriteImages.
        const auto compiler = std::make_unique<ImageCompiler>();
        compiler->CompileImages(m_shell);
        compiler->WriteImages(m_shell);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return;
    }
    if (!m_dialogs)
        return;
    // Reached only when both compiling and writing succeeded.
    m_dialogs->FBoot.exec();
}

void TFBrevanteFirmWare::Change_Language()
{
    // This window and every dialog receive a language-change event and
    // re-read their texts (see changeEvent).
    retextAllWindows();
}

void TFBrevanteFirmWare::changeEvent(QEvent *event)
{
    // Set_Lang re-reads every text from the table. retextAllWindows sends this event to this
    // window as to every other top-level window.
    if (event->type() == QEvent::LanguageChange)
        Set_Lang();
    QWidget::changeEvent(event);
}

void TFBrevanteFirmWare::Save_Setting()
{
    Settings::write(m_shell);
}

void TFBrevanteFirmWare::applyTimerOptions()
{
    // The check runs only when EnableInternet and EnableUpdate are both set. A running timer is
    // not restarted, so its pending interval is kept.
    if (m_shell.EnableInternet && m_shell.EnableUpdate) {
        if (!Timer_Update.isActive())
            Timer_Update.start();
    } else {
        Timer_Update.stop();
    }
}

void TFBrevanteFirmWare::Timer_UpdateTimer()
{
    // Stopped during the check and restarted afterwards, so the next interval counts from the end
    // of this check.
    Timer_Update.stop();
    if (VersionCheck::Check_Version(m_siteUrl)) {
        const QString href = VersionCheck::downloadPageUrl(m_siteUrl);
        // Both the href and the caption (text 19) are HTML-escaped before they go into the
        // rich-text link.
        LL_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                               .arg(href.toHtmlEscaped(),
                                    m_shell.TextTable.get(19).toHtmlEscaped()));
        LL_Update->setVisible(true);
    } else {
        // A check that finds nothing hides a link shown by an earlier check.
        LL_Update->setVisible(false);
    }
    // After the first check the interval becomes 7200000 ms, and applyTimerOptions does not reset
    // it.
    Timer_Update.setInterval(kNextCheckMs);
    Timer_Update.start();
}

void TFBrevanteFirmWare::LL_UpdateLinkClick(const QString &Link)
{
    // Opens the href that Timer_UpdateTimer placed in the link, the download page.
    QDesktopServices::openUrl(QUrl(Link));
}

void TFBrevanteFirmWare::L_VantrelClick()
{
    QDesktopServices::openUrl(QUrl(VersionCheck::homePageUrl(m_siteUrl)));
}

void TFBrevanteFirmWare::closeEvent(QCloseEvent *event)
{
    try {
        // Settings are written each time the main window closes.
        Save_Setting();
    } catch (const BrevantError &e) {
        // The window still closes; the user learns the settings were not kept.
        m_shell.prompts->error(e.text());
    }
    // Accepted even after a failed save, so a save error does not keep the window open.
    event->accept();
}
