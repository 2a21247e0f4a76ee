/*
 * Turns a source address and a manifest into a list of known bundles, then loads scenes and
 * templates out of them. The calls have an order: a source is set, Initialize reads the manifest,
 * and only once that succeeded do the load calls give an operation. Those loads go through fetch,
 * which takes a bundle from memory, the local folder or the server and hands it to a callback that
 * completes the operation. What is shared lies in one ManagerState, whose generation number ties a
 * pending answer to the run that asked for it.
 */
#include "engine/bundles/AssetBundleManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/core/ClassState.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"

namespace engine {

namespace {

struct ManagerState {
    std::string source;
    bool manifestLoaded = false;
    // Filled only through readManifest, so it holds nothing but names that pass IsBundleName.
    std::set<std::string> listed;
    // Keyed by bundle name and kept until Reset; Initialize clears the list but leaves these.
    std::map<std::string, std::shared_ptr<AssetBundle>> bundles;
    // Bumped by every reset, so that an answer for an earlier run is dropped.
    int generation = 0;
};

// Built on first use, so it does not depend on the order in which files are initialised at
// start-up.
ManagerState& state() {
    static ManagerState s;
    return s;
}

const ClassState resetBundles("AssetBundleManager", [] { AssetBundleManager::Reset(); });

bool isLocal(const std::string& url) { return url.rfind("file://", 0) == 0; }
bool isRemote(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

std::string localPath(const std::string& url) {
    return std::filesystem::path(url.substr(std::string("file://").size())).lexically_normal().string();
}

// A scene load that waits for its bundle, then for the scene loader.
class SceneLoad : public AssetBundleLoadOperation {
public:
    // Null until the scene document has been read from the bundle; from then on completion and
    // progress follow this operation.
    std::shared_ptr<AsyncOperation> scene;
    bool IsDone() const override { return done_ || (scene && scene->isDone); }
    // The bundle counts for the first half and the scene loader for the second: a scene at 0.4
    // gives 0.5 + 0.5 * 0.4 = 0.7.
    float progress() const override {
        if (done_) return 1.0f;
        return scene ? 0.5f + 0.5f * scene->progress : progress_;
    }
};

}  // namespace

void AssetBundleLoadOperation::Finish(bool ok, const std::string& why) {
    failed = !ok;
    error = why;
    progress_ = 1.0f;
    done_ = true;
}

void AssetBundleManager::SetSourceAssetBundleURL(const std::string& url) {
    auto& s = state();
    s.source = url.empty() || url.back() == '/' ? url : url + "/";
}

const std::string& AssetBundleManager::BaseDownloadingURL() { return state().source; }

bool AssetBundleManager::IsManifestLoaded() { return state().manifestLoaded; }

bool AssetBundleManager::IsListed(const std::string& name) { return state().listed.count(name) > 0; }

bool AssetBundleManager::IsBundleName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    // The name becomes part of a path or URL as it stands, so a separator must not pass. The
    // unsigned char matters: isalnum is undefined for a negative char value.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.';
    });
}

void AssetBundleManager::Reset() {
    auto& s = state();
    // The count is carried over the fresh state. Were it to restart at 0, an answer asked for in
    // generation 0 would match again after the reset and be accepted.
    int generation = s.generation + 1;
    s = ManagerState{};
    s.generation = generation;
}

namespace {

bool readManifest(const std::string& text, std::set<std::string>& listed, std::string& error) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        error = std::string("the manifest is malformed: ") + e.what();
        return false;
    }
    auto b = doc.is_object() ? doc.find("bundles") : doc.end();
    if (!doc.is_object() || b == doc.end() || !b->is_array()) {
        error = "the manifest lists no \"bundles\"";
        return false;
    }
    // Entries that are not plain bundle names are skipped without failing the manifest, and an
    // empty array still counts as a loaded manifest.
    for (const auto& name : *b)
        if (name.is_string() && AssetBundleManager::IsBundleName(name.get<std::string>()))
            listed.insert(name.get<std::string>());
    return true;
}

}  // namespace

// Gives an operation even when it refuses, then already finished as failed. The old list is
// dropped first, so a failed call leaves no manifest loaded.
std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::Initialize(const std::string& manifestName) {
    auto op = std::make_shared<AssetBundleLoadOperation>();
    auto& s = state();
    s.manifestLoaded = false;
    s.listed.clear();
    if (!IsBundleName(manifestName) || (!isLocal(s.source) && !isRemote(s.source))) {
        Log::Error("AssetBundleManager: no source for the manifest '" + manifestName + "'");
        op->Finish(false, "no source");
        return op;
    }
    const int generation = s.generation;
    // Holds the operation strongly, so the manifest is taken in even if the caller drops its
    // pointer. The names are gathered in a local set and moved in only after the whole text was
    // understood.
    auto accept = [op, generation](bool ok, const std::string& text, const std::string& why) {
        auto& st = state();
        if (st.generation != generation) return;
        std::string error = why;
        std::set<std::string> listed;
        if (ok && readManifest(text, listed, error)) {
            st.listed = std::move(listed);
            st.manifestLoaded = true;
            op->Finish(true);
        } else {
            Log::Warning("AssetBundleManager: the manifest was not loaded: " + error);
            op->Finish(false, error);
        }
    };
    if (isLocal(s.source)) {
        std::string path = localPath(s.source + manifestName);
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        // Read on the next frame, as a download would answer.
        bool found = static_cast<bool>(in);
        World::Get().Post([accept, found, body = text.str()] { accept(found, body, found ? "" : "not found"); });
    } else {
        net::Http::Send(net::HttpRequest{"GET", s.source + manifestName, {}, "", 15.0f},
                        [accept](const net::HttpResponse& r) {
                            accept(r.ok && r.body.size() <= AssetBundle::kMaxBytes, r.body,
                                   r.ok ? "too large" : r.error);
                        });
    }
    return op;
}

// Uses op only before returning and does not hand it to the callbacks, so each caller's done must
// reach its own operation through a weak pointer.
void AssetBundleManager::fetch(const std::string& name, AssetBundleLoadOperation& op,
                               std::function<void(std::shared_ptr<AssetBundle>, const std::string&)> done) {
    auto& s = state();
    if (auto it = s.bundles.find(name); it != s.bundles.end()) {
        // Posted rather than called directly, so the caller has its operation before done runs.
        // The captured pointer keeps the bundle alive even if the map is emptied meanwhile.
        World::Get().Post([b = it->second, done] { done(b, ""); });
        return;
    }
    op.progress_ = 0.1f;
    const int generation = s.generation;
    auto keep = [name, generation, done](std::shared_ptr<AssetBundle> b, const std::string& error) {
        if (state().generation != generation) return;
        // Only a bundle that opened is kept, so a failed one is tried again at the next request.
        if (b) state().bundles[name] = b;
        done(b, error);
    };
    if (isLocal(s.source)) {
        std::string path = localPath(s.source + name);
        World::Get().Post([keep, path] {
            std::string error;
            auto b = AssetBundle::OpenPath(path, error);
            keep(b, error);
        });
        return;
    }
    net::Http::Send(net::HttpRequest{"GET", s.source + name, {}, "", 60.0f}, [keep](const net::HttpResponse& r) {
        if (!r.ok) return keep(nullptr, "download failed: " + r.error);
        std::string error;
        // A server's answer is opened as a zip only; a bundle in folder form works just from a
        // local source.
        auto b = AssetBundle::OpenZip(r.body, error);
        keep(b, error);
    });
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadLevelAsync(const std::string& bundleName,
                                                                            const std::string& levelName,
                                                                            bool isAdditive) {
    if (!IsManifestLoaded() || !IsBundleName(bundleName) || !IsListed(bundleName) || levelName.empty()) return nullptr;
    auto op = std::make_shared<SceneLoad>();
    op->isSceneLoad = true;
    std::weak_ptr<SceneLoad> weak = op;
    fetch(bundleName, *op, [weak, levelName, bundleName, isAdditive](std::shared_ptr<AssetBundle> b,
                                                                     const std::string& why) {
        auto load = weak.lock();
        // Dropping the operation abandons the scene load, though the bundle fetched for it stays
        // in memory.
        if (!load) return;
        std::string error = why;
        std::optional<Json> doc;
        if (b) doc = b->LoadScene(levelName, error);
        // Covers both failures: without a bundle the error is still fetch's reason, otherwise it
        // is the one LoadScene gave.
        if (!doc) {
            Log::Error("AssetBundleManager: " + bundleName + ": " + error);
            load->Finish(false, error);
            return;
        }
        // Finish is not called on this path; the operation is done when the scene operation is.
        load->scene = SceneManager::LoadSceneAsync(levelName, std::move(*doc), isAdditive);
    });
    return op;
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadAssetAsync(const std::string& bundleName,
                                                                            const std::string& assetName) {
    if (!IsManifestLoaded() || !IsBundleName(bundleName) || !IsListed(bundleName) || assetName.empty()) return nullptr;
    auto op = std::make_shared<AssetBundleLoadOperation>();
    std::weak_ptr<AssetBundleLoadOperation> weak = op;
    fetch(bundleName, *op, [weak, assetName](std::shared_ptr<AssetBundle> b, const std::string& why) {
        auto load = weak.lock();
        if (!load) return;
        std::string error = why;
        std::optional<Json> doc;
        if (b) doc = b->LoadAsset(assetName, error);
        if (doc) load->asset = std::move(*doc);
        // Moving the document out leaves the optional engaged, so has_value still tells whether
        // the load worked. The asset is set first, so whoever sees the operation done finds it
        // there.
        load->Finish(doc.has_value(), error);
    });
    return op;
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::ProvideTemplatesAsync(const std::string& bundleName,
                                                                                   const std::string& folder) {
    if (!IsManifestLoaded() || !IsBundleName(bundleName) || !IsListed(bundleName)) return nullptr;
    auto op = std::make_shared<AssetBundleLoadOperation>();
    std::weak_ptr<AssetBundleLoadOperation> weak = op;
    fetch(bundleName, *op, [weak, folder](std::shared_ptr<AssetBundle> b, const std::string& why) {
        auto load = weak.lock();
        if (!load) return;
        // Returns before Withdraw, so templates provided earlier under the folder stay when the
        // bundle cannot be had.
        if (!b) return load->Finish(false, why);
        SceneLoader::Withdraw(folder);
        std::string errors;
        if (auto assets = b->manifest().find("assets"); assets != b->manifest().end() && assets->is_object()) {
            for (auto it = assets->begin(); it != assets->end(); ++it) {
                const std::string& name = it.key();
                std::string error;
                // One bad template does not stop the others: with three assets and one malformed,
                // two are provided and the operation fails with that one's error.
                if (auto doc = b->LoadAsset(name, error)) SceneLoader::Provide(folder + "/" + name, std::move(*doc));
                else errors += (errors.empty() ? "" : "; ") + error;
            }
        }
        load->Finish(errors.empty(), errors);
    });
    return op;
}

}  // namespace engine
