/*
 * Serves the card's data port with a small command set and a data mode. receive feeds command
 * bytes to the line assembler and answers each finished line through handleLine. When a packet
 * dial succeeds it switches to data mode, where it only watches for "+++". Packet availability and
 * the context table come from the two callbacks given at construction.
 */
#include "modemsim/at/DataPortServer.h"

#include "modemsim/at/AtServer.h"
#include "modemsim/at/CommandLine.h"
#include "modemsim/at/ServiceCommands.h"
#include "platform/dialup/PppPeerFiles.h"

#include <optional>

#include <utility>

namespace modemsim {

namespace {

// The context a packet dial string asks for; nothing for a string that is not a packet dial.
std::optional<int> contextOfDial(const std::string& dial)
{
    // Only strings starting with "*99" and ending with '#' are passed on. The prefix test fails
    // first for an empty string, so back() is never reached on it.
    if (dial.rfind("*99", 0) != 0 || dial.back() != '#')
        return std::nullopt;
    return platform::dialup::PacketContextOfDial(dial);
}

std::string framed(const CommandReply& reply)
{
    std::string out;
    for (const std::string& line : reply.lines)
        out += AtServer::frame(line);
    // The data port has no +CME ERROR, so any failed reply becomes a plain ERROR whatever its
    // code.
    return out + AtServer::frame(reply.succeeded() ? "OK" : "ERROR");
}

} // namespace

DataPortServer::DataPortServer(PacketAvailable packetAvailable, ContextAccess contexts)
    : m_packetAvailable(std::move(packetAvailable)), m_contexts(std::move(contexts))
{
}

bool DataPortServer::contextDefined(int cid) const
{
    bool defined = false;
    m_contexts([&](PdpContexts& contexts) { defined = contexts.count(cid) > 0; });
    return defined;
}

std::string DataPortServer::receive(std::string_view bytes)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (m_dataMode) {
            const char c = bytes[pos++];
            // Only three '+' in a row count. Any other byte resets the count, so "++a+" does not
            // leave data mode.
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
        // Command bytes are fed at most up to the next CR, so bytes after a line that entered data
        // mode are read by the data branch.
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
            const std::optional<int> cid = contextOfDial(cmd.value);
            if (!cid || !m_packetAvailable() || !contextDefined(*cid))
                return AtServer::frame("NO CARRIER");
            m_dataMode = true;
            return AtServer::frame("CONNECT 7200000");
        } else if (cmd.name == "+CGDCONT") {
            CommandReply reply;
            m_contexts([&](PdpContexts& contexts) { reply = answerContextCommand(contexts, cmd); });
            // Within a multi-command line, a successful +CGDCONT gives no lines and processing
            // goes on. Alone or on failure, its own reply is returned.
            if (!reply.succeeded() || commands->size() == 1)
                return framed(reply);
        } else if (cmd.name != "H" && cmd.name != "V" && cmd.name != "Q" && cmd.name != "&C"
                   && cmd.name != "&D" && cmd.name != "X") {
            // Any other command ends the line with ERROR, though changes made by earlier commands
            // on it, such as E0, stay.
            return AtServer::frame("ERROR");
        }
    }
    return AtServer::frame("OK");
}

} // namespace modemsim
