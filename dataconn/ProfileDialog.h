#pragma once

#include "dataconn/ProfileForm.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
namespace controls {
class TImButton;
}

// The controls the add and edit windows share and how they behave: the radio pairs that
// enable, grey and clear their inputs, the credential boxes, the advanced panels, and OK
// running the checks before the window's own commit.
class TProfileDialog : public QDialog {
    Q_OBJECT

public:
    TProfileDialog(QWidget* owner, ProfileWindow window);

    // The profile list's names, for the duplicate check.
    void SetListLines(const QStringList& lines) { m_listLines = lines; }
    ProfileFormInput Input() const;

    // OK: the checks in order; a failure shows its message and keeps the window open.
    void OkButtonClick();

    QLineEdit* Edit_filename() const { return m_name; }
    QLineEdit* Edit_login_no() const { return m_number; }
    QLineEdit* Edit_user_name() const { return m_user; }
    QLineEdit* Edit_password() const { return m_password; }
    QRadioButton* Radio_auto_APN() const { return m_autoApn; }
    QRadioButton* Radio_manul_APN() const { return m_manualApn; }
    QLineEdit* Edit_manual_APN() const { return m_apn; }
    QRadioButton* Radio_auto_DNS() const { return m_autoDns; }
    QRadioButton* Radio_manual_DNS() const { return m_manualDns; }
    QLineEdit* PrimaryDns() const { return m_primaryDns; }
    QLineEdit* StandbyDns() const { return m_standbyDns; }
    QRadioButton* Radio_auto_PDP() const { return m_autoPdp; }
    QRadioButton* Radio_manual_PDP() const { return m_manualPdp; }
    QLineEdit* PdpAddress() const { return m_pdpAddress; }
    QCheckBox* Check_Save() const { return m_save; }
    QCheckBox* Check_Ask() const { return m_ask; }
    controls::TImButton* OkButton() const { return m_ok; }
    controls::TImButton* CancelButton() const { return m_cancel; }
    controls::TImButton* ImButton_Advanced() const { return m_advanced; }
    QWidget* DnsPanel() const { return m_dnsPanel; }
    QWidget* PdpPanel() const { return m_pdpPanel; }

protected:
    // Stores the checked record; false keeps the window open.
    virtual bool Commit(const NetConfigRecord& record) = 0;
    void showEvent(QShowEvent* event) override;

    void SetAllInputsEnabled(bool enabled);
    void ApplyApnChoice(bool manual);
    void ApplyDnsChoice(bool manual);
    void ApplyPdpChoice(bool manual);
    void ApplySaveChoice(bool save);
    void LoadRecord(const NetConfigRecord& record);
    void ClearAll();

    ProfileWindow m_window;
    QStringList m_listLines;
    QString m_openingName;

private:
    QLineEdit* m_name;
    QLineEdit* m_number;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLabel* m_userLabel;
    QLabel* m_passwordLabel;
    QRadioButton* m_autoApn;
    QRadioButton* m_manualApn;
    QLineEdit* m_apn;
    QRadioButton* m_autoDns;
    QRadioButton* m_manualDns;
    QLineEdit* m_primaryDns;
    QLineEdit* m_standbyDns;
    QLabel* m_primaryLabel;
    QLabel* m_standbyLabel;
    QRadioButton* m_autoPdp;
    QRadioButton* m_manualPdp;
    QLineEdit* m_pdpAddress;
    QLabel* m_pdpLabel;
    QRadioButton* m_ip;
    QRadioButton* m_pppType;
    QRadioButton* m_pap;
    QRadioButton* m_chap;
    QCheckBox* m_save;
    QCheckBox* m_ask;
    QWidget* m_dnsPanel;
    QWidget* m_pdpPanel;
    controls::TImButton* m_ok;
    controls::TImButton* m_cancel;
    controls::TImButton* m_advanced;
};

// The add window: a new profile appended to the list.
class TSet_netpopform : public TProfileDialog {
    Q_OBJECT

public:
    explicit TSet_netpopform(QWidget* owner);
    // Set after a successful OK: the name to append to the list.
    QString AddedName() const { return m_added; }

protected:
    bool Commit(const NetConfigRecord& record) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_added;
};

// The edit window: one profile replaced; presets are shown read-only.
class TSet_netpopeditform : public TProfileDialog {
    Q_OBJECT

public:
    explicit TSet_netpopeditform(QWidget* owner);
    // Loads the opening record; readOnly for the presets.
    void Load(const NetConfigRecord& record, bool readOnly);
    const NetConfigRecord& OpeningRecord() const { return m_opening; }
    const NetConfigRecord& SavedRecord() const { return m_saved; }

protected:
    bool Commit(const NetConfigRecord& record) override;

private:
    NetConfigRecord m_opening;
    NetConfigRecord m_saved;
};
