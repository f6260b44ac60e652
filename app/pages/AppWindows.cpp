/*
 * Builds every window after the main window in one fixed pass. For each class name it uses a
 * settings window, an entry from the table of real windows, a page built on the shared SMS area or
 * card engine, or a placeholder page. Each window gets its class as objectName and starts hidden,
 * which lets Window find it later. After creation, the data page gets its log, the settings
 * windows are linked, then the SMS and phonebook windows are wired through shell callbacks.
 * Device-state changes go out in a separate fixed order, and the settings windows get the first
 * chance to take them.
 */
#include "app/pages/AppWindows.h"

#include "app/Ui_mainfrm.h"
#include "app/about/TAboutBox.h"
#include "app/pages/SettingsWindows.h"
#include "app/pages/TPlaceholderPage.h"
#include "dataconn/ProfileDialog.h"
#include "dataconn/Ui_dataconnectlog.h"
#include "dataconn/Ui_setnetsub.h"
#include "engine/card/CardEngine.h"
#include "engine/settings/Settings.h"
#include "phonebook/Ui_pbedit.h"
#include "phonebook/Ui_pbmain.h"
#include "phonebook/Ui_pbsel.h"
#include "phonebook/Ui_pbview.h"
#include "services/Satmenudisplay.h"
#include "services/Ui_affixationfrm.h"
#include "services/Ui_setsupply.h"
#include "services/Ui_ussd.h"
#include "app/notices/NoticeCenter.h"
#include "sms/SmsArea.h"
#include "sms/SmsStoreAccess.h"
#include "sms/Ui_setmsgfrm.h"
#include "sms/Ui_smseditfrm.h"
#include "sms/Ui_smslistfrm.h"
#include "sms/Ui_smsmainfrm.h"
#include "sms/Ui_smsreadfrm.h"
#include "ui_common/DeviceStateListener.h"
#include "ui_common/MessageRouter.h"
#include "ui_common/Ui_checkpassword.h"
#include "ui_common/Ui_messagebox.h"
#include "ui_common/Ui_progressbox.h"
#include "platform/core/AppDirectory.h"
#include "voice/Ui_callmanager.h"
#include "voice/Ui_cr.h"

#include <functional>
#include <map>

namespace {

// These two names appear in the creation order, the device-state order, the page table and
// FieldSizesReady, so one constant keeps all four in step.
const QString kSmsFolders = QStringLiteral("TFrmSmsMain");
const QString kContacts = QStringLiteral("TFrmContacts");

// The SMS settings page: its title in the main window's title bar, Cancel back to the settings menu.
QWidget* CreateSmsSettingsPage(QWidget* mainWindow, QWidget* contentPanel)
{
    // Both hooks do nothing when mainWindow is not a TMainform or the menu is not found, so the
    // page can also be built against a plain widget.
    auto showTitle = [mainWindow](const QString& title) {
        if (auto* mainform = dynamic_cast<TMainform*>(mainWindow))
            mainform->ShowTitle(title);
    };
    auto backToMenu = [contentPanel] {
        // Only direct children of contentPanel are searched, by objectName. A menu created
        // anywhere else is not found, and Cancel then does nothing.
        if (auto* menu = contentPanel->findChild<QWidget*>(QStringLiteral("TSetMenuForm"), Qt::FindDirectChildrenOnly)) {
            menu->show();
            menu->raise();
        }
    };
    return new TSet_msgform(contentPanel, AllConfig(), RealCardEngine(), showTitle, backToMenu);
}

// The windows that exist as real windows already; the others start as placeholder pages.
using Factory = std::function<QWidget*(QWidget* mainWindow, QWidget* contentPanel)>;
// Built once on first use as a function-local static. Dialogs take mainWindow as parent, and pages
// take the content panel.
const std::map<QString, Factory>& RealWindows()
{
    static const std::map<QString, Factory> windows = {
        {QStringLiteral("TAboutBox"), [](QWidget* main, QWidget*) { return new TAboutBox(main); }},
        {QStringLiteral("TMessageBoxForm"), [](QWidget* main, QWidget*) { return new TMessageBoxForm(main); }},
        {QStringLiteral("TCheckPasswordForm"), [](QWidget* main, QWidget*) { return new TCheckPasswordForm(main); }},
        {QStringLiteral("TProgressBoxForm"),
         [](QWidget* main, QWidget*) { return new TProgressBoxForm(main, QString()); }},
        {QStringLiteral("TAffixationfrm"),
         [](QWidget*, QWidget* panel) { return new TAffixationfrm(panel, TMainform::BesideExecutable("app.ini")); }},
        {QStringLiteral("Tussdfrm"), [](QWidget*, QWidget* panel) { return new Tussdfrm(panel); }},
        {QStringLiteral("TSatMenuDisplayForm"), [](QWidget*, QWidget* panel) { return new TSatMenuDisplayForm(panel); }},
        {QStringLiteral("TSet_msgform"), CreateSmsSettingsPage},
    };
    return windows;
}

} // namespace

const std::vector<QString>& AppWindows::CreationOrder()
{
    // The order matters. Windows are created, named, registered for messages and deleted in
    // reverse following this list. A factory that looks up another window only finds it if that
    // window comes earlier, as TSet_netpopform and TSet_netpopeditform do for TSet_netsub.
    static const std::vector<QString> order = {
        QStringLiteral("TAboutBox"),           QStringLiteral("TSetMenuForm"),
        QStringLiteral("TMessageBoxForm"),     QStringLiteral("TSet_msgform"),
        QStringLiteral("TSet_netpopform"),     QStringLiteral("TSet_netpopeditform"),
        QStringLiteral("TSet_netform"),        QStringLiteral("TManual_Set"),
        QStringLiteral("TSet_securityform"),   QStringLiteral("TSet_soundform"),
        QStringLiteral("TFrmCopyTips"),        QStringLiteral("TFmEditPB"),
        kContacts,                             QStringLiteral("TFrmSel"),
        kSmsFolders,                           QStringLiteral("TFrmSmsList"),
        QStringLiteral("TFrmSmsEdit"),         QStringLiteral("TFrmSmsRead"),
        QStringLiteral("TgetInput"),           QStringLiteral("TSatMenuDisplayForm"),
        QStringLiteral("TData_connectform"),   QStringLiteral("TCheckPasswordForm"),
        QStringLiteral("TCrForm"),             QStringLiteral("TSet_netsub"),
        QStringLiteral("TSet_SS"),             QStringLiteral("TCallHangupMsgDfm"),
        QStringLiteral("TCall_managerform"),   QStringLiteral("TAffixationfrm"),
        QStringLiteral("Tussdfrm"),            QStringLiteral("TDataLogForm"),
        QStringLiteral("TFrmViewPB"),          QStringLiteral("TProgressBoxForm"),
        QStringLiteral("TSetDownloadForm"),    QStringLiteral("TSet_updateform"),
    };
    return order;
}

const std::vector<QString>& AppWindows::DeviceStateOrder()
{
    // TSet_netsub is not in this list; DeviceStateChanged notifies it separately, after all of
    // these.
    static const std::vector<QString> order = {
        QStringLiteral("TSetMenuForm"),        QStringLiteral("TSet_securityform"),
        QStringLiteral("TSet_msgform"),        QStringLiteral("TSet_netform"),
        kSmsFolders,                           kContacts,
        QStringLiteral("TCall_managerform"),   QStringLiteral("TData_connectform"),
        QStringLiteral("TSatMenuDisplayForm"), QStringLiteral("TSet_SS"),
        QStringLiteral("Tussdfrm"),
    };
    return order;
}

// m_sms is built in the initializer list because the SMS page factories below dereference it while
// the loop runs.
AppWindows::AppWindows(QWidget* mainWindow, QWidget* contentPanel, const DataConnectEnvironment& dataEnvironment)
    : m_sms(std::make_unique<SmsArea>(RealSmsStore()))
{
    // Without a real TMainform, no settings windows are created and the engine falls back to
    // RealCardEngine().
    auto* mainform = dynamic_cast<TMainform*>(mainWindow);
    if (mainform)
        m_settings = std::make_unique<SettingsWindows>(*mainform);
    // The call and phonebook windows use the card calls the main window was given.
    CardEngine& engine = mainform ? mainform->Engine() : RealCardEngine();
    // The pages of the content panel that exist as real windows already.
    const std::map<QString, std::function<QWidget*()>> pages = {
        {QStringLiteral("TData_connectform"), [&] { return new TData_connectform(contentPanel, dataEnvironment); }},
        {QStringLiteral("TDataLogForm"), [&] { return new TDataLogForm(contentPanel); }},
        {QStringLiteral("TSet_SS"), [&] { return new TSet_SS(contentPanel); }},
        {kSmsFolders, [&] { return new TFrmSmsMain(contentPanel, *m_sms); }},
        {QStringLiteral("TFrmSmsList"), [&] { return new TFrmSmsList(contentPanel, *m_sms); }},
        {QStringLiteral("TFrmSmsEdit"), [&] { return new TFrmSmsEdit(contentPanel, *m_sms); }},
        {QStringLiteral("TFrmSmsRead"), [&] { return new TFrmSmsRead(contentPanel, *m_sms); }},
        {kContacts, [&] { return new TFrmContacts(contentPanel, engine); }},
        {QStringLiteral("TFmEditPB"), [&] { return new TFmEditPB(contentPanel, engine); }},
        {QStringLiteral("TFrmViewPB"), [&] { return new TFrmViewPB(contentPanel, engine); }},
        {QStringLiteral("TFrmSel"), [&] { return new TFrmSel(mainWindow, engine); }},
        {QStringLiteral("TSet_netpopform"), [&] { return new TSet_netpopform(mainWindow); }},
        {QStringLiteral("TCrForm"), [&] { return new TCrForm(contentPanel, RealCallRecordStore()); }},
        {QStringLiteral("TCall_managerform"),
         [&] { return new TCall_managerform(contentPanel, engine, platform::appFile("volconfig.ran")); }},
        {QStringLiteral("TSet_netpopeditform"), [&] { return new TSet_netpopeditform(mainWindow); }},
        {QStringLiteral("TSet_netsub"), [&] {
             // This lookup runs inside the creation loop and works only because both pop forms
             // were created earlier. If either is missing or of another type, qobject_cast passes
             // nullptr.
             return new TSet_netsub(contentPanel, qobject_cast<TSet_netpopform*>(Window(QStringLiteral("TSet_netpopform"))),
                                    qobject_cast<TSet_netpopeditform*>(Window(QStringLiteral("TSet_netpopeditform"))));
         }},
    };
    // Each class is tried in this order: SettingsWindows::Create, the real-window table, the page
    // table, then a placeholder. Example: Create returns nullptr for TSet_msgform, so
    // CreateSmsSettingsPage builds it from the real-window table.
    for (const QString& windowClass : CreationOrder()) {
        QWidget* window = m_settings ? m_settings->Create(windowClass, contentPanel) : nullptr;
        const auto real = RealWindows().find(windowClass);
        const auto page = pages.find(windowClass);
        if (!window)
            window = real != RealWindows().end() ? real->second(mainWindow, contentPanel)
                     : page != pages.end()       ? page->second()
                                                 : new TPlaceholderPage(windowClass, contentPanel);
        // Setting the objectName to the class name is what Window, CreatedOrder and the settings
        // menu's findChild lookup rely on later.
        window->setObjectName(windowClass);
        window->hide();
        // m_windows holds QPointers, so a window that its Qt parent deletes reads null and every
        // loop over the list skips it.
        m_windows.emplace_back(window);
    }
    // The data page gets SetLog even when the log is null. Only the traffic-limit setup and
    // connection are skipped then.
    auto* log = qobject_cast<TDataLogForm*>(Window(QStringLiteral("TDataLogForm")));
    if (auto* data = qobject_cast<TData_connectform*>(Window(QStringLiteral("TData_connectform")))) {
        data->SetLog(log);
        if (log) {
            log->SetTrafficLimit(dataEnvironment.trafficLimit);
            QObject::connect(log, &TDataLogForm::TrafficLimitChanged, data, &TData_connectform::SetTrafficLimit);
        }
    }
    // Link runs only after the loop, because it looks up TSet_netsub and TSet_msgform, which are
    // created after the settings menu.
    if (m_settings)
        m_settings->Link([this](const QString& windowClass) { return Window(windowClass); });
    // SMS linking has to come first: LinkPhonebookWindows starts from m_sms->Shell() and
    // Composer(), which the windows and shell set here provide, and adds its hooks to that shell.
    LinkSmsWindows(mainWindow);
    LinkPhonebookWindows(mainWindow);
}

TFrmContacts* AppWindows::Contacts() const
{
    return qobject_cast<TFrmContacts*>(Window(kContacts));
}

void AppWindows::LinkPhonebookWindows(QWidget* mainWindow)
{
    TFrmContacts* contacts = Contacts();
    auto* editor = qobject_cast<TFmEditPB*>(Window(QStringLiteral("TFmEditPB")));
    auto* viewer = qobject_cast<TFrmViewPB*>(Window(QStringLiteral("TFrmViewPB")));
    auto* picker = qobject_cast<TFrmSel*>(Window(QStringLiteral("TFrmSel")));
    // Without the contacts page nothing is linked here, not even the SMS save and pick hooks.
    if (!contacts)
        return;
    ContactsShell shell;
    shell.mainWindow = mainWindow;
    if (auto* mainform = dynamic_cast<TMainform*>(mainWindow)) {
        auto title = [mainform] { return mainform->TitleText(); };
        auto showTitle = [mainform](const QString& text) { mainform->ShowTitle(text); };
        shell.title = title;
        shell.showTitle = showTitle;
        shell.lock = [mainform](bool lock) { mainform->LockForRun(lock); };
        if (editor)
            editor->SetTitleHooks(title, showTitle);
        if (viewer)
            viewer->SetTitleHooks(title, showTitle);
    }
    // The callbacks hold QPointer copies, so a window destroyed later turns its callback into a
    // no-op.
    QPointer<TFrmSmsEdit> composer = m_sms->Composer();
    shell.openComposer = [composer](const QString& recipients) {
        if (composer)
            composer->OpenComposerFor(recipients, true);
    };
    contacts->SetShell(std::move(shell));
    contacts->SetWindows(editor, viewer, picker);
    if (editor)
        editor->SetContacts(contacts);

    // The SMS windows save numbers through the contacts window and pick recipients with the picker.
    SmsShell sms = m_sms->Shell();
    QPointer<TFrmContacts> contactsWindow = contacts;
    QPointer<TFrmSmsList> list = m_sms->List();
    sms.saveNumber = [contactsWindow, list](const std::string& number, TFrmSmsRead* reader) {
        if (!contactsWindow)
            return;
        QPointer<TFrmSmsRead> shown = reader;
        // After a save, the reader that asked shows the new name. If that reader is gone, the list
        // is refreshed instead.
        contactsWindow->SaveNumber(QString::fromStdString(number), nullptr, [shown, list](const QString& name) {
            if (shown)
                shown->SetShownName(name);
            else if (list)
                list->RefreshList();
        });
    };
    if (picker) {
        QPointer<TFrmSel> chooser = picker;
        // With no picker, the shell keeps whatever pickContacts it already had.
        sms.pickContacts = [chooser] { return chooser ? chooser->PickNumbers().toStdString() : std::string(); };
    }
    // This replaces the shell set in LinkSmsWindows with a copy that keeps its hooks and adds
    // saveNumber and pickContacts.
    m_sms->SetShell(std::move(sms));
}

void AppWindows::LinkSmsWindows(QWidget* mainWindow)
{
    m_sms->SetWindows(qobject_cast<TFrmSmsMain*>(Window(kSmsFolders)),
                      qobject_cast<TFrmSmsList*>(Window(QStringLiteral("TFrmSmsList"))),
                      qobject_cast<TFrmSmsEdit*>(Window(QStringLiteral("TFrmSmsEdit"))),
                      qobject_cast<TFrmSmsRead*>(Window(QStringLiteral("TFrmSmsRead"))));
    // The shell starts empty, so a mainWindow that is not a TMainform leaves the title, lock and
    // new-SMS notice hooks unset.
    SmsShell shell;
    shell.mainWindow = mainWindow;
    if (auto* mainform = dynamic_cast<TMainform*>(mainWindow)) {
        shell.title = [mainform] { return mainform->TitleText(); };
        shell.showTitle = [mainform](const QString& title) { mainform->ShowTitle(title); };
        shell.lock = [mainform](bool lock) { mainform->LockForRun(lock); };
        shell.clearNewSmsNotice = [mainform] { mainform->Notices().ClearNewSmsNotice(); };
    }
    m_sms->SetShell(std::move(shell));
}

AppWindows::~AppWindows()
{
    // Windows are deleted newest first, so a window built with pointers to earlier ones, such as
    // TSet_netsub, goes before them. m_sms is reset only after the loop because the SMS pages were
    // built on a reference to it.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        delete it->data();
    m_sms.reset();
}

QWidget* AppWindows::Window(const QString& windowClass) const
{
    // This is a linear search by objectName; if two windows share a name, the first one created is
    // returned.
    for (const QPointer<QWidget>& window : m_windows) {
        if (window && window->objectName() == windowClass)
            return window;
    }
    return nullptr;
}

std::vector<QString> AppWindows::CreatedOrder() const
{
    std::vector<QString> names;
    for (const QPointer<QWidget>& window : m_windows) {
        if (window)
            names.push_back(window->objectName());
    }
    return names;
}

void AppWindows::RegisterHandlers(MessageRouter& router) const
{
    for (const QPointer<QWidget>& window : m_windows) {
        // Only windows that derive from MessageHandlerOwner register, and a null entry casts to
        // null and is skipped.
        if (auto* owner = dynamic_cast<MessageHandlerOwner*>(window.data()))
            owner->RegisterHandlers(router);
    }
}

void AppWindows::Notify(const QString& windowClass, DeviceState state) const
{
    QWidget* window = Window(windowClass);
    // A window that SettingsWindows accepts is not also called as a DeviceStateListener. A missing
    // window is null, so both steps pass over it.
    if (m_settings && m_settings->DeviceStateChanged(window, state))
        return;
    if (auto* listener = dynamic_cast<DeviceStateListener*>(window))
        listener->DeviceStateChanged(state);
}

void AppWindows::DeviceStateChanged(DeviceState state) const
{
    for (const QString& windowClass : DeviceStateOrder())
        Notify(windowClass, state);
    // The profile list tells a ready card the default profile's context; it only listens.
    Notify(QStringLiteral("TSet_netsub"), state);
}

void AppWindows::FieldSizesReady(DeviceState state) const
{
    Notify(kSmsFolders, state);
    Notify(kContacts, state);
}
