#pragma once
// An immediate-mode interface layer: a behaviour draws its controls from
// OnGUI, once a frame, in screen pixels from the top left; a button answers
// true in the pass of the frame a tap was released over it. What a pass drew
// is kept for the painter (drawn above every canvas) and for tests.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {

struct GUIStyle {
    int fontSize = 20;
    glm::vec4 textColor{0.1f, 0.1f, 0.1f, 1.0f};
    glm::vec4 background{0.0f};  // a flat colour behind, none when clear
    std::string alignment = "MiddleCenter";
    bool wordWrap = true;
    FIELDS(fontSize, textColor, background, alignment, wordWrap)
};

// What a pass drew: a picture, a label or a button over a rectangle (x, y from
// the top left, width, height).
struct GUICommand {
    enum Kind { Texture, Label, Button } kind = Label;
    glm::vec4 rect{0.0f};
    std::string text;
    std::shared_ptr<Texture2D> texture;
    GUIStyle style;
};

class GUIBehaviour : public Behaviour {
public:
    virtual void OnGUI() = 0;
    void Awake() override;
};

class GUI {
public:
    static void DrawTexture(const glm::vec4& rect, const std::shared_ptr<Texture2D>& texture);
    static void Label(const glm::vec4& rect, const std::string& text, const GUIStyle& style = {});
    // True in the pass of the frame a tap was released inside the rectangle.
    static bool Button(const glm::vec4& rect, const std::string& text, const GUIStyle& style = {});
    // Controls between these are placed relative to the area's top left.
    static void BeginArea(const glm::vec4& rect);
    static void EndArea();
    // The last pass's commands, in drawing order.
    static const std::vector<GUICommand>& LastPass();
    // Runs the pass now (the frame loop does, once a frame).
    static void RunPass();
};

}  // namespace engine
