/*
 * Builds and runs the frameless main window: title bar, navigation row of page buttons, content
 * panel and status bar, then the parts behind them such as tray, popups, status panel, notices,
 * navigation, state display, device state machine, PIN dialogs, class-0 queue and power handler.
 * Engine messages reach WndProc and pass through m_router, where the main window's handlers come
 * first and SetWindows adds those of the other windows. The engine starts on the card worker
 * during construction, and its result is held for SetWindows when the window was shown before the
 * other windows existed. Closing checks busy states and asks, then sends the card offline and
 * emits CloseAccepted; the destructor waits for the worker, stops the engine and saves settings.
 */
#include "app/Ui_mainfrm.h"

#include "app/MainStateDisplay.h"
#include "app/Ui_startfrm.h"
#include "app/navigation/Navigation.h"
#include "app/notices/NoticeCenter.h"
#include "app/notices/NoticePopups.h"
#include "app/pages/AppWindows.h"
#include "phonebook/ContactsRules.h"
#include "phonebook/Ui_pbmain.h"
#include "dataconn/DataPortChoice.h"
#include "app/pages/SettingsWindows.h"
#include "app/power/PowerHandler.h"
#include "app/sound/AlertSoundPlayer.h"
#include "engine/card/CardEngine.h"
#include "app/state/Class0Queue.h"
#include "app/state/DeviceStateMachine.h"
#include "app/state/StartupPinDialogs.h"
#include "app/status/StatusPanel.h"
#include "app/tray/TrayIcon.h"
#include "app/tray/TrayImages.h"
#include "controls/CaptionDrag.h"
#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "engine/bridge/Bl_callbacks.h"
#include "engine/settings/Settings.h"
#include "engine/sms/SmsRecord.h"
#include "sms/SmsArea.h"
#include "sms/Ui_smsmainfrm.h"
#include "platform/FaceManager.h"
#include "platform/MessageIds.h"
#include "platform/core/AppDirectory.h"
#include "platform/core/Clock.h"
#include "platform/core/ProfileIni.h"
#include "services/Ui_affixationfrm.h"
#include "services/Satmenudisplay.h"
#include "services/Ui_ussd.h"
#include "ui_common/ControlLayout.h"
#include "ui_common/FormSkin.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"
#include "sms/Ui_smseditfrm.h"
#include "voice/Ui_callmanager.h"
#include "voice/Ui_cr.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QWindow>

#include <atomic>
#include <utility>

using controls::Glyph;
using controls::TImButton;
using controls::TImImage;
using controls::TImPanel;
namespace theme = controls::theme;

namespace {

constexpr int kTitleHeight = 36;
constexpr int kToolsTop = kTitleHeight;
constexpr int kToolsHeight = 86;
constexpr int kStatusHeight = 30;
// The content panel runs from 36+86 = 122 down to kStatusTop, so its height is kHeight-152.
constexpr int kContentTop = kToolsTop + kToolsHeight;
constexpr int kStatusTop = TMainform::kHeight - kStatusHeight;
// The answer returned for WM_ENGINE_USSD_DATA.
constexpr LRESULT kUssdDataReceived = 255;

// Atomic so the engine's callback can read it from any thread; set in StartEngine and cleared in
// the destructor.
std::atomic<HWND> g_mainHandle = nullptr;

// Handed to the engine through BL_SetStateRetryStop; it only posts WM_STOP_STATE_RETRY, so the
// work happens in the main window's own message handling.
void QueueStateRetryStop()
{
    PostMessage(g_mainHandle, WM_STOP_STATE_RETRY, 0, 0);
}

// The pages of the navigation row and the windows they show.
const char* const kPageWindows[TMainform::PageCount] = {
    "TData_connectform", "TAffixationfrm", "TFrmSmsMain", "TFrmContacts", "TCall_managerform", "TDataLogForm",
    "TSetMenuForm", nullptr,
};

struct PageDefinition {
    const char* buttonName;
    const char* captionName;
    MsgId caption; // also the button's hint
    Glyph glyph;
};

// Indexed in page order, like kPageWindows, whose last name is null so the Help page gets no
// window; each caption id also becomes its button's tooltip in FillTexts.
const PageDefinition kPages[TMainform::PageCount] = {
    {"InternetButton", "lblInternet", 1003_msg, Glyph::Globe},
    {"StkButton", "lblStk", 1099_msg, Glyph::Account},
    {"MsgButton", "lblMsg", 1005_msg, Glyph::Message},
    {"PonebookButton", "lblPonebook", 1006_msg, Glyph::Contacts},
    {"CallButton", "lblCall", 1004_msg, Glyph::Phone},
    {"CallhisButton", "lblCallhis", 1008_msg, Glyph::Statistics},
    {"ConfigButton", "lblConfig", 1007_msg, Glyph::Settings},
    {"HelpButton", "lblHelp", 1009_msg, Glyph::Help},
};

void SetTextColour(QWidget* widget, const QColor& colour)
{
    // Only WindowText changes in a copy of the palette, so the other roles keep what the widget
    // had.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    SetTextColour(label, colour);
    return label;
}

} // namespace

void TMainform::CreateTitleBar()
{
    m_titleBar = new TImPanel(this);
    m_titleBar->setObjectName(QStringLiteral("ImPanel_Title"));
    m_titleBar->setGeometry(0, 0, kWidth, kTitleHeight);
    m_titleBar->SetFill(theme::titleBar);
    // Dragging the bar moves the frameless window; the label gets its own CaptionDrag because it
    // covers most of the bar.
    m_titleBar->EnableCaptionDrag();

    m_titleLogo = new TImImage(m_titleBar, Glyph::Logo);
    m_titleLogo->setObjectName(QStringLiteral("ImImage_Title_Logo"));
    m_titleLogo->setGeometry(12, 7, 22, 22);
    m_titleLogo->SetGlyphColour(theme::titleText);
    // The logo lets mouse presses through to the bar, so dragging works over it too.
    m_titleLogo->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_titleLabel = MakeLabel(m_titleBar, "Label_Title", theme::font(10.5, true), theme::titleText);
    m_titleLabel->setGeometry(39, 0, 400, kTitleHeight);
    m_titleLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    new controls::CaptionDrag(m_titleLabel);

    m_titleMin = new TImImage(m_titleBar, Glyph::Minimise);
    m_titleMin->setObjectName(QStringLiteral("ImImage_Title_Min"));
    // Placed from the right edge: close at kWidth-40, minimise 36 pixels to its left.
    m_titleMin->setGeometry(kWidth - 76, 5, 34, 26);
    m_titleMin->SetGlyphColour(theme::titleText);
    m_titleMin->SetHoverFill(QColor(255, 255, 255, 48));
    connect(m_titleMin, &TImImage::clicked, this, &TMainform::ImImage_Title_MinClick);

    m_titleClose = new TImImage(m_titleBar, Glyph::Close);
    m_titleClose->setObjectName(QStringLiteral("ImImage_Title_Close"));
    m_titleClose->setGeometry(kWidth - 40, 5, 34, 26);
    m_titleClose->SetGlyphColour(theme::titleText);
    m_titleClose->SetHoverFill(theme::danger);
    connect(m_titleClose, &TImImage::clicked, this, &TMainform::ImImage_Title_CloseClick);
}

void TMainform::CreateNavigationRow()
{
    m_toolsPanel = new TImPanel(this);
    m_toolsPanel->setObjectName(QStringLiteral("ImPanel_Tools"));
    m_toolsPanel->setGeometry(0, kToolsTop, kWidth, kToolsHeight);
    m_toolsPanel->SetFill(theme::surface);

    auto* divider = new TImPanel(this);
    divider->setObjectName(QStringLiteral("ImPanel_ToolsDivider"));
    divider->setGeometry(0, kContentTop - 1, kWidth, 1);
    divider->SetFill(theme::divider);

    // Integer division leaves a remainder that rowLeft splits on both sides: a width of 700 over 8
    // pages gives 87-pixel cells and a rowLeft of (700-696)/2 = 2.
    const int cellWidth = kWidth / PageCount;
    const int rowLeft = (kWidth - cellWidth * PageCount) / 2;
    for (int page = 0; page < PageCount; ++page) {
        const PageDefinition& definition = kPages[page];
        const int cellLeft = rowLeft + page * cellWidth;

        auto* button = new TImButton(m_toolsPanel, TImButton::Look::Tile);
        button->setObjectName(QString::fromLatin1(definition.buttonName));
        button->SetGlyph(definition.glyph);
        button->setCheckable(true);
        // Checkable but not auto-exclusive, so Qt does not uncheck the other page buttons by
        // itself.
        button->setAutoExclusive(false);
        // The 56x46 tile is centred in its cell, while the caption below takes the whole cell
        // width.
        button->setGeometry(cellLeft + (cellWidth - 56) / 2, 8, 56, 46);
        m_pageButtons[page] = button;

        QLabel* caption = MakeLabel(m_toolsPanel, definition.captionName, theme::font(9), theme::text);
        caption->setGeometry(cellLeft, 58, cellWidth, 20);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_pageCaptions[page] = caption;
    }
}

void TMainform::CreateContentPanel()
{
    m_contentPanel = new TImPanel(this);
    m_contentPanel->setObjectName(QStringLiteral("ImPanel_Content"));
    m_contentPanel->setGeometry(0, kContentTop, kWidth, kStatusTop - kContentTop);
    m_contentPanel->SetFill(theme::window);

    auto* emblem = new TImImage(m_contentPanel, Glyph::Logo);
    emblem->setObjectName(QStringLiteral("ImImage_Welcome"));
    emblem->setGeometry((kWidth - 72) / 2, 70, 72, 72);
    emblem->SetGlyphColour(theme::accent);
    emblem->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_welcomeLabel = MakeLabel(m_contentPanel, "Label_Welcome", theme::font(15, true), theme::text);
    m_welcomeLabel->setGeometry(40, 156, kWidth - 80, 30);
    m_welcomeLabel->setAlignment(Qt::AlignCenter);

    m_identifierLabel = MakeLabel(m_contentPanel, "Label_Identifier", theme::font(10), theme::textMuted);
    m_identifierLabel->setGeometry(40, 190, kWidth - 80, 44);
    m_identifierLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_identifierLabel->setWordWrap(true);
}


// With no engine given the process's real card engine is used.
TMainform::TMainform(CardEngine* engine, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_engine(engine ? *engine : RealCardEngine())
{
    setObjectName(QStringLiteral("Mainform"));
    setFixedSize(kWidth, kHeight);
    // FormCreate runs inside the constructor, so the engine start is already under way when the
    // constructor returns.
    FormCreate();
}

TMainform::~TMainform()
{
    // The tray is destroyed before the worker wait and the engine stop.
    m_tray.reset();
    // Cleared before the engine stops, so a late state-retry callback no longer posts to this
    // window.
    g_mainHandle = nullptr;
    // The card is left as the exit asked for as long as the modem answers in time; then the
    // engine's shutdown cuts it off, so the program ends within two seconds whatever it does.
    CardWorker::Instance().WaitIdle(kCardLeaveGrace);
    m_engine.Stop();
    // Settings are saved only after the engine has stopped.
    SaveAllConfig();
    m_class0.reset();
    m_pinDialogs.reset();
    platform::WritePrivateProfileString("first connect to the internet", "yes", "1", AppIniPath());
}

std::string TMainform::BesideExecutable(const char* fileName)
{
    return platform::appFile(fileName).string();
}

void TMainform::FormCreate()
{
    m_bgImage = new TImPanel(this);
    m_bgImage->setObjectName(QStringLiteral("BgImage"));
    m_bgImage->setGeometry(0, 0, kWidth, kHeight);
    m_bgImage->SetFill(theme::window);
    m_bgImage->SetOutline(theme::border);
    // The status and tray icons keep the skin's images after the skin manager is gone.
    trayimages::UseSkin(faceManager());
    CreateTitleBar();
    CreateNavigationRow();
    CreateContentPanel();
    CreateStatusBar();
    // CreateParts needs the status bar made just before, since the status panel becomes its child.
    CreateParts();

    // Skin and layout come after every named control exists, because ApplySkin binds the named
    // children found at that moment.
    ApplySkin();
    ApplyControlLayout(this);
    const std::string updateIni = BesideExecutable("update.ini");
    // Both update flags are written as 0 on every start.
    platform::WritePrivateProfileString("CONFIG", "UseUpdate", "0", updateIni);
    platform::WritePrivateProfileString("CONFIG", "UpdateNow", "0", updateIni);
    // The label starts 5 pixels after the logo: a logo at x 12 with width 22 has right() 33, so
    // the label moves to 39.
    m_titleLabel->move(m_titleLogo->geometry().right() + 1 + 5, m_titleLabel->y());
    FillTexts();

    // The warning needs both a failed load and an unreadable file; the zero timer shows it once
    // the message loop runs.
    if (LoadAllConfig() != 0 && ProcessSettingsStore().AllConfigUnreadable()) {
        // Said once the window runs; the settings stay unsaved so the file is not lost.
        const QString path = QString::fromStdString(ProcessSettingsStore().AllConfigPath().string());
        QTimer::singleShot(0, this, [this, path] { ShowMessage(GetString(1018_msg) + path); });
    }
    LoadDefaultProfiles();
    StartEngine();

    // The start timer later closes the splash and shows the window and tray; its first step stops
    // it.
    Timer_Start.setInterval(kStartTimerInterval);
    connect(&Timer_Start, &QTimer::timeout, this, &TMainform::RunStartTimerStep);
    Timer_Start.start();
    EnableAllTools();
    m_navigation->HighlightCaption(Navigation::Internet);
}

void TMainform::CreateParts()
{
    m_tray = std::make_unique<TrayIcon>(*this);
    m_popups = std::make_unique<NoticePopups>(*this);
    // The status panel is a Qt child of the status bar and sits at its bottom: a 24-pixel panel in
    // the 30-pixel bar lands at y 6.
    m_status = new StatusPanel(*this, *m_tray, *m_popups, m_engine, m_statusBar);
    m_status->move(0, kStatusHeight - m_status->height());
    m_sound = std::make_unique<AlertSoundPlayer>();
    m_sound->SetMessageOwner(this);
    m_notices = std::make_unique<NoticeCenter>(*this, *m_status, *m_tray, *m_popups, *m_sound,
                                               m_engine);
    connect(m_status, &StatusPanel::NewSmsIconClicked, m_notices.get(), &NoticeCenter::NewSmsIconClick);
    connect(m_status, &StatusPanel::MissedCallIconClicked, m_notices.get(), &NoticeCenter::MissedCallIconClick);
    // Pages get only button and caption here; their windows and on-show actions arrive in
    // SetWindows.
    m_navigation = std::make_unique<Navigation>(*this);
    for (int page = 0; page < PageCount; ++page)
        m_navigation->SetPage(static_cast<Navigation::Page>(page), {m_pageButtons[page], m_pageCaptions[page], nullptr, {}, {}});
    m_display = std::make_unique<MainStateDisplay>(*this, *m_status, *m_tray, *m_notices, *m_sound);
    m_stateMachine = std::make_unique<DeviceStateMachine>(*this, m_engine, handle());
    m_pinDialogs = std::make_unique<StartupPinDialogs>(this, handle(), m_engine,
                                                       [this](DeviceState state) { PostDeviceState(state); });
    // Until a call manager exists, the PIN dialogs take emergency numbers from the state machine's
    // card list; WireCallWindows switches them.
    m_pinDialogs->SetEmergencyNumbers(&m_stateMachine->CardEmergency());
    m_class0 = std::make_unique<Class0Queue>(this);
    // Handlers are registered once every part they call exists.
    RegisterHandlers();
    // The conditions come through a lambda, so the power handler reads the current call,
    // connection, USSD and busy states rather than a snapshot.
    m_power = std::make_unique<PowerHandler>(
        m_engine,
        [this] {
            return SuspendConditions{AllConfig().denySuspend() == 1, GetCallState(), GetConnectionState(),
                                     IsUssdPending(), m_stateMachine->IsBusy()};
        },
        handle());
}

void TMainform::StartEngine()
{
    // Published before the engine can call QueueStateRetryStop.
    g_mainHandle = handle();
    BL_SetStateRetryStop(QueueStateRetryStop);
    BL_SetAppIniPath(AppIniPath());
    // The engine's start reads the card's field sizes: on the card worker, so that the window
    // comes up at once even when the modem is slow or silent.
    CardEngine& engine = m_engine;
    const HWND window = handle();
    // The engine is captured by reference; the result goes to EngineStarted, or, while ShowNow has
    // set m_holdEngineStart, is stored for SetWindows to deliver.
    m_startCalls.Run<int>([&engine, window] { return engine.Start(window); }, [this](int result) {
        // Shown before the other windows exist: the card's first state waits for them.
        if (m_holdEngineStart)
            m_heldEngineStart = result;
        else
            EngineStarted(result);
    });
    // Reaching logind is a round trip on the system bus: once the loop runs, not before the
    // window is on screen.
    QTimer::singleShot(0, this, [this] { m_power->Connect(); });
}


void TMainform::EngineStarted(int result)
{
    m_engineStartResult = result;
    if (const std::string problem = m_engine.DatabaseProblem(); !problem.empty()) {
        // The engine runs without its database and leaves the file as it is; said once.
        const QString text = GetString(9201_msg) + QString::fromStdString(problem);
        QTimer::singleShot(0, this, [this, text] { ShowMessage(text); });
    }
    // A result of 0 posts CardFound and any other value posts NoCard, so the first state goes
    // through the state machine like any other.
    PostDeviceState(m_engineStartResult == 0 ? DeviceState::CardFound : DeviceState::NoCard);
}

void TMainform::CreateStatusBar()
{
    m_statusBar = new TImPanel(this);
    m_statusBar->setObjectName(QStringLiteral("ImPanel_Status"));
    m_statusBar->setGeometry(0, kStatusTop, kWidth, kStatusHeight);
    m_statusBar->SetFill(theme::surface);
}

void TMainform::ApplySkin()
{
    std::vector<SkinBinding> bindings;
    for (QWidget* control : findChildren<QWidget*>()) {
        // Only named widgets are skinned; names starting with qt_ belong to Qt's own internal
        // children.
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_")))
            bindings.push_back({SkinKey("MAIN", control), control});
    }
    ApplyStartupSkin(bindings);
}

void TMainform::FillTexts()
{
    setWindowTitle(GetString(1001_msg));
    RefreshTitle();
    m_welcomeLabel->setText(GetString(1010_msg));
    m_identifierLabel->setText(GetString(1041_msg));
    for (int page = 0; page < PageCount; ++page) {
        const QString caption = GetString(kPages[page].caption);
        m_pageCaptions[page]->setText(caption);
        // The caption doubles as the button's tooltip.
        m_pageButtons[page]->setToolTip(caption);
    }
}

void TMainform::ShowNow()
{
    // The events handled while the window comes on screen must not bring the card's first state
    // to a program whose other windows do not exist yet.
    if (!m_windows)
        m_holdEngineStart = true;
    show();
    raise();
    // The window is painted once the window system says it is on screen (an X server answers
    // within a few milliseconds); one that is not on screen by then is painted when it is.
    const auto until = platform::clock().now() + kFirstPaintWait;
    // Waits until the window is exposed or kFirstPaintWait passes; user input stays queued so no
    // click reaches a half-built program.
    while (windowHandle() && !windowHandle()->isExposed() && platform::clock().now() < until)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMainform::SetWindows(AppWindows* windows)
{
    // The windows' handlers run after the main window's own and before what follows them.
    if (windows && windows != m_windows)
        windows->RegisterHandlers(m_router);
    m_windows = windows;
    for (int page = 0; page < PageCount; ++page) {
        // Pages with a null name in kPageWindows, or a null windows argument, get no window.
        QWidget* window = windows && kPageWindows[page] ? windows->Window(QString::fromLatin1(kPageWindows[page])) : nullptr;
        std::function<void()> shown;
        // Settings, Messages and Contacts get an action for when navigation shows them; the other
        // pages get an empty function.
        if (page == Settings && windows && windows->Settings())
            shown = [settings = windows->Settings()] { settings->OpenFromNavigation(); };
        if (page == Messages && windows && windows->Sms() && windows->Sms()->Main())
            shown = [sms = windows->Sms()] { sms->Main()->OpenFromNavigation(); };
        if (page == Contacts && windows && windows->Contacts())
            shown = [contacts = windows->Contacts()] { contacts->OpenFromNavigation(); };
        m_navigation->SetPage(static_cast<Navigation::Page>(page),
                              {m_pageButtons[page], m_pageCaptions[page], window, {}, shown});
    }
    // Order matters: WireToolkitPage uses the m_account set by WireAccountPage.
    WireAccountPage();
    WireToolkitPage();
    WireSmsWindows();
    WireCallWindows();
    // Shown before its pages existed: the first showing's page opens now.
    if (windows && m_internetPageDue) {
        m_internetPageDue = false;
        OpenPage(Internet);
    }
    if (windows && m_holdEngineStart) {
        m_holdEngineStart = false;
        // std::exchange clears the held result so it is delivered once; an engine finishing later
        // finds the flag already false and calls EngineStarted itself.
        if (const std::optional<int> result = std::exchange(m_heldEngineStart, std::nullopt))
            EngineStarted(*result);
    }
}

void TMainform::WireCallWindows()
{
    m_callManager = m_windows ? qobject_cast<TCall_managerform*>(m_windows->Window(QStringLiteral("TCall_managerform"))) : nullptr;
    m_callRecords = m_windows ? qobject_cast<TCrForm*>(m_windows->Window(QStringLiteral("TCrForm"))) : nullptr;
    // Without a call manager, for example after SetWindows(nullptr), the PIN dialogs fall back to
    // the state machine's list.
    if (!m_callManager) {
        m_pinDialogs->SetEmergencyNumbers(&m_stateMachine->CardEmergency());
        return;
    }
    m_pinDialogs->SetEmergencyNumbers(m_callManager);
    // The QPointer becomes null if the records window is destroyed, so the lambdas below check it
    // before each use.
    QPointer<TCrForm> records = m_callRecords;
    CallShell shell;
    shell.deviceState = [this] { return GetDeviceState(); };
    shell.connectionState = [this] { return GetConnectionState(); };
    shell.showPage = [this] {
        m_contentPanel->show();
        m_navigation->Show(Navigation::Calls);
    };
    shell.mainWindowEnabled = [this] { return isEnabled(); };
    // The settings windows take WM_CALL_STATE from the main window's router.
    shell.postCallState = [this](CallState state) { PostMessage(handle(), WM_CALL_STATE, MessageValue(state), 0); };
    shell.showIncomingCallNotice = [this](const QString& text, bool update) { m_notices->ShowIncomingCallNotice(text, update); };
    shell.clearIncomingCallNotice = [this] { m_notices->ClearIncomingCallNotice(); };
    shell.showMissedCallNotice = [this] { m_notices->ShowMissedCallNotice(); };
    shell.addCallEntry = [records](CallEntry::List type, const QDateTime& start, const std::string& number) {
        if (records)
            records->AddCallEntry(type, start, number);
    };
    shell.openDialledCalls = [this, records] {
        if (!records)
            return;
        m_contentPanel->show();
        records->ShowList(CallEntry::Dialled);
    };
    shell.nameOf = [this](const QString& number) { return contactsrules::ContactNameOf(m_engine, number); };
    shell.isEmergency = [this](const QString& number) { return m_stateMachine->CardEmergency().IsEmergencyNumber(number); };
    m_callManager->SetShell(std::move(shell));
    if (m_callRecords) {
        CallRecordsShell recordsShell;
        recordsShell.showPage = [this, records] {
            m_contentPanel->show();
            if (records) {
                records->show();
                records->raise();
                ShowTitle(records->windowTitle());
            }
        };
        recordsShell.clearMissedCallNotice = [this] { m_notices->ClearMissedCallNotice(); };
        // The same guard for the call manager, used by the records window's dial hook.
        QPointer<TCall_managerform> manager = m_callManager;
        recordsShell.dialNumber = [manager](const QString& number) {
            if (manager)
                manager->DialNumber(number);
        };
        // Nothing happens without an SMS area and composer; otherwise the Messages page is shown
        // before the composer opens.
        recordsShell.openComposer = [this](const QString& recipients) {
            SmsArea* sms = m_windows ? m_windows->Sms() : nullptr;
            if (!sms || !sms->Composer())
                return;
            m_navigation->Show(Navigation::Messages);
            sms->Composer()->OpenComposerFor(recipients);
        };
        recordsShell.saveNumber = [this](const std::string& number) {
            SmsArea* sms = m_windows ? m_windows->Sms() : nullptr;
            // The SMS shell's saveNumber is optional and is called only when set, with a null
            // second argument.
            if (sms && sms->Shell().saveNumber)
                sms->Shell().saveNumber(number, nullptr);
        };
        recordsShell.nameOf = [this](const QString& number) { return contactsrules::ContactNameOf(m_engine, number); };
        m_callRecords->SetShell(std::move(recordsShell));
    }
}

void TMainform::WireToolkitPage()
{
    m_toolkit = m_windows ? qobject_cast<TSatMenuDisplayForm*>(m_windows->Window(QStringLiteral("TSatMenuDisplayForm"))) : nullptr;
    // Needs both windows; m_account comes from WireAccountPage, which SetWindows runs first.
    if (!m_toolkit || !m_account)
        return;
    QPointer<TAffixationfrm> account = m_account;
    QPointer<TSatMenuDisplayForm> toolkit = m_toolkit;
    account->SetToolkitHook([toolkit] {
        if (toolkit)
            toolkit->OpenToolkit();
    });
    // The hooks enable or disable the content panel, bring the account window forward, and switch
    // the account window's toolkit control; the last two do nothing once that window is gone.
    m_toolkit->SetShellHooks({
        [this](bool enabled) { m_contentPanel->setEnabled(enabled); },
        [account] {
            if (account) {
                account->show();
                account->raise();
            }
        },
        [account](bool enabled) {
            if (account)
                account->SetToolkitEnabled(enabled);
        },
    });
}

void TMainform::WireSmsWindows()
{
    // Reading the SIM's contacts waits while a call is being dialled too.
    if (TFrmContacts* contacts = m_windows ? m_windows->Contacts() : nullptr)
        m_stateMachine->PausedTimers().Add(&contacts->LoadSimTimer());
    TFrmSmsMain* sms = m_windows && m_windows->Sms() ? m_windows->Sms()->Main() : nullptr;
    if (!sms)
        return;
    // Reading the card's messages waits while a call is being dialled.
    for (QTimer* timer : {&sms->Loader().InitTimer(), &sms->Loader().ModemTimer(), &sms->Loader().SimTimer()})
        m_stateMachine->PausedTimers().Add(timer);
}

void TMainform::WireAccountPage()
{
    m_account = m_windows ? qobject_cast<TAffixationfrm*>(m_windows->Window(QStringLiteral("TAffixationfrm"))) : nullptr;
    m_ussd = m_windows ? qobject_cast<Tussdfrm*>(m_windows->Window(QStringLiteral("Tussdfrm"))) : nullptr;
    // With either window missing, no USSD wiring happens and the Account page keeps the entry
    // SetWindows gave it.
    if (!m_account || !m_ussd)
        return;
    m_account->SetUssdWindow(m_ussd);
    // The Account button is enabled only in Ready, and SetAccountButtonEnabled also requires the
    // Internet button to be enabled.
    m_ussd->SetShellHooks({
        [this](bool enabled) { m_navigation->SetButtonsEnabled(enabled); },
        [this](bool enabled) { SetAccountButtonEnabled(enabled && GetDeviceState() == DeviceState::Ready); },
        [this] { return m_pageButtons[Internet]->isEnabled(); },
    });
    QPointer<TAffixationfrm> account = m_account;
    QPointer<Tussdfrm> ussd = m_ussd;
    // Replaces the Account entry from SetWindows, adding an action that re-enables the account
    // controls when the page is shown.
    m_navigation->SetPage(Navigation::Account, {m_pageButtons[Account], m_pageCaptions[Account], m_account, [account] {
                                                    if (account)
                                                        account->EnableAccountControls();
                                                }, {}});
    // The navigation can ask whether an account dialogue is open, cancel the USSD request, or
    // clear a pending further action; each does nothing once its window is gone.
    m_navigation->SetUssdHooks([account] { return account && account->AccountDialogueOpen(); },
                               [ussd] {
                                   if (ussd)
                                       ussd->CancelUssd();
                               },
                               [ussd] {
                                   if (ussd)
                                       ussd->ClearFurtherActionPending();
                               });
}

void TMainform::SetSplash(TStartForm* splash)
{
    m_splash = splash;
}

void TMainform::RunStartTimerStep()
{
    // Guards against a timeout still queued after the stop, so the step runs once.
    if (!Timer_Start.isActive())
        return;
    Timer_Start.stop();
    if (m_splash) {
        m_splash->hide();
        m_splash->close();
        delete m_splash.data();
    }
    show();
    m_tray->Show();
}

DeviceState TMainform::GetDeviceState() const
{
    return m_stateMachine->State();
}

void TMainform::SetBusy(std::uint8_t busy)
{
    m_stateMachine->SetBusy(busy);
    // Busy is one of the suspend conditions, so the inhibitor is worked out again at once.
    m_power->UpdateInhibitor();
}

void TMainform::RefreshTitle()
{
    m_titleLabel->setText(GetString(1001_msg));
}

void TMainform::ShowTitle(const QString& title)
{
    m_titleLabel->setText(title);
}

QString TMainform::TitleText() const
{
    return m_titleLabel->text();
}

void TMainform::LockForRun(bool lock)
{
    // Re-enabling the parents gives every control back the state it had of its own.
    m_toolsPanel->setEnabled(!lock);
    m_contentPanel->setEnabled(!lock);
    // lock true gives busy 1, false gives 0.
    SetBusy(lock ? 1 : 0);
}

void TMainform::EnableAllTools()
{
    m_navigation->SetButtonsEnabled(true);
    m_status->SetNoticeIconsEnabled(true);
}

void TMainform::DisableAllTools()
{
    m_navigation->SetButtonsEnabled(false);
    m_status->SetNoticeIconsEnabled(false);
}

void TMainform::EnablePowerMenus()
{
    m_tray->SetPowerMenusEnabled(true);
}

void TMainform::DisablePowerMenus()
{
    m_tray->SetPowerMenusEnabled(false);
}

TMainform::Page TMainform::CurrentPage() const
{
    return static_cast<Page>(m_navigation->CurrentPage());
}

void TMainform::OpenPage(Page page)
{
    m_navigation->Open(static_cast<Navigation::Page>(page));
}

// ---- Engine events --------------------------------------------------------------------------

void TMainform::RegisterHandlers()
{
    // Before: the new message is copied ahead of the other handlers, so the new-SMS notice can
    // open it later through OpenKeptNewMessage.
    m_router.OnPayload<SmsRecord>(
        WM_SMS_ARRIVE_NEW, [this](SmsRecord& record) { m_lastNewMessage = std::make_unique<SmsRecord>(record); },
        MessageRouter::Step::Before);
    // Sent by the engine, which keeps the reply record; the answer tells it the reply arrived.
    m_router.On(WM_ENGINE_USSD_DATA, [](WPARAM, LPARAM) { return kUssdDataReceived; }, MessageRouter::Step::Before);
    // Within each step handlers run in registration order; SetWindows adds the other windows'
    // handlers after these.
    m_stateMachine->RegisterHandlers(m_router);
    m_status->RegisterHandlers(m_router);
    m_class0->RegisterHandlers(m_router);
    m_pinDialogs->RegisterHandlers(m_router);
    m_notices->RegisterHandlers(m_router);
}

LRESULT TMainform::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = m_router.Dispatch(msg, wParam, lParam);
    // Any handler may have changed call, connection, USSD or busy state, so the inhibitor is
    // worked out again after every message.
    m_power->UpdateInhibitor();
    return result;
}

// ---- MainWindowContext ----------------------------------------------------------------------

CallState TMainform::GetCallState() const
{
    return m_stateMachine->GetCallState();
}

ConnectionState TMainform::GetConnectionState() const
{
    return m_stateMachine->GetConnectionState();
}

TData_connectform* TMainform::DataForm() const
{
    // Looked up by name on each call, so it is null while no windows are set.
    return m_windows ? qobject_cast<TData_connectform*>(m_windows->Window(QStringLiteral("TData_connectform"))) : nullptr;
}

DataConnectEnvironment TMainform::DataEnvironment()
{
    DataConnectEnvironment e;
    e.hasNetworkService = [this] { return m_status->ServiceFlag() != 0; };
    // The ini path is captured by value; dataPort chooses the port again at each call, while
    // paths, data directory and traffic limit are read once here.
    const std::string ini = AppIniPath();
    e.dataPort = [ini] { return ChooseDataPort(ini); };
    e.postDataState = [this](ConnectionState state) { PostMessage(handle(), WM_DATA_STATE, MessageValue(state), 0); };
    e.paths = ChoosePppPaths(ini);
    e.dataDir = ChooseDialDataDir(ini);
    e.trafficLimit = ReadTrafficLimit(ini);
    e.saveTrafficLimit = [ini](const TrafficLimitSettings& limit) { WriteTrafficLimit(ini, limit); };
    return e;
}

bool TMainform::DataWindowExists() const
{
    return DataForm() != nullptr;
}

QString TMainform::DataStatusText() const
{
    const TData_connectform* internet = DataForm();
    return internet ? internet->ConnectionSummaryText() : QString();
}

bool TMainform::IsUssdPending() const
{
    // No USSD window means nothing is pending.
    return m_ussd && (m_ussd->IsRequestPending() || m_ussd->FurtherActionPending());
}

void TMainform::PostDeviceState(DeviceState state)
{
    m_stateMachine->PostDeviceState(state);
}

void TMainform::RadioTurnedOff(bool pinStateToo)
{
    m_stateMachine->OnRadioTurnedOff(pinStateToo);
}

bool TMainform::StartDataConnection()
{
    TData_connectform* internet = DataForm();
    // False when the data window is missing or its connect click starts nothing.
    return internet && internet->ConnectClick();
}

void TMainform::SendUssdRequest(const QString& request, std::function<void(bool sent)> sent)
{
    // Without a USSD window the callback hears false at once, inside this call.
    if (m_ussd)
        m_ussd->SendRequest(request, std::move(sent));
    else
        sent(false);
}

std::string TMainform::AppIniPath() const
{
    return BesideExecutable("app.ini");
}

void TMainform::ShowContentPanel()
{
    m_contentPanel->show();
}

void TMainform::ShowInternetPage()
{
    m_navigation->Show(Navigation::Internet);
}

bool TMainform::IsMinimisedOrHidden() const
{
    return isMinimized() || !isVisible();
}

void TMainform::RestoreFromTray()
{
    m_popups->ReleaseSmsPopup();
    // Marks the coming show as a restore, so showEvent does not open the Internet page again.
    m_restoredFromTray = true;
    showNormal();
    raise();
    activateWindow();
}

void TMainform::RequestClose()
{
    m_pinDialogs->MakeOrdinaryWindow();
    close();
}

void TMainform::OpenKeptNewMessage()
{
    // The Messages page is shown even without a kept message or an SMS area; the view opens only
    // when both exist.
    m_navigation->Show(Navigation::Messages);
    SmsArea* sms = m_windows ? m_windows->Sms() : nullptr;
    if (sms && m_lastNewMessage)
        sms->OpenView({static_cast<SmsBox>(m_lastNewMessage->box), static_cast<SmsStorage>(m_lastNewMessage->storage)});
}

void TMainform::ReleaseKeptNewMessage()
{
    m_lastNewMessage.reset();
}

void TMainform::OpenCallRecords()
{
    if (m_callRecords)
        m_callRecords->ShowList(CallEntry::Missed);
}

void TMainform::AnswerCall()
{
    if (m_callManager)
        m_callManager->AnswerRequest();
}

void TMainform::RejectCall()
{
    if (m_callManager)
        m_callManager->RejectRequest();
}

// ---- DeviceStateHost ------------------------------------------------------------------------

void TMainform::ShowState(DeviceState state, DeviceState)
{
    // The previous state is not used; the display depends only on the new state.
    m_display->Show(state);
}

void TMainform::RefreshStatus()
{
    m_status->RepaintStatus();
}

void TMainform::OpenPinDialog()
{
    m_pinDialogs->OpenPin();
}

void TMainform::OpenPukDialogs()
{
    m_pinDialogs->OpenPuk();
}

void TMainform::ClosePinDialogs()
{
    m_pinDialogs->Close();
}

void TMainform::NotifyDeviceStateChanged(DeviceState state)
{
    if (m_windows)
        m_windows->DeviceStateChanged(state);
}

void TMainform::NotifyFieldSizesReady()
{
    // Always reports Ready to the windows.
    if (m_windows)
        m_windows->FieldSizesReady(DeviceState::Ready);
}

void TMainform::SetAccountButtonEnabled(bool enabled)
{
    // The Account button is never left enabled while the Internet button is disabled.
    m_pageButtons[Account]->setEnabled(enabled && m_pageButtons[Internet]->isEnabled());
}

void TMainform::StartSignalPoll()
{
    m_status->StartSignalPoll();
}

void TMainform::StopSignalPoll()
{
    m_status->StopSignalPoll();
}

void TMainform::StartSupplyPoll()
{
    m_status->StartSupplyPoll();
}

void TMainform::StopSupplyPoll()
{
    m_status->StopSupplyPoll();
}

void TMainform::ShowMessage(const QString& text)
{
    ShowMessageBox(this, text, BoxKind::Error);
}

// ---- Title bar, showing and closing ---------------------------------------------------------

void TMainform::ImImage_Title_MinClick()
{
    // With a notification area the window lives there, without a taskbar button.
    if (m_tray->IsTrayAvailable())
        hide();
    else
        showMinimized();
}

void TMainform::ImImage_Title_CloseClick()
{
    close();
}

void TMainform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show that is not a tray restore opens the Internet page; with no windows yet,
    // m_internetPageDue makes SetWindows open it again.
    if (!m_shownOnce && !m_restoredFromTray) {
        OpenPage(Internet);
        m_internetPageDue = m_windows == nullptr;
    }
    m_shownOnce = true;
    // Reset on every show, so a restore affects only the show it caused.
    m_restoredFromTray = false;
}

std::optional<MsgId> TMainform::CloseRefusal() const
{
    // Checked in this order, so the first match is reported: call, data connection, USSD, then
    // busy.
    if (GetCallState() != CallState::Idle)
        return 1032_msg;
    if (GetConnectionState() != ConnectionState::Idle)
        return 1052_msg;
    if (IsUssdPending())
        return 1104_msg;
    if (m_stateMachine->IsBusy())
        return 1098_msg;
    return std::nullopt;
}

void TMainform::closeEvent(QCloseEvent* event)
{
    // The application's quit closes its windows again: an exit already under way is not asked.
    if (m_leaving) {
        event->accept();
        return;
    }
    // Ignored by default and accepted only once every check has passed.
    event->ignore();
    if (const std::optional<MsgId> refusal = CloseRefusal()) {
        ShowMessageBox(this, GetString(*refusal), BoxKind::Error);
        // Restoring brings the window forward when the close came from the tray with the window
        // hidden.
        RestoreFromTray();
        return;
    }
    // Any answer other than the OK result counts as no.
    if (AskMessageBox(this, GetString(1042_msg), BoxKind::Question) != TMessageBoxForm::kResultOk) {
        RestoreFromTray();
        m_pinDialogs->RestoreBoxStyle();
        return;
    }
    m_pinDialogs->MakeOrdinaryWindow();
    // A call may have started while the question was up.
    if (GetCallState() != CallState::Idle) {
        RestoreFromTray();
        return;
    }
    // LeaveCardAndEnd sets m_leaving, so the close the application's quit sends again is accepted
    // at once.
    event->accept();
    LeaveCardAndEnd();
}

void TMainform::CloseForSessionEnd()
{
    // A session end skips the refusal checks and the question.
    m_pinDialogs->MakeOrdinaryWindow();
    LeaveCardAndEnd();
}

void TMainform::LeaveCardAndEnd()
{
    // With no card there is nothing to take offline; otherwise the network stop and the switch to
    // offline are sent to the card worker, which the destructor waits for up to kCardLeaveGrace.
    if (GetDeviceState() != DeviceState::NoCard) {
        CardEngine& engine = m_engine;
        m_startCalls.Send([&engine] {
            engine.NetcardStop();
            engine.SetOperationMode(OperationMode::Offline);
        });
    }
    m_lastNewMessage.reset();
    m_leaving = true;
    // Run connects this to a queued quit, so the loop ends after this handler has returned.
    emit CloseAccepted();
}
