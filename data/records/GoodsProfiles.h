/*
 * Keeps saved goods, shops, cooking, orders, villagers, progress, mail, boosters and the park
 * avatar as plain rows grouped into Profile records. Inventories share one row type, so a stack
 * can be copied between bag, warehouse and fridge unchanged. Where a lookup is offered it compares
 * a text key and returns a pointer into the list, which stops being valid when the list grows or
 * loses rows. Beyond these lookups, the one piece of real logic maps kitchen station names to
 * their fields. Limits on numbers and row counts stand beside the fields they concern.
 */
#pragma once
// Saved-state records of goods, villagers, progress, mail and the park.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/Pantrel.h"
#include "data/records/Limits.h"
#include "data/records/Lookup.h"

namespace Brindle {

// ---- inventories ----

// One stack of one good: the row of every inventory list.
struct ItemInBag {
    std::string id;
    std::string image;
    // Zero is an allowed amount, so a used-up stack can stay in a list until the code that spends
    // it removes the row.
    int amount = 0;
    std::string consumable;
    ItemInBag() = default;
    // The first two arguments and the last are all texts, so swapping id and image compiles but
    // breaks lookups by id.
    ItemInBag(std::string id_, std::string image_, int amount_, std::string consumable_)
        : id(std::move(id_)), image(std::move(image_)), amount(amount_), consumable(std::move(consumable_)) {}
    FIELDS(id, image, amount, consumable)
    LIMITS(engine::AtLeast("amount", 0))
};

struct ToolsProfile : Profile {
    std::vector<ItemInBag> tools;
    // The member pointer names the field to compare, here id. The row is returned in place, so
    // changing amount through it changes the saved stack.
    ItemInBag* GetItemByID(const std::string& id) { return FirstWhere(tools, &ItemInBag::id, id); }
    // The const form allows a check for a tool without the right to change it.
    const ItemInBag* GetItemByID(const std::string& id) const { return FirstWhere(tools, &ItemInBag::id, id); }
    RECORD(ToolsProfile, tools)
    LIMITS(engine::Rows("tools", kOpenRows))
};

struct SeedsProfile : Profile {
    // There is no lookup here, so finding a seed means going through the list.
    std::vector<ItemInBag> seedItems;
    RECORD(SeedsProfile, seedItems)
    LIMITS(engine::Rows("seedItems", kOpenRows))
};

// The carried bag: one unit per row.
struct BagsProfile : Profile {
    std::vector<ItemInBag> items;
    // Three units of one good take three rows, and this returns a single one of them. A non-null
    // result shows that the good is carried, not how many; counting needs a pass over items.
    ItemInBag* GetItemInBag(const std::string& id) { return FirstWhere(items, &ItemInBag::id, id); }
    const ItemInBag* GetItemInBag(const std::string& id) const { return FirstWhere(items, &ItemInBag::id, id); }
    // The limit of 200 is ten times the largest bag, so the real capacity of BagLevel x 5 has to
    // be checked when goods are added.
    RECORD(BagsProfile, items)
    // BagLevel x 5 units, one a row: at most 20.
    LIMITS(engine::Rows("items", 200))
};

struct WarehouseProfile : Profile {
    // Goods are stacked here, so the units held are the sum of the amounts. The number of rows
    // reaches 999 just in the extreme case of one unit in each stack.
    std::vector<ItemInBag> items;
    RECORD(WarehouseProfile, items)
    // At most 999 units, so at most 999 stacks.
    LIMITS(engine::Rows("items", kTableRows))
};

struct FridgeProfile : Profile {
    // The capacity is counted in stacks, not units: a stack of 50 takes one place.
    std::vector<ItemInBag> items;
    RECORD(FridgeProfile, items)
    // At most 20 stacks.
    LIMITS(engine::Rows("items", 200))
};

// Consumable goods of the item list, such as medicines.
struct ItemsProfile : Profile {
    std::vector<ItemInBag> items;
    RECORD(ItemsProfile, items)
    LIMITS(engine::Rows("items", kOpenRows))
};

// ---- shops ----

struct ToolShop {
    std::string id;
    // Stored with the row, so a saved shop keeps its own copy of the level.
    int levelRequire = 0;
    std::string haveBuy;
    ToolShop() = default;
    ToolShop(std::string id_, int levelRequire_, std::string haveBuy_)
        : id(std::move(id_)), levelRequire(levelRequire_), haveBuy(std::move(haveBuy_)) {}
    FIELDS(id, levelRequire, haveBuy)
    LIMITS(engine::AtLeast("levelRequire", 0))
};

// A row type with one field. The explicit constructor stops a plain text from turning into a row
// unnoticed.
struct NewToolShop {
    std::string id;
    NewToolShop() = default;
    explicit NewToolShop(std::string id_) : id(std::move(id_)) {}
    FIELDS(id)
};

struct ToolShopProfile : Profile {
    // The two lists are independent. Contains and GetItemById search items, so an id that stands
    // just in newItems counts as absent.
    std::vector<ToolShop> items;
    std::vector<NewToolShop> newItems;
    bool Contains(const std::string& id) const { return FirstWhere(items, &ToolShop::id, id) != nullptr; }
    ToolShop* GetItemById(const std::string& id) { return FirstWhere(items, &ToolShop::id, id); }
    const ToolShop* GetItemById(const std::string& id) const { return FirstWhere(items, &ToolShop::id, id); }
    RECORD(ToolShopProfile, items, newItems)
    // Filled from ToolShopConfig.
    LIMITS(engine::Rows("items", kTableRows), engine::Rows("newItems", kTableRows))
};

struct GiftShop {
    std::string id;
    // haveBuy and haveMail are two separate text flags; setting one does not change the other.
    std::string haveBuy;
    std::string haveMail;
    GiftShop() = default;
    GiftShop(std::string id_, std::string haveBuy_, std::string haveMail_)
        : id(std::move(id_)), haveBuy(std::move(haveBuy_)), haveMail(std::move(haveMail_)) {}
    FIELDS(id, haveBuy, haveMail)
};

struct GiftShopProfile : Profile {
    std::vector<GiftShop> items;
    RECORD(GiftShopProfile, items)
    LIMITS(engine::Rows("items", kTableRows))
};

// ---- kitchen ----

// The dish waiting on each kitchen station; empty text when the station is free.
struct KitchenwareData {
    std::string whisk;
    std::string knife;
    std::string mixer;
    std::string oven;
    std::string pan;
    std::string pot;
    std::string roaster;
    // The field of a station id ("Whisk" ... "Roaster", with case); nullptr for
    // any other id, which reads no text and writes nothing, so no dish is lost.
    std::string* Station(const std::string& kitchenware) {
        // The comparison is exact: "Oven" gives the oven field, while "oven" falls through to
        // nullptr. A new station needs a field, a line here and an entry in FIELDS.
        if (kitchenware == "Whisk") return &whisk;
        if (kitchenware == "Knife") return &knife;
        if (kitchenware == "Mixer") return &mixer;
        if (kitchenware == "Oven") return &oven;
        if (kitchenware == "Pan") return &pan;
        if (kitchenware == "Pot") return &pot;
        if (kitchenware == "Roaster") return &roaster;
        return nullptr;
    }
    // The dish on a station; "" for a free one or an id that is not a station.
    std::string Dish(const std::string& kitchenware) {
        const std::string* s = Station(kitchenware);
        // Returns a copy, so changing the result does not change the station. The empty text is
        // the same for a free station and an unknown id; Station tells them apart.
        return s ? *s : "";
    }
    // Puts a dish on a station; false (nothing written) for an id that is not a station.
    bool SetDish(const std::string& kitchenware, const std::string& dish) {
        std::string* s = Station(kitchenware);
        // Writing an empty text frees the station. A dish already there is overwritten without a
        // check, so the caller looks at Dish first if it matters.
        if (s) *s = dish;
        return s != nullptr;
    }
    FIELDS(whisk, knife, mixer, oven, pan, pot, roaster)
};

struct CookingProfile : Profile {
    // A single record, not a list: a station holds one dish at a time.
    KitchenwareData kitchenwareData;
    std::vector<ItemInBag> seasonings;
    // Plain ids; a menu is unlocked by being in the list, so adding it twice would leave a
    // duplicate row.
    std::vector<std::string> unlockedMenus;
    RECORD(CookingProfile, kitchenwareData, seasonings, unlockedMenus)
    LIMITS(engine::Rows("seasonings", kOpenRows), engine::Rows("unlockedMenus", kTableRows))
};

// ---- order boards ----

struct OrderStore {
    std::string id;
    std::string order;
    // From here on come six numbers in a row, which the constructor takes in this same order; a
    // swapped reward and penalty would compile.
    int gemRequire = 0;
    int amount = 0;
    int reward = 0;
    int penalty = 0;
    // dueDate and passDay are kept as two values, both with a floor of 0, so neither can use a
    // negative number as a marker.
    int dueDate = 0;
    int passDay = 0;
    OrderStore() = default;
    OrderStore(std::string id_, std::string order_, int gemRequire_, int amount_, int reward_, int penalty_,
               int dueDate_, int passDay_)
        : id(std::move(id_)), order(std::move(order_)), gemRequire(gemRequire_), amount(amount_), reward(reward_),
          penalty(penalty_), dueDate(dueDate_), passDay(passDay_) {}
    FIELDS(id, order, gemRequire, amount, reward, penalty, dueDate, passDay)
    LIMITS(engine::AtLeast("gemRequire", 0), engine::AtLeast("amount", 0), engine::AtLeast("reward", 0),
           engine::AtLeast("penalty", 0), engine::AtLeast("dueDate", 0), engine::AtLeast("passDay", 0))
};

struct OrderProfile : Profile {
    // The coop and the factory have their own level and experience, while the orders share one
    // list.
    int levelCoop = 0;
    int expCoop = 0;
    int levelFactory = 0;
    int expFactory = 0;
    std::vector<OrderStore> stores;
    RECORD(OrderProfile, levelCoop, expCoop, levelFactory, expFactory, stores)
    LIMITS(engine::AtLeast("levelCoop", 0), engine::AtLeast("expCoop", 0), engine::AtLeast("levelFactory", 0),
           engine::AtLeast("expFactory", 0), engine::Rows("stores", kOpenRows))
};

// ---- villagers ----

struct NpcData {
    std::string id;
    std::string haveMet;
    std::string haveGotItem;
    // Signed on purpose: a villager at 2 points who loses 5 stands at -3, and that is a valid
    // saved value.
    int relationPoint = 0;
    std::string onQuest;
    std::string standPoint;
    NpcData() = default;
    NpcData(std::string id_, std::string haveMet_, std::string haveGotItem_, int relationPoint_,
            std::string onQuest_, std::string standPoint_)
        : id(std::move(id_)), haveMet(std::move(haveMet_)), haveGotItem(std::move(haveGotItem_)),
          relationPoint(relationPoint_), onQuest(std::move(onQuest_)), standPoint(std::move(standPoint_)) {}
    FIELDS(id, haveMet, haveGotItem, relationPoint, onQuest, standPoint)
};

struct NpcProfile : Profile {
    std::vector<NpcData> npcData;
    RECORD(NpcProfile, npcData)
    // relationPoint has no floor: a refused gift may take it below 0.
    LIMITS(engine::Rows("npcData", kTableRows))
};

// ---- progress ----

struct QuestData {
    std::string id;
    // One count serves all three levels, whose states are the separate texts below.
    int count = 0;
    std::string level1;
    std::string level2;
    std::string level3;
    QuestData() = default;
    QuestData(std::string id_, int count_, std::string level1_, std::string level2_, std::string level3_)
        : id(std::move(id_)), count(count_), level1(std::move(level1_)), level2(std::move(level2_)),
          level3(std::move(level3_)) {}
    FIELDS(id, count, level1, level2, level3)
    LIMITS(engine::AtLeast("count", 0))
};

struct NewQuestData {
    std::string id;
    NewQuestData() = default;
    explicit NewQuestData(std::string id_) : id(std::move(id_)) {}
    FIELDS(id)
};

struct QuestProfile : Profile {
    // quests holds the progress rows, newQuests bare ids. The lists are not linked, so removing an
    // id from newQuests leaves the progress alone.
    std::vector<QuestData> quests;
    std::vector<NewQuestData> newQuests;
    RECORD(QuestProfile, quests, newQuests)
    LIMITS(engine::Rows("quests", kTableRows), engine::Rows("newQuests", kTableRows))
};

struct Skill {
    std::string id;
    int level = 0;
    Skill() = default;
    Skill(std::string id_, int level_) : id(std::move(id_)), level(level_) {}
    FIELDS(id, level)
    LIMITS(engine::AtLeast("level", 0))
};

struct SkillProfile : Profile {
    int skillPoint = 0;
    // Row 3 here belongs to row 3 of the design table, whatever its id says. Sorting, inserting or
    // removing in the middle would give later skills the wrong levels.
    std::vector<Skill> skills;
    // A float, unlike the other counters, so fractions of time are kept.
    float exerciseTime = 0;
    // Saved skills pair with the design table's rows by position.
    Skill* SkillAt(int index) { return RowAt(skills, index); }
    RECORD(SkillProfile, skillPoint, skills, exerciseTime)
    LIMITS(engine::AtLeast("skillPoint", 0), engine::Rows("skills", kTableRows), engine::AtLeast("exerciseTime", 0))
};

struct CollectionData {
    std::string id;
    // The state is kept as text in the row, so an entry can be listed without being collected.
    std::string collected;
    CollectionData() = default;
    CollectionData(std::string id_, std::string collected_) : id(std::move(id_)), collected(std::move(collected_)) {}
    FIELDS(id, collected)
};

struct CollectionProfile : Profile {
    std::vector<CollectionData> collections;
    RECORD(CollectionProfile, collections)
    LIMITS(engine::Rows("collections", kTableRows))
};

struct Feature {
    std::string id;
    // Two prices in different currencies, both stored; with 0 as the floor, a feature may cost
    // nothing in either.
    int diamond = 0;
    int money = 0;
    std::string available;
    Feature() = default;
    Feature(std::string id_, int diamond_, int money_, std::string available_)
        : id(std::move(id_)), diamond(diamond_), money(money_), available(std::move(available_)) {}
    FIELDS(id, diamond, money, available)
    LIMITS(engine::AtLeast("diamond", 0), engine::AtLeast("money", 0))
};

struct FeatureProfile : Profile {
    std::vector<Feature> features;
    RECORD(FeatureProfile, features)
    LIMITS(engine::Rows("features", kTableRows))
};

// ---- mail ----

struct Mail {
    std::string id;
    std::string sender;
    // Reading a letter changes this text and leaves the row in place.
    std::string asRead;
    Mail() = default;
    Mail(std::string id_, std::string sender_, std::string asRead_)
        : id(std::move(id_)), sender(std::move(sender_)), asRead(std::move(asRead_)) {}
    FIELDS(id, sender, asRead)
};

struct MailProfile : Profile {
    // Both lists use the same row type, so a letter can go from preAddMails to mails without
    // conversion.
    std::vector<Mail> mails;
    std::vector<Mail> preAddMails;
    RECORD(MailProfile, mails, preAddMails)
    // No letter is ever deleted, but each comes from a row of the dated, event
    // or gift tables.
    LIMITS(engine::Rows("mails", kTableRows), engine::Rows("preAddMails", kTableRows))
};

// Keeps just the id of an event letter, without the sender or read state that Mail has.
struct PastEventMail {
    std::string id;
    PastEventMail() = default;
    explicit PastEventMail(std::string id_) : id(std::move(id_)) {}
    FIELDS(id)
};

struct EventMailProfile : Profile {
    // Starts at 0, which is not the -1 of a letter that has come; code that tests for arrival has
    // to compare with -1.
    int eventDay = 0;
    std::vector<PastEventMail> mails;
    RECORD(EventMailProfile, eventDay, mails)
    // The letter's day of the season, -1 once it came.
    LIMITS(engine::Range("eventDay", -1, 30), engine::Rows("mails", kTableRows))
};

// ---- boosters ----

struct SpecialData {
    std::string type;
    int day = 0;
    // A default-built row has 0 here, and the limit accepts that, so a multiplier has to be set
    // explicitly.
    int multiply = 0;
    SpecialData() = default;
    SpecialData(std::string type_, int day_, int multiply_) : type(std::move(type_)), day(day_), multiply(multiply_) {}
    FIELDS(type, day, multiply)
    LIMITS(engine::AtLeast("day", 0), engine::AtLeast("multiply", 0))
};

struct SpecialProfile : Profile {
    std::vector<SpecialData> specialList;
    // The type works as the key. One row is returned, so extending a booster should change the
    // existing row rather than add a second with the same type.
    SpecialData* GetSpecialDataByType(const std::string& type) { return FirstWhere(specialList, &SpecialData::type, type); }
    const SpecialData* GetSpecialDataByType(const std::string& type) const {
        return FirstWhere(specialList, &SpecialData::type, type);
    }
    RECORD(SpecialProfile, specialList)
    LIMITS(engine::Rows("specialList", kOpenRows))
};

// ---- park ----

// The park avatar; its JSON is also what the park sends to the other players.
struct AvatarParkProfile : Profile {
    std::string AvatarName;
    // The coins sit in the same record as the looks, so they are part of the JSON sent to other
    // players, as is the clothing list.
    int EventCoin = 0;
    std::string Gender;
    std::string Hair;
    std::string Top;
    std::string Bottom;
    std::string Foots;
    std::string hatAcc;
    std::string Pet;
    std::vector<std::string> myClothingList;
    RECORD(AvatarParkProfile, AvatarName, EventCoin, Gender, Hair, Top, Bottom, Foots, hatAcc, Pet, myClothingList)
    LIMITS(engine::AtLeast("EventCoin", 0), engine::Rows("myClothingList", kTableRows))
};

// Real-time stamps (seconds since 1970 UTC) before which the park's gift and the
// village Santa cannot pay out again.
struct ParkEventProfile : Profile {
    // 64 bits because seconds since 1970 outgrow a signed 32-bit number at 2147483647. A stamp of
    // 5000 blocks the gift until the clock reaches 5000; the default 0 lies in the past and blocks
    // nothing. The two stamps run independently.
    int64_t chineseNewYearCooldownTimeStamp = 0;
    int64_t santaNewYearCooldownTimeStamp = 0;
    RECORD(ParkEventProfile, chineseNewYearCooldownTimeStamp, santaNewYearCooldownTimeStamp)
    LIMITS(engine::AtLeast("chineseNewYearCooldownTimeStamp", 0), engine::AtLeast("santaNewYearCooldownTimeStamp", 0))
};

}  // namespace Brindle
