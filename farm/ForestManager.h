#pragma once
// The two forests: "ForestScene" with 9 product spots (ForestProductProfile.tiles)
// and "ForestScene2" with 6 (tiles2), both index x * 3 + y, stored column by
// column. Each day every column carries the season's product on one spot;
// "none" (lower case) is an empty spot. The lists are created the first time
// any scene starts and renewed at every day end.
//
// As a component of a forest scene it holds the scene's spots in index order;
// the spots show their products themselves (ForestTileControl).
#include <string>
#include <vector>

#include "data/records/FarmWorldProfiles.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class ForestTileControl;

class ForestManager : public engine::Behaviour {
public:
    // ---- set in the scene ----
    std::vector<engine::ObjectRef> tiles;  // the scene's spots (ForestTileControl) in index order
    FIELDS(tiles)

    static constexpr const char* kNone = "none";
    static constexpr const char* kForestScene = "ForestScene";
    static constexpr const char* kForestScene2 = "ForestScene2";
    static constexpr const char* kDefaultProduct = "Yam";
    static constexpr int kSpots = 9;
    static constexpr int kSpots2 = 6;

    static ForestManager* instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Creates both forests when both lists are short (a save that never had forests).
    static void CheckForestProduct();
    // Appends a freshly drawn first forest (9 spots) and second forest (6 spots).
    static void GenerateNewForestProduct();
    // The day's renewals: every column of the forest gets one product anew.
    static void SetNewForestProduct();
    // As above for the second forest; an empty second forest is created.
    static void SetNewForest2Product();
    // The season's product; "Yam" when the table has no row for the season.
    static std::string GetForestProduct();
    // The product of that spot: of the first forest in "ForestScene", of the
    // second anywhere else; "none" for a spot the list lacks.
    static std::string TakeForestProduct(int index);
    // Empties the spot's record in the loaded forest scene (elsewhere nothing).
    static void SetTile(int index);
    static bool IsHaveForestProduct(int index);
    // The spot's model goes with its destroy effect (cut) or without (picked).
    static void DestroyProduct(int index);
    static void KeepProduct(int index);
    // The spot's component in the loaded scene; nullptr without one.
    static ForestTileControl* Spot(int index);

    // The row of a column that carries its product: a draw from 0 to 99, modulo 3.
    static int DrawRow();

private:
    static std::vector<ForestTile>* loadedList();
    static void renew(std::vector<ForestTile>& list, int columns);
    static void appendForest(std::vector<ForestTile>& list, int columns);
};

// One product spot of a forest scene: shows its product's model from the
// record when the scene starts, solid while a product stands on it.
class ForestTileControl : public engine::Behaviour {
public:
    int x = 0;
    int y = 0;
    bool haveProduct = false;
    FIELDS(x, y, haveProduct)

    void Start() override;
    // Scene start: the model "Object/Plant/<product>" as the spot's child.
    void SetProduct();
    void DestroyProduct();
    void DestroyProductImmediate();
    engine::GameObject* Product() const;

private:
    void removeProduct(bool effect);
};

}  // namespace Brindle
