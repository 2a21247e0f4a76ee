// The ore mine: the carts' timers, caps, prices and sale against the server,
// the rare ores of the moles, and the rare-ore gauge.
#include <gtest/gtest.h>

#include "data/TextManager.h"
#include "data/records/FarmWorldProfiles.h"
#include "data/records/GoodsProfiles.h"
#include "data/records/PlayerProfile.h"
#include "engine/core/Random.h"
#include "engine/nav/WaypointMover.h"
#include "engine/render/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "events/RareOre.h"
#include "shell/SpecialItemManager.h"
#include "farm/OreMine.h"
#include "farm/ShowBonus.h"
#include "shell/WarningDialog.h"
#include "tests/farm/MiniGameFixture.h"

using namespace Brindle;
using engine::GameObject;
using engine::Json;

namespace {

// Drives the ore mine scene against the fixture's test cloud and checks what reaches the screen,
// the save and the server. Most tests first set the age of the runs, the stored rare ores or a
// forced server answer, because the scene reads these while it is being entered, and only then
// call enter. From there they sell carts, play the gauge or tap moles, stepping the engine until
// flags such as closing or isSelling drop. Money, the bag and the rare-ore counts live in the
// shared DataManager records, so a test that loops over cases must set them again for each pass.
class OreTest : public farm_testing::MiniGameTest {
protected:
    OreScript* mine() { return OreScript::Instance; }
    // The rare-ore panel, switched on as a tap on a mole does.
    RareOreMinigame* panel() {
        // The panel is looked up by path and activated before Instance is read, so callers get the
        // live panel. If the path finds nothing, Instance is returned as it stands, which is why a
        // caller may check it for null.
        engine::GameObject* p = engine::GameObject::FindByPath("/Canvas/RareOrePanel");
        if (p) p->SetActive(true);
        return RareOreMinigame::Instance;
    }
    int money() { return DataManager::Slot()->Money; }
    MinigameOreProfile& moles() { return *DataManager::minigameOreProfile; }
    void sell(int n) {
        mine()->Sell(n);
        // Both flags have to drop: isSelling covers the animation and closing the server's answer,
        // and the payment depends on that answer. Checking the money after the first alone could
        // be too early.
        engine::harness::StepUntil([this, n] { return !mine()->cart(n).isSelling && !mine()->cart(n).closing; }, 30.0f);
        settle();
    }
};

}  // namespace

// The label counts down from 7200 s and drops fractions: 30.5 s leaves 7169.5 s, shown as 01 : 59
// : 29. The price is one coin for each whole minute, so 7199 s gives 119 and 9059 s gives 150, and
// it stops growing at 86400 s, or 1440 coins.
TEST(OreRules, CountdownAndPrice) {
    struct Case {
        double t;
        const char* text;
        int price;
    };
    // Past 7200 s the label is empty, so only the prices count there.
    for (const Case& c : {Case{0, "02 : 00 : 00", 0}, Case{5400, "00 : 30 : 00", 90}, Case{30.5, "01 : 59 : 29", 0},
                          Case{7199, "00 : 00 : 01", 119}, Case{9059, nullptr, 150}, Case{86400, nullptr, 1440},
                          Case{200000, nullptr, 1440}}) {
        // Comparing a string with a null char pointer is undefined, so rows without a text skip
        // this check.
        if (c.text) {
            EXPECT_EQ(OreScript::TimeToText(c.t), c.text) << c.t;
        }
        EXPECT_EQ(OreScript::Price(c.t), c.price) << c.t;
    }
}

TEST_F(OreTest, CartsTakeTheirAgeFromTheServer) {
    runFor("mine1", 90 * 60);
    runFor("mine2", 30 * 3600);
    enter("MiniGameOre");
    ASSERT_TRUE(mine()->minigameReady);
    // A run of 90 minutes leaves 1800 s of the 7200. The little time that entering takes pushes it
    // just below that, and rounding down shows 29:59 instead of 30:00.
    EXPECT_EQ(engine::GameObject::FindByPath("/Canvas/Timer1")->GetComponent<engine::Text>()->text, "00 : 29 : 59");
    EXPECT_FALSE(mine()->cart(1).canSell);
    EXPECT_FALSE(engine::GameObject::FindByPath("/Canvas/SellButton1")->GetComponent<engine::Button>()->interactable);
    // A full cart stops at a day and shows its full bar.
    EXPECT_EQ(mine()->cart(2).timer, 86400.0);
    EXPECT_TRUE(mine()->cart(2).canSell);
    EXPECT_FLOAT_EQ(mine()->cart(2).bar->value, 1.0f);
    EXPECT_EQ(engine::GameObject::FindByPath("/Canvas/Timer2")->GetComponent<engine::Text>()->text, "");
    // Half an hour later the first cart may be sold.
    mine()->cart(1).timer += 1800;
    // The timer was written directly, while canSell and the button are brought up to date as
    // frames run. 5400 s plus 1800 s, plus the moments since entry, is past the two hours.
    engine::harness::StepFrames(2);
    EXPECT_TRUE(mine()->cart(1).canSell);
    EXPECT_TRUE(engine::GameObject::FindByPath("/Canvas/SellButton1")->GetComponent<engine::Button>()->interactable);
}

TEST_F(OreTest, ACartWithNoRunStartsOneAndAnnouncesIt) {
    enter("MiniGameOre");
    EXPECT_TRUE(mine()->minigameReady);
    Json records = cloud->Json("GET", "/_admin/requests")["requests"];
    int creates = 0;
    for (const auto& r : records) creates += r["path"] == "/functions/minigamecreate";
    // One create for each cart, yet a single announcement for the two, timed at 86400 s, the age
    // at which a cart is full.
    EXPECT_EQ(creates, 2);
    ASSERT_EQ(pending->pending.size(), 1u);
    EXPECT_EQ(pending->pending[0].delaySeconds, 86400);
    EXPECT_EQ(pending->pending[0].title, "Let's mining");
}

TEST_F(OreTest, BothCartsSoldAtOnce) {
    SpecialItemManager::CreateSpecialData(SpecialItemManager::coin, 2, 3);
    runFor("mine1", 30 * 3600);
    // 9050 s is worth 150 coins, and the next coin comes at 9060 s. That leaves about ten seconds
    // for entering and for the half-second wait before the price would change.
    runFor("mine2", 2 * 3600 + 30 * 60 + 50);
    enter("MiniGameOre");
    const int before = money();
    mine()->Sell(1);
    engine::harness::StepSeconds(0.5f);
    // Read before the sale, because selling starts a new run and the timer no longer holds the age
    // that was sold.
    const double second = mine()->cart(2).timer;
    mine()->Sell(2);
    EXPECT_EQ(mine()->sellCounter, 2);
    EXPECT_EQ(mine()->cart(2).money, OreScript::Price(second));
    GameObject* box = engine::GameObject::FindByPath("/Canvas/DiamondBox");
    EXPECT_TRUE(box->activeSelf());
    // sellCounter holds the number of sale animations still running. The first to end takes it
    // from 2 to 1, and the shared box may only be hidden at 0.
    engine::harness::StepUntil([this] { return mine()->sellCounter == 1; }, 5.0f);
    EXPECT_TRUE(box->activeSelf()) << "the box waits for the second animation";
    engine::harness::StepUntil([this] { return mine()->sellCounter == 0; }, 5.0f);
    EXPECT_FALSE(box->activeSelf());
    engine::harness::StepUntil([this] { return !mine()->cart(1).closing && !mine()->cart(2).closing; }, 30.0f);
    settle();
    // The cart keeps the plain price in its money field, and the booster doubles the payment: 2 *
    // (1440 + 150) = 3180.
    EXPECT_EQ(money(), before + 2 * (1440 + 150));
    EXPECT_EQ(ShowBonus::lastShown.substr(0, 1), "+");
    EXPECT_LT(mine()->cart(1).timer, 10.0);
    // New runs started at once for both carts.
    cloud->service.clock().Advance(60);
    enter("MiniGameOre");
    // An age near 60 s proves the runs were stored at the sale. Had the server held none, this
    // entry would have created them and the timers would be near zero.
    EXPECT_NEAR(mine()->cart(1).timer, 60.0, 2.0);
    EXPECT_NEAR(mine()->cart(2).timer, 60.0, 2.0);
}

TEST_F(OreTest, AFailedCloseKeepsTheCartAndPaysNothing) {
    runFor("mine1", 3 * 3600);
    enter("MiniGameOre");
    // Forced only after entering, so the carts load normally and just the closing of the run
    // fails.
    post("forced", {{"uid", "fb1"}, {"function", "minigameupdate"}, {"status", 500}});
    const int before = money();
    const double held = mine()->cart(1).timer;
    sell(1);
    EXPECT_EQ(money(), before);
    EXPECT_TRUE(mine()->cart(1).canSell);
    // The age has to survive the failure, since the retry below is priced from it: three hours are
    // 10800 s, or 180 coins.
    EXPECT_NEAR(mine()->cart(1).timer, held, 1.0);
    EXPECT_EQ(mine()->Message(), TextManager::GetText("minigame_network_error"));
    // Answering again, the sale goes through.
    post("forced", {{"uid", "fb1"}, {"function", "minigameupdate"}, {"status", nullptr}});
    sell(1);
    EXPECT_EQ(money(), before + 180);
}

TEST_F(OreTest, AFailedReadStartsNoRun) {
    // Set before entering, as the read happens on entry. A failed read must not be taken for an
    // empty answer, which would lead to a create.
    post("forced", {{"uid", "fb1"}, {"function", "minigameread"}, {"status", 503}});
    enter("MiniGameOre");
    EXPECT_FALSE(mine()->minigameReady);
    EXPECT_EQ(mine()->Message(), TextManager::GetText("minigame_network_error"));
    Json records = cloud->Json("GET", "/_admin/requests")["requests"];
    for (const auto& r : records) EXPECT_NE(r["path"], "/functions/minigamecreate");
}

TEST_F(OreTest, RareOresFromTheTimeAway) {
    enter("MiniGameOre");
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        engine::Random::InitState(seed);
        // Seven minutes away gives a random one to three, so thirty fixed seeds are tried and a
        // failure can be repeated from the seed it prints.
        const int got = mine()->RandomRareOre(7 * 60, 0);
        EXPECT_GE(got, 1) << seed;
        EXPECT_LE(got, 3) << seed;
    }
    // 119 s is too short for even one ore. A long absence fills a spot to four, and a spot that
    // already has four gets no more.
    EXPECT_EQ(mine()->RandomRareOre(119, 0), 0);
    EXPECT_EQ(mine()->RandomRareOre(100000, 4), 4);
    EXPECT_EQ(mine()->RandomRareOre(100000, 0), 4);
    // On entry, both spots are granted, saved and the clock restarts.
    moles().mole1RareOre = 0;
    moles().mole2RareOre = 4;
    // exitedTime is in milliseconds, here 30 hours ago, and must be posted before entering because
    // the grant is worked out on entry.
    post("ore", {{"uid", "fb1"}, {"exitedTime", nowMs() - 30 * 3600 * 1000LL}});
    enter("MiniGameOre");
    EXPECT_GE(moles().mole1RareOre, 4);
    EXPECT_EQ(moles().mole2RareOre, 4);
    EXPECT_EQ(mine()->rareOreRandomCounter, 0);
    // The rare-ore clock restarts: the exit time is stored again.
    int updates = 0;
    const Json log = cloud->Json("GET", "/_admin/requests")["requests"];
    for (const auto& r : log) updates += r["path"] == "/functions/updateexitedtimeore";
    EXPECT_GE(updates, 1);
}

TEST_F(OreTest, TheGaugeJudgesTheStop) {
    moles().mole1RareOre = 1;
    moles().mole2RareOre = 3;
    enter("MiniGameOre");
    // The local variable hides the fixture's method of the same name, even in its own initialiser,
    // so this-> is needed to call it.
    RareOreMinigame* panel = this->panel();
    ASSERT_NE(panel, nullptr);
    SliderContoller* gauge = panel->Gauge();
    struct Case {
        float value;
        bool wins;
    };
    for (const Case& c : {Case{0.2f, true}, Case{-0.2f, true}, Case{0.0f, true}, Case{0.21f, false}, Case{-0.21f, false}}) {
        // Every pass uses up one rare ore, so without this reset the three would be gone before
        // the five cases are through.
        moles().mole2RareOre = 3;
        panel->moleID = "2";
        panel->isPlayingMinigame = false;
        panel->PlayMinigame();
        ASSERT_FALSE(gauge->isStopped);
        // No frame runs between setting the bar and stopping it, so the gauge cannot move off the
        // tested value. The winning zone includes both its ends: 0.2 wins and 0.21 loses.
        gauge->Bar()->SetValue(c.value);
        gauge->Stop();
        EXPECT_EQ(gauge->lastPrize.has_value(), c.wins) << c.value;
        // The prize is decided at the stop, but the play ends later. This wait lets
        // isPlayingMinigame drop and the count settle.
        engine::harness::StepSeconds(2.1f);
        EXPECT_EQ(moles().mole2RareOre, 2) << "every play uses one, won or lost";
        EXPECT_FALSE(panel->isPlayingMinigame);
    }
    // The last rare ore: the badge goes, and the play button does nothing afterwards.
    panel->moleID = "1";
    panel->PlayMinigame();
    gauge->Bar()->SetValue(0.9f);
    gauge->Stop();
    engine::harness::StepSeconds(2.1f);
    EXPECT_EQ(moles().mole1RareOre, 0);
    // Mole 2 still has two rare ores from the last case and keeps its badge, while mole 1 has used
    // its only one.
    for (MoleScript* m : engine::FindObjectsOfType<MoleScript>()) EXPECT_EQ(m->BadgeShown(), m->moleID == "2") << m->moleID;
    panel->PlayMinigame();
    // A play that starts clears isStopped, so finding it still set shows that nothing began.
    EXPECT_TRUE(gauge->isStopped);
}

TEST_F(OreTest, GaugeSpeedsCoverTheRangeEvenly) {
    enter("MiniGameOre");
    SliderContoller* gauge = panel()->Gauge();
    std::map<int, int> seen;
    engine::Random::InitState(7);
    for (int i = 0; i < 3000; ++i) {
        gauge->Init();
        ++seen[static_cast<int>(gauge->valueChanger)];
        gauge->isStopped = true;
    }
    // Checked before the loop, because indexing the map with a missing speed would add it.
    ASSERT_EQ(seen.size(), 3u);
    // 3000 draws over three speeds average 1000 each with a spread of about 26, so 120 allows for
    // chance but not for a lopsided draw. The fixed seed makes the counts repeatable.
    for (int s : {2, 3, 4}) EXPECT_NEAR(seen[s], 1000, 120) << s;
}

TEST_F(OreTest, AFullBagKeepsTheOreOut) {
    moles().mole1RareOre = 3;
    enter("MiniGameOre");
    RareOreMinigame* panel = this->panel();
    panel->moleID = "1";
    auto& bag = DataManager::bagsProfile->items;
    // Room is counted in entries, not in pieces: each row holds a single Corn, and maxItemInBag
    // rows fill the bag.
    bag.assign(DataManager::maxItemInBag(), ItemInBag("Corn", "Item_Corn_128", 1, "true"));
    panel->PlayMinigame();
    EXPECT_FALSE(panel->isPlayingMinigame);
    ASSERT_NE(WarningDialog::Instance(), nullptr);
    EXPECT_EQ(WarningDialog::Instance()->ShownKey(), "FullBag");
    EXPECT_EQ(WarningDialog::Instance()->shopText, "Minigame");
    // A bag that filled during the play: the ore stays out and the player hears why.
    bag.pop_back();
    panel->PlayMinigame();
    ASSERT_TRUE(panel->isPlayingMinigame);
    // Filled again once play has begun, so the check made at the start has already passed and
    // GetOre has to refuse the ore itself.
    bag.emplace_back("Corn", "Item_Corn_128", 1, "true");
    SliderContoller* gauge = panel->Gauge();
    gauge->GetOre("GoldenOre");
    gauge->ShowOre(gauge->spriteList.gold);
    EXPECT_EQ(static_cast<int>(bag.size()), DataManager::maxItemInBag());
    EXPECT_EQ(WarningDialog::Instance()->ShownKey(), "FullBag");
    // With room, the ore goes into the bag as an item.
    bag.pop_back();
    gauge->GetOre("SilverOre");
    EXPECT_EQ(bag.back().id, "SilverOre");
    EXPECT_EQ(bag.back().image, "Item_SilverOre_128");
    // A money prize pays with the coin booster and shows the amount before it.
    SpecialItemManager::CreateSpecialData(SpecialItemManager::coin, 2, 3);
    const int before = money();
    gauge->GetMoney(50);
    EXPECT_EQ(money(), before + 100);
    EXPECT_EQ(ShowBonus::lastShown, "+50");
}

TEST_F(OreTest, MolesFaceTheirMarkersAndATapOpensTheirPanel) {
    moles().mole1RareOre = 0;
    moles().mole2RareOre = 2;
    enter("MiniGameOre");
    MoleScript* first = nullptr;
    MoleScript* second = nullptr;
    // Anything other than mole 1 lands in second, so the assertion below is needed to catch a
    // scene that lacks either.
    for (MoleScript* m : engine::FindObjectsOfType<MoleScript>()) (m->moleID == "1" ? first : second) = m;
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->BadgeShown()) << "no rare ore, no badge";
    EXPECT_TRUE(second->BadgeShown());
    // Mole 1 starts on a marker facing right, walks right, then turns left at the third.
    EXPECT_EQ(first->Look(), "IdleRight");
    engine::harness::StepUntil([first] { return first->Look() == "RunRight"; }, 5.0f);
    EXPECT_EQ(first->Look(), "RunRight");
    engine::harness::StepUntil([first] { return first->direction == 2; }, 20.0f);
    // Only the ending is compared, as the mole may be standing or running when it turns.
    EXPECT_EQ(first->Look().substr(first->Look().size() - 4), "Left");
    // A marker-less waypoint keeps the direction it had.
    auto* mover = first->GetComponent<engine::WaypointMover>();
    engine::World::Get().Destroy(mover->Current()->GetComponent<PointDirection>());
    const int before = first->direction;
    engine::harness::StepFrames(5);
    EXPECT_EQ(first->direction, before);
    // A tap on mole 2 opens its panel; taps while it is open do not reach the moles.
    auto* camera = engine::FindObjectOfType<RaycastMole>();
    ASSERT_NE(camera, nullptr);
    auto at = [](MoleScript* m) {
        const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(m->gameObject->transform.position());
        return glm::vec2(p.x, p.y);
    };
    ASSERT_TRUE(camera->TapAt(at(second)));
    ASSERT_NE(RareOreMinigame::Instance, nullptr);
    EXPECT_EQ(RareOreMinigame::Instance->moleID, "2");
    EXPECT_EQ(RareOreMinigame::Instance->Label(), "X 2");
    // While a panel is open the tap is refused and moleID stays at 2. CloseUI clears the shared
    // isOpenUI flag, and only then does the next tap get through.
    EXPECT_FALSE(camera->TapAt(at(first)));
    EXPECT_EQ(RareOreMinigame::Instance->moleID, "2");
    RareOreMinigame::Instance->CloseUI();
    EXPECT_FALSE(RaycastMole::isOpenUI);
    ASSERT_TRUE(camera->TapAt(at(first)));
    EXPECT_EQ(RareOreMinigame::Instance->Label(), "X 0");
    // A mole without rare ores still opens its panel, but with a count of 0 the play does not
    // start.
    RareOreMinigame::Instance->PlayMinigame();
    EXPECT_FALSE(RareOreMinigame::Instance->isPlayingMinigame);
}
