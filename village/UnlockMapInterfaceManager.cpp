/*
 * Sells map areas and farm features from one panel, for money or gems. A StartInterface call fills
 * the panel and stores id, notice and effect for the purchase that follows; the form with a level
 * leaves featuresData empty, the other fills it from the table, and both buy methods branch on it.
 * An area is recorded in the slot's features, a classic feature through GameUnlockSystem and its
 * gate. After payment, finish hides the notice and closes the panel, by way of the HUD if there is
 * one.
 */
#include "village/UnlockMapInterfaceManager.h"

#include <charconv>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "shell/MoneyManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameInterfaceManager.h"
#include "village/GameUnlockSystem.h"
#include "village/NoticeWarpPoint.h"
#include "village/TutorialFishPondController.h"

namespace Brindle {

UnlockMapInterfaceManager* UnlockMapInterfaceManager::Instance = nullptr;

namespace {

constexpr float kParked = 10000.0f;

// Searches from the start again after each cut, so a word formed by joining the two sides is
// removed as well.
std::string without(std::string text, const std::string& word) {
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word)) text.erase(at, word.size());
    return text;
}

std::string replaced(std::string text, const std::string& mark, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the mark cannot loop
    // forever.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

engine::GameObject* panelOf(UnlockMapInterfaceManager* m) {
    if (!m) return nullptr;
    auto* t = m->transform().Find("panelUnlockMap");
    return t ? t->gameObject : nullptr;
}

GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }

void showOwnPanel(bool shown) {
    if (auto* m = UnlockMapInterfaceManager::Instance) m->ShowPanel(shown);
}

}  // namespace

// The HUD's "UnlockMap" panel is this manager's layout.
static const engine::FillHook openStep(GameInterfaceManager::Step("UnlockMap", PanelOp::Open),
                                       [](GameInterfaceManager&) { showOwnPanel(true); });
// Closing and moving out both end in ShowPanel(false); the steps look the manager up when they run
// and do nothing in a scene without one.
static const engine::FillHook closeStep(GameInterfaceManager::Step("UnlockMap", PanelOp::Close),
                                        [](GameInterfaceManager&) { showOwnPanel(false); });
static const engine::FillHook moveOutStep(GameInterfaceManager::Step("UnlockMap", PanelOp::MoveOut),
                                          [](GameInterfaceManager&) { showOwnPanel(false); });

void UnlockMapInterfaceManager::ShowPanel(bool shown) {
    auto* panel = panelOf(this);
    if (!panel) return;
    // Switched on before it is moved in, and moved out before it is switched off; y is set
    // outright in both cases, so a repeated call changes nothing.
    if (shown) panel->SetActive(true);
    if (auto* rect = panel->GetComponent<engine::RectTransform>()) rect->anchoredPosition.y = shown ? 0.0f : kParked;
    if (!shown) panel->SetActive(false);
}

void UnlockMapInterfaceManager::Awake() {
    Instance = this;
    RegisterMethod("UnlockByMoney", [this] { UnlockByMoney(); });
    RegisterMethod("UnlockByDiamond", [this] { UnlockByDiamond(); });
    RegisterMethod("Close", [this] { Close(); });
}

void UnlockMapInterfaceManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UnlockMapInterfaceManager::Update() {
    // Real time: play is paused while the panel is open.
    if (!isShowWarning || engine::Time::unscaledTime - warningTime <= 1.0) return;
    isShowWarning = false;
    if (auto* r = warningPanel.Get<engine::RectTransform>(gameObject)) r->anchoredPosition.y = kParked;
}

void UnlockMapInterfaceManager::setText(const engine::ObjectRef& ref, const std::string& text) {
    if (auto* t = ref.Get<engine::Text>(gameObject)) t->text = text;
}

void UnlockMapInterfaceManager::StartInterface(const std::string& noticeId, engine::GameObject* notice,
                                               const std::string& effectTemplate, int level) {
    featuresData.reset();
    setText(unlockText, TextManager::GetText("UnlockText"));
    // "NoticeUnlockFishPond" gives "FishPond", which then keys the text "FishPondMapDetail" and
    // the picture "FishPondMap".
    id = without(noticeId, "NoticeUnlock");
    setText(detailLabel, TextManager::GetText(id + "MapDetail"));
    std::string picture = id + "Map";
    // Tiles and stables share one picture per kind: an id holding "FarmTile" takes
    // "UnlockFarmTile" instead of a "Map" sprite of its own.
    if (id.find("FarmTile") != std::string::npos) picture = "UnlockFarmTile";
    else if (id.find("CowStable") != std::string::npos) picture = "UnlockCow";
    else if (id.find("ChickenStable") != std::string::npos) picture = "UnlockChicken";
    if (auto* img = mapImage.Get<engine::Image>(gameObject)) img->sprite = engine::Sprites::Get(picture);
    levelRequire = static_cast<float>(level);
    setText(diamondRequire, std::to_string(GameUnlockSystem::GetRequireGem(id)));
    setText(moneyRequire, std::to_string(GameUnlockSystem::GetRequireMoney(id)));
    noticeObj = notice;
    effect = effectTemplate;
}

void UnlockMapInterfaceManager::StartInterface(const std::string& noticeId, engine::GameObject* notice,
                                               const std::string& effectTemplate) {
    setText(unlockText, TextManager::GetText("UnlockText"));
    id = without(noticeId, "NoticeUnlock");
    if (auto* img = mapImage.Get<engine::Image>(gameObject)) img->sprite = engine::Sprites::Get(id + "Map");
    featuresData.reset();
    if (DataManager::features2Config)
        if (const auto* row = DataManager::features2Config->GetFeatures2DataByID(id)) featuresData = *row;
    // An unknown id is only logged; the labels are still filled, with both prices blank.
    if (!featuresData) engine::Log::Warning("UnlockMapInterfaceManager: no map area '" + id + "'");
    setText(detailLabel, TextManager::GetText(id + "MapDetail"));
    setText(diamondRequire, featuresData ? std::to_string(featuresData->diamond) : "");
    setText(moneyRequire, featuresData ? std::to_string(featuresData->money) : "");
    noticeObj = notice;
    effect = effectTemplate;
}

void UnlockMapInterfaceManager::UnlockByMoney() {
    auto* s = DataManager::Slot();
    if (!s) return;
    if (featuresData) {
        const auto& area = *featuresData;
        // The condition is a kind with an optional number: "fame:300" gives fame and 300, while
        // "null" has no colon, so substr takes the whole string and number stays 0.
        const auto colon = area.condition.find(':');
        const std::string kind = area.condition.substr(0, colon);
        int number = 0;
        if (colon != std::string::npos) {
            const std::string digits = area.condition.substr(colon + 1);
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        }
        // The kind "null" passes outright and "fame" needs the slot's Fame to reach the number.
        // With "fame:300" and Fame 250 the text of "NotEnoughfame" is shown with 300 for its mark,
        // and no money is taken.
        if (kind != "null" && !(kind == "fame" && s->Fame >= number)) {
            if (kind != "fame") engine::Log::Warning("UnlockMapInterfaceManager: unknown condition '" + area.condition + "'");
            ShowWarning("NotEnough" + kind, number);
            return;
        }
        if (!MoneyManager::CanBuy(area.money)) {
            ShowWarning("NotEnoughMoneyMap");
            return;
        }
        MoneyManager::RemoveMoney(area.money);
        s->features.push_back(area.id);
        if (NoticeWarpPoint* n = NoticeWarpPoint::Of(noticeObj)) n->Unlocked();
        // An area without a condition gets its effect here, and the flag keeps finish from
        // spawning a second; a fame area leaves it to finish.
        bool spawned = false;
        if (kind == "null") {
            spawnEffect();
            spawned = true;
        }
        finish(spawned);
        return;
    }
    // The required level itself is enough: with 5 required, level 4 is refused and level 5 goes
    // on.
    if (levelRequire > static_cast<float>(s->Level)) {
        ShowWarningLevel("LevelTooLowUnlock", static_cast<int>(levelRequire));
        return;
    }
    const int price = GameUnlockSystem::GetRequireMoney(id);
    if (!MoneyManager::CanBuy(price)) {
        ShowWarning("NotEnoughMoneyMap");
        return;
    }
    // The checks lie above this line, so a refused purchase costs nothing and leaves the panel
    // open with its warning.
    MoneyManager::RemoveMoney(price);
    GameUnlockSystem::SetAvailable(id, "true");
    openGate();
    finish(false);
}

void UnlockMapInterfaceManager::UnlockByDiamond() {
    auto* s = DataManager::Slot();
    if (!s) return;
    const int price = featuresData ? featuresData->diamond : GameUnlockSystem::GetRequireGem(id);
    // RemoveDiamond answers and pays in one call, so nothing may be unlocked before it. On a
    // refusal the in-app interface takes this panel's place, or the panel just closes where there
    // is no HUD.
    if (!MoneyManager::RemoveDiamond(price)) {
        if (auto* h = hud()) {
            h->MoveOutPanel("UnlockMap");
            h->ShowInAppInterface();
        } else {
            ShowPanel(false);
        }
        return;
    }
    if (featuresData) {
        s->features.push_back(featuresData->id);
        if (NoticeWarpPoint* n = NoticeWarpPoint::Of(noticeObj)) n->Unlocked();
    } else {
        GameUnlockSystem::SetAvailable(id, "true");
        openGate();
    }
    spawnEffect();
    finish(true);
    if (auto* h = hud()) h->RechangeIconAction();
}

void UnlockMapInterfaceManager::Close() {
    if (auto* h = hud()) {
        h->ShowInterface();
        h->MoveOutPanel("UnlockMap");
    } else {
        ShowPanel(false);
    }
}

// A classic feature's gate: switched on here, then announced.
void UnlockMapInterfaceManager::openGate() {
    // Both steps hang on the notice: without one neither runs, and a notice with no gate is still
    // announced.
    NoticeWarpPoint* notice = NoticeWarpPoint::Of(noticeObj);
    if (engine::GameObject* gate = notice ? notice->gate() : nullptr) gate->SetActive(true);
    if (notice) notice->CallInvoke();
}

void UnlockMapInterfaceManager::spawnEffect() {
    // The effect appears at the notice, except for the pond, where it appears at the gate if the
    // notice has one. An empty template skips the effect but not the pond's help.
    const bool fishPond = id == "FishPond";
    if (!effect.empty() && noticeObj) {
        engine::GameObject* at = noticeObj;
        if (fishPond)
            if (NoticeWarpPoint* n = NoticeWarpPoint::Of(noticeObj))
                if (engine::GameObject* warp = n->gate()) at = warp;
        engine::Instantiate(effect, at->transform.position(), at->transform.rotation());
    }
    // Buying the pond opens its help; a scene without the panel shows nothing.
    if (fishPond && TutorialFishPondController::instance) TutorialFishPondController::instance->Open();
}

void UnlockMapInterfaceManager::finish(bool effectSpawned) {
    if (!effectSpawned) spawnEffect();
    if (noticeObj) noticeObj->SetActive(false);
    if (auto* h = hud()) {
        h->ShowInterface();
        h->MoveOutPanel("UnlockMap");
    } else {
        ShowPanel(false);
    }
    if (auto* audio = source.Get<engine::AudioSource>(gameObject); audio && !unlockSound.empty())
        audio->PlayOneShot(unlockSound);
}

void UnlockMapInterfaceManager::showWarningText(const std::string& text) {
    setText(warningLabel, text);
    isShowWarning = true;
    // Each warning restarts the clock, so a second one shown after 0.8 seconds stays its own full
    // second before Update parks the panel.
    warningTime = engine::Time::unscaledTime;
    if (auto* r = warningPanel.Get<engine::RectTransform>(gameObject)) r->anchoredPosition.y = 0.0f;
}

void UnlockMapInterfaceManager::ShowWarning(const std::string& key) { showWarningText(TextManager::GetText(key)); }

void UnlockMapInterfaceManager::ShowWarningLevel(const std::string& key, int level) {
    showWarningText(replaced(TextManager::GetText(key), "[Level]", std::to_string(level)));
}

void UnlockMapInterfaceManager::ShowWarning(const std::string& key, int require) {
    // The number goes in at "[]": "Need []" with 300 reads "Need 300". The level form uses the
    // mark "[Level]" instead.
    showWarningText(replaced(TextManager::GetText(key), "[]", std::to_string(require)));
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::UnlockMapInterfaceManager, "UnlockMapInterfaceManager")
