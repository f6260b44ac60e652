/*
 * Keeps short messages per memory in ordered maps keyed by index, with "MT" mapped onto the "ME"
 * map so the two names share one store and one capacity. store takes the lowest free index while
 * the memory is under capacity. read returns the message as it was before an unread one is marked
 * read. fill calls store repeatedly until it refuses.
 */
#include "modemsim/model/MessageStore.h"

namespace modemsim {
namespace {

// Returned by messages for an unknown memory, so callers always get a reference that outlives the
// call.
const std::map<int, StoredMessage> kNone;

// A short read message from 10086 ("filler"), as a card fills up in everyday use.
const char* const kFillerPdu = "000405810180F600005201112100000006E6349B5D9603";

} // namespace

bool MessageStore::isMemory(const std::string& memory)
{
    return memory == "SM" || memory == "ME" || memory == "MT";
}

int MessageStore::capacity(const std::string& memory) const
{
    // "MT" gets the modem capacity because it uses the "ME" map.
    return memory == "SM" ? kSimCapacity : isMemory(memory) ? kModemCapacity : 0;
}

int MessageStore::used(const std::string& memory) const
{
    return int(messages(memory).size());
}

const std::map<int, StoredMessage>& MessageStore::messages(const std::string& memory) const
{
    auto it = m_memories.find(memory == "MT" ? "ME" : memory);
    return it == m_memories.end() ? kNone : it->second;
}

std::optional<int> MessageStore::store(const std::string& memory, StoredMessage message)
{
    auto it = m_memories.find(memory == "MT" ? "ME" : memory);
    if (it == m_memories.end() || int(it->second.size()) >= capacity(memory))
        return std::nullopt;
    // Linear scan from 1: with indexes 1, 2 and 4 taken, 3 is chosen.
    int index = 1;
    while (it->second.count(index))
        ++index;
    it->second[index] = std::move(message);
    return index;
}

std::optional<StoredMessage> MessageStore::read(const std::string& memory, int index)
{
    auto it = m_memories.find(memory == "MT" ? "ME" : memory);
    if (it == m_memories.end())
        return std::nullopt;
    auto message = it->second.find(index);
    if (message == it->second.end())
        return std::nullopt;
    // The copy is taken before stat changes, so the caller sees stat 0 on the first read and 1 on
    // later reads.
    StoredMessage before = message->second;
    if (message->second.stat == 0)
        message->second.stat = 1;
    return before;
}

bool MessageStore::remove(const std::string& memory, int index)
{
    auto it = m_memories.find(memory == "MT" ? "ME" : memory);
    return it != m_memories.end() && it->second.erase(index) > 0;
}

void MessageStore::fill(const std::string& memory)
{
    // Ends because store refuses once the map reaches capacity; an unknown memory stops at the
    // first call.
    while (store(memory, {1, kFillerPdu}))
        ;
}

} // namespace modemsim
