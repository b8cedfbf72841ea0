/*
 * Shows the tags of an imported tag table, lets the user tick the ones to add and enter one PLC
 * connection for all of them, and builds the grid rows they become. The constructor fills one
 * table row per tag in the order of table.tags, so widget row r always matches tag r; only
 * importable tags get a checkbox. Btn_AddClick appends the ticked tags to a copy of the given grid
 * and accepts only when that succeeds. The caller's grid is never touched, and a failure leaves
 * the dialog open with an error.
 */
#include "s7/TagImportDialog.h"

#include "base/BrevantError.h"
#include "base/DialogStyle.h"
#include "base/Prompts.h"
#include "grid/AccessValues.h"
#include "grid/S7Address.h"
#include "shell/Shell.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column order of the tag table; Count is the number of columns and sizes the widget.
enum Column { Import, Line, Name, Address, Type, Becomes, Comment, Reason, Count };

// Text indexes of the connection labels: the column titles of the S7 lists.
constexpr int kPlcAddressText = 1218;
constexpr int kPlcPortText = 1219;
constexpr int kPlcTypeText = 1220;
constexpr int kRackText = 1313;
constexpr int kSlotText = 1314;
constexpr int kReadPageText = 1214;
constexpr int kWritePageText = 1215;
constexpr int kCancelText = 1203;

// Cells are enabled and selectable but not editable; the Import cell adds checkability only for
// importable tags.
QTableWidgetItem *item(const QString &text)
{
    auto *i = new QTableWidgetItem(text);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return i;
}

} // namespace

TFTagImport::TFTagImport(Shell &shell, const TagTable &table, const QString &fileName,
                         AccessList list, const GridTable &grid, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
    , m_table(table)
    , m_list(list)
    , m_grid(grid)
{
    setObjectName(QStringLiteral("FTagImport"));
    setSizeGripEnabled(true);
    const ::TextTable &t = shell.TextTable;
    setWindowTitle(t.named("tags.title"));

    L_File = new QLabel(t.named("tags.file", {fileName, tagTableFormatName(table.format)}), this);
    L_File->setObjectName(QStringLiteral("L_File"));
    // The importable count feeds the summary and enables Add only when at least one such tag
    // exists.
    int importable = 0;
    for (const PlcTag &tag : table.tags)
        importable += tag.importable() ? 1 : 0;
    // Summary arguments in order: importable count, total count, target page name, skipped count.
    // For example, 12 tags with 9 importable give 9, 12, the page name and 3.
    L_Summary = new QLabel(
        t.named("tags.summary",
                {QString::number(importable), QString::number(table.tags.size()),
                 t.get(list == AccessList::S7Write ? kWritePageText : kReadPageText),
                 QString::number(table.tags.size() - importable)}),
        this);
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    L_Summary->setWordWrap(true);

    TW_Tags = new QTableWidget(int(table.tags.size()), Count, this);
    TW_Tags->setObjectName(QStringLiteral("TW_Tags"));
    TW_Tags->setAccessibleName(t.named("tags.list"));
    TW_Tags->setHorizontalHeaderLabels(
        {t.named("tags.col.import"), t.named("tags.col.line"), t.named("tags.col.name"),
         t.named("tags.col.address"), t.named("tags.col.type"), t.named("tags.col.row"),
         t.named("tags.col.comment"), t.named("tags.col.reason")});
    TW_Tags->verticalHeader()->hide();
    TW_Tags->setSelectionBehavior(QAbstractItemView::SelectRows);
    TW_Tags->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_Tags->setWordWrap(false);
    // Tab leaves the table instead of stepping between cells, so the keyboard reaches the buttons
    // and edits.
    TW_Tags->setTabKeyNavigation(false);
    for (int r = 0; r < table.tags.size(); ++r) {
        const PlcTag &tag = table.tags.at(r);
        auto *check = item(QString());
        // Rows that cannot be imported keep an Import cell without a checkbox. setAllChecked,
        // chosenTags and the Space key all skip such cells by testing ItemIsUserCheckable.
        if (tag.importable()) {
            // Space on the row ticks or clears it.
            check->setFlags(check->flags() | Qt::ItemIsUserCheckable);
            check->setCheckState(Qt::Checked);
        }
        TW_Tags->setItem(r, Import, check);
        TW_Tags->setItem(r, Line, item(QString::number(tag.line)));
        TW_Tags->setItem(r, Name, item(tag.name));
        TW_Tags->setItem(r, Address, item(tag.address));
        TW_Tags->setItem(r, Type, item(tag.type));
        // Shows the S7 address the tag maps to in this list, followed by its data type. *tag.s7 is
        // read only for importable tags, and other tags leave the cell empty.
        TW_Tags->setItem(r, Becomes,
                         item(tag.importable()
                                  ? formatS7Address(*tag.s7, list) + u' ' + tag.dataType
                                  : QString()));
        TW_Tags->setItem(r, Comment, item(tag.comment));
        TW_Tags->setItem(r, Reason, item(tag.skipped));
    }
    TW_Tags->resizeColumnsToContents();
    TW_Tags->horizontalHeader()->setStretchLastSection(true);

    Btn_All = new QPushButton(t.named("tags.all"), this);
    Btn_All->setObjectName(QStringLiteral("Btn_All"));
    Btn_None = new QPushButton(t.named("tags.none"), this);
    Btn_None->setObjectName(QStringLiteral("Btn_None"));
    connect(Btn_All, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(Btn_None, &QPushButton::clicked, this, [this] { setAllChecked(false); });

    const TagConnection connection = completedConnection(TagConnection(), grid);
    L_Connection = new QLabel(t.named("tags.connection"), this);
    L_Connection->setObjectName(QStringLiteral("L_Connection"));
    const auto field = [this](const char *labelName, QLabel *&label, int text,
                              const char *editName, QLineEdit *&edit, const QString &value) {
        label = new QLabel(m_shell.TextTable.get(text), this);
        label->setObjectName(QLatin1String(labelName));
        edit = new QLineEdit(value, this);
        edit->setObjectName(QLatin1String(editName));
        label->setBuddy(edit);
    };
    field("L_Plc", L_Plc, kPlcAddressText, "E_Plc", E_Plc, connection.address);
    field("L_Port", L_Port, kPlcPortText, "E_Port", E_Port, connection.port);
    field("L_Rack", L_Rack, kRackText, "E_Rack", E_Rack, connection.rack);
    field("L_Slot", L_Slot, kSlotText, "E_Slot", E_Slot, connection.slot);
    L_Type = new QLabel(t.get(kPlcTypeText), this);
    L_Type->setObjectName(QStringLiteral("L_Type"));
    CB_Type = new QComboBox(this);
    CB_Type->setObjectName(QStringLiteral("CB_Type"));
    // An empty first item: no type yet (the editor's check then asks for one).
    CB_Type->addItems(QStringList{QString()} + accessValueTexts(ItemSet::PlcType));
    // findText gives -1 for a type not in the list, and std::max turns that into the empty first
    // item.
    CB_Type->setCurrentIndex(std::max(0, CB_Type->findText(connection.type)));
    L_Type->setBuddy(CB_Type);
    // What a screen reader says for the edits: their labels' texts.
    for (QLabel *label : {L_Plc, L_Port, L_Type, L_Rack, L_Slot})
        label->buddy()->setAccessibleName(label->text());

    // Labels go on the first layout row and their edits under them on the second, one column per
    // field.
    auto *connectionRow = new QGridLayout;
    const QList<std::pair<QLabel *, QWidget *>> fields = {
        {L_Plc, E_Plc}, {L_Port, E_Port}, {L_Type, CB_Type}, {L_Rack, E_Rack}, {L_Slot, E_Slot}};
    for (int i = 0; i < fields.size(); ++i) {
        connectionRow->addWidget(fields.at(i).first, 0, i);
        connectionRow->addWidget(fields.at(i).second, 1, i);
    }

    Btn_Add = new QPushButton(standardIcon(this, QStyle::SP_DialogOkButton),
                              t.named("tags.add"), this);
    Btn_Add->setObjectName(QStringLiteral("Btn_Add"));
    Btn_Add->setToolTip(t.named("tags.add.hint"));
    // Add is the default button, so Enter confirms the import.
    Btn_Add->setDefault(true);
    Btn_Cancel = new QPushButton(standardIcon(this, QStyle::SP_DialogCancelButton),
                                 t.get(kCancelText), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Add->setEnabled(importable > 0);
    connect(Btn_Add, &QPushButton::clicked, this, [this] { Btn_AddClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *selection = new QHBoxLayout;
    selection->addWidget(Btn_All);
    selection->addWidget(Btn_None);
    selection->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_Add);
    buttons->addWidget(Btn_Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(L_File);
    layout->addWidget(L_Summary);
    layout->addWidget(TW_Tags, 1);
    layout->addLayout(selection);
    layout->addWidget(L_Connection);
    layout->addLayout(connectionRow);
    layout->addLayout(buttons);
    resize(1040, 560);
    fitToContentAndCentre(this);
    TW_Tags->setFocus();
    // The filter lets Space toggle the current row's checkbox whichever cell of the row has focus.
    TW_Tags->installEventFilter(this);
}

bool TFTagImport::eventFilter(QObject *watched, QEvent *event)
{
    // Only an unmodified Space with a current row is taken. The event is consumed even on a row
    // without a checkbox, so the table's own Space handling never runs.
    if (watched == TW_Tags && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier
        && TW_Tags->currentRow() >= 0) {
        QTableWidgetItem *check = TW_Tags->item(TW_Tags->currentRow(), Import);
        if (check && (check->flags() & Qt::ItemIsUserCheckable))
            check->setCheckState(check->checkState() == Qt::Checked ? Qt::Unchecked
                                                                    : Qt::Checked);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFTagImport::setAllChecked(bool checked)
{
    // Only importable rows change; the others keep their empty Import cell.
    for (int r = 0; r < TW_Tags->rowCount(); ++r) {
        QTableWidgetItem *check = TW_Tags->item(r, Import);
        if (check->flags() & Qt::ItemIsUserCheckable)
            check->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

// The chosen tags come out in the order of table.tags, because widget rows follow that order.
QList<PlcTag> TFTagImport::chosenTags() const
{
    QList<PlcTag> chosen;
    for (int r = 0; r < TW_Tags->rowCount(); ++r) {
        const QTableWidgetItem *check = TW_Tags->item(r, Import);
        if ((check->flags() & Qt::ItemIsUserCheckable) && check->checkState() == Qt::Checked)
            chosen.append(m_table.tags.at(r));
    }
    return chosen;
}

void TFTagImport::Btn_AddClick()
{
    TagConnection connection;
    // Every text except the type is trimmed. The type comes from the fixed combo list and may be
    // the empty first item.
    connection.address = E_Plc->text().trimmed();
    connection.port = E_Port->text().trimmed();
    connection.type = CB_Type->currentText();
    connection.rack = E_Rack->text().trimmed();
    connection.slot = E_Slot->text().trimmed();
    // Works on a copy: if appendTagRows throws, the copy is dropped, m_result keeps its previous
    // value, the error is shown and the dialog stays open.
    GridTable grid = m_grid;
    try {
        m_firstNewRow = appendTagRows(grid, m_list, chosenTags(), connection, m_shell.TextTable);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return;
    }
    // m_result is set only on success, just before accept.
    m_result = grid;
    accept();
}
