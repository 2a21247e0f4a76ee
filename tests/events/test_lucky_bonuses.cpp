// The gift of the day on the HUD and the lucky cards of the house of luck,
// with an ad agent whose answer the test gives.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/DaySteps.h"
#include "data/DataManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "events/GiftOfTheDayInterfaceManager.h"
#include "events/HOLCardScript.h"
#include "events/HouseOfLuckShopInterfaceManager.h"
#include "shell/SpecialItemManager.h"
#include "online/Ad.h"
#include "shell/TimeManager.h"
#include "tests/village/ProgressFixture.h"

using namespace Brindle;

namespace {

// A video agent: ready or not; each show waits for the answer the test sets.
class ScriptedAd : public IAd {
public:
    bool ready = true;
    int shows = 0;
    // Holds the answer of the latest show only. Each Show replaces it, so Answer settles the video
    // started last and must come after a Show.
    engine::Task<bool> pending;
    engine::Task<bool> Show() override {
        ++shows;
        pending = engine::Task<bool>();
        return pending;
    }
    bool IsReady() override { return ready; }
    void Answer(bool completed) { pending.set(completed); }
};

class LuckyBonusTest : public testing_support::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // The agent goes in before a scene loads, because the offer is decided while the scene
        // starts and asks for a ready video then.
        ad = std::make_shared<ScriptedAd>();
        Ad::Init({ad});
        engine::Screen::SetSize(1280, 720);
        s->Weather = "None";
    }
    void TearDown() override {
        Ad::Init({});
        ProgressTest::TearDown();
    }
    // The house with its HUD at that time of day.
    void load(float dayTime) {
        // The clock counts 30 units an hour from 06:00: 150 is 11:00, 180 is noon and 195 is
        // 12:30.
        s->DayTime = dayTime;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("HomeScene"));
        frames(2);
        gift = GiftOfTheDayInterfaceManager::instance;
        ASSERT_NE(gift, nullptr);
        hud = GameInterfaceManager::Instance();
        ASSERT_NE(hud, nullptr);
    }
    // The lucky-card screen open, the game paused as the keeper's talk leaves it.
    void openCards() {
        load(60.0f);
        ASSERT_TRUE(hud->OpenPanel("ShopHouseOfLuck"));
        // With the scale at zero, scaled time stands still, so the card turns and waits in these
        // tests can finish only if they run on unscaled time.
        engine::Time::timeScale = 0.0f;
        frames(1);
        shop = HouseOfLuckShopInterfaceManager::Instance();
        ASSERT_NE(shop, nullptr);
        ASSERT_EQ(shop->Cards().size(), 3u);
    }
    // References are resolved from the card screen, so openCards has to come first. A missing
    // object counts as inactive, and so does one under a hidden parent.
    bool active(const engine::ObjectRef& ref) {
        engine::GameObject* o = ref.Resolve(shop->gameObject);
        return o && o->activeInHierarchy();
    }
    bool interactable(const engine::ObjectRef& ref) {
        auto* b = ref.Get<engine::Button>(shop->gameObject);
        return b && b->interactable;
    }
    // Looks from the gift manager, not the card screen. A missing label gives an empty string,
    // which fails the checks that expect an amount to be found.
    std::string text(const engine::ObjectRef& ref) {
        auto* t = ref.Get<engine::Text>(gift->gameObject);
        return t ? t->text : "";
    }
    float offerX() { return engine::RectTransform::Of(gift->rewardPanelObj.Resolve(gift->gameObject))->anchoredPosition.x; }

    std::shared_ptr<ScriptedAd> ad;
    GiftOfTheDayInterfaceManager* gift = nullptr;
    HouseOfLuckShopInterfaceManager* shop = nullptr;
    GameInterfaceManager* hud = nullptr;
};

}  // namespace

TEST_F(LuckyBonusTest, TheOfferGoesUpInTheMorningWhileAVideoIsReady) {
    // The offer needs a ready video, a time before noon, and a day on which it was either not
    // shown yet or is still waiting. When a waiting offer can't go up, its waiting flag drops to 0
    // while the shown flag stays 1, so it is lost for that day.
    struct Case {
        const char* name;
        bool ready;
        float dayTime;
        int shownToday, waiting;  // the flags before the scene
        bool offer;
        int shownAfter, waitingAfter;
    } cases[] = {
        {"11:00 with a video", true, 150.0f, 0, 0, true, 1, 1},
        {"12:30 with a video", true, 195.0f, 0, 0, false, 0, 0},
        {"11:00 without a video", false, 150.0f, 0, 0, false, 0, 0},
        {"declined earlier, still waiting", true, 150.0f, 1, 1, true, 1, 1},
        {"used today", true, 150.0f, 1, 0, false, 1, 0},
        {"waiting, but past noon", true, 195.0f, 1, 1, false, 1, 0},
        {"waiting, the video gone", false, 150.0f, 1, 1, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ad->ready = c.ready;
        s->IsShowGOTDOnToDay = c.shownToday;
        s->IsNeedShowGOTD = c.waiting;
        load(c.dayTime);
        EXPECT_EQ(gift->OfferShown(), c.offer);
        EXPECT_EQ(s->IsShowGOTDOnToDay, c.shownAfter);
        EXPECT_EQ(s->IsNeedShowGOTD, c.waitingAfter);
    }
}

TEST_F(LuckyBonusTest, TheVideoPaysTwentyALevelWithTheBoosterWhileTheTextsKeepThePlainAmount) {
    // Level 12 at 20 a level gives 240. The coin booster of 2 makes the payment 480, so 1000
    // becomes 1480, while both texts still say 240.
    s->Level = 12;
    s->Money = 1000;
    SpecialItemManager::CreateSpecialData(SpecialItemManager::coin, 2, 1);
    load(150.0f);
    ASSERT_TRUE(gift->OfferShown());
    gift->ShowPopUp();
    seconds(0.3f);
    EXPECT_TRUE(gift->PopupShown());
    EXPECT_NE(text(gift->godPopupLB).find("240"), std::string::npos) << text(gift->godPopupLB);
    // The offer panel slides out while the popup is up. The 0.3 seconds before this check let the
    // slide end, and half a unit of tolerance absorbs the rounding.
    EXPECT_NEAR(offerX(), GiftOfTheDayInterfaceManager::kSlidOutX, 0.5f);

    // Declined: the offer comes back.
    gift->HidePopUp();
    seconds(0.3f);
    EXPECT_FALSE(gift->PopupShown());
    EXPECT_TRUE(gift->OfferShown());
    EXPECT_EQ(s->IsNeedShowGOTD, 1);

    gift->ShowPopUp();
    // Starting the video already uses up the offer: the waiting flag clears here, before the
    // answer is known. The money waits for the answer.
    gift->ShowVideo();
    frames(2);
    EXPECT_TRUE(gift->LoadingShown());
    EXPECT_FALSE(gift->OfferShown());
    EXPECT_EQ(s->IsNeedShowGOTD, 0);
    EXPECT_EQ(s->Money, 1000) << "nothing before the answer";
    ad->Answer(true);
    frames(2);
    EXPECT_EQ(s->Money, 1480);
    EXPECT_FALSE(gift->LoadingShown());
    ASSERT_TRUE(gift->FinishShown());
    EXPECT_NE(text(gift->finishLB).find("240"), std::string::npos) << text(gift->finishLB);
    EXPECT_EQ(text(gift->finishLB).find("480"), std::string::npos);
    gift->CloseFinishPopup();
    EXPECT_FALSE(gift->FinishShown());

    // Used: the next scene keeps it away.
    load(160.0f);
    EXPECT_FALSE(gift->OfferShown());
}

TEST_F(LuckyBonusTest, AVideoThatDoesNotCompleteTakesTheOverlayAwayAndPaysNothing) {
    s->Money = 500;
    load(100.0f);
    gift->ShowPopUp();
    gift->ShowVideo();
    frames(1);
    ASSERT_TRUE(gift->LoadingShown());
    ad->Answer(false);
    frames(2);
    EXPECT_FALSE(gift->LoadingShown());
    EXPECT_FALSE(gift->FinishShown());
    EXPECT_EQ(s->Money, 500);
    // A failed video still costs the day's offer. With the waiting flag at 0, the next load finds
    // the same state as after a paid one.
    EXPECT_EQ(s->IsNeedShowGOTD, 0);
}

TEST_F(LuckyBonusTest, NoonSlidesTheOfferAwayOnceAndTheDayEndResetsIt) {
    // One unit before noon, which is two minutes on the game clock, so the offer goes up first and
    // the running clock then takes it away.
    load(179.0f);
    ASSERT_TRUE(gift->OfferShown());
    seconds(1.5f);  // the clock passes 12:00
    ASSERT_TRUE(TimeManager::IsAfterMidDay());
    seconds(0.3f);
    EXPECT_TRUE(gift->isHide);
    EXPECT_EQ(s->IsNeedShowGOTD, 0);
    EXPECT_NEAR(offerX(), GiftOfTheDayInterfaceManager::kSlidOutX, 0.5f);
    // Declining after noon leaves it away.
    gift->HidePopUp();
    seconds(0.3f);
    EXPECT_NEAR(offerX(), GiftOfTheDayInterfaceManager::kSlidOutX, 0.5f);

    // Runs the day-end step by its registered name. Clearing the shown flag lets the next morning
    // offer the gift again, as in the first row of the table above.
    DaySteps::Step("GiftOfTheDayInterfaceManager.ResetShowEndDay")(DayCall{});
    EXPECT_EQ(s->IsShowGOTDOnToDay, 0);
    EXPECT_EQ(s->IsNeedShowGOTD, 0);
}

TEST_F(LuckyBonusTest, DrawsNeverRepeatARewardUntilEveryOneIsOut) {
    HouseOfLuckShopInterfaceManager m;
    for (size_t rewards : {2u, 3u, 4u}) {
        // Only the number of rewards matters here, because a draw returns an index into the list
        // and not a name.
        m.rewardList.assign(rewards, "");
        std::set<int> firsts;
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(testing::Message() << rewards << " rewards, seed " << seed);
            engine::Random::InitState(seed);
            // Every draw appends to this list, so a round has to start with it empty. Otherwise
            // front() would keep giving the first seed's draw and the size would pass three.
            m.activeRewardList.clear();
            std::set<int> drawn;
            for (size_t card = 0; card < 3; ++card) {
                const int i = m.GetRandomReward();
                ASSERT_GE(i, 0);
                ASSERT_LT(i, static_cast<int>(rewards));
                // With two rewards and three cards the third draw must repeat one, so uniqueness
                // is asked only while unused rewards remain.
                if (card < rewards) {
                    EXPECT_TRUE(drawn.insert(i).second) << "a reward came twice";
                }
            }
            // The first entry belongs to the card the player picks. Over 60 seeds every index has
            // to turn up there, or some reward could not be won.
            firsts.insert(m.activeRewardList.front());
            EXPECT_EQ(m.activeRewardList.size(), 3u);
        }
        EXPECT_EQ(firsts.size(), rewards) << "the chosen card can get every reward";
    }
    // An empty list has nothing to draw, and the answer is -1 rather than a valid index.
    m.rewardList.clear();
    EXPECT_EQ(m.GetRandomReward(), -1);
}

TEST_F(LuckyBonusTest, PayoutsFollowTheLevelAndMoneyTakesNoBooster) {
    // A doubling coin booster is active on purpose: level 7 must still pay 70 for money1, not 140
    // as the boosted gift of the day would.
    SpecialItemManager::CreateSpecialData(SpecialItemManager::coin, 2, 1);
    HouseOfLuckShopInterfaceManager m;
    // The amounts are 2 diamonds for gem, 10 coins a level for money1 and 50 a level for money2,
    // so level 30 gives 300 and 1500.
    m.rewardList = {"gem", "money1", "money2"};
    struct Case {
        int level;
        int reward;
        std::string amount;
        int money, diamond;
    } cases[] = {{7, 0, "x2", 0, 2}, {7, 1, "70", 70, 0}, {7, 2, "350", 350, 0},
                 {30, 1, "300", 300, 0}, {30, 2, "1500", 1500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " " << m.rewardList[c.reward]);
        s->Level = c.level;
        s->Money = 100;
        s->Diamond = 5;
        EXPECT_EQ(m.GetAmountByID(m.rewardList[c.reward]), c.amount);
        // The payment goes by the first drawn index, so a one-entry list picks the reward without
        // a random draw.
        m.activeRewardList = {c.reward};
        m.GetReward();
        EXPECT_EQ(s->Money, 100 + c.money);
        EXPECT_EQ(s->Diamond, 5 + c.diamond);
    }
}

TEST_F(LuckyBonusTest, ADiamondRoundTurnsPaysShowsAndResetsWhilePaused) {
    // One diamond is exactly the price of a round. Starting from no coins, whatever the player
    // holds after the pick is the reward itself.
    s->Diamond = 1;
    s->Money = 0;
    s->Level = 3;
    engine::Random::InitState(7);
    openCards();
    EXPECT_TRUE(shop->Shown(shop->blockCard));
    EXPECT_TRUE(active(shop->buyByDiamond));
    EXPECT_TRUE(interactable(shop->buyByDiamond));
    EXPECT_TRUE(active(shop->buyByMovie));
    EXPECT_TRUE(active(shop->closeBT));
    // Blocked until paid.
    shop->RandomCard(shop->Cards()[1]);
    EXPECT_EQ(shop->holCard, nullptr);

    shop->BuyHOLByDiamond();
    EXPECT_EQ(s->Diamond, 0);
    EXPECT_FALSE(shop->Shown(shop->blockCard));
    EXPECT_FALSE(active(shop->buyByDiamond) || active(shop->buyByMovie) || active(shop->closeBT));

    // Brought back over the paid round, the screen keeps it.
    hud->ReshowPanel("ShopHouseOfLuck");
    EXPECT_FALSE(shop->Shown(shop->blockCard));

    std::vector<HOLCardScript*> cards = shop->Cards();
    shop->RandomCard(cards[1]);
    shop->RandomCard(cards[0]);  // one pick a round
    EXPECT_EQ(shop->holCard, cards[1]);
    EXPECT_TRUE(shop->Shown(shop->blockAllObj));
    seconds(0.15f);
    const std::string chosen = cards[1]->ShownReward();
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(cards[1]->FaceSprite(), HOLCardScript::kFace);
    EXPECT_EQ(cards[1]->ShownAmount(), shop->GetAmountByID(chosen));
    // The purchase left both balances at 0, so their sum is the payout: 2 for gem, or 30 and 150
    // at level 3. The chosen card is paid as it turns, before the others are shown.
    EXPECT_EQ(s->Money + s->Diamond, chosen == "gem" ? 2 : (chosen == "money1" ? 30 : 150));
    EXPECT_TRUE(cards[0]->ShownReward().empty());

    seconds(2.1f + 1.0f + 0.15f);  // the others turn
    // A set drops duplicates, so it equals the three names only when each card shows a different
    // reward.
    std::set<std::string> all{chosen, cards[0]->ShownReward(), cards[2]->ShownReward()};
    EXPECT_EQ(all, (std::set<std::string>{"gem", "money1", "money2"}));

    seconds(2.0f + 0.15f);  // all turn back
    for (HOLCardScript* c : cards) {
        EXPECT_EQ(c->FaceSprite(), HOLCardScript::kBack);
        EXPECT_TRUE(c->ShownReward().empty());
        EXPECT_EQ(c->ShownAmount(), "");
    }
    EXPECT_TRUE(shop->isShowNextStep);
    seconds(1.6f);  // the next round
    EXPECT_FALSE(shop->isShowNextStep);
    EXPECT_EQ(shop->holCard, nullptr);
    EXPECT_TRUE(shop->Shown(shop->blockCard));
    EXPECT_FALSE(shop->Shown(shop->blockAllObj));
    EXPECT_TRUE(active(shop->buyByDiamond));
    // Winning gem leaves 2 diamonds and the button usable. A money reward leaves none, so the
    // button is shown but can't be pressed.
    EXPECT_EQ(interactable(shop->buyByDiamond), s->Diamond > 0);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the show ran while paused";

    // Closing the screen also ends the pause that openCards set up.
    shop->CloseHouseOfLuckShop();
    frames(2);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(shop->Shown(shop->blockCard));
}

TEST_F(LuckyBonusTest, TheFreeVideoDrawIsGrantedWhateverTheVideoAnswersOnceADay) {
    s->Diamond = 0;
    openCards();
    EXPECT_FALSE(interactable(shop->buyByDiamond)) << "no diamonds";
    ASSERT_TRUE(active(shop->buyByMovie));
    shop->BuyHOLByVideo();
    shop->BuyHOLByVideo();  // a second press while it plays shows nothing more
    frames(1);
    EXPECT_EQ(ad->shows, 1);
    EXPECT_TRUE(shop->Shown(shop->blockCard));
    // Unlike the gift of the day, this draw is granted even when the video fails. The cards stay
    // blocked only until some answer comes.
    ad->Answer(false);
    frames(2);
    EXPECT_EQ(s->IsGetFreeCard, 1);
    EXPECT_FALSE(shop->Shown(shop->blockCard));

    shop->CheckButton();
    EXPECT_FALSE(active(shop->buyByMovie)) << "used today, though a video is ready";
    // Clearing the used flag leaves the missing video as the one reason for the button to be
    // hidden.
    s->IsGetFreeCard = 0;
    ad->ready = false;
    shop->CheckButton();
    EXPECT_FALSE(active(shop->buyByMovie)) << "no video ready";
    ad->ready = true;
    shop->CheckButton();
    EXPECT_TRUE(active(shop->buyByMovie));
}
