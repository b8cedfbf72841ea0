#include "base/DialogStyle.h"

#include "base/BakedIcons.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

QIcon standardIcon(const QWidget *widget, QStyle::StandardPixmap kind)
{
    // Keyed by style as well: a window may have a style of its own. The
    // program keeps its styles for its whole run.
    static QHash<QPair<const QStyle *, int>, QIcon> made;
    const QStyle *style = widget->style();
    const QPair<const QStyle *, int> key(style, int(kind));
    const auto found = made.constFind(key);
    if (found != made.constEnd())
        return found.value();
    QIcon icon = bakedStandardIcon(style, kind);
    if (icon.isNull())
        icon = style->standardIcon(kind);
    made.insert(key, icon);
    return icon;
}

TitleLabels createTitleLabels(QWidget *parent, qreal codeScale)
{
    TitleLabels labels;

    labels.code = new QLabel(parent);
    labels.code->setObjectName(QStringLiteral("L_SW_Code"));
    QFont codeFont = labels.code->font();
    codeFont.setPointSizeF(codeFont.pointSizeF() * codeScale);
    codeFont.setBold(true);
    labels.code->setFont(codeFont);
    labels.code->setStyleSheet(QStringLiteral("color: #808080;"));

    labels.description = new QLabel(parent);
    labels.description->setObjectName(QStringLiteral("L_SW_Desc"));
    QFont descFont = labels.description->font();
    descFont.setBold(true);
    labels.description->setFont(descFont);

    return labels;
}

TitlePanel createTitlePanel(QWidget *parent, const QMargins &margins)
{
    TitlePanel title;
    title.panel = new QWidget(parent);
    title.panel->setObjectName(QStringLiteral("P_Title"));
    title.labels = createTitleLabels(title.panel, kDialogTitleScale);
    auto *layout = new QVBoxLayout(title.panel);
    layout->setContentsMargins(margins);
    layout->addWidget(title.labels.code);
    layout->addWidget(title.labels.description);
    return title;
}

OkCancelButtons createOkCancelButtons(QDialog *dialog, EnterKey enter)
{
    OkCancelButtons buttons;
    buttons.ok =
        new QPushButton(standardIcon(dialog, QStyle::SP_DialogOkButton), QString(), dialog);
    buttons.ok->setObjectName(QStringLiteral("Btn_OK"));
    if (enter == EnterKey::PressesOk) {
        buttons.ok->setDefault(true);
    } else {
        buttons.ok->setDefault(false);
        buttons.ok->setAutoDefault(false);
    }
    buttons.cancel =
        new QPushButton(standardIcon(dialog, QStyle::SP_DialogCancelButton), QString(), dialog);
    buttons.cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    buttons.cancel->setAutoDefault(false);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    buttons.row = new QHBoxLayout;
    buttons.row->addStretch(1);
    buttons.row->addWidget(buttons.ok);
    buttons.row->addWidget(buttons.cancel);
    return buttons;
}

namespace {

// Lays out the widgets inside parent that have a layout of their own (a framed
// box, say), parents first. A hidden window's children get the resize event
// that lays them out only at the first show; their geometry is needed now.
void layOutNested(QWidget *parent)
{
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        if (QLayout *layout = w->layout()) {
            layout->invalidate();
            layout->activate();
        }
        layOutNested(w);
    }
}

} // namespace

void fitToContent(QWidget *window)
{
    QLayout *layout = window->layout();
    if (!layout)
        return;
    // Texts changed while the window was hidden do not reach the layout's
    // cached sizes on their own: recompute them now, not at the next show.
    // A SetFixedSize layout fixes the window at its content's size here.
    layout->invalidate();
    layout->activate();
    if (layout->sizeConstraint() != QLayout::SetFixedSize) {
        const QSize wanted = window->sizeHint();
        window->resize(window->testAttribute(Qt::WA_Resized)
                           ? window->size().expandedTo(wanted)
                           : wanted);
        layout->invalidate();
        layout->activate();
    }
    layOutNested(window);
}

namespace {

// Moves window so that its frame is centred on centre, within area: a frame
// larger than the area keeps its top-left corner in it, so that its title bar
// stays reachable.
void placeCentred(QWidget *window, const QPoint &centre, const QRect &area)
{
    QRect frame = window->frameGeometry();
    frame.moveCenter(centre);
    const int left = std::max(std::min(frame.left(), area.right() + 1 - frame.width()), area.left());
    const int top = std::max(std::min(frame.top(), area.bottom() + 1 - frame.height()), area.top());
    window->move(left, top);
}

} // namespace

void centreOnScreen(QWidget *window)
{
    const QWidget *anchor = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen *screen = anchor->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    placeCentred(window, area.center(), area);
}

void centreOver(QWidget *window, const QRect &over)
{
    const QScreen *screen = QGuiApplication::screenAt(over.center());
    if (!screen || !over.isValid()) {
        centreOnScreen(window);
        return;
    }
    placeCentred(window, over.center(), screen->availableGeometry());
}

void fitToContentAndCentre(QWidget *window)
{
    fitToContent(window);
    centreOnScreen(window);
}
