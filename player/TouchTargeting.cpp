/*
 * Turns the touch of a single finger into the farmer's walking and targeting, once per LateUpdate.
 * A finger going down is raycast and handed to Tap, which sets up a walk to the target or gives
 * the action up for the ground. While it stays down WalkAlong steers him, and lifting it runs
 * SelectTile, which picks a plot and may start LookBackToTarget to step him back from it. The
 * steps talk through the static state of ActionController: action, point, distance and the flags
 * walkToPoint and walkToNpc. Either flag blocks steering until it is cleared.
 */
#include "player/TouchTargeting.h"

#include <algorithm>

#include "data/ObjectLibrary.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "economy/Cookbook.h"
#include "economy/Cooking.h"
#include "economy/Fridge.h"
#include "economy/Gym.h"
#include "economy/TrashController.h"
#include "events/ChestController.h"
#include "player/CameraController.h"
#include "player/Layers.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "village/NpcControl.h"

namespace Brindle {

namespace {
// The scene's HUD, whose action buttons show what the farmer faces; a scene without one has none.
GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }
glm::vec3 onGround(const glm::vec3& p) { return {p.x, 0.0f, p.z}; }
// An exact zero vector stands for "no position" here: Tap then falls back to the object's own
// place, and LookBackToTarget stops waiting for a path.
bool isZero(const glm::vec3& v) { return v == glm::vec3(0.0f); }
}  // namespace

using engine::GameObject;
using engine::Input;
using engine::Physics;
using engine::TouchPhase;
using AC = ActionController;
using PC = PlayerController;

REGISTER_COMPONENT(TouchTargeting)

// ---- the hub's highlights ----

namespace {
// Highlights are kept switched off, so they are found by name or tag whether on or not.
GameObject* anyNamed(const std::string& name) {
    // Scans the whole world and skips dead objects. If two objects share a name, the first in the
    // world's order wins; without a match the result is null.
    for (const auto& o : engine::World::Get().objects())
        if (o->alive() && o->name == name) return o.get();
    return nullptr;
}
void offAllTagged(const std::string& tag) {
    for (const auto& o : engine::World::Get().objects())
        if (o->alive() && o->tag == tag && o->activeSelf()) o->SetActive(false);
}
// The exercise machines' and the seasoning cupboard's highlights, which also go once a walk-up ends.
void gymAndCupboardOff() {
    if (auto* gym = ExerciseMachineManager::Instance()) gym->HideAllActive();
    if (SeasoningCupboardManager::Instance) SeasoningCupboardManager::Instance->HideActive();
}

// The tapped facility's highlight.
void machineOn(GameObject* o) {
    if (auto* m = o ? o->GetComponent<MachineAnimationController>() : nullptr) m->ShowActive();
}
// The object goes unused because the cupboard is reached through its Instance. The parameter keeps
// the signature that Tap's facility helper takes as its show function, as in the functions below.
void cupboardOn(GameObject*) {
    if (SeasoningCupboardManager::Instance) SeasoningCupboardManager::Instance->ShowActive();
}
void fridgeOn(GameObject*) {
    if (FridgeManager::Instance) FridgeManager::Instance->ShowActive();
}
void stationOn(GameObject* o) {
    if (CookingManager* c = CookingManager::Of(o)) c->ShowActive();
}
void trashOn(GameObject*) {
    if (TrashController::Instance) TrashController::Instance->ShowActive();
}
void cookbookOn(GameObject*) {
    if (CookbookController::Instance) CookbookController::Instance->ShowActive();
}
}  // namespace

namespace {
// The ground, a plot, a tree: the action is given up, the finger walks him
// (the held touch) and lifting it selects a plot (the tile select).
void groundTap(const glm::vec3& at) {
    // With the action back to "Normal" and both walk flags down, the held-finger test in
    // LateUpdate passes in this same frame, so he starts walking without a second touch.
    AC::action = "Normal";
    if (auto* hd = hud()) hd->RechangeIconAction();
    AC::walkToPoint = false;
    AC::walkToNpc = false;
    ActiveTouchScreen::Active(at);
}

// A villager's collider stands taller and wider than his picture and reaches
// over the plot beside him. The finger was on that plot when the tile select
// finds one under it at a point off his feet.
bool onPlotBeside(const engine::Ray& ray, GameObject* villager, glm::vec3& onPlot) {
    // Uses the same mask, farthest hit and cell kinds as SelectTile. Keep the two alike, or a
    // touch passed on to the ground here may select nothing when the finger lifts.
    auto hits = Physics::RaycastAll(ray, Physics::Infinity, TouchTargeting::tileSelectMask);
    if (hits.empty()) return false;
    const engine::RaycastHit* far = &hits.front();
    for (const auto& h : hits)
        if (h.distance > far->distance) far = &h;
    PC::PlotCell cell;
    GameObject* plot = far->gameObject();
    if (!PC::ReadPlotCell(plot, "TileControl", cell) && !PC::ReadPlotCell(plot, "ForestTileControl", cell)) return false;
    onPlot = far->point;
    float feet = 0.0f;
    if (auto* c = villager->GetComponent<engine::Collider>()) {
        glm::vec3 min, max;
        c->GetBounds(min, max);
        // Half the narrower side of the collider's bounds. At 1.2 by 0.8 this gives 0.4: a plot
        // point 0.9 from his centre counts as the plot, one 0.3 away still as the villager.
        // Without a collider it stays 0.
        feet = std::min(max.x - min.x, max.z - min.z) / 2.0f;
    }
    const glm::vec3 at = villager->transform.position();
    return glm::length(glm::vec2(onPlot.x - at.x, onPlot.z - at.z)) > feet;
}
}  // namespace

void ActionController::HideBuildingActive() { offAllTagged("BuildingActive"); }

void ActionController::HideNpcActive() { offAllTagged("NpcActive"); }

// Runs before a new highlight is shown, so the old target's does not stay lit beside it. A scene
// need not have all of these managers, hence the test before each.
void ActionController::HideAllActive() {
    HideBuildingActive();
    HideNpcActive();
    // The food tray's marker moves to the tray in front; its pictures are switched, the object stays.
    if (GameObject* tray = foodtrayActive.get())
        for (auto* r : tray->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(false);
    gymAndCupboardOff();
    if (FridgeManager::Instance) FridgeManager::Instance->HideActive();
    if (KitchenwareManager::Instance) KitchenwareManager::Instance->HideAllActive();
    if (TrashController::Instance) TrashController::Instance->HideActive();
    if (CookbookController::Instance) CookbookController::Instance->HideActive();
}

// ---- walking ----

ActionController* TouchTargeting::hub() const { return GetComponent<ActionController>(); }

// Null while there is no farmer, so callers test the result. LookBackToTarget asks again on each
// pass of its loop, as he can go away while it waits.
engine::NavMeshAgent* TouchTargeting::agent() const {
    auto* p = PC::instance();
    return p ? p->agent() : nullptr;
}

void TouchTargeting::walkPose() {
    PC::RotatePlayer();
    PlayerAnimation::PlayWalk(!ObjectLibrary::IsToolsOrSeeds(PC::inHand));
}

bool TouchTargeting::WalkAlong(const engine::Ray& ray) {
    engine::RaycastHit hit;
    // A miss returns before anything is written, so the last ground, distance and point stay in
    // force.
    if (!Physics::Raycast(ray, hit, Physics::Infinity, groundMask)) return false;
    const std::string& name = hit.gameObject()->name;
    // The three area names pass through as they are; any other ground object is recorded as
    // "Normal".
    AC::ground = name == "FarmArea" || name == "MineArea" || name == "GrainArea" ? name : "Normal";
    AC::distance = kPointDistance;
    AC::point = hit.point;
    PC::RotatePlayer();
    PlayerAnimation::PlayWalk(false);
    return true;
}

// Facilities and the chest go through here as well as villagers, all under walkToNpc. The walk
// goes to the given place, which may be a separate stand point, while standPointPosition keeps the
// target's own position. Setting showNpcActive lets highlightsOff clear the highlights once
// walkToNpc drops.
void TouchTargeting::walkUp(GameObject* target, const glm::vec3& to) {
    AC::point = onGround(to);
    AC::showNpcActive = true;
    walkPose();
    AC::ground = "Normal";
    AC::distance = kWalkUpDistance;
    AC::walkToNpc = true;
    AC::standPointPosition = target->transform.position();
    AC::moving = true;
}

// Finds its helpers by name: a building called "Mill" needs "MillActive" for the highlight and
// "MillStandPoint" for the place to walk to.
void TouchTargeting::walkToBuilding(GameObject* building) {
    if (auto* h = hub()) h->HideAllActive();
    AC::ShowHighlight(anyNamed(building->name + "Active"), true);
    AC::showBuildingActive = true;
    GameObject* stand = anyNamed(building->name + "StandPoint");
    // The highlight is already on at this point, but no walk is set up. highlightsOff takes it
    // away as soon as neither walk flag is set.
    if (!stand) {
        engine::Log::Warning("TouchTargeting: the building " + building->name + " has no " + building->name +
                             "StandPoint to walk to");
        return;
    }
    AC::point = onGround(stand->transform.position());
    walkPose();
    AC::ground = "Normal";
    // The rotation comes from the stand point, the position from the building itself.
    AC::standPointRotation = stand->transform.rotation();
    AC::standPointPosition = building->transform.position();
    // A map notice is walked up to like a villager; other buildings to their stand point.
    if (building->name.find("NoticeUnlock") != std::string::npos) {
        AC::distance = kWalkUpDistance;
        AC::walkToNpc = true;
    } else {
        AC::distance = kPointDistance;
        AC::walkToPoint = true;
    }
    AC::moving = true;
}

// The order of the tests decides what an object counts as: first the building and villager layers,
// then the animal product tag, then the other layers and tags. What matches none of them is
// treated as ground.
void TouchTargeting::Tap(const engine::RaycastHit& hit) {
    GameObject* o = hit.gameObject();
    ActionController* h = hub();
    if (!o || !h) return;
    const int layer = o->layer();
    const std::string& action = AC::action;
    const glm::vec3 at = o->transform.position();
    // A facility, villager or the chest is walked up to unless it is already the action.
    auto facility = [&](const std::string& id, void (*show)(GameObject*), const glm::vec3& to) {
        // An empty id never matches, which is how a kitchen station is walked up to whatever the
        // current action is.
        if (!id.empty() && action == id) return;
        h->HideAllActive();
        show(o);
        walkUp(o, to);
    };
    if (layer == Layers::Building) {
        if (action != o->name) walkToBuilding(o);
        return;
    }
    if (layer == Layers::Villager) {
        if (action == "NPC") return;
        h->HideAllActive();
        if (NpcControl* v = NpcControl::Of(o)) v->ShowNpcActive();
        walkUp(o, at);
        return;
    }
    // These two layers are dropped before the tag test and IgnoredC after it, so an animal product
    // on IgnoredC can still be tapped, while one on IgnoredA cannot.
    if (layer == Layers::IgnoredA || layer == Layers::IgnoredB) return;
    if (o->tag == "AnimalProduct") {
        AC::action = "Normal";
        if (auto* hd = hud()) hd->RechangeIconAction();
        ActiveTouchScreen::Active(hit.point);
        AC::distance = kPointDistance;
        AC::point = hit.point;
        // The w part comes first, so this is the identity rotation. An animal product has no stand
        // point to take a rotation from.
        AC::standPointRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        AC::objectForWalkTo = o;
        AC::walkToPoint = true;
        AC::moving = true;
        return;
    }
    if (layer == Layers::IgnoredC) return;
    if (layer == Layers::Chest) {
        if (action == "CHEST") return;
        h->HideAllActive();
        if (ChestController* c = ChestController::Of(o)) c->ShowActive();
        walkUp(o, at);
        return;
    }
    // For the machine, the cupboard and the fridge the layer name is also the action's value, so
    // one string picks the case and serves as the id.
    const std::string layerName = engine::LayerMask::LayerToName(layer);
    if (layerName == AC::EXERCISEMACHINE) return facility(layerName, machineOn, at);
    if (layerName == AC::SEASONINGCUPBOARD) return facility(layerName, cupboardOn, at);
    if (layerName == AC::FRIDGE) return facility(layerName, fridgeOn, at);
    if (layerName == AC::KITCHENWARE) {
        // Always: the farmer may stand at another station of the kitchen.
        const CookingManager* station = CookingManager::Of(o);
        const glm::vec3 stand = station ? station->StandPos() : glm::vec3(0.0f);
        return facility("", stationOn, isZero(stand) ? at : stand);
    }
    if (o->tag == AC::HOMETRASH) return facility(AC::HOMETRASH, trashOn, at);
    if (o->tag == AC::COOKBOOK) {
        const glm::vec3 stand = CookbookController::Instance ? CookbookController::Instance->StandPos() : glm::vec3(0.0f);
        return facility(AC::COOKBOOK, cookbookOn, isZero(stand) ? at : stand);
    }
    groundTap(hit.point);
}

// Steps the farmer back while he keeps facing the plot: the agent's own turning is off and its
// speed halved until the path is walked. SelectTile must have set AC::point before this starts. If
// the farmer disappears on the way the loop ends, and moving and onMoveback are still cleared.
engine::Routine TouchTargeting::LookBackToTarget() {
    auto* a = agent();
    ActionController* h = hub();
    if (!a || !h) co_return;
    AC::onMoveback = true;
    // Full speed is restored before it is halved below. Otherwise a run that starts while the
    // agent is still slowed would halve it again: 4 to 2, then to 1.
    a->speed = h->preNavSpeed;
    a->setVelocity(glm::vec3(0.0f));
    AC::moving = true;
    a->updateRotation = false;
    if (ObjectLibrary::IsToolsOrSeeds(PC::inHand)) PlayerAnimation::PlayWalkback();
    a->speed = a->speed / 2.0f;
    // The target is set this frame; the farmer's walking plans the path.
    co_await engine::WaitUntil([] {
        // The loop below measures the distance left on a path, so it must not begin before there
        // is one. A missing farmer or a zero point also ends the wait, which could otherwise last
        // forever.
        auto* now = PC::instance();
        return !now || isZero(AC::point) || now->agent()->hasPath();
    });
    while ((a = agent()) && a->remainingDistance() > 0.0f) co_await engine::NextFrame();
    AC::moving = false;
    if (a) {
        a->updateRotation = true;
        if ((h = hub())) a->speed = h->preNavSpeed;
    }
    AC::onMoveback = false;
}

void TouchTargeting::SelectTile(const engine::Ray& ray) {
    // Cleared first, so each early return below leaves no plot selected instead of the previous
    // one.
    AC::currentTileSelected = nullptr;
    auto hits = Physics::RaycastAll(ray, Physics::Infinity, tileSelectMask);
    if (auto* h = hub()) h->layerMask = tileSelectMask;
    AC::distance = kPointDistance;
    if (hits.empty()) return;
    // The farthest hit (the first of equals): the plot under a model standing on it.
    const engine::RaycastHit* far = &hits.front();
    for (const auto& h : hits)
        if (h.distance > far->distance) far = &h;
    GameObject* o = far->gameObject();
    PC::PlotCell cell;
    const bool field = PC::ReadPlotCell(o, "TileControl", cell);
    if (!field && !PC::ReadPlotCell(o, "ForestTileControl", cell)) return;
    // The longer-lived default set above is kPointDistance; only a hit that reads as a field or
    // forest plot changes it to kTileDistance.
    AC::distance = kTileDistance;
    AC::currentTileSelected = o;
    auto* farmer = PC::instance();
    if (!farmer) return;
    engine::Transform& t = farmer->transform();
    const float near = glm::distance(t.position(), o->transform.position());
    if (near >= kTooClose) return;
    AC::distance = kPointDistance;
    // Straight back along his own facing, by what is missing to kStepBackTo: the nearer he stands,
    // the longer the step. The distance returns to kPointDistance because he now walks to a point,
    // not to the plot.
    AC::point = t.position() - t.forward() * (kStepBackTo - near);
    if (!field) StopCoroutine("LookBackToTarget");
    StartCoroutine(LookBackToTarget(), "LookBackToTarget");
}

// ---- the step ----

void TouchTargeting::speedShoes(ActionController& h) {
    // isHaveShoes makes this happen once. Without it preNavSpeed would be multiplied again on each
    // frame. The agent gets the new speed when a touch next copies preNavSpeed to it.
    if (h.isHaveShoes || !PC::IsHaveShoes()) return;
    h.isHaveShoes = true;
    h.preNavSpeed *= kShoesFactor;
    PC::SetTextureForSpeedShoes();
}

void TouchTargeting::highlightsOff() {
    // Both flags must be down, because a map notice is a building that is walked up to under
    // walkToNpc.
    if (AC::showBuildingActive && !AC::walkToPoint && !AC::walkToNpc) {
        AC::showBuildingActive = false;
        AC::HideBuildingActive();
    }
    if (!AC::walkToNpc && AC::showNpcActive) {
        AC::showNpcActive = false;
        AC::HideNpcActive();
        gymAndCupboardOff();
    }
}

void TouchTargeting::fishingWait(ActionController& h) {
    if (!h.isFishing) return;
    // The frame that reaches the wait only adds its time, and the next one finishes. With a wait
    // of 2 and frames of 0.5 seconds, four frames count and the fifth starts FinishFishing.
    if (h.fishingTime < h.waitTime) {
        h.fishingTime += engine::Time::deltaTime;
        return;
    }
    // Lowered before the coroutine starts, so the next frame returns at the top and does not start
    // a second one.
    h.isFishing = false;
    h.StartCoroutine(h.FinishFishing(), "FinishFishing");
}

// The order matters: the tap comes first, then the held finger, then the highlights, so that a
// walk begun in this frame has its flag up before highlightsOff looks at it. Plot selection comes
// last.
void TouchTargeting::LateUpdate() {
    ActionController* h = hub();
    if (!h) return;
    speedShoes(*h);
    auto* cam = engine::Camera::main();
    // While the tutorial leads, no touch counts.
    const bool one = !h->isTutorial && Input::touchCount() == 1;
    // With no finger or several, this is an empty touch and down, up and held are all false, so a
    // second finger stops the steering just as a lift does.
    const engine::Touch touch = one ? Input::GetTouch(0) : engine::Touch{};
    const bool down = one && touch.phase == TouchPhase::Began;
    const bool up = one && touch.phase == TouchPhase::Ended;
    // The first frame of a touch counts as held too. A cancelled touch is neither held nor up, so
    // it ends the walk without selecting a plot.
    const bool held = one && !up && touch.phase != TouchPhase::Canceled;
    const bool overUI = !h->isTutorial && Input::touchCount() > 0 && engine::EventSystem::IsPointerOverGameObject();
    const engine::Ray ray = cam ? cam->ScreenPointToRay(glm::vec3(touch.position, 0.0f)) : engine::Ray{};

    if (AC::controllable && !PlayerAnimation::IsTired()) {
        if (down && cam && AC::canSelect && !overUI) {
            // A step back may have left the agent at half speed, so a new touch restores the full
            // one.
            if (auto* a = agent()) a->speed = h->preNavSpeed;
            h->layerMask = tapMask;
            engine::RaycastHit hit;
            glm::vec3 onPlot{0.0f};
            if (Physics::Raycast(ray, hit, Physics::Infinity, tapMask) && AC::canMove) {
                if (hit.gameObject()->layer() == Layers::Villager && onPlotBeside(ray, hit.gameObject(), onPlot))
                    groundTap(onPlot);
                else
                    Tap(hit);
            }
        }
        // Read after the tap has been handled, so a groundTap in this frame already shows here as
        // "Normal".
        const std::string& a = AC::action;
        // The walk flags keep a finger that rests on a tapped villager or building from steering
        // him away from it.
        if (held && cam && !overUI && AC::canMove && AC::canSelect && !AC::walkToPoint && !AC::walkToNpc &&
            (a == "Normal" || a == "Tile" || a == "Forest" || a == "Mine" || a == "GrainTile")) {
            if (auto* ag = agent()) ag->speed = h->preNavSpeed;
            AC::moving = true;
            h->layerMask = groundMask;
            WalkAlong(ray);
        }
        // On a lift this raises canMove before the test at the end of the step, so a touch that
        // was not allowed to move him can still select a plot.
        if (!held) {
            AC::canMove = true;
            AC::moving = false;
        }
    }
    highlightsOff();
    fishingWait(*h);
    if (up && cam && AC::controllable && !overUI && AC::canMove && AC::canSelect) SelectTile(ray);
}

}  // namespace Brindle
