/*
 * Turns a food's special text into a change of the player's numbers. Eat looks the item up and
 * splits its text, SetSpecial reads the amount and picks the effect, and the Add methods turn a
 * percent into units before adding under a cap. Stamina sits in the save slot, the other three
 * totals in the player's specialAbilities. Malformed text changes nothing.
 */
#include "economy/EatManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/DataManager.h"
#include "engine/base/Numbers.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "shell/ActionController.h"

namespace Brindle {

namespace {


// The maximum level of a skill row, the base of a percent bonus; 0 without a row.
int skillBase(const char* id) {
    const SkillConfig* c = DataManager::skillConfig;
    const SkillList* row = c ? c->GetSkillListById(id) : nullptr;
    return row ? row->maxLevel : 0;
}

// value + amount, held to [.., cap].
int addCapped(int value, int amount, int cap) {
    // Summed in 64 bits so a huge amount cannot overflow before the cap applies: 90 + 30 with a
    // cap of 100 gives 100.
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<int>(std::min<std::int64_t>(sum, cap));
}

SpecialAbilites* day() {
    PlayerProfile* p = DataManager::Player();
    return p ? &p->specialAbilities : nullptr;
}

int cap(int FoodConfig::*field) {
    const FoodConfig* f = DataManager::foodConfig;
    // Without a config the cap is 0, so a bonus cannot rise above 0.
    return f ? f->*field : 0;
}

}  // namespace

void EatManager::Awake() { Instance = this; }
void EatManager::OnDestroy() {
    // Cleared only if still ours, so a newer instance stays published.
    if (Instance == this) Instance = nullptr;
}

int EatManager::Percent(int amount, int base) {
    const float v = (static_cast<float>(amount) * 0.01f) * static_cast<float>(base);
    // 50 percent of 5 is 2.5, which becomes 2.
    return engine::SaturatingCast<int>(std::trunc(v));
}

void EatManager::Eat(const std::string& id) {
    const ItemsConfig* items = DataManager::itemsConfig;
    const Item* item = items ? items->GetItemById(id) : nullptr;
    if (!item) return;
    const std::string& s = item->special;
    const size_t colon = s.find(':');
    // Exactly one colon is accepted: "stamina:30" splits into "stamina" and "30".
    if (colon == std::string::npos || s.find(':', colon + 1) != std::string::npos) return;
    SetSpecial(s.substr(0, colon), s.substr(colon + 1));
}

void EatManager::SetSpecial(const std::string& special, const std::string& amountStr) {
    std::string digits = amountStr;
    const bool isPercent = digits.find('p') != std::string::npos;
    digits.erase(std::remove(digits.begin(), digits.end(), 'p'), digits.end());
    int amount = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), amount);
    // from_chars stops at the first non-digit, so "30x" is caught by the end check; a number too
    // big for int sets ec.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || amount < 0) return;
    if (special == "stamina") AddStamina(amount, isPercent);
    else if (special == "overcharge") AddOvercharge(amount, isPercent);
    else if (special == "discount") AddDiscount(amount, isPercent);
    else if (special == "growing") AddGrowingPoint(amount, isPercent);
}

void EatManager::AddStamina(int amount, bool isPercent) {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    // The percent is of the maximum, not of what is left: "50p" with a maximum of 200 adds 100.
    if (isPercent) amount = Percent(amount, s->MaxStamina);
    s->Stamina = addCapped(s->Stamina, amount, s->MaxStamina);
}

void EatManager::AddOvercharge(int amount, bool isPercent) {
    SpecialAbilites* d = day();
    if (!d) return;
    // Without the skill row the base is 0, so a percent adds nothing while a plain amount still
    // counts.
    if (isPercent) amount = Percent(amount, skillBase("Skill_02"));
    d->overcharge = addCapped(d->overcharge, amount, cap(&FoodConfig::maxOvercharge));
}

void EatManager::AddDiscount(int amount, bool isPercent) {
    SpecialAbilites* d = day();
    if (!d) return;
    if (isPercent) amount = Percent(amount, skillBase("Skill_03"));
    d->discount = addCapped(d->discount, amount, cap(&FoodConfig::maxDiscount));
}

void EatManager::AddGrowingPoint(int amount, bool isPercent) {
    SpecialAbilites* d = day();
    if (!d) return;
    if (isPercent) amount = Percent(amount, skillBase("Skill_04"));
    d->animalGrowing = addCapped(d->animalGrowing, amount, cap(&FoodConfig::maxGrowing));
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::EatManager, "EatManager")
