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
#include <vector>

#include "data/records/PlayerProfile.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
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

    // ---- calls into features that have not landed (engine/core/Hook.h) ----
    struct Hooks {
        // After noon the gift of the day's button goes.
        static inline engine::Hook<void()> GiftOfTheDayInterfaceManager_HideRewardBT{
            "GiftOfTheDayInterfaceManager.HideRewardBT"};
        // The elf's button goes from its hour on, in scenes that have an elf panel.
        static inline engine::Hook<bool()> ElfInterfaceManager_Exists{"ElfInterfaceManager.Exists"};
        static inline engine::Hook<int()> ElfInterfaceManager_hideAfterTime{"ElfInterfaceManager.hideAfterTime"};
        static inline engine::Hook<void()> ElfInterfaceManager_HideElfButton{"ElfInterfaceManager.HideElfButton"};

        // The day end, in the order the advance calls them.
        static inline engine::Hook<void()> GiftOfTheDayInterfaceManager_ResetShowEndDay{
            "GiftOfTheDayInterfaceManager.ResetShowEndDay"};
        static inline engine::Hook<void()> ElfManager_EndDay{"ElfManager.EndDay"};
        static inline engine::Hook<void(int days)> AnimalManager_AddGrowthPointByEndDay{
            "AnimalManager.AddGrowthPointByEndDay"};
        static inline engine::Hook<void(int days)> FishPondManager_CheckGrowthEndDay{
            "FishPondManager.CheckGrowthEndDay"};
        static inline engine::Hook<void()> MineManager_GenerateNewMine{"MineManager.GenerateNewMine"};
        static inline engine::Hook<void()> HiddenObjectManager_GenerateNewHiddenObject{
            "HiddenObjectManager.GenerateNewHiddenObject"};
        // Before the next day's scene loads (the stand points through the warps' hook,
        // PlayerController::Hooks::NpcManager_UpdateStandPoint).
        static inline engine::Hook<void()> NpcManager_ResetGotItem{"NpcManager.ResetGotItem"};
        static inline engine::Hook<void()> ForestManager_SetNewForestProduct{"ForestManager.SetNewForestProduct"};
        static inline engine::Hook<void()> ForestManager_SetNewForest2Product{"ForestManager.SetNewForest2Product"};
        static inline engine::Hook<void()> EventManager_OnHideTip{"EventManager.OnHideTip"};
        // The morning: the animals sold the evening before (their slots emptied, the payment answered).
        static inline engine::Hook<int()> AnimalManager_CheckAnimalWasSell{"AnimalManager.CheckAnimalWasSell"};
        // Animals sick too long are removed; the texts about them queue in listWarning.
        static inline engine::Hook<void()> AnimalManager_CheckAnimalDied{"AnimalManager.CheckAnimalDied"};
        static inline engine::Hook<std::vector<std::string>*()> AnimalManager_listWarning{
            "AnimalManager.listWarning"};
        static inline engine::Hook<void()> EventManager_OnStartDay{"EventManager.OnStartDay"};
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

    // ---- the morning ----
    // The daily reward, then the animals.
    static void CallReward();
    // Dead animals, then the crops lost to the season.
    static void CheckAnimalDied();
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
    void TwoDayAdvance();
    engine::Routine EndOfDay();
    engine::Routine LoadScene();
    void playMusic();
    void startNightEffect();

    bool nightStarted_ = false;
};

}  // namespace Brindle
