#pragma once
// The client library of the local app store (the stand-in farm-store, setting
// services.store.url): the product catalogue, the store's own purchase sheet
// "StoreSheet" (product, price, "Buy", "Cancel"), receipts and their
// acknowledgement, purchases delivered again (unacknowledged ones at start,
// owned non-consumables on restore), and the ready-made purchase button
// IAPButton that layouts wire to a screen's success and failure operations.
//
// Every receipt the store delivers goes through the game's check (`processor`)
// before any button hears of it. A receipt the game accepts is then
// acknowledged with the store, for this data folder (`Consumer`): the store
// acknowledges a consumable once, so a receipt played into another data folder
// is refused there. Only an acknowledged purchase reaches the buttons and is
// granted; one acknowledged but not yet granted (the game stopped in between)
// comes again at the next start, for this data folder only.
// The store's callbacks arrive on the main loop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/io/JsonFields.h"
#include "engine/ui/Event.h"

namespace engine::store {

struct Product {
    std::string id, type, title, price;
    bool Consumable() const { return type == "Consumable"; }
};

struct Receipt {
    std::string payload;    // base64 of the purchase's JSON text
    std::string signature;  // base64 Ed25519 signature of the payload's text
};

// What a receipt's payload tells (trusted only once Validate said so).
struct PurchaseInfo {
    std::string transactionId, productId, account;
    long long purchaseTime = 0;
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    ForeignAccount,          // the receipt is another store account's
    AcknowledgementFailed,   // the store did not acknowledge the purchase (it comes again)
    Unknown
};
std::string ReasonName(PurchaseFailureReason reason);

// The game's word on a delivered receipt. Grant: the purchase is the game's to
// grant once the store acknowledges it; Foreign: a genuine receipt of another
// store account.
enum class Verdict { Grant, Duplicate, Invalid, Foreign };

// How the last delivered receipt (or the last purchase) ended: "granted",
// "duplicate" (granted before, here or in another data folder), "invalid",
// "foreign", "unacknowledged" (the store did not acknowledge it), "cancelled"
// or "failed".
struct Delivery {
    std::string outcome;
    std::string productId, transactionId;
    std::optional<Receipt> receipt;
};

class IAPButton;

class Store {
public:
    static constexpr const char* kUrlSetting = "services.store.url";
    static constexpr const char* kAccountSetting = "services.store.account";
    static constexpr const char* kCatalog = "IAPProductCatalog";

    // The packaged catalogue, read once.
    static const std::vector<Product>& Catalog();
    static const Product* Find(const std::string& productId);
    static std::string Account();
    // This data folder's name towards the store (made once, kept in the preferences).
    static std::string Consumer();
    static constexpr const char* kConsumerKey = "StoreConsumer";

    // The game's check of a receipt, and its grant when no button took the purchase.
    static inline std::function<Verdict(const Receipt&, const PurchaseInfo&)> processor;
    static inline std::function<void(const PurchaseInfo&)> grantWithoutButton;
    static inline std::function<bool(const std::string& transactionId)> isGranted;

    // Opens the sheet for a product; `done` hears the end: the product and no
    // reason after a delivered receipt, else the reason.
    using Done = std::function<void(const std::string& productId, std::optional<PurchaseFailureReason>)>;
    static void Purchase(const std::string& productId, Done done, IAPButton* origin = nullptr);
    // The store hands a receipt over (a purchase, or one delivered again). With
    // Grant the acknowledgement is under way: the end comes with its answer.
    static Verdict Deliver(const Receipt& receipt, IAPButton* origin = nullptr, Done done = {});
    // The account's purchases not yet acknowledged, and those acknowledged for
    // this data folder that it has not granted, delivered again.
    static void FetchPending();
    // How an acknowledgement is asked: the store's answer (an HTTP status, 0
    // when it could not be reached) goes to `answer` on the main loop. The
    // store over HTTP unless replaced (benchmarks answer at once).
    using Acknowledger = std::function<void(const PurchaseInfo&, std::function<void(int status)> answer)>;
    static inline Acknowledger acknowledger;
    // The account's owned non-consumables, delivered again; done(false) when the store cannot be reached.
    static void Restore(std::function<void(bool)> done);

    // The payload's purchase, unchecked; false when it is not one.
    static bool ReadPayload(const std::string& payload, PurchaseInfo& out);
    // Whether the signature holds for the public key (base64 of the raw 32 bytes).
    static bool Verify(const Receipt& receipt, const std::string& publicKeyBase64);

    // The purchase whose receipt is being delivered now (the buttons' events read it).
    static const PurchaseInfo* Current() { return current; }
    static const Delivery& Last() { return last; }
    // Counts every change of Last (a waiter sees that something ended).
    static int Serial() { return serial; }
    static bool SheetOpen();
    // Presses "Buy" or "Cancel" of the open sheet (also its buttons' own work).
    static void AnswerSheet(bool buy);

private:
    static inline const PurchaseInfo* current = nullptr;
    static void setLast(Delivery d) {
        last = std::move(d);
        ++serial;
    }
    static void acknowledged(const PurchaseInfo& info, const Delivery& d, IAPButton* origin, int status);
    static inline Delivery last;
    static inline int serial = 0;
    static inline std::vector<std::string> acknowledging;  // transactions whose acknowledgement is under way
    static inline const ClassState resetState{"engine::store", processor,  grantWithoutButton, isGranted,
                                              acknowledger,    last,       serial,             acknowledging};
};

// The ready-made purchase button: pressing the Button on its object opens the
// store's sheet for its product ("." + suffix: after the setting applicationId),
// or restores (buttonType "Restore"). Its events call the screen's operations
// by name; while they run, `product` and `reason` say what happened.
class IAPButton : public Behaviour {
public:
    std::string productId;
    std::string buttonType = "Purchase";  // or "Restore"
    Event<> onPurchaseComplete;            // a restore that reached the store, for "Restore"
    Event<> onPurchaseFailed;
    FIELDS(productId, buttonType, onPurchaseComplete, onPurchaseFailed)

    static inline std::string product;
    static inline PurchaseFailureReason reason = PurchaseFailureReason::Unknown;

    void Awake() override;
    void OnDestroy() override;
    // The whole product id.
    std::string ProductId() const;
    void Press();
    void Complete(const std::string& id);
    void Fail(const std::string& id, PurchaseFailureReason why);
    // The buttons of a product in the scene, active ones first.
    static IAPButton* ActiveFor(const std::string& productId);
    // The first active purchase button (the shop on screen), for a failure
    // that names no product the scene sells.
    static IAPButton* AnyActive();
};

}  // namespace engine::store
