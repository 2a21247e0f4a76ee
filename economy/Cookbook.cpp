/*
 * Fills the cookbook screen from the food table, the item table and the list of unlocked menus.
 * Open makes sure the id-to-item map is filled, SetInterface prepares one entry per menu and
 * selects the first, and the selected entry calls back into SetDetail, which fills the recipe
 * rows. Entries and rows are kept in two growing vectors and switched off, not destroyed, when
 * fewer are needed. Entries reach the screen through its static Instance, so the screen must be
 * awake before a selection has an effect.
 */
#include "economy/Cookbook.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "economy/HomeScreen.h"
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
// Tints for a picture: white keeps the sprite's own colours, black leaves its outline. Black
// spells out alpha 1, because a vector filled with 0 would be transparent as well.
const glm::vec4 kWhite{1.0f}, kBlack{0.0f, 0.0f, 0.0f, 1.0f};


// The value itself is not used; its initialiser runs AddPanel once during static initialisation,
// so no other code has to register the screen.
const bool added = [] {
    GameInterfaceManager::AddPanel({"Cookbook", "Panels/PanelCookbook", PanelSlide::Own, kDayEndParks | kSlideInDisables,
                                    {"", "", "", ""}});
    return true;
}();

void setText(const engine::ObjectRef& ref, const engine::Component* owner, const std::string& text) {
    if (auto* t = ref.Get<engine::Text>(owner->gameObject)) t->text = text;
}

void setPicture(GameObject* o, const std::string& sprite, const glm::vec4& colour) {
    if (auto* i = o ? o->GetComponent<engine::Image>() : nullptr) {
        i->sprite = engine::Sprites::Get(sprite);
        i->color = colour;
    }
}

}  // namespace

// ---- the book in the kitchen ----

void CookbookController::Awake() { Instance = this; }
// Cleared only by the current holder, so a book destroyed after its successor awoke does not wipe
// the successor's pointer.
void CookbookController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void CookbookController::ShowActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), true); }
void CookbookController::HideActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), false); }
glm::vec3 CookbookController::StandPos() const {
    GameObject* s = standPos.Resolve(gameObject);
    return s ? s->transform.position() : glm::vec3(0.0f);
}

// ---- a recipe row ----

void IngredientsInfo::SetData(const Recipe& recipe, const std::unordered_map<std::string, Item>& itemDict,
                              bool unlocked) {
    // Plus sign i - 1 stands before picture i and shares its fate: a recipe of two shows pictures
    // 0 and 1 with sign 0, and sign 1 goes off with picture 2. The test for i > 0 comes first
    // because i - 1 would wrap around at 0.
    for (size_t i = 0; i < ingredients.size(); ++i) {
        GameObject* pic = ingredients[i].Resolve(gameObject);
        GameObject* plus = i > 0 && i - 1 < plusList.size() ? plusList[i - 1].Resolve(gameObject) : nullptr;
        const bool used = i < recipe.ingredients.size();
        // Switched in both directions before the early continue, because a row is reused and may
        // still show a longer recipe.
        if (pic) pic->SetActive(used);
        if (plus) plus->SetActive(used);
        if (!used) continue;
        // Any fish meets "Fish"; the book draws the thin one.
        const std::string id = recipe.ingredients[i] == "Fish" ? "FishThin" : recipe.ingredients[i];
        auto it = itemDict.find(id);
        if (it == itemDict.end()) {
            engine::Log::Error("Error: " + recipe.ingredients[i]);
            continue;
        }
        setPicture(pic, it->second.image, unlocked ? kWhite : kBlack);
    }
    if (recipe.ingredients.size() > ingredients.size())
        engine::Log::Warning("IngredientsInfo: a recipe of " + std::to_string(recipe.ingredients.size()) +
                             " ingredients shows its first " + std::to_string(ingredients.size()));
}

std::vector<std::string> IngredientsInfo::Shown() const {
    std::vector<std::string> out;
    for (const engine::ObjectRef& r : ingredients) {
        GameObject* o = r.Resolve(gameObject);
        // Asks for the picture's own switch, not that of its parents, so the answer is the same
        // while the screen is off. A picture without a sprite adds an empty string and keeps its
        // place in the order.
        if (!o || !o->activeSelf()) continue;
        auto* i = o->GetComponent<engine::Image>();
        out.push_back(i && i->sprite ? i->sprite->name : "");
    }
    return out;
}

// ---- a dish entry ----

void CookbookInfo::Awake() {
    RegisterMethod("Select", [this] { Select(); });
}

void CookbookInfo::SetData(const Menu& m, const Item* itemData) {
    menu = m;
    // Read again at each fill, so a dish cooked since the last opening turns from silhouette to
    // picture.
    known = CookbookInterfaceManager::IsUnlocked(m.id);
    setPicture(image.Resolve(gameObject), itemData ? itemData->image : "", known ? kWhite : kBlack);
    setText(foodName, this, known ? TextManager::GetText(m.id + "Name") : "????");
    ResetBackground();
}

void CookbookInfo::ResetBackground() {
    if (auto* i = bg.Get<engine::Image>(gameObject)) i->color = defaultColor;
}

void CookbookInfo::Select() {
    if (CookbookInterfaceManager* book = CookbookInterfaceManager::Instance) {
        // All backgrounds are reset before this one is coloured; the other order would wipe the
        // new highlight at once.
        book->ResetSelected();
        if (auto* i = bg.Get<engine::Image>(gameObject)) i->color = selectedColor;
        book->SetDetail(menu);
    }
}

// ---- the screen ----

void CookbookInterfaceManager::Awake() {
    Instance = this;
    RegisterMethod("Close", [this] { Close(); });
}
void CookbookInterfaceManager::Start() { fillDict(); }
void CookbookInterfaceManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Holds copies of the rows, so a change to the item table shows only after another fill. Open
// fills the map only when it is empty, which covers an opening before Start.
void CookbookInterfaceManager::fillDict() {
    itemDict.clear();
    if (const ItemsConfig* c = DataManager::itemsConfig)
        for (const Item& i : c->item) itemDict.emplace(i.id, i);  // the first row of an id stays
}

// Without a cooking profile no dish counts as unlocked, and the whole book is drawn in
// silhouettes.
bool CookbookInterfaceManager::IsUnlocked(const std::string& menuId) {
    const CookingProfile* c = DataManager::cookingProfile;
    return c && std::find(c->unlockedMenus.begin(), c->unlockedMenus.end(), menuId) != c->unlockedMenus.end();
}

std::string CookbookInterfaceManager::EffectLine(const std::string& special) {
    // Splits "kind:amount" at the first colon; a 'p' in the amount marks a percentage.
    // "discount:50p" gives the amount "50p", which loses its 'p', gains a "%" and ends as
    // "Discount: 50%".
    const size_t colon = special.find(':');
    const std::string kind = special.substr(0, colon);
    std::string amount = colon == std::string::npos ? "" : special.substr(colon + 1);
    const char* label = kind == "stamina" ? "Stamina" : kind == "overcharge" ? "Overcharge"
                        : kind == "discount" ? "Discount" : kind == "growing" ? "Growing" : "";
    if (amount.find('p') != std::string::npos) {
        amount.erase(std::remove(amount.begin(), amount.end(), 'p'), amount.end());
        amount += "%";
    }
    return std::string(label) + ": " + amount;
}

bool CookbookInterfaceManager::IsShown() const { return HomeScreen::Shown(gameObject); }

void CookbookInterfaceManager::Open() {
    if (itemDict.empty()) fillDict();
    SetInterface();
    HomeScreen::Show(gameObject);
}

void CookbookInterfaceManager::Close() { HomeScreen::Hide(gameObject); }

void CookbookInterfaceManager::ResetSelected() {
    for (CookbookInfo* e : menuItems)
        if (e && e->alive()) e->ResetBackground();
}

void CookbookInterfaceManager::SetInterface() {
    const FoodConfig* f = DataManager::foodConfig;
    const size_t n = f ? f->cookbook.size() : 0;
    GameObject* grid = menuListGrid.Resolve(gameObject);
    const int cols = std::max(entryColumns, 1);
    for (size_t i = 0; i < n; ++i) {
        // The vector grows in step with i, so entry i exists once this block is passed. A template
        // without CookbookInfo ends the whole fill, since each further entry would fail in the
        // same way.
        if (i >= menuItems.size()) {
            GameObject* o = grid ? engine::Instantiate(infoPrefab, &grid->transform) : nullptr;
            auto* e = o ? o->GetComponent<CookbookInfo>() : nullptr;
            if (!e) {
                engine::Log::Error("CookbookInterfaceManager: the entry template " + infoPrefab + " has no CookbookInfo");
                return;
            }
            o->name = "Entry" + std::to_string(i);
            // Columns are centred on x 0 and rows run downwards. With 3 columns and a spacing of
            // 96, entry 5 is in column 2 of row 1 and lands at (96, -96).
            if (auto* r = engine::RectTransform::Of(o))
                r->anchoredPosition = {(static_cast<float>(static_cast<int>(i) % cols) - (cols - 1) / 2.0f) * entrySpacing,
                                       -static_cast<float>(static_cast<int>(i) / cols) * entrySpacing};
            menuItems.push_back(e);
        }
        CookbookInfo* e = menuItems[i];
        e->gameObject->SetActive(true);
        const Menu& m = f->cookbook[i];
        auto it = itemDict.find(m.id);
        e->SetData(m, it == itemDict.end() ? nullptr : &it->second);
    }
    for (size_t i = n; i < menuItems.size(); ++i) menuItems[i]->gameObject->SetActive(false);
    // Selecting the first entry also fills the detail side, so a new opening does not keep the
    // dish chosen last time.
    if (n > 0) menuItems[0]->Select();
}

void CookbookInterfaceManager::SetDetail(const Menu& menu) {
    selectedMenu = menu.id;
    const bool known = IsUnlocked(menu.id);
    auto it = itemDict.find(menu.id);
    const Item* item = it == itemDict.end() ? nullptr : &it->second;
    // A locked dish hides its name and effect, but its rows are still filled, so the number of
    // ingredients can be seen in black.
    setPicture(icon.Resolve(gameObject), item ? item->image : "", known ? kWhite : kBlack);
    setText(foodName, this, known ? TextManager::GetText(menu.id + "Name") : "????");
    setText(effect, this, known ? EffectLine(item ? item->special : "") : "???");
    GameObject* grid = ingredientsGrid.Resolve(gameObject);
    for (size_t i = 0; i < menu.recipes.size(); ++i) {
        if (i >= ingredientsItems.size()) {
            GameObject* o = grid ? engine::Instantiate(ingredientsPrefab, &grid->transform) : nullptr;
            auto* row = o ? o->GetComponent<IngredientsInfo>() : nullptr;
            if (!row) {
                engine::Log::Error("CookbookInterfaceManager: the row template " + ingredientsPrefab + " has no IngredientsInfo");
                return;
            }
            o->name = "Recipe" + std::to_string(i);
            if (auto* r = engine::RectTransform::Of(o)) r->anchoredPosition = {0.0f, -static_cast<float>(i) * rowSpacing};
            ingredientsItems.push_back(row);
        }
        ingredientsItems[i]->gameObject->SetActive(true);
        ingredientsItems[i]->SetData(menu.recipes[i], itemDict, known);
    }
    // Rows left from a dish with more recipes are switched off and kept for the next one.
    for (size_t i = menu.recipes.size(); i < ingredientsItems.size(); ++i) ingredientsItems[i]->gameObject->SetActive(false);
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::CookbookController, "CookbookController")
REGISTER_COMPONENT_AS(Brindle::IngredientsInfo, "IngredientsInfo")
REGISTER_COMPONENT_AS(Brindle::CookbookInfo, "CookbookInfo")
REGISTER_COMPONENT_AS(Brindle::CookbookInterfaceManager, "CookbookInterfaceManager")
