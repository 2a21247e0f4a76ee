#pragma once
// Drawing a frame, and the back ends that show it.
//
// A frame is drawn in layers, in increasing order: the world through the main
// camera (order 0), screen pictures (50), the interface (100). Engine parts
// add their layer with AddLayer. Headless nothing draws, but every state that
// drawing reads stays readable; the SDL window draws each frame in the loop's
// drawing phase; Shot draws the current frame on a software surface and saves
// it as PNG, with no display needed.
#include <functional>
#include <string>

#include "engine/render/Painter.h"

namespace engine {

class Frame {
public:
    static int AddLayer(int order, std::function<void(Painter&)> draw);
    static void RemoveLayer(int id);
    // Draws every layer on the painter, at the painter's size.
    static void Draw(Painter& painter);
    // Renders the current frame at the screen size to a PNG file; false (and a log line) on failure.
    static bool Shot(const std::string& file);
};

// The window back end: a landscape, resizable window.
class Window {
public:
    // Whether a display can be opened (a video driver other than the dummy one).
    static bool DisplayAvailable();
    static bool Open(const std::string& title, int width = 1280, int height = 720);
    static bool isOpen();
    // Feeds window and input events to Input and Screen; false once the window was closed.
    static bool PollEvents();
    static void Close();
    // Runs the frame loop until the window is closed or the game quits.
    static void Run();
};

}  // namespace engine
