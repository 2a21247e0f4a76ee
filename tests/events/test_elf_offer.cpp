// The HUD's elf offer: what a scene start shows (the offer table), the clock
// taking it away at 08:00, and the two ways of calling the elf, with a video
// that is watched, one that is not, and diamonds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "events/ElfInterfaceManager.h"
#include "events/ElfManager.h"
#include "online/Ad.h"
#include "online/Analytic.h"
#include "tests/village/ProgressFixture.h"

using namespace Brindle;

namespace {

// A video network whose answer the test gives.
class HeldAd : public IAd {
public:
    // What IsReady reports. start() overwrites it from its video argument before the scene loads,
    // so "no video ready" is already true when the HUD starts.
    bool ready = true;
    // The task of the latest Show. A video "runs" for as long as the test leaves it unset, and
    // answer.set(true or false) decides how it ended.
    engine::Task<bool> answer;
    int shows = 0;
    // A fresh task for each show, so the answer given to an earlier video cannot settle the next
    // one.
    engine::Task<bool> Show() override {
        ++shows;
        answer = engine::Task<bool>();
        return answer;
    }
    bool IsReady() override { return ready; }
};

// Keeps the event names in the order they are logged, so comparing the whole list also catches an
// event that is logged twice.
class Recorder : public IAnalytic {
public:
    std::vector<std::string> names;
    void LogEvent(const std::string& name, const ServiceData&) override { names.push_back(name); }
};

class ElfOfferTest : public testing_support::ProgressSceneTest {
protected:
    void SetUp() override {
        ProgressSceneTest::SetUp();
        ad = std::make_shared<HeldAd>();
        Ad::Init({ad});
        analytics = std::make_shared<Recorder>();
        Analytic::Init({analytics});
    }
    // The scene starts again with the morning set up as given.
    ElfInterfaceManager& start(int elf, float dayTime, int diamonds = 10, bool video = true, int called = 0) {
        // The records and the video's state are written before the load, because the scene start
        // is what turns them into an offer.
        s->ElfType = elf;
        s->DayTime = dayTime;
        s->Diamond = diamonds;
        s->IsShowElfToday = called;
        ad->ready = video;
        // EXPECT and not ASSERT: the fatal form is a plain return, which a function returning a
        // reference cannot use.
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("HomeScene"));
        frames(2);
        // The load replaces the scene, so the HUD pointer is taken anew. For the same reason the
        // reference returned here is good only until the next start().
        hud = GameInterfaceManager::Instance();
        EXPECT_NE(ElfInterfaceManager::instance, nullptr);
        return *ElfInterfaceManager::instance;
    }
    // A reference that finds no object counts as inactive, just like one whose object is switched
    // off.
    static bool active(const engine::ObjectRef& ref, const ElfInterfaceManager& m) {
        engine::GameObject* o = ref.Resolve(m.gameObject);
        return o && o->activeInHierarchy();
    }
    // A missing object or a missing Button reads as not interactable, so a test that expects true
    // fails without a crash.
    static bool interactable(const engine::ObjectRef& ref, const ElfInterfaceManager& m) {
        engine::GameObject* o = ref.Resolve(m.gameObject);
        auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
        return b && b->interactable;
    }
    static std::string detail(const ElfInterfaceManager& m) {
        auto* t = m.detailLB.Get<engine::Text>(m.gameObject);
        return t ? t->text : "";
    }
    std::shared_ptr<HeldAd> ad;
    std::shared_ptr<Recorder> analytics;
};

// DayTime values: half a unit is a game minute counted from 06:00. 59.5 is 119 minutes, so 07:59;
// 75 is 150 minutes, so 08:30; 08:00 falls at 60.
constexpr float k0759 = 59.5f, k0830 = 75.0f, k0600 = 1.0f;

}  // namespace

TEST_F(ElfOfferTest, WhatTheMorningOffers) {
    struct Case {
        const char* name;
        int elf;
        float time;
        int diamonds;
        bool video;
        int called;
        // offer is the elf button on the HUD, buttons the two ways to pay, and the last two
        // whether each of them takes a tap. They vary separately: at 08:30 the offer is gone while
        // both ways to pay are still active.
        bool offer, buttons, videoOn, diamondOn;
        const char* type;
    };
    const Case cases[] = {
        {"no elf", 0, k0600, 10, true, 0, false, false, false, false, "None"},
        {"the boy at 07:59", 1, k0759, 10, true, 0, true, true, true, true, "Mana"},
        {"the girl at 08:30", 2, k0830, 10, true, 0, false, true, true, true, "Mani"},
        {"already called", 2, k0600, 10, true, 1, false, false, true, true, "Mani"},
        {"no video ready", 1, k0600, 10, false, 0, true, true, false, true, "Mana"},
        {"too few diamonds", 1, k0600, 4, true, 0, true, true, true, false, "Mana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElfInterfaceManager& m = start(c.elf, c.time, c.diamonds, c.video, c.called);
        EXPECT_EQ(ElfInterfaceManager::Name(m.elfType), c.type);
        EXPECT_EQ(m.OfferShown(), c.offer);
        EXPECT_FALSE(m.PanelShown());
        // Without an elf the row's last columns are not checked, so their false says nothing about
        // the buttons.
        if (c.elf == 0) continue;
        // Active here although PanelShown() was false just above: putting the panel away does not
        // make its buttons inactive, so one cannot stand for the other.
        EXPECT_EQ(active(m.btnWatchAd, m), c.buttons);
        EXPECT_EQ(active(m.btnInApp, m), c.buttons);
        EXPECT_EQ(interactable(m.btnWatchAd, m), c.videoOn);
        EXPECT_EQ(interactable(m.btnInApp, m), c.diamondOn);
    }
}

TEST_F(ElfOfferTest, EachElfHasItsLooks) {
    ElfInterfaceManager& boy = start(ElfManager::Boy, k0600);
    engine::GameObject* button = boy.buttonElf.Resolve(boy.gameObject);
    EXPECT_EQ(button->GetComponent<engine::Image>()->sprite->name, "ElfBoy");
    EXPECT_EQ(button->GetComponent<engine::Button>()->pressedSprite->name, "ElfBoyAc");
    // The disabled sprite is the normal one, so the elf looks the same whether or not the button
    // takes taps.
    EXPECT_EQ(button->GetComponent<engine::Button>()->disabledSprite->name, "ElfBoy");
    EXPECT_EQ(boy.elfPortrait.Get<engine::Image>(boy.gameObject)->sprite->name, "Mana_Small");
    EXPECT_EQ(boy.nameLB.Get<engine::Text>(boy.gameObject)->text, TextManager::GetText("Mana"));
    // The price the other tests count on: 7 diamonds leave 2, and 4 are one too few.
    EXPECT_EQ(boy.gemPriceLB.Get<engine::Text>(boy.gameObject)->text, "5");
    ElfInterfaceManager& girl = start(ElfManager::Girl, k0600);
    EXPECT_EQ(girl.buttonElf.Resolve(girl.gameObject)->GetComponent<engine::Image>()->sprite->name, "ElfGirl");
    // The portrait is spelt Manee while Name() gives Mani, so the girl's sprite name cannot be
    // built from Name(). The boy's two names agree.
    EXPECT_EQ(girl.elfPortrait.Get<engine::Image>(girl.gameObject)->sprite->name, "Manee_Small");
}

TEST_F(ElfOfferTest, TheClockTakesTheOfferAwayAtEight) {
    ElfInterfaceManager& m = start(ElfManager::Girl, k0759);
    ASSERT_TRUE(m.OfferShown());
    // The two waits stand on either side of 08:00: the offer has to last 0.3 seconds and be gone
    // after 0.8, which fits 59.5 reaching 60 in about half a second.
    seconds(0.3f);
    EXPECT_TRUE(m.OfferShown()) << "still before 08:00";
    seconds(0.5f);
    EXPECT_FALSE(m.OfferShown());
}

TEST_F(ElfOfferTest, AWatchedVideoCallsTheElf) {
    ElfInterfaceManager& m = start(ElfManager::Girl, k0600);
    press(m.buttonElf.Resolve(m.gameObject));
    ASSERT_TRUE(m.PanelShown());
    EXPECT_EQ(m.DetailKey(), "Mani_elfWelcome");
    EXPECT_EQ(detail(m), TextManager::GetText("Mani_elfWelcome"));
    press(m.btnWatchAd.Resolve(m.gameObject));
    // While the video runs: the overlay, the panel away, nothing granted yet.
    EXPECT_TRUE(m.LoadingShown());
    EXPECT_FALSE(m.PanelShown());
    EXPECT_EQ(ad->shows, 1);
    // The event is logged when the video starts, before it is known whether it will be watched to
    // the end.
    EXPECT_EQ(analytics->names, std::vector<std::string>{"AdForElf"});
    EXPECT_FALSE(ElfManager::IsCallElf());
    // Called directly because the panel with its button is away. The guard against a second video
    // therefore has to sit in ShowVideo itself, not in the button.
    m.ShowVideo();
    EXPECT_EQ(ad->shows, 1) << "a second press while the video runs shows nothing";
    // This only settles the task; the frames after it let the code that waits on it go on.
    ad->answer.set(true);
    frames(2);
    EXPECT_FALSE(m.LoadingShown());
    EXPECT_TRUE(m.PanelShown());
    EXPECT_EQ(m.DetailKey(), "Mani_elfAccept");
    EXPECT_EQ(detail(m), TextManager::GetText("Mani_elfAccept"));
    // Two separate records: IsShowElfToday says that today's offer is used up, IsCallElf that the
    // elf's help is still owed.
    EXPECT_TRUE(ElfManager::IsShowElfToday());
    EXPECT_TRUE(ElfManager::IsCallElf());
    // The panel is back for the elf's thanks, but both ways to pay are gone, so one elf cannot be
    // paid for twice.
    EXPECT_FALSE(active(m.btnWatchAd, m));
    EXPECT_FALSE(active(m.btnInApp, m));
    EXPECT_FALSE(m.OfferShown());
}

TEST_F(ElfOfferTest, AVideoNotWatchedToTheEndPaysNothingAndTheOfferStays) {
    ElfInterfaceManager& m = start(ElfManager::Boy, k0600);
    press(m.buttonElf.Resolve(m.gameObject));
    press(m.btnWatchAd.Resolve(m.gameObject));
    ad->answer.set(false);
    frames(2);
    EXPECT_FALSE(m.LoadingShown()) << "the overlay must not stay over the game";
    EXPECT_FALSE(ElfManager::IsShowElfToday());
    EXPECT_FALSE(ElfManager::IsCallElf());
    EXPECT_TRUE(m.OfferShown());
    // The offer can be taken again.
    press(m.buttonElf.Resolve(m.gameObject));
    EXPECT_TRUE(m.PanelShown());
    EXPECT_TRUE(active(m.btnWatchAd, m));
    press(m.btnWatchAd.Resolve(m.gameObject));
    // The second show proves that a false answer also lifts the guard that ignores presses while a
    // video runs.
    EXPECT_EQ(ad->shows, 2);
}

TEST_F(ElfOfferTest, DiamondsCallTheElfAndSave) {
    ElfInterfaceManager& m = start(ElfManager::Boy, k0600, 7);
    press(m.buttonElf.Resolve(m.gameObject));
    press(m.btnInApp.Resolve(m.gameObject));
    EXPECT_EQ(s->Diamond, 2);
    EXPECT_EQ(analytics->names, std::vector<std::string>{"DiamondForElf"});
    EXPECT_TRUE(ElfManager::IsCallElf());
    EXPECT_TRUE(ElfManager::IsShowElfToday());
    EXPECT_EQ(m.DetailKey(), "Mana_elfAccept");
    EXPECT_FALSE(m.OfferShown());
    // Saved at once: the stored record already holds the price paid.
    EXPECT_NE(engine::PlayerPrefs::GetString("PlayerProfile").find("\"Diamond\":2"), std::string::npos);

    // Short of diamonds the button does not take the tap, and a call from code pays nothing either.
    ElfInterfaceManager& poor = start(ElfManager::Boy, k0600, 4);
    press(poor.buttonElf.Resolve(poor.gameObject));
    EXPECT_FALSE(interactable(poor.btnInApp, poor));
    // The direct call goes past the button's interactable flag, so BuyElfWithGem has to compare
    // the 4 diamonds with the price of 5 itself.
    poor.BuyElfWithGem();
    EXPECT_EQ(s->Diamond, 4);
    // start() put IsShowElfToday back to 0 but does not touch IsCallElf, which the first purchase
    // set. So this record, and not IsCallElf, tells whether the refused call did anything.
    EXPECT_FALSE(ElfManager::IsShowElfToday());
}
