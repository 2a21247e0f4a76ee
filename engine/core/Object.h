#pragma once
// Scene objects, their transforms and components.
#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Component;
class Behaviour;
class Collider;  // engine/physics

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as a re-parented object should not jump.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    // Degrees; applied about Z, then X, then Y; each in [0, 360).
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;  // +Z
    glm::vec3 right() const;    // +X
    glm::vec3 up() const;       // +Y

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    void Translate(const glm::vec3& delta) { setPosition(position() + delta); }
    void Rotate(const glm::vec3& eulerDegrees);
    void LookAt(const glm::vec3& worldTarget);

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class World;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer() const { return layer_; }
    void setLayer(int layer);

    Transform transform{this};

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date as objects are activated, re-parented and destroyed.
    bool activeInHierarchy() const { return chainActive_ && alive_; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }

    // The object is in the world (not yet destroyed).
    bool alive() const { return alive_; }
    bool destroyPending() const { return destroyAt_ >= 0.0; }
    uint64_t id() const { return id_; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    Component* AddComponentByName(const std::string& typeName);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Searches this object and its descendants, depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Creates an object in the current scene.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // The first active object with this name; a name with '/' is a path from a root object.
    static GameObject* Find(const std::string& nameOrPath);
    // The object at a path of names from a root, active or not.
    static GameObject* FindByPath(const std::string& path);
    static GameObject* FindWithTag(const std::string& tag);
    static GameObject* FindGameObjectWithTag(const std::string& tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    std::weak_ptr<GameObject> weak() { return weak_from_this(); }

private:
    friend class World;
    friend class Transform;
    friend class ComponentRegistry;
    Component* attach(std::shared_ptr<Component> c);
    void collectChildrenComponents(std::vector<Component*>& out, bool includeInactive) const;
    // Works the active flags of this object and its descendants out again
    // after this object's own flag or its parent changed.
    void refreshActive();

    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool chainActive_ = true;  // this object and every ancestor are active (self)
    bool alive_ = true;
    bool keepOnLoad_ = false;
    int layer_ = 0;
    double destroyAt_ = -1.0;
    uint64_t id_ = 0;
};

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    GameObject* gameObject = nullptr;
    Transform& transform() const { return gameObject->transform; }
    const std::string& name() const { return gameObject->name; }
    const std::string& tag() const { return gameObject->tag; }
    bool CompareTag(const std::string& t) const { return gameObject->tag == t; }
    template <class T> T* GetComponent() const { return gameObject->GetComponent<T>(); }
    template <class T> T* GetComponentInChildren(bool inactive = false) const {
        return gameObject->GetComponentInChildren<T>(inactive);
    }
    // The registered type name, "" for components made only in code.
    const std::string& typeName() const { return typeName_; }
    bool alive() const { return alive_; }

    // Called by the world when the component is attached, before wake.
    virtual void OnAttach() {}
    // Called when the component leaves the world, after OnDestroy.
    virtual void OnDetach() {}

    // A small number for the component's own class, given when it is
    // attached; the lookups by type learn once per class what it casts to.
    uint32_t classId() const { return classId_; }

private:
    friend class World;
    friend class GameObject;
    friend class ComponentRegistry;
    std::string typeName_;
    bool alive_ = true;
    uint32_t classId_ = 0;  // 0: not attached yet
};

namespace detail {
uint32_t ClassIdOf(const std::type_info& type);
constexpr std::ptrdiff_t kCastUnknown = INT64_MIN;
constexpr std::ptrdiff_t kCastNone = INT64_MAX;
// Per requested type, indexed by class id: the offset from the component to
// its T part, or kCastNone. Main loop only, as the scene graph is.
template <class T> inline std::vector<std::ptrdiff_t> castTable;

// dynamic_cast<T*> of a component, learnt once for each of its classes.
template <class T>
T* CastComponent(Component* c) {
    const uint32_t id = c->classId();
    if (id == 0) return dynamic_cast<T*>(c);
    auto& table = castTable<T>;
    if (id >= table.size()) table.resize(id + 1, kCastUnknown);
    std::ptrdiff_t off = table[id];
    if (off == kCastUnknown) {
        T* t = dynamic_cast<T*>(c);
        table[id] = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kCastNone;
        return t;
    }
    return off == kCastNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
}
}  // namespace detail

// A component with the per-frame callbacks. Disabling it stops its callbacks but
// not its routines; deactivating or destroying its object ends the routines too.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Trigger volumes (engine/physics), on each fixed step: the other collider.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // Routines. A started routine runs at once up to its first wait.
    Coroutine StartCoroutine(Routine routine, const std::string& name = "");
    void StopCoroutine(const Coroutine& routine);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();
    bool IsRunning(const std::string& name) const;

    // Delayed and repeating calls by name, on scaled time.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    void Invoke(const std::string& name, float delay);  // a method registered by name
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;
    // Names a method so that Invoke and SendMessage can reach it by name.
    void RegisterMethod(const std::string& name, std::function<void()> call);
    bool SendMessage(const std::string& name);

    // Which per-frame callbacks a class overrides, so that the world's passes
    // visit only those that have one (a class the world cannot tell: all).
    enum PhaseBits : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };
    template <class T> static constexpr uint8_t PhasesOf();
    void SetPhases(uint8_t phases) { phases_ = phases; }

private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable is owed
    bool startQueued_ = false;
    bool ready_ = false;         // in the world's list of starts due
    bool live_ = false;          // started, active and enabled: in the world's pass lists
    uint8_t phases_ = kAllPhases;
    int slot_ = -1;              // index in the world's behaviour list
    uint64_t order_ = 0;         // when it was attached: the passes' order
    uint64_t startOrder_ = 0;    // when it was first queued to start
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

namespace detail {
// Whether T's callback is another than Behaviour's empty one. A name that T
// inherits from two bases cannot be told apart: it counts as overridden.
#define ENGINE_DECLARES(Callback)                                                              \
    template <class T>                                                                         \
    constexpr bool Declares##Callback() {                                                      \
        if constexpr (requires { &T::Callback; })                                              \
            return !std::is_same_v<decltype(&T::Callback), void (Behaviour::*)()>;             \
        else                                                                                   \
            return true;                                                                       \
    }
ENGINE_DECLARES(FixedUpdate)
ENGINE_DECLARES(Update)
ENGINE_DECLARES(LateUpdate)
#undef ENGINE_DECLARES
}  // namespace detail

template <class T>
constexpr uint8_t Behaviour::PhasesOf() {
    return static_cast<uint8_t>((detail::DeclaresFixedUpdate<T>() ? kFixedUpdate : 0) |
                                (detail::DeclaresUpdate<T>() ? kUpdate : 0) |
                                (detail::DeclaresLateUpdate<T>() ? kLateUpdate : 0));
}

// Tells a new component's per-frame callbacks to the world, when it is a behaviour.
template <class T>
void MarkPhases(T& c) {
    if constexpr (std::is_base_of_v<Behaviour, T>) c.SetPhases(Behaviour::PhasesOf<T>());
}

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    MarkPhases(*c);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (c->alive())
            if (auto* t = detail::CastComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->alive())
            if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectChildrenComponents(all, includeInactive);
    for (auto* c : all)
        if (auto* t = detail::CastComponent<T>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectChildrenComponents(all, includeInactive);
    std::vector<T*> out;
    for (auto* c : all)
        if (auto* t = detail::CastComponent<T>(c)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent())
        if (auto* c = t->gameObject->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
