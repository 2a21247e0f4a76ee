#pragma once
// The event-coin wallet of the park avatar. None of it saves: the caller saves.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class ParkDataManager : public engine::Behaviour {
public:
    FIELDS()
    // Adds to the wallet (up to the largest count it holds) and refreshes the HUD.
    static void AddCoin(int n);
    // Takes from the wallet without testing it (the wardrobe asks IsCanBuy first).
    static void UseCoin(int n);
    static bool IsCanBuy(int price);
};

}  // namespace Brindle
