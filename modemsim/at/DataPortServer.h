#pragma once

#include "modemsim/at/LineAssembler.h"

#include <functional>
#include <string>
#include <string_view>

namespace modemsim {

// The card's data port: a few commands (AT, ATZ, ATE, AT&F, ATD*99#, ATH) and, after CONNECT,
// a data mode that swallows the host's bytes until "+++" brings it back to commands. Enough for
// a dialler to get through its chat script.
class DataPortServer {
public:
    // Whether packet service is there to dial into.
    using PacketAvailable = std::function<bool()>;

    explicit DataPortServer(PacketAvailable packetAvailable);

    // Bytes from the host; returns what the port answers.
    std::string receive(std::string_view bytes);
    bool inDataMode() const { return m_dataMode; }
    // The connection ends from the network side.
    std::string dropCarrier();

private:
    std::string handleLine(const std::string& line);

    PacketAvailable m_packetAvailable;
    LineAssembler m_assembler;
    bool m_echo = true;
    bool m_dataMode = false;
    int m_plusCount = 0;
};

} // namespace modemsim
