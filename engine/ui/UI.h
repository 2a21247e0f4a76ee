#pragma once
// The interface pass: places every rectangle under the canvases, lists what
// is drawn (canvases in sortingOrder, each depth first, children over their
// parents) with the alpha and hit rules of the canvas groups and the clips of
// masks and scroll views, draws that list and finds what a point hits.
//
// Layout runs before the pointer events and before drawing each frame; code
// that reads positions right after changing a layout may call Layout itself.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Painter.h"

namespace engine {

class Graphic;
class Canvas;
class GameObject;

class UI {
public:
    struct Item {
        Graphic* graphic;
        float alpha;       // the canvas groups' alpha
        bool blocks;       // the canvas groups let it take hits
        bool interactable; // the canvas groups let it be used
        int clip;          // index into clips(), -1 for none
    };
    // Places the rectangles whose inputs changed since they were last placed
    // (their own fields, their transform, their parent's rectangle, the screen).
    static void Layout();
    // Layout without listing what is drawn: for a pass that looks under no
    // point. The list is made when it is next asked for (items, clips, Draw,
    // Raycast), so its readers see what a full Layout would show them.
    static void PlaceRectangles();
    // How many rectangles the last Layout placed (root canvases not counted).
    static int LastLayoutPlaced();
    static const std::vector<Item>& items();
    static const std::vector<glm::vec4>& clips();  // screen rectangles x, y, w, h
    static void Draw(Painter& painter);
    // The top-most hit graphic's object at a screen point.
    static GameObject* Raycast(const glm::vec2& screen);
    // Whether the canvas groups above obj let it be used.
    static bool GroupsAllowInteraction(const GameObject* obj);
    static bool GroupsBlockRaycasts(const GameObject* obj);
    static Canvas* RootCanvasOf(const GameObject* obj);

private:
    static void layout(bool list);
};

}  // namespace engine
