// The park keeper's and the broker's limits per client, over the park's
// services on loopback: a member flooding the room is cut off while the
// others' room goes on.
#include <gtest/gtest.h>

#include "engine/core/World.h"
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
}

}  // namespace
}  // namespace parktest
