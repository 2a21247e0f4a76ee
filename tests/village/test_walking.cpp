// Villagers walking their paths in the village scenes, and the figure that
// shows with a locked area.
#include <algorithm>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/village/ProgressFixture.h"
#include "farm/CloudMovement.h"
#include "village/NPCMovement.h"
#include "village/NoticeWarpPoint.h"
#include "village/NpcManager.h"

using namespace Brindle;

namespace {

// Fixture for tests that load a real scene at a chosen hour and step play forward. The walkers are
// watched from outside, through their public state, the animator and the objects' positions, while
// frames and seconds drive the clock.
class WalkingTest : public testing_support::ProgressTest {
protected:
    // The hour, the weather and the stand points are settled before the scene loads, so villagers
    // wake with them in place. The seed is set again on each load, which makes random picks repeat
    // from run to run. A failed ASSERT here leaves just this helper, so callers still check the
    // walkers they look up.
    void load(const std::string& scene, float dayTime) {
        s->DayTime = dayTime;
        s->Weather = "None";
        NpcManager::UpdateStandPoint();
        engine::Random::InitState(11);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene));
        frames(2);
    }
    // Gives null both when the object is missing and when it has no NPCMovement, so one ASSERT_NE
    // covers either case.
    static NPCMovement* walker(const std::string& id) {
        engine::GameObject* o = engine::GameObject::Find("NPC_" + id);
        return o ? o->GetComponent<NPCMovement>() : nullptr;
    }
    // The points a walker heads for, in order, over that many seconds of play.
    std::vector<int> targets(NPCMovement* m, float forSeconds) {
        const std::vector<glm::vec3> points = m->Points();
        std::vector<int> out;
        for (float t = 0; t < forSeconds; t += 0.1f) {
            // Samples ten times a second and adds an index when the target equals a point exactly
            // and differs from the last entry. A target held over many samples therefore gives one
            // entry: 0, 0, 0, 1, 1, 2 becomes 0, 1, 2.
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i] == m->currentMovement && (out.empty() || out.back() != static_cast<int>(i)))
                    out.push_back(static_cast<int>(i));
            seconds(0.1f);
        }
        return out;
    }
    // Reads the parameter the animation is driven by, not the distance covered. The walker must
    // carry an Animator.
    static float velocity(NPCMovement* m) { return m->GetComponent<engine::Animator>()->GetFloat("velocity"); }
};

TEST_F(WalkingTest, NormalWalksInOrderRandomNeverRepeats) {
    load("VillageScene", 130);  // 10:20: Boon (in order) and Chai (at random) walk the street
    NPCMovement* boon = walker("Boon");
    NPCMovement* chai = walker("Chai");
    ASSERT_NE(boon, nullptr);
    ASSERT_NE(chai, nullptr);
    ASSERT_TRUE(boon->Walks());
    EXPECT_EQ(boon->Moves(), NPCMovement::MoveType::NORMAL);
    EXPECT_EQ(chai->Moves(), NPCMovement::MoveType::RANDOM);
    const std::vector<int> order = targets(boon, 60.0f);
    // With three points, i % 3 runs 0, 1, 2, 0, so the fourth entry is the first to show the route
    // wrapping round.
    ASSERT_GE(order.size(), 4u) << "Boon reaches his points";
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i % 3)) << i;

    load("VillageScene", 130);
    // The walker is looked up again because the earlier pointer belongs to the scene loaded
    // before.
    chai = walker("Chai");
    const std::vector<int> picks = targets(chai, 60.0f);
    ASSERT_GE(picks.size(), 3u);
    for (size_t i = 1; i < picks.size(); ++i) EXPECT_NE(picks[i], picks[i - 1]);
}

TEST_F(WalkingTest, PausesForThreeToFiveSecondsOfPlay) {
    load("VillageScene", 130);
    NPCMovement* boon = walker("Boon");
    ASSERT_NE(boon, nullptr);
    // Walking is awaited first, so the pause measured below is one that follows an arrival and not
    // a standstill at the start.
    ASSERT_TRUE(engine::harness::StepUntil([&] { return velocity(boon) > 0.1f; }, 5.0f)) << "he walks";
    ASSERT_TRUE(engine::harness::StepUntil([&] { return boon->IsWaiting(); }, 20.0f)) << "he arrives";
    EXPECT_TRUE(boon->isPause);
    EXPECT_EQ(velocity(boon), 0.0f);
    // Play stopped (a panel open): the wait does not run.
    engine::Time::timeScale = 0.0f;
    // Frames go on while scaled time stands still, so a wait that counted frames would run down
    // here.
    frames(300);
    EXPECT_TRUE(boon->IsWaiting());
    // Must be back at 1 before measuring: with time stopped the wait would never end, and the loop
    // would run to its 10 second limit and fail the upper bound.
    engine::Time::timeScale = 1.0f;
    float waited = 0.0f;
    while (boon->IsWaiting() && waited < 10.0f) {
        seconds(0.1f);
        waited += 0.1f;
    }
    // The wait is measured in steps of 0.1 seconds and may have begun shortly before the loop, so
    // the 3 to 5 second range gets a little room at both ends.
    EXPECT_GE(waited, 2.9f);
    EXPECT_LE(waited, 5.2f);
    EXPECT_FALSE(boon->isPause);
}

TEST_F(WalkingTest, TooFewPointsStand) {
    load("VillageScene", 130);
    // The cases sit on each side of the smallest count that walks: moveType 1 needs two points,
    // moveType 0 is content with one.
    struct Case {
        int moveType;
        int points;
        bool walks;
    } cases[] = {{1, 1, false}, {1, 2, true}, {0, 0, false}, {0, 1, true}};
    for (const Case& c : cases) {
        engine::GameObject* o = engine::GameObject::Create("Walker");
        // Both points exist in every case; what varies is how many of them movePointList names, so
        // the result hangs on the list alone.
        for (int i = 0; i < 2; ++i) engine::GameObject::Create("Point" + std::to_string(i))->transform.SetParent(&o->transform);
        auto* m = o->AddComponent<NPCMovement>();
        m->type = 1;
        m->moveType = c.moveType;
        for (int i = 0; i < c.points; ++i) m->movePointList.push_back(engine::ObjectRef("Point" + std::to_string(i)));
        frames(2);
        EXPECT_EQ(m->Walks(), c.walks) << c.moveType << " with " << c.points;
        seconds(1.0f);
        EXPECT_FALSE(m->isPause) << "no agent: nothing to pause, nothing moves";
        engine::Destroy(o);
    }
}

TEST_F(WalkingTest, FigureShowsWithItsArea) {
    ProfileSlot& slot = *s;
    // Cleared before the load, since the scene is to come up with the area still locked.
    slot.features.clear();
    load("VillageScene", 130);
    engine::GameObject* figure = engine::GameObject::FindByPath("/Figure(VillageScene2)");
    ASSERT_NE(figure, nullptr);
    EXPECT_FALSE(figure->activeSelf()) << "the area is locked";
    auto* notice = engine::GameObject::Find("NoticeUnlockVillageScene2")->GetComponent<NoticeWarpPoint>();
    notice->Unlocked();
    // No frame is stepped after Unlocked, so the figure and the gate have to switch within the
    // call itself.
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_TRUE(engine::GameObject::FindByPath("/Gate(VillageScene2)")->activeSelf());

    // Bought, then the scene again: the notice goes quietly, the figure stays.
    slot.features.push_back("VillageScene2");
    load("VillageScene", 130);
    figure = engine::GameObject::FindByPath("/Figure(VillageScene2)");
    EXPECT_TRUE(figure->activeSelf());
    // Only the new scene's unlocker listens.
    NoticeWarpPoint::RaiseOnChangeState("VillageScene2", false);
    EXPECT_FALSE(figure->activeSelf());
}

TEST_F(WalkingTest, TheFarmWorkerHammersAtHisSecondAndThirdStops) {
    load("VillageScene", 130);
    engine::GameObject* o = engine::GameObject::Create("Worker");
    engine::GameObject* hammer = engine::GameObject::Create("Hammer");
    hammer->transform.SetParent(&o->transform);
    auto* w = o->AddComponent<CloudMovement>();
    w->hammerObj = engine::ObjectRef("Hammer");
    frames(2);
    EXPECT_FALSE(hammer->activeSelf()) << "tools away when he starts";
    for (auto [index, hammers] : {std::pair{0, false}, {1, true}, {2, true}}) {
        // The stop is set by hand and the wait started directly, so each stop is tried without a
        // walk to it.
        w->index = index;
        w->InvokeDelayToNextPoint();
        EXPECT_EQ(hammer->activeSelf(), hammers) << index;
        EXPECT_TRUE(w->isPause);
        // Longer than the 5.2 seconds the pause test allows at most, so the wait is over by the
        // time the hammer is checked.
        seconds(5.5f);
        EXPECT_FALSE(hammer->activeSelf()) << "walking on puts the hammer away";
        EXPECT_FALSE(w->isPause);
    }
}

// The market street's building site: the worker walks his three spots and
// hammers while he waits at two of them, never on the way.
TEST_F(WalkingTest, TheMarketStreetsWorkerHammersAtHisSite) {
    load("VillageScene2", 150);
    engine::GameObject* o = engine::GameObject::FindByPath("/Worker");
    ASSERT_NE(o, nullptr);
    auto* w = o->GetComponent<CloudMovement>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Walks());
    const std::vector<glm::vec3> spots = w->Points();
    ASSERT_EQ(spots.size(), 3u);
    engine::GameObject* hammer = engine::GameObject::FindByPath("/Worker/Hammer");
    std::vector<bool> hammeredAt(spots.size(), false), stoodAt(spots.size(), false);
    for (float t = 0; t < 60.0f; t += 0.1f) {
        seconds(0.1f);
        const glm::vec3 at = o->transform.position();
        // -1 means on the way. The 0.8 radius counts a worker as at a spot without his standing
        // exactly on it.
        int spot = -1;
        for (size_t i = 0; i < spots.size(); ++i)
            if (glm::distance(at, spots[i]) < 0.8f) spot = static_cast<int>(i);
        // Noted before the hammer is looked at, so a stop where he only stands is counted too.
        if (spot >= 0) stoodAt[spot] = true;
        if (!hammer->activeSelf()) continue;
        // Also keeps -1 from being used as an index on the next line.
        ASSERT_GE(spot, 0) << "hammering on the way at " << t;
        hammeredAt[spot] = true;
    }
    // All three spots must have been visited, or a count of two could come from a round that never
    // reached the third.
    EXPECT_EQ(stoodAt, std::vector<bool>(spots.size(), true));
    EXPECT_EQ(std::count(hammeredAt.begin(), hammeredAt.end(), true), 2);
}

}  // namespace
