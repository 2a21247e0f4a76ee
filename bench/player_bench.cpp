// One frame of a farm with the farmer walking and sensing, headless: the walk
// test scene filled out to a farm's 7 x 10 field of plots, a plot selected,
// the farmer walking to and fro across it. Target: under 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "player/TouchTargeting.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace engine;
using Brindle::ActionController;

namespace {

void BM_FarmerWalkingAndSensingOneFrame(benchmark::State& state) {
    harness::Options o;
    o.resources = "resources";
    harness::Boot(o);
    Brindle::DataManager::Boot();
    SceneManager::LoadSceneNow("WalkTestScene");
    GameObject* selected = nullptr;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 10; ++y) {
            auto* p = GameObject::Create("Plot");
            p->tag = "LandTile";
            p->setLayer(15);
            p->transform.localPosition = {-9.0f + y * 2.0f, 0.02f, -16.0f + x * 2.0f};
            auto* c = p->AddComponent<BoxCollider>();
            c->size = {1.8f, 0.05f, 1.8f};
            c->isTrigger = true;
            if (x == 3 && y == 5) selected = p;
        }
    harness::StepFrames(2);
    auto* farmer = Brindle::PlayerController::instance();
    farmer->agent()->Warp({-12, 0, -10});
    ActionController::currentTileSelected = selected;
    int legs = 0;
    for (auto _ : state) {
        if (ActionController::point == glm::vec3(0.0f)) {
            // Arrived (or stopped): back across the field.
            ActionController::point = legs++ % 2 ? glm::vec3(-12, 0, -10) : glm::vec3(12, 0, -10);
            ActionController::distance = 0.55f;
        }
        World::Get().Step(1.0f / 60.0f);
    }
    state.counters["legs"] = legs;
    World::Get().Reset();
    NavMesh::Clear();
}
BENCHMARK(BM_FarmerWalkingAndSensingOneFrame)->Unit(benchmark::kMicrosecond);

// The hub's after-movement touch step on the farm with a finger held on the
// ground (the ray, the walk target, the turn), alone. Target: under 20 us.
void BM_TouchStepWithAFingerHeldOnTheFarm(benchmark::State& state) {
    harness::Options o;
    o.resources = "resources";
    harness::Boot(o);
    Brindle::DataManager::Boot();
    auto& tiles = Brindle::DataManager::farm->tiles;
    tiles.clear();
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 10; ++y) tiles.emplace_back(x, y, "Dug", "None", "None", "None", 0, "None", 0, 0);
    SceneManager::LoadSceneNow("FarmScene");
    harness::StepFrames(3);
    auto* touch = GameObject::Find("ActionController")->GetComponent<Brindle::TouchTargeting>();
    glm::vec3 p = Camera::main()->WorldToScreenPoint({2.0f, 0.0f, -2.0f});
    Input::PointerDown({p.x, p.y});
    harness::StepFrames(2);  // the touch is held now, not just begun
    for (auto _ : state) touch->LateUpdate();
    state.counters["walking"] = ActionController::point != glm::vec3(0.0f);
    Input::PointerUp({p.x, p.y});
    World::Get().Reset();
    NavMesh::Clear();
}
BENCHMARK(BM_TouchStepWithAFingerHeldOnTheFarm)->Unit(benchmark::kMicrosecond);

}  // namespace
