#pragma once
// The registry: the one place through which the game reaches its saved state
// and its design tables. When it starts it converts XML left in the preference
// store by older versions, opens the record store and puts every saved-state
// record and the design tables into class-wide fields; the rest of the game
// reads those fields and changes record fields in place, then calls SaveProfile.
//
// It is a component of the boot scene that lives for the whole run; a second
// copy switches itself off. Records are owned by the store (Local); the fields
// point at them and are refreshed by ResetProfile.
#include <cstdint>
#include <string>
#include <vector>

#include "data/records/FarmWorldProfiles.h"
#include "data/records/GoodsProfiles.h"
#include "data/records/ItemConfigs.h"
#include "data/records/PlayerProfile.h"
#include "data/records/ServiceConfigs.h"
#include "data/records/WorldConfigs.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Brindle {

class DataManager : public engine::Behaviour {
public:
    // ---- class-wide fields, in declaration order ----
    static std::vector<std::string> decorations;
private:
    static PlayerProfile* player;
public:
    static ToolsProfile* toolsProfile;
    static SeedsProfile* seedsProfile;
    static BagsProfile* bagsProfile;
    static WarehouseProfile* warehouseProfile;
    static ToolShopProfile* toolShop;
    static GiftShopProfile* giftShop;
    static FarmProfile* farm;
    static MineProfile* mine;
    static OrderProfile* orderProfile;
    static NpcProfile* npcProfile;
    static ForestProductProfile* forestProfile;
    static MailProfile* mailProfile;
    static EventMailProfile* eventMailProfile;
    static QuestProfile* questProfile;
    static SkillProfile* skillProfile;
    static CollectionProfile* collectionProfile;
    static MushRoomProfile* mushRoomProfile;
    static FeatureProfile* featureProfile;
    static AnimalDataProfile* animalDataProfile;
    static ItemsProfile* itemsProfile;
    static GrainFarmProfile* grainFarmProfile;
    static HiddenObjectProfile* hiddenObj;
    static AvatarParkProfile* avatarParkProfile;
    static FishPondProfile* fishPondProfile;
    static SpecialProfile* specialProfile;
    static FirewoodProfile* firewoodProfile;
private:
    static HomeProfile* home;
public:
    static ParkEventProfile* eventProfile;
    static CookingProfile* cookingProfile;
    static FridgeProfile* fridgeProfile;
    static MinigameOreProfile* minigameOreProfile;
    static ActiveMineProfile* activeMineProfile;
    static AppConfig* appConfig;
    static ActionConfig* actionConfig;
    static AnimalConfig* animalConfig;
    static AnimalShopConfig* animalShopConfig;
    static CollectionConfig* collectionConfig;
    static DailyMailConfig* dailyMail;
    static DisasterConfig* disasterConfig;
    static EventMailConfig* eventMailConfig;
    static ExpConfig* expConfig;
    static FeatureConfig* featureConfig;
    static Features2Config* features2Config;
    static FishingConfig* fishing;
    static FoodConfig* foodConfig;
    static ForbiddenWordConfig* forbiddenWordConfig;
    static ForestProductConfig* forestConfig;
    static HiddenObjectTileIDConfig* hiddenObjTileConfig;
    static ItemsConfig* itemsConfig;
    static MedicineShopConfig* medicineShopConfig;
    static LevelConfig* levelConfig;
    static MiniGameConfig* miniGameConfig;
    static NpcConfig* npcConfig;
    static OrderConfig* orderConfig;
    static ParkClothingConfig* parkClothingConfig;
    static PlantConfig* plantConfig;
    static QualityConfig* qualityConfig;
    static QuestConfig* questConfig;
    static SeedShopConfig* seedShop;
    static ShopTimeConfig* shopTimeConfig;
    static SkillConfig* skillConfig;
    static StoryConfig* storyConfig;
    static TipConfig* tipConfig;
    static ToolShopConfig* toolShopConfig;
    static SpecialItemsConfig* specialItemsConfig;
    static ActiveMineShopConfig* activeMineShopConfig;
private:
    static HomeConfig* homeConfig;
public:
    static CookingIngredientConfig* cookingIngredientConfig;
    static ShareConfig* shareConfig;
    static YearObjectiveConfig* yearObjective;
    static IAPConfigHD* iapConfig;
    static ParkNPCConfig* parkNPCConfig;
    static ParkBalloonConfig* parkBalloonConfig;
    static std::string fbId;
private:
    static DataManager* instance;

public:
    // ---- instance fields ----
    std::string dataPath;  // the older back end's save folder: persistent data folder + "/Data"
    std::string debugMsg;

    // ---- class-wide properties and operations ----
    // The player record; nullptr before the registry has started.
    static PlayerProfile* Player();
    // The player's slot (`Player()->profile[0]`), where the game keeps money,
    // the calendar, the hand and the rest of the root state; nullptr before the
    // registry has a player. The one way to reach it.
    static ProfileSlot* Slot();
    // The game's save entry; false when something could not be written (it is
    // reported, and the next save writes it again).
    static bool SaveProfile();
    static HomeProfile* homeProfile();
    static HomeConfig* HomeCF();
    static int fridgeMaxItems() { return 20; }
    // BagLevel of the player's slot times 5; 0 before the registry has started.
    static int maxItemInBag();
    static bool IsDecoration(const std::string& id);

    static void GetAllProfile();
    // Imports the older back end's saves when the store has no player record yet.
    static void LoadProfile();
    static void LoadFromLocal();
    // The text of an older save file, or of its template; "" when neither exists.
    static std::string ReadProfile(const std::string& fileName);
    // Starts the saved game over from the packaged defaults.
    static void ResetProfile();
    // Sets the village Santa's cool-down end from the server clock (device clock
    // when the server cannot be asked); does not wait and does not save.
    static void SetSantaVillageTimeStamp(int64_t cooldownSec);

    // Forgets every record and closes the store (run by a world reset).
    static void Close();

    // The living registry, or nullptr.
    static DataManager* Instance() { return instance; }
    // Creates the registry's object ("DataManager", kept across scene loads),
    // as the boot scene does; returns the living registry.
    static DataManager* Boot();
    // The setting that holds the cloud functions' base address.
    static constexpr const char* kCloudFunctionsSetting = "cloudFunctionsUrl";

    // The 25 records of the older back end, in import order.
    static const std::vector<std::string>& OlderBackEndClasses();

    void Awake() override;
    void OnDestroy() override;

private:
    static void fillConfigs();
    static void handOverCatalogue();
    engine::Routine santaRoutine(int64_t cooldownSec);
};

}  // namespace Brindle
