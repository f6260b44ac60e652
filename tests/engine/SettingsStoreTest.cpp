/*
 * Tests SettingsStore, which keeps the main settings, the default dial-up and NDIS profiles and an
 * SMS reference counter in memory. It reads and writes them as fixed-size record files
 * (allconfig.ran, defaultcfg.ran, dftndiscfg.ran) and profile lists (config.ran, ndisconfig.ran)
 * in one directory. The fixture builds the store over a scratch directory, with a writer that can
 * be made to fail and an SMS callback that records what the store sends. Tests plant raw files,
 * call the store, then inspect what is left on disk and in memory. Most tests drive a table of
 * cases through one store and reset files and memory before each case. The last test covers the
 * free functions that answer through a process-wide store.
 */
#include "ScratchDir.h"

#include "engine/settings/Settings.h"
#include "engine/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

// A profile whose dial number tags it, so two records of one name can be told apart.
NetConfigRecord profile(const std::string& name, const std::string& tag = "")
{
    NetConfigRecord record;
    record.setText(NetConfigRecord::Name, name);
    record.setText(NetConfigRecord::DialNumber, tag);
    return record;
}

std::string describe(const NetConfigRecord& record)
{
    const std::string tag = record.text(NetConfigRecord::DialNumber);
    // Gives "A" for an untagged profile and "A:1" for one tagged 1, matching the notation that
    // listOf parses.
    return tag.empty() ? record.name() : record.name() + ":" + tag;
}

// "A:1" is a profile named A tagged 1.
Bytes listOf(const std::vector<std::string>& profiles)
{
    // Record images placed back to back, so the list length is a whole number of records unless
    // withTail adds more.
    Bytes bytes;
    for (const auto& p : profiles) {
        const auto colon = p.find(':');
        const auto record = colon == std::string::npos ? profile(p) : profile(p.substr(0, colon), p.substr(colon + 1));
        bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
    }
    return bytes;
}

Bytes withTail(Bytes bytes, std::size_t extra)
{
    // The 0x5A filler makes the length no longer a whole number of records, the ragged files that
    // the store must reject or skip.
    bytes.insert(bytes.end(), extra, 0x5A);
    return bytes;
}

template <typename Record>
Bytes imageOf(const Record& record)
{
    return Bytes(record.bytes().begin(), record.bytes().end());
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Writes go through a callback that fails while m_failWrites is set and otherwise writes
    // atomically; every SMS record the store sends is captured in m_sent.
    SettingsStoreTest()
    {
        m_store = std::make_unique<SettingsStore>(
            m_dir,
            [this](const fs::path& path, platform::ByteView bytes) {
                return !m_failWrites && platform::writeFileAtomically(path, bytes);
            },
            [this](const SmsConfigRecord& record) { m_sent.push_back(record); });
    }

    SettingsStore& store() { return *m_store; }

    void put(const std::string& name, const Bytes& content) const
    {
        std::ofstream(m_dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    template <typename Record>
    void put(const std::string& name, const Record& record) const
    {
        put(name, imageOf(record));
    }
    std::optional<Bytes> content(const std::string& name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        // nullopt means the file could not be opened, which the tests treat as no such file.
        if (!in)
            return std::nullopt;
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    template <typename Record>
    Record recordIn(const std::string& name) const
    {
        // A missing or short file leaves the rest of the default record unchanged; bytes past
        // kSize are ignored.
        Record record;
        const auto bytes = content(name).value_or(Bytes{});
        std::copy_n(bytes.begin(), std::min(bytes.size(), Record::kSize), record.bytes().begin());
        return record;
    }
    std::vector<std::string> fileNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchDir m_scratch{"settingsstore"};
    // Binds to m_scratch's path during construction, so it must be declared after m_scratch.
    const fs::path& m_dir = m_scratch.path();
    bool m_failWrites = false;
    std::vector<SmsConfigRecord> m_sent;
    // Declared last, so it is destroyed first, before the flag and vector that its callbacks use.
    std::unique_ptr<SettingsStore> m_store;
};

AllConfigRecord sampleAllConfig()
{
    AllConfigRecord all;
    all.setSmsCentre("+4917");
    all.setSmsValidity("2");
    all.setSmsStatusReport("0");
    all.setSmsSaveLocation('1');
    // A reference of 7 lets later tests trace the counter, for example NextSmsReference giving 8.
    all.setSmsReference(7);
    return all;
}

TEST_F(SettingsStoreTest, LoadAllConfigReadsWhatThereIsAndSendsTheSmsOptions)
{
    const Bytes full = imageOf(sampleAllConfig());
    // A missing file gives 1; otherwise at most the record's size is copied and 0 is returned. In
    // the truncated case the first 10 bytes hold "+4917" and its terminator (offsets 3..8) but not
    // the reference at 4048, so the centre loads while the counter keeps the marker value 99.
    const struct {
        const char* name;
        std::optional<Bytes> file;
        std::uint8_t result;
        std::uint32_t reference; // the counter in memory afterwards
        std::string centre;
    } cases[] = {
        {"missing: memory stays as it was, nothing sent", std::nullopt, 1, 99, ""},
        {"whole record", full, 0, 7, "+4917"},
        {"oversized: only the record's bytes", withTail(full, 100), 0, 7, "+4917"},
        {"truncated: the rest of memory is kept", Bytes(full.begin(), full.begin() + 10), 0, 99, "+4917"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_dir / "allconfig.ran");
        if (c.file)
            put("allconfig.ran", *c.file);
        // Memory is reset and the reference set to 99 as a marker, so each case can tell whether
        // the load touched it.
        store().AllConfig() = AllConfigRecord{};
        store().AllConfig().setSmsReference(99);
        m_sent.clear();

        EXPECT_EQ(store().LoadAllConfig(), c.result);

        EXPECT_EQ(store().AllConfig().smsReference(), c.reference);
        EXPECT_EQ(store().AllConfig().smsCentre(), c.centre);
        // A successful load sends exactly one SMS record, built from memory as it stands after the
        // load.
        if (c.result == 0) {
            ASSERT_EQ(m_sent.size(), 1u);
            EXPECT_EQ(imageOf(m_sent[0]), imageOf(SmsConfigRecord::fromAllConfig(store().AllConfig())));
        } else {
            EXPECT_TRUE(m_sent.empty());
        }
    }
}

TEST_F(SettingsStoreTest, SaveAllConfigRoundTripsAndAFailedWriteKeepsTheOldFile)
{
    store().AllConfig() = sampleAllConfig();
    EXPECT_EQ(store().SaveAllConfig(), 0);
    EXPECT_EQ(content("allconfig.ran"), imageOf(sampleAllConfig()));

    store().AllConfig().setSmsCentre("+1");
    m_failWrites = true;
    // A failed write returns 1, and the file still holds the first save rather than the centre
    // "+1".
    EXPECT_EQ(store().SaveAllConfig(), 1);
    EXPECT_EQ(content("allconfig.ran"), imageOf(sampleAllConfig()));
}

TEST_F(SettingsStoreTest, AnAllConfigThatCannotBeReadIsNeverWrittenOver)
{
    // A link to itself: there, but no one (not even root) can read it.
    fs::create_symlink("allconfig.ran", m_dir / "allconfig.ran");
    // Loading fails and marks the file unreadable; saving then refuses, so the existing entry
    // stays in place.
    EXPECT_EQ(store().LoadAllConfig(), 1);
    EXPECT_TRUE(store().AllConfigUnreadable());
    EXPECT_EQ(store().SaveAllConfig(), 1);
    EXPECT_TRUE(fs::is_symlink(m_dir / "allconfig.ran"));

    fs::remove(m_dir / "allconfig.ran");
    // A missing file also fails to load but clears the unreadable mark, so saving succeeds again.
    EXPECT_EQ(store().LoadAllConfig(), 1);
    EXPECT_FALSE(store().AllConfigUnreadable()) << "a missing file is no one's";
    EXPECT_EQ(store().SaveAllConfig(), 0);
}

TEST_F(SettingsStoreTest, LoadDefaultProfilesReadsTheNdisDefaultOnlyAfterTheDialUpOne)
{
    NdisConfigRecord ndis;
    ndis.setName("N");
    // Returns 0 only when both files load. The NDIS default is read only after the dial-up one
    // loads, so without defaultcfg.ran both names stay "old".
    const struct {
        const char* name;
        bool dialUpFile;
        bool ndisFile;
        std::uint8_t result;
        std::string dialUpName;
        std::string ndisName;
    } cases[] = {
        {"both", true, true, 0, "A", "N"},
        {"no NDIS default", true, false, 1, "A", "old"},
        {"no dial-up default: NDIS not read", false, true, 1, "old", "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_dir / "defaultcfg.ran");
        fs::remove(m_dir / "dftndiscfg.ran");
        if (c.dialUpFile)
            put("defaultcfg.ran", profile("A"));
        if (c.ndisFile)
            put("dftndiscfg.ran", ndis);
        store().DefaultProfile() = profile("old");
        store().DefaultNdisProfile().setName("old");

        EXPECT_EQ(store().LoadDefaultProfiles(), c.result);
        EXPECT_EQ(store().DefaultProfile().name(), c.dialUpName);
        EXPECT_EQ(store().DefaultNdisProfile().name(), c.ndisName);
    }
}

// The list operations, each on a config.ran given as profiles "name:tag" (plus raw
// bytes for a ragged file); a failed operation must leave the file exactly as it was.
TEST_F(SettingsStoreTest, ProfileListOperations)
{
    using Op = std::function<std::uint8_t(SettingsStore&)>;
    const Op deleteA = [](SettingsStore& s) { return s.DeleteProfile("A"); };
    const Op appendN = [](SettingsStore& s) { return s.AppendProfile(profile("N", "9")); };
    const Op replaceA = [](SettingsStore& s) { return s.ReplaceProfile(profile("A"), profile("R", "8")); };
    // Two records plus 100 bytes that are not a whole record; all three operations fail on it and
    // leave it byte for byte.
    const Bytes ragged = withTail(listOf({"A:1", "B:2"}), 100);
    // Delete removes only the last record of the name and keeps the order of the rest, and
    // deleting the only record leaves an empty file rather than no file. Replace rewrites every
    // record of the name and returns 0 even when none matches. Append creates the list when it is
    // missing.
    const struct {
        const char* name;
        std::optional<Bytes> before;
        Op op;
        bool failWrites;
        std::uint8_t result;
        std::optional<Bytes> after;
    } cases[] = {
        {"delete keeps the order", listOf({"B:1", "A:2", "C:3"}), deleteA, false, 0, listOf({"B:1", "C:3"})},
        {"delete takes the last of a repeated name", listOf({"A:1", "B:2", "A:3"}), deleteA, false, 0,
         listOf({"A:1", "B:2"})},
        {"delete the only record", listOf({"A:1"}), deleteA, false, 0, Bytes{}},
        {"delete an unknown name", listOf({"B:1", "C:2"}), deleteA, false, 1, listOf({"B:1", "C:2"})},
        {"delete from a ragged file", ragged, deleteA, false, 1, ragged},
        {"delete without a list", std::nullopt, deleteA, false, 1, std::nullopt},
        {"delete, write fails", listOf({"A:1", "B:2"}), deleteA, true, 1, listOf({"A:1", "B:2"})},
        {"append creates the list", std::nullopt, appendN, false, 0, listOf({"N:9"})},
        {"append at the end", listOf({"A:1"}), appendN, false, 0, listOf({"A:1", "N:9"})},
        {"append to a ragged file", ragged, appendN, false, 1, ragged},
        {"append, write fails", listOf({"A:1"}), appendN, true, 1, listOf({"A:1"})},
        {"replace every record of the name", listOf({"A:1", "B:2", "A:3"}), replaceA, false, 0,
         listOf({"R:8", "B:2", "R:8"})},
        {"replace an unknown name", listOf({"B:2"}), replaceA, false, 0, listOf({"B:2"})},
        {"replace in a ragged file", ragged, replaceA, false, 1, ragged},
        {"replace without a list", std::nullopt, replaceA, false, 1, std::nullopt},
        {"replace, write fails", listOf({"A:1"}), replaceA, true, 1, listOf({"A:1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own file, or from none, because the previous case changed it.
        fs::remove(m_dir / "config.ran");
        if (c.before)
            put("config.ran", *c.before);
        m_failWrites = c.failWrites;

        EXPECT_EQ(c.op(store()), c.result);

        EXPECT_EQ(content("config.ran"), c.after);
        const auto files = fileNames();
        // Only config.ran may remain, so neither a failed nor a successful write leaves extra
        // files in the directory.
        EXPECT_TRUE(files.empty() || files == std::vector<std::string>{"config.ran"}) << "left behind: " << files.size();
    }
}

TEST_F(SettingsStoreTest, FindProfileScansWholeRecordsOnly)
{
    // FindProfile returns 0 whenever the list opens, matched or not. The record ends up holding
    // the first match, or the last whole record scanned when none matches, and stays as given when
    // the list is empty. A 30-byte tail shorter than a record is not scanned.
    const struct {
        const char* name;
        std::optional<Bytes> list;
        std::string wanted;
        std::uint8_t result;
        std::string found;
    } cases[] = {
        {"first of a repeated name", listOf({"A:1", "B:2", "B:3"}), "B", 0, "B:2"},
        {"no match leaves the last record", listOf({"A:1", "B:2"}), "Z", 0, "B:2"},
        {"names are case-sensitive", listOf({"a:1", "B:2"}), "A", 0, "B:2"},
        {"a ragged tail is not a record", withTail(listOf({"A:1"}), 30), "Z", 0, "A:1"},
        {"empty list leaves the record", Bytes{}, "A", 0, "mine"},
        {"no list", std::nullopt, "A", 1, "mine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_dir / "config.ran");
        if (c.list)
            put("config.ran", *c.list);
        NetConfigRecord record = profile("mine");

        EXPECT_EQ(store().FindProfile(c.wanted, record), c.result);
        EXPECT_EQ(describe(record), c.found);
    }
}

TEST_F(SettingsStoreTest, ReplacingTheDefaultProfileRewritesTheDefaultToo)
{
    put("config.ran", listOf({"A:1", "B:2"}));
    store().DefaultProfile() = profile("A", "1");

    // Replacing by the name A also matches the default profile, so defaultcfg.ran and the
    // in-memory default both become R:8.
    EXPECT_EQ(store().ReplaceProfile(profile("A"), profile("R", "8")), 0);

    EXPECT_EQ(describe(recordIn<NetConfigRecord>("defaultcfg.ran")), "R:8");
    EXPECT_EQ(describe(store().DefaultProfile()), "R:8");
}

TEST_F(SettingsStoreTest, WriteDefaultProfileChangesMemoryOnlyWhenWritten)
{
    EXPECT_EQ(store().WriteDefaultProfile(profile("A", "1")), 0);
    EXPECT_EQ(describe(store().DefaultProfile()), "A:1");

    m_failWrites = true;
    // A failed write returns 1 and leaves both memory and defaultcfg.ran at A:1.
    EXPECT_EQ(store().WriteDefaultProfile(profile("B", "2")), 1);
    EXPECT_EQ(describe(store().DefaultProfile()), "A:1");
    EXPECT_EQ(describe(recordIn<NetConfigRecord>("defaultcfg.ran")), "A:1");
}

// Byte 300 lies between the name (0..19) and inUse (400..403), so whole-image comparisons show
// whether the store copies records whole.
NdisConfigRecord ndisProfile(const std::string& name, std::uint32_t inUse)
{
    NdisConfigRecord record;
    record.setName(name);
    record.setInUse(inUse);
    record.bytes()[300] = 0x77; // a byte the store must carry unchanged
    return record;
}

TEST_F(SettingsStoreTest, SelectingADialUpProfileReleasesTheNdisDefault)
{
    put("config.ran", listOf({"A:1", "B:2"}));
    put("defaultcfg.ran", profile("A", "1"));
    put("dftndiscfg.ran", ndisProfile("N", 1));

    // Choosing B writes it as the dial-up default and clears inUse on the NDIS default, both on
    // disk and in memory, while the NDIS default's other bytes, such as the 0x77, stay.
    EXPECT_EQ(store().SelectDefaultProfile("B", SettingsStore::DialUpProfile), 0);

    EXPECT_EQ(describe(recordIn<NetConfigRecord>("defaultcfg.ran")), "B:2");
    EXPECT_EQ(describe(store().DefaultProfile()), "B:2");
    EXPECT_EQ(content("dftndiscfg.ran"), imageOf(ndisProfile("N", 0)));
    EXPECT_EQ(imageOf(store().DefaultNdisProfile()), imageOf(ndisProfile("N", 0)));
}

TEST_F(SettingsStoreTest, SelectingAnNdisProfileMarksItInUseAndKeepsItsList)
{
    Bytes ndisList = imageOf(ndisProfile("M", 0));
    const Bytes n = imageOf(ndisProfile("N", 0));
    ndisList.insert(ndisList.end(), n.begin(), n.end());
    put("ndisconfig.ran", ndisList);
    put("defaultcfg.ran", profile("A", "1"));

    // N is looked up in ndisconfig.ran and written as the NDIS default with inUse 1. The list
    // keeps N at 0, and the dial-up default stays A:1.
    EXPECT_EQ(store().SelectDefaultProfile("N", SettingsStore::NdisProfile), 0);

    EXPECT_EQ(content("dftndiscfg.ran"), imageOf(ndisProfile("N", 1)));
    EXPECT_EQ(imageOf(store().DefaultNdisProfile()), imageOf(ndisProfile("N", 1)));
    EXPECT_EQ(content("ndisconfig.ran"), ndisList);
    EXPECT_EQ(describe(store().DefaultProfile()), "A:1");
}

TEST_F(SettingsStoreTest, AFailedSelectionChangesNothing)
{
    const struct {
        const char* name;
        std::string wanted;
        std::uint8_t kind;
        bool ndisList;
        bool failWrites;
    } cases[] = {
        {"unknown dial-up name", "Z", SettingsStore::DialUpProfile, true, false},
        {"unknown NDIS name", "Z", SettingsStore::NdisProfile, true, false},
        {"no NDIS list", "M", SettingsStore::NdisProfile, false, false},
        {"default cannot be written", "B", SettingsStore::DialUpProfile, true, true},
        {"unknown kind", "B", 2, true, false},
    };
    // Files are planted once; every failing case must leave them and the in-memory default as they
    // were, including the NDIS default's inUse of 1.
    put("config.ran", listOf({"A:1", "B:2"}));
    put("defaultcfg.ran", profile("A", "1"));
    put("dftndiscfg.ran", ndisProfile("N", 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_dir / "ndisconfig.ran");
        if (c.ndisList)
            put("ndisconfig.ran", ndisProfile("M", 0));
        store().DefaultProfile() = profile("A", "1");
        m_failWrites = c.failWrites;

        // Every failure returns 1, whatever its cause.
        EXPECT_EQ(store().SelectDefaultProfile(c.wanted, c.kind), 1);

        EXPECT_EQ(describe(recordIn<NetConfigRecord>("defaultcfg.ran")), "A:1");
        EXPECT_EQ(describe(store().DefaultProfile()), "A:1");
        EXPECT_EQ(content("dftndiscfg.ran"), imageOf(ndisProfile("N", 1)));
    }
}

TEST_F(SettingsStoreTest, ReadDefaultModemParamsHonoursTheAutomaticModes)
{
    const struct {
        const char* name;
        const char* apnMode;
        const char* pdpAddrMode;
        std::string apn;
        std::string pdpAddress;
    } cases[] = {
        {"both manual", "0", "0", "internet", "10.0.0.2"},
        {"automatic APN hides a stored APN", "1", "0", "", "10.0.0.2"},
        {"automatic address hides a stored address", "0", "1", "internet", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetConfigRecord record = profile("A");
        record.setText(NetConfigRecord::ApnMode, c.apnMode);
        record.setText(NetConfigRecord::Apn, "internet");
        record.setText(NetConfigRecord::PdpAddrMode, c.pdpAddrMode);
        record.setText(NetConfigRecord::PdpAddress, "10.0.0.2");
        record.setText(NetConfigRecord::PdpType, "IP");
        put("defaultcfg.ran", record);

        std::string pdpType, apn, pdpAddress;
        // This call returns 1 when defaultcfg.ran is read, unlike the 0-for-success calls above.
        // With APN mode "1" it returns an empty APN, and with address mode "1" an empty address,
        // even though both values are stored.
        EXPECT_EQ(store().ReadDefaultModemParams(pdpType, apn, pdpAddress), 1);
        EXPECT_EQ(pdpType, "IP");
        EXPECT_EQ(apn, c.apn);
        EXPECT_EQ(pdpAddress, c.pdpAddress);
    }

    fs::remove(m_dir / "defaultcfg.ran");
    std::string pdpType = "x", apn = "x", pdpAddress = "x";
    // With no file it returns 0 and clears all three outputs, as the "x" values show.
    EXPECT_EQ(store().ReadDefaultModemParams(pdpType, apn, pdpAddress), 0);
    EXPECT_EQ(pdpType + apn + pdpAddress, "");
}

AllConfigRecord soundsOnDisk()
{
    AllConfigRecord all;
    all.setSoundPath(SoundSlot::InternetConnected, "a.wav");
    all.setSoundPath(SoundSlot::InternetDisconnected, "b.wav");
    all.setSoundPath(SoundSlot::NewMessage, "c.wav");
    all.setSoundPath(SoundSlot::IncomingCall, "d.wav");
    all.setSoundOff(SoundSlot::InternetDisconnected, 1);
    return all;
}

TEST_F(SettingsStoreTest, GetSoundPathReadsTheFileNotMemory)
{
    put("allconfig.ran", soundsOnDisk());
    // The memory copy of slot C differs from the file, so a result of c.wav shows the path comes
    // from allconfig.ran.
    store().AllConfig().setSoundPath(SoundSlot::NewMessage, "memory.wav");
    const struct {
        int kind;
        std::string path;
    } cases[] = {
        {1, "c.wav"}, {2, "d.wav"}, {3, "a.wav"}, {4, ""}, // slot B is silenced
        {0, ""},      {5, ""},
    };
    // Kind 1 maps to NewMessage, 2 to IncomingCall, 3 to InternetConnected and 4 to
    // InternetDisconnected, whose sound is off, so its path comes back empty. Kinds 0 and 5 also
    // give an empty path, yet every case returns 1 because the file was read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string path = "stale";
        EXPECT_EQ(store().GetSoundPath(path, c.kind), 1);
        EXPECT_EQ(path, c.path);
    }

    fs::remove(m_dir / "allconfig.ran");
    std::string path = "stale";
    // Without the file it returns 0 and still clears the stale path.
    EXPECT_EQ(store().GetSoundPath(path, 1), 0);
    EXPECT_EQ(path, "");
}

TEST_F(SettingsStoreTest, ResetSoundPathPutsTheFactorySoundBackOnDiskAndInMemory)
{
    put("allconfig.ran", soundsOnDisk());
    store().AllConfig() = sampleAllConfig();
    store().AllConfig().setSoundPath(SoundSlot::IncomingCall, "d.wav");

    // Returns 1 on success. On disk only the incoming-call path changes from the file's own
    // content. In memory only that slot changes, so the sample SMS settings in memory stay as they
    // were.
    EXPECT_EQ(store().ResetSoundPath(SettingsStore::IncomingCallSound), 1);

    AllConfigRecord expected = soundsOnDisk();
    expected.setSoundPath(SoundSlot::IncomingCall, "./resource/sound/wav/stelephone.wav");
    EXPECT_EQ(content("allconfig.ran"), imageOf(expected));
    // The repair survives the save at exit; nothing else in memory changes.
    AllConfigRecord expectedInMemory = sampleAllConfig();
    expectedInMemory.setSoundPath(SoundSlot::IncomingCall, "./resource/sound/wav/stelephone.wav");
    EXPECT_EQ(imageOf(store().AllConfig()), imageOf(expectedInMemory));
}

TEST_F(SettingsStoreTest, ResetSoundPathFailures)
{
    const struct {
        const char* name;
        bool file;
        int kind;
        bool failWrites;
    } cases[] = {
        {"unknown kind", true, 5, false},
        {"no settings file", false, 1, false},
        {"write fails", true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_dir / "allconfig.ran");
        if (c.file)
            put("allconfig.ran", soundsOnDisk());
        store().AllConfig() = soundsOnDisk();
        m_failWrites = c.failWrites;

        // Each failure returns 0 and changes neither the file, or its absence, nor memory.
        EXPECT_EQ(store().ResetSoundPath(c.kind), 0);

        EXPECT_EQ(content("allconfig.ran"), c.file ? std::optional(imageOf(soundsOnDisk())) : std::nullopt);
        EXPECT_EQ(imageOf(store().AllConfig()), imageOf(soundsOnDisk()));
    }
}

TEST_F(SettingsStoreTest, SmsReferences)
{
    // The expected values fit Next = counter mod 255 + 1, which stays in 1..255: 255 gives 1, 509
    // gives 255, and 0xFFFFFFFE gives 255 because 0xFFFFFFFF is 255 × 0x01010101. Peek is counter
    // + 1 with no wrap, and neither call changes the counter.
    const struct {
        std::uint32_t counter;
        std::uint8_t next;
        std::uint32_t peek;
    } cases[] = {
        {0, 1, 1}, {254, 255, 255}, {255, 1, 256}, {509, 255, 510}, {0xFFFFFFFE, 255, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        store().AllConfig().setSmsReference(c.counter);
        EXPECT_EQ(store().NextSmsReference(), c.next);
        EXPECT_EQ(store().PeekSmsReference(), c.peek);
        EXPECT_EQ(store().AllConfig().smsReference(), c.counter);
    }
}

TEST_F(SettingsStoreTest, AdvanceSmsReferenceCountsInMemoryEvenWhenTheSaveFails)
{
    store().AllConfig().setSmsReference(41);
    // Advancing adds 1 in memory and saves, so 41 becomes 42 in allconfig.ran.
    EXPECT_EQ(store().AdvanceSmsReference(), 0);
    EXPECT_EQ(recordIn<AllConfigRecord>("allconfig.ran").smsReference(), 42u);

    m_failWrites = true;
    // With writes failing it returns 1, but the memory counter still moves to 43 while the file
    // keeps 42.
    EXPECT_EQ(store().AdvanceSmsReference(), 1);
    EXPECT_EQ(store().AllConfig().smsReference(), 43u);
    EXPECT_EQ(recordIn<AllConfigRecord>("allconfig.ran").smsReference(), 42u);
}

TEST_F(SettingsStoreTest, TheFlatCallsUseTheInstalledStore)
{
    put("allconfig.ran", sampleAllConfig());
    // The installed store answers the free functions: the sample's reference of 7 gives a
    // NextSmsReference of 8.
    SetProcessSettingsStore(std::make_unique<SettingsStore>(m_dir, platform::writeFileAtomically,
                                                            [](const SmsConfigRecord&) {}));
    EXPECT_EQ(LoadAllConfig(), 0);
    EXPECT_EQ(AllConfig().smsCentre(), "+4917");
    EXPECT_EQ(NextSmsReference(), 8);

    // A store over another directory starts with empty memory, and its SaveAllConfig returns 1
    // here.
    SetProcessSettingsStore(std::make_unique<SettingsStore>(m_dir / "elsewhere"));
    EXPECT_EQ(AllConfig().smsCentre(), "");
    EXPECT_EQ(SaveAllConfig(), 1);
    // Clears the installed store so it does not carry into later tests.
    SetProcessSettingsStore(nullptr);
}

} // namespace
