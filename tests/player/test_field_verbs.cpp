// The field verbs in the farm scene: the action button on a selected plot
// with each tool, the hand, seeds and fertiliser; the well; throwing away and
// putting down; the plot kept from the press.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "farm/FarmManager.h"
#include "farm/HomeManager.h"
#include "farm/TileControl.h"
#include "shell/ActionController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "tests/farm/FarmFixture.h"
#include "village/QuestManager.h"
#include "village/GameUnlockSystem.h"

using namespace Brindle;

namespace {

using AC = ActionController;
using PC = PlayerController;

// Runs each field verb from button press to end result in the loaded farm scene. A test prepares
// tile records and the saved slot, selects a plot and a held item, presses the action button and
// lets enough time pass for the verb to finish. It then compares the records with what the scene
// shows, the sounds played, the stamina spent and the quest counters. Selection must come before
// the press, because the hub works out its current action from the selected plot during a frame.
// Sounds are counted from a mark that press() resets, so they have to be checked before the next
// press.
class FieldVerbTest : public farm_testing::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The slot is filled before the scene loads, and the two instances are fetched only
        // afterwards, once the scene has created them. Stamina 40 and water 5 are the starting
        // figures behind the totals expected in the tests.
        slot().Stamina = 40;
        slot().MaxStamina = 50;
        slot().BagLevel = 2;
        slot().Water = 5;
        slot().Water2 = 5;
        slot().HaveScarecrow = "false";
        slot().HaveDogsHouse = "false";
        slot().DayTime = 1.0f;  // past the morning's messages, which would hold the hub
        for (const char* block : {"FarmTile2", "FarmTile3", "FarmTile4"}) GameUnlockSystem::SetAvailable(block, "true");
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("FarmScene"));
        frames(2);
        hub = AC::Instance();
        ASSERT_NE(hub, nullptr);
        hud = GameInterfaceManager::Instance();
        ASSERT_NE(hud, nullptr);
    }

    // The plot selected as a lift of the finger over it would, with that in hand.
    void face(int tile, const std::string& hand) {
        // The held item goes into both the static field and the saved slot, so the two agree
        // before the verb starts.
        AC::currentTileSelected = FarmManager::TileObject(tile);
        PC::inHand = hand;
        slot().InHand = hand;
        // One frame lets the selection turn into an action; the two checks below confirm that the
        // press will reach this plot.
        frames(1);
        ASSERT_EQ(AC::action, "Tile");
        ASSERT_EQ(PC::tileActive, tile);
    }
    // The action button, then long enough for any verb to end.
    void press(float wait = 2.5f) {
        // The mark is the length of the event log before the press, so heard() leaves out whatever
        // played earlier.
        sounds = engine::Audio::Events().size();
        engine::GameObject* button = engine::GameObject::Create("ButtonAction");
        hub->ActionButton(button);
        engine::World::Get().Destroy(button);
        seconds(wait);
    }
    // A shorter wait stops in the middle of a verb, as the splash and collapse tests need.
    void use(int tile, const std::string& hand, float wait = 2.5f) {
        face(tile, hand);
        press(wait);
    }
    // The one-shot clips played since the last press.
    std::vector<std::string> heard() const {
        std::vector<std::string> out;
        const auto& events = engine::Audio::Events();
        // Tests compare the whole list, so an extra clip fails them just as a missing one does.
        for (size_t i = sounds; i < events.size(); ++i)
            if (events[i].kind == "oneshot") out.push_back(events[i].clip);
        return out;
    }
    std::string model(int tile) {
        auto* plot = FarmManager::TileObject(tile);
        // A removed model can still be among the children while its destruction is pending, so
        // those are skipped. An empty string means the plot shows nothing.
        for (auto* c : plot->transform.children())
            if (!c->gameObject->destroyPending()) return c->gameObject->name;
        return "";
    }
    std::string look(int tile) { return FarmManager::TileObject(tile)->GetComponent<TileControl>()->Look(); }
    int packets(const std::string& id) {
        // Gives 0 both for a packet that is gone and for one left at amount 0; a test that cares
        // about the difference looks at the list itself.
        for (const auto& p : DataManager::seedsProfile->seedItems)
            if (p.id == id) return p.amount;
        return 0;
    }
    // The saved counter of a quest key.
    static int quest(const std::string& key) {
        const QuestData* q = QuestManager::QuestOf(key);
        // -1 marks an unknown key, so an expected count of 0 also proves that the quest exists.
        return q ? q->count : -1;
    }
    bool ownsTool(const std::string& id) { return DataManager::toolsProfile->GetItemByID(id) != nullptr; }
    // Starts from a sown plot and overwrites its record to make a later stage. The model is not
    // rebuilt by these writes, so a test that checks it loads the scene again.
    void crop(int index, const std::string& objectName, int havestable) {
        sow(index, "Corn");
        tile(index).type = "Plant";
        tile(index).objectName = objectName;
        tile(index).havestable = havestable;
    }

    // Belongs to the scene, so it has to be fetched again after another load.
    AC* hub = nullptr;
    GameInterfaceManager* hud = nullptr;
    size_t sounds = 0;
};

using Strings = std::vector<std::string>;

TEST_F(FieldVerbTest, TheHoeTillsAnEmptyPlotAndInTheRainLeavesItWet) {
    use(3, "Hoe");
    EXPECT_EQ(tile(3).status, "Dug");
    EXPECT_EQ(look(3), "Dug");
    EXPECT_EQ(heard(), Strings{"Effect/Hoe"});
    EXPECT_EQ(slot().Stamina, 38);  // "Hoe" costs 2
    EXPECT_EQ(quest("Dug"), 1);

    slot().Weather = "Rainy";
    use(4, "Hoe");
    EXPECT_EQ(tile(4).status, "Wet");
    EXPECT_EQ(look(4), "Wet");

    // A tilled plot or one with a weed: the wrong-tool sound and nothing else.
    tile(5).type = "Environment";
    tile(5).obj = "Grass";
    // Plot 3 was tilled above and plot 5 carries the weed. Stamina is read anew for each, since a
    // refused press must cost nothing.
    for (int t : {3, 5}) {
        SCOPED_TRACE(t);
        const std::string before = tile(t).status;
        const int stamina = slot().Stamina;
        use(t, "Hoe");
        EXPECT_EQ(tile(t).status, before);
        EXPECT_EQ(heard(), Strings{"Effect/WrongTool"});
        EXPECT_EQ(slot().Stamina, stamina);
    }
    // Two plots tilled, two presses refused: only the first pair counts.
    EXPECT_EQ(quest("Dug"), 2);
}

TEST_F(FieldVerbTest, TheCansWaterATilledPlotOnlyWhileTheyHoldWater) {
    struct Case {
        const char* can;
        int water;         // left in that can
        const char* plot;  // "dug", "ripe", "dead", "seed"
        const char* status;
        const char* sound;
        int waterAfter;
    };
    const Case cases[] = {
        {"Watering", 5, "dug", "Wet", "Effect/Watering", 4},
        {"Watering", 5, "seed", "Wet", "Effect/Watering", 4},
        {"Watering", 0, "dug", "Dug", "Effect/WaterOut", 0},
        {"Watering", 5, "ripe", "Dug", "Effect/WrongTool", 5},
        {"Watering", 5, "dead", "Dug", "Effect/WrongTool", 5},
        {"Watering", 0, "ripe", "Dug", "Effect/WrongTool", 0},  // the plot is looked at first
        {"Watering2", 0, "dug", "Dug", "Effect/WaterOut", 0},
        {"Watering2", 5, "ripe", "Dug", "Effect/WrongTool", 5},
    };
    int index = 10;
    // Each case takes a fresh plot, from 10 to 17, so no result leaks into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.can) + " " + std::to_string(c.water) + " on " + c.plot);
        const int t = index++;
        tile(t).status = "Dug";
        if (std::string(c.plot) == "ripe") crop(t, "Corn3", 1);
        if (std::string(c.plot) == "dead") crop(t, "PlantDead", 0);
        if (std::string(c.plot) == "seed") sow(t, "Corn");
        // A reference to the counter of the can in use, so the check after the press reads the
        // live value and not a copy.
        int& water = std::string(c.can) == "Watering" ? slot().Water : slot().Water2;
        water = c.water;
        const int stamina = slot().Stamina;
        use(t, c.can);
        EXPECT_EQ(tile(t).status, c.status);
        EXPECT_EQ(water, c.waterAfter);
        EXPECT_EQ(heard(), Strings{c.sound});
        // Only the two cases that end Wet are charged, so the loop takes stamina from 40 to 38.
        EXPECT_EQ(slot().Stamina, stamina - (std::string(c.status) == "Wet" ? 1 : 0));  // "Hand" costs 1
    }
}

TEST_F(FieldVerbTest, TheBigCanSplashesAndWetsTheTilledPlotsItsAreaTouches) {
    // The farmer stands on plot 24 facing north: his splash zone lies on plot 14.
    tile(14).status = "Dug";
    tile(24).status = "Dug";
    auto* farmer = PC::instance();
    farmer->agent()->Warp(FarmManager::GetTilePosition(24));
    farmer->transform().setEulerAngles({0, 0, 0});
    face(24, "Watering2");
    // Stops at 0.6 s, while the splash object still exists; the further 2 s bring it past its end.
    press(0.6f);
    EXPECT_NE(engine::GameObject::Find("WaterSplash"), nullptr);
    seconds(2.0f);
    EXPECT_EQ(engine::GameObject::Find("WaterSplash"), nullptr);
    // Plot 14 was never selected, so its water can only have come from the splash.
    EXPECT_EQ(tile(14).status, "Wet");
    // The splash takes one unit of water, 5 to 4, however many plots it reaches, and one point of
    // stamina.
    EXPECT_EQ(slot().Water2, 4);
    EXPECT_EQ(slot().Stamina, 39);
}

TEST_F(FieldVerbTest, TheWellRefillsEitherCanToTheFullWithoutStamina) {
    for (const char* can : {"Watering", "Watering2"}) {
        SCOPED_TRACE(can);
        PC::inHand = can;
        // Set by hand, with no frame before the press, because a frame could work the action out
        // again from the selected plot.
        AC::action = "Well";
        // 3 and 17 differ from each other and from the full marks of 10 and 30, so filling the
        // wrong can would show.
        slot().Water = 3;
        slot().Water2 = 17;
        press();
        EXPECT_EQ(std::string(can) == "Watering" ? slot().Water : slot().Water2,
                  std::string(can) == "Watering" ? 10 : 30);
        EXPECT_EQ(std::string(can) == "Watering" ? slot().Water2 : slot().Water,
                  std::string(can) == "Watering" ? 17 : 3);
        EXPECT_EQ(heard(), Strings{"Effect/Watering"});
        EXPECT_EQ(slot().Stamina, 40);
    }
}

TEST_F(FieldVerbTest, TheSickleCutsCropsAndWeedsButCountsOnlyTheWeeds) {
    crop(20, "Corn2", 0);
    tile(21).type = "Environment";
    tile(21).obj = "Grass";
    // The records were changed after SetUp loaded the scene; loading it again builds the models
    // from them. The old hub goes with the old scene.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("FarmScene"));
    frames(2);
    hub = AC::Instance();
    ASSERT_EQ(model(20), "Corn2");
    use(20, "Sickle");
    EXPECT_EQ(tile(20).type, "None");
    EXPECT_EQ(tile(20).obj, "None");
    EXPECT_EQ(tile(20).status, "Dug");  // the ground stays tilled
    EXPECT_EQ(model(20), "");
    // The crop was cut, yet the counter has not moved; only the weed below raises it to 1.
    EXPECT_EQ(quest("DestroyGrass"), 0);
    use(21, "Sickle");
    EXPECT_EQ(tile(21).obj, "None");
    EXPECT_EQ(quest("DestroyGrass"), 1);
    EXPECT_EQ(slot().Stamina, 36);  // "Sickle" costs 2
}

TEST_F(FieldVerbTest, TheHammerBreaksStonesAndTheAxeClearsLogsForOneWood) {
    tile(30).type = tile(31).type = "Environment";
    tile(30).obj = "Stone";
    tile(31).obj = "Log";
    // Taken as a baseline, since the wood already in store is not set by this test.
    const int wood = HomeManager::Wood();
    use(31, "Hammer");  // a log is not for the hammer
    EXPECT_EQ(heard(), Strings{"Effect/WrongTool"});
    use(30, "Hammer");
    EXPECT_EQ(tile(30).obj, "None");
    use(31, "Axe");
    EXPECT_EQ(tile(31).obj, "None");
    EXPECT_EQ(HomeManager::Wood(), wood + 1);
    EXPECT_EQ(quest("DestroyStone"), 1);
    EXPECT_EQ(quest("DestroyLog"), 1);
    // Three presses but only two paid for: 40 - 3 - 3 = 34, so the refused hammer blow was free.
    EXPECT_EQ(slot().Stamina, 34);  // 3 each
}

TEST_F(FieldVerbTest, TheShovelClearsOnlyAnEmptyTilledPlot) {
    // Wet counts as tilled too. Clearing takes the status back to None, which the plot shows as
    // Normal.
    tile(2).status = "Wet";
    sow(3, "Corn");
    use(2, "Shovel");
    EXPECT_EQ(tile(2).status, "None");
    EXPECT_EQ(look(2), "Normal");
    use(3, "Shovel");
    EXPECT_EQ(tile(3).type, "Seed");
    EXPECT_EQ(heard(), Strings{"Effect/WrongTool"});
}

TEST_F(FieldVerbTest, AHarvestTakesTheCropIntoTheHandEvenWithAFullBag) {
    crop(12, "Corn3", 1);
    DataManager::bagsProfile->items.assign(10, ItemInBag("Egg", "Item_Egg_128", 1, "true"));  // BagLevel 2: full
    use(12, "Hand");
    // The hand receives the crop's name, Corn, and not the name of its stage, Corn3.
    EXPECT_EQ(PC::inHand, "Corn");
    EXPECT_EQ(slot().InHand, "Corn");
    EXPECT_EQ(tile(12).type, "None");
    EXPECT_EQ(tile(12).obj, "None");
    EXPECT_EQ(tile(12).status, "Dug");
    EXPECT_EQ(hud->IconA(), "Hand");
    EXPECT_EQ(hud->IconB(), "FullBasket");
    EXPECT_EQ(quest("ProductCorn"), 1);
    EXPECT_EQ(slot().Stamina, 39);  // "Corn" costs 1
    // Still ten items: the harvest goes to the hand without passing through the bag, which is why
    // a full one does not block it.
    EXPECT_EQ(DataManager::bagsProfile->items.size(), 10u);

    // A growing, dead or sown plot, or an empty one: only the wrong-tool sound.
    crop(13, "Corn2", 0);
    // A havestable value above zero does not make a dead plant ripe; the dead stage decides.
    crop(14, "PlantDead", 3);
    sow(15, "Corn");
    // Plot 16 has not been touched and stands for the empty one.
    for (int t : {13, 14, 15, 16}) {
        SCOPED_TRACE(t);
        hud->ResetItemInHand();
        use(t, "Hand");
        EXPECT_EQ(PC::inHand, "Hand");
        EXPECT_EQ(heard(), Strings{"Effect/WrongTool"});
    }
}

TEST_F(FieldVerbTest, TheLastSeedOfAPacketSowsAndEmptiesTheHand) {
    tile(7).status = "Dug";
    tile(8).status = "Dug";
    DataManager::seedsProfile->seedItems = {ItemInBag("CornSeed", "Item_CornSeed_128", 2, "true")};
    // The index points at the packet in seedItems that the sowing draws from.
    PC::seedIndex = 0;
    use(7, "CornSeed");
    EXPECT_EQ(tile(7).type, "Seed");
    // Three names for one sown plot: obj holds the crop, objectName its stage, and the child model
    // is a plain Seed.
    EXPECT_EQ(tile(7).obj, "Corn");
    EXPECT_EQ(tile(7).objectName, "CornSeed");
    EXPECT_EQ(model(7), "Seed");
    EXPECT_EQ(packets("CornSeed"), 1);
    EXPECT_EQ(PC::inHand, "CornSeed");
    use(8, "CornSeed");
    EXPECT_EQ(tile(8).type, "Seed");
    // The entry itself must go, not just drop to zero, and the hand falls back to Hand with it.
    EXPECT_TRUE(DataManager::seedsProfile->seedItems.empty());
    EXPECT_EQ(PC::inHand, "Hand");
    EXPECT_EQ(slot().Stamina, 38);  // "Inseminate" costs 1 each
    // An untilled plot takes no seed.
    DataManager::seedsProfile->seedItems = {ItemInBag("CornSeed", "Item_CornSeed_128", 2, "true")};
    use(9, "CornSeed");
    EXPECT_EQ(tile(9).type, "None");
    EXPECT_EQ(heard(), Strings{"Effect/WrongTool"});
}

TEST_F(FieldVerbTest, FertiliserRipensAGrowingCropButNotOneOnItsLastGrowthDay) {
    DataManager::seedsProfile->seedItems = {ItemInBag("Fertilizer", "Item_Fertilizer_128", 3, "true")};
    sow(40, "Corn");
    crop(41, "Corn3", 0);
    tile(41).plantingDay = 5;  // Corn's last stage is day 5
    use(40, "Fertilizer");
    EXPECT_EQ(tile(40).type, "Plant");
    // A seed skips the stages between and becomes a ripe Corn3 at once.
    EXPECT_EQ(tile(40).objectName, "Corn3");
    EXPECT_EQ(tile(40).havestable, 1);
    EXPECT_EQ(model(40), "Corn3");
    EXPECT_EQ(heard(), Strings{"Effect/Manure"});
    EXPECT_EQ(packets("Fertilizer"), 2);
    use(41, "Fertilizer");
    EXPECT_EQ(tile(41).havestable, 0);
    // This refusal is silent, unlike the wrong-tool sound of the other verbs, and it uses up
    // neither packet nor stamina.
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(packets("Fertilizer"), 2);
    EXPECT_EQ(slot().Stamina, 39);
}

TEST_F(FieldVerbTest, TheScarecrowGoesOutOfTheToolsOntoThePlotAndBack) {
    DataManager::toolsProfile->tools.push_back(ItemInBag("Scarecrow", "Item_Scarecrow_128", 1, "false"));
    // Points at the entry just added at the end, the one that placing must remove.
    PC::toolIndex = static_cast<int>(DataManager::toolsProfile->tools.size()) - 1;
    // Set so the check after the pick-up can show that only the scarecrow's own flag is cleared.
    slot().HaveDogsHouse = "true";
    use(50, "Scarecrow");
    EXPECT_EQ(tile(50).obj, "Scarecrow");
    EXPECT_EQ(tile(50).type, "Tools");
    EXPECT_EQ(model(50), "Scarecrow");
    EXPECT_FALSE(ownsTool("Scarecrow"));
    EXPECT_EQ(slot().HaveScarecrow, "true");
    EXPECT_EQ(PC::inHand, "Hand");
    // Picking it up returns it to the tools and leaves the hand empty, where a stone or a log
    // would stay in the hand.
    use(50, "Hand");
    EXPECT_EQ(tile(50).obj, "None");
    EXPECT_EQ(model(50), "");
    EXPECT_TRUE(ownsTool("Scarecrow"));
    EXPECT_EQ(slot().HaveScarecrow, "false");
    EXPECT_EQ(slot().HaveDogsHouse, "true");
    EXPECT_EQ(PC::inHand, "Hand");
    EXPECT_EQ(hud->IconA(), "Hand");
    // Only a free plot takes it.
    tile(51).type = "Environment";
    tile(51).obj = "Stone";
    // Worked out again, because the scarecrow left the list and was put back since the first time.
    PC::toolIndex = static_cast<int>(DataManager::toolsProfile->tools.size()) - 1;
    use(51, "Scarecrow");
    EXPECT_EQ(tile(51).obj, "Stone");
    EXPECT_TRUE(ownsTool("Scarecrow"));
}

TEST_F(FieldVerbTest, AStoneOrLogGoesDownOnlyOnAFreePlotAndOtherItemsAreThrownAway) {
    // A log from the bag onto a weed: it stays in the bag and in the hand.
    DataManager::bagsProfile->items = {ItemInBag("Log", "Item_Log_128", 1, "true")};
    // Ties the held log to the first bag entry, so putting it down also removes that entry.
    PC::bagIndex = 0;
    tile(60).type = "Environment";
    tile(60).obj = "Grass";
    use(60, "Log");
    EXPECT_EQ(tile(60).obj, "Grass");
    EXPECT_EQ(DataManager::bagsProfile->items.size(), 1u);
    EXPECT_EQ(PC::inHand, "Log");
    EXPECT_TRUE(heard().empty());
    // Onto a free plot: put down, out of the bag, the hand empty.
    use(61, "Log");
    EXPECT_EQ(tile(61).obj, "Log");
    EXPECT_EQ(tile(61).type, "Environment");
    EXPECT_EQ(model(61), "Log");
    EXPECT_TRUE(DataManager::bagsProfile->items.empty());
    EXPECT_EQ(PC::inHand, "Hand");
    EXPECT_EQ(heard(), Strings{"Effect/Throw"});
    // A crop in hand on a plot is thrown away for good.
    PC::bagIndex = -1;
    // With the index at -1 the crop belongs to no bag entry, like one just harvested.
    use(62, "Corn");
    EXPECT_EQ(PC::inHand, "Hand");
    EXPECT_EQ(slot().InHand, "Hand");
    EXPECT_EQ(tile(62).obj, "None");
    EXPECT_EQ(heard(), Strings{"Effect/Throw"});
    // A weed picked up by hand comes into the hand.
    tile(63).type = "Environment";
    tile(63).obj = "Stone";
    use(63, "Hand");
    EXPECT_EQ(PC::inHand, "Stone");
    EXPECT_EQ(tile(63).obj, "None");
    // The only charge in four presses: the refused log, the log put down and the thrown crop were
    // all free.
    EXPECT_EQ(slot().Stamina, 39);  // "Stone" costs 1
    // A fish the pond took is thrown into the water.
    PC::inHand = "Fish";
    // This call does not go through press(), so the sound mark has to be moved by hand.
    sounds = engine::Audio::Events().size();
    hub->AnimationThrowAwayObject(true);
    seconds(1.0f);
    EXPECT_EQ(heard(), Strings{"Effect/FishingStart"});
    EXPECT_EQ(PC::inHand, "Hand");
    // Away from the field a stone stays in the hand.
    PC::inHand = "Stone";
    AC::currentTileSelected = nullptr;
    // With nothing selected, a frame turns the action back to Normal, and the press no longer
    // concerns a plot.
    frames(1);
    ASSERT_EQ(AC::action, "Normal");
    press();
    EXPECT_EQ(PC::inHand, "Stone");
}

TEST_F(FieldVerbTest, AVerbKeepsThePlotOfThePressAndSowingStopsWhenHeTurnsAway) {
    face(33, "Hoe");
    // 0.3 s is short of the moment the hoe takes effect, so the selection changes while the verb
    // is under way.
    press(0.3f);
    face(34, "Hoe");  // another plot selected while the hoe is still up
    seconds(1.5f);
    EXPECT_EQ(tile(33).status, "Dug");
    EXPECT_EQ(look(33), "Dug");
    EXPECT_EQ(tile(34).status, "None");
    EXPECT_EQ(look(34), "Normal");

    tile(35).status = tile(36).status = "Dug";
    DataManager::seedsProfile->seedItems = {ItemInBag("CornSeed", "Item_CornSeed_128", 4, "true")};
    face(35, "CornSeed");
    press(0.3f);
    face(36, "CornSeed");
    seconds(1.5f);
    // Unlike the hoe, sowing is dropped altogether: neither the old plot nor the new one is sown,
    // and the packet keeps all 4 seeds.
    EXPECT_EQ(tile(35).type, "None");
    EXPECT_EQ(tile(36).type, "None");
    EXPECT_EQ(packets("CornSeed"), 4);
}

TEST_F(FieldVerbTest, WithoutStaminaAToolCollapsesTheFarmerInsteadOfWorking) {
    slot().Stamina = 0;
    // A short wait is enough, as the fall is recorded early; the plot must stay untilled.
    use(1, "Hoe", 0.2f);
    EXPECT_EQ(tile(1).status, "None");
    EXPECT_EQ(slot().FallingDown, 1);
    // A tool the field has no verb for does nothing at all.
    seconds(3.5f);
    // Stamina is restored so that the silence below comes from the tool and not from exhaustion.
    // FallingDown staying at 1 confirms there was no second collapse.
    slot().Stamina = 40;
    use(1, "PickAxe");
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(slot().FallingDown, 1);
}

}  // namespace
