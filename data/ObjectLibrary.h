#pragma once
// Common questions about an item id, answered from the item, booster and seed
// tables and the warehouse. Every call is a linear scan taking the first match;
// an unknown id gives the empty row, the empty text, 0 or no.
#include <string>

#include "data/records/GoodsProfiles.h"
#include "data/records/ItemConfigs.h"

namespace Brindle {

class ObjectLibrary {
public:
    // The loaded records the lookups read. The registry hands them over when it
    // has filled (or refilled) its records; a table left null counts as empty.
    struct Tables {
        const ItemsConfig* itemsConfig = nullptr;
        const SpecialItemsConfig* specialItemsConfig = nullptr;
        const SeedShopConfig* seedShop = nullptr;
        const WarehouseProfile* warehouseProfile = nullptr;
    };
    static void SetTables(const Tables& tables);
    static const Tables& GetTables();

    // A one-unit inventory row of the good; an empty row (amount 0) for an unknown id.
    static ItemInBag GetItemInBagData(const std::string& id);
    static std::string ItemImage(const std::string& id);
    static std::string SeedImage(const std::string& id);
    static int ItemPrice(const std::string& id);
    static bool IsToolsOrSeeds(const std::string& id);
    static bool IsSeeds(const std::string& id);
    static bool IsFood(const std::string& id);
    static bool IsSpecailItem(const std::string& id);
    static int AmountItemInWarehouse(const std::string& ItemName);

private:
    static Tables tables;
};

}  // namespace Brindle
