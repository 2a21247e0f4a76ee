// Drawing one frame of a busy screen with the software renderer: 300 widgets
// (images and labels) over 200 world sprites, once with placeholder tiles and
// once with pictures of the picture table (item icons, crop stages standing
// as billboards), which must not cost more than a tenth over the tiles.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/core/Screen.h"
#include "engine/render/SdlPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// Names the picture table draws: item icons and crop stages.
std::string ItemName(int i, bool pictures) {
    static const char* items[] = {"Corn", "Tomato", "Carrot", "Egg", "Milk", "Fish", "Hoe", "Axe", "Bread", "Salt"};
    return pictures ? std::string("Item_") + items[i % 10] + "_128" : "Item_" + std::to_string(i % 40) + "_128";
}
std::string WorldName(int i, bool pictures) {
    static const char* crops[] = {"Corn", "Tomato", "Pumpkin", "Potato"};
    return pictures ? std::string(crops[i % 4]) + std::to_string(1 + i % 3) : "Crop_" + std::to_string(i % 12);
}

void BuildScreen(bool pictures) {
    harness::Options o;
    o.resources = "resources";
    harness::Boot(o);
    Screen::SetSize(1280, 720);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 20, 0};
    cam->transform.setLocalEulerAngles({90, 0, 0});
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 10;
    for (int i = 0; i < 200; ++i) {
        GameObject* s = GameObject::Create("Sprite" + std::to_string(i));
        s->transform.localPosition = {static_cast<float>(i % 20) - 10.0f, 0, static_cast<float>(i / 20) - 5.0f};
        auto* r = s->AddComponent<SpriteRenderer>();
        r->sprite = Sprites::Get(WorldName(i, pictures));
        r->size = {0.9f, 0.9f};
        r->billboard = pictures;
    }
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 300; ++i) {
        GameObject* w = GameObject::Create("W" + std::to_string(i), &canvas->transform);
        auto* rt = RectTransform::Of(w);
        rt->anchoredPosition = {static_cast<float>(i % 20) * 60.0f - 570.0f, static_cast<float>(i / 20) * 44.0f - 300.0f};
        rt->sizeDelta = {56, 40};
        if (i % 3 == 0) {
            auto* t = w->AddComponent<Text>();
            t->text = "Item " + std::to_string(i);
            t->fontSize = 14;
        } else {
            w->AddComponent<Image>()->sprite = Sprites::Get(ItemName(i, pictures));
        }
    }
    World::Get().Step(1.0f / 60.0f);
}

// Drawn as a shot or a window without a graphics card draws: by the painter
// straight onto a surface of the screen's size.
void DrawFrames(benchmark::State& state, bool pictures) {
    BuildScreen(pictures);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    {
        SdlPainter painter(surface);
        Frame::Draw(painter);  // first frame makes the textures
        for (auto _ : state) Frame::Draw(painter);
    }
    SDL_FreeSurface(surface);
    World::Get().Reset();
}

void BM_DrawFrame300Widgets200Sprites(benchmark::State& state) { DrawFrames(state, false); }
BENCHMARK(BM_DrawFrame300Widgets200Sprites)->Unit(benchmark::kMillisecond);

void BM_DrawFrame300Widgets200Pictures(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_DrawFrame300Widgets200Pictures)->Unit(benchmark::kMillisecond);

}  // namespace
