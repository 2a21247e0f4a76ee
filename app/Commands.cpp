#include "app/Commands.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Boot.h"
#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/bundles/AssetBundleManager.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "shell/EventManager.h"
#include "shell/GameAssetBundleManager.h"

namespace app {

using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

constexpr float kBundleLimit = 10.0f;

// A scene that ships in a bundle rather than the build, loaded from it as the
// game loads it, stepping until it is the active scene. Only the shipped
// bundles count: a name that is in neither is refused without asking a server.
Result loadFromBundle(const std::string& name) {
    const std::string bundle = Brindle::GameAssetBundleManager::BundleNameOf(name);
    const std::string platform = engine::Application::platformName();
    std::error_code ec;
    if (!engine::AssetBundleManager::IsBundleName(bundle) || engine::Application::streamingAssetsPath.empty() ||
        !std::filesystem::exists(engine::Application::streamingAssetsPath + "/AssetBundles/" + platform + "/" + bundle, ec))
        return Result::Fail("scene '" + name + "' is not in the build");
    const engine::Coroutine init = Brindle::GameAssetBundleManager::Init();
    engine::harness::StepUntilAnswered([&] { return init.done(); }, kBundleLimit);
    if (!engine::AssetBundleManager::IsListed(bundle))
        return Result::Fail("scene '" + name + "' is neither in the build nor in a bundle");
    auto loaded = std::make_shared<bool>(false);
    const engine::Coroutine load = Brindle::LoadSceneAssetBundleManager::Instance()->LoadScene(
        name, false, nullptr, [loaded] { *loaded = true; });
    engine::harness::StepUntilAnswered([&] { return load.done(); }, kBundleLimit);
    if (!*loaded || engine::SceneManager::GetActiveScene().name != name)
        return Result::Fail("scene '" + name + "' could not be loaded from its bundle " + bundle);
    return Result::Ok();
}

void addEngineCommands(engine::harness::CommandTable& t) {
    t.Add("scene", "scene NAME: loads a scene now (one shipped in a bundle from its bundle)", [](Context& c) {
        if (c.words.size() != 1) return Result::Fail("usage: scene NAME");
        if (!engine::SceneManager::IsSceneInBuild(c.words[0])) return loadFromBundle(c.words[0]);
        bool ok = engine::SceneManager::LoadSceneNow(c.words[0]);
        Result r;
        if (!ok) {
            r.soft = true;
            r.error = "scene '" + c.words[0] + "' loaded with errors";
        }
        return r;
    });
    t.Add("frames", "frames N: steps N frames (a whole number, at most 10000000)", [](Context& c) {
        if (c.words.size() != 1) return Result::Fail("usage: frames N");
        int n = 0;
        std::string error;
        if (!engine::harness::ParseFrames(c.words[0], n, error)) return Result::Fail(error);
        engine::harness::StepFrames(n);
        return Result::Ok();
    });
    t.Add("seconds", "seconds S: steps frames for S seconds of real time (at most 86400)", [](Context& c) {
        if (c.words.size() != 1) return Result::Fail("usage: seconds S");
        double s = 0;
        std::string error;
        if (!engine::harness::ParseSeconds(c.words[0], s, error)) return Result::Fail(error);
        engine::harness::StepSeconds(static_cast<float>(s));
        return Result::Ok();
    });
    t.Add("find", "find PATH: true when the object at PATH exists and is active", [](Context& c) {
        if (c.args.empty()) return Result::Fail("usage: find PATH");
        auto* o = engine::GameObject::FindByPath(c.args);
        return Result::Value(Json(o != nullptr && o->activeInHierarchy()));
    });
}

engine::harness::CommandTable build() {
    engine::harness::CommandTable t;
    addEngineCommands(t);
    AddTextSoundCommands(t);
    AddRecordCommands(t);
    AddShellCommands(t);
    AddUiCommands(t);
    AddFarmCommands(t);
    AddEconomyCommands(t);
    AddPlayerCommands(t);
    AddActionCommands(t);
    AddFishCommands(t);
    AddFieldCommands(t);
    AddProgressCommands(t);
    AddSceneCommands(t);
    AddParkCommands(t);
    AddParkScreenCommands(t);
    AddParkEventCommands(t);
    AddDayCommands(t);
    AddLandCommands(t);
    AddAnimalCommands(t);
    AddShopCommands(t);
    AddTutorialCommands(t);
    AddCloudCommands(t);
    AddMiniGameCommands(t);
    AddSocialCommands(t);
    AddVillageCommands(t);
    AddHomeCommands(t);
    AddBonusCommands(t);
    AddEventCommands(t);
    return t;
}

}  // namespace

const engine::harness::CommandTable& Commands() {
    static const engine::harness::CommandTable table = build();
    return table;
}

void BeforeFirstCommand(const std::string& firstCommand) {
    // A script that loads a scene first gets whatever that scene starts; any
    // other starts the registry as the boot would, so records are there at once.
    // The game-flow hooks' living copy is the boot's; other runs get one of their own.
    if (firstCommand != "boot") Brindle::EventManager::Ensure();
    if (firstCommand == "scene" || firstCommand == "boot") return;
    Brindle::DataManager::Boot();
    Brindle::DataManager::LoadProfile();
    // The ad agents as the boot installs them (after the registry: they read design tables).
    InstallAdAgents();
}

}  // namespace app
