/*
 * Runs the rest question, the gym's appearance and the exercise on its machines. StartStopExercise
 * toggles a session: starting swaps the farmer's model for an exercising figure, takes control
 * from the player and plays the machine's opening steps, and StopExercise undoes this. In between,
 * Update feeds frame time to Step, which charges stamina, adds to exerciseTime in the skill
 * profile and raises the skill when enough has gathered. The floating bar shows that time as a
 * share of the next rise. The flag isStartExercise decides whether Step does anything, and the HUD
 * reads it through a hook.
 */
#include "economy/Gym.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Numbers.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Hook.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "farm/RenovationManager.h"
#include "shell/BaseAnimator.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "village/SkillManager.h"

namespace Brindle {

namespace {

using engine::GameObject;
constexpr float kParked = GameInterfaceManager::kParked;

// Installed during static initialisation, this lets the HUD ask whether exercise is under way. In
// a scene without a gym the answer is false.
const engine::FillHook fillExercising(GameInterfaceManager::Hooks::GymManager_IsStartExercise,
                                      [] { return ExerciseMachineManager::IsStartExercise(); });

// Calls GetAnimator on the object before handing the animator out. A null result is fine for
// callers, because PlayAnimation ignores it.
BaseAnimator* animatorOf(GameObject* o) {
    if (!o) return nullptr;
    auto* b = o->GetComponent<BaseAnimator>();
    if (b) b->GetAnimator(o);
    return b;
}

// The farmer's own figure (his model), hidden while the exercising figure stands in for him.
void showFarmer(bool shown) {
    auto* p = PlayerController::instance();
    if (!p) return;
    if (GameObject* model = p->character.Resolve(p->gameObject)) model->SetActive(shown);
}

}  // namespace

// ---- the rest question ----

void RestInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("GetRest", [this] { GetRest(); });
    RegisterMethod("CloseDialog", [this] { CloseDialog(); });
}
void RestInterfaceManager::Start() {
    if (auto* t = label.Get<engine::Text>(gameObject)) t->text = TextManager::GetText("CanRest");
}
void RestInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Hides the interface before opening the question. GetRest and CloseDialog reverse the two steps,
// so a new way out of the dialog has to do the same or the interface stays hidden.
void RestInterfaceManager::ShowDialog() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    if (!hud) return;
    hud->HideInterface();
    hud->OpenPanel("RestDialog");
}

// The rest starts even without a HUD; only the dialog handling depends on one.
void RestInterfaceManager::GetRest() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    if (hud) {
        hud->ClosePanel("RestDialog");
        hud->ShowInterface();
    }
    PlayerController::SetRest();
}

void RestInterfaceManager::CloseDialog() {
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->ClosePanel("RestDialog");
        hud->ShowInterface();
    }
}

bool RestInterfaceManager::IsShown() const {
    auto* r = engine::RectTransform::Of(gameObject);
    return r && gameObject->activeInHierarchy() && r->anchoredPosition.y == GameInterfaceManager::kShown;
}

std::string RestInterfaceManager::ShownText() const {
    auto* t = label.Get<engine::Text>(gameObject);
    return t ? t->text : "";
}

// ---- the gym's looks ----

void GymRoomManager::Start() {
    const std::string& gym = RenovationManager::gymId;
    const bool bought = RenovationManager::IsHadRoom(gym);
    // Finished counts only together with bought, so the three conditions below exclude one another
    // and exactly one look is chosen. They are evaluated once, at Start, so a renovation that
    // changes later is not picked up by this object.
    const bool finished = bought && RenovationManager::IsRoomFinish(gym);
    if (GameObject* o = disabledObj.Resolve(gameObject)) o->SetActive(!bought);
    if (GameObject* o = constructionObj.Resolve(gameObject)) o->SetActive(bought && !finished);
    if (GameObject* o = activeObj.Resolve(gameObject)) o->SetActive(finished);
}

// ---- animation steps ----

void ParameterData::PlayAnimation(BaseAnimator* animator) const {
    // Type is a plain int, so NONE and numbers outside the enum both fall to the default and play
    // nothing.
    if (!animator) return;
    switch (type) {
        case TRIGGER: animator->SetTrigger(id); break;
        case BOOLEAN: animator->SetBool(id, boolTrigger); break;
        case FLOAT: animator->SetFloat(id, floatTrigger); break;
        // The whole-number value shares the float field. The fraction is cut toward zero, so 2.9
        // gives 2 and -2.9 gives -2, and values beyond the int range are held at its limits.
        case INT: animator->SetInteger(id, engine::SaturatingCast<int>(std::trunc(floatTrigger))); break;
        default: break;
    }
}

BaseAnimator* MachineAnimationController::machine() const { return animatorOf(machineAnim.Resolve(gameObject)); }
BaseAnimator* MachineAnimationController::figure() const { return animatorOf(playerAnim.get()); }

// Remembers the figure for StopAnimation, which takes no argument, and moves it to the machine's
// spot before either animation begins. A null figure leaves the machine animating alone.
void MachineAnimationController::StartAnimation(GameObject* figureObj) {
    playerAnim = figureObj;
    if (GameObject* at = playerPos.Resolve(gameObject); at && figureObj) {
        figureObj->transform.setPosition(at->transform.position());
        figureObj->transform.setRotation(at->transform.rotation());
    }
    machineOpenParameter.PlayAnimation(machine());
    playerOpenParameter.PlayAnimation(figure());
}

void MachineAnimationController::StopAnimation() {
    machineCloseParameter.PlayAnimation(machine());
    playerCloseParameter.PlayAnimation(figure());
}

void MachineAnimationController::ShowActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), true); }
void MachineAnimationController::HideActive() { ActionController::ShowHighlight(activeMeshRen.Resolve(gameObject), false); }

// Swaps the dumbbell from the rack to the hand, then lets the base class place the figure and play
// the steps. StopAnimation swaps it back.
void BarbellMachineAnimationController::StartAnimation(GameObject* figureObj) {
    if (GameObject* o = dumbbellOnBarBellObj.Resolve(gameObject)) o->SetActive(false);
    if (GameObject* o = dumbbellInPlayerHandObj.Resolve(gameObject)) o->SetActive(true);
    MachineAnimationController::StartAnimation(figureObj);
}

void BarbellMachineAnimationController::StopAnimation() {
    if (GameObject* o = dumbbellOnBarBellObj.Resolve(gameObject)) o->SetActive(true);
    if (GameObject* o = dumbbellInPlayerHandObj.Resolve(gameObject)) o->SetActive(false);
    MachineAnimationController::StopAnimation();
}

// ---- the floating bar ----

void ShowProgressGroup::Start() {
    // SetTarget may have run before Start; hiding unconditionally would then take away a bar
    // already in use.
    if (!isShowing) HideProgress();
}

// Positions the bar at once instead of waiting for the frame's LateUpdate, so it does not appear
// at its old place first. A null target stops the tracking but does not park the bar; HideProgress
// does that.
void ShowProgressGroup::SetTarget(GameObject* target) {
    targetObj = target;
    isShowing = target != nullptr;
    LateUpdate();
}

void ShowProgressGroup::LateUpdate() {
    GameObject* target = targetObj.get();
    if (!isShowing || !target) return;
    const engine::Camera* cam = engine::Camera::main();
    auto* canvas = engine::RectTransform::Of(canvasRect.Resolve(gameObject));
    auto* self = engine::RectTransform::Of(gameObject);
    if (!cam || !canvas || !self) return;
    viewportPos = cam->WorldToViewportPoint(target->transform.position());
    const glm::vec2 size = canvas->size();
    // Viewport coordinates run from 0 to 1 from a corner, while the anchored position is taken
    // from the canvas centre. On a canvas 1920 wide, 0.5 gives 0 and 0.75 gives 1440 - 960 = 480.
    screenPos = {viewportPos.x * size.x - size.x / 2.0f, viewportPos.y * size.y - size.y / 2.0f};
    self->anchoredPosition = screenPos;
}

void ShowProgressGroup::UpdateProgress(float value) {
    // Sets the value without notifying the slider's listeners, since this is a display and not
    // player input.
    if (auto* s = slider.Get<engine::Slider>(gameObject)) s->SetValueWithoutNotify(value);
}

float ShowProgressGroup::Value() const {
    auto* s = slider.Get<engine::Slider>(gameObject);
    return s ? s->value : 0.0f;
}

// Clearing the flag and the target keeps LateUpdate from pulling the parked bar back over the
// machine.
void ShowProgressGroup::HideProgress() {
    targetObj = nullptr;
    isShowing = false;
    if (auto* r = engine::RectTransform::Of(gameObject)) r->anchoredPosition = {r->anchoredPosition.x, kParked};
}

// ---- exercise ----

bool ExerciseMachineManager::IsStartExercise() {
    ExerciseMachineManager* gym = Instance();
    return gym && gym->isStartExercise;
}

// Rebuilds the list and the lookup by game object. StartExercise finds machines through that map,
// so one added after Start is unknown until this runs again.
void ExerciseMachineManager::collect() {
    machineList = gameObject->GetComponentsInChildren<MachineAnimationController>(true);
    gameObjToMachineCtrl.clear();
    for (MachineAnimationController* m : machineList) gameObjToMachineCtrl[m->gameObject] = m;
}

void ExerciseMachineManager::Start() {
    if (GameObject* f = playerAnim.Resolve(gameObject)) f->SetActive(false);
    collect();
}

void ExerciseMachineManager::OnDestroy() {
    // Leaving the scene mid-exercise gives control back to the next scene's farmer.
    if (isStartExercise) ActionController::controllable = true;
}

// The machine matters only for starting; while exercise runs, any argument, even null, stops the
// current session.
void ExerciseMachineManager::StartStopExercise(GameObject* machineObj) {
    if (isStartExercise) StopExercise();
    else StartExercise(machineObj);
}

// Returns 0 without a skill profile or with a rise time of zero or less, which also avoids
// dividing by zero. Half the needed time gives 0.5, and the clamp holds the result at 1 if time
// overshoots.
float ExerciseMachineManager::Progress() const {
    const SkillProfile* sp = DataManager::skillProfile;
    const float rise = TimeManager::ConvertHourToTime(hourStaminaUp);
    if (!sp || rise <= 0.0f) return 0.0f;
    return std::clamp(sp->exerciseTime / rise, 0.0f, 1.0f);
}

// An unknown machine or a missing profile slot returns before anything changes. After the stamina
// check, the figure is shown before its animation starts, and control is taken away until
// StopExercise returns it.
void ExerciseMachineManager::StartExercise(GameObject* machineObj) {
    auto it = gameObjToMachineCtrl.find(machineObj);
    if (!machineObj || it == gameObjToMachineCtrl.end()) return;
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    // The limit itself is too low: with the default minimum of 5, a stamina of 5 makes the farmer
    // fall down and 6 lets him begin.
    if (s->Stamina <= minimumStamina) {
        ActionController::StartFallingDown();
        return;
    }
    currentMachine = it->second;
    GameObject* figureObj = playerAnim.Resolve(gameObject);
    if (figureObj) figureObj->SetActive(true);
    currentMachine->StartAnimation(figureObj);
    showFarmer(false);
    ActionController::controllable = false;
    isStartExercise = true;
    // A full interval passes before the first charge, so starting costs nothing by itself.
    cntTime = timeToDecline;
    if (auto* hud = GameInterfaceManager::Instance()) hud->ChangeIconAction(GameInterfaceManager::CANCELEXERCISEBUTTON);
    // At the maximum skill there is no next rise to show, so the session runs without a bar.
    if (!SkillManager::IsSkillMax(SkillManager::STAMINAID))
        if (ShowProgressGroup* bar = ShowProgressGroup::Instance()) {
            bar->SetTarget(progressTarget.Resolve(gameObject));
            bar->UpdateProgress(Progress());
        }
}

// Reverses the changes made by StartExercise. The gathered exerciseTime stays in the profile, so
// the next session continues toward the same rise.
void ExerciseMachineManager::StopExercise() {
    isStartExercise = false;
    if (GameObject* f = playerAnim.Resolve(gameObject)) f->SetActive(false);
    if (currentMachine && currentMachine->alive()) currentMachine->StopAnimation();
    showFarmer(true);
    ActionController::controllable = true;
    if (auto* hud = GameInterfaceManager::Instance()) hud->ChangeIconAction(GameInterfaceManager::EXERCISEBUTTON);
    if (ShowProgressGroup* bar = ShowProgressGroup::Instance()) bar->HideProgress();
}

// The bar goes away as soon as the last level is reached, because Step stops updating it from then
// on.
void ExerciseMachineManager::UpStaminaAndCheckMax() {
    SkillManager::UpSkill(SkillManager::STAMINAID);
    if (SkillManager::IsSkillMax(SkillManager::STAMINAID))
        if (ShowProgressGroup* bar = ShowProgressGroup::Instance()) bar->HideProgress();
}

void ExerciseMachineManager::Update() {
    if (isStartExercise) Step(engine::Time::deltaTime);
}

// The order matters: the day's end stops the session even at maximum skill, and stamina is charged
// before the frame counts as exercise.
void ExerciseMachineManager::Step(float dt) {
    if (!isStartExercise) return;
    if (!TimeManager::IsInDay()) {
        StopExercise();
        return;
    }
    // At maximum skill the session goes on without costing stamina or gathering time, until the
    // button or the day's end stops it.
    if (SkillManager::IsSkillMax(SkillManager::STAMINAID)) return;
    cntTime -= dt;
    if (cntTime <= 0.0f) {
        // Adding the interval instead of resetting keeps the overshoot: with 0.01 left and a frame
        // of 0.03, the timer goes to -0.02 and then 1.98. One call charges at most once, however
        // long the frame.
        cntTime += timeToDecline;
        ActionController::UseStamina(declineStamina);
        const ProfileSlot* s = DataManager::Slot();
        // Checked right after the charge, so the session ends on reaching the minimum. This
        // frame's time is then not added to exerciseTime.
        if (!s || s->Stamina <= minimumStamina) {
            StopExercise();
            return;
        }
    }
    SkillProfile* sp = DataManager::skillProfile;
    if (!sp) return;
    sp->exerciseTime += dt;
    if (TimeManager::ConvertTimeToHour(sp->exerciseTime) >= hourStaminaUp) {
        UpStaminaAndCheckMax();
        // Subtracting the time of one rise carries the excess over to the next level. A single
        // call raises the skill by one step at most.
        sp->exerciseTime -= TimeManager::ConvertHourToTime(hourStaminaUp);
    }
    // Asked again because the rise above may just have reached the maximum and hidden the bar.
    if (SkillManager::IsSkillMax(SkillManager::STAMINAID)) return;
    if (ShowProgressGroup* bar = ShowProgressGroup::Instance(); bar && bar->isShowing) bar->UpdateProgress(Progress());
}

// Switches off the highlight on the collected machines, skipping those no longer alive, since the
// list is not pruned when a machine goes away.
void ExerciseMachineManager::HideAllActive() {
    for (MachineAnimationController* m : machineList)
        if (m && m->alive()) m->HideActive();
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::RestInterfaceManager, "RestInterfaceManager")
REGISTER_COMPONENT_AS(Brindle::GymRoomManager, "GymRoomManager")
REGISTER_COMPONENT_AS(Brindle::MachineAnimationController, "MachineAnimationController")
REGISTER_COMPONENT_AS(Brindle::BarbellMachineAnimationController, "BarbellMachineAnimationController")
REGISTER_COMPONENT_AS(Brindle::ShowProgressGroup, "ShowProgressGroup")
REGISTER_COMPONENT_AS(Brindle::ExerciseMachineManager, "ExerciseMachineManager")
