// One frame of the engine with many behaviours or many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/harness/Script.h"

using namespace engine;

namespace {

// Each of the 1000 objects carries one of these, so a step costs 1000 Update calls that do no more
// than an increment.
class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Waiter : public Behaviour {
public:
    Routine Wait() {
        // At 1/60 s a step, 1000 s is 60000 steps, so within that span the routines stay suspended
        // and the frame pays only for checking them.
        for (;;) co_await WaitForSeconds(1000.0f);
    }
};

void BootClean() {
    harness::Options o;
    o.resources = "resources";
    harness::Boot(o);
}

void BM_FrameWith1000Behaviours(benchmark::State& state) {
    BootClean();
    for (int i = 0; i < 1000; ++i) GameObject::Create("t")->AddComponent<Ticker>();
    // One untimed step takes the first-frame work of the new objects out of the figure.
    World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) World::Get().Step(1.0f / 60.0f);
    World::Get().Reset();
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000WaitingRoutines(benchmark::State& state) {
    BootClean();
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    for (int i = 0; i < 1000; ++i) w->StartCoroutine(w->Wait());
    World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) World::Get().Step(1.0f / 60.0f);
    World::Get().Reset();
}
BENCHMARK(BM_FrameWith1000WaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
