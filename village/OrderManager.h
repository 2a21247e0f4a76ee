#pragma once
// The two order boards' offers and the ageing of accepted orders.
//
// Offers (`orderCoop`, `orderFact`) are rebuilt one frame after a scene with
// an OrderManager starts: every request of the board's season entries (and,
// once "AnimalScene" is unlocked, of its animal orders) whose level is the
// board's level, in table order. A factory offer is due on the last day of the
// season. Accepted orders live in OrderProfile.stores and age at every day end
// (`OrderPassDay`); an order past its due days fails: fame drops by its
// penalty (never below 0), the board closes for its period and the failure
// text waits in the order dialog's queue (OrderWarning) for the day-end chain.
#include <string>
#include <vector>

#include "data/records/GoodsProfiles.h"
#include "data/records/WorldConfigs.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Brindle {

class OrderManager : public engine::Behaviour {
public:
    static constexpr const char* kCooperative = "Cooperative";
    static constexpr const char* kFactory = "Factory";

    static OrderManager* instance;
    // The boards' current offers; rebuilt, never saved.
    static inline std::vector<OrderStore> orderCoop, orderFact;

    static OrderConfig* orderConfig();
    static OrderProfile* orderProfile();

    void Start() override;
    void OnDestroy() override;

    // The rebuilds (one frame after they start).
    engine::Routine SetCoopOrder();
    engine::Routine SetFactOrder();
    // The offers of a board ("Cooperative" or "Factory") for today's season,
    // the board's level and the animal unlock; what the rebuilds store.
    static std::vector<OrderStore> BuildOffers(const std::string& board);

    // Ages every accepted order by that many days, then fails the late ones
    // of the cooperative board, then of the factory board.
    static void OrderPassDay(int days);
    // The late check of one board on the records: each of its orders whose
    // due days are behind it is removed, its penalty taken off fame, the
    // board's closed flag set, and "<board>OrderFailed" queued in the order dialog.
    static void CheckOrderHaveBeenLate(const std::string& board);

private:
    static inline const engine::ClassState resetState{"OrderManager", orderCoop, orderFact};
};

}  // namespace Brindle
