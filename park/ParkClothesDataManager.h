#pragma once
// The park's clothing table as the avatar reads it: the positions a piece is
// worn in, the wardrobe's pages, each gender's first piece of every position
// (its default outfit), and what the player owns. A row names its gender
// ("male", "female" or "all") and its position by text; rows for "all" are
// kept under "all", so a gender's defaults come from its own rows.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/records/GoodsProfiles.h"
#include "data/records/ServiceConfigs.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

enum class PositionType { gender = 0, hair = 1, top = 2, bottom = 3, foots = 4, hatacc = 5, pet = 6 };
enum class ClothesType { gender = 0, hair = 1, top = 2, bottom = 3, foots = 4, events = 5 };

const char* PositionName(PositionType p);
const char* ClothesTypeName(ClothesType t);
std::optional<ClothesType> ClothesTypeOf(const std::string& name);

class ParkClothesDataManager : public engine::Behaviour {
public:
    FIELDS()
    static inline const std::string female = "female";
    static inline const std::string male = "male";
    static inline const std::string all = "all";
    static inline const std::vector<PositionType> defaultPositionList{PositionType::hair, PositionType::top,
                                                                       PositionType::bottom, PositionType::foots};

    static ParkClothingConfig* parkClothingCF();
    static AvatarParkProfile* avatarProfile();

    // The position a name stands for; nothing for a name that is none.
    static std::optional<PositionType> GetPostionType(const std::string& text);
    // The first row of that gender and position; nullptr when either has none.
    static const ClothingData* GetFirstDataForGenderAndPosition(const std::string& gender, PositionType position);
    static const ClothingData* GetFirstDataForGenderAndPosition(const std::string& gender, const std::string& position);
    // The gender's default outfit: the first row of hair, top, bottom and foots
    // (nullptr where the gender has none).
    static std::vector<const ClothingData*> GetFirstDataListForGender(const std::string& gender);
    static bool IsHadClothes(const std::string& id);
    // Only a hat or accessory and a pet can be taken off.
    static bool IsCanUnequipClothes(const ClothingData& row);

    // A working outfit's id in a position ("" for "gender"), and setting it.
    static const std::string& OutfitPiece(const ParkAvatarClothesData& outfit, PositionType p);
    static void SetOutfitPiece(ParkAvatarClothesData& outfit, PositionType p, const std::string& id);

    // The lookup, built on first use from the table (engine/core/ClassState.h forgets it).
    static const std::map<std::string, std::map<PositionType, std::vector<const ClothingData*>>>& Lookup();
};

}  // namespace Brindle
