#pragma once
// The camera rig follows the farmer only along the axes that the camera areas
// at his place allow, so that it stops at a scene's edges; a tap on the ground
// shows a short marker at the tapped point.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class Renderer;
}

namespace Brindle {

// On the farmer: which axes the rig may follow, switched by the camera areas
// (trigger volumes tagged "CameraAreaX" and "CameraAreaZ") he stands in.
class CameraFollow : public engine::Behaviour {
public:
    bool isFollowX = true;
    bool isFollowZ = true;
    engine::ObjectRef player;
    FIELDS(isFollowX, isFollowZ, player)

    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

// On the camera rig.
class CameraController : public engine::Behaviour {
public:
    engine::ObjectRef target;        // the farmer
    engine::ObjectRef cameraFollow;  // the object holding the farmer's CameraFollow
    FIELDS(target, cameraFollow)

    void Start() override;
    void LateUpdate() override;
    // The rig over the target: his x and z, the rig's own height and angle.
    void SetDefaultPositionCamera();

private:
    engine::Transform* trans = nullptr;
};

// The tap marker: full alpha and scale 1 where it is put, then it fades in a
// quarter second of game time while it widens.
class ActiveTouchScreen : public engine::Behaviour {
public:
    static ActiveTouchScreen* instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetActive(const glm::vec3& position);
    // The marker, when the scene has one, 0.2 above the point.
    static void Active(const glm::vec3& position);
    float alpha() const;

private:
    void setAlpha(float a);
    engine::Renderer* mat() const;
    engine::Transform* trans = nullptr;
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
