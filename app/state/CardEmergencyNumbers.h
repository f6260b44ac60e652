#pragma once

#include "ui_common/EmergencyNumbers.h"

#include <QStringList>

// Owns the card's emergency numbers, read when the card comes online, for the start-up PIN
// prompt: a user who cancels it to call one of them does not get the SIM taken for blocked.
class CardEmergencyNumbers final : public EmergencyNumbers {
public:
    void Set(QStringList numbers) { m_numbers = std::move(numbers); }
    const QStringList& Numbers() const { return m_numbers; }

    bool IsEmergencyNumber(const QString& number) const override { return m_numbers.contains(number); }
    // The call manager's typed number; nothing is typed while there is no call window.
    QString TypedNumber() const override { return {}; }

private:
    QStringList m_numbers;
};
