#pragma once
// The dig spots: one row per spot of HiddenObjectTileIDConfig over every scene
// (HiddenObjectProfile.tiles, id = scene name + "_" + spot object name), of
// which one hides the day's diamond. The day end draws them anew; the pickaxe
// verb digs a spot ("Dug") and takes what it hid.
//
// As a component of every scene with spots it shows the loaded scene's spots
// (objects tagged "HiddenObjectTile") from their rows when the scene starts.
#include <string>
#include <vector>

#include "data/records/FarmWorldProfiles.h"
#include "engine/core/Object.h"

namespace Brindle {

class HiddenObjectManager : public engine::Behaviour {
public:
    static constexpr const char* kTag = "HiddenObjectTile";
    static constexpr const char* kDiamond = "Diamond";

    static HiddenObjectManager* instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Rebuilds the spot list from the table, one spot holding the diamond (none for an empty table).
    static void GenerateNewHiddenObject();
    // Shows the loaded scene's spot of that row dug or plain (nothing when no spot of this scene has its id).
    static void SetTile(const HiddenTile& tile);
    // Scene start: creates the list when it is empty, then shows the scene's spots.
    void SetTile();
    // The row of a spot of the loaded scene by its object name; nullptr when none.
    static HiddenTile* Record(const std::string& spotName);
    // Scene name + "_" + the spot's object name.
    static std::string IdOf(const std::string& spotName);

    std::vector<engine::GameObject*> tiles;  // the loaded scene's spots

private:
    static void show(engine::GameObject* spot, const HiddenTile& tile);
};

}  // namespace Brindle
