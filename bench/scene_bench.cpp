// The figures of the title and the world's scenes, headless: a boot to the
// title menu (the boot scene, the registry, the agents, the title's first
// frame), under 300 ms; the same as a process of its own (the game started,
// its libraries loaded, booted to the title and ended), under 50 ms; and
// each gameplay scene from its file to its first frame, the walk mesh
// included, under 150 ms.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "app/Boot.h"
#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"

namespace {

std::filesystem::path freshData(const char* what) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("farm-bench-") + what + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::harness::Options o;
    o.dataDir = dir.string();
    o.resources = engine::Application::LocateResources("");
    o.seed = 1;
    engine::harness::Boot(o);
    return dir;
}

void cleanUp(const std::filesystem::path& dir) {
    engine::World::Get().Reset();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void BM_BootToTitle(benchmark::State& state) {
    auto dir = freshData("boot");
    for (auto _ : state) {
        engine::World::Get().Reset();
        engine::SceneManager::Reset();
        if (!app::BootGame()) {
            state.SkipWithError("the boot did not reach the title");
            break;
        }
        engine::harness::StepFrames(1);  // the title's first frame
    }
    cleanUp(dir);
}
BENCHMARK(BM_BootToTitle)->Unit(benchmark::kMillisecond);

extern "C" char** environ;

// `farm --headless` over a data folder that an earlier run filled, as a
// player starts the game again: wall time from the start to its exit.
void BM_BootToTitleAsProcess(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("farm-bench-process-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string exe = FARM_EXECUTABLE, data = dir.string();
    auto run = [&]() {
        const char* argv[] = {exe.c_str(), "--headless", "--data-dir", data.c_str(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, exe.c_str(), &quiet, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    if (!run()) state.SkipWithError("farm --headless did not boot");
    for (auto _ : state)
        if (!run()) {
            state.SkipWithError("farm --headless did not boot");
            break;
        }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_BootToTitleAsProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadGameplayScene(benchmark::State& state, const char* scene) {
    auto dir = freshData("scene");
    Brindle::DataManager::Boot();
    for (auto _ : state) {
        if (!engine::SceneManager::LoadSceneNow(scene)) {
            state.SkipWithError("the scene did not load");
            break;
        }
        engine::harness::StepFrames(1);
    }
    cleanUp(dir);
}
BENCHMARK_CAPTURE(BM_LoadGameplayScene, HomeScene, "HomeScene")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameplayScene, FarmScene, "FarmScene")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameplayScene, VillageScene, "VillageScene")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameplayScene, VillageScene2, "VillageScene2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameplayScene, ForestScene, "ForestScene")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameplayScene, ForestScene2, "ForestScene2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameplayScene, AnimalScene, "AnimalScene")->Unit(benchmark::kMillisecond);

}  // namespace
