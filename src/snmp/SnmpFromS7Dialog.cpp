/*
 * Builds and runs the dialog that picks offered S7comm rows and the shared choices for the new
 * SNMP rows. The constructor creates named widgets and one checkable, ticked item per offered row.
 * Set_Lang then writes every text, item texts included, and runs again on each language change.
 * chosenRows maps ticked items back to m_offer.rows by index, and options reads the three choices.
 * Btn_OKClick accepts only when some row is ticked and the options pass checkSnmpFromS7Options.
 * The list items and m_offer.rows must stay the same length and order.
 */
#include "snmp/SnmpFromS7Dialog.h"

#include "base/DialogStyle.h"
#include "base/Prompts.h"
#include "shell/Shell.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "OK" and "Cancel" of the SNMP editor.
constexpr int kOk = 2202;
constexpr int kCancel = 2203;

// The buddy lets a shortcut in the label's text move focus to that widget; the text itself is set
// later by Set_Lang.
QLabel *label(QWidget *parent, const char *name, QWidget *buddy)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
}

} // namespace

TFSnmpFromS7::TFSnmpFromS7(Shell &shell, AccessList snmpList, const S7Offer &offer,
                           const SnmpFromS7Options &defaults, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
    , m_list(snmpList)
    , m_offer(offer)
{
    setObjectName(QStringLiteral("FSnmpFromS7"));

    LB_Rows = new QListWidget(this);
    LB_Rows->setObjectName(QStringLiteral("LB_Rows"));
    LB_Rows->setMinimumSize(560, 220);
    // Items start without text and Set_Lang fills them by the same index into m_offer.rows.
    for (qsizetype i = 0; i < m_offer.rows.size(); ++i) {
        auto *item = new QListWidgetItem(LB_Rows);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // A current row is set only when there is at least one item.
    if (LB_Rows->count() > 0)
        LB_Rows->setCurrentRow(0);
    L_Intro = label(this, "L_Intro", LB_Rows);
    L_Intro->setWordWrap(true);
    L_Note = new QLabel(this);
    L_Note->setObjectName(QStringLiteral("L_Note"));
    L_Note->setWordWrap(true);

    CB_Community = new QComboBox(this);
    CB_Community->setObjectName(QStringLiteral("CB_Community"));
    CB_Community->setEditable(true);
    CB_Community->addItems(columnItems(ItemSet::Community, 0));
    CB_Community->setCurrentText(defaults.community);
    CB_Community->lineEdit()->setMaxLength(
        accessSchema(snmpList).column(SnmpReadCol::Community_Name).maxLength);
    L_Community = label(this, "L_Community", CB_Community);

    E_TrapAddress = new QLineEdit(defaults.trapAddress, this);
    E_TrapAddress->setObjectName(QStringLiteral("E_TrapAddress"));
    L_TrapAddress = label(this, "L_TrapAddress", E_TrapAddress);
    // On the write list the trap address stays hidden, and options() returns it empty there.
    const bool read = snmpList == AccessList::SnmpRead;
    E_TrapAddress->setVisible(read);
    L_TrapAddress->setVisible(read);

    CB_Conversion = new QComboBox(this);
    CB_Conversion->setObjectName(QStringLiteral("CB_Conversion"));
    CB_Conversion->addItems(realConversions());
    CB_Conversion->setCurrentText(defaults.realConversion);
    L_Conversion = label(this, "L_Conversion", CB_Conversion);
    // The conversion choice is disabled when no offered row is Real; its current text still
    // reaches options() and is checked.
    bool anyReal = false;
    for (const S7Source &s : m_offer.rows)
        anyReal = anyReal || isRealType(s.dataType);
    CB_Conversion->setEnabled(anyReal);

    auto *choices = new QGridLayout;
    choices->addWidget(L_Community, 0, 0);
    choices->addWidget(CB_Community, 0, 1);
    choices->addWidget(L_TrapAddress, 1, 0);
    choices->addWidget(E_TrapAddress, 1, 1);
    choices->addWidget(L_Conversion, 2, 0);
    choices->addWidget(CB_Conversion, 2, 1);
    choices->setColumnStretch(1, 1);

    // Enter in the list ticks nothing and closes nothing; OK is pressed on
    // purpose.
    const OkCancelButtons buttons = createOkCancelButtons(this, EnterKey::PressesNothing);
    Btn_OK = buttons.ok;
    Btn_Cancel = buttons.cancel;
    // The lambda routes OK to Btn_OKClick, which decides whether the dialog closes.
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(L_Intro);
    layout->addWidget(LB_Rows, 1);
    layout->addWidget(L_Note);
    layout->addLayout(choices);
    layout->addLayout(buttons.row);
    // Set_Lang runs last because it touches every widget and resizes the dialog to its texts.
    Set_Lang();
}

void TFSnmpFromS7::Set_Lang()
{
    const ::TextTable &t = m_shell.TextTable;
    // The S7comm side is derived from the SNMP list, so captions and row descriptions name the
    // served list.
    const AccessList s7List = servedS7List(m_list);
    setWindowTitle(t.named("snmpfroms7.title"));
    L_Intro->setText(t.named("snmpfroms7.intro",
                             {t.get(accessPageCaption(s7List)), t.get(accessPageCaption(m_list)),
                              QString::number(m_offer.served)}));
    for (qsizetype i = 0; i < m_offer.rows.size(); ++i) {
        const S7Source &s = m_offer.rows.at(i);
        LB_Rows->item(int(i))->setText(
            t.named("snmpfroms7.item",
                    {describeAccessRow(s7List, s.row, s.mnemonic, t), s.dataType,
                     QString::number(s.position), QString::number(s.bit),
                     QString::number(s.bits)}));
    }
    QStringList notes;
    // At most ten row numbers are shown, followed by "…" when there are more. Twelve unplaced rows
    // show as "1, …, 10" with an ellipsis after them.
    const auto rowList = [](const QList<int> &rows) {
        QStringList numbers;
        for (int r : rows.mid(0, 10))
            numbers << QString::number(r);
        if (rows.size() > 10)
            numbers << QStringLiteral("…");
        return numbers.join(QStringLiteral(", "));
    };
    if (!m_offer.unplaced.isEmpty())
        notes << t.named("snmpfroms7.unplaced", {rowList(m_offer.unplaced)});
    if (!m_offer.beyond.isEmpty())
        notes << t.named("snmpfroms7.beyond",
                         {QString::number(accessSchema(m_list).positionBytes),
                          rowList(m_offer.beyond)});
    L_Note->setText(notes.join(QLatin1Char('\n')));
    // The note label is hidden when no row is unplaced or beyond.
    L_Note->setVisible(!notes.isEmpty());
    L_Community->setText(t.named("snmpfroms7.community"));
    L_TrapAddress->setText(t.named("snmpfroms7.address"));
    L_Conversion->setText(t.named("snmpfroms7.conversion"));
    // An editable drop-down would be named by the text in it.
    LB_Rows->setAccessibleName(L_Intro->text());
    CB_Community->setAccessibleName(L_Community->text());
    E_TrapAddress->setAccessibleName(L_TrapAddress->text());
    CB_Conversion->setAccessibleName(L_Conversion->text());
    Btn_OK->setText(t.get(kOk));
    Btn_Cancel->setText(t.get(kCancel));
    // The size is recomputed after every text change, since text lengths differ between languages.
    fitToContentAndCentre(this);
}

QList<S7Source> TFSnmpFromS7::chosenRows() const
{
    QList<S7Source> rows;
    // Item i corresponds to m_offer.rows[i], so the result keeps list order.
    for (int i = 0; i < LB_Rows->count(); ++i)
        if (LB_Rows->item(i)->checkState() == Qt::Checked)
            rows.append(m_offer.rows.at(i));
    return rows;
}

SnmpFromS7Options TFSnmpFromS7::options() const
{
    SnmpFromS7Options o;
    o.community = CB_Community->currentText();
    // Only the read list carries a trap address; the write list always yields an empty one.
    o.trapAddress = m_list == AccessList::SnmpRead ? E_TrapAddress->text() : QString();
    o.realConversion = CB_Conversion->currentText();
    return o;
}

void TFSnmpFromS7::Btn_OKClick()
{
    // An empty choice is reported before the options are checked, and focus returns to the list so
    // a row can be ticked.
    if (chosenRows().isEmpty()) {
        m_shell.prompts->error(m_shell.TextTable.named("snmpfroms7.nochoice"));
        LB_Rows->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const std::optional<QString> fault =
            checkSnmpFromS7Options(options(), m_list, m_shell.TextTable)) {
        m_shell.prompts->error(*fault);
        return;
    }
    accept();
}

void TFSnmpFromS7::changeEvent(QEvent *event)
{
    // The texts are rewritten before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        Set_Lang();
    QDialog::changeEvent(event);
}
