// Harness commands over the game's start and its scenes.
#include "app/Boot.h"
#include "app/Commands.h"
#include "engine/core/Scene.h"

namespace app {

using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

void AddShellCommands(engine::harness::CommandTable& t) {
    t.Add("boot", "boot: starts the game as the executable does; returns once the next scene has loaded",
          [](Context& c) {
              if (!c.words.empty()) return Result::Fail("usage: boot");
              if (!BootGame()) return Result::Fail("the boot did not reach the next scene");
              return Result::Ok();
          });
    t.Add("current-scene", "current-scene: the loaded scene's name", [](Context& c) {
        if (!c.words.empty()) return Result::Fail("usage: current-scene");
        return Result::Value(Json(engine::SceneManager::GetActiveScene().name));
    });
}

}  // namespace app
