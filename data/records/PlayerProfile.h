#pragma once
// The player root record and its rows.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Pantrel.h"

namespace Brindle {

struct PlayerProfile : Profile {
    RECORD(PlayerProfile)
};

}  // namespace Brindle
