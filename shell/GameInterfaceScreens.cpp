// The HUD's screens of the day cycle: the rest and time-machine fades, the
// level-up and upgrade-done banners, the covers of a scene change, the tip
// between days, the daily reward, the golden egg and the quit question.
#include <cmath>

#include "data/DataManager.h"
#include "data/kit/Extensions.h"
#include "data/kit/Tweens.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "shell/SpecialItemManager.h"
#include "shell/EventManager.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "shell/TipInterfaceManager.h"
#include "shell/WarningDialog.h"

namespace Brindle {

using engine::GameObject;
using engine::ObjectRef;
using engine::RectTransform;

namespace {

constexpr float kWhiteFade = 0.8f;
// Passed as the delay of the second fade, during which the screen stays white.
constexpr float kRestHold = 2.0f;
constexpr float kRestSeconds = 60.0f;  // two game hours
constexpr float kBannerTime = 2.3f;
constexpr float kBannerGrow = 0.8f;
constexpr float kBeforeReward = 1.0f;
constexpr float kAfterRewardOut = 0.5f;
constexpr float kBeforeEgg = 0.5f;
constexpr float kBeforeQuit = 1.0f;
constexpr const char* kMenuScene = "MenuScene";
// White with zero alpha, not black, so that a fade to or from kOpaqueWhite changes only the
// opacity and never passes through grey.
const glm::vec4 kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};
const glm::vec4 kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Without a WarningDialog in the scene the message is dropped and the caller carries on.
void warn(const std::string& key) {
    if (WarningDialog* dialog = WarningDialog::Instance()) dialog->ShowDialog(key);
}

// A missing panel and a panel without an Animator are both passed over.
void fire(GameObject* panel, const char* trigger) {
    if (auto* a = panel ? panel->GetComponent<engine::Animator>() : nullptr) a->SetTrigger(trigger);
}

// The reference is cleared even when the object is already gone, so calling this twice for the
// same effect does no harm.
void destroy(SceneObject& object) {
    if (GameObject* o = object.get()) engine::World::Get().Destroy(o);
    object = nullptr;
}
}  // namespace

// Call() searches this list last. Results are discarded, so ShowUpgraded reached by name doesn't
// hand its coroutine to the caller.
const std::vector<std::pair<std::string, GameInterfaceManager::Operation>>& GameInterfaceManager::ScreenOperations() {
#define BRINDLE_SCREEN_OP(name) {#name, [](GameInterfaceManager& g) { g.name(); }}
    static const std::vector<std::pair<std::string, Operation>> ops = {
        BRINDLE_SCREEN_OP(GetRestFadeScreen),
        BRINDLE_SCREEN_OP(GetWizardTimeMachineFadeScreen),
        BRINDLE_SCREEN_OP(GetSpecialItemTimeMachineFadeScreen),
        BRINDLE_SCREEN_OP(ShowLevelUp),
        BRINDLE_SCREEN_OP(CallHideLevelUp),
        BRINDLE_SCREEN_OP(ForceHideLevelUp),
        {"ShowUpgraded", [](GameInterfaceManager& g) { g.ShowUpgraded(); }},
        BRINDLE_SCREEN_OP(CallHideUpgraded),
        BRINDLE_SCREEN_OP(ForceHideUpgraded),
        BRINDLE_SCREEN_OP(FadeOutScreen),
        BRINDLE_SCREEN_OP(DestroyFadeScreen),
        BRINDLE_SCREEN_OP(DestroyPreFadeOut),
        BRINDLE_SCREEN_OP(ShowTip),
        BRINDLE_SCREEN_OP(HideTip),
        BRINDLE_SCREEN_OP(ShowDailyReward),
        BRINDLE_SCREEN_OP(HideDailyReward),
        BRINDLE_SCREEN_OP(ShowCampaignDialog),
        BRINDLE_SCREEN_OP(ShowAskQuit),
        BRINDLE_SCREEN_OP(HideAskQuit),
        BRINDLE_SCREEN_OP(QuitGameByButton),
    };
#undef BRINDLE_SCREEN_OP
    return ops;
}

// ---- the white image of the rest and the time machine ----

void GameInterfaceManager::whiteFade(float delay, bool toOpaque, std::function<void()> then) {
    // Runs the callback even when there is no image, because the rest and the time machine do
    // their real work in these callbacks. Dropping it would leave the day clock unchanged and the
    // HUD waiting.
    GameObject* white = Obj(restFadeTrans);
    if (!white) {
        engine::Log::Warning("GameInterfaceManager: no white image for the fade; it ends at once");
        if (then) then();
        return;
    }
    // With toOpaque true and no delay, alpha goes from 0 to 1 over 0.8 seconds and then the
    // callback runs; with false it goes from 1 to 0.
    TweenImageColor::Begin(white, kWhiteFade, toOpaque ? kClearWhite : kOpaqueWhite,
                           toOpaque ? kOpaqueWhite : kClearWhite, std::move(then), delay);
}

// First of three steps linked by fade callbacks: to white, then FadeInRest(), then EndRest(). The
// image is parked between uses, so it has to be moved into view before the fade.
void GameInterfaceManager::GetRestFadeScreen() {
    setY(restFadeTrans, kShown);
    whiteFade(0.0f, true, [this] { FadeInRest(); });
}

// Runs once the screen is fully white, which hides the jump of the clock. A DayTime of 100 becomes
// 160, and stamina is refilled to its maximum. Without a profile slot both are skipped, but the
// fade still finishes.
void GameInterfaceManager::FadeInRest() {
    if (ProfileSlot* s = DataManager::Slot()) {
        s->DayTime += kRestSeconds;
        s->Stamina = s->MaxStamina;
    }
    whiteFade(kRestHold, false, [this] { EndRest(); });
    // Called while the screen is still white, not at the end of the fade: the fade back has only
    // been scheduled above.
    PlayerController::EndRest();
}

// The image is parked before the HUD and the message appear, so that it doesn't stay over them.
void GameInterfaceManager::EndRest() {
    setY(restFadeTrans, kParked);
    MoveInterfaceOut();
    warn("GetRest");
}

void GameInterfaceManager::GetWizardTimeMachineFadeScreen() {
    GetTimeMachineFadeScreen([this] { FadeInTimeMachineWizard(); });
}

void GameInterfaceManager::GetSpecialItemTimeMachineFadeScreen() {
    GetTimeMachineFadeScreen([this] { FadeInTimeMachineSpecialItem(); });
}

// Shared start of both time machines. They differ only in the callback, which runs when the screen
// is white.
void GameInterfaceManager::GetTimeMachineFadeScreen(std::function<void()> callWhenFinished) {
    setY(restFadeTrans, kShown);
    whiteFade(0.0f, true, std::move(callWhenFinished));
}

// The common part must come first: it updates the villagers, and that has to happen before
// TimeMachine() changes the clock.
void GameInterfaceManager::FadeInTimeMachineWizard() {
    DefaultFadeInTimeMachine([this] { EndTimeMachineWizard(); });
    TimeManager::TimeMachine(3);
    Hooks::NpcControl_RemoveWizard(GameObject::Find("NPC_Wizard"));
}

// Keeps the same order as the wizard's version, but takes the amount from SpecialItemManager
// instead of a fixed 3.
void GameInterfaceManager::FadeInTimeMachineSpecialItem() {
    DefaultFadeInTimeMachine([this] { EndTimeMachineSpecialItem(); });
    TimeManager::TimeMachine(SpecialItemManager::TimeMachineTime());
}

void GameInterfaceManager::DefaultFadeInTimeMachine(std::function<void()> callBack) {
    ResetItemInHand();
    // The villagers are placed for the hour before the clock turns back.
    Hooks::NpcManager_UpdateForTimeMachine();
    // Unlike the rest, there is no hold: the white begins to clear as soon as this step runs.
    whiteFade(0.0f, false, std::move(callBack));
}

void GameInterfaceManager::DefaultEndTimeMachine() {
    setY(restFadeTrans, kParked);
    MoveInterfaceOut();
}

void GameInterfaceManager::EndTimeMachineWizard() {
    DefaultEndTimeMachine();
    warn("GetTimeMachine");
}

void GameInterfaceManager::EndTimeMachineSpecialItem() {
    DefaultEndTimeMachine();
    warn("GetTimeMachine");
}

// ---- banners ----

void GameInterfaceManager::showBanner(const char* panel, const ObjectRef& tween, SceneObject& particle,
                                      bool withEffect) {
    GameObject* banner = PanelObject(panel);
    show(banner);
    GameObject* grow = Obj(tween);
    // The effect becomes a child of the banner, so it needs both a configured effect and a banner
    // that was found.
    if (withEffect && !levelUpEffect.empty() && banner) {
        // A banner shown again replaces its effect rather than leaving the first behind.
        destroy(particle);
        if (GameObject* effect = engine::Instantiate(levelUpEffect, &banner->transform)) {
            auto* at = grow ? RectTransform::Of(grow) : nullptr;
            // Centres the effect on the growing object. If either side has no RectTransform, the
            // effect keeps its own position.
            if (auto* r = RectTransform::Of(effect); r && at) r->anchoredPosition = at->anchoredPosition;
            // Behind the banner, sparkling around it.
            effect->transform.SetAsFirstSibling();
            particle = effect;
        }
    }
    // Starts from scale 1 each time and ends at 1.5, so a repeated banner grows afresh instead of
    // continuing from its enlarged size.
    if (grow) TweenRectScale::Begin(grow, kBannerGrow, glm::vec3(1.0f), glm::vec3(1.5f));
}

// Works at any moment, even with no effect present, because destroy() accepts an empty reference.
void GameInterfaceManager::hideBanner(const char* panel, SceneObject& particle) {
    destroy(particle);
    park(PanelObject(panel));
}

// The particle is held by reference and the name by pointer across frames, so both must outlive
// the routine. The callers pass a member of this object and a string literal.
engine::Routine GameInterfaceManager::bannerHide(const char* panel, SceneObject& particle) {
    float shown = 0.0f;
    // Adds up time frame by frame because the clock may change halfway. If the game is paused
    // after 1.0 second of game time, the remaining 1.3 seconds are counted in real time and the
    // banner still goes away.
    while (shown < kBannerTime) {
        co_await engine::NextFrame();
        // Game time while the game runs, real time while a panel holds it still.
        shown += engine::Time::timeScale != 0.0f ? engine::Time::deltaTime : engine::Time::unscaledDeltaTime;
    }
    hideBanner(panel, particle);
}

void GameInterfaceManager::ShowLevelUp() {
    showBanner("LevelUp", levelUpTween, levelUpParticle_, true);
    CallHideLevelUp();
}

void GameInterfaceManager::CallHideLevelUp() { StartCoroutine(HideLevelUp()); }

engine::Routine GameInterfaceManager::HideLevelUp() { return bannerHide("LevelUp", levelUpParticle_); }

// Hides at once without stopping a hide routine that is already counting. When that one finishes
// it parks the banner again, with no effect left to destroy.
void GameInterfaceManager::ForceHideLevelUp() { hideBanner("LevelUp", levelUpParticle_); }

// Returns the coroutine of the hide, so a caller can wait until the banner has gone.
engine::Coroutine GameInterfaceManager::ShowUpgraded() {
    showBanner("Upgraded", upgradedTween, upgradedParticle_, true);
    return StartCoroutine(HideUpgraded());
}

void GameInterfaceManager::CallHideUpgraded() { StartCoroutine(HideUpgraded()); }

engine::Routine GameInterfaceManager::HideUpgraded() { return bannerHide("Upgraded", upgradedParticle_); }

void GameInterfaceManager::ForceHideUpgraded() { hideBanner("Upgraded", upgradedParticle_); }

// ---- covers ----

void GameInterfaceManager::FadeOutScreen() { setActive(fadeout, true); }

void GameInterfaceManager::DestroyFadeScreen() {
    if (GameObject* o = Obj(fadein)) engine::World::Get().Destroy(o);
}

void GameInterfaceManager::DestroyPreFadeOut() {
    setActive(preFadeDummy, true);
    if (GameObject* o = Obj(preFadeOut)) engine::World::Get().Destroy(o);
}

// ---- the tip between days ----

void GameInterfaceManager::EndDayInterface(const std::string& state) {
    // Translates the reason for the day's end into the tip's state; only "Pass2Day" changes its
    // name, to "Falling". An unknown reason returns before the event, the save and the tip.
    std::string tipState;
    if (state == "EndDay") tipState = "EndDay";
    else if (state == "Pass2Day") tipState = "Falling";
    else if (state == "SkipDay") tipState = "SkipDay";
    else return;
    EventManager::OnShowTip();
    // The state and text are set before ShowTip(), so the tip comes up with its new text. Without
    // a tip manager the error is logged, but the profile is still saved by ShowTip().
    if (TipInterfaceManager* tip = TipInterfaceManager::Instance()) {
        tip->state = tipState;
        tip->SetText();
    } else {
        engine::Log::Error("GameInterfaceManager: the scene has no tip panel; the day cannot advance from it");
    }
    ShowTip();
}

void GameInterfaceManager::ShowTip() {
    // The save belongs to showing the tip, so it also happens when ShowTip is called by name,
    // outside EndDayInterface().
    DataManager::SaveProfile();
    show(PanelObject("Tip"));
}

void GameInterfaceManager::HideTip() { parkOff(PanelObject("Tip")); }

// ---- the daily reward ----

void GameInterfaceManager::ShowDailyReward() { StartCoroutine(ShowDailyRewardRoutine(), "ShowDailyReward"); }

engine::Routine GameInterfaceManager::ShowDailyRewardRoutine() {
    co_await engine::WaitForSeconds(kBeforeReward);
    timeScale(1.0f);
    GameObject* panel = PanelObject("DailyReward");
    // Activated before the trigger is set, so that the Animator's object is active when it
    // receives it.
    setActive(panel, true);
    fire(panel, UITriggerIdInfo::moveCenterInTrigger);
    // Gives the panel kSlide seconds to move in before the HUD is sent out.
    co_await engine::WaitForSeconds(kSlide);
    MoveInterfaceOut();
}

void GameInterfaceManager::HideDailyReward() { StartCoroutine(HideDailyRewardRoutine(), "HideDailyReward"); }

// The panel's exit and the HUD's return start together. The check for dead animals waits another
// 0.5 seconds, so that whatever it brings up doesn't meet the reward panel still leaving.
engine::Routine GameInterfaceManager::HideDailyRewardRoutine() {
    timeScale(1.0f);
    MoveInterfaceIn();
    fire(PanelObject("DailyReward"), UITriggerIdInfo::moveCenterOutTrigger);
    co_await engine::WaitForSeconds(kAfterRewardOut);
    TimeManager::CheckAnimalDied();
}

// ---- the golden egg ----

void GameInterfaceManager::ShowCampaignDialog() { StartCoroutine(CampaignDialog(), "ShowCampaignDialog"); }

engine::Routine GameInterfaceManager::CampaignDialog() {
    // The flag is text, and only the exact value "true" lets the routine continue. The slot
    // pointer is used only before the wait, so a profile change during it does no harm here.
    const ProfileSlot* s = DataManager::Slot();
    if (!s || s->GoldenCampaign != "true") co_return;
    co_await engine::WaitForSeconds(kBeforeEgg);
    // Room is tested and the egg stored in one call. The result only selects the message, so the
    // player is told in either case.
    const bool stored = Hooks::WarehouseInterfaceManager_StoreIfRoom(ItemInBag("GoldenEgg", "Item_GoldenEgg_128", 1, "true"));
    const std::string message = stored ? "GoldenEggCampaign" : "GoldenEggCampaignFullStock";
    MoveInterfaceOut();
    if (WarningDialog* dialog = WarningDialog::Instance()) dialog->ShowDialog("Warning", message);
}

// ---- quitting ----

void GameInterfaceManager::ShowAskQuit() {
    isOnQuit = true;
    if (PlayerController::onChangeScene) return;
    show(PanelObject("AskQuit"));
    MoveInterfaceOut();
    if (ActionController* hub = ActionController::Instance()) hub->ForceHideDetail();
}

// Follows the order of a modal close: time first, then the HUD, then the panel.
void GameInterfaceManager::HideAskQuit() {
    isOnQuit = false;
    timeScale(1.0f);
    MoveInterfaceIn();
    parkOff(PanelObject("AskQuit"));
}

void GameInterfaceManager::QuitGameByButton() {
    // One quit: a second press while the screen fades changes nothing.
    if (engine::World::Get().HasRoutine(this, "QuitGame")) return;
    // The routine's name is what the test above looks for. Started without it, a second press
    // would begin a second quit.
    StartCoroutine(QuitGame(), "QuitGame");
}

engine::Routine GameInterfaceManager::QuitGame() {
    // Time must run for the wait below to pass, as the quit question may have been opened while
    // the game was held still.
    timeScale(1.0f);
    // A slide-out begun while a panel held the game paused has waited since;
    // left running it would pause the game again during the wait below and
    // carry the pause into the title.
    StopCoroutine(kSlideRoutine);
    TimeManager::stopTime = true;
    // Comes before SaveProfile() so that the position it sets can be part of the save.
    PlayerController::SetLastPosition();
    DataManager::SaveProfile();
    Hooks::RenovationManager_ResetDict();
    FadeOutScreen();
    // Leaves the cover one second to hide the screen before the scene is replaced.
    co_await engine::WaitForSeconds(kBeforeQuit);
    engine::SceneManager::LoadScene(kMenuScene);
}

}  // namespace Brindle
