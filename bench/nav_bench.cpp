// Building a farm-sized walk mesh: ground 60 x 60 with a few dozen obstacles
// (buildings and fences that block, rocks that carve). Target: under 200 ms.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Boots the engine and lays out the ground and 36 obstacles. It does not build the mesh; the
// callers do that, one inside its timed loop and one before it.
void FarmScene() {
    harness::Options o;
    o.resources = "resources";
    harness::Boot(o);
    auto* ground = GameObject::Create("FarmArea");
    // The box is 1 thick and centred at -0.5, which puts the walking surface at y = 0, reaching
    // from -30 to 30 in x and z.
    ground->transform.localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
    ground->AddComponent<NavMeshModifier>();
    for (int i = 0; i < 36; ++i) {
        auto* b = GameObject::Create("Obstacle");
        // A 6 by 6 grid, 10 apart: i % 6 gives the column and the whole division i / 6 the row, so
        // i = 7 stands at (-15, -15).
        float x = -25.0f + (i % 6) * 10.0f, z = -25.0f + (i / 6) * 10.0f;
        b->transform.localPosition = {x, 1.0f, z};
        b->transform.setEulerAngles({0, i * 17.0f, 0});
        // Every third obstacle carves, 12 of 36, which fill the columns at x = -25 and x = 5; the
        // other 24 block.
        if (i % 3 == 0) {
            auto* ob = b->AddComponent<NavMeshObstacle>();
            ob->size = {1.5f, 2, 1.5f};
            ob->carving = true;
        } else {
            // Sizes vary with i: 2 to 5 wide, and 2 or 3 deep because i % 3 is never 0 here.
            // Number 7 is 5 by 2.
            b->AddComponent<BoxCollider>()->size = {2.0f + (i % 4), 2, 1.0f + (i % 3)};
            b->AddComponent<NavMeshModifier>()->walkable = false;
        }
    }
}

void BM_BuildFarmWalkMesh(benchmark::State& state) {
    FarmScene();
    for (auto _ : state) {
        bool ok = NavMesh::Build();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["polygons"] = NavMesh::polygonCount();
    World::Get().Reset();
    NavMesh::Clear();
}
BENCHMARK(BM_BuildFarmWalkMesh)->Unit(benchmark::kMillisecond);

void BM_AgentsWalkingOneFrame(benchmark::State& state) {
    FarmScene();
    NavMesh::Build();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        auto* o = GameObject::Create("Walker");
        // The walkers start in a line at x = -28, 5 apart in z from -28 to 17.
        o->transform.localPosition = {-28.0f, 0, -28.0f + i * 5.0f};
        agents.push_back(o->AddComponent<NavMeshAgent>());
    }
    int frame = 0;
    for (auto _ : state) {
        // New targets come every 600 frames, 10 s of walking. The test has already raised frame
        // when the side is chosen: at first it is 1, which sends the walkers to x = 28, and 600
        // steps later it is 601, which sends them back. Each keeps its own z, and the path
        // requests fall within the timed loop.
        if (frame++ % 600 == 0)
            for (size_t i = 0; i < agents.size(); ++i)
                agents[i]->SetDestination(frame % 1200 < 600 ? glm::vec3(28.0f, 0, -28.0f + i * 5.0f)
                                                               : glm::vec3(-28.0f, 0, -28.0f + i * 5.0f));
        World::Get().Step(1.0f / 60.0f);
    }
    World::Get().Reset();
    NavMesh::Clear();
}
BENCHMARK(BM_AgentsWalkingOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
