// The day cycle's screens: the warning dialog's close table, the morning
// chain, the tip's draw, the story book, the banners, the rest fade and the
// quit question.
#include <string>
#include <vector>

#include <algorithm>

#include "data/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/io/Settings.h"
#include "events/DailyRewardInterfaceManager.h"
#include "shell/SpecialItemManager.h"
#include "farm/FarmManager.h"
#include "shell/EventManager.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/StoryDialog.h"
#include "tests/shell/DayFixture.h"
#include "shell/YearObjectiveManager.h"

using namespace Brindle;
using day_testing::DayTest;

namespace {

// Starts with the house already loaded. Tests of the morning set up their state and call house()
// again, since the morning chain runs when the scene starts.
class ScreensTest : public DayTest {
protected:
    void SetUp() override {
        DayTest::SetUp();
        house();
    }
    // The banner and quit tests judge a panel by its anchored y: 0 is on screen, kParked is put
    // away.
    engine::RectTransform* rect(const char* panel) { return engine::RectTransform::Of(hud->PanelObject(panel)); }
    // The barn's animals: that many chickens and cows sick for four days (they die in the morning).
    static void sickAnimals(int chickens, int cows) {
        AnimalDataProfile& barn = *DataManager::animalDataProfile;
        // The 4 is the number of days sick, which is what makes these animals die in the morning;
        // soldChicken has 0 in that place.
        auto sick = [](const char* medicine) { return Animal("1", 0, 0, 0, 4, medicine, "none", 0, "none", "false", "false"); };
        barn.chickens.assign(static_cast<size_t>(chickens), sick("ChickenMedicine"));
        barn.cows.assign(static_cast<size_t>(cows), sick("CowMedicine"));
    }
    // One chicken in the barn, sold in the evening (1200 coins).
    static void soldChicken() {
        AnimalDataProfile& barn = *DataManager::animalDataProfile;
        // The last value marks the animal as sold. It is the isSell field that the objective
        // morning checks to see that payment has not happened yet.
        barn.chickens = {Animal("1", 0, 0, 0, 0, "ChickenMedicine", "none", 0, "none", "false", "true")};
        barn.cows.clear();
        barn.chickenStable = 1;
    }
    // The text about the animals of a kind that died.
    static std::string died(const char* key, int n) {
        return TextManager::Replace(TextManager::GetText(key), "[num]", std::to_string(n));
    }
    static int startsOfDay() {
        return static_cast<int>(std::count(EventManager::logged.begin(), EventManager::logged.end(), "OnStartDay"));
    }
};

}  // namespace

TEST_F(ScreensTest, TheWarningDialogsCloseTable) {
    // What OK does, by state: the screen it brings back, and whether play resumes.
    struct Case {
        const char* state;
        const char* reshown;  // the HUD panel whose re-show step runs ("" none)
        // Closing a shop's message returns to that shop with time still stopped, while most other
        // states resume play. "Minigame" does neither, and an unknown state resumes, so a new
        // state that must stay paused needs its own entry.
        bool resumes;
    } cases[] = {
        {"ShopTools", "ShopTools", false}, {"ShopGifts", "ShopGifts", false}, {"ShopSeeds", "ShopSeeds", false},
        {"ShopMedicine", "ShopMedicine", false}, {"FoodShop", "ShopFood", false}, {"Market", "Market", false},
        {"SpecialItemsShop", "SpecialItemsShop", false}, {"ActiveMineShop", "ActiveMineItemShop", false},
        {"ShopAnimal", "ShopAnimal", false}, {"StableFull", "ShopAnimal", false}, {"Warehouse", "Warehouse", false},
        {"CloseShop", "", true}, {"Warning", "", true}, {"Disaster", "", true}, {"ObjectiveAlert", "", true},
        {"CloseBankShop", "", true}, {"Minigame", "", false}, {"SomethingElse", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The step's call counter runs on across rows, and "ShopAnimal" is reshown by two of them,
        // so the test compares with the count taken beforehand.
        const int before = *c.reshown ? GameInterfaceManager::Step(c.reshown, PanelOp::Reshow).Calls() : 0;
        s->AlertObjective = "true";
        // Time starts stopped, so a scale of 1 after closing can come just from the dialog
        // resuming play.
        engine::Time::timeScale = 0.0f;
        dialog()->ShowDialog(c.state, "FullBag");
        EXPECT_EQ(message(), std::string(c.state) + ": " + TextManager::GetText("FullBag"));
        dialog()->CloseDialog();
        EXPECT_FALSE(dialog()->IsShown());
        if (*c.reshown) {
            EXPECT_EQ(GameInterfaceManager::Step(c.reshown, PanelOp::Reshow).Calls(), before + 1);
        }
        EXPECT_EQ(engine::Time::timeScale, c.resumes ? 1.0f : 0.0f);
        EXPECT_EQ(s->AlertObjective, std::string(c.state) == "ObjectiveAlert" ? "false" : "true");
    }
}

TEST_F(ScreensTest, ShowOperationsFillTheirPlaceholdersAndTheLastWins) {
    dialog()->ShowDialogBuying("ShopSeeds", "BuyingAmount", "CornName", 7);
    EXPECT_EQ(dialog()->shopText, "ShopSeeds");
    EXPECT_EQ(dialog()->ShownKey(), "BuyingAmount");
    EXPECT_NE(dialog()->ShownText().find("7"), std::string::npos);
    dialog()->ShowDialogAnimalSold("AnimalSold", 500);
    EXPECT_EQ(message(), "AnimalSold: Your animals were sold for 500 coins.");
    // Here the text key comes first and the state second, the reverse of ShowDialog.
    dialog()->ShowDialogFullItem("FullBag", "ShopSeeds");
    EXPECT_EQ(message(), "ShopSeeds: " + TextManager::GetText("FullBag")) << "the second show wins";
    dialog()->ShowEndYearDialog("over", "skip");
    EXPECT_TRUE(dialog()->isSkip);
    s->Fame = 100;
    s->Year = 1;
    const int money = s->Money;
    dialog()->ShowEndYearReward();
    EXPECT_EQ(dialog()->ShownKey(), "YearObjectiveCompleted") << "fame equal to the objective completes it";
    EXPECT_EQ(s->Money, money + 5000);
    // Fame is still 100, which completed the first year's objective but falls short of the 1000
    // for year 4.
    s->Year = 4;  // 2015: objective 1000
    dialog()->ShowEndYearReward();
    EXPECT_EQ(dialog()->ShownText(), "You did not reach this year's goal of 1000 fame.");
}

TEST_F(ScreensTest, TheMorningChainStepByStep) {
    // Two dead chickens, one dead cow, three lost crops and a storm.
    sickAnimals(2, 1);
    // Each kind of loss gets a message of its own, and the chain moves on when OK is pressed:
    // chickens, cows, crops, then the storm.
    FarmManager::countPlantDieWrongSeason = 3;
    s->Disaster = "storm";
    s->DayTime = 0.0f;
    // SetUp has already started the house once, so older entries are dropped before the starts of
    // the day are counted.
    EventManager::logged.clear();
    house();
    EXPECT_EQ(startsOfDay(), 1);
    EXPECT_EQ(message(), "AnimalWarning: " + died("ChickensDiedDialog", 2));
    ok();
    EXPECT_EQ(message(), "AnimalWarning: " + died("CowsDiedDialog", 1));
    ok();
    EXPECT_EQ(message(), "PlantWrongSeason: 3 crops withered: they were out of season.");
    ok();
    EXPECT_EQ(message(), "Disaster: " + TextManager::GetText("storm"));
    // The disaster is cleared as soon as its message is up, before OK, so the same storm is not
    // announced again.
    EXPECT_EQ(s->Disaster, "None");
    ok();
    EXPECT_EQ(message(), "");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(startsOfDay(), 1) << "once, not waiting for the chain";

    // A scene started later in the day runs no chain.
    s->DayTime = 2.0f;
    s->Disaster = "storm";
    house();
    EXPECT_EQ(message(), "");
}

TEST_F(ScreensTest, AnimalsSoldPayWithTheCoinBoosterAndTheFirstDayIsAnAchievement) {
    // A chicken sold in the evening: 1200 coins.
    soldChicken();
    SpecialItemManager::CreateSpecialData("coin", 2, 3);
    s->DayTime = 0.0f;
    s->Money = 0;
    house();
    // The booster doubles the payment, 2 x 1200 = 2400, while the message goes on naming the plain
    // price of 1200.
    EXPECT_EQ(s->Money, 2400);
    EXPECT_EQ(message(), "AnimalSold: Your animals were sold for 1200 coins.");
    EXPECT_TRUE(DataManager::Player()->IsInQueuePostAchievement(engine::Settings::Get("applicationId") + ".firstday"));
}

TEST_F(ScreensTest, TheObjectiveMorningShowsOnlyItsAlertAndPaysTheRewardDirectly) {
    engine::PlayerPrefs::DeleteKey("NextDaily");  // a reward is due
    soldChicken();
    s->DayTime = 0.0f;
    // The first day of a season other than Summer announces the year's objective. The alert takes
    // the place of the whole morning chain, so the sold chicken is there to show what is put off.
    s->Day = 1;
    s->Season = 1;
    s->Diamond = 10;
    house();
    EXPECT_EQ(s->AlertObjective, "true");
    EXPECT_EQ(YearObjectiveManager::objective, 100);
    EXPECT_EQ(message(), "ObjectiveAlert: This year's goal: reach 100 fame!");
    EXPECT_EQ(s->Diamond, 11) << "the day's reward without its panel";
    EXPECT_EQ(DataManager::animalDataProfile->chickens[0].isSell, "true") << "the chain ends with the alert: not paid yet";
    ok();
    EXPECT_EQ(s->AlertObjective, "false");
    // Day 1 of Summer never announces; any other day clears the flag.
    s->Season = 0;
    s->AlertObjective = "true";
    house();
    EXPECT_EQ(s->AlertObjective, "false");
}

TEST_F(ScreensTest, TheDailyRewardPanelComesInAndItsCollectGoesOn) {
    engine::PlayerPrefs::DeleteKey("NextDaily");
    // Gives the chain something to say after the reward panel, so the test can see that collecting
    // the reward lets it continue.
    sickAnimals(1, 0);
    s->DayTime = 0.0f;
    s->Diamond = 10;
    house();
    auto* panel = DailyRewardInterfaceManager::Instance();
    ASSERT_NE(panel, nullptr);
    // The checks at 0.9 and 1.5 seconds enclose the panel's arrival: it waits before coming in and
    // is not there at the start.
    seconds(0.9f);
    EXPECT_FALSE(panel->IsShown());
    seconds(0.6f);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->count, 1);
    EXPECT_EQ(hud->slideIn(), 0);
    panel->GetReward();
    panel->GetReward();
    EXPECT_EQ(s->Diamond, 11) << "collected once";
    seconds(0.8f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(hud->slideIn(), 1);
    EXPECT_EQ(message(), "AnimalWarning: " + died("ChickensDiedDialog", 1)) << "the chain goes on after the panel";
    ok();
    house();
    EXPECT_EQ(DailyRewardInterfaceManager::Instance()->count, 0) << "no second reward the same real day";
}

TEST_F(ScreensTest, TheTipDrawOverSevenRows) {
    DataManager::tipConfig->tips.clear();
    for (int i = 0; i < 7; ++i) DataManager::tipConfig->tips.emplace_back("T" + std::to_string(i));
    std::vector<int> count(7, 0);
    // Drops the leading "T" to get the row number back. The draws 0 to 99 go round the seven rows:
    // 14 full rounds use 98 draws, and the last two fall on rows 0 and 1, giving those 15 instead
    // of 14.
    for (int draw = 0; draw < 100; ++draw) ++count[std::stoi(TipInterfaceManager::TipFor(draw).substr(1))];
    EXPECT_EQ(count, (std::vector<int>{15, 15, 14, 14, 14, 14, 14})) << "draws 98 and 99 give rows 0 and 1";
}

// ---- the story book ----

namespace {

// Loads the opening story scene and works on its live StoryDialog. A fatal failure in SetUp keeps
// the test body from running, so the tests can use the story pointer unchecked.
class StoryTest : public DayTest {
protected:
    void SetUp() override {
        DayTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("StoryBeginning"));
        frames(1);
        story = StoryDialog::instance;
        ASSERT_NE(story, nullptr);
    }
    float alpha(int page) {
        return story->storyImageList[page].Resolve(story->gameObject)->GetComponent<engine::Image>()->color.a;
    }
    StoryDialog* story = nullptr;
};

}  // namespace

TEST_F(StoryTest, TapsTurnTheLinesAndThePagesFade) {
    // Keys count pages and lines from 1, while storyIndex counts from 0: index 1 goes with
    // "StoryBeginning_2_1".
    EXPECT_EQ(story->CurrentKey(), "StoryBeginning_1_1");
    EXPECT_EQ(story->ShownText(), TextManager::GetText("StoryBeginning_1_1"));
    story->NextDialog();
    EXPECT_EQ(story->CurrentKey(), "StoryBeginning_1_2");
    story->NextDialog();  // the page's last line: its picture fades
    EXPECT_TRUE(story->waiting);
    EXPECT_EQ(story->storyIndex, 1);
    EXPECT_EQ(story->ShownText(), TextManager::GetText("StoryBeginning_2_1")) << "set while the panel is parked";
    story->NextDialog();
    EXPECT_EQ(story->CurrentKey(), "StoryBeginning_2_1") << "taps during the fade change nothing";
    // A quarter of a second lands in the middle of the fade, and 0.6 seconds in all is past its
    // end.
    seconds(0.25f);
    EXPECT_GT(alpha(0), 0.1f);
    EXPECT_LT(alpha(0), 0.9f);
    seconds(0.35f);
    EXPECT_FALSE(story->waiting);
    EXPECT_EQ(alpha(0), 0.0f);
    // Waits out a fade after every tap, because taps made during a fade are ignored.
    while (story->storyIndex < 3) {
        story->NextDialog();
        seconds(0.6f);
    }
    story->NextDialog();
    story->NextDialog();
    seconds(0.7f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "TutorialScene") << "the last line's fade loads the next scene";
}

TEST_F(StoryTest, SkippingLoadsTheNextSceneASecondLater) {
    // Two taps and a finished fade bring the story to page index 1, so index 2 is the first page
    // after the current one.
    story->NextDialog();
    story->NextDialog();
    seconds(0.6f);
    story->LoadSceneButton();
    EXPECT_FALSE(story->clickable);
    EXPECT_EQ(alpha(2), 0.0f) << "the pages after the current one go at once";
    seconds(0.9f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "StoryBeginning");
    seconds(0.2f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "TutorialScene");
}

TEST_F(StoryTest, PagesWithoutLinesOrPicturesAndTheMusicOfEachPage) {
    // Four pages for the special cases: one with a line, music and a picture, one without lines,
    // one marked silent, and a plain one. A single tap ends page 0 and passes over the empty page
    // 1 to reach "b".
    story->storyDialog = {DialogList({"a"}, "Music/One", false), DialogList({}, "", false),
                          DialogList({"b"}, "", true), DialogList({"c"}, "", false)};
    story->storyImageList.resize(1);  // only page 0 has a picture
    story->storyIndex = 0;
    story->NextDialog();
    seconds(0.6f);
    EXPECT_EQ(story->storyIndex, 2) << "the page without lines counts as read";
    EXPECT_FALSE(story->waiting) << "no picture, no fade";
    EXPECT_EQ(story->CurrentKey(), "b");
    EXPECT_FALSE(SoundManager::BGMSource()->isPlaying()) << "a silent page stops the music";
    story->NextDialog();
    EXPECT_FALSE(story->waiting);
    EXPECT_EQ(story->CurrentKey(), "c");
}

// ---- banners, fades, quitting ----

TEST_F(ScreensTest, ABannerHidesAfterItsTimeEvenWhilePaused) {
    hud->ShowLevelUp();
    EXPECT_EQ(rect("LevelUp")->anchoredPosition.y, 0.0f);
    ASSERT_NE(hud->levelUpParticle(), nullptr);
    // Kept as a SceneObject and not a raw pointer, so that it can be tested after the effect has
    // been destroyed.
    SceneObject first = hud->levelUpParticle();
    hud->ShowLevelUp();
    frames(1);
    EXPECT_FALSE(first) << "a second banner replaces its effect";
    EXPECT_NE(hud->levelUpParticle(), nullptr);
    // With the time scale at 0, a timer on game time would not advance. The banner is still up
    // after 2.2 seconds and gone by 2.4, so it must be counting real time.
    engine::Time::timeScale = 0.0f;
    seconds(2.2f);
    EXPECT_EQ(rect("LevelUp")->anchoredPosition.y, 0.0f);
    seconds(0.2f);
    EXPECT_EQ(rect("LevelUp")->anchoredPosition.y, GameInterfaceManager::kParked) << "real time counts while paused";
    EXPECT_EQ(hud->levelUpParticle(), nullptr);

    hud->levelUpEffect.clear();
    hud->ShowUpgraded();
    EXPECT_EQ(rect("Upgraded")->anchoredPosition.y, 0.0f);
    EXPECT_EQ(hud->upgradedParticle(), nullptr) << "no effect, no particle";
    hud->ForceHideUpgraded();
    EXPECT_EQ(rect("Upgraded")->anchoredPosition.y, GameInterfaceManager::kParked);
}

TEST_F(ScreensTest, ARestTakesTwoHoursAndEndsWithItsMessage) {
    s->DayTime = TimeManager::ConvertHourToTime(10);
    s->Stamina = 3;
    hud->GetRestFadeScreen();
    seconds(0.9f);
    // The clock and stamina change early, while the fade is still running: 10 plus 2 hours gives
    // 12 by 0.9 seconds. The message waits until the fade is over.
    EXPECT_EQ(TimeManager::Hour(), "12");
    EXPECT_EQ(s->Stamina, s->MaxStamina);
    EXPECT_EQ(message(), "");
    seconds(2.8f);
    EXPECT_EQ(message(), "Warning: " + TextManager::GetText("GetRest"));
    EXPECT_EQ(engine::RectTransform::Of(hud->Obj(hud->restFadeTrans))->anchoredPosition.y, GameInterfaceManager::kParked);
}

TEST_F(ScreensTest, TheWizardsTimeMachineTurnsTheClockBackThreeHours) {
    engine::GameObject* wizard = engine::GameObject::Create("NPC_Wizard");
    engine::GameObject* gone = nullptr;
    // Catches the object handed to the hook, to prove that the wizard created above is the one
    // removed.
    GameInterfaceManager::Hooks::NpcControl_RemoveWizard.Set([&](engine::GameObject* w) { gone = w; });
    s->DayTime = TimeManager::ConvertHourToTime(15);
    PlayerController::inHand = "Hoe";
    hud->GetWizardTimeMachineFadeScreen();
    seconds(0.9f);
    // 15 minus 3 hours gives 12. The tool in hand is also put away, from "Hoe" to the empty
    // "Hand".
    EXPECT_EQ(TimeManager::Hour(), "12");
    EXPECT_EQ(PlayerController::inHand, "Hand");
    EXPECT_EQ(gone, wizard);
    EXPECT_EQ(GameInterfaceManager::Hooks::NpcManager_UpdateForTimeMachine.Calls(), 1);
    seconds(0.9f);
    EXPECT_EQ(message(), "Warning: " + TextManager::GetText("GetTimeMachine"));
}

TEST_F(ScreensTest, QuittingFromAPausedPanelSavesAndLoadsTheTitle) {
    std::vector<std::string> calls;
    GameInterfaceManager::Hooks::RenovationManager_ResetDict.Set([&] { calls.push_back("ResetDict"); });
    hud->ShowAskQuit();
    EXPECT_TRUE(GameInterfaceManager::isOnQuit);
    seconds(0.3f);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(rect("AskQuit")->anchoredPosition.y, 0.0f);
    hud->HideAskQuit();
    EXPECT_FALSE(GameInterfaceManager::isOnQuit);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    hud->ShowAskQuit();
    seconds(0.3f);
    // Changed just before quitting, so finding 4321 in the stored profile proves that the save was
    // made by the quit itself and not earlier.
    s->Money = 4321;
    hud->QuitGameByButton();
    // The second press falls within the wait before the title loads, and ResetDict must still have
    // run once.
    hud->QuitGameByButton();
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "the wait can end";
    EXPECT_TRUE(TimeManager::stopTime);
    EXPECT_EQ(calls, std::vector<std::string>{"ResetDict"}) << "once";
    EXPECT_NE(engine::PlayerPrefs::GetString("PlayerProfile").find("\"Money\":4321"), std::string::npos);
    seconds(1.1f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene");
}
