/*
 * Implements PhonebookEngine over the device engine's C calls and takes field limits from a
 * TBLSet. The static asserts pin ContactRecord and GroupRecord to the engine's record layouts.
 * That lets through() pass records as plain byte copies. Each call works on an engine-typed copy,
 * and its answer is copied back into the caller's record, including any index the engine assigns.
 */
#include "engine/phonebook/PhonebookEngine.h"

// devctl.h names the engine's own message numbers as macros, so it comes after MessageIds.h.
#include "platform/MessageIds.h"
#include "devengine/devctl.h"

#include "engine/fieldsize/FieldLimits.h"
#include "engine/fieldsize/TBLSet.h"

#include <cstring>

// If either layout changes, the build stops here rather than through() copying bytes into the
// wrong fields.
static_assert(sizeof(ContactRecord) == sizeof(MEC_ContactRecord));
static_assert(offsetof(ContactRecord, name) == offsetof(MEC_ContactRecord, name));
static_assert(offsetof(ContactRecord, note) == offsetof(MEC_ContactRecord, note));
static_assert(offsetof(ContactRecord, numbers) == offsetof(MEC_ContactRecord, numbers));
static_assert(offsetof(ContactRecord, storage) == offsetof(MEC_ContactRecord, storage));
static_assert(sizeof(GroupRecord) == sizeof(MEC_GroupRecord));
static_assert(offsetof(GroupRecord, name) == offsetof(MEC_GroupRecord, name));
static_assert(offsetof(GroupRecord, storage) == offsetof(MEC_GroupRecord, storage));

namespace {

// Runs an engine call on an engine copy of record and copies the answer back.
template <typename Ours, typename Theirs, typename Call>
int through(Ours& record, Call call)
{
    // Both copies span the whole record; the size asserts above make the two types the same size.
    Theirs engineRecord;
    std::memcpy(&engineRecord, &record, sizeof engineRecord);
    const int result = call(&engineRecord);
    std::memcpy(&record, &engineRecord, sizeof record);
    return result;
}

class EnginePhonebook final : public PhonebookEngine {
public:
    explicit EnginePhonebook(TBLSet& sizes)
        : m_sizes(sizes)
    {
    }

    int LoadContacts(std::uint8_t storage) override { return MEC_LoadContacts(storage); }
    std::uint32_t GetContactCount(std::uint8_t storage) override { return MEC_GetContactCount(storage); }
    int GetFirstContact(ContactRecord& r) override
    {
        return through<ContactRecord, MEC_ContactRecord>(r, MEC_GetFirstContact);
    }
    int GetNextContact(ContactRecord& r) override
    {
        return through<ContactRecord, MEC_ContactRecord>(r, MEC_GetNextContact);
    }
    int NewContact(ContactRecord& r) override { return through<ContactRecord, MEC_ContactRecord>(r, MEC_NewContact); }
    int SetContact(std::uint32_t index, ContactRecord& r) override
    {
        // SetContact needs the index as well as the record, so a lambda binds it to fit the
        // one-argument call that through() makes.
        return through<ContactRecord, MEC_ContactRecord>(r, [index](MEC_ContactRecord* e) { return MEC_SetContact(index, e); });
    }
    int DeleteContact(std::uint32_t index, std::uint8_t storage) override { return MEC_DeleteContact(index, storage); }

    int LoadGroup(std::uint8_t storage) override { return MEC_LoadGroup(storage); }
    int GetFirstGroup(GroupRecord& r) override { return through<GroupRecord, MEC_GroupRecord>(r, MEC_GetFirstGroup); }
    int GetNextGroup(GroupRecord& r) override { return through<GroupRecord, MEC_GroupRecord>(r, MEC_GetNextGroup); }
    int SaveGroup(GroupRecord& r) override { return through<GroupRecord, MEC_GroupRecord>(r, MEC_SaveGroup); }
    int SetGroup(GroupRecord& r) override { return through<GroupRecord, MEC_GroupRecord>(r, MEC_SetGroup); }
    int DeleteGroup(std::uint32_t groupId, std::uint8_t storage) override { return MEC_DeleteGroup(groupId, storage); }

    // The cache is the shared TBLSet, so a refresh here changes the limits read by every holder of
    // that TBLSet.
    int RefreshFieldSizes() override { return m_sizes.RefreshFieldSizes(); }
    void Limits(std::uint8_t storage, std::uint8_t encoding, FieldLimits& out) override
    {
        out = m_sizes.Limits(storage, encoding);
    }
    // Reads storage 2's field-size record from the engine directly, not from the TBLSet cache.
    // sizeof set is 32, because set is a reference to an array.
    int NumberCharacters(char (&set)[32]) override
    {
        MEC_EngineFieldSizes sizes{};
        sizes.size = sizeof sizes;
        sizes.storageId = 2;
        const int result = MEC_GetFieldSizes(&sizes);
        std::memcpy(set, sizes.numberCharacters, sizeof set);
        return result;
    }

private:
    TBLSet& m_sizes;
};

} // namespace

// The result keeps a reference to sizes, which must outlive it.
std::unique_ptr<PhonebookEngine> MakeEnginePhonebook(TBLSet& sizes)
{
    return std::make_unique<EnginePhonebook>(sizes);
}
