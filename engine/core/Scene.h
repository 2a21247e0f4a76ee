#pragma once
// Scenes and templates as data.
//
// A scene is resources/Scenes/<Name>.json: {"objects": [ENTRY, ...]}. A template
// ("Object/Plant/Carrot") is resources/<path>.json holding one ENTRY. An entry:
//   {"name": "Plot", "tag": "LandTile", "layer": 8, "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] (degrees), "scale": [1, 1, 1],
//    "template": "Object/Plant/Carrot",     (build the template here, then apply this entry)
//    "components": [{"type": "TileControl", "enabled": true, "<field>": value, ...,
//                    "fields": {"type": value}}],   (fields named "type" or "enabled")
//    "children": [ENTRY, ...]}
// Loading a scene destroys every object not kept alive across loads, unless it
// is loaded additively (beside the active scene, which stays active). A template
// may not include itself, directly or through others.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/JsonFields.h"

namespace engine {

struct Scene {
    std::string name;
    bool isLoaded = false;
    bool IsValid() const { return isLoaded; }
};

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    std::string sceneName;
    float progress = 0.0f;  // 0.9 once read, 1 once active
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;
    bool additive = false;  // beside the active scene

    bool await_ready() const { return isDone; }
    void await_suspend(Routine::Handle h) {
        auto& w = h.promise().wait;
        w = RoutineWait{};
        w.kind = WaitKind::Until;
        auto self = shared_from_this();
        w.condition = [self] { return self->isDone; };
    }
    void await_resume() const {}

    // The loader's own state between frames: a document handed in, or the
    // scene file's parsed form, shared with the loader's cache.
    Json document;
    std::shared_ptr<const Json> parsed;
    bool read = false;
};

class SceneManager {
public:
    // Loads at the end of the current frame, as a scene change from game code should.
    static void LoadScene(const std::string& name);
    // Reads the scene over the next frames; activates when allowSceneActivation is set.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // The same for a scene document read elsewhere (from a bundle): it
    // activates at the end of the frame once allowSceneActivation is set.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, Json document,
                                                          bool additive = false);
    // Loads at once. False when the scene is missing or had errors (what loaded stays).
    static bool LoadSceneNow(const std::string& name);
    static Scene GetActiveScene();
    // The active scene and those loaded beside it since, in load order.
    static std::vector<std::string> LoadedScenes();
    static bool IsSceneLoaded(const std::string& name);
    static bool IsSceneInBuild(const std::string& name);
    // Called after each scene has loaded and its objects have woken.
    static int AddSceneLoaded(std::function<void(const Scene&)> callback);
    static void RemoveSceneLoaded(int id);
    // Forgets the active scene and pending loads (a clean engine for a test).
    static void Reset();
};

// What one load builds at most. Past a limit the rest is left out with one
// error naming the file and the place, and the load goes on with what it read.
struct SceneLimits {
    static constexpr int kObjectDepth = 256;    // parents above an object
    static constexpr int kTemplateDepth = 32;   // templates inside templates
    static constexpr int kObjects = 100000;     // objects of one load
    static constexpr int kFieldDepth = 32;      // nesting of one component field's value
    static constexpr int kJsonDepth = 1024;     // nesting of a scene or template file
};

// Builds objects from an entry; problems are logged with the file and the place.
class SceneLoader {
public:
    static GameObject* Build(const Json& entry, Transform* parent, const std::string& file, const std::string& place,
                             int& errors);
    // The parsed template, cached; nullptr (and an error) when missing or malformed.
    static const Json* Template(const std::string& path);
    static void ClearCache();
    // Templates that come from elsewhere than the resources (a bundle's
    // assets): a provided path hides the resource of that path until it is
    // withdrawn. Withdraw takes back every provided path under the folder.
    static void Provide(const std::string& path, Json document);
    static void Withdraw(const std::string& folder);
    // Whether a template can be had at that path, quietly (no error when not).
    static bool HasTemplate(const std::string& path);
};

// Creates a template's objects in the current scene, woken and enabled.
GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& templatePath, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Copies an object with its children and its registered components' fields.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
