#pragma once
// The root of a screen: a canvas covers the whole screen and draws its
// descendants over the world, children over their parents. Canvases draw in
// sortingOrder. With "ScaleWithScreenSize" a layout authored for
// referenceResolution scales to the screen (matchWidthOrHeight 0: by width,
// 1: by height). A canvas inside another canvas is only a rectangle.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas : public Behaviour {
public:
    int sortingOrder = 0;
    std::string uiScaleMode = "ScaleWithScreenSize";  // or "ConstantPixelSize"
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;  // ConstantPixelSize only
    FIELDS(sortingOrder, uiScaleMode, referenceResolution, matchWidthOrHeight, scaleFactor)

    // Screen pixels per layout unit, as of the last layout.
    float currentScale() const { return scale_; }
    bool isRootCanvas() const;
    void OnAttach() override;

private:
    friend class UI;
    float scale_ = 1.0f;
};

// Fades and locks a whole subtree.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    FIELDS(alpha, interactable, blocksRaycasts, ignoreParentGroups)
};

// Clips the drawing and the pointer hits of its descendants to its rectangle.
class RectMask2D : public Behaviour {
public:
    FIELDS()
};

}  // namespace engine
