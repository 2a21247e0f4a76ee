#pragma once
// Every record class, declared once. The record set (data/RecordSet.cpp: what
// the stores build, load and save, in this order), the registry's class-wide
// pointers (DataManager::<field>) and the older saves' import list are all
// generated from these lists; a new record is one line here (and its struct
// under data/records/).
//
// X(Type, field, access, older): the registry holds it as `DataManager::field`
// (private ones behind an accessor); `older` 1 when the older back end kept it
// as Data/<Type>.xml, so an older save imports it.
//
// Saved-state records, in ordinal order of their names (the store's order).
#define BRINDLE_PROFILE_RECORDS(X)                                   \
    X(ActiveMineProfile, activeMineProfile, public, 0)               \
    X(AnimalDataProfile, animalDataProfile, public, 1)               \
    X(AvatarParkProfile, avatarParkProfile, public, 1)               \
    X(BagsProfile, bagsProfile, public, 1)                           \
    X(CollectionProfile, collectionProfile, public, 1)               \
    X(CookingProfile, cookingProfile, public, 0)                     \
    X(EventMailProfile, eventMailProfile, public, 1)                 \
    X(FarmProfile, farm, public, 1)                                  \
    X(FeatureProfile, featureProfile, public, 1)                     \
    X(FirewoodProfile, firewoodProfile, public, 0)                   \
    X(FishPondProfile, fishPondProfile, public, 1)                   \
    X(ForestProductProfile, forestProfile, public, 1)                \
    X(FridgeProfile, fridgeProfile, public, 0)                       \
    X(GiftShopProfile, giftShop, public, 1)                          \
    X(GrainFarmProfile, grainFarmProfile, public, 1)                 \
    X(HiddenObjectProfile, hiddenObj, public, 1)                     \
    X(HomeProfile, home, private, 0)                                 \
    X(ItemsProfile, itemsProfile, public, 1)                         \
    X(MailProfile, mailProfile, public, 1)                           \
    X(MineProfile, mine, public, 1)                                  \
    X(MinigameOreProfile, minigameOreProfile, public, 0)             \
    X(MushRoomProfile, mushRoomProfile, public, 1)                   \
    X(NpcProfile, npcProfile, public, 1)                             \
    X(OrderProfile, orderProfile, public, 1)                         \
    X(ParkEventProfile, eventProfile, public, 0)                     \
    X(PlayerProfile, player, private, 1)                             \
    X(QuestProfile, questProfile, public, 1)                         \
    X(SeedsProfile, seedsProfile, public, 1)                         \
    X(SkillProfile, skillProfile, public, 1)                         \
    X(SpecialProfile, specialProfile, public, 0)                     \
    X(ToolShopProfile, toolShop, public, 1)                          \
    X(ToolsProfile, toolsProfile, public, 1)                         \
    X(WarehouseProfile, warehouseProfile, public, 1)

// The service tables: addresses and keys of outside services, read from the
// packaged build only and held by the online facades, not by the registry.
// They come first in the design-table store.
#define BRINDLE_SERVICE_RECORDS(X) X(AdConfig) X(CloudConfig) X(PushConfig) X(SocialConfig)

// The other design tables, in ordinal order of their names.
#define BRINDLE_CONFIG_RECORDS(X)                                    \
    X(ActionConfig, actionConfig, public, 0)                         \
    X(ActiveMineShopConfig, activeMineShopConfig, public, 0)         \
    X(AnimalConfig, animalConfig, public, 0)                         \
    X(AnimalShopConfig, animalShopConfig, public, 0)                 \
    X(AppConfig, appConfig, public, 0)                               \
    X(CollectionConfig, collectionConfig, public, 0)                 \
    X(CookingIngredientConfig, cookingIngredientConfig, public, 0)   \
    X(DailyMailConfig, dailyMail, public, 0)                         \
    X(DisasterConfig, disasterConfig, public, 0)                     \
    X(EventMailConfig, eventMailConfig, public, 0)                   \
    X(ExpConfig, expConfig, public, 0)                               \
    X(FeatureConfig, featureConfig, public, 0)                       \
    X(Features2Config, features2Config, public, 0)                   \
    X(FishingConfig, fishing, public, 0)                             \
    X(FoodConfig, foodConfig, public, 0)                             \
    X(ForbiddenWordConfig, forbiddenWordConfig, public, 0)           \
    X(ForestProductConfig, forestConfig, public, 0)                  \
    X(HiddenObjectTileIDConfig, hiddenObjTileConfig, public, 0)      \
    X(HomeConfig, homeConfig, private, 0)                            \
    X(IAPConfigHD, iapConfig, public, 0)                             \
    X(ItemsConfig, itemsConfig, public, 0)                           \
    X(LevelConfig, levelConfig, public, 0)                           \
    X(MedicineShopConfig, medicineShopConfig, public, 0)             \
    X(MiniGameConfig, miniGameConfig, public, 0)                     \
    X(NpcConfig, npcConfig, public, 0)                               \
    X(OrderConfig, orderConfig, public, 0)                           \
    X(ParkBalloonConfig, parkBalloonConfig, public, 0)               \
    X(ParkClothingConfig, parkClothingConfig, public, 0)             \
    X(ParkNPCConfig, parkNPCConfig, public, 0)                       \
    X(PlantConfig, plantConfig, public, 0)                           \
    X(QualityConfig, qualityConfig, public, 0)                       \
    X(QuestConfig, questConfig, public, 0)                           \
    X(SeedShopConfig, seedShop, public, 0)                           \
    X(ShareConfig, shareConfig, public, 0)                           \
    X(ShopTimeConfig, shopTimeConfig, public, 0)                     \
    X(SkillConfig, skillConfig, public, 0)                           \
    X(SpecialItemsConfig, specialItemsConfig, public, 0)             \
    X(StoryConfig, storyConfig, public, 0)                           \
    X(TipConfig, tipConfig, public, 0)                               \
    X(ToolShopConfig, toolShopConfig, public, 0)                     \
    X(YearObjectiveConfig, yearObjective, public, 0)
