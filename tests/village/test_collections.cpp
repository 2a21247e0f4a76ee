// Collections: what counts as collected, the grid and its pages.
#include <gtest/gtest.h>

#include "tests/village/ProgressFixture.h"
#include "village/CollectionControl.h"
#include "village/CollectionManager.h"

using namespace Brindle;

namespace {

// Tests the record of collected items and the paged grid that displays it. SetCollection writes to
// the collection profile, and when the panel exists its cells, progress bar and completion mark
// follow in the same call. The page and cell arithmetic and the name shortening are static, so
// they are tested without a scene. The panel tests swap in a small table before loading the scene,
// because the grid gets one cell for each row of that table.
class CollectionTest : public testing_support::ProgressTest {};

TEST_F(CollectionTest, PagesAndPlacesForSeveralListLengths) {
    struct Case {
        int n, maxPage;
    };
    // A page holds six cells and the result is the last page's index, not a count: 12 items fill
    // pages 0 and 1, 14 reach page 2, and 53 give 52 / 6 = 8. An empty list still has page 0.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{6, 0}, Case{7, 1}, Case{12, 1}, Case{14, 2}, Case{53, 8}})
        EXPECT_EQ(CollectionManager::MaxPageFor(c.n), c.maxPage) << c.n;
    // Columns of 3, top to bottom, then left to right.
    EXPECT_EQ(CollectionManager::CellPosition(0), glm::vec2(-110.0f, -34.875f));
    EXPECT_EQ(CollectionManager::CellPosition(2), glm::vec2(-110.0f, -174.875f));
    EXPECT_EQ(CollectionManager::CellPosition(3), glm::vec2(110.0f, -34.875f));
    // Cell 13 is in column 13 / 3 = 4 and row 13 % 3 = 1, so x is -110 + 4 × 220 = 770 and y is
    // -34.875 - 70 = -104.875.
    EXPECT_EQ(CollectionManager::CellPosition(13), glm::vec2(770.0f, -104.875f));
}

TEST_F(CollectionTest, NamesPastEightCharactersAreCut) {
    EXPECT_EQ(CollectionControl::ShortName("Eggplant"), "Eggplant");
    // Nine characters are one too many: the first six stay and three dots follow.
    EXPECT_EQ(CollectionControl::ShortName("Pumpkins!"), "Pumpki...");
    // Characters, not bytes: a Thai name of 8 letters stands whole, one of 9 is cut after 6.
    EXPECT_EQ(CollectionControl::ShortName("มันฝรั่ง"), "มันฝรั่ง");
    // Vowel signs and tone marks count as characters of their own, which is why these few visible
    // letters add up to nine.
    EXPECT_EQ(CollectionControl::ShortName("กะหล่ำปลี"), "กะหล่ำ...");
}

TEST_F(CollectionTest, OnlyCollectiblesAreRecordedAndEachOnce) {
    auto& got = DataManager::collectionProfile->collections;
    // An id outside the collection table counts as collected already, so a true result does not
    // prove that the profile holds a record of it.
    EXPECT_TRUE(CollectionManager::HaveCollected("Hoe")) << "not a collectible";
    EXPECT_FALSE(CollectionManager::HaveCollected("Corn"));
    CollectionManager::SetCollection("Corn");
    CollectionManager::SetCollection("Corn");
    CollectionManager::SetCollection("Hoe");
    // Three calls leave one record: the second "Corn" is a repeat and "Hoe" is not in the table.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, "Corn");
    EXPECT_EQ(got[0].collected, "true");
    EXPECT_TRUE(CollectionManager::HaveCollected("Corn"));
    EXPECT_EQ(CollectionManager::CollectedCount(), 1);
}

// The panel over a table of 7 collectibles: two pages.
class CollectionPanelTest : public testing_support::ProgressSceneTest {
protected:
    void SetUp() override {
        // Calls the base set-up directly and skips the one of ProgressSceneTest, because the table
        // and the profile have to be replaced before the scene loads. The scene and the hud
        // pointer are therefore set up below.
        testing_support::ProgressTest::SetUp();
        DataManager::collectionConfig->collections = {Collection("Corn"),   Collection("Tomato"), Collection("Egg"),
                                                      Collection("Milk"),   Collection("Fish"),   Collection("Yam"),
                                                      Collection("Pumpkin")};
        DataManager::collectionProfile->collections = {CollectionData("Egg", "true")};
        engine::Screen::SetSize(1280, 720);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("HomeScene"));
        frames(2);
        hud = GameInterfaceManager::Instance();
        manager = CollectionManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    CollectionControl* cell(int k) { return manager->listTitle[static_cast<size_t>(k)]; }
    std::string name(int k) { return cell(k)->nameLabel.Get<engine::Text>(cell(k)->gameObject)->text; }
    bool shown(const engine::ObjectRef& button) { return button.Resolve(manager->gameObject)->activeSelf(); }
    float gridX() { return manager->grid.Get<engine::RectTransform>(manager->gameObject)->anchoredPosition.x; }
    float bar() { return manager->scrollBarTube.Get<engine::Image>(manager->gameObject)->fillAmount; }
    CollectionManager* manager = nullptr;
};

TEST_F(CollectionPanelTest, CellsShowWhatIsCollectedAndFollowNewOnes) {
    ASSERT_EQ(manager->listTitle.size(), 7u);
    EXPECT_EQ(manager->maxPage, 1);
    EXPECT_EQ(name(2), TextManager::GetText("EggName"));
    EXPECT_FALSE(cell(2)->black());
    // An item not yet collected hides its name and darkens its picture, but the cell still loads
    // the item's own sprite, as the icon check below shows.
    EXPECT_EQ(name(0), "?????");
    EXPECT_TRUE(cell(0)->black());
    auto* icon = cell(0)->iconSprite.Get<engine::Image>(cell(0)->gameObject);
    EXPECT_EQ(icon->sprite->name, "Item_Corn_128");
    EXPECT_FLOAT_EQ(icon->gameObject->transform.localScale.x, 0.5f);
    EXPECT_NEAR(bar(), 1.0f / 7.0f, 1e-6);

    CollectionManager::SetCollection("Corn");
    // No frame runs after SetCollection, so the cell has to be updated within that call.
    EXPECT_EQ(name(0), TextManager::GetText("CornName"));
    EXPECT_FALSE(cell(0)->black());
    EXPECT_NEAR(bar(), 2.0f / 7.0f, 1e-6);
    EXPECT_FALSE(manager->complete.Resolve(manager->gameObject)->activeSelf());
    // Egg and Corn are in already; these five complete the seven, which fills the bar and brings
    // up the completion mark.
    for (const char* id : {"Tomato", "Milk", "Fish", "Yam", "Pumpkin"}) CollectionManager::SetCollection(id);
    EXPECT_FLOAT_EQ(bar(), 1.0f);
    EXPECT_TRUE(manager->complete.Resolve(manager->gameObject)->activeSelf());
}

TEST_F(CollectionPanelTest, PagesSlideInHalfASecondOfRealTimeWhilePaused) {
    EXPECT_FALSE(shown(manager->leftButton));
    EXPECT_TRUE(shown(manager->rightButton));
    call("ShowQuest");
    frames(1);
    press("Canvas/HUD/Panels/PanelQuest/TabCollection");
    seconds(0.3f);
    // The slide must run on real time, so the test first makes sure that game time has really
    // stopped.
    ASSERT_EQ(engine::Time::timeScale, 0.0f);
    press("Canvas/HUD/Panels/PanelCollection/Right");
    EXPECT_EQ(manager->index, 1);
    EXPECT_TRUE(shown(manager->leftButton));
    EXPECT_FALSE(shown(manager->rightButton)) << "the last page has no right button";
    // 0.15 s is well inside the half-second slide, so the grid must be between the two pages; the
    // further 0.45 s takes it past the end, where it has to rest exactly on kPageX.
    seconds(0.15f);
    EXPECT_LT(gridX(), 0.0f);
    EXPECT_GT(gridX(), CollectionManager::kPageX);
    seconds(0.45f);
    EXPECT_FLOAT_EQ(gridX(), CollectionManager::kPageX);
    press("Canvas/HUD/Panels/PanelCollection/Left");
    seconds(0.6f);
    EXPECT_EQ(manager->index, 0);
    EXPECT_FLOAT_EQ(gridX(), 0.0f);
    // A page beyond the ends is never reached, whatever calls it.
    manager->ChangePage(-1);
    // The left button is hidden on page 0, but ChangePage can be called directly, so it has to
    // refuse the step by itself.
    EXPECT_EQ(manager->index, 0);
}

}  // namespace
