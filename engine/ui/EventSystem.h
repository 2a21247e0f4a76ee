#pragma once
// Pointer events. The one touch (the mouse on the desktop) is routed to the
// top-most graphic under it that takes hits; each event then goes to the
// first object from there up the hierarchy that handles it (a component
// deriving from the handler interface):
//
//   down/up/click  IPointerDownHandler, IPointerUpHandler, IPointerClickHandler
//   enter/exit     IPointerEnterHandler, IPointerExitHandler (every object of the hierarchy entered or left)
//   drag           IBeginDragHandler, IDragHandler, IEndDragHandler (the first object with IDragHandler)
//   drop           IDropHandler (under the pointer when a drag ends, before the end of the drag)
//
// A press becomes a drag once the pointer moves 10 pixels; a drag handled by
// another object than the press (a scroll view under a button) cancels the click.
#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {

struct RaycastResult {
    GameObject* gameObject = nullptr;
    glm::vec2 screenPosition{0.0f};
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    int button = 0;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    GameObject* pointerEnter = nullptr;  // the object under the pointer
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool used = false;
    void Use() { used = true; }
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IDropHandler { virtual ~IDropHandler() = default; virtual void OnDrop(PointerEventData&) = 0; };
// Selection: the object pressed last (text input keeps its focus this way).
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

class EventSystem {
public:
    static constexpr float dragThreshold = 10.0f;
    // While false no pointer events are sent (input still reaches Input).
    static bool enabled;

    // Whether the touch (or the mouse) is over a graphic that takes hits. While
    // the touch is down, the answer of this frame's event pass (the interface as
    // it stood when the frame's input was handled); otherwise looked up now.
    static bool IsPointerOverGameObject();
    // The top-most graphic's object at a screen point, or nullptr.
    static GameObject* RaycastTop(const glm::vec2& screen);
    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* obj);

    // The object that would handle an event of handler type H, from obj up.
    template <class H> static GameObject* GetEventHandler(GameObject* obj);
    template <class H> static H* FindHandler(GameObject* obj);

    // One frame of pointer events (called by the frame loop's input phase).
    static void Process();
    static void Reset();
};

// Screen points and rectangles. Under a screen canvas the camera is not used
// (pass nullptr); world points are screen pixels in the canvas's plane.
class RectTransform;
class Camera;
struct RectTransformUtility {
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screen,
                                             const Camera* cam = nullptr);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screen,
                                                   const Camera* cam, glm::vec2& local);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const glm::vec2& screen,
                                                   const Camera* cam, glm::vec3& world);
};

template <class H>
H* EventSystem::FindHandler(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->transform.parent() ? o->transform.parent()->gameObject : nullptr) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!c->alive()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
            if (auto* h = dynamic_cast<H*>(c.get())) return h;
        }
    }
    return nullptr;
}

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* obj) {
    H* h = FindHandler<H>(obj);
    return h ? dynamic_cast<Component*>(h)->gameObject : nullptr;
}

}  // namespace engine
