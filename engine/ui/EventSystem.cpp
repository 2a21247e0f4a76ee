/*
 * Turns the state of one pointer into calls on interface objects, frame by frame: enter and exit,
 * down and up, click, drag, drop and selection. Process drives it all and keeps what must outlast
 * a frame in a single PointerState, where objects are held weakly because a handler may destroy
 * them. Hover goes first, then press, drag and release, so a press and release in one frame still
 * run in that order. The functions at the end map screen points onto rectangles that may be tilted
 * or scaled.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"

namespace engine {

// While false, Process still places the rectangles but sends nothing and leaves the pointer's
// state as it was.
bool EventSystem::enabled = true;

namespace {

using Weak = std::weak_ptr<GameObject>;

// Null for an object that is gone or no longer alive. The result does not keep the object alive,
// so Process locks again after calls that may have destroyed it.
GameObject* lock(const Weak& w) {
    auto s = w.lock();
    return s && s->alive() ? s.get() : nullptr;
}
Weak weakOf(GameObject* o) { return o ? o->weak() : Weak(); }

struct PointerState {
    PointerEventData data;
    Weak press, drag, hover, selected;
    std::vector<Weak> entered;  // the hierarchy under the pointer, deepest first
    bool active = false;        // the touch is down
    // What this frame's event pass found under the pointer, and where and when it looked.
    bool over = false;
    glm::vec2 overAt{0.0f};
    int64_t overFrame = -1;
};
PointerState& ps() {
    static PointerState s;
    return s;
}

// Every enabled handler of type H on the object that handles it, from obj up.
template <class H, class F>
GameObject* send(GameObject* obj, F&& call) {
    // The handling object may be an ancestor of obj. It is returned so that Process can remember
    // who took the press.
    GameObject* target = EventSystem::GetEventHandler<H>(obj);
    if (!target) return nullptr;
    // Collected before the first call, since a handler may add or remove components. Being alive
    // and enabled is checked just before each call, so one handler can silence a later one.
    std::vector<std::weak_ptr<Component>> handlers;
    for (const auto& c : target->components())
        if (c->alive() && dynamic_cast<H*>(c.get())) handlers.push_back(c);
    for (auto& w : handlers) {
        auto c = w.lock();
        if (!c || !c->alive()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
        call(*dynamic_cast<H*>(c.get()));
    }
    return target;
}

// Sends to exactly this object's handlers (no bubbling).
template <class H, class F>
void sendTo(GameObject* obj, F&& call) {
    if (!obj) return;
    std::vector<std::weak_ptr<Component>> handlers;
    for (const auto& c : obj->components())
        if (c->alive() && dynamic_cast<H*>(c.get())) handlers.push_back(c);
    for (auto& w : handlers) {
        auto c = w.lock();
        if (!c || !c->alive()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
        call(*dynamic_cast<H*>(c.get()));
    }
}

// From the object up to its root, deepest first; empty for null.
std::vector<GameObject*> chain(GameObject* o) {
    std::vector<GameObject*> out;
    for (; o; o = o->transform.parent() ? o->transform.parent()->gameObject : nullptr) out.push_back(o);
    return out;
}

// Compares the old and new hierarchies, so a shared ancestor hears nothing. Moving from A/B/C to
// A/D sends exit to C and B, then enter to D. Exits run deepest first, enters from the root down;
// a null hit exits everything.
void updateHover(GameObject* hit) {
    auto& s = ps();
    std::vector<GameObject*> now = chain(hit);
    std::vector<GameObject*> before;
    for (auto& w : s.entered)
        if (auto* o = lock(w)) before.push_back(o);
    auto contains = [](const std::vector<GameObject*>& v, GameObject* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    for (auto* o : before)
        if (!contains(now, o)) sendTo<IPointerExitHandler>(o, [&](auto& h) { h.OnPointerExit(s.data); });
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!contains(before, *it)) sendTo<IPointerEnterHandler>(*it, [&](auto& h) { h.OnPointerEnter(s.data); });
    s.entered.clear();
    for (auto* o : now) s.entered.push_back(weakOf(o));
    s.hover = weakOf(hit);
    s.data.pointerEnter = hit;
}

void select(GameObject* obj) {
    auto& s = ps();
    GameObject* old = lock(s.selected);
    if (old == obj) return;
    // Stored before the events, so a handler that asks for the selection already sees the new
    // object, and selecting that object again returns at once.
    s.selected = weakOf(obj);
    if (old) sendTo<IDeselectHandler>(old, [](auto& h) { h.OnDeselect(); });
    if (obj) sendTo<ISelectHandler>(obj, [](auto& h) { h.OnSelect(); });
}

}  // namespace

GameObject* EventSystem::RaycastTop(const glm::vec2& screen) { return UI::Raycast(screen); }

bool EventSystem::IsPointerOverGameObject() {
    const auto& s = ps();
    const glm::vec2 pos(Input::mousePosition());
    // The frame's event pass has laid the interface out and looked under this very point.
    if (s.overFrame == Time::frameCount && s.overAt == pos) return s.over;
    // A frame without a touch only had its rectangles placed, so the layout must run before the
    // raycast.
    UI::Layout();
    return UI::Raycast(pos) != nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() { return lock(ps().selected); }
void EventSystem::SetSelectedGameObject(GameObject* obj) { select(obj); }

// Forgets the touch, hover and selection without sending exit, up or deselect.
void EventSystem::Reset() { ps() = PointerState{}; }

static const ClassState resetPointer("EventSystem", [] { EventSystem::Reset(); });

void EventSystem::Process() {
    auto& s = ps();
    // With no touch going on the pass looks under no point: the rectangles
    // are placed for the frame's code, and the drawing lists what it draws.
    if (enabled && (s.active || Input::pressedThisFrame())) UI::Layout();
    else UI::PlaceRectangles();
    if (!enabled) return;
    PointerEventData& d = s.data;
    d.used = false;
    bool pressed = Input::pressedThisFrame();
    bool released = Input::releasedThisFrame();
    glm::vec2 pos = glm::vec2(Input::mousePosition());
    d.delta = pos - d.position;
    d.position = pos;
    // Refreshed from the weak references, so an object destroyed since the last frame reads as
    // null.
    d.pointerPress = lock(s.press);
    d.pointerDrag = lock(s.drag);

    if (!s.active && !pressed) return;

    GameObject* hit = UI::Raycast(pos);
    s.over = hit != nullptr;
    s.overAt = pos;
    s.overFrame = Time::frameCount;
    d.pointerCurrentRaycast = RaycastResult{hit, pos};
    updateHover(hit);

    if (pressed) {
        s.active = true;
        d.pressPosition = pos;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        d.dragging = false;
        d.eligibleForClick = true;
        // The pointer may have jumped here from where the last touch ended; that is no movement.
        d.delta = {0.0f, 0.0f};
        GameObject* press = send<IPointerDownHandler>(hit, [&](auto& h) { h.OnPointerDown(d); });
        // An object that handles only clicks must still be remembered as pressed, or the release
        // would find nothing to click.
        if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
        s.press = weakOf(press);
        d.pointerPress = press;
        GameObject* drag = GetEventHandler<IDragHandler>(hit);
        s.drag = weakOf(drag);
        d.pointerDrag = drag;
        // Pressing anything else ends the selection (a text field loses its focus).
        GameObject* sel = nullptr;
        for (GameObject* o = hit; o && !sel; o = o->transform.parent() ? o->transform.parent()->gameObject : nullptr)
            if (o->GetComponent<Selectable>()) sel = o;
        select(sel);
    }

    GameObject* drag = lock(s.drag);
    // Measured from the press point, not per frame: with a threshold of 10, a press at (100, 100)
    // becomes a drag at (106, 108).
    if (drag && !d.dragging && glm::length(pos - d.pressPosition) >= dragThreshold) {
        d.dragging = true;
        GameObject* press = lock(s.press);
        // A pressed object inside a dragged one, such as a button in a scrolling list, gets its up
        // now and loses the click. When both are the same object, it stays eligible for the click.
        if (press && press != drag) {
            sendTo<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            s.press.reset();
            d.pointerPress = nullptr;
        }
        sendTo<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(d); });
    }
    drag = lock(s.drag);
    if (drag && d.dragging && (d.delta != glm::vec2(0.0f) || pressed))
        sendTo<IDragHandler>(drag, [&](auto& h) { h.OnDrag(d); });

    if (released) {
        GameObject* press = lock(s.press);
        if (press) sendTo<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
        GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(hit);
        // The release must land on the pressed object or a descendant whose clicks bubble to it.
        // Sliding off before letting go gives an up but no click.
        if (press && d.eligibleForClick && clickTarget == press) {
            ++d.clickCount;
            sendTo<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(d); });
        }
        drag = lock(s.drag);
        if (drag && d.dragging) {
            send<IDropHandler>(hit, [&](auto& h) { h.OnDrop(d); });
            // The drop comes before the end of the drag, and OnDrop may destroy the dragged
            // object, hence the new lock.
            if ((drag = lock(s.drag))) sendTo<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(d); });
        }
        // A lifted touch hovers over nothing, so the exits come after the click and drop.
        updateHover(nullptr);
        s.active = false;
        s.press.reset();
        s.drag.reset();
        d.pointerPress = d.pointerDrag = nullptr;
        d.dragging = false;
        d.eligibleForClick = false;
    }
}

// ---------------- rectangles and screen points ----------------

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const glm::vec2& screen,
                                                              const Camera* /*cam*/, glm::vec3& world) {
    // A screen canvas lies in the screen's plane: the point is the screen point on the rectangle's plane.
    if (!rect) return false;
    glm::vec3 c[4];
    rect->GetWorldCorners(c);
    glm::vec3 n = glm::cross(c[1] - c[0], c[3] - c[0]);
    // A rectangle seen edge-on or without area has no single depth under the point; world stays
    // untouched.
    if (std::abs(n.z) < 1e-9f) return false;
    // The plane through c[0] with normal n, met along the view direction (0, 0, 1).
    float z = c[0].z - (n.x * (screen.x - c[0].x) + n.y * (screen.y - c[0].y)) / n.z;
    // With corners c[0] (0, 0, 0), c[1] (0, 10, 0) and c[3] (10, 0, 10), n is (100, 0, -100), and
    // the screen point (5, 5) gets z = 5.
    world = {screen.x, screen.y, z};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screen,
                                                              const Camera* cam, glm::vec2& local) {
    glm::vec3 w;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, w)) return false;
    glm::vec3 l = rect->transform().InverseTransformPoint(w);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screen,
                                                        const Camera* cam) {
    glm::vec2 l;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, l)) return false;
    glm::vec4 r = rect->rect();
    // Tested in local space, so rotation and scale are already undone. Edges count as inside: for
    // x -50 and width 100, both -50 and 50 hit.
    return l.x >= r.x && l.x <= r.x + r.z && l.y >= r.y && l.y <= r.y + r.w;
}

}  // namespace engine
