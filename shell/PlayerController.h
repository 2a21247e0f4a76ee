#pragma once
// The farmer of every gameplay scene: walks the walk mesh towards the hub's
// target, halts in front of obstacles, turns on arrival, and after each frame's
// movement senses the selected plot and the object straight in front of him to
// decide what the action button does. Its class-wide fields carry the farmer's
// situation (what he holds, the plot he faces) between scenes and screens.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Hook.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/ObjectRef.h"
#include "shell/ActionController.h"

namespace engine {
class AudioSource;
}

namespace Brindle {

class GameInterfaceManager;
class WarpPoint;

class PlayerController : public engine::Behaviour {
public:
    // ---- the farmer's calls up into the features (engine/core/Hook.h) ----
    struct Hooks {
        // A warp's scene change: the villagers go to the stand points of the hour.
        static inline engine::Hook<void()> NpcManager_UpdateStandPoint{"NpcManager.UpdateStandPoint"};
        // Leaving the house for the farm puts the arrow to the house away.
        static inline engine::Hook<void()> HomeArrowScript_ResetHomeArrow{"HomeArrowScript.ResetHomeArrow"};
        // Facing the fish pond with a fish in hand: button A offers the water, or tells it is full.
        static inline engine::Hook<bool(const std::string& id)> FishPondManager_IsFish{"FishPondManager.IsFish"};
        static inline engine::Hook<bool()> FishPondManager_IsMax{"FishPondManager.IsMax"};
        // A scene's start gives a save that never had forests their products.
        static inline engine::Hook<void()> ForestManager_CheckForestProduct{"ForestManager.CheckForestProduct"};
    };

    // ---- class-wide ----
    static inline std::string inHand = "Hand";  // "Hand" for nothing, else a tool, seed or item id
    static inline int tileActive = -1;          // index of the sensed plot, -1 none
    static inline std::string hiddenActive;     // name of the sensed dig spot
    static inline int toolIndex = 0;
    static inline int seedIndex = -1;
    static inline int bagIndex = -1;
    static inline int itemIndex = -1;
    static inline bool haveCollisionInFront = false;  // halted before an obstacle; no walking towards the target
    static inline bool walkAway = false;              // walking out through a warp gate
    static inline bool onChangeScene = false;         // a scene change has begun
    // The text key of the latest warp refused ("" when none since the last one that went).
    static inline std::string warpRefusal;

    static PlayerController* instance();
    static PlayerController* Instance() { return instance(); }

    // Ray masks: the front probe misses layers 8, 9 and 10; the obstacle probes also 17.
    static constexpr int frontMask = -1793;
    static constexpr int obstacleMask = -132865;

    // ---- set in the scene ----
    engine::ObjectRef character;      // the visible model; follows the farmer once the scene runs
    engine::ObjectRef checkLeft;      // ray anchors at his front left and right
    engine::ObjectRef checkRight;
    engine::ObjectRef shoesParticle;  // walking effect of the speed shoes
    engine::AudioClip walkSound;
    // Anchors of the carried item, the tool in the hand and the item being eaten.
    engine::ObjectRef head, hand, eatPos;
    // The tool models shown in the hand (templates).
    std::string axe, hammer, hoe, sickle, wateringPot, refusePot, waterPotLv2, shovel, scarecrow, dogsHouse, pickAxe,
        fishingRod, cowMedicine, chickenMedicine;
    engine::ObjectRef waterArea;      // the watering splash zone, normally off
    engine::ObjectRef derekBody;      // the body's renderer
    std::string speedShoesTexture;    // the body's picture with the speed shoes on
    FIELDS(character, checkLeft, checkRight, shoesParticle, walkSound, head, hand, eatPos, axe, hammer, hoe, sickle,
           wateringPot, refusePot, waterPotLv2, shovel, scarecrow, dogsHouse, pickAxe, fishingRod, cowMedicine,
           chickenMedicine, waterArea, derekBody, speedShoesTexture)

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // ---- warps and the saved pose ----
    // Walks out through a gate tagged "WarpPoint": the bookkeeping is saved and
    // the next scene loads through the loading scene; the park's gate opens the
    // park's lobby instead, and only with a network.
    engine::Routine Warp(WarpPoint* warp);
    // The mini-game warp: the first unmet condition (level, network, sign-in
    // but for the active mine) is shown and the farmer stays; otherwise play
    // will continue here and the mini-game loads directly.
    engine::Routine WarpFromNPC(WarpPoint* warp);
    // The farmer's pose, kept for his next entry into this scene.
    static void SetLastPosition();
    // No pose kept: the next scene places him by the spawn table.
    static void ResetLastPosition();

    // ---- sensing (run by the sensing step) ----
    void TileChecking(engine::GameObject* tile);
    void CheckHaveTileInFront();
    void CheckHaveCollisionInFront();
    void CheckObjectInFront();
    // Restores button A once he no longer faces the facility whose action is set.
    void ResetActionButton();

    // ---- walking ----
    // Turns the farmer to face the hub's target at his own height.
    static void RotatePlayer();
    // Halts a walk under way (not a walk out through a gate).
    static void PlayerStopWalking();
    engine::Routine StopWalking();
    void ResetPath();
    engine::NavMeshAgent* agent() const { return gameObject->GetComponent<engine::NavMeshAgent>(); }

    // ---- highlight markers ----
    void ActiveInteractionTile(const glm::vec3& position);
    void DeactiveInteractionTile();
    void ActiveInteractionForest(const glm::vec3& position, const glm::quat& rotation);
    void DeactiveInteractionForest();
    void ActiveInteractionFoodTray(const glm::vec3& position, const glm::quat& rotation);
    void DeactiveInteractionFoodTray();

    // ---- hand and shoes ----
    // The speed shoes are owned once the tool shop's stock no longer lists them.
    static bool IsHaveShoes();
    // The walking effect of the speed shoes.
    static void ShowShoesParticle();
    static void HideShoesParticle();
    // The bag holds fewer than BagLevel x 5 things.
    static bool BagHasRoom();

    // ---- shows (on the scene's farmer; nothing without one) ----
    // The model of the tool in hand at the hand anchor (none for the empty hand, a seed or an item).
    static void ShowTools();
    // The model for a verb: the cans and the medicines.
    static void ShowTools(const std::string& action);
    static void DestroyTools();
    // The template of the tool model for the hand (no argument) or for a verb; "" for none.
    std::string ToolModel(const std::string& id) const;
    std::string ActionModel(const std::string& action) const;
    // "Object/<folder>/<id>" of a carried item: "Environment" for the weeds,
    // "Tools" for the scarecrow and the dog house, "Product" for the rest.
    static std::string CarriedModel(const std::string& id);
    // The item in hand above the head; a diamond then goes to the wallet.
    static void ShowItemOnHead();
    static void HideItemOnHead();
    static void MoveFromHeadToEat();
    static void ChangeEatItemRotation();
    // The body shows the speed shoes once they are owned.
    static void SetTextureForSpeedShoes();
    // The splash zone on for 0.2 s.
    static void ActiveWaterArea();
    engine::Routine WaterArea();
    // The walk to bed: input taken, the farmer walks to "RestPoint" and lies down.
    static void SetRest();
    engine::Routine GetRest();
    static void EndRest();
    bool IsGetRest() const { return isGetRest; }
    engine::GameObject* ToolInHand() const { return toolInHand.get(); }

    // The field's plot components, read by their registered fields so that
    // the farmer needs no more of them than their row and column.
    struct PlotCell {
        int x = 0;
        int y = 0;
        bool haveProduct = false;
    };
    static bool ReadPlotCell(engine::GameObject* plot, const std::string& componentType, PlotCell& out);

private:
    engine::Routine StartScene();
    void walkingStep();
    void restWalk();
    engine::GameObject* anchor(const engine::ObjectRef& ref) const { return ref.Resolve(gameObject); }
    void poseStep();
    void arrivalTurn();
    void modelFollow();
    void faceAtOwnHeight(const glm::vec3& target);
    void playWalkSound();
    void stopWalkSound();
    void plotHighlight(engine::GameObject* tile);
    void collisionRule(engine::GameObject* tile);
    void clearTarget();
    void hideMarker(SceneObject& marker);
    bool frontRow(engine::GameObject* hit);
    engine::AudioSource* audio();

    static inline std::weak_ptr<engine::Component> instance_;

    glm::vec3 relative{0.0f};
    SceneObject interactTile, interactForest, interactFoodTray;
    bool isWalking = false;
    bool isGetRest = false;
    SceneObject toolInHand;
    SceneObject restPoint;
    glm::vec3 gatePoint{0.0f};
    engine::AudioSource* audio_ = nullptr;
};

}  // namespace Brindle
