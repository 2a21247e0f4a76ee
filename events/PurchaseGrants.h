#pragma once
// The grants of store purchases. Every receipt the store delivers is checked
// here first: its signature must hold for the store's public key (setting
// services.store.publicKey), its product must be one the game sells (a gem
// pack or the ad-free product of the catalogue), and this device must never
// have granted its transaction. A granted transaction's id is written in the
// same save as the diamonds, and only then is the purchase acknowledged, so a
// purchase cut off between the two comes again and is recognised.
//
// The grant itself is the shop's on screen (its ProcessOrder, with the
// shop's purchase event); with no shop the plain pack is granted.
#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace Brindle {

class PurchaseGrants {
public:
    static constexpr const char* kPublicKeySetting = "services.store.publicKey";
    // The device's granted transactions (a preference: they outlive new games, as "RemoveAd" does).
    static constexpr const char* kGrantedKey = "GrantedPurchases";

    struct Granted {
        std::string transaction, product;
        int diamonds = 0;
    };

    // Puts the checks into the store client and asks once for the purchases
    // the store still holds unacknowledged.
    static void Install();
    static engine::store::Verdict Check(const engine::store::Receipt& receipt,
                                        const engine::store::PurchaseInfo& purchase);
    // Grants a product: "RemoveAd", or the diamonds; with the receipt under
    // way, its transaction is recorded in the same save and acknowledged after it.
    // False when the save failed (nothing is then granted).
    static bool Credit(const std::string& productId, int diamonds);
    static std::vector<Granted> All();
    static bool IsGranted(const std::string& transaction);

    // The pack a product id sells (1 to 6), 0 for none.
    static int PackOf(const std::string& productId);
    static bool IsRemoveAd(const std::string& productId);
    // Diamonds of pack N times a multiplier, cut to whole diamonds (a hair of
    // tolerance keeps 1.05 x 100 at the 105 the label shows).
    static int GemsOf(int pack, double multiplier);
};

}  // namespace Brindle
