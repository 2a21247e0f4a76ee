#pragma once
// The field: 70 plots (index row x 10 + column) in FarmProfile.tiles. As a
// component of "FarmScene" it builds the view of every plot from the records
// when the scene starts; its class-wide operations change the records (the
// farmer's verbs, the nightly pass, weeds and disasters). The nightly pass works
// on the records alone and may run while another scene is loaded.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/records/FarmWorldProfiles.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class TileControl;

class FarmManager : public engine::Behaviour {
public:
    // ---- set in the scene ----
    std::vector<engine::ObjectRef> tileGroup;   // the four blocks' plot groups, block 1 first
    std::vector<engine::ObjectRef> noticeFarm;  // notice boards of blocks 2, 3, 4
    engine::ObjectRef flowerViolet, flowerWhite, hay, cart, windMill, weatherVane;
    std::vector<engine::ObjectRef> tiles;       // the 70 plot objects in index order
    engine::ObjectRef dog;
    FIELDS(tileGroup, noticeFarm, flowerViolet, flowerWhite, hay, cart, windMill, weatherVane, tiles, dog)

    FarmProfile* farm = nullptr;

    static constexpr int kPlots = 70;

    // ---- class-wide state ----
    static FarmManager* instance;
    static int countPlantDieWrongSeason;  // crops lost to the season in the last nightly pass
    static std::vector<FarmTile> listPlant;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- plot views (need the farm scene) ----
    static void SetTile(int index, const std::string& status);
    static void CreateObject(int index, const std::string& folder, const std::string& name);
    static void RemoveObjectInTile(int index);
    static void DestroyObjectInTile(int index);
    static glm::vec3 GetTilePosition(int index);
    static void HideDogInFarm();
    void CreateNewPlant(int index, const std::string& plantName);

    // ---- nightly pass (records only) ----
    static void EndOfday();
    static void EndOfTwoDay();

    // ---- crop lookups over PlantConfig ----
    static bool IsWrongSeason(const std::string& cropId);
    static bool IsPlantGrowing(const std::string& cropId, int day);
    static std::string GetPlantGrowing(const std::string& cropId, int day);
    static bool CanHavestPlant(const std::string& cropId, int day);
    static int GetGrowPlantDay(const std::string& cropId);
    static std::string GetGrowPlant(const std::string& cropId);
    static bool CanPutFetilizer(int index);
    static void GetFertilizer(int index);

    // ---- weeds, decorations and disasters ----
    // The plot indexes of the open blocks, in sweep order.
    static std::vector<int> OpenPlots();
    static void GenerateEnviromentNewDay();
    static void GenerateEnviroment(int index);
    static void ClearAllEnvironment();
    static void ClearEnviroment(int index);
    static void ResetTile(int index);
    static bool IsHaveDecor(const std::string& id);
    static void RandomDisaster();
    // The night's draw list for the current season and the tools standing.
    static std::vector<std::string> DisasterList();
    static void HaveDisaster(const std::string& kind);
    // The share in 100 of grown crops that a disaster of that kind destroys.
    static int DisasterShare(const std::string& kind);
    static void SetListPlant();

    // The plot object at an index; nullptr without the farm scene.
    static engine::GameObject* TileObject(int index);

private:
    static void nightlyPass(int nights);
    static FarmTile* record(int index);
    static engine::GameObject* firstModel(int index);
    static void setTrigger(int index);
    void buildView();
    std::vector<engine::GameObject*> tileObjects_;
};

}  // namespace Brindle
