// What a stored record may hold: every list has a most rows, beyond which the
// whole text is refused; counts, levels, capacities and slots have ranges, out
// of which a value is refused and the field keeps its new record's value.
// Each case builds the record's own shape (one entry in every list) with the
// list or the number under test changed, so nothing else in the text is wrong.
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "data/Pantrel.h"
#include "data/RecordSet.h"
#include "data/records/Limits.h"
#include "engine/io/JsonText.h"

using namespace Brindle;
using engine::Json;

namespace {

// Makes a new record by class name, looking through the profiles first and then the configs. An
// unknown name gives null, and the callers use the result unchecked, so each name in the case
// tables must be that of a listed class.
std::unique_ptr<PantrelObject> make(const std::string& name) {
    for (const auto* set : {&ProfileClasses(), &ConfigClasses()})
        for (const auto& c : *set)
            if (name == c.name) return c.make();
    return nullptr;
}

// The value at a path such as "profile[0].BagLevel" or "npcs[0].npcLike".
Json* at(Json& j, const std::string& path) {
    // Walks down one dotted part at a time. For "npcs[0].npcLike" it enters "npcs", takes entry 0,
    // then enters "npcLike". The result points into j itself, so writing through it changes the
    // document, and it holds only as long as that part of j stays in place.
    Json* cur = &j;
    std::istringstream in(path);
    std::string part;
    while (std::getline(in, part, '.')) {
        const size_t bracket = part.find('[');
        // Without a bracket, find gives npos and substr takes the whole part.
        const std::string name = part.substr(0, bracket);
        // contains is asked first because operator[] on a missing key of a mutable object would
        // add that key, and a mistyped path would then change the document instead of giving null.
        if (!cur->is_object() || !cur->contains(name)) return nullptr;
        cur = &(*cur)[name];
        if (bracket != std::string::npos) {
            // stoul stops at the closing bracket, so "0]" reads as 0. Only one index per part is
            // understood.
            const size_t index = std::stoul(part.substr(bracket + 1));
            if (!cur->is_array() || index >= cur->size()) return nullptr;
            cur = &(*cur)[index];
        }
    }
    return cur;
}

// The outcome of one read. ok and error speak for the text as a whole, while problems lists single
// values that were not taken even though the text was accepted.
struct Read {
    bool ok;
    std::string error;
    engine::ReadReport problems;
    Json json;  // what the record holds afterwards
};

Read read(const std::string& record, const Json& text) {
    // Each read starts from a new record, so nothing carries over from an earlier case.
    auto r = make(record);
    Read out;
    out.ok = r->TryInit(engine::DumpJson(text), TextForm::JsonOnly, &out.error, &out.problems);
    // Taken after a refusal as well, so that a test can compare the record with an untouched one.
    out.json = r->ToJson();
    return out;
}

// One list and the most rows it may hold. The list is given as a path for at, and the same path is
// expected word for word in the error message.
struct RowsCase {
    const char* record;
    const char* list;
    size_t rows;
};

// The most rows of each list. The Parts' sizes with room: the bag holds
// BagLevel x 5 <= 20 units, the fridge 20 stacks, the warehouse 999 units,
// the field 70 plots, the rocks 16, the pond at most 100 places; lists made
// from a design table follow the tables' own limit.
const std::vector<RowsCase> kRows = {
    {"ActiveMineProfile", "profile", 10},
    {"AnimalDataProfile", "chickens", kBarnPlaces},
    {"AnimalDataProfile", "cows", kBarnPlaces},
    {"AvatarParkProfile", "myClothingList", kTableRows},
    {"BagsProfile", "items", 200},
    {"CollectionProfile", "collections", kTableRows},
    {"CookingProfile", "seasonings", kOpenRows},
    {"CookingProfile", "unlockedMenus", kTableRows},
    {"EventMailProfile", "mails", kTableRows},
    {"FarmProfile", "tiles", 700},
    {"FeatureProfile", "features", kTableRows},
    {"FirewoodProfile", "firewoodList", kOpenRows},
    {"FishPondProfile", "data", kPondPlaces},
    {"ForestProductProfile", "tiles", kOpenRows},
    {"ForestProductProfile", "tiles2", kOpenRows},
    {"FridgeProfile", "items", 200},
    {"GiftShopProfile", "items", kTableRows},
    {"GrainFarmProfile", "tiles", kOpenRows},
    {"HiddenObjectProfile", "tiles", kTableRows},
    {"HomeProfile", "roomInfoList", kTableRows},
    {"HomeProfile", "kitchenwareList", kOpenRows},
    {"ItemsProfile", "items", kOpenRows},
    {"MailProfile", "mails", kTableRows},
    {"MailProfile", "preAddMails", kTableRows},
    {"MineProfile", "tiles", 160},
    {"MushRoomProfile", "obj", kOpenRows},
    {"NpcProfile", "npcData", kTableRows},
    {"OrderProfile", "stores", kOpenRows},
    {"PlayerProfile", "profile", 10},
    {"PlayerProfile", "achievements", kOpenRows},
    {"PlayerProfile", "queuePostAchievements", kOpenRows},
    {"PlayerProfile", "profile[0].features", kTableRows},
    {"QuestProfile", "quests", kTableRows},
    {"QuestProfile", "newQuests", kTableRows},
    {"SeedsProfile", "seedItems", kOpenRows},
    {"SkillProfile", "skills", kTableRows},
    {"SpecialProfile", "specialList", kOpenRows},
    {"ToolShopProfile", "items", kTableRows},
    {"ToolShopProfile", "newItems", kTableRows},
    {"ToolsProfile", "tools", kOpenRows},
    {"WarehouseProfile", "items", kTableRows},
    // Design tables, and the lists inside their rows.
    {"ItemsConfig", "item", kTableRows},
    {"FoodConfig", "cookbook", kTableRows},
    {"FoodConfig", "cookbook[0].recipes", kRowParts},
    {"FoodConfig", "cookbook[0].recipes[0].ingredients", kRowParts},
    {"NpcConfig", "npcs", kTableRows},
    {"NpcConfig", "npcs[0].npcLike", kRowParts},
    {"NpcConfig", "npcs[0].npcMessage[0].message", kRowParts},
    {"NpcConfig", "npcs[0].npcStandPoints", kRowParts},
    {"OrderConfig", "stores[0].orders[0].orders[0].requests", kRowParts},
    {"OrderConfig", "stores[0].animalOrders", kRowParts},
    {"AnimalConfig", "animals[0].products", kRowParts},
    {"PlantConfig", "plants[0].level", kRowParts},
    {"FishingConfig", "scenes[0].items", kRowParts},
    {"ParkNPCConfig", "npc[0].dialogList", kRowParts},
    {"ForbiddenWordConfig", "words", kTableRows},
    {"DailyMailConfig", "mails", kTableRows},
    {"HiddenObjectTileIDConfig", "tiles", kTableRows},
};

TEST(RecordLimitsTest, AListAtItsLimitReadsAndOneRowMoreRefusesTheWholeText) {
    for (const auto& c : kRows) {
        SCOPED_TRACE(std::string(c.record) + "." + c.list);
        // The schema has one entry in every list, also in nested ones, so a path such as
        // "cookbook[0].recipes[0].ingredients" can be followed in a record that would otherwise
        // start out empty.
        Json shape = make(c.record)->Schema();
        Json* list = at(shape, c.list);
        ASSERT_TRUE(list && list->is_array() && list->size() == 1);
        // Copied, not referenced: the list is emptied next, and a reference to its entry would
        // dangle.
        const Json entry = (*list)[0];
        *list = Json::array();
        // The rows are identical copies, so this also relies on repeated ids being accepted; only
        // the number of rows is under test.
        for (size_t i = 0; i < c.rows; ++i) list->push_back(entry);

        Read full = read(c.record, shape);
        EXPECT_TRUE(full.ok) << full.error;
        EXPECT_TRUE(full.problems.ok()) << full.problems.Summary();
        // Stops here if the list is missing from what was read, since the next line goes through
        // the pointer.
        ASSERT_TRUE(at(full.json, c.list));
        EXPECT_EQ(at(full.json, c.list)->size(), c.rows);

        // list still points into shape, which read takes by const reference, so one push makes the
        // text a single row too long.
        list->push_back(entry);
        Read over = read(c.record, shape);
        EXPECT_FALSE(over.ok);
        // For the tiles of FarmProfile the message must hold "beyond its limits (tiles: 701
        // entries, more than the 700". Only this part is looked for, so the wording around it is
        // free to change.
        EXPECT_NE(over.error.find(std::string("beyond its limits (") + c.list + ": " + std::to_string(c.rows + 1) +
                                  " entries, more than the " + std::to_string(c.rows)),
                  std::string::npos)
            << over.error;
        // A list that is too long is not cut down to its limit: the record stays equal to a new
        // one, including the fields whose values were fine.
        EXPECT_EQ(over.json, make(c.record)->ToJson()) << "nothing of a refused text is taken";
    }
}

// One number field and the values it may take, with both bounds included.
struct RangeCase {
    const char* record;
    const char* field;
    int64_t min;
    int64_t max;  // kNone: no ceiling
};
// Marks a field without a ceiling. The test has to look for it before it adds 1 to max, as that
// sum would overflow.
constexpr int64_t kNone = std::numeric_limits<int64_t>::max();

// Counts, levels, capacities and slots are never negative; the calendar, the
// bag and the elves have the bounds their Parts give. Money has no floor (a
// debt is a balance), nor has a villager's friendship.
const std::vector<RangeCase> kRanges = {
    {"PlayerProfile", "profile[0].Level", 0, 50},
    {"PlayerProfile", "profile[0].Exp", 0, kNone},
    {"PlayerProfile", "profile[0].Water", 0, kNone},
    {"PlayerProfile", "profile[0].Water2", 0, kNone},
    {"PlayerProfile", "profile[0].Stamina", 0, kNone},
    {"PlayerProfile", "profile[0].MaxStamina", 0, kNone},
    {"PlayerProfile", "profile[0].FallingDown", 0, kNone},
    {"PlayerProfile", "profile[0].DayTime", 0, kNone},
    {"PlayerProfile", "profile[0].Day", 0, 30},
    {"PlayerProfile", "profile[0].Season", 0, 2},
    {"PlayerProfile", "profile[0].Year", 0, kNone},
    {"PlayerProfile", "profile[0].NoneDisaster", 0, kNone},
    {"PlayerProfile", "profile[0].Fame", 0, kNone},
    {"PlayerProfile", "profile[0].Diamond", 0, kNone},
    {"PlayerProfile", "profile[0].ToolsIndex", -1, kNone},
    {"PlayerProfile", "profile[0].SeedsIndex", -1, kNone},
    {"PlayerProfile", "profile[0].BagsIndex", -1, kNone},
    {"PlayerProfile", "profile[0].ItemsIndex", -1, kNone},
    {"PlayerProfile", "profile[0].BagLevel", 0, 4},
    {"PlayerProfile", "profile[0].HideGuideSell", 0, kNone},
    {"PlayerProfile", "profile[0].IsShowAnimalTutorial", 0, kNone},
    {"PlayerProfile", "profile[0].IsGetFreeCard", 0, kNone},
    {"PlayerProfile", "profile[0].ElfType", 0, 2},
    {"PlayerProfile", "profile[0].IsOpenChestToday", 0, kNone},
    {"PlayerProfile", "profile[0].Loan.Principle", 0, kNone},
    {"PlayerProfile", "profile[0].Loan.Day", 0, 30},
    {"PlayerProfile", "profile[0].Loan.Season", 0, 2},
    {"PlayerProfile", "specialAbilities.discount", 0, kNone},
    {"FarmProfile", "tiles[0].x", 0, 6},
    {"FarmProfile", "tiles[0].y", 0, 9},
    {"FarmProfile", "tiles[0].plantingDay", 0, kNone},
    {"FarmProfile", "tiles[0].unwatering", 0, kNone},
    {"FarmProfile", "tiles[0].havestable", 0, kNone},
    {"GrainFarmProfile", "tiles[0].plantingDay", 0, kNone},
    {"MineProfile", "tiles[0].x", 0, 3},
    {"MineProfile", "tiles[0].y", 0, 3},
    {"AnimalDataProfile", "chickenStable", 0, kNone},
    {"AnimalDataProfile", "chickens[0].point", 0, kNone},
    {"AnimalDataProfile", "cows[0].sickDay", 0, kNone},
    {"AnimalDataProfile", "cows[0].product", -1, kNone},
    {"FishPondProfile", "maxSlot", 0, kPondPlaces},
    {"FirewoodProfile", "firewoodList[0].day", 0, 30},
    {"FirewoodProfile", "firewoodList[0].season", 0, 2},
    {"MushRoomProfile", "obj[0].Status", 0, kNone},
    {"HomeProfile", "wood", 0, kNone},
    {"HomeProfile", "roomInfoList[0].finishTime.day", 0, 30},
    {"HomeProfile", "roomInfoList[0].finishTime.season", 0, 2},
    {"ActiveMineProfile", "profile[0].PickaxeCredits", 0, kNone},
    {"BagsProfile", "items[0].amount", 0, kNone},
    {"WarehouseProfile", "items[0].amount", 0, kNone},
    {"ToolShopProfile", "items[0].levelRequire", 0, kNone},
    {"OrderProfile", "levelCoop", 0, kNone},
    {"OrderProfile", "stores[0].amount", 0, kNone},
    {"OrderProfile", "stores[0].passDay", 0, kNone},
    {"QuestProfile", "quests[0].count", 0, kNone},
    {"SkillProfile", "skillPoint", 0, kNone},
    {"SkillProfile", "skills[0].level", 0, kNone},
    {"SkillProfile", "exerciseTime", 0, kNone},
    {"FeatureProfile", "features[0].diamond", 0, kNone},
    {"EventMailProfile", "eventDay", -1, 30},
    {"SpecialProfile", "specialList[0].day", 0, kNone},
    {"SpecialProfile", "specialList[0].multiply", 0, kNone},
    {"AvatarParkProfile", "EventCoin", 0, kNone},
    {"ParkEventProfile", "santaNewYearCooldownTimeStamp", 0, kNone},
    {"AnimalConfig", "maxChickenStable", 0, kBarnPlaces},
    {"AnimalConfig", "maxCowStable", 0, kBarnPlaces},
    {"ItemsConfig", "item[0].price", 0, kNone},
    {"ItemsConfig", "item[0].sellPrice", 0, kNone},
    {"MiniGameConfig", "miniGames[0].Diamond", 0, kNone},
    {"HomeConfig", "roomList[0].wood", 0, kNone},
    {"ParkClothingConfig", "clothingList[0].EventCoin", 0, kNone},
};

TEST(RecordLimitsTest, ANumberOutOfItsRangeKeepsTheNewRecordsValueAndTheRestIsRead) {
    for (const auto& c : kRanges) {
        SCOPED_TRACE(std::string(c.record) + "." + c.field);
        Json shape = make(c.record)->Schema();
        ASSERT_TRUE(at(shape, c.field));
        // The value the field must fall back to. It is read from the schema, because a list in a
        // plain new record may be empty and the path would then lead nowhere.
        const Json fresh = *at(shape, c.field);
        // Each call changes its own copy of the shape, so one case never sees the number set by
        // another.
        auto with = [&](int64_t v) {
            Json text = shape;
            *at(text, c.field) = v;
            return read(c.record, text);
        };
        // Both ends must be accepted. Level is tried with 0 and 50; Exp has no ceiling, so it is
        // tried with 0 and 1.
        for (int64_t inside : {c.min, c.max == kNone ? c.min + 1 : c.max}) {
            Read r = with(inside);
            EXPECT_TRUE(r.ok && r.problems.ok()) << inside << ": " << r.problems.Summary();
            EXPECT_EQ(*at(r.json, c.field), inside);
        }
        // The nearest values outside: -1 and 51 for Level, but only -2 for ToolsIndex, which
        // starts at -1 and has no ceiling.
        std::vector<int64_t> outside = {c.min - 1};
        if (c.max != kNone) outside.push_back(c.max + 1);
        for (int64_t v : outside) {
            Read r = with(v);
            // This is where a number differs from a list that is too long: the text is still
            // accepted and only the one value is passed over.
            EXPECT_TRUE(r.ok) << "a number out of range is read in part, not refused: " << r.error;
            // Exactly one problem shows that the changed number is the only thing wrong. It has to
            // be an ASSERT, since the next check reads errors[0].
            ASSERT_EQ(r.problems.count, 1u) << v;
            // rfind with position 0 returns 0 only if the message starts with the given text, here
            // for example "profile[0].Level: number 51 out of range (". The bounds printed after
            // the bracket are not checked.
            EXPECT_EQ(r.problems.errors[0].rfind(std::string(c.field) + ": number " + std::to_string(v) +
                                                     " out of range (",
                                                 0),
                      0u)
                << r.problems.errors[0];
            // The value is not clamped to the nearest bound: a Level of 51 gives the new record's
            // value, not 50.
            EXPECT_EQ(*at(r.json, c.field), fresh) << v;
        }
    }
    // No floor where the game itself goes below zero.
    Json player = make("PlayerProfile")->Schema();
    *at(player, "profile[0].Money") = -5;
    Read debt = read("PlayerProfile", player);
    EXPECT_TRUE(debt.problems.ok()) << debt.problems.Summary();
    // An empty report alone would not prove that the value was taken, so the negative balance is
    // read back as well.
    EXPECT_EQ(*at(debt.json, "profile[0].Money"), -5);
}

TEST(RecordLimitsTest, EveryRecordsNewShapeIsWithinItsLimits) {
    // What a new record holds (and so what the game writes for a field it
    // never filled) must read back whole.
    for (const auto* set : {&ProfileClasses(), &ConfigClasses()})
        for (const auto& c : *set) {
            SCOPED_TRACE(c.name);
            // Reads the class's own schema back unchanged. A default outside its range, or a field
            // that the reader does not accept in the form the schema gives it, would show up here
            // under the class's name.
            Read r = read(c.name, c.make()->Schema());
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_TRUE(r.problems.ok()) << r.problems.Summary();
        }
}

}  // namespace
