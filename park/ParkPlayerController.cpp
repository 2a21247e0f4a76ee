/*
 * Runs an avatar in the park, either the player's own or the copy of another player. Awake decides
 * which by the network view and sets up the model, clothes and tags accordingly. The local avatar
 * then turns touches into walking, a whisper tab, a talk or a hit: a tap picks a target, and
 * TargetStep acts once the avatar is near enough. A copy instead watches its profile text and
 * rebuilds its name, model and map mark when that changes. Warps also belong to the local avatar
 * alone, and block target handling once begun.
 */
#include "park/ParkPlayerController.h"

#include "engine/core/Live.h"

#include <glm/geometric.hpp>

#include "data/DataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/net/Network.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "park/BalloonController.h"
#include "park/ChatUIController.h"
#include "park/FadeScreenController.h"
#include "park/MinimapController.h"
#include "park/NetworkController.h"
#include "park/NetworkSyncCharacter.h"
#include "park/ParkMovement.h"
#include "park/ParkNPCController.h"
#include "park/ParkPlayerChangeCloth.h"
#include "park/ParkPlayerClothesForAllController.h"
#include "park/ParkUIController.h"
#include "park/ShowNameUIController.h"
#include "shell/ParkSceneDataManager.h"
#include "park/PlayerEventController.h"
#include "player/CameraController.h"
#include "shell/WarpPoint.h"

namespace Brindle {

REGISTER_COMPONENT(ParkPlayerController)

namespace {

// Turns a weak reference into a plain pointer for immediate use; the pointer does not keep the
// object alive, so it should not be stored.
engine::GameObject* liveObject(const std::weak_ptr<engine::GameObject>& w) {
    auto o = w.lock();
    return o && o->alive() ? o.get() : nullptr;
}

// Avatars in creation order: the name registry.
std::vector<std::weak_ptr<engine::Component>>& registry() {
    // Built on the first call, so it is ready for the first avatar whatever the order in which
    // static objects are set up.
    static std::vector<std::weak_ptr<engine::Component>> all;
    return all;
}
}  // namespace

// ---------------- look-ups ----------------

ParkPlayerController* ParkPlayerController::Instance() { return engine::Live<ParkPlayerController>(instance_); }

// Also tidies the registry: entries whose avatar is gone are erased on the way. An avatar waiting
// to be destroyed is left out of the result but keeps its entry until it is really dead. The
// result is a separate list, so a caller can loop over it while avatars come and go in the
// registry.
std::vector<ParkPlayerController*> ParkPlayerController::All() {
    std::vector<ParkPlayerController*> out;
    auto& r = registry();
    for (auto it = r.begin(); it != r.end();) {
        auto* p = engine::Live<ParkPlayerController>(*it);
        if (!p || !p->gameObject->alive()) {
            it = r.erase(it);
            continue;
        }
        if (!p->gameObject->destroyPending()) out.push_back(p);
        ++it;
    }
    return out;
}

// With equal names the avatar created first wins.
ParkPlayerController* ParkPlayerController::FindByName(const std::string& name) {
    for (auto* p : All())
        if (p->playerName == name) return p;
    return nullptr;
}

engine::GameObject* ParkPlayerController::FindSceneObject(const std::string& name) {
    for (const auto& o : engine::World::Get().objects()) {
        if (!o->alive() || o->destroyPending() || !o->activeInHierarchy() || o->name != name) continue;
        // Avatars are renamed to their player names, so a player could bear the name of a scene
        // object. Anything that is an avatar or sits under one is passed over.
        if (o->GetComponentInParent<ParkPlayerController>()) continue;
        return o.get();
    }
    return nullptr;
}

ParkMovement* ParkPlayerController::parkMove() const { return engine::Live<ParkMovement>(parkMove_); }
ParkPlayerChangeCloth* ParkPlayerController::clothes() const {
    return clothesCtrl.Get<ParkPlayerChangeCloth>(gameObject);
}
ParkPlayerClothesForAllController* ParkPlayerController::otherClothes() const {
    return otherClothesCtrl.Get<ParkPlayerClothesForAllController>(gameObject);
}
engine::GameObject* ParkPlayerController::characterObj() const { return liveObject(characterObj_); }
engine::GameObject* ParkPlayerController::currentTarget() const { return liveObject(currentTarget_); }
engine::GameObject* ParkPlayerController::tapBegan() const { return liveObject(tapBegan_); }
engine::GameObject* ParkPlayerController::tapEnded() const { return liveObject(tapEnded_); }

NetworkSyncCharacter* ParkPlayerController::SyncCharacter() {
    // The component is looked up when first needed and again after the cached one has gone, so one
    // added later is still found.
    if (!engine::Live<NetworkSyncCharacter>(syncCharacter_))
        if (auto* s = gameObject->GetComponent<NetworkSyncCharacter>()) syncCharacter_ = s->weak_from_this();
    return engine::Live<NetworkSyncCharacter>(syncCharacter_);
}

PlayerEventController* ParkPlayerController::GetEventCtrl() {
    if (!engine::Live<PlayerEventController>(eventCtrl_))
        if (auto* e = gameObject->GetComponent<PlayerEventController>()) eventCtrl_ = e->weak_from_this();
    return engine::Live<PlayerEventController>(eventCtrl_);
}

bool ParkPlayerController::IsLocal() const { return local_; }

// ---------------- set-up ----------------

void ParkPlayerController::Awake() {
    registry().push_back(weak_from_this());
    auto* view = gameObject->GetComponent<engine::net::NetworkView>();
    ParkUIController::RefreshShader(gameObject);
    parkPlayerProfileStr.clear();
    lastParkPlayerProfileStr.clear();
    ParkMovement* move = gameObject->GetComponent<ParkMovement>();
    // The movement component has to exist before the set-up below, which hands it the model to
    // animate.
    if (!move) move = gameObject->AddComponent<ParkMovement>();
    parkMove_ = move->weak_from_this();
    // An avatar without a network view counts as a copy and takes no input.
    local_ = view && view->IsMine();
    if (local_) setupLocal();
    else setupRemote();
}

// Keeps one gender model and removes the other. "female" keeps the girl and "male" the boy; for
// any other text the flag decides: true leaves both models untouched, false falls back to the boy.
// When the wanted model is missing nothing changes, so the avatar is not left without a body.
void ParkPlayerController::chooseModel(const std::string& wanted, bool keepBothOtherwise) {
    engine::GameObject* boy = boyObj.Resolve(gameObject);
    engine::GameObject* girl = girlObj.Resolve(gameObject);
    engine::GameObject *keep = nullptr, *drop = nullptr;
    if (wanted == "female") {
        keep = girl;
        drop = boy;
    } else if (wanted == "male" || !keepBothOtherwise) {
        keep = boy;
        drop = girl;
    }
    if (!keep) return;
    if (drop && drop != keep) {
        // Switched off at once, because an object can stay alive for a while with its destruction
        // pending.
        drop->SetActive(false);
        engine::World::Get().Destroy(drop);
    }
    keep->SetActive(true);
    // The dresser reference moves to the kept model, so that dress works on that one.
    if (keep->GetComponent<ParkPlayerChangeCloth>()) clothesCtrl.Set(keep);
    characterObj_ = keep->weak();
}

void ParkPlayerController::dress(const AvatarParkProfile& profile) {
    if (ParkPlayerChangeCloth* c = clothes()) {
        // Clothes come first: the hat is fastened to a bone of the hair piece, which has to be
        // chosen by then.
        c->SetupCurrentClothesForParkScene(profile);
        if (ParkPlayerClothesForAllController* o = otherClothes()) o->SetCurrentItemForParkScene(profile, c);
    }
}

void ParkPlayerController::setupLocal() {
    instance_ = weak_from_this();
    AvatarParkProfile* saved = DataManager::avatarParkProfile;
    playerName = saved ? saved->AvatarName : "";
    gameObject->name = playerName;
    gender = saved ? saved->Gender : "";
    // The model is chosen before dressing and before the animator is set, since both work on the
    // model kept here.
    chooseModel(gender, true);
    if (!characterObj()) {
        // A gender that is neither keeps both models; the editor's dresser and model stay.
        if (ParkPlayerChangeCloth* c = clothes()) characterObj_ = c->gameObject->weak();
    }
    if (saved) dress(*saved);
    if (ParkMovement* m = parkMove()) m->SetAnimator(characterObj(), this);
    // The same JSON form that UpdateProfile parses on a copy.
    parkPlayerProfileStr = saved ? saved->GetJson() : "";
    gameObject->tag = "Player";
    if (auto* ears = gameObject->GetComponent<engine::AudioListener>()) ears->SetEnabled(true);
    if (ShowNameUIController* tag = ShowNameUIController::Instance())
        tag->ActivePlayerName(playerName, namePos.Resolve(gameObject), gameObject);
}

void ParkPlayerController::setupRemote() {
    if (auto* col = gameObject->GetComponent<engine::Collider>()) col->isTrigger = true;
    // Nothing on a copy acts on the volumes it passes (warps and camera areas
    // are the local avatar's): without its body its collider stays for taps
    // alone, and no longer pairs with every volume and every other copy.
    if (auto* body = gameObject->GetComponent<engine::Rigidbody>()) engine::World::Get().Destroy(body);
    // The copy asks for the owner's lasting emote once its first profile is on (UpdateProfile).
    if (engine::Transform* cam = transform().Find("PlayerCamera")) {
        cam->gameObject->SetActive(false);
        engine::World::Get().Destroy(cam->gameObject);
    }
    if (auto* ears = gameObject->GetComponent<engine::AudioListener>()) engine::World::Get().Destroy(ears);
    gameObject->setLayer(kRemoteLayer);
    // CheckRaycastToMove tests this tag to open a whisper tab instead of walking.
    gameObject->tag = "AnotherPlayer";
}

void ParkPlayerController::Start() {
    if (local_) {
        SetupMainMapItem(characterObj());
        if (FadeScreenController* f = FadeScreenController::Instance()) f->FadeInScreen();
    }
    layerMask = kTapMask;
    // Called only to fill the cached reference; the result is not needed here.
    GetEventCtrl();
}

void ParkPlayerController::OnDestroy() {
    if (BalloonController* c = BalloonController::Instance()) c->RemoveBalloon(balloonPos.Resolve(gameObject));
    // The map mark is a separate object held by a weak reference, so it does not go with the
    // avatar by itself.
    if (engine::GameObject* item = liveObject(mmItem_)) engine::World::Get().Destroy(item);
    // The comparison keeps the end of another player's copy from clearing the reference to the
    // local avatar.
    if (engine::Live<ParkPlayerController>(instance_) == this) instance_.reset();
}

void ParkPlayerController::SetupMainMapItem(engine::GameObject* model) {
    if (MinimapController* c = MinimapController::Instance()) c->SetMainTarget(model);
}

void ParkPlayerController::SetupMapItem() {
    MinimapController* map = MinimapController::Instance();
    engine::GameObject* item = map ? map->SetAnotherPlayer(characterObj()) : nullptr;
    mmItem_ = item ? item->weak() : std::weak_ptr<engine::GameObject>();
    // Both flags change even when the map gave no item, so the set-up is not tried again every
    // frame.
    isNeedSetMinimap = false;
    isShowSetMinimap = true;
}

void ParkPlayerController::GetCurrentEmotion() {
    if (NetworkSyncCharacter* s = SyncCharacter()) s->GetCurrentEmotion();
}

void ParkPlayerController::SendCurrentEmotion() {
    if (NetworkSyncCharacter* s = SyncCharacter()) s->SendCurrentEmotion();
}

void ParkPlayerController::ShowHitEmotion() {
    ParkMovement* m = parkMove();
    // The model is first turned to the rotation held by the movement component, so that the hit
    // animation plays facing that way.
    if (engine::GameObject* model = characterObj(); model && m) model->transform.setRotation(m->playerRotation);
    if (PlayerEventController* e = GetEventCtrl()) e->ShowHitAnimation(characterObj());
}

// ---------------- every frame ----------------

void ParkPlayerController::Update() {
    if (local_) {
        // Taps are read every frame, so that no touch that begins or ends is missed.
        if (isEnable) TapInput();
        // Runs after the taps, so a target picked by a release is checked in the same frame. It
        // also runs while isEnable is off, so a target picked earlier can still be reached.
        TargetStep();
        return;
    }
    UpdateProfile();
}

void ParkPlayerController::UpdateProfile() {
    // The work below is done only when the text differs from the one handled last; in other frames
    // just the pending name tag and map mark are looked at.
    if (parkPlayerProfileStr != lastParkPlayerProfileStr) {
        if (!profile_) profile_ = std::make_unique<AvatarParkProfile>();
        bool read = parkPlayerProfileStr.empty() ||
                    profile_->TryInit(parkPlayerProfileStr, TextForm::JsonOnly);
        // Stored whether or not the text could be read, so a text that fails to parse is tried
        // once and not in every frame.
        lastParkPlayerProfileStr = parkPlayerProfileStr;
        if (read && !parkPlayerProfileStr.empty()) {
            // Has to be tested before playerName is overwritten: the tag is requested when a name
            // first arrives.
            if (playerName.empty() && !profile_->AvatarName.empty()) isNeedShowName = true;
            if (!isShowSetMinimap && !isNeedSetMinimap) isNeedSetMinimap = true;
            playerName = profile_->AvatarName;
            if (gender != profile_->Gender) {
                // The order matters: chooseModel sets the body and its dresser, the animator then
                // takes that body, and dress works on that dresser. With false, a gender that is
                // neither text gives the boy model.
                chooseModel(profile_->Gender, false);
                if (ParkMovement* m = parkMove()) m->SetAnimator(characterObj(), this);
                dress(*profile_);
            }
            gender = profile_->Gender;
            gameObject->name = playerName;
            // Asked once per copy, even if further profiles arrive.
            if (!askedEmotion_) {
                askedEmotion_ = true;
                GetCurrentEmotion();
            }
        }
    }
    // The flag stays up until the name display exists, so a profile that arrives before it is not
    // lost. The map mark below waits in the same way.
    if (ShowNameUIController* tag = ShowNameUIController::Instance(); isNeedShowName && tag) {
        tag->ActivePlayerName(playerName, namePos.Resolve(gameObject), gameObject);
        isNeedShowName = false;
    }
    if (isNeedSetMinimap && MinimapController::Instance()) SetupMapItem();
}

bool ParkPlayerController::overInterface() const { return engine::EventSystem::IsPointerOverGameObject(); }

void ParkPlayerController::TapInput() {
    // Exactly one finger steers. A second finger suspends reading, and the avatar keeps the
    // destination it had.
    if (engine::Input::touchCount() != 1) return;
    engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        ++touchesRead_;
        // Cleared before the interface check, so a touch that begins on a button does not leave
        // the objects of the previous tap behind.
        tapBegan_.reset();
        tapEnded_.reset();
    }
    if (overInterface()) return;
    if (touch.phase == engine::TouchPhase::Began) {
        CheckRaycastToMove(touch.position, true);
    } else if (touch.phase == engine::TouchPhase::Ended) {
        ReleaseTouch(touch.position);
    } else if (touch.phase != engine::TouchPhase::Canceled) {
        // Holding and dragging the finger keeps steering.
        CheckRaycastToMove(touch.position);
    }
}

// Returns false over the interface, without a main camera or when the ray hits nothing; otherwise
// true, also when the hit opened a whisper tab and no walk began.
bool ParkPlayerController::CheckRaycastToMove(const glm::vec2& screen, bool marker) {
    if (overInterface()) return false;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(glm::vec3(screen, 0.0f)), hit, engine::Physics::Infinity,
                                  layerMask))
        return false;
    if (marker) ActiveTouchScreen::Active(hit.point);
    // Any hit drops the previous target, so tapping elsewhere calls off a talk or hit that was
    // still being walked to. It also happens on each frame of a held finger, which is why a target
    // is picked only at release.
    currentTarget_.reset();
    engine::GameObject* o = hit.gameObject();
    if (marker) tapBegan_ = o->weak();
    if (o->CompareTag("AnotherPlayer")) {
        auto* other = o->GetComponentInParent<ParkPlayerController>();
        // The tapped collider may sit on a child of the avatar, so the name comes from the
        // controller above it; the object's own name is used when there is none.
        if (ChatUIController* ui = ChatUIController::Instance()) ui->OpenWhisperTab(other ? other->playerName : o->name);
        return true;
    }
    if (ParkMovement* m = parkMove()) m->MoveTo(hit.point);
    return true;
}

// Picks the target at the end of a touch, after the steering calls that would have cleared it. A
// release on plain ground picks nothing, and the avatar goes on to the last point it was sent to.
void ParkPlayerController::ReleaseTouch(const glm::vec2& screen) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(glm::vec3(screen, 0.0f)), hit, engine::Physics::Infinity,
                                  layerMask))
        return;
    engine::GameObject* o = hit.gameObject();
    tapEnded_ = o->weak();
    PlayerEventController* e = GetEventCtrl();
    if (o->CompareTag("NPC") || (e && e->IsClickOnEventTagForAttack(o))) {
        currentTarget_ = o->weak();
        if (ParkMovement* m = parkMove()) m->MoveTo(hit.point);
    }
}

void ParkPlayerController::TargetStep() {
    engine::GameObject* target = currentTarget();
    if (isMoveAway || !target) return;
    ParkMovement* m = parkMove();
    engine::NavMeshAgent* agent = m ? m->Agent() : nullptr;
    if (!agent) return;
    // Measured to the agent's destination and not to the target's own position, so reaching the
    // place it was sent to is what counts, even for a large object whose centre lies further away.
    currentDistanceFromTarget = glm::distance(transform().position(), agent->destination());
    PlayerEventController* e = GetEventCtrl();
    // The attack test comes first, so an object that passes it is hit even if it is also tagged as
    // an NPC.
    if (e && e->IsClickOnEventTagForAttack(target)) {
        if (currentDistanceFromTarget < kHitDistance) {
            m->Stop();
            e->Hit(target, characterObj());
            // Dropping the target makes one tap act once; otherwise the hit would repeat every
            // frame while the avatar stands within range.
            currentTarget_.reset();
        }
    } else if (target->CompareTag("NPC")) {
        if (currentDistanceFromTarget < kTalkDistance) {
            m->Stop();
            // Select does nothing on an inactive villager, but the target is dropped all the same,
            // so the tap is used up.
            if (auto* c = target ? target->GetComponent<ParkNPCController>() : nullptr) c->Select(gameObject);
            currentTarget_.reset();
        }
    }
}

// ---------------- warps ----------------

void ParkPlayerController::OnTriggerEnter(engine::Collider* other) {
    // Copies never warp here, and isMoveAway keeps a second volume, touched on the way out, from
    // starting another warp.
    if (!local_ || isMoveAway || !other || !other->CompareTag(WarpPoint::kPlainTag)) return;
    auto* warp = other->gameObject->GetComponent<WarpPoint>();
    if (!warp) return;
    isMoveAway = true;
    StartCoroutine(Warp(warp->weak_from_this()), "Warp");
}

// Halts the avatar, walks it to the warp point for a second, then fades out for another second and
// changes scene, about two seconds in all. The warp point is passed as a weak reference because it
// could be gone when the routine resumes.
engine::Routine ParkPlayerController::Warp(std::weak_ptr<engine::Component> w) {
    isMoveAway = true;
    ParkMovement* m = parkMove();
    engine::NavMeshAgent* agent = m ? m->Agent() : nullptr;
    if (agent) agent->stoppingDistance = 100000.0f;  // halts where it is
    co_await engine::NextFrame();
    auto* warp = engine::Live<WarpPoint>(w);
    if (!warp) co_return;
    // Copied before the waits below, so the later steps need only the name and not the warp point
    // itself.
    std::string scene = warp->GetScene();
    // Fetched again, because the pointer from before the wait may no longer be valid.
    agent = m ? m->Agent() : nullptr;
    if (agent) {
        // Undoes the huge stopping distance set above; with it the agent would count as arrived
        // and not walk to the warp point.
        agent->stoppingDistance = 0.0f;
        agent->SetDestination(warp->GetWarpPoint()->position());
        agent->setIsStopped(false);
    }
    co_await engine::WaitForSeconds(1.0f);
    if (FadeScreenController* f = FadeScreenController::Instance()) f->FadeOutScreen();
    co_await engine::WaitForSeconds(1.0f);
    NetworkController* net = NetworkController::Instance();
    if (scene == "VillageScene2") {
        if (ProfileSlot* s = DataManager::Slot(); s && s->LastScene == ParkSceneDataManager::parkLobbyScene) {
            // Leaving for the village must not record the lobby as the last scene, so the two
            // fields trade places: with LastScene the lobby and CameForm "A", they end as "A" and
            // the lobby. LastScene has to be overwritten first, while CameForm still holds the old
            // value.
            s->LastScene = s->CameForm;
            s->CameForm = ParkSceneDataManager::parkLobbyScene;
        }
        // Saved before the connection is closed, and also when the fields did not have to be
        // swapped.
        DataManager::SaveProfile();
        if (net) net->Disconnect();
    } else if (net) {
        net->LoadNetworkScene(scene);
    }
}

}  // namespace Brindle
