/*
 * Runs the steps that the farmer's actions and the screens share: the sliding detail panel, the
 * way to the social screen, stamina with its tiredness and collapses, the input freeze, and taking
 * items from the hand or bag. Timed steps are coroutines on the scene's hub component, which
 * static entry points reach through Instance(); without a hub they start nothing. Freezes may
 * overlap, so they share one deadline, frozenUntil, and a freeze that wakes before it leaves
 * control to a later one. Stamina and the held item are written straight into the current profile
 * slot.
 */
#include "shell/ActionController.h"

#include <algorithm>
#include <limits>

#include "data/DataManager.h"
#include "shell/MoneyManager.h"
#include "data/ObjectLibrary.h"
#include "shell/SpecialItemManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "data/kit/Tweens.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "engine/ui/RectTransform.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "shell/VerbCosts.h"
#include "shell/WarningDialog.h"

namespace Brindle {

using AC = ActionController;
using engine::GameObject;
static const engine::ClassState resetHub("ActionController", AC::distance, AC::point, AC::ground, AC::action, AC::npc,
                                         AC::animal, AC::stable, AC::animalProduct, AC::canMove, AC::moving,
                                         AC::controllable, AC::walkToPoint, AC::standPointRotation,
                                         AC::standPointPosition, AC::showBuildingActive, AC::objectForWalkTo,
                                         AC::walkToNpc, AC::showNpcActive, AC::isOnSocial, AC::currentTileSelected,
                                         AC::canSelect, AC::onMoveback, AC::frozenUntil);

REGISTER_COMPONENT(ActionController)

namespace {
GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }
bool exercising() { return GameInterfaceManager::Hooks::GymManager_IsStartExercise(); }
// A deadline reached, give or take a frame's rounding.
bool reached(double deadline) { return engine::Time::time + 1e-4 >= deadline; }
}  // namespace

// ---- the scene's hub ----

ActionController* ActionController::Instance() {
    // The weak pointer can still lock an object that is already destroyed but held elsewhere,
    // hence the alive() test. Otherwise the scene is searched and the find is cached; the result
    // is null when the scene has no hub.
    auto c = instance_.lock();
    if (c && c->alive()) return static_cast<ActionController*>(c.get());
    auto* found = engine::FindObjectOfType<ActionController>();
    if (found) instance_ = found->weak_from_this();
    return found;
}

void ActionController::Awake() {
    instance_ = weak_from_this();
    // The state is static and outlives the component, so each new hub has to clear what the
    // previous scene left in it.
    ResetSceneState();
    // The social button of a layout: {"target": "/ActionController", "method": "OpenSocialByButton"}.
    RegisterMethod("OpenSocialByButton", [this] { OpenSocialByButton(); });
}

void ActionController::Start() {
    instance_ = weak_from_this();
    foodtrayActive = GameObject::Find("InteracFoodTray");
    if (auto* farmer = PlayerController::instance()) {
        playerCharacter = farmer->gameObject;
        // The agent is held weakly, as the farmer can be destroyed before the hub; preNavSpeed
        // keeps the speed the agent had at this moment.
        if (auto* a = farmer->agent()) {
            agent_ = a->weak_from_this();
            preNavSpeed = a->speed;
        }
    }
}

void ActionController::OnDestroy() {
    // Cleared only if it still names this hub: the next scene's hub may have registered itself
    // already, and its entry must survive this one's end.
    if (instance_.lock().get() == this) instance_.reset();
}

// Null when the scene had no farmer or agent at Start, or when the agent has been destroyed since,
// so callers have to test it.
engine::NavMeshAgent* ActionController::playerAgent() const {
    auto c = agent_.lock();
    return c && c->alive() ? static_cast<engine::NavMeshAgent*>(c.get()) : nullptr;
}

// The object pointers are nulled because they would otherwise still refer to things of the scene
// left behind.
void ActionController::ResetSceneState() {
    distance = 0.55f;
    point = glm::vec3(0.0f);
    action = "Normal";
    npc = nullptr;
    animal = nullptr;
    stable = nullptr;
    animalProduct = nullptr;
    currentTileSelected = nullptr;
    canMove = true;
    moving = false;
    controllable = true;
    walkToPoint = false;
    walkToNpc = false;
    showBuildingActive = false;
    showNpcActive = false;
    isOnSocial = false;
    // A freeze of the scene left behind ended with it.
    frozenUntil = 0.0;
}

// ---- the player-detail panel ----

void ActionController::ShowDetail() { StartCoroutine(ShowDetail(true), "ShowDetail"); }
void ActionController::ForceHideDetail() { StartCoroutine(ShowDetail(false), "ShowDetail"); }

// Shows or hides the panel by moving it, not by switching it on or off. Layout parts that do not
// resolve are skipped one by one, so a layout may lack the buttons, the labels or the strip.
engine::Routine ActionController::ShowDetail(bool isShow) {
    auto resolve = [this](const engine::ObjectRef& r) { return r.Resolve(gameObject); };
    auto setY = [](GameObject* o, float y) {
        if (auto* rect = o ? engine::RectTransform::Of(o) : nullptr) UIExtensions::SetAnchoredPositionY(*rect, y);
    };
    // The two buttons trade places: showing puts the first at -70 and parks the second, hiding
    // does the reverse.
    if (showDetailButtom.size() >= 2) {
        setY(resolve(showDetailButtom[0]), isShow ? -70.0f : GameInterfaceManager::kParked);
        setY(resolve(showDetailButtom[1]), isShow ? GameInterfaceManager::kParked : -70.0f);
    }
    if (GameObject* panel = resolve(detail)) {
        if (isShow) {
            // What the panel tells: the farmer's stamina and the basket's room.
            const ProfileSlot* s = DataManager::Slot();
            // A missing bag profile is shown as 0 items, while a missing slot leaves the stamina
            // label as it was.
            const BagsProfile* bag = DataManager::bagsProfile;
            auto label = [panel](const char* name, const std::string& text) {
                engine::Transform* t = panel->transform.Find(name);
                if (auto* l = t ? t->gameObject->GetComponent<engine::Text>() : nullptr) l->text = text;
            };
            if (s) label("StaminaLabel", TextManager::GetText("Stamina") + " " + std::to_string(s->Stamina) + "/" +
                                             std::to_string(s->MaxStamina));
            label("BagLabel", TextManager::GetText("Bag") + " " + std::to_string(bag ? bag->items.size() : 0) + "/" +
                                  std::to_string(DataManager::maxItemInBag()));
        }
        TweenRectPosition::Begin(panel, 0.5f, {isShow ? -70.0f : -630.0f, 0.0f, 0.0f});
    }
    if (GameObject* strip = resolve(panelClose))
        TweenRectPosition::Begin(strip, 0.5f, {isShow ? 0.0f : -500.0f, 0.0f, 0.0f});
    co_await engine::WaitForSeconds(0.1f);
    // The flag changes 0.1 s after the start, while the 0.5 s slides are still running, so it does
    // not mean the panel has arrived.
    isShowDetail = isShow;
}

// ---- the social screen ----

void ActionController::OpenSocialByButton() { StartCoroutine(OpenSocial(), "OpenSocial"); }

engine::Routine ActionController::OpenSocial() {
    // With a scene change already under way the request is dropped before any state is touched.
    if (PlayerController::onChangeScene) co_return;
    isOnSocial = true;
    controllable = false;
    // Position and profile are stored before the wait, so both are done by the time the scene is
    // replaced.
    PlayerController::SetLastPosition();
    DataManager::SaveProfile();
    if (auto* h = hud()) h->FadeOutScreen();
    // The load replaces the picture at once, so the wait gives the fade time to cover the screen
    // first.
    co_await engine::WaitForSeconds(0.7f);
    TimeManager::stopTime = true;
    engine::SceneManager::LoadScene(kSocialScene);
}

// ---- stamina ----

bool ActionController::CanDoAction() {
    // Asks only for stamina above zero, not for enough of it: with 1 left, an action costing 5 is
    // still allowed and UseStamina stops at 0. Without a slot no action is possible.
    const ProfileSlot* s = DataManager::Slot();
    return s && s->Stamina > 0;
}

void ActionController::UsedStamina(const std::string& id) {
    const ActionConfig* table = DataManager::actionConfig;
    if (!table || id.empty()) return;
    // The loop does not stop at the first match, so an id listed in two rows costs both; an
    // unknown id costs nothing.
    for (const ActionStamina& row : table->actions)
        if (row.id == id) UseStamina(row.stamina);
}

// Takes the cost, then reacts if this one step crossed a threshold. Comparing before with after
// makes each reaction play on the crossing and not on every later action below it.
void ActionController::UseStamina(int cost) {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    const int before = s->Stamina;
    const int max = s->MaxStamina;
    s->Stamina = std::max(0, s->Stamina - cost);
    // Stamina is spent whatever the hand holds; the tired reactions belong to tools and seeds
    // only.
    if (!ObjectLibrary::IsToolsOrSeeds(PlayerController::inHand)) return;
    // Without a maximum there is no fraction of it to cross.
    if (max <= 0) return;
    const float b = static_cast<float>(before) / static_cast<float>(max) * 100.0f;
    const float a = static_cast<float>(s->Stamina) / static_cast<float>(max) * 100.0f;
    // With a maximum of 200, going from 104 to 98 is 52% to 49% and plays Tired. At most one
    // branch runs, chosen by where the step began: a drop from 60% to 20% also plays only Tired,
    // and one from 30% to 0 plays Tired2.
    if (b >= 50.0f && a < 50.0f) {
        FreezingForAWhile(Cost("Tired").freeze);
        PlayerAnimation::Tired();
    } else if (b >= 25.0f && b < 50.0f && a < 25.0f) {
        FreezingForAWhile(Cost("Tired").freeze);
        PlayerAnimation::Tired2();
    } else if (b > 0.0f && b < 25.0f && a == 0.0f) {
        // The exact comparison with 0 holds because stamina was clamped to the integer 0. This
        // fall adds to the same count that FallingDown tests.
        s->FallingDown += 1;
        PlayerAnimation::TiredFalling();
        FreezingForAWhile(Cost("TiredFalling").freeze);
    }
}

void ActionController::StartFallingDown() {
    if (auto* hub = Instance()) hub->StartCoroutine(hub->FallingDown(), "FallingDown");
}

engine::Routine ActionController::FallingDown() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) co_return;
    // Counted before the test, so counts 1 and 2 take the short fall below and 3 the faint.
    s->FallingDown += 1;
    if (s->FallingDown > 2) {
        // The third collapse of the day: he faints, and the day ends two days on.
        const float t = Cost("FallingDown", "Faint").freeze;
        PlayerAnimation::FallingDown();
        // The order of this call and the next assignment does no harm: Freezing takes the larger
        // deadline, so infinity stands either way, and the freeze started here finds it unreached
        // and returns without giving control back.
        FreezingForAWhile(t);
        // The freeze ends on the frame the fainting message comes up: no
        // freeze gives control back now, and the message's close ends the day.
        frozenUntil = std::numeric_limits<double>::infinity();
        co_await engine::WaitForSeconds(t);
        if (auto* h = hud()) h->HideInterface();
        if (WarningDialog* w = WarningDialog::Instance()) w->ShowDialogFallingDown();
    } else {
        const float t = Cost("FallingDown").freeze;
        PlayerAnimation::TiredFalling();
        FreezingForAWhile(t);
        // Waits as long as the freeze, so the idle pose does not cut the fall short.
        co_await engine::WaitForSeconds(t);
        PlayerAnimation::PlayIdle(!ObjectLibrary::IsToolsOrSeeds(PlayerController::inHand));
    }
}

// ---- the input freeze ----

void ActionController::FreezingForAWhile(float seconds) {
    if (auto* hub = Instance()) hub->StartCoroutine(hub->Freezing(seconds));
}

engine::Routine ActionController::Freezing(float seconds) {
    controllable = false;
    canSelect = false;
    const double end = engine::Time::time + seconds;
    // Only ever moved later here, so a short freeze cannot shorten a longer one.
    frozenUntil = std::max(frozenUntil, end);
    co_await engine::WaitForSeconds(seconds);
    // A later deadline belongs to a freeze still running: that one gives control back.
    if (!reached(frozenUntil)) co_return;
    // Exercise and fishing hold control themselves, so the end of a freeze must not hand it back
    // in the middle of them. Selection still returns below.
    if (!exercising() && !isFishing && !isCancelFishing) controllable = true;
    // Selection comes back 0.1 s after control. The deadline is tested again because a new freeze
    // may have begun in between, and its end would then be still ahead.
    co_await engine::WaitForSeconds(0.1f);
    if (reached(frozenUntil + 0.1)) canSelect = true;
}

// ---- shared by the verbs and the screens ----

engine::AudioSource* ActionController::audio() {
    // Creates the source on first use, so sounds also work on a hub whose layout has none.
    auto* source = GetComponent<engine::AudioSource>();
    return source ? source : gameObject->AddComponent<engine::AudioSource>();
}

void ActionController::PlaySound(const engine::AudioClip& clip) {
    if (!clip.empty()) audio()->PlayOneShot(clip);
}

// The index is only a hint, since removals shift the list. With egg and milk held and milk at 1,
// removing the egg moves milk to 0; index 1 is then out of range and the search by id finds 0.
// With duplicates the first one is taken; -1 means none.
int ActionController::HeldEntry(const std::vector<ItemInBag>& list, int index, const std::string& id) {
    if (index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)].id == id) return index;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return static_cast<int>(i);
    return -1;
}

// Drops the whole entry whatever its amount, unlike UseHeldItem, which takes one from a stack.
bool ActionController::RemoveHeldEntry(std::vector<ItemInBag>& list, int index, const std::string& id) {
    const int at = HeldEntry(list, index, id);
    if (at < 0) return false;
    list.erase(list.begin() + at);
    return true;
}

bool ActionController::UseHeldItem(int index, const std::string& id) {
    if (!DataManager::itemsProfile) return false;
    auto& items = DataManager::itemsProfile->items;
    const int at = HeldEntry(items, index, id);
    if (at < 0) return false;
    ItemInBag& stack = items[static_cast<size_t>(at)];
    stack.amount -= 1;
    // An empty stack leaves the list, which shifts the later entries; the stack reference is
    // invalid from here on. Indices kept elsewhere are put right by the id check in HeldEntry.
    if (stack.amount <= 0) items.erase(items.begin() + at);
    return true;
}

void ActionController::ShowHighlight(GameObject* highlight, bool on) {
    // Switches only on a real change, so callers may repeat the call each frame without activating
    // the object anew.
    if (highlight && highlight->activeSelf() != on) highlight->SetActive(on);
}

// ---- the hand's steps that the HUD and the farmer start ----

namespace {
// Changes only the profile's copy of the held item; PlayerController::inHand is left to EmptyHand.
void handToSlot(const std::string& id) {
    if (ProfileSlot* s = DataManager::Slot()) s->InHand = id;
}
}  // namespace

bool ActionController::RemoveItemFromBag() {
    // Finds the entry through the current hand, so it has to run before EmptyHand replaces the
    // held id.
    return DataManager::bagsProfile &&
           RemoveHeldEntry(DataManager::bagsProfile->items, PlayerController::bagIndex, PlayerController::inHand);
}

void ActionController::EmptyHand() {
    // The HUD does the whole reset when there is one; the lines after it do the same job for a
    // scene without a HUD, keeping farmer, slot and indices in step.
    if (auto* h = hud()) {
        h->ResetItemInHand();
        return;
    }
    PlayerController::inHand = "Hand";
    if (auto* s = DataManager::Slot()) s->InHand = "Hand";
    GameInterfaceManager::SetIndexItem(0, -1, -1, -1);
}

void ActionController::UseSpecailItem() {
    if (ActionController* hub = Instance()) hub->StartCoroutine(hub->ActionUseSpecailItem(), "ActionUseSpecailItem");
}

engine::Routine ActionController::ActionUseSpecailItem() {
    const VerbCost& c = Cost("UseSpecailItem");
    const std::string id = PlayerController::inHand;
    // Applied first, because its result decides whether the item is used up at all.
    if (!SpecialItemManager::UseItem(id)) {
        // An item that applies nothing is not used up: one from the bag stays
        // there (the hand lets it go), one in the hand stays in the hand.
        if (PlayerController::bagIndex != -1) EmptyHand();
        co_return;
    }
    // A bagIndex of -1 means the item did not come from the bag, so only the slot's held item has
    // to be cleared.
    if (PlayerController::bagIndex != -1) RemoveItemFromBag();
    else handToSlot("Hand");
    PlayerController::HideItemOnHead();
    EmptyHand();
    if (GameInterfaceManager* h = hud()) h->ShowUpgraded();
    FreezingForAWhile(c.freeze);
    co_await engine::WaitForSeconds(c.freeze);
    // Another freeze may have pushed the deadline out during the wait, so the time machine's fade
    // is held back until that one has ended too.
    co_await engine::WaitUntil([] { return engine::Time::time >= frozenUntil; });
    if (SpecialItemManager::TimeMachineTime() > 0)
        if (GameInterfaceManager* h = hud()) h->GetSpecialItemTimeMachineFadeScreen();
}

void ActionController::ManageDiamondInHand() {
    if (ActionController* hub = Instance()) hub->StartCoroutine(hub->ManageDiamondInClass(), "ManageDiamondInClass");
}

// Two freezes cover the two parts of the movement; the second, started after 1 s, extends the
// deadline only if it ends later than the first.
engine::Routine ActionController::ManageDiamondInClass() {
    FreezingForAWhile(Cost("ManageDiamondInHand").freeze);
    co_await engine::WaitForSeconds(1.0f);
    PlayerAnimation::ReturnItemToBag();
    PlaySound(bagSound);
    FreezingForAWhile(Cost("ManageDiamondInHand", "Bag").freeze);
    co_await engine::WaitForSeconds(0.3f);
    // From here to the end there is no wait, so the hand is emptied and the diamond credited in
    // the same step, about 1.3 s after the start.
    handToSlot("Hand");
    PlayerController::HideItemOnHead();
    EmptyHand();
    PlayerAnimation::PlayIdle(false);
    MoneyManager::AddDiamond(1);
}

}  // namespace Brindle
