#pragma once
// The shops' identifiers. Each is the name of the shop's front in its scene,
// the action id in front of it, the id of its opening hours, the warning
// dialog's state that brings its screen back, and the prefix of its keeper's
// texts (id + "_Dialog", id + "Name"). `gift` and `tool` are the buy dialog's
// values for the gift shop and the tool shop.
namespace Brindle {

struct ShopNameManager {
    static constexpr const char* foodShop = "FoodShop";
    static constexpr const char* bankShop = "BankShop";
    static constexpr const char* houseOfLuckShop = "ShopHouseOfLuck";
    static constexpr const char* minigameShop = "ShopMiniGame";
    static constexpr const char* medicineShop = "ShopMedicine";
    static constexpr const char* animalShop = "ShopAnimal";
    static constexpr const char* factoryShop = "ShopFactory";
    static constexpr const char* cooprativeShop = "ShopCooperative";
    static constexpr const char* seedShop = "ShopSeeds";
    static constexpr const char* giftShop = "ShopGifts";
    static constexpr const char* toolsShop = "ShopTools";
    static constexpr const char* specialItemsShop = "SpecialItemsShop";
    static constexpr const char* market = "Market";
    static constexpr const char* activeMineShop = "ActiveMineShop";
    static constexpr const char* gift = "Gift";
    static constexpr const char* tool = "Tool";
};

}  // namespace Brindle
