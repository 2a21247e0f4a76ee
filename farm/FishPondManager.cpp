/*
 * Decides what the pond accepts, puts fish in and grows them overnight. Each fish carries an id
 * and a countdown: AddFish sets the countdown from the id, and CheckGrowthEndDay lowers it and
 * swaps the id when it runs out. The player's code and the day's steps reach these rules through
 * the hooks filled below.
 */
#include "farm/FishPondManager.h"

#include <algorithm>
#include <cctype>

#include "data/DataManager.h"
#include "engine/core/Hook.h"
#include "shell/DaySteps.h"
#include "shell/PlayerController.h"
#include "shell/TimeManager.h"

namespace Brindle {

namespace {
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

bool FishPondManager::IsFish(const std::string& id) {
    std::string lower = id;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // "Fish" must match in case, while "fishing" is sought in the lower-cased copy: "FishFat"
    // passes, "FishingRod" does not.
    return has(id, "Fish") && id != "SaltedFish" && !has(lower, "fishing");
}

bool FishPondManager::IsMax() {
    const FishPondProfile* pond = DataManager::fishPondProfile;
    return !pond || static_cast<long long>(pond->data.size()) >= pond->maxSlot;
}

// Checks neither the kind nor the room, so a caller has to ask IsFish and IsMax first.
void FishPondManager::AddFish(const std::string& id) {
    FishPondProfile* pond = DataManager::fishPondProfile;
    if (!pond) return;
    // "Fat" is tested before "Golden", so "FishFatGolden" gets -1 and not 20.
    const int finish = has(id, "Fat") ? -1 : has(id, "Golden") ? finishGoldenFishTime : finishNormalFishTime;
    pond->data.emplace_back(id, finish);
}

void FishPondManager::CheckGrowthEndDay(int days) {
    FishPondProfile* pond = DataManager::fishPondProfile;
    if (!pond) return;
    for (FishPondData& fish : pond->data) {
        // Zero or less means grown, so such a fish is not counted down again. A fish at 2 with 3
        // days passing drops to -1 and changes its id once.
        if (fish.finishTime <= 0) continue;
        fish.finishTime -= days;
        if (fish.finishTime <= 0) fish.id = GetGrowthFish(fish.id);
    }
}

std::string FishPondManager::GetGrowthFish(const std::string& id) {
    return has(id, "Golden") ? fishFatGoldenId : fishFatId;
}

namespace {
// The farmer's sensing offers the pond to a fish in hand, or tells it is full.
const engine::FillHook fillIsFish(PlayerController::Hooks::FishPondManager_IsFish,
                                  [](const std::string& id) { return FishPondManager::IsFish(id); });
const engine::FillHook fillIsMax(PlayerController::Hooks::FishPondManager_IsMax, [] { return FishPondManager::IsMax(); });
}  // namespace

// The day's step (shell/DaySteps.h): the pond's fish grow by the days that pass.
static const engine::FillHook night(DaySteps::Step("FishPondManager.CheckGrowthEndDay"), [](const DayCall& c) {
    FishPondManager::CheckGrowthEndDay(c.days);
    return false;
});

}  // namespace Brindle
