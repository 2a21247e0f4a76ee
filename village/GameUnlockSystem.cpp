#include "village/GameUnlockSystem.h"

#include <charconv>

#include "data/DataManager.h"
#include "engine/base/Log.h"

namespace Brindle {

namespace {

std::string without(std::string text, const std::string& word) {
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word)) text.erase(at, word.size());
    return text;
}

bool wholeNumber(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

const FeatureData* configRow(const std::string& id) {
    if (!DataManager::featureConfig) return nullptr;
    return FirstWhere(DataManager::featureConfig->features, &FeatureData::id, id);
}

}  // namespace

std::string GameUnlockSystem::GetAvailable(const std::string& id) {
    if (!DataManager::featureProfile) return "false";
    const auto* row = FirstWhere(DataManager::featureProfile->features, &Feature::id, id);
    return row ? row->available : "false";
}

void GameUnlockSystem::SetAvailable(const std::string& id, const std::string& msg) {
    auto* profile = DataManager::featureProfile;
    if (!profile) return;
    bool found = false;
    for (auto& row : profile->features)
        if (row.id == id) {
            row.available = msg;
            found = true;
        }
    if (!found) profile->features.emplace_back(id, 0, 0, msg);
    // Only an unlock opens a stable slot: any other message is just the flag.
    if (msg == "true" && id.find("Stable") != std::string::npos) SetAnimalStableIsAvailable(id);
}

int GameUnlockSystem::GetRequireGem(const std::string& id) {
    const auto* row = configRow(id);
    return row ? row->diamond : 10;
}

int GameUnlockSystem::GetRequireMoney(const std::string& id) {
    const auto* row = configRow(id);
    return row ? row->money : 1000;
}

// The slot named by what is left of a stable id once "Stable" and the kind
// are taken out: a locked slot (level "-1") becomes an empty open one (level
// "0"). A slot already open, above all one holding an animal, is never reset;
// a number that is not one, or outside the list, is ignored.
static void openSlot(const std::string& id, const std::string& rest, const std::string& kind, std::vector<Animal>& slots) {
    if (rest.find(kind) == std::string::npos) return;
    int index = 0;
    if (!wholeNumber(without(rest, kind), index)) {
        engine::Log::Warning("GameUnlockSystem: '" + id + "' names no stable slot");
        return;
    }
    Animal* animal = RowAt(slots, index);
    if (!animal) engine::Log::Warning("GameUnlockSystem: the animal records have no slot for '" + id + "'");
    else if (animal->level == "-1") animal->level = "0";
}

void GameUnlockSystem::SetAnimalStableIsAvailable(const std::string& id) {
    if (id.find("Stable") == std::string::npos || !DataManager::animalDataProfile) return;
    const std::string rest = without(id, "Stable");
    openSlot(id, rest, "Chicken", DataManager::animalDataProfile->chickens);
    openSlot(id, rest, "Cow", DataManager::animalDataProfile->cows);
}

}  // namespace Brindle
