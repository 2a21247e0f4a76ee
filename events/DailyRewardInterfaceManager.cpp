/*
 * Shows the streak reward and pays it in diamonds. The day's step at the end gets the amount from
 * RewardManager, fills the panel through StartInterface and has the HUD show it when something is
 * due. GetReward later pays the stored count, saves, reports the collection and hides the panel
 * through the HUD, so StartInterface has to run before it.
 */
#include "events/DailyRewardInterfaceManager.h"

#include "data/DataManager.h"
#include "shell/DaySteps.h"
#include "shell/MoneyManager.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "events/RewardManager.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

DailyRewardInterfaceManager* DailyRewardInterfaceManager::instance = nullptr;

namespace {
const glm::vec4 kLit{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kDim{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

DailyRewardInterfaceManager* DailyRewardInterfaceManager::Instance() {
    // The cached panel counts only while it is alive. Otherwise the scene is searched again, and a
    // search that finds nothing leaves null, so the next call tries once more.
    if (instance && instance->alive()) return instance;
    instance = engine::FindObjectOfType<DailyRewardInterfaceManager>();
    return instance;
}

void DailyRewardInterfaceManager::Awake() {
    instance = this;
    if (engine::GameObject* o = collectButton.Resolve(gameObject))
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this] { GetReward(); });
    RegisterMethod("GetReward", [this] { GetReward(); });
}

void DailyRewardInterfaceManager::OnDestroy() {
    // Only the registered panel clears the pointer; one that woke later keeps its registration.
    if (instance == this) instance = nullptr;
}

void DailyRewardInterfaceManager::StartInterface(int reward) {
    count = reward;
    // Markers count from zero: a reward of 3 lights indices 0, 1 and 2 and dims the rest. Zero
    // dims them all, and a streak longer than the row lights them all.
    for (size_t i = 0; i < aReward.size(); ++i)
        if (engine::GameObject* o = aReward[i].Resolve(gameObject))
            if (auto* img = o->GetComponent<engine::Image>()) img->color = static_cast<int>(i) < reward ? kLit : kDim;
    if (engine::GameObject* o = countLabel.Resolve(gameObject))
        if (auto* t = o->GetComponent<engine::Text>()) t->text = "x" + std::to_string(reward);
}

void DailyRewardInterfaceManager::GetReward() {
    if (gotReward) return;
    // Set before paying, so a second press, through the listener or the registered method, adds
    // nothing.
    gotReward = true;
    MoneyManager::AddDiamond(count);
    // Saved before the pending reward is forgotten: a crash in between pays twice, never not at all.
    DataManager::SaveProfile();
    RewardManager::Collected();
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->HideDailyReward();
}

bool DailyRewardInterfaceManager::IsShown() const {
    // Being active is not enough: the panel must also sit strictly between -360 and 360. At y 0 it
    // is shown, at 360 it is not.
    auto* r = engine::RectTransform::Of(gameObject);
    return r && gameObject->activeInHierarchy() && r->anchoredPosition.y > -360.0f && r->anchoredPosition.y < 360.0f;
}

// The day's step (shell/DaySteps.h): a due daily reward's panel; collecting it goes on
// with the morning (the HUD's HideDailyReward). Without its panel a due reward stays
// pending for the next morning.
static const engine::FillHook morningReward(DaySteps::Step("DailyRewardInterfaceManager.StartInterface"),
                                            [](const DayCall&) {
                                                const int reward = RewardManager::GetDailyReward();
                                                DailyRewardInterfaceManager* panel = DailyRewardInterfaceManager::Instance();
                                                // Filled even when nothing is due, so count becomes
                                                // 0 and CanCollect answers false.
                                                if (panel) panel->StartInterface(reward);
                                                GameInterfaceManager* h = GameInterfaceManager::Instance();
                                                if (reward <= 0 || !panel || !h) return false;
                                                h->ShowDailyReward();
                                                return true;
                                            });

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::DailyRewardInterfaceManager, "DailyRewardInterfaceManager")
