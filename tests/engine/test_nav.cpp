// The walk mesh and its agents: building, sampling, walking, halting, carving.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The walk mesh is reached through static calls and outlives a test's objects, so it is cleared
// before and after each test. WarpRotationAndMissingMesh, for one, has to start without a mesh.
class NavTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NavMesh::Clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        NavMesh::Clear();
    }
    // Makes a box that the mesh build takes as ground or as a barrier. The position is the box's
    // centre, so a ground 1 high placed at y = -0.5 has its surface at y = 0.
    GameObject* block(const std::string& name, glm::vec3 pos, glm::vec3 size, bool walkable) {
        auto* o = GameObject::Create(name);
        o->transform.localPosition = pos;
        o->AddComponent<BoxCollider>()->size = size;
        o->AddComponent<NavMeshModifier>()->walkable = walkable;
        return o;
    }
    NavMeshAgent* agent(glm::vec3 pos, float speed) {
        auto* o = GameObject::Create("Farmer");
        o->transform.localPosition = pos;
        auto* a = o->AddComponent<NavMeshAgent>();
        a->speed = speed;
        a->acceleration = 1000.0f;  // at full speed at once, to time the walk
        return a;
    }
    // Distance over the ground with height left out, because an agent may rest slightly off the
    // exact height of the surface.
    static float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

TEST_F(NavTest, AnAgentWalksToItsDestinationAtItsSpeed) {
    block("Ground", {0, -0.5f, 0}, {60, 1, 60}, true);
    ASSERT_TRUE(NavMesh::Build());
    auto* a = agent({-10, 0, 0}, 4.0f);
    ASSERT_TRUE(a->isOnNavMesh());

    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), 20.0f, 0.3f);

    // 4 units a second for 2.5 s is 10 of the 20 units, which brings x from -10 to 0.
    seconds(2.5f);  // half way
    EXPECT_NEAR(glm::length(a->velocity()), 4.0f, 0.05f);
    EXPECT_NEAR(a->transform().position().x, 0.0f, 0.3f);
    EXPECT_NEAR(a->remainingDistance(), 10.0f, 0.3f);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90.0f, 1.0f);  // facing +x

    // Arriving drops the path, so its absence marks the end of the walk. About 2.5 s are left,
    // within the 3 s limit.
    EXPECT_TRUE(harness::StepUntil([&] { return !a->hasPath(); }, 3.0f));
    // The whole walk, counted from the start of the test: 20 units at 4 a second take 5 s.
    EXPECT_NEAR(Time::time, 5.0f, 0.2f);
    EXPECT_LT(flat(a->transform().position(), {10, 0, 0}), 0.05f);
    EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavTest, StoppingDistanceHundredThousandHaltsAtOnceAndZeroReleases) {
    block("Ground", {0, -0.5f, 0}, {60, 1, 60}, true);
    ASSERT_TRUE(NavMesh::Build());
    auto* a = agent({0, 0, 0}, 3.0f);
    a->SetDestination({0, 0, 20});
    frames(30);
    glm::vec3 before = a->transform().position();
    ASSERT_GT(before.z, 1.0f);

    // Larger than any distance left here, so the agent counts as near enough and halts where it
    // is, but keeps its path.
    a->stoppingDistance = 100000.0f;
    frames(1);
    EXPECT_EQ(a->transform().position(), before);  // not a step further
    EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(a->hasPath());

    // The kept path is enough to walk on; the destination is not set again.
    a->stoppingDistance = 0.0f;
    frames(1);
    EXPECT_GT(a->transform().position().z, before.z);
    EXPECT_NEAR(glm::length(a->velocity()), 3.0f, 0.05f);

    // Stopping keeps the path; resuming walks on; resetting drops it.
    a->setIsStopped(true);
    glm::vec3 held = a->transform().position();
    frames(5);
    EXPECT_EQ(a->transform().position(), held);
    a->setIsStopped(false);
    frames(1);
    EXPECT_GT(a->transform().position().z, held.z);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    // Taken anew, since the agent walked on for a frame after the earlier value was read.
    held = a->transform().position();
    frames(3);
    EXPECT_EQ(a->transform().position(), held);
}

TEST_F(NavTest, WalksRoundBlocksAndCarvingObstaclesAndSamplesPositions) {
    block("Ground", {0, -0.5f, 0}, {40, 1, 40}, true);
    block("Wall", {0, 1, 0}, {1, 2, 16}, false);
    ASSERT_TRUE(NavMesh::Build());

    auto direct = NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0});
    // A straight way needs only its start and end; a third point means the path bends.
    ASSERT_GE(direct.size(), 3u);  // round the wall's end
    float len = 0;
    for (size_t i = 1; i < direct.size(); ++i) len += glm::length(direct[i] - direct[i - 1]);
    // The straight line would be 10. The wall reaches to z = 8 on either side, and going from (-5,
    // 0) to its end and back to (5, 0) is about 9.4 + 9.4 = 18.9 even before the agent's radius is
    // added.
    EXPECT_GT(len, 16.0f);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 3, 0}, hit, 5.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
    EXPECT_NEAR(hit.position.x, -5.0f, 0.01f);
    // Inside the wall the nearest walkable place is beside it, past the agent's radius.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 3.0f));
    // The wall's face is at x = 0.5, so this asks for at least 0.4 of clearance.
    EXPECT_GE(std::abs(hit.position.x), 0.9f);
    // The ground ends at 20 on both axes, far more than 2 away. A miss also resets the flag that
    // the earlier successful samples left in the same hit.
    EXPECT_FALSE(NavMesh::SamplePosition({60, 0, 60}, hit, 2.0f));
    EXPECT_FALSE(hit.hit);

    // A carving obstacle switched on cuts the way; switched off it opens again.
    auto* a = agent({-10, 0, 12}, 5.0f);
    auto* rockObj = GameObject::Create("Rock");
    rockObj->transform.localPosition = {0, 1, 12};
    // Kept off while the obstacle gets its size, so it cuts nothing until the test switches it on.
    rockObj->SetActive(false);
    auto* rock = rockObj->AddComponent<NavMeshObstacle>();
    rock->size = {2, 2, 4};
    rock->carving = true;
    // At z = 12 the line passes beyond the wall, which ends at z = 8, so the way is a straight 20
    // until the rock stands in it.
    ASSERT_TRUE(a->SetDestination({10, 0, 12}));
    EXPECT_NEAR(a->remainingDistance(), 20.0f, 0.3f);
    int version = NavMesh::version();
    rockObj->SetActive(true);
    // One frame is enough for the mesh to be cut, which raises its version, and for the agent to
    // find a longer way to the destination it already has.
    frames(1);
    EXPECT_GT(NavMesh::version(), version);
    EXPECT_GT(a->remainingDistance(), 20.5f);
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 12}, hit, 5.0f));
    EXPECT_GT(flat(hit.position, {0, 0, 12}), 1.0f);
    rockObj->SetActive(false);
    frames(1);
    EXPECT_LT(a->remainingDistance(), 20.5f);
}

TEST_F(NavTest, WarpRotationAndMissingMesh) {
    // Created before there is a mesh: it cannot take a destination yet, and joins the mesh in the
    // frame after one is built.
    auto* a = agent({0, 0, 0}, 3.0f);
    EXPECT_FALSE(a->isOnNavMesh());
    {
        LogCapture log;
        EXPECT_FALSE(a->SetDestination({3, 0, 0}));
        EXPECT_TRUE(log.contains("not on a walk mesh"));
    }
    block("Ground", {0, -0.5f, 0}, {30, 1, 30}, true);
    ASSERT_TRUE(NavMesh::Build());
    frames(1);
    EXPECT_TRUE(a->isOnNavMesh());

    // Placed 3 above the ground, it is put down on the mesh.
    ASSERT_TRUE(a->Warp({4, 3, 4}));
    EXPECT_NEAR(a->transform().position().y, 0.0f, 0.25f);
    EXPECT_NEAR(a->transform().position().x, 4.0f, 0.01f);

    // Without automatic turning it walks backwards, still facing where it faced.
    a->updateRotation = false;
    a->transform().setEulerAngles({0, 0, 0});
    a->SetDestination({4, 0, -2});
    // 0.5 s at 3 units a second is 1.5, so z goes from 4 to about 2.5.
    seconds(0.5f);
    EXPECT_NEAR(a->transform().eulerAngles().y, 0.0f, 0.01f);
    EXPECT_LT(a->transform().position().z, 3.0f);
    a->updateRotation = true;
    a->angularSpeed = 120.0f;
    seconds(0.25f);  // turning at 120 degrees a second
    // It has to turn from 0 to 180, and 0.25 s allows 30 degrees. It turns by way of the falling
    // angles, so 0 - 30 reads as 330.
    EXPECT_NEAR(a->transform().eulerAngles().y, 330.0f, 2.5f);
    // The other 150 degrees take 1.25 s at 120 a second. The walk of 6 units at speed 3 ends at
    // about the same moment, 2 s after it began.
    seconds(1.3f);
    EXPECT_NEAR(a->transform().eulerAngles().y, 180.0f, 1.0f);

    // Code that moves the transform moves the agent with it.
    a->transform().setPosition({-5, 0, -5});
    frames(1);
    EXPECT_LT(flat(a->nextPosition(), {-5, 0, -5}), 0.2f);
}

TEST_F(NavTest, EachSceneBuildsItsWalkMeshWhenItLoads) {
    // Loading alone builds the mesh; this test makes no call to Build.
    ASSERT_TRUE(SceneManager::LoadSceneNow("NavField"));
    EXPECT_TRUE(NavMesh::IsBuilt());
    auto* walker = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
    frames(1);
    EXPECT_NEAR(walker->transform().position().y, 0.0f, 0.25f);  // put down on the ground
    ASSERT_TRUE(walker->SetDestination({8, 0, 0}));
    EXPECT_GT(walker->remainingDistance(), 8.5f);  // round the shed
    EXPECT_TRUE(harness::StepUntil([&] { return !walker->hasPath(); }, 10.0f));
    EXPECT_LT(flat(walker->transform().position(), {8, 0, 0}), 0.05f);

    // A scene without walkable geometry has no walk mesh.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Simple"));
    // The mesh of the field went with its scene, though nothing here calls Clear.
    EXPECT_FALSE(NavMesh::IsBuilt());
}

}  // namespace
