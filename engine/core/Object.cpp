/*
 * Computes world poses on demand by walking parent links, and keeps the tree, the active flags and
 * the component lists that the rest of the engine reads. Transforms store only local values, so
 * moving a parent moves its descendants without touching them. Changes to links, active state or
 * components are made here first and then reported to the World singleton, which is told the
 * earlier active state where it matters. Routines and delayed calls are handed to that World with
 * the behaviour as owner, while methods registered by name stay in the behaviour itself.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

// ---------------- Transform ----------------

namespace {
// fmod keeps the sign, so -90 stays -90 and becomes 270 here. Results from 359.9995 up snap to 0,
// so that a rounding error just below zero reads as 0 and not almost 360.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 359.9995f) d = 0.0f;
    return d;
}
}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    // The rightmost factor acts first: Z, then X, then Y. QuatToEuler relies on this exact order.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; m(r, c) is M[c][r] in glm's column-major storage.
    glm::mat3 M = glm::mat3_cast(glm::normalize(q));
    auto m = [&](int r, int c) { return M[c][r]; };
    // Rounding can push the element slightly past 1, where asin would return NaN.
    float sx = std::clamp(-m(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond a pitch of about 89.7 degrees the Y and Z turns share one axis and only their
    // combination can be recovered. The other branch sets z to 0 and gives the whole turn to y.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m(0, 2), m(2, 2));
        z = std::atan2(m(1, 0), m(1, 1));
    } else {
        z = 0.0f;
        y = std::atan2(-m(2, 0), m(0, 0));
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)};
}

// Recurses to the root on every call with nothing cached, so the result is current after a write
// to a public local field, but the cost grows with depth.
glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Needs nonzero scales along the whole chain, since a matrix flattened on one axis has no inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition, 1.0f));
}

void Transform::setPosition(const glm::vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    localPosition = glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::setRotation(const glm::quat& world) {
    // Solves parent * local = world. With a parent turned 90 degrees about Y, a world turn of 120
    // about Y stores a local turn of 30.
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(EulerToQuat(d)); }
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { localRotation = EulerToQuat(d); }

// Multiplies scales axis by axis and ignores rotations, so it is only approximate for a turned
// child under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Uses rotation alone: position and scale have no effect, and the vector keeps its length.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

// Multiplying on the right turns the object about its own current axes, not those of its parent.
void Transform::Rotate(const glm::vec3& eulerDegrees) { localRotation = localRotation * EulerToQuat(eulerDegrees); }

void Transform::LookAt(const glm::vec3& target) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    // Negated because a positive turn about X tips +Z downward: a target straight above gives a
    // pitch of -90.
    float pitch = glm::degrees(-std::asin(std::clamp(dir.y, -1.0f, 1.0f)));
    setEulerAngles({pitch, yaw, 0.0f});
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // null parent skips the loop and makes the object a root.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: " + gameObject->name + " cannot become a child of its own descendant");
            return;
        }
    // The active state and world pose depend on parent_, so they must be read before the links
    // change.
    bool wasActive = gameObject->activeInHierarchy();
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    World::Get().HierarchyChanged();
    // Must follow the new link, because it reads the new parent's flag.
    gameObject->refreshActive();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // Divides the old world scale by the new parent's: 6 under a parent of 2 becomes 3. An
        // axis where the parent's scale is 0 takes the old world value undivided.
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // A child moved under an object kept across loads is kept too, as its root is.
    World::Get().OnActiveChanged(gameObject, wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Consumes one name per round: "a/b" looks for "a" here, then "b" below it. The first living child
// with a matching name is taken without backtracking, so a second "a" is not tried when the first
// has no "b". Inactive children match too.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->gameObject->alive() && c->gameObject->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Roots have no sibling list, so their place among the world's roots is used, or 0 if the object
// is not listed there.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto roots = World::Get().roots();
        auto it = std::find(roots.begin(), roots.end(), gameObject);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the index is the final position: in A, B, C, moving A to 1
    // gives B, A, C, and 9 becomes 2. SetAsLastSibling relies on this when it passes the full
    // count.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    World::Get().HierarchyChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, and null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// ---------------- GameObject ----------------

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject " + name + ": layer " + std::to_string(layer) + " is outside 0 to 31");
        return;
    }
    layer_ = layer;
}

// Works from the top down: the parent's chainActive_ must already be right, and this object's flag
// is stored before the children read it.
void GameObject::refreshActive() {
    const Transform* p = transform.parent();
    const bool now = activeSelf_ && (!p || p->gameObject->chainActive_);
    if (now == chainActive_) return;  // the descendants read only this flag and their own
    chainActive_ = now;
    World::Get().OnActiveFlagChanged(this);
    for (auto* child : transform.children()) child->gameObject->refreshActive();
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    // Taken before the flag changes, so the world can compare old and new. Under an inactive
    // parent, SetActive(true) changes only activeSelf_, and the object stays inactive in the
    // hierarchy.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    refreshActive();
    World::Get().OnActiveChanged(this, was);
}

namespace detail {
uint32_t ClassIdOf(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, uint32_t> ids;
    // Hashing a type_index hashes the class's mangled name, and every attach
    // asks: the type_info's address finds a class seen before without that.
    // Two addresses of one class (from two libraries) both lead to its id.
    static std::unordered_map<const std::type_info*, uint32_t> byAddress;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto hit = byAddress.find(&type); hit != byAddress.end()) return hit->second;
    // Ids start at 1 because 0 means not attached. For a type already present, emplace keeps the
    // old id, and the new address is then mapped to it. Ids follow the order of first request, so
    // they may differ between runs.
    auto [it, added] = ids.emplace(type, static_cast<uint32_t>(ids.size() + 1));
    byAddress.emplace(&type, it->second);
    return it->second;
}
}  // namespace detail

// The owner, class id and list entry are set before OnAttach, so that callback can already use its
// object and look up components, itself included. The world hears of the component after OnAttach
// returns. The object's list shares ownership, which keeps the returned raw pointer valid while
// the entry remains.
Component* GameObject::attach(std::shared_ptr<Component> c) {
    c->gameObject = this;
    if (c->classId_ == 0) c->classId_ = detail::ClassIdOf(typeid(*c));
    components_.push_back(c);
    World::Get().HierarchyChanged();
    c->OnAttach();
    World::Get().OnAttached(c.get());
    return c.get();
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
    return ComponentRegistry::Create(*this, typeName);
}

void GameObject::collectChildrenComponents(std::vector<Component*>& out, bool includeInactive) const {
    // Checked again at each level, so an inactive child hides its whole branch, not just its own
    // components.
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (c->alive()) out.push_back(c.get());
    for (auto* child : transform.children())
        if (child->gameObject->alive()) child->gameObject->collectChildrenComponents(out, includeInactive);
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return World::Get().CreateObject(name, parent);
}

// "/A/B/C" drops the leading slash, matches roots named "A" and searches "B/C" below. If one such
// root lacks the rest, the next root of that name is tried.
GameObject* GameObject::FindByPath(const std::string& rawPath) {
    std::string path = rawPath;
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* r : World::Get().roots()) {
        if (r->name != head) continue;
        if (slash == std::string::npos) return r;
        if (auto* t = r->transform.Find(path.substr(slash + 1))) return t->gameObject;
    }
    return nullptr;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.find('/') != std::string::npos) {
        auto* o = FindByPath(nameOrPath);
        // An inactive match yields null; no other object with the same path is looked for.
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    for (const auto& o : World::Get().objects())
        if (o->alive() && o->name == nameOrPath && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (const auto& o : World::Get().objects())
        if (o->alive() && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (const auto& o : World::Get().objects())
        if (o->alive() && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// ---------------- Behaviour ----------------

void Behaviour::SetEnabled(bool value) {
    if (value == enabled_) return;
    bool was = enabled_;
    enabled_ = value;
    // enabled_ already holds the new value here, and the old one goes along in the next call.
    World::Get().Refresh(this);
    World::Get().OnBehaviourEnabledChanged(this, was);
}

bool Behaviour::isActiveAndEnabled() const {
    // gameObject is null until the component is attached, so it is tested before use.
    return enabled_ && alive() && gameObject && gameObject->activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Routine routine, const std::string& name) {
    return World::Get().StartRoutine(this, std::move(routine), name);
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
    // Ignores an empty handle or a routine started by another behaviour.
    if (routine.state() && routine.state()->owner == this) World::Get().StopRoutine(routine.state());
}

// The name goes by pointer so that StopAllCoroutines can pass null to mean no name filter; the
// CancelInvoke and IsInvoking pairs do the same.
void Behaviour::StopCoroutine(const std::string& name) { World::Get().StopRoutines(this, &name); }
void Behaviour::StopAllCoroutines() { World::Get().StopRoutines(this, nullptr); }
bool Behaviour::IsRunning(const std::string& name) const { return World::Get().HasRoutine(this, name); }

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> call) {
    // The rate of -1 marks a single call, where InvokeRepeating passes its own rate.
    World::Get().AddInvoke(this, name, delay, -1.0f, std::move(call));
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> call) {
    World::Get().AddInvoke(this, name, delay, rate, std::move(call));
}

// Passes on a copy of the registered function, so registering the name again does not alter a call
// already scheduled. An unknown name is logged and schedules nothing.
void Behaviour::Invoke(const std::string& name, float delay) {
    for (auto& [n, fn] : methods_)
        if (n == name) return Invoke(name, delay, fn);
    Log::Error("Invoke: " + gameObject->name + " has no method named " + name);
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate) {
    for (auto& [n, fn] : methods_)
        if (n == name) return InvokeRepeating(name, delay, rate, fn);
    Log::Error("InvokeRepeating: " + gameObject->name + " has no method named " + name);
}

void Behaviour::CancelInvoke() { World::Get().CancelInvokes(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& name) { World::Get().CancelInvokes(this, &name); }
bool Behaviour::IsInvoking(const std::string& name) const { return World::Get().HasInvoke(this, &name); }
bool Behaviour::IsInvoking() const { return World::Get().HasInvoke(this, nullptr); }

// Names stay unique: registering one again replaces its function in place.
void Behaviour::RegisterMethod(const std::string& name, std::function<void()> call) {
    for (auto& [n, fn] : methods_)
        if (n == name) {
            fn = std::move(call);
            return;
        }
    methods_.emplace_back(name, std::move(call));
}

// Runs the method at once, without checking whether the behaviour is enabled or active; an unknown
// name only returns false.
bool Behaviour::SendMessage(const std::string& name) {
    for (auto& [n, fn] : methods_)
        if (n == name) {
            fn();
            return true;
        }
    return false;
}

}  // namespace engine
