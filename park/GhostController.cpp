/*
 * Drives a ghost through a small state machine on top of ParkBaseMovement. StartUp takes a random
 * path, puts the ghost on one of its points and sends it to the next; Update notices the arrival
 * and starts a rest, whose timer calls GoToNextPoint again. Tricks run on a second timer that only
 * raises a flag, which Update spends. For a playful ghost Update also compares the distance to the
 * local avatar and switches in and out of FOLLOW.
 */
#include "park/GhostController.h"

#include "engine/core/Live.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "park/ParkBaseAnimationController.h"
#include "park/ParkMovement.h"
#include "park/PathScript.h"

namespace Brindle {

REGISTER_COMPONENT(GhostController)

namespace {
// How near the agent's destination counts as there.
constexpr float kArrived = 0.2f;
// A following ghost is that much slower than the avatar, so a walking avatar outruns it.
constexpr float kFollowSpeed = 0.75f;
}  // namespace

const char* GhostController::StateName(State s) {
    // Indexed by the enum's value, so the order must match State.
    static const char* names[] = {"IDLE", "FOLLOW", "MOVE", "TRICK"};
    return names[static_cast<int>(s)];
}

const char* GhostController::TypeName(GhostType t) { return t == GhostType::PLAYFUL ? "PLAYFUL" : "NORMAL"; }

PathScript* GhostController::path() const { return engine::Live<PathScript>(path_); }
ParkBaseAnimationController* GhostController::animationCtrl() const {
    return engine::Live<ParkBaseAnimationController>(animationCtrl_);
}
// Held weakly: once the point's object is destroyed this gives nullptr, and the callers treat that
// as having no point.
engine::Transform* GhostController::currentPoint() const {
    auto o = currentPoint_.lock();
    return o && o->alive() ? &o->transform : nullptr;
}

void GhostController::Awake() {
    // Invoke finds methods by these names, so they must match the strings passed to it below.
    RegisterMethod("GoToNextPoint", [this] { GoToNextPoint(); });
    RegisterMethod("SetTrickIdle", [this] { SetTrickIdle(); });
}

void GhostController::StartUp() {
    ParkBaseMovement::StartUp();
    if (engine::NavMeshAgent* a = Agent()) defaultSpeed = a->speed;
    if (ParkPathManager* paths = ParkPathManager::Instance())
        if (PathScript* p = paths->GetRandomPath()) path_ = p->weak_from_this();
    if (auto* anim = gameObject->GetComponent<ParkBaseAnimationController>()) {
        anim->SetAnimator(gameObject);
        animationCtrl_ = anim->weak_from_this();
    }
    if (ghostType == GhostType::NORMAL) WaitToTrick();
    // This first pick is the starting place; GoToNextPoint below picks again for the first
    // destination.
    SetNextPoint();
    // Without a path the ghost stays where the scene put it.
    engine::Transform* at = currentPoint();
    if (!at) return;
    // With an agent the ghost is moved through Warp, so that the agent's own position goes along
    // with it.
    if (engine::NavMeshAgent* a = Agent()) a->Warp(at->position());
    else transform().setPosition(at->position());
    GoToNextPoint();
}

void GhostController::SetNextPoint() {
    PathScript* p = path();
    engine::Transform* next = p ? p->GetRandomPoint(currentPoint()) : nullptr;
    currentPoint_ = next ? next->gameObject->weak() : std::weak_ptr<engine::GameObject>();
}

void GhostController::GoToNextPoint() {
    SetNextPoint();
    engine::Transform* next = currentPoint();
    if (!next) {
        // No point to walk to: the ghost stands.
        state = State::IDLE;
        return;
    }
    state = State::MOVE;
    MoveTo(next->position());
}

void GhostController::WaitToGoToNextPoint() {
    state = State::IDLE;
    if (auto* anim = animationCtrl()) anim->SetFloat("velocity", 0.0f);
    RandomWaitDelay();
    Invoke("GoToNextPoint", waitDelay);
}

void GhostController::WaitToTrick() {
    RandomTrickDelay();
    Invoke("SetTrickIdle", trickDelay);
}

void GhostController::SetTrickIdle() {
    // Only a request: Update plays the trick when the ghost is under way. The timer is started
    // again at once, so requests keep coming, and two before one is played count as one.
    isWaitToTrick = true;
    WaitToTrick();
}

void GhostController::RandomWaitDelay() { waitDelay = engine::Random::Range(minWaitDelay, maxWaitDelay); }
void GhostController::RandomTrickDelay() { trickDelay = engine::Random::Range(minTrickDelay, maxTrickDelay); }

void GhostController::Update() {
    engine::NavMeshAgent* a = Agent();
    // A resting ghost is skipped; still standing at its destination, it would otherwise start a
    // new rest timer every frame.
    if (a && !isPause && state != State::IDLE) {
        ParkBaseAnimationController* anim = animationCtrl();
        // Arrival is tested first, so a trick that falls due at the destination waits until the
        // ghost walks again. A following ghost near its destination just stays in FOLLOW.
        if (glm::distance(transform().position(), a->destination()) <= kArrived) {
            if (state == State::MOVE) WaitToGoToNextPoint();
        } else if (isWaitToTrick) {
            if (anim) anim->SetTrigger("trick");
            isWaitToTrick = false;
        } else if (state != State::FOLLOW) {
            if (anim) anim->SetFloat("velocity", glm::length(a->velocity()));
        }
    }
    if (ghostType == GhostType::PLAYFUL) CheckDistanceFromPlayer();
}

void GhostController::CheckDistanceFromPlayer() {
    ParkMovement* player = ParkMovement::Instance();
    engine::NavMeshAgent* a = Agent();
    if (!player || !a) return;
    glm::vec3 at = player->transform().position();
    ParkBaseAnimationController* anim = animationCtrl();
    if (glm::distance(transform().position(), at) <= distanceToFollow) {
        // Speed and animation change only on entering FOLLOW, while the destination is renewed on
        // every call because the avatar moves. An avatar speed of 4 gives the ghost 3.
        if (state != State::FOLLOW) {
            state = State::FOLLOW;
            engine::NavMeshAgent* theirs = player->Agent();
            a->speed = (theirs ? theirs->speed : defaultSpeed) * kFollowSpeed;
            if (anim) anim->SetTrigger("starttrickloop");
        }
        MoveTo(at);
    } else if (state == State::FOLLOW) {
        // Leaving FOLLOW restores the speed saved in StartUp before the walk goes on.
        a->speed = defaultSpeed;
        if (anim) anim->SetTrigger("stoptrickloop");
        GoToNextPoint();
    }
}

void GhostController::Pause() {
    isPause = true;
    Stop();
    if (auto* anim = animationCtrl()) anim->SetFloat("velocity", 0.0f);
    state = State::IDLE;
}

void GhostController::Unpause() {
    isPause = false;
    if (engine::NavMeshAgent* a = Agent()) a->setIsStopped(false);
    // MOVE lets Update test the destination again; within 0.2 of it a new rest begins.
    state = State::MOVE;
}

}  // namespace Brindle
