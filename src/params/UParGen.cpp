#include "params/UParGen.h"

#include "base/AddressEdit.h"
#include "base/BrevantError.h"
#include "base/CollapsiblePanel.h"
#include "base/DialogStyle.h"
#include "base/Prompts.h"
#include "params/ParGenCheck.h"
#include "shell/Shell.h"
#include "shell/UnsavedEdits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The client width the dialog keeps; only its height can change.
constexpr int kClientWidth = 460;
constexpr int kClientHeight = 700;
constexpr int kOctetWidth = 46;
// Grid columns of a section: the label, the field (an address, a list), then
// the space right of it, which a text edit takes as well.
constexpr int kFieldColumn = 1;
constexpr int kFieldSpan = 2;

QGridLayout *sectionGrid(CollapsiblePanel *panel)
{
    auto *grid = new QGridLayout(panel->body());
    grid->setContentsMargins(10, 8, 10, 12);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(kFieldColumn + kFieldSpan - 1, 1);
    return grid;
}

// text broken into lines of at most width pixels, at blanks; a word longer
// than a line stands on its own line.
QString wrapWords(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

// Shows or hides a row: its label and its control.
void showRow(QWidget *label, QWidget *control, bool visible)
{
    label->setVisible(visible);
    control->setVisible(visible);
}

} // namespace

TFParGen::TFParGen(Shell &shell, QWidget *parent)
    : LazyDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("FParGen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setCaption([this] { return m_shell.TextTable.get(400); });
}

void TFParGen::build()
{
    FormCreate();
}

std::array<CollapsiblePanel *, 3> TFParGen::panels() const
{
    return {CP_Ethernet_Connection, CP_S7_Protocol, CP_SNMP_Agent};
}

void TFParGen::FormCreate()
{
    buildFrame();
    L_SW_Code->setText(QString::fromLatin1(Shell::SoftwareCode));
    // Only the height can change.
    setMinimumWidth(kClientWidth);
    setMaximumWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
    m_opened = controlValues();
}

void TFParGen::buildFrame()
{
    // Creation order is tab order: the panels top to bottom, each header
    // before its fields, then the buttons.
    const TitlePanel title = createTitlePanel(this, QMargins(12, 8, 12, 8));
    P_Title = title.panel;
    L_SW_Code = title.labels.code;
    L_SW_Desc = title.labels.description;

    CPG = new QScrollArea(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    CPG->setWidgetResizable(true);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes from field to field; the group itself is not a stop.
    CPG->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("CPG_Content"));
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(4, 4, 4, 4);
    stack->setSpacing(4);

    CP_Ethernet_Connection = new CollapsiblePanel(content);
    CP_Ethernet_Connection->setObjectName(QStringLiteral("CP_Ethernet_Connection"));
    buildEthernetConnection();
    CP_S7_Protocol = new CollapsiblePanel(content);
    CP_S7_Protocol->setObjectName(QStringLiteral("CP_S7_Protocol"));
    buildS7Protocol();
    CP_SNMP_Agent = new CollapsiblePanel(content);
    CP_SNMP_Agent->setObjectName(QStringLiteral("CP_SNMP_Agent"));
    buildSnmpAgent();
    for (CollapsiblePanel *panel : panels()) {
        panel->header()->setObjectName(panel->objectName() + QStringLiteral("_Header"));
        panel->setVisible(false);
        stack->addWidget(panel);
    }
    stack->addStretch(1);
    CPG->setWidget(content);

    P_Button = new QWidget(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    // Enter in a field does not confirm: OK is pressed on purpose.
    const OkCancelButtons buttons = createOkCancelButtons(this, EnterKey::PressesNothing);
    Btn_OK = buttons.ok;
    Btn_Cancel = buttons.cancel;
    m_texts.push_back({Btn_OK, 402, 404, false});
    m_texts.push_back({Btn_Cancel, 403, 405, false});
    buttons.row->setContentsMargins(12, 8, 12, 8);
    P_Button->setLayout(buttons.row);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_Title);
    layout->addWidget(CPG, 1);
    layout->addWidget(P_Button);

    // The wheel scrolls the panel group wherever the pointer is inside it,
    // also over a list, which would otherwise change its selection.
    CPG->viewport()->installEventFilter(this);
    const QList<QWidget *> inside = content->findChildren<QWidget *>();
    for (QWidget *w : inside)
        w->installEventFilter(this);
}

void TFParGen::buildEthernetConnection()
{
    QWidget *body = CP_Ethernet_Connection->body();
    QGridLayout *grid = sectionGrid(CP_Ethernet_Connection);
    m_sectionGrids.push_back(grid);

    L_EthConn_Device_Name = label(body, "L_EthConn_Device_Name", 930);
    E_EthConn_Device_Name = edit(body, "E_EthConn_Device_Name", ParGenKey::Eth_Conn_Device_Name, 931);
    L_EthConn_Device_Name->setBuddy(E_EthConn_Device_Name);
    grid->addWidget(L_EthConn_Device_Name, 0, 0);
    grid->addWidget(E_EthConn_Device_Name, 0, kFieldColumn, 1, kFieldSpan);

    CB_EthConn_En_DHCP_Cable = checkBox(body, "CB_EthConn_En_DHCP_Cable",
                                        ParGenKey::Eth_Conn_DHCP_Cable, 932, 933);
    CB_EthConn_En_DHCP_WiFi = checkBox(body, "CB_EthConn_En_DHCP_WiFi",
                                       ParGenKey::Eth_Conn_DHCP_WiFi, 934, 935);
    CB_EthConn_Enable_DNS = checkBox(body, "CB_EthConn_Enable_DNS",
                                     ParGenKey::Eth_Conn_Enable_DNS, 936, 937);
    grid->addWidget(CB_EthConn_En_DHCP_Cable, 1, 0, 1, kFieldColumn + kFieldSpan);
    grid->addWidget(CB_EthConn_En_DHCP_WiFi, 2, 0, 1, kFieldColumn + kFieldSpan);
    grid->addWidget(CB_EthConn_Enable_DNS, 3, 0, 1, kFieldColumn + kFieldSpan);

    L_EthConn_Primary_DNS = label(body, "L_EthConn_Primary_DNS", 938);
    AddressEdit *primary =
        address(body, "E_EthConn_Pri_DNS_IP", ParGenKey::Eth_Conn_Primary_DNS1, 939);
    E_EthConn_Pri_DNS_IP = primary->octets();
    addAddressRow(grid, 4, L_EthConn_Primary_DNS, primary);
    L_EthConn_Secondary_DNS = label(body, "L_EthConn_Secondary_DNS", 943);
    AddressEdit *secondary =
        address(body, "E_EthConn_Sec_DNS_IP", ParGenKey::Eth_Conn_Secondary_DNS1, 944);
    E_EthConn_Sec_DNS_IP = secondary->octets();
    addAddressRow(grid, 5, L_EthConn_Secondary_DNS, secondary);
    // The point in the fourth primary byte goes on to the secondary server.
    primary->setNext(secondary);

    // The layout refresh follows both DHCP boxes (the DNS box changes no state).
    connect(CB_EthConn_En_DHCP_Cable, &QCheckBox::toggled, this, [this] { Move_GroupBoxs(); });
    connect(CB_EthConn_En_DHCP_WiFi, &QCheckBox::toggled, this, [this] { Move_GroupBoxs(); });
}

void TFParGen::buildS7Protocol()
{
    QWidget *body = CP_S7_Protocol->body();
    QGridLayout *grid = sectionGrid(CP_S7_Protocol);
    m_sectionGrids.push_back(grid);

    L_S7_Protocol_IP = label(body, "L_S7_Protocol_IP", 407);
    AddressEdit *ip = address(body, "E_S7_Protocol_IP", ParGenKey::S7_Protocol_IP1, 408);
    E_S7_Protocol_IP = ip->octets();
    addAddressRow(grid, 0, L_S7_Protocol_IP, ip);
    L_S7_Protocol_SM = label(body, "L_S7_Protocol_SM", 412);
    AddressEdit *mask = address(body, "E_S7_Protocol_SM", ParGenKey::S7_Protocol_SM1, 413);
    E_S7_Protocol_SM = mask->octets();
    addAddressRow(grid, 1, L_S7_Protocol_SM, mask);
    CB_S7_Protocol_En_GAT =
        checkBox(body, "CB_S7_Protocol_En_GAT", ParGenKey::S7_Protocol_EN_GAT, 417, 418);
    AddressEdit *gateway = address(body, "E_S7_Protocol_GAT", ParGenKey::S7_Protocol_GAT1, 419);
    E_S7_Protocol_GAT = gateway->octets();
    addAddressRow(grid, 2, CB_S7_Protocol_En_GAT, gateway);
    // The point runs from the address into the mask and from the mask into
    // the gateway, also while the gateway box is unchecked.
    ip->setNext(mask);
    mask->setNext(gateway);
}

void TFParGen::buildSnmpAgent()
{
    QWidget *body = CP_SNMP_Agent->body();
    QGridLayout *grid = sectionGrid(CP_SNMP_Agent);
    m_sectionGrids.push_back(grid);
    int row = 0;

    L_SNMP_Agent_IP = label(body, "L_SNMP_Agent_IP", 535);
    AddressEdit *ip = address(body, "E_SNMP_Agent_IP", ParGenKey::SNMP_Agent_IP1, 536);
    E_SNMP_Agent_IP = ip->octets();
    addAddressRow(grid, row++, L_SNMP_Agent_IP, ip);
    L_SNMP_Agent_SM = label(body, "L_SNMP_Agent_SM", 540);
    AddressEdit *mask = address(body, "E_SNMP_Agent_SM", ParGenKey::SNMP_Agent_SM1, 541);
    E_SNMP_Agent_SM = mask->octets();
    addAddressRow(grid, row++, L_SNMP_Agent_SM, mask);
    CB_SNMP_Agent_GAT = checkBox(body, "CB_SNMP_Agent_GAT", ParGenKey::SNMP_Agent_EN_GAT, 545, 546);
    AddressEdit *gateway = address(body, "E_SNMP_Agent_GAT", ParGenKey::SNMP_Agent_GAT1, 547);
    E_SNMP_Agent_GAT = gateway->octets();
    addAddressRow(grid, row++, CB_SNMP_Agent_GAT, gateway);
    ip->setNext(mask);
    mask->setNext(gateway);

    // A label and its control spanning the field columns: text edits take the
    // whole width, lists the width of an address.
    const auto addRow = [&](QLabel *lead, QWidget *control, int span) {
        lead->setBuddy(control);
        grid->addWidget(lead, row, 0);
        grid->addWidget(control, row++, kFieldColumn, 1, span);
    };
    const auto textRow = [&](Lazy<QLabel> &lead, const char *leadName, int caption,
                             Lazy<QLineEdit> &field, const char *fieldName, ParGenKey key,
                             int hint) {
        lead = label(body, leadName, caption);
        field = edit(body, fieldName, key, hint);
        addRow(lead, field, kFieldSpan);
    };
    // A key: its edit and, right of it, the box that shows it, sharing the
    // width of a text edit; the row is shown or hidden as one (its name is
    // the edit's with "_Row").
    const auto keyRow = [&](Lazy<QLabel> &lead, const char *leadName, int caption,
                            Lazy<QLineEdit> &field, const char *fieldName, ParGenKey key, int hint,
                            Lazy<QCheckBox> &toggle, const char *toggleName,
                            const char *toggleHint) {
        lead = label(body, leadName, caption);
        auto *line = new QWidget(body);
        line->setObjectName(QLatin1String(fieldName) + QStringLiteral("_Row"));
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        field = edit(line, fieldName, key, hint);
        toggle = keyToggle(line, toggleName, field, toggleHint);
        layout->addWidget(field, 1);
        layout->addWidget(toggle);
        lead->setBuddy(field);
        grid->addWidget(lead, row, 0);
        grid->addWidget(line, row++, kFieldColumn, 1, kFieldSpan);
    };
    const auto listRow = [&](Lazy<QLabel> &lead, const char *leadName, int caption,
                             Lazy<QComboBox> &field, const char *fieldName, ParGenKey key,
                             int hint) {
        lead = label(body, leadName, caption);
        field = list(body, fieldName, key, hint);
        addRow(lead, field, kFieldSpan - 1);
    };

    textRow(L_SNMP_Agent_NameStation, "L_SNMP_Agent_NameStation", 551, E_SNMP_Agent_NameStation,
            "E_SNMP_Agent_NameStation", ParGenKey::SNMP_Agent_Name_of_Station, 552);
    textRow(L_SNMP_Agent_Contact, "L_SNMP_Agent_Contact", 553, E_SNMP_Agent_Contact,
            "E_SNMP_Agent_Contact", ParGenKey::SNMP_Agent_Contact, 554);
    textRow(L_SNMP_Agent_Location, "L_SNMP_Agent_Location", 555, E_SNMP_Agent_Location,
            "E_SNMP_Agent_Location", ParGenKey::SNMP_Agent_Location, 556);

    L_SNMP_Agent_Version = label(body, "L_SNMP_Agent_Version", 557);
    CB_SNMP_Agent_Version1 =
        checkBox(body, "CB_SNMP_Agent_Version1", ParGenKey::SNMP_Agent_VERSION1, -1, 558);
    CB_SNMP_Agent_Version2 =
        checkBox(body, "CB_SNMP_Agent_Version2", ParGenKey::SNMP_Agent_VERSION2, -1, 559);
    CB_SNMP_Agent_Version3 =
        checkBox(body, "CB_SNMP_Agent_Version3", ParGenKey::SNMP_Agent_VERSION3, -1, 560);
    auto *versions = new QHBoxLayout;
    versions->setSpacing(16);
    int number = 1;
    const std::initializer_list<QCheckBox *> versionBoxes = {
        CB_SNMP_Agent_Version1, CB_SNMP_Agent_Version2, CB_SNMP_Agent_Version3};
    for (QCheckBox *box : versionBoxes) {
        // The version numbers are not translated; the hint names the box.
        box->setText(QString::number(number++));
        versions->addWidget(box);
    }
    versions->addStretch(1);
    L_SNMP_Agent_Version->setBuddy(CB_SNMP_Agent_Version1);
    grid->addWidget(L_SNMP_Agent_Version, row, 0);
    grid->addLayout(versions, row++, kFieldColumn, 1, kFieldSpan);

    textRow(L_SNMP_Agent_User, "L_SNMP_Agent_User", 561, E_SNMP_Agent_User, "E_SNMP_Agent_User",
            ParGenKey::SNMP_Agent_VER3_USER, 562);
    listRow(L_SNMP_Agent_SecurityLevel, "L_SNMP_Agent_SecurityLevel", 563,
            CB_SNMP_Agent_SecurityLevel, "CB_SNMP_Agent_SecurityLevel",
            ParGenKey::SNMP_Agent_VER3_SECURITY_LEVEL, 564);
    keyRow(L_SNMP_Agent_Authority, "L_SNMP_Agent_Authority", 565, E_SNMP_Agent_Authority,
           "E_SNMP_Agent_Authority", ParGenKey::SNMP_Agent_VER3_AUTHORITY, 566,
           CB_SNMP_Agent_ShowAuthority, "CB_SNMP_Agent_ShowAuthority", "pargen.authority.show");
    listRow(L_SNMP_Agent_AuthorityMode, "L_SNMP_Agent_AuthorityMode", 567,
            CB_SNMP_Agent_AuthorityMode, "CB_SNMP_Agent_AuthorityMode",
            ParGenKey::SNMP_Agent_VER3_AUTHORITY_MODE, 568);
    keyRow(L_SNMP_Agent_Privacy, "L_SNMP_Agent_Privacy", 569, E_SNMP_Agent_Privacy,
           "E_SNMP_Agent_Privacy", ParGenKey::SNMP_Agent_VER3_PRIVACY, 570,
           CB_SNMP_Agent_ShowPrivacy, "CB_SNMP_Agent_ShowPrivacy", "pargen.privacy.show");
    listRow(L_SNMP_Agent_PrivacyMode, "L_SNMP_Agent_PrivacyMode", 571, CB_SNMP_Agent_PrivacyMode,
            "CB_SNMP_Agent_PrivacyMode", ParGenKey::SNMP_Agent_VER3_PRIVACY_MODE, 572);

    connect(CB_SNMP_Agent_Version3, &QCheckBox::toggled, this, [this] { Move_GroupBoxs(); });
    connect(CB_SNMP_Agent_SecurityLevel, &QComboBox::currentIndexChanged, this,
            [this] { Move_GroupBoxs(); });
}

QLabel *TFParGen::label(QWidget *parent, const char *name, int caption)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    m_labelColumn.push_back(l);
    m_texts.push_back({l, caption, -1, false});
    return l;
}

QLineEdit *TFParGen::edit(QWidget *parent, const char *name, ParGenKey key, int hint)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    bindEdit(e, key, hint);
    return e;
}

void TFParGen::bindEdit(QLineEdit *e, ParGenKey key, int hint)
{
    const ParGenKeyInfo &info = parGenKeyInfo(key);
    if (info.limit > 0)
        e->setMaxLength(info.limit);
    if (info.lowerCase) {
        // Every letter typed becomes lower case; the cursor stays in place.
        connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
            const QString lower = text.toLower();
            if (lower == text)
                return;
            const int cursor = e->cursorPosition();
            e->setText(lower);
            e->setCursorPosition(cursor);
        });
    }
    m_bindings.push_back({key, e});
    // An octet edit has no visible text of its own: its hint names it.
    m_texts.push_back({e, -1, hint, info.form == ParGenForm::Octet});
}

QCheckBox *TFParGen::keyToggle(QWidget *parent, const char *name, QLineEdit *key,
                               const char *hint)
{
    // Someone looking over the shoulder sees dots; the owner can check what
    // was typed.
    key->setEchoMode(QLineEdit::Password);
    auto *b = new QCheckBox(parent);
    b->setObjectName(QLatin1String(name));
    connect(b, &QCheckBox::toggled, key, [key](bool shown) {
        key->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    m_ownTexts.push_back({b, "pargen.key.show", hint});
    return b;
}

QCheckBox *TFParGen::checkBox(QWidget *parent, const char *name, ParGenKey key, int caption,
                              int hint)
{
    auto *b = new QCheckBox(parent);
    b->setObjectName(QLatin1String(name));
    m_bindings.push_back({key, b});
    m_texts.push_back({b, caption, hint, caption < 0});
    return b;
}

QComboBox *TFParGen::list(QWidget *parent, const char *name, ParGenKey key, int hint)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    // The stored texts, not translated.
    c->addItems(parGenChoiceItems(key));
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_bindings.push_back({key, c});
    m_texts.push_back({c, -1, hint, false});
    return c;
}

AddressEdit *TFParGen::address(QWidget *parent, const char *name, ParGenKey first,
                              int firstHint)
{
    auto *a = new AddressEdit(QLatin1String(name), kOctetWidth, parent);
    for (int i = 0; i < 4; ++i)
        bindEdit(a->octet(i), ParGenKey(int(first) + i), firstHint + i);
    return a;
}

void TFParGen::addAddressRow(QGridLayout *grid, int row, QWidget *lead, AddressEdit *address)
{
    if (auto *l = qobject_cast<QLabel *>(lead))
        l->setBuddy(address->octet(0));
    grid->addWidget(lead, row, 0);
    grid->addWidget(address, row, kFieldColumn, Qt::AlignLeft | Qt::AlignVCenter);
}

void TFParGen::Order_TAB_Panels()
{
    ensureBuilt();
    // The captions keep the language of the moment the dialog is created.
    const ::TextTable &t = m_shell.TextTable;
    CP_Ethernet_Connection->setCaption(QStringLiteral("1. ") + t.get(929));
    CP_S7_Protocol->setCaption(QStringLiteral("2. ") + t.get(406));
    CP_SNMP_Agent->setCaption(QStringLiteral("3. ") + t.get(534));
    for (CollapsiblePanel *panel : panels())
        panel->setVisible(true);
}

void TFParGen::Set_Lang()
{
    ensureBuilt();
    const ::TextTable &t = m_shell.TextTable;
    setWindowTitle(t.get(400));
    L_SW_Desc->setText(t.get(401));
    for (const Texts &entry : m_texts) {
        if (entry.caption >= 0) {
            if (auto *l = qobject_cast<QLabel *>(entry.control)) {
                l->setText(t.get(entry.caption));
                // A list would be read out by its selected item alone, and
                // a screen reader finds a label only beside its control, not
                // for a key edit inside the row it shares with its show box.
                QWidget *buddy = l->buddy();
                if (qobject_cast<QComboBox *>(buddy)
                    || (buddy && buddy->parentWidget() != l->parentWidget()))
                    buddy->setAccessibleName(l->text());
            }
            else if (auto *b = qobject_cast<QAbstractButton *>(entry.control))
                b->setText(t.get(entry.caption));
        }
        if (entry.hint >= 0) {
            entry.control->setToolTip(t.get(entry.hint));
            if (entry.namedByHint)
                entry.control->setAccessibleName(t.get(entry.hint));
        }
    }
    for (const OwnTexts &entry : m_ownTexts) {
        // Two boxes read "Show": the hint says which key each shows.
        static_cast<QAbstractButton *>(entry.control)->setText(t.named(entry.caption));
        entry.control->setToolTip(t.named(entry.hint));
        entry.control->setAccessibleName(t.named(entry.hint));
    }
    fitTextsToWidth();
}

void TFParGen::fitTextsToWidth()
{
    // The width is fixed, so a long translation wraps instead of being cut:
    // the label column takes what the address fields leave, at most.
    const QGridLayout *grid = m_sectionGrids.front();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, CPG);
    const QMargins stack = CPG->widget()->layout()->contentsMargins();
    const int section = kClientWidth - 2 * CPG->frameWidth() - scrollBar - stack.left()
        - stack.right() - grid->contentsMargins().left() - grid->contentsMargins().right();
    // The field column holds an address; the space column right of it has a
    // gap of its own, so two gaps follow the label column.
    const int address = AddressEdit::rowWidth(kOctetWidth) + 2 * grid->horizontalSpacing();
    int column = 0;
    for (QLabel *l : m_labelColumn)
        column = std::max(column, l->fontMetrics().horizontalAdvance(l->text()) + 2);
    column = std::min(column, section - address);
    for (QLabel *l : m_labelColumn)
        l->setMaximumWidth(column);
    for (QGridLayout *g : m_sectionGrids)
        g->setColumnMinimumWidth(0, column);
    const auto wrap = [this](QCheckBox *box, int width) {
        const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
            + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) + 6;
        // Set_Lang has just put the caption on the box in one line.
        const QString text = box->text();
        box->setText(wrapWords(text, box->fontMetrics(), width - indicator));
        box->setAccessibleName(text);
    };
    wrap(CB_EthConn_En_DHCP_Cable, section);
    wrap(CB_EthConn_En_DHCP_WiFi, section);
    wrap(CB_EthConn_Enable_DNS, section);
    wrap(CB_S7_Protocol_En_GAT, column);
    wrap(CB_SNMP_Agent_GAT, column);
}

void TFParGen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // On a screen lower than the dialog, the panel group scrolls instead.
    if (const QScreen *screen = this->screen()) {
        const int room = screen->availableGeometry().height()
            - (frameGeometry().height() - height());
        if (height() > room)
            resize(width(), room);
    }
    centreOnScreen(this);
}

void TFParGen::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Set_Lang();
    QDialog::changeEvent(event);
}

void TFParGen::Move_GroupBoxs()
{
    ensureBuilt();
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_S7_Protocol();
    RePosition_Object_SNMP_Agent();
}

void TFParGen::RePosition_Object_Ethernet_Connection()
{
    ensureBuilt();
    // DHCP over Wi-Fi is not offered by this converter.
    CB_EthConn_En_DHCP_WiFi->setEnabled(false);
}

void TFParGen::RePosition_Object_S7_Protocol()
{
    ensureBuilt();
    const bool manual = !CB_EthConn_En_DHCP_Cable->isChecked();
    for (const auto *group : {&E_S7_Protocol_IP, &E_S7_Protocol_SM, &E_S7_Protocol_GAT}) {
        for (QLineEdit *field : *group)
            field->setEnabled(manual);
    }
    CB_S7_Protocol_En_GAT->setEnabled(manual);
}

void TFParGen::RePosition_Object_SNMP_Agent()
{
    ensureBuilt();
    // A row is shown exactly while its key takes effect in the device.
    const bool version3 = CB_SNMP_Agent_Version3->isChecked();
    const int level = CB_SNMP_Agent_SecurityLevel->currentIndex();
    // A key's row also holds its show box (keyRow).
    const auto row = [version3, level](QLabel *label, QWidget *control, ParGenKey key,
                                       QWidget *keyLine = nullptr) {
        const bool applies = snmpV3KeyApplies(key, version3, level);
        showRow(label, control, applies);
        if (keyLine)
            keyLine->setVisible(applies);
    };
    row(L_SNMP_Agent_User, E_SNMP_Agent_User, ParGenKey::SNMP_Agent_VER3_USER);
    row(L_SNMP_Agent_SecurityLevel, CB_SNMP_Agent_SecurityLevel,
        ParGenKey::SNMP_Agent_VER3_SECURITY_LEVEL);
    row(L_SNMP_Agent_Authority, E_SNMP_Agent_Authority, ParGenKey::SNMP_Agent_VER3_AUTHORITY,
        E_SNMP_Agent_Authority->parentWidget());
    row(L_SNMP_Agent_AuthorityMode, CB_SNMP_Agent_AuthorityMode,
        ParGenKey::SNMP_Agent_VER3_AUTHORITY_MODE);
    row(L_SNMP_Agent_Privacy, E_SNMP_Agent_Privacy, ParGenKey::SNMP_Agent_VER3_PRIVACY,
        E_SNMP_Agent_Privacy->parentWidget());
    row(L_SNMP_Agent_PrivacyMode, CB_SNMP_Agent_PrivacyMode,
        ParGenKey::SNMP_Agent_VER3_PRIVACY_MODE);

    // The gateway box stays usable under DHCP; only the addresses follow it.
    const bool manual = !CB_EthConn_En_DHCP_Cable->isChecked();
    for (const auto *group : {&E_SNMP_Agent_IP, &E_SNMP_Agent_SM, &E_SNMP_Agent_GAT}) {
        for (QLineEdit *field : *group)
            field->setEnabled(manual);
    }
}

int TFParGen::exec()
{
    ensureBuilt();
    if (!FormShow())
        return QDialog::Rejected;
    return QDialog::exec();
}

bool TFParGen::FormShow()
{
    ensureBuilt();
    ParGenValues values;
    try {
        values = readParGen(m_shell.ParGenFile);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return false;
    }
    showValues(values);
    // Every opening shows the keys masked again.
    CB_SNMP_Agent_ShowAuthority->setChecked(false);
    CB_SNMP_Agent_ShowPrivacy->setChecked(false);
    m_opened = controlValues();
    CPG->verticalScrollBar()->setValue(0);
    E_EthConn_Device_Name->setFocus();
    return true;
}

void TFParGen::showValues(const ParGenValues &values)
{
    ensureBuilt();
    for (const Binding &b : m_bindings) {
        switch (parGenKeyInfo(b.key).form) {
        case ParGenForm::Flag:
            static_cast<QCheckBox *>(b.control)->setChecked(values.flag(b.key));
            break;
        case ParGenForm::Octet:
        case ParGenForm::Text:
            static_cast<QLineEdit *>(b.control)->setText(values.text(b.key));
            break;
        case ParGenForm::Choice:
            static_cast<QComboBox *>(b.control)->setCurrentIndex(values.choiceIndex(b.key));
            break;
        }
    }
    // Whatever the file says, Wi-Fi DHCP is off.
    CB_EthConn_En_DHCP_WiFi->setChecked(false);
    Move_GroupBoxs();
}

ParGenValues TFParGen::controlValues() const
{
    ensureBuilt();
    ParGenValues values;
    for (const Binding &b : m_bindings) {
        switch (parGenKeyInfo(b.key).form) {
        case ParGenForm::Flag:
            values.setFlag(b.key, static_cast<QCheckBox *>(b.control)->isChecked());
            break;
        case ParGenForm::Octet:
        case ParGenForm::Text:
            values.setText(b.key, static_cast<QLineEdit *>(b.control)->text());
            break;
        case ParGenForm::Choice:
            values.setChoiceIndex(b.key, static_cast<QComboBox *>(b.control)->currentIndex());
            break;
        }
    }
    return values;
}

bool TFParGen::Controllo_Dati()
{
    ensureBuilt();
    const std::optional<ParGenCheckFailure> failure =
        checkParGenInput(parGenCheckInput(controlValues()), m_shell.TextTable);
    if (!failure)
        return true;
    m_shell.prompts->error(failure->message);
    focusField(failure->key);
    return false;
}

void TFParGen::focusField(ParGenKey key)
{
    const auto bound = std::find_if(m_bindings.begin(), m_bindings.end(),
                                    [key](const Binding &b) { return b.key == key; });
    if (bound == m_bindings.end())
        return;
    QWidget *control = bound->control;
    for (CollapsiblePanel *panel : panels()) {
        if (panel->isAncestorOf(control))
            panel->setExpanded(true);
    }
    // The unfolded section takes its height before the view scrolls to it.
    CPG->widget()->layout()->activate();
    CPG->ensureWidgetVisible(control);
    // A field that DHCP disabled cannot take the cursor; it is in view.
    control->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
}

void TFParGen::Btn_OKClick()
{
    ensureBuilt();
    if (!Controllo_Dati())
        return;
    try {
        writeParGen(m_shell.ParGenFile, controlValues());
    } catch (const BrevantError &e) {
        // The dialog stays open with the edits; the earlier file is whole.
        m_shell.prompts->error(e.text());
        return;
    }
    accept();
}

bool TFParGen::hasUnsavedEdits() const
{
    ensureBuilt();
    return !(controlValues() == m_opened);
}

void TFParGen::reject()
{
    ensureBuilt();
    leaveEditedWindow(m_shell, windowTitle(), hasUnsavedEdits(), [this] { Btn_OKClick(); },
                      [this] { QDialog::reject(); });
}

void TFParGen::FormMouseWheel(QWheelEvent *event)
{
    ensureBuilt();
    const int lines = QApplication::wheelScrollLines();
    QScrollBar *bar = CPG->verticalScrollBar();
    const auto step = event->angleDelta().y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                  : QAbstractSlider::SliderSingleStepAdd;
    for (int i = 0; i < lines; ++i)
        bar->triggerAction(step);
}

bool TFParGen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // A sideways wheel has no vertical meaning; leave it to the toolkit.
        if (wheel->angleDelta().y() != 0) {
            FormMouseWheel(wheel);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
