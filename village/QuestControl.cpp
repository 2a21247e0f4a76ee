/*
 * Draws one row of the quest panel and handles its claim button. The row's id decides what is
 * shown: SetProgessTube asks QuestManager for that tier's target and count, then shows either the
 * progress group or the claim button and parks the other off to the side. ClaimQuest has
 * QuestManager pay the tier, takes over the id it returns and redraws, so the row walks from tier
 * to tier.
 */
#include "village/QuestControl.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "village/QuestManager.h"

namespace Brindle {

namespace {

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

const Quest* tierRow(const std::string& id) {
    return DataManager::questConfig ? FirstWhere(DataManager::questConfig->quests, &Quest::id, id) : nullptr;
}

}  // namespace

void QuestControl::Awake() { RegisterMethod("ClaimQuest", [this] { ClaimQuest(); }); }

void QuestControl::Start() { SetProgessTube(); }

void QuestControl::setX(const engine::ObjectRef& ref, float x) {
    if (auto* r = ref.Get<engine::RectTransform>(gameObject)) r->anchoredPosition.x = x;
}

void QuestControl::setStar(const std::string& sprite) {
    if (auto* img = starSprite.Get<engine::Image>(gameObject)) img->sprite = engine::Sprites::Get(sprite);
}

void QuestControl::SetTitle() {
    // The id doubles as the text key, so the title changes with the tier.
    if (auto* t = questTitle.Get<engine::Text>(gameObject)) t->text = TextManager::GetText(id);
}

void QuestControl::SetProgessTube() {
    if (id.empty()) return;
    const int objective = QuestManager::GetObjective(id);
    const int progress = QuestManager::GetProgessive(id);
    if (contains(id, "_Level_1")) setStar("Starcopper");
    else if (contains(id, "_Level_2")) setStar("Starsilver");
    else if (contains(id, "_Level_3") || contains(id, "Complete")) setStar("StarGloden");
    else setStar("Starcopper");  // a one-shot quest not yet claimed
    auto* bar = progessSprite.Get<engine::Image>(gameObject);
    if (bar) bar->fillAmount = 0.0f;
    if (progress < objective) {
        if (const Quest* row = tierRow(id)) {
            auto set = [this](const engine::ObjectRef& ref, int value) {
                if (auto* t = ref.Get<engine::Text>(gameObject)) t->text = std::to_string(value);
            };
            set(moneyLabel, row->rewardMoney);
            set(expLabel, row->rewardExp);
            set(fameLabel, row->rewardFame);
        }
        // With counts from 0 up the target is at least 1 here, so the divisor is not zero; 3 of 12
        // fills 0.25.
        if (bar) bar->fillAmount = static_cast<float>(progress) / static_cast<float>(objective);
        setX(claimButton, kParkedX);
        setX(progessGroup, kShownX);
    } else {
        // A completed id comes here too when it has neither a config row nor a count: 0 of 0 is
        // not below the target, and CanClaim then keeps the button parked.
        setX(progessGroup, kParkedX);
        setX(claimButton, QuestManager::CanClaim(id) ? kClaimX : kParkedX);
    }
    SetTitle();
}

void QuestControl::ClaimQuest() {
    // The button stands only over a tier that can be claimed; a second tap in
    // the same frame must not pay again.
    if (!QuestManager::IsClaimable(id)) return;
    const std::string next = QuestManager::SetClaim(id);
    if (!next.empty()) id = next;
    if (contains(id, "Complete")) {
        // The progress group was already parked when the claim button came up.
        setX(claimButton, kParkedX);
        SetTitle();
        setStar("StarGloden");
    } else {
        SetProgessTube();
    }
    QuestManager::CheckCanClaimQuest();
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::QuestControl, "QuestControl")
