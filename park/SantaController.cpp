/*
 * Walks an agent between random points of a path, with a random rest at each. StartUp picks the
 * path and, on the main server, asks the sync script for the stored position; LoadBossDataCallback
 * receives the answer, places him and starts the first leg. From there GoToNextPoint sets MOVE,
 * Update notices the arrival, and WaitToGoToNextPoint sets IDLE and schedules GoToNextPoint again.
 * Until a leg is started the state is IDLE and Update does nothing.
 */
#include "park/SantaController.h"

#include "engine/core/Live.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "park/NetworkController.h"
#include "park/ParkBaseAnimationController.h"
#include "park/PathScript.h"
#include "park/SantaSyncScript.h"

namespace Brindle {

REGISTER_COMPONENT(SantaController)

namespace {
// The distance from the destination at which a leg counts as finished, so that he need not hit the
// point exactly.
constexpr float kArrived = 0.2f;
}  // namespace

PathScript* SantaController::path() const { return engine::Live<PathScript>(path_); }
ParkBaseAnimationController* SantaController::animationCtrl() const {
    return engine::Live<ParkBaseAnimationController>(animationCtrl_);
}
engine::Transform* SantaController::currentPoint() const {
    auto o = currentPoint_.lock();
    return o && o->alive() ? &o->transform : nullptr;
}

SantaSyncScript* SantaController::syncCtr() {
    if (auto* s = engine::Live<SantaSyncScript>(syncCtr_)) return s;
    auto* s = gameObject->GetComponent<SantaSyncScript>();
    if (s) syncCtr_ = s->weak_from_this();
    return s;
}

// Registered under the same string that Invoke and CancelInvoke use below.
void SantaController::Awake() { RegisterMethod("GoToNextPoint", [this] { GoToNextPoint(); }); }

void SantaController::StartUp() {
    ParkBaseMovement::StartUp();
    GetVariable();
    if (NetworkController::IsMainServer())
        if (SantaSyncScript* sync = syncCtr()) sync->LoadSantaForStart();
}

void SantaController::GetVariable() {
    if (ParkPathManager* paths = ParkPathManager::Instance())
        if (PathScript* p = paths->GetRandomPath()) path_ = p->weak_from_this();
    if (engine::NavMeshAgent* a = Agent()) defaultSpeed = a->speed;
    if (auto* anim = gameObject->GetComponent<ParkBaseAnimationController>()) {
        anim->SetAnimator(gameObject);
        animationCtrl_ = anim->weak_from_this();
    }
    // Picks a point already now, so that LoadBossDataCallback has somewhere to place him when
    // there is no record.
    SetNextPoint();
}

void SantaController::LoadBossDataCallback(const std::optional<glm::vec3>& position) {
    if (position) Place(*position);
    else if (engine::Transform* at = currentPoint()) Place(at->position());
    GoToNextPoint();
    // Saving is allowed only once he has been placed; a save before that would overwrite the
    // stored position with the one he had in the scene.
    if (SantaSyncScript* sync = syncCtr()) sync->isStartCheckSaving = true;
}

void SantaController::Place(const glm::vec3& position) {
    // The agent is moved along with the transform, so that the two do not disagree about where he
    // is.
    if (engine::NavMeshAgent* a = Agent(); a && a->isOnNavMesh()) a->Warp(position);
    transform().setPosition(position);
}

void SantaController::SetNextPoint() {
    PathScript* p = path();
    engine::Transform* next = p ? p->GetRandomPoint(currentPoint()) : nullptr;
    currentPoint_ = next ? next->gameObject->weak() : std::weak_ptr<engine::GameObject>();
}

void SantaController::GoToNextPoint() {
    // A direct call, as on a hand-over, may come while a rest is pending; without this the old
    // timer would later break off the new leg.
    CancelInvoke("GoToNextPoint");
    SetNextPoint();
    engine::Transform* next = currentPoint();
    if (!next) {
        // No path: he stands where he is.
        state = State::IDLE;
        return;
    }
    SetToNormalSpeed();
    state = State::MOVE;
    MoveTo(next->position());
}

void SantaController::WaitToGoToNextPoint() {
    state = State::IDLE;
    if (auto* anim = animationCtrl()) anim->SetFloat("velocity", 0.0f);
    RandomWaitDelay();
    Invoke("GoToNextPoint", waitDelay);
}

void SantaController::Update() {
    engine::NavMeshAgent* a = Agent();
    if (!a || isPause || state == State::IDLE) return;
    // At 0.15 from the destination he has arrived and goes to rest; at 0.25 he is still walking,
    // and only the animation's velocity is updated.
    if (glm::distance(transform().position(), a->destination()) <= kArrived) {
        if (state == State::MOVE) WaitToGoToNextPoint();
    } else if (auto* anim = animationCtrl()) {
        anim->SetFloat("velocity", glm::length(a->velocity()));
    }
}

void SantaController::SetToNormalSpeed() {
    if (engine::NavMeshAgent* a = Agent()) a->speed = normalSpeed;
}
void SantaController::SetToRunSpeed() {
    if (engine::NavMeshAgent* a = Agent()) a->speed = runSpeed;
}

void SantaController::Pause() {
    isPause = true;
    Stop();
    if (auto* anim = animationCtrl()) anim->SetFloat("velocity", 0.0f);
    state = State::IDLE;
}

void SantaController::Unpause() {
    isPause = false;
    if (engine::NavMeshAgent* a = Agent()) a->setIsStopped(false);
    // Lets Update test for arrival again, which it does not do in IDLE.
    state = State::MOVE;
}

void SantaController::RandomWaitDelay() { waitDelay = engine::Random::Range(minWaitDelay, maxWaitDelay); }

}  // namespace Brindle
