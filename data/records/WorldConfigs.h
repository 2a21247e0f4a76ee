/*
 * Defines the row types of the game's design tables and, for each table, a struct derived from
 * Config that owns its rows in vectors. Rows nest by value, so a store holds its seasons, a season
 * its orders and an order its requests. Each struct lists its members in FIELDS or RECORD, and
 * LIMITS bounds the list lengths: kTableRows for lists held by a table, kRowParts for lists inside
 * a row. The lookup methods hand out const pointers instead of copies. Some search by id, others
 * read by position, so row order matters to those.
 */
#pragma once
// Design tables of the farm world, villagers and progress.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/Pantrel.h"
#include "data/records/Limits.h"
#include "data/records/Lookup.h"

namespace Brindle {

// ---- crops ----

struct PlantLevel {
    int day = 0;
    std::string plant;
    // Declaring the value constructor below removes the implicit default one, so it is asked for
    // here. Without it a row could not be made empty first and filled afterwards.
    PlantLevel() = default;
    // Strings and vectors are taken by value and moved into place, so a temporary argument is not
    // copied. The trailing underscore only keeps the parameter apart from the member.
    PlantLevel(int day_, std::string plant_) : day(day_), plant(std::move(plant_)) {}
    // The member list is kept by hand: a new member has to be added here too before code that
    // works from this list can see it.
    FIELDS(day, plant)
};

// One crop in one season; a crop that grows in several seasons has a row each.
struct Plant {
    std::string id;
    std::string type;
    std::string season;
    // Steps of growth, each pairing a day with a plant name. The vector keeps them in the order
    // given; nothing here sorts them by day.
    std::vector<PlantLevel> level;
    Plant() = default;
    Plant(std::string id_, std::string type_, std::string season_, std::vector<PlantLevel> level_)
        : id(std::move(id_)), type(std::move(type_)), season(std::move(season_)), level(std::move(level_)) {}
    FIELDS(id, type, season, level)
    LIMITS(engine::Rows("level", kRowParts))
};

struct PlantConfig : Config {
    // The name is repeated in RECORD and, as a string, in LIMITS. The compiler cannot check the
    // string, so a rename has to change it by hand.
    std::vector<Plant> plants;
    // Compares id alone, through the member pointer. A crop with a row for each of several seasons
    // therefore yields one row without regard to season; code that needs a particular season has
    // to go through plants and compare season as well.
    const Plant* GetPlantById(const std::string& id) const { return FirstWhere(plants, &Plant::id, id); }
    // A table passes its own struct name before the members, where a plain row's FIELDS takes the
    // members only. A table copied as a pattern for a new one needs both parts changed.
    RECORD(PlantConfig, plants)
    LIMITS(engine::Rows("plants", kTableRows))
};

// ---- disasters ----

struct Disaster {
    std::string id;
    int crow = 0;
    int mole = 0;
    int storm = 0;
    Disaster() = default;
    // Three ints stand side by side, so swapped arguments still compile. The order is crow, mole,
    // storm, the same as the members.
    Disaster(std::string id_, int crow_, int mole_, int storm_)
        : id(std::move(id_)), crow(crow_), mole(mole_), storm(storm_) {}
    FIELDS(id, crow, mole, storm)
};

struct PercentDisaster {
    int percent = 0;
    PercentDisaster() = default;
    // With a single argument, explicit stops a bare int from silently turning into a row.
    explicit PercentDisaster(int percent_) : percent(percent_) {}
    FIELDS(percent)
};

struct DisasterConfig : Config {
    std::vector<Disaster> disasters;
    // One percentage for each kind of disaster, matching the three numbers in a Disaster row. A
    // fourth kind would need a member here and one there, plus the Disaster constructor and both
    // member lists.
    PercentDisaster crowDisaster;
    PercentDisaster moleDisaster;
    PercentDisaster stormDisaster;
    RECORD(DisasterConfig, disasters, crowDisaster, moleDisaster, stormDisaster)
    LIMITS(engine::Rows("disasters", kTableRows))
};

// ---- forest and fishing ----

struct ForestProduct {
    std::string id;
    std::string item;
    ForestProduct() = default;
    ForestProduct(std::string id_, std::string item_) : id(std::move(id_)), item(std::move(item_)) {}
    FIELDS(id, item)
};

struct ForestProductConfig : Config {
    std::vector<ForestProduct> products;
    RECORD(ForestProductConfig, products)
    LIMITS(engine::Rows("products", kTableRows))
};

struct FishingItem {
    std::string id;
    int percent = 0;
    FishingItem() = default;
    FishingItem(std::string id_, int percent_) : id(std::move(id_)), percent(percent_) {}
    FIELDS(id, percent)
};

struct SceneFishing {
    std::string id;
    // Items belong to their scene, so the same item id can appear under two scenes with a
    // different percent in each.
    std::vector<FishingItem> items;
    SceneFishing() = default;
    SceneFishing(std::string id_, std::vector<FishingItem> items_) : id(std::move(id_)), items(std::move(items_)) {}
    FIELDS(id, items)
    LIMITS(engine::Rows("items", kRowParts))
};

struct FishingConfig : Config {
    std::vector<SceneFishing> scenes;
    RECORD(FishingConfig, scenes)
    LIMITS(engine::Rows("scenes", kTableRows))
};

// ---- animals ----

struct ActionAnimal {
    std::string id;
    int point = 0;
    ActionAnimal() = default;
    ActionAnimal(std::string id_, int point_) : id(std::move(id_)), point(point_) {}
    FIELDS(id, point)
};

// Has the same shape as ActionAnimal but is a type of its own, so a list of levels cannot be
// passed where a list of actions is expected.
struct AnimalLevel {
    std::string id;
    int point = 0;
    AnimalLevel() = default;
    AnimalLevel(std::string id_, int point_) : id(std::move(id_)), point(point_) {}
    FIELDS(id, point)
};

struct AnimalProduct {
    std::string id;
    std::string item;
    // A float, unlike the int sickRate in AnimalData, so a fraction such as 0.5 is kept here but
    // would be cut to 0 there.
    float rate = 0;
    AnimalProduct() = default;
    AnimalProduct(std::string id_, std::string item_, float rate_) : id(std::move(id_)), item(std::move(item_)), rate(rate_) {}
    FIELDS(id, item, rate)
};

// There is no constructor taking values, so a row starts from the defaults below, with empty lists
// and zero numbers, and its fields are set afterwards.
struct AnimalData {
    std::string id;
    std::vector<AnimalLevel> levels;
    std::vector<AnimalProduct> products;
    int starveDay = 0;
    int sickDay = 0;
    int sickRate = 0;
    std::string medicine;
    FIELDS(id, levels, products, starveDay, sickDay, sickRate, medicine)
    LIMITS(engine::Rows("levels", kRowParts), engine::Rows("products", kRowParts))
};

struct AnimalConfig : Config {
    // The range ties both sizes to kBarnPlaces, so a barn larger than that needs the constant
    // raised as well as the table's value. The starting value 0 lies within the range.
    int maxChickenStable = 0;
    int maxCowStable = 0;
    std::vector<ActionAnimal> actions;
    std::vector<AnimalData> animals;
    RECORD(AnimalConfig, maxChickenStable, maxCowStable, actions, animals)
    // The barns' sizes: one row of AnimalDataProfile per place.
    LIMITS(engine::Range("maxChickenStable", 0, kBarnPlaces), engine::Range("maxCowStable", 0, kBarnPlaces),
           engine::Rows("actions", kTableRows), engine::Rows("animals", kTableRows))
};

// ---- hidden objects ----

struct HiddenObjectTileID {
    std::string ID;
    HiddenObjectTileID() = default;
    // The parameter goes without the usual underscore because its case already tells id from the
    // member ID.
    explicit HiddenObjectTileID(std::string id) : ID(std::move(id)) {}
    FIELDS(ID)
};

struct HiddenObjectTileIDConfig : Config {
    std::vector<HiddenObjectTileID> tiles;
    RECORD(HiddenObjectTileIDConfig, tiles)
    LIMITS(engine::Rows("tiles", kTableRows))
};

// ---- villagers ----

struct NpcLike {
    std::string id;
    int point = 0;
    NpcLike() = default;
    NpcLike(std::string id_, int point_) : id(std::move(id_)), point(point_) {}
    FIELDS(id, point)
};

struct NpcDialog {
    std::string id;
    NpcDialog() = default;
    explicit NpcDialog(std::string id_) : id(std::move(id_)) {}
    FIELDS(id)
};

struct NpcMessage {
    // One level carries a list of dialogs, not a single one, so a reader picks the level first and
    // then an entry of message.
    int level = 0;
    std::vector<NpcDialog> message;
    NpcMessage() = default;
    NpcMessage(int level_, std::vector<NpcDialog> message_) : level(level_), message(std::move(message_)) {}
    FIELDS(level, message)
    LIMITS(engine::Rows("message", kRowParts))
};

struct NpcThank {
    int point = 0;
    std::string message;
    NpcThank() = default;
    NpcThank(int point_, std::string message_) : point(point_), message(std::move(message_)) {}
    FIELDS(point, message)
};

struct NpcStandPoint {
    std::string scene;
    // Both times are plain text. This row neither parses them nor checks that the start comes
    // before the end, so that is up to the code that reads them.
    std::string startTime;
    std::string endTime;
    NpcStandPoint() = default;
    NpcStandPoint(std::string scene_, std::string startTime_, std::string endTime_)
        : scene(std::move(scene_)), startTime(std::move(startTime_)), endTime(std::move(endTime_)) {}
    FIELDS(scene, startTime, endTime)
};

struct Npc {
    std::string id;
    std::string item;
    std::vector<NpcLike> npcLike;
    std::vector<NpcMessage> npcMessage;
    // Stays empty after the value constructor, so code that builds a villager that way has to fill
    // it separately. It is still part of FIELDS and has its own row limit.
    std::vector<NpcThank> npcThank;
    std::string give;
    std::string reject;
    std::vector<NpcStandPoint> npcStandPoints;
    Npc() = default;
    // Every value but the thank rows.
    Npc(std::string id_, std::string item_, std::vector<NpcLike> npcLike_, std::vector<NpcMessage> npcMessage_,
        std::string give_, std::string reject_, std::vector<NpcStandPoint> npcStandPoints_)
        : id(std::move(id_)), item(std::move(item_)), npcLike(std::move(npcLike_)),
          npcMessage(std::move(npcMessage_)), give(std::move(give_)), reject(std::move(reject_)),
          npcStandPoints(std::move(npcStandPoints_)) {}
    FIELDS(id, item, npcLike, npcMessage, npcThank, give, reject, npcStandPoints)
    LIMITS(engine::Rows("npcLike", kRowParts), engine::Rows("npcMessage", kRowParts), engine::Rows("npcThank", kRowParts),
           engine::Rows("npcStandPoints", kRowParts))
};

struct NpcConfig : Config {
    std::vector<Npc> npcs;
    RECORD(NpcConfig, npcs)
    LIMITS(engine::Rows("npcs", kTableRows))
};

// ---- order boards ----

struct OrderLevel {
    // The board lookups in OrderConfig do not compare this id. Moving a row changes the level it
    // serves, even when its id stays the same.
    int id = 0;
    int exp = 0;
    OrderLevel() = default;
    OrderLevel(int id_, int exp_) : id(id_), exp(exp_) {}
    FIELDS(id, exp)
};

struct OrderRequest {
    int level = 0;
    int gemRequire = 0;
    int amount = 0;
    int reward = 0;
    int penalty = 0;
    OrderRequest() = default;
    // Five ints in a row give the compiler nothing to catch a swap with. Reward comes before
    // penalty, and gemRequire before amount.
    OrderRequest(int level_, int gemRequire_, int amount_, int reward_, int penalty_)
        : level(level_), gemRequire(gemRequire_), amount(amount_), reward(reward_), penalty(penalty_) {}
    FIELDS(level, gemRequire, amount, reward, penalty)
};

struct Order {
    std::string id;
    std::vector<OrderRequest> requests;
    int dueDate = 0;
    Order() = default;
    Order(std::string id_, std::vector<OrderRequest> requests_, int dueDate_)
        : id(std::move(id_)), requests(std::move(requests_)), dueDate(dueDate_) {}
    FIELDS(id, requests, dueDate)
    LIMITS(engine::Rows("requests", kRowParts))
};

struct OrderSeason {
    std::string id;
    std::vector<Order> orders;
    OrderSeason() = default;
    OrderSeason(std::string id_, std::vector<Order> orders_) : id(std::move(id_)), orders(std::move(orders_)) {}
    FIELDS(id, orders)
    LIMITS(engine::Rows("orders", kRowParts))
};

struct Store {
    std::string id;
    // Reached in two steps, first the season and then the order within it.
    std::vector<OrderSeason> orders;
    // Holds orders directly with no season level between, so code written for the list above
    // cannot be used on this one unchanged.
    std::vector<Order> animalOrders;
    Store() = default;
    Store(std::string id_, std::vector<OrderSeason> orders_, std::vector<Order> animalOrders_)
        : id(std::move(id_)), orders(std::move(orders_)), animalOrders(std::move(animalOrders_)) {}
    FIELDS(id, orders, animalOrders)
    LIMITS(engine::Rows("orders", kRowParts), engine::Rows("animalOrders", kRowParts))
};

struct OrderConfig : Config {
    std::vector<OrderLevel> cooperative;
    std::vector<OrderLevel> factory;
    std::vector<Store> stores;
    // Board thresholds are read by position: the row at B is what leaves board level B.
    const OrderLevel* CooperativeLevelAt(int level) const { return RowAt(cooperative, level); }
    // Reads the factory's own list. The two boards can have different numbers of rows, so a level
    // that has a row on one may have none on the other.
    const OrderLevel* FactoryLevelAt(int level) const { return RowAt(factory, level); }
    RECORD(OrderConfig, cooperative, factory, stores)
    LIMITS(engine::Rows("cooperative", kTableRows), engine::Rows("factory", kTableRows), engine::Rows("stores", kTableRows))
};

// ---- progress ----

struct Quest {
    std::string id;
    int objective = 0;
    int rewardMoney = 0;
    int rewardExp = 0;
    int rewardFame = 0;
    Quest() = default;
    // After the id come objective, money, experience and fame, all ints, so only their order tells
    // them apart.
    Quest(std::string id_, int objective_, int rewardMoney_, int rewardExp_, int rewardFame_)
        : id(std::move(id_)), objective(objective_), rewardMoney(rewardMoney_), rewardExp(rewardExp_),
          rewardFame(rewardFame_) {}
    FIELDS(id, objective, rewardMoney, rewardExp, rewardFame)
};

struct NewQuest {
    std::string id;
    NewQuest() = default;
    explicit NewQuest(std::string id_) : id(std::move(id_)) {}
    FIELDS(id)
};

struct QuestConfig : Config {
    std::vector<Quest> quests;
    // Holds ids only. Nothing here ties them to the rows of quests, so adding an entry to one list
    // leaves the other as it was.
    std::vector<NewQuest> newQuests;
    RECORD(QuestConfig, quests, newQuests)
    LIMITS(engine::Rows("quests", kTableRows), engine::Rows("newQuests", kTableRows))
};

struct SkillList {
    std::string id;
    // Zero is the lowest value the limit accepts, and also what a default row starts with.
    int maxLevel = 0;
    SkillList() = default;
    SkillList(std::string id_, int maxLevel_) : id(std::move(id_)), maxLevel(maxLevel_) {}
    FIELDS(id, maxLevel)
    LIMITS(engine::AtLeast("maxLevel", 0))
};

struct SkillConfig : Config {
    std::vector<SkillList> skills;
    // Finds the skill by its id, so the result does not depend on where the row stands as long as
    // ids are unique.
    const SkillList* GetSkillListById(const std::string& id) const { return FirstWhere(skills, &SkillList::id, id); }
    // Depends on the order of the rows: inserting a skill in the middle shifts the index of those
    // after it, while lookups by id still find the same rows.
    const SkillList* SkillAt(int index) const { return RowAt(skills, index); }
    RECORD(SkillConfig, skills)
    LIMITS(engine::Rows("skills", kTableRows))
};

struct Level {
    // LevelAt goes by the row's place and does not look at this id, so the rows have to be kept in
    // level order without gaps.
    int id = 0;
    int exp = 0;
    Level() = default;
    Level(int id_, int exp_) : id(id_), exp(exp_) {}
    FIELDS(id, exp)
};

struct LevelConfig : Config {
    std::vector<Level> levels;
    // Read by position: the row at L holds the experience that leaves level L.
    const Level* LevelAt(int level) const { return RowAt(levels, level); }
    RECORD(LevelConfig, levels)
    LIMITS(engine::Rows("levels", kTableRows))
};

struct DataExp {
    std::string id;
    int exp = 0;
    DataExp() = default;
    DataExp(std::string id_, int exp_) : id(std::move(id_)), exp(exp_) {}
    FIELDS(id, exp)
};

struct ExpConfig : Config {
    std::vector<DataExp> datas;
    RECORD(ExpConfig, datas)
    LIMITS(engine::Rows("datas", kTableRows))
};

struct Collection {
    std::string id;
    Collection() = default;
    explicit Collection(std::string id_) : id(std::move(id_)) {}
    FIELDS(id)
};

struct CollectionConfig : Config {
    std::vector<Collection> collections;
    RECORD(CollectionConfig, collections)
    LIMITS(engine::Rows("collections", kTableRows))
};

struct FeatureData {
    std::string id;
    // Zero is accepted for both amounts, while a negative one falls outside the limits.
    int diamond = 0;
    int money = 0;
    FeatureData() = default;
    FeatureData(std::string id_, int diamond_, int money_) : id(std::move(id_)), diamond(diamond_), money(money_) {}
    FIELDS(id, diamond, money)
    LIMITS(engine::AtLeast("diamond", 0), engine::AtLeast("money", 0))
};

struct FeatureConfig : Config {
    std::vector<FeatureData> features;
    RECORD(FeatureConfig, features)
    LIMITS(engine::Rows("features", kTableRows))
};

// A map area: `condition` is "fame:N" (money unlock needs N fame) or "null".
struct Features2Data {
    std::string id;
    int diamond = 0;
    int money = 0;
    // Stored as text and not parsed here. For example, "fame:300" asks for 300 fame before the
    // area can be bought with money. "null" is the literal word; a default row holds an empty
    // string, which is neither form, so the value has to be set.
    std::string condition;
    Features2Data() = default;
    Features2Data(std::string id_, int diamond_, int money_, std::string condition_)
        : id(std::move(id_)), diamond(diamond_), money(money_), condition(std::move(condition_)) {}
    FIELDS(id, diamond, money, condition)
    LIMITS(engine::AtLeast("diamond", 0), engine::AtLeast("money", 0))
};

struct Features2Config : Config {
    std::vector<Features2Data> features;
    // Runs the same search as the getter, so the two agree. Code that also needs the row can call
    // the getter once and test the pointer, which saves a second search.
    bool HaveFeatures2ID(const std::string& id) const { return GetFeatures2DataByID(id) != nullptr; }
    const Features2Data* GetFeatures2DataByID(const std::string& id) const {
        return FirstWhere(features, &Features2Data::id, id);
    }
    RECORD(Features2Config, features)
    LIMITS(engine::Rows("features", kTableRows))
};

struct YearObjective {
    // A number here, as in OrderLevel and Level, while many other rows use a string id.
    int id = 0;
    int objective = 0;
    int moneyReward = 0;
    YearObjective() = default;
    YearObjective(int id_, int objective_, int moneyReward_) : id(id_), objective(objective_), moneyReward(moneyReward_) {}
    FIELDS(id, objective, moneyReward)
};

struct YearObjectiveConfig : Config {
    std::vector<YearObjective> years;
    RECORD(YearObjectiveConfig, years)
    LIMITS(engine::Rows("years", kTableRows))
};

// ---- letters, stories, tips ----

// A dated letter: season counted from 1, year as the calendar shows it.
struct DailyMail {
    std::string image;
    int day = 0;
    // The profile counts seasons from 0 and the bank adds 2011 to its year for display. A letter
    // for season 1 of 2011 therefore belongs to season 0 of year 0 in the profile, and a
    // comparison has to convert first.
    int season = 0;
    int year = 0;
    DailyMail() = default;
    DailyMail(std::string image_, int day_, int season_, int year_)
        : image(std::move(image_)), day(day_), season(season_), year(year_) {}
    FIELDS(image, day, season, year)
};

struct DailyMailConfig : Config {
    std::vector<DailyMail> mails;
    RECORD(DailyMailConfig, mails)
    LIMITS(engine::Rows("mails", kTableRows))
};

struct EventMail {
    std::string id;
    std::string image;
    // No lower bound is declared for money, fame or relation, so negative amounts are within the
    // limits.
    int money = 0;
    int fame = 0;
    int relation = 0;
    EventMail() = default;
    EventMail(std::string id_, std::string image_, int money_, int fame_, int relation_)
        : id(std::move(id_)), image(std::move(image_)), money(money_), fame(fame_), relation(relation_) {}
    FIELDS(id, image, money, fame, relation)
};

struct EventMailConfig : Config {
    std::vector<EventMail> mails;
    RECORD(EventMailConfig, mails)
    LIMITS(engine::Rows("mails", kTableRows))
};

struct Story {
    int day = 0;
    int season = 0;
    int year = 0;
    std::string scene;
    Story() = default;
    // The date comes first and the string last, the other way round from DailyMail. Day, season
    // and year keep the same order in both.
    Story(int day_, int season_, int year_, std::string scene_)
        : day(day_), season(season_), year(year_), scene(std::move(scene_)) {}
    FIELDS(day, season, year, scene)
};

struct StoryConfig : Config {
    // The spelling is shared by RECORD and the string in LIMITS, so correcting it means changing
    // all three together.
    std::vector<Story> storys;
    RECORD(StoryConfig, storys)
    LIMITS(engine::Rows("storys", kTableRows))
};

struct Tip {
    std::string id;
    Tip() = default;
    explicit Tip(std::string id_) : id(std::move(id_)) {}
    FIELDS(id)
};

struct TipConfig : Config {
    // A tip is nothing but its id, so any further detail has to be found through that id.
    std::vector<Tip> tips;
    RECORD(TipConfig, tips)
    LIMITS(engine::Rows("tips", kTableRows))
};

}  // namespace Brindle
