/*
 * The options dialog builds its three tab pages only when first needed, then reloads its state
 * from Shell on every show that the program makes. The language page lists the .lng files from
 * LanguageDir and ShippedLanguageDir, six to a page. Picking a language loads its texts into Shell
 * at once, but LanguageName stays the remembered one until OK. OK copies the language and the four
 * ticks into Shell, then has the main window re-apply its update timer. Cancel writes nothing
 * back.
 */
#include "app/USoftOptions.h"

#include "app/QtTranslation.h"
#include "app/UBrevanteFirmWare.h"
#include "base/DialogStyle.h"
#include "base/PortableNames.h"
#include "base/Prompts.h"
#include "shell/Shell.h"
#include "shell/VersionCheck.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each flag label has this fixed size, and its picture is scaled to fit inside it with the aspect
// ratio kept.
const QSize kFlagSize(48, 32);
// Set only on the language page.
constexpr int kPageMinimumWidth = 460;

// The box gets only its object name here; Set_Lang gives it its text.
QCheckBox *optionBox(QWidget *parent, const char *name)
{
    auto *b = new QCheckBox(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

TFSoftOptions::TFSoftOptions(Shell &shell, TFBrevanteFirmWare *mainWindow)
    : LazyDialog(mainWindow)
    , m_shell(shell)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("FSoftOptions"));
    // The caption is passed as a function, so text 300 is read from whatever table is loaded when
    // the caption is needed.
    setCaption([this] { return m_shell.TextTable.get(300); });
}

void TFSoftOptions::build()
{
    FormCreate();
}

void TFSoftOptions::FormCreate()
{
    const TitleLabels title = createTitleLabels(this, kDialogTitleScale);
    L_SW_Code = title.code;
    L_SW_Desc = title.description;

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    TS_Language = buildLanguagePage();
    TS_Con_Options = buildConnectionPage();
    TS_Soft_Settings = buildSettingsPage();
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());

    // Only OK is connected in this file; its handler writes the settings and accepts.
    const OkCancelButtons buttons = createOkCancelButtons(this, EnterKey::PressesNothing);
    Btn_OK = buttons.ok;
    Btn_Cancel = buttons.cancel;
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });

    auto *layout = new QVBoxLayout(this);
    // With a fixed size constraint, the dialog always takes its layout's size hint, so the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(L_SW_Code);
    layout->addWidget(L_SW_Desc);
    layout->addSpacing(8);
    layout->addWidget(PC_Options);
    layout->addLayout(buttons.row);

    // The software code does not depend on the language, so Set_Lang leaves it alone.
    L_SW_Code->setText(QString::fromLatin1(Shell::SoftwareCode));
    // This is only the starting tab; FormShow switches to the language page on every show.
    PC_Options->setCurrentWidget(TS_Con_Options);
    Set_Lang();
}

QWidget *TFSoftOptions::buildLanguagePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Language"));
    page->setMinimumWidth(kPageMinimumWidth);
    L_Sel_Lang = new QLabel(page);
    L_Sel_Lang->setObjectName(QStringLiteral("L_Sel_Lang"));
    QFont bold = L_Sel_Lang->font();
    bold.setBold(true);
    L_Sel_Lang->setFont(bold);

    // Slots 1 to 3 form the left column, 4 to 6 the right one.
    auto *slotGrid = new QGridLayout;
    slotGrid->setHorizontalSpacing(8);
    slotGrid->setVerticalSpacing(8);
    slotGrid->setColumnStretch(1, 1);
    slotGrid->setColumnStretch(3, 1);
    // The widgets are collected locally and stored in I_L and L_L only after the loop has created
    // all six pairs.
    std::array<QLabel *, SlotsPerPage> flags{};
    std::array<QToolButton *, SlotsPerPage> names{};
    for (int k = 0; k < SlotsPerPage; ++k) {
        flags[k] = new QLabel(page);
        flags[k]->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
        flags[k]->setFixedSize(kFlagSize);
        flags[k]->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal, so eventFilter turns a left-button release on a flag into
        // LangClick.
        flags[k]->installEventFilter(this);
        names[k] = new QToolButton(page);
        names[k]->setObjectName(QStringLiteral("L_L%1").arg(k + 1));
        names[k]->setAutoRaise(true);
        names[k]->setCursor(Qt::PointingHandCursor);
        // k is captured by value, and slots are numbered from 1, so the name button at k = 0 picks
        // slot 1.
        connect(names[k], &QToolButton::clicked, this, [this, k] { LangClick(k + 1); });
        const int row = k % 3;
        // For example, k = 4 (slot 5) gives row 1, column 2 for the flag and column 3 for the
        // name; columns 1 and 3 stretch so the names take the spare width.
        const int column = (k / 3) * 2;
        slotGrid->addWidget(flags[k], row, column);
        slotGrid->addWidget(names[k], row, column + 1, Qt::AlignLeft);
    }
    I_L = flags;
    L_L = names;

    L_Page_Lang = new QLabel(page);
    L_Page_Lang->setObjectName(QStringLiteral("L_Page_Lang"));
    Btn_Prev = new QPushButton(page);
    Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
    Btn_Next = new QPushButton(page);
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    // Without auto-default, pressing Enter on the page does not turn pages.
    Btn_Prev->setAutoDefault(false);
    Btn_Next->setAutoDefault(false);
    // Both buttons share one handler, which tells them apart by the sender.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });
    // The buttons keep their place when the other one is hidden.
    for (QPushButton *b : std::initializer_list<QPushButton *>{Btn_Prev, Btn_Next}) {
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
    }

    auto *pager = new QHBoxLayout;
    pager->addWidget(Btn_Prev);
    pager->addStretch(1);
    pager->addWidget(L_Page_Lang);
    pager->addStretch(1);
    pager->addWidget(Btn_Next);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(L_Sel_Lang);
    layout->addSpacing(6);
    layout->addLayout(slotGrid);
    layout->addStretch(1);
    layout->addLayout(pager);
    return page;
}

QWidget *TFSoftOptions::buildConnectionPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Con_Options"));
    CB_En_Con = optionBox(page, "CB_En_Con");
    CB_Update = optionBox(page, "CB_Update");
    Btn_Check_Update = new QPushButton(page);
    Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
    Btn_Check_Update->setAutoDefault(false);
    LL_Check_Update = new QLabel(page);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    // The result is shown as rich text so the update message can be a clickable link.
    LL_Check_Update->setTextFormat(Qt::RichText);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                             | Qt::LinksAccessibleByKeyboard);
    // It stays hidden until a manual check runs, but keeps its space so the dialog does not grow
    // when it appears.
    LL_Check_Update->setVisible(false);
    QSizePolicy policy = LL_Check_Update->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    LL_Check_Update->setSizePolicy(policy);

    // Either tick changes which of the update controls may be used.
    for (QCheckBox *b : std::initializer_list<QCheckBox *>{CB_En_Con, CB_Update})
        connect(b, &QCheckBox::toggled, this, [this] { Update_CheckBox(); });
    connect(Btn_Check_Update, &QPushButton::clicked, this, [this] { Btn_Check_UpdateClick(); });
    connect(LL_Check_Update, &QLabel::linkActivated, this,
            [this](const QString &link) { LL_Check_UpdateLinkClick(link); });

    auto *check = new QHBoxLayout;
    check->addWidget(Btn_Check_Update);
    check->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(CB_En_Con);
    layout->addWidget(CB_Update);
    layout->addSpacing(8);
    layout->addLayout(check);
    layout->addWidget(LL_Check_Update);
    layout->addStretch(1);
    return page;
}

QWidget *TFSoftOptions::buildSettingsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Soft_Settings"));
    CB_Soft_Set_Jump_Table = optionBox(page, "CB_Soft_Set_Jump_Table");
    CB_DoubleClick_Auto_Size = optionBox(page, "CB_DoubleClick_Auto_Size");
    // These boxes also re-run Update_CheckBox, although it only changes the update controls.
    for (QCheckBox *b :
         std::initializer_list<QCheckBox *>{CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(b, &QCheckBox::toggled, this, [this] { Update_CheckBox(); });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(CB_Soft_Set_Jump_Table);
    layout->addWidget(CB_DoubleClick_Auto_Size);
    layout->addStretch(1);
    return page;
}

void TFSoftOptions::Set_Lang()
{
    const ::TextTable &t = m_shell.TextTable;
    setWindowTitle(t.get(300));
    L_SW_Desc->setText(t.get(301));
    // Each tab is found by its page through indexOf, so the texts stay right whatever order the
    // tabs are in.
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), t.get(302));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), t.get(303));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), t.get(319));
    Btn_Prev->setText(t.get(307));
    Btn_Next->setText(t.get(308));
    CB_En_Con->setText(t.get(309));
    CB_Update->setText(t.get(310));
    Btn_Check_Update->setText(t.get(311));
    Btn_OK->setText(t.get(312));
    Btn_Cancel->setText(t.get(313));
    CB_Soft_Set_Jump_Table->setText(t.get(320));
    CB_DoubleClick_Auto_Size->setText(t.get(321));
    showLanguageLabels();
    // New texts can change the size hints, so the dialog is re-fitted and re-centred after every
    // language change.
    fitToContentAndCentre(this);
}

void TFSoftOptions::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Set_Lang();
    QDialog::changeEvent(event);
}

void TFSoftOptions::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for example a restore after minimising.
    // Only a show made by the program reloads, so a restore keeps any unsaved ticks.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFSoftOptions::FormShow()
{
    Language_In_Use = m_shell.LanguageName;
    Create_Lang_List();
    // setChecked emits toggled only when a state changes. This call and the one after the ticks
    // cover the case where nothing toggles, so enabling always matches the loaded values.
    Update_CheckBox();
    // The result of any earlier manual check is cleared.
    LL_Check_Update->setVisible(false);
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(m_shell.EnableInternet);
    CB_Update->setChecked(m_shell.EnableUpdate);
    CB_Soft_Set_Jump_Table->setChecked(m_shell.EnableJumpFieldTables);
    CB_DoubleClick_Auto_Size->setChecked(m_shell.DoubleClickAutoSize);
    Update_CheckBox();
    fitToContentAndCentre(this);
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages.clear();
    // Plain files only; a read-only file is left out, as are folders and
    // files whose language name loadLanguage would refuse. An installed
    // program also lists the shipped languages LanguageDir lacks.
    for (const QString &folder : {m_shell.LanguageDir, m_shell.ShippedLanguageDir}) {
        if (folder.isEmpty())
            continue;
        const QFileInfoList files = QDir(folder).entryInfoList(
            {QStringLiteral("*.lng")},
            QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
        for (const QFileInfo &file : files) {
            // chopped(4) drops ".lng" before the name is tested.
            if ((file.permissions() & QFileDevice::WriteOwner)
                && isPortableName(file.fileName().chopped(4))
                && !SL_Languages.contains(file.fileName()))
                SL_Languages.append(file.fileName());
        }
    }
    // For example, "deutsch.lng" sorts before "English.lng" whatever the case of the letters.
    std::sort(SL_Languages.begin(), SL_Languages.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // A new list always starts on page 1.
    Show_Page = 1;
    Update_Lang_Page(Show_Page);
}

int TFSoftOptions::pageCount() const
{
    // This is ceiling division: 7 files give (7 + 5) / 6 = 2 pages, and no files give 0.
    return (int(SL_Languages.size()) + SlotsPerPage - 1) / SlotsPerPage;
}

QString TFSoftOptions::slotLanguage(int slot) const
{
    // For example, page 2, slot 3 gives index 6 + 2 = 8. An index outside the list gives an empty
    // name, which LangClick ignores.
    const int index = (Show_Page - 1) * SlotsPerPage + slot - 1;
    if (index < 0 || index >= SL_Languages.size())
        return QString();
    return SL_Languages.at(index).chopped(4);
}

void TFSoftOptions::showLanguageLabels()
{
    const ::TextTable &t = m_shell.TextTable;
    L_Sel_Lang->setText(t.get(304) + Language_In_Use);
    L_Page_Lang->setText(t.get(305) + QString::number(Show_Page) + t.get(306)
                         + QString::number(pageCount()));
}

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    Show_Page = Num_Page;
    showLanguageLabels();
    Btn_Prev->setVisible(Num_Page != 1);
    // Also hidden when there is no page at all: there is nothing to go to.
    Btn_Next->setVisible(Num_Page < pageCount());

    // For example, 8 languages on page 2 give min(8 − 6, 6) = 2, so slots 3 to 6 are hidden. An
    // empty list gives 0, so all six are hidden.
    const int shown = std::min(int(SL_Languages.size()) - (Num_Page - 1) * SlotsPerPage,
                               SlotsPerPage);
    for (int k = 1; k <= SlotsPerPage; ++k) {
        QLabel *flag = I_L[k - 1];
        QToolButton *name = L_L[k - 1];
        if (k > shown) {
            flag->setVisible(false);
            name->setVisible(false);
            continue;
        }
        const QString language = slotLanguage(k);
        name->setText(language);
        name->setVisible(true);
        // The picture is looked for as <language>.bmp, with DefaultFlag.bmp as the fallback.
        QString picture = ShellSetup::languageFile(m_shell, language + QStringLiteral(".bmp"));
        if (!QFileInfo(picture).isFile())
            picture = ShellSetup::languageFile(m_shell, QStringLiteral("DefaultFlag.bmp"));
        const QPixmap pixmap(picture);
        // If neither file exists or loads, the flag is hidden, but the name button stays and can
        // still be clicked.
        if (QFileInfo(picture).isFile() && !pixmap.isNull()) {
            flag->setPixmap(pixmap.scaled(kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            flag->setAccessibleName(language);
            flag->setToolTip(language);
            flag->setVisible(true);
        } else {
            flag->clear();
            flag->setVisible(false);
        }
    }
}

void TFSoftOptions::Btn_NextClick(QAbstractButton *Sender)
{
    // The page is changed only while it stays within 1 to pageCount; the page is redrawn either
    // way.
    if (Sender == Btn_Next && Show_Page + 1 <= pageCount())
        ++Show_Page;
    else if (Sender == Btn_Prev && Show_Page - 1 >= 1)
        --Show_Page;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot)
{
    const QString name = slotLanguage(slot);
    // Slots beyond the end of the list have no language, so a click on one does nothing.
    if (name.isEmpty())
        return;
    const ::TextTable &t = m_shell.TextTable;
    if (!m_shell.prompts->confirm(t.get(316) + Language_In_Use + t.get(317) + name + t.get(318)))
        return;
    Language_In_Use = name;
    // The texts change now; the remembered language only on OK.
    const QString remembered = m_shell.LanguageName;
    m_shell.LanguageName = name;
    ShellSetup::loadLanguage(m_shell);
    installQtTranslation(m_shell.TextTable);
    m_shell.LanguageName = remembered;
    // The main window re-texts its windows, and showLanguageLabels then updates this dialog's
    // selected-language line.
    m_mainWindow->Change_Language();
    showLanguageLabels();
}

void TFSoftOptions::Update_CheckBox()
{
    // Automatic updates can be ticked only while the connection is enabled, and the manual check
    // needs both ticks.
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    const QString site = m_mainWindow->siteUrl();
    const ::TextTable &t = m_shell.TextTable;
    if (VersionCheck::Check_Version(site)) {
        // Both parts are HTML-escaped so that the URL and the text are shown literally inside the
        // rich-text label.
        LL_Check_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(VersionCheck::downloadPageUrl(site).toHtmlEscaped(),
                                          t.get(314).toHtmlEscaped()));
    } else {
        LL_Check_Update->setText(t.get(315).toHtmlEscaped());
    }
    LL_Check_Update->setVisible(true);
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString &Link)
{
    // The link opens in the system's default handler for that URL.
    QDesktopServices::openUrl(QUrl(Link));
}

void TFSoftOptions::Btn_OKClick()
{
    // Only now does the language chosen in LangClick become the remembered one.
    m_shell.LanguageName = Language_In_Use;
    m_shell.EnableInternet = CB_En_Con->isChecked();
    // Kept as ticked also while the box is disabled.
    m_shell.EnableUpdate = CB_Update->isChecked();
    m_shell.EnableJumpFieldTables = CB_Soft_Set_Jump_Table->isChecked();
    m_shell.DoubleClickAutoSize = CB_DoubleClick_Auto_Size->isChecked();
    // This runs after the fields are written, because the timer settings are read from Shell.
    m_mainWindow->applyTimerOptions();
    accept();
}

bool TFSoftOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on one of the six flags is consumed and treated as a pick. Every
    // other event goes on to the base filter.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int k = 0; k < SlotsPerPage; ++k) {
            if (watched == I_L[k]) {
                LangClick(k + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
