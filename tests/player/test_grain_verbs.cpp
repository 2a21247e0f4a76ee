// The grain verbs in the grain scene, and the warehouse that takes the
// harvest: its stock limit, a full warehouse, the offer of more stock.
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "economy/WarehouseInterfaceManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "farm/GrainFarmManager.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "tests/support/EngineFixture.h"
#include "village/CollectionManager.h"
#include "village/GameUnlockSystem.h"

using namespace Brindle;

namespace {

using AC = ActionController;
using PC = PlayerController;
using W = WarehouseInterfaceManager;
using Strings = std::vector<std::string>;

// Works the plots of AnimalScene with the grain tools and follows the harvest into the warehouse,
// including what happens when there is no room for it. SetUp empties the plots and the warehouse
// before the scene loads, and the load makes 50 fresh plots. Each use() sets the plot and the
// hand, checks that the hub has recognised them, presses the button and waits; the tests then read
// the plot, the warehouse, the stamina and the sounds of that one press. The last test calls the
// warehouse's limit functions directly, without a plot.
class GrainVerbTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        s = DataManager::Slot();
        s->Weather = "None";
        s->Stamina = 40;
        s->MaxStamina = 50;
        s->Water = 5;
        s->TutorialAnimal = "true";  // the barn's help panel stays away
        s->DayTime = 1.0f;           // past the morning's messages, which would hold the hub
        DataManager::grainFarmProfile->tiles.clear();
        DataManager::warehouseProfile->items.clear();
        // The order matters: use() takes Cereal from entry 0 and Fertilizer from entry 1.
        DataManager::seedsProfile->seedItems = {ItemInBag("Cereal", "Item_Cereal_128", 2, "true"),
                                                ItemInBag("Fertilizer", "Item_Fertilizer_128", 3, "true")};
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("AnimalScene"));
        frames(2);
        hub = AC::Instance();
        ASSERT_NE(hub, nullptr);
        ASSERT_EQ(tiles().size(), 50u);
    }
    std::vector<GrainTile>& tiles() { return DataManager::grainFarmProfile->tiles; }
    GrainTile& tile(int i) { return tiles().at(static_cast<size_t>(i)); }
    // The default wait is long enough for each verb here to finish; tests that look only at the
    // first reaction pass 0.2 s. A failed ASSERT ends this helper but not the calling test.
    void use(int index, const std::string& hand, float wait = 2.5f) {
        AC::currentTileSelected = GrainFarmManager::TileObject(index);
        PC::inHand = hand;
        // -1 means that the hand was not filled from the seed list. The fixed 0 and 1 hold only
        // while both entries exist: once the Cereal entry is used up, Fertilizer moves to 0.
        PC::seedIndex = hand == "Cereal" ? 0 : hand == "Fertilizer" ? 1 : -1;
        frames(1);
        ASSERT_EQ(AC::action, "GrainTile");
        ASSERT_EQ(PC::tileActive, index);
        // Taken just before the press, so that heard() skips the sounds of the scene's start and
        // of earlier presses.
        sounds = engine::Audio::Events().size();
        engine::GameObject* button = engine::GameObject::Create("ButtonAction");
        hub->ActionButton(button);
        engine::World::Get().Destroy(button);
        seconds(wait);
    }
    // Gives only one-shot clips, in the order they were played since the last use().
    std::vector<std::string> heard() const {
        std::vector<std::string> out;
        const auto& events = engine::Audio::Events();
        for (size_t i = sounds; i < events.size(); ++i)
            if (events[i].kind == "oneshot") out.push_back(events[i].clip);
        return out;
    }
    // Skips children already marked for destruction, since a replaced model can still hang on the
    // plot. An empty string means that no model stands there.
    std::string model(int index) {
        for (auto* c : GrainFarmManager::TileObject(index)->transform.children())
            if (!c->gameObject->destroyPending()) return c->gameObject->name;
        return "";
    }
    // Ten plots make a row, so index 13 is row 1, column 3. This puts a plot into its harvestable
    // state without sowing and a night.
    void ripe(int index) { tile(index) = GrainTile(index / 10, index % 10, "Dug", "Plant", "Grain", "GrainPlant", 1, 1); }
    // Reads the first stack of that id and gives 0 when there is none; the tests check separately
    // that a second harvest opens no new stack.
    int stored(const std::string& id) {
        for (const auto& stack : DataManager::warehouseProfile->items)
            if (stack.id == id) return stack.amount;
        return 0;
    }

    AC* hub = nullptr;
    ProfileSlot* s = nullptr;
    size_t sounds = 0;
};

TEST_F(GrainVerbTest, TillSowWaterNightAndHarvestIntoTheWarehouse) {
    use(12, "Hoe");
    EXPECT_EQ(tile(12).status, "Dug");
    use(12, "Cereal");
    EXPECT_EQ(tile(12).type, "Seed");
    EXPECT_EQ(tile(12).obj, "Cereal");
    EXPECT_EQ(tile(12).objectName, "Cereal");
    EXPECT_EQ(model(12), "Seed");
    use(12, "Watering");
    EXPECT_EQ(tile(12).status, "Wet");
    EXPECT_EQ(s->Water, 4);
    // Called directly instead of letting the day run out; one night on a watered plot is enough to
    // make it ripe.
    GrainFarmManager::EndOfday();
    ASSERT_EQ(tile(12).havestable, 1);
    // Grain must not be collected yet, or the count could not rise by one below.
    ASSERT_FALSE(CollectionManager::HaveCollected("Grain"));
    const int collected = CollectionManager::CollectedCount();
    use(12, "Hand");
    EXPECT_EQ(stored("Grain"), 1);
    EXPECT_EQ(DataManager::warehouseProfile->items.at(0).image, "Item_Grain_128");
    EXPECT_EQ(PC::inHand, "Hand");
    EXPECT_EQ(tile(12).type, "none");
    EXPECT_EQ(tile(12).obj, "none");
    EXPECT_EQ(tile(12).status, "Dug");  // ready to be sown again
    EXPECT_TRUE(CollectionManager::HaveCollected("Grain"));
    EXPECT_EQ(CollectionManager::CollectedCount(), collected + 1);
    // 40 - 5 = 35: the hoe costs 2, the other three verbs 1 each.
    EXPECT_EQ(s->Stamina, 40 - 2 - 1 - 1 - 1);  // hoe, seed, water, harvest
    // A second harvest goes onto the same stack; the collectible is not recorded again.
    ripe(13);
    use(13, "Hand");
    EXPECT_EQ(stored("Grain"), 2);
    EXPECT_EQ(DataManager::warehouseProfile->items.size(), 1u);
    EXPECT_EQ(CollectionManager::CollectedCount(), collected + 1);
}

TEST_F(GrainVerbTest, OnlyTheGrainToolsWorkAndEachOnlyOnAFittingPlot) {
    struct Case {
        const char* setup;  // "empty", "dug", "seed", "ripe"
        const char* hand;
        const char* sound;  // "" none
        const char* status;
        const char* type;
    };
    const Case cases[] = {
        {"dug", "Hoe", "Effect/WrongTool", "Dug", "none"},          // tilled only from lower-case "none"
        {"empty", "CornSeed", "", "none", "none"},                  // a field seed does nothing here
        {"dug", "CornSeed", "", "Dug", "none"},
        {"empty", "Cereal", "Effect/WrongTool", "none", "none"},
        {"seed", "Cereal", "Effect/WrongTool", "Dug", "Seed"},
        {"ripe", "Watering", "Effect/WrongTool", "Dug", "Plant"},   // a ripe plot takes no water
        {"empty", "Fertilizer", "Effect/WrongTool", "none", "none"},
        {"seed", "Fertilizer", "Effect/Manure", "Dug", "Plant"},
        {"empty", "Hand", "Effect/WrongTool", "none", "none"},
        {"seed", "Shovel", "Effect/WrongTool", "Dug", "Seed"},
        {"dug", "Shovel", "Effect/Shovel", "none", "none"},
        {"dug", "Sickle", "", "Dug", "none"},
    };
    // Each case gets its own plot, 0 to 11 of the 50, so nothing left by one case reaches the
    // next. The seed stock lasts too, since only one case uses up a unit, the Fertilizer on a sown
    // plot.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hand) + " on " + c.setup);
        const int i = index++;
        // Made a string so that == compares the text and not the pointers. "empty" needs no
        // branch, because a fresh plot already has status and type "none".
        const std::string setup = c.setup;
        if (setup == "dug") tile(i).status = "Dug";
        if (setup == "seed") tile(i) = GrainTile(i / 10, i % 10, "Dug", "Seed", "Cereal", "Cereal", 0, 0);
        if (setup == "ripe") ripe(i);
        use(i, c.hand);
        // The whole list is compared, so an extra sound fails the case just as a missing one does.
        EXPECT_EQ(heard(), *c.sound ? Strings{c.sound} : Strings{});
        EXPECT_EQ(tile(i).status, c.status);
        EXPECT_EQ(tile(i).type, c.type);
    }
}

TEST_F(GrainVerbTest, FertiliserOnAnEmptyPlotSoundsWrongEvenWithoutStaminaWhileOtherToolsCollapse) {
    s->Stamina = 0;
    // The check for a fitting plot comes before the one for stamina: the wrong-tool sound is heard
    // and the farmer stays on his feet.
    use(0, "Fertilizer", 0.2f);
    EXPECT_EQ(heard(), Strings{"Effect/WrongTool"});
    EXPECT_EQ(s->FallingDown, 0);
    // The hoe would fit this untouched plot, so here it is the missing stamina that decides: the
    // plot stays untilled and the farmer falls.
    use(1, "Hoe", 0.2f);
    EXPECT_EQ(tile(1).status, "none");
    EXPECT_EQ(s->FallingDown, 1);
}

TEST_F(GrainVerbTest, TheLastGrainSeedEmptiesTheHand) {
    DataManager::seedsProfile->seedItems.at(0).amount = 1;
    // Sowing works on wet soil as well as on dug soil.
    tile(20).status = "Wet";
    use(20, "Cereal");
    EXPECT_EQ(tile(20).type, "Seed");
    // The entry is removed at 0 and not kept with an amount of 0, so Fertilizer now stands first.
    EXPECT_EQ(DataManager::seedsProfile->seedItems.size(), 1u);
    EXPECT_EQ(DataManager::seedsProfile->seedItems.at(0).id, "Fertilizer");
    EXPECT_EQ(PC::inHand, "Hand");
}

TEST_F(GrainVerbTest, AFullWarehouseLeavesTheGrainOnThePlotAndOffersMoreStock) {
    // 40 units are the limit with no step bought, so there is no room for even one grain.
    DataManager::warehouseProfile->items = {ItemInBag("Egg", "Item_Egg_128", 40, "true")};
    ripe(30);
    use(30, "Hand");
    EXPECT_EQ(tile(30).havestable, 1);
    EXPECT_EQ(stored("Grain"), 0);
    // A refused harvest costs no stamina, and the plot stays ripe for a later try.
    EXPECT_EQ(s->Stamina, 40);
    // The HUD's warehouse screen offers more stock from the field: the game pauses on it.
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    ASSERT_NE(W::instance, nullptr);
    EXPECT_TRUE(W::instance->StockPanelShown());
    // Closing the offer sets the time scale back to 1; without it the game would still be paused
    // for the second half.
    W::instance->CallCloseUnlockFeature();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // With the screen's offer in the scene, the game pauses on it.
    auto* screen = engine::GameObject::Create("Warehouse")->AddComponent<W>();
    auto* canvas = engine::GameObject::Create("Offer");
    // The offer is parked far off the screen, and showing it means moving it to y = 0, which is
    // what the check below reads.
    engine::RectTransform::Of(canvas)->anchoredPosition.y = 10000.0f;
    screen->unlockFeature2.Set(canvas);
    frames(1);
    use(30, "Hand", 0.2f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(engine::RectTransform::Of(canvas)->anchoredPosition.y, 0.0f);
    EXPECT_EQ(tile(30).havestable, 1);
    // Undoes the pause by hand, as the offer is not closed in this half.
    engine::Time::timeScale = 1.0f;
}

TEST_F(GrainVerbTest, TheStockLimitGrowsWithTheBoughtStepsUpToItsCap) {
    // The figures fit 40 plus 20 a step: step 3 gives 100, and step 48 would give 1000 and is cut
    // to 999. Text that is no number and negative steps count as no step.
    const std::pair<const char*, int> levels[] = {{"0", 40}, {"3", 100}, {"48", 999}, {"200", 999}, {"x", 40}, {"-2", 40}};
    for (const auto& [level, limit] : levels) {
        SCOPED_TRACE(level);
        GameUnlockSystem::SetAvailable("MaxWarehouseStock", level);
        // The new level takes effect on stockMaximum through this call.
        W::SetMaximumStock();
        EXPECT_EQ(W::stockMaximum, limit);
    }
    GameUnlockSystem::SetAvailable("MaxWarehouseStock", "0");
    // One place is left of 40. The first grain fills it, and the second is refused and must leave
    // the stack at 1. The limit counts units over all stacks, 39 eggs and 1 grain, not the number
    // of entries.
    DataManager::warehouseProfile->items = {ItemInBag("Egg", "Item_Egg_128", 39, "true")};
    EXPECT_FALSE(W::IsFullStock());
    EXPECT_TRUE(W::AddItemToWarehouseDirected(ItemInBag("Grain", "Item_Grain_128", 1, "true")));
    EXPECT_EQ(W::GetAllAmountItem(), 40);
    EXPECT_TRUE(W::IsFullStock());
    EXPECT_FALSE(W::AddItemToWarehouseDirected(ItemInBag("Grain", "Item_Grain_128", 1, "true")));
    EXPECT_EQ(stored("Grain"), 1);
}

}  // namespace
