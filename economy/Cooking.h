#pragma once
// The kitchen: up to seven stations ("Whisk", "Knife", "Mixer", "Oven",
// "Pan", "Pot", "Roaster"), each a CookingManager under the scene's
// KitchenwareManager, and the cooking screen (CookingInterfaceManager, the
// HUD's Panels/PanelCooking).
//
// Using a free station opens the screen: cooking materials from the bag and
// seasonings from CookingProfile.seasonings are dragged into a pot of at most
// five different entries. Confirming matches the pot against the cookbook's
// menus of that station, in table order; the farmer goes through a short show
// timed in real time (play stays paused), the used units leave their stocks,
// and the station holds the dish ("WasteFood" when nothing matched) until the
// farmer takes it into an empty hand. Nothing leaves a stock before the show.
#include <string>
#include <vector>

#include "data/records/GoodsProfiles.h"
#include "data/records/ItemConfigs.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"
#include "shell/ActionController.h"

namespace Brindle {

class ItemInbagButtonInfoScript;

// An entry of the cooking screen: a copy of a stock row and where that row is.
// The stock rows stay untouched until the show, so the place stays good.
struct CookingEntry {
    ItemInBag item;
    bool fromBag = false;  // a bag row (a material), else a seasoning stack
    size_t index = 0;      // its row in that stock when the screen opened
};

class CookingManager : public engine::Behaviour {
public:
    static CookingManager* Of(engine::GameObject* o) { return o ? o->GetComponent<CookingManager>() : nullptr; }
    std::string id;                   // the station id
    engine::ObjectRef animator;       // the station's state machine (bool "play" while cooking)
    engine::ObjectRef foodPos;        // where the dish model stands
    engine::ObjectRef foodFx;         // shown while a dish waits
    engine::ObjectRef standPos;       // where the farmer stands to use it
    engine::ObjectRef activeMeshRen;  // the highlight, kept switched off
    FIELDS(id, animator, foodPos, foodFx, standPos, activeMeshRen)

    SceneObject currentFoodTrf;  // the dish model on the station

    void Start() override;

    const std::string& Id() const { return id; }
    glm::vec3 StandPos() const;
    // The dish waiting on the station ("" when free), read from and written to the saved record.
    std::string CurrentFood() const;
    void SetCurrentFood(const std::string& foodId);

    // Free: the cooking screen; a dish with the hand busy: "CantActItemInHand";
    // else the dish into the hand.
    void Open();
    void ShowActive();
    void HideActive();
    // The show, the stock used, the dish placed, play resumed; menu nullptr for a failure.
    engine::Routine Cooking(std::vector<CookingEntry> items, const Menu* menu);
    // The waiting dish's model on the station ("No Model: ..." logged when it has none).
    void InstantiateFood();
    // Whether the show runs now.
    bool IsCooking() const { return cooking_; }

    // The units of the pot leave their stocks: a stack of 2 or more loses one,
    // a smaller one goes. Class-wide so the rule stands alone.
    static void UseStock(const std::vector<CookingEntry>& items);
    // The dish a menu gives: the first catalogue item of its id; without one,
    // the menu id itself (the dish is still named); "WasteFood" without a menu.
    static std::string DishOf(const Menu* menu);

private:
    void destroyFood();
    bool cooking_ = false;
};

class KitchenwareManager : public engine::Behaviour {
public:
    FIELDS()
    static inline KitchenwareManager* Instance = nullptr;
    std::vector<CookingManager*> kitchenwares;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void HideAllActive();
    // The station of that id; nullptr when the kitchen has none.
    CookingManager* Station(const std::string& id) const;
};

class CookingInterfaceManager : public engine::Behaviour {
public:
    enum class TabType { MATERIAL = 0, SEASONING = 1 };

    // ---- set in the layout ----
    std::string slotShopPF;  // the cell template
    engine::ObjectRef materialPanel, seasoningPanel;
    engine::ObjectRef materialGroup, seasoningGroup, potGroup;
    engine::ObjectRef kitchenwarerText;  // the station's label
    engine::ObjectRef tabImg;
    std::string tab1Spr, tab2Spr;
    engine::ObjectRef selectedIngredientArea, selectedPotArea;
    int maxItemPerPage = 20;
    int maxItemInPot = 5;
    float cellSpacing = 84.0f;
    int columns = 5;
    FIELDS(slotShopPF, materialPanel, seasoningPanel, materialGroup, seasoningGroup, potGroup, kitchenwarerText, tabImg,
           tab1Spr, tab2Spr, selectedIngredientArea, selectedPotArea, maxItemPerPage, maxItemInPot, cellSpacing, columns)

    static inline CookingInterfaceManager* Instance = nullptr;

    std::vector<ItemInbagButtonInfoScript*> materialSlots, seasoningSlots, potSlots;
    std::vector<CookingEntry> materials, seasonings, potItems;
    float defaultIngredientAreaPosY = 0.0f, defaultPotAreaPosY = 0.0f;
    float defaultMaterialY = 0.0f, defaultSeasoningY = 0.0f;
    TabType tabType = TabType::MATERIAL;
    std::string selected = "none";  // where the drag started: "none", "ingredient" or "pot"
    SceneObject selectedKitchenware;

    void Awake() override;
    void OnDestroy() override;

    void Open(CookingManager* kitchenware);
    void Close();
    void Confirm();
    void ChangeToMaterial();
    void ChangeToSeasoning();
    void ChangeTab(TabType type);
    // Drops: the dragged cell's entry into the pot, or back to its tab.
    void AddItemToPot(ItemInbagButtonInfoScript* item);
    void AddItemToIngredient(ItemInbagButtonInfoScript* item);
    // Drag starts and end.
    void SelectPotItem(engine::GameObject* button);
    void SelectIngredientItem(engine::GameObject* button);
    void FinishedMoveItem();
    void ResetPrepareItems();
    void SetInterface();
    // The screen is on view.
    bool IsShown() const;
    CookingManager* Station() const;

    // The menu a pot cooks at a station: the first menu of the cookbook, in
    // table order, of that station with a recipe the pot meets. A recipe is
    // met when the pot holds exactly its ingredients, each pot entry paired
    // with one ingredient of its own ("Fish" takes any id that starts with
    // "Fish"). nullptr when none is met (or the pot is empty).
    static const Menu* FindMenu(const std::string& station, const std::vector<std::string>& pot);
    static bool Meets(const Recipe& recipe, const std::vector<std::string>& pot);
    static bool IsMaterial(const std::string& id);

private:
    void build();
    void drawList(std::vector<ItemInbagButtonInfoScript*>& slots, engine::GameObject* parent,
                  const std::vector<CookingEntry>& list, int fillTo, bool pot);
    void placeY(const engine::ObjectRef& ref, float y);
    float shownY(const engine::ObjectRef& ref) const;
    // The entry a cell shows and the list it belongs to; false when the cell shows none.
    bool entryOf(ItemInbagButtonInfoScript* cell, std::vector<CookingEntry>*& list, size_t& index);
    bool built_ = false;
};

}  // namespace Brindle
