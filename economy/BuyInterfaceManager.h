#pragma once
// The one confirmation dialog through which every shop sells: the chosen
// good, its amount (the arrows, wrapping over what the player already holds),
// the money price after the discount skill and the diamond price.
//
// A shop writes its value into `buyingShop` ("Seed", "Tool", ...), opens the
// dialog with one of the four SetInterface forms, shows it
// (GameInterfaceManager.ShowBuying) and moves its own panel out. Confirming
// checks the funds, hands the goods over through the shop's BuyingShop
// interface (registered under its value), then charges money or diamonds
// through the wallet and reports in the warning dialog, whose state brings
// the shop back. Cancelling tells the shop nothing was bought and brings the
// shop back at once.
//
// The gift and special-items shops of the events plug in the same way:
//     BuyInterfaceManager::SetShop("Gift", this);   // from their Awake
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/records/ItemConfigs.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

// What a shop selling through the buy dialog answers.
class BuyingShop {
public:
    virtual ~BuyingShop() = default;
    // The goods of a confirmed purchase handed over (amount 0: cancelled);
    // always ends the shop's drag state. Runs before the price is charged.
    virtual void BuyingItem(int buyingAmount, const std::string& id) = 0;
};

class BuyInterfaceManager : public engine::Behaviour {
public:
    // The diamond price: one diamond per started 500 of the undiscounted total.
    static constexpr int kMoneyPerDiamond = 500;
    static constexpr int kMaxStack = 99;
    static constexpr float kArrowUpY = 117.0f, kArrowDownY = 75.0f;
    static constexpr float kDiamondButtonY = -10.0f;
    // Goods reported as stock ("BuyingStock") rather than with an amount.
    static const std::vector<std::string>& StockGoods();

    // ---- set in the layout ----
    engine::ObjectRef spriteItemImage;
    engine::ObjectRef labelDetail, labelName, labelAmount, labelPrice;
    engine::ObjectRef buttonDiamondBuy;  // shown at y -10, parked at 10000
    engine::ObjectRef labelDiamondPrice;
    engine::ObjectRef buttonConfirm;     // pays money; named "ButtonConfirm"
    float defaultButtonConfirmY = -80.0f;
    std::vector<engine::ObjectRef> arrowButton;  // up, down
    FIELDS(spriteItemImage, labelDetail, labelName, labelAmount, labelPrice, buttonDiamondBuy, labelDiamondPrice,
           buttonConfirm, defaultButtonConfirmY, arrowButton)

    // ---- the purchase on the dialog ----
    int amount = 1;
    int price = 0;            // money for the whole amount, after the discount
    std::string itemID;
    int itemPrice = 0;        // unit price
    int itemDiamondPrice = 0; // diamonds for the whole amount
    int itemAmount = 0;       // already held where the shop keeps a stack; caps the amount
    SeedShop selectedSeed;
    bool isDiamondOnly = false;

    // ---- class-wide ----
    static inline std::string buyingShop = "none";
    static inline BuyInterfaceManager* instance = nullptr;
    static inline std::map<std::string, BuyingShop*> shops;
    static inline const engine::ClassState resetState{"BuyInterfaceManager", buyingShop, shops};

    // A shop's delivery under its buyingShop value ("Seed", "Gift", ...); nullptr removes it.
    static void SetShop(const std::string& value, BuyingShop* shop);
    static void RemoveShop(BuyingShop* shop);
    // The warning dialog's state that brings the shop of that value back ("Seed" -> "ShopSeeds").
    static std::string ShopState(const std::string& value);
    // The HUD's re-show operation of that shop ("Seed" -> "ShowShopSeedsInterface").
    static std::string ReshowOperation(const std::string& value);

    void Awake() override;
    void OnDestroy() override;

    // ---- opening ----
    void SetInterface(const std::string& id);                 // amount fixed at 1
    void SetInterfaceItem(const std::string& id);             // medicines, mine credits
    void SetInterface(const Item& item, int heldAmount);      // market, seasonings
    void SetInterface(const SeedShop& seed);                  // seeds
    void SetBuyingPrice();
    void AddAmountBuying();
    void SubtractAmountBuying();
    // The button named "ButtonConfirm" pays money, any other diamonds.
    void ConfirmBuying(engine::GameObject* button);
    void RemoveMoney(engine::GameObject* button, int buyPrice);
    void CancelBuying();

    // ---- the sums (also for tests) ----
    // trunc((1 - discount) x amount x unit) in 32-bit floats.
    static int DiscountedPrice(int unitPrice, int amount, float discount);
    // 1 up to 500, else the total over 500 rounded up.
    static int DiamondPrice(int unitPrice, int amount);
    // The arrows over 1 .. 99 - held, wrapping.
    static int AmountUp(int amount, int held);
    static int AmountDown(int amount, int held);

    // Whether the diamond button is on screen.
    bool DiamondButtonShown() const;

private:
    void opened(const std::string& id, bool arrows);
    void showArrows(bool shown);
    void setText(const engine::ObjectRef& label, const std::string& text);
    void finish(const std::string& state, const std::string& key, bool withAmount);
};

}  // namespace Brindle
