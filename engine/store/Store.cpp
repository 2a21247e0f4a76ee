/*
 * Runs purchases against a store server, from the sheet that asks the player to the grant. Buying,
 * fetching pending purchases and restoring all feed their receipts into Deliver, which has the
 * game's processor judge them and asks the store to acknowledge a grant; only a 200 answer grants,
 * through the product's button or a fallback hook. One shared sheet record holds the purchase in
 * progress until its receipt arrives, so purchases run one at a time up to that point. Buttons
 * register themselves in a list, so a pointer kept across a request can be checked before use.
 */
#include "engine/store/Store.h"

#include <algorithm>
#include <random>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "engine/io/Signature.h"
#include "engine/net/Http.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace engine::store {

REGISTER_COMPONENT(IAPButton)

namespace {

std::string baseUrl() {
    std::string url = Settings::Get(Store::kUrlSetting);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// Raw pointers, added in Awake and taken out in OnDestroy; the list's order decides which button
// the searches find first.
std::vector<IAPButton*>& buttons() {
    static std::vector<IAPButton*> b;
    return b;
}

// A button that was pressed may be gone when the store answers.
bool stillThere(const IAPButton* b) { return b && std::find(buttons().begin(), buttons().end(), b) != buttons().end(); }

// The open sheet: its product, who asked and who hears the end.
struct Sheet {
    // Null again as soon as the player answers, while the other fields wait for the store.
    GameObject* object = nullptr;
    std::string productId;
    // Cleared by OnDestroy when that button goes away first.
    IAPButton* origin = nullptr;
    Store::Done done;
    // True from the press on Buy until the store's answer, when object is already null; Purchase
    // checks both.
    bool sending = false;
};
Sheet g_sheet;
const ClassState resetSheet("engine::store sheet", [] { g_sheet = Sheet{}; });

// Purchase looks up Sheet/Product, Sheet/Price, Sheet/Buy and Sheet/Cancel, so those names and
// their Text and Button components must stay in step with it. The root Image fills the canvas and
// takes the clicks meant for what lies below. In the 330-high sheet the price row ends 174 from
// the top and the 80-high buttons start at 226.
const char* kSheetLayout = R"({"name": "StoreSheet",
 "components": [
   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   {"type": "Canvas", "sortingOrder": 31000},
   {"type": "Image", "color": [0, 0, 0, 0.55], "raycastTarget": true}],
 "children": [
  {"name": "Sheet", "components": [
     {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 0], "sizeDelta": [760, 330]},
     {"type": "Image", "color": [0.97, 0.97, 0.98, 1], "raycastTarget": true}],
   "children": [
    {"name": "Store", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -16], "sizeDelta": [-40, 36]},
       {"type": "Text", "text": "Store", "fontSize": 24, "alignment": "MiddleLeft", "color": [0.45, 0.45, 0.5, 1]}]},
    {"name": "Product", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -64], "sizeDelta": [-40, 50]},
       {"type": "Text", "fontSize": 34, "alignment": "MiddleLeft", "color": [0.1, 0.1, 0.12, 1]}]},
    {"name": "Price", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -124], "sizeDelta": [-40, 50]},
       {"type": "Text", "fontSize": 34, "alignment": "MiddleRight", "color": [0.1, 0.1, 0.12, 1]}]},
    {"name": "Buy", "components": [
       {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-24, 24], "sizeDelta": [330, 80]},
       {"type": "Image", "color": [0.16, 0.5, 0.95, 1], "raycastTarget": true},
       {"type": "Button"}],
     "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "Buy", "fontSize": 34, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]},
    {"name": "Cancel", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [24, 24], "sizeDelta": [330, 80]},
       {"type": "Image", "color": [0.85, 0.85, 0.88, 1], "raycastTarget": true},
       {"type": "Button"}],
     "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "Cancel", "fontSize": 34, "alignment": "MiddleCenter", "color": [0.1, 0.1, 0.12, 1]}]}]}]}]})";

void closeSheet() {
    if (g_sheet.object) Destroy(g_sheet.object);
    g_sheet.object = nullptr;
}

// Moves the callback out and empties the record first, so a callback may start another purchase.
// id must therefore not refer to g_sheet.productId, which is emptied before the call.
void endPurchase(const std::string& id, std::optional<PurchaseFailureReason> why) {
    Store::Done done = std::move(g_sheet.done);
    g_sheet = Sheet{};
    if (done) done(id, why);
}

void setText(GameObject* root, const char* path, const std::string& text) {
    if (Transform* t = root->transform.Find(path))
        if (auto* label = t->gameObject->GetComponent<Text>()) label->text = text;
}

}  // namespace

std::string ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::ForeignAccount: return "ForeignAccount";
    case PurchaseFailureReason::AcknowledgementFailed: return "AcknowledgementFailed";
    case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

// Read once, on first use; a missing or malformed catalogue is kept as an empty list as well.
// Entries without a string id are skipped. The list does not change afterwards, so the pointers
// Find returns stay valid.
const std::vector<Product>& Store::Catalog() {
    static std::vector<Product> products = [] {
        std::vector<Product> list;
        std::optional<Json> j;
        if (auto text = Resources::LoadText(kCatalog)) j = ParseJson(*text);
        if (!j || !j->is_object() || !(*j).value("products", Json()).is_array()) {
            Log::Error("Store: the catalogue " + std::string(kCatalog) + " has no \"products\"");
            return list;
        }
        for (const auto& p : (*j)["products"]) {
            if (!p.is_object() || !p.value("id", Json()).is_string()) continue;
            list.push_back({p["id"].get<std::string>(), p.value("type", ""), p.value("title", ""), p.value("price", "")});
        }
        return list;
    }();
    return products;
}

const Product* Store::Find(const std::string& productId) {
    for (const auto& p : Catalog())
        if (p.id == productId) return &p;
    return nullptr;
}

std::string Store::Account() { return Settings::Get(kAccountSetting, "local-player"); }

// Made on first use and stored in the player preferences, so later calls give the same id: 32 hex
// digits, 128 bits.
std::string Store::Consumer() {
    std::string id = PlayerPrefs::GetString(kConsumerKey);
    if (!id.empty()) return id;
    std::random_device random;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) id += hex[random() % 16];
    PlayerPrefs::SetString(kConsumerKey, id);
    return id;
}

// The payload is Base64 text around a JSON object. The signature is not checked here, and out may
// be filled even when the result is false, since the length of the transaction id (1 to 128
// characters) is tested last.
bool Store::ReadPayload(const std::string& payload, PurchaseInfo& out) {
    std::optional<std::string> text = Signature::Base64Decode(payload);
    if (!text) return false;
    std::optional<Json> j = ParseJson(*text);
    if (!j || !j->is_object()) return false;
    const Json& p = *j;
    if (!p.value("transactionId", Json()).is_string() || !p.value("productId", Json()).is_string() ||
        !p.value("account", Json()).is_string() || !p.value("purchaseTime", Json()).is_number_integer())
        return false;
    out.transactionId = p["transactionId"].get<std::string>();
    out.productId = p["productId"].get<std::string>();
    out.account = p["account"].get<std::string>();
    out.purchaseTime = p["purchaseTime"].get<long long>();
    return !out.transactionId.empty() && out.transactionId.size() <= 128;
}

// The signature covers the Base64 text of the payload, not the JSON inside it, so the text must be
// passed on exactly as received. A key or signature that does not decode gives false.
bool Store::Verify(const Receipt& receipt, const std::string& publicKeyBase64) {
    std::optional<std::string> key = Signature::Base64Decode(publicKeyBase64);
    std::optional<std::string> sig = Signature::Base64Decode(receipt.signature);
    return key && sig && Signature::Verify(receipt.payload, *sig, *key);
}

namespace {
void acknowledgeOverHttp(const PurchaseInfo& info, std::function<void(int)> answer) {
    net::HttpRequest request;
    request.method = "POST";
    request.url = baseUrl() + "/v1/purchases/" + net::Http::EscapeURL(info.transactionId) + "/acknowledge";
    request.headers["Content-Type"] = "application/json";
    request.body = DumpJson(Json{{"account", Store::Account()}, {"consumer", Store::Consumer()}});
    request.timeoutSeconds = 10.0f;
    net::Http::Send(request, [answer](const net::HttpResponse& r) { answer(static_cast<int>(r.status)); });
}

// A failure goes to the purchase's button, else to the shop on screen.
void tellFailure(IAPButton* button, const std::string& productId, PurchaseFailureReason why) {
    if (!button) button = IAPButton::AnyActive();
    if (button) button->Fail(productId, why);
    else Log::Info("Store: " + ReasonName(why) + " for " + productId + ", with no shop on screen");
}

// Everything but the exact type "NonConsumable" counts as consumable, including a product the
// catalogue does not have.
bool consumable(const std::string& productId) {
    const Product* p = Store::Find(productId);
    return !p || p->type != "NonConsumable";
}
}  // namespace

// Judges a receipt, then ends it at once when it is refused or already owned, or after the store's
// answer when it is to be granted. The verdict returned says only what was decided about the
// receipt, not that the goods were handed over.
Verdict Store::Deliver(const Receipt& receipt, IAPButton* origin, Done done) {
    PurchaseInfo info;
    const bool readable = ReadPayload(receipt.payload, info);
    // Without a processor each receipt is invalid, so nothing can be granted before the game has
    // set one.
    const Verdict verdict = !readable ? Verdict::Invalid : processor ? processor(receipt, info) : Verdict::Invalid;
    Delivery d{"", info.productId, info.transactionId, receipt};
    IAPButton* button = origin ? origin : readable ? IAPButton::ActiveFor(info.productId) : nullptr;
    // Recorded before anyone is told: the button's own callback in Press sees a receipt in Last
    // and stays quiet, so the failure event fires once and not twice.
    auto endRefused = [&](const char* outcome, PurchaseFailureReason why) {
        d.outcome = outcome;
        setLast(d);
        tellFailure(button, info.productId, why);
        if (done) done(info.productId, why);
    };
    switch (verdict) {
    case Verdict::Invalid:
        Log::Warning("Store: a receipt that does not hold was refused");
        endRefused("invalid", PurchaseFailureReason::SignatureInvalid);
        break;
    case Verdict::Foreign:
        Log::Warning("Store: a receipt of another store account was refused");
        endRefused("foreign", PurchaseFailureReason::ForeignAccount);
        break;
    case Verdict::Duplicate:
        if (consumable(info.productId)) {
            endRefused("duplicate", PurchaseFailureReason::DuplicateTransaction);
        } else {
            // An owned product delivered again (a restore): it is in place already.
            d.outcome = "duplicate";
            setLast(d);
            if (done) done(info.productId, std::nullopt);
        }
        break;
    case Verdict::Grant: {
        if (std::find(acknowledging.begin(), acknowledging.end(), info.transactionId) != acknowledging.end())
            break;  // delivered twice at once: the first delivery ends it
        // Listed before the request, because acknowledged removes it and an acknowledger may
        // answer at once. Added afterwards, the id would stay in the list and block later
        // deliveries of that transaction.
        acknowledging.push_back(info.transactionId);
        const Acknowledger& ask = acknowledger ? acknowledger : Acknowledger(acknowledgeOverHttp);
        // Captured by value, as Deliver may have returned long before the answer; button may be
        // gone by then, which acknowledged checks.
        ask(info, [info, d, button, done](int status) {
            acknowledged(info, d, button, status);
            if (done) {
                const Delivery& end = Last();
                done(info.productId, end.outcome == "granted"     ? std::nullopt
                                     : end.outcome == "duplicate" ? std::optional(PurchaseFailureReason::DuplicateTransaction)
                                                                  : std::optional(PurchaseFailureReason::AcknowledgementFailed));
            }
        });
        break;
    }
    }
    return verdict;
}

void Store::acknowledged(const PurchaseInfo& info, const Delivery& asked, IAPButton* origin, int status) {
    // Taken off whatever the status, so that a purchase the store did not acknowledge can be
    // delivered again.
    std::erase(acknowledging, info.transactionId);
    Delivery d = asked;
    IAPButton* button = stillThere(origin) ? origin : IAPButton::ActiveFor(info.productId);
    if (status == 409) {
        // Acknowledged for another data folder: granted there already.
        Log::Warning("Store: " + info.transactionId + " was received elsewhere already; nothing is granted");
        d.outcome = "duplicate";
        setLast(d);
        tellFailure(button, info.productId, PurchaseFailureReason::DuplicateTransaction);
        return;
    }
    if (status != 200) {
        Log::Warning("Store: the store did not acknowledge " + info.transactionId + " (" + std::to_string(status) +
                     "); nothing is granted, it comes again");
        d.outcome = "unacknowledged";
        setLast(d);
        tellFailure(button, info.productId, PurchaseFailureReason::AcknowledgementFailed);
        return;
    }
    d.outcome = "granted";
    // Set just while the button's handlers and the fallback run, to mark which purchase is being
    // granted; info belongs to the caller, so the pointer must not be left standing.
    current = &info;
    if (button) button->Complete(info.productId);
    // The fallback runs when the transaction is not on record after the button was told: no button
    // was found, or its handlers recorded nothing. With no isGranted hook it counts as not
    // recorded.
    if (!(isGranted && isGranted(info.transactionId)) && grantWithoutButton) grantWithoutButton(info);
    current = nullptr;
    setLast(d);
}

namespace {
void deliverList(const net::HttpResponse& r) {
    std::optional<Json> j = r.ok ? ParseJson(r.body) : std::nullopt;
    if (!j || !j->is_object() || !(*j).value("receipts", Json()).is_array()) return;
    for (const auto& item : (*j)["receipts"]) {
        if (!item.is_object() || !item.value("payload", Json()).is_string() || !item.value("signature", Json()).is_string())
            continue;
        const Receipt receipt{item["payload"].get<std::string>(), item["signature"].get<std::string>()};
        // Those granted here come back until the store forgets them: nothing to check.
        PurchaseInfo info;
        // Only consumables are skipped. An owned product already granted still goes through
        // Deliver, where the processor can call it a duplicate and end it without a failure.
        if (Store::ReadPayload(receipt.payload, info) && Store::isGranted && Store::isGranted(info.transactionId) &&
            consumable(info.productId))
            continue;
        Store::Deliver(receipt);
    }
}
}  // namespace

void Store::FetchPending() {
    net::HttpRequest request;
    request.url = baseUrl() + "/v1/purchases?account=" + net::Http::EscapeURL(Account()) +
                  "&consumer=" + net::Http::EscapeURL(Consumer());
    request.timeoutSeconds = 10.0f;
    net::Http::Send(request, deliverList);
}

// done hears whether the request succeeded, not whether anything was granted: acknowledgements
// started by deliverList may still be on their way.
void Store::Restore(std::function<void(bool)> done) {
    net::HttpRequest request;
    request.url = baseUrl() + "/v1/owned?account=" + net::Http::EscapeURL(Account());
    request.timeoutSeconds = 10.0f;
    net::Http::Send(request, [done](const net::HttpResponse& r) {
        deliverList(r);
        if (done) done(r.ok);
    });
}

bool Store::SheetOpen() { return g_sheet.object != nullptr; }

void Store::Purchase(const std::string& productId, Done done, IAPButton* origin) {
    const Product* p = Find(productId);
    // Busy means an open sheet or a request still unanswered. The refused call leaves g_sheet
    // alone, so the purchase in progress keeps its own callback.
    if (!p || SheetOpen() || g_sheet.sending) {
        setLast(Delivery{"failed", productId, "", std::nullopt});
        if (done) done(productId, p ? PurchaseFailureReason::ExistingPurchasePending : PurchaseFailureReason::ProductUnavailable);
        return;
    }
    int errors = 0;
    g_sheet.object = SceneLoader::Build(*ParseJson(kSheetLayout), nullptr, "StoreSheet", "store", errors);
    // Filled in before the object is checked, since endPurchase takes the callback from g_sheet.
    g_sheet.productId = productId;
    g_sheet.origin = origin;
    g_sheet.done = std::move(done);
    if (!g_sheet.object) {
        endPurchase(productId, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    // The sheet outlives a change of scene; a button that does not is dropped from g_sheet by its
    // OnDestroy.
    DontDestroyOnLoad(g_sheet.object);
    setText(g_sheet.object, "Sheet/Product", p->title.empty() ? p->id : p->title);
    setText(g_sheet.object, "Sheet/Price", p->price);
    g_sheet.object->transform.Find("Sheet/Buy")->gameObject->GetComponent<Button>()->onClick.AddListener(
        [] { AnswerSheet(true); });
    g_sheet.object->transform.Find("Sheet/Cancel")->gameObject->GetComponent<Button>()->onClick.AddListener(
        [] { AnswerSheet(false); });
}

void Store::AnswerSheet(bool buy) {
    if (!SheetOpen()) return;
    // A copy, because g_sheet is emptied while the id is still needed.
    const std::string id = g_sheet.productId;
    closeSheet();
    if (!buy) {
        setLast(Delivery{"cancelled", id, "", std::nullopt});
        endPurchase(id, PurchaseFailureReason::UserCancelled);
        return;
    }
    g_sheet.sending = true;
    net::HttpRequest request;
    request.method = "POST";
    request.url = baseUrl() + "/v1/purchases";
    request.headers["Content-Type"] = "application/json";
    request.body = DumpJson(Json{{"productId", id}, {"account", Account()}});
    request.timeoutSeconds = 10.0f;
    net::Http::Send(request, [id](const net::HttpResponse& r) {
        std::optional<Json> j = r.ok ? ParseJson(r.body) : std::nullopt;
        if (!j || !j->is_object() || !(*j).value("payload", Json()).is_string() ||
            !(*j).value("signature", Json()).is_string()) {
            // Recorded without a receipt, which lets the callback made in Press report the failure
            // to the button.
            setLast(Delivery{"failed", id, "", std::nullopt});
            endPurchase(id, r.status == 409 ? PurchaseFailureReason::DuplicateTransaction
                                            : PurchaseFailureReason::PurchasingUnavailable);
            return;
        }
        // Taken out before the record is emptied. From here a new purchase may begin while this
        // receipt is still being acknowledged.
        IAPButton* origin = g_sheet.origin;
        Done done = std::move(g_sheet.done);
        g_sheet = Sheet{};
        // The end comes once the game has checked the receipt and the store acknowledged it.
        Deliver({(*j)["payload"].get<std::string>(), (*j)["signature"].get<std::string>()}, origin, std::move(done));
    });
}

// ---------------- IAPButton ----------------

void IAPButton::Awake() {
    buttons().push_back(this);
    if (auto* b = gameObject->GetComponent<Button>()) b->onClick.AddListener([this] { Press(); });
}

void IAPButton::OnDestroy() {
    auto& list = buttons();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (g_sheet.origin == this) g_sheet.origin = nullptr;
}

// A leading dot stands for the application id: ".coins" becomes the applicationId setting followed
// by ".coins".
std::string IAPButton::ProductId() const {
    if (!productId.empty() && productId[0] == '.') return Settings::Get("applicationId") + productId;
    return productId;
}

void IAPButton::Press() {
    // Any other type buys. In the callbacks this may point to a destroyed button, so stillThere
    // compares the address with the list before a member is touched.
    if (buttonType == "Restore") {
        Store::Restore([this](bool ok) {
            if (!stillThere(this)) return;
            if (ok) onPurchaseComplete.Invoke(gameObject);
            else onPurchaseFailed.Invoke(gameObject);
        });
        return;
    }
    Store::Purchase(
        ProductId(),
        [this](const std::string& id, std::optional<PurchaseFailureReason> why) {
            // Once a receipt came, Deliver has told the button itself; only failures before it come here.
            if (why && !Store::Last().receipt && stillThere(this)) Fail(id, *why);
        },
        this);
}

void IAPButton::Complete(const std::string& id) {
    // Stored before the event, whose handlers receive just the object and can read the product
    // from the button.
    product = id;
    onPurchaseComplete.Invoke(gameObject);
}

void IAPButton::Fail(const std::string& id, PurchaseFailureReason why) {
    product = id;
    reason = why;
    onPurchaseFailed.Invoke(gameObject);
}

// First in order of registration; used for failures that no particular button can be named for.
IAPButton* IAPButton::AnyActive() {
    for (IAPButton* b : buttons())
        if (b->buttonType == "Purchase" && b->gameObject->activeInHierarchy()) return b;
    return nullptr;
}

// Prefers an active button, and otherwise settles for the first inactive one, so that a purchase
// can still complete while the shop is hidden.
IAPButton* IAPButton::ActiveFor(const std::string& productId) {
    IAPButton* any = nullptr;
    for (IAPButton* b : buttons()) {
        if (b->buttonType != "Purchase" || b->ProductId() != productId) continue;
        if (b->gameObject->activeInHierarchy()) return b;
        if (!any) any = b;
    }
    return any;
}

}  // namespace engine::store
