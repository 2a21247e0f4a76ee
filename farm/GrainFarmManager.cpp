/*
 * Keeps the scene's picture of the grain field in step with the saved plot records. Start resolves
 * the plot objects into tileObjects_, then either creates the first 50 records or rebuilds models
 * and ground from the stored ones. The class-wide operations reach a plot through instance and
 * TileObject, so without a loaded grain scene they show nothing. Records lead and the view
 * follows: ripen changes a record, place and SetTile(index) show it. The nightly step touches
 * records only, so its result appears when the scene next starts.
 */
#include "farm/GrainFarmManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "farm/TileControl.h"
#include "shell/DaySteps.h"

namespace Brindle {

GrainFarmManager* GrainFarmManager::instance = nullptr;

namespace {
// Both spellings of the empty value, and an empty string, mean that there is nothing to
// instantiate.
bool noModel(const std::string& name) { return name.empty() || name == "None" || name == GrainFarmManager::kNone; }
}  // namespace

// ---------------------------------------------------------------- scene face

void GrainFarmManager::Awake() { instance = this; }

void GrainFarmManager::OnDestroy() {
    // Another instance may already have registered itself; clearing the pointer then would cut the
    // static operations off from the loaded scene.
    if (instance == this) instance = nullptr;
}

void GrainFarmManager::Start() {
    instance = this;
    tileObjects_.clear();
    for (const auto& ref : tiles) tileObjects_.push_back(ref.Resolve(gameObject));
    SetTile();
}

void GrainFarmManager::SetTile() {
    GrainFarmProfile* field = DataManager::grainFarmProfile;
    if (!field) return;
    if (field->tiles.empty()) {
        // The first start of the grain scene: one empty plot per plot object.
        std::vector<const TileControl*> cells;
        // A missing plot object is left out, not stored as null. As at most 50 are read, a single
        // gap leaves 49 cells and the size test below refuses, so cells[i] belongs to plot i once
        // records are made.
        for (int i = 0; i < kPlots && i < static_cast<int>(tileObjects_.size()); ++i)
            if (auto* o = tileObjects_[i]) cells.push_back(o->GetComponent<TileControl>());
        if (cells.size() < static_cast<size_t>(kPlots) || std::count(cells.begin(), cells.end(), nullptr) > 0) {
            engine::Log::Error("GrainFarmManager: the scene has " + std::to_string(cells.size()) +
                               " grain plots with their tile, 50 are needed; the grain field is not created");
            return;
        }
        for (int i = 0; i < kPlots; ++i) {
            field->tiles.emplace_back(cells[i]->x, cells[i]->y, kNone, kNone, kNone, kNone, 0, 0);
            // Row i has to be appended first, because this call reads it back by index to draw the
            // ground.
            SetTile(i);
        }
        return;
    }
    const bool rainy = DataManager::Slot() && DataManager::Slot()->Weather == "Rainy";
    // Rows and plot objects may differ in number; the smaller count limits the loop.
    const int n = std::min(static_cast<int>(field->tiles.size()), static_cast<int>(tileObjects_.size()));
    for (int i = 0; i < n; ++i) {
        GrainTile& t = field->tiles[i];
        place(i, t);
        // Rain waters every tilled plot when the grain scene starts.
        if (t.status == "Dug" && rainy) t.status = "Wet";
        // Drawn after the rain step, so that a plot just turned "Wet" is also shown wet.
        SetTile(i);
    }
}

void GrainFarmManager::place(int index, const GrainTile& t) {
    if (t.type == "Plant") CreateObject(index, "Plant", t.objectName);
    else if (t.type == "Seed") CreateObject(index, "Plant", kSeedModel);
}

engine::GameObject* GrainFarmManager::TileObject(int index) {
    if (!instance || index < 0 || index >= static_cast<int>(instance->tileObjects_.size())) return nullptr;
    auto* o = instance->tileObjects_[index];
    return o && o->alive() ? o : nullptr;
}

// Models already marked for destruction are passed over, so a plot whose model was just replaced
// yields the new one.
engine::GameObject* GrainFarmManager::firstModel(int index) {
    auto* plot = TileObject(index);
    if (!plot) return nullptr;
    for (auto* child : plot->transform.children())
        if (child->gameObject->alive() && !child->gameObject->destroyPending()) return child->gameObject;
    return nullptr;
}

void GrainFarmManager::setTrigger(int index, bool on) {
    if (auto* plot = TileObject(index))
        if (auto* c = plot->GetComponent<engine::Collider>()) c->isTrigger = on;
}

void GrainFarmManager::SetTile(int index) {
    auto* plot = TileObject(index);
    auto* tile = plot ? plot->GetComponent<TileControl>() : nullptr;
    const GrainTile* t = record(index);
    if (!tile || !t) return;
    if (t->status == "Dug") tile->SetDugTile();
    else if (t->status == "Wet") tile->SetWetTile();
    else tile->SetUntilledTile();
}

void GrainFarmManager::CreateObject(int index, const std::string& folder, const std::string& name) {
    if (noModel(name)) return;
    auto* plot = TileObject(index);
    if (!plot) return;
    auto* model = engine::Instantiate("Object/" + folder + "/" + name, plot->transform.position(),
                                      plot->transform.rotation(), &plot->transform);
    if (!model) engine::Log::Error("GrainFarmManager: no model Object/" + folder + "/" + name);
    if (name != kSeedModel) setTrigger(index, true);
}

void GrainFarmManager::RemoveObject(int index) {
    auto* model = firstModel(index);
    if (!model) return;
    setTrigger(index, true);
    engine::World::Get().Destroy(model);
}

void GrainFarmManager::HavestGrain(int index) {
    auto* model = firstModel(index);
    if (!model) return;
    // The effect comes from the model's own component, so it is made before the model is
    // destroyed.
    if (auto* fx = model->GetComponent<ObjectControl>()) fx->CreateEffect();
    setTrigger(index, true);
    engine::World::Get().Destroy(model);
}

glm::vec3 GrainFarmManager::GetTileActive(int index) {
    auto* plot = TileObject(index);
    return plot ? plot->transform.position() : glm::vec3(0.0f);
}

// ---------------------------------------------------------------- records

GrainTile* GrainFarmManager::record(int index) {
    return DataManager::grainFarmProfile ? DataManager::grainFarmProfile->Tile(index) : nullptr;
}

void GrainFarmManager::ripen(GrainTile& t) {
    ++t.plantingDay;
    ++t.havestable;
    t.type = "Plant";
    t.obj = kGrain;
    t.objectName = kGrainPlant;
}

void GrainFarmManager::EndOfday() {
    GrainFarmProfile* field = DataManager::grainFarmProfile;
    if (!field) return;
    // Watering is judged before the second loop dries the plots; in the reverse order no seed
    // would ripen. A "Wet" seed with havestable 0 ends the night as a "Plant" with havestable 1 on
    // "Dug" ground, while a seed on dry ground waits for another night.
    for (GrainTile& t : field->tiles)
        if (t.type == "Seed" && t.havestable == 0 && t.status == "Wet") ripen(t);
    for (GrainTile& t : field->tiles)
        if (t.status == "Wet") t.status = "Dug";
}

void GrainFarmManager::GetFertilizer(int index) {
    GrainTile* t = record(index);
    // ripen turns the type to "Plant", so a second dose on the same plot ends here.
    if (!t || t->type != "Seed") return;
    ripen(*t);
    // Without the scene there is no seed model and the two calls below find no plot, so only the
    // record changes.
    if (auto* seed = firstModel(index)) engine::World::Get().Destroy(seed);
    setTrigger(index, false);
    place(index, *t);
}

// The day's step (shell/DaySteps.h): the grain plots' night, once even after a faint.
static const engine::FillHook night(DaySteps::Step("GrainFarmManager.EndOfday"), [](const DayCall&) {
    GrainFarmManager::EndOfday();
    return false;
});

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::GrainFarmManager, "GrainFarmManager")
