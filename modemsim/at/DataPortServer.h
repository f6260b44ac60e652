#pragma once

#include "modemsim/at/LineAssembler.h"
#include "modemsim/model/CardModel.h"

#include <functional>
#include <string>
#include <string_view>

namespace modemsim {

// The card's data port: a few commands (AT, ATZ, ATE, AT&F, +CGDCONT, ATD*99#, ATH) and, after
// CONNECT, a data mode that swallows the host's bytes until "+++" brings it back to commands.
// Enough for a dialler to get through its chat script. A dial connects only into a defined
// packet context.
class DataPortServer {
public:
    // Whether packet service is there to dial into.
    using PacketAvailable = std::function<bool()>;
    // Runs a function on the card's packet contexts, under the card's lock.
    using ContextAccess = std::function<void(const std::function<void(PdpContexts&)>&)>;

    DataPortServer(PacketAvailable packetAvailable, ContextAccess contexts);

    // Bytes from the host; returns what the port answers.
    std::string receive(std::string_view bytes);
    bool inDataMode() const { return m_dataMode; }
    // The connection ends from the network side.
    std::string dropCarrier();

private:
    std::string handleLine(const std::string& line);

    bool contextDefined(int cid) const;

    PacketAvailable m_packetAvailable;
    ContextAccess m_contexts;
    LineAssembler m_assembler;
    bool m_echo = true;
    bool m_dataMode = false;
    int m_plusCount = 0;
};

} // namespace modemsim
