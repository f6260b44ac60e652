#include "modemsim/at/DataPortServer.h"

#include "modemsim/at/AtServer.h"
#include "modemsim/at/CommandLine.h"

#include <utility>

namespace modemsim {

namespace {

bool isPacketDialString(const std::string& dial)
{
    // *99# or *99***<cid>#
    return dial.rfind("*99", 0) == 0 && !dial.empty() && dial.back() == '#';
}

} // namespace

DataPortServer::DataPortServer(PacketAvailable packetAvailable)
    : m_packetAvailable(std::move(packetAvailable))
{
}

std::string DataPortServer::receive(std::string_view bytes)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (m_dataMode) {
            const char c = bytes[pos++];
            m_plusCount = c == '+' ? m_plusCount + 1 : 0;
            if (m_plusCount == 3) {
                m_dataMode = false;
                m_plusCount = 0;
                m_assembler.clear();
                out += AtServer::frame("OK");
            }
            continue;
        }
        // Command mode runs up to the line that switches to data mode, if any.
        const std::size_t cr = bytes.find('\r', pos);
        const std::size_t end = cr == std::string_view::npos ? bytes.size() : cr + 1;
        for (const ReceivedLine& line : m_assembler.feed(bytes.substr(pos, end - pos))) {
            if (m_echo)
                out += line.text + "\r";
            out += line.overflow ? AtServer::frame("ERROR") : handleLine(line.text);
        }
        pos = end;
    }
    return out;
}

std::string DataPortServer::dropCarrier()
{
    if (!m_dataMode)
        return {};
    m_dataMode = false;
    return AtServer::frame("NO CARRIER");
}

std::string DataPortServer::handleLine(const std::string& line)
{
    const auto commands = parseCommandLine(line);
    if (!commands)
        return line.empty() ? std::string() : AtServer::frame("ERROR");
    for (const AtCommand& cmd : *commands) {
        if (cmd.name == "E") {
            m_echo = cmd.value == "1";
        } else if (cmd.name == "Z" || cmd.name == "&F") {
            m_echo = true;
        } else if (cmd.name == "D") {
            if (!isPacketDialString(cmd.value) || !m_packetAvailable())
                return AtServer::frame("NO CARRIER");
            m_dataMode = true;
            return AtServer::frame("CONNECT 7200000");
        } else if (cmd.name != "H" && cmd.name != "V" && cmd.name != "Q" && cmd.name != "&C"
                   && cmd.name != "&D" && cmd.name != "X" && cmd.name != "+CGDCONT") {
            return AtServer::frame("ERROR");
        }
    }
    return AtServer::frame("OK");
}

} // namespace modemsim
