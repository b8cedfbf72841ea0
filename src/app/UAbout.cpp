/*
 * Builds the about box on first use and fills it in two layers. Set_Lang sets the words that
 * follow the language, and FormShow adds the fixed code, version and document code. The picture
 * and the address link both lead to openHomePage, which builds the home page from the main
 * window's site URL. A language-change event re-texts the box, and every show the program itself
 * requests refreshes it.
 */
#include "app/UAbout.h"

#include "app/UBrevanteFirmWare.h"
#include "base/DialogStyle.h"
#include "lang/TextTable.h"
#include "shell/Shell.h"
#include "shell/VersionCheck.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The document that describes this program.
constexpr const char *kDocumentCode = "DE40913";

// A label carrying the object name it is found by, with optional text.
QLabel *fixedLabel(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

TFAbout::TFAbout(Shell &shell, TFBrevanteFirmWare *mainWindow)
    : LazyDialog(mainWindow)
    , m_shell(shell)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("FAbout"));
    // Passed as a function rather than a text, so the caption can be read in whatever language is
    // current when it is asked for.
    setCaption([this] { return m_shell.TextTable.named("about.title"); });
}

void TFAbout::build()
{
    // Our own drawing of the converter.
    Image2 = fixedLabel(this, "Image2");
    Image2->setPixmap(QPixmap(QStringLiteral(":/app/converter.png")));
    Image2->setCursor(Qt::PointingHandCursor);
    // The picture becomes clickable through eventFilter below.
    Image2->installEventFilter(this);

    Label1 = fixedLabel(this, "Label1");
    QFont big = Label1->font();
    big.setBold(true);
    // The program name is bold at 1.4 times the default size.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label1->setFont(big);
    Label2 = fixedLabel(this, "Label2");
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label6 = fixedLabel(this, "Label6");
    Label9 = fixedLabel(this, "Label9");
    Label3 = fixedLabel(this, "Label3");
    Label10 = fixedLabel(this, "Label10");
    Label8 = fixedLabel(this, "Label8");
    Label12 = fixedLabel(this, "Label12");
    // The value column (code, version, document code) is bold; the captions beside it are not.
    for (QLabel *value : std::initializer_list<QLabel *>{Label9, Label10, Label12})
        value->setFont(bold);

    Label4 = fixedLabel(this, "Label4");
    Label4->setTextFormat(Qt::RichText);
    Label4->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Only the host of the maker's site is shown. The href "home" is not read, because the handler
    // ignores the link and calls openHomePage.
    const QString host = QUrl(QString::fromLatin1(kMakerSite)).host();
    Label4->setText(QStringLiteral("<a href=\"home\">%1</a>").arg(host.toHtmlEscaped()));
    Label4->setAccessibleName(host);
    connect(Label4, &QLabel::linkActivated, this, [this] { openHomePage(); });

    LbButton1 = new QPushButton(standardIcon(this, QStyle::SP_DialogOkButton), QString(), this);
    LbButton1->setObjectName(QStringLiteral("LbButton1"));
    LbButton1->setDefault(true);
    // The OK button is the default, so Enter closes the box as accepted.
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);

    auto *facts = new QGridLayout;
    facts->setHorizontalSpacing(10);
    facts->addWidget(Label6, 0, 0);
    facts->addWidget(Label9, 0, 1);
    facts->addWidget(Label3, 1, 0);
    facts->addWidget(Label10, 1, 1);
    facts->addWidget(Label8, 2, 0);
    facts->addWidget(Label12, 2, 1);
    facts->setColumnStretch(1, 1);

    auto *text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addWidget(Label2);
    text->addSpacing(10);
    text->addLayout(facts);
    text->addSpacing(10);
    text->addWidget(Label4);
    text->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(Image2, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(LbButton1);

    auto *layout = new QVBoxLayout(this);
    // SetFixedSize gives the dialog the layout's size and prevents resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // build ends by filling every text, so a newly built box is complete before it is shown.
    FormShow();
}

void TFAbout::Set_Lang()
{
    const ::TextTable &t = m_shell.TextTable;
    setWindowTitle(t.named("about.title"));
    Image2->setAccessibleName(t.named("about.picture"));
    Label1->setText(t.named("about.software"));
    Label2->setText(t.named("app.subtitle"));
    Label6->setText(t.named("about.code"));
    Label3->setText(t.named("about.version"));
    Label8->setText(t.named("about.document"));
    LbButton1->setText(t.named("box.ok"));
    // Translated texts differ in length, so the box is refitted and recentred.
    fitToContentAndCentre(this);
}

void TFAbout::FormShow()
{
    Set_Lang();
    Label9->setText(QString::fromLatin1(Shell::SoftwareCode));
    Label10->setText(QString::fromLatin1(Shell::ProgramVersion));
    Label12->setText(QString::fromLatin1(kDocumentCode));
    // Refitted again once the fixed values are set.
    fitToContentAndCentre(this);
}

void TFAbout::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Set_Lang();
    QDialog::changeEvent(event);
}

void TFAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example a restore after minimising.
    // Only shows the program requests refill the box.
    if (!event->spontaneous())
        FormShow();
}

void TFAbout::openHomePage()
{
    QDesktopServices::openUrl(QUrl(VersionCheck::homePageUrl(m_mainWindow->siteUrl())));
}

bool TFAbout::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release on the picture opens the home page and is consumed. Any other event
    // goes to the picture as usual.
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openHomePage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
