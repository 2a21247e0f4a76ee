// The farm scene built from the records, and the plot pieces in it.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "farm/FarmManager.h"
#include "farm/TileControl.h"
#include "tests/farm/FarmFixture.h"
#include "village/GameUnlockSystem.h"

using Brindle::DataManager;
using Brindle::FarmManager;
using Brindle::TileControl;
using engine::GameObject;

namespace {

// Loads the farm scene from the tile records and compares plots, models and props with them. Tests
// write records, weather, shop stock or unlocks first, then call load(), because the view is built
// at that moment. Plots are reached by index through control() and model(), and the manager's own
// references through ref(), group() and notice(). All of these need the loaded scene, so load()
// comes before them. Later changes go through FarmManager, whose removals are checked a frame
// afterwards.
class FarmSceneTest : public farm_testing::FieldTest {
protected:
    void load() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("FarmScene"));
        frames(1);
        ASSERT_NE(FarmManager::instance, nullptr);
    }
    TileControl* control(int index) { return FarmManager::TileObject(index)->GetComponent<TileControl>(); }
    // Scene objects by their manager's references (these also reach hidden ones).
    GameObject* ref(engine::ObjectRef FarmManager::*field) {
        // The field is chosen by pointer to member, so one helper serves hay, cart and dog alike.
        return (FarmManager::instance->*field).Resolve(FarmManager::instance->gameObject);
    }
    GameObject* group(int i) { return FarmManager::instance->tileGroup.at(i).Resolve(FarmManager::instance->gameObject); }
    GameObject* notice(int i) {
        return FarmManager::instance->noticeFarm.at(i).Resolve(FarmManager::instance->gameObject);
    }
    // Gives the first child not marked for destruction, or null for a bare plot. A model just
    // destroyed may still hang under its plot, so it is passed over.
    GameObject* model(int index) {
        auto* plot = FarmManager::TileObject(index);
        for (auto* c : plot->transform.children())
            if (!c->gameObject->destroyPending()) return c->gameObject;
        return nullptr;
    }
};

TEST_F(FarmSceneTest, PlotsAreListedInIndexOrder) {
    load();
    for (int i = 0; i < 70; ++i) {
        auto* plot = FarmManager::TileObject(i);
        ASSERT_NE(plot, nullptr) << i;
        EXPECT_EQ(plot->tag, "LandTile");
        auto* tc = plot->GetComponent<TileControl>();
        ASSERT_NE(tc, nullptr);
        // The index is x * 10 + y: plot 13 has x 1 and y 3. Seventy plots make seven rows of ten.
        EXPECT_EQ(tc->x * 10 + tc->y, i);
        EXPECT_NE(plot->GetComponent<engine::Collider>(), nullptr);
    }
}

TEST_F(FarmSceneTest, ViewIsBuiltFromTheRecords) {
    // One plot for each source of a model: a seed shows "Seed", a plant takes its objectName, and
    // an environment piece its obj.
    sow(0, "Corn");
    sow(1, "Corn");
    tile(1).type = "Plant";
    tile(1).objectName = "Corn2";
    tile(2).type = "Environment";
    tile(2).obj = "Log";
    tile(3).status = "Dug";
    tile(4).status = "Wet";
    // The shop is left with the hay alone. Goods still on sale are hidden on the farm, so the hay
    // is missing while the cart stands there.
    DataManager::toolShop->items = {Brindle::ToolShop("Hay", 1, "false")};
    Brindle::GameUnlockSystem::SetAvailable("FarmTile3", "true");
    load();
    EXPECT_EQ(model(0)->name, "Seed");
    EXPECT_EQ(model(1)->name, "Corn2");
    EXPECT_EQ(model(2)->name, "Log");
    EXPECT_EQ(model(5), nullptr);
    EXPECT_TRUE(control(3)->IsDug());
    EXPECT_TRUE(control(4)->IsDug());
    EXPECT_FALSE(control(5)->IsDug());
    // An untilled plot shows as a plot of its own on the bare ground, in a checkerboard.
    EXPECT_TRUE(control(5)->mesh->enabled()) << "an untilled plot is drawn";
    EXPECT_STREQ(control(5)->Look(), "Normal");
    ASSERT_TRUE(control(5)->mat.mainTexture);
    EXPECT_EQ(control(5)->mat.mainTexture->name, "Tile_Untilled");
    // Plot 5 has x + y = 5 and plot 6 has 6, so the two take different shades.
    EXPECT_NE(control(5)->mat.color.r, control(6)->mat.color.r) << "x + y odd and even";

    EXPECT_FALSE(ref(&FarmManager::hay)->activeSelf()) << "still in the shop";
    EXPECT_TRUE(ref(&FarmManager::cart)->activeSelf());
    // FarmTile3 was opened, and it is group 2 and notice 1. The block before it, group 1 with
    // notice 0, stays locked: its ground is hidden and its notice stands.
    EXPECT_FALSE(group(1)->activeSelf());
    EXPECT_TRUE(group(2)->activeSelf());
    EXPECT_TRUE(notice(0)->activeSelf());
    EXPECT_FALSE(notice(1)->activeSelf());
}

TEST_F(FarmSceneTest, RainWetsEveryDugPlotAtSceneStart) {
    slot().Weather = "Rainy";
    sow(0, "Corn");
    tile(1).status = "Dug";
    load();
    EXPECT_EQ(tile(0).status, "Wet");
    EXPECT_EQ(tile(1).status, "Wet");
    // Rain reaches tilled ground only, so an untilled plot keeps "None".
    EXPECT_EQ(tile(2).status, "None");
}

TEST_F(FarmSceneTest, WateringAreaWetsOnlyEligiblePlots) {
    tile(13).status = "Dug";  // empty tilled: takes water
    sow(14, "Tomato");        // ripe: takes none
    tile(14).type = "Plant";
    tile(14).objectName = "Tomato3";
    tile(14).havestable = 1;
    load();
    auto* area = engine::ObjectRef("/WateringArea").Resolve(nullptr);
    ASSERT_NE(area, nullptr);
    for (int index : {13, 14}) {
        // The area is switched off before it moves and on again at the new plot, so it touches
        // nothing on the way. The frames after that let the contact be noticed.
        area->SetActive(false);
        frames(1);
        area->transform.setPosition(FarmManager::GetTilePosition(index));
        area->SetActive(true);
        frames(3);
    }
    EXPECT_EQ(tile(13).status, "Wet");
    EXPECT_TRUE(control(13)->IsDug());
    // The ripe tomato's plot stays "Dug" though the area stood right on it.
    EXPECT_EQ(tile(14).status, "Dug");
}

TEST_F(FarmSceneTest, ModelsComeAndGo) {
    tile(0).type = "Environment";
    tile(0).obj = "Grass";
    load();
    FarmManager::DestroyObjectInTile(5);  // no model: nothing happens
    EXPECT_EQ(model(5), nullptr);

    // Placing the dog's house also brings out the dog. Taking it away is done in two calls, one
    // for the model and one for the dog.
    FarmManager::CreateObject(7, "Tools", "DogsHouse");
    EXPECT_EQ(model(7)->name, "DogsHouse");
    EXPECT_TRUE(ref(&FarmManager::dog)->activeSelf());
    FarmManager::RemoveObjectInTile(7);
    FarmManager::HideDogInFarm();
    EXPECT_FALSE(ref(&FarmManager::dog)->activeSelf());
    frames(1);
    EXPECT_EQ(model(7), nullptr);

    FarmManager::ClearAllEnvironment();
    // The record is cleared at once, while the model is looked for a frame later.
    EXPECT_EQ(tile(0).type, "None");
    frames(1);
    EXPECT_EQ(model(0), nullptr);
}

TEST_F(FarmSceneTest, DogReturnsToItsFirstWaypoint) {
    load();
    auto* dog = ref(&FarmManager::dog);
    auto* walk = dog->GetComponent<Brindle::DogWalking>();
    dog->SetActive(true);
    EXPECT_EQ(walk->index, 0);
    auto* last = engine::ObjectRef("/DogPath/Waypoint3").Resolve(nullptr);
    // Index and position are both set to the last waypoint, so the next frame counts as an arrival
    // and the index wraps from 3 to 0.
    walk->index = 3;
    dog->transform.setPosition(last->transform.position());
    frames(1);
    EXPECT_EQ(walk->index, 0);
}

}  // namespace
