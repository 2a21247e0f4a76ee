#include "player/ActionController.h"

#include "engine/core/ComponentRegistry.h"

namespace Brindle {

REGISTER_COMPONENT(ActionController)

void ActionController::ResetSceneState() {
    distance = 0.55f;
    point = glm::vec3(0.0f);
    action = "Normal";
    npc = nullptr;
    animal = nullptr;
    stable = nullptr;
    animalProduct = nullptr;
    currentTileSelected = nullptr;
    canMove = true;
    moving = false;
    controllable = true;
    walkToPoint = false;
    walkToNpc = false;
    showBuildingActive = false;
    showNpcActive = false;
    isOnSocial = false;
}

}  // namespace Brindle
