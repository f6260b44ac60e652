/*
 * Puts a scripted link between the engine and a simulated card. Each command the engine writes is
 * counted per text in the shared Script, and any spoiled map entry for that (command, count) pair
 * picks its fate. The card's replies pass through FromCard, which watches for the answer's end to
 * clear the answering flag and garbles lines when asked. HostileModem holds the card and Script
 * shared by every link Links() makes. Flood reaches the link now open through Script::link.
 */
#include "HostileModem.h"

#include "modemsim/transport/InProcessLink.h"

#include <atomic>
#include <cctype>
#include <vector>

// Shared by the modem and all its links; every field is read and written under mutex.
struct HostileModem::Script {
    mutable std::mutex mutex;
    // Keyed by the command with trailing CR and LF removed, and by which send of it (from 1) to
    // spoil.
    std::map<std::pair<std::string, int>, Fault> spoiled;
    std::map<std::string, int> sent;
    bool silent = false;
    // True from when a command goes to the card until its final result or the "> " prompt arrives,
    // or the link closes or silence is set.
    bool answering = false;
    // The link the engine talks over now, to flood its reader.
    class HostileLink* link = nullptr;
};

namespace {

using Fault = HostileModem::Fault;

// What becomes of one command's answer.
enum class Fate { Answer, Drop, Garble, Error };

// A line is final if it starts with one of these; for example, "+CME ERROR: 10" counts.
bool FinalResult(const std::string& line)
{
    for (const char* result : {"OK", "ERROR", "+CME ERROR", "+CMS ERROR", "NO CARRIER", "BUSY", "NO ANSWER", "CONNECT"}) {
        if (line.rfind(result, 0) == 0)
            return true;
    }
    return false;
}

// A line of the answer with its letters and digits turned to noise; the final result stays, so
// the modem is back in step after it.
std::string Garbled(const std::string& line)
{
    // The final result is kept as it is. Other lines have their letters and digits replaced, so
    // "+CFUN: 1" becomes "+~~~~: ~".
    if (FinalResult(line))
        return line;
    std::string noise = line;
    for (char& c : noise) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            c = '~';
    }
    return noise;
}

} // namespace

// The link between the engine and the simulated card that does what the script says.
class HostileLink final : public devengine::Link {
public:
    // The card's data goes through FromCard. On close, answering is cleared first, then the
    // engine's closed handler is called under the handler mutex.
    HostileLink(std::shared_ptr<modemsim::SimulatedCard> card, std::shared_ptr<HostileModem::Script> script)
        : m_inner(std::move(card)), m_script(std::move(script))
    {
        m_inner.setDataHandler([this](const char* data, std::size_t size) { FromCard(std::string(data, size)); });
        m_inner.setClosedHandler([this] {
            {
                std::lock_guard lock(m_script->mutex);
                m_script->answering = false;
            }
            std::lock_guard lock(m_handlerMutex);
            if (m_closed)
                m_closed();
        });
    }
    // Clears Script::link only if it still points here, since a newer link may have replaced it.
    // This is done under the script lock, which Flood holds while it uses the link.
    ~HostileLink() override
    {
        {
            std::lock_guard lock(m_script->mutex);
            if (m_script->link == this)
                m_script->link = nullptr;
        }
        m_inner.close();
    }

    // The link is recorded in Script only once the inner link is open.
    bool open() override
    {
        if (!m_inner.open())
            return false;
        std::lock_guard lock(m_script->mutex);
        m_script->link = this;
        return true;
    }
    void close() override { m_inner.close(); }
    bool isOpen() const override { return m_inner.isOpen(); }

    bool write(const std::string& data) override
    {
        if (!m_inner.isOpen())
            return false;
        // Drop reports success without sending, so the engine gets no answer. Error answers
        // "ERROR" without reaching the card. Garble sends the command normally but spoils the
        // reply.
        switch (FateOf(data)) {
        case Fate::Answer:
            return ToCard(data);
        case Fate::Drop:
            return true;
        case Fate::Error:
            ToEngine("\r\nERROR\r\n");
            return true;
        case Fate::Garble:
            // Set before the write, so it is already on when the card's reply arrives on the
            // card's thread.
            m_garbling = true;
            return ToCard(data);
        }
        return true;
    }
    void setDataHandler(DataHandler handler) override
    {
        std::lock_guard lock(m_handlerMutex);
        m_data = std::move(handler);
    }
    void setClosedHandler(ClosedHandler handler) override
    {
        std::lock_guard lock(m_handlerMutex);
        m_closed = std::move(handler);
    }
    std::string describe() const override { return "hostile modem"; }

    // Hands bytes to the engine's data handler under the handler mutex; nothing happens if no
    // handler is set.
    void ToEngine(const std::string& bytes)
    {
        std::lock_guard lock(m_handlerMutex);
        if (m_data)
            m_data(bytes.data(), bytes.size());
    }

private:
    // answering is set before the write, so a test sees the modem busy from the first byte. It is
    // cleared again when the write fails.
    bool ToCard(const std::string& data)
    {
        {
            std::lock_guard lock(m_script->mutex);
            m_script->answering = true;
        }
        if (m_inner.write(data))
            return true;
        std::lock_guard lock(m_script->mutex);
        m_script->answering = false;
        return false;
    }

    // Notes the end of an answer: a final result, or the prompt for a message's text.
    void Follow(const std::string& bytes)
    {
        // Partial lines wait in m_followed for the next chunk; for example, "+CFUN: 1\r\nO" then
        // "K\r\n" completes "OK". A "> " anywhere counts as an end.
        m_followed += bytes;
        bool ended = m_followed.find("> ") != std::string::npos;
        for (std::size_t end; (end = m_followed.find("\r\n")) != std::string::npos;) {
            ended = ended || FinalResult(m_followed.substr(0, end));
            m_followed.erase(0, end + 2);
        }
        // Keeps an unterminated run of card output from growing beyond 4096 bytes.
        if (m_followed.size() > 4096)
            m_followed.clear();
        if (ended) {
            std::lock_guard lock(m_script->mutex);
            m_script->answering = false;
        }
    }

    // While silent, commands are dropped without being counted. Otherwise the count goes up first,
    // so the third "AT+CFUN?\r" looks up ("AT+CFUN?", 3).
    Fate FateOf(const std::string& data)
    {
        std::string command = data;
        while (!command.empty() && (command.back() == '\r' || command.back() == '\n'))
            command.pop_back();
        std::lock_guard lock(m_script->mutex);
        if (m_script->silent)
            return Fate::Drop;
        const int nth = ++m_script->sent[command];
        const auto spoiled = m_script->spoiled.find({command, nth});
        if (spoiled == m_script->spoiled.end())
            return Fate::Answer;
        switch (spoiled->second) {
        case Fault::Drop: return Fate::Drop;
        case Fault::Garble: return Fate::Garble;
        case Fault::Error: return Fate::Error;
        }
        return Fate::Answer;
    }

    void FromCard(const std::string& bytes)
    {
        {
            std::lock_guard lock(m_script->mutex);
            // While silent, all card output is swallowed and the modem counts as idle.
            if (m_script->silent) {
                m_script->answering = false;
                return;
            }
        }
        // Noted before the engine sees the answer, which may ask the next command at once.
        Follow(bytes);
        if (!m_garbling) {
            ToEngine(bytes);
            return;
        }
        // Garbles whole lines up to the answer's final result.
        m_pending += bytes;
        std::string out;
        // Garbling goes on through empty lines and stops at the first non-empty line Garbled
        // leaves unchanged, such as the final result, which is still sent.
        for (std::size_t end; m_garbling && (end = m_pending.find("\r\n")) != std::string::npos;) {
            const std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 2);
            const std::string spoiled = Garbled(line);
            out += spoiled + "\r\n";
            m_garbling = line.empty() || spoiled != line;
        }
        // Once garbling has stopped, anything after that line passes through untouched.
        if (!m_garbling) {
            out += m_pending;
            m_pending.clear();
        }
        ToEngine(out);
    }

    modemsim::InProcessLink m_inner;
    std::shared_ptr<HostileModem::Script> m_script;
    std::mutex m_handlerMutex;
    DataHandler m_data;
    ClosedHandler m_closed;
    // Only the card's thread reads and writes these, apart from write() setting the flag
    // before the command goes to the card.
    std::atomic<bool> m_garbling{false};
    // A partial line held back while garbling.
    std::string m_pending;
    std::string m_followed;
};

// Each modem gets a simulated card of its own in the given scenario and an empty script.
HostileModem::HostileModem(const std::string& scenario)
    : m_card(std::make_shared<modemsim::SimulatedCard>(scenario))
    , m_script(std::make_shared<Script>())
{
}

HostileModem::~HostileModem() = default;

void HostileModem::Spoil(const std::string& command, int nth, Fault fault)
{
    std::lock_guard lock(m_script->mutex);
    // Spoiling the same (command, nth) pair again replaces the earlier fault.
    m_script->spoiled[{command, nth}] = fault;
}

void HostileModem::SetSilent(bool silent)
{
    std::lock_guard lock(m_script->mutex);
    m_script->silent = silent;
    // Cleared whichever way silence is set, so Answering() reports idle straight away.
    m_script->answering = false;
}

bool HostileModem::Answering() const
{
    std::lock_guard lock(m_script->mutex);
    return m_script->answering;
}

void HostileModem::Flood(const std::string& report, int count)
{
    std::string bytes;
    // Each copy is framed by CR LF; for example, ("+CREG: 1", 2) gives "\r\n+CREG: 1\r\n\r\n+CREG:
    // 1\r\n", sent in one piece.
    for (int i = 0; i < count; ++i)
        bytes += "\r\n" + report + "\r\n";
    std::unique_lock lock(m_script->mutex);
    HostileLink* link = m_script->link;
    // Without an open link the flood is dropped.
    if (!link)
        return;
    // The link stays while the script's lock is held: its destructor takes that lock first.
    link->ToEngine(bytes);
}

void HostileModem::Vanish()
{
    m_card->unplug();
}

void HostileModem::ComeBack()
{
    m_card->plug();
}

int HostileModem::Sent(const std::string& command) const
{
    std::lock_guard lock(m_script->mutex);
    const auto it = m_script->sent.find(command);
    // A command never sent gives 0.
    return it == m_script->sent.end() ? 0 : it->second;
}

std::string HostileModem::SentCounts() const
{
    std::lock_guard lock(m_script->mutex);
    std::string counts;
    // Produces text like "AT x2; AT+CFUN? x1; ", in the map's sorted order.
    for (const auto& [command, count] : m_script->sent)
        counts += command + " x" + std::to_string(count) + "; ";
    return counts;
}

devengine::LinkFactory HostileModem::Links()
{
    // The factory gives no link while the card is unplugged. Every link it makes shares this
    // modem's card and script, so counts and spoils carry over reconnects.
    return [card = m_card, script = m_script](const std::string&) -> std::unique_ptr<devengine::Link> {
        if (!card->plugged())
            return nullptr;
        return std::make_unique<HostileLink>(card, script);
    };
}
