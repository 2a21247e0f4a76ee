#pragma once
// Scene objects, their transforms and components.
#include <functional>
#include <memory>
#include <string>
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
    bool activeInHierarchy() const;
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

    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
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

private:
    friend class World;
    friend class GameObject;
    friend class ComponentRegistry;
    std::string typeName_;
    bool alive_ = true;
};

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

private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable is owed
    bool startQueued_ = false;
    int slot_ = -1;              // index in the world's behaviour list
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    return static_cast<T*>(attach(std::move(c)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectChildrenComponents(all, includeInactive);
    for (auto* c : all)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectChildrenComponents(all, includeInactive);
    std::vector<T*> out;
    for (auto* c : all)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent())
        if (auto* c = t->gameObject->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
