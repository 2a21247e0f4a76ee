// The Halloween ghosts in the park: the walk-and-rest cycle, the tricks, the
// playful ghost that follows the local avatar and goes back, and no path.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "park/GhostController.h"
#include "park/GhostManager.h"
#include "park/ParkBaseAnimationController.h"
#include "tests/park/ParkWalkerFixture.h"

using namespace Brindle;
using namespace parktest;
using State = GhostController::State;

namespace {

// Puts ghosts into a loaded park and steps frames until their walking, resting, tricks and
// following have played out. The fixture builds a ghost by hand, with the agent and the controller
// on one object and the animator on a child. The ghost tests fix the path's points with onlyPath
// and then poll the controller's state, mostly with a time limit. Two of them seed the random
// generator because they depend on drawn delays. The last test leaves ghosts out and asks only the
// manager for paths.
class ParkGhosts : public ParkWalkerTest {
protected:
    GhostController* ghost(GhostController::GhostType type, const glm::vec3& at, float speed = 2.5f) {
        engine::GameObject* o = engine::World::Get().CreateObject("Ghost");
        // Placed before the agent is added, so the agent starts out from this spot.
        o->transform.setPosition(at);
        o->AddComponent<engine::NavMeshAgent>()->speed = speed;
        auto* g = o->AddComponent<GhostController>();
        g->ghostType = type;
        o->AddComponent<ParkBaseAnimationController>();
        engine::GameObject* model = engine::World::Get().CreateObject("Model", &o->transform);
        model->AddComponent<engine::Animator>()->controller = "Animators/ParkGhost";
        // Lets the new components start, so that callers can read the first target point and the
        // trick delay right away.
        frames(2);
        return g;
    }
    static engine::Animator* animator(GhostController* g) {
        return g->gameObject->GetComponentInChildren<engine::Animator>();
    }
    static bool in(GhostController* g, const char* state) {
        // State names carry their layer's name in front: "Idle" is asked for as "Base.Idle" on
        // layer 0.
        return animator(g)->GetCurrentAnimatorStateInfo(0).IsName(std::string("Base.") + state);
    }
    static float distance(GhostController* g, const engine::Transform* t) {
        return glm::distance(g->transform().position(), t->position());
    }
};

TEST_F(ParkGhosts, AGhostWalksToAnotherPointEachTimeAndRestsFiveToTenSeconds) {
    ASSERT_TRUE(enter());
    // A fixed seed makes the drawn points and delays the same on each run.
    engine::Random::InitState(5);
    PathScript* path = onlyPath({{-12, 0, 4}, {-6, 0, 10}, {4, 0, 10}, {10, 0, 2}});
    GhostController* g = ghost(GhostController::GhostType::NORMAL, {0, 0, 0});
    int previous = indexOf(path, g->currentPoint());
    // The first target must be one of the path's points, otherwise the comparison on the first leg
    // would mean nothing.
    ASSERT_GE(previous, 0);
    EXPECT_EQ(g->state, State::MOVE);
    EXPECT_GE(g->trickDelay, 30.0f);
    EXPECT_LE(g->trickDelay, 60.0f);
    for (int leg = 0; leg < 4; ++leg) {
        ASSERT_TRUE(until([&] { return g->state == State::IDLE; })) << "leg " << leg;
        EXPECT_LT(distance(g, g->currentPoint()), 0.3f) << "rests at the point it walked to";
        // The animator may still be blending into Idle when the state changes, so a velocity of
        // zero is accepted too.
        EXPECT_TRUE(in(g, "Idle") || animator(g)->GetFloat("velocity") == 0.0f);
        // Read while the ghost rests, to compare the promised delay with the time really spent.
        float rest = g->waitDelay;
        EXPECT_GE(rest, 5.0f);
        EXPECT_LE(rest, 10.0f);
        float restedAt = engine::Time::time;
        // The limit is just above the longest rest of 10 seconds.
        ASSERT_TRUE(until([&] { return g->state == State::MOVE; }, 11.0f));
        EXPECT_NEAR(engine::Time::time - restedAt, rest, 0.1f);
        int next = indexOf(path, g->currentPoint());
        EXPECT_NE(next, previous) << "never the same point twice in a row";
        previous = next;
    }
}

TEST_F(ParkGhosts, ANormalGhostOwesATrickEveryThirtyToSixtySecondsAndPlaysItOnlyWhileWalking) {
    ASSERT_TRUE(enter());
    engine::Random::InitState(9);
    onlyPath({{-12, 0, 4}, {-6, 0, 10}, {4, 0, 10}});
    GhostController* g = ghost(GhostController::GhostType::NORMAL, {0, 0, 0});
    float due = g->trickDelay;
    std::vector<float> playedAt;
    std::vector<State> playedIn;
    bool was = false;
    // The condition returns false throughout, so this samples each frame for the whole 130 seconds
    // and the result is ignored. That holds two delays of up to 60 seconds, with 10 to spare for
    // rests.
    until(
        [&] {
            bool now = in(g, "Trick");
            // Records only the frame in which the trick starts; without `was`, one trick would be
            // counted on each frame it lasts.
            if (now && !was) playedAt.push_back(engine::Time::time), playedIn.push_back(g->state);
            was = now;
            return false;
        },
        130.0f);
    ASSERT_GE(playedAt.size(), 2u);
    EXPECT_GE(playedAt[0], due - 0.2f) << "not before it is due";
    EXPECT_LE(playedAt[0], due + 10.5f) << "at the latest after the rest it was due in";
    for (State s : playedIn) EXPECT_EQ(s, State::MOVE) << "played while walking";

    // Due while resting: owed until it walks again.
    ASSERT_TRUE(until([&] { return g->state == State::IDLE; }));
    // Makes the trick due by hand, at a moment when the ghost is known to rest.
    g->SetTrickIdle();
    // One second is well below the shortest rest of 5, so the ghost should still be standing.
    step(1.0f);
    EXPECT_TRUE(g->isWaitToTrick);
    EXPECT_FALSE(in(g, "Trick"));
    ASSERT_TRUE(until([&] { return g->state == State::MOVE; }, 11.0f));
    // Gives the animator a moment to enter the trick after the walk has begun.
    step(0.2f);
    EXPECT_FALSE(g->isWaitToTrick);
    EXPECT_TRUE(in(g, "Trick"));

    // A playful ghost owes none.
    GhostController* p = ghost(GhostController::GhostType::PLAYFUL, {0, 0, 0});
    EXPECT_FALSE(p->IsInvoking("SetTrickIdle"));
}

TEST_F(ParkGhosts, APlayfulGhostFollowsAtThreeQuartersOfTheAvatarsSpeedAndGoesBackWhenOutrun) {
    ASSERT_TRUE(enter());
    // With a single point the ghost has one known home to leave and return to.
    PathScript* path = onlyPath({{-16, 0, -6}});
    GhostController* g = ghost(GhostController::GhostType::PLAYFUL, {0, 0, 0}, 2.5f);
    ASSERT_TRUE(until([&] { return distance(g, path->GetPoint(0)) < 0.3f; }));
    engine::NavMeshAgent* mine = me()->parkMove()->Agent();
    ASSERT_NE(mine, nullptr);
    // 8 units from the ghost's point: near enough to be followed, and below the 10 units beyond
    // which it gives up.
    mine->Warp({-8, 0, -6});
    ASSERT_TRUE(until([&] { return g->state == State::FOLLOW; }, 1.0f));
    // The factor applies to the avatar's speed, not to the ghost's own 2.5.
    EXPECT_FLOAT_EQ(g->Agent()->speed, mine->speed * 0.75f);
    step(0.3f);
    EXPECT_TRUE(in(g, "TrickLoop"));
    EXPECT_LT(glm::distance(g->Agent()->destination(), mine->transform().position()), 0.5f) << "walks to the avatar";

    // The avatar walks away faster than the ghost follows.
    me()->parkMove()->MoveTo({16, 0, -6});
    float gap = 0.0f;
    ASSERT_TRUE(until(
        [&] {
            // Measured before the state is tested, so gap ends up as the distance in the frame
            // that ended the following.
            gap = glm::distance(g->transform().position(), mine->transform().position());
            return g->state != State::FOLLOW;
        },
        15.0f));
    EXPECT_GT(gap, 10.0f);
    EXPECT_EQ(g->state, State::MOVE);
    EXPECT_FLOAT_EQ(g->Agent()->speed, 2.5f) << "back at its own speed";
    EXPECT_LT(glm::distance(g->Agent()->destination(), path->GetPoint(0)->position()), 0.3f) << "back to its path";
    step(0.3f);
    EXPECT_FALSE(in(g, "TrickLoop"));
}

TEST_F(ParkGhosts, AGhostWithoutAPathStaysWhereItIs) {
    ASSERT_TRUE(enter());
    struct Case {
        const char* what;
        bool none;
    };
    // Both cases must behave alike: a scene with no path object at all, and a path that exists but
    // has an empty list of points.
    for (const Case& c : {Case{"no path in the scene", true}, Case{"a path without points", false}}) {
        onlyPath({}, c.none);
        GhostController* normal = ghost(GhostController::GhostType::NORMAL, {-10, 0, 6});
        GhostController* playful = ghost(GhostController::GhostType::PLAYFUL, {10, 0, 6});
        // Longer than the longest rest, so a ghost that meant to set out after resting would have
        // done so by now.
        step(15.0f);
        for (GhostController* g : {normal, playful}) {
            EXPECT_EQ(g->state, State::IDLE) << c.what;
            EXPECT_EQ(g->currentPoint(), nullptr) << c.what;
            // No next step may be left scheduled either, or the ghost would keep asking for a
            // point that cannot come.
            EXPECT_FALSE(g->IsInvoking("GoToNextPoint")) << c.what;
        }
        EXPECT_LT(glm::distance(normal->transform().position(), glm::vec3(-10, 0, 6)), 0.3f) << c.what;
        EXPECT_LT(glm::distance(playful->transform().position(), glm::vec3(10, 0, 6)), 0.3f) << c.what;
        // Removed so that the second case starts without the first one's ghosts.
        engine::World::Get().Destroy(normal->gameObject);
        engine::World::Get().Destroy(playful->gameObject);
    }
}

TEST_F(ParkGhosts, TheGhostManagerHandsOutEachOfItsPathsOncePerCycle) {
    ASSERT_TRUE(enter());
    engine::GameObject* m = engine::World::Get().CreateObject("Ghosts");
    auto* manager = m->AddComponent<GhostManager>();
    frames(1);
    EXPECT_EQ(GhostManager::Instance(), manager);
    // An empty list gives null instead of failing on the draw.
    EXPECT_EQ(manager->GetRandomPath(), nullptr);
    manager->pathList = {"/ParkPathManager/PathNorth", "/ParkPathManager/PathSouth"};
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Two draws from two paths: a path handed out twice would shrink the set to one. Repeating
        // the cycle shows that the choice is refilled once it is used up.
        std::set<PathScript*> seen{manager->GetRandomPath(), manager->GetRandomPath()};
        EXPECT_EQ(seen.size(), 2u);
        // Needed besides the size: one path and one name that did not resolve would also make two
        // entries.
        EXPECT_FALSE(seen.count(nullptr));
    }
}

}  // namespace
