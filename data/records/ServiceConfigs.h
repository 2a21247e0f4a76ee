#pragma once
// Design tables of services, devices and the park, and the service result rows.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Pantrel.h"

namespace Brindle {

struct AdConfig : Config {
    RECORD(AdConfig)
};

struct AppConfig : Config {
    RECORD(AppConfig)
};

struct CloudConfig : Config {
    RECORD(CloudConfig)
};

struct ForbiddenWordConfig : Config {
    RECORD(ForbiddenWordConfig)
};

struct ParkBalloonConfig : Config {
    RECORD(ParkBalloonConfig)
};

struct ParkClothingConfig : Config {
    RECORD(ParkClothingConfig)
};

struct ParkNPCConfig : Config {
    RECORD(ParkNPCConfig)
};

struct PushConfig : Config {
    RECORD(PushConfig)
};

struct QualityConfig : Config {
    RECORD(QualityConfig)
};

struct ShareConfig : Config {
    RECORD(ShareConfig)
};

struct SocialConfig : Config {
    RECORD(SocialConfig)
};

}  // namespace Brindle
