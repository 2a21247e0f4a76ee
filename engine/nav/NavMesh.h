#pragma once
// The walk mesh and the agents that walk it (Recast builds, Detour queries).
//
// A scene's walk mesh is built when the scene has loaded, from its walkable
// geometry: the colliders of every object carrying a NavMeshModifier (and of
// its children). Walkable modifiers give ground (their upward faces on a gentle
// enough slope); non-walkable ones block. Carving NavMeshObstacles cut their
// footprint, widened by the agent radius, out of the mesh; switching one on or
// off, or moving it, rebuilds the mesh before the next agents' step. A scene's
// NavMeshSurface, when it has one, gives the agent size and cell settings
// (each kept within what the build can take).
//
// Agents move in the frame's movement phase on scaled time.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/io/JsonFields.h"

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // highest step walked up
    float agentSlope = 45.0f;  // steepest walkable ground, degrees
    float cellSize = 0.2f;     // horizontal resolution
    float cellHeight = 0.1f;
    FIELDS(agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight)
};

// Build settings of the scene's walk mesh.
class NavMeshSurface : public Behaviour {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    FIELDS(agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight)
    NavMeshBuildSettings settings() const;
};

// Puts its object's colliders (and its children's) into the walk mesh.
class NavMeshModifier : public Component {
public:
    bool walkable = true;
    FIELDS(walkable)
};

class NavMeshObstacle : public Behaviour {
public:
    std::string shape = "Box";  // "Box" or "Capsule"
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};       // box
    float radius = 0.5f;        // capsule
    float height = 2.0f;        // capsule
    bool carving = false;
    FIELDS(shape, center, size, radius, height, carving)

    void OnEnable() override;
    void OnDisable() override;
    // The footprint corners (x, z) and height span in world space.
    void Footprint(glm::vec3 corners[4], float& ymin, float& ymax) const;

    std::vector<float> builtPose_;  // as carved into the current mesh
};

struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    // Geometry reaching farther from the origin than this on any axis is left
    // out with an error, and a grid of more cells than this is not built: the
    // build's memory grows with the grid.
    static constexpr float kWorldExtent = 100000.0f;
    static constexpr long long kMaxGridCells = 16LL * 1024 * 1024;

    // Builds the walk mesh from the world's walkable geometry; false when there is none.
    static bool Build(const NavMeshBuildSettings& settings);
    // With the scene's NavMeshSurface settings, or the defaults.
    static bool Build();
    static void Clear();
    static bool IsBuilt();
    static float lastBuildMilliseconds();
    static int polygonCount();
    // Rises with every build, so that agents know to plan again.
    static int version();

    // The nearest point of the walk mesh within maxDistance of the source.
    static bool SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask = AllAreas);
    // The corner points of the shortest walk from one point to another (empty when none).
    static std::vector<glm::vec3> CalculatePath(const glm::vec3& from, const glm::vec3& to);

    // Rebuilds when a carving obstacle changed; the frame loop runs it before the agents.
    static void UpdateCarving();
};

class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float baseOffset = 0.0f;  // the transform stands this high above the mesh
    float radius = 0.5f;
    float height = 2.0f;
    bool updatePosition = true;
    bool updateRotation = true;
    FIELDS(speed, angularSpeed, acceleration, stoppingDistance, autoBraking, baseOffset, radius, height,
           updatePosition, updateRotation)

    // Plans a walk to the point's nearest place on the mesh; false when there is none.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }  // paths are planned at once
    // Along the path to its end; 0 without a path.
    float remainingDistance() const;
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool value);
    void ResetPath();
    // Moves the agent to the point's nearest place on the mesh, dropping the path.
    bool Warp(const glm::vec3& position);
    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(const glm::vec3& v);
    bool isOnNavMesh() const { return bound_; }
    glm::vec3 nextPosition() const { return position_; }
    glm::vec3 steeringTarget() const;

    void OnEnable() override;
    void OnDisable() override;
    // One movement step (the frame loop runs it).
    void Step(float dt);

private:
    bool bind();
    bool plan();
    void writeTransform();

    glm::vec3 destination_{0.0f};
    glm::vec3 position_{0.0f};
    glm::vec3 velocity_{0.0f};
    std::vector<glm::vec3> corners_;
    size_t corner_ = 0;
    float speedNow_ = 0.0f;
    int version_ = -1;
    bool hasPath_ = false;
    bool stopped_ = false;
    bool bound_ = false;
    bool warned_ = false;
};

}  // namespace engine
