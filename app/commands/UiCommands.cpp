// Harness commands for screens: taps, drags and what the widgets show.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/Commands.h"
#include "app/commands/Gestures.h"
#include "engine/base/Application.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"

namespace app {

using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Lets the harness act on screens and read what their widgets show. Taps and drags go in as
// pointer input, so the UI itself decides what they hit, and frames are stepped before the result
// is judged. The reading commands look up an object by path and report its components as JSON
// without stepping frames. Layout is run before a rectangle is measured, and lookup errors go back
// as failure messages.
bool number(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole string must be one finite number: "3.5" passes, "3px" stops at the p, and "nan" or
    // an overflowing "1e99" parses but fails isfinite. out is written even when the answer is
    // false, so callers use it only after true.
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// The active object at a path with a rectangle, or a failure message.
GameObject* widgetAt(const std::string& path, std::string& error) {
    // The checks run from missing to inactive to no rectangle, so the message names the first
    // obstacle. error is written only on failure.
    GameObject* o = GameObject::FindByPath(path);
    if (!o) error = "no object at '" + path + "'";
    else if (!o->activeInHierarchy()) error = "'" + path + "' is not active";
    else if (!o->GetComponent<engine::RectTransform>()) error = "'" + path + "' is not a widget (no rectangle)";
    else return o;
    return nullptr;
}

// The object must have a RectTransform, which widgetAt has already established for the button
// pressed here.
glm::vec2 centreOf(GameObject* o) {
    engine::UI::Layout();
    return o->GetComponent<engine::RectTransform>()->ScreenCenter();
}

// Takes a bare point instead of a widget, so the touch command can also aim at empty screen.
void tap(glm::vec2 p) {
    engine::Input::PointerDown(p);
    engine::Input::PointerUp(p);
    engine::harness::StepFrames(2);
}

Json vec2(glm::vec2 v) { return Json::array({v.x, v.y}); }

}  // namespace

// Separates two kinds of failure: a path with no active widget or no Button fails outright, while
// a tap that was made but not counted gives a soft result with the reason. Success is judged after
// the tap, from the button's click count or its disappearance.
Result PressAsFinger(const std::string& path) {
    std::string error;
    GameObject* o = widgetAt(path, error);
    if (!o) return Result::Fail(error);
    auto* button = o->GetComponent<engine::Button>();
    if (!button) return Result::Fail("'" + path + "' has no Button");
    glm::vec2 p = centreOf(o);
    // Looked up before the tap because the tap may change the screen. The finding only words the
    // failure message; it does not prevent the press.
    GameObject* top = engine::UI::Raycast(p);
    GameObject* handler = engine::EventSystem::GetEventHandler<engine::IPointerClickHandler>(top);
    // Compared after the tap: any change in the count means the touch reached this button.
    int before = button->clicks();
    // The press may destroy the button (a screen that closes, a scene that
    // ends): a button gone by then was pressed.
    std::weak_ptr<engine::Component> held = button->weak_from_this();
    tap(p);
    Result r;
    // The touch decides, as it does for a finger: a button it reached was not
    // covered, whatever the look ahead of the tap (taken before the frame's
    // own pass) found on top.
    if (auto still = held.lock(); !still || button->clicks() != before) return r;
    // Reached only when the button still exists and its count did not move.
    r.soft = true;
    // If the click would have gone to another handler, or to none, the button counts as covered
    // and the topmost object is named, or "nothing" when the ray hit none. If the handler was the
    // button itself, the remaining explanation is that it refused the click.
    if (handler != o)
        r.error = "'" + path + "' is covered by " + (top ? engine::ObjectRef::PathOf(top) : std::string("nothing"));
    else
        r.error = "'" + path + "' is not interactable";
    return r;
}

void AddUiCommands(engine::harness::CommandTable& t) {
    t.Add("press", "press PATH: taps the centre of the button at PATH", [](Context& c) { return PressAsFinger(c.args); });
    t.Add("touch", "touch X Y: taps the screen at pixel X, Y (from the bottom left)", [](Context& c) {
        float x, y;
        // The word count is tested first, so the two numbers are read only when both words exist.
        if (c.words.size() != 2 || !number(c.words[0], x) || !number(c.words[1], y))
            return Result::Fail("usage: touch X Y");
        // Answers Ok wherever the touch lands, even on nothing; press is the command that verifies
        // a hit.
        tap({x, y});
        return Result::Ok();
    });
    t.Add("drag", "drag FROM TO: drags from the widget at path FROM to the one at TO and releases", [](Context& c) {
        if (c.words.size() != 2) return Result::Fail("usage: drag FROM TO");
        std::string error;
        GameObject* from = widgetAt(c.words[0], error);
        if (!from) return Result::Fail(error);
        // Checks the target before the finger goes down, so a wrong path fails without a half-made
        // drag. The object found is not kept, since its place is looked up again during the drag.
        if (!widgetAt(c.words[1], error)) return Result::Fail(error);
        // A screen brings its drop targets in only once a drag has begun: the
        // finger heads for where the target stands then.
        const std::string to = c.words[1];
        // Collects the messages of lookups made during the drag; FingerDrag reports trouble
        // through its own returned string, where empty means success.
        std::string ignored;
        const std::string failed = FingerDrag(from, [&] { return widgetAt(to, ignored); });
        if (!failed.empty()) return Result::Fail("drag: " + failed);
        return Result::Ok();
    });
    t.Add("text", "text PATH: the text of the label or text field at PATH", [](Context& c) {
        // Uses FindByPath directly instead of widgetAt, so the text of an inactive object can be
        // read as well.
        GameObject* o = GameObject::FindByPath(c.args);
        if (!o) return Result::Fail("no object at '" + c.args + "'");
        // The input field is asked first, so an object carrying both components answers with what
        // is in the field.
        if (auto* f = o->GetComponent<engine::InputField>()) return Result::Value(Json(f->text));
        if (auto* l = o->GetComponent<engine::Text>()) return Result::Value(Json(l->text));
        return Result::Fail("'" + c.args + "' has no Text or InputField");
    });
    t.Add("rect", "rect PATH: the anchored position and size of the widget at PATH", [](Context& c) {
        GameObject* o = GameObject::FindByPath(c.args);
        if (!o) return Result::Fail("no object at '" + c.args + "'");
        auto* r = o->GetComponent<engine::RectTransform>();
        if (!r) return Result::Fail("'" + c.args + "' is not a widget (no rectangle)");
        // The size can depend on layout, so a pass runs before both values are read.
        engine::UI::Layout();
        Json j;
        // This is the position relative to the widget's anchors, not the screen pixel that touch
        // expects.
        j["position"] = vec2(r->anchoredPosition);
        j["size"] = vec2(r->size());
        return Result::Value(j);
    });
    t.Add("sprite", "sprite PATH: the sprite name of the image or sprite renderer at PATH (null for none)",
          [](Context& c) {
              GameObject* o = GameObject::FindByPath(c.args);
              if (!o) return Result::Fail("no object at '" + c.args + "'");
              // Image takes precedence over SpriteRenderer when an object has both. A component
              // without a sprite answers null, which differs from the failure given when neither
              // component is there.
              if (auto* i = o->GetComponent<engine::Image>()) {
                  const engine::Sprite* s = i->activeSprite();
                  return Result::Value(s ? Json(s->name) : Json());
              }
              if (auto* r = o->GetComponent<engine::SpriteRenderer>())
                  return Result::Value(r->sprite ? Json(r->sprite->name) : Json());
              return Result::Fail("'" + c.args + "' has no Image or SpriteRenderer");
          });
    t.Add("picture", "picture NAME: how the sprite NAME is drawn: its image file, its glyphs from the picture table, or a placeholder",
          [](Context& c) {
              if (c.args.empty()) return Result::Fail("usage: picture NAME");
              engine::SpritePtr s = engine::Sprites::Get(c.args);
              std::string kind = s->kind();
              Json j;
              j["name"] = c.args;
              j["kind"] = kind;
              // The picture is followed only for the "glyph" kind; the other kinds answer an empty
              // string.
              j["glyphs"] = kind == "glyph" ? s->picture->glyphText() : "";
              return Result::Value(j);
          });
    t.Add("shot", "shot FILE: renders the current frame to a PNG (a relative FILE goes in the data folder, an "
                  "absolute one where it says)",
          [](Context& c) {
              if (c.args.empty()) return Result::Fail("usage: shot FILE");
              std::filesystem::path p(c.args);
              // Only relative names are checked and moved: "a/b.png" becomes a/b.png under the
              // data folder, while an absolute path is used as given.
              if (p.is_relative()) {
                  if (!engine::Resources::IsSafePath(c.args))
                      return Result::Fail("shot: a relative FILE stays inside the data folder (no '..'): " + c.args);
                  p = std::filesystem::path(engine::Application::persistentDataPath) / p;
              }
              // With an error code create_directories does not throw; a folder that could not be
              // made is left for the write check below to report.
              std::error_code ec;
              if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
              if (!engine::Frame::Shot(p.string())) return Result::Fail("the shot could not be written to " + p.string());
              return Result::Ok();
          });
}

}  // namespace app
