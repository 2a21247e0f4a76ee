// Warps between the world's scenes: the bookkeeping each saves, the house's
// door, the mini-game warp's refusals, the park's gate, the saved pose, the
// barn's help panel and the locked areas' notices.
#include <gtest/gtest.h>

#include "shell/WarningDialog.h"
#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Physics.h"
#include "online/Social.h"
#include "park/NetworkController.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "player/TouchTargeting.h"
#include "shell/WarpPoint.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "tests/support/EngineFixture.h"
#include "village/NoticeWarpPoint.h"

using namespace Brindle;
using engine::GameObject;

namespace {

// Puts the farmer into a world scene, sends him through gates by simulated touch and checks what
// the slot, the static flags and the warning dialog hold before and after the next scene loads.
// CameForm links the steps: enter() sets it by hand, a warp writes it, and the scene that loads
// next picks the farmer's place from it. Slot values, network state and sign-in are set before the
// action they are meant to influence. Waits are bounded, so a warp that does not happen fails the
// test instead of hanging it.
class Warps : public testing_support::GameResourcesTest {
protected:
    using AC = ActionController;
    using PC = PlayerController;
    void SetUp() override {
        GameResourcesTest::SetUp();
        DataManager::Boot();
        // Past the day's first second: the scenes start without the morning's messages.
        DataManager::Slot()->DayTime = 1.0f;
    }
    ProfileSlot& s() { return *DataManager::Slot(); }
    // CameForm has to be written before the load, because the scene places the farmer by it: the
    // village entered from "FarmScene" puts him at WarpPoint(Farm). The three frames let that
    // placement finish.
    void enter(const std::string& scene, const std::string& cameFrom) {
        s().CameForm = cameFrom;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene));
        frames(3);
        ASSERT_NE(PC::instance(), nullptr);
    }
    glm::vec3 at() { return PC::instance()->transform().position(); }
    // Height is ignored, since spawn markers and the farmer need not share one.
    static float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
    // By name, active or not.
    GameObject* find(const std::string& name) {
        // Goes through all objects because gates and notices may be switched off. Destroyed ones
        // that are still listed are skipped, and the first match wins.
        for (const auto& o : engine::World::Get().objects())
            if (o->alive() && o->name == name) return o.get();
        return nullptr;
    }
    // Uses the result unchecked, so the name must exist in the loaded scene.
    WarpPoint* gate(const std::string& name) { return find(name)->GetComponent<WarpPoint>(); }
    // As a finger held there for a few frames (a halted walk starts again once he turned).
    void walkTo(glm::vec3 p) {
        for (int i = 0; i < 3; ++i) {
            // A ray straight down from height 100 stands for the finger, and the assertion fails
            // if there is nothing walkable beneath it.
            ASSERT_TRUE(TouchTargeting::WalkAlong(engine::Ray({p.x, 100.0f, p.z}, {0.0f, -1.0f, 0.0f})));
            // Set by hand each time, as there is no real touch to keep the walk going.
            AC::moving = true;
            frames(1);
        }
    }
    void walkInto(const std::string& name) { walkTo(gate(name)->GetWarpPoint()->position()); }
    // Steps until the scene is active and tells whether that happened within `s` seconds.
    bool until(const std::string& scene, float s = 20.0f) {
        return engine::harness::StepUntil([&] { return engine::SceneManager::GetActiveScene().name == scene; }, s);
    }
    // Looks for the slot's current LastScene in the stored profile text. It returns the name if it
    // is there and an empty string if not, so a failed comparison shows whether the save is
    // missing.
    std::string storedLastScene() {
        return engine::PlayerPrefs::GetString("PlayerProfile").find("\"LastScene\":\"" + s().LastScene + "\"") !=
                       std::string::npos
                   ? s().LastScene
                   : "";
    }
    // The warning dialog's message on screen as "key/state"; "" while it shows none.
    static std::string dialog() {
        const WarningDialog* w = WarningDialog::Instance();
        return w && w->IsShown() ? w->ShownKey() + "/" + w->shopText : "";
    }
    // The message's OK, when one is up.
    static void closeDialog() {
        // Does nothing when no message is up, so it can be called before each case.
        if (WarningDialog* w = WarningDialog::Instance(); w && w->IsShown()) w->CloseDialog();
    }
};

TEST_F(Warps, AGateSavesWhereToGoOnAndWhereHeCameFromThenTheNextSceneLoads) {
    enter("VillageScene", "FarmScene");
    EXPECT_LT(flat(at(), find("WarpPoint(Farm)")->transform.position()), 0.05f);
    walkInto("Gate(FarmScene)");
    // The flag rises when the gate takes him; what is saved must already be in place then, before
    // the scene changes.
    ASSERT_TRUE(engine::harness::StepUntil([] { return PC::onChangeScene; }, 10.0f));
    EXPECT_FALSE(AC::controllable);
    EXPECT_TRUE(PC::walkAway) << "out through the gate he walks on";
    EXPECT_EQ(s().LastScene, "FarmScene");
    // The scene he is leaving, which the next one uses to place him.
    EXPECT_EQ(s().CameForm, "VillageScene");
    EXPECT_EQ(storedLastScene(), "FarmScene") << "saved at once";
    seconds(1.0f);
    EXPECT_TRUE(TimeManager::stopTime);
    ASSERT_TRUE(until("FarmScene"));
    frames(3);
    // CameForm was "VillageScene", hence the farm's marker for the village.
    EXPECT_LT(flat(at(), find("WarpPoint(Village)")->transform.position()), 0.05f);
    // These flags are static and outlive the scene, so the new scene has to clear them or the
    // farmer would stay locked in the change.
    EXPECT_FALSE(PC::onChangeScene);
    EXPECT_FALSE(PC::walkAway);
}

TEST_F(Warps, IntoAndOutOfTheHouseHeStandsStillAndTheSceneChanges1p7sLater) {
    enter("HomeScene", "EndOfDay");
    walkInto("Gate(FarmScene)");
    ASSERT_TRUE(engine::harness::StepUntil([] { return PC::onChangeScene; }, 10.0f));
    EXPECT_FALSE(PC::walkAway);
    // 1.6 s is just short of the 1.7 s change; the wait after it allows one second more.
    seconds(1.6f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "HomeScene");
    ASSERT_TRUE(until("FarmScene", 1.0f));
    frames(3);
    // From the house the farmer stays where the farm stands him.
    EXPECT_LT(flat(at(), {0, 0, -8}), 0.05f);
    walkInto("Gate(HomeScene)");
    ASSERT_TRUE(engine::harness::StepUntil([] { return PC::onChangeScene; }, 10.0f));
    EXPECT_FALSE(PC::walkAway);
    ASSERT_TRUE(until("HomeScene"));
    frames(3);
    EXPECT_LT(flat(at(), find("WarpPoint(Farm)")->transform.position()), 0.05f);
}

TEST_F(Warps, AMiniGameWarpNamesTheFirstUnmetConditionAndSavesNothing) {
    enter("ForestScene", "FarmScene");
    WarpPoint* ore = gate("NPCWarp(MiniGameOre)");
    // The levels in the cases depend on this: 1 is below the requirement and 5 just meets it.
    ASSERT_EQ(ore->levelRequire, 5);
    struct Case {
        int level;
        bool online;
        bool signedIn;
        const char* target;
        const char* refusal;
    };
    // The conditions are tested in the order level, network, sign-in. The first row fails all
    // three and must name the level; the second and third each fail one.
    const Case cases[] = {
        {1, false, false, "MiniGameOre", "Waring_MiniGame_Level"},  // even without a network
        {5, false, true, "MiniGameOre", "Waring_MiniGame_Internet"},
        {5, true, false, "MiniGameOre", "Waring_MiniGame_Login"},
    };
    for (const Case& c : cases) {
        s().Level = c.level;
        engine::Device::SetReachable(c.online);
        Social::Info.loggedIn = c.signedIn;
        // A marker value, so that any write to LastScene by a refused warp shows up.
        s().LastScene = "Before";
        closeDialog();
        // Starts the warp directly as a coroutine, without walking up to anyone.
        PC::instance()->StartCoroutine(PC::instance()->WarpFromNPC(ore));
        frames(2);
        EXPECT_EQ(dialog(), std::string(c.refusal) + "/Warning");
        EXPECT_EQ(PC::warpRefusal, c.refusal);
        EXPECT_TRUE(AC::controllable);
        EXPECT_FALSE(PC::onChangeScene);
        EXPECT_EQ(s().LastScene, "Before");
        EXPECT_EQ(GameInterfaceManager::Instance()->slideIn(), 0) << "the HUD makes way for the message";
        // Brings the HUD back, so the next row shows anew that the message pushes it out.
        GameInterfaceManager::Instance()->ShowInterface();  // the message's OK
    }
    // The active mine needs no sign-in: play goes on here after it.
    s().Level = 1;
    engine::Device::SetReachable(true);
    Social::Info.loggedIn = false;
    closeDialog();
    PC::instance()->StartCoroutine(PC::instance()->WarpFromNPC(gate("Gate(ActiveMineScene)")));
    frames(2);
    EXPECT_EQ(dialog(), "");
    // The pair is the other way round than at an ordinary gate: LastScene keeps the forest and
    // CameForm names the mine, so the slot is already set for the return.
    EXPECT_EQ(s().LastScene, "ForestScene");
    EXPECT_EQ(s().CameForm, "ActiveMineScene");
    ASSERT_TRUE(until("ActiveMineScene", 1.0f));
}

TEST_F(Warps, ARefusedGateSendsHimBackOffIt) {
    enter("VillageScene", "FarmScene");
    // Level and network are fine, which leaves the missing sign-in as the reason for the refusal.
    s().Level = 5;
    engine::Device::SetReachable(true);
    Social::Info.loggedIn = false;
    walkInto("Gate(MiniGameMushroom)");
    ASSERT_TRUE(engine::harness::StepUntil([&] { return !dialog().empty(); }, 10.0f));
    EXPECT_EQ(dialog(), "Waring_MiniGame_Login/Warning");
    GameInterfaceManager::Instance()->ShowInterface();  // the message's OK
    closeDialog();
    // No target point and no path left means the walk back is over and his position can be judged.
    ASSERT_TRUE(engine::harness::StepUntil(
        [] { return AC::point == glm::vec3(0.0f) && !PC::instance()->agent()->hasPath(); }, 10.0f));
    glm::vec3 min, max;
    find("Gate(MiniGameMushroom)")->GetComponent<engine::Collider>()->GetBounds(min, max);
    const glm::vec3 p = at();
    // Outside the gate's bounds by more than 0.45 on at least one side, so that he does not stand
    // on its edge and set it off again.
    EXPECT_TRUE(p.x < min.x - 0.45f || p.x > max.x + 0.45f || p.z < min.z - 0.45f || p.z > max.z + 0.45f)
        << "still on the gate at " << p.x << " " << p.z;
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "VillageScene");
    // Signed in, the same gate takes him in.
    Social::Info.loggedIn = true;
    walkInto("Gate(MiniGameMushroom)");
    ASSERT_TRUE(until("MiniGameMushroom"));
}

TEST_F(Warps, TheParkGateNeedsANetworkAndItsLobbyLeadsBack) {
    enter("VillageScene2", "VillageScene");
    engine::Device::SetReachable(false);
    walkInto("Gate(Park)");
    ASSERT_TRUE(engine::harness::StepUntil([&] { return !dialog().empty(); }, 10.0f));
    EXPECT_EQ(dialog(), "Waring_MiniGame_Internet/Warning");
    EXPECT_FALSE(PC::onChangeScene);
    // A refusal leaves the slot as enter() set it.
    EXPECT_EQ(s().CameForm, "VillageScene");
    engine::Device::SetReachable(true);
    GameInterfaceManager::Instance()->ShowInterface();  // the message's OK
    walkTo(find("WarpPoint(Park)")->transform.position());  // out of the gate, then in again
    // Lets the walk out end first, so that the next touch really crosses into the gate again.
    engine::harness::StepUntil([] { return !PC::instance()->agent()->hasPath(); }, 10.0f);
    walkInto("Gate(Park)");
    ASSERT_TRUE(until("ParkLobbyScene"));
    // LastScene names the download scene although the lobby is what is loaded; CameForm holds the
    // village to return to.
    EXPECT_EQ(s().LastScene, "PrepareToDownloadParkScene");
    EXPECT_EQ(s().CameForm, "VillageScene2");
    frames(1);
    // The park's download scene marks the arrival; leaving then swaps the two back.
    s().LastScene = "ParkLobbyScene";
    ASSERT_NE(NetworkController::Instance(), nullptr);
    // Leaving the lobby exchanges the two fields: "ParkLobbyScene" and "VillageScene2" change
    // places, so the village loads and places him by the park's marker.
    NetworkController::Instance()->OnDisconnectEvent();
    EXPECT_EQ(s().LastScene, "VillageScene2");
    EXPECT_EQ(s().CameForm, "ParkLobbyScene");
    ASSERT_TRUE(until("VillageScene2"));
    frames(3);
    EXPECT_LT(flat(at(), find("WarpPoint(Park)")->transform.position()), 0.05f);
}

TEST_F(Warps, ASavedPoseIsUsedOnTheNextEntryAndThenForgotten) {
    enter("FarmScene", "HomeScene");
    PC::instance()->agent()->Warp({3.0f, 0.0f, -5.0f});
    PC::instance()->transform().setEulerAngles({0, 45, 0});
    // Writes position and heading into the slot; here x 3, z -5 and a turn of 45 degrees.
    PC::SetLastPosition();
    EXPECT_FLOAT_EQ(s().PositionX, 3.0f);
    EXPECT_FLOAT_EQ(s().RotationY, 45.0f);
    enter("FarmScene", "VillageScene");  // the pose wins over the spawn table
    EXPECT_LT(flat(at(), {3, 0, -5}), 0.1f);
    // Cleared on use; otherwise each later entry would put him back at the same spot instead of at
    // its gate.
    EXPECT_EQ(s().PositionX, 0.0f) << "used once";
    // He still stands at the restored spot, so this fills the fields again and the reset below has
    // something to clear.
    PC::SetLastPosition();
    PC::ResetLastPosition();
    EXPECT_EQ(s().PositionX + s().PositionY + s().PositionZ + s().RotationY, 0.0f);
}

// The second case differs from the first just in the tick and the third just in the time, so each
// shows one reason for keeping the panel away. The tick is stored as the text "true" or "false",
// not as a bool.
TEST_F(Warps, TheBarnsHelpPanelUntilTickedOffAndNotAfterTheDay) {
    struct Case {
        const char* ticked;
        float dayTime;
        bool shown;
    };
    for (const Case c : {Case{"false", 100.0f, true}, Case{"true", 100.0f, false}, Case{"false", 540.0f, false}}) {
        s().TutorialAnimal = c.ticked;
        // Time and tick must be in the slot before the barn loads, as it decides on the panel
        // while starting.
        s().DayTime = c.dayTime;
        enter("AnimalScene", "FarmScene");
        // The panel is judged after 1.2 s, so one that comes up with a short delay is seen too.
        seconds(1.2f);
        GameObject* panel = GameInterfaceManager::Instance()->PanelObject("TutorialAnimal");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->activeSelf(), c.shown) << c.ticked << " " << c.dayTime;
    }
}

TEST_F(Warps, ALockedAreasGateStaysOffUntilItsNoticeOpensIt) {
    std::vector<std::pair<std::string, bool>> heard;
    // Added before the scene loads, because the notice announces the closed gate during the load.
    NoticeWarpPoint::AddOnChangeState([&](const std::string& id, bool open) { heard.emplace_back(id, open); });
    enter("VillageScene", "FarmScene");
    EXPECT_FALSE(find("Gate(VillageScene2)")->activeSelf());
    ASSERT_TRUE(find("NoticeUnlockVillageScene2")->activeSelf());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(std::string("VillageScene2"), false));
    // Called directly, as if the unlocking had gone through: the gate goes on, the notice goes off
    // and the listener hears "open".
    find("NoticeUnlockVillageScene2")->GetComponent<NoticeWarpPoint>()->Unlocked();
    EXPECT_TRUE(find("Gate(VillageScene2)")->activeSelf());
    EXPECT_FALSE(find("NoticeUnlockVillageScene2")->activeSelf());
    EXPECT_EQ(heard.back(), std::make_pair(std::string("VillageScene2"), true));
    // Bought (or open as a feature): the notice goes and the gate keeps its scene state, unannounced.
    s().features.push_back("VillageScene2");
    // Emptied so that what is left at the end comes from the second entry alone.
    heard.clear();
    enter("VillageScene", "FarmScene");
    EXPECT_FALSE(find("NoticeUnlockVillageScene2")->activeSelf());
    EXPECT_TRUE(find("Gate(VillageScene2)")->activeSelf());
    EXPECT_TRUE(heard.empty());
}

}  // namespace
