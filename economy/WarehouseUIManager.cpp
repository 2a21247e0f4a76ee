/*
 * Keeps two grids of item objects and moves an item from one to the other when it is dropped.
 * StartUI reads the items out of the slots into two lists; from then on the lists decide the
 * order, a move edits them, and reseat puts the objects back under the slots by index. StartUI
 * must therefore run before a move.
 */
#include "economy/WarehouseUIManager.h"

#include <algorithm>

#include "data/kit/DragDrop.h"
#include "engine/base/Log.h"

namespace Brindle {

REGISTER_COMPONENT(UIManager)
REGISTER_COMPONENT(WarehouseUIManager)

void UIManager::StartUI() {
    auto gather = [this](const std::vector<engine::ObjectRef>& slots, std::vector<engine::GameObject*>& items) {
        items.clear();
        for (const engine::ObjectRef& ref : slots) {
            engine::GameObject* slot = ref.Resolve(gameObject);
            // Empty slots leave no gap in the list: with items in slots 0 and 2 it holds two
            // entries, and the next reseat puts the second one in slot 1.
            if (slot && slot->transform.childCount() > 0) items.push_back(slot->transform.GetChild(0)->gameObject);
        }
    };
    gather(slotList2, slotItemList2);
    gather(slotList1, slotItemList1);
    engine::Log::Info("StartUI");
}

void UIManager::reseat() {
    auto seat = [this](const std::vector<engine::ObjectRef>& slots, const std::vector<engine::GameObject*>& items) {
        for (size_t i = 0; i < items.size() && i < slots.size(); ++i)
            if (engine::GameObject* slot = slots[i].Resolve(gameObject)) items[i]->transform.SetParent(&slot->transform, false);
    };
    seat(slotList1, slotItemList1);
    seat(slotList2, slotItemList2);
}

namespace {
void move(engine::GameObject* item, std::vector<engine::GameObject*>& from, std::vector<engine::GameObject*>& to,
          size_t room, const char* full) {
    if (to.size() < room) {
        from.erase(std::remove(from.begin(), from.end(), item), from.end());
        to.push_back(item);
    } else {
        // A refused move changes neither list, so the reseat that follows puts the item back under
        // its old slot.
        engine::Log::Info(full);
    }
}
}  // namespace

void UIManager::AddList1(engine::GameObject* item) {
    if (!item) return;
    move(item, slotItemList2, slotItemList1, slotList1.size(), "SLOT1 FULL");
    reseat();
}

void UIManager::AddList2(engine::GameObject* item) {
    if (!item) return;
    move(item, slotItemList1, slotItemList2, slotList2.size(), "SLOT2 FULL");
    reseat();
}

void WarehouseUIManager::Awake() { RegisterMethod("OnDrop", [this] { OnDrop(); }); }

// The base's step, as it is.
void WarehouseUIManager::StartUI() { UIManager::StartUI(); }

void WarehouseUIManager::OnDrop() {
    engine::GameObject* dragged = DragHandler::itemBeginDragged;
    if (!dragged || !dragged->alive()) return;
    engine::Transform* parent = dragged->transform.parent();
    // The nesting expected is item, slot, panel; an item without a grandparent is ignored.
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    if (!grand) return;
    if (grand->gameObject->name == "PanelBag") AddList2(dragged);
    else if (grand->gameObject->name == "PanelWareHouse") AddList1(dragged);
}

}  // namespace Brindle
