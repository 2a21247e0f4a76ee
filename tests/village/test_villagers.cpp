// The villagers' rules (schedules, presence, friendship, texts) and the talk
// panel's flows in the village: talks, gifts and give-backs, the chest.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "events/SantaVillage.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "tests/village/ProgressFixture.h"
#include "village/GameUnlockSystem.h"
#include "village/NpcControl.h"
#include "village/NpcDialogInterfaceManager.h"
#include "village/NpcManager.h"

using namespace Brindle;

namespace {

// Tests the villagers first as rules on records and then through the talk panel in loaded scenes.
// The clock and the schedule windows decide a villager's stand point, and that stand point, with a
// few special cases, decides who is present. Friendship points set the hearts and the level of the
// talk texts, and gifts raise the points and can bring a gift back. Stand points persist between
// updates, so the order of the clock changes matters, and the scene tests set the clock before
// they load a scene.
class VillagerRulesTest : public testing_support::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        TextManager::SetLanguage("EN");
    }
    // One villager "Ann" with the given windows, in the records and the table.
    void only(std::vector<NpcStandPoint> windows, const std::string& standPoint = "FarmScene") {
        // Ann likes Corn for 2 points and Cake for 5. She has one text at talk level 0, an empty
        // row at level 1, two texts at level 2 and no rows above that, which covers each case of
        // the message lookup.
        Npc ann("Ann", "Egg", {NpcLike("Corn", 2), NpcLike("Cake", 5)},
                {NpcMessage(0, {NpcDialog("NPC_Boon_Talk0_1")}), NpcMessage(1, {}),
                 NpcMessage(2, {NpcDialog("NPC_Boon_Talk2_1"), NpcDialog("NPC_Boon_Talk2_2")})},
                "NPC_Boon_Give", "NPC_Boon_Reject", std::move(windows));
        ann.npcThank = {NpcThank(0, "NPC_Boon_Thank0"), NpcThank(3, "NPC_Boon_Thank3")};
        DataManager::npcConfig->npcs = {ann, Npc("Wizard", "TimeMachine", {}, {}, "", "",
                                                 {NpcStandPoint("ForestScene2", "6:0", "24:0")})};
        // Replaces the records as well as the table, so ids such as "Nobody" or "Tida" have no
        // entry in either.
        DataManager::npcProfile->npcData = {NpcData("Ann", "false", "false", 0, "false", standPoint),
                                            NpcData("Wizard", "true", "false", 25, "false", "ForestScene")};
    }
    // Moves the clock, updates the stand points and reads Ann's. When no window fits, the answer
    // depends on the calls made before.
    std::string standAt(float dayTime) {
        s->DayTime = dayTime;
        NpcManager::UpdateStandPoint();
        return NpcManager::GetStandScene("Ann");
    }
};

TEST_F(VillagerRulesTest, ScheduleWindows) {
    // The clock counts 30 units an hour from 6:00, so 8:00 is 60, 11:00 is 150, 12:00 is 180 and
    // 14:00 is 240.
    only({NpcStandPoint("VillageScene", "8:0", "12:0"), NpcStandPoint("HomeScene", "11:0", "14:0"),
          NpcStandPoint("ForestScene", "15:30", "16:0")});
    struct Case {
        float dayTime;
        const char* scene;
        const char* why;
    } cases[] = {
        {160, "HomeScene", "overlapping windows: the last that holds the clock wins"},
        {60, "VillageScene", "a window's start is inside it"},
        {59, "VillageScene", "no window holds the clock: the stand point is kept"},
        {240, "VillageScene", "a window's end is outside it (14:00 ends the house's)"},
        // 15:30 counts 15 x 30 + 30 / 2 - 180 = 285, as the shop hours do.
        {285, "ForestScene", "minutes count half"},
        {284, "ForestScene", "kept from before"},
    };
    // The cases run in order on one record. Day time 59 gives VillageScene only because the case
    // before it left her there.
    for (const Case& c : cases) EXPECT_EQ(standAt(c.dayTime), c.scene) << c.why << " (day time " << c.dayTime << ")";

    NpcManager::SetOnQuest("Ann", "true");
    // Day time 100 lies inside the village window of 60 to 180, so without the quest she would
    // move there.
    EXPECT_EQ(standAt(100), "ForestScene") << "a villager on a quest keeps its stand point";
    EXPECT_EQ(NpcManager::GetStandScene("Wizard"), "ForestScene2");
    // His window covers the whole day, so an update would put him back in ForestScene2 if the
    // finished deal were not checked first.
    NpcManager::SetStandPoint("Wizard", "");
    NpcManager::SetGotItem("Wizard");
    NpcManager::UpdateStandPoint();
    EXPECT_EQ(NpcManager::GetStandScene("Wizard"), "") << "the wizard is not placed once his deal is done";
}

TEST_F(VillagerRulesTest, PresenceInTheScene) {
    // Presence reads the stand point from the record, so no windows are needed. The scene name
    // must match in full, and "VillageScene2" is a different place.
    only({}, "VillageScene");
    EXPECT_TRUE(NpcManager::IsPresent("Ann", "VillageScene"));
    EXPECT_FALSE(NpcManager::IsPresent("Ann", "VillageScene2"));
    s->Year = 4;
    EXPECT_FALSE(NpcManager::IsPresent("Tida", "VillageScene")) << "Tida comes in the fifth year";
    s->Year = 5;
    // Tida has no record here: from year 5 on she counts as present whatever scene is asked about.
    EXPECT_TRUE(NpcManager::IsPresent("Tida", "AnyScene"));
    // The wizard needs his unlock flag, a matching stand point and an open deal. Each of the next
    // checks changes one of these.
    GameUnlockSystem::SetAvailable("WizardUnlocked", "false");
    EXPECT_FALSE(NpcManager::IsPresent("Wizard", "ForestScene"));
    GameUnlockSystem::SetAvailable("WizardUnlocked", "true");
    EXPECT_TRUE(NpcManager::IsPresent("Wizard", "ForestScene"));
    NpcManager::SetGotItem("Wizard");
    EXPECT_FALSE(NpcManager::IsPresent("Wizard", "ForestScene")) << "not after his deal";
}

TEST_F(VillagerRulesTest, RelationBoosterCapHeartsAndTalkLevels) {
    only({});
    auto& ann = *NpcManager::Data("Ann");
    DataManager::specialProfile->specialList = {SpecialData("npc", 2, 2)};
    ann.relationPoint = 95;
    NpcManager::SetRelationShip("Ann", 3);
    EXPECT_EQ(ann.relationPoint, 101) << "95 + 3 x 2 stops at 101";
    NpcManager::SetRelationShip("Ann", 3);
    EXPECT_EQ(ann.relationPoint, 101);
    // The booster doubles losses as well: 101 - 100 x 2 = -99.
    NpcManager::SetRelationShip("Ann", -100);
    EXPECT_EQ(ann.relationPoint, -99) << "no lower bound";

    NpcManager::SetHaveMet("Ann");
    // A heart stands for 25 full points, so 99 still gives 3. The talk level is the hearts plus
    // one once the villager has been met, and 101 points stay at 4 hearts.
    for (auto [points, hearts, level] : {std::tuple{24, 0, 1}, {25, 1, 2}, {99, 3, 4}, {100, 4, 5}, {101, 4, 5}}) {
        ann.relationPoint = points;
        EXPECT_EQ(NpcManager::Hearts(points), hearts) << points;
        EXPECT_EQ(NpcManager::TalkLevel("Ann"), level) << points;
    }
    ann.haveMet = "false";
    EXPECT_EQ(NpcManager::TalkLevel("Ann"), 0) << "before the first meeting";

    // Unknown ids answer their defaults and change nothing.
    NpcManager::SetRelationShip("Nobody", 5);
    EXPECT_EQ(NpcManager::GetRelationPoint("Nobody"), 0);
    EXPECT_EQ(NpcManager::GetNpcItem("Nobody"), "Stone");
    EXPECT_EQ(NpcManager::GetStandScene("Nobody"), "VillageScene");
    // A missing reject text comes back as the word "null", while a missing talk message is an
    // empty string, so callers have to test for both.
    EXPECT_EQ(NpcManager::GetRejectMessage("Nobody"), "null");
    EXPECT_EQ(NpcManager::GetMessage("Nobody", 0), "");
}

TEST_F(VillagerRulesTest, ThankRowsAndMessages) {
    only({});
    EXPECT_EQ(NpcManager::GetItemRelationPoint("Ann", "Cake"), 5);
    EXPECT_EQ(NpcManager::GetItemRelationPoint("Ann", "Stone"), 0) << "an item not liked";
    // A gift worth 5 has no row of its own and uses the one for 3. A value of 2 is not rounded to
    // a neighbouring row and gives "null".
    EXPECT_EQ(NpcManager::GetThankMessage("Ann", 5), TextManager::GetText("NPC_Boon_Thank3")) << "above 3: the row for 3";
    EXPECT_EQ(NpcManager::GetThankMessage("Ann", 0), TextManager::GetText("NPC_Boon_Thank0"));
    EXPECT_EQ(NpcManager::GetThankMessage("Ann", 2), "null") << "no row for 2";
    EXPECT_EQ(NpcManager::GetMessage("Ann", 1), "") << "a row without texts";
    EXPECT_EQ(NpcManager::GetMessage("Ann", 4), "") << "no row of that level";

    // The choice is the seeded generator's: the same seed, the same texts.
    auto draws = [] {
        std::vector<std::string> out;
        // Keys are collected instead of texts, so two texts that read alike would still be told
        // apart.
        for (int i = 0; i < 12; ++i) out.push_back(NpcManager::MessageKey("Ann", 2));
        return out;
    };
    engine::Random::InitState(7);
    const std::vector<std::string> first = draws();
    // The first run moved the generator on, so the same seed is set again before the draws are
    // repeated.
    engine::Random::InitState(7);
    EXPECT_EQ(draws(), first);
    // Both texts must turn up among the twelve draws. The fixed seed makes this the same on each
    // run, not a matter of luck.
    EXPECT_NE(std::count(first.begin(), first.end(), "NPC_Boon_Talk2_1"), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), "NPC_Boon_Talk2_2"), 0);
}

// ---- the talk panel in the village ----

class TalkPanelTest : public testing_support::ProgressTest {
protected:
    // The clock and the weather are set and the stand points updated before the scene is loaded,
    // so that Mali is already placed in the village when her object is looked up.
    void SetUp() override {
        ProgressTest::SetUp();
        TextManager::SetLanguage("EN");
        engine::Screen::SetSize(1280, 720);
        s->DayTime = 240;  // 14:00: Mali stands in the village
        s->Weather = "None";
        NpcManager::UpdateStandPoint();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("VillageScene"));
        frames(3);
        panel = NpcDialogInterfaceManager::Instance();
        ASSERT_NE(panel, nullptr);
        mali = NpcControl::Of(engine::GameObject::Find("NPC_Mali"));
        ASSERT_NE(mali, nullptr);
    }
    // Gives an empty string when the image or its sprite is missing, so a failed check shows a
    // name and does not crash.
    std::string heartsSprite() const {
        auto* img = panel->relationLevel.Get<engine::Image>(panel->gameObject);
        return img && img->sprite ? img->sprite->name : "";
    }
    NpcDialogInterfaceManager* panel = nullptr;
    NpcControl* mali = nullptr;
};

TEST_F(TalkPanelTest, FirstTalkThenTheNextLevel) {
    mali->ShowDialog();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->ShownKey(), "NPC_Mali_Talk0_1");
    EXPECT_EQ(heartsSprite(), "heart0");
    // Opening the dialog marks her as met by itself, after the text for level 0 has been chosen.
    EXPECT_TRUE(NpcManager::IsHaveMet("Mali"));
    panel->HideDialog();
    EXPECT_FALSE(panel->IsShown());
    mali->ShowDialog();
    // Met and with no hearts, she is at level 1. The text within a level is drawn at random, so
    // the check covers just the start of the key.
    EXPECT_EQ(panel->ShownKey().rfind("NPC_Mali_Talk1_", 0), 0u) << panel->ShownKey();
}

TEST_F(TalkPanelTest, GiftsHeartEdgesGiveBackAndSecondGift) {
    NpcData& d = *NpcManager::Data("Mali");
    // Set by hand so that the gift is not taken for a first meeting.
    d.haveMet = "true";
    // 99 + 4 crosses to 101, but the hearts shown are those before the gift: no give-back.
    d.relationPoint = 99;
    mali->ShowThankDialog("Egg");
    EXPECT_EQ(d.relationPoint, 101);
    EXPECT_EQ(heartsSprite(), "heart3");
    EXPECT_FALSE(panel->isGive);
    panel->HideDialog();
    EXPECT_FALSE(panel->IsShown());

    // A second gift the same day: the reject text, nothing changes.
    mali->ShowThankDialog("Egg");
    // The points stand at the cap of 101 already, so the reject text is what shows that the second
    // gift was turned away.
    EXPECT_EQ(panel->ShownKey(), "NPC_Mali_Reject");
    EXPECT_EQ(d.relationPoint, 101);
    panel->HideDialog();

    // With 4 hearts and a full bag: thanks, then the give-back into the hand.
    NpcManager::ResetGotItem();
    // Five entries fill a bag of level 1, so the egg given back cannot go into it and has to go
    // into the hand.
    s->BagLevel = 1;
    DataManager::bagsProfile->items.assign(5, ItemInBag("Corn", "Item_Corn_128", 1, "true"));
    mali->ShowThankDialog("Pumpkin");
    // The points were 101 before this gift, so four hearts show, and that is what brings the
    // give-back.
    EXPECT_EQ(heartsSprite(), "heart4");
    EXPECT_TRUE(panel->isGive);
    // Closing takes two steps when a give-back is due: the first close replaces the thanks with
    // the give text and hands over the item, and the second hides the panel.
    panel->HideDialog();
    EXPECT_TRUE(panel->IsShown()) << "the give text stays until the next close";
    EXPECT_EQ(panel->ShownKey(), "NPC_Mali_Give");
    // The item in hand is kept in the controller and in the saved slot, and the two have to agree.
    EXPECT_EQ(PlayerController::inHand, "Egg");
    EXPECT_EQ(s->InHand, "Egg");
    auto* hud = GameInterfaceManager::Instance();
    EXPECT_EQ(hud->IconA(), "Hand");
    EXPECT_EQ(hud->IconB(), "FullBasket");
    panel->HideDialog();
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(TalkPanelTest, ChestCallbackRunsOnce) {
    int calls = 0;
    panel->ShowChestDialog("A chest.", [&] { ++calls; });
    EXPECT_EQ(panel->Kind(), "chest");
    panel->HideDialog();
    EXPECT_EQ(calls, 1);
    // An ordinary talk after the chest must not run the old callback again when it closes.
    mali->ShowDialog();
    panel->HideDialog();
    EXPECT_EQ(calls, 1) << "the listeners went with the close";
}

TEST_F(TalkPanelTest, SantasClaimOnlyForSanta) {
    // He is there only while his event says so.
    engine::GameObject* santaObject = engine::GameObject::FindByPath("NPC_Santa");
    ASSERT_NE(SantaVillage::Of(santaObject), nullptr);
    // His event makes him present, so this has to come before the talk with him.
    SantaVillage::Of(santaObject)->Active();
    NpcControl* santa = NpcControl::Of(santaObject);
    ASSERT_NE(santa, nullptr);
    std::string opened;
    // The hook records the id it is given, which shows who the popup was asked for without opening
    // one.
    NpcDialogInterfaceManager::Hooks::SpecialDialogPopup_Open.Set(
        [&](const std::string& id, int, std::function<void()>) { opened = id; });
    mali->ShowDialog();
    // The click is sent straight to the handler, so the handler itself must check who is talking
    // and leave Mali's dialog open.
    panel->ClickSpecialButton();
    EXPECT_TRUE(panel->IsShown()) << "no special button for anyone but Santa";
    EXPECT_EQ(opened, "");
    panel->HideDialog();
    santa->ShowDialog();
    EXPECT_EQ(panel->Kind(), "santa");
    // Santa's dialog swaps the normal button for the special one.
    EXPECT_FALSE(panel->normalButton.Resolve(panel->gameObject)->activeSelf());
    EXPECT_TRUE(panel->specialButton.Resolve(panel->gameObject)->activeSelf());
    panel->ClickSpecialButton();
    // The click closes the talk first-hand and passes Santa's id on to the popup hook.
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(opened, "Santa");
}

class WizardTest : public testing_support::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        TextManager::SetLanguage("EN");
        engine::Screen::SetSize(1280, 720);
        // 11 x 30 - 180 = 150. The unlock flag below has to be set before the scene loads, or the
        // wizard would not be shown.
        s->DayTime = 150;  // 11:00: the wizard is in the forest
        s->Weather = "None";
        GameUnlockSystem::SetAvailable("WizardUnlocked", "true");
        NpcManager::UpdateStandPoint();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("ForestScene"));
        frames(3);
    }
};

TEST_F(WizardTest, TimeMachineTurnsTheClockBackAndSendsHimAway) {
    engine::GameObject* o = engine::GameObject::Find("NPC_Wizard");
    ASSERT_NE(o, nullptr) << "shown while unlocked and his deal is open";
    NpcDialogInterfaceManager* panel = NpcDialogInterfaceManager::Instance();
    NpcControl::Of(o)->ShowDialog();
    EXPECT_EQ(panel->Kind(), "wizard");
    EXPECT_TRUE(panel->wizardOkButton.Resolve(panel->gameObject)->activeSelf());
    // The normal button stays beside the accept button and serves as the refusal, so its label
    // changes to "Cancel".
    EXPECT_EQ(panel->normalButtonLabel.Get<engine::Text>(panel->gameObject)->text, TextManager::GetText("Cancel"));
    panel->AcceptWizardTimeMachine();
    EXPECT_FALSE(panel->IsShown());
    // The panel closes at once, but his leaving is checked after three seconds to give it time to
    // finish.
    seconds(3.0f);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(NpcManager::IsGotItem("Wizard"));
    EXPECT_EQ(NpcManager::GetStandScene("Wizard"), "");
    // Three hours are 90 units, so the clock goes from 150 to 60. The limit of 70 leaves 10 units
    // for time that passes during the wait.
    EXPECT_LT(s->DayTime, 150.0f - 80.0f) << "three hours back";
}

}  // namespace
