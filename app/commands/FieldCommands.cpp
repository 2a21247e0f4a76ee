// Taps in the world and the plots: tap, locate, plot.
#include <cmath>
#include <cstdlib>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/UI.h"
#include "farm/FarmManager.h"
#include "farm/GrainFarmManager.h"
#include "farm/TileControl.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"

namespace app {

using Brindle::ActionController;
using Brindle::PlayerController;
using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Reads the whole text as one finite float. strtof stops at the first character it can't use, so
// "3x" is turned down because end isn't at the terminator, and isfinite turns down "inf", "nan"
// and overflow such as 1e99. Empty text needs its own test, since there end already points at the
// terminator. out is written even on failure, so use it after a true result.
bool number(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out);
}

// Accepts 0 to 1000 and leaves out untouched on failure. A number too large for long is clamped by
// strtol and so falls to the upper bound.
bool whole(const std::string& text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0' || v < 0 || v > 1000) return false;
    out = static_cast<int>(v);
    return true;
}

// Widens to double before scaling, so the answer prints short: 3.14159f becomes 314.159, then 314,
// then 3.14.
double round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

// Where a tap on the object lands: the middle of its collider, else its position.
glm::vec3 centreOf(GameObject* o) {
    // A disabled collider is passed over, and the object's own position is used in its place.
    if (auto* c = o->GetComponent<engine::Collider>(); c && c->enabled()) {
        glm::vec3 lo, hi;
        c->GetBounds(lo, hi);
        return (lo + hi) * 0.5f;
    }
    return o->transform.position();
}

// The pixel the main camera sees a point at; false when it is off screen.
bool onScreen(const glm::vec3& world, glm::vec2& pixel) {
    auto* cam = engine::Camera::main();
    // Without a camera pixel stays unset, so callers may read it after a true result.
    if (!cam) return false;
    const glm::vec3 p = cam->WorldToScreenPoint(world);
    pixel = {p.x, p.y};
    // A point behind the camera can still project inside the screen rectangle, hence the test on
    // z. The far edges are exclusive: on a screen 1920 wide, x = 1920 is already off.
    return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(engine::Screen::width) &&
           p.y < static_cast<float>(engine::Screen::height);
}

// No walk target, no path, no step-back.
bool farmerStopped() {
    // A scene without a farmer or agent counts as having no path, so the wait in tap can still end
    // there.
    auto* p = PlayerController::instance();
    auto* a = p ? p->agent() : nullptr;
    return ActionController::point == glm::vec3(0.0f) && (!a || !a->hasPath()) && !ActionController::onMoveback;
}

GameObject* firstModel(GameObject* plot) {
    // Children already marked for destruction stay listed for a while; skipping them keeps a
    // replaced model from being reported as the current one.
    for (auto* child : plot->transform.children())
        if (child->gameObject->alive() && !child->gameObject->destroyPending()) return child->gameObject;
    return nullptr;
}

}  // namespace

// Wrong words and missing objects answer with Result::Fail. A covered tap and a walk that outlasts
// its limit answer with a soft result that carries an error.
void AddFieldCommands(engine::harness::CommandTable& t) {
    t.Add("tap",
          "tap X Z | tap PATH: a finger on the screen where the camera sees the ground at X, Z (or the middle of the "
          "object at PATH) for one frame, lifted the next, then frames until the farmer has stopped (30 s at most)",
          [](Context& c) {
              if (!engine::Camera::main()) return Result::Fail("tap: the scene has no camera");
              glm::vec3 world;
              float x, z;
              // Two words that aren't both numbers fall through to the usage message, since the
              // path form takes exactly one word. The ground is taken at height 0.
              if (c.words.size() == 2 && number(c.words[0], x) && number(c.words[1], z)) {
                  world = {x, 0.0f, z};
              } else if (c.words.size() == 1) {
                  GameObject* o = GameObject::FindByPath(c.words[0]);
                  if (!o) return Result::Fail("tap: no object at '" + c.words[0] + "'");
                  if (!o->activeInHierarchy()) return Result::Fail("tap: '" + c.words[0] + "' is not active");
                  world = centreOf(o);
              } else {
                  return Result::Fail("usage: tap X Z | tap PATH");
              }
              glm::vec2 pixel;
              if (!onScreen(world, pixel)) return Result::Fail("tap: " + c.args + " is off screen");
              // Layout comes before the raycast, so the cover test works on the interface as it
              // now stands.
              engine::UI::Layout();
              if (GameObject* cover = engine::EventSystem::RaycastTop(pixel)) {
                  // The interface takes the finger, as it would a player's.
                  Result r;
                  // Returns before any pointer event is sent, so a covered tap leaves the game's
                  // input untouched.
                  r.soft = true;
                  r.error = "tap: " + c.args + " is covered by " + engine::ObjectRef::PathOf(cover);
                  return r;
              }
              // Press and release fall in separate frames so that each gets a frame of its own.
              // The frame after the release lets the tap be handled before farmerStopped is asked;
              // otherwise the farmer could count as stopped before he had set off.
              engine::Input::PointerDown(pixel);
              engine::harness::StepFrames(1);
              engine::Input::PointerUp(pixel);
              engine::harness::StepFrames(1);
              if (!engine::harness::StepUntil(farmerStopped, 30.0f)) {
                  Result r;
                  r.soft = true;
                  r.error = "tap: the farmer was still walking 30 s after the tap";
                  return r;
              }
              return Result::Ok();
          });
    t.Add("locate", "locate PATH: the object's world position and the pixel a tap on it touches (null off screen)",
          [](Context& c) {
              if (c.words.size() != 1) return Result::Fail("usage: locate PATH");
              GameObject* o = GameObject::FindByPath(c.words[0]);
              if (!o) return Result::Fail("locate: no object at '" + c.words[0] + "'");
              const glm::vec3 at = o->transform.position();
              glm::vec2 pixel;
              Json screen = nullptr;
              // The pixel comes from centreOf, while position is the transform's own, so the two
              // can describe different points of one object. Off screen, screen stays null and the
              // position is still answered.
              if (onScreen(centreOf(o), pixel)) screen = Json::array({std::lround(pixel.x), std::lround(pixel.y)});
              return Result::Value(
                  Json{{"position", Json::array({round2(at.x), round2(at.y), round2(at.z)})}, {"screen", screen}});
          });
    t.Add("plot",
          "plot N | plot grain N: the field (or grain) plot's record, the template name of its model and its "
          "ground's last look (both null while its scene is not loaded)",
          [](Context& c) {
              // The number is the last word in both forms: "plot 12" has one word, "plot grain 12"
              // two. "plot grain" alone fails the count.
              const bool grain = !c.words.empty() && c.words[0] == "grain";
              int index = 0;
              if (c.words.size() != (grain ? 2u : 1u) || !whole(c.words.back(), index))
                  return Result::Fail("usage: plot N | plot grain N");
              Json record;
              GameObject* o = nullptr;
              if (grain) {
                  const auto* t = Brindle::DataManager::grainFarmProfile
                                      ? Brindle::DataManager::grainFarmProfile->Tile(index)
                                      : nullptr;
                  if (!t) return Result::Fail("plot: the grain field has no plot " + c.words.back());
                  // The record comes from the profile's data rather than from the scene object, so
                  // it can be answered when TileObject gives null.
                  record = engine::to_json(*t);
                  o = Brindle::GrainFarmManager::TileObject(index);
              } else {
                  const auto* t = Brindle::DataManager::farm ? Brindle::DataManager::farm->Tile(index) : nullptr;
                  if (!t) return Result::Fail("plot: the field has no plot " + c.words.back());
                  record = engine::to_json(*t);
                  o = Brindle::FarmManager::TileObject(index);
              }
              Json model = nullptr, look = nullptr;
              if (o) {
                  if (GameObject* m = firstModel(o)) model = m->name;
                  if (auto* tile = o->GetComponent<Brindle::TileControl>(); tile && tile->Look()) look = tile->Look();
              }
              return Result::Value(Json{{"record", record}, {"model", model}, {"look", look}});
          });
}

}  // namespace app
