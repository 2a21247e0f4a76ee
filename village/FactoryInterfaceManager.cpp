/*
 * Gives the shared order screen the factory board's payout, level, offers and saved flag. Start
 * asks CustomManager for the dash and keeps the answer in isHasFactoryDash, which MoneyPaid then
 * reads. The static instance follows the live board, because LevelManager uses it to refresh the
 * offers when the board gains a level.
 */
#include "village/FactoryInterfaceManager.h"

#include "data/DataManager.h"
#include "engine/base/Numbers.h"
#include "online/CustomManager.h"
#include "village/LevelManager.h"
#include "village/OrderManager.h"

namespace Brindle {

REGISTER_COMPONENT(FactoryInterfaceManager)

void FactoryInterfaceManager::Awake() {
    instance = this;
    OrderBoardScreen::Awake();
}

void FactoryInterfaceManager::Start() {
    OrderBoardScreen::Start();
    isHasFactoryDash = CustomManager::ShouldUpgradeFactory();
}

void FactoryInterfaceManager::OnDestroy() {
    // A board that has already replaced this one keeps its registration.
    if (instance == this) instance = nullptr;
}

int FactoryInterfaceManager::FactoryMoney(int money, bool dash) {
    float paid = static_cast<float>(money) * 2.0f;
    // Truncation comes only after both factors: 33 gives 66, and with the dash 79.2, paid as 79.
    if (dash) paid *= 1.2f;
    return engine::SaturatingCast<int>(paid);
}

int FactoryInterfaceManager::Level() const {
    const OrderProfile* p = DataManager::orderProfile;
    return p ? p->levelFactory : 0;
}

std::vector<OrderStore>& FactoryInterfaceManager::Offers() const { return OrderManager::orderFact; }

bool FactoryInterfaceManager::AddBoardExp(const std::string& item, int amount) const {
    return LevelManager::AddExpOrderFactory(item, amount);
}

void FactoryInterfaceManager::RebuildOffers() const {
    // Without a manager to run the coroutine, the offers are built directly.
    if (OrderManager* m = OrderManager::instance) m->StartCoroutine(m->SetFactOrder(), "SetFactOrder");
    else OrderManager::orderFact = OrderManager::BuildOffers(OrderManager::kFactory);
}

std::string& FactoryInterfaceManager::ClosedFlag(ProfileSlot& s) const { return s.HaveAcceptFactoryOrder; }

}  // namespace Brindle
