/*
 * Lists the hub's shared state for a class-wide reset and defines the smaller reset that runs in
 * the hub's Awake. That smaller one leaves ground, the stand point's position and rotation,
 * objectForWalkTo, canSelect and onMoveback as they were, so their values carry over from one hub
 * to the next.
 */
#include "player/ActionController.h"

#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"

namespace Brindle {

using AC = ActionController;
static const engine::ClassState resetHub("ActionController", AC::distance, AC::point, AC::ground, AC::action, AC::npc,
                                         AC::animal, AC::stable, AC::animalProduct, AC::canMove, AC::moving,
                                         AC::controllable, AC::walkToPoint, AC::standPointRotation,
                                         AC::standPointPosition, AC::showBuildingActive, AC::objectForWalkTo,
                                         AC::walkToNpc, AC::showNpcActive, AC::isOnSocial, AC::currentTileSelected,
                                         AC::canSelect, AC::onMoveback);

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
    // Starts out false in the declaration, so taps start no walk until a hub has awoken.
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
