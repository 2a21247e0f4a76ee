/*
 * Supplies the cooperative board's payout, level, offers and saved flag to the shared order
 * screen, and makes the HUD's open and re-show steps refresh the cooperative and the factory
 * board. The board's data lives elsewhere: offers in OrderManager, levels in the order profile,
 * the closed flag in the profile slot. Awake publishes the instance that the hooks look up, so a
 * hook does nothing while no such board is loaded.
 */
#include "village/CooperativeInterfaceManager.h"

#include "data/DataManager.h"
#include "engine/base/Numbers.h"
#include "engine/core/Hook.h"
#include "shell/GameInterfaceManager.h"
#include "village/FactoryInterfaceManager.h"
#include "village/LevelManager.h"
#include "village/OrderManager.h"
#include "village/OrderWarning.h"

namespace Brindle {

REGISTER_COMPONENT(CooperativeInterfaceManager)

namespace {
using CM = CooperativeInterfaceManager;
using FM = FactoryInterfaceManager;

// The type only selects which Instance to look up; the operation itself is a member of the common
// base.
template <class Board>
void withBoard(void (OrderBoardScreen::*op)()) {
    if (Board* b = Board::Instance()) (b->*op)();
}

// The HUD's open and re-show reach the scene's boards.
const engine::FillHook fillCoopOpen(GameInterfaceManager::Step("Cooperative", PanelOp::Open),
                                    [](GameInterfaceManager&) { withBoard<CM>(&OrderBoardScreen::SetStartOrder); });
const engine::FillHook fillCoopReshow(GameInterfaceManager::Step("Cooperative", PanelOp::Reshow),
                                      [](GameInterfaceManager&) { withBoard<CM>(&OrderBoardScreen::SetStartOrder); });
// The factory board's hooks are registered here too, so its own source file has none.
const engine::FillHook fillFactOpen(GameInterfaceManager::Step("Factory", PanelOp::Open),
                                    [](GameInterfaceManager&) { withBoard<FM>(&OrderBoardScreen::SetStartOrder); });
const engine::FillHook fillFactReshow(GameInterfaceManager::Step("Factory", PanelOp::Reshow),
                                      [](GameInterfaceManager&) { withBoard<FM>(&OrderBoardScreen::SetStartOrder); });

}  // namespace

// ---- the cooperative board ----

void CooperativeInterfaceManager::Awake() {
    // Published before the base's Awake, so code reached from there can already find the board.
    instance = this;
    OrderBoardScreen::Awake();
}

void CooperativeInterfaceManager::OnDestroy() {
    // Cleared only while it still points here, so a board that has since taken over stays
    // registered.
    if (instance == this) instance = nullptr;
}

int CooperativeInterfaceManager::MoneyPaid(int money) const {
    // The fraction is dropped: 25 gives 37.5 and pays 37.
    return engine::SaturatingCast<int>(static_cast<float>(money) * 1.5f);
}

int CooperativeInterfaceManager::Level() const {
    const OrderProfile* p = DataManager::orderProfile;
    return p ? p->levelCoop : 0;
}

std::vector<OrderStore>& CooperativeInterfaceManager::Offers() const { return OrderManager::orderCoop; }

bool CooperativeInterfaceManager::AddBoardExp(const std::string& item, int amount) const {
    return LevelManager::AddExpOrderCooperative(item, amount);
}

void CooperativeInterfaceManager::RebuildOffers() const {
    // The coroutine needs a live OrderManager to run on; without one the list is replaced at once.
    if (OrderManager* m = OrderManager::instance) m->StartCoroutine(m->SetCoopOrder(), "SetCoopOrder");
    else OrderManager::orderCoop = OrderManager::BuildOffers(OrderManager::kCooperative);
}

std::string& CooperativeInterfaceManager::ClosedFlag(ProfileSlot& s) const { return s.HaveAcceptCoopOrder; }

}  // namespace Brindle
