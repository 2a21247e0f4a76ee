/*
 * Composes a frame from ordered layers and shows it in an SDL window or saves it as a PNG. Layers
 * live in one sorted list that Frame::Draw runs through on whichever painter it is given; the
 * world and the screen pictures register themselves at start-up. Window::Open picks a graphics
 * card's renderer or the window's own surface and adds a system to the World's render phase, so
 * Window::Run only has to poll events and step the World. Frame::Shot draws the same layers with
 * the window's painter, or on a canvas kept between shots when no window is open.
 */
#include "engine/render/Display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameTimes.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlPainter.h"

namespace engine {

namespace {

struct Layer {
    int id;
    int order;
    std::function<void(Painter&)> draw;
};

// Made on first use, so code that adds layers while the program's static objects are being set up
// finds a list already constructed, whatever the order of that set-up.
std::vector<Layer>& layers() {
    static std::vector<Layer> l;
    return l;
}
int g_nextLayer = 1;

// Clears even without a camera, to black, so nothing of the previous frame remains. What the
// camera sees is gathered first, sorted, then drawn.
void drawWorld(Painter& p) {
    Camera* cam = Camera::main();
    p.Clear(cam ? cam->backgroundColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (!cam) return;
    struct Item {
        Renderer* r;
        int order;
        float depth;
    };
    std::vector<Item> items;
    for (const auto& o : World::Get().objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            auto* r = dynamic_cast<Renderer*>(c.get());
            if (!r || !r->alive() || !r->enabled()) continue;
            Bounds b = r->bounds();
            if (!cam->IsVisible(b)) continue;
            // The z of the screen point is the distance along the view, taken at the centre of the
            // bounds; a large object is therefore sorted by its middle, not its nearest edge.
            items.push_back({r, r->sortingOrder, cam->WorldToScreenPoint(b.center).z});
        }
    }
    // Lower sortingOrder first, then the farther first, so nearer things cover those behind.
    // Orders 0, 0, 1 at distances 5, 10, 20 draw as 10, 5, 20: order outweighs distance. Full ties
    // keep the World's order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.depth > b.depth;
    });
    for (auto& i : items) i.r->Draw(p, *cam);
}

void drawScreenPictures(Painter& p) {
    for (const auto& o : World::Get().objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (auto* sp : o->GetComponents<ScreenPicture>()) {
            if (!sp->enabled()) continue;
            const glm::vec4& r = sp->pixelInset;
            // The inset is x, y, width, height in pixels: (10, 20, 100, 50) gives the corners (10,
            // 20), (10, 70), (110, 70), (110, 20).
            glm::vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.w}, {r.x + r.z, r.y + r.w}, {r.x + r.z, r.y}};
            p.DrawQuad(c, sp->texture.get(), {0, 0, 1, 1}, sp->color);
        }
    }
}

// The value itself is not read; initialising it is what registers the two layers before main runs.
const bool g_builtinLayers = [] {
    Frame::AddLayer(0, drawWorld);
    Frame::AddLayer(50, drawScreenPictures);
    return true;
}();

}  // namespace

// Ids count up and are not reused, so an old id cannot remove a newer layer. The stable sort keeps
// layers of equal order in the order they were added.
int Frame::AddLayer(int order, std::function<void(Painter&)> draw) {
    auto& l = layers();
    int id = g_nextLayer++;
    l.push_back({id, order, std::move(draw)});
    std::stable_sort(l.begin(), l.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    return id;
}

// An id that is not in the list removes nothing.
void Frame::RemoveLayer(int id) {
    auto& l = layers();
    l.erase(std::remove_if(l.begin(), l.end(), [id](const Layer& x) { return x.id == id; }), l.end());
}

void Frame::Draw(Painter& painter) {
    // Drawn from a copy, so a layer's function may add or remove layers without upsetting the
    // loop. Such a change shows from the next Draw on; a layer removed midway is still drawn this
    // time.
    auto copy = layers();
    for (auto& l : copy) l.draw(painter);
}

// ---------------- the window ----------------

namespace {

// The one window's state, filled by Open and put back to its defaults by Close. The SDL pointers
// are plain ones that Close has to destroy; without a renderer the painter draws on the window's
// surface, which belongs to the window.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // a graphics card's; none when the window is drawn in software
    std::unique_ptr<SdlPainter> painter;
    int drawSystem = 0;
    bool open = false;
};
WindowState& win() {
    static WindowState w;
    return w;
}

// Where shots are drawn without a window: a surface of the screen's size,
// made again only when that size changes, so that its painter keeps what it
// drew from one shot to the next.
struct ShotCanvas {
    SDL_Surface* surface = nullptr;
    std::unique_ptr<SdlPainter> painter;
    ~ShotCanvas() { release(); }
    // The painter goes first, because it draws on the surface freed after it.
    void release() {
        painter.reset();
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
    }
    // After a failure both surface and painter are empty, so the next shot tries again from the
    // start.
    bool fit(int w, int h) {
        if (surface && surface->w == w && surface->h == h) return true;
        release();
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            Log::Error(std::string("shot: no surface: ") + SDL_GetError());
            return false;
        }
        painter = std::make_unique<SdlPainter>(surface);
        return true;
    }
};
ShotCanvas& shotCanvas() {
    static ShotCanvas c;
    return c;
}

// An OpenGL that draws on the processor (Mesa's llvmpipe or softpipe, as under
// Xvfb): the painter's own software drawing makes the same frame with far
// less work on the main thread, with no texture uploads and one copy to the
// screen.
bool drawsInSoftware(SDL_Renderer* renderer) {
    // Needs a renderer already created, since its OpenGL context is the one asked. Whenever the
    // answer cannot be had the result is false, and the renderer is kept.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    std::string name = info.name;
    if (name != "opengl" && name != "opengles2" && name != "opengles") return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Fetched through SDL at run time, so the program needs no link to an OpenGL library for this
    // one call.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* raw = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
    if (!raw) return false;
    std::string gl = reinterpret_cast<const char*>(raw);
    for (auto& c : gl) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

// Key names reach Input in lower case: SDL's "Left Shift" becomes "left shift".
std::string keyName(SDL_Keycode k) {
    std::string n = SDL_GetKeyName(k);
    for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "return" || n == "enter") return "return";
    return n;
}

// SDL counts y down from the top, Screen up from the bottom: at height 720, y = 20 becomes 700.
glm::vec2 pointer(int x, int y) { return {static_cast<float>(x), static_cast<float>(Screen::height - y)}; }

}  // namespace

// Looks at environment variables alone and opens nothing. The dummy driver overrules a display
// that is set, and a variable set to an empty string counts as unset.
bool Window::DisplayAvailable() {
    if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && std::string(d) == "dummy") return false;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool Window::Open(const std::string& title, int width, int height) {
    auto& w = win();
    // A second call leaves the open window as it is; the new title and size are ignored.
    if (w.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("window: ") + SDL_GetError());
        return false;
    }
    w.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE);
    if (!w.window) {
        Log::Error(std::string("window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(w.window, 480, 270);
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A renderer asked for by name (SDL_RENDER_DRIVER) is kept as it is.
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    // SDL does not allow a renderer and the window's surface on the same window, so the renderer
    // has to be destroyed before the surface is asked for below. A renderer that could not be
    // created leads down the same software path.
    if (w.renderer && !(asked && *asked) && drawsInSoftware(w.renderer)) {
        SDL_DestroyRenderer(w.renderer);
        w.renderer = nullptr;
    }
    int ow = 0, oh = 0;
    if (w.renderer) {
        w.painter = std::make_unique<SdlPainter>(w.renderer);
        SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
    } else {
        // The window's pixels go straight to the display (X11's shared
        // memory), not through a texture of an OpenGL drawing in software.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The hint must be set before this call, because the first call creates the window's
        // framebuffer. The surface belongs to the window and is not freed here.
        SDL_Surface* surface = SDL_GetWindowSurface(w.window);
        if (!surface) {
            Log::Error(std::string("window: no surface to draw on: ") + SDL_GetError());
            SDL_DestroyWindow(w.window);
            w.window = nullptr;
            return false;
        }
        w.painter = std::make_unique<SdlPainter>(surface);
        ow = surface->w;
        oh = surface->h;
    }
    Log::Info(w.renderer ? "window: drawn by the graphics card" : "window: drawn in software");
    // The size in real pixels, which can differ from the width and height asked for.
    Screen::SetSize(ow, oh);
    Application::isHeadless = false;
    Application::urlOpener = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    SDL_StartTextInput();
    // Captures nothing and looks the state up through win() each time. The id is kept so that
    // Close can take the system out again.
    w.drawSystem = World::Get().AddSystem(Phase::Render, [] {
        auto& s = win();
        if (!s.painter) return;
        Frame::Draw(*s.painter);
        // Showing the frame comes after all layers are drawn; a renderer presents its back buffer,
        // a software window copies its surface to the screen.
        if (s.renderer) SDL_RenderPresent(s.renderer);
        else SDL_UpdateWindowSurface(s.window);
    });
    // Set last, so a failed Open leaves the window counted as closed.
    w.open = true;
    return true;
}

bool Window::isOpen() { return win().open; }

SdlPainter* Window::painter() { return win().painter.get(); }

// Two pointers keep ownership apart: out is what gets saved, pixels is set only for a copy made
// here. The canvas's surface goes into out alone, since it must survive for the next shot.
bool Frame::Shot(const std::string& file) {
    auto& w = win();
    SDL_Surface* pixels = nullptr;  // made here: freed here
    SDL_Surface* out = nullptr;
    if (w.open && w.painter) {
        // The window's own painter, whose caches hold what the frames drew;
        // the frame is read back before it is shown, and the next one draws anew.
        Draw(*w.painter);
        if (w.renderer) {
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
            pixels = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32);
            // Read before any present, because the back buffer's content is undefined once it has
            // been presented. If the surface could not be made, the read is skipped and the check
            // of out below reports it.
            if (pixels && SDL_RenderReadPixels(w.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels,
                                               pixels->pitch) != 0) {
                Log::Error(std::string("shot: the window's pixels could not be read: ") + SDL_GetError());
                SDL_FreeSurface(pixels);
                return false;
            }
        } else if (SDL_Surface* target = w.painter->target()) {
            // Converted into a copy, as the window's surface has whatever pixel format the display
            // uses.
            pixels = SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_RGBA32, 0);
        }
        out = pixels;
    } else {
        ShotCanvas& c = shotCanvas();
        // fit has already logged the reason when it fails.
        if (!c.fit(Screen::width, Screen::height)) return false;
        Draw(*c.painter);
        out = c.surface;
    }
    if (!out) {
        Log::Error(std::string("shot: no surface: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(out, file.c_str()) == 0;
    if (!ok) Log::Error("shot: " + file + " could not be written: " + IMG_GetError());
    if (pixels) SDL_FreeSurface(pixels);
    return ok;
}

SdlPainter* Frame::ShotPainter() {
    // Creates nothing: without a window the painter exists only once a shot has made the canvas
    // fit, and is empty again if a later fit failed.
    if (Window::isOpen()) return Window::painter();
    return shotCanvas().painter.get();
}

// Empties the whole queue each call, so input does not lag behind when several events arrive
// within a frame. A quit event returns at once and leaves the rest unread.
bool Window::PollEvents() {
    auto& w = win();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int ow = 0, oh = 0;
                    // A renderer follows the window's size by itself and is just asked for it; a
                    // software painter holds a pointer to the old surface and must be given the
                    // new one before the next draw.
                    if (w.renderer) {
                        SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
                    } else if (SDL_Surface* surface = SDL_GetWindowSurface(w.window)) {
                        w.painter->Retarget(surface);  // the window's surface is made anew at its new size
                        ow = surface->w;
                        oh = surface->h;
                    }
                    Screen::SetSize(ow, oh);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Losing the focus counts as a pause and gaining it as the end of one.
                    World::Get().SendApplicationPause(true);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    World::Get().SendApplicationPause(false);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) Input::PointerDown(pointer(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) Input::PointerUp(pointer(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION: Input::PointerMove(pointer(e.motion.x, e.motion.y)); break;
            case SDL_KEYDOWN:
                // The system's repeats of a held key are dropped, so one press arrives as one key
                // down. Repeated letters in typed text still come through SDL_TEXTINPUT.
                if (!e.key.repeat) Input::Key(keyName(e.key.keysym.sym), true);
                break;
            case SDL_KEYUP: Input::Key(keyName(e.key.keysym.sym), false); break;
            case SDL_TEXTINPUT: Input::TypeText(e.text.text); break;
            default: break;
        }
    }
    return true;
}

void Window::Close() {
    auto& w = win();
    if (!w.open) return;
    // The order matters: first the system, so no later step draws with a painter that is gone,
    // then the painter, then the renderer it was made from, and the window last.
    World::Get().RemoveSystem(w.drawSystem);
    w.painter.reset();
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    SDL_DestroyWindow(w.window);
    // Clears the pointers and the open flag together, so Open can start afresh.
    w = WindowState{};
    Application::isHeadless = true;
}

// Leaves on a quit request or a closed window, and tells the World so after the loop in both
// cases. The window itself stays open until Close is called.
void Window::Run(bool logFrameTimes) {
    Uint64 last = SDL_GetPerformanceCounter();
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    FrameTimes times;
    while (true) {
        Uint64 begin = SDL_GetPerformanceCounter();
        if (Application::quitRequested || !PollEvents()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        // Measured from the same point of the previous frame, so it includes drawing and any
        // delay. The first frame gets a step close to zero.
        float dt = static_cast<float>((now - last) / freq);
        last = now;
        // Capped at a tenth of a second: after a stall of 2 seconds the game moves on by 0.1, not
        // by one huge step.
        World::Get().Step(std::clamp(dt, 0.0f, 0.1f));
        Uint64 end = SDL_GetPerformanceCounter();
        if (logFrameTimes) {
            // Straight to stderr: the boot scene of a release build turns the log's info lines off.
            std::string line = times.Add((end - begin) / freq, end / freq);
            if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
        }
        // Zero or less means no limit here. At a target of 60 a frame may take 16.67 ms; after 10
        // ms of work the remaining 6.67 are cut to a delay of 6 whole milliseconds.
        if (Application::targetFrameRate > 0) {
            double spent = (end - now) / freq;
            double want = 1.0 / Application::targetFrameRate;
            if (spent < want) SDL_Delay(static_cast<Uint32>((want - spent) * 1000.0));
        }
    }
    World::Get().SendApplicationQuit();
}

}  // namespace engine
