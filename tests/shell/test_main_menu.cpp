// The title menu: its guard and slides, the switches, the sign-in race, the
// start choice and what leaving the menu does to the saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "app/Boot.h"
#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/io/Md5.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "shell/EventManager.h"
#include "online/CheerInterfaceManager.h"
#include "online/Social.h"
#include "shell/AppManager.h"
#include "online/SocialNetScreen.h"
#include "shell/MainMenu.h"
#include "shell/TitleAnimationController.h"
#include "shell/AchievementChecker.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::PlayerPrefs;

namespace {

// ---- the generators and top-ups, on the records alone ----

class NewGameRecords : public testing_support::GameResourcesTest {
protected:
    // farm() and mine() read the records through DataManager, so it has to be booted before a test
    // uses either.
    void SetUp() override {
        GameResourcesTest::SetUp();
        DataManager::Boot();
    }
    FarmProfile& farm() { return *DataManager::farm; }
    MineProfile& mine() { return *DataManager::mine; }
};

TEST_F(NewGameRecords, TheFieldIsSeventyPlotsWithWeedsOnlyInTheFirstBlock) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        engine::Random::InitState(seed);
        // GenerateNewFarm adds to the list instead of replacing it, so each round has to empty it
        // to end with 70 plots.
        farm().tiles.clear();
        MainMenu::GenerateNewFarm();
        ASSERT_EQ(farm().tiles.size(), 70u);
        int weeds = 0;
        for (int i = 0; i < 70; ++i) {
            const FarmTile& t = farm().tiles[static_cast<size_t>(i)];
            // Plots are stored column by column, ten to each x, so x runs from 0 to 6 and plot 34
            // has x = 3 and y = 4.
            EXPECT_EQ(t.x * 10 + t.y, i);
            EXPECT_EQ(t.status, "None");
            EXPECT_EQ(t.objectName, "None");
            // Three columns of five make 15 plots: positions 0 to 4, 10 to 14 and 20 to 24. That
            // is where the upper limit on the weeds comes from.
            const bool firstBlock = t.x <= 2 && t.y <= 4;
            if (!firstBlock) {
                EXPECT_EQ(t.type, "None") << i;
                EXPECT_EQ(t.obj, "None") << i;
            } else if (t.type == "Environment") {
                // Which plots of the block get a weed is random, so the number is only limited
                // from above, and a plot without one is accepted.
                ++weeds;
                EXPECT_TRUE(t.obj == "Grass" || t.obj == "Log" || t.obj == "Stone") << t.obj;
            }
        }
        EXPECT_LE(weeds, 15);
    }
    // The same seed makes the same field.
    engine::Random::InitState(7);
    farm().tiles.clear();
    MainMenu::GenerateNewFarm();
    // A copy, since the list itself is cleared and filled again for the comparison.
    auto first = farm().tiles;
    engine::Random::InitState(7);
    farm().tiles.clear();
    MainMenu::GenerateNewFarm();
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].obj, farm().tiles[i].obj);
}

TEST_F(NewGameRecords, OnlyAShortFieldAndAShortMineAreMadeAnew) {
    struct Case {
        size_t plots, mineTiles;
        size_t wantPlots, wantMine;
    };
    // The limits are 70 plots and 16 mine tiles. A short field keeps its old plots and gains 70
    // more, so 5 becomes 75, while a short mine is replaced, so 15 becomes 16. Lists at or over
    // the limit, such as 71 and 20, keep their size.
    for (const Case c : {Case{0, 0, 70, 16}, Case{5, 15, 75, 16}, Case{70, 16, 70, 16}, Case{71, 20, 71, 20}}) {
        // The old entries carry values that can be recognised afterwards, so the checks can tell a
        // kept tile from a new one.
        farm().tiles.assign(c.plots, FarmTile(0, 0, "Dug", "Plant", "Corn", "Corn1", 0, "false", 0, 0));
        mine().tiles.assign(c.mineTiles, MineTile(0, 0, "Dug", "Keep"));
        MainMenu::MakeNewGame();
        EXPECT_EQ(farm().tiles.size(), c.wantPlots) << c.plots;
        EXPECT_EQ(mine().tiles.size(), c.wantMine) << c.mineTiles;
        if (c.plots == 5) {
            // The clearing counts from the start of the list, over the old plots too.
            EXPECT_EQ(farm().tiles[0].status, "Dug");
            // Index 5 is the first of the 70 added plots, right after the five old ones.
            EXPECT_EQ(farm().tiles[5].obj, "None");
        }
        if (c.mineTiles > 15) {
            EXPECT_EQ(mine().tiles[0].obj, "Keep");
        }
    }
}

TEST_F(NewGameRecords, TheMineHasExactlyOneOre) {
    std::set<std::string> seen;
    // Forty fixed seeds make the run repeatable and give each of the three ores many chances to
    // come up.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        // The mine's list is not cleared between rounds: this call replaces it, unlike
        // GenerateNewFarm, so the size stays 16.
        MainMenu::GenerateNewMine();
        ASSERT_EQ(mine().tiles.size(), 16u);
        int ores = 0;
        for (int i = 0; i < 16; ++i) {
            const MineTile& t = mine().tiles[static_cast<size_t>(i)];
            // The mine is four by four, so tile 6 has x = 1 and y = 2.
            EXPECT_EQ(t.x * 4 + t.y, i);
            if (t.obj != "None") {
                ++ores;
                seen.insert(t.obj);
            }
        }
        EXPECT_EQ(ores, 1);
    }
    // The set is gathered over all the seeds, so an ore that never came up fails here, and so does
    // an unexpected kind.
    EXPECT_EQ(seen, (std::set<std::string>{"CopperOre", "SilverOre", "GoldenOre"}));
}

TEST_F(NewGameRecords, TheFirstAnimalsAreMadeOncePerSavedGame) {
    // These maximums set the length of each list: three chickens and two cows, the first of each
    // at level "0" and the rest at "-1".
    DataManager::animalConfig->maxChickenStable = 3;
    DataManager::animalConfig->maxCowStable = 2;
    auto& a = *DataManager::animalDataProfile;
    // This flag is the gate: at 0 the animals are made, and after that a further call leaves them
    // alone.
    a.firstPlay = 0;
    MainMenu::GenerateNewAnimal();
    auto levels = [](const std::vector<Animal>& list) {
        std::vector<std::string> out;
        for (const auto& x : list) out.push_back(x.level);
        return out;
    };
    EXPECT_EQ(levels(a.chickens), (std::vector<std::string>{"0", "-1", "-1"}));
    EXPECT_EQ(levels(a.cows), (std::vector<std::string>{"0", "-1"}));
    // Entries at level "-1" are filled in as well, so the other code can read their fields without
    // a special case.
    EXPECT_EQ(a.chickens[1].medicine, "ChickenMedicine");
    EXPECT_EQ(a.cows[0].haveFeed, "none");
    EXPECT_EQ(a.cows[0].product, -1);
    // A changed level shows whether the second call rebuilds the list, since a rebuilt first
    // chicken would be back at "0".
    a.chickens[0].level = "3";
    MainMenu::GenerateNewAnimal();
    EXPECT_EQ(a.chickens[0].level, "3") << "a second visit changes nothing";
}

TEST_F(NewGameRecords, SkillsAreToppedUpFromAPartListOnly) {
    auto& config = DataManager::skillConfig->skills;
    config = {{"A", 3}, {"B", 3}, {"C", 3}};
    auto& skills = DataManager::skillProfile->skills;
    struct Case {
        std::vector<std::string> have;
        std::vector<std::string> want;
    };
    // An empty list stays empty. A part list keeps its own order and gains the missing skills in
    // the config's order, so C, A becomes C, A, B. A skill the config lacks, D, is kept.
    for (const auto& c : {Case{{}, {}}, Case{{"A"}, {"A", "B", "C"}}, Case{{"C", "A"}, {"C", "A", "B"}},
                          Case{{"A", "B", "C", "D"}, {"A", "B", "C", "D"}}}) {
        skills.clear();
        for (const auto& id : c.have) skills.emplace_back(id, 2);
        MainMenu::AddNewSkill();
        std::vector<std::string> got;
        for (const auto& s : skills) got.push_back(s.id);
        EXPECT_EQ(got, c.want);
    }
    // The list still holds the last case, so the count confirms that the extra skill was neither
    // removed nor doubled.
    EXPECT_EQ(skills.size(), 4u);
}

TEST_F(NewGameRecords, TheToolShopGainsNewToolsWithoutDoubles) {
    auto& shop = *DataManager::toolShop;
    // Each tool is an id with the level it requires, which is copied into the stock as
    // levelRequire.
    DataManager::toolShopConfig->tools = {{"Hoe", 1}, {"Axe", 2}, {"Cart", 5}};
    // A stock without the "new" list gets every tool, but one it holds only once.
    shop.items = {{"Axe", 2, "false"}};
    shop.newItems.clear();
    // Axe is already in stock, so only Hoe and Cart are added behind it. All three go into
    // newItems, which remembers every tool handled so far.
    MainMenu::AddNewToolShop();
    ASSERT_EQ(shop.items.size(), 3u);
    EXPECT_EQ(shop.items[0].id, "Axe");
    EXPECT_EQ(shop.newItems.size(), 3u);
    // Later only the tools the table gained; a bought one stays bought.
    shop.items.erase(shop.items.begin());
    DataManager::toolShopConfig->tools.push_back({"Well", 3});
    // Axe is gone from the stock but still in newItems, so it is not offered again. Well is in
    // neither list and is added, which makes four remembered names and three in stock.
    MainMenu::AddNewToolShop();
    std::vector<std::string> ids;
    for (const auto& t : shop.items) ids.push_back(t.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"Hoe", "Cart", "Well"}));
    EXPECT_EQ(shop.items.back().levelRequire, 3);
    EXPECT_EQ(shop.items.back().haveBuy, "false");
    EXPECT_EQ(shop.newItems.size(), 4u);
}

TEST_F(NewGameRecords, ContinueGoesWhereThePlayStopped) {
    struct Case {
        const char* last;
        const char* came;
        const char* scene;
        const char* lastAfter;
        const char* cameAfter;
    };
    // Each row gives the two recorded scenes, the scene to load and both records afterwards. From
    // the park the game resumes in the scene the player came from, and the records swap:
    // VillageScene becomes the last one and ParkLobbyScene the one before. The download scene is
    // recorded as ParkLobbyScene too.
    const Case cases[] = {
        {"VillageScene", "EndOfDay", "HomeScene", "VillageScene", "EndOfDay"},  // the last play ended a day
        {"ForestScene", "FarmScene", "ForestScene", "ForestScene", "FarmScene"},
        {"ParkLobbyScene", "VillageScene", "VillageScene", "VillageScene", "ParkLobbyScene"},
        {"PrepareToDownloadParkScene", "VillageScene2", "VillageScene2", "VillageScene2", "ParkLobbyScene"},
        {"", "FarmScene", "HomeScene", "", "FarmScene"},                 // nothing recorded: the house
        {"NoSuchScene", "FarmScene", "HomeScene", "NoSuchScene", "FarmScene"},  // a damaged save: the house
    };
    for (const auto& c : cases) {
        ProfileSlot& s = *DataManager::Slot();
        s.LastScene = c.last;
        s.CameForm = c.came;
        // This call both chooses the scene and rewrites the records, so it has to run once, before
        // they are checked.
        EXPECT_EQ(MainMenu::ContinueScene(), c.scene) << c.last;
        EXPECT_EQ(s.LastScene, c.lastAfter) << c.last;
        EXPECT_EQ(s.CameForm, c.cameAfter) << c.last;
    }
}

// ---- the title scene ----

class TitleMenu : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        engine::Application::systemLanguage = "English";
    }
    // Kept out of SetUp so that a test can first write preferences or a saved game, which the menu
    // takes up when it starts.
    void boot() {
        ASSERT_TRUE(app::BootGame());
        frames(1);  // the title menu starts
        menu = MainMenu::Instance();
        ASSERT_NE(menu, nullptr);
    }
    // Steps frames until the opening lets go of the menu, and fails the test if that takes more
    // than 5 s.
    void untilTouchable() { ASSERT_TRUE(engine::harness::StepUntil([&] { return menu->touchable; }, 5.0f)); }
    float y(const char* path) {
        auto* r = engine::ObjectRef(path).Get<engine::RectTransform>(menu->gameObject);
        return r ? r->anchoredPosition.y : -1.0f;
    }
    // Stands in for the social network: answers when told to.
    struct LateSocial : ISocial {
        // Copies of a task share one result: Login hands out a copy, and setting this one later
        // delivers the answer to the menu.
        engine::Task<bool> pending;
        int logins = 0;
        engine::Task<bool> Login(const std::optional<std::string>&, const std::optional<std::string>&) override {
            ++logins;
            // Each sign-in gets a task of its own, so an answer to an earlier one cannot reach the
            // later one through this field.
            pending = engine::Task<bool>();
            return pending;
        }
        engine::Task<bool> Logout() override { return ReadyTask(false); }
        engine::Task<bool> PostRecommend() override { return ReadyTask(false); }
        engine::Task<bool> PostScore(int32_t) override { return ReadyTask(false); }
        engine::Task<bool> PostAchievement(const std::string&) override { return ReadyTask(false); }
        engine::Task<bool> Invite() override { return ReadyTask(false); }
        void GetProfilePicture(const std::string&, PictureSlot) override {}
    };
    MainMenu* menu = nullptr;
};

TEST_F(TitleMenu, PressesDuringTheOpeningAndDuringSlidesAreLost) {
    boot();
    menu->ClickNewGame();
    menu->OpenSettingPanel();
    seconds(1.0f);
    EXPECT_FALSE(menu->touchable);
    // The second has passed and the opening still holds the menu, so the early press on New Game
    // left no choice behind.
    EXPECT_EQ(menu->NewGame, "");
    untilTouchable();
    menu->OpenSettingPanel();
    // The guard drops within the press itself, so the very next press is already refused.
    EXPECT_FALSE(menu->touchable);
    menu->ClickNewGame();  // during the slide: lost, not queued
    seconds(2.1f);
    EXPECT_TRUE(menu->touchable);
    EXPECT_EQ(menu->NewGame, "");
    EXPECT_NEAR(y("PanelSetting"), 0.0f, 1.0f) << "the settings panel slid in";
    // Confirm has no guard: it works during another slide, touchable 1.5 s later.
    menu->OpenCreditPanel();
    seconds(0.2f);
    menu->ConfirmSetting();
    // Counted from Confirm and not from the credit slide, 1.55 s is just past the 1.5 s it needs.
    seconds(1.55f);
    EXPECT_TRUE(menu->touchable);
    EXPECT_LT(y("PanelSetting"), -500.0f) << "the settings panel went";
}

TEST_F(TitleMenu, SwitchesFollowAndWriteThePreferences) {
    // Written before boot(), because the menu sets its switch pictures from the preferences as it
    // starts.
    PlayerPrefs::SetInt("Sound", 0);
    PlayerPrefs::SetString("Lang", "TH");
    boot();
    untilTouchable();
    EXPECT_EQ(menu->SoundPicture(), "NoloudSupeker");
    EXPECT_EQ(menu->LanguagePicture(), "Thai");
    menu->ToggleSoundButton();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 1);
    menu->ToggleSoundButton();
    EXPECT_EQ(menu->SoundPicture(), "NoloudSupeker");
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    // Thai and English swap, and any other value falls back to English, so a damaged setting is
    // repaired by one press.
    for (auto [from, to] : {std::pair{"TH", "EN"}, std::pair{"EN", "TH"}, std::pair{"XX", "EN"}}) {
        // The toggle goes by the language in use and not by the stored preference, so this is the
        // value to set up.
        TextManager::currentLang = from;
        menu->ToggleLanguageButton();
        EXPECT_EQ(PlayerPrefs::GetString("Lang"), to) << from;
        EXPECT_EQ(TextManager::currentLang, to);
        // The target is a plain character pointer here, so it is turned into a string to compare
        // the text and not the address.
        EXPECT_EQ(menu->LanguagePicture(), std::string(to) == "TH" ? "Thai" : "English");
    }
}

TEST_F(TitleMenu, SignInCancelledInTheNetworksScreenFailsAndNeedsANetwork) {
    boot();
    untilTouchable();
    // The network is checked at the press: signingIn never rises, and the menu stays touchable.
    engine::Device::SetReachable(false);
    menu->LoginFacebook();
    EXPECT_FALSE(menu->signingIn) << "without a network nothing happens";
    EXPECT_TRUE(menu->touchable);
    engine::Device::SetReachable(true);
    menu->LoginFacebook();
    frames(3);
    // The network's own sign-in waits; the player backs out of it.
    ASSERT_NE(SocialNetScreen::Shown(), nullptr);
    EXPECT_EQ(SocialNetScreen::Shown()->kind, "login");
    SocialNetScreen::Shown()->Cancel();
    frames(3);
    EXPECT_FALSE(menu->signingIn);
    EXPECT_TRUE(menu->touchable);
    EXPECT_EQ(menu->popupKey, "FailedConnected");
    // A failed sign-in must leave no trace, neither in the preferences nor in the saved slot.
    EXPECT_FALSE(PlayerPrefs::HasKey("FacebookConnected"));
    EXPECT_NE(DataManager::Slot()->HaveLogin, "true");
    seconds(3.1f);
    EXPECT_EQ(menu->popupKey, "") << "the popup goes after 3 s";
}

TEST_F(TitleMenu, ALateAnswerAfterTheTimeOutOrACancelIsIgnored) {
    boot();
    auto social = std::make_shared<LateSocial>();
    // Put in after boot() and before the first press, so that LoginFacebook waits on a task the
    // test controls.
    Social::Init(social);
    untilTouchable();
    menu->LoginFacebook();
    EXPECT_TRUE(menu->signingIn);
    EXPECT_FALSE(menu->touchable);
    EXPECT_NEAR(y("FadeScreen"), 0.0f, 0.01f);
    // Just past the 30 s time-out, with the task still unanswered.
    seconds(30.1f);
    EXPECT_FALSE(menu->signingIn);
    EXPECT_TRUE(menu->touchable) << "touchable returns at the time-out";
    EXPECT_EQ(menu->popupKey, "TimeOut");
    social->pending.set(true);  // a success 31 s after the press
    frames(3);
    // The late success is dropped whole: no preference is written and the campaign is not granted.
    EXPECT_FALSE(PlayerPrefs::HasKey("FacebookConnected"));
    EXPECT_NE(DataManager::Slot()->GoldenCampaign, "true");

    // Cancelled, then signed in again: the first answer is not the second's.
    seconds(3.1f);
    menu->LoginFacebook();
    // Copied before the next sign-in replaces the field, or the first answer could no longer be
    // given.
    auto first = social->pending;
    menu->CancelLogin();
    EXPECT_EQ(menu->popupKey, "CancelLogin");
    EXPECT_TRUE(menu->touchable);
    menu->LoginFacebook();
    first.set(true);
    frames(3);
    EXPECT_TRUE(menu->signingIn) << "the cancelled sign-in's answer is dropped";
    // Only the answer to the current sign-in ends it, and the effects checked below belong to this
    // one.
    social->pending.set(true);
    frames(3);
    EXPECT_FALSE(menu->signingIn);
    EXPECT_EQ(PlayerPrefs::GetInt("FacebookConnected", 0), 1);
    EXPECT_EQ(DataManager::Slot()->GoldenCampaign, "true");
    EXPECT_EQ(DataManager::Slot()->HaveLogin, "true");
    // The achievements are put in the player's queue for posting, so the test looks there and not
    // at the network, whose PostAchievement answers false.
    const auto& queued = DataManager::Player()->queuePostAchievements;
    EXPECT_NE(std::find(queued.begin(), queued.end(), AchievementChecker::Id(".connected")), queued.end());
    EXPECT_NE(std::find(queued.begin(), queued.end(), AchievementChecker::Id(".goldenegg")), queued.end());
    // After success the sign-in button is parked and the campaign label takes its place in view.
    EXPECT_NEAR(y("LoginFacebookBT"), 10000.0f, 0.01f);
    EXPECT_NEAR(y("CampaignLabel"), 0.0f, 0.01f);
}

TEST_F(TitleMenu, AFirstGameStartsWithoutAQuestionAndAsksForTheStory) {
    boot();
    untilTouchable();
    EXPECT_FALSE(menu->ContinueShown()) << "a fresh install has nothing to continue";
    // Left over from an earlier play: a new game has to delete this key and put Morning back to 0.
    PlayerPrefs::SetInt("minigame_mine_entered", 1);
    PlayerPrefs::SetInt("Morning", 1);
    menu->ClickNewGame();
    seconds(2.1f);
    // With no saved game there is no question, and the choice is "First Game". A confirmed reset
    // gives "New Game" instead.
    EXPECT_EQ(menu->NewGame, "First Game");
    // The choice alone changes no records. This press makes the new game and starts loading the
    // story.
    menu->ClickNextShareButton();
    frames(2);
    EXPECT_EQ(menu->sceneLoading, "StoryBeginning");
    EXPECT_FALSE(menu->touchable);
    EXPECT_EQ(DataManager::farm->tiles.size(), 70u);
    EXPECT_EQ(DataManager::mine->tiles.size(), 16u);
    EXPECT_EQ(DataManager::Slot()->TutorialIn, "NewGame");
    EXPECT_EQ(PlayerPrefs::GetInt("Morning", -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("minigame_mine_entered"));
    // The reset reaches the rewards through a hook, and exactly one call shows that it was not run
    // twice on the way.
    EXPECT_EQ(EventManager::Hooks::RewardManager_Reset.Calls(), 1);
    EXPECT_EQ(DataManager::animalDataProfile->firstPlay, 1);
}

TEST_F(TitleMenu, ASavedGameAsksBeforeItIsReset) {
    DataManager::Boot();
    // A saved field is what makes Continue appear. Its Dug status also marks the old field, so
    // that the reset can be seen in the first plot.
    DataManager::farm->tiles.assign(70, FarmTile(0, 0, "Dug", "Plant", "Corn", "Corn3", 0, "false", 0, 0));
    DataManager::Slot()->Money = 4242;
    // Saved to disk, because boot() loads the profile again and changes held only in memory would
    // not count.
    DataManager::SaveProfile();
    boot();
    untilTouchable();
    EXPECT_TRUE(menu->ContinueShown());
    menu->ClickNewGame();
    seconds(2.1f);
    // The choice stays empty while the question is open, so cancelling has nothing to undo, and
    // the money is untouched.
    EXPECT_EQ(menu->NewGame, "");
    EXPECT_NEAR(y("PanelAskNewGame"), 0.0f, 1.0f);
    menu->ClickCancelNewGameButton();
    seconds(2.1f);
    EXPECT_TRUE(menu->touchable);
    EXPECT_EQ(DataManager::Slot()->Money, 4242);
    menu->ClickNewGame();
    seconds(2.1f);
    menu->ClickConfirmNewGameButton();
    seconds(2.1f);
    // Confirming sets the choice but resets nothing yet. That comes with the Next press below.
    EXPECT_EQ(menu->NewGame, "New Game");
    menu->ClickNextShareButton();
    frames(4);
    EXPECT_NE(DataManager::Slot()->Money, 4242) << "the profile went back to the packaged defaults";
    EXPECT_EQ(DataManager::farm->tiles.size(), 70u);
    EXPECT_EQ(DataManager::farm->tiles[0].status, "None");
    EXPECT_EQ(menu->sceneLoading, "StoryBeginning");
}

TEST_F(TitleMenu, ContinueAndTheTutorialReplayLeaveForTheirScenes) {
    DataManager::Boot();
    DataManager::farm->tiles.assign(70, FarmTile());
    DataManager::Slot()->LastScene = "ForestScene";
    DataManager::Slot()->CameForm = "FarmScene";
    DataManager::SaveProfile();
    boot();
    untilTouchable();
    menu->ClickContinue();
    seconds(2.1f);
    EXPECT_EQ(menu->NewGame, "Continue");
    menu->ClickBackShareButton();
    seconds(2.1f);
    EXPECT_EQ(menu->NewGame, "Continue") << "Back keeps the choice";
    menu->ClickHowTo();
    // The origin is recorded as "Menu", where a new game writes "NewGame", so the tutorial can
    // tell the two apart.
    EXPECT_EQ(DataManager::Slot()->TutorialIn, "Menu");
    EXPECT_EQ(menu->sceneLoading, "TutorialScene");
    // sceneLoading names the target at once, but the active scene changes only later, within these
    // 1.6 s.
    seconds(1.6f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "TutorialScene");
}

TEST_F(TitleMenu, TheCheerPopupFromTheFourthLaunch) {
    struct Case {
        int launch;
        bool reviewed;
        bool online;
        bool shown;
    };
    // The popup needs the fourth launch and a network. Every third launch asks for a review unless
    // one was given: 6 % 3 is 0, so launch 6 shows "Review", or "News" once reviewed, and launch 4
    // shows "News". Launch 9 would be due, but it is offline.
    for (const Case c : {Case{3, false, true, false}, Case{4, false, true, true}, Case{6, false, true, true},
                         Case{6, true, true, true}, Case{9, false, false, false}}) {
        SetUp();
        // Booting adds one to the count, so the case's own number is reached by storing one less.
        PlayerPrefs::SetInt("LaunchCount", c.launch - 1);
        if (c.reviewed) PlayerPrefs::SetInt("GameReviewed", 1);
        engine::Device::SetReachable(c.online);
        boot();
        EXPECT_EQ(PlayerPrefs::GetInt("LaunchCount", 0), c.launch);
        engine::GameObject* cheer = engine::GameObject::Find("Cheer");
        EXPECT_EQ(cheer != nullptr, c.shown) << c.launch;
        if (c.shown) {
            auto* popup = cheer->GetComponent<CheerInterfaceManager>();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->mode, c.launch % 3 == 0 && !c.reviewed ? "Review" : "News") << c.launch;
            // Pressing New Game closes the popup through the event, and the frame after it lets
            // the object go.
            EventManager::OnPressNewGame();
            frames(1);
            EXPECT_EQ(engine::GameObject::Find("Cheer"), nullptr);
        }
        TearDown();
    }
    // The loop ended with a TearDown, and gtest runs its own after the test, so the fixture is set
    // up once more for it.
    SetUp();
}

// ---- the title's small parts ----

class TitleDecoration : public testing_support::GameResourcesTest {};

TEST_F(TitleDecoration, GreetsOnceTheFirstMachineHasPlayedMoreThanThreeTimes) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MenuScene"));
    frames(1);
    auto* deco = engine::GameObject::Find("TitleDecoration")->GetComponent<TitleAnimationController>();
    ASSERT_EQ(deco->animatorList.size(), 3u);
    auto* first = deco->animatorList.front();
    // The last argument counts plays of the clip, so 2.9 is late in the third play and 3.1 early
    // in the fourth.
    first->Play("Idle", 0, 2.9f);
    EXPECT_FALSE(deco->CheckGreeting());
    first->Play("Idle", 0, 3.1f);
    EXPECT_TRUE(deco->CheckGreeting());
    frames(1);
    // Only the first machine was moved past three plays, yet all three change to the greeting
    // together, one frame later.
    for (auto* a : deco->animatorList) EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Greeting"));
}

TEST_F(TitleDecoration, TheOldSavesChecksumIsItsMd5) {
    // Without a profile file there is no checksum at all, which is told apart from an empty one.
    EXPECT_FALSE(AppManager::GetProfileHash().has_value());
    std::filesystem::create_directories(dataDir / "Data");
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // hashed. No newline is added, as it would change the checksum.
    std::ofstream(dataDir / "Data" / "playerprofile.xml") << "The quick brown fox jumps over the lazy dog";
    ASSERT_TRUE(AppManager::GetProfileHash().has_value());
    EXPECT_EQ(*AppManager::GetProfileHash(), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_TRUE(AppManager::IsIntegrityValid());
}

}  // namespace
