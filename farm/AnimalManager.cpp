#include "farm/AnimalManager.h"

#include <algorithm>
#include <cctype>

#include "data/DataManager.h"

namespace Brindle {

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

int AnimalManager::GetNextLevel(const std::string& kind, const std::string& level) {
    constexpr int kNever = 999999;
    const AnimalConfig* config = DataManager::animalConfig;
    if (!config) return kNever;
    for (const AnimalData& a : config->animals) {
        if (a.id != kind) continue;
        for (const AnimalLevel& l : a.levels)
            if (l.id == level) return l.point;
        return kNever;
    }
    return kNever;
}

bool AnimalManager::AddAnimalToFarm(const std::string& kind) {
    AnimalDataProfile* barn = DataManager::animalDataProfile;
    if (!barn) return false;
    const std::string k = lower(kind);
    const bool chicken = k == "chicken";
    if (!chicken && k != "cow") return false;
    const int threshold = GetNextLevel(chicken ? chickenType : cowType, "2");
    std::vector<Animal>& slots = chicken ? barn->chickens : barn->cows;
    for (Animal& slot : slots) {
        if (slot.level != "0") continue;
        slot.level = "1";
        slot.point = 0;
        slot.nextLevel = threshold;
        (chicken ? barn->chickenStable : barn->cowStable) += 1;
        return true;
    }
    return false;
}

}  // namespace Brindle
