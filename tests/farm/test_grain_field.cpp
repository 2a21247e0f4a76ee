// The grain field: made on the grain scene's first start, its view built from
// the records afterwards, the nights and fertiliser.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "farm/GrainFarmManager.h"
#include "farm/TileControl.h"
#include "tests/support/EngineFixture.h"

using Brindle::DataManager;
using Brindle::GrainFarmManager;
using Brindle::GrainTile;

namespace {

class GrainFieldTest : public testing_support::GameResourcesTest {
protected:
    // With no plots recorded, the next scene start has to make the field. The weather is fixed
    // because rain at the start would wet tilled plots.
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        DataManager::grainFarmProfile->tiles.clear();
        DataManager::Slot()->Weather = "None";
    }
    // A fatal assertion here returns from this helper only, and the calling test carries on to its
    // next line.
    void load() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("AnimalScene"));
        frames(1);
        ASSERT_NE(GrainFarmManager::instance, nullptr);
    }
    std::vector<GrainTile>& tiles() { return DataManager::grainFarmProfile->tiles; }
    // A plot of the field as the first start leaves it.
    static GrainTile empty(int index) { return GrainTile(index / 10, index % 10, "none", "none", "none", "none", 0, 0); }
    // With fifty plots already recorded, the next start builds the view from them instead of
    // making a new field.
    void freshField() {
        for (int i = 0; i < 50; ++i) tiles().push_back(empty(i));
    }
    // A destroyed model stays among the children until the engine removes it, so those pending are
    // skipped. The name of the first live child is returned, or an empty string for a bare plot.
    std::string model(int index) {
        for (auto* c : GrainFarmManager::TileObject(index)->transform.children())
            if (!c->gameObject->destroyPending()) return c->gameObject->name;
        return "";
    }
    std::string look(int index) {
        return GrainFarmManager::TileObject(index)->GetComponent<Brindle::TileControl>()->Look();
    }
    bool trigger(int index) { return GrainFarmManager::TileObject(index)->GetComponent<engine::Collider>()->isTrigger; }
};

TEST_F(GrainFieldTest, TheFirstStartMakesFiftyEmptyPlotsAndTheNextBuildsTheViewFromThem) {
    load();
    ASSERT_EQ(tiles().size(), 50u);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const GrainTile& t = tiles()[i];
        // A plot's index is x * 10 + y, so index 37 is x 3 and y 7. The records must be stored in
        // that order, as the other calls find a plot by its index.
        EXPECT_EQ(t.x * 10 + t.y, i);
        EXPECT_EQ(t.status, "none");
        EXPECT_EQ(t.type, "none");
        EXPECT_EQ(t.obj, "none");
        EXPECT_EQ(t.objectName, "none");
        EXPECT_EQ(model(i), "");
        EXPECT_EQ(look(i), "Normal");
        EXPECT_EQ(GrainFarmManager::TileObject(i)->tag, "GrainTile");
    }

    // The records are changed between the two loads, so what the second start shows can only have
    // come from them. They cover a seed, a ripe plant, a wet plot and a dry tilled one.
    tiles()[3] = GrainTile(0, 3, "Dug", "Seed", "Cereal", "Cereal", 0, 0);
    tiles()[4] = GrainTile(0, 4, "Dug", "Plant", "Grain", "GrainPlant", 1, 1);
    tiles()[5] = GrainTile(0, 5, "Wet", "none", "none", "none", 0, 0);
    tiles()[6] = GrainTile(0, 6, "Dug", "none", "none", "none", 0, 0);
    DataManager::Slot()->Weather = "Rainy";
    load();
    EXPECT_EQ(tiles().size(), 50u);
    EXPECT_EQ(model(3), "Seed");
    EXPECT_EQ(model(4), "GrainPlant");
    EXPECT_TRUE(trigger(4));
    // Rain waters every tilled plot when the scene starts.
    for (int i : {3, 4, 5, 6}) {
        EXPECT_EQ(tiles()[i].status, "Wet") << i;
        EXPECT_EQ(look(i), "Wet") << i;
    }
    // Plot 7 was not tilled, so the rain must leave it alone.
    EXPECT_EQ(look(7), "Normal");
}

TEST_F(GrainFieldTest, AFieldWithTooFewPlotsIsNotMade) {
    engine::LogCapture log;
    auto* o = engine::GameObject::Create("Field");
    auto* m = o->AddComponent<GrainFarmManager>();
    // The manager's own tile objects are cut to three before the first frame, which is when it
    // starts. They are separate from the saved records that tiles() returns, and those must stay
    // empty.
    m->tiles.resize(3);
    frames(1);
    EXPECT_TRUE(tiles().empty());
    EXPECT_TRUE(log.contains("50 are needed"));
}

TEST_F(GrainFieldTest, AWateredSeedRipensOvernightAndAnUnwateredOneWaits) {
    freshField();
    tiles()[0] = GrainTile(0, 0, "Wet", "Seed", "Cereal", "Cereal", 0, 0);
    tiles()[1] = GrainTile(0, 1, "Dug", "Seed", "Cereal", "Cereal", 0, 0);
    tiles()[2] = GrainTile(0, 2, "Wet", "none", "none", "none", 0, 0);
    tiles()[3] = GrainTile(0, 3, "Wet", "Plant", "Grain", "GrainPlant", 1, 1);  // a wet ripe plot stays as it is
    // No scene is loaded in this test, so the night must work on the records alone, without tile
    // objects or models.
    GrainFarmManager::EndOfday();
    EXPECT_EQ(tiles()[0].type, "Plant");
    EXPECT_EQ(tiles()[0].obj, "Grain");
    EXPECT_EQ(tiles()[0].objectName, "GrainPlant");
    EXPECT_EQ(tiles()[0].plantingDay, 1);
    EXPECT_EQ(tiles()[0].havestable, 1);
    EXPECT_EQ(tiles()[3].havestable, 1);
    // The night dries wet plots back to Dug whether they are bare, ripe or just ripened, so a seed
    // needs its plot wet again for a later night.
    for (int i : {0, 2, 3}) EXPECT_EQ(tiles()[i].status, "Dug") << i;
    // Five more nights pass without watering. The dry seed must still be a seed, and the ripe
    // plot's havestable must stay at 1 instead of rising to 6.
    for (int night = 0; night < 5; ++night) GrainFarmManager::EndOfday();
    EXPECT_EQ(tiles()[1].type, "Seed");
    EXPECT_EQ(tiles()[1].havestable, 0);
    EXPECT_EQ(tiles()[0].havestable, 1);  // ripe grain never dies and counts no further
}

TEST_F(GrainFieldTest, FertiliserRipensASeedAtOnceAndSwapsItsModel) {
    freshField();
    tiles()[8] = GrainTile(0, 8, "Dug", "Seed", "Cereal", "Cereal", 0, 0);
    // The seed is recorded before the load so that its model exists and can be seen to change.
    load();
    ASSERT_EQ(model(8), "Seed");
    GrainFarmManager::GetFertilizer(8);
    EXPECT_EQ(tiles()[8].type, "Plant");
    EXPECT_EQ(tiles()[8].havestable, 1);
    // No frame has passed since the fertiliser, so the old seed model may still be waiting for
    // destruction. The helper skips it and finds the new plant.
    EXPECT_EQ(model(8), "GrainPlant");
    EXPECT_TRUE(trigger(8));
    // Only a seed ripens: a ripe plot or an empty one stays.
    GrainFarmManager::GetFertilizer(8);
    GrainFarmManager::GetFertilizer(9);
    EXPECT_EQ(tiles()[8].havestable, 1);
    EXPECT_EQ(tiles()[9].type, "none");
    // Harvested, the model goes.
    GrainFarmManager::HavestGrain(8);
    // The frame lets the destruction of the harvested model take place before the plot is looked
    // at.
    frames(1);
    EXPECT_EQ(model(8), "");
}

}  // namespace
