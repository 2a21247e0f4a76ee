#pragma once
// Design tables of items, shops, actions and the home.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Pantrel.h"

namespace Brindle {

struct ActionConfig : Config {
    RECORD(ActionConfig)
};

struct ActiveMineShopConfig : Config {
    RECORD(ActiveMineShopConfig)
};

struct AnimalShopConfig : Config {
    RECORD(AnimalShopConfig)
};

struct CookingIngredientConfig : Config {
    RECORD(CookingIngredientConfig)
};

struct FoodConfig : Config {
    RECORD(FoodConfig)
};

struct HomeConfig : Config {
    RECORD(HomeConfig)
};

struct IAPConfigHD : Config {
    RECORD(IAPConfigHD)
};

struct ItemsConfig : Config {
    RECORD(ItemsConfig)
};

struct MedicineShopConfig : Config {
    RECORD(MedicineShopConfig)
};

struct MiniGameConfig : Config {
    RECORD(MiniGameConfig)
};

struct SeedShopConfig : Config {
    RECORD(SeedShopConfig)
};

struct ShopTimeConfig : Config {
    RECORD(ShopTimeConfig)
};

struct SpecialItemsConfig : Config {
    RECORD(SpecialItemsConfig)
};

struct ToolShopConfig : Config {
    RECORD(ToolShopConfig)
};

}  // namespace Brindle
