// Harness commands over the game's start and its scenes.
#include <cmath>
#include <exception>
#include <string>

#include "app/Boot.h"
#include "app/Commands.h"
#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"

namespace app {

using engine::Json;
using engine::harness::Context;
using engine::harness::Result;
using Brindle::GameInterfaceManager;
using Brindle::TimeManager;

// Lets scripts start the game, ask which scene is loaded, read the clock, change the time scale
// and run HUD operations. The handlers keep nothing between calls: they read and write static
// state and singletons, so an answer describes the moment of the call. Results take three forms:
// Fail with a message, Ok without data, or Value with JSON. clock needs a player record and hud
// needs a GameInterfaceManager, and both fail with a message as long as theirs does not exist.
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
    t.Add("clock", "clock: the game clock as the HUD reads it: time, date, seconds into the day, stopTime, weather",
          [](Context& c) {
              if (!c.words.empty()) return Result::Fail("usage: clock");
              // DayTime and Weather are read through this pointer below, so a null slot has to end
              // the command here.
              const Brindle::ProfileSlot* s = Brindle::DataManager::Slot();
              if (!s) return Result::Fail("the registry has no player record");
              Json j;
              j["time"] = TimeManager::Hour() + ":" + TimeManager::Minute();
              // Day, season number and year, with 2011 added to the stored year: day 5, season 1,
              // year 2 gives "5/1/2013".
              j["date"] = std::to_string(TimeManager::Day()) + "/" + std::to_string(TimeManager::SeasonInt()) + "/" +
                          std::to_string(TimeManager::Year() + 2011);
              // Hundredths: the frame sums drift below that.
              j["dayTime"] = std::round(static_cast<double>(s->DayTime) * 100.0) / 100.0;
              j["stopTime"] = TimeManager::stopTime;
              j["weather"] = s->Weather;
              return Result::Value(j);
          });
    t.Add("timescale", "timescale [X]: the global time scale; with X sets it (0 pauses scaled time)", [](Context& c) {
        if (c.words.empty()) return Result::Value(Json(engine::Time::timeScale));
        if (c.words.size() != 1) return Result::Fail("usage: timescale [X]");
        try {
            // stof stops at the first character that does not belong to the number, so used tells
            // whether the whole word was read: "1.5x" gives 3 of 4 characters and is refused.
            size_t used = 0;
            float v = std::stof(c.words[0], &used);
            // Written as !(v >= 0) rather than v < 0 so that "nan", which stof accepts, is refused
            // too.
            if (used != c.words[0].size() || !(v >= 0.0f) || v > 100.0f)
                return Result::Fail("timescale: give a number from 0 to 100, not " + c.words[0]);
            // Assigned after all the checks, so a refused word leaves the scale as it was.
            engine::Time::timeScale = v;
        } catch (const std::exception&) {
            // stof throws for a word without a number ("abc") and for one beyond float's range
            // ("1e99").
            return Result::Fail("timescale: give a number from 0 to 100, not " + c.words[0]);
        }
        return Result::Ok();
    });
    t.Add("hud", "hud [OPERATION]: without a name, the HUD's slide state and player control; with one, runs that "
                 "panel operation of the scene's GameInterfaceManager (ShowSkill, HideSkill, ...)",
          [](Context& c) {
              GameInterfaceManager* hud = GameInterfaceManager::Instance();
              if (!hud) return Result::Fail("the scene has no GameInterfaceManager");
              if (c.words.empty()) {
                  Json j;
                  j["slideIn"] = hud->slideIn();
                  j["controllable"] = Brindle::ActionController::controllable;
                  return Result::Value(j);
              }
              if (c.words.size() != 1) return Result::Fail("usage: hud [OPERATION]");
              // The word goes to Call unchanged, and a false return is reported as an unknown
              // name.
              if (!hud->Call(c.words[0])) return Result::Fail("hud: no operation named " + c.words[0]);
              return Result::Ok();
          });
}

}  // namespace app
