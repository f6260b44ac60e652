/*
 * Runs paste and delete over several contacts through the caller's hooks. Every store call goes
 * through hooks.call, and progress is reported after each record. Paste retries a failing call up
 * to kTries times. A storage-full code is not retried and ends the whole paste.
 */
#include "phonebook/ContactRuns.h"

#include "engine/EngineResult.h"
#include "engine/card/CardEngine.h"
#include "phonebook/ContactsRules.h"

namespace {

constexpr int kTries = 3;

// These are the codes fullCode can hold. tried stops on them after a single call.
bool isFull(int code)
{
    return code == 4400 || code == 4401 || code == 4402;
}

// Tries call up to three times; the last result.
int tried(const ContactRunHooks& hooks, const std::function<int()>& call)
{
    // The loop stops on the first success or full code. Otherwise it returns the failure of the
    // third call.
    int result = 0;
    for (int i = 0; i < kTries; ++i) {
        result = hooks.call(call);
        if (!EngineFailed(result) || isFull(result))
            break;
    }
    return result;
}

} // namespace

PasteResult PasteContacts(CardEngine& engine, const std::vector<ContactRecord>& clipboard, ClipMode mode,
                          const PasteTarget& target, const ContactRunHooks& hooks)
{
    PasteResult result;
    const bool cut = mode == ClipMode::Cut;
    for (std::size_t i = 0; i < clipboard.size(); ++i) {
        const ContactRecord& source = clipboard[i];
        // Only the first clipboard record is checked, and only when it is a PC contact. A refusal
        // ends the paste with nothing changed.
        if (target.simRoot && i == 0 && source.storage == contacts::PcStorage && hooks.confirmPcToSim
            && !hooks.confirmPcToSim()) {
            result.ended = true;
            break;
        }
        const std::uint32_t group = contactsrules::PasteGroup(source, target.storage, target.node);
        // A cut within one storage updates the group in place instead of copying and removing. A
        // failure here ends the whole paste, unlike on the copy path.
        if (cut && source.storage == target.storage) {
            ContactRecord moved = source;
            moved.groupId = group;
            if (EngineFailed(tried(hooks, [&] { return engine.UpdateContact(moved); }))) {
                result.ended = true;
                break;
            }
            ++result.pasted;
            result.changed = true;
        } else {
            // With simNumbers 1, a contact with three numbers becomes three SIM entries, each one
            // counted in added.
            const std::vector<ContactRecord> entries = target.storage == contacts::SimStorage
                                                           ? contactsrules::SplitForSim(source, target.simNumbers)
                                                           : std::vector<ContactRecord>{source};
            int copied = 0;
            int failure = 0;
            for (const ContactRecord& entry : entries) {
                ContactRecord added{};
                const int code = tried(hooks, [&] { return engine.CopyContactTo(entry, target.storage, group, added); });
                // The first failing entry skips the rest of this record's entries. Entries already
                // copied stay and still count in added.
                if (EngineFailed(code)) {
                    failure = code;
                    break;
                }
                ++copied;
            }
            result.added += copied;
            result.changed = result.changed || copied > 0;
            if (isFull(failure)) {
                result.fullCode = failure;
                result.ended = true;
                break;
            }
            // A record counts as pasted only when all its entries copied, and only then is a cut
            // source removed. The removal's result does not change the counts.
            if (failure == 0) {
                ++result.pasted;
                if (cut)
                    hooks.call([&] { return engine.RemoveContact(source); });
            }
        }
        // Progress is (i+1)*100/size: with 4 records it reports 25, 50, 75 and 100.
        if (hooks.progress)
            hooks.progress(static_cast<int>((i + 1) * 100 / clipboard.size()));
    }
    return result;
}

std::vector<ContactRecord> DeleteContacts(CardEngine& engine, const std::vector<ContactRecord>& records,
                                          const ContactRunHooks& hooks)
{
    std::vector<ContactRecord> removed;
    for (const ContactRecord& record : records) {
        // A failed removal just leaves the record out of the returned list.
        if (!EngineFailed(hooks.call([&] { return engine.RemoveContact(record); })))
            removed.push_back(record);
        // The percent counts removed records, not records tried. With 2 of 4 removed it ends at
        // 50.
        if (hooks.progress)
            hooks.progress(static_cast<int>(removed.size() * 100 / records.size()));
    }
    return removed;
}
