#pragma once

#include <QString>

#include <cstdint>
#include <string>

struct MEC_NetworkPara;
struct MEC_PortProblem;
struct MEC_RegistrationNotice;
struct MEC_ZdonPara;

// The network and registration records of the device engine as windows read them: texts taken
// from the engine's fixed fields once, bounded by each field (the modem's bytes are not trusted
// to carry a terminator).

// The card's network: the system type ("No Service", "Limited Service" or the system's name)
// and the service domain.
struct NetworkParams {
    enum Domain : std::uint8_t { CircuitOnly = 0, PacketOnly = 1, CircuitAndPacket = 2 };

    QString systemType;
    std::uint8_t serviceDomain = CircuitOnly; // other values: no domain

    // Packet service is available (the Internet can be reached).
    bool HasPacketService() const { return serviceDomain == PacketOnly || serviceDomain == CircuitAndPacket; }
};

// The card's registration: operator ("Not Found" when none), registration text (empty when not
// registered) and roaming ("ROAM_ON", "ROAM_OFF" or empty).
struct RegistrationParams {
    QString operatorName;
    QString registration;
    QString roaming;
};

// A registration report of the card, posted with WM_ZDON_NOTIFY; the service domain is
// "CS_ONLY", "PS_ONLY", "CS_PS" or empty.
struct RegistrationNotice {
    QString operatorName;
    QString registration;
    QString serviceDomain;
    QString roaming;
};

// Why the card's port could not be opened on the engine's last try.
struct PortProblem {
    enum Kind : std::uint8_t { None = 0, Busy = 1, NoPermission = 2 };

    Kind kind = None;
    QString port;
    QString holder;  // the program holding a busy port, when it can be seen
};

PortProblem PortProblemOf(const MEC_PortProblem& problem);

// One operator of an operator search, as the settings windows show it.
struct OperatorEntry {
    enum State : int { Unknown = 0, Available = 1, Current = 2, Forbidden = 3 };
    int state = Unknown;
    std::string shortName;
    std::string numericId;
    std::string accessTechnology; // as the engine gives it: "2G", "3G", "0", "2", or other
};

// One call of the modem's current calls (+CLCC).
struct CallListEntry {
    enum Status : int { Active = 0, Held = 1, Dialling = 2, Alerting = 3, Incoming = 4, Waiting = 5 };
    int callIndex = 0;
    int status = Active;
    bool incoming = false;
    bool multiparty = false;
    std::string number;
};

// Where a call's voice goes on this computer. A USB modem carries voice over its own sound
// device (a USB audio interface the desktop's sound settings see), over a vendor port that no
// program here plays, or not at all.
enum class VoiceAudioPath : std::uint8_t {
    None,               // the modem offers this computer no audio path
    ModemSoundDevice,   // the modem is a sound device of this computer
};

// Which SIM code an attempt count is asked for.
enum class SimCode : std::uint8_t { Pin = 1, Puk = 2 };

NetworkParams NetworkParamsOf(const MEC_NetworkPara& para);
RegistrationParams RegistrationParamsOf(const MEC_ZdonPara& para);
RegistrationNotice RegistrationNoticeOf(const MEC_RegistrationNotice& notice);
