#pragma once
// The alternative purchase path over the store client: a purchase waits for
// the store's answer, looked at once a second. Start-up never installs it.
#include <optional>
#include <string>

#include "online/Agents.h"

namespace Brindle {

class StoreIAP : public IIAP {
public:
    // Initialises purchasing with the catalogue's products when no store is set up yet.
    StoreIAP();
    engine::Task<AgentResponse> Purchase(const std::string& productId) override;
    void Restore() override;

    // The store's listener, in its order.
    void OnInitializeFailed(const std::string& reason);
    void ProcessPurchase(const std::string& productId);
    void OnPurchaseFailed(const std::string& productId, const std::string& reason);
    void OnInitialized();

    // The store is set up (once per run, whichever object did it).
    static inline bool m_StoreController = false;
    static inline bool m_StoreExtensionProvider = false;

    struct State {
        std::optional<bool> succeeded;
        std::string payload;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Brindle
