#pragma once
// The factory board's screen (in the HUD's factory panel); see
// OrderBoardScreen for what both boards do. With the partner app's factory
// dash its money reward is × 1.2 on top.
#include "village/OrderBoardScreen.h"

namespace Brindle {

class FactoryInterfaceManager : public OrderBoardScreen {
public:
    static inline FactoryInterfaceManager* instance = nullptr;
    static FactoryInterfaceManager* Instance() { return instance; }

    bool isHasFactoryDash = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FactoryButton(engine::GameObject* pressed) { BoardButton(pressed); }

    // Money × 2, and × 1.2 on top with the dash, each step in single precision, truncated.
    static int FactoryMoney(int money, bool dash);

    const char* Board() const override { return "Factory"; }
    float FameFactor() const override { return 2.0f; }
    int MoneyPaid(int money) const override { return FactoryMoney(money, isHasFactoryDash); }
    float ExpFactor() const override { return 2.0f; }
    int Level() const override;
    std::vector<OrderStore>& Offers() const override;
    bool AddBoardExp(const std::string& item, int amount) const override;
    void RebuildOffers() const override;
    std::string& ClosedFlag(ProfileSlot& s) const override;
    const char* Panel() const override { return "Factory"; }
};

}  // namespace Brindle
