#pragma once

#include "devengine/link/Link.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devengine::test {

// An in-memory modem for tests: answers each command line with the text scripted for it
// (on the writing thread, at once), records what was written, and can stay silent, send
// unsolicited bytes or vanish.
class ScriptedModemLink final : public Link {
public:
    // The answer bytes for a command line (without "\r"); "\r\nERROR\r\n" when none is set.
    void script(const std::string& command, std::string answer)
    {
        std::lock_guard lock(m_mutex);
        m_answers[command] = std::move(answer);
    }
    // From the moment trigger is written, command answers answer: the modem's state changes
    // with the command (an answered call shows active only once ATA came), whatever else asks
    // for it meanwhile.
    void scriptOnceWritten(const std::string& trigger, const std::string& command, std::string answer)
    {
        std::lock_guard lock(m_mutex);
        m_triggered.push_back({trigger, command, std::move(answer)});
    }
    // Bytes sent ahead of the answer to a later command, as the late answer of an earlier one
    // arrives; each call holds one batch for the next command that is answered.
    void emitBeforeNextAnswer(std::string bytes)
    {
        std::lock_guard lock(m_mutex);
        m_lateBatches.push_back(std::move(bytes));
    }
    // Commands written from now on get no answer at all.
    void setSilent(bool silent) { m_silent = silent; }
    // The next command makes the port vanish instead of answering.
    void vanishOnNextCommand() { m_vanishOnCommand = true; }

    // Bytes from the modem that no command asked for.
    void emit(const std::string& bytes)
    {
        DataHandler handler;
        {
            std::lock_guard lock(m_mutex);
            handler = m_onData;
        }
        if (handler)
            handler(bytes.data(), bytes.size());
    }
    void vanish()
    {
        ClosedHandler handler;
        {
            std::lock_guard lock(m_mutex);
            m_open = false;
            handler = m_onClosed;
        }
        if (handler)
            handler();
    }

    std::vector<std::string> written() const
    {
        std::lock_guard lock(m_mutex);
        return m_written;
    }

    bool open() override
    {
        m_open = true;
        return true;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    std::string describe() const override { return "scripted modem"; }

    bool write(const std::string& data) override
    {
        std::string command = data.substr(0, data.find('\r'));
        std::string answer;
        {
            std::lock_guard lock(m_mutex);
            if (!m_open)
                return false;
            m_written.push_back(command);
            std::erase_if(m_triggered, [&](Triggered& t) {
                if (t.trigger != command)
                    return false;
                m_answers[t.command] = std::move(t.answer);
                return true;
            });
            auto it = m_answers.find(command);
            answer = it != m_answers.end() ? it->second : "\r\nERROR\r\n";
            if (!m_silent && !m_lateBatches.empty()) {
                answer = m_lateBatches.front() + answer;
                m_lateBatches.pop_front();
            }
        }
        if (m_vanishOnCommand) {
            m_vanishOnCommand = false;
            vanish();
        } else if (!m_silent) {
            emit(answer);
        }
        return true;
    }

    void setDataHandler(DataHandler handler) override
    {
        std::lock_guard lock(m_mutex);
        m_onData = std::move(handler);
    }
    void setClosedHandler(ClosedHandler handler) override
    {
        std::lock_guard lock(m_mutex);
        m_onClosed = std::move(handler);
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_answers;
    struct Triggered {
        std::string trigger;
        std::string command;
        std::string answer;
    };
    std::vector<Triggered> m_triggered;
    std::vector<std::string> m_written;
    std::deque<std::string> m_lateBatches;
    DataHandler m_onData;
    ClosedHandler m_onClosed;
    bool m_open = false;
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_vanishOnCommand{false};
};

} // namespace devengine::test
