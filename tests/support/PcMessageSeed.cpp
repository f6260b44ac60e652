/*
 * Opens the engine database, then builds each message record in memory and inserts it through the
 * engine's own PC-message insert, all between one BEGIN and COMMIT.
 */
#include "PcMessageSeed.h"

#include "devengine/db/EngineDatabase.h"
#include "devengine/db/PcMessages.h"
#include "devengine/devctl.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <random>

bool SeedPcMessages(const std::string& databasePath, int count)
{
    std::string error;
    auto db = devengine::EngineDatabase::open(databasePath, &error);
    if (!db)
        return false;
    // A fixed seed gives the same timestamps on every run.
    std::mt19937 random(5);
    sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        MEC_EngineSmsRecord r{};
        r.size = sizeof r;
        r.storage = 2;
        // Of every ten messages, six alternate between status 1 and 2, three are 3 and one is 4;
        // for example, i = 7 gives 3, so the number goes to recipient and the time to storedTime.
        r.stat = std::uint8_t(i % 10 < 6 ? 1 + i % 2 : i % 10 < 9 ? 3 : 4);
        r.coding = MEC_SMS_CODING_GSM7;
        // i % 400 cycles the sender or recipient over 400 numbers.
        const std::string number = "+49170" + std::to_string(1000000 + i % 400);
        std::strcpy(r.stat <= 2 ? r.sender : r.recipient, number.c_str());
        std::uint16_t* time = r.stat <= 2 ? r.receivedTime : r.storedTime;
        time[0] = std::uint16_t(2025 + random() % 2);
        time[1] = std::uint16_t(1 + random() % 12);
        time[2] = std::uint16_t(1 + random() % 28);
        time[3] = std::uint16_t(random() % 24);
        time[4] = std::uint16_t(random() % 60);
        time[5] = std::uint16_t(random() % 60);
        const std::string text = "Message " + std::to_string(i) + ": the parcel arrives between 10:00 and 12:00.";
        std::memcpy(r.text, text.data(), text.size());
        r.length = std::uint8_t(text.size());
        if (!devengine::insertPcMessage(db->handle(), r))
            return false;
    }
    return sqlite3_exec(db->handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

