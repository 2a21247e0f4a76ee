// The first-game tutorial in its real scene, the help zones, the fish-pond
// help and the picture fader.
#include <algorithm>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "economy/WarehouseInterfaceManager.h"
#include "shell/ActionController.h"
#include "player/FadeAlphaController.h"
#include "shell/PlayerController.h"
#include "player/TriggerTutorialPanelManager.h"
#include "shell/TriggerTutorialScript.h"
#include "village/TutorialFishPondController.h"
#include "player/TutorialManager.h"
#include "shell/GameInterfaceManager.h"
#include "shell/AchievementChecker.h"
#include "village/UnlockMapInterfaceManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using Brindle::ActionController;
using Brindle::DataManager;
using Brindle::GameInterfaceManager;
using Brindle::PlayerController;
using Brindle::TutorialManager;
using Brindle::WarehouseInterfaceManager;
using engine::GameObject;

// Plays the tutorial scene by pressing its buttons and stepping simulated time, then checks the
// manager's step, shown keys and button against the farmer's hand and the HUD. A test calls load()
// first, because that sets t, and then moves on with press() or playTo(). The help-zone tests
// reuse the set-up but load the farm instead, and send bodies or the farmer himself through a
// trigger zone. The fader tests need no scene and build bare objects. Slot values such as
// TutorialIn and DayTime are written before a scene loads, so that it starts with them.
class TutorialTest : public testing_support::GameResourcesTest {
protected:
    // A fatal failure in here makes the framework skip the test body, so tests may rely on the
    // booted data and the loaded texts.
    void SetUp() override {
        GameResourcesTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        // Boot has to come before the slot is touched below.
        ASSERT_NE(DataManager::Boot(), nullptr);
        Brindle::TextManager::Init();
        DataManager::Slot()->TutorialIn = "NewGame";
    }
    // Loads the tutorial; `edit` may change the manager's lists before it starts.
    void load(const std::function<void(TutorialManager&)>& edit = nullptr) {
        // A failed ASSERT leaves just this helper and the calling test runs on, which is why the
        // manager is checked before `edit` receives it.
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("TutorialScene"));
        t = TutorialManager::Instance();
        ASSERT_NE(t, nullptr);
        if (edit) edit(*t);
        // This one frame lets the manager start: on return the first key is already shown, while
        // group 1 and its button are still to come.
        frames(1);
    }
    // The scene's manager, looked up again (nullptr once another scene runs).
    static TutorialManager* m() { return TutorialManager::Instance(); }
    static std::string scene() { return engine::SceneManager::GetActiveScene().name; }
    // Calls the handler whether or not Next is on screen, which is how the tests show that a press
    // at the wrong moment is ignored. The frame afterwards lets the effect settle before anything
    // is checked.
    void press() {
        t->NextDialogButton();
        frames(1);
    }
    // Presses until the step is reached, each press once its button waits.
    void playTo(int step) {
        // Uses m() rather than t, since a press may end the tutorial and take the manager away
        // with its scene. The guard stops after 200 presses if the step is not reached.
        for (int guard = 0; guard < 200 && m() && m()->stepTutorial < step; ++guard) {
            waitForButton();
            // The step can advance by itself during the wait. With playTo(5), the hoe is held for
            // a second after step 4's last press and step 5 arrives without another one; pressing
            // on here would use up the next press of the target step.
            if (!m() || m()->stepTutorial >= step) break;
            if (m()->ActiveButton() == "EndStore") m()->EndStoreWarehouseButton();
            else if (m()->ActiveButton() == "EndSell") m()->EndSellItemButton();
            else m()->NextDialogButton();
            frames(1);
        }
        // Waits once more after the loop, so that the caller can press at once even when the step
        // came in before its button did.
        waitForButton();
        ASSERT_NE(m(), nullptr);
        ASSERT_GE(m()->stepTutorial, step);
    }
    // Gives up quietly after 60 * 30 = 1800 frames, or as soon as the manager is gone; playTo's
    // assertions report the failure.
    void waitForButton() {
        for (int i = 0; i < 60 * 30 && m() && m()->ActiveButton().empty(); ++i) frames(1);
    }
    // References resolve relative to the manager's object. The result is nullptr once the object
    // is destroyed, which the growth-fade checks rely on.
    GameObject* obj(const engine::ObjectRef& ref) const { return ref.Resolve(t->gameObject); }
    bool rendererOn(const engine::ObjectRef& ref) const {
        return obj(ref)->GetComponent<engine::Renderer>()->enabled();
    }
    // Distance on the ground plane: height is left out, so a marker above or below the farmer's
    // own origin still counts as reached.
    float flatDistanceTo(const engine::ObjectRef& point) const {
        glm::vec3 a = PlayerController::instance()->transform().position(), b = obj(point)->transform.position();
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }
    // The action bar's horizontal offset: about 0 while the bars are in, beyond 100 once they have
    // slid out.
    static float barX() {
        auto* hud = GameInterfaceManager::Instance();
        return engine::RectTransform::Of(hud->panelAction.Resolve(hud->gameObject))->anchoredPosition.x;
    }
    // Set by load() and valid while that scene runs. Code that may outlive the scene asks m()
    // instead.
    TutorialManager* t = nullptr;
};

TEST_F(TutorialTest, TheFirstKeyIsShownAtOnceAndGroupOneComesInHalfASecondLater) {
    load();
    EXPECT_EQ(t->KeyShown(1), "Tutorial1_1");
    EXPECT_EQ(t->LabelText(1), Brindle::TextManager::GetText("Tutorial1_1"));
    EXPECT_EQ(t->GroupShown(), 0);
    EXPECT_EQ(t->ActiveButton(), "");
    // A press before the group is in changes nothing.
    press();
    EXPECT_EQ(t->KeyShown(1), "Tutorial1_1");
    // The waits add up to 0.4 s and then 0.55 s, one on each side of the half second at which
    // group 1 appears.
    seconds(0.4f);
    EXPECT_EQ(t->GroupShown(), 0);
    seconds(0.15f);
    EXPECT_EQ(t->GroupShown(), 1);
    EXPECT_EQ(t->ActiveButton(), "Next");
    // The bars went out when the scene started; the clock stands still.
    EXPECT_GT(barX(), 100.0f);
    EXPECT_FLOAT_EQ(DataManager::Slot()->DayTime, 0.0f);
}

TEST_F(TutorialTest, EachPressConsumesOneKeyAndOnlyAnExhaustedListAdvances) {
    // Short lists make the presses countable. Entering a step shows its first key, so a list of n
    // keys takes n presses to leave: n - 1 show the rest and the last one advances.
    load([](TutorialManager& tm) {
        tm.tutorial_1 = {"Tutorial1_1", "Tutorial1_2", "Tutorial3_1"};
        tm.tutorial_3 = {"Tutorial3_1", "Tutorial3_2"};
        tm.tutorial_4 = {"Tutorial4_1"};
    });
    seconds(0.6f);
    // Three keys: the first at the start, two presses for the others, the third press advances.
    press();
    EXPECT_EQ(t->KeyShown(1), "Tutorial1_2");
    // Of the three keys one went at the start and one with this press, which leaves one.
    EXPECT_EQ(t->KeysLeft(), 1);
    press();
    EXPECT_EQ(t->KeyShown(1), "Tutorial3_1");
    EXPECT_EQ(t->stepTutorial, 1);
    press();
    // Group 2: its three fixed texts, the player detail and the bars in.
    EXPECT_EQ(t->stepTutorial, 2);
    EXPECT_EQ(t->GroupShown(), 2);
    EXPECT_EQ(t->KeyShown(2), "TutorialStep2_3");
    // The fixed texts of group 2 do not come from a list, so nothing is left to consume and the
    // next press moves on.
    EXPECT_EQ(t->KeysLeft(), 0);
    seconds(0.3f);
    EXPECT_NEAR(barX(), 0.0f, 0.5f);
    // One press leaves group 2 whatever it shows.
    press();
    EXPECT_EQ(t->stepTutorial, 3);
    EXPECT_EQ(t->GroupShown(), 3);
    EXPECT_EQ(t->KeyShown(3), "Tutorial3_1");
    press();
    EXPECT_EQ(t->KeyShown(3), "Tutorial3_2");
    EXPECT_EQ(t->stepTutorial, 3);
    press();
    EXPECT_EQ(t->stepTutorial, 4);
    EXPECT_EQ(t->KeyShown(4), "Tutorial4_1");
    // Zero although a key is on screen: a key leaves its list when it is shown, not when it is
    // pressed away.
    EXPECT_EQ(t->KeysLeft(), 0);
    // Time for the slide, this time outwards: the bars that came in with group 2 are gone again by
    // step 4.
    seconds(0.3f);
    EXPECT_GT(barX(), 100.0f);
}

TEST_F(TutorialTest, TheHoeIsHeldASecondBeforeStepFiveAndPressesMeanwhileAreIgnored) {
    load();
    playTo(4);
    while (t->KeysLeft() > 0) press();
    press();  // group 4 exhausted: group 5 with the first instruction, the hoe
    EXPECT_EQ(t->GroupShown(), 5);
    EXPECT_EQ(t->KeyShown(5), "ActionTutorial1_1");
    EXPECT_EQ(PlayerController::inHand, "Hoe");
    EXPECT_FALSE(ActionController::controllable);
    EXPECT_NE(PlayerController::instance()->ToolInHand(), nullptr);
    EXPECT_EQ(t->ActiveButton(), "");
    // The number of keys shown so far, taken before the early press; if it is unchanged
    // afterwards, the press showed nothing.
    const auto keys = t->ShownKeys().size();
    press();
    // Half a second in, the step must still be 4. The further 0.55 s takes the total just past the
    // one second the hoe is held.
    seconds(0.5f);
    EXPECT_EQ(t->stepTutorial, 4);
    EXPECT_EQ(t->ShownKeys().size(), keys);
    seconds(0.55f);
    EXPECT_EQ(t->stepTutorial, 5);
    EXPECT_TRUE(ActionController::controllable);
    EXPECT_EQ(PlayerController::instance()->ToolInHand(), nullptr);
    EXPECT_EQ(t->ActiveButton(), "Next");
}

// With no first instruction to show, a press brings up group 5 but starts neither the hoe's second
// nor an action. Step 4 therefore stays, and Next keeps waiting however often it is pressed.
TEST_F(TutorialTest, AnEmptyFirstInstructionListHoldsTheTutorialAtStepFour) {
    load([](TutorialManager& tm) { tm.actionTutorial_1.clear(); });
    playTo(4);
    while (t->KeysLeft() > 0) press();
    for (int i = 0; i < 3; ++i) {
        press();
        // Longer than the one second of the hoe, so a late advance would be noticed here.
        seconds(1.2f);
        EXPECT_EQ(t->stepTutorial, 4);
        EXPECT_EQ(t->GroupShown(), 5);
        EXPECT_EQ(t->ActiveButton(), "Next");
    }
    EXPECT_EQ(t->RunningAction(), "");
}

TEST_F(TutorialTest, TheFarmActionsWalkTheRealFarmerWithTheirTimingsAndControlWindows) {
    load();
    playTo(5);
    // Step 5 covers the whole run of farm actions; actionIndex tells which of them is next or
    // under way.
    ASSERT_EQ(t->actionIndex, 1);
    press();  // the first action's list is empty now: the walk to the plot starts
    EXPECT_EQ(t->RunningAction(), "WalkToTile");
    EXPECT_EQ(t->GroupShown(), 0);
    EXPECT_EQ(t->ActiveButton(), "");
    // The waits from here on add up from the press: 0.3 s and 1.75 s with control off, 1.85 s with
    // it on, 2.05 s for the start of the dig, 2.85 s for the dug plot, 3.15 s with control back
    // and 3.4 s for the next instruction. Changing one wait shifts all the later checks.
    seconds(0.3f);
    EXPECT_FALSE(ActionController::controllable);
    // Arrived before the control window opens at 1.8 s.
    seconds(1.45f);
    EXPECT_FALSE(ActionController::controllable);
    EXPECT_LT(flatDistanceTo(t->tilePoint), 0.05f);
    seconds(0.1f);
    EXPECT_TRUE(ActionController::controllable);
    // At 2.0 s the dig: the hoe in hand, control off; the plot dug 0.8 s later.
    seconds(0.2f);
    EXPECT_FALSE(ActionController::controllable);
    EXPECT_EQ(PlayerController::inHand, "Hoe");
    // The plot is shown by switching its renderer on, so the object exists before the dig and just
    // is not drawn.
    EXPECT_FALSE(rendererOn(t->tile));
    seconds(0.8f);
    EXPECT_TRUE(rendererOn(t->tile));
    EXPECT_EQ(PlayerController::instance()->ToolInHand(), nullptr);
    seconds(0.3f);
    EXPECT_TRUE(ActionController::controllable);
    seconds(0.25f);
    // The next action's instruction waits for a press.
    EXPECT_EQ(t->actionIndex, 2);
    EXPECT_EQ(t->RunningAction(), "");
    EXPECT_EQ(t->KeyShown(5), "ActionTutorial2_1");
    EXPECT_EQ(t->ActiveButton(), "Next");

    // Sowing (a second press during it does nothing), then the walk to the well: there before its window.
    press();
    press();
    // Long enough for one sowing. Had the second press counted, actionIndex would not stand at 3
    // with the next instruction waiting.
    seconds(3.3f);
    EXPECT_TRUE(obj(t->seed)->activeSelf());
    EXPECT_EQ(t->actionIndex, 3);
    press();
    // This walk's window opens later than the first one's: still closed at 2.15 s, open at 2.25 s.
    // The farmer must have arrived before that, or the player could steer him off the path.
    seconds(2.15f);
    EXPECT_FALSE(ActionController::controllable);
    EXPECT_LT(flatDistanceTo(t->wellPoint), 0.05f);
    seconds(0.1f);
    EXPECT_TRUE(ActionController::controllable);
    seconds(0.2f);
    EXPECT_EQ(PlayerController::inHand, "Watering");
    // About 3.95 s after the press the filling is over and the fourth action is up.
    seconds(1.5f);
    EXPECT_EQ(t->actionIndex, 4);
    // Back to the plot to water it.
    press();
    seconds(2.15f);
    EXPECT_LT(flatDistanceTo(t->tilePoint), 0.05f);
    seconds(0.9f);
    // Dry and wet soil are two objects, and watering swaps which of their renderers is on.
    EXPECT_TRUE(rendererOn(t->tileWet));
    EXPECT_FALSE(rendererOn(t->tile));
}

TEST_F(TutorialTest, AfterTheHarvestTheCornIsCarriedAndTheLessonsRunOnTheWarehouseScreen) {
    load();
    // Plays all the farm actions through to the harvest, which leaves actionIndex at 7, the last
    // action list.
    playTo(6);
    EXPECT_EQ(t->actionIndex, 7);
    EXPECT_EQ(PlayerController::inHand, "Corn");
    GameObject* head = t->HeadNode();
    ASSERT_NE(head, nullptr);
    // Exactly one child: the crop is hung on the head node, and nothing else may be left there.
    ASSERT_EQ(head->transform.childCount(), 1);
    EXPECT_EQ(head->transform.GetChild(0)->gameObject->name, "Corn");
    EXPECT_FALSE(obj(t->plant)->activeSelf());
    EXPECT_FALSE(obj(t->seed)->activeSelf());
    // After the harvest the plot is back to dry soil, the reverse of the swap made by watering.
    EXPECT_TRUE(rendererOn(t->tile));
    EXPECT_FALSE(rendererOn(t->tileWet));
    // Both growth fades are gone.
    EXPECT_EQ(obj(t->fadescreen1), nullptr);
    EXPECT_EQ(obj(t->fadescreen2), nullptr);
    auto* hud = GameInterfaceManager::Instance();
    // An offset of 0 means the panel is on screen.
    EXPECT_EQ(engine::RectTransform::Of(hud->PanelObject("Warehouse"))->anchoredPosition.y, 0.0f);
    EXPECT_EQ(t->GroupShown(), 6);

    // The lessons: the store end button, its 0.2 s, the sell end button.
    while (t->KeysLeft() > 0) press();
    press();
    EXPECT_EQ(t->ActiveButton(), "EndStore");
    EXPECT_TRUE(obj(t->storeWarehouseAnimation)->activeSelf());
    EXPECT_EQ(t->GroupShown(), 0);
    press();  // no Next on screen
    EXPECT_EQ(t->ActiveButton(), "EndStore");
    t->EndStoreWarehouseButton();
    // The second press falls within the 0.2 s of the first. It must not count again, or the step
    // would go beyond the 7 expected below.
    t->EndStoreWarehouseButton();
    frames(1);
    EXPECT_EQ(t->ActiveButton(), "");
    // Just longer than the 0.2 s that the end button takes before the next step.
    seconds(0.25f);
    EXPECT_EQ(t->stepTutorial, 7);
    EXPECT_EQ(t->KeyShown(7), "Tutorial7_1");
    EXPECT_FALSE(obj(t->storeWarehouseAnimation)->activeSelf());
    // The selling lesson swaps the warehouse screen's close button for its sell button.
    WarehouseInterfaceManager* warehouse = WarehouseInterfaceManager::instance;
    ASSERT_NE(warehouse, nullptr);
    // Resolves against the warehouse's own object; obj() would look from the tutorial manager
    // instead.
    auto buttonY = [&](const engine::ObjectRef& b) {
        return engine::RectTransform::Of(b.Resolve(warehouse->gameObject))->anchoredPosition.y;
    };
    // Moved far away first, so that finding it at kButtonY later proves the lesson put it there.
    engine::RectTransform::Of(warehouse->sellButton.Resolve(warehouse->gameObject))->anchoredPosition.y = 10000.0f;
    while (t->KeysLeft() > 0) press();
    press();
    EXPECT_EQ(t->ActiveButton(), "EndSell");
    EXPECT_EQ(buttonY(warehouse->closeButton), GameInterfaceManager::kParked);
    EXPECT_EQ(buttonY(warehouse->sellButton), WarehouseInterfaceManager::kButtonY);
    EXPECT_TRUE(obj(t->sellItemAnimation)->activeSelf());
    t->EndSellItemButton();
    seconds(0.25f);
    EXPECT_EQ(t->stepTutorial, 8);
    EXPECT_EQ(t->GroupShown(), 8);
    EXPECT_FALSE(obj(t->sellItemAnimation)->activeSelf());
}

// One way out of the tutorial: how it was entered, the scene it must lead to, and the HomeArrow
// value expected afterwards.
struct Ending {
    const char* tutorialIn;
    const char* scene;
    int arrows;
};

// Both endings run in one test, so whatever the first round leaves in the slot, the queue and the
// preferences is reset at the top of the second.
TEST_F(TutorialTest, BothEndingsLoadTheirSceneDirectlyOnceAndQueueTheAchievementOnce) {
    for (const Ending e : {Ending{"Menu", "MenuScene", 0}, Ending{"NewGame", "HomeScene", 1}}) {
        SCOPED_TRACE(e.tutorialIn);
        DataManager::Slot()->TutorialIn = e.tutorialIn;
        DataManager::Slot()->DayTime = 1.0f;
        // Emptied for each round, so that the count of 1 below belongs to this ending alone.
        DataManager::Player()->queuePostAchievements.clear();
        // After a new game the arrow to the house is to show on the farm.
        engine::PlayerPrefs::DeleteKey("HomeArrow");
        load();
        playTo(8);
        while (t->KeysLeft() > 0) press();
        press();
        EXPECT_EQ(t->ActiveButton(), "");
        // Presses during the end fade change nothing.
        press();
        // A second way to trigger the ending. Neither this nor the extra Next press may queue the
        // achievement again.
        t->EndTutorialButton();
        const std::string id = Brindle::AchievementChecker::Id(".tutorial");
        const auto& queue = DataManager::Player()->queuePostAchievements;
        EXPECT_EQ(std::count(queue.begin(), queue.end(), id), 1);
        // Still inside the fade: at 0.6 s the tutorial scene must be the active one, and the
        // change falls within the second that follows.
        seconds(0.6f);
        EXPECT_EQ(scene(), "TutorialScene");
        std::vector<std::string> loaded;
        // Added after the tutorial scene has loaded, so the list holds just what the ending loads.
        // The listener captures the local list by reference and must be removed before this round
        // ends.
        const int listener =
            engine::SceneManager::AddSceneLoaded([&](const engine::Scene& s) { loaded.push_back(s.name); });
        seconds(1.0f);
        engine::SceneManager::RemoveSceneLoaded(listener);
        EXPECT_EQ(scene(), e.scene);
        // Loaded directly, not through the loading scene, and once.
        EXPECT_EQ(loaded, std::vector<std::string>{e.scene});
        // A missing key reads as 0, so the menu ending passes by leaving the preference alone.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("HomeArrow", 0), e.arrows);
        // Counted again after the scene change, in case the load itself queued a second one.
        EXPECT_EQ(std::count(queue.begin(), queue.end(), id), 1);
    }
}

TEST_F(TutorialTest, EveryListHoldsKeysWithTextsInBothLanguagesAndEveryGroupItsButton) {
    load();
    // A set, since lists may share a key and each text needs checking just once per language.
    std::set<std::string> keys(std::begin(TutorialManager::kStep2Keys), std::end(TutorialManager::kStep2Keys));
    // Starting the scene has already taken this key out of tutorial_1, so the loop below would
    // miss it.
    keys.insert(t->KeyShown(1));
    for (auto* list : {&t->tutorial_1, &t->tutorial_3, &t->tutorial_4, &t->tutorial_6, &t->tutorial_7,
                       &t->tutorial_8}) {
        EXPECT_FALSE(list->empty());
        keys.insert(list->begin(), list->end());
    }
    for (int i = 1; i <= 7; ++i) {
        EXPECT_FALSE(t->ActionList(i)->empty()) << i;
        keys.insert(t->ActionList(i)->begin(), t->ActionList(i)->end());
    }
    for (const char* lang : {"EN", "TH"}) {
        // Texts are looked up in the language set last, so it is switched before the whole set is
        // gone through.
        Brindle::TextManager::SetLanguage(lang);
        for (const std::string& key : keys) EXPECT_NE(Brindle::TextManager::GetText(key), "") << lang << " " << key;
    }
    for (int g = 1; g <= 8; ++g) {
        ASSERT_FALSE(t->Group(g)->empty()) << g;
        for (const auto& p : *t->Group(g)) {
            ASSERT_NE(obj(p), nullptr) << g;
            // A group may consist of several panels, and each one needs its own Next child.
            EXPECT_NE(obj(p)->transform.Find("Next"), nullptr) << g;
        }
    }
    // Group 2 has three labels because it shows three fixed texts at once.
    for (const auto* ref : {&t->label_1, &t->label_2_1, &t->label_2_2, &t->label_2_3, &t->label_3, &t->label_4,
                            &t->label_5, &t->label_6, &t->label_7, &t->label_8})
        EXPECT_NE(ref->Get<engine::Text>(t->gameObject), nullptr) << ref->path;
}

// ---- help zones ----

class HelpZoneTest : public TutorialTest {
protected:
    // The base set-up runs, but load() does not, so t stays nullptr here and helpers that go
    // through it, such as press() and obj(), are not for these tests.
    void SetUp() override {
        TutorialTest::SetUp();
        // Time and weather are fixed before the farm loads, so it starts in the same state for
        // each test.
        DataManager::Slot()->DayTime = 1.0f;
        DataManager::Slot()->Weather = "None";
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("FarmScene"));
        frames(2);
        hud = GameInterfaceManager::Instance();
        ASSERT_NE(hud, nullptr);
        zone = GameObject::Find("HelpZoneFieldBlock1");
        ASSERT_NE(zone, nullptr);
    }
    // A body that walks into the zone and out again.
    static GameObject* body(const std::string& name, const std::string& tag) {
        // Name and tag are separate arguments because the zone accepts either one as the sign of
        // the farmer. The body starts at (30, 0.5, 30), which the tests also use as the place
        // outside.
        auto* o = GameObject::Create(name);
        o->tag = tag;
        o->transform.localPosition = {30, 0.5f, 30};
        o->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        // Kinematic, so that neither gravity nor a push moves it: it stands where moveTo puts it.
        o->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return o;
    }
    // The frames afterwards give physics time to report the zone being entered or left.
    void moveTo(GameObject* o, glm::vec3 at) {
        o->transform.localPosition = at;
        frames(2);
    }
    // Warps the navigation agent instead of writing the transform, which the agent drives itself.
    void farmerTo(glm::vec3 at) {
        PlayerController::instance()->agent()->Warp(at);
        frames(3);
    }
    // Goes through the real HUD button, so the choice between zone help, tool help and the bag is
    // tested as well.
    void pressDetail() {
        GameObject* b = GameObject::FindByPath("/Canvas/HUD/PanelAction/ButtonDetail");
        ASSERT_NE(b, nullptr);
        b->GetComponent<engine::Button>()->Press();
        frames(2);
    }
    // Half a unit above the zone's origin, the same height at which the bodies wait outside.
    glm::vec3 inside() const { return zone->transform.position() + glm::vec3(0, 0.5f, 0); }
    GameInterfaceManager* hud = nullptr;
    GameObject* zone = nullptr;
};

TEST_F(HelpZoneTest, OnlyTheFarmerEntersAZoneAndAZoneWithoutAKeyIsIgnored) {
    auto* script = zone->GetComponent<Brindle::TriggerTutorialScript>();
    GameObject* other = body("Cow", "Untagged");
    moveTo(other, inside());
    EXPECT_EQ(Brindle::TriggerTutorialScript::instance, nullptr);
    EXPECT_TRUE(GameInterfaceManager::IsNormalDetailBT());
    // Taken out again before the next body comes, so that each check starts from an empty zone.
    moveTo(other, {30, 0.5f, 30});
    // The collider named "Player" is the farmer too.
    GameObject* player = body("Player", "Untagged");
    moveTo(player, inside());
    EXPECT_EQ(Brindle::TriggerTutorialScript::instance, script);
    moveTo(player, {30, 0.5f, 30});
    EXPECT_EQ(Brindle::TriggerTutorialScript::instance, nullptr);
    script->detailKey = "";
    // The reverse of the body before: any name, but tagged as the farmer.
    GameObject* farmer = body("Someone", "Player");
    moveTo(farmer, inside());
    EXPECT_EQ(Brindle::TriggerTutorialScript::instance, nullptr);
    EXPECT_TRUE(GameInterfaceManager::IsNormalDetailBT());
    moveTo(farmer, {30, 0.5f, 30});
    // Put back while the body is outside, because the zone takes notice at the moment of entry.
    script->detailKey = "Help_FieldBlock";
    moveTo(farmer, inside());
    ASSERT_EQ(Brindle::TriggerTutorialScript::instance, script);
    EXPECT_TRUE(script->IsInTrigger());
    EXPECT_EQ(hud->IconB(), hud->specialDetailSpriteName);
    EXPECT_FALSE(GameInterfaceManager::IsNormalDetailBT());
    moveTo(farmer, {30, 0.5f, 30});
    EXPECT_EQ(Brindle::TriggerTutorialScript::instance, nullptr);
    EXPECT_FALSE(script->IsInTrigger());
    EXPECT_TRUE(GameInterfaceManager::IsNormalDetailBT());
}

TEST_F(HelpZoneTest, TheDetailButtonOpensTheZonesHelpWithAToolOrSeedOnly) {
    auto* panel = Brindle::TriggerTutorialPanelManager::instance;
    ASSERT_NE(panel, nullptr);
    GameObject* panelObj = panel->panelObj.Resolve(panel->gameObject);
    // The panel is opened and closed by moving it: 0 is on screen, -10000 is parked.
    auto y = [&] { return engine::RectTransform::Of(panelObj)->anchoredPosition.y; };
    auto* label = panel->detailLB.Get<engine::Text>(panel->gameObject);
    // Without a zone the panel says so.
    panel->Open();
    EXPECT_EQ(label->text, "No Instance");
    panel->Close();
    EXPECT_EQ(y(), -10000.0f);
    seconds(0.5f);

    farmerTo(zone->transform.position());
    ASSERT_NE(Brindle::TriggerTutorialScript::instance, nullptr);
    PlayerController::inHand = "Hoe";
    pressDetail();
    EXPECT_EQ(y(), 0.0f);
    EXPECT_EQ(label->text, Brindle::TextManager::GetText("Help_FieldBlock"));
    EXPECT_FALSE(ActionController::controllable);
    panel->Close();
    // Control comes back some time after closing, not necessarily in the same frame, so it is
    // checked after half a second.
    seconds(0.5f);
    EXPECT_EQ(y(), -10000.0f);
    EXPECT_TRUE(ActionController::controllable);
    // A crop in hand goes to the bag as anywhere else.
    PlayerController::inHand = "Corn";
    // The bag may already hold items, so the check is for one more than before.
    const size_t bagged = DataManager::bagsProfile->items.size();
    pressDetail();
    EXPECT_EQ(y(), -10000.0f);
    seconds(0.5f);
    EXPECT_EQ(DataManager::bagsProfile->items.size(), bagged + 1);
    EXPECT_EQ(PlayerController::inHand, "Hand");
    // Out of the zone the hoe's own help opens.
    farmerTo({0, 0, -8});
    ASSERT_EQ(Brindle::TriggerTutorialScript::instance, nullptr);
    PlayerController::inHand = "Hoe";
    pressDetail();
    // The zone's panel must stay parked, so that the help seen is the HUD's own panel.
    EXPECT_EQ(y(), -10000.0f);
    EXPECT_EQ(engine::RectTransform::Of(hud->PanelObject("Help"))->anchoredPosition.y, 0.0f);
}

TEST_F(HelpZoneTest, TheFishPondHelpOpensWhenThePondIsBoughtAndClosesByItsButton) {
    auto* pond = Brindle::TutorialFishPondController::instance;
    ASSERT_NE(pond, nullptr);
    // Reads the position anew on each call. The object itself is moved, with (0, 10000) as its
    // closed place.
    auto at = [&] { return engine::RectTransform::Of(pond->gameObject)->anchoredPosition; };
    EXPECT_EQ(at(), glm::vec2(0.0f, 10000.0f));
    pond->Open();  // the map unlock panel's, once the pond is bought
    EXPECT_EQ(at(), glm::vec2(0.0f, 0.0f));
    pond->Close();
    EXPECT_EQ(at(), glm::vec2(0.0f, 10000.0f));
    // A scene without the panels: nothing is there for their callers to open.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MenuScene"));
    frames(1);
    // Both static pointers must be cleared along with their scene; otherwise callers would reach
    // destroyed objects through them.
    EXPECT_EQ(Brindle::TutorialFishPondController::instance, nullptr);
    EXPECT_EQ(Brindle::TriggerTutorialPanelManager::instance, nullptr);
}

// ---- the fader ----

class FaderTest : public testing_support::GameResourcesTest {};

// One combination of game speed and the fader's clock setting. `runs` is the expected result,
// false just for a paused game with a fader that follows game time.
struct FadeCase {
    float timeScale;
    bool ignoreTimeScale;
    bool runs;
};

TEST_F(FaderTest, DelayAndHideCountRunOnGameTimeOrOnRealTimeWhilePaused) {
    for (const FadeCase c : {FadeCase{1.0f, true, true}, FadeCase{1.0f, false, true}, FadeCase{0.0f, true, true},
                             FadeCase{0.0f, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.timeScale << " " << c.ignoreTimeScale);
        auto* o = GameObject::Create("Fade");
        o->AddComponent<engine::RectTransform>();
        auto* image = o->AddComponent<engine::Image>();
        auto* f = o->AddComponent<Brindle::FadeAlphaController>();
        // The fields are set before the first frame, in which the fader starts by itself and reads
        // them.
        f->isStartOnAwake = true;
        f->isHideWhenFinish = true;
        f->isIgnoreTimeScale = c.ignoreTimeScale;
        f->delay = 0.5f;
        f->duration = 1.0f;
        engine::Time::timeScale = c.timeScale;
        frames(1);
        EXPECT_TRUE(f->CountingDelay());
        // 0.4 s lies inside the 0.5 s delay; with the next 0.2 s the total is 0.6 s and the delay
        // is over.
        seconds(0.4f);
        EXPECT_TRUE(f->CountingDelay());
        EXPECT_FLOAT_EQ(image->GetAlpha(), 1.0f);
        seconds(0.2f);
        EXPECT_EQ(f->CountingDelay(), !c.runs);
        if (c.runs) {
            EXPECT_TRUE(f->CountingHide());
            // About 0.1 s of the 1 s fade has passed, yet alpha must already be under a half. A
            // straight fade down from the 1.0 held during the delay would still stand near 0.9.
            EXPECT_LT(image->GetAlpha(), 0.5f);
        }
        // Total 1.7 s, past the 0.5 s delay plus the 1 s fade, so a running fader has hidden its
        // object by now.
        seconds(1.1f);
        EXPECT_EQ(o->activeSelf(), !c.runs);
        // The time scale is global and would slow or stop the next case and later tests if left
        // changed.
        engine::Time::timeScale = 1.0f;
        engine::World::Get().DestroyImmediate(o);
    }
}

TEST_F(FaderTest, WithoutAPictureNothingFades) {
    auto* o = GameObject::Create("Fade");
    auto* f = o->AddComponent<Brindle::FadeAlphaController>();
    f->isHideWhenFinish = true;
    f->StartAnimation();
    // Without an image StartAnimation begins no hide count either, so the object is still active
    // after 1.5 s, although isHideWhenFinish is set and no delay was asked for.
    EXPECT_FALSE(f->CountingHide());
    seconds(1.5f);
    EXPECT_TRUE(o->activeSelf());
}

}  // namespace
