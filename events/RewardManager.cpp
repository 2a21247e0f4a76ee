#include "events/RewardManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "data/DataManager.h"
#include "engine/core/World.h"
#include "engine/device/DeviceClock.h"
#include "engine/io/PlayerPrefs.h"
#include "shell/DaySteps.h"
#include "shell/EventManager.h"
#include "online/Push.h"
#include "engine/core/Hook.h"
#include "shell/GameInterfaceManager.h"
#include "shell/MoneyManager.h"
#include "shell/WarningDialog.h"

namespace Brindle {

using engine::PlayerPrefs;

RewardManager* RewardManager::instance = nullptr;

namespace {
// A new game starts the streak over.
const engine::FillHook fillReset(EventManager::Hooks::RewardManager_Reset, [] { RewardManager::Reset(); });
}  // namespace

void RewardManager::Awake() {
    if (instance && instance != this) {
        SetEnabled(false);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
}

void RewardManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int64_t RewardManager::GetTimestamp() { return engine::DeviceClock::Now(); }

int64_t RewardManager::Period() { return instance && instance->testing ? kTestingPeriod : kPeriod; }

// An integer preference; the store's integers are 32-bit, so a time past 2038
// alone stays decimal text rather than wrapping round.
static void storeNextDaily(int64_t next) {
    if (next >= INT32_MIN && next <= INT32_MAX)
        PlayerPrefs::SetInt(RewardManager::nextDailyKey, static_cast<int>(next));
    else
        PlayerPrefs::SetString(RewardManager::nextDailyKey, std::to_string(next));
}

bool RewardManager::NextDaily(int64_t& out) {
    auto value = PlayerPrefs::Get(nextDailyKey);
    if (!value) return false;
    if (const int* i = std::get_if<int>(&*value)) {
        out = *i;
        return true;
    }
    // Older versions wrote the time as text: it is read this once and kept as
    // an integer from then on. Unreadable text counts as never collected (the
    // reward is due), which is what an absent key says too.
    const std::string text = std::get<std::string>(*value);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) {
        PlayerPrefs::DeleteKey(nextDailyKey);
        return false;
    }
    storeNextDaily(out);
    return true;
}

bool RewardManager::ShouldGetDailyReward() {
    int64_t next = 0;
    if (!NextDaily(next)) return true;
    const int64_t d = GetTimestamp() - next;
    if (d < 0) return false;
    if (d >= Period()) PlayerPrefs::SetInt(dailyCountKey, 0);
    return true;
}

int RewardManager::GetDailyReward() {
    const int pending = PlayerPrefs::GetInt(pendingRewardKey, 0);
    if (pending > 0) return pending;
    if (!ShouldGetDailyReward()) return 0;
    const int count = PlayerPrefs::GetInt(dailyCountKey, 0) + 1;
    const int64_t next = GetTimestamp() + Period();
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt(dailyCountKey, count);
    storeNextDaily(next);
    PlayerPrefs::SetInt(pendingRewardKey, count);
    t.Commit();
    Push::ScheduleLocalNotification("daily", "Daily Reward", "Daily reward is out, come and collect it",
                                    static_cast<int>(next - GetTimestamp()));
    return count;
}

void RewardManager::Collected() { PlayerPrefs::DeleteKey(pendingRewardKey); }

void RewardManager::Reset() {
    PlayerPrefs::DeleteKey(dailyCountKey);
    PlayerPrefs::DeleteKey(nextDailyKey);
    PlayerPrefs::DeleteKey(pendingRewardKey);
    Push::CancelLocalNotification("daily");
}

// The day's step (shell/DaySteps.h): the morning of a season's year objective shows
// only its alert, and pays a due daily reward at once, without its panel.
static const engine::FillHook objectiveMorning(DaySteps::Step("RewardManager.ObjectiveAlert"), [](const DayCall&) {
    const ProfileSlot* s = DataManager::Slot();
    if (!s || s->AlertObjective != "true") return false;
    if (GameInterfaceManager* h = GameInterfaceManager::Instance()) h->HideInterface();
    if (WarningDialog* d = WarningDialog::Instance()) d->ShowObjectiveAlert();
    if (const int reward = RewardManager::GetDailyReward(); reward > 0) {
        MoneyManager::AddDiamond(reward);
        DataManager::SaveProfile();
        RewardManager::Collected();
    }
    return true;
});

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::RewardManager, "RewardManager")
