/*
 * Buys products through the store client and turns the store's callback into a task. Purchase
 * checks the set-up and the product, clears the shared outcome, asks the store and starts a
 * routine that polls until the outcome holds a value. The set-up flags are static and shared by
 * all objects, while the outcome belongs to one object and has room for one purchase at a time.
 */
#include "online/agents/StoreIAP.h"

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/BackgroundRoutines.h"
#include "engine/core/ClassState.h"
#include "engine/store/Store.h"

namespace Brindle {

using engine::Log;
namespace store = engine::store;

namespace {
const engine::ClassState resetStore("StoreIAP", StoreIAP::m_StoreController, StoreIAP::m_StoreExtensionProvider);

engine::Routine awaitOutcome(std::shared_ptr<StoreIAP::State> s, engine::Task<AgentResponse> out) {
    // The loop tests whether there is a value, not whether it is true, so a refusal ends it too.
    // There is no time limit. An answer that comes 0.2 s after a look is seen about 0.8 s later.
    engine::Answer<AgentResponse> answer(out, AgentResponse{});
    while (!s->succeeded) co_await engine::WaitForSecondsRealtime(1.0f);
    AgentResponse r;
    r.succeeded = *s->succeeded;
    r.payload = s->payload;
    answer.Set(r);
}
}  // namespace

StoreIAP::StoreIAP() {
    // After a failed set-up the flag stays false, so the next object made tries again.
    if (m_StoreController) return;
    // The catalogue is the store's product list; an empty one means the store cannot be set up.
    if (store::Store::Catalog().empty()) OnInitializeFailed("NoProductsAvailable");
    else OnInitialized();
}

void StoreIAP::OnInitializeFailed(const std::string& reason) {
    Log::Info("OnInitializeFailed InitializationFailureReason:" + reason);
}

void StoreIAP::OnInitialized() {
    Log::Info("OnInitialized: PASS");
    m_StoreController = true;
    m_StoreExtensionProvider = true;
}

void StoreIAP::ProcessPurchase(const std::string& productId) {
    state->succeeded = true;
    state->payload = productId;
}

void StoreIAP::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
    state->succeeded = false;
    state->payload = "OnPurchaseFailed: FAIL. Product: '" + productId + "', PurchaseFailureReason: " + reason;
}

engine::Task<AgentResponse> StoreIAP::Purchase(const std::string& productId) {
    // Both refusals return before the outcome is cleared, so they leave it as it was.
    if (!m_StoreController) return ReadyTask(AgentResponse{false, std::string("BuyProductID FAIL. Not initialized.")});
    if (!store::Store::Find(productId))
        return ReadyTask(AgentResponse{
            false,
            std::string("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase")});
    // Cleared before the store is asked: left as it was, the last purchase's outcome would end the
    // wait at once; cleared later, an answer given during the call would be lost.
    state->succeeded.reset();
    state->payload.clear();
    Log::Info("Purchasing product asychronously: '" + productId + "'");
    auto self = state;
    // The store may answer after this agent is gone: only the shared outcome is touched.
    store::Store::Purchase(productId, [self](const std::string& id, std::optional<store::PurchaseFailureReason> why) {
        // No reason means bought, and the payload is then the product id instead of a message.
        if (why) {
            self->succeeded = false;
            self->payload =
                "OnPurchaseFailed: FAIL. Product: '" + id + "', PurchaseFailureReason: " + store::ReasonName(*why);
        } else {
            self->succeeded = true;
            self->payload = id;
        }
    });
    engine::Task<AgentResponse> out;
    engine::BackgroundRoutines::Start(awaitOutcome(self, out), "StoreIAP.Purchase");
    return out;
}

void StoreIAP::Restore() {
    if (!m_StoreController) {
        Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const std::string platform = engine::Application::platformName();
    // On other platforms the store is not asked at all. The result is only logged; the caller
    // learns nothing.
    if (platform == "IPhonePlayer" || platform == "OSXPlayer" || platform == "OSXEditor") {
        Log::Info("RestorePurchases started ...");
        store::Store::Restore([](bool ok) {
            Log::Info(std::string("RestorePurchases continuing: ") + (ok ? "True" : "False") +
                      ". If no further messages, no purchases available to restore.");
        });
        return;
    }
    Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = " + platform);
}

}  // namespace Brindle
