#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

struct Pass {
    std::vector<UI::Item> items;
    std::vector<glm::vec4> clips;
};
Pass& pass() {
    static Pass p;
    return p;
}

glm::vec4 screenBox(const RectTransform* rt) {
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec4 intersect(const glm::vec4& a, const glm::vec4& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool clips(GameObject* o) {
    if (auto* m = o->GetComponent<RectMask2D>(); m && m->enabled()) return true;
    for (auto* s : o->GetComponents<ScrollRect>())
        if (s->enabled() && s->viewportRect() == o->GetComponent<RectTransform>()) return true;
    return false;
}

void layoutChildren(GameObject* obj, const glm::vec4& rect);

void layoutOne(GameObject* obj, const glm::vec4& parentRect) {
    RectTransform* rt = RectTransform::Of(obj);
    rt->Apply(parentRect);
    layoutChildren(obj, rt->rect());
}

void layoutChildren(GameObject* obj, const glm::vec4& rect) {
    const auto& kids = obj->transform.children();
    for (size_t i = 0; i < kids.size(); ++i) layoutOne(kids[i]->gameObject, rect);
}

struct Walk {
    float alpha;
    bool blocks;
    bool interactable;
    int clip;
};

void collect(GameObject* obj, Walk w, Pass& p) {
    if (!obj->activeInHierarchy()) return;
    for (auto* g : obj->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) w = Walk{1.0f, true, true, w.clip};
        w.alpha *= g->alpha;
        w.blocks = w.blocks && g->blocksRaycasts;
        w.interactable = w.interactable && g->interactable;
    }
    for (auto* g : obj->GetComponents<Graphic>())
        if (g->enabled()) p.items.push_back(UI::Item{g, w.alpha, w.blocks, w.interactable, w.clip});
    if (clips(obj)) {
        glm::vec4 box = screenBox(obj->GetComponent<RectTransform>());
        if (w.clip >= 0) box = intersect(box, p.clips[static_cast<size_t>(w.clip)]);
        p.clips.push_back(box);
        w.clip = static_cast<int>(p.clips.size()) - 1;
    }
    const auto& kids = obj->transform.children();
    for (size_t i = 0; i < kids.size(); ++i) collect(kids[i]->gameObject, w, p);
}

bool inside(const glm::vec4& r, const glm::vec2& p) {
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

// Each frame: input and pointer events first, the interface drawn after the world.
const bool g_installed = [] {
    World::Get().AddSystem(Phase::Input, [] {
        Input::BeginFrame();
        EventSystem::Process();
    });
    Frame::AddLayer(100, [](Painter& p) {
        UI::Layout();
        UI::Draw(p);
    });
    return true;
}();

}  // namespace

Canvas* UI::RootCanvasOf(const GameObject* obj) {
    Canvas* found = nullptr;
    for (const Transform* t = &obj->transform; t; t = t->parent())
        if (auto* c = t->gameObject->GetComponent<Canvas>()) found = c;
    return found;
}

void UI::Layout() {
    Pass& p = pass();
    p.items.clear();
    p.clips.clear();
    std::vector<Canvas*> roots;
    for (const auto& o : World::Get().objects()) {
        if (!o->alive()) continue;
        for (auto* c : o->GetComponents<Canvas>())
            if (c->isRootCanvas()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    for (Canvas* c : roots) {
        float s = c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
        if (c->uiScaleMode == "ScaleWithScreenSize" && c->referenceResolution.x > 0 && c->referenceResolution.y > 0) {
            float m = std::clamp(c->matchWidthOrHeight, 0.0f, 1.0f);
            float lw = std::log2(W / c->referenceResolution.x), lh = std::log2(H / c->referenceResolution.y);
            s = std::pow(2.0f, lw + (lh - lw) * m);
        }
        c->scale_ = s;
        GameObject* obj = c->gameObject;
        RectTransform* rt = RectTransform::Of(obj);
        Transform& t = obj->transform;
        t.localPosition = {W * 0.5f, H * 0.5f, 0.0f};
        t.localRotation = glm::quat(1, 0, 0, 0);
        t.localScale = {s, s, 1.0f};
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {0.0f, 0.0f};
        rt->rect_ = {-W / s * 0.5f, -H / s * 0.5f, W / s, H / s};
        rt->sizeDelta = {W / s, H / s};
        rt->lastLocal_ = {t.localPosition.x, t.localPosition.y};
        rt->lastAnchored_ = rt->anchoredPosition;
        rt->placed_ = true;
        layoutChildren(obj, rt->rect_);
        if (c->enabled() && obj->activeInHierarchy()) collect(obj, Walk{1.0f, true, true, -1}, p);
    }
}

const std::vector<UI::Item>& UI::items() { return pass().items; }
const std::vector<glm::vec4>& UI::clips() { return pass().clips; }

void UI::Draw(Painter& painter) {
    Pass& p = pass();
    int current = -1;
    for (const auto& it : p.items) {
        if (!it.graphic->alive() || it.alpha <= 0.0f) continue;
        if (it.clip != current) {
            if (current >= 0) painter.PopClip();
            if (it.clip >= 0) painter.PushClip(p.clips[static_cast<size_t>(it.clip)]);
            current = it.clip;
        }
        it.graphic->Draw(painter, it.alpha);
    }
    if (current >= 0) painter.PopClip();
}

GameObject* UI::Raycast(const glm::vec2& screen) {
    Pass& p = pass();
    for (auto it = p.items.rbegin(); it != p.items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->alive() || !g->enabled() || !g->raycastTarget || !it->blocks) continue;
        if (!g->gameObject->activeInHierarchy()) continue;
        if (it->clip >= 0 && !inside(p.clips[static_cast<size_t>(it->clip)], screen)) continue;
        if (g->Raycast(screen)) return g->gameObject;
    }
    return nullptr;
}

namespace {
template <class F>
bool groupsAllow(const GameObject* obj, F pick) {
    for (const Transform* t = &obj->transform; t; t = t->parent()) {
        for (auto* g : t->gameObject->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!pick(g)) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}
}  // namespace

bool UI::GroupsAllowInteraction(const GameObject* obj) {
    return groupsAllow(obj, [](CanvasGroup* g) { return g->interactable; });
}
bool UI::GroupsBlockRaycasts(const GameObject* obj) {
    return groupsAllow(obj, [](CanvasGroup* g) { return g->blocksRaycasts; });
}

}  // namespace engine
