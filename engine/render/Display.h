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

class SdlPainter;

class Frame {
public:
    static int AddLayer(int order, std::function<void(Painter&)> draw);
    static void RemoveLayer(int id);
    // Draws every layer on the painter, at the painter's size.
    static void Draw(Painter& painter);
    // Renders the current frame at the screen size to a PNG file; false (and a log line) on failure.
    // With a window open it is drawn by the window's painter; without one by a
    // software painter that lives from shot to shot.
    static bool Shot(const std::string& file);
    // The painter the last shot drew with (the window's while one is open);
    // nullptr before the first shot without a window.
    static SdlPainter* ShotPainter();
};

// The window back end: a landscape, resizable window.
class Window {
public:
    // Whether a display can be opened (a video driver other than the dummy one).
    static bool DisplayAvailable();
    static bool Open(const std::string& title, int width = 1280, int height = 720);
    static bool isOpen();
    // The painter of the open window (it lives as long as the window); nullptr without one.
    static SdlPainter* painter();
    // Feeds window and input events to Input and Screen; false once the window was closed.
    static bool PollEvents();
    static void Close();
    // Runs the frame loop until the window is closed or the game quits; with
    // logFrameTimes, every ten seconds a line of how long the frames kept the
    // main thread busy (median and 99th percentile) goes to stderr.
    static void Run(bool logFrameTimes = false);
};

}  // namespace engine
