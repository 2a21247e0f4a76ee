// The mini-game client against the cloud stand-in on loopback with its clock
// frozen: what each operation sends, how record times are read, and that every
// failure reaches the caller as one callback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "online/MiniGameAPI.h"
#include "online/CloudAuth.h"
#include "online/Social.h"
#include "tests/support/CloudStandIn.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::Json;
using Outcome = MiniGameAPI::Outcome;

namespace {

// A listener that takes each connection and closes it at once, answering nothing.
class DroppingServer {
public:
    DroppingServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one. getsockname() below reads back
        // which one it was, which lets tests run without a fixed port.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        // Started last, when the socket is listening and the port is known. The thread then only
        // needs fd_ and stop_.
        thread_ = std::thread([this] {
            while (!stop_) {
                int c = ::accept(fd_, nullptr, nullptr);
                // A failed accept() returns a negative value, and only a real connection is
                // closed. The client sees its connection end without a response.
                if (c >= 0) ::close(c);
            }
        });
    }
    ~DroppingServer() {
        // Raised before the listener is shut down, so that when the waiting accept() returns the
        // loop finds the flag set and ends. The join then waits for the thread to finish.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int port = 0;

private:
    int fd_ = -1;
    // Atomic because the destructor writes it on the test's thread while the accepting thread
    // reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class MiniGameApiTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        // Saved preferences outlive a test, so they are wiped to give each one the same start.
        engine::PlayerPrefs::DeleteAll();
        cloud = std::make_unique<testing_support::CloudStandIn>();
        // A frozen clock moves only when a test calls Advance(), so elapsed times can be compared
        // exactly however long the requests take.
        cloud->service.clock().Freeze();
        engine::World::Get().CreateObject("MiniGameAPI")->AddComponent<MiniGameAPI>();
    }
    void TearDown() override {
        // Social::Info is static. Left as it is, the signed-in user would carry over into the next
        // test, and the signed-out test relies on starting without one.
        Social::Info = Social::SocialInfo();
        cloud.reset();
        // Drops the overrides of this test, such as the cloudFunctionsUrl that points at the
        // dropping server.
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }
    // Sets up both halves of a signed-in player: the cloud session and the user id in
    // Social::Info. The id is stored as given, without the "test:" prefix. Returns void because
    // ASSERT macros need that.
    void signIn(const std::string& id) {
        ASSERT_TRUE(testing_support::Await(CloudAuth::SignInWithIdp("test:" + id)).ok);
        Social::Info.loggedIn = true;
        Social::Info.userId = id;
    }
    // Runs an operation and steps until its callback came (and a little longer, to catch a second one).
    std::vector<MiniGameAPI::Reply> run(const std::function<void(std::function<void(const MiniGameAPI::Reply&)>)>& op) {
        std::vector<MiniGameAPI::Reply> got;
        op([&](const MiniGameAPI::Reply& r) { got.push_back(r); });
        // Waits for the callback and for an empty request count. Waiting for the count alone would
        // end too early for an operation that has not sent anything yet. The limit of 20 keeps a
        // lost callback from hanging the test.
        engine::harness::StepUntil([&] { return !got.empty() && MiniGameAPI::InFlight() == 0; }, 20.0f);
        engine::harness::StepFrames(3);
        return got;
    }
    // Adds the rule that an operation reports exactly once. With no callback the default reply is
    // returned, so the caller's checks still have something to read after the failure is recorded.
    MiniGameAPI::Reply one(const std::function<void(std::function<void(const MiniGameAPI::Reply&)>)>& op) {
        auto got = run(op);
        EXPECT_EQ(got.size(), 1u);
        return got.empty() ? MiniGameAPI::Reply{} : got[0];
    }
    int64_t nowMs() { return cloud->service.clock().NowMs(); }
    Json requests() { return cloud->Json("GET", "/_admin/requests")["requests"]; }
    void clearRequests() { cloud->Call("DELETE", "/_admin/requests"); }
    void seed(const std::string& what, const Json& body) {
        ASSERT_EQ(cloud->Call("POST", "/_admin/" + what, engine::DumpJson(body)).status, 200);
    }

    std::unique_ptr<testing_support::CloudStandIn> cloud;
};

}  // namespace

TEST_F(MiniGameApiTest, EachOperationSendsItsRequests) {
    // The id holds a space and an ampersand on purpose. In a query they must become %20 and %26,
    // or the ampersand would start a new parameter; in a JSON body they stay as they are.
    signIn("fb 1&x");
    seed("minigame", {{"uid", "fb 1&x"}, {"type", "mine2"}, {"createdAt", nowMs()}});
    seed("ore", {{"uid", "fb 1&x"}, {"exitedTime", nowMs()}});
    const std::string q = "uid=fb%201%26x";
    struct Case {
        const char* name;
        std::function<void(MiniGameAPI::Reply&)> run;
        std::vector<Json> sent;  // method, path, query, body
    };
    const auto req = [](const char* m, const char* p, const std::string& query, const std::string& body) {
        return Json{{"method", m}, {"path", p}, {"query", query}, {"body", body}};
    };
    // The checks ask for the server's time before they read the record, so this request comes
    // first in each of their lists. The operations that write do not ask for it.
    const Json clock = req("GET", "/functions/timestamp", "", "");
    std::vector<Case> cases = {
        {"CheckMushroom", [&](auto& r) { r = one([](auto cb) { MiniGameAPI::CheckMushroom(cb); }); },
         {clock, req("GET", "/functions/minigameread", q + "&type=mushroom", "")}},
        {"CheckMine", [&](auto& r) { r = one([](auto cb) { MiniGameAPI::CheckMine(cb, 2); }); },
         {clock, req("GET", "/functions/minigameread", q + "&type=mine2", "")}},
        {"StoreMushroom", [&](auto& r) { r = one([](auto cb) { MiniGameAPI::StoreMushroom(cb); }); },
         {req("POST", "/functions/minigamecreate", "", R"({"uid":"fb 1&x","type":"mushroom"})")}},
        {"StartMining", [&](auto& r) { r = one([](auto cb) { MiniGameAPI::StartMining(cb, 1); }); },
         {req("POST", "/functions/minigamecreate", "", R"({"uid":"fb 1&x","type":"mine1"})")}},
        {"GetMushroom", [&](auto& r) { r = one([](auto cb) { MiniGameAPI::GetMushroom(cb); }); },
         {req("PUT", "/functions/minigameupdate", q + "&type=mushroom", R"({"status":"Y"})")}},
        {"DiscardMushroom", [&](auto& r) { r = one([](auto cb) { MiniGameAPI::DiscardMushroom(cb); }); },
         {req("PUT", "/functions/minigameupdate", q + "&type=mushroom", R"({"status":"I"})")}},
        {"StopMining", [&](auto& r) { r = one([](auto cb) { MiniGameAPI::StopMining(cb, 2); }); },
         {req("PUT", "/functions/minigameupdate", q + "&type=mine2", R"({"status":"Y"})")}},
        {"CheckRareOre", [&](auto& r) { r = one([](auto cb) { MiniGameAPI::CheckRareOre(cb); }); },
         {clock, req("GET", "/functions/getminigameore", q, "")}},
        {"UpdateExitTime",
         [&](auto&) {
             MiniGameAPI::UpdateExitTime();
             // UpdateExitTime takes no callback, so the request count is the only sign that it has
             // finished.
             engine::harness::StepUntil([] { return MiniGameAPI::InFlight() == 0; }, 20.0f);
         },
         {req("PUT", "/functions/updateexitedtimeore", q, R"({"uid":"uid=fb%201%26x"})")}},
    };
    for (auto& c : cases) {
        // Only the request log is emptied between cases. The records stay, so the cases run in
        // order on what earlier ones left: StoreMushroom comes before the two that update a
        // mushroom.
        clearRequests();
        MiniGameAPI::Reply reply;
        c.run(reply);
        // UpdateExitTime never fills in the reply, which keeps its default value, so it is left
        // out of this check.
        EXPECT_NE(reply.outcome == Outcome::Failed && std::string(c.name) != "UpdateExitTime", true) << c.name;
        Json log = requests();
        // Fatal on a mismatch, since the loop indexes both lists. It also catches a request too
        // many, such as a repeated one.
        ASSERT_EQ(log.size(), c.sent.size()) << c.name;
        for (size_t i = 0; i < log.size(); ++i) {
            // Keeps only the four fields that the expected entries have; the log's bearer and
            // contentType are checked on their own below.
            Json seen{{"method", log[i]["method"]}, {"path", log[i]["path"]}, {"query", log[i]["query"]},
                      {"body", log[i]["body"]}};
            EXPECT_EQ(seen, c.sent[i]) << c.name << " request " << i;
            EXPECT_EQ(log[i]["bearer"], true) << c.name;
            // Bodies go as JSON; the reads carry the builder's form type.
            EXPECT_EQ(log[i]["contentType"],
                      c.sent[i]["body"] == "" ? "application/x-www-form-urlencoded" : "application/json")
                << c.name;
        }
    }
}

TEST_F(MiniGameApiTest, RecordTimesAreReadOnTheServerClock) {
    signIn("fb1");
    const int64_t now = nowMs() / 1000 * 1000;  // a whole server second
    // Milliseconds are truncated, never rounded.
    seed("minigame", {{"uid", "fb1"}, {"type", "mushroom"}, {"createdAt", now - 90 * 1000 + 999}});
    // The difference is zero or negative, so this turns the clock back to the start of its second.
    cloud->service.clock().Advance(static_cast<double>(now - nowMs()) / 1000.0);
    MiniGameAPI::Reply r = one([](auto cb) { MiniGameAPI::CheckMushroom(cb); });
    EXPECT_EQ(r.outcome, Outcome::Found);
    EXPECT_EQ(r.seconds, 90);

    // No record: none, not a failure.
    r = one([](auto cb) { MiniGameAPI::CheckMine(cb, 1); });
    // A missing record is told apart from a failed request: the answer arrived and there was
    // nothing in it.
    EXPECT_EQ(r.outcome, Outcome::None);
    EXPECT_EQ(r.seconds, 0);

    // The minute boundary of the rare-ore clock.
    for (auto [ago, minutes] : std::vector<std::pair<int, int>>{{119, 1}, {120, 2}, {59, 0}}) {
        // Minutes are whole ones, rounded down: 119 seconds give 1, 120 give 2 and 59 give 0.
        seed("ore", {{"uid", "fb1"}, {"exitedTime", now - ago * 1000}});
        r = one([](auto cb) { MiniGameAPI::CheckRareOre(cb); });
        EXPECT_EQ(r.outcome, Outcome::Minutes) << ago;
        EXPECT_EQ(r.minutes, minutes) << ago;
    }
}

TEST_F(MiniGameApiTest, AClockPast2038StaysExact) {
    signIn("fb1");
    // 4102444800 seconds is beyond the signed 32-bit limit of 2147483647, so a narrower type
    // anywhere on the way would spoil the result.
    const int64_t later = 4102444800LL * 1000;  // 2100-01-01
    cloud->service.clock().Advance(static_cast<double>(later - nowMs()) / 1000.0);
    seed("minigame", {{"uid", "fb1"}, {"type", "mine1"}, {"createdAt", later - 86400LL * 1000 * 3}});
    MiniGameAPI::Reply r = one([](auto cb) { MiniGameAPI::CheckMine(cb, 1); });
    EXPECT_EQ(r.outcome, Outcome::Found);
    // The record was made three days earlier, which is 259200 seconds.
    EXPECT_EQ(r.seconds, 86400 * 3);
}

TEST_F(MiniGameApiTest, ARunIsCreatedReadAndClosed) {
    signIn("fb1");
    EXPECT_EQ(one([](auto cb) { MiniGameAPI::StoreMushroom(cb); }).outcome, Outcome::Done);
    cloud->service.clock().Advance(3600);
    MiniGameAPI::Reply r = one([](auto cb) { MiniGameAPI::CheckMushroom(cb); });
    EXPECT_EQ(r.outcome, Outcome::Found);
    EXPECT_EQ(r.seconds, 3600);
    EXPECT_EQ(one([](auto cb) { MiniGameAPI::DiscardMushroom(cb); }).outcome, Outcome::Done);
    // After a discard the mushroom reads as no record at all, so a new run can be told from a
    // closed one.
    EXPECT_EQ(one([](auto cb) { MiniGameAPI::CheckMushroom(cb); }).outcome, Outcome::None);

    // A first visit to the ore mine starts its rare-ore clock: 0 minutes, then the time since.
    r = one([](auto cb) { MiniGameAPI::CheckRareOre(cb); });
    EXPECT_EQ(r.outcome, Outcome::Minutes);
    EXPECT_EQ(r.minutes, 0);
    cloud->service.clock().Advance(7 * 3600);
    // Seven hours on the server's clock are 420 minutes. The check itself does not restart the
    // count; UpdateExitTime does, and the next check gives 0.
    EXPECT_EQ(one([](auto cb) { MiniGameAPI::CheckRareOre(cb); }).minutes, 7 * 60);
    MiniGameAPI::UpdateExitTime();
    engine::harness::StepUntil([] { return MiniGameAPI::InFlight() == 0; }, 20.0f);
    EXPECT_EQ(one([](auto cb) { MiniGameAPI::CheckRareOre(cb); }).minutes, 0);
}

TEST_F(MiniGameApiTest, SignedOutNothingIsSentAndTheCallerHearsOnce) {
    clearRequests();
    // There is no signIn() here, so the operations must refuse by themselves and still call back,
    // since a caller waiting for an answer would otherwise wait forever.
    EXPECT_EQ(one([](auto cb) { MiniGameAPI::CheckMushroom(cb); }).outcome, Outcome::Failed);
    EXPECT_EQ(one([](auto cb) { MiniGameAPI::StartMining(cb, 1); }).outcome, Outcome::Failed);
    EXPECT_EQ(one([](auto cb) { MiniGameAPI::StopMining(cb, 1); }).outcome, Outcome::Failed);
    EXPECT_EQ(one([](auto cb) { MiniGameAPI::CheckRareOre(cb); }).outcome, Outcome::Failed);
    MiniGameAPI::UpdateExitTime();
    // With no callback to wait for, a few frames give a wrongly sent request the time to show up
    // in the log.
    engine::harness::StepFrames(5);
    EXPECT_EQ(requests().size(), 0u);
}

TEST_F(MiniGameApiTest, AServerErrorOrADroppedConnectionIsOneFailure) {
    signIn("fb1");
    seed("minigame", {{"uid", "fb1"}, {"type", "mushroom"}, {"createdAt", nowMs()}});
    const std::vector<std::pair<const char*, std::function<void(std::function<void(const MiniGameAPI::Reply&)>)>>> ops = {
        {"minigameread", [](auto cb) { MiniGameAPI::CheckMushroom(cb); }},
        {"minigamecreate", [](auto cb) { MiniGameAPI::StoreMushroom(cb); }},
        {"minigameupdate", [](auto cb) { MiniGameAPI::DiscardMushroom(cb); }},
        {"getminigameore", [](auto cb) { MiniGameAPI::CheckRareOre(cb); }},
    };
    for (const auto& [function, op] : ops) {
        seed("forced", {{"uid", "fb1"}, {"function", function}, {"status", 500}});
        EXPECT_EQ(one(op).outcome, Outcome::Failed) << function << " answering 500";
        seed("forced", {{"uid", "fb1"}, {"function", function}, {"status", nullptr}});
    }
    // The record survived the failed discard.
    EXPECT_EQ(one([](auto cb) { MiniGameAPI::CheckMushroom(cb); }).outcome, Outcome::Found);

    DroppingServer dropping;
    // From here requests go to a server that accepts and hangs up, which tests a lost connection
    // rather than an error status.
    engine::Settings::Set("cloudFunctionsUrl", "http://127.0.0.1:" + std::to_string(dropping.port) + "/functions");
    for (const auto& [function, op] : ops) EXPECT_EQ(one(op).outcome, Outcome::Failed) << function << " dropped";
}

TEST_F(MiniGameApiTest, RecordTimesAsTheServerMayWriteThem) {
    struct Case {
        Json value;
        // An empty optional means the value cannot be used as a time, which differs from a valid
        // 0.
        std::optional<int64_t> seconds;
    };
    // Fractions are cut towards zero, so -1 gives 0 and 1500.9 gives 1. Text that holds a number
    // counts, also with an exponent: "9.2e12" milliseconds are 9200000000 seconds. Other text,
    // null and 1e300, which no 64-bit integer can hold, give no value.
    for (const auto& c : std::vector<Case>{{Json(1999), 1},
                                           {Json(-1), 0},
                                           {Json(1500.9), 1},
                                           {Json("90999"), 90},
                                           {Json("9.2e12"), 9200000000},
                                           {Json("x"), std::nullopt},
                                           {Json(nullptr), std::nullopt},
                                           {Json(1e300), std::nullopt}})
        EXPECT_EQ(MiniGameAPI::MillisToSeconds(c.value), c.seconds) << c.value.dump();
}
