/*
 * Keeps the farm's plots in two forms: the records in DataManager::farm, which carry the rules,
 * and the scene's plot objects, which show them. When the farm scene starts, buildView makes
 * models and ground from the records; later calls change single plots. The record methods also
 * work with no farm scene, because TileObject then gives nullptr and the model calls do nothing.
 * The night pass ages or kills crops, scatters weeds and may start a disaster, touching records
 * alone. The hooks at the end run that pass as a step of the day and report crops lost to the
 * season in the morning.
 */
#include "farm/FarmManager.h"

#include <algorithm>
#include <cctype>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "farm/TileControl.h"
#include "shell/DaySteps.h"
#include "shell/TimeManager.h"
#include "shell/WarningDialog.h"
#include "village/GameUnlockSystem.h"

namespace Brindle {

// Set in Awake and cleared in OnDestroy, so it is null while no farm scene is loaded; static
// methods must test it before using scene objects.
FarmManager* FarmManager::instance = nullptr;
// Written by the night pass and read by the morning step, so it has to outlive the scene object.
int FarmManager::countPlantDieWrongSeason = 0;
// Holds copies of records, refilled by SetListPlant; changing an entry doesn't change the farm.
std::vector<FarmTile> FarmManager::listPlant;

static const engine::ClassState resetField("FarmManager", FarmManager::countPlantDieWrongSeason,
                                           FarmManager::listPlant);

namespace {

// Falls back to an empty list, so the loops below need no check for a missing configuration.
const std::vector<Plant>& plants() {
    static const std::vector<Plant> none;
    return DataManager::plantConfig ? DataManager::plantConfig->plants : none;
}

// A crop may have several rows, and the first one decides its ripening day and final model.
// IsWrongSeason looks through them all instead.
const Plant* firstRow(const std::string& cropId) {
    for (const auto& p : plants())
        if (p.id == cropId) return &p;
    return nullptr;
}

// The last stage of a row; nullptr for a row without its three levels.
const PlantLevel* lastLevel(const Plant& p) { return p.level.size() >= 3 ? &p.level[2] : nullptr; }

bool isWeed(const std::string& obj) { return obj == "Grass" || obj == "Log" || obj == "Stone"; }

// Block b (0-3): rows and columns it covers.
void addBlock(std::vector<int>& out, int rowFrom, int rowTo, int colFrom) {
    // A plot's index is row * 10 + column, and a block is five columns wide. Rows 3 to 6 from
    // column 5 give 35-39, 45-49, 55-59 and 65-69, which is 20 plots.
    for (int x = rowFrom; x <= rowTo; ++x)
        for (int y = colFrom; y < colFrom + 5; ++y) out.push_back(x * 10 + y);
}

}  // namespace

// ---------------------------------------------------------------- scene face

void FarmManager::Awake() { instance = this; }

void FarmManager::OnDestroy() {
    // If a new manager has already taken over in Awake, the old one's end must not clear it.
    if (instance == this) instance = nullptr;
}

void FarmManager::Start() {
    farm = DataManager::farm;
    tileObjects_.clear();
    // An unresolved reference is stored as null rather than dropped, which keeps the positions in
    // step with the record indices.
    for (const auto& ref : tiles) tileObjects_.push_back(ref.Resolve(gameObject));
    if (tileObjects_.size() != static_cast<size_t>(kPlots))
        engine::Log::Warning("FarmManager: the scene lists " + std::to_string(tileObjects_.size()) + " plots, not 70");
    buildView();
}

void FarmManager::buildView() {
    if (farm) {
        const bool rainy = DataManager::Slot() && DataManager::Slot()->Weather == "Rainy";
        const int n = std::min<int>(kPlots, static_cast<int>(farm->tiles.size()));
        for (int i = 0; i < n; ++i) {
            // The type picks the model: a plant uses objectName, its present stage, while weeds
            // and tools use obj. A seed has one model whatever the crop.
            FarmTile& t = farm->tiles[i];
            std::string folder, model;
            if (t.type == "Plant") folder = "Plant", model = t.objectName;
            else if (t.type == "Seed") folder = "Plant", model = "Seed";
            else if (t.type == "Environment") folder = "Environment", model = t.obj;
            else if (t.type == "Tools") folder = "Tools", model = t.obj;
            if (!model.empty() && model != "None") {
                CreateObject(i, folder, model);
                // A seed leaves the plot's collider as it is; other models turn it into a trigger.
                if (model != "Seed") setTrigger(i);
            }
            // Rain waters every tilled plot when the farm scene starts.
            if (t.status == "Dug" && rainy) t.status = "Wet";
            // SetTile ignores strings it doesn't know, so a status other than Wet or Dug is passed
            // as None to show untilled ground.
            SetTile(i, t.status == "Wet" || t.status == "Dug" ? t.status : "None");
        }
    }

    const std::pair<engine::ObjectRef*, const char*> decorations[] = {
        {&flowerViolet, "JardiniereViolet"}, {&flowerWhite, "JardiniereWhite"}, {&hay, "Hay"},
        {&cart, "Cart"}, {&windMill, "WindMill"}, {&weatherVane, "WeatherVane"}};
    for (const auto& [ref, id] : decorations)
        if (auto* o = ref->Resolve(gameObject)) o->SetActive(IsHaveDecor(id));

    const char* features[] = {"FarmTile2", "FarmTile3", "FarmTile4"};
    // Group 0 is the starting field and has no lock, so feature b belongs to group b + 1 but to
    // notice b. A locked group is hidden; otherwise its notice is.
    for (int b = 0; b < 3; ++b) {
        if (GameUnlockSystem::GetAvailable(features[b]) == "false") {
            if (b + 1 < static_cast<int>(tileGroup.size()))
                if (auto* g = tileGroup[b + 1].Resolve(gameObject)) g->SetActive(false);
        } else if (b < static_cast<int>(noticeFarm.size())) {
            if (auto* n = noticeFarm[b].Resolve(gameObject)) n->SetActive(false);
        }
    }
}

engine::GameObject* FarmManager::TileObject(int index) {
    if (!instance || index < 0 || index >= static_cast<int>(instance->tileObjects_.size())) return nullptr;
    auto* o = instance->tileObjects_[index];
    return o && o->alive() ? o : nullptr;
}

engine::GameObject* FarmManager::firstModel(int index) {
    auto* plot = TileObject(index);
    if (!plot) return nullptr;
    // A destroyed model can remain a child for a while. Skipping those pending lets a replacement
    // made in the same frame be found as the plot's model.
    for (auto* child : plot->transform.children())
        if (child->gameObject->alive() && !child->gameObject->destroyPending()) return child->gameObject;
    return nullptr;
}

void FarmManager::setTrigger(int index) {
    if (auto* plot = TileObject(index))
        if (auto* c = plot->GetComponent<engine::Collider>()) c->isTrigger = true;
}

void FarmManager::SetTile(int index, const std::string& status) {
    auto* plot = TileObject(index);
    auto* tile = plot ? plot->GetComponent<TileControl>() : nullptr;
    if (!tile) return;
    if (status == "None") tile->SetUntilledTile();
    else if (status == "Dug") tile->SetDugTile();
    else if (status == "Wet") tile->SetWetTile();
}

void FarmManager::CreateObject(int index, const std::string& folder, const std::string& name) {
    if (name == "None" || name.empty()) return;
    auto* plot = TileObject(index);
    if (!plot) return;
    // Parented to the plot, because firstModel finds a plot's model among its children.
    auto* model = engine::Instantiate("Object/" + folder + "/" + name, plot->transform.position(),
                                      plot->transform.rotation(), &plot->transform);
    if (!model) engine::Log::Error("FarmManager: no model Object/" + folder + "/" + name);
    // The dog is a scene object of its own, shown along with its house.
    if (name == "DogsHouse" && instance)
        if (auto* d = instance->dog.Resolve(instance->gameObject)) d->SetActive(true);
}

// Takes the model away without an effect, and leaves the record to the caller; DestroyObjectInTile
// does the same but plays the model's effect first.
void FarmManager::RemoveObjectInTile(int index) {
    auto* model = firstModel(index);
    if (!model) return;
    setTrigger(index);
    engine::World::Get().Destroy(model);
}

void FarmManager::DestroyObjectInTile(int index) {
    auto* model = firstModel(index);
    if (!model) return;  // a plot without a model has nothing to destroy
    if (auto* fx = model->GetComponent<ObjectControl>()) fx->CreateEffect();
    setTrigger(index);
    engine::World::Get().Destroy(model);
}

glm::vec3 FarmManager::GetTilePosition(int index) {
    auto* plot = TileObject(index);
    return plot ? plot->transform.position() : glm::vec3(0.0f);
}

void FarmManager::HideDogInFarm() {
    if (!instance) return;
    if (auto* d = instance->dog.Resolve(instance->gameObject)) d->SetActive(false);
}

void FarmManager::CreateNewPlant(int index, const std::string& plantName) {
    if (auto* model = firstModel(index)) engine::World::Get().Destroy(model);
    CreateObject(index, "Plant", plantName);
    // Updates the stage name even when no scene is loaded; type and obj are left as they were.
    if (FarmTile* t = record(index)) t->objectName = plantName;
}

// ---------------------------------------------------------------- records

FarmTile* FarmManager::record(int index) { return DataManager::farm ? DataManager::farm->Tile(index) : nullptr; }

void FarmManager::EndOfday() { nightlyPass(1); }
void FarmManager::EndOfTwoDay() { nightlyPass(2); }

void FarmManager::nightlyPass(int nights) {
    // Cleared before the early return, so the morning doesn't report an earlier night's losses
    // again.
    countPlantDieWrongSeason = 0;
    if (!DataManager::farm) return;
    const int n = std::min<int>(kPlots, static_cast<int>(DataManager::farm->tiles.size()));
    for (int i = 0; i < n; ++i) {
        FarmTile& t = DataManager::farm->tiles[i];
        // Ripe and dead crops are left out: they no longer grow, need water or suffer from the
        // season.
        if ((t.type == "Plant" || t.type == "Seed") && t.havestable == 0 && t.objectName != "PlantDead") {
            if (IsWrongSeason(t.obj)) {
                ++countPlantDieWrongSeason;
                t.type = t.obj = t.objectName = "None";
            } else if (t.status == "Wet") {
                // A watered crop gains one day even when two nights pass, since the water lasts
                // for the first.
                ++t.plantingDay;
                t.unwatering = nights == 2 ? 1 : 0;  // the second day of a faint counts as dry
                // The look changes on the exact day of a stage. With stages on days 2, 4 and 7, a
                // crop of day 3 keeps the model of day 2.
                if (IsPlantGrowing(t.obj, t.plantingDay)) {
                    if (t.type == "Seed") t.type = "Plant";
                    t.objectName = GetPlantGrowing(t.obj, t.plantingDay);
                }
            } else {
                // Dry nights add up until a watered one: a crop already at 1 reaches 3 after a
                // two-night faint and dies below.
                t.unwatering += nights;
            }
        }
        // Must follow the growth step, which reads Wet to tell whether the crop was watered.
        if (t.status == "Wet") t.status = "Dug";
        // Counts nights from ripening on: 1 on the night it ripens, 2 on the next, and at 3 the
        // crop dies.
        if (CanHavestPlant(t.obj, t.plantingDay) || t.havestable >= 1) t.havestable += nights;
        if (t.unwatering > 2 || t.havestable >= 3) {
            if (t.type == "Seed") {
                // A dead seed leaves an empty plot that takes water and seed again.
                t.type = t.obj = t.objectName = "None";
                t.unwatering = 0;
                t.havestable = 0;
                t.plantingDay = 0;
            } else if (t.type == "Plant") {
                // Type and obj stay, so the dead plant still occupies the plot and no weed can
                // grow there.
                t.objectName = "PlantDead";
            }
        }
    }
    // Runs after the crops, so a plot emptied tonight can get a weed the same night.
    GenerateEnviromentNewDay();
    if (auto* s = DataManager::Slot(); s && s->NoneDisaster > 9) RandomDisaster();
}

// One row matching the present season is enough. A crop id with no row at all counts as wrong, so
// the night pass clears it.
bool FarmManager::IsWrongSeason(const std::string& cropId) {
    const std::string season = TimeManager::Season();
    for (const auto& p : plants())
        if (p.id == cropId && p.season == season) return false;
    return true;
}

bool FarmManager::IsPlantGrowing(const std::string& cropId, int day) {
    for (const auto& p : plants())
        if (p.id == cropId)
            for (const auto& l : p.level)
                if (l.day == day) return true;
    return false;
}

// Gives "Seed" when no stage falls on that day, so nightlyPass asks IsPlantGrowing first to keep
// the present look in between.
std::string FarmManager::GetPlantGrowing(const std::string& cropId, int day) {
    for (const auto& p : plants())
        if (p.id == cropId)
            for (const auto& l : p.level)
                if (l.day == day) return l.plant;
    return "Seed";
}

bool FarmManager::CanHavestPlant(const std::string& cropId, int day) {
    std::string lower = cropId;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "none") return false;
    const Plant* p = firstRow(cropId);
    const PlantLevel* last = p ? lastLevel(*p) : nullptr;
    // At or past the last stage's day counts as ripe; an unknown crop or one with fewer than three
    // levels doesn't.
    return last && day >= last->day;
}

int FarmManager::GetGrowPlantDay(const std::string& cropId) {
    const Plant* p = firstRow(cropId);
    const PlantLevel* last = p ? lastLevel(*p) : nullptr;
    return last ? last->day : 0;
}

std::string FarmManager::GetGrowPlant(const std::string& cropId) {
    const Plant* p = firstRow(cropId);
    const PlantLevel* last = p ? lastLevel(*p) : nullptr;
    return last ? last->plant : std::string();
}

bool FarmManager::CanPutFetilizer(int index) {
    const FarmTile* t = record(index);
    // An unknown crop has a ripening day of 0, so a plot without a crop is refused, as is one
    // already ripe.
    return t && t->plantingDay < GetGrowPlantDay(t->obj);
}

// Jumps the crop straight to its last stage. It doesn't check the plot itself, so call
// CanPutFetilizer first. With havestable at 1 the crop counts as ripened, and the second night
// pass of one day from here kills it.
void FarmManager::GetFertilizer(int index) {
    FarmTile* t = record(index);
    if (!t) return;
    RemoveObjectInTile(index);
    CreateObject(index, "Plant", GetGrowPlant(t->obj));
    t->type = "Plant";
    t->plantingDay = GetGrowPlantDay(t->obj);
    t->havestable = 1;
    t->objectName = GetPlantGrowing(t->obj, t->plantingDay);
}

// ---------------------------------------------------------------- weeds and disasters

std::vector<int> FarmManager::OpenPlots() {
    // The blocks hold 15, 15, 20 and 20 plots, together the 70 of the field. A feature has to
    // answer "true" here, while buildView hides a group on "false".
    std::vector<int> out;
    addBlock(out, 0, 2, 0);
    if (GameUnlockSystem::GetAvailable("FarmTile2") == "true") addBlock(out, 0, 2, 5);
    if (GameUnlockSystem::GetAvailable("FarmTile3") == "true") addBlock(out, 3, 6, 0);
    if (GameUnlockSystem::GetAvailable("FarmTile4") == "true") addBlock(out, 3, 6, 5);
    return out;
}

void FarmManager::GenerateEnviromentNewDay() {
    for (int i : OpenPlots()) GenerateEnviroment(i);
}

void FarmManager::GenerateEnviroment(int index) {
    FarmTile* t = record(index);
    // Crops, tools and weeds already there keep their plot.
    if (!t || t->obj != "None") return;
    static const char* weeds[] = {"Grass", "Log", "Stone"};
    // The remainder is 0 to 9 with equal chance; 0, 1 and 2 pick a weed, so a free plot has a 30%
    // chance a night, 10% for each kind.
    const int r = engine::Random::Range(0, 100) % 10;
    if (r > 2) return;
    // A weed undoes the tilling, so the ground shows as untilled.
    t->status = "None";
    t->type = "Environment";
    t->obj = weeds[r];
}

void FarmManager::ClearAllEnvironment() {
    for (int i : OpenPlots()) ClearEnviroment(i);
}

void FarmManager::ClearEnviroment(int index) {
    FarmTile* t = record(index);
    // The test keeps crops and tools from being wiped when the whole field is cleared.
    if (!t || !isWeed(t->obj)) return;
    // The records are cleared whatever is loaded; models only exist in the farm scene.
    RemoveObjectInTile(index);
    ResetTile(index);
}

// Empties the plot's contents but leaves status alone, so tilled or wet ground stays so.
void FarmManager::ResetTile(int index) {
    FarmTile* t = record(index);
    if (!t) return;
    t->type = t->obj = t->objectName = "None";
    t->plantingDay = 0;
    t->fertilizer = "None";
    t->unwatering = 0;
    t->havestable = 0;
}

bool FarmManager::IsHaveDecor(const std::string& id) {
    // The shop's stock is the record of ownership: an item no longer listed counts as owned. With
    // no shop loaded, everything does.
    return !DataManager::toolShop || !DataManager::toolShop->Contains(id);
}

// Builds a list in which a kind appears once for each percent of its chance. A scarecrow takes the
// crows out and a dog's house the moles; storms stay in.
std::vector<std::string> FarmManager::DisasterList() {
    std::vector<std::string> list;
    if (!DataManager::disasterConfig) return list;
    const auto* s = DataManager::Slot();
    const bool crows = !s || s->HaveScarecrow == "false";
    const bool moles = !s || s->HaveDogsHouse == "false";
    const std::string season = TimeManager::Season();
    for (const auto& d : DataManager::disasterConfig->disasters) {
        if (d.id != season) continue;
        if (crows) list.insert(list.end(), std::max(0, d.crow), "crow");
        if (moles) list.insert(list.end(), std::max(0, d.mole), "mole");
        list.insert(list.end(), std::max(0, d.storm), "storm");
    }
    return list;
}

void FarmManager::RandomDisaster() {
    const auto list = DisasterList();
    // The roll is an index into the list, and one past its end means a quiet night. With 10 crows,
    // 5 moles and 3 storms, 12 gives a mole and 18 to 99 give nothing.
    const int r = engine::Random::Range(0, 100);
    if (r < static_cast<int>(list.size())) HaveDisaster(list[r]);
}

int FarmManager::DisasterShare(const std::string& kind) {
    const auto* c = DataManager::disasterConfig;
    if (!c) return 0;
    if (kind == "crow") return c->crowDisaster.percent;
    if (kind == "mole") return c->moleDisaster.percent;
    // The weather vane cuts the storm's share to a third, rounded down: 20 becomes 6.
    if (kind == "storm") return IsHaveDecor("WeatherVane") ? c->stormDisaster.percent / 3 : c->stormDisaster.percent;
    return 0;
}

void FarmManager::HaveDisaster(const std::string& kind) {
    auto* s = DataManager::Slot();
    if (!s || !DataManager::farm) return;
    SetListPlant();
    if (listPlant.empty()) {
        // With nothing to hit, the count restarts at 5 instead of 0, nearer to the 10 that
        // nightlyPass waits for.
        s->NoneDisaster = 5;
        return;
    }
    s->Disaster = kind;
    s->NoneDisaster = 0;
    // Whole-number division rounds down: 30% of 7 plants is 2, and of 3 plants none, though the
    // disaster is still recorded.
    const int count = DisasterShare(kind) * static_cast<int>(listPlant.size()) / 100;
    for (int k = 0; k < count; ++k) {
        // Plants are drawn with repeats, so count is an upper limit on the losses.
        const FarmTile& hit = listPlant[engine::Random::Range(0, static_cast<int>(listPlant.size()))];
        // The drawn entry is a copy, so the real record is found by its coordinates.
        for (auto& t : DataManager::farm->tiles)
            if (t.x == hit.x && t.y == hit.y) {
                t.type = t.obj = t.objectName = "None";
                t.havestable = 0;
                break;
            }
    }
}

void FarmManager::SetListPlant() {
    listPlant.clear();
    if (!DataManager::farm) return;
    // Seeds and dead plants are left out, so a disaster can't strike them.
    for (const auto& t : DataManager::farm->tiles)
        if (t.type == "Plant" && t.objectName != "PlantDead") listPlant.push_back(t);
}

// ---- the day's steps (shell/DaySteps.h) ----

namespace {
// The field's night: one day, or two after a faint.
const engine::FillHook night(DaySteps::Step("FarmManager.EndOfday"), [](const DayCall& c) {
    // The two-night pass is a single call with its own rules, not EndOfday run twice.
    if (c.days >= 2) FarmManager::EndOfTwoDay();
    else FarmManager::EndOfday();
    return false;
});
// The morning: the crops the night lost to the season, in the warning dialog.
const engine::FillHook lostCrops(DaySteps::Step("FarmManager.PlantWrongSeason"), [](const DayCall&) {
    // Relies on the count left by the latest night pass; the result is true when crops were lost,
    // even if no dialog exists to show it.
    if (FarmManager::countPlantDieWrongSeason <= 0) return false;
    if (WarningDialog* d = WarningDialog::Instance())
        d->ShowDialogPlantWrongSeason(TextManager::GetText("PlantWrongSeason"), FarmManager::countPlantDieWrongSeason);
    return true;
});
}  // namespace

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::FarmManager, "FarmManager")
