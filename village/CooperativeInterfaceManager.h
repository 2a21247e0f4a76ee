/*
 * Binds the shared order screen to the cooperative board: the overrides supply its factors, names
 * and records, while the flow stays in the base class.
 */
#pragma once
// The cooperative board's screen (in the HUD's cooperative panel); see
// OrderBoardScreen for what both boards do.
#include "village/OrderBoardScreen.h"

namespace Brindle {

class CooperativeInterfaceManager : public OrderBoardScreen {
public:
    // Null while no board is loaded, so callers must test it.
    static inline CooperativeInterfaceManager* instance = nullptr;
    static CooperativeInterfaceManager* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;
    void CooperativeButton(engine::GameObject* pressed) { BoardButton(pressed); }

    const char* Board() const override { return "Cooperative"; }
    float FameFactor() const override { return 1.5f; }
    int MoneyPaid(int money) const override;
    // Equals LevelManager::kCooperativeFactor, which computes the award itself; change the two
    // together.
    float ExpFactor() const override { return 1.5f; }
    int Level() const override;
    std::vector<OrderStore>& Offers() const override;
    bool AddBoardExp(const std::string& item, int amount) const override;
    void RebuildOffers() const override;
    std::string& ClosedFlag(ProfileSlot& s) const override;
    const char* Panel() const override { return "Cooperative"; }
};

}  // namespace Brindle
