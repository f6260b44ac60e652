#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

// A call's state as +CLCC numbers it.
enum class CallState { Active = 0, Held = 1, Dialling = 2, Alerting = 3, Incoming = 4, Waiting = 5 };

struct Call {
    int id = 0;              // 1..7, the number +CLCC and +CHLD=1x/2x use
    bool outgoing = false;
    CallState state = CallState::Active;
    std::string number;      // empty when the caller withheld it
    bool multiparty = false;
};

// What the card tells the host about calls on its own.
struct CallReport {
    enum class Kind { Ring, Waiting, Ended, Busy };
    Kind kind = Kind::Ring;
    std::string number;
};

// Owns the card's voice calls (at most three) and the rules of 3GPP TS 27.007 for holding,
// swapping, joining and splitting them. Both the host's commands and the far ends (the tester)
// act on it; every change the host cannot see in a command's answer leaves a report.
class CallTable {
public:
    static constexpr std::size_t kMaxCalls = 3;

    const std::vector<Call>& calls() const { return m_calls; }
    std::vector<CallReport> takeReports();

    // Host side. Each answers false when the rules do not allow the step.
    bool dial(std::string_view number);
    bool answer();
    bool hangUpAll();
    bool hold(std::string_view code);  // the value of +CHLD: 0, 1, 1x, 2, 2x, 3

    // Far-end side.
    bool ring(std::string_view number);  // a new call: ringing, or waiting beside others
    bool ringAgain();                    // the ringing call rings once more
    bool farAnswer();                    // the called party picks up
    bool farBusy();                      // the called party is busy
    bool farRelease(int id);             // 0: the first connected, held or alerting call
    bool ringOut();                      // the caller gives up before anyone answered

    // Audio: loudspeaker level in the card's own range, microphone mute, tones sent.
    int levelMin() const { return m_levelMin; }
    int levelMax() const { return m_levelMax; }
    void setLevelRange(int min, int max);
    int level() const { return m_level; }
    bool setLevel(int level);
    bool muted() const { return m_muted; }
    void setMuted(bool muted) { m_muted = muted; }
    static bool isTone(char c);
    bool sendTone(char tone);
    const std::string& tonesSent() const { return m_tones; }

    // Call waiting service (+CCWA mode): off, a new call meets a busy line.
    bool waitingEnabled() const { return m_waitingEnabled; }
    void setWaitingEnabled(bool on) { m_waitingEnabled = on; }

private:
    Call* find(CallState state);
    bool any(CallState state) const;
    int freeId() const;
    void release(int id);
    void setState(CallState from, CallState to);
    void settleMultiparty();

    std::vector<Call> m_calls;
    std::vector<CallReport> m_reports;
    int m_levelMin = 0;
    int m_levelMax = 5;
    int m_level = 3;
    bool m_muted = false;
    bool m_waitingEnabled = true;
    std::string m_tones;
};

} // namespace modemsim
