/*
 * Changes and tests the coin count held in the current avatar profile, then has the park UI
 * refresh its figure. With no profile loaded the count is left alone, though the refresh still
 * runs.
 */
#include "park/ParkDataManager.h"

#include <cstdint>
#include <limits>

#include "data/DataManager.h"
#include "park/ParkUIController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkDataManager)

namespace {
// The wallet stays a 32-bit count whatever is added or taken.
int clamped(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

void ParkDataManager::AddCoin(int n) {
    // The sum is made in 64 bits because an int sum would overflow before clamped could limit it:
    // 2147483647 + 1 stays 2147483647.
    if (AvatarParkProfile* p = DataManager::avatarParkProfile) p->EventCoin = clamped(int64_t(p->EventCoin) + n);
    ParkUIController::UpdatePointText();
}

void ParkDataManager::UseCoin(int n) {
    if (AvatarParkProfile* p = DataManager::avatarParkProfile) p->EventCoin = clamped(int64_t(p->EventCoin) - n);
    ParkUIController::UpdatePointText();
}

bool ParkDataManager::IsCanBuy(int price) {
    const AvatarParkProfile* p = DataManager::avatarParkProfile;
    // No profile means nothing can be bought; a price equal to the wallet passes.
    return p && p->EventCoin >= price;
}

}  // namespace Brindle
