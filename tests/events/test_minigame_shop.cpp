// The village's mini-game shop: its entries from the table, the popup, and
// playing with just enough or one diamond too few.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/records/ItemConfigs.h"
#include "data/records/PlayerProfile.h"
#include "engine/core/Scene.h"
#include "events/MiniGameShop.h"
#include "shell/GameInterfaceManager.h"
#include "shell/ScreenController.h"
#include "shell/TimeManager.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;

namespace {

// Loads the village scene with its mini-game shop and follows a choice from table to game. The
// shop makes one entry for each row of miniGameConfig, ViewDetail() on an entry passes its data to
// the popup, and PlayMiniGame() there takes the diamonds and loads the scene. SetUp boots the data
// but leaves the scene to open(), so a test can change the table first. The shop and the popup are
// reached through static instances that are valid only once open() has run.
class MiniGameShopTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        DataManager::Slot()->DayTime = 1.0f;
    }
    // Kept apart from SetUp because the entries are made from the table during this call; later
    // changes to the table are not what the tests look at.
    void open() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("VillageScene2"));
        engine::harness::StepFrames(3);
        ASSERT_NE(GameInterfaceManager::Instance(), nullptr);
        GameInterfaceManager::Instance()->OpenPanel("ShopMiniGame");
        engine::harness::StepFrames(2);
        ASSERT_NE(MiniGameShopInterfaceManager::instance, nullptr);
    }
    MiniGamePopupInterfaceManager* popup() { return MiniGamePopupInterfaceManager::instance; }
    // Returns null for an unknown id, so tests assert on the result before using it.
    MiniGameControl* entry(const std::string& id) {
        for (MiniGameControl* c : MiniGameShopInterfaceManager::instance->minigameList)
            if (c->data.Id == id) return c;
        return nullptr;
    }
};

}  // namespace

TEST_F(MiniGameShopTest, EntriesFollowTheTableAndOpenThePopup) {
    open();
    const auto& rows = DataManager::miniGameConfig->miniGames;
    ASSERT_EQ(MiniGameShopInterfaceManager::instance->minigameList.size(), rows.size());
    MiniGameControl* ore = entry("MiniGameOre");
    ASSERT_NE(ore, nullptr);
    ore->ViewDetail();
    ASSERT_TRUE(popup()->IsOpen());
    EXPECT_EQ(popup()->data->Id, "MiniGameOre");
    // Paths are resolved below the popup's own object, so a label of the same name elsewhere in
    // the scene is not picked up.
    auto text = [this](const char* path) {
        return engine::ObjectRef(path).Resolve(popup()->gameObject)->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("Name"), TextManager::GetText("MiniGameOreName"));
    EXPECT_EQ(text("Detail"), TextManager::GetText("MiniGameOreDetail"));
    EXPECT_EQ(text("Cost/Amount"), std::to_string(ore->data.Diamond));
    popup()->CloseMiniGamePopup();
    EXPECT_FALSE(popup()->IsOpen());
    // Closing also drops the chosen game, so no earlier choice remains behind a closed popup.
    EXPECT_FALSE(popup()->data.has_value());
}

TEST_F(MiniGameShopTest, PlayingPaysTheDiamondsAndLoadsTheGame) {
    open();
    MiniGameControl* mine = entry("ActiveMineScene");
    ASSERT_NE(mine, nullptr);
    // One diamond too few: nothing happens.
    DataManager::Slot()->Diamond = mine->data.Diamond - 1;
    mine->ViewDetail();
    popup()->PlayMiniGame();
    EXPECT_FALSE(popup()->launching);
    EXPECT_EQ(DataManager::Slot()->Diamond, mine->data.Diamond - 1);
    // The popup stays open after the refusal, which is why the second attempt can press play again
    // without another ViewDetail().
    EXPECT_TRUE(popup()->IsOpen());
    // Exactly enough: paid once however often play is pressed, the clock stops, the game loads.
    DataManager::Slot()->Diamond = mine->data.Diamond;
    popup()->PlayMiniGame();
    popup()->PlayMiniGame();
    EXPECT_EQ(DataManager::Slot()->Diamond, 0);
    EXPECT_TRUE(TimeManager::stopTime);
    // The scene does not change within PlayMiniGame(), so frames are stepped until the new one is
    // active, up to a limit of 10.
    engine::harness::StepUntil([] { return engine::SceneManager::GetActiveScene().name == "ActiveMineScene"; }, 10.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "ActiveMineScene");
    // Checked again after the load, in case the change of scene charges a second time or restores
    // the old amount.
    EXPECT_EQ(DataManager::Slot()->Diamond, 0);
}

TEST_F(MiniGameShopTest, AnEmptyTableGivesAnEmptyShop) {
    // Cleared after the boot in SetUp has filled it and before open() reads it.
    DataManager::miniGameConfig->miniGames.clear();
    open();
    EXPECT_TRUE(MiniGameShopInterfaceManager::instance->minigameList.empty());
}
