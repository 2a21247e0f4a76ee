#pragma once
// A simpler arrangement of two grids that moves whole item objects between
// slot objects with the plain drag pair of the kit (DragHandler, DropHandler):
// UIManager keeps the two slot lists and the items seated in them;
// WarehouseUIManager moves a dropped item to the other grid by where it came from.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class UIManager : public engine::Behaviour {
public:
    engine::ObjectRef dropHandler1, dropHandler2;
    std::vector<engine::ObjectRef> slotList1, slotList2;
    FIELDS(dropHandler1, dropHandler2, slotList1, slotList2)

    std::vector<engine::GameObject*> slotItemList1, slotItemList2;

    void Start() override { StartUI(); }
    // The items already in the slots (each slot's first child) are gathered.
    virtual void StartUI();
    // Moves the item from list 2 to list 1 while list 1 has a free slot ("SLOT1 FULL" otherwise); AddList2 mirrors it.
    void AddList1(engine::GameObject* item);
    void AddList2(engine::GameObject* item);
    void OnDropSlot() {}

protected:
    void reseat();
};

class WarehouseUIManager : public UIManager {
public:
    FIELDS_WITH_BASE(UIManager)
    void Awake() override;
    void StartUI() override;
    // A drop target's event: the dragged object's grandparent says where it came from.
    void OnDrop();
};

}  // namespace Brindle
