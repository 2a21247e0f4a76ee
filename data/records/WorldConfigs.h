#pragma once
// Design tables of the farm world, villagers and progress.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Pantrel.h"

namespace Brindle {

struct AnimalConfig : Config {
    RECORD(AnimalConfig)
};

struct CollectionConfig : Config {
    RECORD(CollectionConfig)
};

struct DailyMailConfig : Config {
    RECORD(DailyMailConfig)
};

struct DisasterConfig : Config {
    RECORD(DisasterConfig)
};

struct EventMailConfig : Config {
    RECORD(EventMailConfig)
};

struct ExpConfig : Config {
    RECORD(ExpConfig)
};

struct FeatureConfig : Config {
    RECORD(FeatureConfig)
};

struct Features2Config : Config {
    RECORD(Features2Config)
};

struct FishingConfig : Config {
    RECORD(FishingConfig)
};

struct ForestProductConfig : Config {
    RECORD(ForestProductConfig)
};

struct HiddenObjectTileIDConfig : Config {
    RECORD(HiddenObjectTileIDConfig)
};

struct LevelConfig : Config {
    RECORD(LevelConfig)
};

struct NpcConfig : Config {
    RECORD(NpcConfig)
};

struct OrderConfig : Config {
    RECORD(OrderConfig)
};

struct PlantConfig : Config {
    RECORD(PlantConfig)
};

struct QuestConfig : Config {
    RECORD(QuestConfig)
};

struct SkillConfig : Config {
    RECORD(SkillConfig)
};

struct StoryConfig : Config {
    RECORD(StoryConfig)
};

struct TipConfig : Config {
    RECORD(TipConfig)
};

struct YearObjectiveConfig : Config {
    RECORD(YearObjectiveConfig)
};

}  // namespace Brindle
