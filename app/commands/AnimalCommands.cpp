// The barn: animals, animal, feature.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include <glm/gtc/quaternion.hpp>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "data/TextManager.h"
#include "shell/MoneyManager.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/JsonFields.h"
#include "engine/nav/NavMesh.h"
#include "farm/AnimalManager.h"
#include "farm/Barn.h"
#include "shell/ActionController.h"
#include "player/AnimalTutorialManager.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "village/GameUnlockSystem.h"

namespace app {

using Brindle::ActionController;
using Brindle::Animal;
using Brindle::AnimalControl;
using Brindle::AnimalDialogInterfaceManager;
using Brindle::AnimalManager;
using Brindle::AnimalProductControl;
using Brindle::DataManager;
using Brindle::GameInterfaceManager;
using Brindle::PlayerController;
using Brindle::StableControl;
using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

bool inBarn() { return engine::SceneManager::GetActiveScene().name == "AnimalScene"; }

// Accepts whole numbers from 0 to 1000 with nothing after them. The upper bound also catches
// overflow, because strtol then returns the largest long, and it keeps the cast to int exact.
// Unlike a plain strtol call, an empty text fails, and out keeps its old value on failure.
bool slotNumber(const std::string& text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0' || v < 0 || v > 1000) return false;
    out = static_cast<int>(v);
    return true;
}

// Null covers both a missing stable object and an object without the control, so callers need a
// single check.
StableControl* stableOf(const std::string& kind, int index) {
    GameObject* o = Brindle::StableObject(kind, index);
    return o ? o->GetComponent<StableControl>() : nullptr;
}

AnimalProductControl* productOf(const std::string& kind, int index) {
    // Kinds are compared by whether each is a chicken, so product types need not be spelled like
    // the animal's kind, and two non-chicken names count as the same kind. Products dead or
    // waiting to be destroyed are skipped; otherwise one already on its way out could still be
    // taken as the slot's product.
    for (auto* p : engine::FindObjectsOfType<AnimalProductControl>())
        if (p->gameObject->alive() && !p->gameObject->destroyPending() && AnimalManager::IsChicken(p->type) ==
                                                                              AnimalManager::IsChicken(kind) &&
            p->index == index)
            return p;
    return nullptr;
}

// What the barn scene shows of a slot; null outside it.
Json view(const std::string& kind, int index) {
    if (!inBarn()) return nullptr;
    StableControl* s = stableOf(kind, index);
    // Each part stays null on its own when the scene shows nothing for it, so a script can tell an
    // empty tray from a missing animal. The product is searched separately and may be reported
    // even when no stable was found.
    Json animal = nullptr, feed = nullptr, product = nullptr;
    if (s && s->animal && s->animal->gameObject->alive())
        animal = Json{{"model", s->animal->model}, {"sick", s->animal->sick()}, {"walking", s->animal->walking()}};
    if (s && s->foodObj && s->foodObj->alive()) feed = s->foodModel;
    if (AnimalProductControl* p = productOf(kind, index)) product = Json::array({p->place, p->model});
    return Json{{"animal", animal}, {"feed", feed}, {"product", product}};
}

Json slotJson(const std::string& kind, int index) {
    // The saved record and the scene's view are put side by side, which lets a script compare what
    // is stored with what is shown. Outside the barn scene the record is still given, with a null
    // view.
    const Animal* a = AnimalManager::Slot(kind, index);
    if (!a) return nullptr;
    Json j = engine::to_json(*a);
    j["view"] = view(kind, index);
    return j;
}

Json animals() {
    Json chickens = Json::array(), cows = Json::array();
    auto* barn = DataManager::animalDataProfile;
    if (barn) {
        // The position in the list is the slot number, the same N the other forms of the command
        // take. With no barn record both lists stay empty and the stable values read 0.
        for (int i = 0; i < static_cast<int>(barn->chickens.size()); ++i) chickens.push_back(slotJson("Chicken", i));
        for (int i = 0; i < static_cast<int>(barn->cows.size()); ++i) cows.push_back(slotJson("Cow", i));
    }
    return Json{{"chickens", chickens},
                {"cows", cows},
                {"chickenStable", barn ? barn->chickenStable : 0},
                {"cowStable", barn ? barn->cowStable : 0},
                {"warnings", AnimalManager::listWarning}};
}

Json panelJson(const AnimalDialogInterfaceManager& d) {
    // The key does not depend on the chosen language, while the text does.
    return Json{{"key", d.shownKey},
                {"text", Brindle::TextManager::GetText(d.shownKey)},
                {"sellButton", d.SellButtonShown()},
                {"heart", d.shownHeart}};
}

// Whether the farmer's sensing took the target for what the action button
// acts on: the animal it keeps, the stable whose tray it faces, the product.
bool facing(const std::string& wanted, GameObject* target, StableControl* stable) {
    // A target that has vanished counts as not faced, which lets the caller pass its lookup result
    // directly.
    if (!target || ActionController::action != wanted) return false;
    // For the tray the sensing is compared by stable, not by the tray point, since the stable is
    // what ActionController keeps.
    if (wanted == "FoodTray") return ActionController::stable.get() == stable->gameObject;
    GameObject* kept = wanted == "Animal" ? ActionController::animal.get() : ActionController::animalProduct.get();
    // The sensed object may be a part below the target, so the walk goes up through its parents
    // until it meets the target or runs out.
    for (engine::Transform* t = kept ? &kept->transform : nullptr; t; t = t->parent())
        if (t->gameObject == target) return true;
    return false;
}

// One care step on a slot, as a player does it: the hand, standing before the
// thing, the action button.
Result care(const std::string& verb, const std::string& kind, int index, const std::string& item) {
    // The steps run in a fixed order: resolve the scene's parts, fill the hand, stand before the
    // target until it is sensed, press the button, read the outcome, then close what opened.
    // Failures before the press leave the slot's care undone, but the hand may already have been
    // emptied or filled and the farmer moved.
    if (!inBarn()) return Result::Fail("animal: not in AnimalScene");
    if (!AnimalManager::Slots(kind)) return Result::Fail("animal: no kind " + kind);
    StableControl* stable = stableOf(kind, index);
    if (!stable) return Result::Fail("animal: the barn has no stable " + kind + " " + std::to_string(index));
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    PlayerController* farmer = PlayerController::instance();
    ActionController* hub = ActionController::Instance();
    GameObject* buttonA = hud ? hud->Obj(hud->buttonA) : nullptr;
    if (!hud || !farmer || !hub || !buttonA) return Result::Fail("animal: the scene has no farmer, hub or HUD");

    // Clears whatever an earlier command left in the hand, so a verb without an ITEM presses the
    // button empty-handed instead of using a leftover.
    hud->ResetItemInHand();
    engine::harness::StepFrames(1);
    if (!item.empty()) {
        // A bar press comes first; an item that no bar could supply is handed to the HUD directly.
        if (!SelectFromBars(item)) hud->SelectItem(item);
        engine::harness::StepUntil([&] { return PlayerController::inHand == item; }, 2.0f);
        // The wait above can also end by running out its 2 seconds, and its result is not kept, so
        // the hand is checked again here.
        if (PlayerController::inHand != item) return Result::Fail("animal: could not put " + item + " in the hand");
        // The farmer takes it out without control; the next choice waits for that.
        engine::harness::StepSeconds(0.1f);
        // The short step before this gives the game time to take control away. Without it the
        // condition could still be true from before, and the wait would end at once.
        engine::harness::StepUntil([] { return ActionController::controllable; }, 2.0f);
    }

    // A function and not a pointer, because the target is looked up again around each stand: the
    // animal may have walked on, and a product may have been replaced or removed since the last
    // frame.
    std::function<GameObject*()> target;
    const char* wanted = "Animal";
    if (verb == "feed") {
        target = [stable] { return stable->foodTrayPoint.Resolve(stable->gameObject); };
        wanted = "FoodTray";
    } else if (verb == "pick") {
        target = [kind, index]() -> GameObject* {
            AnimalProductControl* p = productOf(kind, index);
            return p ? p->gameObject : nullptr;
        };
        wanted = "AnimalProduct";
    } else {
        // Talk, cure and sell all act on the animal itself, so they share this target and the
        // default wanted action.
        target = [stable]() -> GameObject* { return stable->animal ? stable->animal->gameObject : nullptr; };
    }
    // Fails before the farmer is moved, and separates an empty slot from a target that is there
    // but cannot be faced.
    if (!target()) return Result::Fail("animal: nothing to " + verb + " at " + kind + " " + std::to_string(index));
    // Stood 1.5 from the thing and facing it, from the south first; where
    // something stands between (the tray before a resting animal, a wall), from
    // another side. Each stand is sensed in a frame of its own before it counts.
    static const glm::vec2 sides[] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-0.7071f, -0.7071f}, {0.7071f, -0.7071f},
                                      {-0.7071f, 0.7071f}, {0.7071f, 0.7071f}};
    // Turns 3 seconds of game frames into a count of stands, one per frame. With a frame of 0.05 s
    // that is 60 tries, so the eight sides are gone through seven times and half of an eighth.
    const int tries = static_cast<int>(std::ceil(3.0f / engine::harness::FrameTime()));
    bool faced = false;
    for (int i = 0; i < tries && !faced; ++i) {
        GameObject* o = target();
        if (!o) break;
        const glm::vec2 side = sides[i % std::size(sides)];
        glm::vec3 to = o->transform.position();
        // For a thing at (4, 0, 6) the first side (0, -1) gives the stand (4, 0, 4.5), and
        // atan2(0, 1.5) is 0, so the farmer looks along +z. The second side (-1, 0) gives (2.5, 0,
        // 6), and atan2(1.5, 0) turns him 90 degrees about y to look along +x. The height is then
        // set to 0 so that a raised target does not lift him off the ground.
        glm::vec3 at = to + glm::vec3(side.x, 0.0f, side.y) * 1.5f;
        at.y = 0.0f;
        // Turned away first, as a player walking round does, so that what he faces is sensed afresh.
        farmer->ResetActionButton();
        // The nav agent, when there is one, and the transform are put at the same point, so the
        // two do not disagree about where the farmer stands during the next frame.
        if (auto* agent = farmer->agent()) agent->Warp(at);
        farmer->transform().setPosition(at);
        farmer->transform().setRotation(glm::angleAxis(std::atan2(to.x - at.x, to.z - at.z), glm::vec3(0, 1, 0)));
        engine::harness::StepFrames(1);
        // Control is required as well as the right target, since the button press follows
        // directly. The target is fetched anew because the frame just stepped may have removed it.
        faced = ActionController::controllable && facing(wanted, target(), stable);
    }
    if (!faced) return Result::Fail("animal: the farmer does not face the " + std::string(wanted) + " (action " +
                                    ActionController::action + ")");
    // Copied before the press, because the sensed action can change once the button has done its
    // work, and the answer reports what was pressed.
    const std::string action = ActionController::action;
    AnimalDialogInterfaceManager* panel = AnimalDialogInterfaceManager::Instance();
    hub->ActionButton(buttonA);
    // One frame passes before the wait because control is still held at the moment of the press,
    // which would satisfy the condition immediately. A timeout is not treated as an error; the
    // answer then describes the state as it stands.
    engine::harness::StepFrames(1);
    engine::harness::StepUntil(
        [&] { return ActionController::controllable || (panel && panel->IsShown()); }, 3.0f);
    // Captured now, since selling and closing below may change or hide the panel.
    Json panelShown = panel && panel->IsShown() ? panelJson(*panel) : Json(nullptr);
    if (verb == "sell") {
        // A sale goes the way the player's would, so a panel that offers no sell button ends the
        // command here.
        if (!panel || !panel->IsShown() || !panel->SellButtonShown())
            return Result::Fail("animal: the panel shows no sell button");
        panel->SellAnimal();
        engine::harness::StepFrames(1);
        // The panel's sell step is followed by the confirmation dialog's own, a frame later. The
        // sale is not verified here; a script reads the outcome from the slot and the warning in
        // the answer.
        if (auto* confirm = Brindle::SellAnimalDialog::Instance()) confirm->SellAnimal();
        engine::harness::StepFrames(1);
    }
    Brindle::WarningDialog* warning = Brindle::WarningDialog::Instance();
    // Read after the sale steps, so a warning raised by either the action or the sale is caught.
    Json warningText = warning && warning->IsShown() ? Json(warning->ShownText()) : Json(nullptr);
    Json answer{{"action", action},
                {"inHand", PlayerController::inHand},
                {"panel", panelShown},
                {"warning", warningText},
                {"slot", slotJson(kind, index)}};
    // The boxes are closed once the answer has been built, and the extra frame lets that take
    // effect, so the next command does not start behind a dialog.
    if (panel && panel->IsShown()) panel->CloseDialog();
    if (warning && warning->IsShown()) warning->CloseDialog();
    engine::harness::StepFrames(1);
    return Result::Value(answer);
}

Json tutorial() {
    Brindle::AnimalTutorialManager* m = Brindle::AnimalTutorialManager::Instance();
    const bool shown = m && m->DialogueShown();
    // Null marks a scene without the lesson's manager, as opposed to a lesson whose box is hidden,
    // where dialogue is false and step and index still hold values. The text is the key of the
    // shown line, not its translation.
    return Json{{"scene", engine::SceneManager::GetActiveScene().name},
                {"step", m ? Json(m->stepTutorial) : Json(nullptr)},
                {"index", m ? Json(m->index) : Json(nullptr)},
                {"dialogue", m ? Json(shown) : Json(nullptr)},
                {"text", shown && !m->shownKey.empty() ? Json(m->shownKey) : Json(nullptr)},
                {"controllable", ActionController::controllable}};
}

}  // namespace

void AddAnimalCommands(engine::harness::CommandTable& t) {
    t.Add("animals",
          "animals [KIND N | day [2] | morning]: the barn's slots with what AnimalScene shows of each; day runs the "
          "day end's step (days 2 after a faint); morning pays the sale, then checks deaths, without dialogs",
          [](Context& c) {
              if (!DataManager::animalDataProfile) return Result::Fail("animals: no barn record is loaded");
              if (c.words.empty()) return Result::Value(animals());
              if (c.words[0] == "day" && c.words.size() <= 2) {
                  int days = 1;
                  // "day" alone counts one day, and "day 1" means the same; "day 0" or "day 3"
                  // parses as a slot number but is refused here.
                  if (c.words.size() == 2 && (!slotNumber(c.words[1], days) || (days != 1 && days != 2)))
                      return Result::Fail("usage: animals day [2]");
                  AnimalManager::AddGrowthPointByEndDay(days);
                  return Result::Value(animals());
              }
              if (c.words[0] == "morning" && c.words.size() == 1) {
                  const int sold = AnimalManager::CheckAnimalWasSell();
                  // Money is added only for a positive total, so a morning without a sale does not
                  // touch the wallet. The money in the answer is read after that payment.
                  if (sold > 0) Brindle::MoneyManager::AddMoney(sold, true);
                  AnimalManager::CheckAnimalDied();
                  Brindle::ProfileSlot* s = DataManager::Slot();
                  return Result::Value(
                      Json{{"sold", sold}, {"money", s ? s->Money : 0}, {"warnings", AnimalManager::listWarning}});
              }
              int n = 0;
              // The words day and morning have been handled above, so what remains must be a kind
              // and a slot number, as in "animals Cow 2".
              if (c.words.size() != 2 || !slotNumber(c.words[1], n)) return Result::Fail("usage: animals [KIND N]");
              if (!AnimalManager::Slot(c.words[0], n))
                  return Result::Fail("animals: no slot " + c.words[1] + " of " + c.words[0]);
              return Result::Value(slotJson(c.words[0], n));
          });
    t.Add("animal",
          "animal buy KIND | animal feed|talk|cure|pick|sell KIND N [ITEM]: a purchase as the animal shop delivers "
          "it; or, in AnimalScene, ITEM in hand, the farmer before the tray, animal or product, the action button",
          [](Context& c) {
              if (c.words.size() == 2 && c.words[0] == "buy") {
                  const std::string& kind = c.words[1];
                  auto* slots = AnimalManager::Slots(kind);
                  int slot = -1;
                  if (slots)
                      for (int i = 0; i < static_cast<int>(slots->size()) && slot < 0; ++i)
                          if ((*slots)[static_cast<size_t>(i)].level == "0") slot = i;
                  const bool bought = AnimalManager::AddAnimalToFarm(kind);
                  return Result::Value(
                      Json{{"kind", kind}, {"bought", bought}, {"slot", bought ? Json(slot) : Json(nullptr)}});
              }
              static const char* verbs[] = {"feed", "talk", "cure", "pick", "sell"};
              const bool known = !c.words.empty() && std::find(std::begin(verbs), std::end(verbs), c.words[0]) !=
                                                         std::end(verbs);
              int n = 0;
              // The order of these tests matters: the word count is checked before the third word
              // is read as the slot number.
              if (!known || c.words.size() < 3 || c.words.size() > 4 || !slotNumber(c.words[2], n))
                  return Result::Fail("usage: animal buy KIND | animal feed|talk|cure|pick|sell KIND N [ITEM]");
              const std::string item = c.words.size() == 4 ? c.words[3] : "";
              // Feeding and curing work through the item in the hand, so they are refused here
              // without one; the other verbs may still be given an ITEM.
              if (item.empty() && (c.words[0] == "feed" || c.words[0] == "cure"))
                  return Result::Fail("animal: " + c.words[0] + " needs an ITEM");
              return care(c.words[0], c.words[1], n, item);
          });
    t.Add("animal-tutorial",
          "animal-tutorial [next]: {scene, step, index, dialogue, text, controllable} of the barn lesson; next presses "
          "the dialogue box's button as a finger would, then steps until the box shows again or the next scene past "
          "Transition has started",
          [](Context& c) {
              if (c.words.empty()) return Result::Value(tutorial());
              if (c.words.size() != 1 || c.words[0] != "next") return Result::Fail("usage: animal-tutorial [next]");
              Brindle::AnimalTutorialManager* m = Brindle::AnimalTutorialManager::Instance();
              if (!m || !m->DialogueShown()) return Result::Fail("animal-tutorial: no dialogue box waits");
              const engine::harness::Command* press = Commands().Find("press");
              if (!press) return Result::Fail("animal-tutorial: no press command");
              // The press command is run through the shared table, so its checks for a covered or
              // inactive button apply here too. The path is given both as the whole argument text
              // and as the single word, and the line and file are the caller's, so they still
              // point to this script line.
              Context tap{"/TutorialCanvas/Tutorial/Dialogue/Button", {"/TutorialCanvas/Tutorial/Dialogue/Button"},
                          c.line, c.file};
              Result pressed = press->run(tap);
              // Any error text stops the command, soft failures included, and the result is passed
              // on as the press command made it.
              if (!pressed.error.empty()) return pressed;
              // The box just pressed may still be showing, and the wait below would take it for
              // the next one; a frame is stepped first.
              engine::harness::StepFrames(1);
              const bool done = engine::harness::StepUntil(
                  [] {
                      const std::string scene = engine::SceneManager::GetActiveScene().name;
                      // Transition does not count as arrival, so the wait continues through it. A
                      // manager may be absent during that time, hence the null test before asking
                      // for the box.
                      if (scene != "AnimalTutorialScene" && scene != "Transition") return true;
                      auto* now = Brindle::AnimalTutorialManager::Instance();
                      return now && now->DialogueShown();
                  },
                  60.0f);
              if (!done) return Result::Fail("animal-tutorial: neither the box nor the next scene after 60 s");
              return Result::Value(tutorial());
          });
    t.Add("feature", "feature ID [MSG]: the feature's availability; with MSG, sets it first (a stable id opens its slot)",
          [](Context& c) {
              if (c.words.empty() || c.words.size() > 2) return Result::Fail("usage: feature ID [MSG]");
              if (c.words.size() == 2) Brindle::GameUnlockSystem::SetAvailable(c.words[0], c.words[1]);
              // Availability is read back after the change, so the answer gives the stored result
              // and not an echo of MSG.
              return Result::Value(
                  Json{{"id", c.words[0]}, {"available", Brindle::GameUnlockSystem::GetAvailable(c.words[0])}});
          });
}

}  // namespace app
