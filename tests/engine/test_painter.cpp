// The painter's caches and its drawing straight onto a surface: what it keeps
// between frames, and that its own copies give SDL's pixels.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/render/Blend.h"
#include "engine/render/Display.h"
#include "engine/render/FrameTimes.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct Surface {
    SDL_Surface* s;
    explicit Surface(int w = 256, int h = 128, uint32_t format = SDL_PIXELFORMAT_RGBA32)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Surface() { SDL_FreeSurface(s); }
    uint32_t at(int x, int y) const { return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; }
};

class PainterTest : public testing_support::GameResourcesTest {};

void text(SdlPainter& p, const std::string& t, glm::vec4 color = {0, 0, 0, 1}) {
    p.DrawText(t, {0, 0, 200, 40}, 16, color, TextAnchor::MiddleLeft, false);
}

TEST_F(PainterTest, ATextIsRenderedOnceAndTheCacheStaysBounded) {
    Surface target;
    SdlPainter painter(target.s);
    text(painter, "Hello");
    text(painter, "Hello");
    EXPECT_EQ(painter.counts().textRenders, 1);
    text(painter, "Hello!");                    // a changed string
    text(painter, "Hello", {1, 0, 0, 1});        // another colour
    painter.DrawText("Hello", {0, 0, 200, 40}, 20, {0, 0, 0, 1}, TextAnchor::MiddleLeft, false);  // another size
    EXPECT_EQ(painter.counts().textRenders, 4);

    // A clock that changes every frame: the oldest texts go, the cache never outgrows its bound.
    for (size_t i = 0; i < SdlPainter::kMaxTexts + 100; ++i) text(painter, "12:" + std::to_string(i));
    EXPECT_EQ(painter.cachedTexts(), SdlPainter::kMaxTexts);
    const int before = painter.counts().textRenders;
    text(painter, "12:" + std::to_string(SdlPainter::kMaxTexts + 99));  // recent: still there
    EXPECT_EQ(painter.counts().textRenders, before);
    text(painter, "Hello!");  // among the oldest: rendered anew
    EXPECT_EQ(painter.counts().textRenders, before + 1);
}

// The same drawing through SDL's software renderer and straight onto a
// surface: tiles with their labels (whole and clipped), a see-through
// picture, texts and fills come out as SDL draws them.
TEST_F(PainterTest, DrawingStraightOntoASurfaceGivesTheRenderersPixels) {
    auto scene = [](SdlPainter& p) {
        p.Clear({0.2f, 0.3f, 0.5f, 1.0f});
        auto quad = [&](const Sprite* s, float x, float y, float w, float h, glm::vec4 color = glm::vec4(1.0f)) {
            glm::vec2 c[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
            p.DrawQuad(c, s, {0, 0, 1, 1}, color);
        };
        quad(Sprites::Get("Item_7_128").get(), 4, 4, 56, 40);
        quad(Sprites::Get("Crop_3").get(), 70, 4, 32, 32, {1, 1, 1, 0.5f});  // a fading tile
        quad(Sprites::Get("Item_Corn_128").get(), 110, 4, 56, 48);
        quad(nullptr, 20, 60, 120, 40, {0, 0, 0, 0.4f});  // a dimmer
        p.PushClip({30, 50, 60, 30});
        quad(Sprites::Get("Item_9_128").get(), 10, 50, 56, 40);
        p.DrawText("Clipped text", {30, 50, 120, 30}, 14, {1, 1, 1, 1}, TextAnchor::UpperLeft, false);
        p.PopClip();
        p.DrawText("Wrapped text on two lines", {150, 60, 90, 60}, 12, {1, 1, 0.8f, 0.9f}, TextAnchor::MiddleCenter, true);
    };
    Surface a, b;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(a.s);
    {
        SdlPainter viaRenderer(r, SDL_PIXELFORMAT_RGBA32);
        scene(viaRenderer);
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    {
        SdlPainter straight(b.s);
        scene(straight);
        scene(straight);  // again from its caches
    }
    int differ = 0;
    for (int y = 0; y < a.s->h; ++y)
        for (int x = 0; x < a.s->w; ++x) differ += a.at(x, y) != b.at(x, y);
    EXPECT_EQ(differ, 0);
}

// The painter's own mixing of see-through pixels, against SDL's copy, for
// every alpha, in the channel orders the painter pairs (its images with the
// shot's surface, with a window's surface without alpha) and row lengths
// that leave one to three pixels after the groups of four.
TEST(PainterBlend, MixesAsSdlCopiesForEveryAlpha) {
    struct Case {
        uint32_t image, target;
    };
    for (Case c : {Case{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ABGR8888},
                   Case{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_XRGB8888},
                   Case{SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_RGBA8888}}) {
        for (int w : {256, 255, 253}) {
            Surface src(w, 8, c.image), sdl(w, 8, c.target), mine(w, 8, c.target);
            std::mt19937 rng(static_cast<unsigned>(w));
            auto* sp = static_cast<uint32_t*>(src.s->pixels);
            for (int i = 0; i < w * 8; ++i) {
                const uint32_t a = static_cast<uint32_t>(i % 256) << src.s->format->Ashift;
                sp[i] = (rng() & ~src.s->format->Amask) | a;
                static_cast<uint32_t*>(sdl.s->pixels)[i] = static_cast<uint32_t*>(mine.s->pixels)[i] = rng();
            }
            SDL_SetSurfaceBlendMode(src.s, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(src.s, nullptr, sdl.s, nullptr);
            BlendPixels(sp, static_cast<size_t>(src.s->pitch / 4), static_cast<uint32_t*>(mine.s->pixels),
                        static_cast<size_t>(mine.s->pitch / 4), w, 8, src.s->format->Ashift);
            const uint32_t seen = mine.s->format->Rmask | mine.s->format->Gmask | mine.s->format->Bmask |
                                  mine.s->format->Amask;
            int differ = 0;
            for (int i = 0; i < w * 8; ++i) differ += ((sdl.at(i % w, i / w) ^ mine.at(i % w, i / w)) & seen) != 0;
            EXPECT_EQ(differ, 0) << SDL_GetPixelFormatName(c.image) << " on " << SDL_GetPixelFormatName(c.target)
                                 << ", rows of " << w;
        }
    }
}

// A see-through fill (a sky's tint) and a triangle of one opaque colour, drawn
// by the painter onto a surface, against SDL's software renderer drawing them:
// the fill pixel for pixel at every alpha, on the shot's and a window's
// channel orders; the triangle's edges within a pixel of SDL's.
TEST(PainterFill, SeeThroughFillsMixAsSdlAndSolidTrianglesCoverWhatSdlCovers) {
    for (uint32_t format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888}) {
        Surface sdl(256, 8, format), mine(256, 8, format);
        std::mt19937 rng(7);
        for (int i = 0; i < 256 * 8; ++i)
            static_cast<uint32_t*>(sdl.s->pixels)[i] = static_cast<uint32_t*>(mine.s->pixels)[i] = rng();
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl.s);
        ASSERT_NE(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SdlPainter painter(mine.s);
        for (int a = 1; a < 255; a += 7) {
            const SDL_Rect row{0, a % 8, 256, 1};
            const SDL_Color c{static_cast<Uint8>(a * 3), static_cast<Uint8>(255 - a), 90, static_cast<Uint8>(a)};
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(r, &row);
            SDL_RenderFlush(r);
            const float y0 = static_cast<float>(8 - row.y - 1), y1 = y0 + 1.0f;
            const glm::vec2 q[4] = {{0, y0}, {0, y1}, {256, y1}, {256, y0}};
            painter.DrawQuad(q, nullptr, {0, 0, 1, 1}, glm::vec4(c.r, c.g, c.b, c.a) / 255.0f);
        }
        SDL_DestroyRenderer(r);
        const uint32_t seen = sdl.s->format->Rmask | sdl.s->format->Gmask | sdl.s->format->Bmask | sdl.s->format->Amask;
        int differ = 0;
        for (int i = 0; i < 256 * 8; ++i) differ += ((sdl.at(i % 256, i / 256) ^ mine.at(i % 256, i / 256)) & seen) != 0;
        EXPECT_EQ(differ, 0) << SDL_GetPixelFormatName(format);
    }

    Surface sdl(200, 120), mine(200, 120);
    SDL_FillRect(sdl.s, nullptr, 0);
    SDL_FillRect(mine.s, nullptr, 0);
    // A slanted quad reaching past the left and bottom edges, as ground seen at a slant is.
    const glm::vec2 corners[4] = {{-30, -20}, {40, 110}, {170, 100}, {190, 10}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    std::vector<Vertex> v;
    std::vector<SDL_Vertex> sv;
    for (int i : order) {
        v.push_back(Vertex{corners[i], {0, 0}, {0.2f, 0.6f, 0.2f, 1.0f}});
        sv.push_back(SDL_Vertex{{corners[i].x, 120.0f - corners[i].y}, {51, 153, 51, 255}, {0, 0}});
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl.s);
    ASSERT_NE(r, nullptr);
    SDL_RenderGeometry(r, nullptr, sv.data(), static_cast<int>(sv.size()), nullptr, 0);
    SDL_RenderFlush(r);
    SDL_DestroyRenderer(r);
    SdlPainter(mine.s).DrawTriangles(v, nullptr);
    int covered = 0, apart = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool a = sdl.at(x, y) != 0, b = mine.at(x, y) != 0;
            covered += b;
            if (a == b) continue;
            // A pixel one covers and the other does not lies on the edge: a neighbour agrees.
            bool edge = false;
            for (int dx = -1; dx <= 1 && !edge; ++dx)
                for (int dy = -1; dy <= 1 && !edge; ++dy) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= 200 || ny >= 120) continue;
                    edge = (sdl.at(nx, ny) != 0) == b;
                }
            apart += !edge;
        }
    EXPECT_GT(covered, 12000);
    EXPECT_EQ(apart, 0);
    EXPECT_EQ(mine.at(100, 60), sdl.at(100, 60));
}

TEST_F(PainterTest, ShotsKeepOnePainterAndAShotUsesTheWindowsOne) {
    Screen::SetSize(320, 180);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label", &canvas->transform);
    RectTransform::Of(label)->sizeDelta = {200, 40};
    label->AddComponent<Text>()->text = "Shot twice";
    frames(1);

    const std::string file = (dataDir / "shot.png").string();
    ASSERT_TRUE(Frame::Shot(file));
    SdlPainter* first = Frame::ShotPainter();
    ASSERT_NE(first, nullptr);
    const int rendered = first->counts().textRenders;
    ASSERT_TRUE(Frame::Shot(file));
    EXPECT_EQ(Frame::ShotPainter(), first);
    EXPECT_EQ(first->counts().textRenders, rendered) << "the second shot rendered its text again";

    // A window (SDL's display-less driver): its frames fill its painter's
    // caches, and a shot taken then draws with that painter.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(Window::Open("test", 320, 180));
    frames(2);
    SdlPainter* windows = Window::painter();
    ASSERT_NE(windows, nullptr);
    const int windowRendered = windows->counts().textRenders;
    EXPECT_GT(windowRendered, 0);
    EXPECT_TRUE(Frame::Shot(file));
    EXPECT_EQ(Frame::ShotPainter(), windows);
    EXPECT_EQ(windows->counts().textRenders, windowRendered);
    Window::Close();
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(std::filesystem::file_size(file) > 0);
}

TEST(FrameTimesLog, ALinePerPeriodWithTheMedianAndThe99thPercentile) {
    FrameTimes times(10.0);
    std::string line;
    double now = 0.0;
    int lines = 0;
    for (int i = 0; i < 1000; ++i) {
        now += 0.0101;
        std::string l = times.Add(i % 50 == 7 ? 0.020 : 0.001, now);  // 2% slow frames
        if (!l.empty()) {
            line = l;
            ++lines;
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_NE(line.find("p50 1.00 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("p99 20.00 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("max 20.00 ms"), std::string::npos) << line;
}

}  // namespace
