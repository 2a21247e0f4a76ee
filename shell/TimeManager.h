#pragma once
// The game clock. Every gameplay scene holds one; it publishes itself in
// `instance` when the scene wakes. The calendar itself lives on the saved root
// slot (DayTime, Day, Season, Year, Weather), so it survives scene changes and
// restarts; everything else reads it through the class-wide readers here.
//
// A day is 540 s of play from 06:00 to 24:00, 30 s per game hour. The clock
// adds the scaled frame time, so it stands still while a panel holds the time
// scale at 0, while `stopTime` is set, and always in the tutorial scene.
#include <string>

#include "data/records/PlayerProfile.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Object.h"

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

    // ---- calls into features that have not landed (engine/core/Hook.h) ----
    struct Hooks {
        // After noon the gift of the day's button goes.
        static inline engine::Hook<void()> GiftOfTheDayInterfaceManager_HideRewardBT{
            "GiftOfTheDayInterfaceManager.HideRewardBT"};
        // The elf's button goes from its hour on, in scenes that have an elf panel.
        static inline engine::Hook<bool()> ElfInterfaceManager_Exists{"ElfInterfaceManager.Exists"};
        static inline engine::Hook<int()> ElfInterfaceManager_hideAfterTime{"ElfInterfaceManager.hideAfterTime"};
        static inline engine::Hook<void()> ElfInterfaceManager_HideElfButton{"ElfInterfaceManager.HideElfButton"};
    };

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
    // The frame in which the day is over. The day-end flow hangs here; for now
    // it only stops the clock.
    void DayOver();
    // The messages that greet a new day, shown one by one.
    static void StartOfDayChain();
    void playMusic();
    void startNightEffect();

    bool nightStarted_ = false;
};

}  // namespace Brindle
