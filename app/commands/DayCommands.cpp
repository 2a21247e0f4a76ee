// Harness commands of the day cycle: calendar, dialog, ok, confirm, cancel,
// sleep, faint, realtime.
//
// `dialog` names the screen that waits for the player; `ok`, `confirm` and
// `cancel` press its buttons as a finger would (a tap at the button's centre
// that must land on it) and step until the next screen waits, play has run
// for a second, or a new scene has started.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "economy/BankManager.h"
#include "economy/Gym.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/DeviceClock.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "events/DailyRewardInterfaceManager.h"
#include "events/SpecialDialogPopup.h"
#include "shell/ActionController.h"
#include "shell/DialogUIController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/SkipDayDialog.h"
#include "shell/StoryDialog.h"
#include "village/NpcDialogInterfaceManager.h"
#include "shell/TimeManager.h"
#include "shell/TipInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "village/OrderWarning.h"

namespace app {

using namespace Brindle;
using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Limits in seconds of stepped frames, not of real time. The failure messages spell out 30 s and
// 120 s by hand, so a changed limit needs its messages changed too.
constexpr float kOkLimit = 30.0f;
constexpr float kDayLimit = 120.0f;
// Used by settle both for play that runs and for a panel that stands while play is paused.
constexpr float kPlaySettles = 1.0f;
// Seconds the first scene of the new day has to run before untilNextDay answers.
constexpr float kMorningRuns = 2.0f;

// Scenes started since the harness began.
int scenesStarted() {
    static int count = 0;
    // The static initialiser registers the listener once, at the first call, and scenes loaded
    // before that are not counted. AddDayCommands makes that first call. Callers compare two
    // readings and do not rely on the absolute number.
    static const int registered = engine::SceneManager::AddSceneLoaded([](const engine::Scene&) { ++count; });
    (void)registered;
    return count;
}

// A default-built Json is null, so a screen without a text key answers "key": null and not an
// empty string.
Json textOrNull(const std::string& s) { return s.empty() ? Json() : Json(s); }

// The screen waiting for the player: its answer and its buttons.
struct Screen {
    Json answer;                 // dialog's answer
    GameObject* one = nullptr;   // the one button (OK, close, collect, the story's text panel)
    GameObject* yes = nullptr;   // a question's confirm
    GameObject* no = nullptr;    // a question's cancel
    // False while the screen is up but its button does not take a press yet. It is also false when
    // no screen waits, so a wait for it needs no separate test.
    bool pressable = false;
    // Screens fill either one or the yes and no pair, and press uses this to refuse the wrong kind
    // of answer.
    bool question() const { return yes || no; }
};

// The reference is resolved starting from the component's own object. Null goes through as null,
// and tapButton turns it into a message.
GameObject* resolve(const engine::ObjectRef& ref, const engine::Component* from) {
    return from ? ref.Resolve(from->gameObject) : nullptr;
}

// The state is a Json so that a screen can give a number, a text or null. The key goes through
// textOrNull, while the text stays a string even when empty.
Json answer(const char* dialog, Json state, const std::string& key, const std::string& text, bool button) {
    return Json{{"dialog", dialog}, {"state", state}, {"key", textOrNull(key)}, {"text", text}, {"button", button}};
}

// The topmost screen that waits; answer {"dialog": null} when none does.
Screen waiting() {
    // The order of the tests is the priority: the first screen found shown is returned and those
    // further down are not looked at, so a new screen has to be put in at its proper rank. The
    // result is a snapshot. Once frames have been stepped, its pointers and pressable may be out
    // of date, and callers ask again.
    Screen s;
    if (StoryDialog* story = StoryDialog::instance; story && story->alive()) {
        s.one = resolve(story->dialogPanel, story);
        // The page's first line is set when the story starts, a frame after its scene loaded.
        s.pressable = story->started() && story->CanTap();
        s.answer = answer("Story", story->storyIndex, story->CurrentKey(), story->ShownText(), s.pressable);
        return s;
    }
    if (NpcDialogInterfaceManager* talk = NpcDialogInterfaceManager::Instance(); talk && talk->IsShown()) {
        // The wizard asks (his OK or Cancel); Santa's one button is his special one.
        if (talk->Kind() == "wizard") {
            // The wizard's normal button serves as the cancel, while for other speakers that same
            // button is the one that closes the talk.
            s.yes = resolve(talk->wizardOkButton, talk);
            s.no = resolve(talk->normalButton, talk);
        } else {
            s.one = resolve(talk->Kind() == "santa" ? talk->specialButton : talk->normalButton, talk);
        }
        s.pressable = true;
        s.answer = answer("NpcDialog", Json(), talk->ShownKey(), talk->ShownText(), true);
        return s;
    }
    if (WarningDialog* w = WarningDialog::Instance(); w && w->IsShown()) {
        s.one = resolve(w->okButton, w);
        s.pressable = true;
        // The shopText goes out as the state; the faint command compares the same field to
        // recognise its message.
        s.answer = answer("WarningDialog", w->shopText, w->ShownKey(), w->ShownText(), true);
        return s;
    }
    if (OrderWarning* o = OrderWarning::Instance(); o && o->IsShown()) {
        // The same panel serves as a question and as a notice, so its mode decides which buttons
        // are filled in, and with that whether ok or confirm and cancel apply.
        if (o->IsQuestion()) {
            s.yes = resolve(o->yesButton, o);
            s.no = resolve(o->noButton, o);
        } else {
            s.one = resolve(o->closeButton, o);
        }
        s.pressable = true;
        s.answer = answer("OrderWarning", o->state, o->ShownKey(), o->ShownText(), true);
        // An extra member beyond the common five, which "dialog status" can pick out while this
        // screen waits.
        s.answer["status"] = o->status;
        return s;
    }
    if (BankManager* b = BankManager::Instance(); b && b->IsWarningShown()) {
        s.one = resolve(b->warningButton, b);
        s.pressable = true;
        s.answer = answer("BankWarning", Json(), "BankWarning", b->WarningText(), true);
        return s;
    }
    if (TipInterfaceManager* t = TipInterfaceManager::Instance(); t && t->IsShown()) {
        s.one = resolve(t->buttonOk, t);
        // The tip is reported as soon as it shows, even before its button works. press then waits
        // for the button instead of failing.
        s.pressable = t->CanPressOk();
        s.answer = answer("Tip", t->state, t->ShownKey(), t->ShownText(), s.pressable);
        return s;
    }
    if (DailyRewardInterfaceManager* d = DailyRewardInterfaceManager::Instance(); d && d->IsShown()) {
        s.one = resolve(d->collectButton, d);
        s.pressable = d->CanCollect();
        // This screen has no text of its own to report: the key comes out as null and the text as
        // an empty string. The state is the reward count.
        s.answer = answer("DailyReward", d->count, "", "", s.pressable);
        return s;
    }
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    if (GameObject* ask = hud ? hud->PanelObject("AskQuit") : nullptr) {
        auto* r = engine::RectTransform::Of(ask);
        // Being active is not enough; the panel counts as shown only when it also stands at y 0.
        // Otherwise the tests go on with the screens below.
        if (ask->activeInHierarchy() && r && r->anchoredPosition.y == 0.0f) {
            // A child that is not found leaves its button null. The screen is still reported, and
            // a press on that button fails in tapButton with a message.
            if (auto* y = ask->transform.Find("Yes")) s.yes = y->gameObject;
            if (auto* n = ask->transform.Find("No")) s.no = n->gameObject;
            s.pressable = true;
            std::string text;
            if (auto* l = ask->transform.Find("AskQuitLabel"))
                if (auto* t = l->gameObject->GetComponent<engine::Text>()) text = t->text;
            s.answer = answer("AskQuit", Json(), "BackToMenuText", text, true);
            return s;
        }
    }
    if (SpecialDialogPopup* p = SpecialDialogPopup::Instance(); p && p->IsShown()) {
        GameObject* popup = resolve(p->_rectTrf, p);
        // The button is looked up by name under the popup's panel, and s.one stays null when
        // either of them is missing.
        if (auto* ok = popup ? popup->transform.Find("ButtonOK") : nullptr) s.one = ok->gameObject;
        s.pressable = true;
        s.answer = answer("SpecialDialogPopup", p->ShownId(), p->ShownId() + "PopupTopic", p->RewardText(), true);
        return s;
    }
    if (DialogUIController* m = DialogUIController::Instance(); m && m->IsShown()) {
        s.one = resolve(m->okBT, m);
        s.pressable = true;
        s.answer = answer("Dialog", Json(), m->ShownKey(), m->ShownText(), true);
        return s;
    }
    if (RestInterfaceManager* rest = RestInterfaceManager::instance; rest && rest->IsShown()) {
        s.yes = resolve(rest->yesButton, rest);
        s.no = resolve(rest->noButton, rest);
        s.pressable = true;
        s.answer = answer("RestDialog", Json(), "CanRest", rest->ShownText(), true);
        return s;
    }
    if (SkipDayDialog* bed = SkipDayDialog::Instance(); bed && bed->IsShown()) {
        // After the question the panel can go on showing a message, and then the confirm button is
        // the one button. Once the sleep has started the screen is still reported but no longer
        // pressable, so settle keeps stepping past it.
        if (bed->IsQuestion()) {
            s.yes = resolve(bed->confirmButton, bed);
            s.no = resolve(bed->cancelButton, bed);
        } else {
            s.one = resolve(bed->confirmButton, bed);
        }
        s.pressable = !bed->HasStarted();
        s.answer = answer("SkipDay", Json(), bed->ShownKey(), bed->ShownText(), s.pressable);
        return s;
    }
    // Even the empty answer carries a dialog member. anyWaiting reads that member from a const
    // Screen, where a lookup cannot add a missing one, so each return above has to set it as well.
    s.answer = Json{{"dialog", nullptr}};
    return s;
}

bool anyWaiting(const Screen& s) { return !s.answer["dialog"].is_null(); }

// A tap at the button's centre, as a finger gives it; "" when it landed.
std::string tapButton(GameObject* button) {
    // Works in three stages: the button must be active and have a Button, a ray at its centre must
    // lead back to it, and its click count must rise. On success two frames have already been
    // stepped, so what the press caused may be under way when this returns.
    if (!button || !button->activeInHierarchy()) return "the button is not on screen";
    auto* b = button->GetComponent<engine::Button>();
    if (!b) return "'" + engine::ObjectRef::PathOf(button) + "' has no Button";
    // Brings the layout up to date before the centre is read; a stale rectangle would put the
    // finger in the wrong place.
    engine::UI::Layout();
    glm::vec2 p = engine::RectTransform::Of(button)->ScreenCenter();
    GameObject* top = engine::UI::Raycast(p);
    GameObject* handler = engine::EventSystem::GetEventHandler<engine::IPointerClickHandler>(top);
    // It is the click handler found for the object hit that is compared, not that object itself,
    // so the ray may hit something other than the button as long as the click ends up there.
    if (handler != button)
        return "'" + engine::ObjectRef::PathOf(button) + "' is covered by " +
               (top ? engine::ObjectRef::PathOf(top) : std::string("nothing"));
    // The count is what proves the press: the ray test shows that nothing covers the button, but
    // not that the button accepted the click.
    const int before = b->clicks();
    engine::Input::PointerDown(p);
    engine::Input::PointerUp(p);
    engine::harness::StepFrames(2);
    if (b->clicks() == before) return "'" + engine::ObjectRef::PathOf(button) + "' is not interactable";
    return "";
}

bool playResumed() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    // All four must hold: a HUD exists, time runs at normal speed, the HUD reports slideIn 1 and
    // the player can be controlled.
    return hud && engine::Time::timeScale == 1.0f && hud->slideIn() == 1 && ActionController::controllable;
}

// A panel of the HUD's table stands shown while play is paused (a shop the
// keeper's OK opened): the press has been handled and nothing will resume
// play until the player works that screen.
bool pausedScreenUp() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    // Time must stand fully still. While play runs, a panel at its shown position does not count.
    if (!hud || engine::Time::timeScale != 0.0f) return false;
    for (const PanelRow& row : GameInterfaceManager::Panels()) {
        // Rows with an empty path name no object and are skipped. Shown means the same as for
        // AskQuit in waiting: active and at y 0.
        GameObject* o = *row.path ? hud->PanelObject(row.name) : nullptr;
        auto* r = o ? engine::RectTransform::Of(o) : nullptr;
        if (r && o->activeInHierarchy() && r->anchoredPosition.y == 0.0f) return true;
    }
    return false;
}

// Steps until a screen waits with a pressable button, play has run for a
// second with none waiting, a screen that pauses play has stood for a second
// with none waiting, or a new scene has started. False after the limit.
bool settle(float limit) {
    const float frame = engine::harness::FrameTime();
    // Taken on entry, so what ends the loop is a scene that starts while it steps.
    const int scenesBefore = scenesStarted();
    float played = 0.0f, paused = 0.0f;
    for (float t = 0.0f; t <= limit; t += frame) {
        if (scenesStarted() != scenesBefore) {
            // The new scene's objects have started before it is read.
            engine::harness::StepFrames(2);
            return true;
        }
        Screen s = waiting();
        // A screen that is up but not pressable does not end the wait, and it also holds both
        // counters at 0, so the loop goes on until its button works or the limit is reached.
        if (anyWaiting(s) && s.pressable) return true;
        // Any frame that breaks the condition sets its counter back to 0, so the second must be
        // unbroken. With a frame of 0.25 s, four passes in a row reach 1.0 and end the loop; a
        // break after three starts the count again. This keeps a short gap between two screens
        // from being taken for the end.
        played = !anyWaiting(s) && playResumed() ? played + frame : 0.0f;
        paused = !anyWaiting(s) && pausedScreenUp() ? paused + frame : 0.0f;
        if (played >= kPlaySettles || paused >= kPlaySettles) return true;
        engine::harness::StepFrames(1);
    }
    return false;
}

enum class Press { One, Yes, No };

// Checks that the kind of press fits the screen, waits for the button, taps it and lets the game
// settle. The answer describes the screen waiting afterwards, which is {"dialog": null} when play
// has resumed. Nothing is tapped when the kind does not fit.
Result press(Press which, const char* usage) {
    Screen s = waiting();
    if (!anyWaiting(s)) return Result::Fail(std::string(usage) + ": no screen waits for the player");
    if (which == Press::One && s.question())
        return Result::Fail(std::string(usage) + ": " + s.answer["dialog"].get<std::string>() +
                            " asks a question; answer it with confirm or cancel");
    if (which != Press::One && !s.question())
        return Result::Fail(std::string(usage) + ": " + s.answer["dialog"].get<std::string>() + " asks no question");
    if (!s.pressable) {
        // A button that is on its way (the tip's OK): wait for it.
        if (!engine::harness::StepUntil([] { return waiting().pressable; }, kOkLimit))
            return Result::Fail(std::string(usage) + ": the button did not become pressable within 30 s");
        // Frames have passed during the wait, so the screen and its buttons are read again before
        // one is chosen. If the screen goes away meanwhile, pressable stays false and the wait
        // runs to its limit unless another screen comes up.
        s = waiting();
    }
    GameObject* button = which == Press::One ? s.one : which == Press::Yes ? s.yes : s.no;
    if (std::string error = tapButton(button); !error.empty()) return Result::Fail(std::string(usage) + ": " + error);
    if (!settle(kOkLimit)) return Result::Fail(std::string(usage) + ": nothing settled within 30 s after the press");
    return Result::Value(waiting().answer);
}

// Presses every one-button screen until none waits; false (with an error) on a question.
bool answerAll(std::vector<Json>* shown, std::string& error) {
    // The guard bounds a chain of screens that would otherwise keep the command going for good;
    // after 200 presses it fails.
    for (int guard = 0; guard < 200; ++guard) {
        Screen s = waiting();
        if (!anyWaiting(s)) return true;
        // A question is left untouched, since choosing for the player could change the game. sleep
        // and faint then fail before they have started anything.
        if (s.question()) {
            error = s.answer["dialog"].get<std::string>() + " asks a question";
            return false;
        }
        // A screen that cannot be pressed yet ends the loop with true as well, and stays up.
        if (!s.pressable) return true;
        // Noted before the tap, so the list would include a screen whose press then fails. A null
        // list turns the record off.
        if (shown) shown->push_back(s.answer);
        if (std::string e = tapButton(s.one); !e.empty()) {
            error = e;
            return false;
        }
        if (!settle(kOkLimit)) {
            error = "nothing settled within 30 s";
            return false;
        }
    }
    error = "too many screens in a row";
    return false;
}

// Answers every screen with ok until the next day's first scene has run 2 s.
Result untilNextDay(const char* usage, int dayBefore, int seasonBefore, int yearBefore) {
    // The caller must read the date before it starts the sleep or the collapse, because the new
    // day is recognised by its difference from those three values.
    const float frame = engine::harness::FrameTime();
    std::vector<Json> shown;
    auto newDay = [&] {
        const ProfileSlot* s = DataManager::Slot();
        // Tested for difference and not for order, so a step from season 2 back to 0 counts just
        // as one from 0 to 1 does. Without a player record no new day is seen.
        return s && (s->Day != dayBefore || s->Season != seasonBefore || s->Year != yearBefore);
    };
    // The scene count at the moment the saved date was first seen changed, or -1 before that. The
    // morning has to be a scene started after it: if the date changes at count 7, the 2 s can
    // begin with scene 8.
    int sceneAtNewDay = -1;
    int lastScene = -1;  // the scene the 2 s are counted in: a story hands over to the house
    float inScene = 0.0f;
    for (float t = 0.0f; t <= kDayLimit; t += frame) {
        if (sceneAtNewDay < 0 && newDay()) sceneAtNewDay = scenesStarted();
        if (sceneAtNewDay >= 0 && scenesStarted() > sceneAtNewDay) {
            // A story always hands over to another scene, so its pages never count.
            const bool story = StoryDialog::instance && StoryDialog::instance->alive();
            // Each new scene restarts the 2 s, and a story holds them at 0. If scene 8 is a story
            // and scene 9 the house, the count stays at 0 through 8, is reset once more when 9
            // starts and then grows to 2 s there.
            if (scenesStarted() != lastScene || story) {
                lastScene = scenesStarted();
                inScene = 0.0f;
            }
            if (!story) inScene += frame;
            if (inScene >= kMorningRuns) {
                const ProfileSlot* s = DataManager::Slot();
                return Result::Value(Json{{"scene", engine::SceneManager::GetActiveScene().name},
                                          {"day", s->Day},
                                          {"season", s->Season},
                                          {"year", s->Year},
                                          {"shown", shown}});
            }
        }
        Screen s = waiting();
        // Screens are answered both before the date changes and during the morning. One that is
        // not pressable yet is left alone, and the loop steps on until it is.
        if (anyWaiting(s) && s.pressable) {
            if (s.question())
                return Result::Fail(std::string(usage) + ": " + s.answer["dialog"].get<std::string>() +
                                    " asks a question");
            shown.push_back(s.answer);
            if (std::string e = tapButton(s.one); !e.empty()) return Result::Fail(std::string(usage) + ": " + e);
            // The tap has stepped two frames itself, so this pass steps no further one. The
            // counters still gain a single frame for it.
            continue;
        }
        engine::harness::StepFrames(1);
    }
    return Result::Fail(std::string(usage) + ": the next day did not start within 120 s");
}

bool parseInt64(const std::string& text, int64_t& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would otherwise
    // refuse a good number.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up: "12x" stops at the x and is refused. The empty text needs
    // its own test, because strtoll would return 0 for it with end at the terminator. On failure
    // out is left unchanged.
    if (text.empty() || !end || *end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

}  // namespace

void AddDayCommands(engine::harness::CommandTable& t) {
    // Starts the scene count at registration, so that the first settle or untilNextDay already has
    // a listener behind it.
    scenesStarted();
    t.Add("calendar", "calendar: the saved day, season (0 to 2), year counter, weather and seconds into the day",
          [](Context& c) {
              if (!c.words.empty()) return Result::Fail("usage: calendar");
              const ProfileSlot* s = DataManager::Slot();
              if (!s) return Result::Fail("the registry has no player record");
              // The time is rounded to hundredths in double: 123.456 becomes 12345.6, then 12346,
              // then 123.46. Staying in float would bring back stray digits in the answer.
              return Result::Value(Json{{"day", s->Day},
                                        {"season", s->Season},
                                        {"year", s->Year},
                                        {"weather", s->Weather},
                                        {"dayTime", std::round(static_cast<double>(s->DayTime) * 100.0) / 100.0}});
          });
    t.Add("dialog",
          "dialog [KEY]: the screen waiting for the player: {dialog, state, key, text, button}, or {dialog: null}; "
          "with KEY that member (null when nothing waits)",
          [](Context& c) {
              if (c.words.size() > 1) return Result::Fail("usage: dialog [KEY]");
              Json all = waiting().answer;
              if (c.words.empty()) return Result::Value(all);
              // The member is looked up first, so "dialog dialog" gives null when nothing waits.
              // Any other KEY then gives null too, while an unknown one fails only when a screen
              // is up.
              if (all.contains(c.words[0])) return Result::Value(all[c.words[0]]);
              if (all["dialog"].is_null()) return Result::Value(Json());
              return Result::Fail("dialog: no member " + c.words[0]);
          });
    t.Add("ok", "ok: presses the waiting screen's one button, then steps until the next screen waits; answers as dialog",
          [](Context& c) {
              if (!c.words.empty()) return Result::Fail("usage: ok");
              return press(Press::One, "ok");
          });
    t.Add("confirm", "confirm: presses a question's confirm (bed, quit, orders), then steps as ok", [](Context& c) {
        if (!c.words.empty()) return Result::Fail("usage: confirm");
        return press(Press::Yes, "confirm");
    });
    t.Add("cancel", "cancel: presses a question's cancel, then steps as ok", [](Context& c) {
        if (!c.words.empty()) return Result::Fail("usage: cancel");
        return press(Press::No, "cancel");
    });
    t.Add("sleep",
          "sleep [step]: goes to bed (the bed panel, confirm twice); step stops there, else answers every screen "
          "until the next day's first scene has run 2 s: {scene, day, season, year, shown}",
          [](Context& c) {
              const bool step = c.words.size() == 1 && c.words[0] == "step";
              if (!c.words.empty() && !step) return Result::Fail("usage: sleep [step]");
              std::string error;
              // Clears the one-button screens first, since one lying over the bed panel would
              // catch the taps.
              if (!answerAll(nullptr, error)) return Result::Fail("sleep: " + error);
              SkipDayDialog* bed = SkipDayDialog::Instance();
              if (!bed) return Result::Fail("sleep: the scene has no bed");
              const ProfileSlot* s = DataManager::Slot();
              if (!s) return Result::Fail("sleep: the registry has no player record");
              // Copied out before the bed panel opens, because the record itself changes when the
              // day turns.
              const int day = s->Day, season = s->Season, year = s->Year;
              SkipDayDialog::ShowDialog();
              engine::harness::StepFrames(2);
              // The same button is pressed twice, first on the question and then on what the panel
              // shows next. tapButton checks the button afresh each time and steps two frames,
              // which gives the panel time to change between the presses.
              for (int i = 0; i < 2; ++i)
                  if (std::string e = tapButton(resolve(bed->confirmButton, bed)); !e.empty())
                      return Result::Fail("sleep: " + e);
              if (step) {
                  // With step the command ends at the next point where the game settles and
                  // answers as dialog does, leaving the rest of the night to the following
                  // commands.
                  if (!settle(kOkLimit)) return Result::Fail("sleep: nothing settled within 30 s");
                  return Result::Value(waiting().answer);
              }
              return untilNextDay("sleep", day, season, year);
          });
    t.Add("faint",
          "faint [step]: stamina 0 and two falls, then the collapse a verb without stamina starts; step stops at "
          "the fainting message, else as sleep",
          [](Context& c) {
              const bool step = c.words.size() == 1 && c.words[0] == "step";
              if (!c.words.empty() && !step) return Result::Fail("usage: faint [step]");
              std::string error;
              if (!answerAll(nullptr, error)) return Result::Fail("faint: " + error);
              ProfileSlot* s = DataManager::Slot();
              if (!s) return Result::Fail("faint: the registry has no player record");
              // Checked before the record is written, so a scene that cannot show the collapse
              // fails with stamina and falls unchanged.
              if (!ActionController::Instance() || !WarningDialog::Instance())
                  return Result::Fail("faint: the scene has no action hub or no warning dialog");
              const int day = s->Day, season = s->Season, year = s->Year;
              // Both values are set before the collapse is started and stay in the player record
              // if the message does not come.
              s->Stamina = 0;
              s->FallingDown = 2;
              // As a verb tried without stamina starts it.
              ActionController::StartFallingDown();
              const bool fell = engine::harness::StepUntil(
                  [] {
                      WarningDialog* w = WarningDialog::Instance();
                      // The text is compared too, so another warning that happens to be shown is
                      // not taken for the fainting message.
                      return w && w->IsShown() && w->shopText == "FallingDown";
                  },
                  kOkLimit);
              if (!fell) return Result::Fail("faint: the fainting message did not come within 30 s");
              // With step the message is left standing for the next command, such as ok. Otherwise
              // untilNextDay presses it away itself, and it appears in the shown list.
              if (step) return Result::Value(waiting().answer);
              return untilNextDay("faint", day, season, year);
          });
    t.Add("realtime", "realtime [S]: the device clock in Unix seconds; with S it reads S, standing still",
          [](Context& c) {
              if (c.words.size() > 1) return Result::Fail("usage: realtime [S]");
              if (c.words.size() == 1) {
                  int64_t at = 0;
                  if (!parseInt64(c.words[0], at)) return Result::Fail("realtime: give whole Unix seconds, not " + c.words[0]);
                  // The clock is changed only after the whole word has parsed. Both forms then
                  // answer with Now(), so the caller sees the clock as the game reads it.
                  engine::DeviceClock::Set(at);
              }
              return Result::Value(Json(engine::DeviceClock::Now()));
          });
}

}  // namespace app
