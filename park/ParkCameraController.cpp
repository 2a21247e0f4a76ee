#include "park/ParkCameraController.h"

#include "player/CameraController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkCameraController)

CameraFollow* ParkCameraController::follow() const { return cameraFollow.Get<CameraFollow>(gameObject); }

void ParkCameraController::Start() {
    // The camera keeps the place it was given relative to the target, as a rig over it would.
    glm::vec3 p = transform().position();
    if (engine::GameObject* t = target.Resolve(gameObject)) {
        glm::vec3 at = t->transform.position();
        offset_ = {p.x - at.x, 0.0f, p.z - at.z};
    }
    last_ = p;
}

void ParkCameraController::LateUpdate() {
    engine::GameObject* t = target.Resolve(gameObject);
    if (!t) return;
    CameraFollow* f = follow();
    glm::vec3 at = t->transform.position();
    // The camera may ride on the avatar: an axis held still is put back where it was.
    glm::vec3 p = transform().position();
    p.x = !f || f->isFollowX ? at.x + offset_.x : last_.x;
    p.z = !f || f->isFollowZ ? at.z + offset_.z : last_.z;
    transform().setPosition(p);
    last_ = p;
}

}  // namespace Brindle
