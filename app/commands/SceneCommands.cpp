// The title menu, scene changes, warps and the device: title, newgame,
// continue, scene-info, warp, goto, network, app, device, quality.
#include <cmath>
#include <cstdlib>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Application.h"
#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/physics/Physics.h"
#include "engine/render/Terrain.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "player/PlayerStartScenePosition.h"
#include "player/TouchTargeting.h"
#include "shell/WarpPoint.h"
#include "shell/GameInterfaceManager.h"
#include "shell/MainMenu.h"
#include "shell/QualityManager.h"
#include "shell/ScreenController.h"

namespace app {

using Brindle::ActionController;
using Brindle::MainMenu;
using Brindle::PlayerController;
using Brindle::WarpPoint;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Widens to double before scaling, so the JSON shows 3.14 and not the long tail of a float:
// 3.14159 becomes 314.159, then 314, then 3.14.
double round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

std::string activeScene() { return engine::SceneManager::GetActiveScene().name; }

// Builds a result that carries a message and the soft flag but no value. The callers attach what
// they observed afterwards, so a timeout still shows the state it ended in.
Result soft(const std::string& message) {
    Result r;
    r.soft = true;
    r.error = message;
    return r;
}

// ---- the title ----

Json titleState(const MainMenu& m) {
    // Stays null while the menu has no popup key; otherwise it holds both the key and the text
    // shown for it.
    Json popup = nullptr;
    if (!m.popupKey.empty()) popup = Json{{"key", m.popupKey}, {"text", Brindle::TextManager::GetText(m.popupKey)}};
    const std::string& url = engine::Application::lastOpenedURL;
    return Json{{"touchable", m.touchable},
                {"choice", m.NewGame},
                {"continueShown", m.ContinueShown()},
                {"sound", m.SoundPicture()},
                {"language", m.LanguagePicture()},
                {"popup", popup},
                {"signingIn", m.signingIn},
                {"lastUrl", url.empty() ? Json(nullptr) : Json(url)}};
}

bool waitTouchable(MainMenu* m) {
    // Compares the pointer with the current instance before reading through it, so a menu that
    // went away during the wait is not dereferenced. The wait then ends as a failure after 10
    // seconds.
    return engine::harness::StepUntil([m] { return MainMenu::Instance() == m && m->touchable; }, 10.0f);
}

// Leaves the menu through its buttons: the choice made, then Next, then frames
// until the chosen scene is active.
Result start(bool newGame) {
    MainMenu* m = MainMenu::Instance();
    if (!m) return Result::Fail("the scene has no title menu");
    if (!waitTouchable(m)) return Result::Fail("the title menu did not become touchable");
    // Tested before any click, so a refused continue leaves the menu as it was.
    if (!newGame && !m->ContinueShown()) return Result::Fail("continue: the title menu does not offer continue");
    if (newGame) {
        m->ClickNewGame();
        // The click may lock the menu for a while, and NewGame is read only once it is touchable
        // again.
        if (!waitTouchable(m)) return Result::Fail("newgame: the menu stayed locked");
        if (m->NewGame != MainMenu::kFirstGame) {
            // A saved game exists: the menu asks first.
            m->ClickConfirmNewGameButton();
            if (!waitTouchable(m)) return Result::Fail("newgame: the menu stayed locked after the question");
        }
    } else {
        m->ClickContinue();
        if (!waitTouchable(m)) return Result::Fail("continue: the menu stayed locked");
    }
    // Copied before Next is clicked, since the menu may go with its scene. From here on m is not
    // used, and the code below asks for the instance again.
    const std::string choice = m->NewGame;
    m->ClickNextShareButton();
    // Any active scene other than MenuScene ends this wait; the answer names the one that was
    // active at that moment.
    const bool left = engine::harness::StepUntil([] { return activeScene() != "MenuScene"; }, 10.0f);
    Json answer{{"choice", choice}, {"scene", activeScene()}};
    if (!left) {
        // The menu is still up, so its own sceneLoading tells where it meant to go. The message
        // adds when that scene is not in the build, which separates a missing scene from a slow
        // one.
        const std::string wanted = MainMenu::Instance() ? MainMenu::Instance()->sceneLoading : "";
        Result r = soft("the menu did not leave for " + wanted +
                        (engine::SceneManager::IsSceneInBuild(wanted) ? "" : " (not in the build)"));
        r.value = answer;
        return r;
    }
    return Result::Value(answer);
}

// ---- scenes ----

Json sceneInfo() {
    // There may be no profile slot. The last scene, the CameForm value and the spawn are then
    // null, while the rest is still reported.
    const Brindle::ProfileSlot* s = Brindle::DataManager::Slot();
    Json j;
    j["scene"] = activeScene();
    j["lastScene"] = s ? Json(s->LastScene) : Json(nullptr);
    j["cameForm"] = s ? Json(s->CameForm) : Json(nullptr);
    Json spawn = nullptr;
    if (s) {
        // One non-zero number out of the six is enough to count as a saved pose: position 0, 0, 0
        // with RotationY 90 still gives "saved". Six zeros mean that none was saved.
        const bool pose = s->PositionX != 0 || s->PositionY != 0 || s->PositionZ != 0 || s->RotationX != 0 ||
                          s->RotationY != 0 || s->RotationZ != 0;
        const std::string name = Brindle::PlayerStartScenePosition::SpawnObjectFor(s->CameForm);
        // The order decides: a saved pose wins over the two special CameForm values, and those win
        // over a named spawn object. When nothing applies the spawn stays null.
        if (pose) spawn = "saved";
        else if (s->CameForm == "EndOfDay" || s->CameForm == "MiniGameDerekRun") spawn = s->CameForm;
        else if (!name.empty()) spawn = name;
    }
    j["spawn"] = spawn;
    if (auto* p = PlayerController::instance()) {
        glm::vec3 at = p->transform().position();
        j["position"] = Json::array({round2(at.x), round2(at.y), round2(at.z)});
        // Rounded to whole degrees, so 89.6 is reported as 90.
        j["yaw"] = std::round(p->transform().eulerAngles().y);
    } else {
        j["position"] = nullptr;
        j["yaw"] = nullptr;
    }
    Json gates = Json::array();
    // Passes true where findGate passes nothing, and gives each gate an active flag, so a gate
    // listed here need not be one that warp can find.
    for (auto* w : engine::FindObjectsOfType<WarpPoint>(true))
        gates.push_back(Json{{"name", w->gameObject->name},
                             {"scene", w->scene},
                             {"levelRequire", w->levelRequire},
                             {"active", w->gameObject->activeInHierarchy()}});
    j["gates"] = gates;
    return j;
}

// A gate's own name beats the scene it leads to, wherever it stands in the list. The first gate
// leading to the target is only remembered, and is returned when no name matches. With neither,
// the result is nullptr.
WarpPoint* findGate(const std::string& target) {
    WarpPoint* byScene = nullptr;
    for (auto* w : engine::FindObjectsOfType<WarpPoint>()) {
        if (w->gameObject->name == target) return w;
        if (!byScene && w->scene == target) byScene = w;
    }
    return byScene;
}

// A finger held on the ground there for a few frames: a walk that a halt in
// front of something cancelled starts again once he has turned away from it.
bool walkTo(const glm::vec3& at) {
    // The ray falls straight down from a height of 1000, so only x and z of the place matter and
    // its y is ignored.
    const engine::Ray down({at.x, 1000.0f, at.z}, {0.0f, -1.0f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        // Gives up on the first frame in which the ray yields no walk. After three good frames
        // moving is left true, and warp sets it back to false once the walking is over.
        if (!Brindle::TouchTargeting::WalkAlong(down)) return false;
        ActionController::moving = true;
        engine::harness::StepFrames(1);
    }
    return true;
}

Result warp(const std::string& target) {
    PlayerController* farmer = PlayerController::instance();
    if (!farmer) return Result::Fail("warp: the scene has no farmer");
    WarpPoint* gate = findGate(target);
    if (!gate) return Result::Fail("warp: no active gate named or leading to " + target);
    // The name is kept for the wait at the end, which knows the scene has changed by comparing
    // against it.
    const std::string left = activeScene();
    // Emptied first, so any refusal found later belongs to this attempt and not to an earlier
    // warp.
    PlayerController::warpRefusal.clear();
    engine::GameObject* gateObject = gate->gameObject;
    // The object's name decides how the gate is used: one containing "NPCWarp" needs the action
    // button, any other acts when the farmer walks into it.
    if (gateObject->name.find("NPCWarp") != std::string::npos) {
        // Walked up to, faced, and entered with the action button.
        glm::vec3 at = gateObject->transform.position();
        // Stops 1.6 units short of the gate on its lower z side: for a gate at z = 10 he walks to
        // z = 8.4. The zero rotation set below then turns him towards it, so the offset and the
        // rotation must change together.
        if (!walkTo({at.x, 0.0f, at.z - 1.6f})) return Result::Fail("warp: no ground in front of " + target);
        // Waits until the path is used up, or he has no agent. The outcome is not looked at here,
        // because the action check below decides whether he arrived properly.
        engine::harness::StepUntil([farmer] { return !farmer->agent() || !farmer->agent()->hasPath(); }, 30.0f);
        ActionController::moving = false;
        farmer->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
        // Frames must pass after the turn before the current action is read, as it has to name
        // this gate for the button to work on it.
        engine::harness::StepFrames(2);
        if (ActionController::action != gateObject->name)
            return Result::Fail("warp: the farmer does not face " + gateObject->name + " (action " +
                                ActionController::action + ")");
        ActionController* hub = ActionController::Instance();
        Brindle::GameInterfaceManager* hud = Brindle::GameInterfaceManager::Instance();
        // Without a HUD the button is taken as missing, so both cases end in the one failure
        // below.
        engine::GameObject* buttonA = hud ? hud->Obj(hud->buttonA) : nullptr;
        if (!hub || !buttonA) return Result::Fail("warp: the scene has no action hub or action button");
        hub->ActionButton(buttonA);
    } else {
        glm::vec3 at = gate->GetWarpPoint()->position();
        // Still standing in the gate (a warp it refused): a step out first, as a
        // player would, since a gate acts when it is entered.
        glm::vec3 min, max;
        if (auto* box = gateObject->GetComponent<engine::Collider>()) {
            box->GetBounds(min, max);
            glm::vec3 p = farmer->transform().position();
            const float r = 0.5f;
            // The box is widened by half a unit on each side in x and z, and height is ignored. A
            // box from x = 2 to x = 4 thus catches a farmer between 1.5 and 4.5.
            if (p.x > min.x - r && p.x < max.x + r && p.z > min.z - r && p.z < max.z + r) {
                glm::vec3 away{p.x - at.x, 0.0f, p.z - at.z};
                // Almost on the warp point there is no usable direction, and normalising a zero
                // vector would give no valid numbers. He steps out along +z instead.
                if (glm::length(away) < 0.01f) away = {0.0f, 0.0f, 1.0f};
                // Half the box's diagonal plus 1.5, measured from the warp point. A box of 3 by 4
                // gives 5 / 2 + 1.5 = 4, which clears its corners when the point is at its centre.
                const float reach = glm::length(glm::vec2(max.x - min.x, max.z - min.z)) / 2.0f + 1.5f;
                // The result is ignored: if there is no ground to step out on, the walk into the
                // gate is still tried.
                walkTo(at + glm::normalize(away) * reach);
                engine::harness::StepUntil([farmer] { return !farmer->agent() || !farmer->agent()->hasPath(); }, 10.0f);
            }
        }
        if (!walkTo(at)) return Result::Fail("warp: no ground at " + target);
    }
    const bool done = engine::harness::StepUntil(
        [&] {
            // A refusal ends the wait as done, so a refused warp is answered as a normal result
            // with its text under "warning", not as a timeout.
            if (!PlayerController::warpRefusal.empty()) return true;
            const std::string now = activeScene();
            // The old scene and the loading scene both mean the change is still under way.
            if (now == left || now == Brindle::ScreenController::kTransition) return false;
            // The farmer stands on the walk mesh once his agent is on (a frame after his start).
            PlayerController* next = PlayerController::instance();
            return !next || (next->agent() && next->agent()->isActiveAndEnabled());
        },
        30.0f);
    // One more frame runs after an arrival, before sceneInfo reads the farmer's place. A refused
    // warp changed no scene and skips it.
    if (done && PlayerController::warpRefusal.empty()) engine::harness::StepFrames(1);
    ActionController::moving = false;
    Json j = sceneInfo();
    const std::string& key = PlayerController::warpRefusal;
    j["warning"] = key.empty() ? Json(nullptr) : Json(Brindle::TextManager::GetText(key));
    // Running out of time is a soft result, and it still carries the scene information gathered
    // above.
    if (!done) {
        Result r = soft("warp: no other scene after 30 s (now " + activeScene() + ")");
        r.value = j;
        return r;
    }
    return Result::Value(j);
}

Result gotoScene(const std::string& scene) {
    Brindle::ScreenController::LoadScene(scene);
    Json labels = Json::array();
    // Runs at every check of the wait and adds a label only when it differs from the last one. A,
    // A, B, A is therefore recorded as A, B, A.
    auto note = [&] {
        if (auto* c = engine::FindObjectOfType<Brindle::LoadInTransitionController>()) {
            std::string text = c->label();
            if (labels.empty() || labels.back() != text) labels.push_back(text);
        }
    };
    engine::harness::StepUntil(
        [&] {
            note();
            const std::string now = activeScene();
            // Needs at least one label before it can finish. Right after LoadScene the old scene
            // may still be active, and going to the scene one is already in would otherwise end
            // the wait before the loading scene had shown.
            if (now.empty() || now == Brindle::ScreenController::kTransition || labels.empty()) return false;
            PlayerController* farmer = PlayerController::instance();
            return !farmer || (farmer->agent() && farmer->agent()->isActiveAndEnabled());
        },
        10.0f);
    // The answer has the same form when the 10 seconds run out, so a script should compare "scene"
    // with the one it asked for.
    return Result::Value(Json{{"scene", activeScene()},
                              {"sceneToLoad", Brindle::ScreenController::sceneToLoad},
                              {"labels", labels}});
}

// The whole answer, or its member KEY when one is named.
Result member(const Json& all, const Context& c, const char* usage) {
    // With no KEY the whole object is the answer. A member that is present but null still counts,
    // so "title popup" answers null when no popup is open, while an unknown KEY fails with the
    // usage text.
    if (c.words.empty()) return Result::Value(all);
    if (c.words.size() != 1 || !all.contains(c.words[0])) return Result::Fail(std::string("usage: ") + usage);
    return Result::Value(all[c.words[0]]);
}

bool integer(const std::string& text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // Accepts 0 to 16777216 (1 << 24) with nothing after the digits. errno is not needed: on
    // overflow strtol returns the largest or smallest long, and both fall outside the range. On
    // failure out is not written.
    if (text.empty() || !end || *end != '\0' || v < 0 || v > 1 << 24) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

void AddSceneCommands(engine::harness::CommandTable& t) {
    t.Add("title", "title [KEY]: the title menu's state (touchable, choice, switches, popup, sign-in, the last "
                   "address opened), or its member KEY",
          [](Context& c) {
              MainMenu* m = MainMenu::Instance();
              if (!m) return Result::Fail("the scene has no title menu");
              return member(titleState(*m), c, "title [KEY]");
          });
    t.Add("newgame", "newgame: starts a new game from the title menu (confirming when asked) and waits for its scene",
          [](Context& c) { return c.words.empty() ? start(true) : Result::Fail("usage: newgame"); });
    t.Add("continue", "continue: continues from the title menu and waits for the scene",
          [](Context& c) { return c.words.empty() ? start(false) : Result::Fail("usage: continue"); });
    t.Add("scene-info", "scene-info [KEY]: the scene, the warp bookkeeping, the spawn, the farmer's place and the gates",
          [](Context& c) { return member(sceneInfo(), c, "scene-info [KEY]"); });
    t.Add("warp", "warp TARGET [KEY]: walks the farmer into the gate named TARGET or leading to it, until the next "
                  "scene; scene-info and the refusal's text (or one member KEY)",
          [](Context& c) {
              if (c.words.empty() || c.words.size() > 2) return Result::Fail("usage: warp TARGET [KEY]");
              Result r = warp(c.words[0]);
              // A soft result has a value too, so KEY also works after a timeout. A plain failure
              // without a value passes through with its own message.
              if (c.words.size() == 2 && r.value) {
                  if (!r.value->contains(c.words[1])) return Result::Fail("warp: no member " + c.words[1]);
                  r.value = (*r.value)[c.words[1]];
              }
              return r;
          });
    t.Add("goto", "goto SCENE: changes scene through the loading scene; its labels in order",
          [](Context& c) { return c.words.size() == 1 ? gotoScene(c.words[0]) : Result::Fail("usage: goto SCENE"); });
    t.Add("network", "network on|off: the device's network reachability", [](Context& c) {
        if (c.words.size() != 1 || (c.words[0] != "on" && c.words[0] != "off")) return Result::Fail("usage: network on|off");
        // Only "on" and "off" get this far, so comparing with "on" is enough to tell them apart.
        engine::Device::SetReachable(c.words[0] == "on");
        return Result::Ok();
    });
    t.Add("app", "app pause|resume: sends the application to the background and back", [](Context& c) {
        if (c.words.size() != 1 || (c.words[0] != "pause" && c.words[0] != "resume"))
            return Result::Fail("usage: app pause|resume");
        engine::World::Get().SendApplicationPause(c.words[0] == "pause");
        return Result::Ok();
    });
    t.Add("device", "device CPUS MEMORY: pretends to be a device with that many processors and megabytes of "
                    "graphics memory (before boot)",
          [](Context& c) {
              int cpus = 0, memory = 0;
              // At least one processor is required, while a graphics memory of 0 is accepted.
              if (c.words.size() != 2 || !integer(c.words[0], cpus) || !integer(c.words[1], memory) || cpus < 1)
                  return Result::Fail("usage: device CPUS MEMORY");
              engine::Device::SetHardware(cpus, memory);
              return Result::Ok();
          });
    t.Add("screen", "screen W H: the screen's size in pixels from here on (a phone of another shape)", [](Context& c) {
        int w = 0, h = 0;
        // The limits are tighter than those of integer, which would let through 0 or sizes in the
        // millions. Both 64 and 8192 are themselves allowed.
        if (c.words.size() != 2 || !integer(c.words[0], w) || !integer(c.words[1], h) || w < 64 || h < 64 || w > 8192 ||
            h > 8192)
            return Result::Fail("usage: screen W H (64 to 8192 pixels each)");
        engine::Screen::SetSize(w, h);
        return Result::Ok();
    });
    t.Add("quality", "quality [KEY]: the quality level, the device's figures and the scene's terrain settings",
          [](Context& c) {
              // Stays null in a scene without an active terrain, so the member is there to ask for
              // in any case.
              Json terrain = nullptr;
              if (auto* tr = engine::Terrain::activeTerrain())
                  terrain = Json{{"maxLOD", tr->heightmapMaximumLOD},
                                 {"pixelError", tr->heightmapPixelError},
                                 {"detailDensity", tr->detailObjectDensity}};
              auto* q = Brindle::QualityManager::instance;
              // Prefers the level the quality manager determined, and falls back on the engine's
              // current level when there is no manager.
              return member(Json{{"level", q ? q->determinedLevel : engine::QualitySettings::GetQualityLevel()},
                                 {"processors", engine::Device::processorCount()},
                                 {"graphicsMemory", engine::Device::graphicsMemorySize()},
                                 {"terrain", terrain}},
                            c, "quality [KEY]");
          });
}

}  // namespace app
