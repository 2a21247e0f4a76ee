/*
 * Checks the game clock: its readers, its running, the weather draw and the music and sounds that
 * go with them. The time, date and weather live in the profile slot, and a static flag stops the
 * clock, so tests write the slot and read it back through TimeManager's static methods. Where time
 * has to run, clock() builds a scene clock with its two sound channels, and frames are then
 * stepped for a number of seconds. A day is 540 seconds from 06:00 to midnight, 30 seconds to the
 * hour.
 */
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "shell/TimeManager.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::Audio;
using engine::AudioSource;
using engine::GameObject;

namespace {

class ClockTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        // Sound events are logged for the whole process, and one test counts them, so the log is
        // emptied before and after each test.
        Audio::Reset();
        DataManager::Boot();
        ASSERT_NE(DataManager::Slot(), nullptr);
        s = DataManager::Slot();
        s->DayTime = 0.0f;
        s->Day = 1;
        s->Season = 0;
        s->Year = 1;
        s->Weather = "None";
        // The flag is static and reaching midnight sets it, so without this line a later test
        // would start with a stopped clock.
        TimeManager::stopTime = false;
    }
    void TearDown() override {
        GameResourcesTest::TearDown();
        Audio::Reset();
    }
    // A scene's clock with both sound channels, started.
    TimeManager* clock(bool tutorial = false) {
        GameObject::Create("BGM")->AddComponent<AudioSource>()->loop = true;
        GameObject::Create("BGM_Effect")->AddComponent<AudioSource>();
        auto* t = GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        // The fields are filled in before the frame below, in which the clock starts and picks its
        // music. Values a test wants in the slot have to be set before clock() for the same
        // reason.
        t->isTutorial = tutorial;
        t->summerBGM = "Music/Summer";
        t->rainyBGM = "Music/Rainy";
        t->winterBGM = "Music/Winter";
        t->morningSound = "Effect/Morning";
        t->rainySound = "Effect/Rain";
        t->nightEffect = "Effect/Night";
        t->forestNightEffect = "Effect/ForestNight";
        frames(1);
        return t;
    }
    // The channels exist only after clock() has run, so call that first.
    AudioSource* channel(const char* name) { return GameObject::Find(name)->GetComponent<AudioSource>(); }

    ProfileSlot* s = nullptr;
};

}  // namespace

TEST_F(ClockTest, ReadersAcrossTheDay) {
    struct Case {
        float dayTime;
        const char* hour;
        const char* minute;
        bool afterMidDay, endDay;
    };
    // Minutes move in half hours of 15 seconds: 14.9 still reads 06:00 and 15 reads 06:30. At 540
    // the hour wraps to 00, and only then has the day ended.
    const std::vector<Case> cases = {
        {0.0f, "06", "00", false, false},    {14.9f, "06", "00", false, false},
        {15.0f, "06", "30", false, false},   {179.9f, "11", "30", false, false},
        {180.1f, "12", "00", true, false},   {539.9f, "23", "30", true, false},
        {540.0f, "00", "00", true, true},
    };
    for (const Case& c : cases) {
        s->DayTime = c.dayTime;
        EXPECT_EQ(TimeManager::Hour(), c.hour) << c.dayTime;
        EXPECT_EQ(TimeManager::Minute(), c.minute) << c.dayTime;
        EXPECT_EQ(TimeManager::IsAfterMidDay(), c.afterMidDay) << c.dayTime;
        EXPECT_EQ(TimeManager::IsEndDay(), c.endDay) << c.dayTime;
        EXPECT_EQ(TimeManager::IsInDay(), !c.endDay) << c.dayTime;
    }
    // Eight o'clock is (8 - 6) * 30 = 60 seconds. Exactly 60 does not count as after it.
    s->DayTime = 60.0f;
    EXPECT_FALSE(TimeManager::IsAfterTime(8));
    s->DayTime = 60.01f;
    EXPECT_TRUE(TimeManager::IsAfterTime(8));
    EXPECT_EQ(TimeManager::ConvertHourToTime(12), 180.0f);
    // Hours round down: 179 seconds are not quite six hours past 06:00, which gives 11.
    EXPECT_EQ(TimeManager::ConvertTimeToHour(179.0f), 11);

    // A number outside 0 to 2 reads as Snow on either side of the range, and its integer is 4. The
    // others count from 1, so Rainy, stored as 1, reads as 2.
    const std::vector<std::pair<int, std::string>> seasons = {{0, "Summer"}, {1, "Rainy"}, {2, "Winter"}, {3, "Snow"},
                                                              {-1, "Snow"}};
    for (const auto& [season, name] : seasons) {
        s->Season = season;
        EXPECT_EQ(TimeManager::Season(), name);
        EXPECT_EQ(TimeManager::SeasonInt(), name == "Snow" ? 4 : season + 1);
    }
}

TEST_F(ClockTest, RunsAWholeDayAndStopsAtMidnight) {
    clock();
    seconds(180.0f);
    EXPECT_EQ(TimeManager::HourInt(), 12);
    // 180 + 359 = 539 seconds, one short of midnight. The 1.5 seconds that follow carry the clock
    // across it.
    seconds(359.0f);
    EXPECT_EQ(TimeManager::Hour() + ":" + TimeManager::Minute(), "23:30");
    EXPECT_FALSE(TimeManager::stopTime);
    seconds(1.5f);
    EXPECT_TRUE(TimeManager::IsEndDay());
    EXPECT_TRUE(TimeManager::stopTime) << "reaching 24:00 hands over to the day end";
    const float at = s->DayTime;
    seconds(5.0f);
    EXPECT_EQ(s->DayTime, at) << "the clock stays at the day's end";
}

TEST_F(ClockTest, StandsStillAtTimeScaleZeroUnderStopTimeAndInTheTutorial) {
    clock();
    seconds(2.0f);
    const float running = s->DayTime;
    // The bound lies a little below 2 to leave room for single frames.
    EXPECT_GT(running, 1.9f);

    engine::Time::timeScale = 0.0f;
    seconds(3.0f);
    EXPECT_EQ(s->DayTime, running);
    engine::Time::timeScale = 1.0f;
    seconds(1.0f);
    EXPECT_NEAR(s->DayTime, running + 1.0f, 0.05f) << "resumes from the same value";

    TimeManager::stopTime = true;
    const float stopped = s->DayTime;
    seconds(3.0f);
    EXPECT_EQ(s->DayTime, stopped);
}

TEST_F(ClockTest, TheTutorialClockIsFrozenAtTheFirstMorning) {
    // None of these values is the first morning. The readers must answer with it all the same,
    // while the stored time stays at 300.
    s->DayTime = 300.0f;
    s->Day = 12;
    s->Season = 2;
    s->Year = 3;
    clock(true);
    seconds(2.0f);
    EXPECT_EQ(s->DayTime, 300.0f);
    EXPECT_EQ(TimeManager::Day(), 1);
    EXPECT_EQ(TimeManager::Season(), "Summer");
    EXPECT_EQ(TimeManager::SeasonInt(), 1);
    EXPECT_EQ(TimeManager::Year(), 1);
    EXPECT_EQ(TimeManager::Hour() + ":" + TimeManager::Minute(), "06:00");
    // The stored season would call for the winter music, so the tutorial rules here too.
    EXPECT_EQ(channel("BGM")->clip.name, "Music/Summer");
}

TEST_F(ClockTest, WeatherOddsPerSeason) {
    // The thresholds, draw by draw.
    EXPECT_EQ(TimeManager::WeatherFor(1, 59), "Rainy");
    EXPECT_EQ(TimeManager::WeatherFor(1, 60), "None");
    EXPECT_EQ(TimeManager::WeatherFor(0, 9), "Rainy");
    EXPECT_EQ(TimeManager::WeatherFor(0, 10), "None");
    EXPECT_EQ(TimeManager::WeatherFor(2, 14), "Rainy");
    EXPECT_EQ(TimeManager::WeatherFor(2, 15), "None");
    EXPECT_EQ(TimeManager::WeatherFor(5, 0), "None") << "an unknown season draws no rain";

    // The odds with the run's seeded generator.
    const std::vector<std::pair<int, double>> odds = {{0, 0.10}, {1, 0.60}, {2, 0.15}, {3, 0.0}};
    for (const auto& [season, chance] : odds) {
        // Seeding again for each season makes the result repeatable and independent of the order
        // of the rows.
        engine::Random::InitState(7);
        s->Season = season;
        int rainy = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            TimeManager::RandomWeather();
            rainy += s->Weather == "Rainy";
        }
        // With 20000 draws the spread at a chance of 0.6 is about 0.0035, so 0.015 leaves more
        // than four times that.
        EXPECT_NEAR(rainy / double(n), chance, 0.015) << "season " << season;
    }
}

TEST_F(ClockTest, TimeMachineNeverGoesBeforeMorning) {
    s->DayTime = 30.0f;
    // Three hours are 90 seconds, more than the 30 that have passed, so the time stops at 0.
    // Below, two hours take 60 from 200.
    TimeManager::TimeMachine(3);
    EXPECT_EQ(s->DayTime, 0.0f);
    s->DayTime = 200.0f;
    TimeManager::TimeMachine(2);
    EXPECT_EQ(s->DayTime, 140.0f);
}

TEST_F(ClockTest, SeasonMusicRainAndMorningJingle) {
    s->Season = 2;
    s->Weather = "Rainy";
    clock();
    EXPECT_EQ(channel("BGM")->clip.name, "Music/Winter");
    EXPECT_EQ(channel("BGM_Effect")->clip.name, "Effect/Rain");
    EXPECT_TRUE(channel("BGM_Effect")->loop);

    // A dry morning plays the jingle once; an unknown season leaves the music alone.
    s->Weather = "None";
    s->Season = 9;
    // Called directly, so the channels change at once without a frame.
    TimeManager::SetSoundBGM();
    EXPECT_EQ(channel("BGM_Effect")->clip.name, "Effect/Morning");
    EXPECT_FALSE(channel("BGM_Effect")->loop);
    EXPECT_EQ(channel("BGM")->clip.name, "Music/Winter");
}

TEST_F(ClockTest, NightAmbienceStartsOnceAfterSevenInDryWeather) {
    s->DayTime = TimeManager::ConvertHourToTime(19);
    auto* t = clock();
    // The flag is set as soon as the clock starts, while the sound itself follows seconds later.
    EXPECT_TRUE(t->nightEffectStarted());
    seconds(2.9f);
    EXPECT_NE(channel("BGM_Effect")->clip.name, "Effect/Night");
    // By now 9.1 seconds have passed; at 2.9 the night sound was not yet on the channel.
    seconds(6.2f);
    AudioSource* fx = channel("BGM_Effect");
    EXPECT_EQ(fx->clip.name, "Effect/Night");
    EXPECT_TRUE(fx->loop);
    EXPECT_TRUE(fx->isPlaying());

    int plays = 0;
    // Silencing the channel invites a restart. The log must still show a single play after 20 more
    // seconds.
    fx->Stop();
    seconds(20.0f);
    for (const auto& e : Audio::Events()) plays += e.kind == "play" && e.clip == "Effect/Night";
    EXPECT_EQ(plays, 1) << "once per scene";
}

TEST_F(ClockTest, NoNightAmbienceInTheRain) {
    // 20:00 is past the hour at which the ambience begins, so the rain alone holds it back.
    s->DayTime = TimeManager::ConvertHourToTime(20);
    s->Weather = "Rainy";
    auto* t = clock();
    seconds(10.0f);
    EXPECT_FALSE(t->nightEffectStarted());
}
