/*
 * Turns walk and emote orders into animation, facing and sound for one avatar. MoveTo and
 * SetEmotion record an order in currentEmotion, isUpToIdle and backUpTG; LateUpdate compares these
 * with the animator's state, completes a stand-up, ends finished emotes and feeds in the walking
 * speed. SetAnimator must come first: until it binds the animation controller, orders are dropped
 * and LateUpdate does nothing. IsLocal splits most paths, since a remote avatar follows streamed
 * values and sends nothing back.
 */
#include "park/ParkMovement.h"

#include "engine/core/Live.h"

#include <glm/geometric.hpp>

#include "engine/nav/NavMesh.h"
#include "engine/net/Network.h"
#include "park/NetworkController.h"
#include "park/NetworkSyncCharacter.h"
#include "park/ParkBaseAnimationController.h"
#include "park/ParkPlayerController.h"
#include "park/ParkPlayerSfxController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkMovement)

namespace {
// The order must match PlayerEmotionState, whose values index this array: SIT is 2 and kNames[2]
// is "SIT". A new emote also needs the bound in EmotionOf raised.
const char* kNames[] = {"NONE", "HI", "SIT", "DANCE", "REVEL", "NO"};

}  // namespace

const char* ParkMovement::EmotionName(PlayerEmotionState s) { return kNames[static_cast<int>(s)]; }

// The match is exact, including case; an unknown name gives nullopt.
std::optional<ParkMovement::PlayerEmotionState> ParkMovement::EmotionOf(const std::string& name) {
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i]) return static_cast<PlayerEmotionState>(i);
    return std::nullopt;
}

ParkMovement* ParkMovement::Instance() { return engine::Live<ParkMovement>(instance_); }

void ParkMovement::GetViewAndSyncChar() {
    if (!engine::Live<engine::net::NetworkView>(view_))
        if (auto* v = gameObject->GetComponent<engine::net::NetworkView>()) view_ = v->weak_from_this();
    if (!engine::Live<NetworkSyncCharacter>(syncChar_))
        if (auto* s = gameObject->GetComponent<NetworkSyncCharacter>()) syncChar_ = s->weak_from_this();
}

// Falls back to a direct search when the view is not cached yet. An avatar without a view counts
// as remote.
bool ParkMovement::IsLocal() const {
    auto* v = engine::Live<engine::net::NetworkView>(view_);
    if (!v) v = gameObject->GetComponent<engine::net::NetworkView>();
    return v && v->IsMine();
}

NetworkSyncCharacter* ParkMovement::syncChar() const {
    if (auto* s = engine::Live<NetworkSyncCharacter>(syncChar_)) return s;
    return gameObject->GetComponent<NetworkSyncCharacter>();
}

ParkPlayerSfxController* ParkMovement::sfx() const { return engine::Live<ParkPlayerSfxController>(sfx_); }
ParkPlayerAnimationController* ParkMovement::animCtrl() const { return engine::Live<ParkPlayerAnimationController>(animCtrl_); }
ParkPlayerController* ParkMovement::playerControl() const { return engine::Live<ParkPlayerController>(playerControl_); }

engine::GameObject* ParkMovement::mainCharacter() const {
    auto o = mainCharacter_.lock();
    return o && o->alive() ? o.get() : nullptr;
}

void ParkMovement::StartUp() {
    GetViewAndSyncChar();
    if (auto* s = gameObject->GetComponent<ParkPlayerSfxController>()) sfx_ = s->weak_from_this();
    // Needs the view fetched above, and keeps remote avatars from taking over Instance().
    if (IsLocal()) instance_ = weak_from_this();
    ParkBaseMovement::StartUp();
    // The code turns the model; the agent leaves the object's rotation alone.
    if (engine::NavMeshAgent* a = Agent()) a->updateRotation = false;
}

void ParkMovement::OnDestroy() {
    // An instance_ that already points to another avatar is left alone.
    if (engine::Live<ParkMovement>(instance_) == this) instance_.reset();
}

void ParkMovement::turnModel(const glm::quat& q) {
    if (engine::GameObject* m = mainCharacter()) m->transform.setRotation(q);
}

void ParkMovement::SetAnimator(engine::GameObject* model, ParkPlayerController* player) {
    GetViewAndSyncChar();
    mainCharacter_ = model ? model->weak() : std::weak_ptr<engine::GameObject>();
    playerControl_ = player ? player->weak_from_this() : std::weak_ptr<engine::Component>();
    if (!animCtrl())
        if (auto* a = gameObject->GetComponent<ParkPlayerAnimationController>()) animCtrl_ = a->weak_from_this();
    if (auto* a = animCtrl()) a->SetAnimator(gameObject);
    if (!IsLocal()) {
        turnModel(playerRotation);
        return;
    }
    NetworkController* net = NetworkController::Instance();
    // The identity rotation marks "nothing kept". It is put back after use, so a kept facing is
    // applied to one model only.
    if (net && net->lastRotationInScene != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        turnModel(net->lastRotationInScene);
        net->lastRotationInScene = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    // Read back from the model, so playerRotation agrees with it whether or not a kept facing was
    // applied.
    if (engine::GameObject* m = mainCharacter()) playerRotation = m->transform.rotation();
}

bool ParkMovement::CanTakeOrders() const {
    ParkPlayerAnimationController* a = animCtrl();
    // This test must come before GetAnimator() is dereferenced below.
    if (!a || !a->IsHadAnimator()) return false;
    return !a->GetAnimator()->IsInTransition(0);
}

void ParkMovement::MoveTo(const glm::vec3& target) {
    if (!CanTakeOrders()) return;
    if (currentEmotion == kSit) {
        SetSitEmotionBackToIdle(target);
    } else if (isUpToIdle) {
        backUpTG = target;
    } else {
        SetEmotionBackToRun();
        ParkBaseMovement::MoveTo(target);
    }
    // This also cancels an emote waiting for the stand-up, so LateUpdate walks to backUpTG instead
    // of playing it.
    currentEmotion = kNone;
}

void ParkMovement::SetSitEmotionBackToIdle(const glm::vec3& target) {
    ParkPlayerAnimationController* a = animCtrl();
    bool local = IsLocal();
    // A local avatar already idle or running has nothing to get up from, so nothing is changed or
    // sent. A remote one skips the test and obeys the order as received.
    if (local && a && (a->IsIdleState() || a->IsRunState())) return;
    // The value stays set until LateUpdate finds the avatar up and returns it to 0.
    if (a) a->SetFloat("SitBackToIdle", 0.6f);
    isUpToIdle = true;
    currentEmotion = kNone;
    backUpTG = target;
    if (local)
        if (NetworkSyncCharacter* s = syncChar()) s->SendChangeSitToIdle(target);
}

void ParkMovement::SetEmotionBackToRun() {
    ParkPlayerAnimationController* a = animCtrl();
    bool local = IsLocal();
    if (local && a && (a->IsIdleState() || a->IsRunState())) return;
    if (a) a->SetTrigger("BackToRun");
    currentEmotion = kNone;
    if (local)
        if (NetworkSyncCharacter* s = syncChar()) s->SendChangeEmotionToRun();
}

void ParkMovement::SetEmotion(const std::string& requested) {
    if (!CanTakeOrders()) return;
    ParkPlayerAnimationController* a = animCtrl();
    engine::NavMeshAgent* agent = Agent();
    if (a->IsRunState() && agent) {
        // The speed is taken before the agent is told to stop, so the animator gets the speed of
        // the run being broken off.
        float speed = glm::length(agent->velocity());
        agent->setIsStopped(true);
        a->SetFloat("Velocity", speed);
    }
    std::string name = requested;
    bool local = IsLocal();
    if (currentEmotion == kSit || (!local && isUpToIdle)) {
        // An emote while sitting only stands the avatar up.
        if (local) SetSitEmotionBackToIdle(transform().position());
        // A remote avatar that is sitting or still rising also drops the requested emote. For the
        // local one, the stand-up target was its own position, so it doesn't walk off afterwards.
        name = kNone;
    }
    currentEmotion = name;
    if (isUpToIdle) return;  // it plays once the avatar is up
    ShowEmotion();
}

void ParkMovement::ShowEmotion() {
    static const struct {
        const char* emote;
        const char* trigger;
        ParkPlayerSfxController::ParkPlayerSfxAction male, female;
    } kShows[] = {
        {"HI", "Emotion1", ParkPlayerSfxController::MEMO1, ParkPlayerSfxController::FEMO1},
        {"REVEL", "Emotion2", ParkPlayerSfxController::MEMO2, ParkPlayerSfxController::FEMO2},
        {"NO", "Emotion3", ParkPlayerSfxController::MEMO3, ParkPlayerSfxController::FEMO3},
        {"SIT", "Emotion4", ParkPlayerSfxController::MEMO4, ParkPlayerSfxController::FEMO4},
        {"DANCE", "Emotion5", ParkPlayerSfxController::MEMO5, ParkPlayerSfxController::FEMO5},
    };
    // "NONE" and unknown names match no row, so nothing plays. The trigger numbers do not follow
    // the enum: REVEL is 4 there but uses "Emotion2".
    for (const auto& s : kShows) {
        if (currentEmotion != s.emote) continue;
        if (ParkPlayerAnimationController* a = animCtrl()) a->SetTrigger(s.trigger);
        ParkPlayerController* p = playerControl();
        // Any other gender, or no bound player, gets the male sound.
        bool female = p && p->gender == "female";
        if (ParkPlayerSfxController* x = sfx()) x->PlaySFX(female ? s.female : s.male);
        return;
    }
}

void ParkMovement::LookAt(engine::Transform* target) {
    engine::GameObject* m = mainCharacter();
    if (!m || !target) return;
    glm::vec3 at = target->position();
    // Taking the model's own height keeps it upright: a target above or below turns it sideways
    // only. A target at the same spot gives no direction, hence the length test that follows.
    at.y = m->transform.position().y;
    if (glm::length(at - m->transform.position()) < 1e-4f) return;
    m->transform.LookAt(at);
    playerRotation = m->transform.rotation();
}

float ParkMovement::magnitude() const {
    if (!IsLocal()) {
        NetworkSyncCharacter* s = syncChar();
        return s ? s->Magnitude() : 0.0f;
    }
    engine::NavMeshAgent* a = Agent();
    return a ? glm::length(a->velocity()) : 0.0f;
}

glm::vec3 ParkMovement::velocityForSteps() const {
    // A remote avatar's agent walks no path of its own; its velocity is the streamed one.
    if (!IsLocal()) {
        NetworkSyncCharacter* s = syncChar();
        return s ? s->velocity : glm::vec3(0.0f);
    }
    engine::NavMeshAgent* a = Agent();
    return a ? a->velocity() : glm::vec3(0.0f);
}

// Runs each frame in a fixed order: stand-up first, then the emote, then walking. The early
// returns keep walking speed and footsteps from being updated while an earlier stage holds the
// avatar.
void ParkMovement::LateUpdate() {
    ParkPlayerAnimationController* a = animCtrl();
    if (!a || !a->IsHadAnimator()) return;
    bool local = IsLocal();
    if (isUpToIdle) {
        if (local) {
            // The local avatar must reach idle before the kept order is carried out.
            if (!a->IsIdleState()) return;
            isUpToIdle = false;
            // An emote ordered during the stand-up wins over the kept walk target. The walk goes
            // straight to the base MoveTo, because this class's own could refuse it during a
            // transition and the target would be lost.
            if (currentEmotion != kNone) {
                ShowEmotion();
            } else {
                // The walk that waited for the avatar to stand up (the agent may have stopped for the sit).
                ParkBaseMovement::MoveTo(backUpTG);
                backUpTG = glm::vec3(0.0f);
            }
            a->SetFloat("SitBackToIdle", 0.0f);
            return;
        }
        // A remote avatar may pass straight into running, so that counts as up too. It starts no
        // walk here, as its movement is streamed; until it is up, it carries on to the code below.
        if (a->IsIdleState() || a->IsRunState()) {
            a->SetFloat("SitBackToIdle", 0.0f);
            isUpToIdle = false;
            if (currentEmotion != kSit) currentEmotion = kNone;
            return;
        }
    }
    if (currentEmotion != kNone) {
        // Back in idle means the emote has finished. SIT is excepted, because only an order ends
        // it.
        if (!a->IsIdleState() || currentEmotion == kSit) return;
        currentEmotion = kNone;
    }
    // Footsteps start above 0.1, but the model turns only above 0.3: at speed 0.2 the steps sound
    // while the facing stays.
    if (ParkPlayerSfxController* x = sfx()) {
        if (glm::length(velocityForSteps()) > 0.1f) x->PlayWalk(ParkPlayerSfxController::WALK, true);
        else x->StopWalkSound();
    }
    float m = magnitude();
    a->SetFloat("Velocity", m);
    engine::GameObject* model = mainCharacter();
    if (m > 0.3f && model) {
        if (!local) {
            turnModel(playerRotation);
        } else if (engine::NavMeshAgent* agent = Agent()) {
            glm::vec3 v = agent->velocity();
            // The vertical part is dropped so that slopes don't tilt the model. A velocity of (0,
            // 2, 0) has magnitude 2 but flattens to zero, which gives no direction to face, so the
            // length is tested again.
            v.y = 0.0f;
            if (glm::length(v) > 1e-4f) {
                model->transform.LookAt(model->transform.position() + v);
                playerRotation = model->transform.rotation();
            }
        }
    }
}

}  // namespace Brindle
