/*
 * Sells the configured special items through the common shop screen. The router's hooks move the
 * panel between its shown and parked heights, and FillCell gives the cells their goods. A purchase
 * starts in BuyItem, which checks the bag for room and opens the buying dialog, and ends in
 * Deliver, which puts the item in the bag.
 */
#include "events/SpecialItemsShopInterfaceManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/kit/Extensions.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

REGISTER_COMPONENT(SpecialItemsShopInterfaceManager)

namespace {
// Activation is optional because only showing needs it: a parked panel keeps whatever active state
// it had.
void placeY(const engine::ObjectRef& ref, const engine::GameObject* from, float y, bool activate = false) {
    engine::GameObject* o = ref.Resolve(from);
    if (!o) return;
    if (activate) o->SetActive(true);
    if (auto* r = engine::RectTransform::Of(o)) UIExtensions::SetAnchoredPositionY(*r, y);
}

const std::vector<Item>* goods() {
    const SpecialItemsConfig* c = DataManager::specialItemsConfig;
    return c ? &c->item : nullptr;
}
}  // namespace

void SpecialItemsShopInterfaceManager::Awake() {
    instance = this;
    ShopScreen::Awake();
    placeY(panelTrf, gameObject, GameInterfaceManager::kParked);
}

void SpecialItemsShopInterfaceManager::OnDestroy() {
    // Another instance may have registered since; the check keeps this one's end from clearing
    // that pointer.
    if (instance == this) instance = nullptr;
    ShopScreen::OnDestroy();
}

void SpecialItemsShopInterfaceManager::ShowShopInterface() { placeY(panelTrf, gameObject, 0.0f, true); }

void SpecialItemsShopInterfaceManager::HideShopInterface() {
    placeY(panelTrf, gameObject, GameInterfaceManager::kParked);
}

bool SpecialItemsShopInterfaceManager::IsShown() const {
    engine::GameObject* o = panelTrf.Resolve(gameObject);
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    // Being active is not enough, since hiding only moves the panel; a height of exactly zero is
    // what ShowShopInterface sets.
    return r && o->activeInHierarchy() && r->anchoredPosition.y == 0.0f;
}

int SpecialItemsShopInterfaceManager::GoodsCount(int tab) const {
    const std::vector<Item>* rows = goods();
    // Only tab 0 has goods, capped at maxItem: with a maxItem of 6, eight configured goods give 6
    // and four give 4. A missing configuration gives 0.
    return tab == 0 && rows ? std::min(maxItem, static_cast<int>(rows->size())) : 0;
}

void SpecialItemsShopInterfaceManager::FillCell(ShopButtonInfoScript& cell, int, int i) {
    auto* c = dynamic_cast<ItemShopButtonInfoScript*>(&cell);
    if (!c) return;
    const std::vector<Item>* rows = goods();
    // Cells past the last good get null. The others get a pointer into the configuration's own
    // vector, not a copy, so it holds only while that vector is left unchanged.
    c->SetData(rows && i < GoodsCount(0) ? &(*rows)[static_cast<size_t>(i)] : nullptr);
}

void SpecialItemsShopInterfaceManager::BuyItem(ShopButtonInfoScript& cell) {
    const BagsProfile* bag = DataManager::bagsProfile;
    // A missing bag is refused like a full one. With a limit of 20, a bag of 19 passes and one of
    // 20 is refused before the dialog opens.
    if (!bag || static_cast<int>(bag->items.size()) >= DataManager::maxItemInBag()) {
        Refuse("FullBag");
        return;
    }
    const std::string id = cell.Id();
    // The lambda holds id by reference, so it is valid only during this call.
    OpenBuying([&](BuyInterfaceManager& d) { d.SetInterface(id); });
}

void SpecialItemsShopInterfaceManager::Deliver(int, const std::string& id) {
    BagsProfile* bag = DataManager::bagsProfile;
    if (!bag) return;
    // The cell that was dropped names the good; the dialog's id only when the cell is gone.
    auto* cell = dynamic_cast<ItemShopButtonInfoScript*>(CurrentButton());
    const Item* item = cell ? cell->Data() : nullptr;
    // This also covers a current button of another type and a cell without data.
    if (!item) {
        const SpecialItemsConfig* c = DataManager::specialItemsConfig;
        item = c ? c->GetItemById(id) : nullptr;
    }
    if (!item) return;
    // Each delivery adds a new entry with a count of 1, even if the bag already holds the same
    // item; BuyItem's check counts such entries.
    bag->items.emplace_back(item->id, item->image, 1, "true");
}

// The router opens and closes the shop's own panel.
static const engine::FillHook fillOpen(GameInterfaceManager::Step("SpecialItemsShop", PanelOp::Open),
                                       [](GameInterfaceManager&) {
                                           // The instance is looked up when the step runs, not
                                           // when the hook is filled, so the hook follows the
                                           // current shop and does nothing when there is none.
                                           if (auto* s = SpecialItemsShopInterfaceManager::instance)
                                               s->ShowShopInterface();
                                       });
static const engine::FillHook fillReshow(GameInterfaceManager::Step("SpecialItemsShop", PanelOp::Reshow),
                                         [](GameInterfaceManager&) {
                                             if (auto* s = SpecialItemsShopInterfaceManager::instance)
                                                 s->ShowShopInterface();
                                         });
static const engine::FillHook fillClose(GameInterfaceManager::Step("SpecialItemsShop", PanelOp::Close),
                                        [](GameInterfaceManager&) {
                                            if (auto* s = SpecialItemsShopInterfaceManager::instance)
                                                s->HideShopInterface();
                                        });

}  // namespace Brindle
