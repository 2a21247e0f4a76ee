#include "engine/render/Display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <map>
#include <memory>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlPainter.h"

namespace engine {

namespace {

struct Layer {
    int id;
    int order;
    std::function<void(Painter&)> draw;
};

std::vector<Layer>& layers() {
    static std::vector<Layer> l;
    return l;
}
int g_nextLayer = 1;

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
            items.push_back({r, r->sortingOrder, cam->WorldToScreenPoint(b.center).z});
        }
    }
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
            glm::vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.w}, {r.x + r.z, r.y + r.w}, {r.x + r.z, r.y}};
            p.DrawQuad(c, sp->texture.get(), {0, 0, 1, 1}, sp->color);
        }
    }
}

const bool g_builtinLayers = [] {
    Frame::AddLayer(0, drawWorld);
    Frame::AddLayer(50, drawScreenPictures);
    return true;
}();

}  // namespace

int Frame::AddLayer(int order, std::function<void(Painter&)> draw) {
    auto& l = layers();
    int id = g_nextLayer++;
    l.push_back({id, order, std::move(draw)});
    std::stable_sort(l.begin(), l.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    return id;
}

void Frame::RemoveLayer(int id) {
    auto& l = layers();
    l.erase(std::remove_if(l.begin(), l.end(), [id](const Layer& x) { return x.id == id; }), l.end());
}

void Frame::Draw(Painter& painter) {
    auto copy = layers();
    for (auto& l : copy) l.draw(painter);
}

bool Frame::Shot(const std::string& file) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Screen::width, Screen::height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("shot: no surface: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Log::Error(std::string("shot: no software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    {
        SdlPainter painter(r);
        Draw(painter);
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) Log::Error("shot: " + file + " could not be written: " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

// ---------------- the window ----------------

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    int drawSystem = 0;
    bool open = false;
};
WindowState& win() {
    static WindowState w;
    return w;
}

std::string keyName(SDL_Keycode k) {
    std::string n = SDL_GetKeyName(k);
    for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "return" || n == "enter") return "return";
    return n;
}

glm::vec2 pointer(int x, int y) { return {static_cast<float>(x), static_cast<float>(Screen::height - y)}; }

}  // namespace

bool Window::DisplayAvailable() {
    if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && std::string(d) == "dummy") return false;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool Window::Open(const std::string& title, int width, int height) {
    auto& w = win();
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
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
        Log::Error(std::string("window: no renderer: ") + SDL_GetError());
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
        return false;
    }
    w.painter = std::make_unique<SdlPainter>(w.renderer);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
    Screen::SetSize(ow, oh);
    Application::isHeadless = false;
    Application::urlOpener = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    SDL_StartTextInput();
    w.drawSystem = World::Get().AddSystem(Phase::Render, [] {
        auto& s = win();
        if (!s.painter) return;
        Frame::Draw(*s.painter);
        SDL_RenderPresent(s.renderer);
    });
    w.open = true;
    return true;
}

bool Window::isOpen() { return win().open; }

bool Window::PollEvents() {
    auto& w = win();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int ow = 0, oh = 0;
                    SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
                    Screen::SetSize(ow, oh);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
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
    World::Get().RemoveSystem(w.drawSystem);
    w.painter.reset();
    SDL_DestroyRenderer(w.renderer);
    SDL_DestroyWindow(w.window);
    w = WindowState{};
    Application::isHeadless = true;
}

void Window::Run() {
    Uint64 last = SDL_GetPerformanceCounter();
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!Application::quitRequested && PollEvents()) {
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / freq);
        last = now;
        World::Get().Step(std::clamp(dt, 0.0f, 0.1f));
        if (Application::targetFrameRate > 0) {
            double spent = (SDL_GetPerformanceCounter() - now) / freq;
            double want = 1.0 / Application::targetFrameRate;
            if (spent < want) SDL_Delay(static_cast<Uint32>((want - spent) * 1000.0));
        }
    }
    World::Get().SendApplicationQuit();
}

}  // namespace engine
