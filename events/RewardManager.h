#pragma once
// The daily reward: diamonds for coming back on consecutive real days,
// measured on the device clock (engine/device/DeviceClock.h), independent of
// the game calendar. A reward falls due 24 real hours after the last one was
// found due; the diamonds are the length of the streak (1, 2, 3, ...); a
// whole further day missed starts the streak again at 1.
//
// Preferences: "DailyCount" (the streak), "NextDaily" (Unix seconds from which
// the next reward is due, an integer; older versions' decimal text is read
// once and rewritten as an integer, and only a time past 32-bit seconds stays
// text) and "DailyReward" (a streak found due and not yet collected:
// the next reward step pays it, so a reward found due is never lost).
//
// Lives for the whole run (the boot scene holds it); the rule itself is
// class-wide.
#include <cstdint>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class RewardManager : public engine::Behaviour {
public:
    static inline const std::string dailyCountKey = "DailyCount";
    static inline const std::string nextDailyKey = "NextDaily";
    // The streak found due and not yet collected.
    static inline const std::string pendingRewardKey = "DailyReward";
    static constexpr int64_t kPeriod = 86400;
    static constexpr int64_t kTestingPeriod = 120;

    int giveRewardAtHour = 12;  // not used
    int giveRewardAtMin = 0;    // not used
    // A period of 120 s instead of a day, for trying the reward out.
    bool testing = false;
    FIELDS(giveRewardAtHour, giveRewardAtMin, testing)

    static RewardManager* instance;

    void Awake() override;
    void OnDestroy() override;

    // The streak to pay this morning: a reward found due earlier and not yet
    // collected, else, when one is due now, the new streak (recorded at once,
    // with the "daily" notification for the next one); 0 otherwise.
    static int GetDailyReward();
    // Whether a reward is due now; a streak more than a period late restarts.
    static bool ShouldGetDailyReward();
    // The reward has been paid: nothing is pending any more.
    static void Collected();
    // Forgets the streak and the pending reward, and cancels the notification (a new game).
    static void Reset();

    // Unix seconds from the device clock.
    static int64_t GetTimestamp();
    static int64_t Period();
    // "NextDaily"; nothing stored reads as absent.
    static bool NextDaily(int64_t& out);

    static int64_t MinToSec(int64_t m) { return m * 60; }
    static int64_t HourToSec(int64_t h) { return h * 3600; }
    static int64_t SecToHour(int64_t s) { return s / 3600; }
    static int64_t GetCurrentHour() { return GetTimestamp() / 3600; }
    static int64_t GetCurrentDay() { return GetTimestamp() / 86400; }
    static int64_t GetMidNightHour(int64_t offset) { return (offset + GetCurrentDay()) * 24; }
};

}  // namespace Brindle
