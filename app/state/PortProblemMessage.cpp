/*
 * Builds the text shown for a modem port that could not be opened, and decides whether
 * ModemManager is the holder.
 */
#include "app/state/PortProblemMessage.h"

#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

QString PortProblemMessage(const PortProblem& problem, bool heldByModemManager, const QString& ruleFile)
{
    switch (problem.kind) {
    case PortProblem::Busy:
        // A busy port held by ModemManager names the udev rule file rather than the holding
        // process.
        if (heldByModemManager)
            return GetString(9112_msg).arg(problem.port, ruleFile);
        return GetString(9111_msg).arg(problem.port, problem.holder);
    case PortProblem::NoPermission:
        return GetString(9113_msg).arg(problem.port);
    case PortProblem::None:
        break;
    }
    return {};
}

bool HeldByModemManager(const PortProblem& problem)
{
    if (!problem.holder.isEmpty())
        return problem.holder == QLatin1String("ModemManager");
    // With no holder name, a registered ModemManager service on the system bus counts as the
    // holder; an unreachable bus gives false.
    QDBusConnection bus = QDBusConnection::systemBus();
    return bus.isConnected() && bus.interface()
           && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ModemManager1"));
}
