#include "player/TouchTargeting.h"

#include "data/ObjectLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "player/ActionController.h"
#include "player/CameraController.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerController.h"
#include "shell/GameInterfaceManager.h"

namespace Brindle {

namespace {
// The scene's HUD, whose action buttons show what the farmer faces; a scene without one has none.
GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }
}  // namespace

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

engine::NavMeshAgent* TouchTargeting::agent() const {
    auto* p = PlayerController::instance();
    return p ? p->agent() : nullptr;
}

void TouchTargeting::Start() {
    if (auto* a = agent()) preNavSpeed = a->speed;
}

engine::Routine TouchTargeting::LookBackToTarget() {
    auto* a = agent();
    if (!a) co_return;
    AC::onMoveback = true;
    a->speed = preNavSpeed;
    a->setVelocity(glm::vec3(0.0f));
    AC::moving = true;
    a->updateRotation = false;
    if (ObjectLibrary::IsToolsOrSeeds(PlayerController::inHand)) PlayerAnimation::PlayWalkback();
    a->speed = a->speed / 2.0f;
    // The target is set this frame; the farmer's walking plans the path.
    co_await engine::WaitUntil([] {
        auto* now = PlayerController::instance();
        return !now || AC::point == glm::vec3(0.0f) || now->agent()->hasPath();
    });
    while ((a = agent()) && a->remainingDistance() > 0.0f) co_await engine::NextFrame();
    AC::moving = false;
    if (a) {
        a->updateRotation = true;
        a->speed = preNavSpeed;
    }
    AC::onMoveback = false;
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
    const bool field = PlayerController::ReadPlotCell(o, "TileControl", cell);
    if (!field && !PlayerController::ReadPlotCell(o, "ForestTileControl", cell)) return;
    AC::distance = 5.0f;
    AC::currentTileSelected = o;
    auto* farmer = PlayerController::instance();
    if (!farmer) return;
    engine::Transform& t = farmer->transform();
    float near = glm::distance(t.position(), o->transform.position());
    if (near >= 2.0f) return;
    AC::distance = 0.55f;
    AC::point = t.position() - t.forward() * (4.0f - near);
    if (!field) StopCoroutine("LookBackToTarget");
    StartCoroutine(LookBackToTarget(), "LookBackToTarget");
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
            if (auto* a = agent()) a->speed = preNavSpeed;
            engine::RaycastHit hit;
            if (Physics::Raycast(ray, hit, Physics::Infinity, tapMask) && AC::canMove) {
                AC::action = "Normal";
                { if (auto* h = hud()) h->RechangeIconAction(); }
                AC::walkToPoint = false;
                AC::walkToNpc = false;
                ActiveTouchScreen::Active(hit.point);
            }
        }
        const std::string& a = AC::action;
        if (held && cam && !overUI && AC::canMove && AC::canSelect && !AC::walkToPoint && !AC::walkToNpc &&
            (a == "Normal" || a == "Tile" || a == "Forest" || a == "Mine" || a == "GrainTile")) {
            if (auto* a = agent()) a->speed = preNavSpeed;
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
