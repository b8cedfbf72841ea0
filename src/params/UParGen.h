#pragma once

#include "params/ParGenDocument.h"
#include "params/ParGenKeys.h"

#include "base/LazyDialog.h"


#include <array>
#include <vector>

class AddressEdit;
class CollapsiblePanel;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWheelEvent;
struct Shell;

// The general-parameters editor: the converter's Ethernet connection, its S7
// protocol address and its SNMP agent, in three collapsible sections. It shows
// the active configuration's ParGen.xml (or the defaults), and writes it only
// when OK finds every field valid. Values move between the controls and
// ParGenValues; the checks and the document rules are the domain's.
class TFParGen : public LazyDialog
{
    Q_OBJECT
public:
    explicit TFParGen(Shell &shell, QWidget *parent = nullptr);

    // Each public member below builds the dialog first (see LazyDialog): the
    // key bindings and texts it reads are made with the controls.

    // Opens the dialog modally after FormShow has loaded the document. A
    // document that cannot be read is reported and the dialog does not open
    // (Rejected), so OK can never replace a file the user has not seen.
    int exec() override;

    // Loads ParGen.xml (or the defaults) into the controls. Returns false
    // after showing the error when the document cannot be read; the controls
    // then keep what they held.
    bool FormShow();
    // Checks, writes ParGen.xml and closes with OK; stays open on a failed
    // check or a failed write (both reported).
    void Btn_OKClick();
    // The domain checks on the values of the controls; shows the first
    // failure's message, puts the cursor in the field to correct and returns
    // false, or returns true.
    bool Controllo_Dati();
    // Cancel, Escape and the window's close button. Closes at once when the
    // values are as the dialog opened them; otherwise asks whether to save
    // them (as OK does, so a failed check keeps the dialog open), discard
    // them, or keep editing.
    void reject() override;
    // True when a value differs from what the dialog opened with; a field
    // changed back to its text is no change.
    bool hasUnsavedEdits() const;

    void Order_TAB_Panels();
    // Re-applies the enabled and visible states that depend on other fields;
    // each panel then fits its height to its lowest visible control.
    void Move_GroupBoxs();
    void RePosition_Object_Ethernet_Connection();
    void RePosition_Object_S7_Protocol();
    void RePosition_Object_SNMP_Agent();
    void Set_Lang();

    // Scrolls the panel group by the system's wheel-scroll lines.
    void FormMouseWheel(QWheelEvent *event);

    // The values as the controls hold them, in document form.
    ParGenValues controlValues() const;
    // Puts values into the controls (the Wi-Fi DHCP box is always left off).
    void showValues(const ParGenValues &values);

    // Frame.
    Lazy<QWidget> P_Title{this};
    Lazy<QLabel> L_SW_Code{this};
    Lazy<QLabel> L_SW_Desc{this};
    Lazy<QScrollArea> CPG{this};
    Lazy<QWidget> P_Button{this};
    Lazy<QPushButton> Btn_OK{this};
    Lazy<QPushButton> Btn_Cancel{this};

    // 1. Ethernet connection.
    Lazy<CollapsiblePanel> CP_Ethernet_Connection{this};
    Lazy<QLabel> L_EthConn_Device_Name{this};
    Lazy<QLineEdit> E_EthConn_Device_Name{this};
    Lazy<QCheckBox> CB_EthConn_En_DHCP_Cable{this};
    Lazy<QCheckBox> CB_EthConn_En_DHCP_WiFi{this};
    Lazy<QCheckBox> CB_EthConn_Enable_DNS{this};
    Lazy<QLabel> L_EthConn_Primary_DNS{this};
    LazyArray<QLineEdit, 4> E_EthConn_Pri_DNS_IP{this};
    Lazy<QLabel> L_EthConn_Secondary_DNS{this};
    LazyArray<QLineEdit, 4> E_EthConn_Sec_DNS_IP{this};

    // 2. S7 protocol.
    Lazy<CollapsiblePanel> CP_S7_Protocol{this};
    Lazy<QLabel> L_S7_Protocol_IP{this};
    LazyArray<QLineEdit, 4> E_S7_Protocol_IP{this};
    Lazy<QLabel> L_S7_Protocol_SM{this};
    LazyArray<QLineEdit, 4> E_S7_Protocol_SM{this};
    Lazy<QCheckBox> CB_S7_Protocol_En_GAT{this};
    LazyArray<QLineEdit, 4> E_S7_Protocol_GAT{this};

    // 3. SNMP agent.
    Lazy<CollapsiblePanel> CP_SNMP_Agent{this};
    Lazy<QLabel> L_SNMP_Agent_IP{this};
    LazyArray<QLineEdit, 4> E_SNMP_Agent_IP{this};
    Lazy<QLabel> L_SNMP_Agent_SM{this};
    LazyArray<QLineEdit, 4> E_SNMP_Agent_SM{this};
    Lazy<QCheckBox> CB_SNMP_Agent_GAT{this};
    LazyArray<QLineEdit, 4> E_SNMP_Agent_GAT{this};
    Lazy<QLabel> L_SNMP_Agent_NameStation{this};
    Lazy<QLineEdit> E_SNMP_Agent_NameStation{this};
    Lazy<QLabel> L_SNMP_Agent_Contact{this};
    Lazy<QLineEdit> E_SNMP_Agent_Contact{this};
    Lazy<QLabel> L_SNMP_Agent_Location{this};
    Lazy<QLineEdit> E_SNMP_Agent_Location{this};
    Lazy<QLabel> L_SNMP_Agent_Version{this};
    Lazy<QCheckBox> CB_SNMP_Agent_Version1{this};
    Lazy<QCheckBox> CB_SNMP_Agent_Version2{this};
    Lazy<QCheckBox> CB_SNMP_Agent_Version3{this};
    Lazy<QLabel> L_SNMP_Agent_User{this};
    Lazy<QLineEdit> E_SNMP_Agent_User{this};
    Lazy<QLabel> L_SNMP_Agent_SecurityLevel{this};
    Lazy<QComboBox> CB_SNMP_Agent_SecurityLevel{this};
    Lazy<QLabel> L_SNMP_Agent_Authority{this};
    // The keys are masked as typed; the box beside each shows it in clear.
    Lazy<QLineEdit> E_SNMP_Agent_Authority{this};
    Lazy<QCheckBox> CB_SNMP_Agent_ShowAuthority{this};
    Lazy<QLabel> L_SNMP_Agent_AuthorityMode{this};
    Lazy<QComboBox> CB_SNMP_Agent_AuthorityMode{this};
    Lazy<QLabel> L_SNMP_Agent_Privacy{this};
    Lazy<QLineEdit> E_SNMP_Agent_Privacy{this};
    Lazy<QCheckBox> CB_SNMP_Agent_ShowPrivacy{this};
    Lazy<QLabel> L_SNMP_Agent_PrivacyMode{this};
    Lazy<QComboBox> CB_SNMP_Agent_PrivacyMode{this};

protected:
    // Creates the controls, their texts and the window's size.
    void build() override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The control that shows a document key.
    struct Binding
    {
        ParGenKey key;
        QWidget *control;
    };
    // A control's TextTable entries: its caption (label or check-box text;
    // -1 for none) and its hint (-1 for none). A control without a visible
    // text of its own (an octet edit) is named by its hint for screen readers.
    struct Texts
    {
        QWidget *control;
        int caption;
        int hint;
        bool namedByHint;
    };
    // A control of our own with own texts (caption, and the hint that also
    // names it for screen readers).
    struct OwnTexts
    {
        QWidget *control;
        const char *caption;
        const char *hint;
    };

    void FormCreate();
    // The three sections, top to bottom.
    std::array<CollapsiblePanel *, 3> panels() const;
    void buildEthernetConnection();
    void buildS7Protocol();
    void buildSnmpAgent();
    void buildFrame();

    QLabel *label(QWidget *parent, const char *name, int caption);
    QLineEdit *edit(QWidget *parent, const char *name, ParGenKey key, int hint);
    QCheckBox *checkBox(QWidget *parent, const char *name, ParGenKey key, int caption, int hint);
    QComboBox *list(QWidget *parent, const char *name, ParGenKey key, int hint);
    // Binds an edit to its key: length limit, lower case, texts.
    void bindEdit(QLineEdit *e, ParGenKey key, int hint);
    // Masks a key's edit and makes the box that shows it in clear.
    QCheckBox *keyToggle(QWidget *parent, const char *name, QLineEdit *key, const char *hint);
    // Unfolds the section of the control that shows key, scrolls it into
    // view and puts the cursor there, its text selected.
    void focusField(ParGenKey key);
    // The four octet edits of an address, named name1 to name4, bound to the
    // keys from first on; the "." key moves through them (AddressEdit).
    AddressEdit *address(QWidget *parent, const char *name, ParGenKey first, int firstHint);
    void addAddressRow(QGridLayout *grid, int row, QWidget *lead, AddressEdit *address);
    // Sizes the label column to its texts and wraps the check-box captions
    // that would not fit the fixed width.
    void fitTextsToWidth();

    Shell &m_shell;
    // The values as the last opening showed them.
    ParGenValues m_opened;
    std::vector<Binding> m_bindings;
    std::vector<Texts> m_texts;
    std::vector<OwnTexts> m_ownTexts;
    std::vector<QLabel *> m_labelColumn;
    std::vector<QGridLayout *> m_sectionGrids;
};
