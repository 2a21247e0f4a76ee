// The map unlock panel: classic features and newer map areas, by money and by
// diamonds, its refusals and its warning line.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameInterfaceManager.h"
#include "tests/support/EngineFixture.h"
#include "village/GameUnlockSystem.h"
#include "village/NoticeWarpPoint.h"
#include "village/TutorialFishPondController.h"
#include "village/UnlockMapInterfaceManager.h"

using Brindle::DataManager;
using Brindle::GameUnlockSystem;
using Brindle::NoticeWarpPoint;
using Brindle::TutorialFishPondController;
using Brindle::UnlockMapInterfaceManager;

namespace {

// Drives the unlock panel as the HUD does: StartInterface gives it a target, the HUD opens it, and
// an unlock by money or by diamonds pays and closes it or refuses. A classic feature ends as a
// flag in GameUnlockSystem, while a newer area is added to the slot's feature list. StartInterface
// has to come before opening, and the target it sets is kept when the panel is closed and opened
// again. SetUp boots the data and texts before it creates the HUD and the panel, and runs one
// frame before it reads their instances.
class UnlockMapTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        Brindle::TextManager::Init();
        Brindle::TextManager::SetLanguage("EN");
        ASSERT_NE(engine::Instantiate("Template/HUD"), nullptr);
        ASSERT_NE(engine::Instantiate("Template/UnlockMapInterface"), nullptr);
        frames(1);
        hud = Brindle::GameInterfaceManager::Instance();
        ASSERT_NE(hud, nullptr);
        panel = UnlockMapInterfaceManager::Instance;
        ASSERT_NE(panel, nullptr);
        notice = engine::GameObject::Create("NoticeUnlockFarmTile2");
        // These amounts cover the prices used below, so a test that wants a refusal lowers the one
        // value it is about.
        s().Money = 10000;
        s().Diamond = 50;
        s().Level = 5;
        s().Fame = 0;
    }
    Brindle::ProfileSlot& s() { return *DataManager::Slot(); }
    std::string label(const char* path) {
        auto* t = engine::ObjectRef(path).Get<engine::Text>(panel->gameObject);
        return t ? t->text : "<none>";
    }
    std::string warning() { return label("panelUnlockMap/Warning/WarningLabel"); }
    engine::GameObject* panelObject() { return engine::ObjectRef("panelUnlockMap").Resolve(panel->gameObject); }
    // The HUD opens its map unlock panel, which is this manager's layout.
    void open() {
        // A failed assertion here leaves this helper but not the test that called it, which is how
        // GoogleTest treats fatal failures in subroutines.
        ASSERT_TRUE(hud->OpenPanel("UnlockMap"));
        ASSERT_TRUE(panelObject()->activeSelf());
    }

    UnlockMapInterfaceManager* panel = nullptr;
    Brindle::GameInterfaceManager* hud = nullptr;
    engine::GameObject* notice = nullptr;
};

TEST_F(UnlockMapTest, ClassicFeatureByMoney) {
    // The last argument is the level needed, and level 5 is enough for 3.
    panel->StartInterface("NoticeUnlockFarmTile2", notice, "", 3);
    open();
    // The feature id is the text after "NoticeUnlock" in the string passed in.
    EXPECT_EQ(panel->id, "FarmTile2");
    // The price label exists only inside the UnlockMoney group, so the shorter path must find
    // nothing.
    EXPECT_EQ(label("panelUnlockMap/MoneyRequire"), "<none>");
    EXPECT_EQ(label("panelUnlockMap/UnlockMoney/MoneyRequire"), "2000");
    EXPECT_EQ(label("panelUnlockMap/UnlockDiamond/DiamondRequire"), "10");
    EXPECT_EQ(label("panelUnlockMap/Detail"), Brindle::TextManager::GetText("FarmTile2MapDetail"));
    panel->UnlockByMoney();
    // 10000 less the price of 2000 shown on the label.
    EXPECT_EQ(s().Money, 8000);
    EXPECT_EQ(GameUnlockSystem::GetAvailable("FarmTile2"), "true");
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_FALSE(panelObject()->activeSelf()) << "the panel closes on success";
}

// The level is checked before the money: with 10000 at hand the first refusal names the level.
// Level 9 then meets the requirement exactly, and 4999 is one short of the price of 5000.
TEST_F(UnlockMapTest, ClassicFeatureRefusals) {
    // The notice object is still named after FarmTile2, but the id comes from the string, so
    // FarmTile3 is the feature being unlocked.
    panel->StartInterface("NoticeUnlockFarmTile3", notice, "", 9);
    open();
    panel->UnlockByMoney();
    EXPECT_EQ(warning(), "You need level 9 to unlock this.");
    s().Level = 9;
    s().Money = 4999;
    panel->UnlockByMoney();
    EXPECT_EQ(warning(), Brindle::TextManager::GetText("NotEnoughMoneyMap"));
    EXPECT_EQ(s().Money, 4999);
    EXPECT_EQ(GameUnlockSystem::GetAvailable("FarmTile3"), "false");
    EXPECT_TRUE(panelObject()->activeSelf()) << "a refusal keeps the panel open";
}

TEST_F(UnlockMapTest, MapAreaFameCondition) {
    // The row holds the id, the price in diamonds, the price in money and a condition written as
    // kind and amount. Replacing the table keeps the numbers of the test in view.
    DataManager::features2Config->features = {{"ForestScene2", 30, 8000, "fame:500"}};
    panel->StartInterface("NoticeUnlockForestScene2", notice, "");
    open();
    // One fame below the condition is refused with the amount taken from the row, and exactly 500
    // passes. The unlock then costs 8000 of the 10000.
    s().Fame = 499;
    panel->UnlockByMoney();
    EXPECT_EQ(warning(), "You need 500 fame.");
    EXPECT_TRUE(s().features.empty());
    s().Fame = 500;
    panel->UnlockByMoney();
    EXPECT_EQ(s().Money, 2000);
    ASSERT_EQ(s().features.size(), 1u);
    EXPECT_EQ(s().features[0], "ForestScene2");
}

TEST_F(UnlockMapTest, DiamondsIgnoreConditionsOrOpenTheGemShop) {
    DataManager::features2Config->features = {{"ForestScene2", 30, 8000, "fame:500"}};
    panel->StartInterface("NoticeUnlockForestScene2", notice, "");
    open();
    // 29 is one short of the 30 asked, so nothing may be spent or unlocked.
    s().Diamond = 29;
    panel->UnlockByDiamond();
    EXPECT_EQ(s().Diamond, 29);
    EXPECT_FALSE(panelObject()->activeSelf()) << "too few diamonds: the panel gives way to the gem shop";
    EXPECT_TRUE(s().features.empty());

    // The refusal closed the panel, so it is opened again. StartInterface is not repeated, because
    // the panel still holds its target.
    open();
    s().Diamond = 30;
    panel->UnlockByDiamond();
    // Fame is still 0 while the row asks for 500, so paying with diamonds skips the condition. The
    // money stays as it was.
    EXPECT_EQ(s().Diamond, 0);
    ASSERT_EQ(s().features.size(), 1u);
    EXPECT_EQ(s().Money, 10000);
}

// The fish pond: its effect at the pond's warp point, its help panel opened, by money or by diamonds.
TEST_F(UnlockMapTest, TheFishPondOpensAtItsWarpPointWithItsHelpPanel) {
    // With "null:0" the row sets no condition that holds back a profile with 0 fame.
    DataManager::features2Config->features = {{"FishPond", 5, 300, "null:0"}};
    auto* warp = engine::GameObject::Create("WarpPoint(FishPond)");
    warp->transform.localPosition = {4.0f, 0.0f, 9.0f};
    // The pond's help panel, out of view.
    auto* helpPanel = engine::GameObject::Create("FishPondHelp");
    helpPanel->AddComponent<engine::RectTransform>();
    auto* help = helpPanel->AddComponent<TutorialFishPondController>();
    ASSERT_EQ(TutorialFishPondController::instance, help);
    auto helpY = [&] { return engine::RectTransform::Of(helpPanel)->anchoredPosition.y; };
    // Both ways of paying go through one loop, so the feature list, the help panel and the warp
    // point are put back at the start of each round.
    for (const bool byDiamonds : {false, true}) {
        s().features.clear();
        help->Close();
        warp->SetActive(false);
        // The notice whose lock holds the pond's warp point.
        auto* pond = engine::GameObject::Create("NoticeUnlockFishPond");
        // The lock names the feature and the warp point it opens. A new notice is made for each
        // round because the unlock switches the last one off.
        auto* lock = pond->AddComponent<NoticeWarpPoint>();
        lock->id = "FishPond";
        lock->warpPoint.path = "/WarpPoint(FishPond)";
        panel->StartInterface("NoticeUnlockFishPond", pond, "Object/Effect/DestroyFX");
        open();
        if (byDiamonds) panel->UnlockByDiamond();
        else panel->UnlockByMoney();
        ASSERT_EQ(s().features.size(), 1u) << byDiamonds;
        EXPECT_EQ(helpY(), 0.0f) << "the pond's help panel opens";
        EXPECT_FALSE(pond->activeSelf()) << "the notice's lock is told: it opens the gate and goes";
        EXPECT_TRUE(warp->activeSelf());
        int effects = 0;
        // Counts live objects whose name begins with DestroyFX and that stand exactly at the warp
        // point. The first round's effect is still there in the second, so the count goes from 1
        // to 2.
        for (const auto& o : engine::World::Get().objects())
            if (o->alive() && o->name.rfind("DestroyFX", 0) == 0 && o->transform.position() == warp->transform.position())
                ++effects;
        EXPECT_EQ(effects, byDiamonds ? 2 : 1) << "one effect per unlock, at the warp point";
        EXPECT_FALSE(panelObject()->activeSelf());
    }
}

TEST_F(UnlockMapTest, WarningLineGoesAfterASecondOfRealTime) {
    // Level 99 is far above the slot's 5, which makes the refusal and its warning certain.
    panel->StartInterface("NoticeUnlockFarmTile2", notice, "", 99);
    open();
    // With the scale at 0 a timer on game time would stand still and the warning would stay. After
    // 0.5 seconds it must still show, and after 0.5 + 0.7 = 1.2 it must be gone.
    engine::Time::timeScale = 0.0f;  // play is paused while the panel is open
    panel->UnlockByMoney();
    auto* rect = engine::ObjectRef("panelUnlockMap/Warning").Get<engine::RectTransform>(panel->gameObject);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition.y, 0.0f);
    seconds(0.5f);
    EXPECT_EQ(rect->anchoredPosition.y, 0.0f);
    seconds(0.7f);
    EXPECT_EQ(rect->anchoredPosition.y, 10000.0f);
    // The scale is a static value shared by the whole process, so it is put back for the tests
    // that follow.
    engine::Time::timeScale = 1.0f;
}

}  // namespace
