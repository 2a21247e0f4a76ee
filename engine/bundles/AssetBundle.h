#pragma once
// A bundle: scenes and object templates shipped apart from the application, as
// a folder or as a zip archive, with "manifest.json" at its top naming what it
// holds by the path of each file inside it:
//
//   {"scenes": {"ParkScene": "Scenes/ParkScene.json"},
//    "assets": {"ParkUI": "Object/ParkUI.json"}}
//
// Every path is a plain relative path inside the bundle: a name that climbs out
// ("..", an absolute path, a link leading outside the folder) is refused, so a
// bundle can never make the game read a file outside it.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/JsonFields.h"

namespace engine {

class AssetBundle {
public:
    // The largest bundle (and the largest file in one) that is read.
    static constexpr size_t kMaxBytes = size_t(64) << 20;

    // Opens a bundle folder; nullptr (and why) when it is no readable bundle.
    static std::shared_ptr<AssetBundle> OpenFolder(const std::string& folder, std::string& error);
    // Opens a zip archive held in memory.
    static std::shared_ptr<AssetBundle> OpenZip(std::string bytes, std::string& error);
    // A folder or a zip file at that path.
    static std::shared_ptr<AssetBundle> OpenPath(const std::string& path, std::string& error);

    virtual ~AssetBundle() = default;

    const Json& manifest() const { return manifest_; }
    std::vector<std::string> SceneNames() const;
    bool HasScene(const std::string& scene) const;
    // The parsed scene document; nothing (and why) when it is missing or malformed.
    std::optional<Json> LoadScene(const std::string& scene, std::string& error) const;
    // The parsed object template named in "assets".
    std::optional<Json> LoadAsset(const std::string& asset, std::string& error) const;
    // The text of a file inside the bundle; nothing when missing, unsafe or too large.
    virtual std::optional<std::string> ReadEntry(const std::string& path) const = 0;

    // A path inside a bundle may only be a plain relative path.
    static bool IsSafeEntry(const std::string& path);

protected:
    bool readManifest(std::string& error);
    std::optional<Json> loadNamed(const char* section, const std::string& name, std::string& error) const;
    Json manifest_;
};

}  // namespace engine
