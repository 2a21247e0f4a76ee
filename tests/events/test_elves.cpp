// The elves on the records (the draw at its edges, the day end with no elf
// object in the scene, the help with and without the farm) and the farm chest.
#include <gtest/gtest.h>

#include <string>

#include "events/ChestController.h"
#include "shell/DaySteps.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "events/ChestController.h"
#include "events/ElfManager.h"
#include "farm/FarmManager.h"
#include "farm/TileControl.h"
#include "shell/TimeManager.h"
#include "data/TextManager.h"
#include "shell/ActionController.h"
#include "engine/ui/Graphic.h"
#include "village/NpcDialogInterfaceManager.h"
#include "tests/farm/FarmFixture.h"

using namespace Brindle;

namespace {

class ElfTest : public farm_testing::FieldTest {
protected:
    // Plots 0 to 5: dug, a dead crop, a ripe crop, untilled, wet, a growing seed.
    void lay() {
        tile(0).status = "Dug";
        sow(1, "Corn");
        tile(1).objectName = "PlantDead";
        sow(2, "Tomato");
        tile(2).havestable = 1;
        tile(4).status = "Wet";
        sow(5, "Corn");
    }
    std::string statuses() {
        std::string out;
        for (int i = 0; i < 6; ++i) out += tile(i).status + (i < 5 ? "," : "");
        return out;
    }
    static constexpr const char* kWatered = "Wet,Dug,Dug,None,Wet,Wet";
};

}  // namespace

TEST_F(ElfTest, TheDrawAtItsEdges) {
    struct Case {
        float v, w;
        int type;
    };
    const Case cases[] = {{0.0f, 1.0f, 0}, {0.7f, 1.0f, 0}, {0.7001f, 0.5001f, 1}, {0.7001f, 0.5f, 2},
                          {1.0f, 0.0f, 2}, {1.0f, 1.0f, 1}};
    for (const Case& c : cases) EXPECT_EQ(ElfManager::DrawElf(c.v, c.w), c.type) << c.v << " " << c.w;
}

TEST_F(ElfTest, TheDayEndHelpsWithNoElfObjectThenDrawsTomorrow) {
    lay();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("VillageScene"));
    frames(1);
    ASSERT_EQ(ElfManager::Instance(), nullptr);
    slot().ElfType = ElfManager::Girl;
    slot().IsCallElf = 1;
    slot().IsShowElfToday = 1;
    DaySteps::Step("ElfManager.EndDay")(DayCall{});
    // The call is spent at once, the help comes a frame later.
    EXPECT_EQ(slot().IsCallElf, 0);
    EXPECT_EQ(slot().IsShowElfToday, 0);
    EXPECT_EQ(tile(0).status, "Dug");
    frames(2);
    EXPECT_EQ(statuses(), kWatered);
    EXPECT_GE(slot().ElfType, 0);
    EXPECT_LE(slot().ElfType, 2);
}

TEST_F(ElfTest, ACalledGirlWatersAsTheFarmLoadsAndNotAgain) {
    lay();
    slot().ElfType = ElfManager::Girl;
    ElfManager::CallElf();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("FarmScene"));
    frames(3);
    ASSERT_NE(ElfManager::Instance(), nullptr);
    EXPECT_EQ(statuses(), kWatered);
    EXPECT_FALSE(ElfManager::IsCallElf());
    // Shown on the plots too.
    EXPECT_STREQ(FarmManager::TileObject(0)->GetComponent<TileControl>()->Look(), "Wet");
    // The day end finds nothing left to do.
    tile(0).status = "Dug";
    ElfManager::EndDay();
    frames(2);
    EXPECT_EQ(tile(0).status, "Dug");
}

TEST_F(ElfTest, TheBoyClearsTheFieldAndNoElfDoesNothing) {
    tile(0).type = "Environment";
    tile(0).obj = "Grass";
    tile(0).objectName = "Grass";
    slot().ElfType = ElfManager::None;
    ElfManager::CallElf();
    ElfManager::ActiveElfEffect();
    frames(2);
    EXPECT_FALSE(ElfManager::IsCallElf());
    EXPECT_EQ(tile(0).obj, "Grass");
    slot().ElfType = ElfManager::Boy;
    ElfManager::CallElf();
    ElfManager::ActiveElfEffect();
    frames(2);
    EXPECT_EQ(tile(0).obj, "None");
}

// ---- the farm chest ----


TEST_F(ElfTest, TheChestIntroducesItselfThenDrawsOnceADay) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("FarmScene"));
    frames(1);
    auto* chest = engine::GameObject::Find("Chest")->GetComponent<ChestController>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->lastTrigger, "");
    slot().IsOpenChestTheFirstTime = 0;
    slot().IsOpenChestToday = 0;
    const int diamonds = slot().Diamond;
    // The first talk only introduces it, whatever the draw.
    EXPECT_EQ(chest->Open(0.0f), "Chest_Intro");
    EXPECT_EQ(slot().IsOpenChestToday, 0);
    EXPECT_EQ(chest->lastTrigger, "");
    // The day's draw: under one in ten pays a diamond.
    EXPECT_EQ(chest->Open(0.05f), "Chest_Gift");
    EXPECT_EQ(chest->lastTrigger, "open");
    EXPECT_EQ(slot().Diamond, diamonds + 1);
    EXPECT_TRUE(chest->DiamondShown());
    chest->HideDiamond();
    EXPECT_FALSE(chest->DiamondShown());
    // Again the same day: empty, nothing paid.
    EXPECT_EQ(chest->Open(0.0f), "Chest_Empty");
    EXPECT_EQ(slot().Diamond, diamonds + 1);
    // Next day a draw at the edge is empty.
    slot().IsOpenChestToday = 0;
    EXPECT_EQ(chest->Open(0.1f), "Chest_Empty");
    EXPECT_EQ(slot().IsOpenChestToday, 1);
    // Opened today: the scene starts with the chest open.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("FarmScene"));
    frames(1);
    chest = engine::GameObject::Find("Chest")->GetComponent<ChestController>();
    EXPECT_EQ(chest->lastTrigger, "openIdle");
}

TEST_F(ElfTest, TheChestSpeaksInTheTalkBoxAndPauses) {
    TextManager::Init();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("FarmScene"));
    frames(2);
    slot().IsOpenChestTheFirstTime = 0;
    NpcDialogInterfaceManager* talk = NpcDialogInterfaceManager::Instance();
    ASSERT_NE(talk, nullptr);
    ChestController* chest = ChestController::Of(engine::GameObject::Find("Chest"));
    ASSERT_NE(chest, nullptr);
    chest->ShowDialog();
    frames(2);
    EXPECT_TRUE(talk->IsShown());
    EXPECT_EQ(talk->dialogLabel.Get<engine::Text>(talk->gameObject)->text, TextManager::GetText("Chest_Intro"));
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    engine::Time::timeScale = 1.0f;
}
