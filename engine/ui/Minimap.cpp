/*
 * Places marker objects on a rectangle in LateUpdate, from the x and z offsets between their
 * targets and a centre object, and turns a needle by another object's yaw. AddMarker creates a
 * child object and records it with its target as a weak pair. LateUpdate drops a pair once either
 * side is gone, while Markers only leaves such pairs out of its answer.
 */
#include "engine/ui/Minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Sprite.h"

namespace engine {

REGISTER_COMPONENT(Minimap)

namespace {
// An object waiting to be destroyed counts as gone already, so its marker is neither placed nor
// listed in the meantime.
GameObject* live(const std::weak_ptr<GameObject>& w) {
    auto o = w.lock();
    return o && o->alive() && !o->destroyPending() ? o.get() : nullptr;
}
}  // namespace

void Minimap::SetTarget(GameObject* t) { target_ = t ? t->weak() : std::weak_ptr<GameObject>(); }
GameObject* Minimap::target() const { return live(target_); }
void Minimap::SetCompassSource(GameObject* s) { compass_ = s ? s->weak() : std::weak_ptr<GameObject>(); }

GameObject* Minimap::AddMarker(GameObject* t, float size, const glm::vec4& color, const std::string& icon) {
    if (!t) return nullptr;
    GameObject* m = World::Get().CreateObject("Marker(" + t->name + ")", &transform());
    auto* r = RectTransform::Of(m);
    r->sizeDelta = {size, size};
    auto* img = m->AddComponent<Image>();
    img->sprite = Sprites::Get(icon);
    img->color = color;
    img->raycastTarget = false;
    markers_.push_back({t->weak(), m->weak()});
    return m;
}

std::vector<std::pair<GameObject*, GameObject*>> Minimap::Markers() const {
    std::vector<std::pair<GameObject*, GameObject*>> out;
    for (const auto& m : markers_)
        if (GameObject* mk = live(m.marker))
            if (GameObject* t = live(m.target)) out.emplace_back(t, mk);
    return out;
}

void Minimap::LateUpdate() {
    auto* self = RectTransform::Of(gameObject);
    glm::vec2 half = self->size() / 2.0f;
    GameObject* centre = target();
    // With no live target the map is centred on the world's origin.
    glm::vec3 c = centre ? centre->transform.position() : glm::vec3(0.0f);
    for (auto it = markers_.begin(); it != markers_.end();) {
        GameObject* mk = live(it->marker);
        GameObject* t = live(it->target);
        if (!mk || !t) {
            if (mk) World::Get().Destroy(mk);
            it = markers_.erase(it);
            continue;
        }
        glm::vec3 p = t->transform.position();
        glm::vec2 d{(p.x - c.x) / worldRadius, (p.z - c.z) / worldRadius};
        // The larger axis decides, so far markers stop on the rectangle's border in their own
        // direction: with a radius of 25, an offset of (50, 25) gives d = (2, 1) and is pulled
        // back to (1, 0.5).
        float len = std::max(std::abs(d.x), std::abs(d.y));
        if (len > 1.0f) d /= len;
        RectTransform::Of(mk)->anchoredPosition = d * half;
        ++it;
    }
    if (GameObject* needle = compassNeedle.Resolve(gameObject))
        if (GameObject* src = live(compass_)) {
            float yaw = src->transform.eulerAngles().y;
            needle->transform.setLocalEulerAngles({0.0f, 0.0f, -yaw});
        }
}

}  // namespace engine
