#pragma once

#include "params/ParGenDocument.h"
#include "params/ParGenKeys.h"

#include <QDialog>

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
class TFParGen : public QDialog
{
    Q_OBJECT
public:
    explicit TFParGen(Shell &shell, QWidget *parent = nullptr);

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
    QWidget *P_Title = nullptr;
    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QScrollArea *CPG = nullptr;
    QWidget *P_Button = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;

    // 1. Ethernet connection.
    CollapsiblePanel *CP_Ethernet_Connection = nullptr;
    QLabel *L_EthConn_Device_Name = nullptr;
    QLineEdit *E_EthConn_Device_Name = nullptr;
    QCheckBox *CB_EthConn_En_DHCP_Cable = nullptr;
    QCheckBox *CB_EthConn_En_DHCP_WiFi = nullptr;
    QCheckBox *CB_EthConn_Enable_DNS = nullptr;
    QLabel *L_EthConn_Primary_DNS = nullptr;
    std::array<QLineEdit *, 4> E_EthConn_Pri_DNS_IP{};
    QLabel *L_EthConn_Secondary_DNS = nullptr;
    std::array<QLineEdit *, 4> E_EthConn_Sec_DNS_IP{};

    // 2. S7 protocol.
    CollapsiblePanel *CP_S7_Protocol = nullptr;
    QLabel *L_S7_Protocol_IP = nullptr;
    std::array<QLineEdit *, 4> E_S7_Protocol_IP{};
    QLabel *L_S7_Protocol_SM = nullptr;
    std::array<QLineEdit *, 4> E_S7_Protocol_SM{};
    QCheckBox *CB_S7_Protocol_En_GAT = nullptr;
    std::array<QLineEdit *, 4> E_S7_Protocol_GAT{};

    // 3. SNMP agent.
    CollapsiblePanel *CP_SNMP_Agent = nullptr;
    QLabel *L_SNMP_Agent_IP = nullptr;
    std::array<QLineEdit *, 4> E_SNMP_Agent_IP{};
    QLabel *L_SNMP_Agent_SM = nullptr;
    std::array<QLineEdit *, 4> E_SNMP_Agent_SM{};
    QCheckBox *CB_SNMP_Agent_GAT = nullptr;
    std::array<QLineEdit *, 4> E_SNMP_Agent_GAT{};
    QLabel *L_SNMP_Agent_NameStation = nullptr;
    QLineEdit *E_SNMP_Agent_NameStation = nullptr;
    QLabel *L_SNMP_Agent_Contact = nullptr;
    QLineEdit *E_SNMP_Agent_Contact = nullptr;
    QLabel *L_SNMP_Agent_Location = nullptr;
    QLineEdit *E_SNMP_Agent_Location = nullptr;
    QLabel *L_SNMP_Agent_Version = nullptr;
    QCheckBox *CB_SNMP_Agent_Version1 = nullptr;
    QCheckBox *CB_SNMP_Agent_Version2 = nullptr;
    QCheckBox *CB_SNMP_Agent_Version3 = nullptr;
    QLabel *L_SNMP_Agent_User = nullptr;
    QLineEdit *E_SNMP_Agent_User = nullptr;
    QLabel *L_SNMP_Agent_SecurityLevel = nullptr;
    QComboBox *CB_SNMP_Agent_SecurityLevel = nullptr;
    QLabel *L_SNMP_Agent_Authority = nullptr;
    // The keys are masked as typed; the box beside each shows it in clear.
    QLineEdit *E_SNMP_Agent_Authority = nullptr;
    QCheckBox *CB_SNMP_Agent_ShowAuthority = nullptr;
    QLabel *L_SNMP_Agent_AuthorityMode = nullptr;
    QComboBox *CB_SNMP_Agent_AuthorityMode = nullptr;
    QLabel *L_SNMP_Agent_Privacy = nullptr;
    QLineEdit *E_SNMP_Agent_Privacy = nullptr;
    QCheckBox *CB_SNMP_Agent_ShowPrivacy = nullptr;
    QLabel *L_SNMP_Agent_PrivacyMode = nullptr;
    QComboBox *CB_SNMP_Agent_PrivacyMode = nullptr;

protected:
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
