#pragma once
// Anchored rectangles. Every object under a canvas has one (it is added on
// first use). The rectangle lives in its parent's rectangle: the anchors are
// fractions of the parent's size, the pivot a fraction of its own;
// anchoredPosition is the pivot's offset from the anchors' reference point,
// sizeDelta what is added to the anchors' span. Rotation and scale are the
// object's local rotation (about Z) and local scale.
//
// The UI keeps the object's transform in step: its local position is the
// pivot's place in the parent's rectangle, and the transform's world position
// of anything under a screen canvas is in screen pixels (from the bottom left).
// Moving the transform directly (setPosition) moves the anchored position too.
#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {

class RectTransform : public Component {
public:
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    FIELDS(anchoredPosition, sizeDelta, anchorMin, anchorMax, pivot)

    // The object's rectangle, added when missing.
    static RectTransform* Of(GameObject* obj);

    // The local rectangle (x, y from the pivot, width, height) as of the last layout.
    glm::vec4 rect() const { return rect_; }
    glm::vec2 size() const { return {rect_.z, rect_.w}; }
    // Sets the size keeping the anchors (sizeDelta follows).
    void SetSize(const glm::vec2& size);
    void SetAnchoredPositionX(float x) { anchoredPosition.x = x; }
    void SetAnchoredPositionY(float y) { anchoredPosition.y = y; }
    // Corners in world space (screen pixels under a screen canvas): bottom left, top left, top right, bottom right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    glm::vec2 ScreenCenter() const;

    // Places the rectangle in its parent's rectangle (called by the UI layout pass).
    void Apply(const glm::vec4& parentRect);

    // Whether Apply would change nothing: every input is as the last Apply left it.
    bool LaidOut(const glm::vec4& parentRect) const;

private:
    friend class UI;
    glm::vec4 rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    glm::vec2 anchorSpan_{0.0f};
    glm::vec2 lastLocal_{0.0f};
    glm::vec2 lastAnchored_{0.0f};
    // What the last Apply read, besides the two above.
    glm::vec4 laidParent_{0.0f};
    glm::vec2 laidSizeDelta_{0.0f}, laidAnchorMin_{0.0f}, laidAnchorMax_{0.0f}, laidPivot_{0.0f};
    bool placed_ = false;
};

}  // namespace engine
