#pragma once
// Saved-state records of goods, villagers, progress, mail and the park.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Pantrel.h"

namespace Brindle {

struct AvatarParkProfile : Profile {
    RECORD(AvatarParkProfile)
};

struct BagsProfile : Profile {
    RECORD(BagsProfile)
};

struct CollectionProfile : Profile {
    RECORD(CollectionProfile)
};

struct CookingProfile : Profile {
    RECORD(CookingProfile)
};

struct EventMailProfile : Profile {
    RECORD(EventMailProfile)
};

struct FeatureProfile : Profile {
    RECORD(FeatureProfile)
};

struct FridgeProfile : Profile {
    RECORD(FridgeProfile)
};

struct GiftShopProfile : Profile {
    RECORD(GiftShopProfile)
};

struct ItemsProfile : Profile {
    RECORD(ItemsProfile)
};

struct MailProfile : Profile {
    RECORD(MailProfile)
};

struct NpcProfile : Profile {
    RECORD(NpcProfile)
};

struct OrderProfile : Profile {
    RECORD(OrderProfile)
};

struct ParkEventProfile : Profile {
    int64_t santaNewYearCooldownTimeStamp = 0;
    RECORD(ParkEventProfile, santaNewYearCooldownTimeStamp)
};

struct QuestProfile : Profile {
    RECORD(QuestProfile)
};

struct SeedsProfile : Profile {
    RECORD(SeedsProfile)
};

struct SkillProfile : Profile {
    RECORD(SkillProfile)
};

struct SpecialProfile : Profile {
    RECORD(SpecialProfile)
};

struct ToolShopProfile : Profile {
    RECORD(ToolShopProfile)
};

struct ToolsProfile : Profile {
    RECORD(ToolsProfile)
};

struct WarehouseProfile : Profile {
    RECORD(WarehouseProfile)
};

}  // namespace Brindle
