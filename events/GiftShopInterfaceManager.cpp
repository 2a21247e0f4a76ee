/*
 * Sells the gifts of the saved gift shop list through the shared shop screen. UpdateGoods turns
 * the list into item rows, FillCell hands them to the cells, and a delivery removes the sold row,
 * queues a letter and refills the screen.
 */
#include "events/GiftShopInterfaceManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/base/Log.h"

namespace Brindle {

REGISTER_COMPONENT(GiftShopInterfaceManager)

void GiftShopInterfaceManager::Awake() {
    instance = this;
    giftShop = DataManager::giftShop;
    ShopScreen::Awake();
    // Comes after the base wake-up because it walks the cells.
    detachEmpty();
}

void GiftShopInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    ShopScreen::OnDestroy();
}

const Item* GiftShopInterfaceManager::GetItemById(const std::string& id) {
    // Filled on first use; while the table is missing the map stays empty and the next call tries
    // again. Map nodes do not move, so the pointers handed out stay valid as rows are added.
    if (idToItemDict.empty())
        if (const ItemsConfig* config = DataManager::itemsConfig)
            for (const Item& row : config->item)
                if (!idToItemDict.emplace(row.id, row).second)
                    engine::Log::Warning("Duplicate Item id in itemsConfig: " + row.id);
    auto it = idToItemDict.find(id);
    return it == idToItemDict.end() ? nullptr : &it->second;
}

void GiftShopInterfaceManager::UpdateGoods() {
    giftList.clear();
    giftShop = DataManager::giftShop;
    if (!giftShop) return;
    for (const GiftShop& row : giftShop->items)
        if (row.haveBuy != "true") giftList.push_back(GetItemById(row.id));
}

int GiftShopInterfaceManager::GoodsCount(int tab) const {
    // With maxItem at 15, 18 gifts count as 15, and the rest move up as gifts are sold.
    return tab == 0 ? std::min(maxItem, static_cast<int>(giftList.size())) : 0;
}

void GiftShopInterfaceManager::FillCell(ShopButtonInfoScript& cell, int, int i) {
    auto* c = dynamic_cast<ItemShopButtonInfoScript*>(&cell);
    if (!c) return;
    c->SetData(i < GoodsCount(0) ? giftList[static_cast<size_t>(i)] : nullptr);
}

void GiftShopInterfaceManager::detachEmpty() {
    for (ShopButtonInfoScript* cell : Cells(0))
        if (cell->Id().empty()) cell->Detach();
}

void GiftShopInterfaceManager::SetGiftInterface() {
    SetInterface();
    detachEmpty();
}

void GiftShopInterfaceManager::BuyItem(ShopButtonInfoScript& cell) {
    const std::string id = cell.Id();
    // The lambda holds id by reference, so it is valid only until BuyItem returns.
    OpenBuying([&](BuyInterfaceManager& d) { d.SetInterface(id); });
}

void GiftShopInterfaceManager::Deliver(int, const std::string& id) {
    if (!giftShop) return;
    auto row = std::find_if(giftShop->items.begin(), giftShop->items.end(), [&](const GiftShop& g) { return g.id == id; });
    // An id no longer on the list stops here, so a repeated delivery queues no second letter.
    if (row == giftShop->items.end()) return;
    if (MailProfile* box = DataManager::mailProfile) box->preAddMails.emplace_back(id + "_Tida", id + "_Tida", "false");
    giftShop->items.erase(row);
    SetGiftInterface();
}

}  // namespace Brindle
