/*
 * Connects a grid cell's drag item to whichever screen owns the grid. Awake listens to the drag
 * item and re-sends its two events through the cell's own events, where Attach has put the
 * screen's handlers. SetData in each kind of cell fills or empties the picture and turns dragging
 * on or off, but leaves the handlers alone, so the owner pairs it with Attach or Detach.
 */
#include "economy/ShopButtonInfoScript.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace Brindle {

REGISTER_COMPONENT(ItemShopButtonInfoScript)
REGISTER_COMPONENT(SeedShopButtonInfoScript)
REGISTER_COMPONENT(ItemInbagButtonInfoScript)

DragDropItem* ShopButtonInfoScript::dragdropItem() {
    // Found on first use, so SetData can switch dragging even before Awake has run. A failed
    // search is not remembered and is tried again on the next call.
    if (!dragdrop_) dragdrop_ = GetComponent<DragDropItem>();
    return dragdrop_;
}

void ShopButtonInfoScript::Awake() {
    if (DragDropItem* d = dragdropItem()) {
        d->onBeginDrag.AddListener([this] { OnBeginDrag(); });
        d->onEndDrag.AddListener([this](engine::PointerEventData& e) { OnEndDrag(e); });
    }
}

void ShopButtonInfoScript::SetImage(const std::string& sprite) {
    if (auto* img = itemImg.Get<engine::Image>(gameObject)) img->sprite = engine::Sprites::Get(sprite);
}

void ShopButtonInfoScript::showPicture(bool shown) {
    if (engine::GameObject* o = itemImg.Resolve(gameObject)) o->SetActive(shown);
}

void ShopButtonInfoScript::EnableDragDrop() {
    if (DragDropItem* d = dragdropItem()) d->SetEnabled();
}

void ShopButtonInfoScript::DisableDragDrop() {
    if (DragDropItem* d = dragdropItem()) d->SetDisabled();
}

// The cell's object is passed twice: first as the event's source, then as the argument the
// handlers receive.
void ShopButtonInfoScript::OnBeginDrag() { onBeginDragEvent.Invoke(gameObject, gameObject); }

void ShopButtonInfoScript::OnEndDrag(engine::PointerEventData& eventData) { onEndDragEvent.Invoke(gameObject, eventData); }

void ShopButtonInfoScript::Attach(std::function<void(engine::GameObject*)> begin,
                                  std::function<void(engine::PointerEventData&)> end) {
    // Clearing first lets a grid be refilled repeatedly without one drag calling the same handler
    // several times. An empty function is skipped, leaving that event without a listener.
    Detach();
    if (begin) onBeginDragEvent.AddListener(std::move(begin));
    if (end) onEndDragEvent.AddListener(std::move(end));
}

void ShopButtonInfoScript::Detach() {
    onBeginDragEvent.RemoveAllListeners();
    onEndDragEvent.RemoveAllListeners();
}

void ItemShopButtonInfoScript::SetData(const Item* item) {
    if (!item) {
        data.reset();
        DisableDragDrop();
        showPicture(false);
        return;
    }
    // The cell keeps its own copy, so later reads through Data and Id do not depend on the
    // caller's pointer.
    data = *item;
    showPicture(true);
    SetImage(item->image);
    EnableDragDrop();
}

void SeedShopButtonInfoScript::SetData(const SeedShop* seed) {
    if (!seed) {
        // Resetting the data makes Id return an empty string, which ShopScreen takes to mean there
        // is nothing to buy here.
        data.reset();
        DisableDragDrop();
        showPicture(false);
        return;
    }
    data = *seed;
    showPicture(true);
    SetImage(seed->image);
    EnableDragDrop();
}

void ItemInbagButtonInfoScript::SetData(const ItemInBag* item, bool showAmount, bool enabledDragDrop) {
    // Set before the test for an empty cell, so the overlay follows the drag flag even when there
    // is no item.
    if (engine::GameObject* overlay = disabledImgObj.Resolve(gameObject)) overlay->SetActive(!enabledDragDrop);
    engine::GameObject* amount = amountText.Resolve(gameObject);
    if (!item) {
        data.reset();
        DisableDragDrop();
        showPicture(false);
        if (amount) amount->SetActive(false);
        return;
    }
    data = *item;
    showPicture(true);
    SetImage(item->image);
    if (enabledDragDrop) EnableDragDrop();
    else DisableDragDrop();
    // The consumable flag is text, and only the exact word "true" counts. The label's text is
    // updated below even when it stays hidden.
    const bool shown = showAmount && item->consumable == "true";
    if (amount) {
        amount->SetActive(shown);
        if (auto* t = amount->GetComponent<engine::Text>()) t->text = std::to_string(item->amount);
    }
}

}  // namespace Brindle
