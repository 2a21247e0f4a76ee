/*
 * Drives the HUD in a loaded house scene and checks what its operations leave behind: panel
 * positions and active flags, the two side bars, player control, the time scale, music and the
 * saved slot. Most tests name an operation through Call and then step frames past or short of the
 * 0.2 s that a slide waits before it pauses the game or deactivates panels. Opening and closing
 * cancel each other's wait, so the order and the spacing of the calls are part of what is tested.
 * The later tests cover the readouts, the face and experience bar, the order badges, a panel made
 * from one table row, and the gym's hook.
 */
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "shell/MoneyManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::Audio;
using engine::GameObject;

namespace {

// The house scene with its HUD, one frame in, in dry summer weather at 06:00.
class HudTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        // Clears the recorded sounds before the scene loads, so that plays() counts only what this
        // test caused.
        Audio::Reset();
        DataManager::Boot();
        TextManager::Init();
        s = DataManager::Slot();
        ASSERT_NE(s, nullptr);
        // These values fix what the tests later read: a DayTime of 0 shows as 06:00, and Season 0
        // brings the music back to "Music/Summer" when a shop is left.
        s->DayTime = 0.0f;
        s->Day = 1;
        s->Season = 0;
        s->Year = 1;
        s->Weather = "None";
        // Zero lets the buy guide appear when a shop opens. SetHideGuideBuy turns it to 1, and
        // then the guide stays parked.
        s->HideGuideBuy = 0;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("HomeScene"));
        frames(1);
        hud = GameInterfaceManager::Instance();
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override {
        GameResourcesTest::TearDown();
        Audio::Reset();
    }
    GameObject* panel(const char* name) { return GameObject::FindByPath(std::string("Canvas/HUD/Panels/") + name); }
    // Runs a HUD operation by name, as a layout button or a script does.
    void call(const char* operation) { ASSERT_TRUE(hud->Call(operation)) << operation; }
    // A panel in view sits at 0 and a parked one at 10000. Position and active flag are separate,
    // since parking need not deactivate, so tests ask for each on its own.
    float y(const char* name) { return engine::RectTransform::Of(panel(name))->anchoredPosition.y; }
    bool active(const char* name) { return panel(name)->activeSelf(); }
    float barX(const char* bar) {
        return engine::RectTransform::Of(GameObject::FindByPath(std::string("Canvas/HUD/") + bar))->anchoredPosition.x;
    }
    std::string label(const char* path) {
        return GameObject::FindByPath(std::string("Canvas/HUD/") + path)->GetComponent<engine::Text>()->text;
    }
    int plays(const std::string& clip) {
        int n = 0;
        // The comparison adds 1 for each matching event, so this is the number of plays since the
        // last Audio::Reset.
        for (const auto& e : Audio::Events()) n += e.kind == "play" && e.clip == clip;
        return n;
    }
    // Steps frames for that long; true when the time scale was 0 in any of them.
    bool pausedDuring(float secondsLong) {
        bool paused = false;
        // The time scale is looked at after each frame, so a pause that came and went inside the
        // span is caught, which one check at the end would miss.
        for (float t = 0; t < secondsLong; t += engine::harness::FrameTime()) {
            frames(1);
            paused = paused || engine::Time::timeScale == 0.0f;
        }
        return paused;
    }

    ProfileSlot* s = nullptr;
    GameInterfaceManager* hud = nullptr;
};

}  // namespace

TEST_F(HudTest, SlideOutTakesControlAtOnceAndPausesAfterTheSlide) {
    call("ShowUnderDevelop");
    EXPECT_FALSE(ActionController::controllable);
    EXPECT_TRUE(active("PanelUnderDevelop"));
    // The panel is in place within the call itself. Only the bars and the pause take time.
    EXPECT_EQ(y("PanelUnderDevelop"), 0.0f);
    EXPECT_EQ(label("Panels/PanelUnderDevelop/UnderDevelopLabel"), TextManager::GetText("UnderDevelopment"));
    // The pause is due 0.2 s after the opening: 0.15 s is short of it, and 0.15 + 0.1 = 0.25 s is
    // past it.
    seconds(0.15f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "the game still runs while the bars leave";
    seconds(0.1f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // The bars leave to opposite sides and rest at -500 and 500. Their place in view is 0, as
    // checked after the closing.
    EXPECT_EQ(barX("PanelTime"), -500.0f);
    EXPECT_EQ(barX("PanelAction"), 500.0f);

    // Closing: time scale back, bars in, and the panels deactivated 0.2 s later.
    call("HideUnderDevelop");
    // No frame has been stepped since the close, so time and control come back in the call and do
    // not wait for the bars.
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(ActionController::controllable);
    EXPECT_EQ(y("PanelUnderDevelop"), 10000.0f);
    // Showing a panel this way starts no slide-out, so the wait begun by the close goes on and
    // catches this panel too: still active after 0.1 s, inactive after 0.25 s.
    call("ShowShopSeedsInterface");  // a panel left active meanwhile
    seconds(0.1f);
    EXPECT_TRUE(active("PanelShopSeeds"));
    seconds(0.15f);
    EXPECT_FALSE(active("PanelShopSeeds"));
    EXPECT_EQ(barX("PanelTime"), 0.0f);
    EXPECT_EQ(barX("PanelAction"), 0.0f);
}

TEST_F(HudTest, ASlideInDuringTheWaitCancelsThePause) {
    call("ShowSkill");
    seconds(0.1f);
    call("HideSkill");
    // Half a second is watched, well beyond the 0.2 s wait, so a pause left over from the opening
    // would show up.
    EXPECT_FALSE(pausedDuring(0.5f)) << "opened and closed within 0.2 s: never paused";
    EXPECT_TRUE(ActionController::controllable);
}

TEST_F(HudTest, ASlideOutDuringTheWaitKeepsThePanels) {
    call("ShowShopSeedsInterface");
    // Starts the 0.2 s wait that ends by deactivating the panels. The opening of the quest panel
    // 0.1 s later has to stop it.
    hud->ShowDefaultInterface();
    seconds(0.1f);
    call("ShowQuest");
    // Now 0.1 + 0.15 = 0.25 s have gone since the close, so an uncancelled deactivation would have
    // happened. Only 0.15 s have gone since the quest panel opened, so its pause is still to come.
    seconds(0.15f);
    EXPECT_TRUE(active("PanelShopSeeds")) << "the first close's deactivation was cancelled";
    EXPECT_TRUE(active("PanelQuest"));
    seconds(0.1f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "paused 0.2 s after the second open";
}

TEST_F(HudTest, TheQuickSlidePausesUnconditionally) {
    call("ShowCooperative");
    hud->ShowDefaultInterface();  // a standard slide-in does not cancel a quick slide-out
    // The quick slide has paused the game after 0.07 s, well before the standard 0.2 s.
    seconds(0.07f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(y("PanelCooperative"), 0.0f);

    // Closing the board restores the time scale but leaves the HUD to the board's manager.
    engine::Time::timeScale = 0.0f;
    call("HideCooperative");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(active("PanelCooperative"));
}

TEST_F(HudTest, SlideWithoutPauseKeepsTheClockRunning) {
    hud->HideInterfaceWithoutTimeScale();
    seconds(0.5f);
    EXPECT_FALSE(ActionController::controllable);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(barX("PanelTime"), -500.0f);
    // SetUp put DayTime at 0, so passing 0.4 within the half second stepped shows that the clock
    // went on while control was off and the bars were out.
    EXPECT_GT(s->DayTime, 0.4f);
}

// A shop has two pairs of operations. ShowShopTools and HideShopTools open and leave it with
// backdrop, guide, music and jingle, while the pair ending in Interface only moves the panel in
// and out, so that a dialog can take its place.
TEST_F(HudTest, TheToolShopsFourOperations) {
    hud->HideInterface();  // the greeter dialog slid the HUD out
    // Past the 0.2 s wait, so the game is already paused when the shop opens. The check after the
    // buy dialog relies on that pause.
    seconds(0.3f);

    call("ShowShopTools");
    EXPECT_TRUE(active("PanelShopTools"));
    EXPECT_EQ(y("PanelShopTools"), 0.0f);
    EXPECT_TRUE(active("PanelBG"));
    EXPECT_EQ(y("GuideBuy/Bubble"), 0.0f);
    EXPECT_EQ(label("Panels/GuideBuy/Bubble/Label"), TextManager::GetText("GuideBuy"));
    EXPECT_EQ(GameObject::Find("BGM")->GetComponent<engine::AudioSource>()->clip.name, "Music/Shop");
    EXPECT_EQ(plays("Effect/ShopOpen"), 1);

    // The buy dialog takes its place: the backdrop, the music and the pause stay.
    call("HideShopToolsInterface");
    // Opening the dialog must not undo what the shop set up, so backdrop and pause are checked
    // again after it.
    call("ShowBuying");
    EXPECT_EQ(y("PanelShopTools"), 10000.0f);
    EXPECT_EQ(y("PanelBuying"), 0.0f);
    EXPECT_TRUE(active("PanelBG"));
    EXPECT_EQ(engine::Time::timeScale, 0.0f);

    // Cancelling it shows the shop again without the guide or the jingle.
    hud->HideGuideBuy();
    // The guide was parked just before, so finding it still at 10000 below shows that this call
    // does not bring it back. The jingle's count staying at 1 shows the same for the sound.
    call("ShowShopToolsInterface");
    call("HideBuying");
    EXPECT_EQ(y("PanelShopTools"), 0.0f);
    EXPECT_FALSE(active("PanelBuying"));
    EXPECT_EQ(y("GuideBuy/Bubble"), 10000.0f);
    EXPECT_EQ(plays("Effect/ShopOpen"), 1);

    // Leaving: panel and backdrop gone, the day's music back.
    engine::Time::timeScale = 1.0f;
    call("HideShopTools");
    hud->ShowDefaultInterface();
    // No time is stepped between leaving and this check: the shop's own close deactivates panel
    // and backdrop at once, without the slide's wait.
    EXPECT_FALSE(active("PanelShopTools"));
    EXPECT_FALSE(active("PanelBG"));
    EXPECT_EQ(y("PanelBG"), 10000.0f);
    EXPECT_EQ(GameObject::Find("BGM")->GetComponent<engine::AudioSource>()->clip.name, "Music/Summer");
}

TEST_F(HudTest, OnceClosedTheBuyGuideStaysAway) {
    // Called without a button, it stores the choice and has no picture to change.
    hud->SetHideGuideBuy(nullptr);
    EXPECT_EQ(s->HideGuideBuy, 1);
    call("ShowShopSeeds");
    EXPECT_EQ(y("GuideBuy/Bubble"), 10000.0f);

    auto* box = GameObject::FindByPath("Canvas/HUD/Panels/PanelTutorialAnimal/CheckBox")->GetComponent<engine::Button>();
    s->HideGuideBuy = 0;
    // The animal tutorial's check box serves as the button. Starting from 0, the first press shows
    // "Yes" and the second "No", yet the stored flag is 1 after both, so a second press does not
    // bring the guide back.
    hud->SetHideGuideBuy(box);
    EXPECT_EQ(box->image()->sprite->name, "Yes");
    hud->SetHideGuideBuy(box);
    EXPECT_EQ(box->image()->sprite->name, "No");
    EXPECT_EQ(s->HideGuideBuy, 1);
}

TEST_F(HudTest, TheAnimalTutorialCheckBoxFlips) {
    // The setting is kept as the text "true" or "false", not as a number, so the flip has to write
    // exactly these words.
    s->TutorialAnimal = "false";
    hud->CheckBoxTutorialAnimal();
    EXPECT_EQ(s->TutorialAnimal, "true");
    EXPECT_EQ(GameObject::FindByPath("Canvas/HUD/Panels/PanelTutorialAnimal/CheckBox")
                  ->GetComponent<engine::Image>()->sprite->name,
              "CheckBoxActive");
    hud->CheckBoxTutorialAnimal();
    EXPECT_EQ(s->TutorialAnimal, "false");
    EXPECT_EQ(label("Panels/PanelTutorialAnimal/TutorialLabel9"), TextManager::GetText("TutorialAnimal9"));
}

TEST_F(HudTest, HideAllParksThePlayPanelsAndLeavesTheRest) {
    // Both kinds are opened first, so that a panel still at 0 afterwards was really left alone and
    // not simply never shown.
    for (const char* op : {"ShowShopFood", "ShowMarket", "ShowBank", "ShowShopSeeds", "ShowHelp", "ShowMailBox"})
        ASSERT_TRUE(hud->Call(op)) << op;
    hud->HideAllInterface();
    for (const char* parked : {"PanelShopSeeds", "PanelHelp", "PanelMailBox"}) EXPECT_EQ(y(parked), 10000.0f) << parked;
    for (const char* kept : {"PanelShopFood", "PanelMarket", "PanelBank", "PanelBG"}) EXPECT_EQ(y(kept), 0.0f) << kept;
    EXPECT_TRUE(active("PanelShopSeeds")) << "parking activates or deactivates nothing";
}

TEST_F(HudTest, PanelsRefuseToOpenDuringASceneChange) {
    // The guard sits in the opening of the panel. Call still returns true for a refused panel,
    // because its result says only that the operation's name is known.
    PlayerController::onChangeScene = true;
    call("ShowSkill");
    call("ShowQuest");
    EXPECT_EQ(y("PanelSkill"), 10000.0f);
    EXPECT_FALSE(active("PanelQuest"));
    EXPECT_TRUE(ActionController::controllable);
}

TEST_F(HudTest, ReadoutsAndCaps) {
    hud->UpdateReadouts();
    EXPECT_EQ(label("PanelTime/Clock/TimeLabel"), "06:00");
    // Season 0 shows as 1 and Year 1 as 2012, so the first day of a game reads 1/1/2012.
    EXPECT_EQ(label("PanelTime/Clock/DayLabel"), "1/1/2012");

    // The wallet caps money and diamonds where they change; a value set above
    // a cap any other way is never shown.
    s->Money = 99999000;
    // 99999000 + 5000 = 100004000 would pass the largest amount shown, 99999999. The 200000
    // diamonds pass their cap of 99999 in the same way.
    MoneyManager::AddMoney(5000, false);
    MoneyManager::AddDiamond(200000);
    // Fame is written straight into the slot, and the refresh itself caps it: the stored value
    // drops from 1000000 to 999999, not just the label.
    s->Fame = 1000000;
    hud->UpdateReadouts();
    EXPECT_EQ(label("PanelTime/FameLabel"), "999999");
    EXPECT_EQ(s->Fame, 999999);
    // Written past the wallet, each value is one above its cap, so the labels must limit what they
    // show on their own.
    s->Money = 100000000;
    s->Diamond = 100000;
    hud->UpdateReadouts();
    EXPECT_EQ(label("PanelTime/MoneyLabel"), "99999999");
    EXPECT_EQ(label("PanelTime/DiamondLabel"), "99999");
    EXPECT_EQ(label("PanelTime/FameLabel"), "999999");

    // The skill-point alert comes on in the same frame as the point.
    auto* alert = engine::RectTransform::Of(GameObject::FindByPath("Canvas/HUD/PanelAction/SkillPointAlert"));
    // The alert is parked at 10000 without a point to spend and stands at -20 with one. No frame
    // is stepped between the change and the check, so the refresh alone moves it.
    DataManager::skillProfile->skillPoint = 0;
    hud->UpdateReadouts();
    EXPECT_EQ(alert->anchoredPosition.y, 10000.0f);
    DataManager::skillProfile->skillPoint = 1;
    hud->UpdateReadouts();
    EXPECT_EQ(alert->anchoredPosition.y, -20.0f);
}

TEST_F(HudTest, FaceAndExperienceBar) {
    // The face goes by the share of the maximum, here 50. Exactly half, 25, still gives the best
    // face, 24 (48%) drops to face50, 12 (24%) to face25, and zero or less to face0.
    const std::vector<std::pair<int, const char*>> faces = {{25, "face100"}, {24, "face50"}, {12, "face25"},
                                                             {0, "face0"}, {-3, "face0"}};
    for (const auto& [stamina, face] : faces) EXPECT_EQ(GameInterfaceManager::FaceFor(stamina, 50), face) << stamina;
    // A maximum of zero has no share to work out and must give the lowest face.
    EXPECT_EQ(GameInterfaceManager::FaceFor(10, 0), "face0");

    LevelConfig* table = DataManager::levelConfig;
    // Fifty rows have the indexes 0 to 49, so level 49 reads the last one.
    table->levels.resize(50);
    table->levels[49].exp = 200;
    // 50 points of the 200 in row 49 give 50 / 200 = 0.25.
    EXPECT_FLOAT_EQ(GameInterfaceManager::ExpFill(49, 50), 0.25f);
    EXPECT_EQ(GameInterfaceManager::ExpFill(50, 50), 0.0f) << "empty from level 50";
    table->levels[3].exp = 0;
    EXPECT_EQ(GameInterfaceManager::ExpFill(3, 10), 0.0f) << "a zero target shows an empty bar";
    table->levels[3].exp = -5;
    EXPECT_EQ(GameInterfaceManager::ExpFill(3, 10), 0.0f);
    // With ten rows left, level 20 has no row. Neither that nor the negative level below may read
    // outside the table.
    table->levels.resize(10);
    EXPECT_EQ(GameInterfaceManager::ExpFill(20, 10), 0.0f) << "a missing row shows an empty bar";
    EXPECT_EQ(GameInterfaceManager::ExpFill(-1, 10), 0.0f);
}

TEST_F(HudTest, OrderBadges) {
    // Emptied first, so that the Factory has no order and its label and parked icon can be checked
    // beside the Cooperative's.
    DataManager::orderProfile->stores.clear();
    OrderStore coop;
    coop.id = "Cooperative";
    coop.order = "101";
    coop.amount = 12;
    DataManager::orderProfile->stores.push_back(coop);
    hud->OrderInterface();
    // The scale has to be set and not multiplied: a second multiplication would leave 0.25 * 0.25
    // = 0.0625.
    hud->OrderInterface();  // a second refresh keeps the quarter scale
    auto* icon = GameObject::FindByPath("Canvas/HUD/PanelTime/CooperativeIcon");
    EXPECT_EQ(engine::RectTransform::Of(icon)->anchoredPosition.y, -69.0f);
    EXPECT_FLOAT_EQ(icon->transform.localScale.x, 0.25f);
    // The picture's name is built around the order's id: "101" gives "Item_101_128".
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite->name, "Item_101_128");
    EXPECT_EQ(label("PanelTime/CooperativeLabel"), "12");
    EXPECT_EQ(engine::RectTransform::Of(GameObject::FindByPath("Canvas/HUD/PanelTime/CooperativeLabel"))
                  ->anchoredPosition.x,
              327.0f);
    EXPECT_EQ(label("PanelTime/FactoryLabel"), "No Order");
    EXPECT_EQ(engine::RectTransform::Of(GameObject::FindByPath("Canvas/HUD/PanelTime/FactoryIcon"))->anchoredPosition.y,
              10000.0f);
}

namespace {

// A panel added by one table row: its four operations, its slide kind and the
// bulk operations come from the row alone, and its feature's step fires.
TEST_F(HudTest, APanelAddedByATableRowAlone) {
    auto* panels = GameObject::FindByPath("Canvas/HUD/Panels");
    auto* board = GameObject::Create("PanelTestBoard", &panels->transform);
    // The board starts parked like the scene's own panels, so reaching 0 shows that the opening
    // moved it.
    board->AddComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 10000.0f};
    // The row names the panel, its path, its slide and its four operations. Its flags put it into
    // both bulk operations, parking by HideAllInterface and deactivation after a slide-in, and
    // both are checked below.
    GameInterfaceManager::AddPanel({"TestBoard", "Panels/PanelTestBoard", PanelSlide::Modal,
                                    kDayEndParks | kSlideInDisables,
                                    {"ShowTestBoard", "ShowTestBoardInterface", "HideTestBoard", "HideTestBoardInterface"}});
    int opened = 0;
    // The step is keyed by the panel's id and the kind of operation, and it is handed the HUD that
    // opened the panel.
    GameInterfaceManager::Step("TestBoard", PanelOp::Open).Set([&](GameInterfaceManager& h) {
        EXPECT_EQ(&h, hud);
        ++opened;
    });

    call("ShowTestBoard");
    EXPECT_TRUE(active("PanelTestBoard"));
    EXPECT_EQ(y("PanelTestBoard"), 0.0f);
    EXPECT_FALSE(ActionController::controllable) << "a modal panel slides the HUD out";
    EXPECT_EQ(opened, 1);
    seconds(0.3f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);

    call("HideTestBoardInterface");
    EXPECT_EQ(y("PanelTestBoard"), 10000.0f);
    call("ShowTestBoardInterface");
    EXPECT_EQ(y("PanelTestBoard"), 0.0f);
    EXPECT_EQ(opened, 1) << "re-show is not open";
    hud->HideAllInterface();
    EXPECT_EQ(y("PanelTestBoard"), 10000.0f);

    call("ShowTestBoard");
    call("HideTestBoard");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // A modal close gives the time back at once, but the panel is deactivated only after the 0.2 s
    // wait.
    seconds(0.25f);
    EXPECT_FALSE(active("PanelTestBoard"));
    EXPECT_TRUE(hud->OpenPanel("TestBoard"));
    // An unknown id or operation name gives false instead of failing, which is how a caller learns
    // that nothing was opened.
    EXPECT_FALSE(hud->OpenPanel("NoSuchBoard"));
    EXPECT_FALSE(hud->Call("ShowNoSuchBoard"));
}

// While the gym's machine is in use, a slide-in gives the time back but not the control.
TEST_F(HudTest, TheGymHookKeepsControlOffAfterASlideIn) {
    auto& gym = GameInterfaceManager::Hooks::GymManager_IsStartExercise;
    // Before a feature sets the hook it answers false, so a HUD without a gym body gives control
    // back as usual.
    EXPECT_FALSE(gym()) << "no machine of the gym is in use";
    call("ShowSkill");
    gym.Set([] { return true; });
    call("HideSkill");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(ActionController::controllable);
    // At least one call is asked for and not an exact number, so the HUD may consult the hook more
    // than once.
    EXPECT_GE(gym.Calls(), 1);
    // Opening a modal panel slides the player-detail panel out.
    auto* hub = ActionController::Instance();
    ASSERT_NE(hub, nullptr);
    // Set by hand as if the detail panel were open, so only its slide-out can clear the flag
    // within the 0.15 s stepped below.
    hub->isShowDetail = true;
    call("ShowQuest");
    seconds(0.15f);
    EXPECT_FALSE(hub->isShowDetail);
}

}  // namespace
