/*
 * Holds the player's root state as one record: a list of slots, the achievement lists and the
 * day's eating bonuses. A slot carries the calendar, balances, position, flags and the bank loan
 * as a nested row with limits of its own. When a record arrives without a slot, Complete answers
 * false and CompleteFrom fills the slots from the packaged record. LIMITS bounds apply to text
 * being read; plain assignments to these public members are not checked here, so code that changes
 * them has to stay within the bounds itself.
 */
#pragma once
// The player root record and its rows.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Pantrel.h"
#include "data/records/Limits.h"

namespace Brindle {

// The day's eating bonuses, in percentage points (the class name is spelled so).
struct SpecialAbilites {
    // A value of 20 means 20 percentage points. LIMITS sets a floor of 0 for the three bonuses and
    // no ceiling.
    int32_t overcharge = 0;
    int32_t discount = 0;
    int32_t animalGrowing = 0;
    FIELDS(overcharge, discount, animalGrowing)
    LIMITS(engine::AtLeast("overcharge", 0), engine::AtLeast("discount", 0), engine::AtLeast("animalGrowing", 0))
};

// The one bank loan and its due date; all five 0 means no loan.
struct Loan {
    int32_t Principle = 0;
    int32_t Interest = 0;
    // A due day may be 0 to 30 because 0 is needed for the state without a loan.
    int32_t Day = 0;
    // Season 0 lies inside the accepted range 0 to 2, so a zero here does not by itself mean there
    // is no loan; ask IsNone.
    int32_t Season = 0;
    int32_t Year = 0;

    Loan() = default;
    Loan(int32_t principle, int32_t interest, int32_t day, int32_t season, int32_t year)
        : Principle(principle), Interest(interest), Day(day), Season(season), Year(year) {}
    // Assigns a fresh Loan, so a field added later is cleared too as long as it has a default
    // value. IsNone names its fields one by one and has to be extended by hand.
    void ResetLoan() { *this = Loan(); }
    // One nonzero field is enough to count as a loan: Loan(0, 0, 5, 1, 2) has nothing owed but
    // still answers false. Clear a repaid loan with ResetLoan rather than by zeroing the amounts.
    bool IsNone() const { return Principle == 0 && Interest == 0 && Day == 0 && Season == 0 && Year == 0; }

    FIELDS(Principle, Interest, Day, Season, Year)
    LIMITS(engine::AtLeast("Principle", 0), engine::AtLeast("Interest", 0), engine::Range("Day", 0, 30),
           engine::Range("Season", 0, 2), engine::AtLeast("Year", 0))
};

// The player's root state. Yes/no texts are "true" and "false".
struct ProfileSlot {
    int32_t Level = 0;
    int32_t Exp = 0;
    int32_t Water = 0;
    int32_t Water2 = 0;
    // Stamina and MaxStamina are each floored at 0 but not checked against each other when read.
    int32_t Stamina = 0;
    int32_t MaxStamina = 0;
    int32_t FallingDown = 0;
    float DayTime = 0.0f;
    int32_t Day = 0;
    int32_t Season = 0;
    int32_t Year = 0;
    std::string Weather;
    std::string Disaster;
    int32_t NoneDisaster = 0;
    int32_t Money = 0;
    int32_t Fame = 0;
    int32_t Diamond = 0;
    std::string InHand;
    std::string Scene;
    // Position and rotation have no entry in LIMITS, so negative coordinates are accepted.
    float PositionX = 0.0f;
    float PositionY = 0.0f;
    float PositionZ = 0.0f;
    float RotationX = 0.0f;
    float RotationY = 0.0f;
    float RotationZ = 0.0f;
    // The four index fields accept -1 as well as positions from 0 up, and have no upper bound, so
    // check them against the list before indexing. RowAt does this and returns null for -1.
    int32_t ToolsIndex = 0;
    int32_t SeedsIndex = 0;
    int32_t BagsIndex = 0;
    int32_t ItemsIndex = 0;
    int32_t BagLevel = 0;
    // A slot made in code starts with empty text here, which is neither "true" nor "false"; a test
    // for "true" and a test for not "false" therefore disagree on it.
    std::string HaveAcceptFactoryOrder;
    std::string HaveAcceptCoopOrder;
    std::string HaveScarecrow;
    std::string HaveDogsHouse;
    std::string HaveFishing;
    std::string BoughtFlowerA;
    std::string BoughtFlowerB;
    std::string BoughtHay;
    std::string BoughtCart;
    std::string BoughtWindMill;
    std::string AlertObjective;
    std::string HaveLogin;
    std::string GoldenCampaign;
    std::string CameForm;
    std::string LastScene;
    std::string SoundOn;
    std::string TutorialIn;
    // An integer, unlike the text flags above, with a floor of 0 but no ceiling, so values over 1
    // are accepted.
    int32_t HideGuideSell = 0;
    int32_t HideGuideBuy = 0;
    std::string TutorialAnimal;
    ::Brindle::Loan Loan;
    std::vector<std::string> features;
    int32_t IsShowGOTDOnToDay = 0;
    int32_t IsNeedShowGOTD = 0;
    int32_t IsShowAnimalTutorial = 0;
    int32_t IsGetFreeCard = 0;
    int32_t IsShowElfToday = 0;
    int32_t IsCallElf = 0;
    int32_t ElfType = 0;
    int32_t IsOpenChestTheFirstTime = 0;
    int32_t IsOpenChestToday = 0;

    // A new member has to be added to this list by hand, and to LIMITS below if its range matters.
    FIELDS(Level, Exp, Water, Water2, Stamina, MaxStamina, FallingDown, DayTime, Day, Season, Year, Weather,
           Disaster, NoneDisaster, Money, Fame, Diamond, InHand, Scene, PositionX, PositionY, PositionZ, RotationX,
           RotationY, RotationZ, ToolsIndex, SeedsIndex, BagsIndex, ItemsIndex, BagLevel, HaveAcceptFactoryOrder,
           HaveAcceptCoopOrder, HaveScarecrow, HaveDogsHouse, HaveFishing, BoughtFlowerA, BoughtFlowerB, BoughtHay,
           BoughtCart, BoughtWindMill, AlertObjective, HaveLogin, GoldenCampaign, CameForm, LastScene, SoundOn,
           TutorialIn, HideGuideSell, HideGuideBuy, TutorialAnimal, Loan, features, IsShowGOTDOnToDay,
           IsNeedShowGOTD, IsShowAnimalTutorial, IsGetFreeCard, IsShowElfToday, IsCallElf, ElfType,
           IsOpenChestTheFirstTime, IsOpenChestToday)
    // Money has no floor: spending more than the balance leaves a debt.
    LIMITS(engine::Range("Level", 0, 50), engine::AtLeast("Exp", 0), engine::AtLeast("Water", 0),
           engine::AtLeast("Water2", 0), engine::AtLeast("Stamina", 0), engine::AtLeast("MaxStamina", 0),
           engine::AtLeast("FallingDown", 0), engine::AtLeast("DayTime", 0), engine::Range("Day", 0, 30),
           engine::Range("Season", 0, 2), engine::AtLeast("Year", 0), engine::AtLeast("NoneDisaster", 0),
           engine::AtLeast("Fame", 0), engine::AtLeast("Diamond", 0), engine::AtLeast("ToolsIndex", -1),
           engine::AtLeast("SeedsIndex", -1), engine::AtLeast("BagsIndex", -1), engine::AtLeast("ItemsIndex", -1),
           engine::Range("BagLevel", 0, 4), engine::AtLeast("HideGuideSell", 0), engine::AtLeast("HideGuideBuy", 0),
           engine::Rows("features", kTableRows), engine::AtLeast("IsShowGOTDOnToDay", 0),
           engine::AtLeast("IsNeedShowGOTD", 0), engine::AtLeast("IsShowAnimalTutorial", 0),
           engine::AtLeast("IsGetFreeCard", 0), engine::AtLeast("IsShowElfToday", 0), engine::AtLeast("IsCallElf", 0),
           engine::Range("ElfType", 0, 2), engine::AtLeast("IsOpenChestTheFirstTime", 0),
           engine::AtLeast("IsOpenChestToday", 0))
};

struct PlayerProfile : Profile {
    // Up to 10 slots are accepted although slot 0 is the one played. Check Complete before reading
    // profile[0], since the list may be empty.
    std::vector<ProfileSlot> profile;
    std::vector<std::string> achievements;
    std::vector<std::string> queuePostAchievements;
    // Always present: a record read without it has an empty one.
    SpecialAbilites specialAbilities;

    // Exact, case-sensitive scan of the queue alone; an id found only in achievements gives false,
    // as does an empty queue.
    bool IsInQueuePostAchievement(const std::string& id) const {
        return std::find(queuePostAchievements.begin(), queuePostAchievements.end(), id) !=
               queuePostAchievements.end();
    }
    bool HasQueuePostAchievement() const { return !queuePostAchievements.empty(); }

    // The game plays slot 0: a record read without one takes the packaged default's.
    bool Complete() const override { return !profile.empty(); }
    // Replaces the whole slot list and leaves achievements, the queue and the bonuses as they were
    // read. Calling it on a record that already has a slot would overwrite the player's progress,
    // so test Complete first. The pointer form of dynamic_cast gives null for another record type,
    // and then nothing changes. If the packaged record has no slot either, this one stays
    // incomplete.
    void CompleteFrom(const PantrelObject& packaged) override {
        if (const auto* p = dynamic_cast<const PlayerProfile*>(&packaged)) profile = p->profile;
    }

    RECORD(PlayerProfile, profile, achievements, queuePostAchievements, specialAbilities)
    // One slot is all the game plays.
    LIMITS(engine::Rows("profile", 10), engine::Rows("achievements", kOpenRows),
           engine::Rows("queuePostAchievements", kOpenRows))
};

}  // namespace Brindle
