/*
 * Answers questions about the clothing table and the player's pieces. Lookup groups the table's
 * rows by gender and position and keeps the result until the config changes; the default-outfit
 * queries take the first row of a group. The groups hold pointers into the config's own list, not
 * copies. Ownership is read straight from the avatar profile.
 */
#include "park/ParkClothesDataManager.h"

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"

namespace Brindle {

REGISTER_COMPONENT(ParkClothesDataManager)

namespace {
using Table = std::map<std::string, std::map<PositionType, std::vector<const ClothingData*>>>;
Table g_lookup;
const ParkClothingConfig* g_builtFrom = nullptr;
// Forgetting the source pointer along with the table forces a rebuild even if the next config
// happens to lie at the same address.
const engine::ClassState resetLookup("ParkClothesDataManager", [] {
    g_lookup.clear();
    g_builtFrom = nullptr;
});

// Both arrays are indexed by the enum values, so their order must follow PositionType and
// ClothesType, and the search loops' bounds of 7 and 6 must follow their lengths. The lists part
// at index 5: "hatacc" here, "events" below.
const char* kPositions[] = {"gender", "hair", "top", "bottom", "foots", "hatacc", "pet"};
const char* kTypes[] = {"gender", "hair", "top", "bottom", "foots", "events"};
const std::string kNone;
}  // namespace

const char* PositionName(PositionType p) { return kPositions[static_cast<int>(p)]; }
const char* ClothesTypeName(ClothesType t) { return kTypes[static_cast<int>(t)]; }

std::optional<ClothesType> ClothesTypeOf(const std::string& name) {
    for (int i = 0; i < 6; ++i)
        if (name == kTypes[i]) return static_cast<ClothesType>(i);
    return std::nullopt;
}

const std::string& ParkClothesDataManager::OutfitPiece(const ParkAvatarClothesData& outfit, PositionType p) {
    switch (p) {
        case PositionType::hair: return outfit.hair;
        case PositionType::top: return outfit.top;
        case PositionType::bottom: return outfit.bottom;
        case PositionType::foots: return outfit.foots;
        case PositionType::hatacc: return outfit.hatacc;
        case PositionType::pet: return outfit.pet;
        default: return kNone;
    }
}

void ParkClothesDataManager::SetOutfitPiece(ParkAvatarClothesData& outfit, PositionType p, const std::string& id) {
    switch (p) {
        case PositionType::hair: outfit.hair = id; break;
        case PositionType::top: outfit.top = id; break;
        case PositionType::bottom: outfit.bottom = id; break;
        case PositionType::foots: outfit.foots = id; break;
        case PositionType::hatacc: outfit.hatacc = id; break;
        case PositionType::pet: outfit.pet = id; break;
        // The outfit has no slot for a gender, so setting one changes nothing.
        default: break;
    }
}

ParkClothingConfig* ParkClothesDataManager::parkClothingCF() { return DataManager::parkClothingConfig; }
AvatarParkProfile* ParkClothesDataManager::avatarProfile() { return DataManager::avatarParkProfile; }

std::optional<PositionType> ParkClothesDataManager::GetPostionType(const std::string& text) {
    for (int i = 0; i < 7; ++i)
        if (text == kPositions[i]) return static_cast<PositionType>(i);
    return std::nullopt;
}

const Table& ParkClothesDataManager::Lookup() {
    const ParkClothingConfig* cf = parkClothingCF();
    // The table of this run's registry; the rows stay where they are while it lives.
    if (g_builtFrom != cf || (g_lookup.empty() && cf && !cf->clothingList.empty())) {
        // Reached when the config is another object, or when the table is empty although the
        // config has rows, as after a first call made before they were filled in.
        g_lookup.clear();
        g_builtFrom = cf;
        if (cf)
            for (const auto& row : cf->clothingList) {
                auto position = GetPostionType(row.Position);
                if (!position) {
                    engine::Log::Warning("ParkClothingConfig: " + row.Id + " names no position ('" + row.Position + "')");
                    // The row is left out of the lookup; the others are still taken.
                    continue;
                }
                // Rows are added in table order, which makes front() the first row of its group:
                // of two "male" rows for "hair", the upper one is the default. The stored address
                // is valid only while clothingList neither moves nor drops its elements.
                g_lookup[row.Gender][*position].push_back(&row);
            }
    }
    return g_lookup;
}

const ClothingData* ParkClothesDataManager::GetFirstDataForGenderAndPosition(const std::string& gender,
                                                                            PositionType position) {
    const Table& t = Lookup();
    auto g = t.find(gender);
    if (g == t.end()) return nullptr;
    auto p = g->second.find(position);
    if (p == g->second.end() || p->second.empty()) return nullptr;
    return p->second.front();
}

const ClothingData* ParkClothesDataManager::GetFirstDataForGenderAndPosition(const std::string& gender,
                                                                            const std::string& position) {
    auto p = GetPostionType(position);
    return p ? GetFirstDataForGenderAndPosition(gender, *p) : nullptr;
}

std::vector<const ClothingData*> ParkClothesDataManager::GetFirstDataListForGender(const std::string& gender) {
    std::vector<const ClothingData*> out;
    // A missing piece is kept as nullptr, so the list has four entries in the order hair, top,
    // bottom, foots, and a caller must check each one.
    for (PositionType p : defaultPositionList) out.push_back(GetFirstDataForGenderAndPosition(gender, p));
    return out;
}

// Without a profile the player counts as owning nothing.
bool ParkClothesDataManager::IsHadClothes(const std::string& id) {
    const AvatarParkProfile* p = avatarProfile();
    if (!p) return false;
    for (const auto& owned : p->myClothingList)
        if (owned == id) return true;
    return false;
}

bool ParkClothesDataManager::IsCanUnequipClothes(const ClothingData& row) {
    return row.Position == "hatacc" || row.Position == "pet";
}

}  // namespace Brindle
