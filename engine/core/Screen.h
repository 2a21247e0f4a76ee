#pragma once
// The size of the screen in pixels, as the back end reports it (the headless
// back end keeps a phone-like landscape size). Screen positions have their
// origin at the bottom left, as touches and the mouse are read.
namespace engine {

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
};

}  // namespace engine
