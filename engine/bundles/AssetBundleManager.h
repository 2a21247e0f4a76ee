#pragma once
// Where bundles come from and the loads made from them. A source address is
// set once: a folder ("file:///...") or a bundle server ("http://" or
// "https://"), ending with "/". Under it lie the manifest (a JSON file named
// after the platform, listing the bundles: {"bundles": ["parkscene-bundle"]})
// and the bundles themselves, each a folder or a zip archive named as the
// manifest lists it. From a server every bundle is fetched once per run and
// kept in memory.
//
// Loads are operations that a routine polls each frame (isDone, progress). A
// load that cannot be asked for (no manifest loaded, a bundle the manifest
// does not list, a name that is not a plain bundle name) gives no operation.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/io/JsonFields.h"

namespace engine {

class AssetBundle;

class AssetBundleLoadOperation {
public:
    virtual ~AssetBundleLoadOperation() = default;
    bool isSceneLoad = false;
    bool failed = false;
    std::string error;
    // For an asset load: the template once loaded.
    Json asset;

    virtual bool IsDone() const { return done_; }
    virtual float progress() const { return done_ ? 1.0f : progress_; }

    // Polled by a routine: `co_await WaitUntil([op] { return op->IsDone(); })`.
    void Finish(bool ok, const std::string& why = "");

protected:
    bool done_ = false;
    float progress_ = 0.0f;
    friend class AssetBundleManager;
};

class AssetBundleManager {
public:
    static void SetSourceAssetBundleURL(const std::string& url);
    static const std::string& BaseDownloadingURL();

    // Loads the manifest named `manifestName` from the source. It counts as
    // loaded only when it was read and understood.
    static std::shared_ptr<AssetBundleLoadOperation> Initialize(const std::string& manifestName);
    static bool IsManifestLoaded();
    static bool IsListed(const std::string& bundleName);

    // A scene from a bundle, replacing the open scenes once read, or added
    // beside them (isAdditive).
    static std::shared_ptr<AssetBundleLoadOperation> LoadLevelAsync(const std::string& bundleName,
                                                                    const std::string& levelName, bool isAdditive);
    // An object template from a bundle.
    static std::shared_ptr<AssetBundleLoadOperation> LoadAssetAsync(const std::string& bundleName,
                                                                    const std::string& assetName);

    // Every object template a bundle holds, provided as "<folder>/<asset name>"
    // (SceneLoader::Provide) in place of those provided there before: content
    // that comes with the bundle rather than the application.
    static std::shared_ptr<AssetBundleLoadOperation> ProvideTemplatesAsync(const std::string& bundleName,
                                                                          const std::string& folder);

    // A plain bundle name: letters, digits, '-', '_' and '.', not starting with '.'.
    static bool IsBundleName(const std::string& name);
    // Forgets the source, the manifest and the bundles read (a clean run for a test).
    static void Reset();

private:
    // Gets the bundle (from memory, the folder or the server) and calls back on the main loop.
    static void fetch(const std::string& bundleName, AssetBundleLoadOperation& op,
                      std::function<void(std::shared_ptr<AssetBundle>, const std::string& error)> done);
};

}  // namespace engine
