/*
 * Keeps the record of collected goods and shows it as a grid of pages. The static methods work on
 * the DataManager tables; SetCollection writes there first and then has the panel redraw, if
 * instance points to one. The panel builds its cells once, as it wakes, and they read the record
 * back through HaveCollected. After that a page change only alters index and timeMove, and Update
 * slides the grid towards the page they describe.
 */
#include "village/CollectionManager.h"

#include <algorithm>
#include <cstdio>

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameInterfaceManager.h"
#include "village/CollectionControl.h"

namespace Brindle {

namespace {

bool isCollectible(const std::string& id) {
    return DataManager::collectionConfig &&
           FirstWhere(DataManager::collectionConfig->collections, &Collection::id, id) != nullptr;
}

bool isRecorded(const std::string& id) {
    return DataManager::collectionProfile &&
           FirstWhere(DataManager::collectionProfile->collections, &CollectionData::id, id) != nullptr;
}

}  // namespace

// Without a config nothing is collectible, so every id counts as collected and SetCollection
// records nothing.
bool CollectionManager::HaveCollected(const std::string& id) { return !isCollectible(id) || isRecorded(id); }

void CollectionManager::SetCollection(const std::string& id) {
    if (!DataManager::collectionProfile || HaveCollected(id)) return;
    // The record goes in before the redraw, because the cells and the bar read it back.
    DataManager::collectionProfile->collections.emplace_back(id, "true");
    if (CollectionManager* panel = Instance()) panel->Redraw();
}

int CollectionManager::CollectibleCount() {
    return DataManager::collectionConfig ? static_cast<int>(DataManager::collectionConfig->collections.size()) : 0;
}

int CollectionManager::CollectedCount() {
    // Collectibles, each once: an older save may hold a good twice or one that is no longer listed.
    if (!DataManager::collectionConfig) return 0;
    const auto& all = DataManager::collectionConfig->collections;
    // Counting over the config and not the profile leaves out stray and repeated records.
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const Collection& c) { return isRecorded(c.id); }));
}

int CollectionManager::MaxPageFor(int n) {
    if (n <= 0) return 0;
    // Pages count from 0, so a full last page must not open another: 6 goods give 0, 7 give 1 and
    // 12 still give 1.
    return n / kPerPage - (n % kPerPage == 0 ? 1 : 0);
}

glm::vec2 CollectionManager::CellPosition(int k) {
    // Cells fill downwards before moving right. k = 4 is column 1, row 1, which lands at x = 110,
    // y = -104.875.
    const int column = k / kRows, row = k % kRows;
    return {kColumnX * static_cast<float>(column) + kFirstX, kFirstY - kRowY * static_cast<float>(row)};
}

void CollectionManager::Awake() {
    instance = this;
    RegisterMethod("ChangePageLeft", [this] { ChangePage(-1); });
    RegisterMethod("ChangePageRight", [this] { ChangePage(1); });
    RegisterMethod("TabQuest", [this] { TabQuest(); });
    // Built as the scene wakes: the HUD switches the panel off before a Start here would run.
    SetStart();
}

void CollectionManager::OnDestroy() {
    // A newer panel may already have taken the place, and then it must stay registered.
    if (instance == this) instance = nullptr;
}

void CollectionManager::SetStart() {
    engine::GameObject* parent = grid.Resolve(gameObject);
    const CollectionConfig* config = DataManager::collectionConfig;
    // built_ is set only past this check, so a call that came too early can be repeated, while a
    // second full build is refused.
    if (built_ || !parent || !config || collectionTitle.empty()) return;
    built_ = true;
    const int n = static_cast<int>(config->collections.size());
    for (int k = 0; k < n; ++k) {
        engine::GameObject* cell = engine::Instantiate(collectionTitle, &parent->transform);
        if (!cell) {
            engine::Log::Error("CollectionManager: the cell template " + collectionTitle + " could not be made");
            break;
        }
        char name[32];
        std::snprintf(name, sizeof name, "Cell%03d", k);
        cell->name = name;
        cell->transform.localScale = glm::vec3(1.0f);
        if (auto* rect = engine::RectTransform::Of(cell)) rect->anchoredPosition = CellPosition(k);
        auto* ctrl = cell->GetComponent<CollectionControl>();
        if (!ctrl) continue;
        ctrl->SetIconAndName(config->collections[static_cast<size_t>(k)].id);
        listTitle.push_back(ctrl);
    }
    maxPage = MaxPageFor(n);
    index = std::clamp(index, 0, maxPage);
    SetProgessTube();
    SetPageButtons();
}

void CollectionManager::Redraw() {
    // The list holds plain pointers, so destroyed cells are passed over.
    for (CollectionControl* cell : listTitle)
        if (cell && cell->alive()) cell->SetIconAndName();
    SetProgessTube();
}

void CollectionManager::SetProgessTube() {
    // With nothing to collect the bar is full and the mark shows, since 0 >= 0.
    const int all = CollectibleCount(), got = CollectedCount();
    if (auto* bar = scrollBarTube.Get<engine::Image>(gameObject))
        bar->fillAmount = all > 0 ? std::min(1.0f, static_cast<float>(got) / static_cast<float>(all)) : 1.0f;
    if (engine::GameObject* mark = complete.Resolve(gameObject)) mark->SetActive(got >= all);
}

void CollectionManager::SetPageButtons() {
    if (engine::GameObject* left = leftButton.Resolve(gameObject)) left->SetActive(index > 0);
    if (engine::GameObject* right = rightButton.Resolve(gameObject)) right->SetActive(index < maxPage);
}

void CollectionManager::ChangePage(int direction) {
    timeMove = engine::Time::realtimeSinceStartup;
    // Only the sign of direction counts, and 0 goes right. At either end the page stays as it is.
    index = std::clamp(index + (direction < 0 ? -1 : 1), 0, maxPage);
    SetPageButtons();
}

void CollectionManager::TabQuest() {
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->ReshowPanel("Quest");
        hud->MoveOutPanel("Collection");
    }
}

void CollectionManager::Update() {
    auto* rect = grid.Get<engine::RectTransform>(gameObject);
    if (!rect) return;
    // Real time: play is paused while the panel is open.
    const float t = std::clamp(static_cast<float>(engine::Time::realtimeSinceStartup - timeMove) * kSlideSpeed, 0.0f, 1.0f);
    const float target = kPageX * static_cast<float>(index);
    // Each frame covers the share t of the distance still left, so the slide eases in. At a speed
    // of 2, t is 0.5 after a quarter of a second and 1 after half, when the grid lands exactly on
    // the target; page 2 lies at x = -768.
    rect->anchoredPosition.x += (target - rect->anchoredPosition.x) * t;
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::CollectionManager, "CollectionManager")
