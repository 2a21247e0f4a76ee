// The farmer: walk, where.
#include <cmath>
#include <cstdlib>

#include "app/Commands.h"
#include "engine/core/Geometry.h"
#include "engine/nav/NavMesh.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "player/TouchTargeting.h"

namespace app {

using Brindle::ActionController;
using Brindle::PlayerController;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Accepts text only when strtof consumes all of it and the result is finite: "1.5" passes, while
// "12abc", empty text, "nan" and an overflowing "1e99" fail. The out value is written even on
// failure, so callers must test the return first.
bool number(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out);
}

// Two decimals: enough to read a place, steady enough to expect in a script.
double round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

Json where(PlayerController& p) {
    glm::vec3 at = p.transform().position();
    return Json{{"position", Json::array({round2(at.x), round2(at.y), round2(at.z)})},
                {"action", ActionController::action},
                {"inHand", PlayerController::inHand},
                {"tileActive", PlayerController::tileActive}};
}

}  // namespace

void AddPlayerCommands(engine::harness::CommandTable& t) {
    t.Add("walk", "walk X Z: walks the farmer as a finger on the ground at X, Z would, until he stops or 30 s pass",
          [](Context& c) {
              // Both floats stay unset until parsed. The short-circuit below returns before either
              // is used if the word count or a number is wrong.
              float x, z;
              if (c.words.size() != 2 || !number(c.words[0], x) || !number(c.words[1], z))
                  return Result::Fail("usage: walk X Z");
              auto* p = PlayerController::instance();
              if (!p) return Result::Fail("walk: the scene has no farmer");
              // Straight down onto the ground, where a tap on that spot would land.
              if (!Brindle::TouchTargeting::WalkAlong(engine::Ray({x, 1000.0f, z}, {0.0f, -1.0f, 0.0f})))
                  return Result::Fail("walk: no ground at " + c.words[0] + " " + c.words[1]);
              ActionController::moving = true;
              // A farmer who has not set out yet also meets the stop test below, so one frame runs
              // before it is first asked.
              engine::harness::StepFrames(1);
              bool stopped = engine::harness::StepUntil(
                  [p] {
                      // Arrival needs both signs: the controller's point is exactly zero, and the
                      // agent has no path left. A farmer without an agent counts as having no
                      // path.
                      auto* a = p->agent();
                      return ActionController::point == glm::vec3(0.0f) && (!a || !a->hasPath());
                  },
                  30.0f);
              // Cleared before the result is examined, so a timeout does not leave the flag set
              // either.
              ActionController::moving = false;
              if (!stopped) {
                  Result r;
                  // A timeout comes back as a soft result, unlike the usage and no-ground cases,
                  // which go through Result::Fail.
                  r.soft = true;
                  r.error = "walk: the farmer had not arrived after 30 s";
                  return r;
              }
              return Result::Ok();
          });
    t.Add("where", "where [KEY]: the farmer's position, action, inHand and tileActive (or one of them)",
          [](Context& c) {
              auto* p = PlayerController::instance();
              if (!p) return Result::Fail("where: the scene has no farmer");
              Json all = where(*p);
              if (c.words.empty()) return Result::Value(all);
              // The keys built by where() double as the accepted arguments, so a new field there
              // can be queried at once, though this usage text must be extended by hand.
              if (c.words.size() != 1 || !all.contains(c.words[0]))
                  return Result::Fail("usage: where [position|action|inHand|tileActive]");
              return Result::Value(all[c.words[0]]);
          });
}

}  // namespace app
