#pragma once
// Physics rays and trigger volumes over Bullet's collision world.
//
// Colliders (box, sphere, capsule) sit on their object's layer (0 to 31). Rays
// test layer masks written as signed 32-bit integers: bit n set means layer n is
// hit (-1 every layer, -1793 every layer but 8, 9 and 10). Rays hit triggers as
// well as solid colliders and miss a collider they start inside.
//
// Trigger volumes report enter, stay (every fixed step) and exit to the
// behaviours of both objects. As with any moving thing, a pair only reports
// when one of its two colliders belongs to a Rigidbody (on its object or a
// parent): static volumes never report to each other. There is no dynamics
// simulation; a Rigidbody marks a body moved by code (the farmer, an animal).
//
// The collision world follows the transforms: every query and every fixed step
// first brings moved colliders up to date.
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/io/JsonFields.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's local space

    // The Rigidbody this collider moves with, if any (its own object or a parent's).
    Rigidbody* attachedRigidbody() const;
    // World-space bounds of the collider as the collision world holds them.
    void GetBounds(glm::vec3& min, glm::vec3& max) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

    // Internal: the shape in world space for its kind.
    enum class Kind { Box, Sphere, Capsule };
    virtual Kind kind() const = 0;
    // Shape dimensions before the object's scale: box size, or radius/height/direction.
    virtual glm::vec3 shapeKey() const = 0;

    int slot_ = -1;  // index in the collision world, -1 when not in it
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    Kind kind() const override { return Kind::Box; }
    glm::vec3 shapeKey() const override { return size; }
    FIELDS(isTrigger, center, size)
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Kind kind() const override { return Kind::Sphere; }
    glm::vec3 shapeKey() const override { return {radius, 0.0f, 0.0f}; }
    FIELDS(isTrigger, center, radius)
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // axis: 0 x, 1 y, 2 z
    Kind kind() const override { return Kind::Capsule; }
    glm::vec3 shapeKey() const override { return {radius, height, static_cast<float>(direction)}; }
    FIELDS(isTrigger, center, radius, height, direction)
};

// A body moved by code. Its colliders (on its object and children) take part
// in trigger pairs with the static volumes of the scene.
class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool useGravity = false;
    void OnAttach() override;
    void OnDetach() override;
    FIELDS(isKinematic, useGravity)
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    GameObject* gameObject() const { return collider ? collider->gameObject : nullptr; }
    Transform* transform() const { return collider ? &collider->gameObject->transform : nullptr; }
    bool isTrigger() const { return collider && collider->isTrigger; }
};

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr int AllLayers = -1;

    // The nearest hit along the ray within maxDistance on the mask's layers.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = AllLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = AllLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        int layerMask = AllLayers);
    // Every hit along the ray, nearest first (one per collider).
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity, int layerMask = AllLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = AllLayers);

    // Brings the collision world up to date with the transforms now (queries do it themselves).
    static void SyncTransforms();
    // One fixed step of trigger detection (the frame loop runs it; tests may call it).
    static void Step();
    // Colliders in the collision world (diagnostics, tests).
    static int ColliderCount();
};

// Layer names of the project, for the code that names its layers.
class LayerMask {
public:
    // -1 when the name is unknown.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, const std::string& name);
    // The mask with the bits of the named layers set (unknown names are skipped).
    static int GetMask(const std::vector<std::string>& names);
};

}  // namespace engine
