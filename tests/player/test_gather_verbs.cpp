// The pickaxe, axe and forest verbs in the forest scene, and the land's scene
// parts: the rocks' and spots' looks, the logs, the rooms of the house, the
// arrow, the sky overlay and the effects that run on while paused.
#include <string>

#include "data/DataManager.h"
#include "shell/MoneyManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "farm/Effects.h"
#include "farm/FirewoodManager.h"
#include "farm/ForestManager.h"
#include "farm/HiddenObjectManager.h"
#include "farm/MineManager.h"
#include "farm/RenovationManager.h"
#include "farm/SkyColorControl.h"
#include "farm/TileControl.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;

namespace {

using AC = ActionController;
using PC = PlayerController;

// Plays the pickaxe, axe, hand and sickle on objects of the loaded scenes, then checks the save
// records, the hand and the looks of the objects. A test first edits the DataManager's records,
// then calls load, which builds the scene from them and fetches the hub. It then calls press,
// which sets the target and the tool in static fields before the button goes to the hub. The verbs
// run on over time, so the seconds() between press and checks are part of what is tested. The
// later tests use the same fixture without press, for rooms, sky and effects.
class LandSceneTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        s = DataManager::Slot();
        s->Weather = "None";
        // Below the maximum and above zero, so that each verb's cost shows as an exact difference:
        // 40 becomes 38 after the pickaxe and 37 after the axe.
        s->Stamina = 40;
        s->MaxStamina = 50;
        s->DayTime = 1.0f;  // past the morning's messages, which would hold the hub
        s->CameForm = "FarmScene";
        DataManager::mine->tiles.clear();
        // x is the outer loop, so a rock's index is x * 4 + y: Rock12 is 1 * 4 + 2 = 6 and Rock33
        // is 15. The tests rely on this order to pair object names with records.
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) DataManager::mine->tiles.emplace_back(x, y, "None", "None");
        DataManager::forestProfile->tiles.clear();
        DataManager::forestProfile->tiles2.clear();
        // Here the index is x * 3 + y, and Yam grows only on the diagonal: Spot00 is 0, Spot11 is
        // 4, while Spot01 is 1 and has nothing.
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y) DataManager::forestProfile->tiles.emplace_back(x, y, y == x ? "Yam" : "none");
    }
    // The hub is looked up again after each load, so that press uses the one of the scene now
    // running. Object pointers taken before a load must not be used after it; the tests search by
    // path again.
    void load(const std::string& scene) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene));
        frames(2);
        hub = AC::Instance();
        ASSERT_NE(hub, nullptr);
    }
    // The press of the action button on that object with that hand.
    void press(engine::GameObject* target, const std::string& hand) {
        ASSERT_NE(target, nullptr);
        // Target and hand are set before the frame runs, so the game has taken them in when the
        // button comes. The hand goes into both the live field and the slot, which the verbs keep
        // equal.
        AC::currentTileSelected = target;
        PC::inHand = hand;
        s->InHand = hand;
        frames(1);
        // The hub is given a button object and not a name, so one is made for this single press
        // and destroyed right after it.
        engine::GameObject* button = engine::GameObject::Create("ButtonAction");
        hub->ActionButton(button);
        engine::World::Get().Destroy(button);
    }
    static engine::GameObject* at(const std::string& path) { return engine::GameObject::FindByPath(path); }
    // Reads the own active flag of the direct child named Whole. A missing child also gives false,
    // so a test that expects false should have seen true for the same path earlier.
    static bool wholeShown(const std::string& path) {
        for (auto* c : at(path)->transform.children())
            if (c->gameObject->name == "Whole") return c->gameObject->activeSelf();
        return false;
    }
    MineTile& rock(int i) { return DataManager::mine->tiles.at(static_cast<size_t>(i)); }

    AC* hub = nullptr;
    ProfileSlot* s = nullptr;
};

// ---- rocks ----

TEST_F(LandSceneTest, ARockWithOreGivesItToTheHeadAfterTheBreak) {
    // Written before the load, so that the scene starts with the ore already in rock 6.
    rock(6).obj = "SilverOre";
    load("ForestScene");
    // 15 is the last index of the 4 by 4 grid.
    ASSERT_NE(MineManager::TileObject(15), nullptr);
    EXPECT_TRUE(wholeShown("/MineArea/Rocks/Rock12"));
    press(at("/MineArea/Rocks/Rock12"), "PickAxe");
    ASSERT_EQ(AC::action, "Mine");
    ASSERT_EQ(PC::tileActive, 6);
    // The farmer turns to another rock during the break: the find is still this one's.
    AC::currentTileSelected = at("/MineArea/Rocks/Rock00");
    // With the next wait this brackets the moment of the find: 1.5 s after the press the ore is
    // still in the rock, and by 1.9 s it is in the hand and gone from the record.
    seconds(1.5f);
    EXPECT_EQ(PC::inHand, "Hand");  // the pickaxe has left the hand
    EXPECT_EQ(rock(6).obj, "SilverOre");
    seconds(0.4f);
    EXPECT_EQ(PC::inHand, "SilverOre");
    EXPECT_EQ(s->InHand, "SilverOre");
    EXPECT_EQ(rock(6).obj, "None");
    EXPECT_EQ(rock(6).status, "Dug");
    // Rock 0 is the one turned to during the break; a verb that read the target again at its end
    // would have dug this one.
    EXPECT_EQ(rock(0).status, "None");
    EXPECT_EQ(std::string(at("/MineArea/Rocks/Rock12")->GetComponent<TileControl>()->Look()), "Dug");
    EXPECT_FALSE(wholeShown("/MineArea/Rocks/Rock12"));
    EXPECT_EQ(s->Stamina, 38);  // the hoe's cost
}

TEST_F(LandSceneTest, AnEmptyRockKeepsThePickaxeAndABrokenOneIsLeftAlone) {
    load("ForestScene");
    press(at("/MineArea/Rocks/Rock33"), "PickAxe");
    seconds(1.3f);
    EXPECT_EQ(rock(15).status, "Dug");
    EXPECT_EQ(PC::inHand, "PickAxe");
    EXPECT_EQ(s->Stamina, 38);
    // The second press on the same rock must cost nothing: stamina stays at 38, where another blow
    // would leave 36.
    press(at("/MineArea/Rocks/Rock33"), "PickAxe");
    seconds(1.3f);
    EXPECT_EQ(s->Stamina, 38);
}

// ---- dig spots ----

TEST_F(LandSceneTest, ADiamondDugUpGoesOnToTheWallet) {
    DataManager::hiddenObj->tiles.clear();  // a new save: the spots are drawn at the scene's start
    load("ForestScene");
    ASSERT_EQ(DataManager::hiddenObj->tiles.size(), DataManager::hiddenObjTileConfig->tiles.size());
    // The drawn finds are overwritten so that only one spot holds something. A record's id carries
    // the scene's name in front, while Record() below is asked with the object's name alone.
    for (auto& t : DataManager::hiddenObj->tiles) t.obj = t.id == "ForestScene_HiddenObject02" ? "Diamond" : "None";
    const int diamonds = DataManager::Slot()->Diamond;
    press(at("/HiddenObjects/HiddenObject02"), "PickAxe");
    ASSERT_EQ(AC::action, "HiddenObject");
    seconds(2.0f);
    EXPECT_EQ(PC::inHand, "Diamond");
    // The wallet takes it from the head.
    EXPECT_TRUE(AC::Instance()->IsRunning("ManageDiamondInClass"));
    // The wallet's coroutine starts only once the diamond is in the hand, so its time comes on top
    // of the 2 s of digging.
    seconds(1.5f);
    EXPECT_EQ(DataManager::Slot()->Diamond, diamonds + 1);
    EXPECT_EQ(PC::inHand, "Hand");
    const HiddenTile* spot = HiddenObjectManager::Record("HiddenObject02");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->status, "Dug");
    EXPECT_EQ(spot->obj, "None");
    EXPECT_EQ(std::string(at("/HiddenObjects/HiddenObject02")->GetComponent<TileControl>()->Look()), "Dug");
    EXPECT_EQ(std::string(at("/HiddenObjects/HiddenObject01")->GetComponent<TileControl>()->Look()), "Normal");
}

// ---- forests ----

TEST_F(LandSceneTest, PickedByHandOrCutAwayWithTheSickle) {
    load("ForestScene");
    auto* spot = at("/ForestSpots/Spot00")->GetComponent<ForestTileControl>();
    ASSERT_TRUE(spot->haveProduct);
    EXPECT_FALSE(at("/ForestSpots/Spot01")->GetComponent<ForestTileControl>()->haveProduct);
    press(at("/ForestSpots/Spot00"), "Hand");
    ASSERT_EQ(AC::action, "Forest");
    seconds(0.8f);
    EXPECT_EQ(PC::inHand, "Yam");
    EXPECT_EQ(DataManager::forestProfile->tiles[0].product, "none");
    // The same component as before the press, so this shows that the live spot changed and not
    // just its record.
    EXPECT_FALSE(spot->haveProduct);
    EXPECT_EQ(AC::action, "Normal");

    press(at("/ForestSpots/Spot11"), "Sickle");
    ASSERT_EQ(PC::tileActive, 4);
    seconds(1.0f);
    // The sickle clears the spot but gives nothing: the hand keeps the tool, where picking by hand
    // gave the Yam.
    EXPECT_EQ(PC::inHand, "Sickle");
    EXPECT_EQ(DataManager::forestProfile->tiles[4].product, "none");
    EXPECT_FALSE(at("/ForestSpots/Spot11")->GetComponent<ForestTileControl>()->haveProduct);
    EXPECT_EQ(AC::action, "Normal");
}

// ---- firewood ----

TEST_F(LandSceneTest, AChoppedLogGivesFiveWoodAndStaysGoneForTheDay) {
    DataManager::homeProfile()->wood = 0;
    load("ForestScene");
    auto* log = at("/Firewood/Firewood01");
    ASSERT_TRUE(log->activeSelf());
    press(log, "Axe");
    ASSERT_EQ(AC::action, "firewoodAction");
    // The wood is counted by 1.0 s, while the log is hidden only between 1.0 and 1.4 s.
    seconds(1.0f);
    EXPECT_EQ(DataManager::homeProfile()->wood, 5);
    EXPECT_TRUE(log->activeSelf());  // the chop's show
    seconds(0.4f);
    EXPECT_FALSE(log->activeSelf());
    EXPECT_EQ(s->Stamina, 40 - 3);  // the axe's cost
    // The same day the log stays away; the next it stands again.
    load("ForestScene");
    EXPECT_FALSE(at("/Firewood/Firewood01")->activeSelf());
    EXPECT_TRUE(at("/Firewood/Firewood02")->activeSelf());
    // The day is changed directly in the slot; the load after it is what puts the log back.
    s->Day = 2;
    load("ForestScene");
    EXPECT_TRUE(at("/Firewood/Firewood01")->activeSelf());
}

// ---- the house ----

TEST_F(LandSceneTest, TheRoomsShowTheirThreeStatesAndTheArrowItsPreference) {
    s->Day = 10;
    // The first number of each date is compared with day 10: the gym is due today and so is
    // Active, the kitchen is due on day 11 and is still under Construction.
    DataManager::homeProfile()->roomInfoList = {RoomProfileData("r_gym01", DateData(10, 0, 1)),
                                                RoomProfileData("r_kitchen01", DateData(11, 0, 1))};
    engine::PlayerPrefs::SetInt("HomeArrow", 1);
    load("HomeScene");
    for (const char* part : {"Disabled", "Construction", "Active"}) {
        // Each part is compared with the one expected name, so exactly one of the three may be
        // shown.
        EXPECT_EQ(at(std::string("/Rooms/r_gym01/") + part)->activeSelf(), std::string(part) == "Active") << part;
        EXPECT_EQ(at(std::string("/Rooms/r_kitchen01/") + part)->activeSelf(), std::string(part) == "Construction")
            << part;
    }
    EXPECT_TRUE(at("/HomeArrow/Arrow")->activeSelf());
    DataManager::homeProfile()->roomInfoList.clear();
    // Goes with the clearing of the list, before the reload; with no record left, the kitchen must
    // show Disabled.
    RenovationManager::ResetDict();
    engine::PlayerPrefs::SetInt("HomeArrow", 0);
    load("HomeScene");
    EXPECT_TRUE(at("/Rooms/r_kitchen01/Disabled")->activeSelf());
    EXPECT_FALSE(at("/Rooms/r_kitchen01/Active")->activeSelf());
    EXPECT_FALSE(at("/HomeArrow/Arrow")->activeSelf());
}

// ---- the sky and the effects ----

TEST_F(LandSceneTest, TheSkyTakesTheBandOfTheHourAndKeepsItAtMidnight) {
    load("FarmScene");
    auto* sky = at("/SkyColor")->GetComponent<SkyColorControl>();
    auto* overlay = at("/SkyColor")->GetComponent<engine::ScreenPicture>();
    EXPECT_FLOAT_EQ(overlay->pixelInset.z, static_cast<float>(engine::Screen::width));  // 320 wide, scaled
    EXPECT_EQ(sky->color, "earlyMorning");
    EXPECT_EQ(overlay->color, sky->earlyMorning);
    // An hour is 30 units and zero is 06:00: 15 * 30 = 450 is 21:00, and 18 * 30 = 540 is 24:00.
    s->DayTime = 15 * 30.0f;  // 21:00
    frames(1);
    EXPECT_EQ(sky->color, "lateNight");
    s->DayTime = 18 * 30.0f;  // midnight: the night's tint stays
    frames(1);
    EXPECT_EQ(sky->color, "lateNight");
    EXPECT_EQ(overlay->color, sky->lateNight);
}

TEST_F(LandSceneTest, ATemplateGeneratorWithItsDefaultsMakesFourCopiesInASecond) {
    load("FarmScene");
    auto* o = engine::GameObject::Create("Generator");
    auto* g = o->AddComponent<TemplateGenerator>();
    g->createThis = {"Object/Effect/DestroyFX"};
    seconds(0.5f);
    // The copies come one after another: at least one but not all four by 0.5 s, all four by 1.5
    // s, and no fifth by 2.5 s.
    EXPECT_GE(g->made(), 1);
    EXPECT_LT(g->made(), 4);
    seconds(1.0f);
    EXPECT_EQ(g->made(), 4);
    seconds(1.0f);
    EXPECT_EQ(g->made(), 4);
}

TEST_F(LandSceneTest, ParticlesMoveOnWhileAPanelHasPausedTheGame) {
    load("FarmScene");
    auto* o = engine::GameObject::Create("Sparks");
    auto* p = o->AddComponent<engine::ParticleSystem>();
    // At 20 a second about 20 particles appear in the paused second, and a lifetime of 10 s keeps
    // them all alive; the check for more than 10 leaves room for frame steps.
    p->rate = 20.0f;
    p->lifetime = 10.0f;
    o->AddComponent<UnscaledTimeParticle>();
    auto* hidden = engine::GameObject::Create("Flash");
    auto* q = hidden->AddComponent<engine::ParticleSystem>();
    q->rate = 20.0f;
    // This object has no UnscaledTimeParticle, so its particles show that they also move on under
    // HideObjectOnTime. Its 2 s run in unscaled time: still shown after 1.0 s, hidden by 2.2 s.
    hidden->AddComponent<HideObjectOnTime>()->cntTime = 2.0f;
    frames(1);
    engine::Time::timeScale = 0.0f;
    const double before = p->time();
    seconds(1.0f);
    EXPECT_GT(p->time(), before + 0.9);
    EXPECT_GT(p->particles().size(), 10u);
    EXPECT_GT(q->particles().size(), 10u);
    EXPECT_TRUE(hidden->activeSelf());
    seconds(1.2f);
    EXPECT_FALSE(hidden->activeSelf());
    // The time scale is static and would outlive this test. Only EXPECT checks stand since the
    // pause, so a failed one still reaches this line.
    engine::Time::timeScale = 1.0f;
}

}  // namespace
