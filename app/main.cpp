// The game executable: `farm` plays; `farm --headless --script FILE` replays a
// script of player actions without a window.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Boot.h"
#include "app/Commands.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/ads/AdNetwork.h"
#include "engine/net/Http.h"
#include "engine/render/Display.h"

int main(int argc, char** argv) {
    CLI::App cli{"farm: a farming and village-life game"};
    bool headless = false;
    bool verbose = false;
    std::string script;
    std::string dataDir;
    std::string resources;
    uint64_t seed = 0;
    cli.add_flag("--headless", headless, "run without a window");
    cli.add_option("--script", script, "run a harness script (one command a line)");
    auto* seedOpt = cli.add_option("--seed", seed, "seed the random generator, for an exact replay");
    cli.add_option("--data-dir", dataDir, "folder for every file the run writes");
    cli.add_option("--resources", resources, "the packaged resources folder");
    std::string startScene;
    cli.add_option("--scene", startScene, "after the boot, open this scene instead of the title menu");
    cli.add_flag("--verbose", verbose, "print diagnostic log lines (and, in a window, its frame times every 10 s)");
    CLI11_PARSE(cli, argc, argv);

    if (verbose) engine::Log::SetVerbose(true);
    engine::harness::Options options;
    options.dataDir = dataDir;
    options.resources = resources.empty() ? engine::Application::LocateResources(argv[0]) : resources;
    if (*seedOpt) options.seed = seed;
    engine::harness::Boot(options);
    engine::Application::systemLanguage = engine::Application::DetectSystemLanguage();

    // Objects go before the engine's services do: a collider left in the last
    // scene must leave the collision world while that world still exists.
    // Then the requests still out (an upload the last frame started) finish
    // and the HTTP worker ends while the TLS library it used still stands, so
    // nothing of that thread outlives it.
    auto finish = [](int rc) {
        engine::World::Get().Reset();
        engine::net::Http::Shutdown();
        return rc;
    };

    // A scene that is not in the build is a mistake on the command line: said,
    // and the run ends as cleanly as any other.
    if (!startScene.empty() && !engine::SceneManager::IsSceneInBuild(startScene)) {
        std::cerr << "farm: there is no scene '" << startScene << "' in " << options.resources << "\n";
        return finish(2);
    }

    if (!script.empty()) {
        engine::harness::ScriptRunner runner(app::Commands(), std::cout, std::cerr);
        runner.beforeFirst = app::BeforeFirstCommand;
        return finish(runner.RunFile(script));
    }

    if (!headless && engine::Window::DisplayAvailable()) {
        if (engine::Window::Open("Farm")) {
            engine::ads::SetViewer(engine::ads::Viewer::Press);  // the player presses "Skip" or "Close"
            const bool loaded = startScene.empty() ? engine::SceneManager::LoadSceneNow(app::kBootScene)
                                                   : app::BootGame() && engine::SceneManager::LoadSceneNow(startScene);
            if (!loaded) {
                engine::Window::Close();
                return finish(1);
            }
            engine::Window::Run(verbose);
            engine::Window::Close();
            return finish(0);
        }
        std::cerr << "farm: no window could be opened; running headless\n";
    }
    if (!app::BootGame()) return finish(1);
    if (!startScene.empty() && !engine::SceneManager::LoadSceneNow(startScene)) {
        std::cerr << "farm: the scene '" << startScene << "' could not be loaded\n";
        return finish(1);
    }
    std::cout << "farm: booted to " << engine::SceneManager::GetActiveScene().name << " headless"
              << (headless ? "" : " (no display)") << "\n";
    return finish(0);
}
