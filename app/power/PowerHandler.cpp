#include "app/power/PowerHandler.h"

#include "engine/card/CardEngine.h"
#include "engine/AppStates.h"
#include "platform/MessageIds.h"

#include <QAbstractEventDispatcher>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
constexpr int kCallTimeoutMs = 2000;

} // namespace

PowerHandler::PowerHandler(CardEngine& engine, ConditionsSource conditions, HWND mainWindow,
                           QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_conditions(std::move(conditions))
    , m_mainWindow(mainWindow)
{
    Timer_Inhibit.setInterval(kInhibitCheckInterval);
    Timer_Inhibit.setSingleShot(true);
    connect(&Timer_Inhibit, &QTimer::timeout, this, &PowerHandler::Timer_InhibitTimer);
}

PowerHandler::~PowerHandler() = default;

bool PowerHandler::Connect()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(kLogindService).value())
        return false;
    m_connected = bus.connect(kLogindService, kLogindPath, kLogindManager,
                              QStringLiteral("PrepareForSleep"), this, SLOT(PrepareForSleep(bool)));
    if (!m_connected)
        return false;
    UpdateInhibitor();
    // The conditions change only while the UI thread handles something: they are looked at
    // again each time it has done so, which costs no wake-up of its own.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &PowerHandler::UpdateInhibitor);
    return true;
}

QDBusUnixFileDescriptor PowerHandler::Inhibit(const char* mode)
{
    if (m_inhibitRefused)
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(kLogindService, kLogindPath, kLogindManager,
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("ModemDesk")
         << QStringLiteral("The modem is in use") << QString::fromLatin1(mode);
    const QDBusReply<QDBusUnixFileDescriptor> reply =
        QDBusConnection::systemBus().call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid()) {
        // Asked for again a second later, and then each second while refused.
        m_inhibitRefused = true;
        Timer_Inhibit.start();
        return {};
    }
    return reply.value();
}

bool PowerHandler::WantsToRefuse() const
{
    return MustRefuseSuspend(m_conditions());
}

void PowerHandler::UpdateInhibitor()
{
    if (!m_connected || m_sleeping)
        return;
    if (WantsToRefuse()) {
        if (!m_block.isValid())
            m_block = Inhibit("block");
    } else if (m_block.isValid()) {
        m_block = QDBusUnixFileDescriptor();
    }
    if (!m_delay.isValid())
        m_delay = Inhibit("delay");
}

void PowerHandler::OnPrepareForSleep(bool start)
{
    if (start) {
        m_sleeping = true;
        m_engine.DisableCheckCard();
        // The card is switched off from the card worker; the delay inhibitor holds the system
        // until it is off.
        CardEngine& engine = m_engine;
        m_sleepCalls.Run<int>([&engine] { return engine.Poweroff(); }, [this](int) {
            SendMessage(m_mainWindow, WM_DEVICE_STATE, MessageValue(DeviceState::NoCard), 0);
            m_delay = QDBusUnixFileDescriptor();
        });
        return;
    }
    m_sleeping = false;
    // After the switch-off, should the system wake before the card was off.
    CardEngine& engine = m_engine;
    m_sleepCalls.Send([&engine] { engine.EnableCheckCard(); });
    UpdateInhibitor();
}
