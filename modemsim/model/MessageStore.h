#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace modemsim {

// One message as the card keeps it: its PDU-mode <stat> (0 unread, 1 read, 2 unsent, 3 sent)
// and the PDU in hex, SMSC address first.
struct StoredMessage {
    int stat = 0;
    std::string pdu;
};

// Owns the messages of the card's two memories, SIM ("SM") and modem ("ME"), each with its
// capacity; indexes start at 1 and the lowest free one is taken.
class MessageStore {
public:
    static constexpr int kSimCapacity = 30;
    static constexpr int kModemCapacity = 100;

    static bool isMemory(const std::string& memory);
    int capacity(const std::string& memory) const;
    int used(const std::string& memory) const;

    // The new index, or nothing when the memory is full (or unknown).
    std::optional<int> store(const std::string& memory, StoredMessage message);
    // Reads a message; a received unread one becomes read, as 27.005 has it.
    std::optional<StoredMessage> read(const std::string& memory, int index);
    bool remove(const std::string& memory, int index);
    const std::map<int, StoredMessage>& messages(const std::string& memory) const;
    // Fills the memory to its capacity with read messages of filler text.
    void fill(const std::string& memory);

private:
    std::map<std::string, std::map<int, StoredMessage>> m_memories{{"SM", {}}, {"ME", {}}};
};

} // namespace modemsim
