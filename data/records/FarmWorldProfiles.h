/*
 * Holds the farm's saved state as plain rows inside Profile records, with ranges and row limits
 * declared beside the fields. Field plots, grain plots, mine rocks, forest spots, animals and
 * mushroom spots are reached by their position in a list, so the order of those rows is part of
 * the data. Hidden spots, pond fish, firewood and rooms carry a text id instead. The accessors
 * return pointers into the vectors, and such a pointer must not be kept across a change in the
 * list's size.
 */
#pragma once
// Saved-state records of the farm world.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/Pantrel.h"
#include "data/records/Limits.h"
#include "data/records/Lookup.h"

namespace Brindle {

// ---- field, grain plots, rocks, forest and hidden spots ----

struct FarmTile {
    // The coordinates repeat what the row's position says: x 3, y 4 belongs at index 3 * 10 + 4 =
    // 34, and the largest pair, 6 and 9, at 69.
    int x = 0;
    int y = 0;
    std::string status;
    std::string type;
    std::string obj;
    std::string objectName;
    int plantingDay = 0;
    std::string fertilizer;
    int unwatering = 0;
    int havestable = 0;
    // Needed because the constructor below removes the implicit one; it gives a row with zero
    // numbers and empty texts.
    FarmTile() = default;
    // The arguments follow the order of the members. Neighbours often share a type, so two swapped
    // texts or two swapped numbers still compile.
    FarmTile(int x_, int y_, std::string status_, std::string type_, std::string obj_, std::string objectName_,
             int plantingDay_, std::string fertilizer_, int unwatering_, int havestable_)
        : x(x_), y(y_), status(std::move(status_)), type(std::move(type_)), obj(std::move(obj_)),
          objectName(std::move(objectName_)), plantingDay(plantingDay_), fertilizer(std::move(fertilizer_)),
          unwatering(unwatering_), havestable(havestable_) {}
    // The limits name their fields as text, so a renamed member needs the same change there.
    FIELDS(x, y, status, type, obj, objectName, plantingDay, fertilizer, unwatering, havestable)
    LIMITS(engine::Range("x", 0, 6), engine::Range("y", 0, 9), engine::AtLeast("plantingDay", 0),
           engine::AtLeast("unwatering", 0), engine::AtLeast("havestable", 0))
};

// The 70 plots of the field, index x * 10 + y.
struct FarmProfile : Profile {
    // Removing or inserting a row in the middle would shift later plots to wrong coordinates; a
    // cleared plot should keep its row.
    std::vector<FarmTile> tiles;
    // The result points into tiles, so edits through it change the saved plot directly.
    FarmTile* Tile(int index) { return RowAt(tiles, index); }
    // Read-only twin for callers that hold a const profile.
    const FarmTile* Tile(int index) const { return RowAt(tiles, index); }
    // The row limit is ten times the real number of plots, so it does not enforce the exact size.
    RECORD(FarmProfile, tiles)
    // 70 plots.
    LIMITS(engine::Rows("tiles", 700))
};

// Like FarmTile without fertilizer and unwatering. The coordinates have no declared range here;
// just the two day counters have a floor of 0.
struct GrainTile {
    int x = 0;
    int y = 0;
    std::string status;
    std::string type;
    std::string obj;
    std::string objectName;
    int plantingDay = 0;
    int havestable = 0;
    GrainTile() = default;
    GrainTile(int x_, int y_, std::string status_, std::string type_, std::string obj_, std::string objectName_,
              int plantingDay_, int havestable_)
        : x(x_), y(y_), status(std::move(status_)), type(std::move(type_)), obj(std::move(obj_)),
          objectName(std::move(objectName_)), plantingDay(plantingDay_), havestable(havestable_) {}
    FIELDS(x, y, status, type, obj, objectName, plantingDay, havestable)
    LIMITS(engine::AtLeast("plantingDay", 0), engine::AtLeast("havestable", 0))
};

struct GrainFarmProfile : Profile {
    std::vector<GrainTile> tiles;
    // Takes the row number itself, so a caller that starts from x and y has to work out the index
    // first.
    GrainTile* Tile(int index) { return RowAt(tiles, index); }
    const GrainTile* Tile(int index) const { return RowAt(tiles, index); }
    RECORD(GrainFarmProfile, tiles)
    LIMITS(engine::Rows("tiles", kOpenRows))
};

// Both coordinates run from 0 to 3, which gives the 4 by 4 grid.
struct MineTile {
    int x = 0;
    int y = 0;
    std::string status;
    std::string obj;
    MineTile() = default;
    MineTile(int x_, int y_, std::string status_, std::string obj_)
        : x(x_), y(y_), status(std::move(status_)), obj(std::move(obj_)) {}
    FIELDS(x, y, status, obj)
    LIMITS(engine::Range("x", 0, 3), engine::Range("y", 0, 3))
};

// The 16 ore-rock spots, index x * 4 + y.
struct MineProfile : Profile {
    // Spot x 2, y 3 sits at 2 * 4 + 3 = 11, and the last one, 3 and 3, at 15. Rows stay in this
    // order for Tile to find them.
    std::vector<MineTile> tiles;
    MineTile* Tile(int index) { return RowAt(tiles, index); }
    const MineTile* Tile(int index) const { return RowAt(tiles, index); }
    RECORD(MineProfile, tiles)
    // 16 spots.
    LIMITS(engine::Rows("tiles", 160))
};

struct ForestTile {
    int x = 0;
    int y = 0;
    std::string product;
    ForestTile() = default;
    // product is the one state a spot has besides its place.
    ForestTile(int x_, int y_, std::string product_) : x(x_), y(y_), product(std::move(product_)) {}
    FIELDS(x, y, product)
};

// The product spots of the two forest scenes, index x * 3 + y.
struct ForestProductProfile : Profile {
    // The same index means a spot in either scene: 7 is x 2, y 1 in both lists. The caller picks
    // the scene by choosing Tile or Tile2.
    std::vector<ForestTile> tiles;
    std::vector<ForestTile> tiles2;
    ForestTile* Tile(int index) { return RowAt(tiles, index); }
    ForestTile* Tile2(int index) { return RowAt(tiles2, index); }
    RECORD(ForestProductProfile, tiles, tiles2)
    LIMITS(engine::Rows("tiles", kOpenRows), engine::Rows("tiles2", kOpenRows))
};

// Identified by text rather than by grid position, so a search has to compare id.
struct HiddenTile {
    std::string id;
    std::string status;
    std::string obj;
    HiddenTile() = default;
    HiddenTile(std::string id_, std::string status_, std::string obj_)
        : id(std::move(id_)), status(std::move(status_)), obj(std::move(obj_)) {}
    FIELDS(id, status, obj)
};

struct HiddenObjectProfile : Profile {
    std::vector<HiddenTile> tiles;
    RECORD(HiddenObjectProfile, tiles)
    // One spot per row of HiddenObjectTileIDConfig.
    LIMITS(engine::Rows("tiles", kTableRows))
};

// ---- animals ----

// One barn place and the animal in it.
struct Animal {
    // level is text while nextLevel is a number, so the two cannot be compared directly.
    std::string level;
    int point = 0;
    int nextLevel = 0;
    int starveDay = 0;
    int sickDay = 0;
    std::string medicine;
    std::string haveFeed;
    // Just -1 says that no product waits. A default-built animal has 0 here, which is a different
    // state.
    int product = 0;
    std::string productName;
    std::string havePlayed;
    std::string isSell;
    Animal() = default;
    // Eleven arguments in member order, with four numbers in a row from point to sickDay; a mix-up
    // among those is not caught by the compiler.
    Animal(std::string level_, int point_, int nextLevel_, int starveDay_, int sickDay_, std::string medicine_,
           std::string haveFeed_, int product_, std::string productName_, std::string havePlayed_,
           std::string isSell_)
        : level(std::move(level_)), point(point_), nextLevel(nextLevel_), starveDay(starveDay_), sickDay(sickDay_),
          medicine(std::move(medicine_)), haveFeed(std::move(haveFeed_)), product(product_),
          productName(std::move(productName_)), havePlayed(std::move(havePlayed_)), isSell(std::move(isSell_)) {}
    FIELDS(level, point, nextLevel, starveDay, sickDay, medicine, haveFeed, product, productName, havePlayed, isSell)
    // point and the others count up from 0; product is -1 when none waits.
    LIMITS(engine::AtLeast("point", 0), engine::AtLeast("nextLevel", 0), engine::AtLeast("starveDay", 0),
           engine::AtLeast("sickDay", 0), engine::AtLeast("product", -1))
};

struct AnimalDataProfile : Profile {
    int firstPlay = 0;
    int chickenStable = 0;
    int cowStable = 0;
    // Chickens and cows are numbered separately, so index 0 exists in both lists, and both share
    // one row limit.
    std::vector<Animal> chickens;
    std::vector<Animal> cows;
    Animal* Chicken(int index) { return RowAt(chickens, index); }
    Animal* Cow(int index) { return RowAt(cows, index); }
    RECORD(AnimalDataProfile, firstPlay, chickenStable, cowStable, chickens, cows)
    LIMITS(engine::AtLeast("firstPlay", 0), engine::AtLeast("chickenStable", 0), engine::AtLeast("cowStable", 0),
           engine::Rows("chickens", kBarnPlaces), engine::Rows("cows", kBarnPlaces))
};

// ---- fish pond, firewood, mushroom house ----

struct FishPondData {
    std::string id;
    // A single number, unlike the finishTime of RoomProfileData, which is a full calendar date.
    int finishTime = 0;
    FishPondData() = default;
    FishPondData(std::string id_, int finishTime_) : id(std::move(id_)), finishTime(finishTime_) {}
    FIELDS(id, finishTime)
};

struct FishPondProfile : Profile {
    // Starts at 10 places. maxSlot and the rows of data are each held to kPondPlaces but not to
    // one another, so code that adds a fish has to compare the list size with maxSlot itself.
    int maxSlot = 10;
    std::vector<FishPondData> data;
    RECORD(FishPondProfile, maxSlot, data)
    // At most one fish per place.
    LIMITS(engine::Range("maxSlot", 0, kPondPlaces), engine::Rows("data", kPondPlaces))
};

struct FirewoodData {
    std::string id;
    std::string status;
    // The date is spread over three numbers with the same limits as DateData, so all zeros is an
    // accepted value.
    int day = 0;
    int season = 0;
    int year = 0;
    FirewoodData() = default;
    FirewoodData(std::string id_, std::string status_, int day_, int season_, int year_)
        : id(std::move(id_)), status(std::move(status_)), day(day_), season(season_), year(year_) {}
    FIELDS(id, status, day, season, year)
    LIMITS(engine::Range("day", 0, 30), engine::Range("season", 0, 2), engine::AtLeast("year", 0))
};

struct FirewoodProfile : Profile {
    std::vector<FirewoodData> firewoodList;
    RECORD(FirewoodProfile, firewoodList)
    LIMITS(engine::Rows("firewoodList", kOpenRows))
};

// Status is a number here, where the plots and firewood keep theirs as text.
struct MushRoom {
    int Num = 0;
    int Status = 0;
    MushRoom() = default;
    MushRoom(int num, int status) : Num(num), Status(status) {}
    FIELDS(Num, Status)
    LIMITS(engine::AtLeast("Num", 0), engine::AtLeast("Status", 0))
};

struct MushRoomProfile : Profile {
    std::vector<MushRoom> obj;
    // With 22 spots the indices run from 0 to 21.
    MushRoom* Spot(int index) { return RowAt(obj, index); }
    RECORD(MushRoomProfile, obj)
    // 22 spots.
    LIMITS(engine::Rows("obj", kOpenRows))
};

// ---- home ----

// A date of the game calendar.
struct DateData {
    // The limits allow three seasons, 0 to 2, and days up to 30. Day 0 is accepted as well, so an
    // unset date of all zeros passes.
    int day = 0;
    int season = 0;
    int year = 0;
    DateData() = default;
    DateData(int day_, int season_, int year_) : day(day_), season(season_), year(year_) {}
    FIELDS(day, season, year)
    LIMITS(engine::Range("day", 0, 30), engine::Range("season", 0, 2), engine::AtLeast("year", 0))
};

struct RoomProfileData {
    std::string id;
    DateData finishTime;
    RoomProfileData() = default;
    // The date is three plain numbers, so a copy is enough; the id is moved.
    RoomProfileData(std::string id_, DateData finishTime_) : id(std::move(id_)), finishTime(finishTime_) {}
    FIELDS(id, finishTime)
};

struct HomeProfile : Profile {
    // Wood is a plain count with a floor of 0, so spending has to check the stock first.
    int wood = 0;
    std::vector<RoomProfileData> roomInfoList;
    std::vector<std::string> kitchenwareList;
    RECORD(HomeProfile, wood, roomInfoList, kitchenwareList)
    // A room per row of HomeConfig; seven kitchen stations.
    LIMITS(engine::AtLeast("wood", 0), engine::Rows("roomInfoList", kTableRows), engine::Rows("kitchenwareList", kOpenRows))
};

// ---- mini-game mines ----

struct MinigameOreProfile : Profile {
    // Two separate counters with no limits declared, so a negative value is not ruled out here.
    int mole1RareOre = 0;
    int mole2RareOre = 0;
    RECORD(MinigameOreProfile, mole1RareOre, mole2RareOre)
};

struct ActiveMineProfileSlot {
    int GoldAmount = 0;
    int ActiveMineLevel = 0;
    int PickaxeCredits = 0;
    int BombCredits = 0;
    ActiveMineProfileSlot() = default;
    // The parameters are named differently from the fields: gold, level, pickaxes and bombs fill
    // GoldAmount, ActiveMineLevel, PickaxeCredits and BombCredits in that order.
    ActiveMineProfileSlot(int gold, int level, int pickaxes, int bombs)
        : GoldAmount(gold), ActiveMineLevel(level), PickaxeCredits(pickaxes), BombCredits(bombs) {}
    FIELDS(GoldAmount, ActiveMineLevel, PickaxeCredits, BombCredits)
    LIMITS(engine::AtLeast("GoldAmount", 0), engine::AtLeast("ActiveMineLevel", 0), engine::AtLeast("PickaxeCredits", 0),
           engine::AtLeast("BombCredits", 0))
};

struct ActiveMineProfile : Profile {
    std::vector<ActiveMineProfileSlot> profile;
    // The slot the game plays with (element 0); none when the list is empty.
    ActiveMineProfileSlot* Slot() { return RowAt(profile, 0); }
    // Up to ten rows may be stored, though Slot reaches just the first.
    RECORD(ActiveMineProfile, profile)
    // The game plays slot 0.
    LIMITS(engine::Rows("profile", 10))
};

}  // namespace Brindle
