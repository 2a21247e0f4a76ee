// Letters (their ids, the dated table, the event-letter walk, the morning
// queue) and the daily reward's streak on a set device clock.
#include <string>
#include <vector>
#include <variant>

#include "village/NpcManager.h"
#include "data/DataManager.h"
#include "engine/core/Random.h"
#include "engine/device/DeviceClock.h"
#include "engine/io/PlayerPrefs.h"
#include "events/MailBoxManager.h"
#include "events/RewardManager.h"
#include "online/Push.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::PlayerPrefs;

namespace {

class LettersTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        // Boot comes before the profile and the slot are read, as both pointers are taken from the
        // data manager. The box is then emptied so that only letters added by a test are counted.
        ASSERT_NE(DataManager::Boot(), nullptr);
        box = DataManager::mailProfile;
        box->mails.clear();
        s = DataManager::Slot();
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const Mail& m : box->mails) out.push_back(m.id);
        return out;
    }
    MailProfile* box = nullptr;
    ProfileSlot* s = nullptr;
};

}  // namespace

TEST_F(LettersTest, DatedLettersByTheirDayAndTheFirstRowWins) {
    // A letter's id joins day, season, year and sender, so the first row becomes 522012_X. Y has
    // the same date as X and never arrives, because the search stops at the first match.
    DataManager::dailyMail->mails = {DailyMail("X", 5, 2, 2012), DailyMail("Y", 5, 2, 2012), DailyMail("Z", 10, 1, 2012)};
    s->Day = 5;
    // The slot counts differently from the table: its season 1 and year 1 find the row dated
    // season 2, year 2012. The calls with arguments below use the table's own numbers.
    s->Season = 1;
    s->Year = 1;
    MailBoxManager::AddMailToBox();
    MailBoxManager::AddMailToBox(10, 1, 2012);
    // No row has this date, so the box stays as it is.
    MailBoxManager::AddMailToBox(11, 1, 2012);
    EXPECT_EQ(ids(), (std::vector<std::string>{"522012_X", "1012012_Z"}));
    EXPECT_EQ(box->mails[0].sender, "X");
    EXPECT_EQ(box->mails[0].asRead, "false");
    EXPECT_TRUE(MailBoxManager::HaveUnreadMail());
    MailBoxManager::SetMailAsRead("522012_X");
    MailBoxManager::SetMailAsRead("1012012_Z");
    EXPECT_FALSE(MailBoxManager::HaveUnreadMail());
}

TEST_F(LettersTest, TheEventLetterWalkPaysOnceAndStopsAfterOneRound) {
    auto* events = DataManager::eventMailProfile;
    // The last number is the friendship the letter brings, 5 points to its sender.
    DataManager::eventMailConfig->mails = {EventMail("P", "Tida", 100, 1, 5), EventMail("Q", "Boon", 200, 2, 5),
                                           EventMail("R", "Mali", 300, 3, 5)};
    // Each letter's friendship goes to its sender.
    auto relations = [] {
        return std::vector<int>{NpcManager::GetRelationPoint("Mali"), NpcManager::GetRelationPoint("Tida"),
                                NpcManager::GetRelationPoint("Boon")};
    };
    const std::vector<int> before = relations();
    // The walk starts at the drawn letter and goes on past received ones, wrapping at the end.
    // With P and Q received, a draw of 0 passes both and takes R; with Q and R received, a draw of
    // 2 passes R and wraps to P.
    struct Case {
        std::vector<std::string> received;
        int draw;  // the draw lands on this letter
        const char* arrives;
    } cases[] = {{{"P", "Q"}, 0, "R"}, {{"Q", "R"}, 2, "P"}, {{}, 1, "Q"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrives);
        events->mails.clear();
        for (const auto& id : c.received) events->mails.emplace_back(id);
        box->mails.clear();
        // The call without arguments delivers only when the event day is the slot's current day,
        // so both are set to 12.
        events->eventDay = 12;
        s->Day = 12;
        // Find a seed whose first draw modulo 3 is the wanted letter.
        for (uint64_t seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, 100) % 3 == c.draw) {
                // The search used up the first draw. Seeding again makes AddEventMail get that
                // same value.
                engine::Random::InitState(seed);
                break;
            }
        }
        MailBoxManager::AddEventMail();
        ASSERT_EQ(ids().size(), 1u);
        EXPECT_EQ(ids()[0], c.arrives);
        // Delivery sets the event day to -1, so the same event can't bring a second letter, and
        // the id is recorded as received.
        EXPECT_EQ(events->eventDay, -1);
        EXPECT_EQ(events->mails.back().id, c.arrives);
    }
    // The three cases deliver R, P and Q once each, so every sender gains 5 exactly once.
    EXPECT_EQ(relations(), (std::vector<int>{before[0] + 5, before[1] + 5, before[2] + 5}));

    // Every letter received (or the list naming others, twice): nothing, and the day clears.
    events->mails = {PastEventMail("P"), PastEventMail("Q"), PastEventMail("R"), PastEventMail("S")};
    box->mails.clear();
    events->eventDay = 12;
    MailBoxManager::AddEventMail(12);
    events->mails = {PastEventMail("P"), PastEventMail("P")};
    // Only P is left in the table while the record names it twice, so counting records against
    // letters would not give a match.
    DataManager::eventMailConfig->mails.resize(1);
    events->eventDay = 12;
    MailBoxManager::AddEventMail(12);
    EXPECT_TRUE(box->mails.empty());
    EXPECT_EQ(events->eventDay, -1);
    events->eventDay = 12;
    MailBoxManager::AddEventMail(13);
    EXPECT_EQ(events->eventDay, 12) << "another day: nothing";
}

TEST_F(LettersTest, QueuedLettersArriveInTheMorningInOrder) {
    box->preAddMails = {Mail("Corn_Tida", "Corn_Tida", "false"), Mail("Egg_Tida", "Egg_Tida", "false")};
    MailBoxManager::AddPreMail();
    EXPECT_EQ(ids(), (std::vector<std::string>{"Corn_Tida", "Egg_Tida"}));
    EXPECT_TRUE(box->preAddMails.empty());
    // The day is random, so 50 draws check that it stays from 10 to 28, both included.
    for (int i = 0; i < 50; ++i) {
        MailBoxManager::RandomEventDay();
        EXPECT_GE(DataManager::eventMailProfile->eventDay, 10);
        EXPECT_LE(DataManager::eventMailProfile->eventDay, 28);
    }
}

namespace {

class RewardTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        engine::DeviceClock::Set(kStart);
    }
    static constexpr int64_t kStart = 4102444800;  // 2100: past 32-bit seconds
    static constexpr int64_t kDay = 86400;
};

}  // namespace

TEST_F(RewardTest, TheStreakOnASetClock) {
    // Reward 0 means not due; other values are the place in the streak. The next time is set when
    // a reward is found due, so the one found at 30 hours makes the next due at 54. At 78 hours a
    // whole further day has passed, and the count restarts at 1.
    struct Step {
        int64_t at;  // seconds after the start
        bool collect;
        int reward;
    } steps[] = {
        {0, true, 1},                    // first start: due
        {kDay - 60, true, 0},            // 23 h 59 min later: nothing
        {kDay + 6 * 3600, true, 2},      // 30 h after: the streak goes on
        {kDay + 7 * 3600, true, 0},      // twice the same real day: only the first pays
        {3 * kDay + 6 * 3600, false, 1}, // exactly two periods after: it starts again
        {3 * kDay + 7 * 3600, true, 1},  // found due but not collected: paid at the next step
        {3 * kDay + 8 * 3600, true, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        engine::DeviceClock::Set(kStart + step.at);
        EXPECT_EQ(RewardManager::GetDailyReward(), step.reward);
        // This also runs after a 0, so collecting with nothing due must leave the streak and the
        // next time alone.
        if (step.collect) RewardManager::Collected();
    }
    int64_t next = 0;
    ASSERT_TRUE(RewardManager::NextDaily(next));
    // One day is counted from the fifth step, where the reward was found due, not from the sixth
    // an hour later, where it was collected.
    EXPECT_EQ(next, kStart + 3 * kDay + 6 * 3600 + kDay) << "64-bit seconds";
    EXPECT_EQ(PlayerPrefs::GetInt("DailyCount"), 1);
}

// The next time is an integer preference; an older text value is read once
// and rewritten as an integer.
TEST_F(RewardTest, NextDailyIsAnIntegerAndOlderTextIsConvertedOnce) {
    // A small clock value keeps the next time within an int: 1000000 plus 86400 seconds is
    // 1086400.
    engine::DeviceClock::Set(1000000);
    RewardManager::Reset();
    EXPECT_EQ(RewardManager::GetDailyReward(), 1);
    auto stored = PlayerPrefs::Get("NextDaily");
    ASSERT_TRUE(stored);
    ASSERT_TRUE(std::holds_alternative<int>(*stored));
    EXPECT_EQ(std::get<int>(*stored), 1086400);

    struct Case {
        const char* text;
        bool present;
        int64_t next;
        bool integerAfter;
    };
    const Case cases[] = {
        {"1086400", true, 1086400, true},
        {"-5", true, -5, true},
        {"99999999999", true, 99999999999, false},  // past 32-bit seconds: stays text
        {"soon", false, 0, false},                  // unreadable: due, and dropped
        {"", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerPrefs::SetString("NextDaily", c.text);
        int64_t next = 0;
        EXPECT_EQ(RewardManager::NextDaily(next), c.present);
        if (c.present) {
            EXPECT_EQ(next, c.next);
        }
        // Looks at the stored value after the first read, since it is the read that converts the
        // text or drops the key.
        stored = PlayerPrefs::Get("NextDaily");
        EXPECT_EQ(stored.has_value(), c.present);
        if (stored) {
            EXPECT_EQ(std::holds_alternative<int>(*stored), c.integerAfter);
        }
        // Cleared so that the second read has to fill in the value itself. For converted rows it
        // now reads the integer, while the large one is parsed from text again.
        next = 0;
        EXPECT_EQ(RewardManager::NextDaily(next), c.present) << "the second read agrees";
        if (c.present) {
            EXPECT_EQ(next, c.next);
        }
    }
}

TEST_F(RewardTest, FirstStartSchedulesTheNotificationAndANewGameForgets) {
    auto scheduler = std::make_shared<PendingNotifications>();
    // The scheduler is set before the first reward is asked for, because finding it due is what
    // queues the notification, one day ahead.
    Push::SetScheduler(scheduler);
    EXPECT_EQ(RewardManager::GetDailyReward(), 1);
    ASSERT_EQ(scheduler->pending.size(), 1u);
    EXPECT_EQ(scheduler->pending[0].delaySeconds, kDay);
    EXPECT_EQ(scheduler->pending[0].title, "Daily Reward");
    // A reset withdraws the queued notification along with the stored time, so the next request
    // counts as a first start and gives 1.
    RewardManager::Reset();
    EXPECT_TRUE(scheduler->pending.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("NextDaily"));
    EXPECT_EQ(RewardManager::GetDailyReward(), 1);
    // An older device kept the next time as a 32-bit integer.
    RewardManager::Collected();
    PlayerPrefs::SetInt("NextDaily", 2000000000);
    // One second before the stored time, so the integer has to be read and respected for the
    // answer to be 0.
    engine::DeviceClock::Set(2000000000 - 1);
    EXPECT_EQ(RewardManager::GetDailyReward(), 0);
}
