#pragma once
// What the cooperative board (CooperativeInterfaceManager) and the factory
// board (FactoryInterfaceManager) share: each shows the player's accepted
// order of its board, or when there is none its offers one at a time
// (OrderManager), and accepts, delivers, passes through for diamonds or
// rejects through the order dialog (OrderWarning). The two differ only in
// the board row below (names, factors, level, offers, flag, panel).
#include <string>
#include <vector>

#include "data/records/GoodsProfiles.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

struct ProfileSlot;

class OrderBoardScreen : public engine::Behaviour {
public:
    // ---- the boards' call up into the warehouse (engine/core/Hook.h) ----
    struct Hooks {
        // A sent order's goods leave the warehouse (its screen redraws when a stack goes).
        static inline engine::Hook<void(const std::string& id, int amount)> WarehouseInterfaceManager_SendOrder{
            "WarehouseInterfaceManager.SendOrder"};
    };

    // Buttons shown at anchored y -138, parked at 10000.
    static constexpr float kButtonShown = -138.0f;
    static constexpr float kButtonParked = 10000.0f;

    // ---- set in the layout ----
    engine::ObjectRef productImage, levelLabel, requestLabel;
    engine::ObjectRef acceptButton, sendButton, nextButton, rejectButton, passthroughsButton;
    engine::ObjectRef orderWarning;
    FIELDS(productImage, levelLabel, requestLabel, acceptButton, sendButton, nextButton, rejectButton,
           passthroughsButton, orderWarning)

    int index = 0;
    OrderProfile* orderProfile = nullptr;
    std::string productName;
    int productAmount = 0, productDay = 0, productReward = 0, productPenalty = 0, gemRequire = 0;

    void Awake() override;
    void Start() override;

    void SetStartOrder();
    void NextOrder();
    void CloseOrder();
    // The action buttons, by the pressed object's name.
    void BoardButton(engine::GameObject* pressed);
    void AcceptOrder();
    void SendOrder();
    void PassThroughsOrder();
    void RejectOrder();
    // Pays a completed order: money and fame by the board's factors (single
    // precision, truncated), money with the coin bonus; shows the delivery message.
    void GetMoneyAndFame(int money, int fame, int exp);
    void CheckOrderHaveBeenLate();

    // ---- the board's row ----
    virtual const char* Board() const = 0;            // "Cooperative" or "Factory"
    virtual float FameFactor() const = 0;
    virtual int MoneyPaid(int money) const = 0;       // money × the board's factors, truncated
    virtual float ExpFactor() const = 0;
    virtual int Level() const = 0;
    virtual std::vector<OrderStore>& Offers() const = 0;
    virtual bool AddBoardExp(const std::string& item, int amount) const = 0;
    virtual void RebuildOffers() const = 0;
    virtual std::string& ClosedFlag(ProfileSlot& s) const = 0;
    virtual const char* Panel() const = 0;            // the HUD's panel row

    // ---- what is on screen (the harness reads it) ----
    // The accepted order of the board; nullptr when there is none.
    OrderStore* Accepted() const;
    bool IsShown() const;
    // The action buttons now at their shown place, by object name.
    std::vector<std::string> ShownButtons() const;
    std::string RequestText() const;

protected:
    // The order is done (delivered or passed through): steps 1 to 5 of a delivery.
    void complete(const OrderStore& order);
    void finish(const OrderStore& order);
    void showOffer(const OrderStore& offer);
    void setRequest(const std::string& item, const std::string& due, int amount);
    void place(const engine::ObjectRef& button, bool shown);
    void copy(const OrderStore& o);
};

}  // namespace Brindle
