#include "data/RecordSet.h"

#include "data/records/PlayerProfile.h"
#include "data/records/FarmWorldProfiles.h"
#include "data/records/GoodsProfiles.h"
#include "data/records/ItemConfigs.h"
#include "data/records/WorldConfigs.h"
#include "data/records/ServiceConfigs.h"

namespace Brindle {

namespace {
template <class T>
RecordClass entry() {
    return RecordClass{T::kClassName, [] { return std::unique_ptr<PantrelObject>(std::make_unique<T>()); }};
}
}  // namespace

const std::vector<RecordClass>& ProfileClasses() {
    static const std::vector<RecordClass> classes = {
        entry<ActiveMineProfile>(),
        entry<AnimalDataProfile>(),
        entry<AvatarParkProfile>(),
        entry<BagsProfile>(),
        entry<CollectionProfile>(),
        entry<CookingProfile>(),
        entry<EventMailProfile>(),
        entry<FarmProfile>(),
        entry<FeatureProfile>(),
        entry<FirewoodProfile>(),
        entry<FishPondProfile>(),
        entry<ForestProductProfile>(),
        entry<FridgeProfile>(),
        entry<GiftShopProfile>(),
        entry<GrainFarmProfile>(),
        entry<HiddenObjectProfile>(),
        entry<HomeProfile>(),
        entry<ItemsProfile>(),
        entry<MailProfile>(),
        entry<MineProfile>(),
        entry<MinigameOreProfile>(),
        entry<MushRoomProfile>(),
        entry<NpcProfile>(),
        entry<OrderProfile>(),
        entry<ParkEventProfile>(),
        entry<PlayerProfile>(),
        entry<QuestProfile>(),
        entry<SeedsProfile>(),
        entry<SkillProfile>(),
        entry<SpecialProfile>(),
        entry<ToolShopProfile>(),
        entry<ToolsProfile>(),
        entry<WarehouseProfile>(),
    };
    return classes;
}

const std::vector<RecordClass>& ConfigClasses() {
    static const std::vector<RecordClass> classes = {
        entry<AdConfig>(),
        entry<CloudConfig>(),
        entry<PushConfig>(),
        entry<SocialConfig>(),
        entry<ActionConfig>(),
        entry<ActiveMineShopConfig>(),
        entry<AnimalConfig>(),
        entry<AnimalShopConfig>(),
        entry<AppConfig>(),
        entry<CollectionConfig>(),
        entry<CookingIngredientConfig>(),
        entry<DailyMailConfig>(),
        entry<DisasterConfig>(),
        entry<EventMailConfig>(),
        entry<ExpConfig>(),
        entry<FeatureConfig>(),
        entry<Features2Config>(),
        entry<FishingConfig>(),
        entry<FoodConfig>(),
        entry<ForbiddenWordConfig>(),
        entry<ForestProductConfig>(),
        entry<HiddenObjectTileIDConfig>(),
        entry<HomeConfig>(),
        entry<IAPConfigHD>(),
        entry<ItemsConfig>(),
        entry<LevelConfig>(),
        entry<MedicineShopConfig>(),
        entry<MiniGameConfig>(),
        entry<NpcConfig>(),
        entry<OrderConfig>(),
        entry<ParkBalloonConfig>(),
        entry<ParkClothingConfig>(),
        entry<ParkNPCConfig>(),
        entry<PlantConfig>(),
        entry<QualityConfig>(),
        entry<QuestConfig>(),
        entry<SeedShopConfig>(),
        entry<ShareConfig>(),
        entry<ShopTimeConfig>(),
        entry<SkillConfig>(),
        entry<SpecialItemsConfig>(),
        entry<StoryConfig>(),
        entry<TipConfig>(),
        entry<ToolShopConfig>(),
        entry<YearObjectiveConfig>(),
    };
    return classes;
}

}  // namespace Brindle
