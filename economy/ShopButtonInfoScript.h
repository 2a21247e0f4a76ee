#pragma once
// The cell of every shop and inventory grid. Its object carries a draggable
// item (DragDropItem) whose begin-drag and end-drag events the cell passes on
// through its own events, to which the screen that owns the grid attaches its
// handlers. An empty cell has no handlers and does not drag.
//
// Three kinds: ItemShopButtonInfoScript (a good of a shop table),
// SeedShopButtonInfoScript (a seed-shop row) and ItemInbagButtonInfoScript (a
// stack of an inventory, with its amount and a disabled overlay).
#include <optional>
#include <string>

#include "data/kit/DragDrop.h"
#include "data/records/GoodsProfiles.h"
#include "data/records/ItemConfigs.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Event.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class ShopButtonInfoScript : public engine::Behaviour {
public:
    using BeginDrag = engine::Event<engine::GameObject*>;
    using EndingDrag = engine::Event<engine::PointerEventData&>;

    engine::ObjectRef itemImg;  // the good's picture
    BeginDrag onBeginDragEvent;
    EndingDrag onEndDragEvent;
    FIELDS(itemImg, onBeginDragEvent, onEndDragEvent)

    void Awake() override;
    virtual void SetImage(const std::string& sprite);
    void EnableDragDrop();
    void DisableDragDrop();
    void OnBeginDrag();
    void OnEndDrag(engine::PointerEventData& eventData);
    // The screen's handlers, replacing any earlier ones; Detach removes them.
    void Attach(std::function<void(engine::GameObject*)> begin, std::function<void(engine::PointerEventData&)> end);
    void Detach();
    // The cell's id of a good ("" when empty).
    virtual std::string Id() const = 0;
    DragDropItem* dragdropItem();

protected:
    void showPicture(bool shown);

private:
    DragDropItem* dragdrop_ = nullptr;
};

class ItemShopButtonInfoScript : public ShopButtonInfoScript {
public:
    FIELDS_WITH_BASE(ShopButtonInfoScript)
    std::optional<Item> data;
    void SetData(const Item* item);
    const Item* Data() const { return data ? &*data : nullptr; }
    std::string Id() const override { return data ? data->id : std::string(); }
};

class SeedShopButtonInfoScript : public ShopButtonInfoScript {
public:
    FIELDS_WITH_BASE(ShopButtonInfoScript)
    std::optional<SeedShop> data;
    void SetData(const SeedShop* seed);
    const SeedShop* Data() const { return data ? &*data : nullptr; }
    std::string Id() const override { return data ? data->id : std::string(); }
};

class ItemInbagButtonInfoScript : public ShopButtonInfoScript {
public:
    engine::ObjectRef amountText;      // the amount label
    engine::ObjectRef disabledImgObj;  // the overlay of a cell that cannot be dragged (may be absent)
    FIELDS_WITH_BASE(ShopButtonInfoScript, amountText, disabledImgObj)
    std::optional<ItemInBag> data;
    // The amount shows only when asked and the good is consumable.
    void SetData(const ItemInBag* item, bool showAmount, bool enabledDragDrop);
    const ItemInBag* Data() const { return data ? &*data : nullptr; }
    std::string Id() const override { return data ? data->id : std::string(); }
    void Active() { gameObject->SetActive(true); }
    void Inactive() { gameObject->SetActive(false); }
};

// The cell a dragged item belongs to (the component on the item's object); nullptr when none.
template <class Cell>
Cell* CellOf(DragDropItem* item) {
    return item && item->alive() ? item->gameObject->GetComponent<Cell>() : nullptr;
}

}  // namespace Brindle
