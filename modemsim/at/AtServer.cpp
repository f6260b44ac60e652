/*
 * Interprets the simulated card's AT command lines. The constructor has each command group
 * register its handlers into one table. handleLine parses a line and runs its commands in order,
 * and finalResult formats the last reply by the session's error mode. A command asking for text
 * stores a continuation that handleText runs once. unsolicited collects the queued reports of five
 * groups.
 */
#include "modemsim/at/AtServer.h"

#include "modemsim/at/AtText.h"

namespace modemsim {

AtServer::AtServer(CardModel& model)
    : m_model(model),
      m_general(model, m_session),
      m_sim(model),
      m_network(model, m_session),
      m_vendor(model, m_session),
      m_messaging(model, m_session),
      m_phonebook(model, m_session),
      m_services(model),
      m_ussd(model, m_session),
      m_calls(model, m_session)
{
    m_general.registerInto(m_table);
    m_sim.registerInto(m_table);
    m_network.registerInto(m_table);
    m_vendor.registerInto(m_table);
    m_messaging.registerInto(m_table);
    m_phonebook.registerInto(m_table);
    m_services.registerInto(m_table);
    m_ussd.registerInto(m_table);
    m_toolkit.registerInto(m_table);
    m_calls.registerInto(m_table);
}

std::string AtServer::frame(std::string_view line)
{
    // For example, "OK" becomes "\r\nOK\r\n".
    std::string out = "\r\n";
    out += line;
    out += "\r\n";
    return out;
}

std::string AtServer::finalResult(const CommandReply& reply) const
{
    switch (reply.final) {
    case CommandReply::Final::Ok: return frame("OK");
    case CommandReply::Final::Connect: return frame("CONNECT");
    case CommandReply::Final::NoCarrier: return frame("NO CARRIER");
    case CommandReply::Final::Error: return frame("ERROR");
    case CommandReply::Final::Cms:
        // +CMS codes are numeric in every error mode except 0, which gives plain ERROR.
        if (m_session.errorMode == 0)
            return frame("ERROR");
        return frame("+CMS ERROR: " + std::to_string(reply.cms));
    case CommandReply::Final::Cme:
        // For +CME, mode 1 gives the number, mode 2 the text from cmeErrorText, and any other mode
        // plain ERROR.
        if (m_session.errorMode == 1)
            return frame("+CME ERROR: " + std::to_string(static_cast<int>(reply.cme)));
        if (m_session.errorMode == 2)
            return frame(std::string("+CME ERROR: ") + cmeErrorText(reply.cme));
        return frame("ERROR");
    }
    return frame("ERROR");
}

ServerOutput AtServer::handleLine(std::string_view line)
{
    ServerOutput out;
    // Echo returns the line with CR ahead of any result.
    if (m_session.echo) {
        out.text += line;
        out.text += '\r';
    }
    const auto commands = parseCommandLine(line);
    if (!commands) {
        // A line that does not start with AT is noise on the line; a broken one is an error.
        if (line.size() >= 2 && equalsIgnoringCase(line.substr(0, 2), "AT"))
            out.text += frame("ERROR");
        return out;
    }
    CommandReply last = CommandReply::ok();
    for (const AtCommand& cmd : *commands) {
        const auto handler = m_table.find(cmd.name);
        // Names starting with *MD answer ERROR unless the dialect allows vendor commands, even
        // when a handler is registered.
        const bool known = handler != m_table.end()
                           && (m_model.dialect().vendorCommands || cmd.name.rfind("*MD", 0) != 0);
        CommandReply reply = known ? handler->second(cmd) : CommandReply::error();
        for (const std::string& info : reply.lines)
            out.text += frame(info);
        // Delays add up across the line; commands of 100 ms and 50 ms give 150 ms.
        out.delay += reply.delay;
        // last ends up as the first failing reply or, if none fails, the final command's reply,
        // and it alone sets the final result.
        last = reply;
        if (reply.onText) {
            // The rest of the line is not run: the card now waits for the text.
            m_awaitingText = std::move(reply.onText);
            out.text += "\r\n> ";
            // This return skips the call at the end, so host changes are accepted here as well.
            m_vendor.acceptHostChanges();
            return out;
        }
        // A failure stops the line; if the second of three commands fails, the third never runs.
        if (!reply.succeeded())
            break;
    }
    out.text += finalResult(last);
    m_vendor.acceptHostChanges();
    return out;
}

ServerOutput AtServer::handleText(std::string_view text, bool cancelled)
{
    ServerOutput out;
    // The continuation is moved out before the checks so it runs at most once and an ESC also
    // clears it.
    auto take = std::move(m_awaitingText);
    m_awaitingText = nullptr;
    if (!take || cancelled)
        return out;  // ESC drops the text without an answer, as modems do
    CommandReply reply = take(text);
    for (const std::string& info : reply.lines)
        out.text += frame(info);
    out.delay += reply.delay;
    out.text += finalResult(reply);
    return out;
}

std::string AtServer::unsolicited()
{
    std::string out;
    // The group order fixes the output order: messaging codes come first and call codes last.
    for (const std::string& line : m_messaging.reports())
        out += frame(line);
    for (const std::string& line : m_network.reports())
        out += frame(line);
    for (const std::string& line : m_vendor.reports())
        out += frame(line);
    for (const std::string& line : m_ussd.reports())
        out += frame(line);
    for (const std::string& line : m_calls.reports())
        out += frame(line);
    return out;
}

} // namespace modemsim
