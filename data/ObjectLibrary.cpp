/*
 * Answers questions about items by id, such as image, price, kind and amount held, from tables
 * handed in through SetTables. The tables are held as plain pointers and read again at each call,
 * so their owner must keep them alive while they are set. A table that is not set behaves like one
 * without the row: the result is empty text, 0, false or a default value.
 */
#include "data/ObjectLibrary.h"
#include "engine/core/ClassState.h"

namespace Brindle {

ObjectLibrary::Tables ObjectLibrary::tables;

static const engine::ClassState resetLibrary("ObjectLibrary", [] { ObjectLibrary::SetTables({}); });

void ObjectLibrary::SetTables(const Tables& t) { tables = t; }
const ObjectLibrary::Tables& ObjectLibrary::GetTables() { return tables; }

namespace {
const Item* ItemRow(const std::string& id) {
    const auto* items = ObjectLibrary::GetTables().itemsConfig;
    return items ? items->GetItemById(id) : nullptr;
}

const SeedShop* SeedRow(const std::string& id) {
    const auto* seeds = ObjectLibrary::GetTables().seedShop;
    return seeds ? FirstWhere(seeds->items, &SeedShop::id, id) : nullptr;
}

// Whether some item row has both the id and the type (not only the first row of the id).
bool HasItemOfType(const std::string& id, const std::string& type) {
    const auto* items = ObjectLibrary::GetTables().itemsConfig;
    if (!items) return false;
    for (const auto& row : items->item)
        if (row.id == id && row.type == type) return true;
    return false;
}
}  // namespace

ItemInBag ObjectLibrary::GetItemInBagData(const std::string& id) {
    // An unknown id returns this default-built value; a known one describes a single piece.
    ItemInBag bag;
    if (const Item* row = ItemRow(id)) {
        bag.id = row->id;
        bag.image = row->image;
        bag.consumable = row->consumable;
        bag.amount = 1;
    }
    return bag;
}

std::string ObjectLibrary::ItemImage(const std::string& id) {
    if (const Item* row = ItemRow(id)) return row->image;
    // The special table is asked only when the ordinary one has no row, so the ordinary row wins
    // if both have the id.
    if (tables.specialItemsConfig)
        if (const Item* row = tables.specialItemsConfig->GetItemById(id)) return row->image;
    return {};
}

std::string ObjectLibrary::SeedImage(const std::string& id) {
    const SeedShop* row = SeedRow(id);
    return row ? row->image : std::string();
}

int ObjectLibrary::ItemPrice(const std::string& id) {
    const Item* row = ItemRow(id);
    // An unknown id and an item priced at 0 give the same result.
    return row ? row->sellPrice : 0;
}

// If one id has a Food row and a Tools row, both this and IsFood are true.
bool ObjectLibrary::IsToolsOrSeeds(const std::string& id) { return HasItemOfType(id, "Tools") || IsSeeds(id); }

bool ObjectLibrary::IsSeeds(const std::string& id) { return SeedRow(id) != nullptr; }

bool ObjectLibrary::IsFood(const std::string& id) { return HasItemOfType(id, "Food"); }

bool ObjectLibrary::IsSpecailItem(const std::string& id) {
    return tables.specialItemsConfig && tables.specialItemsConfig->GetItemById(id) != nullptr;
}

int ObjectLibrary::AmountItemInWarehouse(const std::string& ItemName) {
    if (!tables.warehouseProfile) return 0;
    // Amounts are not summed: two rows of 5 and 3 under one id give the first row's 5, not 8.
    const ItemInBag* row = FirstWhere(tables.warehouseProfile->items, &ItemInBag::id, ItemName);
    return row ? row->amount : 0;
}

}  // namespace Brindle
