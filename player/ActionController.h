#pragma once
// The action hub's class-wide state: what the farmer faces and walks to, and
// whether the player has control. The farmer, the HUD, the tutorials and many
// screens read and write it between frames. The hub's buttons and verbs live
// with the hub; this header holds only the shared state.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace Brindle {

// A scene object remembered across frames; empty once it is gone (a scene change).
class SceneObject {
public:
    SceneObject() = default;
    SceneObject(engine::GameObject* o) { *this = o; }  // NOLINT: assigned like a pointer
    SceneObject& operator=(engine::GameObject* o) {
        object_ = o ? o->weak() : std::weak_ptr<engine::GameObject>();
        return *this;
    }
    engine::GameObject* get() const {
        auto o = object_.lock();
        return o && o->alive() ? o.get() : nullptr;
    }
    engine::GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const engine::GameObject* o) const { return get() == o; }

private:
    std::weak_ptr<engine::GameObject> object_;
};

class ActionController : public engine::Behaviour {
public:
    // Facility ids (some double as collision-layer names or object tags).
    static inline const std::string WAREHOUSE = "Warehouse";
    static inline const std::string FISHPOND = "FishPond";
    static inline const std::string FISHBOARD = "FishBoard";
    static inline const std::string EXERCISEMACHINE = "ExerciseMachine";
    static inline const std::string SEASONINGCUPBOARD = "SeasoningCupboard";
    static inline const std::string FRIDGE = "Fridge";
    static inline const std::string KITCHENWARE = "Kitchenware";
    static inline const std::string HOMETRASH = "HomeTrash";
    static inline const std::string COOKBOOK = "Cookbook";

    static inline float distance = 0.55f;          // the farmer stops nearer than this to point
    static inline glm::vec3 point{0.0f};           // walk target; zero: no walk
    static inline std::string ground = "Normal";   // "FarmArea", "MineArea", "GrainArea" or "Normal"
    static inline std::string action = "Normal";   // what the action button acts on
    static inline SceneObject npc;                 // villager, sign, chest or facility in front
    static inline SceneObject animal;
    static inline SceneObject stable;              // the stable whose food tray is in front
    static inline SceneObject animalProduct;
    static inline bool canMove = false;            // taps may start walks
    static inline bool moving = false;             // a walk is under way
    static inline bool controllable = true;        // the player has control
    static inline bool walkToPoint = false;        // walking to a building's stand point or a product
    static inline glm::quat standPointRotation{1.0f, 0.0f, 0.0f, 0.0f};
    static inline glm::vec3 standPointPosition{0.0f};
    static inline bool showBuildingActive = false;
    static inline SceneObject objectForWalkTo;     // the animal product walked to
    static inline bool walkToNpc = false;          // walking up to a villager, chest or facility
    static inline bool showNpcActive = false;
    static inline bool isOnSocial = false;
    static inline SceneObject currentTileSelected; // the plot the last lift of the finger selected
    static inline bool canSelect = true;           // taps may select; false during an input freeze
    static inline bool onMoveback = false;         // stepping back from a tapped plot

    // Cancels the walk target.
    static void ResetPoint() { point = glm::vec3(0.0f); }
    // The values every scene with a hub starts from.
    static void ResetSceneState();

    void Awake() override { ResetSceneState(); }
};

}  // namespace Brindle
