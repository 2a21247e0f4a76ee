// One headless frame of the idle mini-games: the ore mine with its two moles
// walking and both carts filling, and the mushroom house with all 22 spots
// growing. The target is under 0.5 ms a frame each. No server answers here:
// the games are put in their running state directly.
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "farm/MushroomHouse.h"
#include "farm/OreMine.h"

namespace {

std::filesystem::path boot(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / (std::string("farm-bench-") + name + "-" +
                                                               std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::harness::Options o;
    o.dataDir = dir.string();
    o.resources = engine::Application::LocateResources("");
    o.seed = 1;
    engine::harness::Boot(o);
    Brindle::DataManager::Boot();
    engine::PlayerPrefs::SetInt("minigame_mine_entered", 1);
    engine::PlayerPrefs::SetInt("minigame_mushroom_entered", 1);
    return dir;
}

void finish(const std::filesystem::path& dir) {
    engine::World::Get().Reset();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void BM_OreMineFrame(benchmark::State& state) {
    const auto dir = boot("ore");
    Brindle::DataManager::minigameOreProfile->mole1RareOre = 3;
    Brindle::DataManager::minigameOreProfile->mole2RareOre = 3;
    engine::SceneManager::LoadSceneNow("MiniGameOre");
    for (int i = 0; i < 5; ++i) engine::World::Get().Step(1.0f / 60.0f);
    // Both carts answered: they fill every frame from here.
    Brindle::OreScript::Instance->mineStatusRetrieved = 2;
    for (int i = 0; i < 30; ++i) engine::World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) engine::World::Get().Step(1.0f / 60.0f);
    finish(dir);
}
BENCHMARK(BM_OreMineFrame)->Unit(benchmark::kMicrosecond);

void BM_MushroomHouseFrame(benchmark::State& state) {
    const auto dir = boot("mushroom");
    engine::SceneManager::LoadSceneNow("MiniGameMushroom");
    for (int i = 0; i < 5; ++i) engine::World::Get().Step(1.0f / 60.0f);
    Brindle::Mushroom::Instance->MakeMushRoom(8);  // all 22 spots
    for (int i = 0; i < 30; ++i) engine::World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) engine::World::Get().Step(1.0f / 60.0f);
    finish(dir);
}
BENCHMARK(BM_MushroomHouseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
