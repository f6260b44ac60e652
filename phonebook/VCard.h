#pragma once

#include "engine/phonebook/ContactRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The vCard files that phones and address books exchange, read and written apart from any
// window. Reading takes vCard 2.1, 3.0 and 4.0 (folded lines, QUOTED-PRINTABLE and BASE64
// values, CHARSET parameters of older phones, several numbers with their types) and is lenient:
// a card it cannot use is skipped and said, never dropped in silence. Writing gives 3.0 or 4.0
// in UTF-8.
namespace vcard {

enum class Version { V30, V40 };

struct ReadResult {
    // The contacts read, for the PC (storage 2, no group); numbers by type: a mobile first,
    // then home, then the others.
    std::vector<ContactRecord> contacts;
    // Cards left out, and what was read only partly, one line each ("card 3: ...").
    QStringList skipped;
    QStringList notes;
};

ReadResult Read(const QByteArray& file);

// The contacts as one vCard file, CRLF line ends, lines folded at 75 bytes between whole
// characters; groupNames[i] (when given) goes into CATEGORIES.
QByteArray Write(const std::vector<ContactRecord>& contacts, Version version,
                 const QStringList& groupNames = {});

} // namespace vcard
