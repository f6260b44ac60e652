/*
 * Integration tests for DataConnection. Each test builds a settings store and a web profile under
 * the StandInDialUp root and opens the simulated card's data port. It runs pppd from
 * MODEMDESK_PPPD_STANDIN, then drives the connection through ConnectClick and pumps events until a
 * state is reached. The Host callbacks record every state change, error code, message id and
 * finished connection in the fixture's vectors. That lets the tests check the order of states, the
 * absence of errors on hang-up, cancel and carrier loss, and what goes into the options file.
 */
#include "dataconn/DataConnection.h"

#include "engine/settings/Settings.h"
#include "modemsim/card/SimulatedCard.h"
#include "modemsim/transport/SimDataPort.h"
#include "platform/dialup/RasErrors.h"
#include "tests/support/PppWords.h"
#include "tests/support/StandInDialUp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The connection dialled through pppd's stand-in and the real chat program against the
// simulated card's data port, with interface counters the test moves.
class DataConnectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_dialUp.root() / "app");
        SetProcessSettingsStore(std::make_unique<SettingsStore>(m_dialUp.root() / "app"));
        // The user name holds a quote and a pppd word, and the password a dollar sign and a space.
        // The tests then see that such texts reach the finished record unchanged.
        NetConfigRecord& p = UseWebProfile("*99#");
        p.setText(NetConfigRecord::AuthType, "PAP");
        p.setText(NetConfigRecord::UserName, "web\" nodetach");
        p.setText(NetConfigRecord::Password, "pa$$ word");
        p.setText(NetConfigRecord::SaveCredentials, "1");
        // An ASSERT in SetUp stops the test when the data port could not open, printing the port's
        // error.
        ASSERT_TRUE(m_port.isOpen()) << m_port.error();
        m_paths.pppd = MODEMDESK_PPPD_STANDIN;
        m_paths.peersDir = (m_dialUp.root() / "peers").string();
        m_paths.netRoot = m_dialUp.net().string();
        m_paths.runRoot = m_dialUp.run().string();
        // Created last, once the profile and all paths it receives are set.
        m_connection = std::make_unique<DataConnection>(host(), m_paths, pppDataDir());
    }

    void TearDown() override
    {
        // The connection is destroyed before the settings store is unset, the reverse of SetUp.
        m_connection.reset();
        SetProcessSettingsStore(nullptr);
    }

    DataConnection::Host host()
    {
        DataConnection::Host h;
        h.hasNetworkService = [] { return true; };
        h.dataPort = [this] { return m_port.path(); };
        // Every connection made with host() writes into the same vectors, including a second one
        // in a test.
        h.stateChanged = [this](ConnectionState s) { m_states.push_back(s); };
        h.showError = [this](int code, const QString&) { m_errors.push_back(code); };
        h.showMessage = [this](MsgId id) { m_messages.push_back(id.value); };
        h.connectionFinished = [this](const PendingConnection& c) { m_finished.push_back(c); };
        return h;
    }

    // Runs the UI thread's messages until the connection is in state (pppd is a real process).
    bool runUntil(ConnectionState state)
    {
        return PumpWhilePppdRuns([&] { return m_connection->State() == state; });
    }

    std::string pppDataDir() const { return (m_dialUp.root() / "data/ppp").string(); }

    StandInDialUp m_dialUp;
    modemsim::SimulatedCard m_card{"ready"};
    modemsim::SimDataPort m_port{m_card};
    platform::dialup::PppPaths m_paths;
    std::unique_ptr<DataConnection> m_connection;
    std::vector<ConnectionState> m_states;
    std::vector<int> m_errors;
    std::vector<int> m_messages;
    std::vector<PendingConnection> m_finished;
};

TEST_F(DataConnectionTest, ConnectsReadsTrafficAndHangsUp)
{
    // ConnectClick returns true when a dial starts. A second click while dialling cancels and one
    // while connected hangs up, and both return false.
    ASSERT_TRUE(m_connection->ConnectClick());
    EXPECT_EQ(m_connection->State(), ConnectionState::Dialling);
    struct stat st{};
    ASSERT_EQ(::stat(m_connection->OptionsFile().c_str(), &st), 0);
    // The options file is readable and writable by its owner only, since it holds the password.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(runUntil(ConnectionState::Connected)) << m_errors.size();
    EXPECT_EQ(m_connection->IpAddress(), QStringLiteral("10.64.64.1"));
    // 2048 bytes sent and 1048576 received; 1048576 / 1024 gives 1024 KB.
    m_dialUp.setCounters("2048", "1048576");
    ASSERT_TRUE(m_connection->UpdateStatistics());
    EXPECT_EQ(m_connection->Stats().totalSent, 2048u);
    EXPECT_DOUBLE_EQ(m_connection->Stats().receivedKB, 1024.0);

    EXPECT_FALSE(m_connection->ConnectClick());
    EXPECT_EQ(m_connection->State(), ConnectionState::Disconnecting);
    ASSERT_TRUE(runUntil(ConnectionState::Idle));
    EXPECT_TRUE(m_errors.empty());
    ASSERT_EQ(m_finished.size(), 1u);
    EXPECT_EQ(m_finished[0].bytesReceived, 1048576u);
    EXPECT_EQ(m_finished[0].ipAddress, QStringLiteral("10.64.64.1"));
    EXPECT_EQ(m_finished[0].userName, QStringLiteral("web\" nodetach"));
    EXPECT_FALSE(fs::exists(m_connection->OptionsFile())) << "the password does not outlive the connection";
    // Exactly four changes in this order, with no state repeated.
    EXPECT_EQ(m_states, (std::vector<ConnectionState>{ConnectionState::Dialling, ConnectionState::Connected,
                                                      ConnectionState::Disconnecting, ConnectionState::Idle}));
}

TEST_F(DataConnectionTest, CarrierLostEndsTheConnectionOnceWithoutAnError)
{
    ASSERT_TRUE(m_connection->ConnectClick());
    ASSERT_TRUE(runUntil(ConnectionState::Connected));
    // Losing the carrier ends the connection with one finished record and no error.
    m_card.dropCarrier();
    ASSERT_TRUE(runUntil(ConnectionState::Idle));
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(m_finished.size(), 1u);
    // The card is back in command mode: the next dial connects again.
    ASSERT_TRUE(m_connection->ConnectClick());
    ASSERT_TRUE(runUntil(ConnectionState::Connected));
}

TEST_F(DataConnectionTest, CancellingADialShowsNoErrorAndLogsNothing)
{
    ASSERT_TRUE(m_connection->ConnectClick());
    // The click during Dialling moves it to Cancelling, and a cancelled dial leaves no finished
    // record.
    EXPECT_FALSE(m_connection->ConnectClick());
    EXPECT_EQ(m_connection->State(), ConnectionState::Cancelling);
    ASSERT_TRUE(runUntil(ConnectionState::Idle));
    EXPECT_TRUE(m_errors.empty());
    EXPECT_TRUE(m_finished.empty());
}

TEST_F(DataConnectionTest, AdoptsAPppdThatRunsOnTheDataPort)
{
    // A pppd that another connection started runs on the port.
    ASSERT_TRUE(m_connection->ConnectClick());
    ASSERT_TRUE(runUntil(ConnectionState::Connected));
    // A second connection on the same port and paths takes over the running pppd. After the clear,
    // its Connected is the only state change recorded, so it skipped Dialling.
    auto second = std::make_unique<DataConnection>(host(), m_paths, pppDataDir());
    m_states.clear();
    ASSERT_TRUE(second->ConnectClick());
    ASSERT_TRUE(PumpWhilePppdRuns([&] { return second->State() == ConnectionState::Connected; }));
    EXPECT_EQ(m_states, std::vector<ConnectionState>{ConnectionState::Connected});
    m_dialUp.setCounters("100", "200");
    ASSERT_TRUE(second->UpdateStatistics());
    EXPECT_EQ(second->Stats().totalReceived, 200u);
    // Hanging up through the second connection also brings the first back to Idle.
    second->ConnectClick();
    EXPECT_TRUE(PumpWhilePppdRuns([&] { return second->State() == ConnectionState::Idle; }));
    ASSERT_TRUE(runUntil(ConnectionState::Idle));
}

TEST_F(DataConnectionTest, MissingPppdIsAClearErrorAndStateIdle)
{
    // With a pppd path that does not exist, ConnectClick fails at once, the state stays Idle, and
    // the error is RasPppdNotStarted.
    m_paths.pppd = (m_dialUp.root() / "no-such-pppd").string();
    m_connection = std::make_unique<DataConnection>(host(), m_paths, pppDataDir());
    EXPECT_FALSE(m_connection->ConnectClick());
    EXPECT_EQ(m_connection->State(), ConnectionState::Idle);
    EXPECT_EQ(m_errors, std::vector<int>{platform::dialup::RasPppdNotStarted});
}

TEST_F(DataConnectionTest, TheProfilesOwnDnsServersReplaceTheNetworks)
{
    NetConfigRecord& p = DefaultProfile();
    p.setText(NetConfigRecord::DnsMode, "0");
    p.setText(NetConfigRecord::PrimaryDns, "10.0.0.53");
    p.setText(NetConfigRecord::StandbyDns, "0.0.0.0");
    ASSERT_TRUE(m_connection->ConnectClick());
    std::ifstream options(m_connection->OptionsFile());
    // PppWords splits the options text into words, so a quoted value such as the ipparam text
    // compares as one word.
    const auto words = test_support::PppWords({std::istreambuf_iterator<char>(options), {}});
    EXPECT_NE(std::find(words.begin(), words.end(), "usepeerdns"), words.end());
    const auto ipparam = std::find(words.begin(), words.end(), "ipparam");
    ASSERT_NE(ipparam, words.end());
    EXPECT_EQ(*std::next(ipparam), "modemdesk dns 10.0.0.53");
}

TEST_F(DataConnectionTest, ADialIntoAContextTheModemDoesNotHaveFails)
{
    NetConfigRecord& p = DefaultProfile();
    p.setText(NetConfigRecord::ApnMode, "1");
    // The dial number names a context the card lacks, so the dial ends in Idle with an error and
    // no finished record.
    p.setText(NetConfigRecord::DialNumber, "*99***3#");
    ASSERT_TRUE(m_connection->ConnectClick());
    ASSERT_TRUE(runUntil(ConnectionState::Idle));
    EXPECT_FALSE(m_errors.empty());
    EXPECT_TRUE(m_finished.empty());
}

TEST_F(DataConnectionTest, AProfileTextThatCannotGoIntoTheFilesIsRefusedBeforeDialling)
{
    // A CR LF inside the APN is refused before anything is written: the state stays Idle, message
    // 3165 is shown, and no options file exists.
    DefaultProfile().setText(NetConfigRecord::Apn, "internet\r\nATH");
    EXPECT_FALSE(m_connection->ConnectClick());
    EXPECT_EQ(m_connection->State(), ConnectionState::Idle);
    EXPECT_EQ(m_messages, std::vector<int>{3165});
    EXPECT_FALSE(fs::exists(m_connection->OptionsFile()));
}

} // namespace
