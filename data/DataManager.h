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

#include "data/RecordList.h"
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
    // ---- class-wide fields ----
    // The farm's decorations, which the farm shows once bought: the ones the
    // decoration achievements count.
    static const std::vector<std::string> farmDecorations;
    // The tool shop's farm tab: the farm's decorations, then the barn's.
    static std::vector<std::string> decorations;
    // One pointer per record class of data/RecordList.h (`DataManager::farm`,
    // `DataManager::plantConfig`, ...); the player, home and HomeConfig records
    // are private behind Player(), homeProfile() and HomeCF().
#define BRINDLE_DECLARE_RECORD(Type, field, access, older) \
    access:                                                \
    static Type* field;
    BRINDLE_PROFILE_RECORDS(BRINDLE_DECLARE_RECORD)
    BRINDLE_CONFIG_RECORDS(BRINDLE_DECLARE_RECORD)
#undef BRINDLE_DECLARE_RECORD

public:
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
    static bool IsFarmDecoration(const std::string& id);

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

    // The 25 records of the older back end (`older` in data/RecordList.h).
    static const std::vector<std::string>& OlderBackEndClasses();

    void Awake() override;
    void OnDestroy() override;

private:
    static void fillConfigs();
    static void handOverCatalogue();
    engine::Routine santaRoutine(int64_t cooldownSec);
};

}  // namespace Brindle
