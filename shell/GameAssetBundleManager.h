#pragma once
// Where scenes that are not built into the application come from, chosen once
// per run at the first bundle load: the copies shipped under the streaming
// assets ("AssetBundles/<platform>/") when their manifest is there, else the
// bundle server (the setting "bundleServerUrl" + "pro/bundle/<platform>/<build>/").
// LoadSceneAssetBundleManager loads one scene from its bundle: the scene name
// in lower case + "-bundle". Both live on run-wide objects made on first use.
#include <functional>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/JsonFields.h"

namespace Brindle {

class GameAssetBundleManager : public engine::Behaviour {
public:
    static constexpr const char* kServerSetting = "bundleServerUrl";
    std::string env = "pro";
    std::string baseOnlineBundleURL;  // the setting, ending with "/"

    // True once a manifest was loaded; a failed load leaves it false, so that
    // the next bundle load tries again.
    static inline bool isInit = false;

    static GameAssetBundleManager* Instance();
    // Starts Initialize and returns the running routine.
    static engine::Coroutine Init();
    engine::Routine Initialize();

    std::string localBundleURL() const;
    std::string onlineBundleURL() const;
    std::string platformBundleFile() const;
    // The source chosen for this run ("" until the first initialisation).
    static inline std::string source;

    // The bundle a scene comes from.
    static std::string BundleNameOf(const std::string& scene);

    // Loads one object template from a bundle; the template arrives through done.
    engine::Routine LoadAsset(std::string bundleName, std::string assetName, std::function<void(float)> progress,
                              std::function<void(const engine::Json*)> done);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline GameAssetBundleManager* instance_ = nullptr;
};

class LoadSceneAssetBundleManager : public engine::Behaviour {
public:
    static LoadSceneAssetBundleManager* Instance();
    // Starts LoadSceneFromAssetBundle and returns the running routine.
    // progressUpdate(isSceneLoad, progress) each frame while it loads; callback once it has.
    // The scene comes from its own bundle (BundleNameOf) unless bundleName names another.
    engine::Coroutine LoadScene(const std::string& sceneName, bool isAdditive,
                                std::function<void(bool, float)> progressUpdate, std::function<void()> callback,
                                const std::string& bundleName = "");
    engine::Routine LoadSceneFromAssetBundle(std::string sceneName, bool isAdditive,
                                             std::function<void(bool, float)> progressUpdate,
                                             std::function<void()> callback, std::string bundleName = "");

    void Awake() override;
    void OnDestroy() override;

private:
    static inline LoadSceneAssetBundleManager* instance_ = nullptr;
};

}  // namespace Brindle
