#pragma once
// The game clock. Every gameplay scene holds one; it publishes itself in
// `instance` when the scene wakes. The calendar itself lives on the saved root
// slot (DayTime, Day, Season, Year, Weather), so it survives scene changes and
// restarts; everything else reads it through the class-wide readers here.
//
// A day is 540 s of play from 06:00 to 24:00, 30 s per game hour. The clock
// adds the scaled frame time, so it stands still while a panel holds the time
// scale at 0, while `stopTime` is set, and always in the tutorial scene.
//
// What the features do at the day's moments (each frame, the day's end, the
// advance, the next morning) is the day's list of steps (shell/DaySteps.h):
// the clock runs the list and names no feature.
#include <string>
#include <vector>

#include "data/records/PlayerProfile.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Brindle {

class TimeManager : public engine::Behaviour {
public:
    static constexpr float DAYTIME = 540.0f;

    int ratioTime = 30;   // seconds per game hour
    int baseYear = 2011;  // year counter + baseYear = calendar year
    PlayerProfile* player = nullptr;
    bool skip2Day = false;
    std::string skipDay = "none";  // "none", "wait", "skip"
    bool isEndYear = false;
    bool isTutorial = false;
    bool isSavingOnCloud = false;

    engine::AudioClip summerBGM, rainyBGM, winterBGM;
    engine::AudioClip morningSound, rainySound;
    engine::AudioClip nightEffect, forestNightEffect, forestDayEffect;

    FIELDS(ratioTime, baseYear, isTutorial, summerBGM, rainyBGM, winterBGM, morningSound, rainySound, nightEffect,
           forestNightEffect, forestDayEffect)

    // While set the time of day does not advance (scene changes, the day end).
    static bool stopTime;
    static TimeManager* instance;

    // ---- readers (class-wide; the tutorial scene reads day 1, Summer, year 1, 06:00) ----
    static int Day();
    static std::string Season();  // "Summer", "Rainy", "Winter"; "Snow" for an out-of-range value
    static int SeasonInt();       // 1 to 3; 4 for an out-of-range value
    static int SeasonInt(int season);
    static int Year();
    static int HourInt();       // 6 to 23, and 0 at the end of the day
    static std::string Hour();  // HourInt as two digits
    static std::string Minute();  // "00" or "30"
    static bool IsInDay();
    static bool IsEndDay();
    static bool IsAfterMidDay();
    static bool IsAfterTime(int hour);
    static bool IsIndoor();
    static bool IsTutorial();
    static float ConvertHourToTime(int hour);
    static int ConvertTimeToHour(float time);

    // The season names by index, and the name for any other value.
    static std::string SeasonName(int season);

    // ---- adjustments ----
    // Turns the clock back by that many game hours, never below 06:00.
    static void TimeMachine(int hours);
    // The start-of-day chain (first second of a day) and then the season's
    // music and ambience. Shops call it when they close to bring the day's music back.
    static void SetSoundBGM();

    // ---- the end of the day ----
    // A day ends when the clock reaches 24:00, when the player goes to bed or
    // when he faints for the third time; a dialog chain (the end-of-day or bed
    // message, the year-end verdict, the orders, the loan, the late orders,
    // the tip) runs first, and the tip's OK advances the calendar by one day
    // or, after fainting, two. The advance steps the calendar and every part
    // of the world, saves, and loads the next day's scene.

    // The one-day advance, at once.
    static void EndingDay();
    // After the bed: the day ends at the next frame, one day passes.
    static void SkipDay();
    // After a faint (true): two days pass at the next frame.
    static void SkipDay(bool fallingDown);
    // The calendar part of the two-day advance (the skipped day's letter with it).
    static void PassedTwoDays();
    // The calendar step of one day: the date, the weather, the player's daily
    // values (the new day's letter follows a frame later).
    static void StepCalendar();
    // The world's nightly steps for one or two days, with the new date set.
    static void DayHooks(int days);
    // The one-day advance's first step (the chest, the gift of the day, the
    // elf, the free card) and its last (came from the day's end, to the house).
    static void BeginDayChange();
    static void FinishDayChange();
    // A story is set for today (StoryConfig: season from 1, calendar year).
    static bool IsHaveStory();
    // Today's story scene; "FarmScene" when none.
    static std::string GetStoryScene();
    // The scene the new day opens with: a year-end or game-end story by fame,
    // today's story, else the house.
    std::string NextScene() const;

    // ---- the morning (the day's list from one of its steps on) ----
    // The daily reward, then the animals.
    static void CallReward();
    // Dead animals, then the crops lost to the season; again: the message about
    // the first of them was just closed (the next one shows, or the chain goes on).
    static void CheckAnimalDied(bool again = false);
    // Lost crops, then the day's disaster; fromDialog when a closing message led here.
    static void CheckPlantWrongSeason(bool fromDialog = false);
    static void CheckDisaster(bool fromDialog = false);

    // ---- the cloud copy after a day change ----
    // Compares the cloud copy with the local save and uploads when it is
    // missing or behind; returns at once (the read is not awaited).
    void CheckAndSaveToCloud();
    // The decision on the cloud copy's player record (null: no cloud save).
    // True when it uploaded.
    static bool FinishLoadOtherProfile(const std::string& cloudId, int index, const PlayerProfile* cloud);

    // ---- weather ----
    // The percentage of rainy days of a season: Summer 10, Rainy 60, Winter 15, otherwise 0.
    static int RainyChance(int season);
    // The weather for a draw from 0 to 99.
    static std::string WeatherFor(int season, int draw);
    // Draws the day's weather for the slot's (new) season and stores it.
    static void RandomWeather();


    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whether this clock has started the night ambience.
    bool nightEffectStarted() const { return nightStarted_; }

private:
    // The frame in which the day is over: the clock stops and the entry the
    // day ended by goes on.
    void DayOver();
    // The messages that greet a new day, shown one by one.
    static void StartOfDayChain();
    // The morning's steps from that one on; at the chain's end a message still up closes.
    static void morningFrom(const char* step, bool fromDialog, bool again = false);
    void TwoDayAdvance();
    engine::Routine EndOfDay();
    engine::Routine LoadScene();
    void playMusic();
    void startNightEffect();

    bool nightStarted_ = false;
};

}  // namespace Brindle
