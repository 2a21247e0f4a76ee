#pragma once
// The park's camera over the local avatar: it keeps its place over the
// avatar's x and z (its height and angle stay), each only while the avatar's CameraFollow
// says so: leaving a volume tagged "CameraAreaX" or "CameraAreaZ" holds that
// axis still, as the park's edges come near.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class CameraFollow;

class ParkCameraController : public engine::Behaviour {
public:
    engine::ObjectRef target, cameraFollow;
    FIELDS(target, cameraFollow)

    void Start() override;
    void LateUpdate() override;

private:
    CameraFollow* follow() const;
    glm::vec3 last_{0.0f};
    glm::vec3 offset_{0.0f};
};

}  // namespace Brindle
