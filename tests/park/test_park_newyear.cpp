// The New Year gift in the park: the cooldown on the device clock, the texts'
// time left, the villager shown by the event's answer, and the gift routine
// on the local avatar over the in-process room.
#include <cstdint>

#include "data/TextManager.h"
#include "engine/device/DeviceClock.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "shell/SpecialItemManager.h"
#include "online/Cloud.h"
#include "online/agents/FirebaseCloud.h"
#include "park/BlockPanelController.h"
#include "park/ParkChineseNewYearManager.h"
#include "park/ParkChineseNewYearNPCController.h"
#include "park/ParkChineseNewYearPlayerEventController.h"
#include "tests/park/ParkFixture.h"
#include "tests/support/CloudStandIn.h"

using namespace Brindle;
using namespace parktest;
using Gift = ParkChineseNewYearPlayerEventController;
using engine::Json;

namespace {

class NewYearClock : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        DataManager::Boot();
        hook = engine::World::Get().CreateObject("Avatar")->AddComponent<Gift>();
    }
    int64_t& stamp() { return DataManager::eventProfile->chineseNewYearCooldownTimeStamp; }
    Gift* hook = nullptr;
};

TEST_F(NewYearClock, TheGiftIsPossibleOnlyOnceTheClockHasPassedTheStamp) {
    // 2^31 is 2038-01-19T03:14:08Z: the stamp and the clock go on past it.
    constexpr int64_t k2038 = int64_t{1} << 31;
    struct Case {
        int64_t now, stamp;
        bool can;
        int64_t sec;
    };
    const Case cases[] = {
        {1700000000, 0, true, 0},               // a first tap ever
        {1700000000, 1700000000, false, 0},     // the exact second of the stamp
        {1700000001, 1700000000, true, 0},      // one second later
        {1700000000, 1700003570, false, 3570},  // within the hour
        {k2038 - 10, k2038 + 3590, false, 3600},
        {k2038 + 3590, k2038 + 3590, false, 0},
        {k2038 + 3591, k2038 + 3590, true, 0},
        {4102444800, 4102444800 + 60, false, 60},  // 2100
    };
    for (const Case& c : cases) {
        engine::DeviceClock::Set(c.now);
        stamp() = c.stamp;
        EXPECT_EQ(hook->CanGiveMoney(), c.can) << c.now << " " << c.stamp;
        EXPECT_EQ(hook->GetSec(), c.sec) << c.now << " " << c.stamp;
    }
    // The cooldown is set from the clock as it reads, past 2038 without wrapping.
    engine::DeviceClock::Set(k2038 + 5);
    hook->SetCooldown();
    EXPECT_EQ(stamp(), k2038 + 5 + 3600);
    // Device time: setting the clock back lengthens the wait, forward ends it.
    engine::DeviceClock::Set(k2038 - 1000);
    EXPECT_EQ(hook->GetSec(), 4605);
    engine::DeviceClock::Set(k2038 + 7200);
    EXPECT_TRUE(hook->CanGiveMoney());
}

TEST_F(NewYearClock, TheTextsTellTheMinutesAndTheSecondsLeft) {
    engine::DeviceClock::Set(1700000000);
    struct Case {
        int64_t left;
        const char* shown;
    };
    for (const Case& c : {Case{3570, "59:30 59:30"}, Case{3600, "60:0 60:0"}, Case{60, "1:0 1:0"},
                          Case{59, "0:59 0:59"}, Case{0, "0:0 0:0"}, Case{-30, "0:0 0:0"}}) {
        stamp() = 1700000000 + c.left;
        EXPECT_EQ(hook->SetText("[m]:[s] [m]:[s]"), c.shown) << c.left;
    }
    stamp() = 1700000000 + 3570;
    EXPECT_EQ(hook->GetMinute(), 59);
    EXPECT_EQ(hook->GetSec(int64_t{59}), 30);
    EXPECT_EQ(hook->GetSec(int64_t{60}), 0);
    EXPECT_EQ(hook->SetText("no time here"), "no time here");
    // The packaged cooldown texts carry both marks in both languages.
    for (const char* lang : {"EN", "TH"}) {
        TextManager::currentLang = lang;
        for (const char* key : {"CNYNPCCooldown", "CNYPlayerCooldown"}) {
            std::string shown = hook->SetText(TextManager::GetText(key));
            EXPECT_NE(shown.find("59"), std::string::npos) << lang << " " << key << ": " << shown;
            EXPECT_NE(shown.find("30"), std::string::npos) << lang << " " << key << ": " << shown;
            EXPECT_EQ(shown.find('['), std::string::npos) << lang << " " << key << ": " << shown;
        }
        for (const char* key : {"CNYNPCGiveItem", "CNYPlayerReceiveItem"})
            EXPECT_FALSE(TextManager::GetText(key).empty()) << lang << " " << key;
    }
}

// The event's answer through the cloud stand-in: the villager shows only for "true".
class NewYearEvent : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        cloud = std::make_unique<testing_support::CloudStandIn>();
        ASSERT_NE(DataManager::Boot(), nullptr);
        Cloud::Init(std::make_shared<FirebaseCloud>());
    }
    void TearDown() override {
        Cloud::Init(nullptr);
        cloud.reset();
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }
    // A park start's manager with its villager; steps until the question is answered.
    ParkChineseNewYearManager* start() {
        engine::GameObject* root = engine::World::Get().CreateObject("ChineseNewYearManager");
        engine::World::Get().CreateObject("ChineseNewYearNPC", &root->transform);
        auto* m = root->AddComponent<ParkChineseNewYearManager>();
        m->arpaeNpc = "ChineseNewYearNPC";
        frames(1);
        EXPECT_FALSE(m->villager()->activeSelf());  // hidden until answered
        engine::harness::StepUntilAnswered([m] { return m->answered(); }, 30.0f);
        return m;
    }
    std::unique_ptr<testing_support::CloudStandIn> cloud;
};

TEST_F(NewYearEvent, TheVillagerShowsOnlyForTheAnswerOn) {
    for (const char* reply : {"true", "True", "", "true"}) {
        ASSERT_EQ(cloud->Call("POST", "/_admin/event", engine::DumpJson(Json{{"id", "cny_01"}, {"reply", reply}})).status,
                  200);
        ParkChineseNewYearManager* m = start();
        ASSERT_TRUE(m->answered()) << reply;
        EXPECT_EQ(m->villager()->activeSelf(), std::string(reply) == "true") << '"' << reply << '"';
        engine::World::Get().Destroy(m->gameObject);
        frames(1);
    }
    // No stand-in to ask: answered as off, the villager stays hidden.
    engine::Settings::Set("cloudFunctionsUrl", "http://127.0.0.1:1/functions");
    ParkChineseNewYearManager* m = start();
    EXPECT_TRUE(m->answered());
    EXPECT_FALSE(m->villager()->activeSelf());
}

// The New Year form of the park with the event turned on: its villager, its
// blocker and the avatar's New Year hook with its effect.
class NewYearGift : public ParkTest {
protected:
    void SetUp() override {
        ParkTest::SetUp();
        engine::Settings::Set("parkEvent", "newyear");
        // Nobody to ask: the question fails at once and the test turns the event on itself.
        engine::Settings::Set("cloudFunctionsUrl", "http://127.0.0.1:1/functions");
        ASSERT_TRUE(enter());
        ParkChineseNewYearManager* m = ParkChineseNewYearManager::Instance();
        ASSERT_NE(m, nullptr);
        engine::harness::StepUntilAnswered([m] { return m->answered(); }, 30.0f);
        ASSERT_TRUE(m->answered());
        m->CheckEventCallback(true);
        TextManager::currentLang = "EN";
        hook = me()->gameObject->GetComponent<Gift>();
        ASSERT_NE(hook, nullptr);
        npc = ParkChineseNewYearNPCController::Of(m->villager());
        ASSERT_NE(npc, nullptr);
        present = npc->presentObj.Resolve(npc->gameObject);
        fx = hook->particleFx.Resolve(me()->gameObject);
        ASSERT_TRUE(present && fx);
        particle = fx->GetComponent<engine::ParticleSystem>();
        step(0.3f);
        engine::DeviceClock::Set(1900000000);
    }
    bool blockerUp() {
        BlockPanelController* b = BlockPanelController::Instance();
        return b && b->rectTrf()->anchoredPosition.y == 0.0f;
    }
    int money() { return slot().Money; }
    int64_t stamp() { return DataManager::eventProfile->chineseNewYearCooldownTimeStamp; }

    Gift* hook = nullptr;
    ParkChineseNewYearNPCController* npc = nullptr;
    engine::GameObject *present = nullptr, *fx = nullptr;
    engine::ParticleSystem* particle = nullptr;
};

TEST_F(NewYearGift, AGiftThenTheCooldownTalkWithInputAndBlockerBack) {
    ASSERT_NE(BlockPanelController::Instance(), nullptr);
    // A running coin booster does not touch the gift.
    SpecialItemManager::CreateSpecialData("coin", 3, 2);
    slot().Money = 1000;
    const std::string npcGive = TextManager::GetText("CNYNPCGiveItem");
    const std::string playerGive = TextManager::GetText("CNYPlayerReceiveItem");

    hook->Hit(npc->gameObject, me()->characterObj());
    ASSERT_TRUE(hook->IsGiving());
    EXPECT_TRUE(blockerUp());
    step(0.1f);
    EXPECT_FALSE(me()->isEnable);
    EXPECT_EQ(money(), 1100);
    EXPECT_EQ(stamp(), 1900000000 + 3600);
    EXPECT_TRUE(present->activeSelf());
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(particle->isPlaying());
    hook->Hit(npc->gameObject, me()->characterObj());  // a second call while giving is dropped
    step(0.5f);
    EXPECT_FALSE(present->activeSelf());  // held out for half a second
    step(0.5f);
    EXPECT_FALSE(particle->isPlaying());  // one burst
    ASSERT_TRUE(until([&] { return !hook->IsGiving(); }, 10.0f));
    EXPECT_EQ(hook->lastTalk(), (std::vector<std::string>{npcGive, playerGive}));
    EXPECT_TRUE(me()->isEnable);
    EXPECT_FALSE(blockerUp());
    EXPECT_EQ(money(), 1100);

    // 30 s later: the cooldown talk with the time left, no money.
    engine::DeviceClock::Set(1900000000 + 30);
    hook->Hit(npc->gameObject, me()->characterObj());
    ASSERT_TRUE(until([&] { return !hook->IsGiving(); }, 10.0f));
    ASSERT_EQ(hook->lastTalk().size(), 2u);
    EXPECT_NE(hook->lastTalk()[0].find("59 min 30 s"), std::string::npos) << hook->lastTalk()[0];
    EXPECT_NE(hook->lastTalk()[1].find("59 min 30 s"), std::string::npos) << hook->lastTalk()[1];
    EXPECT_EQ(money(), 1100);
    EXPECT_EQ(stamp(), 1900000000 + 3600);
    EXPECT_TRUE(me()->isEnable);
    EXPECT_FALSE(blockerUp());
}

TEST_F(NewYearGift, InputAndBlockerComeBackWhenTheRoutineIsCutShort) {
    hook->Hit(npc->gameObject, me()->characterObj());
    step(0.5f);
    ASSERT_FALSE(me()->isEnable);
    ASSERT_TRUE(blockerUp());
    engine::World::Get().Destroy(hook);
    frames(2);
    EXPECT_TRUE(me()->isEnable);
    EXPECT_FALSE(blockerUp());

    // A target that is no gift villager: nothing is given, the blocker goes again.
    hook = me()->gameObject->AddComponent<Gift>();
    frames(1);
    engine::GameObject* other = engine::World::Get().CreateObject("Other");
    slot().Money = 500;
    DataManager::eventProfile->chineseNewYearCooldownTimeStamp = 0;
    hook->Hit(other, me()->characterObj());
    ASSERT_TRUE(until([&] { return !hook->IsGiving(); }, 2.0f));
    EXPECT_EQ(money(), 500);
    EXPECT_TRUE(me()->isEnable);
    EXPECT_FALSE(blockerUp());
}

}  // namespace
