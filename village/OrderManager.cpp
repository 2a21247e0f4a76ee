/*
 * Builds the offers of both boards and lets accepted orders grow old and fail. Start launches the
 * two rebuilds, which read season, board level and animal unlock at that moment, so a change in
 * one of them needs another rebuild. The day-end step calls OrderPassDay, and late orders leave
 * their text with OrderWarning.
 */
#include "village/OrderManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "shell/DaySteps.h"
#include "shell/TimeManager.h"
#include "village/GameUnlockSystem.h"
#include "village/OrderWarning.h"

namespace Brindle {

OrderManager* OrderManager::instance = nullptr;

OrderConfig* OrderManager::orderConfig() { return DataManager::orderConfig; }
OrderProfile* OrderManager::orderProfile() { return DataManager::orderProfile; }

void OrderManager::Start() {
    instance = this;
    StartCoroutine(SetCoopOrder(), "SetCoopOrder");
    StartCoroutine(SetFactOrder(), "SetFactOrder");
}

void OrderManager::OnDestroy() {
    // A newer manager may already have put itself here; the old one must not clear it.
    if (instance == this) instance = nullptr;
}

engine::Routine OrderManager::SetCoopOrder() {
    // The lists are static, so until the next frame they still hold what the last rebuild stored.
    co_await engine::NextFrame();
    orderCoop = BuildOffers(kCooperative);
}

engine::Routine OrderManager::SetFactOrder() {
    co_await engine::NextFrame();
    orderFact = BuildOffers(kFactory);
}

std::vector<OrderStore> OrderManager::BuildOffers(const std::string& board) {
    std::vector<OrderStore> offers;
    const OrderConfig* config = orderConfig();
    const OrderProfile* profile = orderProfile();
    if (!config || !profile) return offers;
    const bool factory = board == kFactory;
    const int level = factory ? profile->levelFactory : profile->levelCoop;
    const std::string season = TimeManager::Season();
    const bool animals = GameUnlockSystem::GetAvailable("AnimalScene") == "true";
    auto offer = [&](const Order& order) {
        for (const OrderRequest& r : order.requests) {
            // The level must match exactly, and one order can give several offers, one for each
            // matching request.
            if (r.level != level) continue;
            // On day 12 a factory offer is due in 30 - 12 = 18 days.
            const int due = factory ? 30 - TimeManager::Day() : order.dueDate;
            offers.emplace_back(board, order.id, r.gemRequire, r.amount, r.reward, r.penalty, due, 0);
        }
    };
    for (const Store& store : config->stores) {
        if (store.id != board) continue;
        for (const OrderSeason& entry : store.orders)
            if (entry.id == season)
                for (const Order& order : entry.orders) offer(order);
        if (animals)
            for (const Order& order : store.animalOrders) offer(order);
    }
    return offers;
}

void OrderManager::OrderPassDay(int days) {
    if (OrderProfile* profile = orderProfile())
        for (OrderStore& store : profile->stores) store.passDay += days;
    CheckOrderHaveBeenLate(kCooperative);
    CheckOrderHaveBeenLate(kFactory);
}

void OrderManager::CheckOrderHaveBeenLate(const std::string& board) {
    OrderProfile* profile = orderProfile();
    ProfileSlot* s = DataManager::Slot();
    if (!profile || !s) return;
    auto& stores = profile->stores;
    for (auto it = stores.begin(); it != stores.end();) {
        // Due 3 with 3 days passed gives 0 and the order stays; a fourth day gives -1 and it
        // fails. erase returns the next entry, so only entries that stay move the iterator on.
        if (it->id != board || it->dueDate - it->passDay >= 0) {
            ++it;
            continue;
        }
        // Built before the erase, because it reads the entry's penalty.
        const std::string text =
            TextManager::Replace(TextManager::GetText(board + "OrderFailed"), "[penalty]", std::to_string(it->penalty));
        OrderWarning::AddWarning(text);
        (board == kFactory ? s->HaveAcceptFactoryOrder : s->HaveAcceptCoopOrder) = "true";
        s->Fame = std::max(0, s->Fame - it->penalty);
        it = stores.erase(it);
    }
}

// The day's step (shell/DaySteps.h): the day-end dialogs age the accepted orders.
static const engine::FillHook dayEnd(DaySteps::Step("OrderManager.OrderPassDay"), [](const DayCall& c) {
    OrderManager::OrderPassDay(c.days);
    return false;
});

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::OrderManager, "OrderManager")
