#include "economy/WarehouseInterfaceManager.h"

#include <algorithm>
#include <cstdlib>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "data/kit/Extensions.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "village/GameUnlockSystem.h"
#include "village/QuestManager.h"

namespace Brindle {

REGISTER_COMPONENT(WarehouseInterfaceManager)

// The HUD redraws the screen after a bag item came into the hand.
static const engine::FillHook fillRedraw(GameInterfaceManager::Hooks::WarehouseInterfaceManager_SetWarehouseInterface,
                                         [] { WarehouseInterfaceManager::SetWarehouseInterface(); });

void WarehouseInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("CloseWarehouseByButton", [this] { CloseWarehouseByButton(); });
}

void WarehouseInterfaceManager::Start() {
    instance = this;
    SetMaximumStock();
}

void WarehouseInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int WarehouseInterfaceManager::GetAllAmountItem() {
    const WarehouseProfile* w = DataManager::warehouseProfile;
    if (!w) return 0;
    int total = 0;
    for (const ItemInBag& stack : w->items) total += std::max(0, stack.amount);
    return total;
}

int WarehouseInterfaceManager::StockLevel() {
    const std::string level = GameUnlockSystem::GetAvailable(kStockFeature);
    char* end = nullptr;
    const long l = std::strtol(level.c_str(), &end, 10);
    if (level.empty() || !end || *end != '\0' || l < 0) return 0;
    return static_cast<int>(std::min<long>(l, kStockCap));
}

void WarehouseInterfaceManager::SetMaximumStock() {
    stockMaximum = std::min(kStockCap, kBaseStock + kStockStep * StockLevel());
}

bool WarehouseInterfaceManager::IsFullStock() {
    SetMaximumStock();
    return GetAllAmountItem() >= stockMaximum;
}

bool WarehouseInterfaceManager::AddItemToWarehouseDirected(const ItemInBag& item) {
    WarehouseProfile* w = DataManager::warehouseProfile;
    if (!w || item.id.empty()) return false;
    bool stored = false;
    if (GetAllAmountItem() < stockMaximum) {
        auto stack = std::find_if(w->items.begin(), w->items.end(), [&](const ItemInBag& s) { return s.id == item.id; });
        if (stack != w->items.end()) stack->amount += 1;
        else w->items.push_back(item);
        stored = true;
    } else {
        ShowUnlockFeature();
    }
    SetWarehouseInterface();
    return stored;
}

namespace {
// A panel of the screen at anchored y 0; false when the screen or the panel is missing.
bool showPanel(engine::ObjectRef WarehouseInterfaceManager::*panel) {
    WarehouseInterfaceManager* screen = WarehouseInterfaceManager::instance;
    engine::GameObject* o = screen ? (screen->*panel).Resolve(screen->gameObject) : nullptr;
    auto* rect = o ? engine::RectTransform::Of(o) : nullptr;
    if (!rect) return false;
    o->SetActive(true);
    UIExtensions::SetAnchoredPositionY(*rect, 0.0f);
    return true;
}
}  // namespace

void WarehouseInterfaceManager::ShowUnlockFeature() {
    if (!showPanel(&WarehouseInterfaceManager::unlockFeature))
        engine::Log::Info("Warehouse: full (" + std::to_string(GetAllAmountItem()) + "/" +
                          std::to_string(stockMaximum) + "); this scene has no offer of more stock");
}

void WarehouseInterfaceManager::CallShowUnlockFeature() {
    // A paused game with nothing on screen would leave the player stuck.
    if (!showPanel(&WarehouseInterfaceManager::unlockFeature2)) {
        engine::Log::Info("Warehouse: full (" + std::to_string(GetAllAmountItem()) + "/" +
                          std::to_string(stockMaximum) + "); this scene has no offer of more stock");
        return;
    }
    engine::Time::timeScale = 0.0f;
}

void WarehouseInterfaceManager::SetWarehouseInterface() { SetMaximumStock(); }

void WarehouseInterfaceManager::CloseWarehouseByButton() { StartCoroutine(CloseWarehouse(), "CloseWarehouse"); }

engine::Routine WarehouseInterfaceManager::CloseWarehouse() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    if (!hud) co_return;
    hud->HideWarehouse();
    hud->ShowDefaultInterface();
    if (!ObjectLibrary::IsToolsOrSeeds(PlayerController::inHand))
        hud->ChangeIconDetail(PlayerController::BagHasRoom() ? "GetItem" : "FullBasket");
    co_await engine::WaitForSeconds(0.2f);
    if ((hud = GameInterfaceManager::Instance()) && hud->showLevelUp) {
        hud->showLevelUp = false;
        QuestManager::Hooks::GameInterfaceManager_ShowLevelUp(*hud);
    }
}

}  // namespace Brindle
