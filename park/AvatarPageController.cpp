/*
 * Fills a wardrobe page with clothing buttons and tracks which of them stand for the pieces worn.
 * Rows are filed by gender; a change of gender moves the shown buttons to the spare list and
 * builds the page again from the filed rows, using spares before making new buttons. What is worn
 * is asked of AvatarSceneController, so the marks can be rebuilt from there. A second component
 * turns a page type and a gender into the topic label's text.
 */
#include "park/AvatarPageController.h"

#include <algorithm>

#include "data/TextManager.h"
#include "data/records/ServiceConfigs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "park/AvatarSceneController.h"
#include "park/ParkClothButtonInfoScript.h"
#include "park/ParkClothesDataManager.h"

namespace Brindle {

REGISTER_COMPONENT(AvatarPageController)
REGISTER_COMPONENT(AvatarTopicPageLocalization)

void AvatarPageController::Open() { engine::RectTransform::Of(gameObject)->anchoredPosition.y = 0.0f; }

// The page is moved far away instead of being switched off, and the marks of pieces only tried on
// go back to the pieces worn.
void AvatarPageController::Close() {
    engine::RectTransform::Of(gameObject)->anchoredPosition.y = 10000.0f;
    ResetToCurrentButton();
}

// The exact comparison holds because Open writes exactly 0.
bool AvatarPageController::IsOpen() const { return engine::RectTransform::Of(gameObject)->anchoredPosition.y == 0.0f; }

// Only the pointer is kept, so the row must stay where it is in memory for as long as the page
// lists it.
void AvatarPageController::AddData(const ClothingData* row, const std::string& shownGender) {
    if (!row) return;
    if (row->Gender == ParkClothesDataManager::all) {
        genderToClothesDataListDict[ParkClothesDataManager::male].push_back(row);
        genderToClothesDataListDict[ParkClothesDataManager::female].push_back(row);
    } else {
        genderToClothesDataListDict[row->Gender].push_back(row);
    }
    if (row->Gender == shownGender || row->Gender == ParkClothesDataManager::all) CreateButton(row);
}

void AvatarPageController::CreateButton(const ClothingData* row) {
    ParkClothButtonInfoScript* b = GetButton();
    if (!b) return;
    b->Setup(row);
    AvatarSceneController* scene = AvatarSceneController::Instance();
    if (scene && scene->IsCurrentClothes(row->Position, row->Id)) SetCurrentButton(b);
    layout();
}

void AvatarPageController::layout() {
    // At least one column, since the count is divided by below.
    const int cols = std::max(1, columns);
    for (size_t i = 0; i < activeBTList.size(); ++i) {
        auto* r = engine::RectTransform::Of(activeBTList[i]->gameObject);
        // Each row is centred on x = 0. With 5 columns and a cell of 124 the shift is 4 * 124 / 2
        // = 248: button 0 is at (-248, 0), button 4 at (248, 0) and button 5 starts the next row
        // at (-248, -124). The place comes from the index in activeBTList.
        r->anchoredPosition = {(static_cast<int>(i) % cols) * cell - (cols - 1) * cell / 2.0f,
                               -(static_cast<int>(i) / cols) * cell};
    }
}

ParkClothButtonInfoScript* AvatarPageController::GetButton() {
    ParkClothButtonInfoScript* b = nullptr;
    if (!inactiveBTList.empty()) {
        b = inactiveBTList.front();
        inactiveBTList.erase(inactiveBTList.begin());
    } else {
        engine::GameObject* grid = gridRectTrf.Resolve(gameObject);
        engine::GameObject* o = engine::Instantiate(btPF, grid ? &grid->transform : &transform());
        b = o ? o->GetComponent<ParkClothButtonInfoScript>() : nullptr;
        // Without the button component nothing joins the active list, and CreateButton skips the
        // row.
        if (!b) return nullptr;
        // The new button goes at the end of the grid, in row order.
        o->transform.SetAsLastSibling();
    }
    b->Active();
    activeBTList.push_back(b);
    return b;
}

// Marks are kept per position, so one page can have a marked button for each of several positions.
// currentClothesBT is the one marked last, whatever its position, and is what the scene's buy and
// equip actions work on.
void AvatarPageController::SetCurrentButton(ParkClothButtonInfoScript* b) {
    if (!b || !b->data) return;
    auto& slot = positionToCurrentClothesButtonDict[b->data->Position];
    if (slot && slot != b) slot->Enable();
    slot = b;
    b->CheckDisable();
    currentClothesBT = b;
}

// currentClothesBT is not touched here; ChangeGender is what sets it to null.
void AvatarPageController::ResetCurrentButton() {
    for (auto& [position, b] : positionToCurrentClothesButtonDict)
        if (b) b->Enable();
    positionToCurrentClothesButtonDict.clear();
}

void AvatarPageController::ResetToCurrentButton() {
    // The old marks go first, so a piece that was only tried on loses its mark even when nothing
    // is worn in its position.
    ResetCurrentButton();
    AvatarSceneController* scene = AvatarSceneController::Instance();
    if (!scene) return;
    for (auto* b : activeBTList)
        if (b->data && scene->IsCurrentClothes(b->data->Position, b->data->Id)) SetCurrentButton(b);
}

void AvatarPageController::ChangeGender(const std::string& gender) {
    // All shown buttons must be spare before the rows are made, because GetButton takes from that
    // list. Going from 7 rows to 4 reuses 4 buttons and leaves 3 for InActiveUnUseList to switch
    // off.
    for (auto* b : activeBTList) inactiveBTList.push_back(b);
    activeBTList.clear();
    positionToCurrentClothesButtonDict.clear();
    currentClothesBT = nullptr;
    // Taken from the front in the order they were made: the grid keeps its order.
    auto it = genderToClothesDataListDict.find(gender);
    if (it != genderToClothesDataListDict.end())
        for (const ClothingData* row : it->second) CreateButton(row);
    InActiveUnUseList();
}

void AvatarPageController::InActiveUnUseList() {
    for (auto* b : inactiveBTList) {
        b->Enable();
        b->InActive();
    }
}

// ---------------- the topic label ----------------

AvatarTopicPageLocalization* AvatarTopicPageLocalization::Instance() {
    // A label whose object is waiting to be destroyed counts as none, so callers must test for
    // null.
    auto c = instance_.lock();
    if (!c || !c->alive() || !c->gameObject->alive() || c->gameObject->destroyPending()) return nullptr;
    return static_cast<AvatarTopicPageLocalization*>(c.get());
}

void AvatarTopicPageLocalization::Awake() { instance_ = weak_from_this(); }

void AvatarTopicPageLocalization::OnDestroy() {
    // A newer label may have registered itself already; its entry must survive the end of the old
    // one.
    if (instance_.lock().get() == this) instance_.reset();
}

// Only the bottom page's key depends on the gender. "gender" and any unknown type both end at the
// last line.
const std::string& AvatarTopicPageLocalization::KeyOf(const std::string& type, const std::string& gender) {
    if (type == "hair") return hairPageId;
    if (type == "top") return topPageId;
    if (type == "bottom") return gender == ParkClothesDataManager::female ? femaleBottomPageId : maleBottomPageId;
    if (type == "foots") return footsPageId;
    if (type == "events") return eventPageId;
    return genderPageId;
}

void AvatarTopicPageLocalization::ChangeText(const std::string& type, const std::string& gender) {
    if (auto* t = topicText.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(KeyOf(type, gender));
}

}  // namespace Brindle
