#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// One finished connection of the connection log, as the engine's call-entry store keeps it
// (list 4 in the PC store). The store cuts the user name to 39 bytes of UTF-8 and the address
// to 32, without splitting a character.
struct ConnectionLogEntry {
    std::int32_t entryIndex = 0;  // the store's handle, set when read back
    QDateTime start;              // local calendar time, to the second
    std::uint32_t durationSeconds = 0;
    QString userName;
    double bytesSent = 0;
    double bytesReceived = 0;
    QString ipAddress;
};
