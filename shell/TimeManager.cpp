#include "shell/TimeManager.h"

#include <cmath>
#include <cstdio>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "engine/base/Numbers.h"
#include "engine/core/ClassState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

bool TimeManager::stopTime = false;
TimeManager* TimeManager::instance = nullptr;

static const engine::ClassState resetClock("TimeManager", TimeManager::stopTime);

namespace {
constexpr float kNoon = 180.0f;
constexpr int kNightHour = 19;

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
    return season >= 0 && season <= 2 ? season + 1 : 4;
}

int TimeManager::SeasonInt() { return SeasonInt(slot().Season); }

int TimeManager::Year() { return IsTutorial() ? 1 : slot().Year; }

int TimeManager::HourInt() {
    if (IsTutorial()) return 6;
    int whole = engine::FloorToInt(slot().DayTime / 30.0f) % 24;
    return ((whole + 6) % 24 + 24) % 24;
}

std::string TimeManager::Hour() {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", HourInt());
    return buf;
}

std::string TimeManager::Minute() {
    if (IsTutorial()) return "00";
    int seconds = engine::FloorToInt(std::fmod(slot().DayTime, 30.0f));
    return seconds >= 15 ? "30" : "00";
}

bool TimeManager::IsInDay() { return slot().DayTime < DAYTIME; }
bool TimeManager::IsEndDay() { return slot().DayTime >= DAYTIME; }
bool TimeManager::IsAfterMidDay() { return slot().DayTime > kNoon; }
bool TimeManager::IsAfterTime(int hour) { return slot().DayTime > ConvertHourToTime(hour); }
bool TimeManager::IsIndoor() { return engine::SceneManager::GetActiveScene().name == "HomeScene"; }

float TimeManager::ConvertHourToTime(int hour) { return 30.0f * static_cast<float>(hour - 6); }
int TimeManager::ConvertTimeToHour(float time) { return engine::SaturatingCast<int>(std::floor(time / 30.0) + 6.0); }

// ---- adjustments ----

void TimeManager::TimeMachine(int hours) {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    s->DayTime -= 30.0f * static_cast<float>(hours);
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

std::string TimeManager::WeatherFor(int season, int draw) { return draw < RainyChance(season) ? "Rainy" : "None"; }

void TimeManager::RandomWeather() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    s->Weather = WeatherFor(s->Season, engine::Random::Range(0, 100));
}

// ---- music ----

void TimeManager::StartOfDayChain() {
    // The morning messages (letters, the objective alert or the daily reward,
    // animals, crops, the disaster) arrive with the start-of-day chain.
}

void TimeManager::SetSoundBGM() {
    if (!instance) return;
    if (instance->isTutorial) {
        SoundManager::SetSoundBGM(instance->summerBGM);
        return;
    }
    if (slot().DayTime < 1.0f) StartOfDayChain();
    instance->playMusic();
}

void TimeManager::playMusic() {
    const ProfileSlot& s = slot();
    if (s.Weather == "Rainy") SoundManager::EffectBGM(rainySound, true);
    else if (s.DayTime < 1.0f) SoundManager::EffectBGM(morningSound, false);

    const std::string season = Season();
    if (season == "Summer") SoundManager::SetSoundBGM(summerBGM);
    else if (season == "Rainy") SoundManager::SetSoundBGM(rainyBGM);
    else if (season == "Winter") SoundManager::SetSoundBGM(winterBGM);
    // "Snow" keeps whatever music plays.
}

void TimeManager::startNightEffect() {
    nightStarted_ = true;
    const engine::AudioClip& clip =
        isForestScene(engine::SceneManager::GetActiveScene().name) ? forestNightEffect : nightEffect;
    float delay = static_cast<float>(engine::Random::Range(3, 10));
    StartCoroutine(SoundManager::EffectBGM(clip, true, delay), "NightEffect");
}

// ---- lifecycle ----

void TimeManager::Awake() { instance = this; }

void TimeManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TimeManager::Start() {
    stopTime = false;
    player = DataManager::Player();
    skip2Day = false;
    skipDay = "none";
    SoundControl::StartScene();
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
        if (!stopTime) s->DayTime += engine::Time::deltaTime;
        if (IsAfterMidDay()) Hooks::GiftOfTheDayInterfaceManager_HideRewardBT();
        if (Hooks::ElfInterfaceManager_Exists() && IsAfterTime(Hooks::ElfInterfaceManager_hideAfterTime()))
            Hooks::ElfInterfaceManager_HideElfButton();
        if (!nightStarted_ && s->Weather != "Rainy" && HourInt() >= kNightHour) startNightEffect();
    } else {
        DayOver();
    }
}

void TimeManager::DayOver() {
    // The end-of-day dialogs and the calendar step hang here; until they land
    // the clock just stops at 24:00.
    stopTime = true;
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::TimeManager, "TimeManager")
