/*
 * Records the labels, buttons and textures that GUIBehaviour components ask for in OnGUI, and
 * paints them later from the record. RunPass fills building and then copies it to shown, the only
 * list that draw and LastPass read. The first GUIBehaviour to awake hooks the pass into the
 * world's systems and draw into the frame's layers. Callers' rectangles count from the top left,
 * relative to the open area.
 */
#include "engine/ui/ImmediateGui.h"

#include "engine/core/ClassState.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/Painter.h"

namespace engine {

namespace {
std::vector<GUICommand> building, shown;
std::vector<glm::vec2> areas;
const ClassState resetGui("GUI", [] {
    building.clear();
    shown.clear();
    areas.clear();
});

glm::vec4 placed(glm::vec4 r) {
    if (!areas.empty()) {
        r.x += areas.back().x;
        r.y += areas.back().y;
    }
    return r;
}

void draw(Painter& p) {
    // On a screen 600 high, a rectangle at y 10 and 20 high has its bottom edge at 600 - 10 - 20 =
    // 570.
    for (const auto& c : shown) {
        // From the top left to the painter's bottom left.
        const float y = static_cast<float>(Screen::height) - c.rect.y - c.rect.w;
        const glm::vec4 r{c.rect.x, y, c.rect.z, c.rect.w};
        const glm::vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.w}, {r.x + r.z, r.y + r.w}, {r.x + r.z, r.y}};
        if (c.kind == GUICommand::Texture) {
            // Until the texture has loaded, a pale rectangle holds its place.
            if (c.texture && c.texture->loaded()) {
                auto sprite = Sprite::Create(c.texture, {0, 0, static_cast<float>(c.texture->width()),
                                                         static_cast<float>(c.texture->height())}, {0, 0});
                p.DrawQuad(corners, sprite.get(), {0, 0, 1, 1}, glm::vec4(1.0f));
            } else {
                p.DrawQuad(corners, nullptr, {0, 0, 1, 1}, {0.95f, 0.95f, 0.92f, 1.0f});
            }
            continue;
        }
        glm::vec4 back = c.style.background;
        // A button with a fully transparent background gets a light grey one; a label then has
        // none.
        if (c.kind == GUICommand::Button && back.a == 0.0f) back = {0.85f, 0.85f, 0.88f, 1.0f};
        if (back.a > 0.0f) p.DrawQuad(corners, nullptr, {0, 0, 1, 1}, back);
        p.DrawText(c.text, r, c.style.fontSize, c.style.textColor, TextAnchorFromName(c.style.alignment),
                   c.style.wordWrap);
    }
}

bool registered = false;
void ensurePass() {
    // A second registration would run every OnGUI twice in a pass.
    if (registered) return;
    registered = true;
    World::Get().AddSystem(Phase::Movement, [] { GUI::RunPass(); });
    Frame::AddLayer(900, draw);
}
}  // namespace

void GUIBehaviour::Awake() { ensurePass(); }

void GUI::RunPass() {
    building.clear();
    areas.clear();
    for (const auto& o : World::Get().objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (auto* b : o->GetComponents<GUIBehaviour>())
            if (b->enabled()) b->OnGUI();
    }
    // Replaced only after the whole pass, so shown never holds a half-built list.
    shown = building;
}

void GUI::DrawTexture(const glm::vec4& rect, const std::shared_ptr<Texture2D>& texture) {
    GUICommand c;
    c.kind = GUICommand::Texture;
    c.rect = placed(rect);
    c.texture = texture;
    building.push_back(std::move(c));
}

void GUI::Label(const glm::vec4& rect, const std::string& text, const GUIStyle& style) {
    building.push_back({GUICommand::Label, placed(rect), text, nullptr, style});
}

bool GUI::Button(const glm::vec4& rect, const std::string& text, const GUIStyle& style) {
    const glm::vec4 r = placed(rect);
    building.push_back({GUICommand::Button, r, text, nullptr, style});
    if (!Input::releasedThisFrame()) return false;
    const glm::vec3 m = Input::mousePosition();
    // The mouse counts from the bottom and r from the top: at height 600, a mouse y of 580 is 20
    // from the top.
    const float y = static_cast<float>(Screen::height) - m.y;  // from the top
    return m.x >= r.x && m.x <= r.x + r.z && y >= r.y && y <= r.y + r.w;
}

// Stores the already offset rectangle, so placed needs only the innermost area: (10, 10) inside
// (100, 50) is kept as (110, 60). Pair it with EndArea within the same OnGUI, as areas is shared
// by all behaviours in the pass.
void GUI::BeginArea(const glm::vec4& rect) { areas.push_back(placed(rect)); }

void GUI::EndArea() {
    if (!areas.empty()) areas.pop_back();
}

const std::vector<GUICommand>& GUI::LastPass() { return shown; }

}  // namespace engine
