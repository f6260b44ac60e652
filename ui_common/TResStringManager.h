#pragma once

#include "ui_common/MsgId.h"
#include "ui_common/StringTable.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>

// Owns the loaded language pack and the lock that makes look-ups one at a time, so texts can
// be fetched from any thread. Without a pack (no folder, no *.lng file, unreadable, oversized or
// not a pack of this program) every look-up gives an empty text and LoadProblem says why.
class TResStringManager {
public:
    // Loads the first *.lng file of folder (see FindFirstMatch).
    explicit TResStringManager(const QString& languageFolder);
    // Uses the given texts as the loaded pack.
    explicit TResStringManager(StringTable texts);

    bool IsLoaded() const { return m_library.has_value(); }
    // Why no pack is loaded, in plain English (there are no texts to say it with); empty when
    // one is.
    const QString& LoadProblem() const { return m_problem; }

    // The text of a message number; empty when no pack is loaded or the pack lacks the number.
    QString GetString(MsgId id) const;

    // A pack larger than this is not loaded.
    static constexpr qint64 kMaxPackBytes = 8 * 1024 * 1024;

private:
    std::optional<StringTable> m_library;
    QString m_problem;
    std::unique_ptr<std::mutex> m_lock; // present only while a pack is loaded
};

// The process-wide manager: the one installed with SetResStringManager, else one that loads the
// first pack of the application directory's "language" folder on first use.
TResStringManager& ResStringManager();
// Installs manager (not owned) as the process-wide one; nullptr restores the default.
void SetResStringManager(TResStringManager* manager);

// The text of a message number from the process-wide manager.
QString GetString(MsgId id);
