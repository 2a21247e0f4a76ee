#pragma once
// The upper limits of the player's money, diamonds and fame. A stored value
// above one is brought down to it whenever the record is reached
// (DataManager::Slot), so no reader and no readout ever sees more; the wallet
// (MoneyManager) and the HUD keep their own names for the same figures.
#include <cstdint>

namespace Brindle::SlotCaps {
constexpr int32_t kMoney = 99999999;
constexpr int32_t kDiamond = 99999;
constexpr int32_t kFame = 999999;
}  // namespace Brindle::SlotCaps
