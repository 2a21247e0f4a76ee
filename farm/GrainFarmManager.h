#pragma once
// The grain field: 50 plots (index x * 10 + y) in GrainFarmProfile.tiles whose
// harvest, "Grain", feeds the animals. A sown plot ripens after one watered
// night (or at once with fertiliser), never dies and knows no season; its
// empty values are written "none" in lower case, unlike the crop field's.
//
// As a component of the grain scene it creates the saved field the first time
// that scene starts and builds the plots' view from the records; its
// class-wide operations show what the grain verbs changed (they need the
// scene) and run the nightly step (records only, any scene).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/records/FarmWorldProfiles.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class GrainFarmManager : public engine::Behaviour {
public:
    // ---- set in the scene ----
    std::vector<engine::ObjectRef> tiles;  // the plot objects in index order (at least 50)
    FIELDS(tiles)

    static constexpr int kPlots = 50;
    // The record values of the grain field.
    static constexpr const char* kNone = "none";
    static constexpr const char* kGrain = "Grain";        // the ripe plot's obj
    static constexpr const char* kGrainPlant = "GrainPlant";  // its model
    static constexpr const char* kSeedModel = "Seed";

    // ---- class-wide state ----
    static GrainFarmManager* instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Scene start: creates the field when the records are empty, else builds the view.
    void SetTile();

    // ---- plot views (need the grain scene; nothing without it) ----
    // The plot's ground from its stored status: "Dug" dug, "Wet" wet, anything else plain.
    static void SetTile(int index);
    // "Object/<folder>/<name>" on the plot (not for "none"); any model but the
    // seed makes the plot's collider a trigger.
    static void CreateObject(int index, const std::string& folder, const std::string& name);
    // The plot's model goes, without its effect.
    static void RemoveObject(int index);
    // The harvest: the plot's model goes with its destroy effect.
    static void HavestGrain(int index);
    // The plot object's position (where the verbs show their effects); zero without the scene.
    static glm::vec3 GetTileActive(int index);
    static engine::GameObject* TileObject(int index);

    // ---- records ----
    // The night: every watered seed ripens, then wet plots dry to dug.
    static void EndOfday();
    // A sown plot ripens at once (nothing on a plot without a seed); its model
    // changes when the scene is loaded.
    static void GetFertilizer(int index);

private:
    static GrainTile* record(int index);
    static engine::GameObject* firstModel(int index);
    static void setTrigger(int index, bool on);
    static void ripen(GrainTile& t);
    static void place(int index, const GrainTile& t);
    std::vector<engine::GameObject*> tileObjects_;
};

}  // namespace Brindle
