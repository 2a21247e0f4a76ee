/*
 * Turns the Santa's two events into what the player sees. Awake hooks the view to them: his
 * arrival switches the object on and starts the patrol, his departure stops the patrol and
 * switches the object off, after the effect if one is asked for. While he is present, Update halts
 * him near the player and feeds his speed to the animators.
 */
#include "events/SantaVillageView.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/ParticleSystem.h"
#include "events/AIMovement.h"
#include "events/SantaVillage.h"
#include "events/VillageController.h"
#include "shell/PlayerController.h"

namespace Brindle {

REGISTER_COMPONENT(SantaVillageView)

void SantaVillageView::Awake() {
    _agent = GetComponent<engine::NavMeshAgent>();
    _movement = GetComponent<AIMovement>();
    _santa = GetComponent<SantaVillage>();
    if (!_santa) return;
    _santa->OnActive.push_back([this] { Active(); });
    _santa->OnInactive.push_back([this](bool showParticle) { Inactive(showParticle); });
}

void SantaVillageView::Active() {
    gameObject->SetActive(true);
    _moving = true;
    if (_movement) _movement->Enable();
}

void SantaVillageView::Inactive(bool showParticle) {
    if (showParticle)
        if (engine::GameObject* fx = _particle.Resolve(gameObject)) {
            // Placed where he stands now, since the effect object does not move with him.
            fx->transform.setPosition(transform().position());
            fx->SetActive(true);
            for (auto* p : fx->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                p->Clear();
                p->Play();
            }
            ++effectsPlayed;
        }
    if (_movement) _movement->Disable();
    _moving = false;
    gameObject->SetActive(false);
}

void SantaVillageView::Move() {
    _moving = true;
    if (_movement) _movement->Enable();
}

void SantaVillageView::Pause() {
    _moving = false;
    if (_movement) _movement->Disable();
}

void SantaVillageView::Update() {
    if (!_santa || !_santa->active()) return;
    const VillageController* village = VillageController::Instance();
    const PlayerController* player = village ? village->player() : nullptr;
    // Without a player the patrol keeps its present state and only the animation is updated.
    if (player) {
        const float d = glm::distance(player->transform().position(), transform().position());
        if (d <= _playerDistance) {
            // Testing _moving makes Pause run once on entering the radius, not on each frame
            // inside it.
            if (_moving) Pause();
        } else if (!_moving) {
            Move();
        }
    }
    const float speed = _agent ? glm::length(_agent->velocity()) : 0.0f;
    for (const engine::ObjectRef& r : _animList)
        if (engine::GameObject* o = r.Resolve(gameObject))
            for (auto* a : o->GetComponents<engine::Animator>()) a->SetFloat("velocity", speed);
}

}  // namespace Brindle
