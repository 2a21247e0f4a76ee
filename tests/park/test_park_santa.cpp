// The Christmas Santa of the park over the in-process room: the master walks
// him along paths of one, two and five points and saves him every second, one
// save at a time; the other clients place him where the stream says; a new
// master takes him over, with or without a stored record, and walks him on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "park/ParkXmasManager.h"
#include "park/SantaController.h"
#include "park/SantaSyncScript.h"
#include "tests/park/ParkWalkerFixture.h"

using namespace Brindle;
using namespace parktest;
using State = SantaController::State;

namespace {

class ParkSanta : public ParkWalkerTest {
protected:
    // The Santa as this client's copy of the room object.
    static SantaController* santa() {
        SantaSyncScript* s = SantaSyncScript::Instance();
        return s ? s->santa() : nullptr;
    }
    // The spawner, as the Christmas park has it.
    void spawner(const glm::vec3& at = {3, 0, -6}) {
        engine::GameObject* o = engine::World::Get().CreateObject("ParkXmasManager");
        o->transform.setPosition(at);
        o->AddComponent<ParkXmasManager>();
    }
    // What the stored record holds: a position, or none.
    void record(std::optional<glm::vec3> stored) {
        SantaSyncScript::Hooks::BossCloudManager_LoadBossData.Set(
            [stored](const std::string& id, std::function<void(std::optional<glm::vec3>)> done) {
                reads.push_back(id);
                done(stored);
            });
    }
    static inline std::vector<std::string> reads;
    void SetUp() override {
        ParkWalkerTest::SetUp();
        reads.clear();
    }
};

TEST_F(ParkSanta, ARandomPointOtherThanTheCurrentOneOnPathsOfNoneOneAndMore) {
    engine::GameObject* o = engine::World::Get().CreateObject("Path");
    auto* path = o->AddComponent<PathScript>();
    EXPECT_EQ(path->GetRandomPoint(), nullptr) << "none: none";
    EXPECT_EQ(path->GetRandomPoint(&o->transform), nullptr);
    for (const char* n : {"A", "B", "C"}) {
        engine::World::Get().CreateObject(n, &o->transform);
        path->pointList.push_back(n);
        std::set<engine::Transform*> seen;
        engine::Transform* at = path->GetPoint(0);
        for (int i = 0; i < 60; ++i) {
            engine::Transform* next = path->GetRandomPoint(at);
            ASSERT_NE(next, nullptr);
            if (path->Count() > 1) {
                EXPECT_NE(next, at) << path->Count() << " points";
            }
            seen.insert(next);
            at = next;
        }
        EXPECT_EQ(static_cast<int>(seen.size()), path->Count()) << "one point gives it; more: each of them in turn";
    }
}

TEST_F(ParkSanta, TheMasterWalksPathsOfOneTwoAndFivePointsRestingAtEach) {
    ASSERT_TRUE(enter());
    ASSERT_TRUE(NetworkController::IsMainServer());
    struct Case {
        std::vector<glm::vec3> points;
        int legs;
    };
    const Case cases[] = {
        {{{-6, 0, -6}}, 2},
        {{{-10, 0, -6}, {10, 0, -6}}, 4},
        {{{-12, 0, -6}, {-6, 0, 10}, {6, 0, 10}, {12, 0, -6}, {0, 0, -2}}, 6},
    };
    engine::Random::InitState(3);
    for (const Case& c : cases) {
        const size_t n = c.points.size();
        PathScript* path = onlyPath(c.points);
        record(std::nullopt);
        engine::GameObject* made = engine::net::Network::InstantiateRoomObject("SantaPrefab", {3, 0, -6},
                                                                               glm::quat(1, 0, 0, 0), 0);
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(until([] { return santa() && santa()->state == State::MOVE; }, 2.0f)) << n << " points";
        SantaController* s = santa();
        EXPECT_EQ(reads, std::vector<std::string>{"santa01"});
        EXPECT_FLOAT_EQ(s->Agent()->speed, s->normalSpeed);
        int previous = indexOf(path, s->currentPoint());
        std::set<int> seen{previous};
        for (int leg = 0; leg < c.legs; ++leg) {
            ASSERT_TRUE(until([&] { return s->state == State::IDLE; }, 20.0f)) << n << " points, leg " << leg;
            EXPECT_LT(glm::distance(s->transform().position(), s->currentPoint()->position()), 0.3f);
            EXPECT_GE(s->waitDelay, 5.0f);
            EXPECT_LE(s->waitDelay, 10.0f);
            ASSERT_TRUE(until([&] { return s->state == State::MOVE; }, 11.0f));
            int next = indexOf(path, s->currentPoint());
            ASSERT_GE(next, 0);
            if (n == 1) {
                EXPECT_EQ(next, 0) << "one point: he stays on it";
            } else {
                EXPECT_NE(next, previous) << n << " points: never the same twice in a row";
            }
            seen.insert(next);
            previous = next;
        }
        if (n == 2) {
            EXPECT_EQ(seen.size(), 2u);
        }
        if (n == 5) {
            EXPECT_GE(seen.size(), 4u);
        }
        EXPECT_TRUE(engine::net::Network::Destroy(made));
        reads.clear();
        frames(2);
    }
}

TEST_F(ParkSanta, TheMasterSpawnsOneSantaStartsHimAtHisRecordAndSavesEverySecondOneAtATime) {
    ASSERT_TRUE(enter());
    onlyPath({{-10, 0, -6}, {10, 0, -6}});
    record(glm::vec3(-4, 0, 0));
    struct Save {
        std::string id;
        glm::vec3 at;
        std::function<void(bool)> done;
    };
    std::vector<Save> saves;
    SantaSyncScript::Hooks::BossCloudManager_SaveBossData.Set(
        [&](const std::string& id, const glm::vec3& at, std::function<void(bool)> done) {
            saves.push_back({id, at, std::move(done)});
        });
    spawner();
    spawner();  // a master back in the park scene finds the Santa there
    ASSERT_TRUE(until([] { return santa() != nullptr; }, 2.0f));
    int santas = 0;
    for (const auto& o : engine::net::Network::Client().Objects()) santas += o.prefab == "SantaPrefab";
    EXPECT_EQ(santas, 1);
    SantaController* s = santa();
    EXPECT_LT(glm::distance(s->transform().position(), glm::vec3(-4, 0, 0)), 0.3f) << "from the stored place";
    EXPECT_EQ(s->state, State::MOVE);
    SantaSyncScript* sync = SantaSyncScript::Instance();
    EXPECT_TRUE(sync->IsMine());

    step(0.5f);
    EXPECT_TRUE(saves.empty());
    ASSERT_TRUE(until([&] { return !saves.empty(); }, 1.0f));
    EXPECT_EQ(saves[0].id, "santa01");
    EXPECT_LT(glm::distance(saves[0].at, s->transform().position()), s->normalSpeed * 0.05f);
    EXPECT_TRUE(sync->isSaving);
    step(2.5f);
    EXPECT_EQ(saves.size(), 1u) << "one save at a time";
    saves[0].done(false);  // a failed save ends it too
    EXPECT_FALSE(sync->isSaving);
    ASSERT_TRUE(until([&] { return saves.size() == 2; }, 1.1f));
    saves[1].done(true);
    float first = engine::Time::time;
    ASSERT_TRUE(until([&] { return saves.size() == 3; }, 1.1f));
    EXPECT_NEAR(engine::Time::time - first, 1.0f, 0.05f);
}

TEST_F(ParkSanta, AnotherClientPlacesHimWhereTheStreamSaysAndLeavesHimIdle) {
    joinPeer("Bea");
    ASSERT_TRUE(enter());
    ASSERT_FALSE(NetworkController::IsMainServer());
    record(glm::vec3(1, 0, 1));
    int view = peer->Instantiate("SantaPrefab", {3, 0, -6}, glm::quat(1, 0, 0, 0), 0, true);
    ASSERT_TRUE(until([] { return santa() != nullptr; }, 5.0f));
    SantaController* s = santa();
    for (glm::vec3 at : {glm::vec3(-5, 0, 2), glm::vec3(7, 0, -3), glm::vec3(0, 0, 8)}) {
        peer->Stream(view, {at});
        ASSERT_TRUE(until([&] { return glm::distance(s->transform().position(), at) < 0.05f; }, 2.0f))
            << "jumps to the streamed place at once";
        EXPECT_EQ(s->state, State::IDLE);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    peer->Stream(view, {glm::vec3(nan, 0, 0)});
    peer->Stream(view, {std::string("far away")});
    step(0.5f);
    EXPECT_LT(glm::distance(s->transform().position(), glm::vec3(0, 0, 8)), 0.05f) << "bad packets dropped";
    EXPECT_TRUE(reads.empty()) << "only the master reads his record";
    EXPECT_FALSE(SantaSyncScript::Instance()->IsMine());
    EXPECT_FALSE(SantaSyncScript::Instance()->isStartCheckSaving);
}

class ParkSantaHandOver : public ParkSanta, public testing::WithParamInterface<bool> {};

TEST_P(ParkSantaHandOver, ANewMasterTakesHimOverAndWalksHimOnWithOrWithoutARecord) {
    const bool stored = GetParam();
    joinPeer("Bea");
    ASSERT_TRUE(enter());
    onlyPath({{-12, 0, -6}, {-6, 0, 10}, {6, 0, 10}, {12, 0, -6}, {0, 0, -2}});
    int view = peer->Instantiate("SantaPrefab", {3, 0, -6}, glm::quat(1, 0, 0, 0), 0, true);
    ASSERT_TRUE(until([] { return santa() != nullptr; }, 5.0f));
    peer->Stream(view, {glm::vec3(-2, 0, 4)});
    ASSERT_TRUE(until([&] { return glm::distance(santa()->transform().position(), glm::vec3(-2, 0, 4)) < 0.05f; }));
    if (stored) record(glm::vec3(5, 0, 0));
    else record(std::nullopt);
    std::vector<std::string> saved;
    SantaSyncScript::Hooks::BossCloudManager_SaveBossData.Set(
        [&](const std::string& id, const glm::vec3&, std::function<void(bool)> done) {
            saved.push_back(id);
            done(true);
        });

    peer->LeaveRoom();
    ASSERT_TRUE(until([] { return NetworkController::IsMainServer(); }, 5.0f));
    ASSERT_TRUE(until([] { return SantaSyncScript::Instance()->IsMine(); }, 2.0f));
    SantaController* s = santa();
    EXPECT_EQ(reads, std::vector<std::string>{"santa01"});
    const glm::vec3 from = stored ? glm::vec3(5, 0, 0) : glm::vec3(-2, 0, 4);
    EXPECT_EQ(s->state, State::MOVE) << "walks on";
    EXPECT_LT(glm::distance(s->transform().position(), from), 0.6f) << "from the record, else from the stream";
    const engine::net::RoomObject* o = engine::net::Network::Client().FindObject(view);
    ASSERT_TRUE(until([&] { return o && o->owner == engine::net::Network::Client().LocalActor(); }, 2.0f));
    ASSERT_TRUE(until([&] { return saved.size() >= 2; }, 2.5f)) << "and goes on saving him";
    EXPECT_EQ(saved[0], "santa01");
    ASSERT_TRUE(until([&] { return s->state == State::IDLE; }, 20.0f));
    ASSERT_TRUE(until([&] { return s->state == State::MOVE; }, 11.0f)) << "rests and walks on";
}

INSTANTIATE_TEST_SUITE_P(Record, ParkSantaHandOver, testing::Bool(),
                         [](const auto& info) { return info.param ? "Stored" : "None"; });

}  // namespace
