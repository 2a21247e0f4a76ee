/*
 * Runs the tutorial as a state machine driven by button presses and timed coroutines. stepTutorial
 * picks the dialog step from 1 to 8, and within step 5 actionIndex picks one of seven played farm
 * actions. button_ names the lesson button that is accepted at the moment; routines empty it while
 * they play and set it when they are done, while the button that ends the tutorial goes by ended_
 * instead. Instruction keys are taken off the front of their lists, and an empty list is what
 * moves the tutorial on. At the end a new scene is loaded.
 */
#include "player/TutorialManager.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "economy/WarehouseInterfaceManager.h"
#include "farm/RenovationManager.h"
#include "shell/ActionController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/ScreenController.h"
#include "shell/AchievementChecker.h"

namespace Brindle {

REGISTER_COMPONENT(TutorialManager)

using AC = ActionController;
using engine::GameObject;
using engine::WaitForSeconds;

namespace {
constexpr float kShown = 0.0f;
constexpr float kHidden = 10000.0f;

// Panels are shown and hidden by height alone, so they stay active objects. A null object or one
// without a RectTransform is passed over, so callers may hand in an unresolved reference.
void setY(GameObject* o, float y) {
    if (auto* r = o ? engine::RectTransform::Of(o) : nullptr) r->SetAnchoredPositionY(y);
}

void slideBars(bool in) {
    if (auto* hud = GameInterfaceManager::Instance()) hud->MoveInterfaceTutorial(in);
}
}  // namespace

TutorialManager* TutorialManager::Instance() { return instance_; }

void TutorialManager::Awake() {
    instance_ = this;
    RegisterMethod("NextDialogButton", [this] { NextDialogButton(); });
    RegisterMethod("EndStoreWarehouseButton", [this] { EndStoreWarehouseButton(); });
    RegisterMethod("EndSellItemButton", [this] { EndSellItemButton(); });
    RegisterMethod("EndTutorialButton", [this] { EndTutorialButton(); });
}

void TutorialManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void TutorialManager::Start() {
    head.Resolve(gameObject);  // found while the farmer's model still hangs under him
    // Uses up the first key, so the text is ready before StartScene brings group 1 into view. With
    // three keys in tutorial_1, two presses show the others and the third goes on to step 2.
    showNext(tutorial_1, label_1, 1);
    StartCoroutine(StartScene(), "StartScene");
    engine::Log::Info("StartTutorialManager");
    slideBars(false);
}

engine::Routine TutorialManager::StartScene() {
    co_await WaitForSeconds(0.5f);
    showGroup(1, true);
    button_ = "Next";
}

// ---- the dialogs ----

void TutorialManager::NextDialogButton() {
    if (button_ != "Next") return;
    StartCoroutine(NextDialog(), "NextDialog");
}

engine::Routine TutorialManager::NextDialog() {
    switch (stepTutorial) {
        case 1:
            if (showNext(tutorial_1, label_1, 1)) break;
            showGroup(1, false);
            showGroup(2, true);
            // All three texts are filled at once from kStep2Keys, so one press leaves this step.
            // label_2_3 comes last, which makes KeyShown(2) agree with LabelText(2).
            setLabel(label_2_1, 2, kStep2Keys[0]);
            setLabel(label_2_2, 2, kStep2Keys[1]);
            setLabel(label_2_3, 2, kStep2Keys[2]);
            if (auto* hub = AC::Instance()) hub->ShowDetail();
            slideBars(true);
            stepTutorial = 2;
            break;
        case 2:
            stepTutorial = 3;
            showGroup(2, false);
            showGroup(3, true);
            if (auto* hub = AC::Instance()) hub->ForceHideDetail();
            showNext(tutorial_3, label_3, 3);
            break;
        case 3:
            if (showNext(tutorial_3, label_3, 3)) break;
            stepTutorial = 4;
            showGroup(3, false);
            showGroup(4, true);
            showNext(tutorial_4, label_4, 4);
            slideBars(false);
            break;
        case 4:
            if (showNext(tutorial_4, label_4, 4)) break;
            showGroup(4, false);
            showGroup(5, true);
            // Without the first action's instruction the tutorial cannot go on: it stays here.
            if (showNext(actionTutorial_1, label_5, 5)) co_await HoldHoe();
            break;
        case 5:
            RouteTutorial();
            break;
        case 6:
            // The empty list hands over to the played lesson, which changes button_, so next
            // presses are ignored until EndStoreWarehouse has set step 7.
            if (!showNext(tutorial_6, label_6, 6)) StoreWarehouse();
            break;
        case 7:
            if (!showNext(tutorial_7, label_7, 7)) SellItem();
            break;
        case 8:
            if (showNext(tutorial_8, label_8, 8)) break;
            // Both are set before the coroutine starts: the empty button_ drops further next
            // presses, and ended_ keeps EndTutorialButton from starting the ending a second time.
            button_.clear();
            ended_ = true;
            StartCoroutine(EndTutorial(), "EndTutorial");
            AchievementChecker::AchievementUnlock(AchievementChecker::Id(kAchievementSuffix), 100);
            break;
        default:
            break;
    }
    co_return;
}

// The hoe is taken out and shown for a second before the first action.
engine::Routine TutorialManager::HoldHoe() {
    // NextDialog awaits this with stepTutorial still 4, so only the empty button_ stops a press
    // during that second from running step 4 again.
    button_.clear();
    AC::controllable = false;
    PlayerController::inHand = "Hoe";
    PlayerAnimation::ShowTools();
    PlayerController::ShowTools();
    co_await WaitForSeconds(1.0f);
    PlayerController::DestroyTools();
    AC::controllable = true;
    stepTutorial = 5;
    button_ = "Next";
}

// ---- the farm actions ----

std::vector<std::string>* TutorialManager::ActionList(int index) {
    // Hands out the member list itself, not a copy, because showNext removes the keys it shows.
    switch (index) {
        case 1: return &actionTutorial_1;
        case 2: return &actionTutorial_2;
        case 3: return &actionTutorial_3;
        case 4: return &actionTutorial_4;
        case 5: return &actionTutorial_5;
        case 6: return &actionTutorial_6;
        case 7: return &actionTutorial_7;
        default: return nullptr;
    }
}

void TutorialManager::RouteTutorial() {
    if (auto* list = ActionList(actionIndex)) SetActionTutorial(*list);
}

void TutorialManager::SetActionTutorial(std::vector<std::string>& list) {
    // Each press shows one more instruction, and the press that finds the list empty starts the
    // action. Step 4 has already shown the first key of action 1, so with two keys the first press
    // here shows the second and the next one starts WalkToTile.
    if (showNext(list, label_5, 5)) {
        showGroup(5, true);
        button_ = "Next";
        return;
    }
    startAction();
    // This hide comes after the start, so it relies on each action waiting before it reaches
    // nextAction, which may show group 5 again.
    showGroup(5, false);
}

void TutorialManager::startAction() {
    // Actions count from 1 and kActions from 0, so action 3 takes kActions[2] and starts
    // WalkToWell. The check keeps the index between 0 and 6.
    if (actionIndex < 1 || actionIndex > 7) return;
    button_.clear();
    routine_ = kActions[actionIndex - 1];
    switch (actionIndex) {
        case 1: StartCoroutine(WalkToTile(), routine_); break;
        case 2: StartCoroutine(InseminateSeed(), routine_); break;
        case 3: StartCoroutine(WalkToWell(), routine_); break;
        case 4: StartCoroutine(Watering(), routine_); break;
        case 5: StartCoroutine(GrowingPlant(), routine_); break;
        case 6: StartCoroutine(HarvesPlant(), routine_); break;
        default: StartCoroutine(OpenWareHouseTutorial(), routine_); break;
    }
}

// The first six actions end here. The next action's first instruction is shown and waits for a
// press, or that action starts at once when its list is empty. The seventh sets step 6 itself
// instead.
void TutorialManager::nextAction() {
    routine_.clear();
    ++actionIndex;
    if (auto* list = ActionList(actionIndex)) SetActionTutorial(*list);
}

void TutorialManager::walkTo(const engine::ObjectRef& ref) {
    // Control is taken before the point is looked up. If the point is missing the farmer stays
    // put, and the calling routine, which goes by time and not by arrival, plays on and gives
    // control back.
    AC::controllable = false;
    GameObject* p = ref.Resolve(gameObject);
    if (!p) return;
    const glm::vec3 at = p->transform.position();
    // The height is dropped: a point at (3, 0.4, 7) gives the target (3, 0, 7).
    AC::point = {at.x, 0.0f, at.z};
    PlayerController::RotatePlayer();
    PlayerAnimation::PlayWalk();
    AC::ground = "Normal";
    AC::distance = 0.01f;
    AC::standPointRotation = p->transform.rotation();
    AC::walkToPoint = true;
    AC::moving = true;
}

void TutorialManager::stopWalk() {
    AC::ResetPoint();
    if (auto* farmer = PlayerController::instance()) farmer->ResetPath();
}

// The waits are the timetable: 1.8 seconds after the walk begins stopWalk ends it, wherever the
// farmer is by then, and the tile is drawn 0.8 seconds after the hoe is put to use. A longer way
// to tilePoint needs longer waits.
engine::Routine TutorialManager::WalkToTile() {
    co_await WaitForSeconds(0.2f);
    walkTo(tilePoint);
    co_await WaitForSeconds(1.6f);
    AC::controllable = true;
    co_await WaitForSeconds(0.2f);
    stopWalk();
    AC::controllable = false;
    PlayerController::inHand = "Hoe";
    PlayerController::ShowTools();
    PlayerAnimation::UseTools("Hoe");
    co_await WaitForSeconds(0.8f);
    setRenderer(tile, true);
    PlayerController::DestroyTools();
    co_await WaitForSeconds(0.3f);
    AC::controllable = true;
    co_await WaitForSeconds(0.2f);
    nextAction();
}

// Has no walk of its own: it plays where WalkToTile left the farmer, so it depends on the order of
// the actions.
engine::Routine TutorialManager::InseminateSeed() {
    AC::controllable = false;
    co_await WaitForSeconds(0.2f);
    PlayerAnimation::ShowTools();
    co_await WaitForSeconds(1.2f);
    PlayerAnimation::UseTools("CornSeed");
    co_await WaitForSeconds(0.5f);
    setActive(seed, true);
    co_await WaitForSeconds(0.3f);
    AC::controllable = true;
    co_await WaitForSeconds(0.2f);
    nextAction();
}

engine::Routine TutorialManager::WalkToWell() {
    co_await WaitForSeconds(0.2f);
    walkTo(wellPoint);
    co_await WaitForSeconds(2.0f);
    AC::controllable = true;
    co_await WaitForSeconds(0.2f);
    AC::controllable = false;
    stopWalk();
    PlayerController::inHand = "Watering";
    PlayerController::ShowTools();
    PlayerAnimation::RefuseWater();
    co_await WaitForSeconds(1.3f);
    AC::controllable = true;
    PlayerController::DestroyTools();
    co_await WaitForSeconds(0.2f);
    nextAction();
}

engine::Routine TutorialManager::Watering() {
    co_await WaitForSeconds(0.2f);
    // Action 3 left him at the well, so he is sent back to the same tilePoint, with 2.2 seconds
    // for the way.
    walkTo(tilePoint);
    co_await WaitForSeconds(2.0f);
    AC::controllable = true;
    co_await WaitForSeconds(0.2f);
    AC::controllable = false;
    stopWalk();
    PlayerController::inHand = "Watering";
    PlayerController::ShowTools("Watering");
    PlayerAnimation::UseTools("Watering");
    co_await WaitForSeconds(0.5f);
    setRenderer(tile, false);
    setRenderer(tileWet, true);
    co_await WaitForSeconds(1.6f);
    PlayerController::DestroyTools();
    AC::controllable = true;
    co_await WaitForSeconds(0.4f);
    nextAction();
}

engine::Routine TutorialManager::GrowingPlant() {
    co_await WaitForSeconds(0.2f);
    // Seed, plant and tile change once fadescreen1 has been on for 0.6 seconds, and fadescreen2
    // comes on in the same step. Both are on together for 0.1 seconds before the first is
    // destroyed, so there is no gap between them.
    setActive(fadescreen1, true);
    co_await WaitForSeconds(0.6f);
    setActive(seed, false);
    setActive(plant, true);
    setRenderer(tile, true);
    setRenderer(tileWet, false);
    setActive(fadescreen2, true);
    co_await WaitForSeconds(0.1f);
    destroy(fadescreen1);
    co_await WaitForSeconds(0.5f);
    destroy(fadescreen2);
    nextAction();
}

engine::Routine TutorialManager::HarvesPlant() {
    AC::controllable = false;
    co_await WaitForSeconds(0.2f);
    PlayerAnimation::UseTools("Hand");
    co_await WaitForSeconds(0.6f);
    setActive(plant, false);
    PlayerController::inHand = "Corn";
    // Without a head node the corn is only named in inHand and no model appears. Otherwise the
    // model is placed at the node and made its child, so that it moves along with it.
    if (GameObject* at = HeadNode()) {
        GameObject* corn =
            engine::Instantiate("Object/Product/Corn", at->transform.position(), at->transform.rotation());
        if (corn) corn->transform.SetParent(&at->transform);
    }
    co_await WaitForSeconds(0.1f);
    AC::controllable = true;
    co_await WaitForSeconds(0.2f);
    nextAction();
}

engine::Routine TutorialManager::OpenWareHouseTutorial() {
    co_await WaitForSeconds(0.2f);
    showGroup(5, false);
    showGroup(6, true);
    showNext(tutorial_6, label_6, 6);
    if (auto* hud = GameInterfaceManager::Instance()) hud->ShowWarehouseInterface();
    stepTutorial = 6;
    routine_.clear();
    button_ = "Next";
}

// ---- the warehouse and selling lessons ----

void TutorialManager::StoreWarehouse() {
    showGroup(6, false);
    setY(endTutorial_6.Resolve(gameObject), kShown);
    setActive(storeWarehouseAnimation, true);
    button_ = "EndStore";
}

void TutorialManager::EndStoreWarehouseButton() {
    if (button_ != "EndStore") return;
    StartCoroutine(EndStoreWarehouse(), "EndStoreWarehouse");
}

engine::Routine TutorialManager::EndStoreWarehouse() {
    // Emptied before the wait, so a second press within the 0.2 seconds cannot start this routine
    // again. "Next" is set last, when the text and the step are in place.
    button_.clear();
    setY(endTutorial_6.Resolve(gameObject), kHidden);
    co_await WaitForSeconds(0.2f);
    setActive(storeWarehouseAnimation, false);
    showGroup(7, true);
    showNext(tutorial_7, label_7, 7);
    stepTutorial = 7;
    button_ = "Next";
}

void TutorialManager::SellItem() {
    showGroup(7, false);
    setY(endTutorial_7.Resolve(gameObject), kShown);
    setActive(sellItemAnimation, true);
    // The warehouse screen's close button out of sight, its sell button in view.
    if (auto* w = WarehouseInterfaceManager::instance) w->SetSellButton();
    button_ = "EndSell";
}

void TutorialManager::EndSellItemButton() {
    if (button_ != "EndSell") return;
    StartCoroutine(EndSellItem(), "EndSellItem");
}

engine::Routine TutorialManager::EndSellItem() {
    button_.clear();
    setY(endTutorial_7.Resolve(gameObject), kHidden);
    co_await WaitForSeconds(0.2f);
    setActive(sellItemAnimation, false);
    showNext(tutorial_8, label_8, 8);
    showGroup(8, true);
    stepTutorial = 8;
    button_ = "Next";
}

// ---- the end ----

void TutorialManager::EndTutorialButton() {
    // Checks ended_ and not button_, so it also works while an action plays. A second press, or
    // one after step 8 has begun the ending, does nothing.
    if (ended_) return;
    ended_ = true;
    button_.clear();
    StartCoroutine(EndTutorial(), "EndTutorial");
}

engine::Routine TutorialManager::EndTutorial() {
    setActive(fadescreenEnd, true);
    co_await WaitForSeconds(0.7f);
    // A missing slot is treated like a new game and leads to HomeScene; only "Menu" in TutorialIn
    // leads back to the menu.
    const ProfileSlot* s = DataManager::Slot();
    if (s && s->TutorialIn == "Menu") {
        engine::SceneManager::LoadScene("MenuScene");
    } else {
        // After a new game the arrow to the house shows on the farm.
        HomeArrowScript::SetShowHomeArrow();
        engine::SceneManager::LoadScene("HomeScene");
    }
}

// ---- the scene's pieces ----

GameObject* TutorialManager::HeadNode() const {
    // When this object's own reference finds nothing, the farmer's is used, resolved from his
    // object and not from this one.
    if (GameObject* at = head.Resolve(gameObject)) return at;
    auto* farmer = PlayerController::instance();
    return farmer ? farmer->head.Resolve(farmer->gameObject) : nullptr;
}

std::vector<engine::ObjectRef>* TutorialManager::Group(int group) {
    switch (group) {
        case 1: return &panel_1;
        case 2: return &panel_2;
        case 3: return &panel_3;
        case 4: return &panel_4;
        case 5: return &panel_5;
        case 6: return &panel_6;
        case 7: return &panel_7;
        case 8: return &panel_8;
        default: return nullptr;
    }
}

void TutorialManager::showGroup(int group, bool shown) {
    if (auto* panels = Group(group))
        for (const auto& p : *panels) setY(p.Resolve(gameObject), shown ? kShown : kHidden);
}

// Gives the lowest group with an active panel at exactly y 0. The exact comparison works because
// showGroup writes the same constant, not a computed height.
int TutorialManager::GroupShown() const {
    for (int g = 1; g <= 8; ++g) {
        const auto* panels = Group(g);
        for (const auto& p : *panels) {
            GameObject* o = p.Resolve(gameObject);
            auto* r = o ? engine::RectTransform::Of(o) : nullptr;
            if (r && o->activeInHierarchy() && r->anchoredPosition.y == kShown) return g;
        }
    }
    return 0;
}

const engine::ObjectRef* TutorialManager::labelOf(int group) const {
    switch (group) {
        case 1: return &label_1;
        case 2: return &label_2_3;
        case 3: return &label_3;
        case 4: return &label_4;
        case 5: return &label_5;
        case 6: return &label_6;
        case 7: return &label_7;
        case 8: return &label_8;
        default: return nullptr;
    }
}

std::string TutorialManager::KeyShown(int group) const { return group >= 1 && group <= 8 ? keyShown_[group] : ""; }

std::string TutorialManager::LabelText(int group) const {
    const engine::ObjectRef* ref = labelOf(group);
    auto* label = ref ? ref->Get<engine::Text>(gameObject) : nullptr;
    return label ? label->text : "";
}

// Counts the keys still to come, without the one on screen: of three keys in tutorial_1, two are
// left after Start. Step 2 gives 0, as its keys are not in a list that gets used up.
int TutorialManager::KeysLeft() const {
    const std::vector<std::string>* list = nullptr;
    switch (stepTutorial) {
        case 1: list = &tutorial_1; break;
        case 3: list = &tutorial_3; break;
        case 4: list = &tutorial_4; break;
        case 5: list = ActionList(actionIndex); break;
        case 6: list = &tutorial_6; break;
        case 7: list = &tutorial_7; break;
        case 8: list = &tutorial_8; break;
        default: break;
    }
    return list ? static_cast<int>(list->size()) : 0;
}

// False means the list was empty and nothing changed, which most callers take as the sign to move
// on.
bool TutorialManager::showNext(std::vector<std::string>& list, const engine::ObjectRef& label, int group) {
    if (list.empty()) return false;
    // Copied before the erase, since a reference to the front element would be left dangling.
    const std::string key = list.front();
    list.erase(list.begin());
    setLabel(label, group, key);
    return true;
}

void TutorialManager::setLabel(const engine::ObjectRef& label, int group, const std::string& key) {
    if (auto* text = label.Get<engine::Text>(gameObject)) text->text = TextManager::GetText(key);
    // Recorded even when the label was not found, so KeyShown tells what was asked for and
    // LabelText what the label really holds.
    if (group >= 1 && group <= 8) keyShown_[group] = key;
    shownKeys_.push_back(key);
}

void TutorialManager::setActive(const engine::ObjectRef& ref, bool on) {
    if (GameObject* o = ref.Resolve(gameObject)) o->SetActive(on);
}

// Switches only the drawing, so the object stays active, unlike with setActive. Watering and
// GrowingPlant swap tile and tileWet this way.
void TutorialManager::setRenderer(const engine::ObjectRef& ref, bool on) {
    GameObject* o = ref.Resolve(gameObject);
    if (auto* r = o ? o->GetComponent<engine::Renderer>() : nullptr) r->SetEnabled(on);
}

void TutorialManager::destroy(const engine::ObjectRef& ref) {
    if (GameObject* o = ref.Resolve(gameObject)) engine::World::Get().Destroy(o);
}

}  // namespace Brindle
