// The room's rules, the same on the in-process fake and on the park's broker
// and keeper over loopback.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "tests/park_live/RoomKit.h"

namespace parktest {
namespace {

class RoomRulesTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        std::string why;
        if (GetParam() == Kind::Broker && !RoomKit::BrokerAvailable(why)) GTEST_SKIP() << why;
        kit = std::make_unique<RoomKit>(GetParam());
    }
    void TearDown() override {
        kit.reset();
        engine::World::Get().Reset();
        // The sign-up's request worker ends here, with its thread's state.
        engine::net::Http::Shutdown();
    }
    // A room of its own for each test, so that tests never meet on the broker.
    std::string room() const {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return "Room-" + std::to_string(std::hash<std::string>()(test) % 1000000007);
    }
    std::unique_ptr<RoomKit> kit;
};

TEST_P(RoomRulesTest, TwoClientsJoiningAtOnceMeetInOneRoom) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Bob");
    a->Connect("farm-test", "0.1");
    b->Connect("farm-test", "0.1");
    ASSERT_TRUE(kit->Until([&] { return a->InLobby() && b->InLobby(); }));
    // Both find no room and ask in the same frame: one creates, the other joins.
    a->JoinOrCreateRoom(room());
    b->JoinOrCreateRoom(room());
    ASSERT_TRUE(kit->Until([&] { return a->InRoom() && b->InRoom() && a->Players().size() == 2 &&
                                        b->Players().size() == 2; }));
    EXPECT_EQ(a->MasterActor(), b->MasterActor());
    EXPECT_NE(a->LocalActor(), b->LocalActor());
    EXPECT_EQ(a->IsMasterClient() + b->IsMasterClient(), 1);
    EXPECT_EQ(a->Players()[0].name == "Ann" ? a->Players()[1].name : a->Players()[0].name, "Bob");
}

TEST_P(RoomRulesTest, OtherVersionsNeverMeetAndNamesAreUnique) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Ann");
    Client& c = kit->Make("Ann");
    ASSERT_TRUE(kit->ConnectAndJoin(a, room()));
    // The same name in the same room is refused; under another version it is another room.
    b->Connect("farm-test", "0.1");
    ASSERT_TRUE(kit->Until([&] { return b->InLobby(); }));
    b->JoinOrCreateRoom(room());
    ASSERT_TRUE(kit->Until([&] { return b.rec.has("joinFailed NameTaken"); }));
    EXPECT_TRUE(b->InLobby());
    c->Connect("farm-test", "0.2");
    ASSERT_TRUE(kit->Until([&] { return c->InLobby(); }));
    c->JoinOrCreateRoom(room());
    ASSERT_TRUE(kit->Until([&] { return c->InRoom(); }));
    EXPECT_EQ(c->Players().size(), 1u);
    EXPECT_TRUE(c->IsMasterClient());
}

TEST_P(RoomRulesTest, MasterGoesToTheLowestActorOnLeaveAndOnDrop) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Bob");
    Client& c = kit->Make("Cid");
    Client& d = kit->Make("Dee");
    for (Client* x : {&a, &b, &c, &d}) ASSERT_TRUE(kit->ConnectAndJoin(*x, room()));
    ASSERT_TRUE(kit->Until([&] { return d->Players().size() == 4 && a->Players().size() == 4; }));
    ASSERT_TRUE(a->IsMasterClient());
    int bob = b->LocalActor(), cid = c->LocalActor(), dee = d->LocalActor();
    ASSERT_LT(bob, cid);

    // The master leaves: the lowest actor left takes over, on every client alike.
    a->LeaveRoom();
    ASSERT_TRUE(kit->Until([&] { return b->IsMasterClient() && c->MasterActor() == bob && d->MasterActor() == bob; }));
    EXPECT_TRUE(c.rec.has("master " + std::to_string(bob)));
    EXPECT_TRUE(kit->Until([&] { return a->InLobby(); }));

    // The new master's connection breaks: its last will hands over to the next.
    kit->Drop(b);
    ASSERT_TRUE(kit->Until([&] { return c->IsMasterClient() && d->MasterActor() == cid; }));
    EXPECT_TRUE(d.rec.has("leave " + std::to_string(bob)));
    EXPECT_EQ(d->Players().size(), 2u);
    EXPECT_FALSE(d->IsMasterClient());
    EXPECT_EQ(d->LocalActor(), dee);

    // Actor numbers are never handed out twice: the one who left comes back as a new one.
    a->JoinOrCreateRoom(room());
    ASSERT_TRUE(kit->Until([&] { return a->InRoom(); }));
    EXPECT_GT(a->LocalActor(), dee);
}

TEST_P(RoomRulesTest, AJoinerGetsTheObjectsInOrderBeforeAnyLiveEventAndNoEarlierCall) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Bob");
    ASSERT_TRUE(kit->ConnectAndJoin(a, room()));
    int avatar = a->Instantiate("ParkPlayer", {1, 0, 2}, {1, 0, 0, 0}, 0, false);
    int boss = a->Instantiate("HalloweenBossSpawnGroup", {0, 0, 0}, {1, 0, 0, 0}, 0, true);
    ASSERT_GT(avatar, 0);
    ASSERT_GT(boss, 0);
    a->Call(avatar, "Early", RpcTarget::Others, {});
    kit->Settle();

    b->holdEventsAfterJoin = true;
    ASSERT_TRUE(kit->ConnectAndJoin(b, room()));
    // While held, nothing of the room reaches the joiner, live events included.
    a->Stream(avatar, {glm::vec3(1, 0, 2)});
    a->Call(avatar, "Late", RpcTarget::Others, {std::string("hi")});
    kit->Settle();
    EXPECT_EQ(b.rec.first("create"), -1);
    EXPECT_EQ(b.rec.first("call"), -1);

    b->SetMessageQueueRunning(true);
    std::string ann = " from " + std::to_string(a->LocalActor());
    ASSERT_TRUE(kit->Until([&] { return b.rec.has("call Late " + std::to_string(avatar) + ann); }));
    int created = b.rec.first("create " + std::to_string(avatar));
    int second = b.rec.first("create " + std::to_string(boss));
    ASSERT_GE(created, 0);
    EXPECT_GT(second, created);
    EXPECT_LT(second, b.rec.first("stream"));
    EXPECT_LT(second, b.rec.first("call"));
    EXPECT_FALSE(b.rec.has("call Early " + std::to_string(avatar) + ann));
    ASSERT_EQ(b->Objects().size(), 2u);
    EXPECT_EQ(b->Objects()[0].prefab, "ParkPlayer");
    EXPECT_EQ(b->Objects()[0].position, glm::vec3(1, 0, 2));
    EXPECT_FALSE(b->IsMine(b->Objects()[0]));
}

// Two players both held after joining (each loading the park): what the room
// said meanwhile comes before what it says once they run, for either of them.
TEST_P(RoomRulesTest, WhatCameWhileHeldIsNotLostToWhatComesAfter) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Bob");
    a->holdEventsAfterJoin = true;
    b->holdEventsAfterJoin = true;
    ASSERT_TRUE(kit->ConnectAndJoin(a, room()));
    ASSERT_TRUE(kit->ConnectAndJoin(b, room()));
    kit->Settle();  // Bob's entry waits in Ann's queue
    a->SetMessageQueueRunning(true);
    int annAvatar = a->Instantiate("ParkPlayer", {1, 0, 0}, {1, 0, 0, 0}, 0, false);
    kit->Settle();  // Ann's avatar waits in Bob's queue; her own echo came after Bob's entry
    b->SetMessageQueueRunning(true);
    int bobAvatar = b->Instantiate("ParkPlayer", {2, 0, 0}, {1, 0, 0, 0}, 0, false);
    ASSERT_TRUE(kit->Until([&] { return a->FindObject(bobAvatar) && b->FindObject(annAvatar); }));
    EXPECT_EQ(a->Players().size(), 2u);
    EXPECT_EQ(b->Players().size(), 2u);
    EXPECT_TRUE(a.rec.has("enter " + std::to_string(b->LocalActor())));
}

TEST_P(RoomRulesTest, PlayerObjectsGoWithTheirOwnerRoomObjectsStayWithTheMaster) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Bob");
    Client& c = kit->Make("Cid");
    ASSERT_TRUE(kit->ConnectAndJoin(a, room()));
    int avatar = a->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    int santa = a->Instantiate("SantaPrefab", {0, 0, 0}, {1, 0, 0, 0}, 0, true);
    b->holdEventsAfterJoin = false;
    ASSERT_TRUE(kit->ConnectAndJoin(b, room()));
    int bobs = b->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    // Only the master makes room objects.
    EXPECT_EQ(b->Instantiate("SantaPrefab", {0, 0, 0}, {1, 0, 0, 0}, 0, true), 0);
    ASSERT_TRUE(kit->Until([&] { return b->Objects().size() == 3 && a->Objects().size() == 3; }));

    a->LeaveRoom();
    ASSERT_TRUE(kit->Until([&] { return b.rec.has("destroy " + std::to_string(avatar)); }));
    ASSERT_TRUE(kit->Until([&] { return b->IsMasterClient(); }));
    const RoomObject* kept = b->FindObject(santa);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->owner, 0);
    EXPECT_TRUE(b->IsMine(*kept));  // run by the master while its owner is gone
    EXPECT_EQ(b->FindObject(avatar), nullptr);

    // A later joiner sees what stays, and an object handed over is known to all.
    c->holdEventsAfterJoin = false;
    ASSERT_TRUE(kit->ConnectAndJoin(c, room()));
    ASSERT_TRUE(kit->Until([&] { return c->Objects().size() == 2; }));
    EXPECT_NE(c->FindObject(santa), nullptr);
    EXPECT_NE(c->FindObject(bobs), nullptr);
    b->SetOwner(santa, c->LocalActor());
    ASSERT_TRUE(kit->Until([&] { return c->IsMine(*c->FindObject(santa)) && !b->IsMine(*b->FindObject(santa)); }));
    // A room with its last player gone is gone too: the next one starts afresh.
    b->LeaveRoom();
    c->LeaveRoom();
    ASSERT_TRUE(kit->Until([&] { return b->InLobby() && c->InLobby(); }));
    c->JoinOrCreateRoom(room());
    ASSERT_TRUE(kit->Until([&] { return c->InRoom(); }));
    kit->Settle();
    EXPECT_TRUE(c->Objects().empty());
    EXPECT_TRUE(c->IsMasterClient());
}

TEST_P(RoomRulesTest, StreamsComeInOrderOnlyFromWhoRunsTheView) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Bob");
    a->sendRate = 1000;  // every service sends
    ASSERT_TRUE(kit->ConnectAndJoin(a, room()));
    b->holdEventsAfterJoin = false;
    ASSERT_TRUE(kit->ConnectAndJoin(b, room()));
    int avatar = a->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    ASSERT_TRUE(kit->Until([&] { return b->FindObject(avatar) != nullptr; }));
    std::vector<int> seen;
    struct Order : Recorder {
        std::vector<int>* seen;
        void OnStream(int, int, const std::vector<RoomValue>& v) override {
            seen->push_back(static_cast<int>(std::get<int64_t>(v[0])));
        }
    } order;
    order.seen = &seen;
    b->listener = &order;
    for (int64_t i = 0; i < 20; ++i) {
        a->Stream(avatar, {i, glm::quat(1, 0, 0, 0), true, std::string("{}")});
        kit->Pump();
    }
    // Somebody else's stream of the same view is not theirs to send.
    b->Stream(avatar, {int64_t(99)});
    ASSERT_TRUE(kit->Until([&] { return seen.size() >= 20; }));
    kit->Settle();
    std::vector<int> want(20);
    for (int i = 0; i < 20; ++i) want[i] = i;
    EXPECT_EQ(seen, want);
}

TEST_P(RoomRulesTest, APublishUnderAnotherIdIsRefused) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Bob");
    ASSERT_TRUE(kit->ConnectAndJoin(a, room()));
    b->holdEventsAfterJoin = false;
    ASSERT_TRUE(kit->ConnectAndJoin(b, room()));
    int avatar = a->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    ASSERT_TRUE(kit->Until([&] { return b->FindObject(avatar) != nullptr; }));
    std::string key = RoomProtocol::RoomKey("farm-test", "0.1", room());
    std::string forged = RoomProtocol::Dump(engine::Json{
        {"n", 0}, {"e", engine::Json::array({engine::Json{{"k", "c"}, {"v", avatar}, {"m", "Forged"}, {"t", "all"},
                                                           {"a", engine::Json::array()}}})}});
    // Bob speaks as Ann, and asks the keeper to take Ann out of the room.
    kit->PublishRaw(b, RoomProtocol::RoomEvents(a->ClientId(), key), forged);
    kit->PublishRaw(b, RoomProtocol::KeeperInbox(a->ClientId()), R"({"op":"leave"})");
    a->Call(avatar, "Real", RpcTarget::Others, {});
    std::string ann = " from " + std::to_string(a->LocalActor());
    ASSERT_TRUE(kit->Until([&] { return b.rec.has("call Real " + std::to_string(avatar) + ann); }));
    kit->Settle();
    EXPECT_FALSE(b.rec.has("call Forged " + std::to_string(avatar) + ann));
    EXPECT_TRUE(a->InRoom());
    EXPECT_EQ(b->Players().size(), 2u);
}

TEST_P(RoomRulesTest, PacketsOfNonMembersAndMalformedOnesAreDropped) {
    Client& a = kit->Make("Ann");
    Client& x = kit->Make("Xan");
    ASSERT_TRUE(kit->ConnectAndJoin(a, room()));
    int avatar = a->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    x->Connect("farm-test", "0.1");
    ASSERT_TRUE(kit->Until([&] { return x->InLobby(); }));
    kit->Settle();
    std::string key = RoomProtocol::RoomKey("farm-test", "0.1", room());
    engine::Json call{{"k", "c"}, {"v", avatar}, {"m", "ShowEmotion"}, {"t", "all"},
                      {"a", engine::Json::array({engine::Json::array({"s", "HI"})})}};
    int before = a->DroppedMessages();
    // Under its own id, to the room's topic, but not a member of the room.
    kit->PublishRaw(x, RoomProtocol::RoomEvents(x->ClientId(), key),
                    RoomProtocol::Dump(engine::Json{{"n", 1}, {"e", engine::Json::array({call})}}));
    kit->PublishRaw(x, RoomProtocol::RoomEvents(x->ClientId(), key), "{not json");
    EXPECT_TRUE(kit->Until([&] { return a->DroppedMessages() >= before + 2; }));
    kit->Settle();
    EXPECT_EQ(a.rec.first("call"), -1);
    EXPECT_EQ(a->DroppedMessages(), before + 2);
    EXPECT_TRUE(a->InRoom());
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomRulesTest, ::testing::Values(Kind::Fake, Kind::Broker),
                         [](const auto& info) { return info.param == Kind::Fake ? "Fake" : "Broker"; });

}  // namespace
}  // namespace parktest
