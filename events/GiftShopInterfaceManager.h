#pragma once
// The gift shop: gifts for Tida, each sold once. A bought gift leaves the
// saved list for good and queues Tida's thank-you letter for the next
// morning. Fifteen cells are made once and refilled after every purchase; a
// gift whose item row is missing shows an empty cell.
#include <map>
#include <string>
#include <vector>

#include "data/records/GoodsProfiles.h"
#include "data/records/ItemConfigs.h"
#include "economy/ShopScreen.h"

namespace Brindle {

class GiftShopInterfaceManager : public ShopScreen {
public:
    FIELDS_WITH_BASE(ShopScreen)

    static inline GiftShopInterfaceManager* instance = nullptr;
    static GiftShopInterfaceManager* Instance() { return instance; }

    GiftShopProfile* giftShop = nullptr;
    // The gifts on offer, in list order; nullptr where an id has no item row.
    std::vector<const Item*> giftList;
    std::map<std::string, Item> idToItemDict;  // copies: a reloaded table leaves nothing dangling

    void Awake() override;
    void OnDestroy() override;

    // Gathers the unbought gifts and fills the cells.
    void SetGiftInterface();
    // The item row of an id (the first row of the table); nullptr when none.
    const Item* GetItemById(const std::string& id);
    void CloseGiftShop() { CloseShop(); }

    std::string PanelName() const override { return "ShopGifts"; }
    std::string BuyValue() const override { return "Gift"; }
    std::string State() const override { return "ShopGifts"; }

protected:
    std::string DragState() const override { return "gift"; }
    std::string CloseName() const override { return "CloseGiftShop"; }
    void UpdateGoods() override;
    int GoodsCount(int tab) const override;
    void FillCell(ShopButtonInfoScript& cell, int tab, int i) override;
    void BuyItem(ShopButtonInfoScript& cell) override;
    void Deliver(int buyingAmount, const std::string& id) override;

private:
    // Cells without a gift take no drag.
    void detachEmpty();
};

}  // namespace Brindle
