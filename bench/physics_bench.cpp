// A farm's worth of colliders (a 7 x 10 field of plot triggers, buildings,
// fences, trees and camera areas) with the farmer walking through them: the
// fixed step's trigger pass and the sensing rays of one frame; and a step
// over colliders stacked by the ten thousand.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

GameObject* FarmColliders() {
    harness::Options o;
    o.resources = "resources";
    harness::Boot(o);
    auto* ground = GameObject::Create("FarmArea");
    ground->transform.localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 10; ++y) {
            auto* t = GameObject::Create("Tile");
            t->tag = "LandTile";
            t->setLayer(17);
            t->transform.localPosition = {x * 1.2f, 0.05f, y * 1.2f};
            auto* c = t->AddComponent<BoxCollider>();
            c->size = {1, 0.1f, 1};
            c->isTrigger = true;
        }
    for (int i = 0; i < 150; ++i) {
        auto* b = GameObject::Create("Prop");
        b->setLayer(i % 4 == 0 ? 12 : 0);
        b->transform.localPosition = {-28.0f + (i % 15) * 4.0f, 1.0f, -28.0f + (i / 15) * 5.5f};
        b->AddComponent<BoxCollider>()->size = {1.5f, 2, 1.5f};
    }
    for (int i = 0; i < 4; ++i) {
        auto* area = GameObject::Create("Area");
        area->tag = i % 2 ? "CameraAreaX" : "CameraAreaZ";
        area->transform.localPosition = {-15.0f + i * 10.0f, 1, 0};
        auto* c = area->AddComponent<BoxCollider>();
        c->size = {10, 4, 60};
        c->isTrigger = true;
    }
    auto* farmer = GameObject::Create("Player");
    farmer->tag = "Player";
    farmer->AddComponent<CapsuleCollider>();
    farmer->AddComponent<Rigidbody>();
    return farmer;
}

void BM_FarmerFixedStepAndSensingRays(benchmark::State& state) {
    GameObject* farmer = FarmColliders();
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        farmer->transform.localPosition = {std::sin(t) * 20.0f, 1.0f, std::cos(t * 0.7f) * 20.0f};
        Physics::Step();
        glm::vec3 eye = farmer->transform.position() + glm::vec3(0, 1, 0);
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(eye, farmer->transform.forward(), hit, 6.0f, -1793));
        benchmark::DoNotOptimize(Physics::RaycastAll(eye, farmer->transform.forward(), 3.0f, -132865));
        benchmark::DoNotOptimize(Physics::Raycast(eye + glm::vec3(0, 20, -20), glm::vec3(0, -1, 1), hit,
                                                  Physics::Infinity, -413441));
    }
    World::Get().Reset();
}
BENCHMARK(BM_FarmerFixedStepAndSensingRays)->Unit(benchmark::kMicrosecond);

// A hostile scene: 20,000 trigger colliders, each moved by code, stacked on
// one point. Every one overlaps every other; the step keeps to its ceiling of
// pairs. The first step (which finds the pairs) is outside the timing.
void BM_FixedStepWith20000CollidersOnOnePoint(benchmark::State& state) {
    harness::Options o;
    o.resources = "resources";
    harness::Boot(o);
    for (int i = 0; i < 20000; ++i) {
        auto* g = GameObject::Create("Stacked");
        g->AddComponent<BoxCollider>()->isTrigger = true;
        g->AddComponent<Rigidbody>();
    }
    Physics::Step();
    for (auto _ : state) Physics::Step();
    World::Get().Reset();
}
BENCHMARK(BM_FixedStepWith20000CollidersOnOnePoint)->Unit(benchmark::kMillisecond);

}  // namespace
