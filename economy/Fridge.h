#pragma once
// The kitchen's fridge and seasoning cupboard. The fridge keeps cooking
// materials in stacks beside the bag: on its screen (the HUD's
// Panels/PanelFridge) one unit moves per drag, into the fridge (at most 20
// stacks of at most 99, one stack per id) or back into the bag (up to the
// bag's capacity). Only cooking materials leave the bag for it. The cupboard
// only shows the seasonings held (the HUD's Panels/PanelSeasoningCupboard).
#include <optional>
#include <string>
#include <vector>

#include "data/records/GoodsProfiles.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class ItemInbagButtonInfoScript;

class FridgeManager : public engine::Behaviour {
public:
    engine::ObjectRef activeMeshRen;
    FIELDS(activeMeshRen)
    static inline FridgeManager* Instance = nullptr;
    void Awake() override;
    void OnDestroy() override;
    void Open();
    void ShowActive();
    void HideActive();
};

class FridgeUIController : public engine::Behaviour {
public:
    static constexpr int kMaxStack = 99;

    std::string slotShopPF;
    engine::ObjectRef fridgeGroup, bagGroup;
    engine::ObjectRef selectedFridgeArea, selectedBagArea;
    float cellSpacing = 84.0f;
    int columns = 5;
    FIELDS(slotShopPF, fridgeGroup, bagGroup, selectedFridgeArea, selectedBagArea, cellSpacing, columns)

    static inline FridgeUIController* Instance = nullptr;
    std::vector<ItemInbagButtonInfoScript*> fridgeSlots, bagSlots;
    float defaultFridgeAreaPosY = 0.0f, defaultBagAreaPosY = 0.0f;
    std::string selected = "none";  // "pot" while a bag slot is dragged, "fridge" while a fridge slot is

    void Awake() override;
    void OnDestroy() override;
    void Open();
    void Close();
    void SetInterface();
    void SelectBagItem(engine::GameObject* button);
    void SelectFridgeItem(engine::GameObject* button);
    void FinishedMoveItem();
    // Drops: the dragged bag cell's unit into the fridge; a unit of the dragged fridge stack into the bag.
    void AddItemToFridge(ItemInbagButtonInfoScript* item);
    void AddItemToBag(ItemInbagButtonInfoScript* item);
    bool IsShown() const;

    // The record rules the drops apply, by position in the bag and in the fridge.
    // False (nothing moved) when the fridge or the stack is full, the bag row is
    // no cooking material, or the bag has no room.
    static bool MoveToFridge(size_t bagRow);
    static bool MoveToBag(size_t fridgeStack);
    // The first stack of that id exists and holds fewer than 99.
    static bool HasItemInFridge(const std::string& id);

private:
    void build();
    void drawList(std::vector<ItemInbagButtonInfoScript*>& slots, engine::GameObject* parent,
                  const std::vector<ItemInBag>& rows, int fillTo, bool fridge);
    void placeY(const engine::ObjectRef& ref, float y);
    bool built_ = false;
};

class SeasoningCupboardManager : public engine::Behaviour {
public:
    engine::ObjectRef activeMeshRen;
    FIELDS(activeMeshRen)
    static inline SeasoningCupboardManager* Instance = nullptr;
    void Awake() override;
    void OnDestroy() override;
    void Open();
    void ShowActive();
    void HideActive();
};

// One entry of the cupboard: a seasoning's picture and amount, or nothing.
class ShowBagDataInfo : public engine::Behaviour {
public:
    engine::ObjectRef image, amount;
    FIELDS(image, amount)
    std::optional<ItemInBag> data;
    void SetData(const ItemInBag* row);
};

class SeasoningCupboardUIController : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> seasoningsList;  // the entries (ShowBagDataInfo)
    FIELDS(seasoningsList)
    static inline SeasoningCupboardUIController* Instance = nullptr;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Open();
    void Close();
    void SetInterface();
    bool IsShown() const;
    ShowBagDataInfo* Entry(size_t i) const;
};

}  // namespace Brindle
