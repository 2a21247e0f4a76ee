/*
 * Moves the camera rig and shows the tap marker, two mechanisms that share no state. Trigger
 * callbacks keep one flag per axis on CameraFollow, and LateUpdate reads them to copy the target's
 * x and z to the rig, leaving its height alone. The marker registers itself in Awake so that the
 * static Active can find it, and its alpha doubles as its running state.
 */
#include "player/CameraController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "shell/PlayerController.h"

namespace Brindle {

REGISTER_COMPONENT(CameraFollow)
REGISTER_COMPONENT(CameraController)
REGISTER_COMPONENT(ActiveTouchScreen)

void CameraFollow::OnTriggerStay(engine::Collider* other) {
    // Set on each stay call and not just on entry, so leaving one of two overlapping areas with
    // the same tag is put right by the next call from the other.
    if (other->CompareTag("CameraAreaX")) isFollowX = true;
    if (other->CompareTag("CameraAreaZ")) isFollowZ = true;
}

void CameraFollow::OnTriggerExit(engine::Collider* other) {
    if (other->CompareTag("CameraAreaX")) isFollowX = false;
    if (other->CompareTag("CameraAreaZ")) isFollowZ = false;
}

void CameraController::Start() {
    trans = &transform();
    SetDefaultPositionCamera();
}

void CameraController::SetDefaultPositionCamera() {
    auto* t = target.Resolve(gameObject);
    if (!t || !trans) return;
    glm::vec3 p = trans->position(), at = t->transform.position();
    trans->setPosition({at.x, p.y, at.z});
}

void CameraController::LateUpdate() {
    if (PlayerController::walkAway || !trans) return;
    auto* t = target.Resolve(gameObject);
    if (!t) return;
    // Without a CameraFollow both axes are followed.
    auto* follow = cameraFollow.Get<CameraFollow>(gameObject);
    bool followX = !follow || follow->isFollowX;
    bool followZ = !follow || follow->isFollowZ;
    glm::vec3 p = trans->position(), at = t->transform.position();
    if (followX) p.x = at.x;
    if (followZ) p.z = at.z;
    trans->setPosition(p);
}

// The alive check matters besides the lock: a destroyed component may still be held by someone,
// and it must not be handed out.
ActiveTouchScreen* ActiveTouchScreen::instance() {
    auto c = instance_.lock();
    return c && c->alive() ? static_cast<ActiveTouchScreen*>(c.get()) : nullptr;
}

void ActiveTouchScreen::Awake() { instance_ = weak_from_this(); }

void ActiveTouchScreen::Start() {
    trans = &transform();
    // Stays where it is put, whatever its parent does.
    trans->SetParent(nullptr);
}

void ActiveTouchScreen::OnDestroy() {
    if (instance() == this) instance_.reset();
}

engine::Renderer* ActiveTouchScreen::mat() const { return gameObject->GetComponent<engine::Renderer>(); }

float ActiveTouchScreen::alpha() const {
    auto* r = mat();
    return r ? r->material.color.a : 0.0f;
}

void ActiveTouchScreen::setAlpha(float a) {
    if (auto* r = mat()) r->material.color.a = a;
}

void ActiveTouchScreen::SetActive(const glm::vec3& position) {
    setAlpha(1.0f);
    transform().setPosition(position);
    transform().localScale = glm::vec3(1.0f);
}

void ActiveTouchScreen::Active(const glm::vec3& position) {
    if (auto* m = instance()) m->SetActive(position + glm::vec3(0.0f, 0.2f, 0.0f));
}

void ActiveTouchScreen::Update() {
    float a = alpha();
    // Zero alpha means idle, so the scale stops growing too. SetActive restarts the marker by
    // putting alpha back to 1.
    if (a <= 0.0f) return;
    float dt = engine::Time::deltaTime;
    setAlpha(std::max(0.0f, a - 4.0f * dt));
    // Over the quarter second of the fade x and z grow by 10 * 0.25 = 2.5, from 1 to about 3.5,
    // while y stays at 1.
    transform().localScale += glm::vec3(10.0f * dt, 0.0f, 10.0f * dt);
}

}  // namespace Brindle
