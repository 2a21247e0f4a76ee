#pragma once
// The size of the drawing surface in pixels: the window's, or a landscape
// phone screen when headless.
namespace engine {

class Screen {
public:
    static int width;
    static int height;
    static void SetSize(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
};

inline int Screen::width = 1280;
inline int Screen::height = 720;

}  // namespace engine
