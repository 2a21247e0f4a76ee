// The layout check: every gameplay scene with its HUD, and every panel of the
// HUD's panel table, laid out at a landscape phone (1280 x 720), a narrow one
// (1280 x 590) and a tall one (1280 x 960), and read from the layout's own data
// (rectangles, texts, font sizes, colours, the draw order), not from pixels.
//
// It fails on a widget partly off the screen, an icon drawn over its own
// label, a control another widget covers at its centre, text under 14 px of
// the 720-line layout, a label with a contrast under 4.5:1 against what is
// drawn behind its centre, something of the HUD drawn over an open panel, the
// HUD over a thing the player taps in the world at the camera's rest, and an
// hour tint that leaves part of the screen untinted. What is placed that way
// on purpose is on kOnPurpose with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include <SDL2/SDL_surface.h>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureArt.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "player/Layers.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarpPoint.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::GameObject;

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {1280, 590}, {1280, 960}};
const char* const kScenes[] = {"HomeScene",  "FarmScene",   "VillageScene", "VillageScene2",
                               "ForestScene", "ForestScene2", "AnimalScene"};

// Faults that are the layout's intent, each by a part of its line, with the
// reason. Keep it short: anything else the check finds is a fault to mend.
const std::pair<const char*, const char*> kOnPurpose[] = {
    // The house of luck lays a blocker over its cards until a round is paid for.
    {"covered control /Canvas/HUD/Panels/PanelHouseOfLuck/Cards/Card", "the cards are not to be tapped before a round"},
};

// Faults found and not yet mended, each by the scene (or "" for any) and a
// part of its line, with what it waits for. Unlike the list above these are
// faults: an entry goes when its fault is mended, and nothing new is to be
// added here. Removing an entry shows its faults.
struct Pending {
    const char* scene;
    const char* part;
    const char* reason;
};
const Pending kNotYetMended[] = {
    // What the framing of a scene could not clear at every gate. From the
    // house's gate the field's nearest row of the far block stands at the top
    // edge, across the top bar's end: the field is wider than the free band
    // between the bars, and a framing that drops that row below the bar puts
    // it out of the picture, where the player can no longer tap it from the
    // gate. One dig spot lies at the picture's corner from the forest's gate
    // (and from the barn's, on the tall screen), the wood shed under the top
    // right buttons from the village's on the tall screen, and the market
    // street's gate sees the south row's last shops at the bottom right,
    // behind the action buttons. The camera brings each out as the farmer
    // walks towards it.
    {"FarmScene", ": under the HUD /Field/Block1/Plot2", "a framing of its own for each gate"},
    {"FarmScene", ": under the HUD /HiddenObjects/HiddenObject04 ", "a framing of its own for each gate"},
    {"FarmScene", ": under the HUD /WoodShedShow ", "a framing of its own for each gate"},
    {"VillageScene", ": under the HUD /ShopMedicine ", "a framing of its own for each gate"},
    {"VillageScene", ": under the HUD /ShopCooperative ", "a framing of its own for each gate"},
};

constexpr float kMinTextPx = 14.0f;
constexpr float kMinContrast = 4.5f;
// What the world behind the interface averages to where nothing of the
// interface is opaque (the ground's grass).
const glm::vec3 kWorldColour{0.58f, 0.68f, 0.40f};

struct Box {
    float x0, y0, x1, y1;
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    bool contains(glm::vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    glm::vec2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
};

Box overlap(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
bool meets(const Box& a, const Box& b, float by = 2.0f) {
    const Box o = overlap(a, b);
    return o.w() > by && o.h() > by;
}

Box boxOf(engine::RectTransform* rt) {
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    for (auto& p : c) {
        b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

std::string pathOf(const GameObject* o) {
    std::string out;
    for (const engine::Transform* t = &o->transform; t; t = t->parent()) out = "/" + t->gameObject->name + out;
    return out;
}

bool under(const GameObject* o, const GameObject* root) {
    for (const engine::Transform* t = &o->transform; t; t = t->parent())
        if (t->gameObject == root) return true;
    return false;
}

float luminance(glm::vec3 c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float contrast(glm::vec3 a, glm::vec3 b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The colour a graphic lays down where it is opaque, and how opaque it is.
struct Paint {
    glm::vec3 rgb;
    float alpha;
};
bool paintOf(const engine::UI::Item& it, Paint& out) {
    engine::Graphic* g = it.graphic;
    glm::vec4 c = g->color * g->tint;
    c.a *= g->GetAlpha() * it.alpha;
    if (dynamic_cast<engine::Text*>(g)) return false;
    auto* img = dynamic_cast<engine::Image*>(g);
    const engine::Sprite* s = img ? img->activeSprite() : nullptr;
    if (!s) {
        out = {glm::vec3(c), c.a};
        return true;
    }
    if (s->picture) {
        if (s->picture->shape == "none") return false;  // glyphs alone: no ground of their own
        out = {glm::vec3(c) * glm::vec3(s->picture->color), c.a * s->picture->color.a};
        return true;
    }
    if (s->placeholder) {
        out = {glm::vec3(c) * glm::vec3(s->color), c.a};
        return true;
    }
    SDL_Surface* surf = s->texture ? s->texture->surface() : nullptr;
    if (!surf) return false;
    // The average of the sprite's pixels, weighted by their alpha.
    glm::dvec4 sum(0.0);
    const int x0 = static_cast<int>(s->rect.x), y0 = static_cast<int>(s->rect.y);
    const int x1 = std::min(surf->w, x0 + static_cast<int>(s->rect.z)), y1 = std::min(surf->h, y0 + static_cast<int>(s->rect.w));
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            const Uint8* p = static_cast<const Uint8*>(surf->pixels) + y * surf->pitch + x * 4;
            const double a = p[3] / 255.0;
            sum += glm::dvec4(p[0] / 255.0 * a, p[1] / 255.0 * a, p[2] / 255.0 * a, a);
        }
    const double n = std::max(1, ((x1 - x0 + 1) / 2) * ((y1 - y0 + 1) / 2));
    if (sum.w <= 0.0) return false;
    out = {glm::vec3(sum / sum.w) * glm::vec3(c), c.a * static_cast<float>(sum.w / n)};
    return true;
}

// Where a picture draws its glyphs inside its rectangle (engine/render/PictureArt).
bool glyphBox(const engine::Image& img, const Box& b, Box& out) {
    const engine::Sprite* s = img.activeSprite();
    if (!s) return false;
    if (!s->picture) {
        if (!s->texture) return false;
        out = b;
        return true;
    }
    const engine::Picture& p = *s->picture;
    if (p.glyphs.empty()) return false;
    const bool withLabel = !engine::Pictures::LabelText(p).empty() && b.h() >= 44.0f;
    const float areaH = withLabel ? b.h() * 0.73f : b.h();
    const float share = p.shape == "none" ? 0.96f : p.shape == "circle" || p.shape == "ring" ? 0.64f
                        : p.shape == "frame" ? 0.6f : p.shape == "planks" ? 0.5f : 0.74f;
    const float side = std::min(b.w(), areaH) * share;
    const float cx = engine::PictureArt::IconAtLeft(b.w(), b.h(), withLabel) ? b.x0 + b.h() * 0.5f : b.centre().x;
    const float cy = b.y1 - areaH * 0.5f;  // the glyph area is the picture's top
    out = {cx - side * 0.5f, cy - side * 0.5f, cx + side * 0.5f, cy + side * 0.5f};
    return true;
}

// How tall a picture's label is drawn on a picture of w x h pixels: a band of
// 27 % of its height along the bottom, letters 78 % of that, narrowed to fit
// 94 % of its width (engine/render/PictureArt).
float labelPx(const std::string& label, float w, float h) {
    engine::Text measure;
    measure.text = label;
    measure.fontSize = std::max(1, static_cast<int>(h * 0.27f * 0.78f));
    const float wide = measure.preferredWidth();
    float px = static_cast<float>(measure.fontSize);
    if (wide > w * 0.94f) px *= w * 0.94f / wide;
    return px;
}

class LayoutCheck : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        DataManager::Boot();
        TextManager::Init();
    }
    void TearDown() override {
        engine::Screen::SetSize(1280, 720);
        GameResourcesTest::TearDown();
    }

    void load(const std::string& scene, Size size) {
        engine::Screen::SetSize(size.w, size.h);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene)) << scene;
        frames(40);  // the starts, the HUD in, the camera at rest behind the farmer
        engine::UI::Layout();
        where = scene + " " + std::to_string(size.w) + "x" + std::to_string(size.h);
    }
    void fault(const std::string& text) {
        const std::string line = where + ": " + text;
        for (const auto& [part, reason] : kOnPurpose)
            if (line.find(part) != std::string::npos) return;
        for (const Pending& p : kNotYetMended)
            if (line.rfind(std::string(p.scene) + (*p.scene ? " " : ""), 0) == 0 && line.find(p.part) != std::string::npos) return;
        faults.insert(line);
    }

    bool visible(const engine::UI::Item& it) const {
        engine::Graphic* g = it.graphic;
        if (!g->alive() || !g->gameObject->activeInHierarchy()) return false;
        if (it.alpha * g->GetAlpha() * g->color.a * g->tint.a < 0.05f) return false;
        return shown(it).w() > 0.5f;
    }
    // The part of a graphic that is drawn: its rectangle within its clip (a
    // scroll view's or a mask's) and the screen; empty when nothing of it is.
    Box shown(const engine::UI::Item& it) const {
        Box b = boxOf(it.graphic->rectTransform());
        if (b.w() <= 0.5f || b.h() <= 0.5f) return {0, 0, 0, 0};
        if (it.clip >= 0) {
            const glm::vec4 c = engine::UI::clips()[static_cast<size_t>(it.clip)];
            b = overlap(b, {c.x, c.y, c.x + c.z, c.y + c.w});
        }
        b = overlap(b, screen());
        return b.w() > 0.5f && b.h() > 0.5f ? b : Box{0, 0, 0, 0};
    }
    Box screen() const {
        return {0.0f, 0.0f, static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
    }
    float canvasScale(const GameObject* o) const {
        engine::Canvas* c = engine::UI::RootCanvasOf(o);
        return c ? c->currentScale() : 1.0f;
    }

    // Where a label's letters stand: its rectangle narrowed to the text's own size by its alignment.
    Box inkOf(engine::Text& t) const {
        const Box b = boxOf(t.rectTransform());
        const float s = canvasScale(t.gameObject) * (b.w() / std::max(1.0f, t.rectTransform()->size().x * canvasScale(t.gameObject)));
        float w = t.preferredWidth() * s, h = t.preferredHeight(b.w() / std::max(s, 1e-3f)) * s;
        if (t.horizontalOverflow != "Overflow") w = std::min(w, b.w());
        const std::string& a = t.alignment;
        const float x = a.find("Left") != std::string::npos    ? b.x0
                        : a.find("Right") != std::string::npos ? b.x1 - w
                                                                : b.centre().x - w * 0.5f;
        const float y = a.rfind("Upper", 0) == 0   ? b.y1 - h
                        : a.rfind("Lower", 0) == 0 ? b.y0
                                                   : b.centre().y - h * 0.5f;
        return {x, y, x + w, y + h};
    }

    // Checks the drawn widgets of one subtree (the HUD, or an open panel).
    void checkWidgets(const GameObject* root) {
        const auto& items = engine::UI::items();
        const Box scr = screen();
        for (size_t i = 0; i < items.size(); ++i) {
            const auto& it = items[i];
            if (!visible(it) || !under(it.graphic->gameObject, root)) continue;
            const GameObject* o = it.graphic->gameObject;
            Box b = boxOf(it.graphic->rectTransform());
            if (it.clip >= 0) {
                const glm::vec4 c = engine::UI::clips()[static_cast<size_t>(it.clip)];
                b = overlap(b, {c.x, c.y, c.x + c.z, c.y + c.w});  // what its view shows of it
            }
            if (b.x0 < scr.x0 - 1 || b.y0 < scr.y0 - 1 || b.x1 > scr.x1 + 1 || b.y1 > scr.y1 + 1)
                fault("outside the screen " + pathOf(o));
            if (auto* img = dynamic_cast<engine::Image*>(it.graphic)) checkPictureLabel(*img, b);
            auto* text = dynamic_cast<engine::Text*>(it.graphic);
            if (!text || text->text.empty() || engine::StripRichText(text->text).find_first_not_of(" \n") == std::string::npos)
                continue;
            const Box ink = inkOf(*text);
            const Box full = boxOf(it.graphic->rectTransform());
            const float px = text->fontSize * (full.h() / std::max(1.0f, text->rectTransform()->size().y * canvasScale(o)));
            if (px + 0.01f < kMinTextPx) fault("text under 14 px " + pathOf(o) + " (" + std::to_string(px) + ")");
            checkContrast(i, *text, ink);
            for (size_t k = 0; k < items.size(); ++k) {
                auto* img = dynamic_cast<engine::Image*>(items[k].graphic);
                if (!img || k == i || !visible(items[k]) || !under(img->gameObject, root)) continue;
                Box g;
                if (!glyphBox(*img, boxOf(img->rectTransform()), g)) continue;
                if (!meets(overlap(g, shown(items[k])), overlap(ink, shown(it)), 3.0f)) continue;
                // A picture laid right under the whole label is its ground, not an icon on it.
                if (k < i && img->activeSprite()->texture) continue;
                // Nor is one that an opaque layer drawn between them hides there (a page under a text panel).
                if (k < i && hiddenBetween(k, i, overlap(g, ink))) continue;
                fault("icon over its label " + pathOf(img->gameObject) + " on " + pathOf(o));
            }
        }
        checkControls(root);
    }

    // Whether something opaque drawn after item `below` and before item `above` covers the box.
    bool hiddenBetween(size_t below, size_t above, const Box& box) const {
        const auto& items = engine::UI::items();
        for (size_t j = below + 1; j < above; ++j) {
            Paint p;
            if (!visible(items[j]) || !paintOf(items[j], p) || p.alpha < 0.98f) continue;
            const Box b = shown(items[j]);
            if (b.x0 <= box.x0 && b.y0 <= box.y0 && b.x1 >= box.x1 && b.y1 >= box.y1) return true;
        }
        return false;
    }

    // A button's picture with its own label: the letters' size, and their
    // colour against the picture's shape.
    void checkPictureLabel(engine::Image& img, const Box& b) {
        const engine::Sprite* s = img.activeSprite();
        if (!s || !s->picture || std::max(b.w(), b.h()) <= 32.0f) return;
        const std::string label = engine::Pictures::LabelText(*s->picture);
        if (label.empty()) return;
        const float px = labelPx(label, b.w(), b.h()) / canvasScale(img.gameObject);
        if (px + 0.01f < kMinTextPx)
            fault("picture label under 14 px " + pathOf(img.gameObject) + " \"" + label + "\" (" + std::to_string(px) + ")");
        if (s->picture->shape == "none") return;
        const glm::vec3 fill = glm::vec3(s->picture->color) * glm::vec3(img.color * img.tint);
        const glm::vec3 ink = engine::PictureArt::LabelIsDark(s->picture->shape, fill) ? glm::vec3(0.0f) : glm::vec3(1.0f);
        const float ratio = contrast(ink, fill);
        if (ratio < kMinContrast)
            fault("picture label contrast " + std::to_string(ratio) + " " + pathOf(img.gameObject) + " \"" + label + "\"");
    }

    void checkContrast(size_t index, engine::Text& text, const Box& ink) {
        const auto& items = engine::UI::items();
        const glm::vec2 at = ink.centre();
        // What lies under the centre, from the top down to the first opaque layer.
        std::vector<Paint> layers;
        for (size_t k = index; k-- > 0;) {
            if (!visible(items[k]) || !boxOf(items[k].graphic->rectTransform()).contains(at)) continue;
            Paint p;
            if (!paintOf(items[k], p) || p.alpha < 0.02f) continue;
            layers.push_back(p);
            if (p.alpha > 0.98f) break;
        }
        glm::vec3 behind = kWorldColour;
        for (auto l = layers.rbegin(); l != layers.rend(); ++l) behind = glm::mix(behind, l->rgb, std::min(1.0f, l->alpha));
        const glm::vec4 c = text.color * text.tint;
        const glm::vec3 ink3 = glm::mix(behind, glm::vec3(c), std::clamp(c.a * text.GetAlpha(), 0.0f, 1.0f));
        const float ratio = contrast(ink3, behind);
        if (ratio < kMinContrast) {
            std::ostringstream s;
            s.precision(2);
            s << std::fixed << "contrast " << ratio << " " << pathOf(text.gameObject) << " \"" << text.text.substr(0, 24) << "\"";
            fault(s.str());
        }
    }

    // Every usable control of the subtree takes a finger at its centre.
    void checkControls(const GameObject* root) {
        for (auto* b : engine::FindObjectsOfType<engine::Selectable>(false)) {
            GameObject* o = b->gameObject;
            if (!under(o, root) || !o->activeInHierarchy() || !b->IsInteractable()) continue;
            auto* g = o->GetComponent<engine::Graphic>();
            if (!g || !g->enabled() || !g->raycastTarget) continue;
            const Box box = boxOf(engine::RectTransform::Of(o));
            if (!meets(box, screen(), 0.0f)) continue;
            bool drawn = false;
            for (const auto& it : engine::UI::items())
                if (it.graphic == g) drawn = visible(it) && it.blocks;
            if (!drawn) continue;
            GameObject* hit = engine::UI::Raycast(box.centre());
            if (!hit || !under(hit, o)) fault("covered control " + pathOf(o) + " under " + (hit ? pathOf(hit) : "nothing"));
        }
    }

    // The HUD at rest leaves free what the player taps in the world, and the tint covers the screen.
    void checkWorld(const GameObject* hud) {
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr) << where;
        const std::set<int> tapLayers = {Layers::Plot, Layers::Building, Layers::Villager, Layers::Chest,
                                         Layers::Fridge, Layers::ExerciseMachine, Layers::SeasoningCupboard,
                                         Layers::Kitchenware};
        const auto& items = engine::UI::items();
        for (auto* c : engine::FindObjectsOfType<engine::Collider>(false)) {
            GameObject* o = c->gameObject;
            const bool gate = o->tag == "WarpPoint" || o->tag == "WarpPointMiniGame";
            if (!o->activeInHierarchy() || !c->enabled() || (!tapLayers.count(o->layer()) && !gate)) continue;
            if (c->isTrigger && !gate && o->layer() != Layers::Plot) continue;
            glm::vec3 lo, hi;
            c->GetBounds(lo, hi);
            const glm::vec3 s = cam->WorldToScreenPoint((lo + hi) * 0.5f);
            if (s.z < cam->nearClipPlane || !screen().contains({s.x, s.y})) continue;
            // The middle half of what the camera sees of it is where a finger goes.
            Box seen{1e30f, 1e30f, -1e30f, -1e30f};
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 p = cam->WorldToScreenPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
                seen = {std::min(seen.x0, p.x), std::min(seen.y0, p.y), std::max(seen.x1, p.x), std::max(seen.y1, p.y)};
            }
            const float qw = std::min(seen.w(), 400.0f) * 0.25f, qh = std::min(seen.h(), 400.0f) * 0.25f;
            const Box core{s.x - qw, s.y - qh, s.x + qw, s.y + qh};
            for (const auto& it : items) {
                if (!visible(it) || !under(it.graphic->gameObject, hud)) continue;
                Paint p;
                const bool ground = paintOf(it, p) && p.alpha > 0.3f;
                auto* img = dynamic_cast<engine::Image*>(it.graphic);
                Box g;
                const bool icon = img && glyphBox(*img, boxOf(img->rectTransform()), g);
                if (!ground && !icon && !dynamic_cast<engine::Text*>(it.graphic)) continue;
                if (meets(boxOf(it.graphic->rectTransform()), core)) {
                    fault("under the HUD " + pathOf(o) + " under " + pathOf(it.graphic->gameObject));
                    break;
                }
            }
        }
        // Captions in the world (a gate's, a building's) are their picture's label,
        // drawn along its bottom: a band of 27 % of its height, letters 78 % of that,
        // narrowed to fit 94 % of its width (engine/render/PictureArt).
        for (auto* r : engine::FindObjectsOfType<engine::SpriteRenderer>(false)) {
            const engine::Sprite* spr = r->sprite.get();
            if (!r->gameObject->activeInHierarchy() || !r->enabled() || !spr || !spr->picture) continue;
            const std::string caption = engine::Pictures::LabelText(*spr->picture);
            if (caption.empty() || !r->billboard) continue;
            // The quad the renderer draws: standing on its object, facing the camera.
            const glm::vec3 base = r->transform().position(), scale = r->transform().lossyScale();
            const glm::vec3 right = cam->transform().right() * (r->size.x * 0.5f * scale.x);
            const glm::vec3 up = cam->transform().up() * (r->size.y * scale.y);
            Box b{1e30f, 1e30f, -1e30f, -1e30f};
            bool behind = false;
            for (const glm::vec3& corner : {base - right, base - right + up, base + right + up, base + right}) {
                const glm::vec3 p = cam->WorldToScreenPoint(corner);
                behind = behind || p.z < cam->nearClipPlane;
                b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
            }
            // The painter draws a picture at the next of its steps of sizes (16, 24, 32, 48, ...); from 48 on it has its label.
            if (behind || !screen().contains(b.centre()) || std::max(b.w(), b.h()) <= 32.0f) continue;
            const float px = labelPx(caption, b.w(), b.h()) * 720.0f / static_cast<float>(engine::Screen::height);
            if (px + 0.01f < kMinTextPx)
                fault("caption under 14 px " + pathOf(r->gameObject) + " \"" + caption + "\" (" + std::to_string(px) + ")");
        }
        for (auto* sp : engine::FindObjectsOfType<engine::ScreenPicture>(false)) {
            if (!sp->gameObject->activeInHierarchy()) continue;
            const glm::vec4 r = sp->pixelInset;
            const Box b{r.x, r.y, r.x + r.z, r.y + r.w};
            const Box scr = screen();
            if (b.x0 > 0.5f || b.y0 > 0.5f || b.x1 < scr.x1 - 0.5f || b.y1 < scr.y1 - 0.5f)
                fault("screen picture short of the screen " + pathOf(sp->gameObject));
            const engine::Sprite* spr = sp->texture.get();
            if (spr && spr->picture)
                fault("screen picture drawn as a shape, whose rim frames the screen " + pathOf(sp->gameObject));
        }
    }

    // With the panel open, nothing of the HUD outside it is drawn over it.
    void checkModal(const GameObject* panel, const GameObject* hud, const std::vector<const GameObject*>& own) {
        const auto& items = engine::UI::items();
        size_t first = items.size();
        Box area{1e30f, 1e30f, -1e30f, -1e30f};
        for (size_t i = 0; i < items.size(); ++i) {
            if (!visible(items[i]) || !under(items[i].graphic->gameObject, panel)) continue;
            first = std::min(first, i);
            const Box b = boxOf(items[i].graphic->rectTransform());
            area = {std::min(area.x0, b.x0), std::min(area.y0, b.y0), std::max(area.x1, b.x1), std::max(area.y1, b.y1)};
        }
        for (const GameObject* o : own)
            for (size_t i = 0; i < items.size(); ++i)
                if (visible(items[i]) && under(items[i].graphic->gameObject, o)) first = std::min(first, i);
        if (first == items.size()) return;
        for (size_t i = first; i < items.size(); ++i) {
            const GameObject* o = items[i].graphic->gameObject;
            if (!visible(items[i]) || !under(o, hud) || under(o, panel)) continue;
            if (std::any_of(own.begin(), own.end(), [&](const GameObject* p) { return under(o, p); })) continue;
            if (meets(boxOf(items[i].graphic->rectTransform()), area, 0.0f)) fault("drawn over the panel " + pathOf(o));
        }
    }

    std::string report() const {
        std::string out;
        for (const auto& f : faults) out += f + "\n";
        return out;
    }

    std::string where;
    std::set<std::string> faults;
};

TEST_F(LayoutCheck, EverySceneWithItsHud) {
    for (const Size size : kSizes)
        for (const char* scene : kScenes) {
            // The camera rests behind the farmer where he enters: at the scene's
            // own spawn, and at each gate's, as he comes back through it.
            DataManager::Slot()->CameForm = "";
            load(scene, size);
            std::set<std::string> from;
            for (auto* w : engine::FindObjectsOfType<WarpPoint>(true)) from.insert(w->scene);
            from.insert("");
            for (const std::string& cameFrom : from) {
                DataManager::Slot()->CameForm = cameFrom;
                load(scene, size);
                if (!cameFrom.empty()) where += " from " + cameFrom;
                GameObject* hud = GameObject::FindByPath("/Canvas/HUD");
                ASSERT_NE(hud, nullptr) << where;
                checkWidgets(hud);
                checkWorld(hud);
            }
        }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report();
}

TEST_F(LayoutCheck, EveryPanelOfThePanelTable) {
    for (const Size size : kSizes)
        for (const PanelRow& row : GameInterfaceManager::Panels()) {
            const std::string name = row.name;
            if (!*row.path || name == "BG" || name == "Tabs") continue;  // the backdrop and the tab strip come with others
            load("VillageScene", size);
            where += " " + std::string(row.name);
            auto* hud = GameInterfaceManager::Instance();
            ASSERT_NE(hud, nullptr);
            GameObject* panel = GameObject::FindByPath(std::string("/Canvas/HUD/") + row.path);
            ASSERT_NE(panel, nullptr) << where;
            if (*row.ops[static_cast<int>(PanelOp::Open)]) {
                hud->OpenPanel(name);
            } else if (*row.ops[static_cast<int>(PanelOp::Reshow)]) {
                hud->ReshowPanel(name);
            } else {
                // Shown by its own manager: shown as every panel is, switched on at y 0.
                panel->SetActive(true);
                engine::RectTransform::Of(panel)->SetAnchoredPositionY(GameInterfaceManager::kShown);
            }
            frames(30);
            engine::UI::Layout();
            std::vector<const GameObject*> own;
            for (const char* part : {"/Canvas/HUD/Panels/PanelBG", "/Canvas/HUD/Panels/GuideBuy", "/Canvas/HUD/Panels/GuideSell"})
                if (auto* o = GameObject::FindByPath(part)) own.push_back(o);
            checkWidgets(panel);
            for (size_t i = 1; i < own.size(); ++i) checkWidgets(own[i]);  // the guides shown with it
            checkModal(panel, hud->gameObject, own);
        }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report();
}

// The picture-book scenes: their text panel and the skip button over the pages,
// read while the first line shows.
TEST_F(LayoutCheck, TheStoryScreens) {
    for (const Size size : kSizes)
        for (const char* scene : {"StoryBeginning", "StoryMeetTida"}) {
            load(scene, size);
            GameObject* canvas = GameObject::FindByPath("/StoryCanvas");
            ASSERT_NE(canvas, nullptr) << where;
            ASSERT_NE(GameObject::FindByPath("/StoryCanvas/Skip"), nullptr) << where;
            checkWidgets(canvas);
        }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report();
}

}  // namespace

namespace {

// The check itself, on a small screen of its own with one fault of each kind
// and, beside them, the same widgets laid out well.
TEST_F(LayoutCheck, FindsEachKindOfFaultAndPassesTheMendedForm) {
    engine::Screen::SetSize(1280, 720);
    where = "fixture";
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto widget = [&](const std::string& name, glm::vec2 at, glm::vec2 size) {
        GameObject* o = GameObject::Create(name, &canvas->transform);
        auto* r = engine::RectTransform::Of(o);
        r->anchoredPosition = at;
        r->sizeDelta = size;
        return o;
    };
    auto label = [&](const std::string& name, glm::vec2 at, int fontSize, glm::vec4 colour) {
        auto* t = widget(name, at, {200, 40})->AddComponent<engine::Text>();
        t->text = "Sell";
        t->fontSize = fontSize;
        t->alignment = "MiddleCenter";
        t->color = colour;
        return t;
    };
    auto panel = widget("Ground", {0, 0}, {1000, 600})->AddComponent<engine::Image>();
    panel->color = {0.96f, 0.91f, 0.78f, 1.0f};
    const glm::vec4 ink{0.2f, 0.15f, 0.1f, 1.0f};
    // An icon right over its label, and one beside it.
    label("CoveredLabel", {-300, 200}, 24, ink);
    widget("IconOnIt", {-300, 200}, {40, 40})->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("Icon_Coin");
    label("FreeLabel", {300, 200}, 24, ink);
    widget("IconBeside", {300 - 60, 200}, {40, 40})->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("Icon_Coin");
    // An icon that an opaque card hides, under a label on that card.
    widget("HiddenIcon", {0, 200}, {40, 40})->AddComponent<engine::Image>()->sprite = engine::Sprites::Get("Icon_Coin");
    widget("Card", {0, 200}, {220, 60})->AddComponent<engine::Image>();
    label("CardLabel", {0, 200}, 24, ink);
    // Small letters and pale letters.
    label("Tiny", {-300, 100}, 10, ink);
    label("Pale", {300, 100}, 24, {1.0f, 1.0f, 0.9f, 1.0f});
    // A button with something laid over its middle.
    widget("Covered", {-300, -100}, {120, 60})->AddComponent<engine::Image>();
    engine::GameObject::FindByPath("/Canvas/Covered")->AddComponent<engine::Button>();
    widget("Lid", {-300, -100}, {80, 40})->AddComponent<engine::Image>()->color = ink;
    widget("Free", {300, -100}, {120, 60})->AddComponent<engine::Image>();
    engine::GameObject::FindByPath("/Canvas/Free")->AddComponent<engine::Button>();
    // Half off the screen.
    widget("Edge", {640, -300}, {100, 60})->AddComponent<engine::Image>();
    frames(2);
    engine::UI::Layout();
    checkWidgets(canvas);
    const std::set<std::string> expected = {
        "fixture: icon over its label /Canvas/IconOnIt on /Canvas/CoveredLabel",
        "fixture: covered control /Canvas/Covered under /Canvas/Lid",
        "fixture: outside the screen /Canvas/Edge",
    };
    for (const auto& e : expected) EXPECT_EQ(faults.count(e), 1u) << e << "\nfound:\n" << report();
    auto found = [&](const std::string& start) {
        return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(found("fixture: text under 14 px /Canvas/Tiny")) << report();
    EXPECT_TRUE(found("fixture: contrast")) << report();
    for (const char* fine : {"FreeLabel", "IconBeside", "/Canvas/Free ", "HiddenIcon"})
        for (const auto& f : faults) EXPECT_EQ(f.find(fine), std::string::npos) << f;
    EXPECT_EQ(faults.size(), expected.size() + 2) << report();
}

}  // namespace
