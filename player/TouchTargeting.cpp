#include "player/TouchTargeting.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "player/ActionController.h"
#include "player/ActionIcons.h"
#include "player/CameraController.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerController.h"

namespace Brindle {

using engine::Input;
using engine::Physics;
using engine::TouchPhase;
using AC = ActionController;

REGISTER_COMPONENT(TouchTargeting)

bool TouchTargeting::WalkAlong(const engine::Ray& ray) {
    engine::RaycastHit hit;
    if (!Physics::Raycast(ray, hit, Physics::Infinity, groundMask)) return false;
    const std::string& name = hit.gameObject()->name;
    AC::ground = name == "FarmArea" || name == "MineArea" || name == "GrainArea" ? name : "Normal";
    AC::distance = 0.55f;
    AC::point = hit.point;
    PlayerController::RotatePlayer();
    PlayerAnimation::PlayWalk(false);
    return true;
}

void TouchTargeting::SelectTile(const engine::Ray& ray) {
    AC::currentTileSelected = nullptr;
    auto hits = Physics::RaycastAll(ray, Physics::Infinity, tileSelectMask);
    AC::distance = 0.55f;
    if (hits.empty()) return;
    const engine::RaycastHit* far = &hits.front();
    for (const auto& h : hits)
        if (h.distance > far->distance) far = &h;
    engine::GameObject* o = far->gameObject();
    PlayerController::PlotCell cell;
    if (PlayerController::ReadPlotCell(o, "TileControl", cell) ||
        PlayerController::ReadPlotCell(o, "ForestTileControl", cell)) {
        AC::distance = 5.0f;
        AC::currentTileSelected = o;
    }
}

void TouchTargeting::LateUpdate() {
    auto* cam = engine::Camera::main();
    const bool one = Input::touchCount() == 1;
    const engine::Touch touch = one ? Input::GetTouch(0) : engine::Touch{};
    const bool down = one && touch.phase == TouchPhase::Began;
    const bool up = one && touch.phase == TouchPhase::Ended;
    const bool held = one && !up && touch.phase != TouchPhase::Canceled;
    const bool overUI = Input::touchCount() > 0 && engine::EventSystem::IsPointerOverGameObject();
    const engine::Ray ray = cam ? cam->ScreenPointToRay(glm::vec3(touch.position, 0.0f)) : engine::Ray{};

    if (AC::controllable && !PlayerAnimation::IsTired()) {
        if (down && cam && AC::canSelect && !overUI) {
            engine::RaycastHit hit;
            if (Physics::Raycast(ray, hit, Physics::Infinity, tapMask) && AC::canMove) {
                AC::action = "Normal";
                ActionIcons::RechangeIconAction();
                AC::walkToPoint = false;
                AC::walkToNpc = false;
                ActiveTouchScreen::Active(hit.point);
            }
        }
        const std::string& a = AC::action;
        if (held && cam && !overUI && AC::canMove && AC::canSelect && !AC::walkToPoint && !AC::walkToNpc &&
            (a == "Normal" || a == "Tile" || a == "Forest" || a == "Mine" || a == "GrainTile")) {
            AC::moving = true;
            WalkAlong(ray);
        }
        if (!held) {
            AC::canMove = true;
            AC::moving = false;
        }
    }
    if (up && cam && AC::controllable && !overUI && AC::canMove && AC::canSelect) SelectTile(ray);
}

}  // namespace Brindle
