// The packaged defaults name each other's ids: every id one table names must
// exist where the game will look it up, or a crop, shop good, order or recipe
// silently becomes a good without type, price or effect.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "data/records/FarmWorldProfiles.h"
#include "data/records/GoodsProfiles.h"
#include "data/records/ItemConfigs.h"
#include "data/records/ServiceConfigs.h"
#include "data/records/WorldConfigs.h"
#include "tests/data/RecordDefaults.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using testing_support::LoadRecord;

namespace {

// Holds the item, booster and seed tables that the tests check ids against. They are loaded afresh
// for each test, so no test depends on another.
class DefaultIds : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because LoadRecord reads from the running engine's
        // resources.
        GameResourcesTest::SetUp();
        items = LoadRecord<ItemsConfig>();
        boosters = LoadRecord<SpecialItemsConfig>();
        seeds = LoadRecord<SeedShopConfig>();
        // The set drops repeats, which lets the first test find a doubled id by comparing sizes.
        for (const auto& row : items.item) itemIds.insert(row.id);
    }
    bool IsItem(const std::string& id) const { return itemIds.count(id) > 0; }
    // Asks the seed shop's table, not the item table: a seed can be a known item and still not be
    // for sale.
    bool IsSeed(const std::string& id) const {
        return std::any_of(seeds.items.begin(), seeds.items.end(), [&](const SeedShop& s) { return s.id == id; });
    }
    std::string TypeOf(const std::string& id) const { return items.GetTypeOfItem(id); }

    ItemsConfig items;
    SpecialItemsConfig boosters;
    SeedShopConfig seeds;
    std::set<std::string> itemIds;
};

// The season names that plants, forest products, disasters and orders must use. Where a table has
// to cover the whole year, the test compares sets, so a missing season fails as well as a misspelt
// one.
const std::set<std::string> kSeasons = {"Summer", "Rainy", "Winter"};

// Plants and seeds are tied by name alone: a plant X needs the items X and XSeed and a seed shop
// row XSeed.
TEST_F(DefaultIds, ItemIdsAreUniqueAndSeedsAndCropsMatch) {
    // Ten rows with one id used twice leave nine entries in the set, and the sizes differ.
    EXPECT_EQ(itemIds.size(), items.item.size()) << "an item id is listed twice";
    EXPECT_EQ(TypeOf("Hand"), "Tools");  // the empty hand counts as a tool
    EXPECT_TRUE(IsItem("WasteFood"));

    auto plants = LoadRecord<PlantConfig>();
    std::set<std::string> seasonsCovered;
    for (const auto& plant : plants.plants) {
        SCOPED_TRACE(plant.id + " " + plant.season);
        EXPECT_TRUE(kSeasons.count(plant.season));
        seasonsCovered.insert(plant.season);
        EXPECT_TRUE(IsItem(plant.id)) << "the harvest is not an item";
        EXPECT_TRUE(IsItem(plant.id + "Seed")) << "the seed is not an item";
        EXPECT_TRUE(IsSeed(plant.id + "Seed")) << "the seed is not sold";
        // An ASSERT, since the lines below index levels 0 to 2 and would read past the end of a
        // shorter list.
        ASSERT_EQ(plant.level.size(), 3u);
        EXPECT_GT(plant.level[0].day, 0);
        // Growth days must rise strictly: 2, 4, 6 passes, while 2, 2, 6 fails.
        EXPECT_LT(plant.level[0].day, plant.level[1].day);
        EXPECT_LT(plant.level[1].day, plant.level[2].day);
    }
    EXPECT_EQ(seasonsCovered, kSeasons);

    EXPECT_LE(seeds.items.size(), 15u) << "the seed shop shows 15 cells";
    for (const auto& seed : seeds.items) {
        SCOPED_TRACE(seed.id);
        // Must stop the test on failure, because the next line dereferences the looked-up item.
        ASSERT_TRUE(IsItem(seed.id));
        EXPECT_EQ(seed.image, items.GetItemById(seed.id)->image);
        EXPECT_GT(seed.price, 0);
        // every packet sold either grows on the field or is grain or fertiliser
        std::string crop = seed.id.size() > 4 ? seed.id.substr(0, seed.id.size() - 4) : "";
        // The last four characters are cut without checking that they are "Seed": "CornSeed" gives
        // "Corn", but "Cereal" gives "Ce" and "Fertilizer" gives "Fertil". Those two match no crop
        // by this rule, so they are allowed by name.
        EXPECT_TRUE(plants.GetPlantById(crop) || seed.id == "Cereal" || seed.id == "Fertilizer");
    }
}

TEST_F(DefaultIds, ShopsSellKnownGoods) {
    for (const auto& row : LoadRecord<ToolShopConfig>().tools) {
        EXPECT_TRUE(IsItem(row.id)) << row.id;
        // The price comes from the item table, not from the shop's row. The first half of the
        // condition guards the second against an unknown id.
        EXPECT_TRUE(items.GetItemById(row.id) && items.GetItemById(row.id)->price > 0) << row.id << " has no price";
    }
    for (const auto& row : LoadRecord<MedicineShopConfig>().item) EXPECT_TRUE(IsItem(row.id)) << row.id;
    // Stricter than asking whether the item exists: a known good of another type fails as well.
    for (const auto& row : LoadRecord<AnimalShopConfig>().item) EXPECT_EQ(TypeOf(row.id), "Animal") << row.id;
    std::set<std::string> mine;
    for (const auto& row : LoadRecord<ActiveMineShopConfig>().item) mine.insert(row.id);
    // Compares whole sets, so an additional good in this shop fails just like a missing one.
    EXPECT_EQ(mine, (std::set<std::string>{"Pickaxe", "Bomb"}));
    for (const auto& row : LoadRecord<GiftShopProfile>().items) EXPECT_TRUE(IsItem(row.id)) << row.id;
    for (const auto& row : boosters.item) {
        // Goods and boosters are looked up in separate tables, so an id found in both would be
        // ambiguous.
        EXPECT_FALSE(IsItem(row.id)) << row.id << " is both a good and a booster";
        EXPECT_GT(row.diamondPrice, 0) << row.id;
        EXPECT_NE(row.special.find(':'), std::string::npos) << row.id;
    }

    std::set<std::string> hours;
    for (const auto& row : LoadRecord<ShopTimeConfig>().shops) hours.insert(row.id);
    // Checks one direction only: these shops need a row, while further rows in the hours table are
    // accepted.
    for (const char* shop : {"FoodShop", "BankShop", "ShopHouseOfLuck", "ShopMiniGame", "ShopMedicine", "ShopAnimal",
                             "ShopFactory", "ShopCooperative", "ShopSeeds", "ShopGifts", "ShopTools", "SpecialItemsShop",
                             "Market", "ActiveMineShop"})
        EXPECT_TRUE(hours.count(shop)) << shop << " has no opening hours";
}

TEST_F(DefaultIds, NewGameInventoriesHoldKnownGoods) {
    auto tools = LoadRecord<ToolsProfile>();
    // Ends the test before tools[0] is read from an empty list.
    ASSERT_FALSE(tools.tools.empty());
    EXPECT_EQ(tools.tools[0].id, "Hand");  // tool index 0 is the empty hand
    for (const auto& row : tools.tools) EXPECT_EQ(TypeOf(row.id), "Tools") << row.id;
    // Starting seeds are held to the seed shop's list, the stricter one; bags and warehouse need
    // only known items.
    for (const auto& row : LoadRecord<SeedsProfile>().seedItems) EXPECT_TRUE(IsSeed(row.id)) << row.id;
    for (const auto& row : LoadRecord<BagsProfile>().items) EXPECT_TRUE(IsItem(row.id)) << row.id;
    for (const auto& row : LoadRecord<WarehouseProfile>().items) EXPECT_TRUE(IsItem(row.id)) << row.id;
}

TEST_F(DefaultIds, CookbookCooksKnownDishesFromKnownIngredients) {
    auto food = LoadRecord<FoodConfig>();
    auto materials = LoadRecord<CookingIngredientConfig>().materials;
    // A set for the repeated membership tests below; the list itself is still walked once to check
    // its own ids.
    std::set<std::string> materialSet(materials.begin(), materials.end());
    for (const auto& id : materials) EXPECT_TRUE(IsItem(id)) << id;
    for (const auto& menu : food.cookbook) {
        SCOPED_TRACE(menu.id);
        EXPECT_EQ(TypeOf(menu.id), "Food");
        EXPECT_EQ(TypeOf(menu.kitchenware), "Kitchenware");
        // Without this an empty recipe list would pass unnoticed, since the loop below would check
        // nothing.
        EXPECT_FALSE(menu.recipes.empty());
        for (const auto& recipe : menu.recipes) {
            EXPECT_GE(recipe.ingredients.size(), 1u);
            EXPECT_LE(recipe.ingredients.size(), 5u) << "a pot holds 5 entries";
            // Seasonings are accepted by item type, so they need not appear in the ingredient
            // list.
            for (const auto& id : recipe.ingredients)
                EXPECT_TRUE(materialSet.count(id) || TypeOf(id) == "Seasoning") << id << " cannot go into a pot";
        }
    }
    // Walks the items instead of the cookbook, so food that no recipe makes must have an effect
    // too.
    for (const auto& row : items.item)
        if (row.type == "Food") {
            EXPECT_NE(row.special.find(':'), std::string::npos) << row.id << " has no effect";
        }
}

TEST_F(DefaultIds, FarmWorldNamesKnownGoods) {
    for (const auto& row : LoadRecord<ForestProductConfig>().products) {
        // The row's id is a season here; the good itself is in `item`.
        EXPECT_TRUE(kSeasons.count(row.id)) << row.id;
        EXPECT_TRUE(IsItem(row.item)) << row.item;
    }
    for (const auto& scene : LoadRecord<FishingConfig>().scenes) {
        int total = 0;
        for (const auto& catchRow : scene.items) {
            EXPECT_TRUE(IsItem(catchRow.id)) << catchRow.id;
            total += catchRow.percent;
        }
        // The total is taken per scene: catches of 60, 30 and 10 pass, while 60, 30 and 5 give 95
        // and fail.
        EXPECT_EQ(total, 100) << scene.id;
    }
    auto animals = LoadRecord<AnimalConfig>();
    std::set<std::string> kinds;
    for (const auto& kind : animals.animals) {
        kinds.insert(kind.id);
        EXPECT_TRUE(IsItem(kind.id)) << "the sale price of " << kind.id;
        EXPECT_TRUE(IsItem(kind.medicine)) << kind.medicine;
        std::set<std::string> levelIds, productIds;
        for (const auto& level : kind.levels) levelIds.insert(level.id);
        for (const auto& product : kind.products) {
            productIds.insert(product.id);
            // "none" stands for a stage without a product and is the one value that need not be an
            // item.
            EXPECT_TRUE(product.item == "none" || IsItem(product.item)) << product.item;
        }
        // Level rows begin at "2" while product rows begin at "1", so the two sets differ by that
        // entry. Being sets, they would not reveal a repeated row.
        EXPECT_EQ(levelIds, (std::set<std::string>{"2", "3", "4", "5", "max"})) << kind.id;
        EXPECT_EQ(productIds, (std::set<std::string>{"1", "2", "3", "4", "5", "max"})) << kind.id;
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Chicken", "Cow"}));
    std::set<std::string> care;
    for (const auto& action : animals.actions) care.insert(action.id);
    EXPECT_EQ(care, (std::set<std::string>{"Grain", "PremiumGrain", "Play"}));

    auto disasters = LoadRecord<DisasterConfig>();
    std::set<std::string> disasterSeasons;
    for (const auto& row : disasters.disasters) disasterSeasons.insert(row.id);
    EXPECT_EQ(disasterSeasons, kSeasons);

    std::vector<std::string> spots;
    for (const auto& row : LoadRecord<HiddenObjectTileIDConfig>().tiles) spots.push_back(row.ID);
    std::vector<std::string> saved;
    int diamonds = 0;
    for (const auto& row : LoadRecord<HiddenObjectProfile>().tiles) {
        saved.push_back(row.id);
        // The comparison adds 1 or 0, so the total counts the tiles that hide a diamond; exactly
        // one may.
        diamonds += row.obj == "Diamond";
    }
    // Compared as lists, so the saved tiles must match the configured spots in order and number,
    // not just by id.
    EXPECT_EQ(saved, spots);
    EXPECT_EQ(diamonds, 1);
    EXPECT_GE(LoadRecord<MushRoomProfile>().obj.size(), 2u);

    std::set<std::string> rooms;
    for (const auto& row : LoadRecord<HomeConfig>().roomList) rooms.insert(row.Id);
    EXPECT_TRUE(rooms.count("r_gym01") && rooms.count("r_kitchen01"));

    std::set<std::string> actionIds;
    // insert().second is false for an id already in the set, so filling the set also checks that
    // the ids are unique.
    for (const auto& row : LoadRecord<ActionConfig>().actions) EXPECT_TRUE(actionIds.insert(row.id).second) << row.id;
    for (const char* id : {"Hoe", "Hand", "Inseminate", "Axe", "Sickle", "Shovel", "Hammer"})
        EXPECT_TRUE(actionIds.count(id)) << id << " costs nothing";
}

TEST_F(DefaultIds, OrdersAskForKnownGoodsAtEveryBoardLevel) {
    auto orders = LoadRecord<OrderConfig>();
    EXPECT_GE(orders.cooperative.size(), 5u);
    EXPECT_GE(orders.factory.size(), 5u);
    std::set<std::string> boards;
    for (const auto& store : orders.stores) {
        boards.insert(store.id);
        std::set<std::string> seasons;
        // Shared by the seasonal and the animal orders. It is defined inside the loop because its
        // messages name the current store.
        auto check = [&](const Order& order) {
            EXPECT_TRUE(IsItem(order.id)) << store.id << " " << order.id;
            std::set<int> levels;
            for (const auto& request : order.requests) {
                levels.insert(request.level);
                EXPECT_GT(request.amount, 0);
            }
            // Each order must cover levels 1 to 5 and no others; two requests for the same level
            // would still pass.
            EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 4, 5})) << order.id;
        };
        for (const auto& season : store.orders) {
            seasons.insert(season.id);
            EXPECT_FALSE(season.orders.empty());
            for (const auto& order : season.orders) check(order);
        }
        for (const auto& order : store.animalOrders) check(order);
        // Checked per store, so one board cannot make up for a season that the other lacks.
        EXPECT_EQ(seasons, kSeasons) << store.id;
    }
    EXPECT_EQ(boards, (std::set<std::string>{"Cooperative", "Factory"}));
}

TEST_F(DefaultIds, VillagersAndTheirStateAgree) {
    auto npcs = LoadRecord<NpcConfig>();
    std::vector<std::string> ids;
    for (const auto& npc : npcs.npcs) {
        SCOPED_TRACE(npc.id);
        // Kept as a list in table order, because the saved villagers are compared with it position
        // by position.
        ids.push_back(npc.id);
        // A villager's item may come from either table, unlike the liked gifts below, which must
        // be ordinary goods.
        EXPECT_TRUE(IsItem(npc.item) || boosters.GetItemById(npc.item)) << npc.item;
        for (const auto& like : npc.npcLike) EXPECT_TRUE(IsItem(like.id)) << like.id;
        std::set<int> thanks;
        for (const auto& thank : npc.npcThank) thanks.insert(thank.point);
        // Exact coverage from 0 to 3: a gap fails, and so does a point outside that range.
        EXPECT_EQ(thanks, (std::set<int>{0, 1, 2, 3}));
        std::set<int> levels;
        for (const auto& message : npc.npcMessage) {
            levels.insert(message.level);
            EXPECT_FALSE(message.message.empty());
        }
        EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3, 4, 5}));
        for (const auto& window : npc.npcStandPoints) {
            // Looks only for the colon; it neither parses the times nor checks that the start lies
            // before the end.
            EXPECT_NE(window.startTime.find(':'), std::string::npos);
            EXPECT_NE(window.endTime.find(':'), std::string::npos);
        }
    }
    for (const char* id : {"Tida", "Wizard", "Santa"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    std::vector<std::string> saved;
    for (const auto& row : LoadRecord<NpcProfile>().npcData) saved.push_back(row.id);
    EXPECT_EQ(saved, ids);
    // A letter's image is matched against the villager ids, so a letter can only picture a
    // villager from the table.
    for (const auto& letter : LoadRecord<EventMailConfig>().mails)
        EXPECT_NE(std::find(ids.begin(), ids.end(), letter.image), ids.end()) << letter.id;
}

TEST_F(DefaultIds, ProgressTablesAndTheirSavedStateAgree) {
    auto quests = LoadRecord<QuestConfig>();
    std::set<std::string> tiers;
    for (const auto& row : quests.quests) tiers.insert(row.id);
    std::vector<std::string> baseIds;
    for (const auto& row : quests.newQuests) {
        baseIds.push_back(row.id);
        // A base id containing "First" or "Full" is its own single tier. Any other needs three
        // rows: a base id "Fish" would require "Fish_Level_1", "Fish_Level_2" and "Fish_Level_3".
        bool oneShot = row.id.find("First") != std::string::npos || row.id.find("Full") != std::string::npos;
        if (oneShot) {
            EXPECT_TRUE(tiers.count(row.id)) << row.id;
        } else {
            for (const char* tier : {"_Level_1", "_Level_2", "_Level_3"}) EXPECT_TRUE(tiers.count(row.id + tier)) << row.id;
        }
    }
    // A tier finds its saved quest as the first base id it contains, so no base
    // id may occur inside another quest's tier ids.
    for (const auto& a : baseIds)
        for (const auto& b : baseIds)
            if (a != b) {
                // With base ids "Fish" and "BigFish", the tier "BigFish_Level_1" would also
                // contain "Fish" and could find the wrong quest. The loops try both orders of a
                // pair; equal ids are left out because an id always contains itself.
                EXPECT_EQ(b.find(a), std::string::npos) << a << " inside " << b;
            }
    auto savedQuests = LoadRecord<QuestProfile>();
    std::vector<std::string> saved, savedNew;
    for (const auto& row : savedQuests.quests) saved.push_back(row.id);
    for (const auto& row : savedQuests.newQuests) savedNew.push_back(row.id);
    // Both saved lists must repeat the base ids in the same order, not merely hold the same ones.
    EXPECT_EQ(saved, baseIds);
    EXPECT_EQ(savedNew, baseIds);

    auto skills = LoadRecord<SkillConfig>();
    auto savedSkills = LoadRecord<SkillProfile>();
    // The loop indexes both lists with one counter, so unequal lengths have to end the test first.
    ASSERT_EQ(skills.skills.size(), savedSkills.skills.size());
    for (size_t i = 0; i < skills.skills.size(); ++i) EXPECT_EQ(skills.skills[i].id, savedSkills.skills[i].id);
    // Guards the fixed index 3 read below.
    ASSERT_GE(skills.skills.size(), 4u);
    EXPECT_EQ(skills.skills[0].id, "Skill_01");
    EXPECT_EQ(skills.skills[3].id, "Skill_04");

    EXPECT_GE(LoadRecord<LevelConfig>().levels.size(), 50u);
    // "PresentGift" is the one experience id accepted without an item behind it.
    for (const auto& row : LoadRecord<ExpConfig>().datas)
        EXPECT_TRUE(IsItem(row.id) || row.id == "PresentGift") << row.id;
    for (const auto& row : LoadRecord<CollectionConfig>().collections) EXPECT_TRUE(IsItem(row.id)) << row.id;

    std::set<std::string> features;
    for (const auto& row : LoadRecord<FeatureConfig>().features) features.insert(row.id);
    // One direction only: a saved feature must be configured, but a configured one may be absent
    // from the saved state.
    for (const auto& row : LoadRecord<FeatureProfile>().features) EXPECT_TRUE(features.count(row.id)) << row.id;
    for (const char* id : {"AnimalScene", "FarmTile2", "FarmTile3", "FarmTile4", "FactoryUnlocked", "WizardUnlocked"})
        EXPECT_TRUE(features.count(id)) << id;
    auto animals = LoadRecord<AnimalConfig>();
    // Starts at 1 and stops before the maximum: with a maximum of 4, slots 1, 2 and 3 need a
    // feature. Slot 0 is not asked for.
    for (int slot = 1; slot < animals.maxChickenStable; ++slot)
        EXPECT_TRUE(features.count("ChickenStable" + std::to_string(slot))) << slot;
    for (int slot = 1; slot < animals.maxCowStable; ++slot)
        EXPECT_TRUE(features.count("CowStable" + std::to_string(slot))) << slot;
    // rfind with position 0 tests for a prefix: "fame:200" passes, "myfame:200" does not. The word
    // "null" is a literal text here, not an empty value.
    for (const auto& area : LoadRecord<Features2Config>().features)
        EXPECT_TRUE(area.condition == "null" || area.condition.rfind("fame:", 0) == 0) << area.id;

    // One row per calendar year: a second row with a year's id would never be read.
    std::vector<int> years;
    for (const auto& row : LoadRecord<YearObjectiveConfig>().years) years.push_back(row.id);
    // A list comparison, so a repeated, missing or misplaced year fails.
    EXPECT_EQ(years, (std::vector<int>{2012, 2013, 2014, 2015, 2016, 2017}));
    EXPECT_EQ(LoadRecord<IAPConfigHD>().items.size(), 6u);
}

TEST_F(DefaultIds, ParkTablesAgree) {
    auto balloons = LoadRecord<ParkBalloonConfig>();
    // Dialog lines hold balloon ids rather than text, so each must resolve to a row.
    for (const auto& npc : LoadRecord<ParkNPCConfig>().npc)
        for (const auto& line : npc.dialogList) EXPECT_NE(balloons.GetBalloonDataById(line), nullptr) << line;
    const std::set<std::string> positions = {"hair", "top", "bottom", "foots", "hatacc", "pet"};
    std::map<std::string, std::set<std::string>> worn;
    for (const auto& piece : LoadRecord<ParkClothingConfig>().clothingList) {
        EXPECT_TRUE(positions.count(piece.Position)) << piece.Id;
        EXPECT_TRUE(piece.Gender == "male" || piece.Gender == "female" || piece.Gender == "all") << piece.Id;
        // Pieces for "all" are filed under their own key and do not count for either gender below.
        worn[piece.Gender].insert(piece.Position);
    }
    for (const char* gender : {"male", "female"})
        for (const char* position : {"hair", "top", "bottom", "foots"})
            EXPECT_TRUE(worn[gender].count(position)) << gender << " has no " << position;
}

}  // namespace
