/*
 * Finds out where the asset bundles come from, shipped with the game or online, and loads assets
 * and scenes out of them. Two components that outlive scene changes do the work, each made on
 * first use because coroutines need an object to run on. A scene load goes through LoadScene() to
 * a routine that first waits for Init(), then derives the bundle's name, starts the load and
 * reports progress each frame. The chosen source and the `isInit` flag are class-wide, so a
 * successful set-up serves later loads.
 */
#include "shell/GameAssetBundleManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/bundles/AssetBundleManager.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "online/CloudBuildHelper.h"

namespace Brindle {

REGISTER_COMPONENT(GameAssetBundleManager)
REGISTER_COMPONENT(LoadSceneAssetBundleManager)

static const engine::ClassState resetBundleSource("GameAssetBundleManager", GameAssetBundleManager::isInit,
                                                  GameAssetBundleManager::source);

namespace {
// Makes an object that survives scene loads and gives it the component. The component is added
// before Activate(), and both Instance() functions return `instance_`, which only Awake() sets, so
// Awake() must have run by the time this returns.
template <class T>
T* makeRunWide(const char* name) {
    engine::GameObject* o = engine::World::Get().CreateObject(name);
    engine::DontDestroyOnLoad(o);
    T* c = o->AddComponent<T>();
    engine::World::Get().Activate(o);
    return c;
}
}  // namespace

// ---- GameAssetBundleManager ----

GameAssetBundleManager* GameAssetBundleManager::Instance() {
    if (!instance_) makeRunWide<GameAssetBundleManager>("GameAssetBundleManager");
    return instance_;
}

void GameAssetBundleManager::Awake() {
    instance_ = this;
    baseOnlineBundleURL = engine::Settings::Get(kServerSetting);
    // The URL parts are joined without separators, so a setting lacking its last slash gets one
    // here; an empty setting stays empty.
    if (!baseOnlineBundleURL.empty() && baseOnlineBundleURL.back() != '/') baseOnlineBundleURL += '/';
}

void GameAssetBundleManager::OnDestroy() {
    // The check keeps a copy that goes late from clearing the pointer to a newer one.
    if (instance_ == this) instance_ = nullptr;
}

std::string GameAssetBundleManager::localBundleURL() const {
    return "file:///" + engine::Application::streamingAssetsPath + "/AssetBundles/";
}

std::string GameAssetBundleManager::onlineBundleURL() const {
    return baseOnlineBundleURL + env + "/bundle/" + engine::Application::platformName() + "/" +
           CloudBuildHelper::GetBuildNumber() + "/";
}

// A plain path, not a URL, because the file system is asked about it. The manifest bears the
// platform's name inside a folder of the same name.
std::string GameAssetBundleManager::platformBundleFile() const {
    const std::string platform = engine::Application::platformName();
    return engine::Application::streamingAssetsPath + "/AssetBundles/" + platform + "/" + platform;
}

// "FarmHouse" becomes "farmhouse-bundle". The cast to unsigned char matters: tolower is undefined
// for negative values, which a plain char can hold.
std::string GameAssetBundleManager::BundleNameOf(const std::string& scene) {
    std::string lower = scene;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower + "-bundle";
}

// Returns the coroutine so that a caller can wait for it with co_await. Calling again after a
// success is cheap, as Initialize() then ends at once.
engine::Coroutine GameAssetBundleManager::Init() {
    GameAssetBundleManager* m = Instance();
    return m->StartCoroutine(m->Initialize(), "Initialize");
}

engine::Routine GameAssetBundleManager::Initialize() {
    if (isInit) co_return;
    const std::string local = localBundleURL(), online = onlineBundleURL(), manifest = platformBundleFile();
    std::error_code ec;
    // The empty path is ruled out first, as the manifest path would otherwise start at the root.
    // With `ec` passed, a failing lookup counts as not shipped instead of throwing.
    const bool shipped = !engine::Application::streamingAssetsPath.empty() &&
                         std::filesystem::is_regular_file(manifest, ec);
    engine::Log::Info("bundleURL: " + local);
    engine::Log::Info("onlineBundleURL: " + online);
    engine::Log::Info("bundleManifest: " + manifest);
    engine::Log::Info(std::string("bundleExist: ") + (shipped ? "True" : "False"));
    // The shipped copies sit in the platform's folder beside their manifest.
    source = shipped ? local + engine::Application::platformName() + "/" : online;
    engine::AssetBundleManager::SetSourceAssetBundleURL(source);
    auto op = engine::AssetBundleManager::Initialize(engine::Application::platformName());
    // A named awaitable: this compiler destroys a temporary that holds a
    // shared pointer inside a co_await twice, releasing the operation early.
    engine::WaitUntil loaded([op] { return op->IsDone(); });
    co_await loaded;
    // Set only on success, so after a failure the next Init() goes through the whole set-up again.
    isInit = !op->failed;
}

// The strings and callbacks are taken by value because the routine outlives the call that started
// it; references could dangle after the first wait. `done` receives nullptr when the load failed.
// When no operation could be started, neither callback runs.
engine::Routine GameAssetBundleManager::LoadAsset(std::string bundleName, std::string assetName,
                                                  std::function<void(float)> progress,
                                                  std::function<void(const engine::Json*)> done) {
    const double start = engine::Time::realtimeSinceStartup;
    auto op = engine::AssetBundleManager::LoadAssetAsync(bundleName, assetName);
    if (!op) co_return;
    while (!op->IsDone()) {
        if (progress) progress(op->progress());
        co_await engine::NextFrame();
    }
    // Reached after a failure too, so a progress of 1 means finished, not loaded; `done` tells
    // which.
    if (progress) progress(1.0f);
    const bool loaded = !op->failed;
    // The pointer leads into the operation this routine holds, so `done` should copy whatever it
    // wants to keep after it returns.
    if (done) done(loaded ? &op->asset : nullptr);
    engine::Log::Info(assetName + " was" + (loaded ? "" : " not") + " loaded successfully in " +
                      std::to_string(engine::Time::realtimeSinceStartup - start) + " seconds");
    co_await engine::NextFrame();
}

// ---- LoadSceneAssetBundleManager ----

LoadSceneAssetBundleManager* LoadSceneAssetBundleManager::Instance() {
    if (!instance_) makeRunWide<LoadSceneAssetBundleManager>("LoadSceneAssetBundleManager");
    return instance_;
}

void LoadSceneAssetBundleManager::Awake() { instance_ = this; }

void LoadSceneAssetBundleManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

engine::Coroutine LoadSceneAssetBundleManager::LoadScene(const std::string& sceneName, bool isAdditive,
                                                         std::function<void(bool, float)> progressUpdate,
                                                         std::function<void()> callback,
                                                         const std::string& bundleName) {
    // The names come in as references and are copied into the routine's own parameters here, so
    // the caller's strings may go away while the load runs.
    return StartCoroutine(LoadSceneFromAssetBundle(sceneName, isAdditive, std::move(progressUpdate),
                                                   std::move(callback), bundleName));
}

engine::Routine LoadSceneAssetBundleManager::LoadSceneFromAssetBundle(std::string sceneName, bool isAdditive,
                                                                      std::function<void(bool, float)> progressUpdate,
                                                                      std::function<void()> callback,
                                                                      std::string bundleName) {
    GameAssetBundleManager::Instance();
    co_await engine::NextFrame();
    // The source URL must be set before a bundle is asked for, so the load waits here; once set
    // up, Init() ends straight away.
    co_await GameAssetBundleManager::Init();
    // The name is derived only when the caller gave none, so a scene can also come from a bundle
    // named differently.
    if (bundleName.empty()) bundleName = GameAssetBundleManager::BundleNameOf(sceneName);
    auto request = engine::AssetBundleManager::LoadLevelAsync(bundleName, sceneName, isAdditive);
    if (!request) {
        engine::Log::Info("request = null");
        co_return;
    }
    while (!request->IsDone()) {
        if (progressUpdate) progressUpdate(request->isSceneLoad, request->progress());
        co_await engine::NextFrame();
    }
    // Sent once more after the loop, so the listener gets the final value, and gets a call even
    // when the request was done at once.
    if (progressUpdate) progressUpdate(request->isSceneLoad, request->progress());
    // The callback means success: a failed request or one that never started ends without it.
    if (!request->failed && callback) callback();
}

}  // namespace Brindle
