/*
 * Runs the game clock and carries the saved slot from one day to the next. Update advances DayTime
 * until DAYTIME, then calls DayOver each frame, which waits for the player or starts a one-day or
 * two-day change. A change moves the calendar, runs the registered day steps, then saves and loads
 * the next scene in a routine. In that scene Start releases the clock and SetSoundBGM opens the
 * morning chain. The static `stopTime` and the slot's DayTime tie these stages together, so their
 * order matters.
 */
#include "shell/TimeManager.h"

#include <cmath>
#include <cstdio>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/core/ClassState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/io/Settings.h"
#include "online/Agents.h"
#include "online/Cloud.h"
#include "online/CustomManager.h"
#include "shell/DaySteps.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "shell/YearObjectiveManager.h"

namespace Brindle {

bool TimeManager::stopTime = false;
TimeManager* TimeManager::instance = nullptr;

static const engine::ClassState resetClock("TimeManager", TimeManager::stopTime);

namespace {
// DayTime counts 30 units to the hour from 6:00, so 180 is 6 + 180 / 30 = 12:00.
constexpr float kNoon = 180.0f;
constexpr int kNightHour = 19;
// The slot stores small year numbers while story rows and letters use calendar years: slot year 1
// is 2012.
constexpr int kBaseYear = 2011;
constexpr int kDaysInSeason = 30;
// Seasons are stored as 0 to 2, so a year is three seasons of 30 days.
constexpr int kLastSeason = 2;
constexpr int kGameEndYear = 5;
constexpr float kBeforeLoad = 1.0f;
constexpr const char* kHomeScene = "HomeScene";

// Lets the readers work without null checks. Methods that write take DataManager::Slot()
// themselves and return on null, so this one is not changed.
const ProfileSlot kNoSlot{};

// What the readers look at: the saved slot, or an empty one before the registry has a player.
const ProfileSlot& slot() {
    const ProfileSlot* s = DataManager::Slot();
    return s ? *s : kNoSlot;
}

bool isForestScene(const std::string& name) { return name == "ForestScene" || name == "ForestScene2"; }
}  // namespace

// ---- readers ----

bool TimeManager::IsTutorial() { return instance && instance->isTutorial; }

int TimeManager::Day() { return IsTutorial() ? 1 : slot().Day; }

// Takes the stored number from 0; anything outside 0 to 2 falls to "Snow".
std::string TimeManager::SeasonName(int season) {
    switch (season) {
        case 0: return "Summer";
        case 1: return "Rainy";
        case 2: return "Winter";
        default: return "Snow";
    }
}

std::string TimeManager::Season() { return IsTutorial() ? "Summer" : SeasonName(slot().Season); }

int TimeManager::SeasonInt(int season) {
    if (IsTutorial()) return 1;
    // Shifts the stored season to count from 1: 0 becomes 1 and 2 becomes 3, while any other value
    // becomes 4, matching "Snow".
    return season >= 0 && season <= 2 ? season + 1 : 4;
}

int TimeManager::SeasonInt() { return SeasonInt(slot().Season); }

int TimeManager::Year() { return IsTutorial() ? 1 : slot().Year; }

int TimeManager::HourInt() {
    if (IsTutorial()) return 6;
    // A DayTime of 255 gives 8 whole hours, so 14. At 540 it gives 18, and 18 + 6 wraps to 0.
    int whole = engine::FloorToInt(slot().DayTime / 30.0f) % 24;
    // The second wrap is for negative times, whose remainder keeps its sign: -300 gives -10, then
    // -4, then 20.
    return ((whole + 6) % 24 + 24) % 24;
}

std::string TimeManager::Hour() {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", HourInt());
    return buf;
}

std::string TimeManager::Minute() {
    if (IsTutorial()) return "00";
    // The clock shows half hours only: 255 leaves a remainder of 15, so it reads 14:30, and 254
    // still reads 14:00.
    int seconds = engine::FloorToInt(std::fmod(slot().DayTime, 30.0f));
    return seconds >= 15 ? "30" : "00";
}

bool TimeManager::IsInDay() { return slot().DayTime < DAYTIME; }
bool TimeManager::IsEndDay() { return slot().DayTime >= DAYTIME; }
bool TimeManager::IsAfterMidDay() { return slot().DayTime > kNoon; }
// Strictly later: for hour 19 the limit is 30 * 13 = 390, and exactly 390 is not yet after it.
bool TimeManager::IsAfterTime(int hour) { return slot().DayTime > ConvertHourToTime(hour); }
bool TimeManager::IsIndoor() { return engine::SceneManager::GetActiveScene().name == "HomeScene"; }

float TimeManager::ConvertHourToTime(int hour) { return 30.0f * static_cast<float>(hour - 6); }
// Rounds down to the hour begun: 255 / 30 is 8.5, so 8 + 6 = 14. The saturating cast bounds values
// too large for an int.
int TimeManager::ConvertTimeToHour(float time) { return engine::SaturatingCast<int>(std::floor(time / 30.0) + 6.0); }

// ---- adjustments ----

void TimeManager::TimeMachine(int hours) {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    s->DayTime -= 30.0f * static_cast<float>(hours);
    // The clock cannot go back past 6:00: at 45, two hours would give -15, so it becomes 0.
    if (s->DayTime < 0.0f) s->DayTime = 0.0f;
}

// ---- weather ----

int TimeManager::RainyChance(int season) {
    switch (season) {
        case 0: return 10;
        case 1: return 60;
        case 2: return 15;
        default: return 0;
    }
}

// The draw is compared strictly, so in season 0 the draws 0 to 9 bring rain and 10 does not.
std::string TimeManager::WeatherFor(int season, int draw) { return draw < RainyChance(season) ? "Rainy" : "None"; }

void TimeManager::RandomWeather() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    // Uses the slot's current season, so a day change must move the calendar before it draws the
    // weather.
    s->Weather = WeatherFor(s->Season, engine::Random::Range(0, 100));
}

// ---- the morning ----

namespace {
WarningDialog* dialog() { return WarningDialog::Instance(); }
GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }
}  // namespace

void TimeManager::StartOfDayChain() {
    if (!DataManager::Slot()) return;
    // The morning steps run first, and the MorningShown steps follow even when one of them has
    // opened a dialog.
    morningFrom("", false);
    DaySteps::Run(DayMoment::MorningShown);
}

void TimeManager::morningFrom(const char* step, bool fromDialog, bool again) {
    DayCall call;
    call.fromDialog = fromDialog;
    call.again = again;
    // A true result means a step has taken over, as the disaster step does with its dialog, so
    // nothing may be closed here. The methods below enter the same chain at a named step, which is
    // how a closing dialog carries the morning on.
    if (DaySteps::RunFrom(DayMoment::Morning, step, call)) return;
    // The chain ends on a closing message: it closes and play resumes.
    if (fromDialog)
        if (WarningDialog* d = dialog()) d->CloseAndResume();
}

void TimeManager::CallReward() { morningFrom("DailyRewardInterfaceManager.StartInterface", false); }

// A repeated check comes from a dialog, so the one flag fills both arguments.
void TimeManager::CheckAnimalDied(bool again) { morningFrom("AnimalManager.CheckAnimalDied", again, again); }

void TimeManager::CheckPlantWrongSeason(bool fromDialog) { morningFrom("FarmManager.PlantWrongSeason", fromDialog); }

void TimeManager::CheckDisaster(bool fromDialog) { morningFrom("TimeManager.CheckDisaster", fromDialog); }

namespace {
// The day's own last morning step: the disaster drawn in the night, shown once.
const engine::FillHook disaster(DaySteps::Step("TimeManager.CheckDisaster"), [](const DayCall& c) {
    ProfileSlot* s = DataManager::Slot();
    if (!s || s->Disaster == "None" || s->Disaster.empty()) return false;
    // When an earlier dialog led here, the HUD is left as that dialog had it.
    if (!c.fromDialog)
        if (GameInterfaceManager* h = hud()) h->HideInterface();
    if (WarningDialog* d = dialog()) d->ShowDialogDisaster(s->Disaster);
    // Cleared only after the dialog has received the name; clearing it is what keeps the disaster
    // from showing again.
    s->Disaster = "None";
    // True stops morningFrom from closing the dialog just opened.
    return true;
});
}  // namespace

// ---- music ----

void TimeManager::SetSoundBGM() {
    if (!instance) return;
    if (instance->isTutorial) {
        SoundManager::SetSoundBGM(instance->summerBGM);
        return;
    }
    // A DayTime under 1 marks a day that has only just opened, so entering a scene later in the
    // day does not replay the morning.
    if (slot().DayTime < 1.0f) StartOfDayChain();
    instance->playMusic();
}

void TimeManager::playMusic() {
    const ProfileSlot& s = slot();
    // Rain takes the place of the morning sound rather than playing with it.
    if (s.Weather == "Rainy") SoundManager::EffectBGM(rainySound, true);
    else if (s.DayTime < 1.0f) SoundManager::EffectBGM(morningSound, false);

    const std::string season = Season();
    if (season == "Summer") SoundManager::SetSoundBGM(summerBGM);
    else if (season == "Rainy") SoundManager::SetSoundBGM(rainyBGM);
    else if (season == "Winter") SoundManager::SetSoundBGM(winterBGM);
    // "Snow" keeps whatever music plays.
}

void TimeManager::startNightEffect() {
    // Set before the delayed sound starts; otherwise Update would launch another one on each frame
    // of the evening.
    nightStarted_ = true;
    const engine::AudioClip& clip =
        isForestScene(engine::SceneManager::GetActiveScene().name) ? forestNightEffect : nightEffect;
    float delay = static_cast<float>(engine::Random::Range(3, 10));
    StartCoroutine(SoundManager::EffectBGM(clip, true, delay), "NightEffect");
}

// ---- lifecycle ----

void TimeManager::Awake() {
    instance = this;
    // A step of the day that no feature gives would leave the day without it: said at once.
    DaySteps::ReportMissing();
}

void TimeManager::OnDestroy() {
    // The next scene's clock may already be registered, so only the owner clears the pointer.
    if (instance == this) instance = nullptr;
}

void TimeManager::Start() {
    // The flag is static and outlives the scene; left set by the last day's end, it would hold the
    // new day at 6:00.
    stopTime = false;
    player = DataManager::Player();
    skip2Day = false;
    skipDay = "none";
    SoundControl::StartScene();
    // This also runs the morning chain on a new day, so the states above must be reset before it.
    SetSoundBGM();
    const ProfileSlot& s = slot();
    if (!isTutorial && s.Day == 16 && s.DayTime < 1.0f && s.GoldenCampaign == "true") {
        if (auto* hud = GameInterfaceManager::Instance()) hud->ShowCampaignDialog();
    }
}

void TimeManager::Update() {
    if (isTutorial) return;
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    if (s->DayTime < DAYTIME) {
        // Only the clock obeys `stopTime`; the Frame steps below keep running while it is held.
        if (!stopTime) s->DayTime += engine::Time::deltaTime;
        DaySteps::Run(DayMoment::Frame);
        // Starts from 19:00 on. The hour wraps to 0 at midnight, but the flag has normally been
        // set long before.
        if (!nightStarted_ && s->Weather != "Rainy" && HourInt() >= kNightHour) startNightEffect();
    } else {
        DayOver();
    }
}

// ---- the end of the day ----

void TimeManager::DayOver() {
    // Stays set through the whole change: StepCalendar puts DayTime back to 0, and without this
    // Update would start counting the new day before the scene has changed.
    stopTime = true;
    // Runs on each frame spent waiting for the player too, so these steps must stand being
    // repeated.
    DaySteps::Run(DayMoment::DayOver);
    if (ProfileSlot* s = DataManager::Slot()) s->IsGetFreeCard = 0;
    // The two-day change is tested first, so it wins even if "skip" is also set.
    if (skip2Day) {
        TwoDayAdvance();
    } else if (skipDay == "skip") {
        EndingDay();
    } else if (skipDay == "none") {
        // The clock itself reached 24:00.
        if (GameInterfaceManager* h = hud()) {
            h->HideAllInterface();
            h->HideInterface();
        }
        if (WarningDialog* d = dialog()) d->ShowDialogEndDay();
        // "wait" matches none of the branches, so the dialog opens once and later frames idle
        // until SkipDay sets "skip".
        skipDay = "wait";
    }
}

void TimeManager::SkipDay() {
    if (instance) instance->skipDay = "skip";
    // Moving the clock to its end is what makes the next Update call DayOver.
    if (ProfileSlot* s = DataManager::Slot()) s->DayTime = DAYTIME;
}

void TimeManager::SkipDay(bool fallingDown) {
    // True leads to the two-day change. False with `skipDay` still "none" leads to the ordinary
    // end-of-day dialog.
    if (instance) instance->skip2Day = fallingDown;
    if (ProfileSlot* s = DataManager::Slot()) s->DayTime = DAYTIME;
}

void TimeManager::BeginDayChange() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    s->IsOpenChestToday = 0;
    // These steps still see the old date, because the calendar moves only after this method
    // returns.
    DaySteps::Run(DayMoment::OneDayBegins);
    s->IsGetFreeCard = 0;
}

void TimeManager::FinishDayChange() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    s->CameForm = "EndOfDay";
    s->LastScene = kHomeScene;
}

namespace {
// The player's daily values at a day change: stamina back, the day's eating bonuses gone.
void newDayValues(ProfileSlot& s, int days) {
    // Comes after the calendar has moved, so the chance of rain is that of the new season.
    TimeManager::RandomWeather();
    s.NoneDisaster += days;
    s.FallingDown = 0;
    s.Stamina = s.MaxStamina;
    // Replaces the whole set with default values instead of clearing single fields.
    if (PlayerProfile* p = DataManager::Player()) p->specialAbilities = SpecialAbilites();
}

// Day 1 of a new season: the season's event-letter day, the factory board opens again.
void newSeason(ProfileSlot& s) {
    // Day is already set to the new season's day here, but Season and Year still hold the old
    // values, so a step must not take them for the new ones.
    DaySteps::Run(DayMoment::NewSeason);
    s.HaveAcceptFactoryOrder = "false";
}
}  // namespace

void TimeManager::StepCalendar() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    s->DayTime = 0.0f;
    // Day 29 becomes 30; day 30 becomes day 1 of the next season.
    if (s->Day < kDaysInSeason) {
        ++s->Day;
    } else {
        s->Day = 1;
        newSeason(*s);
        if (s->Season < kLastSeason) {
            ++s->Season;
        } else {
            s->Season = 0;
            ++s->Year;
            // Remembered for NextScene, which shows the year's verdict; by then Year is already
            // the new one.
            if (instance) instance->isEndYear = true;
        }
    }
    newDayValues(*s, 1);
}

void TimeManager::PassedTwoDays() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    s->DayTime = 0.0f;
    int skippedDay = 0, skippedSeason = 0, skippedYear = 0;
    // True up to day 28, which becomes 30 with day 29 skipped; from day 29 the jump crosses into
    // the next season.
    if (s->Day < kDaysInSeason - 1) {
        s->Day += 2;
        skippedDay = s->Day - 1;
        // The skipped date is given with seasons from 1 and calendar years, the form the story
        // rows use too.
        skippedSeason = s->Season + 1;
        skippedYear = s->Year + kBaseYear;
    } else {
        // Day 29 skips day 30 of the old season; day 30 skips day 1 of the new one.
        const bool from29 = s->Day == kDaysInSeason - 1;
        s->Day = from29 ? 1 : 2;
        newSeason(*s);
        // Kept because a skipped day 30 belongs to the season being left.
        const int oldSeason = s->Season;
        if (s->Season < kLastSeason) {
            ++s->Season;
        } else {
            s->Season = 0;
            ++s->Year;
            if (instance) instance->isEndYear = true;
        }
        if (from29) {
            skippedDay = kDaysInSeason;
            skippedSeason = oldSeason + 1;
            // From day 29 of season 2 in year 3, Year is already 4 here, so one is taken off: the
            // skipped day 30 lies in 3 + 2011 = 2014.
            skippedYear = (oldSeason == kLastSeason ? s->Year - 1 : s->Year) + kBaseYear;
        } else {
            // Day 30 of season 0 lands on day 2 of season 1, so the skipped date is day 1 of
            // season 2, counted from 1.
            skippedDay = 1;
            skippedSeason = s->Season + 1;
            skippedYear = s->Year + kBaseYear;
        }
    }
    DayCall letter;
    // Tells the letter steps that two days passed; the fields below name the day the player never
    // saw.
    letter.days = 2;
    letter.letterDay = skippedDay;
    letter.letterSeason = skippedSeason;
    letter.letterYear = skippedYear;
    DaySteps::Run(DayMoment::Letter, letter);
    newDayValues(*s, 2);
}

void TimeManager::DayHooks(int days) {
    DayCall call;
    call.days = days;
    DaySteps::Run(DayMoment::World, call);
}

void TimeManager::EndingDay() {
    BeginDayChange();
    // An inactive clock counts as none, since the routines are started on its object. The day then
    // still advances, but no save or scene load follows from here.
    TimeManager* clock = instance && instance->gameObject->activeInHierarchy() ? instance : nullptr;
    if (clock) {
        // Its first step, the calendar, runs at once; the new day's letter a frame later.
        clock->StartCoroutine(clock->EndOfDay(), "EndOfDay");
    } else {
        engine::Log::Warning("TimeManager.EndingDay: no clock in the scene; the day advances without a scene change");
        StepCalendar();
        DaySteps::Run(DayMoment::Letter);
    }
    // With a clock, the World steps run before the new day's letter, which waits a frame; without
    // one the letter comes first. Both ways they see the new date.
    DayHooks(1);
    FinishDayChange();
    if (clock) clock->StartCoroutine(clock->LoadScene(), "LoadScene");
}

void TimeManager::TwoDayAdvance() {
    if (ProfileSlot* s = DataManager::Slot()) s->IsOpenChestToday = 0;
    DaySteps::Run(DayMoment::TwoDaysBegin);
    // Moves the calendar and runs the letter steps at once, with no frame between, so the World
    // steps below come after the letter.
    PassedTwoDays();
    DayHooks(2);
    FinishDayChange();
    StartCoroutine(LoadScene(), "LoadScene");
}

engine::Routine TimeManager::EndOfDay() {
    StepCalendar();
    // The rest of EndingDay finishes during this pause, so the letter steps see the world after
    // its own steps.
    co_await engine::NextFrame();
    DaySteps::Run(DayMoment::Letter);
}

engine::Routine TimeManager::LoadScene() {
    // The chain left the game running; a pause that slipped in must not hold the scene change.
    engine::Time::timeScale = 1.0f;
    PlayerController::ResetLastPosition();
    if (GameInterfaceManager* h = hud()) h->FadeOutScreen();
    // Leaves the fade started above a second to cover the screen.
    co_await engine::WaitForSeconds(kBeforeLoad);
    if (ProfileSlot* s = DataManager::Slot()) {
        // Reset once more after the wait, so the save opens at 6:00 and the next scene's clock
        // runs the morning chain.
        s->DayTime = 0.0f;
        s->HaveAcceptCoopOrder = "false";
    }
    // What these steps change goes into the save below; changes made by the AfterSave steps come
    // too late for it.
    DaySteps::Run(DayMoment::BeforeSave);
    DataManager::SaveProfile();
    DaySteps::Run(DayMoment::AfterSave);
    CheckAndSaveToCloud();
    std::string next = NextScene();
    // A story or ending scene named in data may not be in the build; falling back to the house
    // keeps the day from getting stuck.
    if (!engine::SceneManager::IsSceneInBuild(next)) {
        engine::Log::Error("TimeManager: the scene '" + next + "' is not in the build; the day opens in the house");
        next = kHomeScene;
    }
    engine::SceneManager::LoadScene(next);
}

bool TimeManager::IsHaveStory() {
    const ProfileSlot* s = DataManager::Slot();
    const StoryConfig* table = DataManager::storyConfig;
    if (!s || !table) return false;
    // Rows count seasons from 1 and use calendar years: day 1, season 2, year 2012 matches a slot
    // with day 1, season 1, year 1.
    for (const Story& row : table->storys)
        if (row.day == s->Day && row.season == s->Season + 1 && row.year == s->Year + kBaseYear) return true;
    return false;
}

std::string TimeManager::GetStoryScene() {
    const ProfileSlot* s = DataManager::Slot();
    const StoryConfig* table = DataManager::storyConfig;
    if (s && table)
        for (const Story& row : table->storys)
            if (row.day == s->Day && row.season == s->Season + 1 && row.year == s->Year + kBaseYear) return row.scene;
    // Reached only without a matching row; NextScene asks IsHaveStory first, so it does not end up
    // here.
    return "FarmScene";
}

std::string TimeManager::NextScene() const {
    const ProfileSlot* s = DataManager::Slot();
    // The year's end comes before any story, so a story row for the first day of a year gives way
    // to the verdict scene.
    if (isEndYear && s) {
        // Reaching the objective exactly counts as good.
        const bool good = s->Fame >= YearObjectiveManager::GetObjectiveLastYear();
        // Year has already moved on, so 5 here means that year 4 has just ended.
        if (s->Year == kGameEndYear) return good ? "StoryEndGameGood" : "StoryEndGameBad";
        return good ? "StoryEndYearGood" : "StoryEndYearBad";
    }
    if (IsHaveStory()) return GetStoryScene();
    return kHomeScene;
}

// ---- the cloud copy ----

void TimeManager::CheckAndSaveToCloud() {
    if (isSavingOnCloud) return;
    // Copied into the callback below, which captures no `this` because the answer may arrive after
    // this clock is gone.
    const std::string user = Cloud::UserId();
    if (!engine::Device::IsReachable() || user.empty()) return;
    // Set before the read starts, so another call on this clock does not begin a second one.
    isSavingOnCloud = true;
    // Not awaited: the read may answer after the next scene has loaded.
    ThenTask<bool>(CustomManager::LoadOtherProfile(user, 0), [user](const OtherProfileResult& r) {
        // A failed read ends the check without an upload; the next day change tries again.
        return r.success && FinishLoadOtherProfile(user, r.index, r.player.get());
    });
}

// Decides whether the local save replaces the cloud copy, and returns whether an upload was
// started.
bool TimeManager::FinishLoadOtherProfile(const std::string& /*cloudId*/, int index, const PlayerProfile* cloud) {
    if (index == -1) return false;
    const ProfileSlot* local = DataManager::Slot();
    if (!local) return false;
    // A cloud record without a slot is no cloud save.
    const ProfileSlot* other = cloud && !cloud->profile.empty() ? &cloud->profile[0] : nullptr;
    bool upload = false;
    // Level decides first, then Exp, and the copy that is ahead is kept: cloud level 5 against
    // local 6 uploads, 6 against 5 does not. With both equal, any difference in Money or Diamond
    // uploads, even when the local amount is smaller, since spending lowers it.
    if (!other) upload = true;
    else if (other->Level != local->Level) upload = other->Level < local->Level;
    else if (other->Exp != local->Exp) upload = other->Exp < local->Exp;
    else upload = other->Money != local->Money || other->Diamond != local->Diamond;
    if (upload) Cloud::SaveProfile();
    return upload;
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::TimeManager, "TimeManager")
