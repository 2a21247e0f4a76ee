/*
 * Moves the farmer, works out what he faces and takes him through the gates between scenes. Each
 * frame Update walks him to ActionController's point, or to the gate when he is leaving, and picks
 * his pose; LateUpdate then checks the selected plot, the obstacles and the object ahead, sets
 * ActionController's action and the HUD icon from them, and draws the model after him. The two
 * halves share haveCollisionInFront: StopWalking raises it, walkingStep gives up the goal while it
 * is up, and the checks in LateUpdate lower it again. Hand, plot and warp state is static, so
 * Start has to reset it or refill it from the saved slot.
 */
#include "player/PlayerController.h"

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
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "player/FrontTable.h"
#include "online/Social.h"
#include "park/ParkSceneDataManager.h"
#include "player/PlayerAnimation.h"
#include "player/WarpPoint.h"
#include "shell/GameInterfaceManager.h"
#include "shell/ScreenController.h"
#include "shell/TimeManager.h"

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

// Compared exactly, without tolerance, because a point of exactly zero is how ActionController
// says that there is no walking goal.
bool isZero(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
bool oneOf(const std::string& s, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* x) { return s == x; });
}
// Trigger colliders and objects without a collider do not block the farmer. The object must not be
// null.
bool solid(GameObject* o) {
    auto* c = o->GetComponent<engine::Collider>();
    return c && !c->isTrigger;
}

}  // namespace

// Null before a farmer has registered and once he is destroyed, so the static methods test it
// before touching him.
PlayerController* PlayerController::instance() {
    auto c = instance_.lock();
    return c && c->alive() ? static_cast<PlayerController*>(c.get()) : nullptr;
}

void PlayerController::Awake() { instance_ = weak_from_this(); }

void PlayerController::Start() {
    instance_ = weak_from_this();
    // Held by the object itself from here on: the model leaves the farmer's node.
    character.Set(character.Resolve(gameObject));
    HideShoesParticle();
    // These flags are static and survive the scene load. Left over from a warp, walkAway would
    // send the new farmer to the old gate and onChangeScene would make him ignore every gate.
    walkAway = false;
    haveCollisionInFront = false;
    onChangeScene = false;
    // Looked up by name once per scene. A scene may lack any of the markers, and the code that
    // shows or hides them checks for that.
    interactTile = GameObject::Find("InteracTile");
    interactForest = GameObject::Find("InteracForestTile");
    interactFoodTray = GameObject::Find("InteracFoodTray");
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
    if (auto* net = GameObject::Find("Network Controller")) engine::World::Get().Destroy(net);
}

void PlayerController::OnDestroy() {
    // Clears only its own registration, so an old farmer destroyed late does not unregister one
    // whose Awake has already run.
    if (instance() == this) instance_.reset();
}

engine::Routine PlayerController::StartScene() {
    co_await engine::NextFrame();
    // Once it has no parent, the model no longer turns rigidly with the farmer's node, and
    // modelFollow can ease it round. Until then modelFollow leaves it alone.
    if (auto* model = character.Resolve(gameObject); model && model->transform.parent())
        model->transform.SetParent(nullptr);
    if (auto* a = agent()) a->SetEnabled(true);
    // Tools and seeds are held with the plain idle pose; anything else is carried, with the arms
    // up and the item shown on the head. A carried item's second button depends on whether the bag
    // still has room.
    if (ObjectLibrary::IsToolsOrSeeds(inHand)) {
        PlayerAnimation::PlayIdle(false, false);
        { if (auto* h = hud()) h->ChangeIconAction(ObjectLibrary::IsSeeds(inHand) ? "Seed" : inHand, "Help"); }
    } else {
        PlayerAnimation::PlayIdle(true, false);
        Hooks::PlayerController_ShowItemOnHead();
        { if (auto* h = hud()) h->ChangeIconAction(ObjectLibrary::IsFood(inHand) ? "Eat" : "Hand",
                                      BagHasRoom() ? "GetItem" : "FullBasket"); }
    }
    { if (auto* h = hud()) h->SetDefualtIconAction(); }
    // The barn's help panel, until the player ticks it off, and not once the day is over.
    const ProfileSlot* s = DataManager::Slot();
    if (engine::SceneManager::GetActiveScene().name == ScreenController::animalScene && s &&
        s->TutorialAnimal != "true" && !TimeManager::IsEndDay())
        if (auto* h = hud()) h->ShowTutorialAnimal();
    Hooks::PlayerController_SetTextureForSpeedShoes();
}

// ---- warps ----

void PlayerController::OnTriggerEnter(engine::Collider* other) {
    // Once a warp is past its refusals, further gates are ignored, so two scene changes cannot
    // overlap while he walks out.
    if (!other || onChangeScene) return;
    auto* warp = other->gameObject->GetComponent<WarpPoint>();
    if (!warp) return;
    if (other->gameObject->tag == WarpPoint::kPlainTag) StartCoroutine(Warp(warp), "Warp");
    else if (other->gameObject->tag == WarpPoint::kMiniGameTag) StartCoroutine(WarpFromNPC(warp), "WarpFromNPC");
}

namespace {
// Both warps ask this before they take control, so a warp turned away here has nothing to undo.
bool refusedHere() { return AC::isOnSocial || GameInterfaceManager::isOnQuit; }

void refuse(const std::string& key) {
    PlayerController::warpRefusal = key;
    if (auto* h = hud()) h->HideInterface();
    PlayerController::Hooks::WarningDialog_ShowDialog(key, "Warning");
    // The warp took control before it was refused; without this line the farmer could not be moved
    // after the warning.
    AC::controllable = true;
}

void leaveScene() {
    PlayerController::Hooks::NpcManager_UpdateStandPoint();
    if (auto* h = hud()) PlayerController::Hooks::GameInterfaceManager_FadeOutScreen(*h);
    TimeManager::stopTime = true;
}
}  // namespace

// Leads the farmer through a plain gate. Control goes first, then the refusal test, then the walk
// towards the gate with the profile saved, and last the fade and the load. Whatever is needed from
// the warp point is copied before the first wait, so the pointer is not used after it.
engine::Routine PlayerController::Warp(WarpPoint* warp) {
    if (!warp || warp->gameObject->tag != WarpPoint::kPlainTag || refusedHere()) co_return;
    const std::string target = warp->GetScene();
    const glm::vec3 gate = warp->GetWarpPoint()->position();
    const std::string here = engine::SceneManager::GetActiveScene().name;
    warpRefusal.clear();
    AC::controllable = false;
    // For one frame the agent gets a huge stopping distance, which breaks off the walk in
    // progress. It goes back to 0 afterwards so that the walk to the gate is not cut short.
    if (auto* a = agent()) a->stoppingDistance = 100000.0f;
    co_await engine::NextFrame();
    if (auto* a = agent()) a->stoppingDistance = 0.0f;
    // Tested before onChangeScene is set and the profile written, so after a refusal the gates
    // still work and the saved scene is unchanged.
    if (target == ParkSceneDataManager::prepareToDownloadParkScene && !engine::Device::IsReachable()) {
        StartCoroutine(StopWalking());
        refuse("Waring_MiniGame_Internet");
        co_return;
    }
    gatePoint = gate;
    faceAtOwnHeight(gate);
    // From here walkingStep heads for gatePoint each frame and ignores the tapped point.
    walkAway = true;
    // Into and out of the house he stands still.
    if (target == "HomeScene" || here == "HomeScene") {
        walkAway = false;
        StartCoroutine(StopWalking());
    }
    if (here == "HomeScene" && target == "FarmScene") Hooks::HomeArrowScript_ResetHomeArrow();
    onChangeScene = true;
    if (ProfileSlot* s = DataManager::Slot()) {
        // Must come before SaveProfile. Going from the house to the farm writes LastScene
        // "FarmScene" and CameForm "HomeScene".
        s->LastScene = target;
        s->CameForm = here;
    }
    DataManager::SaveProfile();
    // He walks on for 1 s before the fade starts, and the scene changes 0.7 s later, 1.7 s after
    // the save.
    co_await engine::WaitForSeconds(1.0f);
    leaveScene();
    co_await engine::WaitForSeconds(0.7f);
    if (target == ParkSceneDataManager::prepareToDownloadParkScene) ParkSceneDataManager::SetToConnectPark();
    else ScreenController::LoadScene(target);
}

// Takes the farmer to a mini-game. Unlike Warp it stops him on the spot, has no walk to the gate
// and begins the fade right after the save.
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
    // The first reason that applies is the one shown: level, then network, then login. With
    // levelRequire 5, level 4 is refused and level 5 passes. "ActiveMineScene" needs no login but
    // is still held to the other two.
    if (s && s->Level < levelRequire) key = "Waring_MiniGame_Level";
    else if (!engine::Device::IsReachable()) key = "Waring_MiniGame_Internet";
    else if (!Social::Info.loggedIn && target != "ActiveMineScene") key = "Waring_MiniGame_Login";
    if (!key.empty()) {
        refuse(key);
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

// Writes only to the slot in memory; the values reach the saved profile when SaveProfile is next
// called.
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

// Needs no farmer in the scene, unlike SetLastPosition.
void PlayerController::ResetLastPosition() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    s->PositionX = s->PositionY = s->PositionZ = 0.0f;
    s->RotationX = s->RotationY = s->RotationZ = 0.0f;
}

// ---- each frame ----

void PlayerController::Update() {
    // The goal is settled first, so that the pose is chosen by the path as this frame's step left
    // it.
    walkingStep();
    poseStep();
}

void PlayerController::walkingStep() {
    auto* a = agent();
    // Leaving by a gate goes before any other goal. There is no arrival test, since the scene
    // change ends this walk.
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
    // While the game is paused (time scale 0) the steps fall silent, but the goal is kept.
    if (Time::timeScale > 0.0f) playWalkSound();
    else stopWalkSound();
    relative = AC::point - transform().position();
    // The goal holds as long as he is farther away than AC::distance and nothing blocks him; at
    // exactly that distance he has arrived. The length is taken in three dimensions, so a
    // difference in height counts too.
    if (glm::length(relative) > AC::distance && !haveCollisionInFront) {
        if (a) {
            a->stoppingDistance = 0.0f;
            a->SetDestination(AC::point);
        }
    } else {
        AC::ResetPoint();
        ResetPath();
    }
}

void PlayerController::poseStep() {
    // A tired farmer keeps his pose. isWalking is left as it is, so a pending arrival turn waits
    // until he has recovered.
    if (PlayerAnimation::IsTired()) return;
    auto* a = agent();
    if (a && a->hasPath()) {
        // Remembers that this path led to a target, so that the turn towards it is made once, when
        // the path has ended. Walks to bare ground do not set it.
        if (AC::walkToPoint || AC::walkToNpc) isWalking = true;
        if (!AC::onMoveback) PlayerAnimation::PlayWalk(false);
        return;
    }
    // Only with control in the player's hands: a verb that has taken it, such as fishing, would
    // otherwise lose its own pose to the idle one.
    if (!PlayerAnimation::IsIdle() && AC::controllable) PlayerAnimation::PlayIdle(!ObjectLibrary::IsToolsOrSeeds(inHand));
    if (isWalking) {
        isWalking = false;
        arrivalTurn();
    }
}

// Turns him to face what he walked to, and drops the flag so that it happens once per walk.
void PlayerController::arrivalTurn() {
    if (AC::walkToPoint) {
        AC::walkToPoint = false;
        const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
        GameObject* target = AC::objectForWalkTo.get();
        // The identity rotation stands for "no facing given", and he then looks at the target
        // object. If there is no object either, the identity itself is applied and he faces along
        // +z.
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
    // The height is left out so that he stays upright when the target lies above or below him.
    glm::vec3 d{target.x - p.x, 0.0f, target.z - p.z};
    // A target straight above, below or at his own place has no direction, so he keeps the one he
    // has.
    if (glm::length(d) < 1e-5f) return;
    // The angle is measured from +z towards +x: a target due +z gives 0 degrees, one due +x gives
    // 90.
    transform().setEulerAngles({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f});
}

// The plot is read first and the object in front last, so the front table works on the action the
// plot has just set and may replace it. While isGetRest is set, nothing is looked for and only the
// model is updated.
void PlayerController::LateUpdate() {
    if (!isGetRest) {
        if (!(AC::walkToPoint && AC::walkToNpc)) {
            TileChecking(AC::currentTileSelected.get());
            CheckHaveTileInFront();
            CheckHaveCollisionInFront();
        }
        CheckObjectInFront();
    }
    modelFollow();
}

void PlayerController::modelFollow() {
    auto* model = character.Resolve(gameObject);
    if (!model || model == gameObject || model->transform.parent() == &transform()) return;
    model->transform.setPosition(transform().position());
    float now = model->transform.eulerAngles().y;
    float want = transform().eulerAngles().y;
    // Adding 540 before the remainder and taking 180 off after it brings the turn into -180 to
    // 180. From 350 to 10 degrees: 10 - 350 + 540 = 200, less 180 gives +20, not -340.
    float delta = std::fmod(want - now + 540.0f, 360.0f) - 180.0f;  // the shorter arc
    // The share of the remaining turn made this frame: about a third at 60 frames a second, all of
    // it once a frame lasts 0.05 s. The clamp keeps a slow frame from turning him too far.
    float t = std::clamp(Time::deltaTime * 20.0f, 0.0f, 1.0f);
    model->transform.setEulerAngles({0.0f, now + delta * t, 0.0f});
}

// ---- sound ----

engine::AudioSource* PlayerController::audio() {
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
    // Reads the plot through the component registry's JSON writer, by type name, so the plot's
    // component class is not needed here. The first live component of that type counts, fields it
    // does not write read as 0 or false, and on a false return out is unchanged.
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

// Turns the selected plot into the action, the active index and the highlight, going by its tag.
void PlayerController::TileChecking(GameObject* tile) {
    std::string& action = AC::action;
    if (!tile) {
        tileActive = -1;
        DeactiveInteractionTile();
        DeactiveInteractionForest();
        // Only actions that came from a plot are taken back; one set by an object in front stays.
        if (oneOf(action, {"Tile", "Mine", "Forest"})) action = "Normal";
        return;
    }
    const std::string& tag = tile->tag;
    PlotCell cell;
    if (tag == "LandTile" || tag == "GrainTile") {
        action = tag == "LandTile" ? "Tile" : "GrainTile";
        if (!ReadPlotCell(tile, "TileControl", cell)) return;
        // Ten plots to a row: x 3, y 7 gives index 37. The factor has to match how the plot lists
        // are indexed, because the verbs look the plot up by this number. Rocks use 4 (x 2, y 3 is
        // 11) and forest spots 3.
        tileActive = cell.x * 10 + cell.y;
        plotHighlight(tile);
        collisionRule(tile);
    } else if (tag == "MineTile") {
        haveCollisionInFront = false;
        action = "Mine";
        if (ReadPlotCell(tile, "TileControl", cell)) tileActive = cell.x * 4 + cell.y;
        plotHighlight(tile);
    } else if (tag == "HiddenObjectTile") {
        haveCollisionInFront = false;
        action = "HiddenObject";
        // Dig spots are known by name, not by a number, so tileActive is not set here.
        hiddenActive = tile->name;
        plotHighlight(tile);
    } else if (tag == "FirewoodTile") {
        haveCollisionInFront = false;
        action = "firewoodAction";
        plotHighlight(tile);
    } else if (tag == "ForestTile") {
        if (ReadPlotCell(tile, "ForestTileControl", cell) && cell.haveProduct) {
            // Cleared only when he has no goal, so that passing a forest spot does not cancel a
            // block met on the way.
            if (isZero(AC::point)) haveCollisionInFront = false;
            action = "Forest";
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
        // Something solid that is no plot stops him if he is walking; in any other case it does
        // not count as a block.
        if (solid(tile) && PlayerAnimation::IsWalking()) StartCoroutine(StopWalking());
        else haveCollisionInFront = false;
    }
}

// The highlight is shown only while he stands, so it does not jump from plot to plot along the
// way.
void PlayerController::plotHighlight(GameObject* tile) {
    if (PlayerAnimation::IsWalking()) DeactiveInteractionTile();
    else ActiveInteractionTile(tile->transform.position());
}

void PlayerController::collisionRule(GameObject* tile) {
    // Standing, or on a plot he can walk through, the block is lifted. A solid plot stops him only
    // if he has a goal; without one the mark stays as it was.
    if (!solid(tile) || !PlayerAnimation::IsWalking()) haveCollisionInFront = false;
    else if (!isZero(AC::point)) StartCoroutine(StopWalking());
}

void PlayerController::CheckHaveTileInFront() {
    glm::vec3 from = transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    // A ray from 1 unit above his origin, 3 units forward. It can only lower the mark: a hit does
    // not raise it.
    if (Physics::RaycastAll(from, transform().forward(), 3.0f, obstacleMask).empty()) haveCollisionInFront = false;
}

void PlayerController::CheckHaveCollisionInFront() {
    // Applies only to free walks on the farm ground. On the way to a stand point or a villager the
    // mark is left to the other checks.
    if (AC::ground != "FarmArea" || AC::walkToPoint || AC::walkToNpc) return;
    RaycastHit hit;
    bool any = false;
    for (const auto* ref : {&checkLeft, &checkRight}) {
        auto* anchor = ref->Resolve(gameObject);
        if (anchor && Physics::Raycast(anchor->transform.position(), anchor->transform.forward(), hit, 3.5f,
                                       obstacleMask)) {
            any = true;
            // The first anchor that meets something decides, and hit must stay that one's for the
            // test below.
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
    // With nothing within 6 units, or an object that no row knows, the button goes back and the
    // food tray's marker is hidden.
    if (!Physics::Raycast(from, transform().forward(), hit, 6.0f, frontMask) || !frontRow(hit.gameObject())) {
        ResetActionButton();
        DeactiveInteractionFoodTray();
    }
}

// Reads the front table (player/FrontTable.h): the first row whose test
// matches the object decides. Returns false for an object no row knows.
bool PlayerController::frontRow(GameObject* o) {
    for (const FrontRow& row : FrontRows()) {
        if (!FrontMatches(row, *o)) continue;
        // A row whose hand test fails either ends the search, with the object still counted as
        // known, or lets later rows try the same object.
        if (row.hand && !row.hand(inHand)) {
            if (row.handDecides) return true;
            continue;
        }
        if (row.keep == FrontKeep::NpcAlways) AC::npc = o;
        std::string& action = AC::action;
        // A row without an action keeps the current one, and an empty action means the object's
        // own name. The result is copied because action is overwritten below.
        const std::string value = row.action ? (*row.action ? row.action : o->name) : action;
        const bool differs = action != value;
        // The object still counts as known, so the button is not reset, but the row does nothing
        // and the walking goal stays.
        if (row.gate == FrontGate::FromNormal && action != "Normal") return true;
        if (row.gate == FrontGate::Once && !differs) return true;
        if (row.keep == FrontKeep::NpcOnAct) AC::npc = o;
        // A Changes row sets action and icon only when the action is new, which spares the HUD a
        // change each frame. The row's extra step and the stop below run either way.
        if (row.gate != FrontGate::Changes || differs) {
            action = value;
            const std::string icon = row.iconFor ? row.iconFor(o) : row.icon ? row.icon : "";
            if (!icon.empty())
                if (auto* h = hud()) h->ChangeIconAction(icon);
        }
        if (row.also) row.also(*this, o, differs);
        clearTarget();
        return true;
    }
    return false;
}

void PlayerController::ResetActionButton() {
    const std::string& action = AC::action;
    // With a HUD, the icon's return is left to RechangeIconAction; without one the action has to
    // be put back here.
    if (FrontRestores(action)) {
        engine::Log::Info("ActionController.action: " + action);
        if (auto* h = hud()) h->RechangeIconAction();
        else AC::action = "Normal";
    }
    // Fishing ends when the water is no longer ahead. With the rod still in hand the button offers
    // the cast again, otherwise it returns to its former icon.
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
    // The walk out through a gate is not broken off, and without a goal there is nothing to stop.
    if (p && !isZero(AC::point) && !walkAway) p->StartCoroutine(p->StopWalking());
}

// Halts the agent and drops the goal. It may be started again in following frames while the
// obstacle is still there: with haveCollisionInFront already up, the goal and path are left alone
// and only the one-frame brake is repeated.
engine::Routine PlayerController::StopWalking() {
    // No length is below -1, so with this value walkingStep does not take him as arrived; only the
    // collision mark can end a walk there.
    AC::distance = -1.0f;
    if (auto* a = agent()) a->stoppingDistance = 100000.0f;
    PlayerAnimation::PlayIdle(!ObjectLibrary::IsToolsOrSeeds(inHand));
    if (!haveCollisionInFront) {
        AC::ResetPoint();
        haveCollisionInFront = true;
        ResetPath();
    }
    // The agent needs a frame with the huge stopping distance; resetting it at once would undo the
    // brake. The agent is fetched anew after the wait.
    co_await engine::NextFrame();
    if (auto* a = agent()) a->stoppingDistance = 0.0f;
}

void PlayerController::ResetPath() {
    if (auto* a = agent(); a && a->hasPath()) a->ResetPath();
}

// ---- highlight markers ----

namespace {
void showMarker(GameObject* m, bool on) {
    // Switches the renderers, including those on inactive children, and not the object, which
    // stays active and can still be moved.
    for (auto* r : m->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(on);
}
}  // namespace

void PlayerController::hideMarker(SceneObject& marker) {
    if (auto* m = marker.get()) showMarker(m, false);
}

void PlayerController::ActiveInteractionTile(const glm::vec3& position) {
    // The tile and forest markers exclude each other: showing one hides the other. The food tray's
    // marker is independent of both.
    hideMarker(interactForest);
    if (auto* m = interactTile.get()) {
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
        // The height is fixed at 0.2 whatever the tray's own height; only x and z follow it.
        m->transform.setPosition({position.x, 0.2f, position.z});
        m->transform.setRotation(rotation);
        showMarker(m, true);
    }
}

void PlayerController::DeactiveInteractionFoodTray() { hideMarker(interactFoodTray); }

// ---- hand and shoes ----

bool PlayerController::IsHaveShoes() {
    auto* shop = DataManager::toolShop;
    // The shoes count as owned once the tool shop no longer lists them. With no shop data the
    // answer is no, so a missing list does not pass for a purchase.
    return shop && !shop->Contains("SpeedShoes");
}

namespace {
void switchShoesParticle(bool on) {
    auto* p = PlayerController::instance();
    if (!p) return;
    // Resolved on each call and checked, so a farmer without the particle object is simply left as
    // he is.
    if (auto* o = p->shoesParticle.Resolve(p->gameObject)) o->SetActive(on);
}
}  // namespace

void PlayerController::ShowShoesParticle() { switchShoesParticle(true); }
void PlayerController::HideShoesParticle() { switchShoesParticle(false); }

bool PlayerController::BagHasRoom() {
    auto* bag = DataManager::bagsProfile;
    int count = bag ? static_cast<int>(bag->items.size()) : 0;
    // The limit itself is already full: with a limit of 10, 9 entries leave room and 10 do not. A
    // missing bag counts as 0 entries.
    return count < DataManager::maxItemInBag();
}

}  // namespace Brindle
