#pragma once
// The size of the drawing surface in pixels: the window's, or a landscape phone
// screen when headless. Screen positions have their origin at the bottom left,
// as touches and the mouse are read.
namespace engine {

class Screen {
public:
    static inline int width = 1280;
    static inline int height = 720;
    static void SetSize(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
};

}  // namespace engine
