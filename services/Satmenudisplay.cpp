/*
 * Shows the SIM toolkit menu: a left panel holds buttons for the toolkit and the account page, and
 * a stacked area switches between a waiting page, the menu list and a no-menu page. Engine
 * messages wired up in RegisterHandlers arrive as copied StkRecords and bring menus, texts to show
 * or confirm, SMS progress and input prompts. Each user choice goes to the engine through
 * CallEngine. After that the controls stay disabled until the SIM's next request or the list timer
 * re-enables them. DeviceStateChanged turns the buttons on and off according to the card's state.
 */
#include "services/Satmenudisplay.h"

#include "controls/Glyph.h"
#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "engine/EngineResult.h"
#include "engine/FieldText.h"
#include "engine/TBL_base.h"
#include "engine/bridge/Bl_facade.h"
#include "engine/stk/StkMenu.h"
#include "engine/stk/StkRecord.h"
#include "engine/stk/TBL_Stk.h"
#include "platform/MessageIds.h"
#include "services/ServicePage.h"
#include "services/Ui_getinput.h"
#include "ui_common/BoxKind.h"
#include "ui_common/DialogService.h"
#include "ui_common/FormSkin.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {

using controls::TImButton;

// What a toolkit call answers when the engine is not running.
constexpr int kNoEngine = 4001;

// Numbered the way the record's displayMode field carries them.
enum class DisplayMode { Notice = 1, Confirmation = 2 };

// The display mode of a record; a mode the program does not know is shown as a notice.
DisplayMode DisplayModeOf(std::int32_t number)
{
    // Only 2 asks for confirmation; 1, 0 or 5 all give Notice.
    return number == 2 ? DisplayMode::Confirmation : DisplayMode::Notice;
}

// The SIM card drawn large, above the page's message when the SIM has no menu.
QPixmap SimPicture(QWidget* page)
{
    constexpr int kSide = 64;
    const qreal ratio = page->devicePixelRatioF();
    // The pixmap holds kSide times the screen's pixel ratio in device pixels but paints at 64
    // logical pixels: at ratio 2 it is 128 by 128.
    QPixmap picture(QSize(kSide, kSide) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    controls::DrawGlyph(painter, controls::Glyph::Sim, QRectF(0, 0, kSide, kSide), controls::theme::disabled);
    return picture;
}

// Gives a word-wrapping label that uses the theme font at the given size and weight, with its
// colour set through a style sheet.
QLabel* WrappedLabel(QWidget* parent, qreal pointSize, bool bold, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setFont(controls::theme::font(pointSize, bold));
    label->setStyleSheet(QStringLiteral("color:%1").arg(colour.name()));
    return label;
}

} // namespace

TSatMenuDisplayForm::TSatMenuDisplayForm(QWidget* contentPanel)
    : QWidget(contentPanel)
{
    setObjectName(QStringLiteral("TSatMenuDisplayForm"));
    // Fills the content panel when there is one; without a parent the geometry is left as it is.
    if (contentPanel)
        setGeometry(contentPanel->rect());
    CreateControls();
    // Single-shot: DisableActions starts it, and if no SIM request re-enables the controls first,
    // its timeout does.
    SatMenuDisplayListBoxTimer.setSingleShot(true);
    SatMenuDisplayListBoxTimer.setInterval(kListTimerInterval);
    connect(&SatMenuDisplayListBoxTimer, &QTimer::timeout, this, &TSatMenuDisplayForm::SatMenuDisplayListBoxTimerTimer);
    // Repeating, but its slot calls CloseSmsBox, which stops it, so it fires at most once for each
    // SMS box.
    SMSSending.setInterval(kSmsSendingInterval);
    connect(&SMSSending, &QTimer::timeout, this, &TSatMenuDisplayForm::SMSSendingTimer);
    // A single-shot guard for a main-menu request that the SIM never answers.
    MenuWait.setSingleShot(true);
    MenuWait.setInterval(kMenuWaitInterval);
    connect(&MenuWait, &QTimer::timeout, this, &TSatMenuDisplayForm::MenuWaitTimer);
    // Nothing works before the card is ready.
    buttonStkBTN->setEnabled(false);
    buttonUssdBTN->setEnabled(false);
    SetActionsEnabled(false);
    hide();
}

TSatMenuDisplayForm::~TSatMenuDisplayForm()
{
    // Hides and deletes an SMS box that is still open, and gives the shell back its content, which
    // the box may have disabled.
    CloseSmsBox();
}

void TSatMenuDisplayForm::CreateControls()
{
    using namespace controls;
    // SetUpServicePage supplies the left panel; the headings and both buttons are laid out inside
    // it.
    LeftImage = SetUpServicePage(this);
    LabelHeading = WrappedLabel(LeftImage, 11, true, theme::text);
    LabelHeading->setText(GetString(8024_msg));
    LabelHint = WrappedLabel(LeftImage, 9, false, theme::textMuted);
    LabelHint->setText(GetString(8030_msg));
    buttonStkBTN = new TImButton(LeftImage);
    buttonStkBTN->setObjectName(QStringLiteral("buttonStkBTN"));
    buttonStkBTN->setText(GetString(8029_msg));
    buttonUssdBTN = new TImButton(LeftImage);
    buttonUssdBTN->setObjectName(QStringLiteral("buttonUssdBTN"));
    buttonUssdBTN->setText(GetString(8028_msg));
    connect(buttonStkBTN, &QAbstractButton::clicked, this, &TSatMenuDisplayForm::OpenToolkit);
    connect(buttonUssdBTN, &QAbstractButton::clicked, this, &TSatMenuDisplayForm::buttonUssdBTNClick);
    auto* left = new QVBoxLayout(LeftImage);
    left->setContentsMargins(12, 12, 12, 12);
    left->setSpacing(8);
    left->addWidget(LabelHeading);
    left->addWidget(LabelHint);
    left->addStretch(1);
    left->addWidget(buttonStkBTN);
    left->addWidget(buttonUssdBTN);

    SatMenuLabel = WrappedLabel(this, 12, true, theme::text);
    SatMenuLabel->setObjectName(QStringLiteral("SatMenuLabel"));

    SatMenuDisplayListBox = new QListWidget(this);
    SatMenuDisplayListBox->setObjectName(QStringLiteral("SatMenuDisplayListBox"));
    SatMenuDisplayListBox->setFrameShape(QFrame::NoFrame);
    SatMenuDisplayListBox->setFont(theme::font(10));
    SatMenuDisplayListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SatMenuDisplayListBox->setTextElideMode(Qt::ElideRight);
    SatMenuDisplayListBox->setStyleSheet(
        QStringLiteral("QListWidget { background:%1; border:1px solid %2; border-radius:%3px; padding:4px; }"
                       "QListWidget::item { padding:7px 8px; border-bottom:1px solid %4; }"
                       "QListWidget::item:selected { background:%5; color:white; border-radius:%3px; }")
            .arg(theme::surface.name(), theme::border.name())
            .arg(theme::cornerRadius)
            .arg(theme::divider.name(), theme::accent.name()));
    // A double-click acts as OK, and that handler also checks that OK is enabled.
    connect(SatMenuDisplayListBox, &QListWidget::itemDoubleClicked, this,
            &TSatMenuDisplayForm::SatMenuDisplay_OkButtonClick);

    auto* waiting = new QWidget(this);
    LabelWaiting = WrappedLabel(waiting, 10, false, theme::textMuted);
    LabelWaiting->setText(GetString(8027_msg));
    LabelWaiting->setAlignment(Qt::AlignCenter);
    auto* waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->addWidget(LabelWaiting);

    auto* noMenu = new QWidget(this);
    LabelNoMenu = WrappedLabel(noMenu, 12, true, theme::text);
    LabelNoMenu->setText(GetString(8025_msg));
    LabelNoMenu->setAlignment(Qt::AlignCenter);
    LabelNoMenuDetail = WrappedLabel(noMenu, 9, false, theme::textMuted);
    LabelNoMenuDetail->setText(GetString(8026_msg));
    LabelNoMenuDetail->setAlignment(Qt::AlignCenter);
    auto* simPicture = new QLabel(noMenu);
    simPicture->setPixmap(SimPicture(this));
    simPicture->setAlignment(Qt::AlignCenter);
    auto* noMenuColumn = new QVBoxLayout(noMenu);
    noMenuColumn->setContentsMargins(24, 0, 24, 0);
    noMenuColumn->setSpacing(8);
    noMenuColumn->addStretch(1);
    noMenuColumn->addWidget(simPicture);
    noMenuColumn->addWidget(LabelNoMenu);
    noMenuColumn->addWidget(LabelNoMenuDetail);
    noMenuColumn->addStretch(2);

    // The waiting, list and no-menu pages go in at indexes 0, 1 and 2. ShowView uses View's
    // numeric value as the page index, so View must number the pages the same way.
    m_views = new QStackedWidget(this);
    m_views->addWidget(waiting);
    m_views->addWidget(SatMenuDisplayListBox);
    m_views->addWidget(noMenu);

    SatMenuDisplay_BackEndButton = new TImButton(this);
    SatMenuDisplay_BackEndButton->setObjectName(QStringLiteral("SatMenuDisplay_BackEndButton"));
    SatMenuDisplay_BackEndButton->setText(GetString(8023_msg));
    SatMenuDisplay_BackButton = new TImButton(this);
    SatMenuDisplay_BackButton->setObjectName(QStringLiteral("SatMenuDisplay_BackButton"));
    SatMenuDisplay_BackButton->setText(GetString(16_msg));
    SatMenuDisplay_OkButton = new TImButton(this, TImButton::Look::Primary);
    SatMenuDisplay_OkButton->setObjectName(QStringLiteral("SatMenuDisplay_OkButton"));
    SatMenuDisplay_OkButton->setText(GetString(3002_msg));
    connect(SatMenuDisplay_OkButton, &QAbstractButton::clicked, this, &TSatMenuDisplayForm::SatMenuDisplay_OkButtonClick);
    connect(SatMenuDisplay_BackButton, &QAbstractButton::clicked, this,
            &TSatMenuDisplayForm::SatMenuDisplay_BackButtonClick);
    connect(SatMenuDisplay_BackEndButton, &QAbstractButton::clicked, this,
            &TSatMenuDisplayForm::SatMenuDisplay_BackEndButtonClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SatMenuDisplay_BackEndButton);
    buttons->addStretch(1);
    buttons->addWidget(SatMenuDisplay_BackButton);
    buttons->addWidget(SatMenuDisplay_OkButton);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(16, 12, 16, 12);
    right->setSpacing(10);
    right->addWidget(SatMenuLabel);
    right->addWidget(m_views, 1);
    right->addLayout(buttons);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(LeftImage);
    row->addLayout(right, 1);

    ApplyStartupSkin({{SkinKey("SETMENUDISPLAY", LeftImage), LeftImage},
                      {QStringLiteral("SETMENUDISPLAY.BTOK"), SatMenuDisplay_OkButton},
                      {SkinKey("SETMENUDISPLAY", SatMenuDisplay_BackButton), SatMenuDisplay_BackButton},
                      {SkinKey("SETMENUDISPLAY", SatMenuDisplay_BackEndButton), SatMenuDisplay_BackEndButton}});
    ShowView(View::Waiting);
}

void TSatMenuDisplayForm::ShowView(View view)
{
    // The MenuWait timer and the main-menu request's callback both check m_view before they
    // replace the waiting page.
    m_view = view;
    m_views->setCurrentIndex(static_cast<int>(view));
    const bool menu = view == View::Menu;
    SatMenuLabel->setVisible(menu);
    SatMenuDisplay_OkButton->setVisible(menu);
    SatMenuDisplay_BackButton->setVisible(menu);
    SatMenuDisplay_BackEndButton->setVisible(menu);
    // Leaving the waiting page stops MenuWait; its timeout would do nothing now anyway, because
    // MenuWaitTimer acts only while waiting.
    if (view != View::Waiting)
        MenuWait.stop();
}

void TSatMenuDisplayForm::ShowMenu(const StkMenu& menu)
{
    SatMenuLabel->setText(menu.title);
    SatMenuDisplayListBox->clear();
    // Rows follow the order of the items, so the list's current row is the index handed to
    // StkItemId.
    for (const StkMenu::Item& item : menu.items)
        SatMenuDisplayListBox->addItem(item.text);
    ShowView(View::Menu);
}

void TSatMenuDisplayForm::CallEngine(std::function<int(TBL_base*)> call, std::function<void(int)> done)
{
    // The first lambda reads g_blBase when it runs, not when it is queued, and answers kNoEngine
    // if the engine is gone by then. The second lambda hands that status to done.
    m_tasks.Run<int>(
        [call = std::move(call)] {
            TBL_base* base = g_blBase;
            return base ? call(base) : kNoEngine;
        },
        [done = std::move(done)](int status) {
            // done may be empty, as in the confirmation sent from DisplayTextArrived, and is then
            // skipped.
            if (done)
                done(status);
        });
}

void TSatMenuDisplayForm::OpenToolkit()
{
    // These must be enabled first, because EnableActions below takes its state from buttonStkBTN.
    buttonStkBTN->setEnabled(true);
    buttonUssdBTN->setEnabled(true);
    SatMenuDisplayListBox->clear();
    TBL_base* base = g_blBase;
    // Inside a submenu the session picks up where it stands, and no new main-menu request is sent.
    if (base && GetStkMenuLevel(base) == StkMenuLevel::Sub) {
        ShowMenu(CurrentStkMenu(base));
    } else {
        // A main menu already held is shown at once, yet the main menu is still requested, so a
        // fresh one can replace it.
        if (base && !CurrentStkMenu(base).items.empty()) {
            ShowMenu(CurrentStkMenu(base));
        } else {
            ShowView(View::Waiting);
            MenuWait.start();
        }
        // A modem without the toolkit refuses at once; a SIM that keeps silent is given up
        // when MenuWait fires.
        CallEngine(StkRequestMainMenu, [this](int status) {
            // Acts only while the form is still waiting: a menu that arrived in the meantime is
            // kept, even when the request counts as failed.
            if (EngineFailed(status) && m_view == View::Waiting)
                ShowView(View::NoMenu);
        });
    }
    show();
    raise();
    EnableActions();
}

void TSatMenuDisplayForm::buttonUssdBTNClick()
{
    // The account page belongs to the shell; without that callback the button does nothing.
    if (m_shell.showAccountPage)
        m_shell.showAccountPage();
}

void TSatMenuDisplayForm::SetActionsEnabled(bool enabled)
{
    // The back buttons need a submenu. At main level there is nothing to go back to, so they stay
    // off even when enabled is true.
    const bool sub = g_blBase && GetStkMenuLevel(g_blBase) == StkMenuLevel::Sub;
    SatMenuDisplayListBox->setEnabled(enabled);
    SatMenuDisplay_OkButton->setEnabled(enabled);
    SatMenuDisplay_BackButton->setEnabled(enabled && sub);
    SatMenuDisplay_BackEndButton->setEnabled(enabled && sub);
}

// While the card is not ready the controls stay disabled, and no timer keeps trying.
void TSatMenuDisplayForm::EnableActions()
{
    SatMenuDisplayListBoxTimer.stop();
    // The controls are enabled exactly when buttonStkBTN is, and DeviceStateChanged turns that
    // button off while the device is offline.
    SetActionsEnabled(buttonStkBTN->isEnabled());
}

// Until the SIM's next request, or the list timer if none comes.
void TSatMenuDisplayForm::DisableActions()
{
    SetActionsEnabled(false);
    SatMenuDisplayListBoxTimer.start();
}

void TSatMenuDisplayForm::SatMenuDisplayListBoxTimerTimer()
{
    EnableActions();
}

void TSatMenuDisplayForm::MenuWaitTimer()
{
    if (m_view == View::Waiting)
        ShowView(View::NoMenu);
}

void TSatMenuDisplayForm::RegisterHandlers(MessageRouter& router)
{
    using Arrival = void (TSatMenuDisplayForm::*)(const StkRecord&);
    const std::pair<UINT, Arrival> events[] = {
        {WM_ENGINE_STK_MAIN_MENU, &TSatMenuDisplayForm::MainMenuArrived},
        {WM_ENGINE_STK_MAIN_MENU2, &TSatMenuDisplayForm::MainMenuArrived},
        {WM_ENGINE_STK_SUB_MENU, &TSatMenuDisplayForm::SubMenuArrived},
        {WM_ENGINE_STK_DISPLAY_TEXT, &TSatMenuDisplayForm::DisplayTextArrived},
        {WM_ENGINE_STK_SMS_STATE, &TSatMenuDisplayForm::SmsStateArrived},
        {WM_ENGINE_STK_INPUT_TEXT, &TSatMenuDisplayForm::InputRequested},
    };
    for (const auto& [msg, arrival] : events) {
        // The engine waits on the message and keeps the record: copy it and release the engine
        // before anything waits for the user.
        router.On(msg, [this, arrival](WPARAM, LPARAM lParam) {
            if (!lParam)
                return LRESULT{0};
            StkRecord record;
            // Copies the whole record byte for byte, so StkRecord must stay trivially copyable.
            std::memcpy(&record, reinterpret_cast<const void*>(lParam), sizeof record);
            ReplyMessage(0);
            (this->*arrival)(record);
            return LRESULT{0};
        });
    }
}

void TSatMenuDisplayForm::MainMenuArrived(const StkRecord& record)
{
    TBL_base* base = g_blBase;
    if (!base)
        return;
    // An empty main menu means the SIM offers none, so the no-menu page replaces the list.
    const StkMenu menu = TakeStkMainMenu(base, record);
    if (menu.items.empty())
        ShowView(View::NoMenu);
    else
        ShowMenu(menu);
    EnableActions();
}

void TSatMenuDisplayForm::SubMenuArrived(const StkRecord& record)
{
    TBL_base* base = g_blBase;
    if (!base)
        return;
    ShowMenu(TakeStkSubMenu(base, record));
    EnableActions();
}

void TSatMenuDisplayForm::SatMenuDisplay_OkButtonClick()
{
    TBL_base* base = g_blBase;
    // Double-clicks reach here too, so a disabled OK also blocks them while a request is still
    // outstanding.
    if (!base || !SatMenuDisplay_OkButton->isEnabled())
        return;
    // When StkItemId gives no id for the current row, nothing is sent and the controls stay
    // enabled.
    const std::optional<int> id = StkItemId(base, SatMenuDisplayListBox->currentRow());
    if (!id)
        return;
    // The menu level decides whether the id selects a main-menu item or a submenu item.
    if (GetStkMenuLevel(base) == StkMenuLevel::Main)
        CallEngine([id = *id](TBL_base* b) { return StkSelectMainItem(b, id); });
    else
        CallEngine([id = *id](TBL_base* b) { return StkSelectSubItem(b, id); });
    // The controls stay off until the SIM's answer arrives or the list timer fires.
    DisableActions();
}

void TSatMenuDisplayForm::MenuBack(StkBack how)
{
    // The back buttons and refused prompts both come through here: the step back is sent, and then
    // the form waits just as it does after a selection.
    CallEngine([how](TBL_base* base) { return StkMenuBack(base, how); });
    DisableActions();
}

void TSatMenuDisplayForm::SatMenuDisplay_BackButtonClick()
{
    MenuBack(StkBack::OneLevelUp);
}

void TSatMenuDisplayForm::SatMenuDisplay_BackEndButtonClick()
{
    MenuBack(StkBack::EndSession);
}

void TSatMenuDisplayForm::DisplayTextArrived(const StkRecord& record)
{
    // Any SMS box still showing is closed first, so neither its timer nor the shell's disabled
    // content lasts past the new text.
    CloseSmsBox();
    const QString text = FieldText(record.displayText);
    // A notice sends nothing to the engine, so the controls are re-enabled right after it is
    // shown.
    if (DisplayModeOf(record.displayMode) == DisplayMode::Notice) {
        ShowMessageBox(window(), text, BoxKind::Information);
        EnableActions();
        return;
    }
    // Confirmation: OK confirms to the engine, and any other answer goes back one level. The
    // engine was already released in the message handler, so waiting for the user here holds it up
    // no longer.
    if (AskMessageBox(window(), text, BoxKind::OkBack) == TMessageBoxForm::kResultOk) {
        CallEngine(StkConfirmDisplayText);
        DisableActions();
    } else {
        MenuBack(StkBack::OneLevelUp);
    }
}

void TSatMenuDisplayForm::CloseSmsBox()
{
    // Later: the box may be the one asking for its release.
    if (TMessageBoxForm* box = m_smsBox) {
        // The member is cleared first, so a nested call made while the box hides finds no box and
        // does nothing twice.
        m_smsBox = nullptr;
        box->hide();
        box->deleteLater();
    }
    // Stops the timer and re-enables the shell's content even when no box was open.
    SMSSending.stop();
    if (m_shell.setContentEnabled)
        m_shell.setContentEnabled(true);
}

void TSatMenuDisplayForm::SmsStateArrived(const StkRecord& record)
{
    CloseSmsBox();
    const QString text = FieldText(record.displayText);
    // Empty text means no box. DisableActions starts the list timer; outside the main menu the
    // controls come straight back, while at main level they wait for the next request or for the
    // timer.
    if (text.isEmpty()) {
        DisableActions();
        if (g_blBase && GetStkMenuLevel(g_blBase) != StkMenuLevel::Main)
            EnableActions();
        return;
    }
    // A modeless box with its OK hidden. It goes away on ReleaseRequested, when SMSSending fires,
    // or when the next record closes it.
    auto* box = new TMessageBoxForm(window(), BoxKind::Information, QString::fromLatin1(MSG_BUTTON_NOMODAL));
    SetMessageText(box, text);
    box->BtOK()->hide();
    connect(box, &TMessageBoxForm::ReleaseRequested, this, &TSatMenuDisplayForm::CloseSmsBox);
    m_smsBox = box;
    GetDialogService().ShowModeless(*box);
    SMSSending.start();
    // The shell's content stays disabled while the box shows, until CloseSmsBox re-enables it.
    if (m_shell.setContentEnabled)
        m_shell.setContentEnabled(false);
    DisableActions();
}

void TSatMenuDisplayForm::SMSSendingTimer()
{
    CloseSmsBox();
}

void TSatMenuDisplayForm::InputRequested(const StkRecord& record)
{
    // The input mode and the record's minimum and maximum lengths set what the dialog accepts.
    const StkInputRules rules(StkInputModeOf(record.inputMode), record.minInputLength, record.maxInputLength);
    TgetInput dialog(window(), FieldText(record.prompt), rules);
    int result = TgetInput::kRetry;
    // A kRetry result opens the same dialog again until the user finishes or gives up.
    while (result == TgetInput::kRetry)
        result = GetDialogService().ExecModal(dialog);
    // kDone sends the answer in the rules' mode; any other result steps back one level.
    if (result == TgetInput::kDone) {
        CallEngine([mode = rules.Mode(), answer = dialog.Answer()](TBL_base* base) {
            return StkInputText(base, mode, answer);
        });
        DisableActions();
    } else {
        MenuBack(StkBack::OneLevelUp);
    }
}

void TSatMenuDisplayForm::DeviceStateChanged(DeviceState state)
{
    switch (state) {
    case DeviceState::NoCard:
    case DeviceState::SimBlocked:
        // With no usable card, the title, the list and the cached menus are dropped, and the empty
        // menu page is shown rather than the waiting one.
        SatMenuLabel->clear();
        SatMenuDisplayListBox->clear();
        if (TBL_base* base = g_blBase)
            ForgetStkMenus(base);
        ShowView(View::Menu);
        break;
    case DeviceState::Offline:
        // Offline: both buttons go off and the shell is told. DisableActions starts the list
        // timer, and when it fires, EnableActions finds buttonStkBTN off and keeps everything
        // disabled.
        buttonStkBTN->setEnabled(false);
        buttonUssdBTN->setEnabled(false);
        if (m_shell.setAccountToolkitEnabled)
            m_shell.setAccountToolkitEnabled(false);
        DisableActions();
        break;
    case DeviceState::Ready:
        // Ready turns both buttons on. EnableActions then follows buttonStkBTN: it enables the
        // list and OK, and the back buttons too when a submenu is showing.
        buttonStkBTN->setEnabled(true);
        buttonUssdBTN->setEnabled(true);
        if (m_shell.setAccountToolkitEnabled)
            m_shell.setAccountToolkitEnabled(true);
        EnableActions();
        break;
    default: break;
    }
}
