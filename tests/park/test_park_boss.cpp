// The Halloween boss pumpkin over the in-process room: the master spawns and
// runs it, the others' hits reach it only as "DamageBoss", each client is paid
// its own share, the stream shows it elsewhere, and a new master takes it over.
#include <algorithm>

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/core/World.h"
#include "engine/device/DeviceClock.h"
#include "engine/io/Settings.h"
#include "engine/net/Network.h"
#include "park/BossPumpkinScript.h"
#include "park/BossPumpkinSyncScript.h"
#include "shell/ParkSceneDataManager.h"
#include "park/SpawnBossPumpkinManager.h"
#include "park/SpawnPumpkinController.h"
#include "park/UtcTicks.h"
#include "tests/park/ParkFixture.h"

namespace {

using namespace Brindle;
using engine::net::RoomValue;
using engine::net::RpcTarget;

constexpr int64_t kNow = 1'800'000'000;

// What a bare room client hears: the calls and the stream packets of the room.
struct Ear : engine::net::RoomListener {
    std::vector<std::pair<std::string, std::vector<RoomValue>>> calls;
    int view = 0;  // whose packets it keeps
    std::vector<std::vector<RoomValue>> packets;
    void OnCall(int, int, const std::string& method, const std::vector<RoomValue>& args) override {
        calls.emplace_back(method, args);
    }
    void OnStream(int v, int, const std::vector<RoomValue>& values) override {
        if (v == view) packets.push_back(values);
    }
};

class ParkBossTest : public parktest::ParkTest {
protected:
    void SetUp() override {
        ParkTest::SetUp();
        engine::DeviceClock::Set(kNow);
        engine::Settings::Set(ParkSceneDataManager::kEventSetting, "halloween");
    }
    static SpawnBossPumpkinManager* spawner() { return engine::FindObjectOfType<SpawnBossPumpkinManager>(); }
    static BossPumpkinScript* boss() { return spawner() ? spawner()->Boss() : nullptr; }
    int coins() { return DataManager::avatarParkProfile->EventCoin; }
    // Another bare player in the room (besides `peer`).
    std::unique_ptr<engine::net::FakeRoomClient> another(const std::string& name) {
        auto c = std::make_unique<engine::net::FakeRoomClient>(hub);
        c->SetNickName(name);
        c->holdEventsAfterJoin = false;
        c->Connect(engine::Settings::Get("parkAppId"), "0.1");
        EXPECT_TRUE(until([&] { c->Service(); return c->InLobby(); }, 5.0f));
        c->JoinOrCreateRoom("ParkScene");
        EXPECT_TRUE(until([&] { c->Service(); return c->InRoom(); }, 5.0f));
        return c;
    }
    static std::vector<RoomValue> packet(int hp, bool active, const glm::vec3& at = {-12, 0, -3}) {
        return {PumpkinData(at, hp).GetXML(), active, UtcTicks::FromUnix(kNow + 1300)};
    }
};

TEST_F(ParkBossTest, TheMasterAppliesTheOthersHitsAndEachClientIsPaidItsOwnShare) {
    ASSERT_TRUE(enter());
    ASSERT_TRUE(until([] { return spawner() && spawner()->IsActive(); }, 5.0f));
    SpawnBossPumpkinManager* s = spawner();
    EXPECT_EQ(s->data->hp, 20);
    EXPECT_EQ(boss()->type, PumpkinType::BOSS);
    const glm::vec3 at = boss()->transform().position();
    const auto groups = SpawnPumpkinController::All();
    EXPECT_TRUE(std::any_of(groups.begin(), groups.end(), [&](auto* g) { return g->transform().position() == at; }));
    const double wait = s->spawnCntTime();
    EXPECT_GE(wait, 1200.0);
    EXPECT_LT(wait, 1500.0);
    EXPECT_TRUE(s->syncCtr()->isStartCheckSaving);  // a fresh boss without a cloud still saves (and fails quietly)

    joinPeer("Nok");
    Ear ear;
    peer->listener = &ear;
    auto third = another("Pim");
    const int view = s->networkView()->viewID();
    auto send = [&](engine::net::FakeRoomClient& c, std::vector<RoomValue> args) {
        c.Call(view, "DamageBoss", RpcTarget::MasterClient, std::move(args));
        c.Service();
        step(0.2f);
        third->Service();
    };
    // Refused: nothing, more than one hit's damage, other types, and a sender outside the room.
    for (auto args : std::vector<std::vector<RoomValue>>{
             {int32_t(0)}, {int32_t(-5)}, {int32_t(2)}, {int32_t(1000)}, {std::string("1")}, {int64_t(1)}, {}})
        send(*peer, args);
    s->syncCtr()->DamageBoss(1, engine::net::RpcInfo{99, view});
    EXPECT_EQ(s->data->hp, 20);

    for (int i = 0; i < 3; ++i) boss()->BossOnDamage(1);  // the master's own hits
    EXPECT_EQ(boss()->hitCnt, 3);
    for (int i = 0; i < 8; ++i) send(*peer, {int32_t(1)});
    for (int i = 0; i < 8; ++i) send(*third, {int32_t(1)});
    EXPECT_EQ(s->data->hp, 1);
    EXPECT_EQ(boss()->hitCnt, 3);  // the others' hits count for them
    const int before = coins();
    send(*third, {int32_t(1)});  // the last hit is not the master's
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(coins(), before + 3);
    EXPECT_EQ(boss()->hitCnt, 0);
    // The others read the fall from the stream.
    ear.view = view;
    ear.packets.clear();
    ASSERT_TRUE(until([&] { return !ear.packets.empty(); }, 2.0f));
    ASSERT_EQ(ear.packets.back().size(), 3u);
    EXPECT_EQ(std::get<bool>(ear.packets.back()[1]), false);
    EXPECT_EQ(std::get<int64_t>(ear.packets.back()[2]), s->spawnDateTime);
    peer->listener = nullptr;
}

TEST_F(ParkBossTest, AnotherClientShowsTheStreamedBossSendsItsHitsAndTakesItOverAsMaster) {
    joinPeer("Master");  // the peer made the room: it is the master
    Ear ear;
    peer->listener = &ear;
    const int view = peer->Instantiate("HalloweenBossSpawnGroup", glm::vec3(0), glm::quat(1, 0, 0, 0), 0, true);
    ASSERT_TRUE(enter());
    ASSERT_TRUE(until([] { return spawner() != nullptr; }, 5.0f));
    EXPECT_FALSE(spawner()->networkView()->IsMine());
    EXPECT_FALSE(spawner()->IsActive());  // nothing until the master says so

    peer->Stream(view, packet(20, true));
    ASSERT_TRUE(until([] { return spawner()->IsActive(); }, 2.0f));
    EXPECT_EQ(boss()->transform().position(), glm::vec3(-12, 0, -3));
    EXPECT_EQ(UtcTicks::ToUnix(spawner()->spawnDateTime), kNow + 1300);

    EXPECT_EQ(boss()->BossOnDamage(1), 20);  // the master's stream brings the new value
    EXPECT_EQ(boss()->BossOnDamage(1), 20);
    ASSERT_TRUE(until([&] { return ear.calls.size() == 2; }, 2.0f));
    for (const auto& [method, args] : ear.calls) {
        EXPECT_EQ(method, "DamageBoss");
        ASSERT_EQ(args.size(), 1u);
        EXPECT_EQ(std::get<int32_t>(args[0]), 1);
    }
    peer->Stream(view, packet(18, true));
    ASSERT_TRUE(until([] { return spawner()->data->hp == 18; }, 2.0f));

    // Packets that are not the boss's are dropped whole.
    const std::string good = PumpkinData({1, 0, 1}, 5).GetXML();
    for (auto bad : std::vector<std::vector<RoomValue>>{
             {good, false},
             {good, false, UtcTicks::FromUnix(kNow), int32_t(1)},
             {good, int32_t(0), UtcTicks::FromUnix(kNow)},
             {good, false, int32_t(5)},
             {good, false, int64_t(-1)},
             {std::string("<!DOCTYPE PumpkinData []><PumpkinData><hp>5</hp></PumpkinData>"), false, int64_t(0)},
             {std::string("<PumpkinData><hp>5</hp><owner>x</owner></PumpkinData>"), false, int64_t(0)}}) {
        peer->Stream(view, bad);
        step(0.2f);
    }
    EXPECT_TRUE(spawner()->IsActive());
    EXPECT_EQ(spawner()->data->hp, 18);

    // It falls on the master: this client is paid its two hits.
    const int before = coins();
    peer->Stream(view, packet(0, false));
    ASSERT_TRUE(until([] { return !spawner()->IsActive(); }, 2.0f));
    EXPECT_EQ(coins(), before + 2);
    // A respawned boss starts this client's count afresh.
    peer->Stream(view, packet(20, true, {12, 0, -3}));
    ASSERT_TRUE(until([] { return spawner()->IsActive(); }, 2.0f));
    EXPECT_EQ(boss()->hitCnt, 0);
    EXPECT_EQ(spawner()->data->hp, 20);
    peer->Stream(view, packet(16, true, {12, 0, -3}));
    ASSERT_TRUE(until([] { return spawner()->data->hp == 16; }, 2.0f));

    // The master leaves: this client takes the boss over from what the stream gave it (no cloud, no record).
    peer->listener = nullptr;
    peer->LeaveRoom();
    ASSERT_TRUE(until(
        [] {
            return spawner()->networkView()->Owner() == engine::net::Network::Client().LocalActor() &&
                   spawner()->syncCtr()->isStartCheckSaving;
        },
        5.0f));
    EXPECT_TRUE(spawner()->IsActive());
    EXPECT_EQ(spawner()->data->hp, 16);
    EXPECT_EQ(boss()->BossOnDamage(1), 15);  // now dealt here

    // With a record, the record's state wins.
    auto record = std::make_shared<BossData>();
    record->isActive = true;
    record->hp = 7;
    record->position = {12, 0, -3};
    record->delayTime = UtcTicks::FromUnix(kNow + 60);
    spawner()->syncCtr()->LoadBossDataCallback(record);
    EXPECT_EQ(spawner()->data->hp, 7);
    EXPECT_EQ(spawner()->syncCtr()->bossData, record);
    EXPECT_EQ(UtcTicks::ToUnix(spawner()->spawnDateTime), kNow + 60);
}

TEST_F(ParkBossTest, TheSpawnChecksRunOnTheDeviceClock) {
    ASSERT_TRUE(enter());
    ASSERT_TRUE(until([] { return spawner() && spawner()->IsActive(); }, 5.0f));
    SpawnBossPumpkinManager* s = spawner();
    for (int i = 0; i < 200; ++i) {
        s->SetSpawnDelay();
        const int64_t d = UtcTicks::ToUnix(s->spawnDateTime) - kNow;
        ASSERT_GE(d, 1200);
        ASSERT_LT(d, 1500);
    }
    // A boss still standing at its timer keeps its hit points; the timer starts again.
    s->BossDamage(1);
    const int64_t due = UtcTicks::ToUnix(s->spawnDateTime);
    engine::DeviceClock::Set(due - 1);
    step(0.1f);
    EXPECT_EQ(UtcTicks::ToUnix(s->spawnDateTime), due);
    engine::DeviceClock::Set(due);
    ASSERT_TRUE(until([&] { return UtcTicks::ToUnix(s->spawnDateTime) != due; }, 1.0f));
    EXPECT_TRUE(s->IsActive());
    EXPECT_EQ(s->data->hp, 19);
    EXPECT_GE(UtcTicks::ToUnix(s->spawnDateTime), due + 1200);

    // A fallen boss comes back at the next check, with its full hit points and this client's count at 0.
    boss()->BossOnDamage(1);
    for (int i = 0; i < 18; ++i) s->BossDamage(1);
    ASSERT_FALSE(s->IsActive());
    engine::DeviceClock::Set(UtcTicks::ToUnix(s->spawnDateTime));
    ASSERT_TRUE(until([&] { return s->IsActive(); }, 1.0f));
    EXPECT_EQ(s->data->hp, 20);
    EXPECT_EQ(boss()->hitCnt, 0);
}

}  // namespace
