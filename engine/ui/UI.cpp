#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// The interface's tree as the layout walks it, depth first from each root
// canvas, with each object's rectangle and its interface components looked up
// once. Looking them up anew for every object in every layout was most of a
// frame. The tree's shape (objects, parents, sibling order, components) is
// only read again when the world's hierarchy version moves on; everything
// that changes without a change of shape (rectangle fields, transforms,
// active and enabled flags, alphas, sorting orders, the screen's size) is
// read afresh in every layout, so the results are those of a full walk.
struct Node {
    GameObject* obj;
    RectTransform* rt;
    RectMask2D* mask;       // the first one, as only the first is asked
    uint32_t parent;        // index of the parent node (the root: itself)
    uint32_t end;           // one past the last node of the subtree
    uint32_t groups, groupsEnd;
    uint32_t graphics, graphicsEnd;
    uint32_t scrolls, scrollsEnd;
};
struct Root {
    Canvas* canvas;
    uint32_t node;
};
struct Tree {
    std::vector<Node> nodes;
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;
    std::vector<ScrollRect*> scrolls;
    std::vector<Root> roots;   // in the world's object order
    std::vector<uint32_t> order;  // roots in sortingOrder, rebuilt each layout
    bool built = false;
    uint64_t version = 0;
};
Tree& tree() {
    static Tree t;
    return t;
}

template <class T>
uint32_t gather(GameObject* obj, std::vector<T*>& out) {
    for (const auto& c : obj->components())
        if (c->alive())
            if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    return static_cast<uint32_t>(out.size());
}

void addSubtree(Tree& t, GameObject* obj, uint32_t parent) {
    const auto index = static_cast<uint32_t>(t.nodes.size());
    Node n{};
    n.obj = obj;
    n.rt = RectTransform::Of(obj);
    n.mask = obj->GetComponent<RectMask2D>();
    n.parent = parent == UINT32_MAX ? index : parent;
    n.groups = static_cast<uint32_t>(t.groups.size());
    n.groupsEnd = gather(obj, t.groups);
    n.graphics = static_cast<uint32_t>(t.graphics.size());
    n.graphicsEnd = gather(obj, t.graphics);
    n.scrolls = static_cast<uint32_t>(t.scrolls.size());
    n.scrollsEnd = gather(obj, t.scrolls);
    t.nodes.push_back(n);
    const auto& kids = obj->transform.children();
    for (size_t i = 0; i < kids.size(); ++i) addSubtree(t, kids[i]->gameObject, index);
    t.nodes[index].end = static_cast<uint32_t>(t.nodes.size());
}

void rebuild(Tree& t) {
    t.nodes.clear();
    t.groups.clear();
    t.graphics.clear();
    t.scrolls.clear();
    t.roots.clear();
    for (const auto& o : World::Get().objects()) {
        if (!o->alive()) continue;
        for (const auto& c : o->components()) {
            auto* canvas = c->alive() ? detail::CastComponent<Canvas>(c.get()) : nullptr;
            if (!canvas || !canvas->isRootCanvas()) continue;
            t.roots.push_back(Root{canvas, static_cast<uint32_t>(t.nodes.size())});
            addSubtree(t, o.get(), UINT32_MAX);
        }
    }
    t.built = true;
    // Rectangles added on the way moved the version on; they are in the tree.
    t.version = World::Get().hierarchyVersion();
}

bool clips(const Tree& t, const Node& n) {
    if (n.mask && n.mask->enabled()) return true;
    for (uint32_t i = n.scrolls; i < n.scrollsEnd; ++i)
        if (t.scrolls[i]->enabled() && t.scrolls[i]->viewportRect() == n.rt) return true;
    return false;
}

struct Walk {
    float alpha;
    bool blocks;
    bool interactable;
    int clip;
};

// Lists one shown node's drawn graphics and opens its clip, with what it
// takes from its parent (the root starts afresh). Called depth first over a
// root's nodes, skipping the subtree of an object that is off.
void collectNode(const Tree& t, uint32_t i, uint32_t root, std::vector<Walk>& walks, Pass& p) {
    const Node& n = t.nodes[i];
    Walk w = i == root ? Walk{1.0f, true, true, -1} : walks[n.parent];
    for (uint32_t k = n.groups; k < n.groupsEnd; ++k) {
        const CanvasGroup* g = t.groups[k];
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) w = Walk{1.0f, true, true, w.clip};
        w.alpha *= g->alpha;
        w.blocks = w.blocks && g->blocksRaycasts;
        w.interactable = w.interactable && g->interactable;
    }
    for (uint32_t k = n.graphics; k < n.graphicsEnd; ++k)
        if (t.graphics[k]->enabled()) p.items.push_back(UI::Item{t.graphics[k], w.alpha, w.blocks, w.interactable, w.clip});
    if (clips(t, n)) {
        glm::vec4 box = screenBox(n.rt);
        if (w.clip >= 0) box = intersect(box, p.clips[static_cast<size_t>(w.clip)]);
        p.clips.push_back(box);
        w.clip = static_cast<int>(p.clips.size()) - 1;
    }
    walks[i] = w;
}

constexpr uint32_t kAhead = 6;

// What testing a node's rectangle reads: its fields and its object's position and flags.
void prefetch(const Node& n) {
    const auto* fields = reinterpret_cast<const char*>(&n.rt->anchoredPosition);
    __builtin_prefetch(fields);
    __builtin_prefetch(fields + 64);
    __builtin_prefetch(fields + 128);
    __builtin_prefetch(n.obj);
    __builtin_prefetch(reinterpret_cast<const char*>(n.obj) + 64);
    __builtin_prefetch(&n.obj->transform.localPosition);
}

int& lastPlaced() {
    static int n = 0;
    return n;
}

// A layout placed the rectangles without listing what is drawn.
bool& listStale() {
    static bool stale = false;
    return stale;
}

void ensureList() {
    if (listStale()) UI::Layout();
}

std::vector<Walk>& walks() {
    static std::vector<Walk> w;
    return w;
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

void UI::Layout() { layout(true); }
void UI::PlaceRectangles() { layout(false); }

void UI::layout(bool list) {
    Pass& p = pass();
    if (list) {
        p.items.clear();
        p.clips.clear();
    }
    listStale() = !list;
    Tree& tr = tree();
    // The first layout of a new tree's shape visits every rectangle, so each
    // new one is placed even when it starts switched off.
    const bool reshaped = !tr.built || tr.version != World::Get().hierarchyVersion();
    if (reshaped) rebuild(tr);
    tr.order.resize(tr.roots.size());
    for (uint32_t i = 0; i < tr.order.size(); ++i) tr.order[i] = i;
    std::stable_sort(tr.order.begin(), tr.order.end(), [&tr](uint32_t a, uint32_t b) {
        return tr.roots[a].canvas->sortingOrder < tr.roots[b].canvas->sortingOrder;
    });
    auto& w = walks();
    if (w.size() < tr.nodes.size()) w.resize(tr.nodes.size());
    float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    int& placed = lastPlaced();
    placed = 0;
    for (uint32_t r : tr.order) {
        Canvas* c = tr.roots[r].canvas;
        const uint32_t top = tr.roots[r].node;
        float s = c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
        if (c->uiScaleMode == "ScaleWithScreenSize" && c->referenceResolution.x > 0 && c->referenceResolution.y > 0) {
            float m = std::clamp(c->matchWidthOrHeight, 0.0f, 1.0f);
            float lw = std::log2(W / c->referenceResolution.x), lh = std::log2(H / c->referenceResolution.y);
            s = std::pow(2.0f, lw + (lh - lw) * m);
        }
        c->scale_ = s;
        GameObject* obj = c->gameObject;
        RectTransform* rt = tr.nodes[top].rt;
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
        // Depth first, so a parent's rectangle is placed before its children
        // read it; a rectangle whose inputs are as it left them stays. A
        // switched-off object that stays where it was keeps its subtree as it
        // was too: hidden panels are most of the interface, and what changed
        // inside one is placed when it, or the object, is switched on again
        // (or moves).
        //
        // The drawn graphics are listed in the same walk, each node once its
        // rectangle is placed (what a node lists reads only its own rectangle
        // and its parents'), leaving out the subtrees of objects that are off.
        const bool drawn = list && c->enabled() && obj->activeInHierarchy();
        if (drawn) collectNode(tr, top, top, w, p);
        uint32_t hiddenEnd = 0;  // the nodes before this one lie under an object that is off
        for (uint32_t i = top + 1, end = tr.nodes[top].end; i < end;) {
            // The rectangles and objects lie all over the heap while the nodes
            // lie in a row: asking for those a few nodes ahead keeps the walk
            // from waiting on memory at each one.
            if (i + kAhead < end) prefetch(tr.nodes[i + kAhead]);
            const Node& n = tr.nodes[i];
            const glm::vec4& parentRect = tr.nodes[n.parent].rt->rect_;
            if (!n.rt->LaidOut(parentRect)) {
                n.rt->Apply(parentRect);
                ++placed;
            } else if (!reshaped && !n.obj->activeSelf()) {
                i = n.end;
                continue;
            }
            if (drawn && i >= hiddenEnd) {
                if (n.obj->activeSelf() && n.obj->alive()) collectNode(tr, i, top, w, p);
                else hiddenEnd = n.end;
            }
            ++i;
        }
    }
}

int UI::LastLayoutPlaced() { return lastPlaced(); }

const std::vector<UI::Item>& UI::items() {
    ensureList();
    return pass().items;
}
const std::vector<glm::vec4>& UI::clips() {
    ensureList();
    return pass().clips;
}

void UI::Draw(Painter& painter) {
    ensureList();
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
    ensureList();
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
    // Asked by every selectable every frame: walk the components in place rather than list them.
    for (const Transform* t = &obj->transform; t; t = t->parent()) {
        for (const auto& c : t->gameObject->components()) {
            auto* g = c->alive() ? detail::CastComponent<CanvasGroup>(c.get()) : nullptr;
            if (!g || !g->enabled()) continue;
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
