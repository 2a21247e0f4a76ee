#pragma once
// Touch, mouse and keys as the game reads them in a frame. One touch only
// (multi-touch is off): on the desktop the left mouse button is finger 0.
// Positions are screen pixels from the bottom left, y up.
//
// Back ends and the harness feed raw events (PointerDown/Move/Up, Key,
// TypeText); the frame loop turns them into this frame's state before the
// UI events and the behaviours run.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    static constexpr bool multiTouchEnabled = false;

    static int touchCount();
    static Touch GetTouch(int index);
    static glm::vec3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Keys by name: "escape", "return", "backspace", "space", "a", "1", "left" ...
    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    static bool GetKeyUp(const std::string& key);
    static bool anyKeyDown();
    // Text typed this frame (UTF-8).
    static const std::string& inputString();

    // ---- feeding (back ends, harness) ----
    static void PointerDown(glm::vec2 position);
    static void PointerMove(glm::vec2 position);
    static void PointerUp(glm::vec2 position);
    static void Key(const std::string& key, bool down);
    static void TypeText(const std::string& text);

    // Applies what was fed since the last frame. Called once a frame by the loop.
    static void BeginFrame();
    static void Reset();

    // Whether the pointer was down at any time this frame (a press and release fed
    // between two frames still counts as one tap).
    static bool pressedThisFrame();
    static bool releasedThisFrame();
};

}  // namespace engine
