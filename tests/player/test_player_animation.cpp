// The farmer's poses on his real controller: pose operations as parameter
// changes, the state queries the game's input gates use, and the idle cycle.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/anim/Animator.h"
#include "shell/PlayerAnimation.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Brindle::PlayerAnimation;

namespace {

// Checks that the static pose calls of PlayerAnimation reach the animators below the farmer's
// character, and that its state queries read them back. SetUp builds a farmer with two animators
// on the same controller, one on the body and one on a hat, and runs a frame so that they start in
// Idle. A pose call sets parameters, and the state changes only when a frame runs, so tests either
// step frames and read state(), or look at the triggers before any frame.
class PlayerAnimationTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        // Makes the controller load anew, so that nothing cached by an earlier test is used.
        AnimatorController::ClearCache();
        auto* farmer = GameObject::Create("Farmer");
        auto* model = GameObject::Create("Character", &farmer->transform);
        body = model->AddComponent<Animator>();
        body->controller = "Animators/Farmer";
        // A second state machine on the same character (the shadow, a hat ...).
        hat = GameObject::Create("Hat", &model->transform)->AddComponent<Animator>();
        hat->controller = "Animators/Farmer";
        anim = farmer->AddComponent<PlayerAnimation>();
        anim->character = "Character";
        frames(1);
    }
    // Looks only at the body's layer 0 and gives "?" for a state not in the list; the hat has to
    // be checked separately. IsName takes the short name here and the full "Base.Run" elsewhere.
    std::string state() {
        for (const char* s : {"Idle", "Holding", "Run", "holdandrun", "tired1", "tired2", "fallingdown", "inseminate",
                              "break", "crop", "dig", "inject", "pickup", "throw", "watering1", "eating", "sleep"})
            if (body->GetCurrentAnimatorStateInfo(0).IsName(s)) return s;
        return "?";
    }
    Animator* body = nullptr;
    Animator* hat = nullptr;
    PlayerAnimation* anim = nullptr;
};

TEST(PlayerAnimationAlone, NoStateMachinesMeansNoState) {
    // Made on the stack and never added to an object, so the static queries must cope with having
    // no instance: each answers false.
    PlayerAnimation p;  // never in a world: no instance, no state machines
    EXPECT_EQ(p.GetNameHash(), -1);
    EXPECT_FALSE(PlayerAnimation::IsIdle());
    EXPECT_FALSE(PlayerAnimation::IsWalking());
    EXPECT_FALSE(PlayerAnimation::IsTired());
}

TEST_F(PlayerAnimationTest, WalkIdleAndHoldingMoveThroughStatesOnEveryMachine) {
    EXPECT_TRUE(PlayerAnimation::IsIdle());
    EXPECT_EQ(anim->animators().size(), 2u);

    PlayerAnimation::PlayWalk();
    frames(1);
    EXPECT_EQ(state(), "Run");
    EXPECT_TRUE(PlayerAnimation::IsWalking());
    EXPECT_TRUE(hat->GetCurrentAnimatorStateInfo(0).IsName("Base.Run"));

    PlayerAnimation::PlayIdle(true);  // holding something: back through Idle to Holding
    // Two frames, because the way from Run to Holding passes through Idle, one change a frame.
    frames(2);
    EXPECT_EQ(state(), "Holding");
    EXPECT_TRUE(PlayerAnimation::IsIdle());

    PlayerAnimation::PlayWalk();
    frames(1);
    // Coming from Holding, the same walk call leads to holdandrun instead of Run; both count as
    // walking, as Idle and Holding both count as idle.
    EXPECT_EQ(state(), "holdandrun");
    EXPECT_TRUE(PlayerAnimation::IsWalking());
}

TEST_F(PlayerAnimationTest, PlayIdleOnAnIdleFarmerFiresNothing) {
    PlayerAnimation::PlayIdle(true);
    // Read before any frame, so an unset trigger means that it was never fired, not that a
    // transition used it up.
    EXPECT_FALSE(body->IsTriggerSet("holding"));
    EXPECT_EQ(state(), "Idle");
}

TEST_F(PlayerAnimationTest, TiredPosesBlockAndReturnToIdleByThemselves) {
    PlayerAnimation::Tired();
    frames(1);
    EXPECT_EQ(state(), "tired1");
    EXPECT_TRUE(PlayerAnimation::IsTired());
    EXPECT_FALSE(PlayerAnimation::IsIdle());
    // tired1 ends by itself within this time; the fall below is ended by BackToIdle.
    seconds(1.6f);
    EXPECT_EQ(state(), "Idle");
    EXPECT_FALSE(PlayerAnimation::IsTired());

    PlayerAnimation::FallingDown();
    frames(1);
    EXPECT_EQ(state(), "fallingdown");
    EXPECT_TRUE(PlayerAnimation::IsTired());

    PlayerAnimation::BackToIdle();
    frames(1);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(PlayerAnimationTest, ToolTriggersByIdWithSeedsFirst) {
    Brindle::DataManager::Boot();
    struct Case {
        const char* id;
        const char* pose;
    } cases[] = {{"CornSeed", "inseminate"}, {"Hoe", "break"}, {"Axe", "break"},      {"Sickle", "crop"},
                 {"Shovel", "dig"},          {"Medicine", "inject"}, {"Hand", "pickup"}, {"Scarecrow", "throw"},
                 {"Watering", "watering1"},  {"CowMedicine", "Idle"}};
    // The whole id decides: "Medicine" gives the inject pose, while "CowMedicine", which only ends
    // in it, leaves the farmer in Idle.
    for (const auto& c : cases) {
        // Both machines are put back to Idle, so that a pose left from the last case cannot pass
        // for this one.
        body->Play("Base.Idle", 0, 0.0f);
        hat->Play("Base.Idle", 0, 0.0f);
        PlayerAnimation::UseTools(c.id);
        frames(1);
        EXPECT_EQ(state(), c.pose) << c.id;
        // "CowMedicine" fires only "action"; clear what is left for the next case.
        body->ResetTrigger("action");
        hat->ResetTrigger("action");
    }
}

TEST_F(PlayerAnimationTest, ThrowAndBagResetTheCarryTriggers) {
    // Two carry triggers are left waiting on purpose. ThrowItem must clear them, or they could
    // still fire a carry pose after the throw.
    body->SetTrigger("pickup");
    body->SetTrigger("holding");
    PlayerAnimation::ThrowItem();
    EXPECT_FALSE(body->IsTriggerSet("pickup"));
    EXPECT_FALSE(body->IsTriggerSet("holding"));
    EXPECT_TRUE(body->IsTriggerSet("throw"));
}

TEST_F(PlayerAnimationTest, UnscaledModeSwitchesEveryMachine) {
    anim->SetUseTimeScale(false);
    EXPECT_EQ(body->GetUpdateMode(), AnimatorUpdateMode::UnscaledTime);
    // The hat is checked in both directions, since a switch that reached only the first machine
    // would leave the two on different clocks.
    EXPECT_EQ(hat->GetUpdateMode(), AnimatorUpdateMode::UnscaledTime);
    anim->SetUseTimeScale(true);
    EXPECT_EQ(hat->GetUpdateMode(), AnimatorUpdateMode::Normal);
}

TEST_F(PlayerAnimationTest, EachIdleEntryMovesTheIdleCycleOn) {
    // The first entry happened when the machine started.
    std::vector<std::pair<int, int>> seen{{body->GetInteger("randomidle"), body->GetInteger("randomlazy")}};
    for (int i = 0; i < 4; ++i) {
        // The walk is needed: PlayIdle on a farmer who is already idle fires nothing, so there
        // would be no new entry into Idle.
        PlayerAnimation::PlayWalk();
        frames(1);
        PlayerAnimation::PlayIdle(false);
        frames(1);
        seen.emplace_back(body->GetInteger("randomidle"), body->GetInteger("randomlazy"));
    }
    // Entry n gives n % 4 and n / 4: the fourth wraps randomidle to 0 and raises randomlazy to 1,
    // and the fifth gives 1 and 1.
    std::vector<std::pair<int, int>> want{{1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}};
    EXPECT_EQ(seen, want);
}

}  // namespace
