// The park keeper's and the broker's limits per client, over the park's
// services on loopback: a member flooding the room is cut off while the
// others' room goes on, and waits out a cool-down before it signs up again;
// the keeper's sign-up batches and cool-downs alone.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "services/park/Keeper.h"
#include "tests/park_live/RoomKit.h"

namespace parktest {
namespace {

class KeeperLimitsTest : public KitTest<::testing::Test> {
protected:
    void SetUp() override { StartKit(Kind::Broker); }
    std::string room() const { return PerTest("Flood-"); }
};

// Two players and a flooder in one room. A flood of messages larger than the
// room ever sends is refused by the broker, which disconnects the sender; a
// flood of small ones past the keeper's rate cuts the sender off there. The
// players' streams flow meanwhile, and what reaches them of either flood is
// bounded by what the keeper takes from one client in a second.
TEST_F(KeeperLimitsTest, AFlooderIsCutOffAndThePlayersRoomGoesOn) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Bob");
    Client& big = kit->Make("Big");
    Client& fast = kit->Make("Fast");
    for (Client* c : {&a, &b, &big, &fast}) ASSERT_TRUE(kit->ConnectAndJoin(*c, room()));
    int av = a->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    int fv = fast->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    ASSERT_TRUE(kit->Until([&] { return b->FindObject(av) && b->FindObject(fv) && b->Players().size() == 4; }));
    const std::string key = RoomProtocol::RoomKey("farm-test", "0.1", room());
    const std::string ann = "stream " + std::to_string(av) + " from " + std::to_string(a->LocalActor());
    const std::string flood = "call Flood " + std::to_string(fv);
    auto seen = [&](const std::string& line) {
        return static_cast<int>(std::count(b.rec.lines.begin(), b.rec.lines.end(), line));
    };

    // 200 KB messages: the first one is past the broker's limit.
    const std::string huge = RoomProtocol::Dump(
        engine::Json{{"n", 1}, {"e", engine::Json::array({engine::Json{
                                          {"k", "c"}, {"v", fv}, {"m", "Flood"}, {"t", "others"},
                                          {"a", engine::Json::array({engine::Json::array(
                                                    {"s", std::string(200 * 1024, 'x')})})}}})}});
    for (int i = 0; i < 20; ++i) kit->PublishRaw(big, RoomProtocol::RoomEvents(big->ClientId(), key), huge);
    // Small ones, far more than a game sends in a second.
    const std::string small = RoomProtocol::Dump(
        engine::Json{{"n", 1}, {"e", engine::Json::array({engine::Json{{"k", "c"}, {"v", fv}, {"m", "Flood"},
                                                                        {"t", "others"}, {"a", engine::Json::array()}}})}});
    for (int i = 0; i < 3000; ++i) kit->PublishRaw(fast, RoomProtocol::RoomEvents(fast->ClientId(), key), small);

    int streamed = 0;
    auto stream = [&] { a->Stream(av, {glm::vec3(static_cast<float>(++streamed), 0.0f, 0.0f)}); };
    ASSERT_TRUE(kit->Until([&] {
        stream();
        return !big->IsConnected() && !fast->IsConnected() && b->Players().size() == 2;
    }));
    EXPECT_GE(big.rec.first("disconnected"), 0);
    EXPECT_GE(fast.rec.first("disconnected"), 0);
    // The players' room goes on: Ann's moves still reach Bob, and both are in it.
    const int before = seen(ann);
    for (int i = 0; i < 3; ++i) stream();
    ASSERT_TRUE(kit->Until([&] { return seen(ann) >= before + 3; }));
    EXPECT_TRUE(a->InRoom() && b->InRoom());
    EXPECT_EQ(b->DroppedMessages(), 0);
    EXPECT_EQ(b.rec.first("call Flood " + std::to_string(fv) + " from 0"), -1);
    // Nothing of the large flood, and of the small one no more than the keeper takes in a second.
    EXPECT_LE(seen(flood + " from " + std::to_string(fast->LocalActor())), park::SenderLimits::kTakeMessages);

    // Back at once, the flooder's kept id is turned away, and signing up again naming it waits out the cool-down.
    fast.rec.lines.clear();
    ASSERT_TRUE(fast->Connect("farm-test", "0.1"));
    ASSERT_TRUE(kit->Until([&] { return fast.rec.has("disconnected SignUpFailed"); }));
    EXPECT_FALSE(fast->IsConnected());
}

// Credentials kept from services since started afresh: the broker turns them
// away, and the link signs up once more, keeps the new ones and gets in.
TEST_F(KeeperLimitsTest, KeptCredentialsTheBrokerDoesNotKnowAreReplaced) {
    const std::string key = PerTest("parkKept");
    engine::PlayerPrefs::SetString(key + "ClientId", "0123456789abcdef");
    engine::PlayerPrefs::SetString(key + "ClientSecret", "not-the-secret");
    Client& c = kit->Make("Kept", key);
    ASSERT_TRUE(kit->ConnectAndJoin(c, room()));
    EXPECT_NE(c->ClientId(), "0123456789abcdef");
    EXPECT_EQ(engine::PlayerPrefs::GetString(key + "ClientId"), c->ClientId());
    engine::PlayerPrefs::DeleteKey(key + "ClientId");
    engine::PlayerPrefs::DeleteKey(key + "ClientSecret");
}

// Sign-ups wait for a batch: one is due at once, the next not before kEvery
// later, and a crowd goes kMost at a time, oldest first.
TEST(SignUpBatches, GoTogetherAtMostOnceEveryInterval) {
    using park::SignUpBatches;
    SignUpBatches b;
    EXPECT_LT(b.Next(), 0.0);
    EXPECT_TRUE(b.Take(100.0).empty());
    b.Add("a");
    EXPECT_EQ(b.Take(100.0), std::vector<std::string>{"a"});
    b.Add("b");
    b.Add("gone");
    b.Forget("gone");
    EXPECT_DOUBLE_EQ(b.Next(), 100.0 + SignUpBatches::kEvery);
    EXPECT_TRUE(b.Take(100.0 + SignUpBatches::kEvery / 2).empty());
    EXPECT_EQ(b.Take(100.0 + SignUpBatches::kEvery), std::vector<std::string>{"b"});

    for (size_t i = 0; i < SignUpBatches::kMost + 3; ++i) b.Add(std::to_string(i));
    const double t = 200.0;
    auto first = b.Take(t);
    ASSERT_EQ(first.size(), SignUpBatches::kMost);
    EXPECT_EQ(first.front(), "0");
    EXPECT_TRUE(b.Take(t + SignUpBatches::kEvery * 0.9).empty());
    auto rest = b.Take(t + SignUpBatches::kEvery);
    EXPECT_EQ(rest, (std::vector<std::string>{std::to_string(SignUpBatches::kMost), std::to_string(SignUpBatches::kMost + 1),
                                              std::to_string(SignUpBatches::kMost + 2)}));
    EXPECT_EQ(b.Waiting(), 0u);
}

// A client cut off at t = 10 from 10.0.0.7 as id "cafe": who waits, and how long.
TEST(SignUpGate, ACutOffClientWaitsOutItsCoolDown) {
    using park::SignUpGate;
    SignUpGate gate;
    gate.Trust("127.0.0.1");
    gate.CutOff("10.0.0.7", "cafe", 10.0);
    gate.CutOff("127.0.0.1", "beef", 10.0);
    const double cool = SignUpGate::kCoolDownSeconds;
    struct Case {
        const char* source;
        const char* was;
        double at, wait;
    } cases[] = {
        {"10.0.0.7", "", 10.0, cool},           // its address
        {"10.0.0.8", "cafe", 40.0, cool - 30},  // its id from elsewhere
        {"10.0.0.8", "", 10.0, 0.0},            // somebody else
        {"127.0.0.1", "", 10.0, 0.0},           // a trusted address is not cooled down...
        {"127.0.0.1", "beef", 10.0, cool},      // ...but the id cut off there is
        {"10.0.0.7", "cafe", 10.0 + cool, 0.0}, // over
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(gate.Wait(c.source, c.was, c.at), c.wait) << c.source << " " << c.was;
    gate.Prune(10.0 + cool);
    EXPECT_DOUBLE_EQ(gate.Wait("10.0.0.7", "", 10.0), 0.0);  // forgotten once over
}

}  // namespace
}  // namespace parktest
