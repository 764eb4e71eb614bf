// The engine's services client on its own: answers only from the pump, offline failures, the
// time limit of a request that never gets an answer, and the hashes both sides share.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/services/Services.h"

namespace {

using namespace std::chrono_literals;
using Engine::Services::Connection;

// Drives the client with no services behind it: set offline, facing a listener that stays silent,
// or pointed at a port where nobody answers. Each such test starts a call, pumps, and checks what
// the callback was given. Connection is shared by the whole process, so the teardown resets it to
// keep one test's mode out of the next. The hash and key checks at the end use no connection.
class ServicesClient : public ::testing::Test {
protected:
    void TearDown() override { Connection::Reset(); }
};

TEST_F(ServicesClient, OfflineCallsFailFromThePumpNeverInline) {
    Connection::GoOffline("--offline");
    int calls = 0;
    // Starts as true so that the false seen later can only have come from the callback.
    bool ready = true;
    std::string error;
    Engine::Services::Health([&](bool r) {
        ++calls;
        ready = r;
    });
    Engine::Services::CloudDatabase::Get("leaderboard", [&](auto snapshot) {
        ++calls;
        error = snapshot.Error();
    });
    // Both calls have returned but neither callback has run, so callers need not expect to be
    // re-entered from inside their own call.
    EXPECT_EQ(calls, 0);
    Connection::Pump();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(ready);
    EXPECT_NE(error.find("--offline"), std::string::npos);
    // A failure is delivered once: a second pump must not repeat it.
    Connection::Pump();
    EXPECT_EQ(calls, 2);
}

TEST_F(ServicesClient, ARequestWithoutAnAnswerFailsAtItsTimeLimit) {
    // A socket that listens and never answers: the connection is made, the answer never comes.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // Zeroed, so the port is 0 and the system picks one at the bind; getsockname then reads it
    // back for the URL.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections into the backlog even though accept is never called, so the
    // client connects and then waits for a reply.
    ASSERT_EQ(::listen(listener, 8), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    Connection::Connect("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));

    std::optional<Engine::Result<Engine::Services::CloudDatabase::Snapshot>> answer;
    const auto start = std::chrono::steady_clock::now();
    Engine::Services::CloudDatabase::Get(
        "leaderboard", [&](auto a) { answer = a; }, 300ms);
    // The longest single pump shows that the waiting is done elsewhere: a pump that sat out the
    // request would take some 300 ms, far over the 50 ms allowed, and would freeze a game's frame.
    std::chrono::steady_clock::duration longestPump{};
    // The five-second cap only keeps a broken time limit from hanging the test; the real bound is
    // the two seconds checked below.
    while (!answer && std::chrono::steady_clock::now() - start < 5s) {
        const auto before = std::chrono::steady_clock::now();
        Connection::Pump();
        longestPump = std::max(longestPump, std::chrono::steady_clock::now() - before);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->IsOk());
    EXPECT_NE(answer->Error().find("no answer within 300 ms"), std::string::npos) << answer->Error();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_LT(longestPump, 50ms);
    // It runs again in the teardown, so Reset must bear being called twice.
    Connection::Reset();  // cuts the worker's request short
    ::close(listener);
}

TEST_F(ServicesClient, AnUnreachableServiceFailsCleanly) {
    // Relies on nothing listening on port 1 of this machine, so the connection fails without a
    // reply.
    Connection::Connect("http://127.0.0.1:1");
    std::optional<Engine::Result<Engine::Services::Account>> answer;
    Engine::Services::SignIn("k", "n", [&](auto a) { answer = a; });
    const auto start = std::chrono::steady_clock::now();
    while (!answer && std::chrono::steady_clock::now() - start < 10s) {
        Connection::Pump();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->IsOk());
}

TEST_F(ServicesClient, RefusesWhatItMustNotSend) {
    // Offline, so nothing could be sent anyway. The errors expected below are about the arguments,
    // not the offline reason "x", which shows that the arguments are checked first.
    Connection::GoOffline("x");
    std::string badChild, bigBatch;
    Engine::Services::CloudDatabase::Get("../etc", [&](auto a) { badChild = a.Error(); });
    // One over the limit: 1001 events against the 1000 named in the error.
    std::vector<Engine::Services::Analytics::Event> events(Engine::Services::Analytics::MAX_BATCH + 1);
    Engine::Services::Analytics::Post(events, [&](auto a) { bigBatch = a.Error(); });
    Connection::Pump();
    EXPECT_NE(badChild.find("no such child"), std::string::npos);
    EXPECT_NE(bigBatch.find("at most 1000"), std::string::npos);
}

// The inputs differ in how they fill SHA-256's 64-byte blocks. The 56-byte text needs a second
// block, as 56 + 1 padding byte + 8 length bytes make 65.
TEST(ServicesSecrets, Sha256MatchesTheStandardVectors) {
    EXPECT_EQ(Engine::Services::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Engine::Services::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the first padded block.
    EXPECT_EQ(Engine::Services::Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes are exactly 15625 full blocks, so the padding takes a block of its own; it
    // also exercises long input.
    EXPECT_EQ(Engine::Services::Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    const std::string key = Engine::Services::NewInstallKey();
    EXPECT_EQ(key.size(), 64u);
    // Each call makes a new key, so a caller that needs the same one again has to keep it.
    EXPECT_NE(key, Engine::Services::NewInstallKey());
}

}  // namespace
