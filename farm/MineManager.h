#pragma once
// The ore rocks: a patch of 16 rocks (MineProfile.tiles, index x * 4 + y) of
// which one hides an ore each day. The day end draws a new patch; the pickaxe
// verb breaks a rock ("Dug") and takes what it hid.
//
// As a component of the scene with the rocks it shows every rock from its
// record when the scene starts; the class-wide draw needs no scene.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class MineManager : public engine::Behaviour {
public:
    // ---- set in the scene ----
    std::vector<engine::ObjectRef> tiles;  // the 16 rock objects in index order, each with a TileControl
    FIELDS(tiles)

    static constexpr int kRocks = 16;
    // The ore of a draw from 0 to 99: 0-49 copper, 50-84 silver, 85-99 gold.
    static const char* OreFor(int draw);

    static MineManager* instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Rebuilds the 16 rocks, all whole, one of them holding the day's ore.
    static void GenerateNewMine();
    // Shows the rock dug when its record says "Dug", else whole (nothing without the scene).
    static void SetTile(int index);
    // Scene start: every rock from its record.
    void SetTile();
    // The rock object at that index; nullptr without the scene.
    static engine::GameObject* TileObject(int index);

private:
    std::vector<engine::GameObject*> objects_;
};

}  // namespace Brindle
