/*
 * Declares the game's design tables as plain data: a row struct describes one good, recipe, room
 * or pack, and a struct derived from Config holds the rows in a vector. FIELDS and RECORD list the
 * members of a row or table, and LIMITS sets the bounds that text is read against. Little logic
 * lives here: some goods tables search by id, and the gem packs are found by position. Both kinds
 * of lookup return pointers into the table's own vector, so a pointer must not outlive the table
 * or a change to its list.
 */
#pragma once
// Design tables of items, shops, actions and the home.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/Pantrel.h"
#include "data/records/Limits.h"
#include "data/records/Lookup.h"

namespace Brindle {

// The design row of one good. `special` is the effect of using it: for an
// edible good kind + ":" + amount ("stamina:30", "discount:20p"); for a booster
// type + ":" + parts ("exp:x2,d3", "timemachine:h3").
struct Item {
    std::string id;
    std::string image;
    std::string type;
    std::string consumable;
    int price = 0;
    int diamondPrice = 0;
    int sellPrice = 0;
    // Not a constructor parameter: a row built with the seven-argument constructor has an empty
    // special until it is assigned.
    std::string special;
    // Declared because the constructor below suppresses the implicit default one; a row made this
    // way has empty texts and zero prices.
    Item() = default;
    Item(std::string id_, std::string image_, std::string type_, std::string consumable_, int price_,
         int diamondPrice_, int sellPrice_)
        : id(std::move(id_)), image(std::move(image_)), type(std::move(type_)), consumable(std::move(consumable_)),
          price(price_), diamondPrice(diamondPrice_), sellPrice(sellPrice_) {}
    FIELDS(id, image, type, consumable, price, diamondPrice, sellPrice, special)
    LIMITS(engine::AtLeast("price", 0), engine::AtLeast("diamondPrice", 0), engine::AtLeast("sellPrice", 0))
};

// The lookups shared by the tables that are lists of goods.
#define BRINDLE_ITEM_LOOKUPS                                                                      \
    const Item* GetItemById(const std::string& id) const { return FirstWhere(item, &Item::id, id); } \
    std::string GetTypeOfItem(const std::string& id) const {                                      \
        const Item* row = GetItemById(id);                                                        \
        return row ? row->type : std::string();                                                   \
    }

// Every good of the game.
struct ItemsConfig : Config {
    // The lookup macro refers to this list by the name item, so renaming it breaks the expansion
    // below.
    std::vector<Item> item;
    // GetItemById scans from the front, so with duplicate ids the first row wins, and an unknown
    // id gives null. GetTypeOfItem turns that null into an empty text, which looks the same as a
    // row whose type is empty; call GetItemById when the difference matters.
    BRINDLE_ITEM_LOOKUPS
    RECORD(ItemsConfig, item)
    LIMITS(engine::Rows("item", kTableRows))
};

// The boosters of the special-item shop.
struct SpecialItemsConfig : Config {
    std::vector<Item> item;
    // Searches this table alone: a good listed in ItemsConfig but not here gives null and an empty
    // type.
    BRINDLE_ITEM_LOOKUPS
    RECORD(SpecialItemsConfig, item)
    LIMITS(engine::Rows("item", kTableRows))
};

// The active mine's shop: pickaxes and bombs.
struct ActiveMineShopConfig : Config {
    std::vector<Item> item;
    BRINDLE_ITEM_LOOKUPS
    RECORD(ActiveMineShopConfig, item)
    LIMITS(engine::Rows("item", kTableRows))
};

#undef BRINDLE_ITEM_LOOKUPS

// Shares the Item row but not the lookup macro, so callers walk the list themselves.
struct MedicineShopConfig : Config {
    std::vector<Item> item;
    RECORD(MedicineShopConfig, item)
    LIMITS(engine::Rows("item", kTableRows))
};

struct AnimalShopConfig : Config {
    std::vector<Item> item;
    RECORD(AnimalShopConfig, item)
    LIMITS(engine::Rows("item", kTableRows))
};

// An Item row without type and special; the other columns keep the same names and the same floor
// of 0.
struct SeedShop {
    std::string id;
    std::string image;
    std::string consumable;
    int price = 0;
    int diamondPrice = 0;
    int sellPrice = 0;
    SeedShop() = default;
    SeedShop(std::string id_, std::string image_, std::string consumable_, int price_, int diamondPrice_,
             int sellPrice_)
        : id(std::move(id_)), image(std::move(image_)), consumable(std::move(consumable_)), price(price_),
          diamondPrice(diamondPrice_), sellPrice(sellPrice_) {}
    FIELDS(id, image, consumable, price, diamondPrice, sellPrice)
    LIMITS(engine::AtLeast("price", 0), engine::AtLeast("diamondPrice", 0), engine::AtLeast("sellPrice", 0))
};

// The list is named items and its row is SeedShop, so the goods lookup macro, which expects a list
// of Item named item, would not fit.
struct SeedShopConfig : Config {
    std::vector<SeedShop> items;
    RECORD(SeedShopConfig, items)
    LIMITS(engine::Rows("items", kTableRows))
};

struct ToolInShop {
    std::string id;
    int levelRequire = 0;
    ToolInShop() = default;
    ToolInShop(std::string id_, int levelRequire_) : id(std::move(id_)), levelRequire(levelRequire_) {}
    FIELDS(id, levelRequire)
};

struct ToolShopConfig : Config {
    std::vector<ToolInShop> tools;
    RECORD(ToolShopConfig, tools)
    LIMITS(engine::Rows("tools", kTableRows))
};

// Opening hours: "H:MM" on a 24-hour game clock.
struct TimeShop {
    std::string id;
    // Hours are text without a leading zero, so they must be parsed before being compared: as
    // plain strings "9:30" sorts after "10:00", because '9' is greater than '1'.
    std::string open;
    std::string close;
    TimeShop() = default;
    TimeShop(std::string id_, std::string open_, std::string close_)
        : id(std::move(id_)), open(std::move(open_)), close(std::move(close_)) {}
    FIELDS(id, open, close)
};

struct ShopTimeConfig : Config {
    std::vector<TimeShop> shops;
    RECORD(ShopTimeConfig, shops)
    LIMITS(engine::Rows("shops", kTableRows))
};

// ---- cookbook ----

struct Recipe {
    // The innermost of three nested lists, each with its own limit: a cookbook takes up to 10000
    // menus, a menu up to 1000 recipes and a recipe up to 1000 ingredients.
    std::vector<std::string> ingredients;
    FIELDS(ingredients)
    LIMITS(engine::Rows("ingredients", kRowParts))
};

struct Menu {
    std::string id;
    std::string foodName;
    int stamina = 0;
    std::string kitchenware;
    std::vector<Recipe> recipes;
    FIELDS(id, foodName, stamina, kitchenware, recipes)
    LIMITS(engine::Rows("recipes", kRowParts))
};

struct FoodConfig : Config {
    // These three maxima are held here with a floor of 0; nothing in this table applies them to a
    // bonus.
    int maxOvercharge = 0;
    int maxDiscount = 0;
    int maxGrowing = 0;
    std::vector<Menu> cookbook;
    RECORD(FoodConfig, maxOvercharge, maxDiscount, maxGrowing, cookbook)
    LIMITS(engine::AtLeast("maxOvercharge", 0), engine::AtLeast("maxDiscount", 0), engine::AtLeast("maxGrowing", 0),
           engine::Rows("cookbook", kTableRows))
};

// Rows are bare strings, so a material carries no price or other data here.
struct CookingIngredientConfig : Config {
    std::vector<std::string> materials;
    RECORD(CookingIngredientConfig, materials)
    LIMITS(engine::Rows("materials", kTableRows))
};

// ---- stamina costs ----

struct ActionStamina {
    std::string id;
    int stamina = 0;
    ActionStamina() = default;
    ActionStamina(std::string id_, int stamina_) : id(std::move(id_)), stamina(stamina_) {}
    FIELDS(id, stamina)
};

struct ActionConfig : Config {
    std::vector<ActionStamina> actions;
    RECORD(ActionConfig, actions)
    LIMITS(engine::Rows("actions", kTableRows))
};

// ---- home renovation ----

struct RoomData {
    // Spelled with a capital, unlike the id of the shop rows; FIELDS must repeat the member name
    // exactly.
    std::string Id;
    int finishDay = 0;
    int money = 0;
    int diamond = 0;
    int wood = 0;
    FIELDS(Id, finishDay, money, diamond, wood)
    LIMITS(engine::AtLeast("finishDay", 0), engine::AtLeast("money", 0), engine::AtLeast("diamond", 0), engine::AtLeast("wood", 0))
};

struct HomeConfig : Config {
    std::vector<RoomData> roomList;
    RECORD(HomeConfig, roomList)
    LIMITS(engine::Rows("roomList", kTableRows))
};

// ---- mini-games and gem packs ----

struct MiniGameData {
    std::string Id;
    std::string Name;
    int Diamond = 0;
    std::string DetailID;
    std::string PictureID;
    MiniGameData() = default;
    // Parameters differ from the members only in the case of the first letter, so they need no
    // trailing underscore as in the shop rows.
    MiniGameData(std::string id, std::string name, int diamond, std::string detailId, std::string pictureId)
        : Id(std::move(id)), Name(std::move(name)), Diamond(diamond), DetailID(std::move(detailId)),
          PictureID(std::move(pictureId)) {}
    FIELDS(Id, Name, Diamond, DetailID, PictureID)
    LIMITS(engine::AtLeast("Diamond", 0))
};

struct MiniGameConfig : Config {
    std::vector<MiniGameData> miniGames;
    RECORD(MiniGameConfig, miniGames)
    LIMITS(engine::Rows("miniGames", kTableRows))
};

struct IAPItemHD {
    std::string ID;
    std::string Title;
    std::string Description;
    // Text, unlike the integer prices of the shop rows, so it cannot be used in sums or given a
    // numeric limit.
    std::string Price;
    int Credit = 0;
    int Gem = 0;
    std::string Consumable;
    IAPItemHD() = default;
    // Leaves Consumable empty; a row built this way has to have it assigned afterwards.
    IAPItemHD(std::string id, std::string title, std::string description, std::string price, int credit, int gem)
        : ID(std::move(id)), Title(std::move(title)), Description(std::move(description)), Price(std::move(price)),
          Credit(credit), Gem(gem) {}
    FIELDS(ID, Title, Description, Price, Credit, Gem, Consumable)
    LIMITS(engine::AtLeast("Credit", 0), engine::AtLeast("Gem", 0))
};

// The gem packs: row N - 1 is the store product ".gem" + N.
struct IAPConfigHD : Config {
    // Row order is part of the data, since GemPack finds a pack by position and ignores ID:
    // sorting the list or inserting a row in the middle shifts the packs behind it. GemPack(1)
    // reads index 0; GemPack(0) asks for index -1 and gets null, as does GemPack(5) on a table of
    // four rows. The number is widened before 1 is subtracted, so even the smallest int cannot
    // overflow.
    std::vector<IAPItemHD> items;
    // The row of gem pack N (1 to 6); none when the table has no such row.
    const IAPItemHD* GemPack(int n) const { return RowAt(items, static_cast<long long>(n) - 1); }
    RECORD(IAPConfigHD, items)
    LIMITS(engine::Rows("items", kTableRows))
};

}  // namespace Brindle
