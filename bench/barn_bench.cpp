// One frame of the barn scene, headless, with eight animals walking between
// their stables' points (four hens, four cows), the HUD and the farmer in it.
// The target is under 0.5 ms a frame.
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "farm/AnimalManager.h"

namespace {

void BM_BarnFrameEightAnimals(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("farm-bench-barn-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::harness::Options o;
    o.dataDir = dir.string();
    o.resources = engine::Application::LocateResources("");
    o.seed = 1;
    engine::harness::Boot(o);
    Brindle::DataManager::Boot();
    auto& barn = *Brindle::DataManager::animalDataProfile;
    barn.chickens.assign(4, Brindle::AnimalManager::EmptySlot("ChickenMedicine"));
    barn.cows.assign(4, Brindle::AnimalManager::EmptySlot("CowMedicine"));
    for (int i = 0; i < 4; ++i) {
        barn.chickens[static_cast<size_t>(i)].level = std::to_string(i + 1);
        barn.cows[static_cast<size_t>(i)].level = std::to_string(i + 2);
    }
    Brindle::ProfileSlot* s = Brindle::DataManager::Slot();
    s->DayTime = 1.0f;
    s->TutorialAnimal = "true";
    engine::SceneManager::LoadSceneNow("AnimalScene");
    for (int i = 0; i < 30; ++i) engine::World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) engine::World::Get().Step(1.0f / 60.0f);
    engine::World::Get().Reset();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_BarnFrameEightAnimals)->Unit(benchmark::kMicrosecond);

}  // namespace
