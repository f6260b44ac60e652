/*
 * Builds the settings windows on request by class name and keeps a raw pointer to each, while the
 * caller owns the window. Once every window exists, it links them to one another. One
 * MainSettingsHost wraps the main window for all the pages that need it. Device-state changes
 * reach only the menu, network and security pages through this class.
 */
#include "app/pages/SettingsWindows.h"

#include "app/Ui_mainfrm.h"
#include "app/pages/MainSettingsHost.h"
#include "engine/card/CardEngine.h"
#include "platform/core/ProfileIni.h"
#include "settings/Ui_setmenufrm.h"
#include "settings/Ui_setnetfrm.h"
#include "settings/Ui_setnetselectfrm.h"
#include "settings/Ui_setsecurityfrm.h"
#include "settings/Ui_updatefrm.h"
#include "settings/Ui_updatesetform.h"
#include "sound/Ui_setsoundfrm.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

// Where the update check sends the user when app.ini names no page of its own.
constexpr char kReleasePage[] = "https://github.com/modemdesk/modemdesk/releases";

// Reads ReleasePage from app.ini's update section with 1000 as the size argument, falling back to
// the built-in release page.
QUrl ReleasePage(const std::string& appIni)
{
    return QUrl(QString::fromStdString(platform::GetPrivateProfileString("update", "ReleasePage", kReleasePage, 1000, appIni)));
}

} // namespace

SettingsWindows::SettingsWindows(TMainform& mainform)
    : m_mainform(mainform)
    , m_host(std::make_unique<MainSettingsHost>(mainform))
{
}

SettingsWindows::~SettingsWindows() = default;

QWidget* SettingsWindows::Create(const QString& windowClass, QWidget* contentPanel)
{
    // The app.ini path is read again on each call. A class this method does not know returns
    // nullptr, so the caller falls back to its own tables.
    CardEngine& engine = RealCardEngine();
    const std::string appIni = m_mainform.AppIniPath();
    if (windowClass == QLatin1String("TSetMenuForm"))
        return m_menu = new TSetMenuForm(contentPanel);
    if (windowClass == QLatin1String("TSet_netform"))
        return m_network = new TSet_netform(contentPanel, *m_host, engine);
    // TManual_Set is built without the content panel, unlike the pages.
    if (windowClass == QLatin1String("TManual_Set"))
        return m_manual = new TManual_Set(*m_host, engine);
    if (windowClass == QLatin1String("TSet_securityform"))
        return m_security = new TSet_securityform(contentPanel, *m_host, engine);
    if (windowClass == QLatin1String("TSet_soundform")) {
        // The startup options use app.ini, update.ini beside the executable, the current user's
        // autostart entry and this executable's path.
        StartupOptions options(appIni, TMainform::BesideExecutable("update.ini"), AutostartEntry::ForUser(),
                               QCoreApplication::applicationFilePath());
        return m_sound = new TSet_soundform(contentPanel, *m_host, std::move(options), nullptr);
    }
    if (windowClass == QLatin1String("TSetDownloadForm"))
        return m_launcher = new TSetDownloadForm(&m_mainform, TMainform::BesideExecutable("update.ini"), ReleasePage(appIni));
    if (windowClass == QLatin1String("TSet_updateform"))
        return m_updatePage = new TSet_updateform(contentPanel, ReleasePage(appIni));
    return nullptr;
}

void SettingsWindows::Link(const std::function<QWidget*(const QString&)>& window)
{
    // A window that was not created stays nullptr: the network page may receive null neighbours,
    // and links that start from a missing window are skipped.
    if (m_network) {
        m_network->SetManualWindow(m_manual);
        m_network->SetSecurityPage(m_security);
    }
    if (m_manual)
        m_manual->SetNetworkPage(m_network);
    if (m_sound)
        m_sound->SetLauncher(m_launcher);
    if (!m_menu)
        return;
    // The profile list and SMS settings pages come from the caller's lookup because they are not
    // created here; either may be a placeholder, or null if absent.
    m_menu->SetPage(TSetMenuForm::Cfgfile, window(QStringLiteral("TSet_netsub")));
    m_menu->SetNetworkPage(m_network);
    m_menu->SetSecurityPage(m_security);
    m_menu->SetPage(TSetMenuForm::Msgcfg, window(QStringLiteral("TSet_msgform")));
    m_menu->SetPage(TSetMenuForm::Soundcfg, m_sound);
    m_menu->SetPage(TSetMenuForm::Restorecfg, m_updatePage);
    // The lambda captures this, so the pages call back into this object, which must outlive them.
    // m_menu is known to be non-null at this point.
    const auto returnToProfiles = [this] { m_menu->CfgfileButtonClick(); };
    for (TSettingsPage* page : {static_cast<TSettingsPage*>(m_network), static_cast<TSettingsPage*>(m_security),
                                static_cast<TSettingsPage*>(m_sound)}) {
        if (page)
            page->SetReturnToProfiles(returnToProfiles);
    }
}

bool SettingsWindows::DeviceStateChanged(QWidget* window, DeviceState state) const
{
    // Returns false for windows not handled here, so the caller can deliver the state another way.
    // The sound, manual and update windows also get false.
    if (window == nullptr)
        return false;
    if (window == m_menu)
        m_menu->DeviceStateChanged(state);
    else if (window == m_network)
        m_network->DeviceStateChanged(state);
    else if (window == m_security)
        m_security->DeviceStateChanged(state);
    else
        return false;
    return true;
}

void SettingsWindows::OpenFromNavigation() const
{
    if (m_menu)
        m_menu->OpenFromNavigation();
}
