// The first-game tutorial and its help pieces: tutorial, tutorial next,
// tutorial play, tutorial help, howto.
#include <cmath>
#include <cstdlib>

#include "app/Commands.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "player/TriggerTutorialPanelManager.h"
#include "shell/TriggerTutorialScript.h"
#include "village/TutorialFishPondController.h"
#include "player/TutorialManager.h"
#include "shell/GameInterfaceManager.h"
#include "shell/MainMenu.h"

namespace app {

using Brindle::ActionController;
using Brindle::GameInterfaceManager;
using Brindle::PlayerController;
using Brindle::TutorialManager;
using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Reports on the first-game tutorial of the running scene and plays it by tapping its buttons.
// Snapshot helpers read the tutorial, HUD and help singletons into JSON, while the drivers inject
// a tap and step frames until a condition holds. One press finds the button on screen, taps it and
// waits for the next button or another scene; playing repeats that press. Because a press can load
// another scene, the drivers compare scene names and fetch the tutorial manager again after
// stepping.
constexpr float kWaitForButton = 30.0f;
// The failure messages below spell these waits out as "30 s" and "10 s", so a changed value needs
// its message changed too. The howto command uses this one twice in a row and can therefore wait
// about 20 s in all.
constexpr float kWaitForTitle = 10.0f;

std::string activeScene() { return engine::SceneManager::GetActiveScene().name; }

// Turns "nothing" into null, so an idle routine or an absent button is told apart from a real
// name. The label text does not pass through here and stays "" when empty.
Json orNull(const std::string& s) { return s.empty() ? Json(nullptr) : Json(s); }

// Passes null through, which lets callers hand over the result of Resolve without checking it
// first.
engine::RectTransform* rectOf(GameObject* o) { return o ? engine::RectTransform::Of(o) : nullptr; }

// The half-unit tolerance is strict: a panel at 0.3 counts as being at 0, one at 0.5 does not. A
// null object already fails on r, before o is followed.
bool atY(GameObject* o, float y) {
    auto* r = rectOf(o);
    return r && o->activeInHierarchy() && std::abs(r->anchoredPosition.y - y) < 0.5f;
}

// Judges the horizontal position alone; unlike atY it does not ask whether the object is active.
bool barIn(const engine::ObjectRef& ref, const GameObject* owner) {
    auto* r = rectOf(ref.Resolve(owner));
    return r && std::abs(r->anchoredPosition.x) < 0.5f;
}

// Both switches count: an enabled renderer under an inactive parent draws nothing, so it is
// reported as off.
bool rendererOn(const engine::ObjectRef& ref, const GameObject* owner) {
    GameObject* o = ref.Resolve(owner);
    auto* r = o ? o->GetComponent<engine::Renderer>() : nullptr;
    return r && r->enabled() && o->activeInHierarchy();
}

bool activeObject(const engine::ObjectRef& ref, const GameObject* owner) {
    GameObject* o = ref.Resolve(owner);
    return o && o->activeInHierarchy();
}

Json tutorialState() {
    TutorialManager* t = TutorialManager::Instance();
    // Without a tutorial the answer holds these two keys and no others, so asking for another one,
    // such as "tutorial group", ends in the usage failure of member().
    if (!t) return Json{{"scene", activeScene()}, {"step", nullptr}};
    const GameObject* owner = t->gameObject;
    const int group = t->GroupShown();
    Json j;
    j["scene"] = activeScene();
    j["step"] = t->stepTutorial;
    j["action"] = t->actionIndex;
    // GroupShown gives 0 when no group is on screen; group, key and text then all become null
    // together.
    j["group"] = group ? Json(group) : Json(nullptr);
    j["key"] = group ? orNull(t->KeyShown(group)) : Json(nullptr);
    j["text"] = group ? Json(t->LabelText(group)) : Json(nullptr);
    j["left"] = t->KeysLeft();
    j["button"] = orNull(t->ActiveButton());
    j["routine"] = orNull(t->RunningAction());
    j["controllable"] = ActionController::controllable;
    j["inHand"] = PlayerController::inHand;
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    // Needs both bars within half a unit of x 0; one bar still sliding in, or no HUD at all, gives
    // false.
    j["hud"] = hud && barIn(hud->panelTime, hud->gameObject) && barIn(hud->panelAction, hud->gameObject);
    // The wet tile is tested first, so a plot whose two renderers are both on reads "wet". "dug"
    // therefore means the dry tile shows and the wet one does not.
    j["plot"] = rendererOn(t->tileWet, owner) ? "wet" : rendererOn(t->tile, owner) ? "dug" : "none";
    j["seed"] = activeObject(t->seed, owner);
    j["plant"] = activeObject(t->plant, owner);
    // Stays null unless the head node has a child that is alive and not waiting for destruction.
    // Without that filter, an item just given away could still be named as carried.
    Json carry = nullptr;
    if (GameObject* head = t->HeadNode())
        for (auto* child : head->transform.children())
            if (child->gameObject->alive() && !child->gameObject->destroyPending()) {
                carry = child->gameObject->name;
                break;
            }
    j["carry"] = carry;
    j["warehouse"] = hud && atY(hud->PanelObject("Warehouse"), 0.0f);
    return j;
}

// The button a press acts on now: the Next button of the group on screen, or a lesson's end button.
GameObject* activeButton(TutorialManager& t) {
    // The manager names the button by a string, and each name leads to its object by a different
    // way: the two end buttons through references of their own, "Next" through a search of the
    // shown group.
    const std::string& which = t.ActiveButton();
    if (which == "EndStore") return t.endTutorial_6.Resolve(t.gameObject);
    if (which == "EndSell") return t.endTutorial_7.Resolve(t.gameObject);
    // An empty or unfamiliar name gives null, which next() turns into its "not on screen" message.
    if (which != "Next") return nullptr;
    auto* panels = t.Group(t.GroupShown());
    if (!panels) return nullptr;
    // A group can consist of several objects; the first one that resolves and has a child called
    // "Next" supplies the button.
    for (const auto& p : *panels)
        if (GameObject* o = p.Resolve(t.gameObject))
            if (engine::Transform* next = o->transform.Find("Next")) return next->gameObject;
    return nullptr;
}

// A finger's tap on the middle of the button.
void tap(GameObject* button) {
    // Layout runs first so that the centre is taken from up-to-date rectangles. The button must
    // not be null here, which both callers check beforehand.
    engine::UI::Layout();
    const glm::vec2 p = engine::RectTransform::Of(button)->ScreenCenter();
    engine::Input::PointerDown(p);
    engine::Input::PointerUp(p);
    // The finger goes down and up before any frame is stepped; the frames afterwards give the UI
    // time to handle the touch.
    engine::harness::StepFrames(2);
}

// A scene change also counts as ready, otherwise the wait after the last press would run to its
// timeout. Callers that care which of the two happened compare the scene name themselves.
bool buttonReady(const std::string& scene) {
    TutorialManager* t = TutorialManager::Instance();
    return activeScene() != scene || (t && !t->ActiveButton().empty());
}

// On failure only error is filled and keys stays empty, which is why play() takes over the keys of
// successful presses alone.
struct Press {
    bool ok = false;
    std::string error;
    std::vector<std::string> keys;  // every key the tutorial showed up to the press's answer
};

// One press of the button on screen, as a finger would.
Press next() {
    Press out;
    // The starting scene is the yardstick for every later check in this press, so it has to be
    // taken before any frame is stepped.
    const std::string scene = activeScene();
    TutorialManager* t = TutorialManager::Instance();
    if (!t) {
        out.error = "tutorial next: the scene runs no tutorial";
        return out;
    }
    // StepUntil also succeeds when the scene changes, so the name is compared again: a scene that
    // left before the tap offers no button and gets the same error as a timeout.
    if (!engine::harness::StepUntil([&] { return buttonReady(scene); }, kWaitForButton) ||
        activeScene() != scene) {
        out.error = "tutorial next: no button waited for a press within 30 s";
        return out;
    }
    // Fetched again because the wait stepped frames. Getting past it with the scene unchanged
    // means buttonReady saw a manager with an active button, so t needs no null check.
    t = TutorialManager::Instance();
    GameObject* button = activeButton(*t);
    if (!button || !button->GetComponent<engine::Button>()) {
        out.error = "tutorial next: the " + t->ActiveButton() + " button is not on screen";
        return out;
    }
    auto* widget = button->GetComponent<engine::Button>();
    // The click counter is the proof that the tap arrived: 3 before and 3 after means something
    // else took the touch.
    const int clicks = widget->clicks();
    tap(button);
    if (widget->clicks() == clicks) {
        out.error = "tutorial next: the press did not reach " + engine::ObjectRef::PathOf(button);
        return out;
    }
    // The keys are read while the scene still has its tutorial: the end's press loads another scene.
    std::vector<std::string> keys;
    // Each call replaces the list while a manager exists and leaves it alone once the manager is
    // gone, so the last list seen survives the scene change.
    auto keep = [&] {
        if (TutorialManager* m = TutorialManager::Instance()) keys = m->ShownKeys();
    };
    keep();
    // The outcome of this wait is deliberately not looked at. The click has already been counted,
    // so a slow lesson still makes a successful press, and the following next() begins with a wait
    // of its own.
    engine::harness::StepUntil(
        [&] {
            keep();
            return buttonReady(scene);
        },
        kWaitForButton);
    out.ok = true;
    out.keys = keys;
    return out;
}

// The zone, the help panel and the fish pond are looked up independently; one that is absent gives
// null or false for its own keys without affecting the others.
Json helpState() {
    const Brindle::TriggerTutorialScript* zone = Brindle::TriggerTutorialScript::instance;
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    Json j;
    j["zone"] = zone ? Json(zone->gameObject->name) : Json(nullptr);
    j["inTrigger"] = zone && zone->IsInTrigger();
    j["buttonB"] = hud ? Json(hud->IconB()) : Json(nullptr);
    auto* panel = Brindle::TriggerTutorialPanelManager::instance;
    GameObject* panelObj = panel ? panel->panelObj.Resolve(panel->gameObject) : nullptr;
    // A missing panel needs no check of its own, since atY answers false for null.
    j["panel"] = atY(panelObj, 0.0f);
    auto* label = panel ? panel->detailLB.Get<engine::Text>(panel->gameObject) : nullptr;
    // Read whether or not the panel is on screen, so the text can be present while "panel" is
    // false.
    j["text"] = label ? Json(label->text) : Json(nullptr);
    auto* pond = Brindle::TutorialFishPondController::instance;
    auto* pondRect = pond ? rectOf(pond->gameObject) : nullptr;
    // A non-null pondRect implies a non-null pond, which is why pond can be followed here. Both
    // axes must be within half a unit of 0.
    j["fishPond"] = pondRect && pond->gameObject->activeInHierarchy() &&
                    std::abs(pondRect->anchoredPosition.x) < 0.5f && std::abs(pondRect->anchoredPosition.y) < 0.5f;
    return j;
}

// Accepts a step only when the whole string is a number from 1 to 8: "3" gives 3, "3x" stops at
// the x, and "0" and "9" fall outside the range. An overflowing number is clamped by strtol to a
// huge value and refused too. On refusal out is left untouched.
bool whole(const std::string& text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0' || v < 1 || v > 8) return false;
    out = static_cast<int>(v);
    return true;
}

Result play(const Context& c) {
    // 0 stands for "no step given"; whole() cannot produce it, so the two cases never mix.
    int until = 0;
    if (c.words.size() > 2 || (c.words.size() == 2 && !whole(c.words[1], until)))
        return Result::Fail("usage: tutorial play [STEP] (STEP 1 to 8)");
    if (!TutorialManager::Instance()) return Result::Fail("tutorial play: the scene runs no tutorial");
    const std::string scene = activeScene();
    int presses = 0;
    // Read up front so that a call needing no press, such as "tutorial play 4" when step 5 is
    // running, still reports its keys.
    std::vector<std::string> keys = TutorialManager::Instance()->ShownKeys();
    // Without STEP the goal is leaving the scene or its tutorial; with STEP it is reaching that
    // step or a later one. If the scene ends before STEP, this stays false and the loop's own
    // scene check stops the pressing.
    auto reached = [&] {
        TutorialManager* t = TutorialManager::Instance();
        if (activeScene() != scene || !t) return until == 0;
        return until != 0 && t->stepTutorial >= until;
    };
    // A tutorial has far fewer presses than this; a loop that never ends is a fault to report.
    constexpr int kMaxPresses = 500;
    while (!reached() && activeScene() == scene) {
        // Tested before pressing, so a tutorial that finishes on exactly its 500th press still
        // succeeds.
        if (presses >= kMaxPresses) return Result::Fail("tutorial play: more than 500 presses");
        Press p = next();
        if (!p.ok) {
            // A failed press keeps the progress: the answer carries the presses made, the keys and
            // the current state next to the error, so a caller can see where it got stuck.
            Result r = Result::Value(Json{{"presses", presses}, {"keys", keys}, {"tutorial", tutorialState()}});
            r.soft = true;
            r.error = p.error;
            return r;
        }
        ++presses;
        // Replaces the list instead of appending, because ShownKeys is read afresh on each press.
        keys = p.keys;
    }
    return Result::Value(Json{{"presses", presses}, {"keys", keys}, {"tutorial", tutorialState()}});
}

// The whole answer, or its member KEY.
Result member(const Json& all, const std::string& key, const char* usage) {
    if (key.empty()) return Result::Value(all);
    // Tests for presence, not value: a key that exists with null is a valid answer, while an
    // unknown one brings the usage line.
    if (!all.contains(key)) return Result::Fail(std::string("usage: ") + usage);
    return Result::Value(all[key]);
}

}  // namespace

void AddTutorialCommands(engine::harness::CommandTable& t) {
    t.Add("tutorial",
          "tutorial [KEY] | tutorial next | tutorial play [STEP] | tutorial help [KEY]: the first-game tutorial's "
          "state; a press of the button on screen; presses until STEP or the next scene; the help zones' and the "
          "fish-pond help's state",
          [](Context& c) {
              const std::string sub = c.words.empty() ? "" : c.words[0];
              // The subcommand words are matched before anything is taken as a state key, so a new
              // key in tutorialState must not be called next, play or help.
              if (sub == "next") {
                  if (c.words.size() != 1) return Result::Fail("usage: tutorial next");
                  Press p = next();
                  if (!p.ok) return Result::Fail(p.error);
                  return Result::Value(tutorialState());
              }
              if (sub == "play") return play(c);
              if (sub == "help") {
                  if (c.words.size() > 2) return Result::Fail("usage: tutorial help [KEY]");
                  return member(helpState(), c.words.size() == 2 ? c.words[1] : "", "tutorial help [KEY]");
              }
              if (c.words.size() > 1) return Result::Fail("usage: tutorial [KEY]");
              return member(tutorialState(), sub, "tutorial [KEY]");
          });
    t.Add("howto", "howto: presses the title menu's how-to button and waits for the tutorial; answers tutorial",
          [](Context& c) {
              if (!c.words.empty()) return Result::Fail("usage: howto");
              Brindle::MainMenu* m = Brindle::MainMenu::Instance();
              if (!m) return Result::Fail("howto: the scene has no title menu");
              // The instance is compared before touchable is read, so a menu replaced during the
              // wait is not followed through the old pointer.
              if (!engine::harness::StepUntil([m] { return Brindle::MainMenu::Instance() == m && m->touchable; },
                                              kWaitForTitle))
                  return Result::Fail("howto: the title menu did not become touchable");
              GameObject* button = GameObject::FindByPath("/Canvas/MainMenu/MainButtons/HowToButton");
              if (!button) return Result::Fail("howto: the title has no how-to button");
              tap(button);
              // Waits for the manager as well as the scene name; with the name alone,
              // tutorialState could answer too early with a null step.
              if (!engine::harness::StepUntil(
                      [] { return activeScene() == "TutorialScene" && TutorialManager::Instance(); }, kWaitForTitle))
                  return Result::Fail("howto: the tutorial did not start within 10 s");
              return Result::Value(tutorialState());
          });
}

}  // namespace app
