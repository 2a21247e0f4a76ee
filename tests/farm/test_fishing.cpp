// Fishing and the fish pond: the catch lists, the cast, its wait, catch and
// cancel on the hub, the pond's rules and nights, and the pond panel.
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "farm/FishInfoScript.h"
#include "farm/FishPondManager.h"
#include "farm/FishPondUIController.h"
#include "farm/FishingManager.h"
#include "player/TouchTargeting.h"
#include "shell/DaySteps.h"
#include "shell/TimeManager.h"
#include "tests/player/PlayerFixture.h"

using namespace Brindle;

namespace {

// ---- the catch lists ----

class CatchListTest : public testing_support::GameResourcesTest {
protected:
    // A fatal assertion in SetUp makes gtest skip the test body, so the tests below can use the
    // DataManager tables without checking them again.
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
    }
    // Lake has two rows with River between them. A Lake list must join both rows, 60 + 30 + 10 =
    // 100 entries, and step over River's 100.
    static void smallTable() {
        DataManager::fishing->scenes = {
            SceneFishing("Lake", {FishingItem("Fish", 60), FishingItem("Boot", 30)}),
            SceneFishing("River", {FishingItem("FishThin", 100)}),
            SceneFishing("Lake", {FishingItem("FishGolden", 10)}),
        };
    }
};

// The weights turn into index ranges: Fish fills 0 to 59, Boot 60 to 89 and FishGolden 90 to 99.
// The checks sit on both sides of each border, where an error of one would show.
TEST_F(CatchListTest, AListRepeatsEachCatchByItsWeightInTableOrderFromTheScenesRowsOnly) {
    smallTable();
    FishingManager m;
    m.Build("Lake");
    ASSERT_EQ(m.list.size(), 100u);
    EXPECT_EQ(m.GetFishingItem(0), "Fish");
    EXPECT_EQ(m.GetFishingItem(59), "Fish");
    EXPECT_EQ(m.GetFishingItem(60), "Boot");
    EXPECT_EQ(m.GetFishingItem(89), "Boot");
    EXPECT_EQ(m.GetFishingItem(90), "FishGolden");
    EXPECT_EQ(m.GetFishingItem(99), "FishGolden");
    // An index outside the list, on either side, gives an empty id instead of reading past the
    // vector.
    EXPECT_EQ(m.GetFishingItem(100), "");
    EXPECT_EQ(m.GetFishingItem(-1), "");
    // The same manager is built a second time. If Build appended instead of replacing, the set
    // would still hold Lake's Fish and Boot.
    m.Build("River");
    EXPECT_EQ(std::set<std::string>(m.list.begin(), m.list.end()), std::set<std::string>{"FishThin"});
}

// Two kinds of gap are covered. Desert has no row, so its list is empty and even draw 0 gives
// nothing. Pool's single weight of 40 fills indexes 0 to 39, and from 40 on a draw lands nothing.
TEST_F(CatchListTest, ASceneWithoutRowsOrShortWeightsIsLoggedAndItsMissingDrawsLandNothing) {
    smallTable();
    DataManager::fishing->scenes.push_back(SceneFishing("Pool", {FishingItem("Fish", 40)}));
    // The capture has to exist before Build runs, because the message about Pool's 40 entries is
    // logged while the list is being made.
    engine::LogCapture log;
    FishingManager m;
    m.Build("Desert");
    EXPECT_TRUE(m.list.empty());
    EXPECT_EQ(m.GetFishingItem(0), "");
    m.Build("Pool");
    EXPECT_EQ(m.GetFishingItem(39), "Fish");
    EXPECT_EQ(m.GetFishingItem(40), "");
    EXPECT_TRUE(log.contains("Pool has 40 entries"));
}

// This reads the shipped table, not smallTable. Weights that add up to less than 100 would leave
// some draws without a catch, so a change to a scene's weights must keep the sum.
TEST_F(CatchListTest, ThePackagedScenesEachHaveAHundredEntries) {
    for (const char* scene : {"VillageScene", "VillageScene2", "ForestScene", "ForestScene2"})
        EXPECT_EQ(FishingManager::ListFor(scene).size(), 100u) << scene;
}

// Each fishing spot stands on the walk mesh facing its water, as the farm's pond
// and board stand points face them: the farmer's front ray meets them.
TEST_F(CatchListTest, EveryStandPointOfTheWaterAndThePondFacesItOnTheWalkMesh) {
    // The feature is put in the save before any scene loads, since the pond and its board are
    // looked for when FarmScene comes up in the last round.
    DataManager::Slot()->features = {"FishPond"};
    const std::pair<const char*, std::vector<std::pair<std::string, std::string>>> scenes[] = {
        {"VillageScene", {{"FishingSpot1", "FishingArea"}, {"FishingSpot2", "FishingArea"}}},
        {"VillageScene2", {{"FishingSpot1", "FishingArea"}, {"FishingSpot2", "FishingArea"}}},
        {"ForestScene", {{"FishingSpot1", "FishingArea"}, {"FishingSpot2", "FishingArea"}}},
        {"ForestScene2", {{"FishingSpot1", "FishingArea"}, {"FishingSpot2", "FishingArea"}}},
        {"FarmScene", {{"FishPondStandPoint", "FishPond"}, {"FishBoardStandPoint", "FishBoard"}}},
    };
    for (const auto& [scene, stands] : scenes) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene)) << scene;
        frames(2);
        // The four water scenes must hold a FishingManager and the farm must not, so the expected
        // value is simply whether the scene is something other than FarmScene.
        EXPECT_EQ(FishingManager::Find() != nullptr, std::string(scene) != "FarmScene") << scene;
        for (const auto& [stand, faced] : stands) {
            SCOPED_TRACE(std::string(scene) + " " + stand);
            engine::GameObject* at = engine::GameObject::Find(stand);
            ASSERT_NE(at, nullptr);
            engine::NavMeshHit onMesh;
            // The stand point may lie at most 0.2 from the walk mesh. A point further off would be
            // one the farmer cannot properly reach.
            EXPECT_TRUE(engine::NavMesh::SamplePosition(at->transform.position(), onMesh, 0.2f));
            engine::RaycastHit hit;
            // The ray starts one unit above the stand point, clear of the ground, and runs 6 units
            // along the point's forward direction. Turning or moving a stand point in a scene can
            // therefore break this check.
            ASSERT_TRUE(engine::Physics::Raycast(at->transform.position() + glm::vec3(0, 1, 0), at->transform.forward(),
                                                 hit, 6.0f, -1793));
            EXPECT_EQ(hit.gameObject()->name, faced);
            // A tap on the spot, seen from the camera's side over the water, reaches the ground.
            const glm::vec3 spot = at->transform.position();
            // The eye is put 6 units out over the water and 10 up, so the line back down to the
            // spot crosses the water's volume. That is the case where water could swallow the tap.
            const glm::vec3 eye = spot + at->transform.forward() * 6.0f + glm::vec3(0, 10, 0);
            if (faced == "FishingArea") {
                // The tap mask must let the ray through the water and still hit something behind
                // it. The result goes into the same hit variable, replacing the farmer's front
                // ray.
                EXPECT_TRUE(engine::Physics::Raycast(eye, glm::normalize(spot - eye), hit, 100.0f,
                                                     TouchTargeting::tapMask));
                EXPECT_NE(hit.gameObject()->name, "FishingArea");
            }
        }
    }
}

// ---- the pond's rules ----

using PondRulesTest = CatchListTest;

// The table fixes how ids are sorted: rods are refused whatever the letter case, as GoldenFISHING
// shows, and SaltedFish is refused although it contains Fish. FishSoup is accepted.
TEST_F(PondRulesTest, ThePondTakesFishButNotSaltedFishRodsOrBoots) {
    const std::pair<const char*, bool> cases[] = {
        {"Fish", true},          {"FishThin", true},      {"FishGolden", true}, {"FishFat", true},
        {"FishFatGolden", true}, {"SaltedFish", false},   {"Fishing", false},   {"FishingRod2", false},
        {"GoldenFISHING", false}, {"Boot", false},        {"Hand", false},      {"FishSoup", true},
    };
    for (const auto& [id, fish] : cases) EXPECT_EQ(FishPondManager::IsFish(id), fish) << id;
}

// The counts can be followed by hand. Fish starts at 15 and FishGolden at 20, the first call takes
// off 2, the 13 single nights bring Fish to 0 and FishGolden to 5, and 5 more nights finish the
// golden one.
TEST_F(PondRulesTest, ReleasedFishCountDownByTheNightsAndGrowIntoTheirFatKind) {
    auto& pond = *DataManager::fishPondProfile;
    // The pond is emptied first so that indexes 0 to 3 below are the four fish in the order they
    // were added.
    pond.data.clear();
    for (const char* id : {"Fish", "FishGolden", "FishFat", "FishThin"}) FishPondManager::AddFish(id);
    ASSERT_EQ(pond.data.size(), 4u);
    EXPECT_EQ(pond.data[0].finishTime, 15);
    EXPECT_EQ(pond.data[1].finishTime, 20);
    EXPECT_EQ(pond.data[2].finishTime, -1);  // put in grown
    pond.data[3].finishTime = 1;             // one night left when the farmer faints
    // Two nights pass in one call. The fish with one night left goes to 1 - 2 = -1, so growth has
    // to be triggered at zero or below, not just at exactly zero.
    FishPondManager::CheckGrowthEndDay(2);
    EXPECT_EQ(pond.data[0].finishTime, 13);
    EXPECT_EQ(pond.data[3].id, "FishFat");
    EXPECT_EQ(pond.data[3].finishTime, -1);
    for (int night = 0; night < 13; ++night) FishPondManager::CheckGrowthEndDay(1);
    EXPECT_EQ(pond.data[0].id, "FishFat");
    EXPECT_EQ(pond.data[0].finishTime, 0);
    EXPECT_EQ(pond.data[1].id, "FishGolden");
    EXPECT_EQ(pond.data[1].finishTime, 5);
    for (int night = 0; night < 5; ++night) FishPondManager::CheckGrowthEndDay(1);
    EXPECT_EQ(pond.data[1].id, "FishFatGolden");
    // Grown fish stay as they are.
    FishPondManager::CheckGrowthEndDay(2);
    EXPECT_EQ(pond.data[0].finishTime, 0);
    EXPECT_EQ(pond.data[2].id, "FishFat");
    EXPECT_EQ(pond.data[2].finishTime, -1);
}

// Growth is reached here through the day-end step, and fullness through the player's hook as well
// as the manager, so the wiring is tested along with the rules.
TEST_F(PondRulesTest, TheDayEndGrowsThePondAndTheFullPondTakesNoMore) {
    auto& pond = *DataManager::fishPondProfile;
    pond.data = {FishPondData("Fish", 3)};
    DayCall twoDays;
    twoDays.days = 2;
    // The step is looked up by its text name. Renaming it where it is registered without changing
    // this string breaks the lookup.
    DaySteps::Step("FishPondManager.CheckGrowthEndDay")(twoDays);
    EXPECT_EQ(pond.data[0].finishTime, 1);
    pond.maxSlot = 10;
    pond.data.assign(9, FishPondData("Fish", 15));
    // Nine fish in ten places leave room and the tenth fills the pond, so the limit is reached
    // when the count equals maxSlot.
    EXPECT_FALSE(FishPondManager::IsMax());
    EXPECT_FALSE(PlayerController::Hooks::FishPondManager_IsMax());
    pond.data.emplace_back("Fish", 15);
    EXPECT_TRUE(FishPondManager::IsMax());
    EXPECT_TRUE(PlayerController::Hooks::FishPondManager_IsMax());
}

// ---- the cast on the hub ----

class FishingTest : public player_test::FarmerTest {
protected:
    // The fixture's farmer and hub must exist before this adds the water and the rod. The hand,
    // tool and action are set after the two frames, so nothing that runs in those frames can
    // overwrite them.
    void SetUp() override {
        FarmerTest::SetUp();
        hub = AC::Instance();
        ASSERT_NE(hub, nullptr);
        DataManager::Slot()->Stamina = 30;
        DataManager::Slot()->BagLevel = 2;
        auto* o = engine::GameObject::Create("FishingManager");
        lake = o->AddComponent<FishingManager>();
        // Water straight in front of the farmer, as at a fishing spot.
        place(at(), 0.0f);
        box("FishingArea", at() + glm::vec3(0.0f, 1.0f, 1.5f), {2.0f, 2.0f, 1.0f}, true, "FishingArea");
        frames(2);
        PC::inHand = "Fishing";
        PC::toolIndex = 3;
        AC::action = "Fishing";
        AC::controllable = true;
        // ActionBoot is listed so that a boot can be shown not to count. Without the entry, quest
        // would return -1 and the comparison would prove nothing.
        DataManager::questProfile->quests = {QuestData("ActionFish", 0, "", "", ""),
                                             QuestData("FishGolden", 0, "", "", ""),
                                             QuestData("ActionBoot", 0, "", "", "")};
    }
    // A button object is made for one press and destroyed right after it. The frame that follows
    // lets the started coroutine and the destruction take effect.
    void press() {
        engine::GameObject* button = engine::GameObject::Create("ButtonAction");
        hub->ActionButton(button);
        engine::World::Get().Destroy(button);
        frames(1);
    }
    // A missing quest gives -1, which keeps it apart from a quest that is there but has counted
    // nothing yet.
    int quest(const std::string& id) {
        for (const auto& q : DataManager::questProfile->quests)
            if (q.id == id) return q.count;
        return -1;
    }
    // Filling all 100 entries with one id makes the catch certain whatever number is drawn, so
    // tests need no particular seed.
    void stock(const std::string& id) { lake->list.assign(100, id); }

    ActionController* hub = nullptr;
    FishingManager* lake = nullptr;
};

// If the ten possible waits are equally likely, 400 casts miss one of them with a chance of about
// 10 x 0.9^400, which is practically zero. That is why the test can demand both ends and exactly
// ten values.
TEST_F(FishingTest, ACastWaitsAWholeTwentyToTwentyNineSecondsAndChargesNoStamina) {
    std::set<int> waits;
    for (int i = 0; i < 400; ++i) {
        hub->StopAllCoroutines();
        // waitTime is read straight after the start with no frame between, so the coroutine must
        // choose its wait before its first yield.
        hub->StartCoroutine(hub->Fishing());
        waits.insert(static_cast<int>(hub->waitTime));
        // The cast to int drops any fraction, so the two sides are equal just when the wait is a
        // whole number of seconds.
        EXPECT_EQ(hub->waitTime, static_cast<float>(static_cast<int>(hub->waitTime)));
    }
    EXPECT_EQ(*waits.begin(), 20);
    EXPECT_EQ(*waits.rbegin(), 29);
    EXPECT_EQ(waits.size(), 10u);
    // Stopping the coroutine cuts the last cast off before it can tidy up, so its flags are put
    // back by hand. With isFishing still set, the next press would not be a fresh cast.
    hub->StopAllCoroutines();
    hub->isFishing = false;
    AC::controllable = true;
    press();
    EXPECT_TRUE(hub->isFishing);
    EXPECT_FALSE(AC::controllable);
    EXPECT_EQ(iconA(), "FishingCancel");
    EXPECT_NE(farmer->ToolInHand(), nullptr);
    EXPECT_EQ(DataManager::Slot()->Stamina, 30);
    // A paused game does not count the wait.
    const float waited = hub->fishingTime;
    // Sixty frames pass with a time scale of zero. The timer must stand still, which means it has
    // to add scaled time and not count frames or real seconds.
    engine::Time::timeScale = 0.0f;
    frames(60);
    EXPECT_FLOAT_EQ(hub->fishingTime, waited);
    engine::Time::timeScale = 1.0f;
    seconds(1.2f);
    EXPECT_EQ(PlayerAnimation::instance()->StateName(), "fishing");
    EXPECT_GT(hub->fishingTime, 1.0f);
}

// From the cast, the press at about 0.4 s is ignored and the one at about 0.6 s starts the cancel.
// A press 0.5 s into the cancel does nothing, and after 1.2 s the cancel is over and control is
// back.
TEST_F(FishingTest, TheActionButtonReelsInOnlyAfterHalfASecondAndNotDuringACancel) {
    // With Fish in every entry a catch would raise ActionFish, so the zero at the end shows that
    // cancelling lands nothing. The shortest wait is 20 s, so no bite can come during the test.
    stock("Fish");
    press();
    seconds(0.4f);
    press();
    EXPECT_TRUE(hub->isFishing);
    EXPECT_FALSE(hub->isCancelFishing);
    seconds(0.2f);
    press();
    EXPECT_FALSE(hub->isFishing);
    EXPECT_TRUE(hub->isCancelFishing);
    seconds(0.5f);
    press();  // no second cancel, no new cast
    EXPECT_FALSE(hub->isFishing);
    EXPECT_FALSE(AC::controllable);
    seconds(0.7f);
    EXPECT_FALSE(hub->isCancelFishing);
    EXPECT_TRUE(AC::controllable);
    EXPECT_EQ(PC::inHand, "Fishing");
    EXPECT_EQ(iconA(), "Fishing");
    EXPECT_EQ(farmer->ToolInHand(), nullptr);
    EXPECT_EQ(quest("ActionFish"), 0);
}

TEST_F(FishingTest, TheCatchGoesIntoTheHandAndCountsItsQuest) {
    struct Case {
        const char* fish;
        const char* quest;  // nullptr: none
    };
    const Case cases[] = {{"Fish", "ActionFish"}, {"FishGolden", "FishGolden"}, {"Boot", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fish);
        // The previous case ends with its catch in the hand and the action set to Normal, so the
        // rod and its action must be put back before the next cast.
        PC::inHand = "Fishing";
        PC::toolIndex = 3;
        AC::action = "Fishing";
        stock(c.fish);
        // Quest counts carry on from case to case, so each case is judged by the difference
        // between before and after, not by the totals.
        const int before[] = {quest("ActionFish"), quest("FishGolden"), quest("ActionBoot")};
        press();
        // The wait is overwritten after the press because the cast draws its own value when it
        // starts. A value set earlier would be lost.
        hub->waitTime = 0.5f;  // a quick bite
        // At 0.7 s the bite at 0.5 s has happened but the catch is still playing. Fishing has
        // ended while control is still withheld, and 1.2 s later control is back.
        seconds(0.7f);
        EXPECT_FALSE(hub->isFishing);
        EXPECT_FALSE(AC::controllable);
        seconds(1.2f);
        EXPECT_TRUE(AC::controllable);
        EXPECT_EQ(PC::inHand, c.fish);
        // The hand is kept twice, in the live controller and in the save slot, and the catch must
        // reach both or a reload would show something else.
        EXPECT_EQ(DataManager::Slot()->InHand, c.fish);
        EXPECT_EQ(PC::toolIndex, 0);
        EXPECT_EQ(AC::action, "Normal");
        EXPECT_EQ(iconA(), "Hand");
        EXPECT_EQ(hud->IconB(), "GetItem");
        EXPECT_EQ(farmer->ToolInHand(), nullptr);
        const int after[] = {quest("ActionFish"), quest("FishGolden"), quest("ActionBoot")};
        for (int i = 0; i < 3; ++i) {
            const char* id = i == 0 ? "ActionFish" : i == 1 ? "FishGolden" : "ActionBoot";
            // The null test comes first because building a std::string from a null pointer is
            // undefined. The Boot case relies on this and expects a change of 0 for the three
            // quests.
            EXPECT_EQ(after[i] - before[i], c.quest && std::string(c.quest) == id ? 1 : 0) << id;
        }
        PlayerController::HideItemOnHead();
    }
}

TEST_F(FishingTest, ADrawPastAShortListLandsNothingAndGivesTheRodBack) {
    // Ten entries out of a hundred mean about nine draws in ten land nothing. Five casts that all
    // land a fish would have a chance of 1 in 100000, and the fixed seed makes the run repeatable.
    lake->list.assign(10, "Fish");
    engine::Random::InitState(7);
    int empty = 0;
    for (int i = 0; i < 5; ++i) {
        PC::inHand = "Fishing";
        AC::action = "Fishing";
        press();
        hub->waitTime = 0.5f;
        seconds(2.0f);
        // An empty draw has to give control back as a catch does. A fatal check is used since the
        // next round's press depends on it.
        ASSERT_TRUE(AC::controllable);
        if (PC::inHand == "Fishing") ++empty;
        else EXPECT_EQ(PC::inHand, "Fish");
        // After i + 1 casts at least one fish has been landed exactly when the empty casts are
        // fewer than i + 1. After three casts with three empty, 3 < 3 is false and the quest must
        // still be 0.
        EXPECT_EQ(quest("ActionFish") > 0, empty < i + 1);
        PlayerController::HideItemOnHead();
    }
    EXPECT_GT(empty, 0);
}

// A freeze gives control back when it runs out, but the rod may still be holding the player. Each
// of the three phases gets a short freeze that ends inside it, a check that control stays off,
// then a longer wait until the phase is over.
TEST_F(FishingTest, AFreezeEndingDuringTheCastItsCatchOrItsCancelGivesNoControlBack) {
    stock("Fish");
    press();
    AC::FreezingForAWhile(0.3f);
    seconds(0.5f);
    EXPECT_FALSE(AC::controllable);
    // The wait is shortened only after the first check, so the cast surely outlasts the first
    // freeze. About 0.5 s have passed, and 0.6 s more takes the cast beyond the 1.0 s bite.
    hub->waitTime = 1.0f;
    seconds(0.6f);  // the bite: the catch runs
    EXPECT_FALSE(hub->isFishing);
    AC::FreezingForAWhile(0.3f);
    seconds(0.5f);
    EXPECT_FALSE(AC::controllable);
    seconds(0.8f);
    EXPECT_TRUE(AC::controllable);
    PC::inHand = "Fishing";
    AC::action = "Fishing";
    PlayerController::HideItemOnHead();
    press();
    seconds(0.6f);
    press();  // the cancel
    AC::FreezingForAWhile(0.2f);
    seconds(0.4f);
    EXPECT_FALSE(AC::controllable);
    seconds(0.8f);
    EXPECT_TRUE(AC::controllable);
}

// The first round fills the tenth and last place and empties the hand. The second finds the pond
// full, so the fish must stay in the hand and the count at ten.
TEST_F(FishingTest, AtThePondAFishInHandIsReleasedUnlessThePondIsFull) {
    auto& pond = *DataManager::fishPondProfile;
    pond.maxSlot = 10;
    pond.data.assign(9, FishPondData("Fish", 15));
    for (int round = 0; round < 2; ++round) {
        PC::inHand = "FishThin";
        DataManager::Slot()->InHand = "FishThin";
        AC::action = "FishPond";
        press();
        seconds(1.2f);
        ASSERT_EQ(pond.data.size(), 10u) << round;  // the second time the pond is full
        EXPECT_EQ(PC::inHand, round == 0 ? "Hand" : "FishThin");
        // Control is handed back by hand so that the second round's press is accepted whatever
        // state the first one left.
        AC::controllable = true;
    }
    EXPECT_EQ(pond.data.back().id, "FishThin");
    EXPECT_EQ(pond.data.back().finishTime, 15);
}

// ---- the pond panel ----

class PondPanelTest : public player_test::FarmerTest {
protected:
    void SetUp() override {
        FarmerTest::SetUp();
        panel = FishPondUIController::instance;
        ASSERT_NE(panel, nullptr);
        pond = DataManager::fishPondProfile;
        pond->maxSlot = 10;
        pond->data.clear();
        // Open looks at this static flag and does not show the panel while it is set, so a value
        // left by another test would spoil these.
        PC::onChangeScene = false;
    }
    // Rows that are not needed stay in fishInfoList but inactive, so the list's size does not tell
    // how many fish are displayed. This picks out the active ones in list order.
    std::vector<FishInfoScript*> shownRows() {
        std::vector<FishInfoScript*> out;
        for (auto* r : panel->fishInfoList)
            if (r->gameObject->activeSelf()) out.push_back(r);
        return out;
    }
    std::string label() { return panel->amountSlotLB.Get<engine::Text>(panel->gameObject)->text; }
    bool buyable() { return panel->buySlotBT.Get<engine::Button>(panel->gameObject)->interactable; }
    // The popup is opened and closed by moving it: 0 is its open position and kParked its place
    // out of view.
    float popupY() { return panel->buySlotPopupTrf.Get<engine::RectTransform>(panel->gameObject)->anchoredPosition.y; }

    FishPondUIController* panel = nullptr;
    FishPondProfile* pond = nullptr;
};

TEST_F(PondPanelTest, RowsAreMadeOnceKeptAndTheSpareOnesHidden) {
    pond->data = {FishPondData("Fish", 15), FishPondData("FishGolden", 20), FishPondData("FishFat", 0)};
    panel->Open();
    frames(1);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(label(), "3/10");
    ASSERT_EQ(shownRows().size(), 3u);
    auto* second = shownRows()[1];
    // The label shows the display name, while the sprite's name contains the item id.
    EXPECT_EQ(second->nameLB.Get<engine::Text>(second->gameObject)->text, "Golden fish");
    EXPECT_EQ(second->spr.Get<engine::Image>(second->gameObject)->sprite->name, "Item_FishGolden_128");
    panel->Close();
    pond->data = {FishPondData("FishThin", 15)};
    panel->Open();
    // No frame passes after Open, so rows must be refreshed within the call. One fish after three
    // leaves three rows in the list, with the first reused and the other two hidden.
    EXPECT_EQ(panel->fishInfoList.size(), 3u);
    ASSERT_EQ(shownRows().size(), 1u);
    EXPECT_EQ(shownRows()[0], panel->fishInfoList[0]);
    EXPECT_EQ(shownRows()[0]->data.id, "FishThin");
    EXPECT_EQ(label(), "1/10");
}

TEST_F(PondPanelTest, TakingAFishOutPutsItInTheHandAndClosesThePanel) {
    pond->data = {FishPondData("Fish", 15), FishPondData("FishThin", 4)};
    hud->ResetItemInHand();
    panel->Open();
    seconds(0.3f);
    // The second row is used so that removing the wrong fish, such as the first, would be noticed.
    shownRows()[1]->Get();
    seconds(1.5f);
    ASSERT_EQ(pond->data.size(), 1u);
    EXPECT_EQ(pond->data[0].id, "Fish");
    EXPECT_EQ(PC::inHand, "FishThin");  // not grown: the small fish comes back
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(AC::controllable);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

// A purchase takes 10 diamonds and adds 5 places. Nine diamonds buy nothing, 95 places become 100
// for 10 of the 30 diamonds, and at 100 nothing is spent.
TEST_F(PondPanelTest, PlacesCostTenDiamondsForFiveUpToTheCap) {
    struct Case {
        int slots, diamonds;
        int slotsAfter, diamondsAfter;
    };
    const Case cases[] = {{10, 9, 10, 9}, {10, 10, 15, 0}, {95, 30, 100, 20}, {100, 30, 100, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slots) + " places, " + std::to_string(c.diamonds) + " diamonds");
        pond->maxSlot = c.slots;
        DataManager::Slot()->Diamond = c.diamonds;
        panel->Open();
        // The buy button depends on the cap alone: with 10 places and 9 diamonds it can still be
        // pressed, and the purchase itself refuses.
        EXPECT_EQ(buyable(), c.slots < 100);
        panel->OpenBuySlot();
        EXPECT_EQ(popupY(), 0.0f);
        // This call goes past the button, so the refusal at 100 places must be made inside BuySlot
        // too. The popup is parked whether or not the purchase went through.
        panel->BuySlot();
        EXPECT_EQ(popupY(), GameInterfaceManager::kParked);
        EXPECT_EQ(pond->maxSlot, c.slotsAfter);
        EXPECT_EQ(DataManager::Slot()->Diamond, c.diamondsAfter);
        EXPECT_EQ(label(), "0/" + std::to_string(c.slotsAfter));
        EXPECT_EQ(buyable(), c.slotsAfter < 100);
        panel->Close();
        seconds(0.3f);
    }
}

// The label must be brought up to date even though the panel stays hidden, and the player must not
// lose control to a panel that is not there.
TEST_F(PondPanelTest, DuringASceneChangeThePanelIsRefreshedButNotShown) {
    pond->data = {FishPondData("Fish", 15)};
    PC::onChangeScene = true;
    panel->Open();
    EXPECT_EQ(label(), "1/10");
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(AC::controllable);
}

}  // namespace
