// The camera rig follows the farmer inside its areas; the tap marker fades.
#include "engine/harness/Script.h"
#include "engine/render/Renderer.h"
#include "player/CameraController.h"
#include "tests/player/PlayerFixture.h"

using namespace engine;
using Brindle::ActiveTouchScreen;
using Brindle::CameraFollow;

namespace player_test {
namespace {

// These tests move the farmer by the same static tap fields that a touch would set, then compare
// the camera rig's world position with his, axis by axis. The first two cover following with the
// area objects present, with them removed, and with the walk-away flag set. The last one drives
// the tap marker through its static Active() and samples its alpha and scale as game time passes.
class CameraTest : public FarmerTest {
protected:
    glm::vec3 rig() { return GameObject::Find("CameraRig")->transform.position(); }
    // A zero point means the tap has been used up, so a target at the origin could not be told
    // from a finished one. Returns false if he has not arrived within 10 seconds.
    bool walkTo(glm::vec3 target) {
        AC::point = target;
        AC::distance = 0.55f;
        return harness::StepUntil([&] { return AC::point == glm::vec3(0.0f) && !farmer->agent()->hasPath(); }, 10.0f);
    }
};

TEST_F(CameraTest, TheRigFollowsOnlyInsideTheAreasOfEachAxis) {
    auto* follow = farmer->GetComponent<CameraFollow>();
    ASSERT_TRUE(walkTo({6, 0, -4}));
    EXPECT_NEAR(rig().x, at().x, 1e-4f);
    EXPECT_NEAR(rig().z, at().z, 1e-4f);
    float height = rig().y;

    // Out of the x area (|x| < 12): x stops, z still follows.
    ASSERT_TRUE(walkTo({15, 0, -2}));
    EXPECT_FALSE(follow->isFollowX);
    EXPECT_TRUE(follow->isFollowZ);
    // The rig keeps the last x it followed, which depends on the step that crossed the edge, hence
    // the wide tolerance.
    EXPECT_NEAR(rig().x, 12.0f, 0.5f);
    EXPECT_NEAR(rig().z, at().z, 1e-4f);
    EXPECT_EQ(rig().y, height);

    // Back inside: x follows again.
    ASSERT_TRUE(walkTo({5, 0, -2}));
    EXPECT_TRUE(follow->isFollowX);
    EXPECT_NEAR(rig().x, at().x, 1e-4f);
}

TEST_F(CameraTest, WithoutAreasBothAxesFollowAndAWalkOutFreezesTheRig) {
    World::Get().DestroyImmediate(GameObject::Find("CameraAreaX"));
    World::Get().DestroyImmediate(GameObject::Find("CameraAreaZ"));
    ASSERT_TRUE(walkTo({16, 0, 15}));  // far outside where the areas were
    EXPECT_NEAR(rig().x, at().x, 1e-4f);
    EXPECT_NEAR(rig().z, at().z, 1e-4f);

    glm::vec3 still = rig();
    // Set before the warp, so the jump from (16, 0, 15) to the origin is one the rig must ignore.
    PC::walkAway = true;
    farmer->agent()->Warp({0, 0, 0});
    frames(2);
    EXPECT_EQ(rig(), still);
    PC::walkAway = false;
}

TEST_F(CameraTest, TheMarkerFadesInAQuarterSecondAndRestartsOnTheNextTap) {
    auto* marker = ActiveTouchScreen::instance();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform().parent(), nullptr);  // detached from the rig
    EXPECT_EQ(marker->alpha(), 0.0f);

    ActiveTouchScreen::Active({1, 0, 2});
    EXPECT_EQ(marker->alpha(), 1.0f);
    EXPECT_NEAR(marker->transform().position().y, 0.2f, 1e-5f);
    seconds(0.1f);
    float a = marker->alpha();
    // A linear fade over 0.25 s leaves 1 - 0.1 / 0.25 = 0.6.
    EXPECT_NEAR(a, 0.6f, 0.05f);
    EXPECT_GT(marker->transform().localScale.x, 1.9f);
    EXPECT_EQ(marker->transform().localScale.y, 1.0f);

    Time::timeScale = 0.0f;  // a panel open: it does not fade
    seconds(0.2f);
    EXPECT_EQ(marker->alpha(), a);
    Time::timeScale = 1.0f;

    ActiveTouchScreen::Active({3, 0, 3});
    EXPECT_EQ(marker->alpha(), 1.0f);
    EXPECT_EQ(marker->transform().localScale, glm::vec3(1.0f));
    EXPECT_NEAR(marker->transform().position().x, 3.0f, 1e-5f);
    seconds(0.3f);
    EXPECT_EQ(marker->alpha(), 0.0f);
}

}  // namespace
}  // namespace player_test
