// Drawing one frame of a busy screen with the software renderer: 300 widgets
// (images, placeholder tiles and labels) over 200 world sprites.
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

void BuildScreen() {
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
        r->sprite = Sprites::Get("Crop_" + std::to_string(i % 12));
        r->size = {0.9f, 0.9f};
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
            w->AddComponent<Image>()->sprite = Sprites::Get("Item_" + std::to_string(i % 40) + "_128");
        }
    }
    World::Get().Step(1.0f / 60.0f);
}

void BM_DrawFrame300Widgets200Sprites(benchmark::State& state) {
    BuildScreen();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        SdlPainter painter(r);
        Frame::Draw(painter);  // first frame makes the textures
        for (auto _ : state) {
            Frame::Draw(painter);
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    World::Get().Reset();
}
BENCHMARK(BM_DrawFrame300Widgets200Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
