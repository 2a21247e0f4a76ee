/*
 * Keeps the barn's chickens and cows in slots of the animal profile and moves them through a day.
 * Level is a text that doubles as the slot's state: 0 marks a free slot, 1 to 5 an animal. At the
 * day's end feed, hunger and sickness change points and level, after which products are drawn for
 * the new level. Sold and dead animals leave by having their slot emptied, with the stable counter
 * lowered alongside. The hooks at the bottom attach these operations to the day's steps and show
 * their dialogs.
 */
#include "farm/AnimalManager.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/records/Lookup.h"
#include "engine/base/Numbers.h"
#include "engine/core/Hook.h"
#include "engine/core/Random.h"
#include "shell/DaySteps.h"
#include "shell/MoneyManager.h"
#include "shell/SpecialItemManager.h"
#include "shell/TimeManager.h"
#include "shell/WarningDialog.h"
#include "village/SkillManager.h"

namespace Brindle {

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const AnimalData* kindRow(const std::string& kind) {
    if (!DataManager::animalConfig) return nullptr;
    const std::string k = lower(kind);
    for (const auto& row : DataManager::animalConfig->animals)
        if (lower(row.id) == k) return &row;
    return nullptr;
}

int booster() { return SpecialItemManager::GetSpecial("growth"); }

// Counters come from saves: they stay within int whatever a record holds.
void add(int& value, long long delta) {
    value = engine::SaturatingCast<int>(static_cast<double>(static_cast<long long>(value) + delta));
}

// The last row of the id counts; 6000 without one.
int sellPrice(const std::string& id) {
    int price = AnimalManager::kDefaultPrice;
    if (DataManager::itemsConfig)
        for (const auto& row : DataManager::itemsConfig->item)
            if (row.id == id) price = row.sellPrice;
    return price;
}

// Empties every slot that `gone` picks and answers how many it emptied.
template <class Pick>
int removeWhere(std::vector<Animal>& slots, const std::string& medicine, int& counter, Pick gone) {
    // A slot is overwritten and not erased, so the positions of the other animals, by which Slot
    // finds them, do not shift. The counter falls by one for each.
    int removed = 0;
    for (auto& slot : slots)
        if (gone(slot)) {
            slot = AnimalManager::EmptySlot(medicine);
            add(counter, -1);
            ++removed;
        }
    return removed;
}

}  // namespace

bool AnimalManager::IsChicken(const std::string& kind) { return lower(kind) == "chicken"; }
bool AnimalManager::IsCow(const std::string& kind) { return lower(kind) == "cow"; }

int AnimalManager::LevelNumber(const std::string& level) {
    int n = 0;
    auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), n);
    // The whole text must be a number: 3 gives 3 and -1 gives -1, but max, 3x and an empty text
    // give 0.
    if (ec != std::errc() || end != level.data() + level.size()) return 0;
    return n;
}

std::vector<Animal>* AnimalManager::Slots(const std::string& kind) {
    auto* barn = DataManager::animalDataProfile;
    if (!barn) return nullptr;
    if (IsChicken(kind)) return &barn->chickens;
    if (IsCow(kind)) return &barn->cows;
    return nullptr;
}

Animal* AnimalManager::Slot(const std::string& kind, int index) {
    auto* slots = Slots(kind);
    return slots ? RowAt(*slots, index) : nullptr;
}

Animal AnimalManager::EmptySlot(const std::string& medicine) {
    return Animal("0", 0, 0, 0, 0, medicine, "none", -1, "none", "false", "false");
}

bool AnimalManager::AddAnimalToFarm(const std::string& kind) {
    // A new animal starts at level 1, so its first goal is the threshold of level 2.
    const int threshold = GetNextLevel(kind, "2");
    auto* slots = Slots(kind);
    if (!slots) return false;
    for (auto& slot : *slots) {
        if (slot.level != "0") continue;
        slot.level = "1";
        slot.point = 0;
        slot.nextLevel = threshold;
        auto* barn = DataManager::animalDataProfile;
        add(IsChicken(kind) ? barn->chickenStable : barn->cowStable, 1);
        return true;
    }
    return false;
}

bool AnimalManager::IsStableFull(const std::string& kind) {
    const auto* slots = Slots(kind);
    if (!slots) return false;
    // A slot at -1 counts neither as free nor as taken: -1 and 3 make a full stable, while a
    // stable of nothing but -1, or without slots, is not full.
    bool open = false;
    for (const Animal& slot : *slots) {
        if (slot.level == "0") return false;
        if (slot.level != "-1") open = true;
    }
    return open;
}

int AnimalManager::GetNextLevel(const std::string& kind, const std::string& level) {
    const AnimalData* row = kindRow(kind);
    if (!row) return kMissingThreshold;
    const AnimalLevel* found = FirstWhere(row->levels, &AnimalLevel::id, level);
    return found ? found->point : kMissingThreshold;
}

int AnimalManager::GetActionPoint(const std::string& action) {
    if (!DataManager::animalConfig) return 0;
    const ActionAnimal* found = FirstWhere(DataManager::animalConfig->actions, &ActionAnimal::id, action);
    return found ? found->point : 0;
}

void AnimalManager::AddGrowthPointByEndDay(int days) {
    auto* barn = DataManager::animalDataProfile;
    if (!barn) return;
    for (auto& slot : barn->chickens) AddGrowthPointByEndDay(days, slot, chickenType);
    for (auto& slot : barn->cows) AddGrowthPointByEndDay(days, slot, cowType);
    // Products come after growth, so an animal that has just gained or lost a level gives the
    // product of the new one.
    SetProduct("chicken");
    SetProduct("cow");
}

void AnimalManager::AddGrowthPointByEndDay(int days, Animal& a, const std::string& kind) {
    if (a.level == "-1" || a.level == "0") {
        a.haveFeed = "none";
        return;
    }
    if (a.sickDay != 0) {
        // A sick animal eats without gain (its hunger count starts again) and
        // loses points once, whatever the days.
        if (a.haveFeed != "none") {
            a.starveDay = 0;
            a.haveFeed = "none";
        }
        add(a.sickDay, days);
        add(a.point, -5);
        if (a.point < 0) {
            // Only levels 4 and 5 can fall back. At level 4 with 3 points the loss leaves -2, so
            // the animal returns to level 3 with its points set to that level's threshold; at
            // level 2 the points just stop at 0.
            const int level = LevelNumber(a.level);
            if (level == 4 || level == 5) {
                a.level = std::to_string(level - 1);
                a.point = GetNextLevel(kind, a.level);
            } else {
                a.point = 0;
            }
        }
    } else if (a.haveFeed != "none") {
        add(a.point, static_cast<long long>(GetActionPoint(a.haveFeed)) * booster());
        a.starveDay = 0;
        a.haveFeed = "none";
        SetAnimalGrowth(a, kind);
    } else {
        add(a.starveDay, days);
        // Steps of one day make an unfed animal sick on the third, with sickDay 1. A two-day step
        // from 2 lands on 4 and sets sickDay 2. From then on the sick branch above does the
        // counting.
        if (a.starveDay == 3) add(a.sickDay, 1);
        else if (a.starveDay == 4) add(a.sickDay, 2);
    }
    a.havePlayed = "false";
}

void AnimalManager::SetAnimalGrowth(Animal& a, const std::string& kind) {
    const int level = LevelNumber(a.level);
    // One level at most per call, and points above the threshold are lost: at level 2 with 130
    // points and a goal of 120 the animal becomes level 3 with 0 points and aims at level 4.
    if (level < 1 || level > 4 || a.point < a.nextLevel) return;
    a.level = std::to_string(level + 1);
    a.point = 0;
    // An animal rising from 4 to 5 would aim at 4 + 2 = 6, which is past the last level, so its
    // goal is read under max.
    a.nextLevel = level + 2 > 5 ? GetNextLevel(kind, "max") : GetNextLevel(kind, std::to_string(level + 2));
}

void AnimalManager::SetProduct(const std::string& kind) {
    auto* slots = Slots(kind);
    if (!slots) return;
    for (auto& slot : *slots) {
        if (slot.level == "0") continue;
        slot.product = engine::Random::Range(0, 100) % 3;
        slot.productName = slot.level == "5" ? GetAnimalProduct(kind, "max") : GetAnimalProduct(kind, slot.level);
    }
}

std::string AnimalManager::GetAnimalProduct(const std::string& kind, const std::string& level) {
    const int draw = engine::Random::Range(0, 100);
    const AnimalData* row = kindRow(kind);
    if (!row) return "none";
    const AnimalProduct* found = FirstWhere(row->products, &AnimalProduct::id, level);
    if (!found) return "none";
    if (level != "max") return found->item;
    // The draw runs from 0 to 99, so a rate of 30 gives the max product in 30 of 100 cases; the
    // others fall back to level 5's ordinary item.
    if (static_cast<float>(draw) < found->rate) return found->item;
    return GetAnimalProduct(kind, 5);
}

std::string AnimalManager::GetAnimalProduct(const std::string& kind, int level) {
    const AnimalData* row = kindRow(kind);
    if (!row) return "none";
    const AnimalProduct* found = FirstWhere(row->products, &AnimalProduct::id, std::to_string(level));
    return found ? found->item : "none";
}

void AnimalManager::AddGrowthPointByAction(const std::string& action, const std::string& kind, int index) {
    Animal* a = Slot(kind, index);
    if (!a) return;
    // The skill points are added before the booster multiplies: 5 for the action, 2 for skill and
    // a booster of 2 give 14. The level is not checked here; it can rise at the day's end, if the
    // animal is fed.
    add(a->point, static_cast<long long>(booster()) *
                      (static_cast<long long>(GetActionPoint(action)) + SkillManager::GetGrowingPoint()));
}

void AnimalManager::CheckAnimalDied() {
    listWarning.clear();
    auto* barn = DataManager::animalDataProfile;
    if (!barn) return;
    // Three days of sickness are survived; a count of 4 is fatal.
    auto dying = [](const Animal& a) { return a.sickDay > 3; };
    const int chickens = removeWhere(barn->chickens, "ChickenMedicine", barn->chickenStable, dying);
    const int cows = removeWhere(barn->cows, "CowMedicine", barn->cowStable, dying);
    if (chickens > 0)
        listWarning.push_back(
            TextManager::Replace(TextManager::GetText("ChickensDiedDialog"), "[num]", std::to_string(chickens)));
    if (cows > 0)
        listWarning.push_back(TextManager::Replace(TextManager::GetText("CowsDiedDialog"), "[num]", std::to_string(cows)));
}

int AnimalManager::CheckAnimalWasSell() {
    auto* barn = DataManager::animalDataProfile;
    if (!barn) return 0;
    auto marked = [](const Animal& a) { return a.isSell == "true"; };
    // The slots are emptied before the sum is worked out, so a second call finds nothing and
    // answers 0; the caller must use the first answer.
    const int chickens = removeWhere(barn->chickens, "ChickenMedicine", barn->chickenStable, marked);
    const int cows = removeWhere(barn->cows, "CowMedicine", barn->cowStable, marked);
    if (chickens + cows == 0) return 0;
    const float overcharge = SkillManager::GetOverchargePoint();
    // Two chickens and one cow at 6000 with an overcharge of 0.5 make 1.5 times 18000, which is
    // 27000. Fractions are cut off.
    const float total = (1.0f + overcharge) * (static_cast<float>(sellPrice(chickenType)) * static_cast<float>(chickens) +
                                               static_cast<float>(sellPrice(cowType)) * static_cast<float>(cows));
    return engine::SaturatingCast<int>(std::trunc(static_cast<double>(total)));
}


// ---- the day's steps (shell/DaySteps.h) ----

namespace {
const engine::FillHook growth(DaySteps::Step("AnimalManager.AddGrowthPointByEndDay"), [](const DayCall& c) {
    AnimalManager::AddGrowthPointByEndDay(c.days);
    return false;
});
// The morning: the animals sold the evening before are paid (the coin booster applies).
const engine::FillHook sold(DaySteps::Step("AnimalManager.CheckAnimalWasSell"), [](const DayCall&) {
    const int payment = AnimalManager::CheckAnimalWasSell();
    if (payment <= 0) return false;
    MoneyManager::AddMoney(payment, true);
    if (WarningDialog* d = WarningDialog::Instance()) d->ShowDialogAnimalSold("AnimalSold", payment);
    return true;
});
// The animals sick too long die; their texts show one per close of the dialog.
const engine::FillHook died(DaySteps::Step("AnimalManager.CheckAnimalDied"), [](const DayCall& c) {
    std::vector<std::string>& queue = AnimalManager::listWarning;
    // The first call fills the queue. A repeat removes the text shown last, which stayed at the
    // front until now, and the step answers false when none is left.
    if (!c.again) AnimalManager::CheckAnimalDied();
    else if (!queue.empty()) queue.erase(queue.begin());
    if (queue.empty()) return false;
    if (WarningDialog* d = WarningDialog::Instance()) d->ShowDialogAnimalDied(queue.front());
    return true;
});
}  // namespace

}  // namespace Brindle
