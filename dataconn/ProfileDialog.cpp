/*
 * Builds the profile window shared by adding and editing, and its two variants. The constructor
 * creates every control and puts each auto/manual pair in its own button group. Choosing manual
 * enables the pair's input; choosing auto greys and clears it. The advanced button reveals the DNS
 * and PDP panels, and every show hides them again. OK gathers the controls into a ProfileFormInput
 * and runs ValidateProfileForm; only when that passes does it call the variant's Commit, which
 * appends or replaces the stored profile, and the dialog closes only when Commit returns true.
 */
#include "dataconn/ProfileDialog.h"

#include "controls/TImButton.h"
#include "engine/settings/Settings.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr int kMaxShortField = 18;
constexpr int kMaxApn = 100;
// This is the placeholder for address edits and the value an empty one reads as; the form checks
// treat it as no address.
const QString kBlankAddress = QStringLiteral("0.0.0.0");

QLineEdit* edit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

QLineEdit* addressEdit(QWidget* parent, const char* name)
{
    auto* e = edit(parent, name, 15);
    // Built once and shared by all address edits, the validator lets only digits and dots be
    // typed, up to 15 characters, which fits 255.255.255.255.
    static const QRegularExpression dotted(QStringLiteral("^[0-9.]{0,15}$"));
    e->setValidator(new QRegularExpressionValidator(dotted, e));
    e->setPlaceholderText(kBlankAddress);
    return e;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& text)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

QString addressOf(const QLineEdit* e)
{
    return e->text().isEmpty() ? kBlankAddress : e->text();
}

void enable(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* w : widgets)
        w->setEnabled(enabled);
}

} // namespace

TProfileDialog::TProfileDialog(QWidget* owner, ProfileWindow window) : QDialog(owner), m_window(window)
{
    // With the frame hidden, the caption label added below repeats the title, and the stylesheet
    // at the end draws the border.
    setWindowFlag(Qt::FramelessWindowHint);
    setModal(true);
    setWindowTitle(GetString(3155_msg));
    m_name = edit(this, "Edit_filename", kMaxShortField);
    m_number = edit(this, "Edit_login_no", kMaxShortField);
    m_user = edit(this, "Edit_user_name", kMaxShortField);
    m_password = edit(this, "Edit_password", kMaxShortField);
    m_password->setEchoMode(QLineEdit::Password);
    m_userLabel = new QLabel(GetString(3057_msg), this);
    m_passwordLabel = new QLabel(GetString(3058_msg), this);
    m_autoApn = radio(this, "Radio_auto_APN", GetString(3042_msg));
    m_manualApn = radio(this, "Radio_manul_APN", GetString(3043_msg));
    m_apn = edit(this, "Edit_manual_APN", kMaxApn);
    // The DNS and PDP controls sit in their own panels, so the advanced button and showEvent can
    // show or hide each set as a whole.
    m_dnsPanel = new QWidget(this);
    m_autoDns = radio(m_dnsPanel, "Radio_auto_DNS", GetString(3042_msg));
    m_manualDns = radio(m_dnsPanel, "Radio_manual_DNS", GetString(3043_msg));
    m_primaryDns = addressEdit(m_dnsPanel, "IPAddress_PrimaryDns");
    m_standbyDns = addressEdit(m_dnsPanel, "IPAddress_StandbyDns");
    m_primaryLabel = new QLabel(GetString(6112_msg), m_dnsPanel);
    m_standbyLabel = new QLabel(GetString(6113_msg), m_dnsPanel);
    m_pdpPanel = new QWidget(this);
    m_autoPdp = radio(m_pdpPanel, "Radio_auto_PDP", GetString(3042_msg));
    m_manualPdp = radio(m_pdpPanel, "Radio_manual_PDP", GetString(3043_msg));
    m_pdpAddress = addressEdit(m_pdpPanel, "IPAddress_Pdp");
    m_pdpLabel = new QLabel(GetString(3072_msg), m_pdpPanel);
    // The PDP type and authentication pairs keep their values but are never shown.
    m_ip = radio(this, "Radio_IP_PDP", QStringLiteral("IP"));
    m_pppType = radio(this, "Radio_PPP_PDP", QStringLiteral("PPP"));
    m_pap = radio(this, "Radio_PAP", QStringLiteral("PAP"));
    m_chap = radio(this, "Radio_CHAP", QStringLiteral("CHAP"));
    for (QRadioButton* r : {m_ip, m_pppType, m_pap, m_chap})
        r->hide();
    // Every radio here shares a parent with others, and Qt makes ungrouped siblings mutually
    // exclusive. Without a group per pair, only one of the APN, PDP type and authentication radios
    // could be checked at a time.
    for (auto pair : {std::pair{m_autoApn, m_manualApn}, std::pair{m_autoDns, m_manualDns},
                      std::pair{m_autoPdp, m_manualPdp}, std::pair{m_ip, m_pppType}, std::pair{m_pap, m_chap}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(pair.first);
        group->addButton(pair.second);
    }
    m_save = new QCheckBox(GetString(6034_msg), this);
    m_save->setObjectName(QStringLiteral("Check_Save"));
    m_ask = new QCheckBox(GetString(6114_msg), this);
    m_ask->setObjectName(QStringLiteral("Check_Ask"));
    m_ok = new controls::TImButton(this, controls::TImButton::Look::Primary);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_ok->setText(GetString(6_msg));
    m_cancel = new controls::TImButton(this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setText(GetString(7_msg));
    m_advanced = new controls::TImButton(this);
    m_advanced->setObjectName(QStringLiteral("ImButton_Advanced"));
    m_advanced->setText(GetString(6115_msg));

    // These are connected to clicked rather than toggled, so they react only to the user. ClearAll
    // and LoadRecord set the checks in code and call the Apply methods themselves.
    connect(m_autoApn, &QRadioButton::clicked, this, [this] { ApplyApnChoice(false); });
    connect(m_manualApn, &QRadioButton::clicked, this, [this] { ApplyApnChoice(true); });
    connect(m_autoDns, &QRadioButton::clicked, this, [this] { ApplyDnsChoice(false); });
    connect(m_manualDns, &QRadioButton::clicked, this, [this] { ApplyDnsChoice(true); });
    connect(m_autoPdp, &QRadioButton::clicked, this, [this] { ApplyPdpChoice(false); });
    connect(m_manualPdp, &QRadioButton::clicked, this, [this] { ApplyPdpChoice(true); });
    connect(m_save, &QCheckBox::clicked, this, [this](bool on) { ApplySaveChoice(on); });
    // The panels stay visible until the next show, and the dialog resizes to fit them.
    connect(m_advanced, &QAbstractButton::clicked, this, [this] {
        m_dnsPanel->show();
        m_pdpPanel->show();
        adjustSize();
    });
    connect(m_ok, &QAbstractButton::clicked, this, [this] { OkButtonClick(); });
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(GetString(6116_msg), m_name);
    form->addRow(GetString(6117_msg), m_number);
    form->addRow(m_userLabel, m_user);
    form->addRow(m_passwordLabel, m_password);
    auto* apnRow = new QHBoxLayout;
    apnRow->addWidget(m_autoApn);
    apnRow->addWidget(m_manualApn);
    apnRow->addWidget(m_apn, 1);
    form->addRow(QStringLiteral("APN"), apnRow);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_save);
    checks->addWidget(m_ask);
    form->addRow(QString(), checks);
    // A layout given the panel as parent installs itself on it, so these rows appear and vanish
    // with the panel.
    auto* dns = new QFormLayout(m_dnsPanel);
    dns->setContentsMargins(0, 0, 0, 0);
    auto* dnsChoice = new QHBoxLayout;
    dnsChoice->addWidget(m_autoDns);
    dnsChoice->addWidget(m_manualDns);
    dns->addRow(QStringLiteral("DNS"), dnsChoice);
    dns->addRow(m_primaryLabel, m_primaryDns);
    dns->addRow(m_standbyLabel, m_standbyDns);
    auto* pdp = new QFormLayout(m_pdpPanel);
    pdp->setContentsMargins(0, 0, 0, 0);
    auto* pdpChoice = new QHBoxLayout;
    pdpChoice->addWidget(m_autoPdp);
    pdpChoice->addWidget(m_manualPdp);
    pdp->addRow(m_pdpLabel, pdpChoice);
    pdp->addRow(QString(), m_pdpAddress);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_advanced);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    auto* caption = new QLabel(GetString(3155_msg), this);
    caption->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: 600;"));
    layout->addWidget(caption);
    layout->addLayout(form);
    layout->addWidget(m_dnsPanel);
    layout->addWidget(m_pdpPanel);
    layout->addLayout(buttons);
    setStyleSheet(QStringLiteral("TProfileDialog { background: #ffffff; border: 1px solid #c9d1da; }"));
}

void TProfileDialog::showEvent(QShowEvent* event)
{
    // Hiding the panels here, before the base handler, means each opening starts collapsed
    // whatever the last one left.
    m_dnsPanel->hide();
    m_pdpPanel->hide();
    QDialog::showEvent(event);
}

ProfileFormInput TProfileDialog::Input() const
{
    ProfileFormInput in;
    in.name = m_name->text();
    in.dialNumber = m_number->text();
    in.userName = m_user->text();
    in.password = m_password->text();
    in.manualApn = m_manualApn->isChecked();
    in.apn = m_apn->text();
    // The enabled state is passed on because an APN of only blanks fails the character check only
    // while its edit is enabled.
    in.apnEditEnabled = m_apn->isEnabled();
    in.manualDns = m_manualDns->isChecked();
    in.primaryDns = addressOf(m_primaryDns);
    in.standbyDns = addressOf(m_standbyDns);
    in.manualPdpAddress = m_manualPdp->isChecked();
    in.pdpAddress = addressOf(m_pdpAddress);
    // The hidden PDP type and authentication radios still feed the record with whatever LoadRecord
    // or ClearAll set.
    in.ppp = m_pppType->isChecked();
    in.chap = m_chap->isChecked();
    in.askCredentials = m_ask->isChecked();
    in.saveCredentials = m_save->isChecked();
    return in;
}

void TProfileDialog::OkButtonClick()
{
    NetConfigRecord record;
    // All checks come before Commit. The first failure shows as an information box, and the window
    // stays open with the input as typed.
    if (const auto failed = ValidateProfileForm(Input(), m_listLines, m_window, m_openingName, &record)) {
        ShowMessageBox(this, GetString(*failed), BoxKind::Information);
        return;
    }
    // Commit shows its own error, so a false result just leaves the dialog open.
    if (Commit(record))
        accept();
}

void TProfileDialog::SetAllInputsEnabled(bool enabled)
{
    // This covers the visible inputs and labels only; the buttons and the hidden radio pairs keep
    // their state.
    enable({m_name, m_number, m_user, m_password, m_userLabel, m_passwordLabel, m_autoApn, m_manualApn, m_apn,
                m_autoDns, m_manualDns, m_primaryDns, m_standbyDns, m_primaryLabel, m_standbyLabel, m_autoPdp,
                m_manualPdp, m_pdpAddress, m_pdpLabel, m_save, m_ask},
               enabled);
}

void TProfileDialog::ApplyApnChoice(bool manual)
{
    m_apn->setEnabled(manual);
    // Switching to automatic empties the APN, so a later switch back to manual starts blank.
    if (!manual)
        m_apn->clear();
}

void TProfileDialog::ApplyDnsChoice(bool manual)
{
    enable({m_primaryDns, m_standbyDns, m_primaryLabel, m_standbyLabel}, manual);
    if (!manual) {
        m_primaryDns->clear();
        m_standbyDns->clear();
    }
}

void TProfileDialog::ApplyPdpChoice(bool manual)
{
    enable({m_pdpAddress, m_pdpLabel}, manual);
    if (!manual)
        m_pdpAddress->clear();
}

void TProfileDialog::ApplySaveChoice(bool save)
{
    // Credentials can be edited only while saving is ticked. Unticking wipes both fields, so the
    // record then stores an empty user and password.
    enable({m_user, m_password, m_userLabel, m_passwordLabel}, save);
    if (!save) {
        m_user->clear();
        m_password->clear();
    }
}

void TProfileDialog::ClearAll()
{
    // Resets the window to the starting state for adding: fields empty, choices automatic, hidden
    // pairs on IP and PAP, both boxes unticked.
    for (QLineEdit* e : {m_name, m_number, m_user, m_password, m_apn, m_primaryDns, m_standbyDns, m_pdpAddress})
        e->clear();
    m_save->setChecked(false);
    m_ask->setChecked(false);
    m_autoApn->setChecked(true);
    m_autoDns->setChecked(true);
    m_autoPdp->setChecked(true);
    m_ip->setChecked(true);
    m_pap->setChecked(true);
    // Everything is enabled first and each Apply call then greys what its choice disables.
    // Otherwise greying left by an earlier read-only load would stay.
    SetAllInputsEnabled(true);
    ApplyApnChoice(false);
    ApplyDnsChoice(false);
    ApplyPdpChoice(false);
    ApplySaveChoice(false);
}

void TProfileDialog::LoadRecord(const NetConfigRecord& r)
{
    // Stored values are compared as strings. "1" means automatic for the APN, DNS and PDP address
    // modes and ticked for the two boxes; anything else, empty included, reads as manual or
    // unticked. Likewise only exactly "IP" and "PAP" select those radios; any other value selects
    // PPP and CHAP.
    const auto text = [&r](NetConfigRecord::Field f) { return QString::fromStdString(r.text(f)); };
    ClearAll();
    // The opening name lets the duplicate check skip this profile's own line in the list.
    m_openingName = text(NetConfigRecord::Name);
    m_name->setText(text(NetConfigRecord::Name));
    m_user->setText(text(NetConfigRecord::UserName));
    m_password->setText(text(NetConfigRecord::Password));
    m_number->setText(text(NetConfigRecord::DialNumber));
    m_ask->setChecked(r.text(NetConfigRecord::AskCredentials) == "1");
    const bool save = r.text(NetConfigRecord::SaveCredentials) == "1";
    m_save->setChecked(save);
    // When ticked, the credential fields are enabled and keep the loaded values; when unticked,
    // ApplySaveChoice greys and clears them even if the record held some.
    if (save)
        enable({m_user, m_password, m_userLabel, m_passwordLabel}, true);
    else
        ApplySaveChoice(false);
    const bool manualApn = r.text(NetConfigRecord::ApnMode) != "1";
    (manualApn ? m_manualApn : m_autoApn)->setChecked(true);
    m_apn->setEnabled(manualApn);
    // In automatic mode the stored APN is not shown, because ClearAll has already emptied the
    // edit.
    if (manualApn)
        m_apn->setText(text(NetConfigRecord::Apn));
    const bool manualDns = r.text(NetConfigRecord::DnsMode) != "1";
    (manualDns ? m_manualDns : m_autoDns)->setChecked(true);
    if (manualDns) {
        m_primaryDns->setText(text(NetConfigRecord::PrimaryDns));
        m_standbyDns->setText(text(NetConfigRecord::StandbyDns));
    }
    const bool manualPdp = r.text(NetConfigRecord::PdpAddrMode) != "1";
    (manualPdp ? m_manualPdp : m_autoPdp)->setChecked(true);
    if (manualPdp) {
        m_pdpAddress->setText(text(NetConfigRecord::PdpAddress));
        enable({m_pdpAddress, m_pdpLabel}, true);
    }
    (r.text(NetConfigRecord::PdpType) == "IP" ? m_ip : m_pppType)->setChecked(true);
    (r.text(NetConfigRecord::AuthType) == "PAP" ? m_pap : m_chap)->setChecked(true);
}

TSet_netpopform::TSet_netpopform(QWidget* owner) : TProfileDialog(owner, ProfileWindow::Add)
{
    setObjectName(QStringLiteral("TSet_netpopform"));
}

void TSet_netpopform::showEvent(QShowEvent* event)
{
    // The add window is reused, so every show clears the fields and the last added name before the
    // base handler hides the panels.
    ClearAll();
    m_added.clear();
    TProfileDialog::showEvent(event);
}

bool TSet_netpopform::Commit(const NetConfigRecord& record)
{
    // A non-zero result from AppendProfile shows an error and keeps the window open; AddedName
    // stays empty, since showEvent cleared it.
    if (AppendProfile(record) != 0) {
        ShowMessageBox(this, GetString(3050_msg), BoxKind::Error);
        return false;
    }
    // The name is set only once the profile is stored, so after accept the caller can read it
    // through AddedName.
    m_added = QString::fromStdString(record.name());
    return true;
}

TSet_netpopeditform::TSet_netpopeditform(QWidget* owner) : TProfileDialog(owner, ProfileWindow::Edit)
{
    setObjectName(QStringLiteral("TSet_netpopeditform"));
}

void TSet_netpopeditform::Load(const NetConfigRecord& record, bool readOnly)
{
    // The opening record is kept so that Commit can name the profile it replaces.
    m_opening = record;
    LoadRecord(record);
    // A read-only load greys every input. An editable one re-enables them all, then greys the APN
    // edit and the credentials again to match their current choices.
    SetAllInputsEnabled(!readOnly);
    if (!readOnly) {
        Edit_manual_APN()->setEnabled(Radio_manul_APN()->isChecked());
        ApplySaveChoice(Check_Save()->isChecked());
    }
}

bool TSet_netpopeditform::Commit(const NetConfigRecord& record)
{
    // A replacement that did not reach the file is said, not shown as done.
    if (ReplaceProfile(m_opening, record) != 0) {
        ShowMessageBox(this, GetString(3050_msg), BoxKind::Error);
        return false;
    }
    m_saved = record;
    return true;
}
