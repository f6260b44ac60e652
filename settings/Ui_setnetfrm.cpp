/*
 * Implements the network page: an automatic or manual radio pair and a group of three automatic
 * choices. What the page shows comes from the settings (netSelectMode, autoNetType) and from
 * NetworkSelection. Engine reads and writes run through m_tasks, and their completions update the
 * page. The router's call, data and USSD messages, together with DeviceStateChanged, decide
 * whether the groups are enabled, and UpdateApplyButton combines NetworkSelection's verdict with
 * those same conditions. Choosing manual and pressing Apply opens the manual window, which reports
 * back through ManualRegistered and AutomaticRestored.
 */
#include "settings/Ui_setnetfrm.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/card/CardEngine.h"
#include "engine/settings/Settings.h"
#include "platform/MessageIds.h"
#include "settings/SettingsHost.h"
#include "settings/Ui_setnetselectfrm.h"
#include "settings/Ui_setsecurityfrm.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr DeviceState kReady = DeviceState::Ready;
constexpr BoxKind kKindInfo = BoxKind::Information;

// This is one value for the whole process, shared by every page instance and read by the settings
// menu through DataBusy(). It holds the state from the last data message any instance received.
bool g_dataBusy = false;

QRadioButton* AddRadio(QGroupBox* group, MsgId text, const char* name)
{
    auto* radio = new QRadioButton(GetString(text), group);
    radio->setObjectName(QString::fromLatin1(name));
    // The group must already have its layout, so AddRadio only works on a group made by MakeGroup.
    group->layout()->addWidget(radio);
    return radio;
}

QGroupBox* MakeGroup(QWidget* parent, MsgId caption, const char* name, const QRect& geometry)
{
    auto* group = new QGroupBox(GetString(caption), parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(geometry);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    return group;
}

} // namespace

TSet_netform::TSet_netform(QWidget* contentPanel, SettingsHost& host, CardEngine& engine)
    : TSettingsPage(contentPanel, "TSet_netform", 3020_msg, true)
    , m_host(host)
    , m_engine(engine)
    , m_selection(AllConfig())
{
    const QRect body = Body();
    auto* hint = new QLabel(GetString(3211_msg), this);
    hint->setObjectName(QStringLiteral("Label_Hint"));
    hint->setWordWrap(true);
    hint->setGeometry(body.left(), body.top(), body.width(), 36);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, controls::theme::textMuted);
    hint->setPalette(palette);

    // With the body top at 43 and the hint 36 pixels high, both groups start at y 87. The option
    // group is 150 wide, and the automatic group runs from left+164 to the body's right edge,
    // which is 233 wide.
    m_netOpt = MakeGroup(this, 3041_msg, "RadioGroup_NetOpt", QRect(body.left(), body.top() + 44, 150, 96));
    m_automatic = AddRadio(m_netOpt, 3042_msg, "Radio_Automatic");
    m_manualRadio = AddRadio(m_netOpt, 3043_msg, "Radio_Manual");
    m_auto = MakeGroup(this, 3044_msg, "RadioGroup_Auto",
                       QRect(body.left() + 164, body.top() + 44, body.width() - 164, 120));
    auto* choices = new QButtonGroup(this);
    const MsgId texts[] = {3154_msg, 3047_msg, 3048_msg};
    // Button id i, array index i and AutoChoice value i all match, which CurrentChoice and
    // AutoChoiceRadio rely on. All three radios share one object name.
    for (int i = 0; i < 3; ++i) {
        m_autoChoices[static_cast<std::size_t>(i)] = AddRadio(m_auto, texts[i], "Radio_AutoChoice");
        choices->addButton(m_autoChoices[static_cast<std::size_t>(i)], i);
    }
    // Only the automatic radio is connected; the two radios are exclusive, so its toggled signal
    // fires on either change.
    connect(m_automatic, &QRadioButton::toggled, this, &TSet_netform::NetOptChanged);
    connect(choices, &QButtonGroup::idClicked, this, [this] { UpdateApplyButton(); });
    connect(ApplyButton(), &QAbstractButton::clicked, this, &TSet_netform::ApplyButtonClick);
    ShowChoices(AllConfig().netSelectMode() == 1, m_selection.AppliedChoice());
    // With the default NoCard state, this disables both groups and Apply until a Ready state
    // arrives.
    DeviceStateChanged(m_deviceState);
}

QRadioButton* TSet_netform::AutoChoiceRadio(AutoChoice choice) const
{
    const auto index = static_cast<std::size_t>(choice);
    // A choice outside 0..2, such as AutoChoice::None if it lies there, gives nullptr.
    return index < m_autoChoices.size() ? m_autoChoices[index] : nullptr;
}

AutoChoice TSet_netform::CurrentChoice() const
{
    for (std::size_t i = 0; i < m_autoChoices.size(); ++i) {
        if (m_autoChoices[i]->isChecked())
            return static_cast<AutoChoice>(i);
    }
    // If no choice is checked, the result falls back to Automatic.
    return AutoChoice::Automatic;
}

void TSet_netform::ShowChoices(bool manual, AutoChoice choice)
{
    // The blocker keeps NetOptChanged from running while both radios change. For that reason
    // ShowChoices sets the automatic group's visibility itself, and callers run UpdateApplyButton
    // afterwards when it is needed.
    const QSignalBlocker blockAutomatic(m_automatic);
    m_automatic->setChecked(!manual);
    m_manualRadio->setChecked(manual);
    m_auto->setVisible(!manual);
    if (QRadioButton* radio = AutoChoiceRadio(choice))
        radio->setChecked(true);
    else
        m_autoChoices[0]->setChecked(true);
}

void TSet_netform::UpdateApplyButton()
{
    const bool manual = m_manualRadio->isChecked();
    const bool wanted = m_selection.ApplyEnabled(manual, CurrentChoice());
    // All four conditions must hold. Example: on a Ready device with an active data connection,
    // the groups are disabled, so Apply stays off even when the selection wants it.
    ApplyButton()->setEnabled(wanted && m_netOpt->isEnabled() && !m_applying && m_deviceState == kReady);
}

void TSet_netform::NetOptChanged()
{
    m_auto->setVisible(m_automatic->isChecked());
    UpdateApplyButton();
}

bool TSet_netform::Busy() const
{
    // Busy combines this page's call state with the process-wide data state.
    return m_callBusy || g_dataBusy;
}

bool TSet_netform::DataBusy()
{
    return g_dataBusy;
}

void TSet_netform::SetGroupsEnabled(bool enabled)
{
    m_netOpt->setEnabled(enabled);
    m_auto->setEnabled(enabled);
    UpdateApplyButton();
}

void TSet_netform::DeviceStateChanged(DeviceState state)
{
    m_deviceState = state;
    // When the device is not Ready, no engine read is made and everything stays disabled.
    if (state != kReady) {
        SetGroupsEnabled(false);
        ApplyButton()->setEnabled(false);
        return;
    }
    SetGroupsEnabled(!Busy());
    // The select mode is read off the UI thread; the completion runs with the status and the mode
    // byte.
    m_tasks.Run<std::pair<int, std::uint8_t>>(
        [engine = &m_engine] {
            std::uint8_t mode = 0;
            const int status = engine->GetNetworkSelectMode(mode);
            return std::pair(status, mode);
        },
        [this](std::pair<int, std::uint8_t> read) {
            // The result is dropped if the status's low 16 bits are not zero, or if the device
            // left Ready while the read ran.
            if ((read.first & 0xFFFF) != 0 || m_deviceState != kReady)
                return;
            m_selection.TakeEngineMode(static_cast<SelectMode>(read.second));
            ShowChoices(AllConfig().netSelectMode() == 1, m_selection.AppliedChoice());
            UpdateApplyButton();
        });
}

void TSet_netform::EnableIfIdle()
{
    // Both the network groups and the security page's PIN controls come back only when there is no
    // call, no data connection and the device is Ready.
    if (!Busy() && m_deviceState == kReady) {
        SetGroupsEnabled(true);
        if (m_security)
            m_security->SetPinControlsEnabled(true);
    }
}

void TSet_netform::OnCallState(CallState callState)
{
    // Any call state other than Idle counts as busy, and the controls are disabled at once,
    // whatever the device state.
    m_callBusy = callState != CallState::Idle;
    if (m_callBusy) {
        SetGroupsEnabled(false);
        if (m_security)
            m_security->SetPinControlsEnabled(false);
        return;
    }
    EnableIfIdle();
}

void TSet_netform::OnDataState(ConnectionState dataState)
{
    // Unlike EnableIfIdle, a data change leaves the security page's PIN controls untouched.
    g_dataBusy = dataState != ConnectionState::Idle;
    if (g_dataBusy)
        SetGroupsEnabled(false);
    else if (!m_callBusy && m_deviceState == kReady)
        SetGroupsEnabled(true);
}

void TSet_netform::RegisterHandlers(MessageRouter& router)
{
    // Each message's wParam is converted to its state enum before it is handled.
    router.OnWParam(WM_CALL_STATE, [this](WPARAM state) { OnCallState(StateOfMessage<CallState>(state)); });
    router.OnWParam(WM_DATA_STATE, [this](WPARAM state) { OnDataState(StateOfMessage<ConnectionState>(state)); });
    router.OnWParam(WM_USSD_FINISHED, [this](WPARAM) { OnUssdFinished(); });
}

void TSet_netform::OnUssdFinished()
{
    EnableIfIdle();
}

void TSet_netform::showEvent(QShowEvent* event)
{
    TSettingsPage::showEvent(event);
    // Each showing reads the choices again, taking the automatic choice from autoNetType in the
    // settings rather than from the selection's applied choice.
    m_host.RefreshTitle();
    ShowChoices(AllConfig().netSelectMode() == 1, static_cast<AutoChoice>(AllConfig().autoNetType()));
    UpdateApplyButton();
    if (m_deviceState == DeviceState::Offline)
        ApplyButton()->setEnabled(false);
}

void TSet_netform::ApplyButtonClick()
{
    // Manual makes no engine call here; the manual window does the searching and the registering.
    if (m_manualRadio->isChecked()) {
        m_selection.ManualChosen();
        if (m_manual)
            m_manual->Open();
        return;
    }
    const AutoChoice choice = CurrentChoice();
    const std::optional<SelectMode> mode = m_selection.ModeToApply(choice);
    // When the selection yields no mode to apply, its message for that case is shown and Apply is
    // switched off.
    if (!mode) {
        ShowMessageBox(m_host.MainWindow(), GetString(m_selection.AutoApplied(choice, std::nullopt, true)), kKindInfo);
        ApplyButton()->setEnabled(false);
        return;
    }
    // m_applying keeps UpdateApplyButton from enabling Apply again while the write runs.
    m_applying = true;
    ApplyButton()->setEnabled(false);
    m_tasks.Run<int>([engine = &m_engine, mode] { return engine->SetNetworkSelectMode(static_cast<std::uint8_t>(*mode)); },
                     [this, choice, mode](int status) {
                         m_applying = false;
                         const bool ok = (status & 0xFFFF) == 0;
                         const MsgId message = m_selection.AutoApplied(choice, mode, ok);
                         // On failure, the radios go back to what the selection records as
                         // applied. A message is shown either way, and Apply stays off until the
                         // next change.
                         if (!ok)
                             ShowChoices(m_selection.AppliedManual(), m_selection.AppliedChoice());
                         ShowMessageBox(m_host.MainWindow(), GetString(message), kKindInfo);
                         ApplyButton()->setEnabled(false);
                     });
}

void TSet_netform::ManualRegistered()
{
    m_selection.OperatorRegistered();
    // After a registration the page shows manual with no automatic choice checked.
    ShowChoices(true, AutoChoice::None);
    UpdateApplyButton();
}

void TSet_netform::AutomaticRestored(SelectMode mode, bool ok)
{
    // A failure message from the selection leaves the radios as they are; on success the page
    // shows automatic with the choice that matches the restored mode.
    if (const std::optional<MsgId> failure = m_selection.Restored(mode, ok)) {
        ShowMessageBox(m_host.MainWindow(), GetString(*failure), kKindInfo);
        return;
    }
    ShowChoices(false, ChoiceOfMode(mode));
    ApplyButton()->setEnabled(false);
}
