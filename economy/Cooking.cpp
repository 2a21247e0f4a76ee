/*
 * Runs cooking from the choice of ingredients to the finished dish on its station. A station that
 * holds a dish gives it to the player; an empty one opens the screen, where entries are dragged
 * between the materials, seasonings and pot lists. Confirm looks for a menu that fits the pot and
 * starts the station's Cooking coroutine, which plays the show, takes the stock, unlocks the menu
 * and stores the dish. The lists are copies of the saved stock, so leaving the screen costs
 * nothing. The dish itself is kept in the cooking profile under the station's id, not in the
 * component.
 */
#include "economy/Cooking.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "data/kit/Extensions.h"
#include "economy/HomeScreen.h"
#include "economy/ShopButtonInfoScript.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"

namespace Brindle {

namespace {

using engine::GameObject;
using PC = PlayerController;
constexpr float kParked = GameInterfaceManager::kParked;



// The HUD's table knows the screen, so that the day end parks it and a slide-in switches it off.
const bool added = [] {
    GameInterfaceManager::AddPanel({"Cooking", "Panels/PanelCooking", PanelSlide::Own, kDayEndParks | kSlideInDisables,
                                    {"", "", "", ""}});
    return true;
}();

// May be null; the callers test it before use.
CookingProfile* cooking() { return DataManager::cookingProfile; }

void setY(GameObject* o, float y) { HomeScreen::PlaceY(o, y); }

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// ---- a station ----

void CookingManager::Start() {
    // A dish kept in the profile gets its model back when the station starts.
    if (!CurrentFood().empty()) InstantiateFood();
}

glm::vec3 CookingManager::StandPos() const {
    GameObject* s = standPos.Resolve(gameObject);
    return s ? s->transform.position() : glm::vec3(0.0f);
}

std::string CookingManager::CurrentFood() const {
    CookingProfile* c = cooking();
    return c ? c->kitchenwareData.Dish(id) : "";
}

// An empty id clears the station. If the profile does not know this station's id, the dish is lost
// with a warning.
void CookingManager::SetCurrentFood(const std::string& foodId) {
    if (CookingProfile* c = cooking())
        if (!c->kitchenwareData.SetDish(id, foodId))
            engine::Log::Warning("CookingManager: " + id + " is not a kitchen station; the dish is not kept");
}

void CookingManager::ShowActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), true); }
void CookingManager::HideActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), false); }

// Removes the model and its effect only; the saved dish stays until SetCurrentFood changes it.
void CookingManager::destroyFood() {
    if (GameObject* f = currentFoodTrf.get()) engine::World::Get().Destroy(f);
    currentFoodTrf = nullptr;
    if (GameObject* fx = foodFx.Resolve(gameObject)) fx->SetActive(false);
}

// Clears first, so that a second call does not leave two models on the station. A dish without a
// model file is only logged: it stays saved and can still be picked up.
void CookingManager::InstantiateFood() {
    destroyFood();
    const std::string dish = CurrentFood();
    if (dish.empty()) return;
    const std::string model = "Object/Product/" + dish;
    if (!engine::Resources::Exists(model + ".json")) {
        engine::Log::Info("No Model: " + model);
        return;
    }
    GameObject* at = foodPos.Resolve(gameObject);
    currentFoodTrf = engine::Instantiate(model, at ? &at->transform : &gameObject->transform);
    if (GameObject* fx = foodFx.Resolve(gameObject)) fx->SetActive(true);
}

void CookingManager::Open() {
    // While the show runs the station still counts as empty, so without this guard a click would
    // open the screen again and a second cooking could start.
    if (cooking_) return;
    const std::string dish = CurrentFood();
    if (dish.empty()) {
        if (CookingInterfaceManager::Instance) CookingInterfaceManager::Instance->Open(this);
        return;
    }
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    // "Hand" stands for an empty hand. With anything else in it the dish stays on the station and
    // the player gets a warning.
    if (PC::inHand != "Hand") {
        if (hud) hud->HideInterface();
        if (WarningDialog* w = WarningDialog::Instance()) w->ShowDialog("CantActItemInHand");
        return;
    }
    // The dish passes from station to hand in one go. The hand and the saved slot are both set
    // before the station is emptied, and the local copy in dish keeps the id alive through that.
    destroyFood();
    PC::inHand = dish;
    if (ProfileSlot* s = DataManager::Slot()) s->InHand = dish;
    // The dish is on no bar: eating it takes nothing from the bag.
    GameInterfaceManager::SetIndexItem(0, -1, -1, -1);
    SetCurrentFood("");
    PC::ShowItemOnHead();
    if (hud) hud->SetButtonForFood();
}

// No fitting menu still gives a dish, "WasteFood", so a finished cooking does not leave the
// station empty.
std::string CookingManager::DishOf(const Menu* menu) {
    if (!menu) return "WasteFood";
    const ItemsConfig* items = DataManager::itemsConfig;
    const Item* item = items ? items->GetItemById(menu->id) : nullptr;
    return item ? item->id : menu->id;
}

// Takes one piece per entry, whatever amount the entry shows. Rows that run out are only noted
// during the loop, because erasing at once would shift the indices that the remaining entries
// carry.
void CookingManager::UseStock(const std::vector<CookingEntry>& items) {
    BagsProfile* bag = DataManager::bagsProfile;
    CookingProfile* c = cooking();
    std::vector<size_t> bagGone, seasoningGone;
    for (const CookingEntry& e : items) {
        std::vector<ItemInBag>* stock = e.fromBag ? (bag ? &bag->items : nullptr) : (c ? &c->seasonings : nullptr);
        if (!stock) continue;
        std::vector<size_t>& gone = e.fromBag ? bagGone : seasoningGone;
        // The row the entry was made from; should it have moved, the first free one of its id.
        size_t at = e.index;
        auto taken = [&](size_t i) { return std::find(gone.begin(), gone.end(), i) != gone.end(); };
        // The index is trusted only if it is in range, still has the entry's id and was not used
        // up by an earlier entry. If no other row fits either, the entry is passed over and
        // nothing is taken for it.
        if (at >= stock->size() || (*stock)[at].id != e.item.id || taken(at)) {
            at = stock->size();
            for (size_t i = 0; i < stock->size(); ++i)
                if ((*stock)[i].id == e.item.id && !taken(i)) {
                    at = i;
                    break;
                }
            if (at == stock->size()) continue;
        }
        ItemInBag& row = (*stock)[at];
        // The last piece takes its row with it, so no row is left at 0.
        if (row.amount < 2) gone.push_back(at);
        else --row.amount;
    }
    auto erase = [](std::vector<ItemInBag>* stock, std::vector<size_t>& gone) {
        // Sorting through reverse iterators puts the highest index first. With rows 1 and 3 used
        // up, 3 goes and then 1; erasing 1 first would move the old row 3 to index 2.
        std::sort(gone.rbegin(), gone.rend());
        for (size_t i : gone) stock->erase(stock->begin() + static_cast<std::ptrdiff_t>(i));
    };
    if (bag) erase(&bag->items, bagGone);
    if (c) erase(&c->seasonings, seasoningGone);
}

// The entries are taken by value because the coroutine runs on after Confirm has returned. The
// waits count real time, so the show goes on even if game time is stopped; together they last 6
// seconds.
engine::Routine CookingManager::Cooking(std::vector<CookingEntry> items, const Menu* menu) {
    cooking_ = true;
    // The menu is copied: the show outlives nothing, but the table may be read again meanwhile.
    const bool matched = menu != nullptr;
    const Menu cooked = matched ? *menu : Menu{};
    if (PC::inHand != "Hand") PC::HideItemOnHead();
    else PlayerAnimation::ShowItemsIgnoreTimeScale();
    co_await engine::WaitForSecondsRealtime(1.0f);
    // The real hand is remembered while "AllRawFood" stands in for it, so that the raw ingredients
    // are shown being carried and thrown. It has to be put back before anything else reads the
    // hand.
    const std::string hand = PC::inHand;
    PC::inHand = "AllRawFood";
    PC::ShowItemOnHead();
    co_await engine::WaitForSecondsRealtime(1.0f);
    PlayerAnimation::ThrowItemIgnoreTimeScale();
    PC::HideItemOnHead();
    co_await engine::WaitForSecondsRealtime(1.0f);
    PC::inHand = hand;
    // An empty hand, a tool or seeds are not shown over the head, so only other items come back
    // there.
    if (hand != "Hand" && !ObjectLibrary::IsToolsOrSeeds(hand)) PC::ShowItemOnHead();
    auto* anim = animator.Get<engine::Animator>(gameObject);
    if (anim) anim->SetBool("play", true);
    co_await engine::WaitForSecondsRealtime(3.0f);
    // Resolved again, because the animator may have gone during the wait.
    if ((anim = animator.Get<engine::Animator>(gameObject))) anim->SetBool("play", false);
    // From here to the end there is no further wait, so stock, unlocked menu and dish change in
    // one step.
    UseStock(items);
    if (matched) {
        // Each menu is entered once; this is the list the cookbook reads. A pot without a menu
        // unlocks nothing.
        if (CookingProfile* c = cooking())
            if (std::find(c->unlockedMenus.begin(), c->unlockedMenus.end(), cooked.id) == c->unlockedMenus.end())
                c->unlockedMenus.push_back(cooked.id);
    }
    // Saved before the model is built, because InstantiateFood reads the dish from the profile.
    SetCurrentFood(DishOf(matched ? &cooked : nullptr));
    InstantiateFood();
    cooking_ = false;
    if (auto* hud = GameInterfaceManager::Instance()) hud->ShowDefaultInterface();
}

// ---- the kitchen ----

void KitchenwareManager::Awake() { Instance = this; }
void KitchenwareManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void KitchenwareManager::Start() {
    // The argument asks for inactive children too, so a station that is switched off is still
    // found and listed.
    kitchenwares = gameObject->GetComponentsInChildren<CookingManager>(true);
    const HomeProfile* home = DataManager::homeProfile();
    for (CookingManager* k : kitchenwares) {
        // Without a home profile no station counts as owned, and all of them are switched off.
        const bool owned = home && std::find(home->kitchenwareList.begin(), home->kitchenwareList.end(), k->id) !=
                                       home->kitchenwareList.end();
        k->gameObject->SetActive(owned);
    }
}

void KitchenwareManager::HideAllActive() {
    for (CookingManager* k : kitchenwares)
        if (k && k->alive()) k->HideActive();
}

// Finds a station by id whether or not it is owned, since unowned ones stay in the list.
CookingManager* KitchenwareManager::Station(const std::string& id) const {
    for (CookingManager* k : kitchenwares)
        if (k && k->alive() && k->id == id) return k;
    return nullptr;
}

// ---- the cooking screen ----

void CookingInterfaceManager::Awake() {
    Instance = this;
    RegisterMethod("Close", [this] { Close(); });
    RegisterMethod("Confirm", [this] { Confirm(); });
    RegisterMethod("ChangeToMaterial", [this] { ChangeToMaterial(); });
    RegisterMethod("ChangeToSeasoning", [this] { ChangeToSeasoning(); });
    build();
}

void CookingInterfaceManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

float CookingInterfaceManager::shownY(const engine::ObjectRef& ref) const {
    GameObject* o = ref.Resolve(gameObject);
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    return r ? r->anchoredPosition.y : 0.0f;
}

void CookingInterfaceManager::placeY(const engine::ObjectRef& ref, float y) { setY(ref.Resolve(gameObject), y); }

// Runs once, from Awake or from the first Open. The heights must be read before the drop areas are
// parked: a second run would record the parked height as the default, and the areas would not come
// back into view. It would also add the drop listeners twice.
void CookingInterfaceManager::build() {
    if (built_) return;
    built_ = true;
    defaultMaterialY = shownY(materialPanel);
    defaultSeasoningY = shownY(seasoningPanel);
    defaultIngredientAreaPosY = shownY(selectedIngredientArea);
    defaultPotAreaPosY = shownY(selectedPotArea);
    placeY(selectedIngredientArea, kParked);
    placeY(selectedPotArea, kParked);
    // Connects a drop area to the method that takes the dropped cell. An area without a
    // DragDropTrack is left out, and an item that is no inventory cell is turned away later by
    // entryOf.
    auto track = [this](const engine::ObjectRef& ref, void (CookingInterfaceManager::*drop)(ItemInbagButtonInfoScript*)) {
        GameObject* o = ref.Resolve(gameObject);
        if (auto* t = o ? o->GetComponent<DragDropTrack>() : nullptr)
            t->onTrack.AddListener([this, drop](DragDropItem* i) { (this->*drop)(CellOf<ItemInbagButtonInfoScript>(i)); });
    };
    track(selectedPotArea, &CookingInterfaceManager::AddItemToPot);
    track(selectedIngredientArea, &CookingInterfaceManager::AddItemToIngredient);
}

bool CookingInterfaceManager::IsMaterial(const std::string& id) {
    const CookingIngredientConfig* c = DataManager::cookingIngredientConfig;
    return c && std::find(c->materials.begin(), c->materials.end(), id) != c->materials.end();
}

// The pot must hold exactly the recipe's ingredients, in any order. For "Fish" and "FishThin" with
// a pot of "FishThin" and "FishA", the first pass takes "FishThin" and the second gives "FishA" to
// "Fish". In a single pass "Fish" could take "FishThin" and leave the named ingredient unmet.
bool CookingInterfaceManager::Meets(const Recipe& recipe, const std::vector<std::string>& pot) {
    if (recipe.ingredients.size() != pot.size() || pot.empty()) return false;
    std::vector<std::string> left = pot;
    // Named ingredients first: only their own id meets them; "Fish" then takes any fish left.
    for (int pass = 0; pass < 2; ++pass)
        for (const std::string& need : recipe.ingredients) {
            const bool anyFish = need == "Fish";
            if (anyFish != (pass == 1)) continue;
            auto it = std::find_if(left.begin(), left.end(), [&](const std::string& p) {
                return anyFish ? startsWith(p, "Fish") : p == need;
            });
            if (it == left.end()) return false;
            left.erase(it);
        }
    return left.empty();
}

// The first fitting menu in table order wins. The result points into the food table, so it is good
// only while that table stays loaded; Cooking therefore makes its own copy.
const Menu* CookingInterfaceManager::FindMenu(const std::string& station, const std::vector<std::string>& pot) {
    const FoodConfig* f = DataManager::foodConfig;
    if (!f || pot.empty()) return nullptr;
    for (const Menu& m : f->cookbook) {
        if (m.kitchenware != station) continue;
        for (const Recipe& r : m.recipes)
            if (Meets(r, pot)) return &m;
    }
    return nullptr;
}

CookingManager* CookingInterfaceManager::Station() const {
    GameObject* o = selectedKitchenware.get();
    return o ? o->GetComponent<CookingManager>() : nullptr;
}

bool CookingInterfaceManager::IsShown() const { return HomeScreen::Shown(gameObject); }

// build comes first so that the heights are known, then the lists are filled, and only then drawn.
// ChangeTab is called directly because ChangeToMaterial does nothing when that tab is already the
// current one.
void CookingInterfaceManager::Open(CookingManager* kitchenware) {
    if (!kitchenware) return;
    build();
    if (auto* t = kitchenwarerText.Get<engine::Text>(gameObject)) t->text = kitchenware->id;
    selectedKitchenware = kitchenware->gameObject;
    ResetPrepareItems();
    SetInterface();
    HomeScreen::Show(gameObject);
    ChangeTab(TabType::MATERIAL);
}

void CookingInterfaceManager::Close() {
    HomeScreen::Hide(gameObject);
    selected = "none";
}

// Starts again from the saved stock, which also empties the pot. Each entry keeps its source and
// its row there: a bag whose only material is in row 5 gives materials[0] with index 5, and
// UseStock needs that 5.
void CookingInterfaceManager::ResetPrepareItems() {
    seasonings.clear();
    materials.clear();
    potItems.clear();
    if (const CookingProfile* c = cooking())
        for (size_t i = 0; i < c->seasonings.size(); ++i) seasonings.push_back({c->seasonings[i], false, i});
    if (const BagsProfile* bag = DataManager::bagsProfile)
        for (size_t i = 0; i < bag->items.size(); ++i)
            if (IsMaterial(bag->items[i].id)) materials.push_back({bag->items[i], true, i});
}

void CookingInterfaceManager::drawList(std::vector<ItemInbagButtonInfoScript*>& slots, GameObject* parent,
                                       const std::vector<CookingEntry>& list, int fillTo, bool pot) {
    if (!parent) return;
    // Short lists are filled up with empty cells: 7 entries on a page of 12 draw 12 cells, while
    // 15 entries draw 15. A negative fill counts as 0.
    const size_t count = std::max(list.size(), static_cast<size_t>(std::max(fillTo, 0)));
    const int cols = std::max(columns, 1);
    while (slots.size() < count) {
        GameObject* o = engine::Instantiate(slotShopPF, &parent->transform);
        auto* cell = o ? o->GetComponent<ItemInbagButtonInfoScript>() : nullptr;
        if (!cell) {
            engine::Log::Error("CookingInterfaceManager: the cell template " + slotShopPF + " has no inventory cell");
            return;
        }
        const size_t i = slots.size();
        o->name = "Slot" + std::to_string(i);
        o->transform.localScale = glm::vec3(1.0f);
        // Placed once, when the cell is made. Pot cells form one centred row: 4 of them, with at
        // least 4 columns, stand at -1.5, -0.5, 0.5 and 1.5 spacings. The other lists form a grid
        // that runs downwards. count is at least 1 inside this loop, so the subtraction cannot
        // wrap.
        if (auto* r = engine::RectTransform::Of(o)) {
            const float half = static_cast<float>(std::min<size_t>(count, static_cast<size_t>(cols)) - 1) / 2.0f;
            const float x = pot ? (static_cast<float>(i) - half) * cellSpacing
                                : (static_cast<float>(static_cast<int>(i) % cols) - (cols - 1) / 2.0f) * cellSpacing;
            const float y = pot ? 0.0f : -static_cast<float>(static_cast<int>(i) / cols) * cellSpacing;
            r->anchoredPosition = {x, y};
        }
        slots.push_back(cell);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        ItemInbagButtonInfoScript* cell = slots[i];
        // Cells are reused, so the old handlers go first; a cell that is empty this time gets no
        // new ones.
        cell->Detach();
        cell->gameObject->SetActive(i < count);
        if (i >= list.size()) {
            cell->SetData(nullptr, false, true);
            continue;
        }
        cell->SetData(&list[i].item, false, true);
        if (pot)
            cell->Attach([this](GameObject* o) { SelectPotItem(o); }, [this](engine::PointerEventData&) { FinishedMoveItem(); });
        else
            cell->Attach([this](GameObject* o) { SelectIngredientItem(o); },
                         [this](engine::PointerEventData&) { FinishedMoveItem(); });
    }
}

// Must follow each change of the lists, because entryOf relies on cell i showing entry i.
void CookingInterfaceManager::SetInterface() {
    drawList(seasoningSlots, seasoningGroup.Resolve(gameObject), seasonings, maxItemPerPage, false);
    drawList(materialSlots, materialGroup.Resolve(gameObject), materials, maxItemPerPage, false);
    drawList(potSlots, potGroup.Resolve(gameObject), potItems, maxItemInPot, true);
}

// Both panels stay active and only trade places with the parked height.
void CookingInterfaceManager::ChangeTab(TabType type) {
    tabType = type;
    placeY(materialPanel, type == TabType::MATERIAL ? defaultMaterialY : kParked);
    placeY(seasoningPanel, type == TabType::SEASONING ? defaultSeasoningY : kParked);
    if (auto* img = tabImg.Get<engine::Image>(gameObject)) img->sprite = engine::Sprites::Get(type == TabType::MATERIAL ? tab1Spr : tab2Spr);
}

void CookingInterfaceManager::ChangeToMaterial() {
    if (tabType != TabType::MATERIAL) ChangeTab(TabType::MATERIAL);
}

void CookingInterfaceManager::ChangeToSeasoning() {
    if (tabType != TabType::SEASONING) ChangeTab(TabType::SEASONING);
}

// Picking up an ingredient brings the pot's drop area into view; repeated calls during the same
// drag do nothing.
void CookingInterfaceManager::SelectIngredientItem(GameObject*) {
    if (selected == "ingredient") return;
    selected = "ingredient";
    placeY(selectedPotArea, defaultPotAreaPosY);
}

void CookingInterfaceManager::SelectPotItem(GameObject*) {
    if (selected == "pot") return;
    selected = "pot";
    placeY(selectedIngredientArea, defaultIngredientAreaPosY);
}

// Ends a drag wherever it was let go, so no drop area stays in view.
void CookingInterfaceManager::FinishedMoveItem() {
    placeY(selectedPotArea, kParked);
    placeY(selectedIngredientArea, kParked);
    selected = "none";
}

// Finds the list and position behind a cell by its place among the drawn cells. It returns false
// for a null cell, a cell of another screen and an empty cell, whose index is past the end of its
// list.
bool CookingInterfaceManager::entryOf(ItemInbagButtonInfoScript* cell, std::vector<CookingEntry>*& list, size_t& index) {
    if (!cell) return false;
    const std::pair<std::vector<ItemInbagButtonInfoScript*>*, std::vector<CookingEntry>*> pairs[] = {
        {&materialSlots, &materials}, {&seasoningSlots, &seasonings}, {&potSlots, &potItems}};
    for (auto [slots, entries] : pairs) {
        auto it = std::find(slots->begin(), slots->end(), cell);
        if (it == slots->end()) continue;
        index = static_cast<size_t>(it - slots->begin());
        list = entries;
        return index < entries->size();
    }
    return false;
}

void CookingInterfaceManager::AddItemToPot(ItemInbagButtonInfoScript* item) {
    selected = "none";
    std::vector<CookingEntry>* from = nullptr;
    size_t i = 0;
    if (entryOf(item, from, i) && from != &potItems) {
        // A reference into the source list, so it must not be used after the erase below.
        const std::string& id = (*from)[i].item.id;
        const bool already = std::any_of(potItems.begin(), potItems.end(), [&](const CookingEntry& e) { return e.item.id == id; });
        // The pot takes an id only once and stops at maxItemInPot. The entry moves whole, with its
        // full amount, although cooking uses one piece of it. A refused entry stays in its list,
        // and the redraw shows it there.
        if (!already && static_cast<int>(potItems.size()) < maxItemInPot) {
            potItems.push_back((*from)[i]);
            from->erase(from->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    SetInterface();
    placeY(selectedPotArea, kParked);
}

void CookingInterfaceManager::AddItemToIngredient(ItemInbagButtonInfoScript* item) {
    selected = "none";
    std::vector<CookingEntry>* from = nullptr;
    size_t i = 0;
    if (entryOf(item, from, i) && from == &potItems) {
        // Copied before the erase. The entry goes to the end of its list, not back to its old
        // place, but it keeps its source and row, so the stock is still found later.
        CookingEntry e = potItems[i];
        potItems.erase(potItems.begin() + static_cast<std::ptrdiff_t>(i));
        (IsMaterial(e.item.id) ? materials : seasonings).push_back(e);
    }
    SetInterface();
    placeY(selectedIngredientArea, kParked);
}

void CookingInterfaceManager::Confirm() {
    CookingManager* station = Station();
    // An empty pot, or a station that has gone, closes the screen without cooking.
    if (potItems.empty() || !station) {
        Close();
        return;
    }
    std::vector<std::string> ids;
    for (const CookingEntry& e : potItems) ids.push_back(e.item.id);
    const Menu* menu = FindMenu(station->id, ids);
    HomeScreen::Backdrop(false);
    setY(gameObject, kParked);
    selected = "none";
    std::vector<CookingEntry> pot = potItems;
    potItems.clear();
    // Started on the station, which holds the dish and the busy flag, not on the screen just put
    // away. A null menu is allowed and ends in "WasteFood".
    station->StartCoroutine(station->Cooking(std::move(pot), menu), "Cooking");
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::CookingManager, "CookingManager")
REGISTER_COMPONENT_AS(Brindle::KitchenwareManager, "KitchenwareManager")
REGISTER_COMPONENT_AS(Brindle::CookingInterfaceManager, "CookingInterfaceManager")
