/*
 * Keeps the products of two forests and shows them in their scenes. The records are lists of
 * spots, three to a column, and each column gets one product in a drawn row. The day's steps renew
 * the records; when a forest scene starts, each spot reads its record and builds the model.
 * Collecting has two halves that callers must pair: SetTile clears the record, while
 * DestroyProduct or KeepProduct removes the model.
 */
#include "farm/ForestManager.h"

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "farm/TileControl.h"
#include "shell/DaySteps.h"
#include "shell/PlayerController.h"
#include "shell/TimeManager.h"

namespace Brindle {

ForestManager* ForestManager::instance = nullptr;

namespace {
std::string sceneName() { return engine::SceneManager::GetActiveScene().name; }
}  // namespace

void ForestManager::Awake() { instance = this; }

void ForestManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ForestManager::Start() { instance = this; }

// The remainder folds the draw onto rows 0 to 2: a draw of 50 gives row 2.
int ForestManager::DrawRow() { return engine::Random::Range(0, 100) % 3; }

std::string ForestManager::GetForestProduct() {
    const std::string season = TimeManager::Season();
    if (const ForestProductConfig* table = DataManager::forestConfig)
        for (const auto& row : table->products)
            if (row.id == season) return row.item;
    // Reached without a config table or when the table has no row for the season.
    return kDefaultProduct;
}

// Adds whole columns of three spots, so 3 columns give 9 spots and 2 give 6. Going through x first
// and y second puts cell (2, 1) of a new list at position 7, the same x * 3 + y that SetProduct
// asks for.
void ForestManager::appendForest(std::vector<ForestTile>& list, int columns) {
    for (int x = 0; x < columns; ++x) {
        const int row = DrawRow();
        for (int y = 0; y <= 2; ++y) list.emplace_back(x, y, y == row ? GetForestProduct() : kNone);
    }
}

void ForestManager::GenerateNewForestProduct() {
    ForestProductProfile* forests = DataManager::forestProfile;
    if (!forests) return;
    appendForest(forests->tiles, 3);
    appendForest(forests->tiles2, 2);
}

void ForestManager::CheckForestProduct() {
    const ForestProductProfile* forests = DataManager::forestProfile;
    if (!forests) return;
    // Generates only if both lists are short. A save that lacks just the second forest gets it
    // from SetNewForest2Product at the day's step.
    if (forests->tiles.size() < kSpots && forests->tiles2.size() < kSpots2) GenerateNewForestProduct();
}

void ForestManager::renew(std::vector<ForestTile>& list, int columns) {
    // Sorted into its columns by x (the last column takes every other x), keeping their order.
    std::vector<std::vector<ForestTile>> byColumn(static_cast<size_t>(columns));
    for (auto& spot : list) {
        // Yesterday's product is cleared from every spot first, so what was not collected does not
        // add to the new day's.
        spot.product = kNone;
        const int c = spot.x >= 0 && spot.x < columns - 1 ? spot.x : columns - 1;
        // The spots are copied, which lets the list be emptied and refilled column by column
        // below.
        byColumn[static_cast<size_t>(c)].push_back(spot);
    }
    list.clear();
    for (auto& column : byColumn) {
        // One draw per column, so each full column again ends up with a single product.
        const int at = DrawRow();
        // A column shorter than three spots (a damaged save) still gets its product where the draw allows.
        if (at < static_cast<int>(column.size())) column[static_cast<size_t>(at)].product = GetForestProduct();
        list.insert(list.end(), column.begin(), column.end());
    }
}

void ForestManager::SetNewForestProduct() {
    if (ForestProductProfile* forests = DataManager::forestProfile) renew(forests->tiles, 3);
}

void ForestManager::SetNewForest2Product() {
    ForestProductProfile* forests = DataManager::forestProfile;
    if (!forests) return;
    // renew only works on spots that exist and would leave an empty list empty, so the second
    // forest is built from scratch here.
    if (forests->tiles2.empty()) appendForest(forests->tiles2, 2);
    else renew(forests->tiles2, 2);
}

// Gives null outside the two forest scenes, so SetTile then changes nothing and
// IsHaveForestProduct answers false.
std::vector<ForestTile>* ForestManager::loadedList() {
    ForestProductProfile* forests = DataManager::forestProfile;
    if (!forests) return nullptr;
    const std::string scene = sceneName();
    if (scene == kForestScene) return &forests->tiles;
    if (scene == kForestScene2) return &forests->tiles2;
    return nullptr;
}

// Only reads the product; the record keeps it until SetTile clears it. An index without a spot
// gives kNone.
std::string ForestManager::TakeForestProduct(int index) {
    ForestProductProfile* forests = DataManager::forestProfile;
    if (!forests) return kNone;
    const ForestTile* spot = sceneName() == kForestScene ? forests->Tile(index) : forests->Tile2(index);
    return spot ? spot->product : kNone;
}

void ForestManager::SetTile(int index) {
    if (auto* list = loadedList())
        if (ForestTile* spot = RowAt(*list, index)) spot->product = kNone;
}

bool ForestManager::IsHaveForestProduct(int index) {
    auto* list = loadedList();
    const ForestTile* spot = list ? RowAt(*list, index) : nullptr;
    return spot && spot->product != kNone;
}

// Null without a manager in the scene, for an index outside its list, or when the reference leads
// to no spot.
ForestTileControl* ForestManager::Spot(int index) {
    if (!instance || index < 0 || index >= static_cast<int>(instance->tiles.size())) return nullptr;
    auto* o = instance->tiles[static_cast<size_t>(index)].Resolve(instance->gameObject);
    return o ? o->GetComponent<ForestTileControl>() : nullptr;
}

void ForestManager::DestroyProduct(int index) {
    if (auto* spot = Spot(index)) spot->DestroyProduct();
}

// Takes the model away without the effect that DestroyProduct plays.
void ForestManager::KeepProduct(int index) {
    if (auto* spot = Spot(index)) spot->DestroyProductImmediate();
}

// ---- one spot ----

void ForestTileControl::Start() { SetProduct(); }

void ForestTileControl::SetProduct() {
    // A spot's cell comes from the scene: out of any forest's range it shows nothing.
    const bool inRange = x >= 0 && x < 3 && y >= 0 && y < 3;
    // Cell (1, 2) asks for index 5.
    const std::string product = inRange ? ForestManager::TakeForestProduct(x * 3 + y) : ForestManager::kNone;
    auto* collider = GetComponent<engine::Collider>();
    if (product == ForestManager::kNone || product.empty()) {
        // The collider is left as the scene set it.
        haveProduct = false;
        return;
    }
    // Follows the record and not the model: if the model cannot be made, that is logged and the
    // spot still counts as holding a product.
    haveProduct = true;
    if (!engine::Instantiate("Object/Plant/" + product, transform().position(), transform().rotation(), &transform()))
        engine::Log::Error("ForestTileControl: no model Object/Plant/" + product);
    // A solid collider makes the product block the way; removeProduct turns it back into a
    // trigger.
    if (collider) collider->isTrigger = false;
}

engine::GameObject* ForestTileControl::Product() const {
    // A destroyed model can remain among the children for a while, so dead and doomed ones are
    // passed over.
    for (auto* child : gameObject->transform.children())
        if (child->gameObject->alive() && !child->gameObject->destroyPending()) return child->gameObject;
    return nullptr;
}

void ForestTileControl::removeProduct(bool effect) {
    auto* model = Product();
    // The effect is created by the model's own component, so this has to come before the model is
    // destroyed.
    if (effect && model)
        if (auto* fx = model->GetComponent<ObjectControl>()) fx->CreateEffect();
    if (auto* collider = GetComponent<engine::Collider>()) collider->isTrigger = true;
    haveProduct = false;
    if (model) engine::World::Get().Destroy(model);
}

void ForestTileControl::DestroyProduct() { removeProduct(true); }
void ForestTileControl::DestroyProductImmediate() { removeProduct(false); }

// The farmer's scene start: a save that never had forests gets them.
static const engine::FillHook fillFirst(PlayerController::Hooks::ForestManager_CheckForestProduct,
                                        [] { ForestManager::CheckForestProduct(); });

// The day's steps (shell/DaySteps.h): the new day's products, after the day change's fade.
static const engine::FillHook forest(DaySteps::Step("ForestManager.SetNewForestProduct"), [](const DayCall&) {
    ForestManager::SetNewForestProduct();
    return false;
});
static const engine::FillHook forest2(DaySteps::Step("ForestManager.SetNewForest2Product"), [](const DayCall&) {
    ForestManager::SetNewForest2Product();
    return false;
});

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::ForestManager, "ForestManager")
REGISTER_COMPONENT_AS(Brindle::ForestTileControl, "ForestTileControl")
