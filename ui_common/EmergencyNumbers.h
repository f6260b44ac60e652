#pragma once

#include <QString>

// The card's emergency numbers as the call manager knows them, and the number typed into the
// call manager. The PIN dialog asks it on Cancel, so the user can leave a PIN prompt to place
// an emergency call without the SIM being taken for blocked.
class EmergencyNumbers {
public:
    virtual ~EmergencyNumbers() = default;

    virtual bool IsEmergencyNumber(const QString& number) const = 0;
    virtual QString TypedNumber() const = 0;
};
