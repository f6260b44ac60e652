#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <string>

// How often the update check runs, from update.ini's "UpdateType".
enum class UpdateType { EveryStart = 1, Weekly = 2, Monthly = 3 };

// A "LastUpdateTime" text, year, month and day separated by "."; nothing when it is no date.
std::optional<QDate> ParseUpdateDate(const QString& text);

// Whether a check is due today: every start always; weekly from 7 whole days apart, monthly
// from 31 (the distance divided by the average month, 30.4375 days), either way round. Any
// type other than 1 and 2 counts as monthly; a weekly or monthly check without a readable
// last date is due (nothing says one was done).
bool UpdateDue(int updateType, const QString& lastUpdate, const QDate& today);

// Owns the update launcher's state apart from its timer: the entries read from update.ini when
// it is created and the count of one-second ticks. The decision is taken once, on the 121st tick
// after the count was started.
class UpdateLauncher {
public:
    static constexpr int kDecisionTick = 120;

    // Reads "CONFIG"/"UseUpdate", "UpdateType" and "LastUpdateTime" of the update.ini at path;
    // an entry that is missing or empty keeps the value before it.
    void ReadSettings(const std::string& updateIniPath);

    bool Enabled() const { return m_enabled; }
    int Type() const { return m_type; }
    const QString& LastUpdate() const { return m_lastUpdate; }
    int Ticks() const { return m_ticks; }

    // Starting or stopping the check both count from zero again.
    void ResetTicks() { m_ticks = 0; }

    // What one tick decided.
    enum class Tick { Wait, StopNotDue, StopAndCheck };
    Tick OnTick(const QDate& today);

private:
    bool m_enabled = false;
    int m_type = 1;
    QString m_lastUpdate;
    int m_ticks = 0;
};
