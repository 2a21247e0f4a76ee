/*
 * Turns scene and template JSON into live objects and decides when that happens. LoadScene and
 * LoadSceneAsync leave a request in one shared state, which the end-of-frame hook carries out;
 * LoadSceneNow loads at once. A load parses the text or reuses the cached document, clears the old
 * scene unless additive, builds the entries recursively within a world batch, activates the roots
 * and calls the listeners. Entries of kept documents are recorded as plans, so later builds copy
 * instead of reading. Plans hold addresses inside those documents and must be cleared before one
 * is replaced or dropped.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/io/JsonText.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {

struct SceneState {
    Scene active;
    std::vector<std::string> additive;  // loaded beside the active scene
    std::string requested;  // sync load due at the end of the frame
    // The one async load in progress, null when there is none; a later LoadSceneAsync takes its
    // place.
    std::shared_ptr<AsyncOperation> async;
    std::map<int, std::function<void(const Scene&)>> loadedCallbacks;
    int nextCallback = 1;
    std::map<std::string, std::unique_ptr<Json>> templates;
    std::map<std::string, std::unique_ptr<Json>> provided;
    // Scene files as read and parsed: a file is parsed again only when its text changed.
    struct Parsed {
        std::string text;
        std::shared_ptr<const Json> doc;
        // Kept with the text so that a cache hit can repeat the depth error without parsing again.
        bool cut = false;
    };
    std::map<std::string, Parsed> scenes;
    // Entries of the kept documents (scenes and templates) as built once: a
    // reload copies each component from the one read then rather than reading
    // its fields from the JSON again. Keyed by the entry's place in a kept
    // document, so dropped whenever any kept document is replaced or dropped.
    struct Plan {
        struct Part {
            const ComponentRegistry::Entry* reg;
            // Not attached to an object: it is just the source that copy reads from.
            std::shared_ptr<Component> proto;
            int enabled;  // -1: as made
        };
        std::vector<Part> parts;
        // The entry's own members as read then, so a rebuild looks up none of them.
        std::optional<std::string> name, tag;
        int layer = -1, active = -1;  // -1: not given
        std::optional<glm::vec3> position, scale;
        std::optional<glm::quat> rotation;
        const Json* children = nullptr;
    };
    // The unique_ptr keeps a Plan at one address while the building of its children adds more
    // plans and the table rehashes.
    std::unordered_map<const Json*, std::unique_ptr<Plan>> plans;
};

SceneState& state() {
    static SceneState s;
    return s;
}

std::string sceneFile(const std::string& name) { return "Scenes/" + name; }

// A member's place below another: "objects[0].name", or "name" in a template's root.
std::string sub(const std::string& place, const std::string& member) {
    return place.empty() ? member : place + "." + member;
}

// The one place where the count goes up, so comparing it before and after some work tells whether
// that work had a problem.
void report(const std::string& file, const std::string& place, const std::string& what, int& errors) {
    Log::Error(file + ": " + (place.empty() ? "" : place + ": ") + what);
    ++errors;
}

// Parses a resource as JSON; logs a clear error when it is missing or malformed.
// What nests deeper than any scene needs is left out, with an error.
bool parseResource(const std::string& path, const std::string& display, Json& out, int& errors) {
    auto text = Resources::LoadText(path);
    if (!text) {
        report(display, "", "not found", errors);
        return false;
    }
    std::string why;
    bool cut = false;
    JsonParseOptions options;
    options.maxDepth = SceneLimits::kJsonDepth;
    options.cutDeeper = true;
    auto doc = ParseJson(*text, &why, options, &cut);
    if (!doc) {
        report(display, "", "malformed JSON: " + why, errors);
        return false;
    }
    if (cut)
        report(display, "", "nested deeper than " + std::to_string(SceneLimits::kJsonDepth) +
                                " levels; the deeper part is left out", errors);
    // Also reached after a cut, so a true result can come with a raised error count. On the
    // failing paths out is left as it was.
    out = std::move(*doc);
    return true;
}

// A scene file's parsed form, from the cache while its text is the same; the
// file's problems are reported at every load, as a fresh parse would.
std::shared_ptr<const Json> parseScene(const std::string& path, int& errors) {
    const std::string display = path + ".json";
    auto text = Resources::LoadText(path);
    if (!text) {
        report(display, "", "not found", errors);
        return nullptr;
    }
    auto& cache = state().scenes;
    auto hit = cache.find(path);
    if (hit == cache.end() || hit->second.text != *text) {
        std::string why;
        bool cut = false;
        JsonParseOptions options;
        options.maxDepth = SceneLimits::kJsonDepth;
        options.cutDeeper = true;
        auto doc = ParseJson(*text, &why, options, &cut);
        if (!doc) {
            // Plans go before the document they point into. The old parse is dropped too, so a
            // broken file fails at each load instead of showing its last good form.
            state().plans.clear();
            if (hit != cache.end()) cache.erase(hit);
            report(display, "", "malformed JSON: " + why, errors);
            return nullptr;
        }
        // The plans of all documents go, not just this file's, since the table does not say which
        // document an address belongs to. Later builds record them anew.
        state().plans.clear();
        auto& entry = cache[path];
        entry.text = std::move(*text);
        entry.doc = std::make_shared<const Json>(std::move(*doc));
        entry.cut = cut;
        // Before the insertion hit may have been end(), so it is looked up again for the lines
        // below.
        hit = cache.find(path);
    }
    if (hit->second.cut)
        report(display, "", "nested deeper than " + std::to_string(SceneLimits::kJsonDepth) +
                                " levels; the deeper part is left out", errors);
    return hit->second.doc;
}

// Sets the local transform from three optional members. An absent one is passed over in silence
// and an ill-formed one is reported; both leave the value the object already has, which may come
// from its template.
void readTransform(const Json& entry, GameObject* obj, const std::string& file, const std::string& place,
                   int& errors) {
    auto vec = [&](const char* key, glm::vec3& out) {
        auto it = entry.find(key);
        if (it == entry.end()) return false;
        bool fits = it->is_array() && it->size() == 3;
        for (size_t i = 0; fits && i < 3; ++i) fits = (*it)[i].is_number() && FiniteIn<float>((*it)[i].get<double>());
        if (!fits) {
            report(file, sub(place, key), "expected [x, y, z] of finite numbers", errors);
            return false;
        }
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        return true;
    };
    glm::vec3 v;
    if (vec("position", v)) obj->transform.localPosition = v;
    if (vec("rotation", v)) obj->transform.localRotation = Transform::EulerToQuat(v);
    if (vec("scale", v)) obj->transform.localScale = v;
}

// One load's bookkeeping: the limits are counted over the whole load, and each
// is reported once.
struct LoadContext {
    int& errors;
    int objects = 0;
    bool tooDeepReported = false;
    bool tooManyReported = false;
    std::vector<std::string> templates;  // the templates being built, outermost first
    bool kept = false;  // the entries are of a kept document, which lives until the plans are dropped
};

// Whether doc is the parsed form the cache keeps for the file (not one read
// before the file changed, which is dropped once loaded).
bool isKept(const std::string& path, const std::shared_ptr<const Json>& doc) {
    auto it = state().scenes.find(path);
    // Compares addresses, not content. Plans are keyed by address, and once the cache lets a
    // document go, its memory may be freed and reused by another one.
    return doc && it != state().scenes.end() && it->second.doc == doc;
}

void applyEntry(const Json& entry, GameObject* obj, const std::string& file, const std::string& place,
                LoadContext& ctx, int templateDepth, int objectDepth, bool fromTemplate);

// templateDepth counts templates inside templates; objectDepth counts parents.
GameObject* build(const Json& entry, Transform* parent, const std::string& file, const std::string& place,
                  LoadContext& ctx, int templateDepth, int objectDepth) {
    // Makes the object for an entry, or lets its template make it, then applies the entry's own
    // members on top. Null means the entry was not a JSON object or a limit was reached; callers
    // then go on with the next sibling.
    int& errors = ctx.errors;
    if (!entry.is_object()) {
        report(file, place, "expected an object entry", errors);
        return nullptr;
    }
    // Roots come in with depth 1, so with a limit of 3 a root, its child and its grandchild are
    // built and the next level is not.
    if (objectDepth > SceneLimits::kObjectDepth) {
        if (!ctx.tooDeepReported)
            report(file, place, "objects nest deeper than " + std::to_string(SceneLimits::kObjectDepth) +
                                    " levels; the deeper ones are left out", errors);
        ctx.tooDeepReported = true;
        return nullptr;
    }
    if (ctx.objects >= SceneLimits::kObjects) {
        if (!ctx.tooManyReported)
            report(file, place, "more than " + std::to_string(SceneLimits::kObjects) +
                                    " objects; the rest are left out", errors);
        ctx.tooManyReported = true;
        return nullptr;
    }
    GameObject* obj = nullptr;
    if (auto t = entry.find("template"); t != entry.end()) {
        if (!t->is_string()) {
            report(file, sub(place, "template"), "expected a template path", errors);
        } else {
            std::string path = t->get<std::string>();
            // Just the templates still open count. A using B using A is refused, while two
            // siblings may both use A, since its path is popped after each build.
            bool inside = std::find(ctx.templates.begin(), ctx.templates.end(), path) != ctx.templates.end();
            if (inside) {
                report(file, sub(place, "template"), "template '" + path + "' includes itself", errors);
            } else if (templateDepth >= SceneLimits::kTemplateDepth) {
                report(file, sub(place, "template"), "templates nest deeper than " +
                                                      std::to_string(SceneLimits::kTemplateDepth) + " levels",
                       errors);
            } else if (const Json* tpl = SceneLoader::Template(path)) {
                ctx.templates.push_back(path);
                const bool kept = ctx.kept;
                // The template's document is kept, so its entries may use plans even when the
                // surrounding document's may not. The old flag is put back for the entry itself
                // and what follows it.
                ctx.kept = true;
                // The template's root becomes this very object, so parent and objectDepth are
                // passed on unchanged. The nested build also counts it in ctx.objects, so it is
                // not counted here again.
                obj = build(*tpl, parent, path + ".json", "", ctx, templateDepth + 1, objectDepth);
                ctx.kept = kept;
                ctx.templates.pop_back();
            } else {
                report(file, sub(place, "template"), "template '" + path + "' could not be loaded", errors);
            }
        }
    }
    const bool fromTemplate = obj != nullptr;
    // Also reached when the template was refused or failed. The entry then becomes a plain object,
    // and its own members and children are still built.
    if (!obj) {
        obj = World::Get().CreateObject("GameObject", parent);
        ++ctx.objects;
    }
    applyEntry(entry, obj, file, place, ctx, templateDepth, objectDepth, fromTemplate);
    return obj;
}

void applyEntry(const Json& entry, GameObject* obj, const std::string& file, const std::string& place,
                LoadContext& ctx, int templateDepth, int objectDepth, bool fromTemplate) {
    int& errors = ctx.errors;
    // Compared further down: an entry that raised an error is not recorded, so it is read and
    // reported again at the next load.
    const int errorsBefore = errors;
    // An entry of a kept document built before without a problem has its
    // components copied from the ones it read then. An entry over a template
    // (whose components it may change) is always read.
    using Plan = SceneState::Plan;
    auto& plans = state().plans;
    const Plan* plan = nullptr;
    std::unique_ptr<Plan> recording;
    if (ctx.kept && !fromTemplate) {
        if (auto it = plans.find(&entry); it != plans.end()) plan = it->second.get();
        else recording = std::make_unique<Plan>();
    }
    if (plan) {
        // Nothing is checked here, because just values that passed the checks were recorded.
        // Members that were not given stay as CreateObject left them.
        if (plan->name) obj->name = *plan->name;
        if (plan->tag) obj->tag = *plan->tag;
        if (plan->layer >= 0) obj->setLayer(plan->layer);
        if (plan->active >= 0) obj->SetActive(plan->active != 0);
        if (plan->position) obj->transform.localPosition = *plan->position;
        if (plan->rotation) obj->transform.localRotation = *plan->rotation;
        if (plan->scale) obj->transform.localScale = *plan->scale;
        for (const auto& part : plan->parts) {
            auto comp = ComponentRegistry::Make(part.reg->name);
            part.reg->copy(*part.proto, *comp);
            // A value of 0 or 1 was recorded only where the component proved to be a Behaviour, so
            // the cast holds for a new one of the same type.
            if (part.enabled >= 0) static_cast<Behaviour*>(comp.get())->SetEnabled(part.enabled != 0);
            ComponentRegistry::Attach(*obj, comp);
        }
        // Children go through build, so the limits count for a copied tree as well and each child
        // looks up its own plan.
        if (const Json* ch = plan->children)
            for (size_t i = 0; i < ch->size(); ++i)
                build((*ch)[i], &obj->transform, file, sub(place, "children[" + std::to_string(i) + "]"), ctx,
                      templateDepth, objectDepth + 1);
        return;
    }
    // "template" has been dealt with by build, and "comment" is accepted without being used.
    static const char* const kKeys[] = {"name", "tag",   "layer",      "active",   "position", "rotation",
                                        "scale", "template", "components", "children", "comment"};
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) report(file, sub(place, it.key()), "unknown entry key", errors);
    }
    if (auto n = entry.find("name"); n != entry.end()) {
        if (n->is_string()) obj->name = n->get<std::string>();
        else report(file, sub(place, "name"), "expected a string", errors);
    }
    if (auto t = entry.find("tag"); t != entry.end()) {
        if (t->is_string()) obj->tag = t->get<std::string>();
        else report(file, sub(place, "tag"), "expected a string", errors);
    }
    if (auto l = entry.find("layer"); l != entry.end()) {
        int layer = -1;
        // Clamped before narrowing: 4294967297 cast straight to int would typically become 1, a
        // valid layer, while the clamp gives 32, which is refused below. Unsigned values are
        // bounded first for the same reason.
        if (l->is_number_integer() && !l->is_number_unsigned()) layer = static_cast<int>(std::clamp<int64_t>(l->get<int64_t>(), -1, 32));
        else if (l->is_number_unsigned() && l->get<uint64_t>() <= 31) layer = static_cast<int>(l->get<uint64_t>());
        if (layer >= 0 && layer <= 31) obj->setLayer(layer);
        else report(file, sub(place, "layer"), "expected a layer from 0 to 31", errors);
    }
    if (auto a = entry.find("active"); a != entry.end()) {
        if (a->is_boolean()) obj->SetActive(a->get<bool>());
        else report(file, sub(place, "active"), "expected true or false", errors);
    }
    readTransform(entry, obj, file, place, errors);
    // Taken from the object after conversion, so a rebuild needs no Euler angles turned into a
    // quaternion. A value that was refused does not matter here, as its error keeps the recording
    // from being stored.
    if (recording) {
        if (entry.contains("name")) recording->name = obj->name;
        if (entry.contains("tag")) recording->tag = obj->tag;
        if (entry.contains("layer")) recording->layer = obj->layer();
        if (entry.contains("active")) recording->active = obj->activeSelf() ? 1 : 0;
        if (entry.contains("position")) recording->position = obj->transform.localPosition;
        if (entry.contains("rotation")) recording->rotation = obj->transform.localRotation;
        if (entry.contains("scale")) recording->scale = obj->transform.localScale;
    }

    if (auto cs = entry.find("components"); cs != entry.end()) {
        if (!cs->is_array()) {
            report(file, sub(place, "components"), "expected an array", errors);
        } else {
            for (size_t i = 0; i < cs->size(); ++i) {
                const Json& cj = (*cs)[i];
                std::string cplace = sub(place, "components[" + std::to_string(i) + "]");
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    report(file, cplace, "expected an object with a \"type\"", errors);
                    continue;
                }
                std::string type = cj["type"].get<std::string>();
                const auto* reg = ComponentRegistry::Find(type);
                if (!reg) {
                    report(file, cplace, "unknown component type '" + type + "'", errors);
                    continue;
                }
                // A template may already carry the component: the entry then sets its fields.
                std::shared_ptr<Component> existing;
                // The loop has no early exit, so of two live components of this type the last one
                // is taken.
                for (auto& c : obj->components())
                    if (c->alive() && c->typeName() == type) existing = c;
                std::shared_ptr<Component> comp = existing ? existing : ComponentRegistry::Make(type);
                // Fields stand beside "type"; a field whose own name is "type" or
                // "enabled" goes under "fields".
                Json fields = Json::object();
                // Gathers the fields into one object. Those under "fields" are written second and
                // win over fields of the same name beside "type".
                for (auto it = cj.begin(); it != cj.end(); ++it)
                    if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                        fields[it.key()] = it.value();
                if (auto nested = cj.find("fields"); nested != cj.end()) {
                    if (!nested->is_object()) report(file, sub(cplace, "fields"), "expected an object", errors);
                    else
                        for (auto it = nested->begin(); it != nested->end(); ++it) fields[it.key()] = it.value();
                }
                // erase returns the next iterator, so just the else branch steps on; stepping
                // after an erase as well would pass over a field.
                for (auto it = fields.begin(); it != fields.end();) {
                    if (JsonDepth(it.value(), SceneLimits::kFieldDepth) > SceneLimits::kFieldDepth) {
                        report(file, sub(cplace, it.key()),
                               "nests deeper than " + std::to_string(SceneLimits::kFieldDepth) +
                                   " levels; the field is left out",
                               errors);
                        it = fields.erase(it);
                    } else {
                        ++it;
                    }
                }
                ReadReport rr;
                rr.reportUnknown = true;
                // A new component is read before Attach further down, so its fields are set by the
                // time the object gets it.
                reg->read(*comp, fields, "", rr);
                for (const auto& e : rr.errors) report(file, cplace + "." + e, "", errors);
                // Stays -1 unless a Behaviour is given a boolean; a rebuild then leaves the flag
                // as made.
                int enabled = -1;
                if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean())
                    if (auto* b = dynamic_cast<Behaviour*>(comp.get())) {
                        b->SetEnabled(en->get<bool>());
                        enabled = en->get<bool>() ? 1 : 0;
                    }
                if (recording) {
                    if (existing) {
                        // This entry changed a component that is already there. With components
                        // [A, A] the recorded A would lack the fields of the second, so the whole
                        // entry gives up its plan and is read each time.
                        recording.reset();
                    } else {
                        // A separate copy taken before Attach, so later changes to the live
                        // component do not replace what the next load copies from.
                        auto proto = ComponentRegistry::Make(type);
                        reg->copy(*comp, *proto);
                        recording->parts.push_back(Plan::Part{reg, std::move(proto), enabled});
                    }
                }
                if (!existing) ComponentRegistry::Attach(*obj, comp);
            }
        }
    }
    auto ch = entry.find("children");
    // Stored before the children are built, so an error in a child does not cost the parent its
    // plan. The array test is needed here because a wrong "children" is reported only further
    // down.
    if (recording && errors == errorsBefore && (ch == entry.end() || ch->is_array())) {
        if (ch != entry.end()) recording->children = &*ch;
        plans.emplace(&entry, std::move(recording));
    }
    if (ch != entry.end()) {
        if (!ch->is_array()) {
            report(file, sub(place, "children"), "expected an array", errors);
        } else {
            for (size_t i = 0; i < ch->size(); ++i)
                build((*ch)[i], &obj->transform, file, sub(place, "children[" + std::to_string(i) + "]"), ctx,
                      templateDepth, objectDepth + 1);
        }
    }
}

// Wakes what a batch built, then tells the listeners.
void activateBuilt(const std::vector<GameObject*>& built) {
    // built holds the roots. Waking one can run code that destroys another, hence the test just
    // before each.
    for (auto* o : built)
        if (o->alive()) World::Get().Activate(o);
}

// Replaces the active scene with what doc describes, or adds to it when additive. The result is
// true only if errors is still 0 at the end, including those counted before the call.
bool loadDocument(const std::string& name, const Json& doc, int& errors, bool additive = false, bool kept = false) {
    auto& s = state();
    std::string file = sceneFile(name) + ".json";
    if (additive) {
        s.additive.push_back(name);
    } else {
        // Done before the document's shape is looked at: without an "objects" array the active
        // scene ends up empty, the listeners are still called and the result is false.
        World::Get().DestroySceneObjects();
        s.active = Scene{name, true};
        s.additive.clear();
    }
    // A copy of its own, since a listener may load another scene and change s.active while others
    // are still to be told.
    const Scene loaded{name, true};
    std::vector<GameObject*> built;
    World::Get().BeginBatch();
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        report(file, "", "expected {\"objects\": [...]}", errors);
    } else {
        const Json& objs = doc["objects"];
        LoadContext ctx{errors};
        ctx.kept = kept;
        for (size_t i = 0; i < objs.size(); ++i)
            if (auto* o = build(objs[i], nullptr, file, "objects[" + std::to_string(i) + "]", ctx, 0, 1))
                built.push_back(o);
    }
    World::Get().EndBatch();
    activateBuilt(built);
    // Copied because a listener may add or remove listeners, which could upset a walk over the
    // live map. Such changes count from the next load.
    auto callbacks = s.loadedCallbacks;
    for (auto& [id, cb] : callbacks) cb(loaded);
    return errors == 0;
}

// Does one step per call: a requested sync load first, otherwise one stage of the async load. An
// async load from a file thus takes at least two calls, one to parse (progress 0.9) and one to
// build (progress 1).
void endOfFrame() {
    auto& s = state();
    if (!s.requested.empty()) {
        std::string name = std::move(s.requested);
        // A moved-from string has no promised value. Clearing it before the load keeps the load
        // from being repeated next frame and lets a listener's new request stand.
        s.requested.clear();
        SceneManager::LoadSceneNow(name);
        return;
    }
    if (auto op = s.async) {
        int errors = 0;
        if (!op->read) {
            op->read = true;
            op->parsed = parseScene(sceneFile(op->sceneName), errors);
            if (!op->parsed) {
                // A failure counts as done too, so code that waits on isDone can go on; failed
                // tells the cases apart. The active scene is untouched.
                op->failed = true;
                op->isDone = true;
                op->progress = 1.0f;
                s.async.reset();
                return;
            }
            op->progress = 0.9f;
            return;
        }
        if (!op->allowSceneActivation) return;
        // Let go before loading, because a listener may start another async load that a later
        // reset would throw away. op keeps this one alive.
        s.async.reset();
        // Another load may have parsed the file anew since the read step. op->parsed still holds
        // the older document, and isKept then turns plans off for it.
        loadDocument(op->sceneName, op->parsed ? *op->parsed : op->document, errors, op->additive,
                     isKept(sceneFile(op->sceneName), op->parsed));
        op->document = Json();
        op->parsed.reset();
        op->progress = 1.0f;
        // Set last, so listeners called during the load still see false.
        op->isDone = true;
    }
}

void installHook() { World::Get().SetEndOfFrameHook(endOfFrame); }

}  // namespace

// Just notes the name: after calls with "A" and then "B" in one frame, B is loaded. An empty name
// counts as no request.
void SceneManager::LoadScene(const std::string& name) {
    state().requested = name;
    installHook();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    state().async = op;
    installHook();
    return op;
}

// Takes a document that is already parsed, so it starts at the stage a file load reaches after its
// read step. The document is not in the scene cache, so its own entries get no plans, though the
// templates they use do.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, Json document, bool additive) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->additive = additive;
    op->document = std::move(document);
    op->read = true;
    op->progress = 0.9f;
    state().async = op;
    installHook();
    return op;
}

// Parsing comes first, so a missing or malformed file leaves the current scene standing. False can
// also mean that the scene was loaded with errors. doc shares ownership, which keeps the document
// alive if a listener clears the cache.
bool SceneManager::LoadSceneNow(const std::string& name) {
    int errors = 0;
    auto doc = parseScene(sceneFile(name), errors);
    if (!doc) return false;
    installHook();
    return loadDocument(name, *doc, errors, false, isKept(sceneFile(name), doc));
}

Scene SceneManager::GetActiveScene() { return state().active; }

// The active scene comes first, then the additive ones in load order; one added twice is listed
// twice.
std::vector<std::string> SceneManager::LoadedScenes() {
    auto& s = state();
    std::vector<std::string> out;
    if (s.active.isLoaded) out.push_back(s.active.name);
    out.insert(out.end(), s.additive.begin(), s.additive.end());
    return out;
}

bool SceneManager::IsSceneLoaded(const std::string& name) {
    auto all = LoadedScenes();
    return std::find(all.begin(), all.end(), name) != all.end();
}

bool SceneManager::IsSceneInBuild(const std::string& name) {
    return !name.empty() && Resources::IsSafePath(sceneFile(name)) && Resources::Exists(sceneFile(name));
}

int SceneManager::AddSceneLoaded(std::function<void(const Scene&)> cb) {
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
    int id = state().nextCallback++;
    state().loadedCallbacks[id] = std::move(cb);
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) { state().loadedCallbacks.erase(id); }

// Forgets the loaded scenes' names and the pending loads. Objects in the world, listeners, and
// cached or provided documents stay.
void SceneManager::Reset() {
    auto& s = state();
    s.active = Scene{};
    s.additive.clear();
    s.requested.clear();
    s.async.reset();
}

// Builds a single entry with limits counted afresh. It opens no batch and does not activate the
// object, so both are left to the caller.
GameObject* SceneLoader::Build(const Json& entry, Transform* parent, const std::string& file,
                               const std::string& place, int& errors) {
    LoadContext ctx{errors};
    return build(entry, parent, file, place, ctx, 0, 1);
}

// Provided documents win over files. The pointer holds until ClearCache, Provide or Withdraw drops
// or replaces the document.
const Json* SceneLoader::Template(const std::string& path) {
    if (auto it = state().provided.find(path); it != state().provided.end()) return it->second.get();
    auto& cache = state().templates;
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    int errors = 0;
    auto doc = std::make_unique<Json>();
    // A failure is not cached, so the next request tries again. A cached template, unlike a scene,
    // is not compared with its file's text until ClearCache.
    if (!parseResource(path, path + ".json", *doc, errors)) return nullptr;
    return (cache[path] = std::move(doc)).get();
}

void SceneLoader::ClearCache() {
    state().plans.clear();
    state().templates.clear();
    state().scenes.clear();
}

void SceneLoader::Provide(const std::string& path, Json document) {
    // Cleared first, because the assignment below frees a document already provided under this
    // path.
    state().plans.clear();
    state().provided[path] = std::make_unique<Json>(std::move(document));
}

void SceneLoader::Withdraw(const std::string& folder) {
    // The slash keeps folders apart: "mods/a" becomes "mods/a/" and leaves "mods/ab/x" alone. An
    // empty folder gives an empty prefix, which matches every path.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    auto& provided = state().provided;
    state().plans.clear();
    for (auto it = provided.begin(); it != provided.end();)
        it = it->first.compare(0, prefix.size(), prefix) == 0 ? provided.erase(it) : std::next(it);
}

// Parses nothing, so a malformed file still counts and Template may return null after a true here.
bool SceneLoader::HasTemplate(const std::string& path) {
    const auto& s = state();
    return s.provided.count(path) || s.templates.count(path) || Resources::Exists(path);
}

// Builds a template in a batch of its own and activates it. Null means it could not be loaded or
// its root is not a JSON object; with lesser errors the object is still returned.
GameObject* Instantiate(const std::string& templatePath, Transform* parent) {
    const Json* tpl = SceneLoader::Template(templatePath);
    if (!tpl) return nullptr;
    int errors = 0;
    World::Get().BeginBatch();
    LoadContext ctx{errors};
    ctx.kept = true;
    // Listed as open and counted as depth 1 from the start, so a template that includes itself is
    // caught at its first inner use.
    ctx.templates.push_back(templatePath);
    GameObject* obj = build(*tpl, parent, templatePath + ".json", "", ctx, 1, 1);
    World::Get().EndBatch();
    if (obj) World::Get().Activate(obj);
    return obj;
}

GameObject* Instantiate(const std::string& templatePath, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    GameObject* obj = Instantiate(templatePath, parent);
    if (obj) {
        obj->transform.setPosition(position);
        obj->transform.setRotation(rotation);
    }
    return obj;
}

namespace {
// Copies an object and its living descendants. Just the top one is renamed: "Tank" becomes
// "Tank(Clone)" while its child "Gun" stays "Gun".
GameObject* cloneTree(GameObject* src, Transform* parent, bool root) {
    GameObject* obj = World::Get().CreateObject(root ? src->name + "(Clone)" : src->name, parent);
    obj->tag = src->tag;
    obj->setLayer(src->layer());
    obj->transform.localPosition = src->transform.localPosition;
    obj->transform.localRotation = src->transform.localRotation;
    obj->transform.localScale = src->transform.localScale;
    obj->SetActive(src->activeSelf());
    for (const auto& c : src->components()) {
        if (!c->alive()) continue;
        const auto* reg = ComponentRegistry::Find(c->typeName());
        // Components are made and copied through the registry, so one without an entry is left off
        // the copy and the rest carries on.
        if (!reg) {
            Log::Error("Instantiate: " + src->name + " has a component that cannot be copied (not registered)");
            continue;
        }
        auto copy = ComponentRegistry::Make(c->typeName());
        reg->copy(*c, *copy);
        // The copy was made from c's own type name, so testing c is enough for the cast on the
        // copy.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            static_cast<Behaviour*>(copy.get())->SetEnabled(b->enabled());
        ComponentRegistry::Attach(*obj, copy);
    }
    for (auto* child : src->transform.children())
        if (child->gameObject->alive()) cloneTree(child->gameObject, &obj->transform, false);
    return obj;
}
}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
    // Tested before BeginBatch, so the early return leaves no batch open.
    if (!original || !original->alive()) return nullptr;
    World::Get().BeginBatch();
    GameObject* obj = cloneTree(original, parent, true);
    World::Get().EndBatch();
    World::Get().Activate(obj);
    return obj;
}

GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    GameObject* obj = Instantiate(original, parent);
    // Null when the original was null or destroyed; there is then no transform to set.
    if (obj) {
        obj->transform.setPosition(position);
        obj->transform.setRotation(rotation);
    }
    return obj;
}

}  // namespace engine
