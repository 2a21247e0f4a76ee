/*
 * Moves cooking materials between the bag and the fridge, and shows the held seasonings in the
 * cupboard. The bag and fridge records in DataManager hold the real contents; cells mirror them by
 * position, so slot i stands for row i. A drag brings in the opposite drop area, the drop turns
 * the cell's slot index into a row number, a static move rule changes the records, and
 * SetInterface redraws both lists. The objects in the kitchen reach their screens through static
 * Instance pointers, set in Awake, so opening does nothing until the screen has awoken. The
 * cupboard follows the same pattern but changes no records.
 */
#include "economy/Fridge.h"

#include <algorithm>

#include "data/DataManager.h"
#include "economy/Cooking.h"
#include "economy/HomeScreen.h"
#include "economy/ShopButtonInfoScript.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

namespace {

using engine::GameObject;
constexpr float kParked = GameInterfaceManager::kParked;


// The lambda runs during static initialisation, so both panels are announced to the HUD without a
// call from elsewhere. The bool exists to give that call something to initialise.
const bool added = [] {
    GameInterfaceManager::AddPanel({"Fridge", "Panels/PanelFridge", PanelSlide::Own, kDayEndParks | kSlideInDisables,
                                    {"", "", "", ""}});
    GameInterfaceManager::AddPanel({"SeasoningCupboard", "Panels/PanelSeasoningCupboard", PanelSlide::Own,
                                    kDayEndParks | kSlideInDisables, {"", "", "", ""}});
    return true;
}();

}  // namespace

// ---- the fridge in the kitchen ----

void FridgeManager::Awake() { Instance = this; }
// Clears the pointer only if it still names this object. When a successor has already awoken, its
// registration survives the old object's destruction.
void FridgeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void FridgeManager::Open() {
    if (FridgeUIController::Instance) FridgeUIController::Instance->Open();
}
void FridgeManager::ShowActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), true); }
void FridgeManager::HideActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), false); }

// ---- the rules ----

bool FridgeUIController::HasItemInFridge(const std::string& id) {
    const FridgeProfile* f = DataManager::fridgeProfile;
    if (!f) return false;
    // Judges the first stack with this id. A stack at 99 gives false just as a missing one does,
    // so false does not mean the id is absent.
    auto it = std::find_if(f->items.begin(), f->items.end(), [&](const ItemInBag& s) { return s.id == id; });
    return it != f->items.end() && it->amount < kMaxStack;
}

// The checks come before the first change to either record, so a false return leaves both as they
// were. The row number must be current, because erasing a row shifts the later ones down.
bool FridgeUIController::MoveToFridge(size_t bagRow) {
    FridgeProfile* f = DataManager::fridgeProfile;
    BagsProfile* bag = DataManager::bagsProfile;
    if (!f || !bag || bagRow >= bag->items.size()) return false;
    const ItemInBag row = bag->items[bagRow];
    if (!CookingInterfaceManager::IsMaterial(row.id)) return false;
    // A fridge at its stack limit can still take a unit that fits an existing stack. With the
    // limit reached, an id held at 98 passes and becomes 99, while a new id or one held at 99 is
    // refused.
    if (static_cast<int>(f->items.size()) >= DataManager::fridgeMaxItems() && !HasItemInFridge(row.id)) return false;
    auto it = std::find_if(f->items.begin(), f->items.end(), [&](const ItemInBag& s) { return s.id == row.id; });
    if (it != f->items.end()) {
        // Reached when the fridge still has room for more stacks: a full stack refuses the unit
        // instead of opening a second stack of the same id.
        if (it->amount >= kMaxStack) return false;
        ++it->amount;
    } else {
        f->items.emplace_back(row.id, row.image, 1, "true");
    }
    bag->items.erase(bag->items.begin() + static_cast<std::ptrdiff_t>(bagRow));
    return true;
}

// Takes one unit off the stack and adds it to the bag as a new row of amount 1, even if the bag
// already holds that id. Each unit therefore needs a free bag row, which is checked before the
// stack is touched.
bool FridgeUIController::MoveToBag(size_t fridgeStack) {
    FridgeProfile* f = DataManager::fridgeProfile;
    BagsProfile* bag = DataManager::bagsProfile;
    if (!f || !bag || fridgeStack >= f->items.size()) return false;
    if (static_cast<int>(bag->items.size()) >= DataManager::maxItemInBag()) return false;
    ItemInBag& stack = f->items[fridgeStack];
    // Copied before the erase below, since stack refers into the vector and dangles once its
    // element is gone.
    const ItemInBag unit(stack.id, stack.image, 1, "true");
    // The last unit removes the stack itself, so no stack of zero stays behind to count against
    // the stack limit.
    if (stack.amount <= 1) f->items.erase(f->items.begin() + static_cast<std::ptrdiff_t>(fridgeStack));
    else --stack.amount;
    bag->items.push_back(unit);
    return true;
}

// ---- the fridge screen ----

void FridgeUIController::Awake() {
    Instance = this;
    RegisterMethod("Close", [this] { Close(); });
    build();
}

void FridgeUIController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FridgeUIController::placeY(const engine::ObjectRef& ref, float y) { HomeScreen::PlaceY(ref.Resolve(gameObject), y); }

// Runs once, from Awake or the first Open. The drop areas' designed heights have to be read before
// they are parked; a second run would record the parked height as the default and add the drop
// listeners twice.
void FridgeUIController::build() {
    if (built_) return;
    built_ = true;
    auto shown = [this](const engine::ObjectRef& ref) {
        GameObject* o = ref.Resolve(gameObject);
        auto* r = o ? engine::RectTransform::Of(o) : nullptr;
        return r ? r->anchoredPosition.y : 0.0f;
    };
    defaultFridgeAreaPosY = shown(selectedFridgeArea);
    defaultBagAreaPosY = shown(selectedBagArea);
    placeY(selectedFridgeArea, kParked);
    placeY(selectedBagArea, kParked);
    auto track = [this](const engine::ObjectRef& ref, void (FridgeUIController::*drop)(ItemInbagButtonInfoScript*)) {
        GameObject* o = ref.Resolve(gameObject);
        // An area without a DragDropTrack gets no listener, so drops there move nothing. Otherwise
        // the dropped item is resolved to its cell and passed to the given member function.
        if (auto* t = o ? o->GetComponent<DragDropTrack>() : nullptr)
            t->onTrack.AddListener([this, drop](DragDropItem* i) { (this->*drop)(CellOf<ItemInbagButtonInfoScript>(i)); });
    };
    track(selectedFridgeArea, &FridgeUIController::AddItemToFridge);
    track(selectedBagArea, &FridgeUIController::AddItemToBag);
}

bool FridgeUIController::IsShown() const { return HomeScreen::Shown(gameObject); }

void FridgeUIController::Open() {
    build();
    SetInterface();
    HomeScreen::Show(gameObject);
}

// Resetting the selection matters because a leftover value would make the next drag from the same
// side return early without showing its drop area.
void FridgeUIController::Close() {
    HomeScreen::Hide(gameObject);
    selected = "none";
}

// Grows the cell list on demand and reuses it on later calls; surplus cells are deactivated, not
// destroyed. If the template yields no cell, it logs an error and returns before any cell is
// refreshed.
void FridgeUIController::drawList(std::vector<ItemInbagButtonInfoScript*>& slots, GameObject* parent,
                                  const std::vector<ItemInBag>& rows, int fillTo, bool fridge) {
    if (!parent) return;
    // With 3 rows and a fillTo of 20 this gives 20 cells, 17 of them empty; 22 rows give 22, so
    // nothing held is left undrawn. A negative fillTo is raised to 0 first, as the cast would turn
    // it into a huge count.
    const size_t count = std::max(rows.size(), static_cast<size_t>(std::max(fillTo, 0)));
    const int cols = std::max(columns, 1);
    while (slots.size() < count) {
        GameObject* o = engine::Instantiate(slotShopPF, &parent->transform);
        auto* cell = o ? o->GetComponent<ItemInbagButtonInfoScript>() : nullptr;
        if (!cell) {
            engine::Log::Error("FridgeUIController: the cell template " + slotShopPF + " has no inventory cell");
            return;
        }
        const int i = static_cast<int>(slots.size());
        o->name = "Slot" + std::to_string(i);
        o->transform.localScale = glm::vec3(1.0f);
        // Columns are centred on the parent and rows run downward. With 5 columns and a spacing of
        // 84, slot 0 lies at (-168, 0) and slot 7, in column 2 of row 1, at (0, -84).
        if (auto* r = engine::RectTransform::Of(o))
            r->anchoredPosition = {(static_cast<float>(i % cols) - (cols - 1) / 2.0f) * cellSpacing,
                                   -static_cast<float>(i / cols) * cellSpacing};
        slots.push_back(cell);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        ItemInbagButtonInfoScript* cell = slots[i];
        // Cells are reused, so the drag handlers of the previous drawing come off before new ones
        // may be attached. A cell that is now empty or not draggable ends up without them.
        cell->Detach();
        cell->gameObject->SetActive(i < count);
        if (i >= rows.size()) {
            cell->SetData(nullptr, true, true);
            continue;
        }
        // Fridge contents can all be dragged out, but a bag row must be a cooking material, the
        // same condition MoveToFridge checks again at the drop.
        const bool draggable = fridge || CookingInterfaceManager::IsMaterial(rows[i].id);
        cell->SetData(&rows[i], true, draggable);
        if (!draggable) continue;
        if (fridge)
            cell->Attach([this](GameObject* o) { SelectFridgeItem(o); }, [this](engine::PointerEventData&) { FinishedMoveItem(); });
        else
            cell->Attach([this](GameObject* o) { SelectBagItem(o); }, [this](engine::PointerEventData&) { FinishedMoveItem(); });
    }
}

void FridgeUIController::SetInterface() {
    // Static, so that a missing profile still gives drawList a list that outlives the call; the
    // cells are handed pointers into whichever list is drawn.
    static const std::vector<ItemInBag> none;
    const FridgeProfile* f = DataManager::fridgeProfile;
    const BagsProfile* bag = DataManager::bagsProfile;
    drawList(fridgeSlots, fridgeGroup.Resolve(gameObject), f ? f->items : none, DataManager::fridgeMaxItems(), true);
    drawList(bagSlots, bagGroup.Resolve(gameObject), bag ? bag->items : none, DataManager::maxItemInBag(), false);
}

// Brings in the fridge's drop area when a bag cell is picked up. Repeated calls during the same
// drag stop at the check on selected.
void FridgeUIController::SelectBagItem(GameObject*) {
    if (selected == "pot") return;
    selected = "pot";
    placeY(selectedFridgeArea, defaultFridgeAreaPosY);
}

void FridgeUIController::SelectFridgeItem(GameObject*) {
    if (selected == "fridge") return;
    selected = "fridge";
    placeY(selectedBagArea, defaultBagAreaPosY);
}

// Ends a drag whether or not it hit a drop area: both areas leave the screen and the next drag can
// select again.
void FridgeUIController::FinishedMoveItem() {
    placeY(selectedFridgeArea, kParked);
    placeY(selectedBagArea, kParked);
    selected = "none";
}

// The position in bagSlots serves as the bag row, which holds because drawList fills cells in row
// order. An item that is null or not a bag cell moves nothing. The redraw happens even after a
// refusal, and it must follow a move because erasing shifts the rows under the cells.
void FridgeUIController::AddItemToFridge(ItemInbagButtonInfoScript* item) {
    selected = "none";
    auto it = std::find(bagSlots.begin(), bagSlots.end(), item);
    if (item && it != bagSlots.end()) MoveToFridge(static_cast<size_t>(it - bagSlots.begin()));
    SetInterface();
    placeY(selectedFridgeArea, kParked);
}

// Mirror of AddItemToFridge: the position in fridgeSlots picks the stack, and the bag's area is
// parked afterwards.
void FridgeUIController::AddItemToBag(ItemInbagButtonInfoScript* item) {
    selected = "none";
    auto it = std::find(fridgeSlots.begin(), fridgeSlots.end(), item);
    if (item && it != fridgeSlots.end()) MoveToBag(static_cast<size_t>(it - fridgeSlots.begin()));
    SetInterface();
    placeY(selectedBagArea, kParked);
}

// ---- the seasoning cupboard ----

void SeasoningCupboardManager::Awake() { Instance = this; }
void SeasoningCupboardManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void SeasoningCupboardManager::Open() {
    if (SeasoningCupboardUIController::Instance) SeasoningCupboardUIController::Instance->Open();
}
void SeasoningCupboardManager::ShowActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), true); }
void SeasoningCupboardManager::HideActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), false); }

void ShowBagDataInfo::SetData(const ItemInBag* row) {
    GameObject* img = image.Resolve(gameObject);
    GameObject* label = amount.Resolve(gameObject);
    // Keeps its own copy, so the entry's data does not depend on the profile's list staying in
    // place.
    if (row) data = *row;
    else data.reset();
    if (img) img->SetActive(row != nullptr);
    if (label) label->SetActive(row != nullptr);
    if (!row) return;
    if (auto* i = img ? img->GetComponent<engine::Image>() : nullptr) i->sprite = engine::Sprites::Get(row->image);
    if (auto* t = label ? label->GetComponent<engine::Text>() : nullptr) t->text = std::to_string(row->amount);
}

void SeasoningCupboardUIController::Awake() {
    Instance = this;
    RegisterMethod("Close", [this] { Close(); });
}
void SeasoningCupboardUIController::Start() { SetInterface(); }
void SeasoningCupboardUIController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Gives null for an index past the list, an unresolved reference or an object without the
// component, which SetInterface skips.
ShowBagDataInfo* SeasoningCupboardUIController::Entry(size_t i) const {
    GameObject* o = i < seasoningsList.size() ? seasoningsList[i].Resolve(gameObject) : nullptr;
    return o ? o->GetComponent<ShowBagDataInfo>() : nullptr;
}

void SeasoningCupboardUIController::SetInterface() {
    const CookingProfile* c = DataManager::cookingProfile;
    // Entries are matched to seasonings by position. Entries beyond the held seasonings are
    // blanked, and seasonings beyond the entries are not shown.
    for (size_t i = 0; i < seasoningsList.size(); ++i)
        if (ShowBagDataInfo* e = Entry(i)) e->SetData(c && i < c->seasonings.size() ? &c->seasonings[i] : nullptr);
}

// Being active is not enough: Close parks the panel without deactivating it, so the height has to
// match as well.
bool SeasoningCupboardUIController::IsShown() const {
    auto* r = engine::RectTransform::Of(gameObject);
    return r && gameObject->activeInHierarchy() && r->anchoredPosition.y == GameInterfaceManager::kShown;
}

// Refreshes the entries on each opening, since nothing here updates them while the panel is
// parked. The HUD's Popup panel is opened along with it and closed again in Close.
void SeasoningCupboardUIController::Open() {
    gameObject->SetActive(true);
    SetInterface();
    if (auto* r = engine::RectTransform::Of(gameObject)) r->anchoredPosition = {0.0f, 0.0f};
    if (auto* hud = GameInterfaceManager::Instance()) hud->OpenPanel("Popup");
}

void SeasoningCupboardUIController::Close() {
    if (auto* hud = GameInterfaceManager::Instance()) hud->ClosePanel("Popup");
    if (auto* r = engine::RectTransform::Of(gameObject)) r->anchoredPosition = {0.0f, kParked};
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::FridgeManager, "FridgeManager")
REGISTER_COMPONENT_AS(Brindle::FridgeUIController, "FridgeUIController")
REGISTER_COMPONENT_AS(Brindle::SeasoningCupboardManager, "SeasoningCupboardManager")
REGISTER_COMPONENT_AS(Brindle::ShowBagDataInfo, "ShowBagDataInfo")
REGISTER_COMPONENT_AS(Brindle::SeasoningCupboardUIController, "SeasoningCupboardUIController")
