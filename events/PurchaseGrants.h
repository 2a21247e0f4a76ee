#pragma once
// The grants of store purchases. Every receipt the store delivers is checked
// here first: its signature must hold for the store's public key (setting
// services.store.publicKey), its product must be one the game sells (a gem
// pack or the ad-free product of the catalogue), it must be the signed-in
// store account's, and this data folder must never have granted its
// transaction. The store then acknowledges it for this data folder (once for
// a consumable: a receipt played into another folder is refused there), and
// only then is it granted: the transaction's id is written in the same save as
// the diamonds. One acknowledged but not granted comes again at the next start.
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
    // The data folder's granted transactions, preferences (they outlive new
    // games, as "RemoveAd" does): one key each, kGrantedPrefix + the
    // transaction, so that a grant costs the same after years of purchases;
    // kGrantedKey is the one list the earlier grants were kept in (read only).
    static constexpr const char* kGrantedPrefix = "GrantedPurchase.";
    static constexpr const char* kGrantedCount = "GrantedPurchaseCount";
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
    // way, its transaction is recorded in the same save.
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
    // What the shops show for a failed purchase: "Purchasefailed", with the
    // reason's line where the game has one (a refused receipt, a purchase the
    // store did not acknowledge).
    static std::string FailureText(const std::string& reasonName);
};

}  // namespace Brindle
