// The mushroom house: growth levels from the server's elapsed time, a run
// started, restored, paid and discarded, the first entry and the guards.
#include <gtest/gtest.h>

#include "data/TextManager.h"
#include "data/records/FarmWorldProfiles.h"
#include "data/records/PlayerProfile.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "shell/SpecialItemManager.h"
#include "farm/MushroomHouse.h"
#include "farm/ShowBonus.h"
#include "tests/farm/MiniGameFixture.h"

using namespace Brindle;

namespace {

class MushroomTest : public farm_testing::MiniGameTest {
protected:
    Mushroom* house() { return Mushroom::Instance; }
    MushRoomProfile& saved() { return *DataManager::mushRoomProfile; }
    // The saved rows of a run of `hours` with its first `count` spots holding a mushroom.
    void savedRun(int hours, int count) {
        saved().obj.assign(22, MushRoom(0, 0));
        saved().obj[1].Status = hours;
        for (int i = 0; i < count; ++i) saved().obj[i].Num = 1;
    }
    std::vector<int> states() {
        std::vector<int> out;
        for (ChildMushroom* c : house()->mushrooms) out.push_back(c->statusMR);
        return out;
    }
    // A finger lifted over spot i, then the flight.
    void tap(int i) {
        ChildMushroom* spot = house()->mushrooms[i];
        const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(spot->gameObject->transform.position());
        house()->TapAt({p.x, p.y});
        engine::harness::StepUntil([spot] { return !spot->isMoving; }, 30.0f);
        settle();
    }
    int money() { return DataManager::Slot()->Money; }
};

}  // namespace

TEST(MushroomRules, LevelsFromTheElapsedTime) {
    struct Case {
        int hours;
        double t;
        int from, level;
    };
    std::vector<Case> cases;
    for (int h : {2, 4, 6, 8}) {
        const double half = 1800.0 * h, ripe = 3600.0 * h, spoiled = 3600.0 * (h + 3);
        cases.insert(cases.end(), {{h, 0.1, 0, 0},        {h, 1.0, 0, 1},          {h, half - 1, 1, 1},
                                   {h, half + 1, 1, 2},   {h, ripe - 1, 2, 2},     {h, ripe + 1, 2, 3},
                                   {h, spoiled - 1, 3, 3}, {h, spoiled + 1, 3, 4}, {h, spoiled + 1, 0, 4},
                                   {h, ripe + 1, 0, 3},   {h, spoiled + 1, 4, 4}});
    }
    for (const Case& c : cases)
        EXPECT_EQ(Mushroom::LevelFor(c.t, c.hours, c.from), c.level) << c.hours << " h, t " << c.t << ", from " << c.from;
    for (auto [h, n] : std::vector<std::pair<int, int>>{{2, 5}, {4, 10}, {6, 16}, {8, 22}, {3, 0}, {0, 0}, {10, 0}})
        EXPECT_EQ(Mushroom::Yield(h), n) << h;
}

TEST_F(MushroomTest, AFourHourRunIsPlantedStoredAndAnnounced) {
    enter("MiniGameMushroom");
    ASSERT_TRUE(house()->minigameReady);
    EXPECT_EQ(house()->getUiControl->Shown(), "make");
    house()->MakeMushRoom(4);
    settle();
    EXPECT_EQ(house()->getUiControl->Shown(), "discard");
    int planted = 0;
    for (size_t i = 0; i < house()->mushrooms.size(); ++i) {
        planted += house()->mushrooms[i]->Visible();
        EXPECT_EQ(saved().obj[i].Num, i < 10 ? 1 : 0) << i;
    }
    EXPECT_EQ(planted, 10);
    EXPECT_EQ(saved().obj[1].Status, 4);
    ASSERT_EQ(pending->pending.size(), 2u);
    EXPECT_EQ(pending->pending[0].delaySeconds, 14400);
    EXPECT_EQ(pending->pending[0].title, "Mushrooms ready");
    EXPECT_EQ(pending->pending[1].delaySeconds, 24600);
    EXPECT_EQ(pending->pending[1].message, "Mushrooms are about to get spoiled in 10 minutes");
    // The server holds the run: a later entry finds it and its age.
    cloud->service.clock().Advance(2 * 3600 + 5);
    enter("MiniGameMushroom");
    EXPECT_TRUE(house()->isPlant);
    EXPECT_EQ(house()->hourToMake, 4);
    EXPECT_EQ(house()->currentLvl, 2);
    EXPECT_GE(house()->timeOfMushroom, 2 * 3600 + 5);
}

TEST_F(MushroomTest, RipeMushroomsPayIntoTheBasketUntilTheRunIsOver) {
    SpecialItemManager::CreateSpecialData(SpecialItemManager::coin, 2, 3);
    savedRun(2, 5);
    runFor("mushroom", 3 * 3600);
    enter("MiniGameMushroom");
    engine::harness::StepSeconds(6.0f);  // the level walks the spots
    ASSERT_EQ(house()->currentLvl, 3);
    EXPECT_EQ(house()->getUiControl->Shown(), "none");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(house()->mushrooms[i]->statusMR, 3) << i;
    // The pointer over a ripe mushroom lights it; leaving puts the ripe look back.
    house()->mushrooms[0]->PointerEnter();
    EXPECT_EQ(house()->mushrooms[0]->Look(), "level3Ac");
    house()->mushrooms[0]->PointerExit();
    EXPECT_EQ(house()->mushrooms[0]->Look(), "level3");
    const int before = money();
    for (int i = 0; i < 5; ++i) {
        tap(i);
        EXPECT_EQ(money(), before + 60 * (i + 1)) << "the booster doubles the 30";
        EXPECT_EQ(ShowBonus::lastShown, "+30");
        EXPECT_EQ(saved().obj[i].Num, 0);
    }
    // The fifth ended the run: the record is closed and the growing-time panel is back.
    settle();
    EXPECT_FALSE(house()->isPlant);
    EXPECT_EQ(house()->getUiControl->Shown(), "make");
    EXPECT_EQ(cloud->Json("GET", "/functions/minigameread?uid=fb1&type=mushroom").dump().find("createdAt"),
              std::string::npos);
}

// A ripe mushroom is paid and saved with its spot cleared at the tap: leaving
// the house while it flies to the basket loses nothing, and a run whose every
// spot was taken so is over on the next entry.
TEST_F(MushroomTest, ATappedMushroomIsPaidAtTheTapNotOnArrival) {
    savedRun(2, 2);
    runFor("mushroom", 3 * 3600);
    enter("MiniGameMushroom");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        engine::harness::StepSeconds(3.0f);  // the level walks the spots
        ChildMushroom* spot = house()->mushrooms[i];
        ASSERT_EQ(spot->statusMR, 3);
        const int before = money();
        const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(spot->gameObject->transform.position());
        house()->TapAt({p.x, p.y});
        EXPECT_EQ(money(), before + 30);
        EXPECT_EQ(saved().obj[i].Num, 0);
        EXPECT_FALSE(DataManager::Player()->Changed()) << "the payment is saved at once";
        EXPECT_FALSE(saved().Changed()) << "and so is the cleared spot";
        engine::harness::StepSeconds(0.5f);
        ASSERT_TRUE(spot->isMoving);
        enter("MiniGameMushroom");
        EXPECT_EQ(money(), before + 30) << "paid once";
    }
    EXPECT_FALSE(house()->isPlant);
    EXPECT_EQ(house()->getUiControl->Shown(), "make");
}

TEST_F(MushroomTest, SpoiledMushroomsGoToTheBinForNothing) {
    savedRun(2, 5);
    runFor("mushroom", 6 * 3600);
    enter("MiniGameMushroom");
    engine::harness::StepSeconds(6.0f);
    ASSERT_EQ(house()->currentLvl, 4);
    EXPECT_EQ(house()->getUiControl->Shown(), "discard");
    const int before = money();
    tap(0);
    EXPECT_EQ(money(), before);
    EXPECT_FALSE(house()->mushrooms[0]->Visible());
    // The discard button sends the rest away and ends the run.
    house()->Restart();
    engine::harness::StepUntil([this] {
        for (ChildMushroom* c : house()->mushrooms)
            if (c->Visible()) return false;
        return true;
    }, 60.0f);
    settle();
    EXPECT_EQ(money(), before);
    EXPECT_EQ(house()->getUiControl->Shown(), "make");
    for (const MushRoom& r : saved().obj) EXPECT_EQ(r.Num, 0);
}

TEST_F(MushroomTest, FirstEntryShowsTheIntroAndNoTimeOut) {
    enter("MiniGameMushroom", true);
    engine::harness::StepSeconds(11.0f);
    EXPECT_TRUE(engine::GameObject::FindByPath("/Canvas/PanelIntro")->activeSelf());
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("minigame_mushroom_entered"));
    EXPECT_EQ(house()->Message(), "");
    EXPECT_EQ(house()->getUiControl->Shown(), "make");
}

TEST_F(MushroomTest, AFailedReadKeepsTheHouseAndSaysSo) {
    savedRun(2, 5);
    engine::Settings::Set("cloudFunctionsUrl", "http://127.0.0.1:9/functions");
    enter("MiniGameMushroom");
    EXPECT_EQ(house()->Message(), TextManager::GetText("minigame_network_error"));
    EXPECT_FALSE(house()->minigameReady);
    EXPECT_FALSE(house()->isPlant);
    EXPECT_EQ(house()->getUiControl->Shown(), "none");
    EXPECT_EQ(saved().obj[0].Num, 1);
}

TEST_F(MushroomTest, AnUnknownGrowingTimeShowsOnlyTheDiscardButton) {
    savedRun(3, 0);
    saved().obj.resize(3);  // a save shorter than the spots gets empty rows
    runFor("mushroom", 100);
    enter("MiniGameMushroom");
    engine::harness::StepSeconds(2.0f);
    EXPECT_EQ(saved().obj.size(), 22u);
    EXPECT_TRUE(house()->isPlant);
    EXPECT_EQ(house()->getUiControl->Shown(), "discard");
    EXPECT_EQ(house()->currentLvl, 0);
    EXPECT_FALSE(engine::GameObject::FindByPath("/Canvas/Growing")->activeSelf());
    EXPECT_EQ(house()->Message(), "");
    // Discarding with no mushroom on the spots closes the run at once.
    house()->Restart();
    settle();
    EXPECT_FALSE(house()->isPlant);
    EXPECT_EQ(house()->getUiControl->Shown(), "make");
}

TEST_F(MushroomTest, TheClockHandTurnsWithTheRun) {
    savedRun(2, 0);
    auto* hand = engine::World::Get().CreateObject("Hand")->AddComponent<ClockTime>();
    struct Case {
        float seconds, z;
    };
    for (const Case& c : {Case{0, 0}, Case{1800, 270}, Case{3600, 180}, Case{7199, 1}, Case{7200, 1}}) {
        hand->Clocktime(c.seconds);
        EXPECT_NEAR(hand->gameObject->transform.localEulerAngles().z, c.z, 0.01f) << c.seconds;
    }
}
