/*
 * Turns an item's effect text into a saved booster row or a number of time machine hours. UseItem
 * parses every parameter before it changes a row, then refreshes the HUD icons. GetSpecial reads
 * the rows back as multipliers, and a day step wears them down. Rows are kept at 0 days rather
 * than erased, and the hours live in a static that each use overwrites.
 */
#include "shell/SpecialItemManager.h"

#include "shell/SpecialItemsUIController.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "shell/DaySteps.h"

namespace Brindle {

int SpecialItemManager::timeMachineTime = 0;

namespace {

// Keeps empty pieces: "x2,,d3" gives "x2", "" and "d3", and an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// The number of a parameter once every occurrence of its letter is removed.
bool parseParameter(std::string text, char letter, int& out) {
    // "x2" becomes "2", and "x-2" becomes "-2", which is accepted here; GetSpecial is what ignores
    // a negative multiplier.
    text.erase(std::remove(text.begin(), text.end(), letter), text.end());
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

}  // namespace

bool SpecialItemManager::UseItem(const std::string& id) {
    // Cleared first, so a use that fails cannot leave the hours of an earlier item behind.
    timeMachineTime = 0;
    const Item* row = DataManager::specialItemsConfig ? DataManager::specialItemsConfig->GetItemById(id) : nullptr;
    if (!row) {
        engine::Log::Warning("SpecialItemManager: no special item '" + id + "'");
        return false;
    }
    const auto colon = row->special.find(':');
    if (colon == std::string::npos) {
        engine::Log::Warning("SpecialItemManager: '" + id + "' has no effect text");
        return false;
    }
    const std::string kind = row->special.substr(0, colon);
    int multiplier = 0, days = 0, hours = 0;
    // Nothing is saved inside this loop, so a bad later parameter leaves the rows as they were.
    // "coin:x2,d3" ends with multiplier 2, days 3 and hours 0; a piece starting with another
    // letter is skipped without an error.
    for (const auto& p : split(row->special.substr(colon + 1), ',')) {
        bool ok = true;
        if (p.rfind('x', 0) == 0) ok = parseParameter(p, 'x', multiplier);
        else if (p.rfind('d', 0) == 0) ok = parseParameter(p, 'd', days);
        else if (p.rfind('h', 0) == 0) ok = parseParameter(p, 'h', hours);
        if (!ok) {
            engine::Log::Warning("SpecialItemManager: '" + id + "' has a bad parameter '" + p + "'");
            return false;
        }
    }
    if (kind != timemachine) {
        CreateSpecialData(kind, multiplier, days);
        SpecialItemsUIController::UpdateUI();
    }
    timeMachineTime = hours;
    // A time machine without positive hours reports false, so the caller keeps it. The clock is
    // not moved here; the caller reads the hours through TimeMachineTime.
    return kind != timemachine || hours > 0;
}

void SpecialItemManager::CreateSpecialData(const std::string& type, int multiply, int day) {
    auto* profile = DataManager::specialProfile;
    if (!profile) return;
    // A second booster of a kind replaces the first: with 3 days of x2 left, an x3 for 1 day
    // leaves 1 day of x3.
    if (auto* row = profile->GetSpecialDataByType(type)) {
        row->day = day;
        row->multiply = multiply;
    } else {
        // The row takes the day before the multiplier, the reverse of this function's own
        // parameters.
        profile->specialList.emplace_back(type, day, multiply);
    }
}

int SpecialItemManager::GetSpecial(const std::string& type) {
    const auto* profile = DataManager::specialProfile;
    if (!profile) return 1;
    const auto* row = profile->GetSpecialDataByType(type);
    // A row without a multiplier, or with one of 0 or less, would wipe out or
    // turn round every gain of its kind: it counts as no booster.
    return row && row->day > 0 && row->multiply > 0 ? row->multiply : 1;
}

void SpecialItemManager::RemoveDayToSpecial(int days) {
    auto* profile = DataManager::specialProfile;
    if (!profile) return;
    // Spent rows stay in the list at 0 days, which lets the icon refresh find them and switch
    // their icons off.
    for (auto& row : profile->specialList)
        if (row.day > 0) row.day = std::max(0, row.day - days);
}

// The day's step (shell/DaySteps.h): the running boosters lose the days that pass.
static const engine::FillHook night(DaySteps::Step("SpecialItemManager.RemoveDayToSpecial"), [](const DayCall& c) {
    SpecialItemManager::RemoveDayToSpecial(c.days);
    return false;
});

}  // namespace Brindle
