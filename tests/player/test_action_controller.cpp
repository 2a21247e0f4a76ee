// The action hub: the gate and the verb table, stamina and the collapse, the
// input freeze, the hotbars and the action buttons' icons, the farmer's shows.
#include <algorithm>
#include <string>
#include <vector>

#include "data/ObjectLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "economy/Gym.h"
#include "engine/physics/Physics.h"
#include "player/VerbTable.h"
#include "shell/TriggerTutorialScript.h"
#include "shell/WarningDialog.h"
#include "village/NpcControl.h"
#include "village/NpcManager.h"
#include "tests/player/PlayerFixture.h"

using namespace Brindle;

namespace {

class HubTest : public player_test::FarmerTest {
protected:
    void SetUp() override {
        FarmerTest::SetUp();
        hub = ActionController::Instance();
        ASSERT_NE(hub, nullptr);
        s = DataManager::Slot();
        s->Stamina = 40;
        s->MaxStamina = 50;
        s->FallingDown = 0;
        s->BagLevel = 2;
    }
    void press(const std::string& command) {
        engine::GameObject* button = engine::GameObject::Create(command);
        hub->ActionButton(button);
        engine::World::Get().Destroy(button);
    }
    std::string pose() { return PlayerAnimation::instance()->StateName(); }
    // Back to the start: no routine of the hub, control given, the farmer idle.
    void calm() {
        hub->StopAllCoroutines();
        AC::controllable = true;
        AC::canSelect = true;
        AC::frozenUntil = 0.0;
        for (auto* a : PlayerAnimation::instance()->animators()) a->Play("Idle", 0);
        frames(1);
    }
    engine::GameObject* slot(const std::vector<engine::ObjectRef>& bar, size_t i) { return hud->Obj(bar.at(i)); }
    std::string slotSprite(const std::vector<engine::ObjectRef>& bar, size_t i) {
        return slot(bar, i)->GetComponent<engine::Image>()->sprite->name;
    }
    // Every plot of the field as given; the seed and fertilizer packets in the bag.
    static void plots(const FarmTile& each) {
        DataManager::farm->tiles.assign(16, each);
        DataManager::seedsProfile->seedItems = {{"CornSeed", "CornSeed", 5, "true"},
                                                {"Fertilizer", "Fertilizer", 5, "true"}};
    }
    // The warning dialog shows the message of that key.
    static bool dialogShows(const std::string& key) {
        const WarningDialog* w = WarningDialog::Instance();
        return w && w->IsShown() && w->ShownKey() == key;
    }

    ActionController* hub = nullptr;
    ProfileSlot* s = nullptr;
};

// ---- stamina ----

TEST_F(HubTest, AChargeReactsOnlyWhenItCrossesAHalfOrAQuarterWithAToolInHand) {
    struct Case {
        int max, before, cost;
        const char* hand;
        int after, fallingDown;
        const char* pose;
        bool frozen;
    };
    const Case cases[] = {
        {100, 50, 1, "Hoe", 49, 0, "tired1", true},      // from the half to just below it
        {100, 51, 1, "Hoe", 50, 0, "Idle", false},       // to the half exactly: not below it
        {100, 25, 1, "Hoe", 24, 0, "tired2", true},      // the quarter
        {100, 26, 1, "Hoe", 25, 0, "Idle", false},
        {100, 80, 90, "Hoe", 0, 0, "tired1", true},      // above half to 0: the first pose only, no fall
        {20, 1, 5, "Hoe", 0, 1, "tired2", true},         // below a quarter to 0: the fall
        {100, 50, 1, "Corn", 49, 0, "Idle", false},      // a crop in hand: no reaction
        {0, 10, 1, "Hoe", 9, 0, "Idle", false},          // no maximum: no fraction to cross
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.max) + " " + std::to_string(c.before) + " -" + std::to_string(c.cost) + " " +
                     c.hand);
        calm();
        s->FallingDown = 0;
        s->MaxStamina = c.max;
        s->Stamina = c.before;
        PC::inHand = c.hand;
        ActionController::UseStamina(c.cost);
        frames(2);
        EXPECT_EQ(s->Stamina, c.after);
        EXPECT_EQ(s->FallingDown, c.fallingDown);
        EXPECT_EQ(pose(), c.pose);
        EXPECT_EQ(AC::controllable, !c.frozen);
    }
}

TEST_F(HubTest, ChargesFollowTheActionTable) {
    PC::inHand = "Corn";
    s->Stamina = 40;
    ActionController::UsedStamina("Hoe");  // 2 in the packaged table
    EXPECT_EQ(s->Stamina, 38);
    ActionController::UsedStamina("NoSuchAction");
    EXPECT_EQ(s->Stamina, 38);
    EXPECT_EQ(std::string(Cost("ActionTiles", "Hoe").stamina), "Hoe");
    EXPECT_FLOAT_EQ(Cost("ActionMine", "Find").freeze, 1.8f);
    EXPECT_FLOAT_EQ(Cost("ActionMine", "Nothing").freeze, 1.1f);  // the row for every case
    EXPECT_EQ(StaminaId(Cost("PickForestProduct"), "Yam"), "Yam");
    EXPECT_FLOAT_EQ(Cost("NoSuchVerb").freeze, 0.0f);
}

TEST_F(HubTest, TheThirdCollapseOfTheDayFaintsAndShowsTheFaintDialog) {
    PC::inHand = "Hoe";
    s->Stamina = 0;
    ActionController::StartFallingDown();
    frames(2);
    EXPECT_EQ(s->FallingDown, 1);
    EXPECT_EQ(pose(), "tired2");
    seconds(3.3f);
    EXPECT_EQ(pose(), "Idle");
    EXPECT_TRUE(AC::controllable);
    ActionController::StartFallingDown();
    seconds(3.3f);
    EXPECT_FALSE(dialogShows("FallingDown"));
    ActionController::StartFallingDown();
    frames(2);
    EXPECT_EQ(s->FallingDown, 3);
    EXPECT_EQ(pose(), "fallingdown");
    seconds(3.3f);
    EXPECT_FALSE(dialogShows("FallingDown"));
    seconds(0.4f);
    EXPECT_TRUE(dialogShows("FallingDown"));
    EXPECT_EQ(hud->slideIn(), 0);
    // The faint's freeze ends with the message coming up: control stays taken
    // while the message waits to be closed.
    seconds(2.0f);
    EXPECT_TRUE(dialogShows("FallingDown"));
    EXPECT_FALSE(AC::controllable);
    EXPECT_FALSE(AC::canSelect);
}

// ---- the input freeze ----

TEST_F(HubTest, OverlappingFreezesGiveControlBackOnlyAfterTheLatestEnds) {
    ActionController::FreezingForAWhile(1.0f);
    seconds(0.5f);
    ActionController::FreezingForAWhile(1.0f);  // ends at 1.5
    seconds(0.6f);                              // 1.1: the first has ended
    EXPECT_FALSE(AC::controllable);
    EXPECT_FALSE(AC::canSelect);
    seconds(0.45f);  // 1.55
    EXPECT_TRUE(AC::controllable);
    EXPECT_FALSE(AC::canSelect);
    seconds(0.1f);
    EXPECT_TRUE(AC::canSelect);
    // A long freeze is not cut short by a short one started inside it.
    ActionController::FreezingForAWhile(2.0f);
    seconds(0.2f);
    ActionController::FreezingForAWhile(0.3f);
    seconds(0.5f);
    EXPECT_FALSE(AC::controllable);
    seconds(1.4f);
    EXPECT_TRUE(AC::controllable);
}

TEST_F(HubTest, AFreezeEndingDuringACastOrAnExerciseLeavesControlTaken) {
    hub->isFishing = true;
    hub->waitTime = 25.0f;  // the line stays out
    ActionController::FreezingForAWhile(0.5f);
    seconds(0.8f);
    EXPECT_FALSE(AC::controllable);
    EXPECT_TRUE(AC::canSelect);
    hub->isFishing = false;
    GameInterfaceManager::Hooks::GymManager_IsStartExercise.Set([] { return true; });
    ActionController::FreezingForAWhile(0.5f);
    seconds(0.8f);
    EXPECT_FALSE(AC::controllable);
}

// ---- the gate and the commands ----

TEST_F(HubTest, TheGateRefusesWhileControlIsTakenAndTheActionButtonStopsAnExercise) {
    // The hoe's verb on a bare plot runs as the routine "ActionTiles".
    plots(FarmTile(0, 0, "None", "None", "None", "None", 0, "None", 0, 0));
    auto tilled = [this] { return hub->IsRunning("ActionTiles"); };
    AC::action = "Tile";
    PC::tileActive = 3;
    PC::inHand = "Hoe";
    AC::controllable = false;
    AC::canMove = false;
    press("ButtonAction");
    EXPECT_FALSE(tilled());
    EXPECT_TRUE(AC::canMove);
    // An exercise under way: the detail button leaves it, the action button stops it.
    engine::GameObject* gymObject = engine::GameObject::Create("Gym");
    auto* gym = gymObject->AddComponent<ExerciseMachineManager>();
    ASSERT_EQ(ExerciseMachineManager::Instance(), gym);
    gym->isStartExercise = true;
    press("ButtonDetail");
    EXPECT_TRUE(gym->isStartExercise);
    press("ButtonAction");
    EXPECT_FALSE(gym->isStartExercise);
    EXPECT_FALSE(tilled());
    engine::World::Get().Destroy(gymObject);
    // In a tired pose, and while a line is out, the press is refused too.
    AC::controllable = true;
    PlayerAnimation::Tired();
    frames(1);
    press("ButtonAction");
    EXPECT_FALSE(tilled());
    seconds(2.5f);
    hub->isFishing = true;
    press("ButtonAction");
    EXPECT_FALSE(tilled());
    hub->isFishing = false;
    AC::action = "Tile";  // the farmer's sensing put it back meanwhile
    PC::tileActive = 3;
    press("ButtonAction");
    EXPECT_TRUE(tilled());
}

TEST_F(HubTest, WhileFishingTheActionButtonCancelsTheCastAfterHalfASecond) {
    auto cancelling = [this] { return hub->IsRunning("CancelFishing"); };
    hub->isFishing = true;
    hub->fishingTime = 0.3f;
    press("ButtonAction");
    EXPECT_FALSE(cancelling());
    hub->fishingTime = 0.6f;
    press("ButtonDetail");
    EXPECT_FALSE(cancelling());
    press("ButtonAction");
    EXPECT_TRUE(cancelling());
    EXPECT_FALSE(hub->isFishing);
    EXPECT_TRUE(hub->isCancelFishing);
}

// Each (action, hand, state) is decided by its row of the table, and by no other.
TEST_F(HubTest, APressIsDecidedByTheFirstRowThatMatches) {
    struct Case {
        const char* action;
        const char* hand;
        int stamina;
        const char* row;  // the row whose verb runs; nullptr: the press ends before any
        bool wrongTool = false;
        bool faints = false;
    };
    const Case cases[] = {
        {"Tile", "Stone", 40, "9"},
        {"Tile", "CornSeed", 40, "9a"},
        {"Tile", "CornSeed", 0, nullptr, false, true},
        {"Tile", "Fertilizer", 40, "9b"},
        {"Tile", "Bread", 0, "9c"},  // eating needs no stamina
        {"Tile", "Hoe", 40, "9e"},
        {"Mine", "PickAxe", 40, "10"},
        {"Mine", "PickAxe", 0, nullptr, false, true},
        {"Mine", "Hoe", 0, nullptr, true},                  // the wrong tool charges nothing
        {"HiddenObject", "Axe", 40, nullptr, true},
        {"Forest", "Hand", 40, "13"},
        {"Forest", "Sickle", 40, "13a"},
        {"Forest", "Axe", 0, nullptr, false, true},         // the forest faints whatever the hand
        {"GrainTile", "Hoe", 40, "14"},
        {"NPC", "Hand", 40, "15a"},
        {"NPC", "Corn", 40, "15"},
        {"CHEST", "Hand", 40, "16"},
        {"Animal", "Hand", 40, "24"},
        {"Animal", "Hand", 0, nullptr, false, true},
        {"Animal", "CowMedicine", 40, nullptr},             // a healthy animal
        {"Animal", "Corn", 40, "24x"},                      // the row decides, without a verb: nothing is thrown
        {"FoodTray", "Grain", 40, "25"},
        {"AnimalProduct", "Hand", 40, "26"},
        {"Fishing", "Fishing", 40, "28"},
        {"Fishing", "Fishing", 0, nullptr, false, true},
        {"Well", "Watering2", 40, "29"},
        {"Well", "CornSeed", 40, "35"},                     // the last row: only the hand decides
        {"Normal", "Bread", 40, "35"},
        {"NoticeUnlockForest", "Hand", 40, "7"},
    };
    DataManager::mine->tiles.assign(16, MineTile(0, 0, "None", "None"));
    // A met villager in front takes gifts.
    engine::GameObject* villager = engine::GameObject::Create("NPC_Mali");
    villager->AddComponent<NpcControl>()->id = "Mali";
    NpcManager::SetHaveMet("Mali");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " with " + c.hand + " at " + std::to_string(c.stamina));
        const int faints = s->FallingDown;
        engine::LogCapture log;
        AC::controllable = true;
        AC::action = c.action;
        AC::npc = villager;
        AC::point = glm::vec3(0.0f);
        PC::tileActive = 2;
        PC::hiddenActive = "Spot1";
        PC::inHand = c.hand;
        s->Stamina = c.stamina;
        const int sounds = static_cast<int>(engine::Audio::Events().size());
        const VerbRow* row = VerbToRun(*hub);
        EXPECT_EQ(row ? std::string(row->id) : std::string("none"), c.row ? std::string(c.row) : std::string("none"));
        EXPECT_EQ(s->FallingDown - faints, c.faints ? 1 : 0);
        EXPECT_EQ(static_cast<int>(engine::Audio::Events().size()) - sounds, c.wrongTool ? 1 : 0);
        EXPECT_EQ(s->Stamina, c.stamina) << "the table charges nothing: the verbs do";
        hub->StopAllCoroutines();
        s->FallingDown = 0;
    }
}

// The action button runs the deciding row's verb: its routine starts on the hub under the verb's name.
TEST_F(HubTest, AnActionButtonPressStartsTheVerbOfItsRow) {
    struct Case {
        const char* action;
        const char* hand;
        const char* routine;  // nullptr: no verb's routine starts
        FarmTile plot = FarmTile(0, 0, "None", "None", "None", "None", 0, "None", 0, 0);
    };
    const Case cases[] = {
        {"Tile", "CornSeed", "InseminateSeed", FarmTile(0, 0, "Dug", "None", "None", "None", 0, "None", 0, 0)},
        {"Tile", "Fertilizer", "Manure", FarmTile(0, 0, "Dug", "Seed", "Corn", "CornSeed", 0, "None", 0, 0)},
        {"Tile", "Hoe", "ActionTiles"},
        {"Tile", "Stone", "ThrowAwayObject"},
        {"Normal", "Bread", "EatFood"},
        {"Normal", "Hoe", nullptr},  // a tool in hand and nothing faced: nothing
        {"Well", "Watering2", "RefuseWater"},
        {"Fishing", "Fishing", "Fishing"},
    };
    const char* routines[] = {"InseminateSeed", "Manure", "ActionTiles", "ThrowAwayObject",
                              "EatFood", "RefuseWater", "Fishing"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " with " + c.hand);
        calm();
        plots(c.plot);
        AC::action = c.action;
        AC::point = glm::vec3(0.0f);
        PC::tileActive = 2;
        PC::inHand = c.hand;
        s->Stamina = 40;
        press("ButtonAction");
        for (const char* r : routines)
            EXPECT_EQ(hub->IsRunning(r), c.routine && std::string(c.routine) == r) << r;
    }
    calm();
}

TEST_F(HubTest, TheHotbarTabsAndClosesActOnlyWhileTheGameIsPaused) {
    press("TabSeeds");
    seconds(0.2f);
    EXPECT_FALSE(hud->PanelObject("Seed")->activeSelf());
    press("ButtonTool");  // the hand counts as a tool
    seconds(0.3f);
    EXPECT_FALSE(AC::controllable);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    press("TabSeeds");
    seconds(0.2f);
    EXPECT_EQ(engine::RectTransform::Of(hud->PanelObject("Seed"))->anchoredPosition.y, 0.0f);
    EXPECT_EQ(engine::RectTransform::Of(hud->PanelObject("Tool"))->anchoredPosition.y, 10000.0f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    press("CloseSeed");
    seconds(0.5f);
    EXPECT_TRUE(AC::controllable);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(hud->PanelObject("Seed")->activeSelf());
    // With an item in hand there is no tool bar to open.
    PC::inHand = "Corn";
    press("ButtonTool");
    seconds(0.3f);
    EXPECT_TRUE(AC::controllable);
}

TEST_F(HubTest, ThePlayerDetailSlidesInOnceAndOut) {
    press("ButtonHidePlayerDetail");
    seconds(0.2f);
    EXPECT_FALSE(hub->isShowDetail);
    press("ButtonShowPlayerDetail");
    seconds(0.6f);
    EXPECT_TRUE(hub->isShowDetail);
    auto* panel = engine::GameObject::FindByPath("Canvas/HUD/Panels/PlayerDetail/PanelPlayerDetail");
    EXPECT_NEAR(engine::RectTransform::Of(panel)->anchoredPosition.x, -70.0f, 0.5f);
    press("ButtonHidePlayerDetail");
    seconds(0.6f);
    EXPECT_FALSE(hub->isShowDetail);
    EXPECT_NEAR(engine::RectTransform::Of(panel)->anchoredPosition.x, -630.0f, 0.5f);
}

TEST_F(HubTest, TheDetailButtonHelpsWithAToolAndPutsAnItemIntoTheBag) {
    auto bagging = [this] { return hub->IsRunning("TakeObjectToBag"); };
    PC::inHand = "Hoe";
    press("ButtonDetail");
    seconds(0.3f);
    EXPECT_EQ(engine::RectTransform::Of(hud->PanelObject("Help"))->anchoredPosition.y, 0.0f);
    hud->ClosePanel("Help");
    hud->ShowDefaultInterface();
    seconds(0.3f);
    PC::inHand = "Corn";
    press("ButtonDetail");
    EXPECT_TRUE(bagging());
    calm();
    PC::inHand = "Diamond";
    press("ButtonDetail");
    EXPECT_FALSE(bagging());
    PC::inHand = "Corn";
    DataManager::bagsProfile->items.assign(10, ObjectLibrary::GetItemInBagData("Corn"));  // BagLevel 2: full
    press("ButtonDetail");
    EXPECT_FALSE(bagging());
}

// ---- the hotbars and the icons ----

TEST_F(HubTest, ChoosingASeedHoldsItAndTakesControlForASecondAndAHalf) {
    hud->StartInterface();
    ASSERT_GE(DataManager::seedsProfile->seedItems.size(), 3u);
    hud->SelectSeedByButton(slot(hud->seedSlot, 2));
    hud->SelectSeedByButton(slot(hud->seedSlot, 1));  // a second press while the first runs
    frames(1);
    EXPECT_EQ(PC::inHand, DataManager::seedsProfile->seedItems[2].id);
    EXPECT_EQ(PC::seedIndex, 2);
    EXPECT_EQ(s->SeedsIndex, 2);
    EXPECT_EQ(PC::toolIndex, -1);
    EXPECT_EQ(PC::bagIndex, -1);
    EXPECT_EQ(PC::itemIndex, -1);
    EXPECT_EQ(iconA(), "Seed");
    seconds(0.2f);
    EXPECT_EQ(slotSprite(hud->seedSlot, 2), "ToolsButtonBG_SELECT");
    EXPECT_EQ(slotSprite(hud->toolSlot, 0), "Blank");
    EXPECT_FALSE(AC::controllable);
    seconds(1.25f);
    EXPECT_FALSE(AC::controllable);
    seconds(0.2f);
    EXPECT_TRUE(AC::controllable);
    EXPECT_FALSE(hud->selectedItem);
}

TEST_F(HubTest, ATakenToolShowsItsModelInTheHandDuringTheShow) {
    hud->StartInterface();
    hud->SelectToolByButton(slot(hud->toolSlot, 1));  // the hoe of the packaged tools
    seconds(0.3f);
    ASSERT_NE(farmer->ToolInHand(), nullptr);
    EXPECT_EQ(farmer->ToolInHand()->name, "Hoe");
    seconds(1.4f);
    EXPECT_EQ(farmer->ToolInHand(), nullptr);
    EXPECT_EQ(PC::inHand, "Hoe");
    EXPECT_EQ(iconA(), "Hoe");
}

TEST_F(HubTest, AFoodFromTheBagIsCarriedAndLeavesTheBagAnIngredientStays) {
    auto& items = DataManager::bagsProfile->items;
    items = {ObjectLibrary::GetItemInBagData("Flour"), ObjectLibrary::GetItemInBagData("Bread")};
    hud->StartInterface();
    hud->SelectBagsItemByButton(slot(hud->bagSlot, 0));
    frames(2);
    EXPECT_EQ(PC::inHand, "Hand");
    EXPECT_FALSE(hud->selectedItem);
    hud->SelectBagsItemByButton(slot(hud->bagSlot, 1));
    frames(1);
    EXPECT_EQ(PC::inHand, "Bread");
    EXPECT_EQ(iconA(), "Eat");
    EXPECT_EQ(hud->IconB(), "GetItem");
    EXPECT_EQ(PC::toolIndex, 0);
    EXPECT_EQ(items.size(), 2u);
    seconds(1.3f);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, "Flour");
    auto* head = farmer->head.Resolve(farmer->gameObject);
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->transform.childCount(), 1);
    EXPECT_EQ(head->transform.GetChild(0)->gameObject->name, "Bread");
    // The bag bar shows what is left.
    EXPECT_TRUE(slot(hud->bagItem, 0)->activeSelf());
    EXPECT_FALSE(slot(hud->bagItem, 1)->activeSelf());
}

// A booster chosen in the bag: one press, one use, one effect; an item whose
// effect text applies nothing stays in the bag. The action button pressed in
// the moment before the bag's own use is the same one use.
TEST_F(HubTest, ABoosterFromTheBagIsUsedOnceAndOnlyWhenItApplies) {
    struct Case {
        const char* special;
        bool pressInTheWait;
        size_t left;   // of the two in the bag
        float hours;   // the clock set back
    } cases[] = {{"timemachine:h3", false, 1, 3}, {"timemachine:h3", true, 1, 3},
                 {"timemachine:hx", false, 2, 0}, {"timemachine:hx", true, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.special) + (c.pressInTheWait ? ", pressed in the wait" : ""));
        calm();
        for (Item& row : DataManager::specialItemsConfig->item)
            if (row.id == "TimeMachine") row.special = c.special;
        auto& items = DataManager::bagsProfile->items;
        items.assign(2, ItemInBag("TimeMachine", "Item_TimeMachine_128", 1, "true"));
        s->DayTime = 300.0f;
        hud->StartInterface();
        hud->SelectBagsItemByButton(slot(hud->bagSlot, 0));
        frames(1);
        ASSERT_EQ(PC::inHand, "TimeMachine");
        if (c.pressInTheWait) press("ButtonAction");
        seconds(6.0f);
        EXPECT_EQ(items.size(), c.left);
        EXPECT_NEAR(s->DayTime, 300.0f - 30.0f * c.hours, 5.0f);
        EXPECT_EQ(PC::inHand, "Hand");
        EXPECT_FALSE(hud->selectedItem);
    }
}

TEST_F(HubTest, IconsAreRememberedAndRestored) {
    setIconA("Hoe");
    hud->SetDefualtIconAction();
    hud->ChangeIconAction("Enter", "Help");
    EXPECT_EQ(iconA(), "Enter");
    hud->RechangeIconAction();
    EXPECT_EQ(iconA(), "Hoe");
    EXPECT_EQ(AC::action, "Normal");
    // Releasing "T" remembers what is shown.
    setIconA("Talk");
    engine::Input::Key("T", true);
    frames(1);
    engine::Input::Key("T", false);
    frames(1);
    EXPECT_EQ(hud->mButtonA, "Talk");
    // With the rod in hand and nothing faced, A offers to cancel the cast.
    PC::inHand = "Fishing";
    AC::action = "Normal";
    hud->RechangeIconAction();
    EXPECT_EQ(iconA(), "FishingCancel");
    // Emptying the hand inside a tutorial help zone shows the special detail look.
    engine::GameObject* zone = engine::GameObject::Create("HelpZone");
    auto* script = zone->AddComponent<TriggerTutorialScript>();
    script->detailKey = "TutorialHelp";
    engine::GameObject* player = engine::GameObject::Create("Player");
    script->OnTriggerEnter(player->AddComponent<engine::BoxCollider>());
    ASSERT_EQ(TriggerTutorialScript::instance, script);
    hud->ResetItemInHand();
    EXPECT_EQ(PC::inHand, "Hand");
    EXPECT_EQ(iconA(), "Hand");
    EXPECT_EQ(hud->IconB(), hud->specialDetailSpriteName);
    engine::World::Get().Destroy(zone);
    engine::World::Get().Destroy(player);
}

TEST_F(HubTest, TheBagBarShowsFiveSlotsPerBagLevel) {
    for (int level : {1, 2, 3, 4, 5}) {
        s->BagLevel = level;
        hud->SetBagSlot();
        int on = 0;
        for (size_t i = 0; i < hud->bagSlot.size(); ++i) on += slot(hud->bagSlot, i)->activeSelf() ? 1 : 0;
        EXPECT_EQ(on, level >= 4 ? 20 : level * 5) << level;
    }
}

TEST_F(HubTest, AnItemsAmountShowsOnlyForConsumables) {
    DataManager::itemsProfile->items = {ItemInBag("CowMedicine", "Item_CowMedicine_128", 3, "true"),
                                        ItemInBag("Boot", "Item_Boot_128", 1, "false")};
    hud->StartInterface();
    EXPECT_TRUE(slot(hud->itemAmount, 0)->activeSelf());
    EXPECT_EQ(slot(hud->itemAmount, 0)->GetComponent<engine::Text>()->text, "3");
    EXPECT_FALSE(slot(hud->itemAmount, 1)->activeSelf());
    EXPECT_FALSE(slot(hud->itemItem, 2)->activeSelf());
}

// ---- the farmer's shows ----

TEST_F(HubTest, CarriedModelsComeFromTheirFoldersAndAMissingOneIsLogged) {
    EXPECT_EQ(PlayerController::CarriedModel("DogsHouse"), "Object/Tools/DogsHouse");
    EXPECT_EQ(PlayerController::CarriedModel("Scarecrow"), "Object/Tools/Scarecrow");
    EXPECT_EQ(PlayerController::CarriedModel("Stone"), "Object/Environment/Stone");
    EXPECT_EQ(PlayerController::CarriedModel("Corn"), "Object/Product/Corn");
    auto* head = farmer->head.Resolve(farmer->gameObject);
    PC::inHand = "NoSuchThing";
    {
        engine::LogCapture log;
        PlayerController::ShowItemOnHead();
        EXPECT_TRUE(log.contains("No Model: Object/Product/NoSuchThing"));
    }
    EXPECT_EQ(head->transform.childCount(), 0);
    // The empty hand and a seed show no tool.
    PC::inHand = "Hand";
    PlayerController::ShowTools();
    EXPECT_EQ(farmer->ToolInHand(), nullptr);
    PC::inHand = "CornSeed";
    PlayerController::ShowTools();
    EXPECT_EQ(farmer->ToolInHand(), nullptr);
    // The two cans: the refill can for the hand, the watering can for the verb.
    PC::inHand = "Watering";
    PlayerController::ShowTools();
    EXPECT_EQ(farmer->ToolInHand()->name, "RefusePot");
    PlayerController::ShowTools("Watering");
    EXPECT_EQ(farmer->ToolInHand()->name, "WateringPot");
    PlayerController::DestroyTools();
    frames(1);
    EXPECT_EQ(farmer->ToolInHand(), nullptr);
    // Eating: the item goes from the head to the mouth, then both are cleared.
    PC::inHand = "Bread";
    PlayerController::ShowItemOnHead();
    PlayerController::MoveFromHeadToEat();
    auto* mouth = farmer->eatPos.Resolve(farmer->gameObject);
    EXPECT_EQ(head->transform.childCount(), 0);
    EXPECT_EQ(mouth->transform.childCount(), 1);
    PlayerController::HideItemOnHead();
    frames(1);
    EXPECT_EQ(mouth->transform.childCount(), 0);
}

TEST_F(HubTest, ADiamondOnTheHeadIsHandedOnToTheWallet) {
    PC::inHand = "Diamond";
    const int before = s->Diamond;
    PlayerController::ShowItemOnHead();
    EXPECT_TRUE(hub->IsRunning("ManageDiamondInClass"));
    seconds(1.5f);
    EXPECT_EQ(s->Diamond, before + 1);
    EXPECT_EQ(PC::inHand, "Hand");
}

TEST_F(HubTest, TheHeldEntryIsTheIndexWhenItNamesTheItemElseTheFirstWithThatId) {
    std::vector<ItemInBag> list = {ItemInBag("Corn", "", 1, "true"), ItemInBag("Bread", "", 1, "true"),
                                   ItemInBag("Corn", "", 1, "true")};
    EXPECT_EQ(ActionController::HeldEntry(list, 2, "Corn"), 2);
    EXPECT_EQ(ActionController::HeldEntry(list, 1, "Corn"), 0);   // the index names another item
    EXPECT_EQ(ActionController::HeldEntry(list, 7, "Bread"), 1);   // out of range
    EXPECT_EQ(ActionController::HeldEntry(list, -1, "Yam"), -1);
    EXPECT_FALSE(ActionController::RemoveHeldEntry(list, 0, "Yam"));
    EXPECT_EQ(list.size(), 3u);
}

}  // namespace

namespace {

TEST_F(HubTest, TheBodyShowsTheSpeedShoesOnceTheyAreBought) {
    auto* body = farmer->derekBody.Resolve(farmer->gameObject);
    ASSERT_NE(body, nullptr);
    auto* look = body->GetComponent<engine::SpriteRenderer>();
    auto& stock = DataManager::toolShop->items;
    stock.push_back(ToolShop("SpeedShoes", 1, "false"));
    look->sprite = engine::Sprites::Get("Farmer");
    PlayerController::SetTextureForSpeedShoes();
    EXPECT_EQ(look->sprite->name, "Farmer");  // still in the shop's stock
    stock.erase(std::remove_if(stock.begin(), stock.end(), [](const ToolShop& t) { return t.id == "SpeedShoes"; }),
                stock.end());
    PlayerController::SetTextureForSpeedShoes();
    EXPECT_EQ(look->sprite->name, "FarmerSpeedShoes");
}

}  // namespace
