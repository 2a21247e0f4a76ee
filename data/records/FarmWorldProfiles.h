#pragma once
// Saved-state records of the farm world.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Pantrel.h"

namespace Brindle {

struct ActiveMineProfile : Profile {
    RECORD(ActiveMineProfile)
};

struct AnimalDataProfile : Profile {
    RECORD(AnimalDataProfile)
};

struct FarmProfile : Profile {
    RECORD(FarmProfile)
};

struct FirewoodProfile : Profile {
    RECORD(FirewoodProfile)
};

struct FishPondProfile : Profile {
    RECORD(FishPondProfile)
};

struct ForestProductProfile : Profile {
    RECORD(ForestProductProfile)
};

struct GrainFarmProfile : Profile {
    RECORD(GrainFarmProfile)
};

struct HiddenObjectProfile : Profile {
    RECORD(HiddenObjectProfile)
};

struct HomeProfile : Profile {
    RECORD(HomeProfile)
};

struct MineProfile : Profile {
    RECORD(MineProfile)
};

struct MinigameOreProfile : Profile {
    RECORD(MinigameOreProfile)
};

struct MushRoomProfile : Profile {
    RECORD(MushRoomProfile)
};

}  // namespace Brindle
