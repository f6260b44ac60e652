#pragma once

#include "devengine/link/Link.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace modemsim {

class SimulatedCard;

// A devengine::Link straight into a simulated card in the same process. Answers arrive on the
// card's thread, as from a real port; unplugging the card reports through the closed handler.
class InProcessLink final : public devengine::Link {
public:
    explicit InProcessLink(std::shared_ptr<SimulatedCard> card);
    ~InProcessLink() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool write(const std::string& data) override;
    void setDataHandler(DataHandler handler) override;
    void setClosedHandler(ClosedHandler handler) override;
    std::string describe() const override;

private:
    void onData(const std::string& bytes);
    void onClosed();

    std::shared_ptr<SimulatedCard> m_card;
    // Held while a handler runs, so that replacing a handler waits for the old one to finish.
    mutable std::recursive_mutex m_handlerMutex;
    DataHandler m_dataHandler;
    ClosedHandler m_closedHandler;
    std::mutex m_openMutex;
    std::atomic<bool> m_open{false};
    std::atomic<std::uint64_t> m_hostId{0};
};

} // namespace modemsim
