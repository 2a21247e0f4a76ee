/*
 * Drives the farmer through a scene: walks him to the target kept in ActionController, matches his
 * pose to the walk, works out from the tile and object before him which action the HUD offers, and
 * takes him through warps and to bed. Update walks and poses him; LateUpdate then looks at what
 * lies ahead and lets the detached model follow his body. ActionController's point, distance and
 * action, together with haveCollisionInFront, are the state these steps share, and a raised
 * collision flag makes the next walking step drop its target. Whatever spans several frames, such
 * as a warp, a stop or lying down, runs as a coroutine beside them.
 */
#include "shell/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/ObjectLibrary.h"
#include "data/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "online/Social.h"
#include "shell/FrontTable.h"
#include "shell/GameInterfaceManager.h"
#include "shell/ParkSceneDataManager.h"
#include "shell/PlayerAnimation.h"
#include "shell/ScreenController.h"
#include "shell/SelectTileController.h"
#include "shell/TimeManager.h"
#include "shell/WarningDialog.h"
#include "shell/WarpPoint.h"

namespace Brindle {

namespace {
// The scene's HUD, whose action buttons show what the farmer faces; a scene without one has none.
GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }
}  // namespace

static const engine::ClassState resetFarmer("PlayerController", PlayerController::inHand, PlayerController::tileActive,
                                            PlayerController::hiddenActive, PlayerController::toolIndex,
                                            PlayerController::seedIndex, PlayerController::bagIndex,
                                            PlayerController::itemIndex, PlayerController::haveCollisionInFront,
                                            PlayerController::walkAway, PlayerController::onChangeScene,
                                            PlayerController::warpRefusal);

using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::Time;
using AC = ActionController;

REGISTER_COMPONENT(PlayerController)

namespace {

// The exact zero vector in ActionController::point means "no target", so a walk to precisely the
// world's origin cannot be expressed.
bool isZero(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
// A path shorter than this leads nowhere: the farmer stands at its end already.
constexpr float kPathEnd = 0.05f;
bool oneOf(const std::string& s, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* x) { return s == x; });
}
// A trigger collider can be walked through, so only a collider that is not a trigger counts as an
// obstacle.
bool solid(GameObject* o) {
    auto* c = o->GetComponent<engine::Collider>();
    return c && !c->isTrigger;
}

}  // namespace

PlayerController* PlayerController::instance() {
    auto c = instance_.lock();
    return c && c->alive() ? static_cast<PlayerController*>(c.get()) : nullptr;
}

void PlayerController::Awake() { instance_ = weak_from_this(); }

void PlayerController::Start() {
    instance_ = weak_from_this();
    // Held by the object itself from here on: the model leaves the farmer's node.
    character.Set(character.Resolve(gameObject));
    for (engine::ObjectRef* ref : {&head, &hand, &eatPos, &waterArea, &derekBody}) ref->Set(ref->Resolve(gameObject));
    // The zone is on only for the short time WaterArea gives it, so a scene begins with it off.
    if (auto* zone = waterArea.Resolve(gameObject)) zone->SetActive(false);
    toolInHand = nullptr;
    isGetRest = false;
    HideShoesParticle();
    walkAway = false;
    haveCollisionInFront = false;
    // Warp and WarpFromNPC raise this static and leave it raised when they load the next scene.
    // Without the reset here, OnTriggerEnter would ignore the gates of the new scene. walkAway
    // above needs the same, or he would keep walking to the old scene's gate.
    onChangeScene = false;
    interactTile = GameObject::Find("InteracTile");
    interactForest = GameObject::Find("InteracForestTile");
    interactFoodTray = GameObject::Find("InteracFoodTray");
    // Without a save slot the static hand and index values stay as they were.
    if (const ProfileSlot* saved = DataManager::Slot()) {
        const auto& slot = *saved;
        toolIndex = slot.ToolsIndex;
        seedIndex = slot.SeedsIndex;
        bagIndex = slot.BagsIndex;
        itemIndex = slot.ItemsIndex;
        // An empty saved hand is the empty hand.
        inHand = slot.InHand.empty() ? "Hand" : slot.InHand;
    }
    StartCoroutine(StartScene(), "StartScene");
    // A save that never had forests gets them at its first scene start.
    Hooks::ForestManager_CheckForestProduct();
    if (auto* net = GameObject::Find("Network Controller")) engine::World::Get().Destroy(net);
}

void PlayerController::OnDestroy() {
    if (instance() == this) instance_.reset();
}

engine::Routine PlayerController::StartScene() {
    // Waits a frame so that PlayerAnimation's Start can still find its parts below the farmer's
    // node before the model is taken off it.
    co_await engine::NextFrame();
    if (auto* model = character.Resolve(gameObject); model && model->transform.parent())
        model->transform.SetParent(nullptr);
    if (auto* a = agent()) a->SetEnabled(true);
    SetTextureForSpeedShoes();
    // Tools and seeds go with the plain idle pose. Anything else is carried above the head, so it
    // needs the holding pose, its model and the eat or hand icon.
    if (ObjectLibrary::IsToolsOrSeeds(inHand)) {
        PlayerAnimation::PlayIdle(false, false);
        { if (auto* h = hud()) h->ChangeIconAction(ObjectLibrary::IsSeeds(inHand) ? "Seed" : inHand, "Help"); }
    } else {
        PlayerAnimation::PlayIdle(true, false);
        ShowItemOnHead();
        { if (auto* h = hud()) h->ChangeIconAction(ObjectLibrary::IsFood(inHand) ? "Eat" : "Hand",
                                      BagHasRoom() ? "GetItem" : "FullBasket"); }
    }
    { if (auto* h = hud()) h->SetDefualtIconAction(); }
    // The barn's help panel, until the player ticks it off, and not once the day is over.
    const ProfileSlot* s = DataManager::Slot();
    if (engine::SceneManager::GetActiveScene().name == ScreenController::animalScene && s &&
        s->TutorialAnimal != "true" && !TimeManager::IsEndDay())
        if (auto* h = hud()) h->ShowTutorialAnimal();
}

// ---- warps ----

void PlayerController::OnTriggerEnter(engine::Collider* other) {
    // Once a warp is certain, further gates are ignored, so that he cannot set off for two scenes
    // at once.
    if (!other || onChangeScene) return;
    auto* warp = other->gameObject->GetComponent<WarpPoint>();
    if (!warp) return;
    if (other->gameObject->tag == WarpPoint::kPlainTag) StartCoroutine(Warp(warp), "Warp");
    else if (other->gameObject->tag == WarpPoint::kMiniGameTag) StartCoroutine(WarpFromNPC(warp), "WarpFromNPC");
}

namespace {
bool refusedHere() { return AC::isOnSocial || GameInterfaceManager::isOnQuit; }

// A refused gate sends the farmer back the way he came until he is off it:
// left standing in it, he would be taken in at once the next time the scene
// places him there (back from the sign-in, say), without walking into it.
void stepOffGate(PlayerController& farmer, const WarpPoint* warp) {
    // Example: a gate from -1 to 1 on x and z widens to -1.6 to 1.6. A farmer at z = -1.2 facing
    // +z has `back` = -z; the way out is (-1.6 + 1.2) / -1 = 0.4, and with the extra 0.5 he is
    // sent to z = -2.1.
    auto* gate = warp ? warp->gameObject->GetComponent<engine::Collider>() : nullptr;
    if (!gate) return;
    glm::vec3 min, max;
    gate->GetBounds(min, max);
    const float clear = 0.6f;  // the farmer's radius and a little
    min -= glm::vec3(clear, 0.0f, clear);
    max += glm::vec3(clear, 0.0f, clear);
    const glm::vec3 at = farmer.transform().position();
    // Already clear of the widened box, so he may stay where he stands.
    if (at.x < min.x || at.x > max.x || at.z < min.z || at.z > max.z) return;
    glm::vec3 back = -farmer.transform().forward();
    back.y = 0.0f;
    // Looking straight up or down leaves no direction on the ground to send him in.
    if (glm::length(back) < 1e-4f) return;
    back = glm::normalize(back);
    // How far along `back` until he is out of the widened box.
    float out = 1e9f;
    // On each axis the face lying in the direction of `back` is taken, and the nearer of the two
    // crossings wins. A component close to zero is skipped, as dividing by it would give a
    // meaningless distance.
    if (std::abs(back.x) > 1e-4f) out = std::min(out, ((back.x > 0 ? max.x : min.x) - at.x) / back.x);
    if (std::abs(back.z) > 1e-4f) out = std::min(out, ((back.z > 0 ? max.z : min.z) - at.z) / back.z);
    out += 0.5f;
    AC::point = glm::vec3(at.x + back.x * out, 0.0f, at.z + back.z * out);
    // StopWalking leaves the distance at -1, which no length can fall below, so a fresh target
    // needs its own arrival distance.
    AC::distance = 0.3f;
    // Lowered because walkingStep would otherwise drop the new target at once instead of walking
    // to it.
    PlayerController::haveCollisionInFront = false;
}

// The key stays in warpRefusal after the dialog is shown, until the next warp attempt clears it.
// Control is given back before he is sent off the gate.
void refuse(PlayerController& farmer, const WarpPoint* warp, const std::string& key) {
    PlayerController::warpRefusal = key;
    if (auto* h = hud()) h->HideInterface();
    if (WarningDialog* w = WarningDialog::Instance()) w->ShowDialog("Warning", key);
    AC::controllable = true;
    stepOffGate(farmer, warp);
}

// Shared end of both warps: NPC stand points are updated, the fade starts and the clock is
// stopped. The callers then wait 0.7 seconds before they load the next scene.
void leaveScene() {
    PlayerController::Hooks::NpcManager_UpdateStandPoint();
    if (auto* h = hud()) h->FadeOutScreen();
    TimeManager::stopTime = true;
}
}  // namespace

// Takes him through a plain gate. Everything up to the connection check can still be refused;
// after it he is turned to the gate, the save is written, and he walks on for a second before the
// fade. With the 0.7 seconds of fading, the new scene is loaded about 1.7 seconds after the save.
engine::Routine PlayerController::Warp(WarpPoint* warp) {
    if (!warp || warp->gameObject->tag != WarpPoint::kPlainTag || refusedHere()) co_return;
    const std::string target = warp->GetScene();
    const glm::vec3 gate = warp->GetWarpPoint()->position();
    const std::string here = engine::SceneManager::GetActiveScene().name;
    warpRefusal.clear();
    AC::controllable = false;
    // With so large a stopping distance the agent counts as arrived wherever he is, which holds
    // him still for this one frame.
    if (auto* a = agent()) a->stoppingDistance = 100000.0f;
    co_await engine::NextFrame();
    if (auto* a = agent()) a->stoppingDistance = 0.0f;
    if (target == ParkSceneDataManager::prepareToDownloadParkScene && !engine::Device::IsReachable()) {
        // The stop has to come before the refusal. Both write the walk target and its distance,
        // and in the other order the stop would wipe out the way back off the gate.
        StartCoroutine(StopWalking());
        refuse(*this, warp, "Waring_MiniGame_Internet");
        co_return;
    }
    gatePoint = gate;
    faceAtOwnHeight(gate);
    // From here walkingStep heads for gatePoint each frame and no longer looks at
    // ActionController::point.
    walkAway = true;
    // Into and out of the house he stands still.
    if (target == "HomeScene" || here == "HomeScene") {
        walkAway = false;
        StartCoroutine(StopWalking());
    }
    if (here == "HomeScene" && target == "FarmScene") Hooks::HomeArrowScript_ResetHomeArrow();
    onChangeScene = true;
    // Written before the fade: play continues in the target scene, and the present one is kept as
    // the place he came from.
    if (ProfileSlot* s = DataManager::Slot()) {
        s->LastScene = target;
        s->CameForm = here;
    }
    DataManager::SaveProfile();
    co_await engine::WaitForSeconds(1.0f);
    leaveScene();
    co_await engine::WaitForSeconds(0.7f);
    if (target == ParkSceneDataManager::prepareToDownloadParkScene) ParkSceneDataManager::SetToConnectPark();
    else ScreenController::LoadScene(target);
}

// Takes him from an NPC into a mini-game. Unlike Warp he is stopped first and does not walk on
// through the gate, and the scene is loaded directly through the SceneManager.
engine::Routine PlayerController::WarpFromNPC(WarpPoint* warp) {
    if (!warp || refusedHere()) co_return;
    const std::string target = warp->GetScene();
    const int levelRequire = warp->levelRequire;
    const std::string here = engine::SceneManager::GetActiveScene().name;
    warpRefusal.clear();
    StartCoroutine(StopWalking());
    AC::controllable = false;
    if (auto* a = agent()) a->stoppingDistance = 100000.0f;
    co_await engine::NextFrame();
    if (auto* a = agent()) a->stoppingDistance = 0.0f;
    ProfileSlot* s = DataManager::Slot();
    std::string key;
    // The first condition that fails picks the message. With levelRequire 5, a farmer of level 3
    // without a connection is told about the level, not the network. "ActiveMineScene" needs no
    // login but still needs the level and the connection; without a save slot the level is not
    // tested.
    if (s && s->Level < levelRequire) key = "Waring_MiniGame_Level";
    else if (!engine::Device::IsReachable()) key = "Waring_MiniGame_Internet";
    else if (!Social::Info.loggedIn && target != "ActiveMineScene") key = "Waring_MiniGame_Login";
    if (!key.empty()) {
        refuse(*this, warp, key);
        co_return;
    }
    onChangeScene = true;
    if (s) {
        // Play continues here after the mini-game; its return spawns at the mini-game's point.
        s->LastScene = here;
        s->CameForm = target;
    }
    DataManager::SaveProfile();
    leaveScene();
    co_await engine::WaitForSeconds(0.7f);
    engine::SceneManager::LoadScene(target);
}

// Writes the place into the save slot only; putting the profile on disk is left to a SaveProfile
// call elsewhere.
void PlayerController::SetLastPosition() {
    auto* p = instance();
    ProfileSlot* s = DataManager::Slot();
    if (!p || !s) return;
    const glm::vec3 at = p->transform().position(), angles = p->transform().eulerAngles();
    s->PositionX = at.x;
    s->PositionY = at.y;
    s->PositionZ = at.z;
    s->RotationX = angles.x;
    s->RotationY = angles.y;
    s->RotationZ = angles.z;
}

void PlayerController::ResetLastPosition() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    s->PositionX = s->PositionY = s->PositionZ = 0.0f;
    s->RotationX = s->RotationY = s->RotationZ = 0.0f;
}

// ---- each frame ----

void PlayerController::Update() {
    // The walk comes first because it may set or drop the path that poseStep reads to choose
    // between walking and standing. The walk to bed runs last, so its destination and pose are the
    // ones left standing for the frame.
    walkingStep();
    poseStep();
    if (isGetRest) restWalk();
}

// The walk to bed: facing the rest point, walking until 0.2 away, then lying down.
void PlayerController::restWalk() {
    GameObject* rest = restPoint.get();
    // If the rest point is not there, the walk to bed ends here instead of being tried again each
    // frame.
    if (!rest) {
        isGetRest = false;
        return;
    }
    const glm::vec3 to = rest->transform.position();
    faceAtOwnHeight(to);
    if (!PlayerAnimation::IsWalking()) {
        PlayerAnimation::PlayWalk(false);
        ResetActionButton();
    }
    glm::vec3 d = to - transform().position();
    // Height is left out, so a rest point lying higher or lower than his feet can still be
    // reached.
    if (glm::length(glm::vec2(d.x, d.z)) > 0.2f) {
        if (auto* a = agent()) a->SetDestination(to);
        return;
    }
    ResetPath();
    transform().setRotation(rest->transform.rotation());
    PlayerAnimation::PlayIdle(!ObjectLibrary::IsToolsOrSeeds(inHand));
    StartCoroutine(GetRest(), "GetRest");
    // Lowered in the frame of arrival, so GetRest is started only once; it also lets LateUpdate
    // look at tiles and objects again.
    isGetRest = false;
}

// Three cases in order of rank: walking out through a gate, having no target, and walking to the
// target. The third ends on arrival, when haveCollisionInFront is raised, or when the path has run
// out.
void PlayerController::walkingStep() {
    auto* a = agent();
    if (walkAway) {
        AC::moving = true;
        PlayerAnimation::PlayWalk(false);
        if (a) a->SetDestination(gatePoint);
        playWalkSound();
        return;
    }
    if (isZero(AC::point)) {
        stopWalkSound();
        return;
    }
    // While time stands still, as in a pause, the steps must not go on sounding.
    if (Time::timeScale > 0.0f) playWalkSound();
    else stopWalkSound();
    relative = AC::point - transform().position();
    if (glm::length(relative) > AC::distance && !haveCollisionInFront) {
        if (a) {
            a->stoppingDistance = 0.0f;
            a->SetDestination(AC::point);
            // A point off the walk mesh (in a tree, under a rock) is walked to as
            // near as the mesh goes; there he stands rather than walk on the spot.
            if (a->hasPath() && a->remainingDistance() < kPathEnd) {
                AC::ResetPoint();
                ResetPath();
            }
        }
    } else {
        AC::ResetPoint();
        ResetPath();
    }
}

void PlayerController::poseStep() {
    // A tired or falling pose plays on and is not replaced by walking or standing.
    if (PlayerAnimation::IsTired()) return;
    auto* a = agent();
    if (a && a->hasPath()) {
        // Remembers that this walk leads to a set point or an NPC, so that arrivalTurn runs once,
        // in the first frame without a path.
        if (AC::walkToPoint || AC::walkToNpc) isWalking = true;
        // While he is being moved back, the backward pose must not be replaced by the forward
        // walk.
        if (!AC::onMoveback) PlayerAnimation::PlayWalk(false);
        return;
    }
    // Idle is imposed only while the player has control, so poses begun with control off, such as
    // the jump into bed, are not cut short.
    if (!PlayerAnimation::IsIdle() && AC::controllable) PlayerAnimation::PlayIdle(!ObjectLibrary::IsToolsOrSeeds(inHand));
    if (isWalking) {
        isWalking = false;
        arrivalTurn();
    }
}

// Turns him once a walk to a point or an NPC has ended. The flag of that walk is cleared here, so
// the turn is not repeated.
void PlayerController::arrivalTurn() {
    if (AC::walkToPoint) {
        AC::walkToPoint = false;
        const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
        GameObject* target = AC::objectForWalkTo.get();
        // The identity rotation stands for "no facing given". In that case he looks at the object
        // he walked to, if it still exists; otherwise the stand point's rotation is taken as it
        // is.
        if (AC::standPointRotation != identity || !target) transform().setRotation(AC::standPointRotation);
        else faceAtOwnHeight(target->transform.position());
        AC::objectForWalkTo = nullptr;
    } else if (AC::walkToNpc) {
        AC::walkToNpc = false;
        faceAtOwnHeight(AC::standPointPosition);
    }
}

void PlayerController::faceAtOwnHeight(const glm::vec3& target) {
    glm::vec3 p = transform().position();
    glm::vec3 d{target.x - p.x, 0.0f, target.z - p.z};
    // Standing practically on the target gives no usable direction, so he keeps the way he faces.
    if (glm::length(d) < 1e-5f) return;
    // The angle counts from +z towards +x: a target straight along +z gives 0 degrees, one
    // straight along +x gives 90. Pitch and roll are set to zero, which keeps him upright.
    transform().setEulerAngles({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f});
}

void PlayerController::LateUpdate() {
    // On the way to bed nothing ahead may offer an action or stop him, so all looking ahead is
    // left out.
    if (!isGetRest) {
        if (!(AC::walkToPoint && AC::walkToNpc)) {
            TileChecking(AC::currentTileSelected.get());
            CheckHaveTileInFront();
            CheckHaveCollisionInFront();
        }
        CheckObjectInFront();
    }
    // Comes last, after walking and turning are settled, so the model is placed from this frame's
    // position.
    modelFollow();
}

// The model takes the body's position at once but turns towards its heading gradually. Nothing is
// done while the model is the farmer's own node or still hangs below it, since it then moves along
// by itself.
void PlayerController::modelFollow() {
    auto* model = character.Resolve(gameObject);
    if (!model || model == gameObject || model->transform.parent() == &transform()) return;
    model->transform.setPosition(transform().position());
    float now = model->transform.eulerAngles().y;
    float want = transform().eulerAngles().y;
    // From 350 to 10 degrees: 10 - 350 + 540 = 200, less 180 is +20, so he turns through north and
    // not 340 degrees the other way. From 10 to 350 the same sum gives -20.
    float delta = std::fmod(want - now + 540.0f, 360.0f) - 180.0f;  // the shorter arc
    // The share of the remaining turn made in this frame: 0.32 at a frame time of 0.016. From 0.05
    // upwards it is held at 1, so a slow frame ends the turn exactly and does not overshoot.
    float t = std::clamp(Time::deltaTime * 20.0f, 0.0f, 1.0f);
    model->transform.setEulerAngles({0.0f, now + delta * t, 0.0f});
}

// ---- sound ----

engine::AudioSource* PlayerController::audio() {
    // Looked up on first use and kept; while there is no source, each call looks again.
    if (!audio_) audio_ = gameObject->GetComponent<engine::AudioSource>();
    return audio_;
}

void PlayerController::playWalkSound() {
    if (walkSound.name.empty()) return;
    SoundManager::Play(audio(), walkSound, true);
}

void PlayerController::stopWalkSound() {
    if (auto* s = audio(); s && s->isPlaying()) s->Stop();
}

// ---- plots ----

bool PlayerController::ReadPlotCell(GameObject* plot, const std::string& componentType, PlotCell& out) {
    // Reads a plot through the component registry's written form, so this code needs the
    // component's type name and not its class. Only the first live component of that type counts.
    // Fields that are not written read as 0 or false, and `out` is untouched when the answer is
    // false.
    if (!plot) return false;
    const auto* entry = engine::ComponentRegistry::Find(componentType);
    if (!entry) return false;
    for (const auto& c : plot->components()) {
        if (!c->alive() || c->typeName() != componentType) continue;
        engine::Json j = entry->write(*c);
        out.x = j.value("x", 0);
        out.y = j.value("y", 0);
        out.haveProduct = j.value("haveProduct", false);
        return true;
    }
    return false;
}

// Turns the tag of the tile before him into the current action and the tile's index, and places or
// hides the marker. Plots also decide whether haveCollisionInFront stays raised, so this
// influences the next frame's walk as well as the buttons.
void PlayerController::TileChecking(GameObject* tile) {
    std::string& action = AC::action;
    if (!tile) {
        tileActive = -1;
        DeactiveInteractionTile();
        DeactiveInteractionForest();
        // Only actions that came from a plot are withdrawn; one that came from an object ahead is
        // left for ResetActionButton.
        if (oneOf(action, {"Tile", "Mine", "Forest"})) action = "Normal";
        return;
    }
    const std::string& tag = tile->tag;
    PlotCell cell;
    if (tag == "LandTile" || tag == "GrainTile") {
        action = tag == "LandTile" ? "Tile" : "GrainTile";
        if (!ReadPlotCell(tile, "TileControl", cell)) return;
        // Column and row are packed into one number: cell (2, 3) becomes 23. The index is unique
        // only while y stays below 10.
        tileActive = cell.x * 10 + cell.y;
        plotHighlight(tile);
        collisionRule(tile);
    } else if (tag == "MineTile") {
        haveCollisionInFront = false;
        action = "Mine";
        // Mine plots count four to a column, so cell (1, 2) becomes 6.
        if (ReadPlotCell(tile, "TileControl", cell)) tileActive = cell.x * 4 + cell.y;
        plotHighlight(tile);
    } else if (tag == "HiddenObjectTile") {
        haveCollisionInFront = false;
        action = "HiddenObject";
        // Hidden objects are known by name, so no index is worked out for them.
        hiddenActive = tile->name;
        plotHighlight(tile);
    } else if (tag == "FirewoodTile") {
        haveCollisionInFront = false;
        action = "firewoodAction";
        if (auto* select = SelectTileController::Instance()) select->SetSelectTarget(tile);
        plotHighlight(tile);
    } else if (tag == "ForestTile") {
        if (ReadPlotCell(tile, "ForestTileControl", cell) && cell.haveProduct) {
            // Unlike at the mine, the flag stays up here while a walk target is set.
            if (isZero(AC::point)) haveCollisionInFront = false;
            action = "Forest";
            // Forest plots count three to a column: cell (1, 2) becomes 5. As the factors differ,
            // tileActive can only be read together with the action.
            tileActive = cell.x * 3 + cell.y;
            if (!PlayerAnimation::IsWalking()) ActiveInteractionForest(tile->transform.position(), tile->transform.rotation());
            else DeactiveInteractionForest();
        } else {
            DeactiveInteractionForest();
        }
    } else {
        tileActive = -1;
        DeactiveInteractionTile();
        DeactiveInteractionForest();
        if (oneOf(action, {"Tile", "Mine", "Forest", "GrainTile"})) action = "Normal";
        // Anything else that is solid stops a walking farmer; if it is not solid, or he stands
        // still, the way counts as free.
        if (solid(tile) && PlayerAnimation::IsWalking()) StartCoroutine(StopWalking());
        else haveCollisionInFront = false;
    }
}

void PlayerController::plotHighlight(GameObject* tile) {
    // The marker is shown only while he is not walking, so it does not jump from plot to plot
    // under his feet.
    if (PlayerAnimation::IsWalking()) DeactiveInteractionTile();
    else ActiveInteractionTile(tile->transform.position());
}

// A solid plot stops him only in the middle of a walk to a target. When he stands, or the plot can
// be walked on, the flag is lowered so that the next walk can begin.
void PlayerController::collisionRule(GameObject* tile) {
    if (!solid(tile) || !PlayerAnimation::IsWalking()) haveCollisionInFront = false;
    else if (!isZero(AC::point)) StartCoroutine(StopWalking());
}

// Casts from one unit above his feet, three units ahead. With nothing there the flag is lowered;
// left raised, it would make walkingStep drop a new target in its first frame.
void PlayerController::CheckHaveTileInFront() {
    glm::vec3 from = transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    if (Physics::RaycastAll(from, transform().forward(), 3.0f, obstacleMask).empty()) haveCollisionInFront = false;
}

void PlayerController::CheckHaveCollisionInFront() {
    if (AC::ground != "FarmArea" || AC::walkToPoint || AC::walkToNpc) return;
    RaycastHit hit;
    bool any = false;
    // The left anchor is asked first and the right one only if the left ray met nothing, so `hit`
    // belongs to the first side that found something.
    for (const auto* ref : {&checkLeft, &checkRight}) {
        auto* anchor = ref->Resolve(gameObject);
        if (anchor && Physics::Raycast(anchor->transform.position(), anchor->transform.forward(), hit, 3.5f,
                                       obstacleMask)) {
            any = true;
            break;
        }
    }
    if (!any) haveCollisionInFront = false;
    else if (!hit.isTrigger() && isZero(AC::point)) haveCollisionInFront = false;
}

void PlayerController::clearTarget() {
    AC::ResetPoint();
    ResetPath();
}

void PlayerController::CheckObjectInFront() {
    if (inHand == "Fishing" && AC::action == "Normal") { if (auto* h = hud()) h->ChangeIconAction("FishingCancel"); }
    RaycastHit hit;
    glm::vec3 from = transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    // An object that no row of the table answers for is treated like empty space: the button goes
    // back and the food tray marker is hidden.
    if (!Physics::Raycast(from, transform().forward(), hit, 6.0f, frontMask) || !frontRow(hit.gameObject())) {
        ResetActionButton();
        DeactiveInteractionFoodTray();
    }
}

// Reads the front table (shell/FrontTable.h): the first row whose test
// matches the object decides. Returns false for an object no row knows.
bool PlayerController::frontRow(GameObject* o) {
    // Rows are tried in table order. Where the hand does not fit, handDecides ends the search with
    // the present action kept; otherwise a later row may still answer for the same object.
    for (const FrontRow& row : FrontRows()) {
        if (!FrontMatches(row, *o)) continue;
        if (row.hand && !row.hand(inHand)) {
            if (row.handDecides) return true;
            continue;
        }
        // Noted ahead of the gates, so the NPC is up to date even when a gate returns early.
        // NpcOnAct below records him only when the row really takes effect.
        if (row.keep == FrontKeep::NpcAlways) AC::npc = o;
        std::string& action = AC::action;
        // A null action keeps the current one, and an empty string takes the object's name: for an
        // object named "Cow" the action becomes "Cow".
        const std::string value = row.action ? (*row.action ? row.action : o->name) : action;
        const bool differs = action != value;
        if (row.gate == FrontGate::FromNormal && action != "Normal") return true;
        // With Once, the first frame sets the action and later frames return here, so neither the
        // icon nor `also` is repeated and a new walk target is not cleared.
        if (row.gate == FrontGate::Once && !differs) return true;
        if (row.keep == FrontKeep::NpcOnAct) AC::npc = o;
        if (row.gate != FrontGate::Changes || differs) {
            action = value;
            const std::string icon = row.iconFor ? row.iconFor(o) : row.icon ? row.icon : "";
            if (!icon.empty())
                if (auto* h = hud()) h->ChangeIconAction(icon);
        }
        if (row.also) row.also(*this, o, differs);
        // A row that got this far ends the walk: he has reached what he can act on. The early
        // returns above leave the target alone.
        clearTarget();
        return true;
    }
    return false;
}

void PlayerController::ResetActionButton() {
    const std::string& action = AC::action;
    if (FrontRestores(action)) {
        // `action` refers to the live value, so it is logged before the HUD call below, which may
        // change it.
        engine::Log::Info("ActionController.action: " + action);
        if (auto* h = hud()) h->RechangeIconAction();
        else AC::action = "Normal";
    }
    // Reads the action afresh, since the block above may have changed it. With the rod still in
    // hand the button returns to "Fishing"; with anything else the HUD restores its usual icon.
    if (AC::action == "Fishing") {
        AC::action = "Normal";
        auto* h = hud();
        if (inHand != "Fishing") {
            if (h) h->RechangeIconAction();
        } else {
            engine::Log::Info("FishingCancel");
            if (h) h->ChangeIconAction("Fishing");
        }
    }
}

// ---- walking ----

void PlayerController::RotatePlayer() {
    if (auto* p = instance()) p->faceAtOwnHeight(AC::point);
}

void PlayerController::PlayerStopWalking() {
    auto* p = instance();
    // A walk out through a gate is left alone, as stopping it would break into Warp's own walk;
    // without a target there is nothing to stop.
    if (p && !isZero(AC::point) && !walkAway) p->StartCoroutine(p->StopWalking());
}

// Stops him at once and holds the agent for one frame through the huge stopping distance. Since
// ActionController::distance stays at -1 afterwards, whoever sets a new target must also set its
// distance.
engine::Routine PlayerController::StopWalking() {
    AC::distance = -1.0f;
    if (auto* a = agent()) a->stoppingDistance = 100000.0f;
    PlayerAnimation::PlayIdle(!ObjectLibrary::IsToolsOrSeeds(inHand));
    // If the flag is already up, walkingStep drops the target itself, so a repeated stop does not
    // clear it again here.
    if (!haveCollisionInFront) {
        AC::ResetPoint();
        haveCollisionInFront = true;
        ResetPath();
    }
    co_await engine::NextFrame();
    if (auto* a = agent()) a->stoppingDistance = 0.0f;
}

void PlayerController::ResetPath() {
    if (auto* a = agent(); a && a->hasPath()) a->ResetPath();
}

// ---- highlight markers ----

namespace {
void showMarker(GameObject* m, bool on) {
    // Only the renderers are switched; the marker object stays active and can be moved before it
    // is shown again.
    for (auto* r : m->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(on);
}
}  // namespace

void PlayerController::hideMarker(SceneObject& marker) {
    if (auto* m = marker.get()) showMarker(m, false);
}

void PlayerController::ActiveInteractionTile(const glm::vec3& position) {
    // Plot and forest marker exclude each other, so showing one hides the other; the food tray
    // marker is independent of both.
    hideMarker(interactForest);
    if (auto* m = interactTile.get()) {
        // Raised a little so that the marker does not lie in the same plane as the plot's surface.
        m->transform.setPosition(position + glm::vec3(0.0f, 0.1f, 0.0f));
        showMarker(m, true);
    }
}

void PlayerController::DeactiveInteractionTile() { hideMarker(interactTile); }

void PlayerController::ActiveInteractionForest(const glm::vec3& position, const glm::quat& rotation) {
    hideMarker(interactTile);
    if (auto* m = interactForest.get()) {
        m->transform.setPosition(position + glm::vec3(0.0f, 0.2f, 0.0f));
        m->transform.setRotation(rotation);
        showMarker(m, true);
    }
}

void PlayerController::DeactiveInteractionForest() { hideMarker(interactForest); }

void PlayerController::ActiveInteractionFoodTray(const glm::vec3& position, const glm::quat& rotation) {
    if (auto* m = interactFoodTray.get()) {
        // The height is a fixed 0.2 in the world and does not follow the tray's own height.
        m->transform.setPosition({position.x, 0.2f, position.z});
        m->transform.setRotation(rotation);
        showMarker(m, true);
    }
}

void PlayerController::DeactiveInteractionFoodTray() { hideMarker(interactFoodTray); }

// ---- hand and shoes ----

bool PlayerController::IsHaveShoes() {
    auto* shop = DataManager::toolShop;
    // The shop lists what is still for sale, so the shoes are owned once they are gone from it.
    // With no shop data the answer is no.
    return shop && !shop->Contains("SpeedShoes");
}

namespace {
void switchShoesParticle(bool on) {
    auto* p = PlayerController::instance();
    if (!p) return;
    if (auto* o = p->shoesParticle.Resolve(p->gameObject)) o->SetActive(on);
}
}  // namespace

void PlayerController::ShowShoesParticle() { switchShoesParticle(true); }
void PlayerController::HideShoesParticle() { switchShoesParticle(false); }

bool PlayerController::BagHasRoom() {
    auto* bag = DataManager::bagsProfile;
    int count = bag ? static_cast<int>(bag->items.size()) : 0;
    // A bag filled exactly to the limit has no room: with a limit of 10, nine items still allow
    // one more and ten do not. A missing bag counts as empty.
    return count < DataManager::maxItemInBag();
}

// ---- shows ----

std::string PlayerController::ToolModel(const std::string& id) const {
    // Pairs ids with pointers to this component's model fields, so models set in the scene are
    // read when asked for. An id that is not listed gives an empty name, for which hangAt makes
    // nothing.
    const std::pair<const char*, const std::string*> models[] = {
        {"Watering", &refusePot}, {"Watering2", &waterPotLv2},    {"Hoe", &hoe},
        {"PickAxe", &pickAxe},    {"Axe", &axe},                  {"Shovel", &shovel},
        {"Sickle", &sickle},      {"Hammer", &hammer},            {"Fishing", &fishingRod},
        {"CowMedicine", &cowMedicine}, {"ChickenMedicine", &chickenMedicine}, {"Scarecrow", &scarecrow},
        {"DogsHouse", &dogsHouse}};
    for (const auto& [key, model] : models)
        if (id == key) return *model;
    return "";
}

// The model while an action plays, which can differ from the one carried: "Watering" gives
// wateringPot here but refusePot in ToolModel.
std::string PlayerController::ActionModel(const std::string& action) const {
    if (action == "Watering") return wateringPot;
    if (action == "Watering2") return waterPotLv2;
    if (action == "CowMedicine") return cowMedicine;
    if (action == "ChickenMedicine") return chickenMedicine;
    return "";
}

namespace {
// Makes a model at an anchor's place and hangs it there; nullptr when either is missing.
GameObject* hangAt(GameObject* anchor, const std::string& model) {
    if (!anchor || model.empty() || !engine::Resources::Exists(model + ".json")) return nullptr;
    // Made at the anchor's place in the world first and only then hung below it, so it starts
    // where the anchor is and moves with it from there.
    GameObject* o = engine::Instantiate(model, anchor->transform.position(), anchor->transform.rotation());
    if (o) o->transform.SetParent(&anchor->transform);
    return o;
}
// The first child still in the scene (one destroyed this frame goes at its end).
GameObject* firstChild(GameObject* anchor) {
    if (!anchor) return nullptr;
    for (engine::Transform* child : anchor->transform.children())
        if (!child->gameObject->destroyPending()) return child->gameObject;
    return nullptr;
}
}  // namespace

void PlayerController::ShowTools() {
    auto* p = instance();
    if (!p || inHand == "Hand") return;
    // The old model goes first, so the hand holds no more than one tool at a time.
    DestroyTools();
    p->toolInHand = hangAt(p->anchor(p->hand), p->ToolModel(inHand));
}

void PlayerController::ShowTools(const std::string& action) {
    auto* p = instance();
    if (!p) return;
    DestroyTools();
    p->toolInHand = hangAt(p->anchor(p->hand), p->ActionModel(action));
}

void PlayerController::DestroyTools() {
    auto* p = instance();
    if (!p) return;
    if (GameObject* tool = p->toolInHand.get()) engine::World::Get().Destroy(tool);
    p->toolInHand = nullptr;
}

std::string PlayerController::CarriedModel(const std::string& id) {
    const char* folder = "Product";
    // "Log" gives "Object/Environment/Log" and "Scarecrow" gives "Object/Tools/Scarecrow"; an id
    // not named here is looked for under "Object/Product".
    if (id == "Grass" || id == "Log" || id == "Stone") folder = "Environment";
    else if (id == "Scarecrow" || id == "DogsHouse") folder = "Tools";
    return std::string("Object/") + folder + "/" + id;
}

void PlayerController::ShowItemOnHead() {
    auto* p = instance();
    if (!p) return;
    const std::string model = CarriedModel(inHand);
    // Checked before the head is cleared, so a missing model leaves what he carries in place.
    if (!engine::Resources::Exists(model + ".json")) {
        engine::Log::Warning("No Model: " + model);
        return;
    }
    // One thing is carried at a time: what was above the head gives way.
    if (GameObject* head = p->anchor(p->head))
        for (engine::Transform* child : std::vector<engine::Transform*>(head->transform.children()))
            engine::World::Get().Destroy(child->gameObject);
    // Things just destroyed may still hang on the head for the rest of the frame, with the new
    // item behind them. This is why firstChild passes over those waiting to be destroyed.
    hangAt(p->anchor(p->head), model);
    if (inHand == "Diamond")
        ActionController::ManageDiamondInHand();
}

void PlayerController::HideItemOnHead() {
    auto* p = instance();
    if (!p) return;
    // Both places are cleared, because MoveFromHeadToEat may already have taken the item from the
    // head to the mouth.
    for (GameObject* child : {firstChild(p->anchor(p->head)), firstChild(p->anchor(p->eatPos))})
        if (child) engine::World::Get().Destroy(child);
}

void PlayerController::MoveFromHeadToEat() {
    auto* p = instance();
    GameObject* item = p ? firstChild(p->anchor(p->head)) : nullptr;
    GameObject* mouth = p ? p->anchor(p->eatPos) : nullptr;
    if (!item || !mouth) return;
    // The item is not asked to keep its place in the world; with its local position and rotation
    // zeroed below, it sits exactly on the mouth anchor.
    item->transform.SetParent(&mouth->transform, false);
    item->transform.localPosition = glm::vec3(0.0f);
    item->transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PlayerController::ChangeEatItemRotation() {
    auto* p = instance();
    if (GameObject* item = p ? firstChild(p->anchor(p->eatPos)) : nullptr) {
        item->transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        item->transform.localPosition = glm::vec3(0.0f);
    }
}

void PlayerController::SetTextureForSpeedShoes() {
    auto* p = instance();
    if (!p || !IsHaveShoes() || p->speedShoesTexture.empty()) return;
    if (GameObject* body = p->anchor(p->derekBody))
        if (auto* r = body->GetComponent<engine::SpriteRenderer>()) r->sprite = engine::Sprites::Get(p->speedShoesTexture);
}

void PlayerController::ActiveWaterArea() {
    if (auto* p = instance()) p->StartCoroutine(p->WaterArea(), "ActiveWaterArea");
}

engine::Routine PlayerController::WaterArea() {
    GameObject* zone = anchor(waterArea);
    if (!zone) co_return;
    zone->SetActive(true);
    co_await engine::WaitForSeconds(0.2f);
    // The zone is looked up again, since it may have gone during the wait.
    if (GameObject* still = anchor(waterArea)) still->SetActive(false);
}

// Starts the way to bed. Control stays off from here until EndRest; in between, restWalk brings
// him to the rest point and GetRest lays him down.
void PlayerController::SetRest() {
    auto* p = instance();
    if (!p) return;
    AC::controllable = false;
    p->restPoint = GameObject::Find("RestPoint");
    p->isGetRest = true;
}

engine::Routine PlayerController::GetRest() {
    // The pause lets him stand for a moment before the jump. The screen fades a second after the
    // jump begins, about 1.3 seconds after he arrived.
    co_await engine::WaitForSeconds(0.3f);
    PlayerAnimation::SleepJump();
    co_await engine::WaitForSeconds(1.0f);
    if (auto* h = hud()) h->GetRestFadeScreen();
}

void PlayerController::EndRest() {
    AC::controllable = true;
    PlayerAnimation::JumpFromSleep();
}

}  // namespace Brindle
