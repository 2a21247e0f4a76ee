// The room's rules, the same on the in-process fake and on the park's broker
// and keeper over loopback.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "tests/park_live/RoomKit.h"

namespace parktest {
namespace {

class RoomRulesTest : public KitTest<::testing::TestWithParam<Kind>> {
protected:
    void SetUp() override { StartKit(GetParam()); }
    std::string room() const { return PerTest("Room-"); }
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

TEST_P(RoomRulesTest, PacketsOfNonMembersAndMalformedOnesReachNobody) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Bob");
    Client& x = kit->Make("Xan");
    ASSERT_TRUE(kit->ConnectAndJoin(a, room()));
    ASSERT_TRUE(kit->ConnectAndJoin(b, room()));
    int avatar = b->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    ASSERT_TRUE(kit->Until([&] { return a->FindObject(avatar) != nullptr; }));
    x->Connect("farm-test", "0.1");
    ASSERT_TRUE(kit->Until([&] { return x->InLobby(); }));
    std::string key = RoomProtocol::RoomKey("farm-test", "0.1", room());
    engine::Json call{{"k", "c"}, {"v", avatar}, {"m", "ShowEmotion"}, {"t", "all"},
                      {"a", engine::Json::array({engine::Json::array({"s", "HI"})})}};
    int before = a->DroppedMessages();
    // Under its own id, to the room's topic, but not a member of the room.
    kit->PublishRaw(x, RoomProtocol::RoomEvents(x->ClientId(), key),
                    RoomProtocol::Dump(engine::Json{{"n", 1}, {"e", engine::Json::array({call})}}));
    kit->PublishRaw(x, RoomProtocol::RoomEvents(x->ClientId(), key), "{not json");
    // A member's events with one malformed among them go nowhere either.
    kit->PublishRaw(b, RoomProtocol::RoomEvents(b->ClientId(), key),
                    RoomProtocol::Dump(engine::Json{{"n", 1}, {"e", engine::Json::array({call, engine::Json{{"k", "s"}}})}}));
    b->Call(avatar, "Real", RpcTarget::Others, {});
    std::string bob = " from " + std::to_string(b->LocalActor());
    ASSERT_TRUE(kit->Until([&] { return a.rec.has("call Real " + std::to_string(avatar) + bob); }));
    kit->Settle();
    EXPECT_EQ(a.rec.first("call ShowEmotion"), -1);
    EXPECT_EQ(a->DroppedMessages(), before);  // the keeper kept them back: nothing to drop here
    EXPECT_TRUE(a->InRoom());
}

// Nobody reads a room but its members, each on its own inbox: not a client in
// the lobby by any subscription it asks for, nor a member once it has left.
TEST_P(RoomRulesTest, OnlyTheMembersHearARoomAndOnlyOnTheirOwnInbox) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Bob");
    Client& x = kit->Make("Xan");
    ASSERT_TRUE(kit->ConnectAndJoin(a, room()));
    ASSERT_TRUE(kit->ConnectAndJoin(b, room()));
    int avatar = a->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    ASSERT_TRUE(kit->Until([&] { return b->FindObject(avatar) != nullptr; }));
    x->Connect("farm-test", "0.1");
    ASSERT_TRUE(kit->Until([&] { return x->InLobby(); }));
    std::string key = RoomProtocol::RoomKey("farm-test", "0.1", room());
    for (const std::string& filter : {std::string("park/#"), std::string("#"), std::string("park/k/+"),
                                      "park/k/r/" + key, std::string(RoomProtocol::kAllRoomEvents),
                                      RoomProtocol::ClientInbox(a->ClientId())})
        kit->SubscribeRaw(x, filter);
    kit->Settle();

    std::string ann = " from " + std::to_string(a->LocalActor());
    a->Stream(avatar, {glm::vec3(1, 0, 0)});
    a->Call(avatar, "Heard", RpcTarget::Others, {});
    ASSERT_TRUE(kit->Until([&] { return b.rec.has("call Heard " + std::to_string(avatar) + ann); }));
    b->LeaveRoom();
    ASSERT_TRUE(kit->Until([&] { return b->InLobby(); }));
    int bobDropped = b->DroppedMessages();
    a->Stream(avatar, {glm::vec3(2, 0, 0)});
    a->Call(avatar, "After", RpcTarget::Others, {});
    a->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    kit->Settle();
    EXPECT_EQ(x->ForeignMessages(), 0);
    EXPECT_EQ(x.rec.first("stream"), -1);
    EXPECT_EQ(x.rec.first("call"), -1);
    EXPECT_EQ(x.rec.first("create"), -1);
    EXPECT_FALSE(b.rec.has("call After " + std::to_string(avatar) + ann));
    EXPECT_EQ(b->DroppedMessages(), bobDropped);  // not sent to the leaver at all
}

// The master leaving or dropping out: every member sees the successor as
// master by the time it hears of the leave, and never a master who is gone.
TEST_P(RoomRulesTest, ThereIsAlwaysExactlyOneMasterWhileMastersGo) {
    struct Watch : Recorder {
        RoomSession* self = nullptr;
        int gaps = 0;  // moments this client's master was nobody in its room
        void check() {
            if (!self->InRoom()) return;
            const auto& ps = self->Players();
            if (std::none_of(ps.begin(), ps.end(), [&](const RoomPlayer& p) { return p.actor == self->MasterActor(); }))
                ++gaps;
        }
        void OnPlayerLeftRoom(const RoomPlayer& p) override {
            Recorder::OnPlayerLeftRoom(p);
            check();
        }
        void OnMasterClientSwitched(const RoomPlayer& p) override {
            Recorder::OnMasterClientSwitched(p);
            check();
        }
    };
    std::vector<Client*> all;
    std::vector<std::unique_ptr<Watch>> watches;
    for (const char* name : {"Ann", "Bob", "Cid", "Dee"}) {
        Client& c = kit->Make(name);
        ASSERT_TRUE(kit->ConnectAndJoin(c, room()));
        auto w = std::make_unique<Watch>();
        w->self = c.session.get();
        c->listener = w.get();
        watches.push_back(std::move(w));
        all.push_back(&c);
    }
    Client &a = *all[0], &b = *all[1], &c = *all[2], &d = *all[3];
    ASSERT_TRUE(kit->Until([&] { return a->Players().size() == 4 && d->Players().size() == 4; }));
    // After every frame, too: of the members still in the room, exactly one is master.
    int frameGaps = 0;
    auto untilChecked = [&](const std::function<bool()>& done) {
        return kit->Until([&] {
            int masters = 0;
            for (Client* x : all) {
                if (!(*x)->InRoom()) continue;
                masters += (*x)->IsMasterClient();
                // Each member names one master, and one it has in its room.
                const auto& ps = (*x)->Players();
                frameGaps += std::none_of(ps.begin(), ps.end(),
                                          [&](const RoomPlayer& p) { return p.actor == (*x)->MasterActor(); });
            }
            return done() && masters == 1;
        });
    };
    ASSERT_TRUE(a->IsMasterClient());
    a->LeaveRoom();
    ASSERT_TRUE(untilChecked([&] { return d->Players().size() == 3 && c->Players().size() == 3; }));
    EXPECT_EQ(d->MasterActor(), b->LocalActor());
    EXPECT_TRUE(watches[3]->has("master " + std::to_string(b->LocalActor())));
    kit->Drop(b);
    ASSERT_TRUE(untilChecked([&] { return d->Players().size() == 2 && c->IsMasterClient(); }));
    for (const auto& w : watches) EXPECT_EQ(w->gaps, 0);
    EXPECT_EQ(frameGaps, 0);
}

// What each member sees of the others' avatars is what they sent, packet for
// packet, in order and value for value, however the keeper batches it; its
// own events never come back, a call to all runs once where it was made, and
// a call to the master reaches the master alone.
TEST_P(RoomRulesTest, TheBatchesCarryEveryMembersEventsUnchanged) {
    Client& a = kit->Make("Ann");
    Client& b = kit->Make("Bob");
    Client& c = kit->Make("Cid");
    for (Client* x : {&a, &b, &c}) ASSERT_TRUE(kit->ConnectAndJoin(*x, room()));
    struct Tape : Recorder {
        std::vector<std::string> got;  // "view sender: values" of every stream and call
        static std::string text(const std::vector<RoomValue>& v) {
            return RoomProtocol::Dump(RoomProtocol::EncodeValues(v));
        }
        void OnStream(int view, int sender, const std::vector<RoomValue>& v) override {
            got.push_back("s " + std::to_string(view) + " " + std::to_string(sender) + ": " + text(v));
        }
        void OnCall(int view, int sender, const std::string& m, const std::vector<RoomValue>& v) override {
            got.push_back("c " + m + " " + std::to_string(view) + " " + std::to_string(sender) + ": " + text(v));
        }
    };
    Tape ta, tb, tc;
    a->listener = &ta;
    b->listener = &tb;
    c->listener = &tc;
    int av = a->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    int bv = b->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    ASSERT_TRUE(kit->Until([&] { return c->FindObject(av) && c->FindObject(bv) && a->FindObject(bv) && b->FindObject(av); }));
    ASSERT_TRUE(a->IsMasterClient());
    auto streamLine = [](int view, int actor, const std::vector<RoomValue>& v) {
        return "s " + std::to_string(view) + " " + std::to_string(actor) + ": " + Tape::text(v);
    };
    auto callLine = [](const std::string& m, int view, int actor, const std::vector<RoomValue>& v) {
        return "c " + m + " " + std::to_string(view) + " " + std::to_string(actor) + ": " + Tape::text(v);
    };
    std::vector<std::string> aStreams, bStreams, bCalls;
    // A profile long enough to go as a repeat while it stays the same; it changes halfway.
    const std::string dressed = R"({"AvatarName":"Ann","Gender":"female","Hair":"Hair_01","Top":"Top_02","Bottom":"Bottom_01"})";
    const std::string redressed = R"({"AvatarName":"Ann","Gender":"female","Hair":"Hair_03","Top":"Top_02","Bottom":"Bottom_01"})";
    for (int i = 0; i < 12; ++i) {
        std::vector<RoomValue> packet{glm::vec3(0.5f * i, 0.0f, -1.25f), glm::quat(0.5f, 0.5f, 0.5f, 0.5f), i % 2 == 0,
                                      glm::vec3(1, 0, 0), i < 6 ? dressed : redressed,
                                      int32_t(-i), int64_t(1) << 40};
        a->Stream(av, packet);
        aStreams.push_back(streamLine(av, a->LocalActor(), packet));
        std::vector<RoomValue> walk{glm::vec3(0, 0, float(i))};
        b->Stream(bv, walk);
        bStreams.push_back(streamLine(bv, b->LocalActor(), walk));
        if (i % 4 == 0) {
            b->Call(bv, "ShowEmotion", RpcTarget::Others, {std::string("SIT")});
            bCalls.push_back(callLine("ShowEmotion", bv, b->LocalActor(), {std::string("SIT")}));
        }
        kit->Pump();
    }
    b->Call(bv, "DamageBoss", RpcTarget::MasterClient, {int32_t(1)});
    a->Call(av, "SendCurrentEmotion", RpcTarget::All, {});
    ASSERT_TRUE(kit->Until([&] {
        auto n = [](const Tape& t, const std::string& m) {
            return std::count_if(t.got.begin(), t.got.end(), [&](const std::string& g) { return g.find(m) != std::string::npos; });
        };
        return n(tc, "SendCurrentEmotion") == 1 && n(tb, "SendCurrentEmotion") == 1 && n(ta, "DamageBoss") == 1;
    }));
    kit->Settle();
    auto only = [](const Tape& t, int view, bool streams) {
        std::vector<std::string> out;
        for (const auto& g : t.got)
            if ((g[0] == 's') == streams && g.find(" " + std::to_string(view) + " ") != std::string::npos) out.push_back(g);
        return out;
    };
    bCalls.push_back(callLine("DamageBoss", bv, b->LocalActor(), {int32_t(1)}));
    EXPECT_EQ(only(tb, av, true), aStreams);
    EXPECT_EQ(only(tc, av, true), aStreams);
    EXPECT_EQ(only(ta, bv, true), bStreams);
    EXPECT_EQ(only(tc, bv, true), bStreams);
    EXPECT_EQ(only(ta, bv, false), bCalls);  // the master has the call to it
    bCalls.pop_back();
    EXPECT_EQ(only(tc, bv, false), bCalls);  // the others not
    // Nothing of its own comes back; the call to all ran once where it was made.
    EXPECT_TRUE(only(ta, av, true).empty());
    EXPECT_TRUE(only(tb, bv, true).empty());
    EXPECT_EQ(only(ta, av, false).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomRulesTest, ::testing::Values(Kind::Fake, Kind::Broker),
                         [](const auto& info) { return info.param == Kind::Fake ? "Fake" : "Broker"; });

// ---- the batches, in process where the keeper's timing is the test's to set ----

// A client that takes a message on its inbox as if the keeper had sent it.
struct Inbox : FakeRoomClient {
    using FakeRoomClient::FakeRoomClient;
    void Take(const engine::Json& m) { onMessage(RoomProtocol::ClientInbox(ClientId()), RoomProtocol::Dump(m)); }
};

class RoomBatchTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Get().Reset(); }
    void TearDown() override { engine::World::Get().Reset(); }
    template <class C = FakeRoomClient>
    C& make(const std::string& nick) {
        auto c = std::make_unique<C>(hub);
        c->SetNickName(nick);
        c->holdEventsAfterJoin = false;
        c->sendRate = 0;  // every service sends
        C& ref = *c;
        recorders.push_back(std::make_unique<Recorder>());
        c->listener = recorders.back().get();
        clients.push_back(std::move(c));
        return ref;
    }
    Recorder& rec(RoomSession& c) { return *static_cast<Recorder*>(c.listener); }
    void service(int times = 3) {
        for (int i = 0; i < times; ++i)
            for (auto& c : clients) c->Service();
    }
    void join(RoomSession& c) {
        c.Connect("farm-test", "0.1");
        service();
        c.JoinOrCreateRoom("ParkScene");
        service();
        ASSERT_TRUE(c.InRoom());
    }
    // Both in the room, the second with an avatar the first has seen made: its view.
    int withAvatar(RoomSession& a, RoomSession& b) {
        join(a);
        join(b);
        int view = b.Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
        service();
        EXPECT_NE(a.FindObject(view), nullptr);
        return view;
    }
    // A batch as the keeper sends it, after anything the room said so far.
    static engine::Json batch(uint64_t seq, engine::Json parts, int version = RoomProtocol::kBatchVersion) {
        return engine::Json{{"op", "batch"}, {"v", version}, {"n", 1}, {"seq", 1000000 + seq}, {"b", std::move(parts)}};
    }
    std::shared_ptr<FakeRoomHub> hub = std::make_shared<FakeRoomHub>();
    std::vector<std::unique_ptr<RoomSession>> clients;
    std::vector<std::unique_ptr<Recorder>> recorders;
};

TEST_F(RoomBatchTest, AMalformedOrForeignBatchIsDroppedWhole) {
    Inbox& a = make<Inbox>("Ann");
    FakeRoomClient& b = make("Bob");
    const int view = withAvatar(a, b);
    const int bob = b.LocalActor();
    engine::Json good{{"k", "c"}, {"v", view}, {"m", "Good"}, {"t", "others"}, {"a", engine::Json::array()}};
    auto part = [](int actor, engine::Json events) { return engine::Json{{"a", actor}, {"e", std::move(events)}}; };
    uint64_t seq = 0;
    int dropped = a.DroppedMessages();
    // A sound part beside a broken one, in every way a part can break: none of it is taken.
    for (const engine::Json& broken :
         {part(bob, engine::Json::array({engine::Json{{"k", "s"}, {"v", view}, {"d", "x"}}})),
          part(bob, engine::Json::array({engine::Json{{"k", "z"}, {"v", view}}})),
          part(bob, engine::Json::array({engine::Json{{"k", "c"}, {"v", view}, {"m", "M"}, {"t", "nobody"}, {"a", engine::Json::array()}}})),
          part(0, engine::Json::array()), engine::Json{{"e", engine::Json::array()}}, engine::Json("x")})
        a.Take(batch(++seq, engine::Json::array({part(bob, engine::Json::array({good})), broken})));
    // A batch of another form, sound as it may look.
    a.Take(batch(++seq, engine::Json::array({part(bob, engine::Json::array({good}))}), RoomProtocol::kBatchVersion + 1));
    EXPECT_EQ(rec(a).first("call Good"), -1);
    EXPECT_EQ(a.DroppedMessages(), dropped + 7);
    // The next sound one is taken as ever.
    a.Take(batch(++seq, engine::Json::array({part(bob, engine::Json::array({good}))})));
    EXPECT_TRUE(rec(a).has("call Good " + std::to_string(view) + " from " + std::to_string(bob)));
    EXPECT_TRUE(a.InRoom());
}

// A repeat of a text this client never heard (a batch it missed) leaves that
// packet out alone; the next full text is taken again, and repeats after it.
TEST_F(RoomBatchTest, ARepeatOfATextNeverHeardDropsThatPacketAlone) {
    Inbox& a = make<Inbox>("Ann");
    FakeRoomClient& b = make("Bob");
    const int view = withAvatar(a, b);
    const int bob = b.LocalActor();
    const std::string profile(RoomProtocol::kRepeatMinBytes, 'p');
    auto stream = [&](engine::Json value, int32_t n) {
        return engine::Json{{"k", "s"}, {"v", view},
                            {"d", engine::Json::array({RoomProtocol::EncodeValue(int32_t(n)), std::move(value)})}};
    };
    auto bobs = [&](engine::Json events) {
        return engine::Json::array({engine::Json{{"a", bob}, {"e", std::move(events)}}});
    };
    struct Texts : Recorder {
        std::vector<std::string> got;
        void OnStream(int, int, const std::vector<RoomValue>& v) override {
            got.push_back(std::to_string(std::get<int32_t>(v[0])) + " " + std::get<std::string>(v[1]).substr(0, 1));
        }
    } texts;
    a.listener = &texts;
    const int dropped = a.DroppedMessages();
    a.Take(batch(1, bobs(engine::Json::array({stream(RoomProtocol::RepeatMarker(), 1),
                                              stream(RoomProtocol::EncodeValue(profile), 2),
                                              stream(RoomProtocol::RepeatMarker(), 3)}))));
    EXPECT_EQ(texts.got, (std::vector<std::string>{"2 p", "3 p"}));
    EXPECT_EQ(a.DroppedMessages(), dropped + 1);
    // A member may not send a repeat itself: its whole message goes nowhere.
    b.PublishRaw(RoomProtocol::RoomEvents(b.ClientId(), RoomProtocol::RoomKey("farm-test", "0.1", "ParkScene")),
                 RoomProtocol::Dump(engine::Json{{"n", 1}, {"e", engine::Json::array({stream(RoomProtocol::RepeatMarker(), 4)})}}));
    service();
    EXPECT_EQ(texts.got.size(), 2u);
}

// Members come and go while the others' events wait for their batch: a joiner
// hears only what was sent after its snapshot, a leaver's last events reach
// the others before its leave, and the leaver hears nothing more.
TEST_F(RoomBatchTest, AJoinerAndALeaverMidBatchSeeTheirShareAndNoMore) {
    FakeRoomClient& a = make("Ann");
    FakeRoomClient& b = make("Bob");
    FakeRoomClient& c = make("Cid");
    join(a);
    join(b);
    int av = a.Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    int bv = b.Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    service();
    // A text long enough to go as a repeat: the joiner, who never heard it, gets it in full.
    const std::string profile(RoomProtocol::kRepeatMinBytes, 'p');
    hub->holdBatches = true;
    a.Stream(av, {int64_t(1), profile});
    service();
    EXPECT_EQ(rec(b).first("stream"), -1);  // waiting in the keeper's batch
    join(c);
    std::string ann = std::to_string(av) + " from " + std::to_string(a.LocalActor());
    std::string bob = std::to_string(bv) + " from " + std::to_string(b.LocalActor());
    EXPECT_TRUE(rec(b).has("stream " + ann));  // sent out before the entry
    EXPECT_LT(rec(b).first("stream " + ann), rec(b).first("enter " + std::to_string(c.LocalActor())));
    EXPECT_EQ(rec(c).first("stream"), -1);
    ASSERT_NE(c.FindObject(av), nullptr);

    a.Stream(av, {int64_t(2), profile});
    b.Stream(bv, {int64_t(3)});
    service();
    const std::string bobLeaves = "leave " + std::to_string(b.LocalActor());
    b.LeaveRoom();
    service();
    a.Stream(av, {int64_t(4), profile});
    service();
    hub->FlushBatches();
    service();
    for (FakeRoomClient* x : {&a, &c}) {
        // Bob's last packet, then his leave, then the destruction of his avatar.
        int last = rec(*x).first("stream " + bob);
        ASSERT_GE(last, 0);
        EXPECT_LT(last, rec(*x).first(bobLeaves));
        EXPECT_LT(rec(*x).first(bobLeaves), rec(*x).first("destroy " + std::to_string(bv)));
    }
    EXPECT_EQ(std::count(rec(c).lines.begin(), rec(c).lines.end(), "stream " + ann), 2);  // 2 and 4, not 1
    EXPECT_EQ(std::count(rec(b).lines.begin(), rec(b).lines.end(), "stream " + ann), 1);  // 1 only
    EXPECT_TRUE(b.InLobby());
}
}  // namespace
}  // namespace parktest
