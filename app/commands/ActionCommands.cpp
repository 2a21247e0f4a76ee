// The action button and the hand: hand, button, stamina, freeze.
#include <cmath>
#include <cstdlib>
#include <functional>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "engine/io/JsonFields.h"
#include "shell/ActionController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"

namespace app {

using Brindle::ActionController;
using Brindle::DataManager;
using Brindle::GameInterfaceManager;
using Brindle::ItemInBag;
using Brindle::PlayerController;
using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Accepts the text only when strtod consumes all of it, so "12x" fails at the x. The empty check
// is needed because strtod stops at the terminator of an empty text too and would let it pass as
// 0. The finite check turns away "nan", "inf" and overflowing input such as "1e999". The out value
// is overwritten even on failure, so callers must look at the result first.
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out);
}

Json hand(const GameInterfaceManager& hud) {
    // The indices come in the order tool, seed, bag, item, which differs from the order in which
    // SelectFromBars searches the bars.
    return Json{{"inHand", PlayerController::inHand},
                {"indices", Json::array({PlayerController::toolIndex, PlayerController::seedIndex,
                                         PlayerController::bagIndex, PlayerController::itemIndex})},
                {"buttonA", hud.IconA()},
                {"buttonB", hud.IconB()},
                {"mButtonA", hud.mButtonA},
                {"mButtonB", hud.mButtonB}};
}

Json stamina() {
    // Without a loaded slot the three profile numbers read 0, and without a farmer the pose is
    // empty. The command refuses to run with no slot, so its zeros are real values.
    const Brindle::ProfileSlot* s = DataManager::Slot();
    auto* pose = Brindle::PlayerAnimation::instance();
    return Json{{"stamina", s ? s->Stamina : 0},
                {"max", s ? s->MaxStamina : 0},
                {"fallingDown", s ? s->FallingDown : 0},
                {"controllable", ActionController::controllable},
                {"canSelect", ActionController::canSelect},
                {"pose", pose ? pose->StateName() : ""}};
}

// The object of that name under the HUD, active or not.
GameObject* underHud(const GameInterfaceManager& hud, const std::string& name) {
    // Depth first, a parent before its children, so the first match in that order wins when names
    // repeat, and the HUD's root itself can match. It is a std::function held by reference because
    // the lambda has to call itself.
    std::function<GameObject*(engine::Transform&)> search = [&](engine::Transform& t) -> GameObject* {
        if (t.gameObject->name == name) return t.gameObject;
        for (engine::Transform* c : t.children())
            if (GameObject* o = search(*c)) return o;
        return nullptr;
    };
    return hud.gameObject ? search(hud.gameObject->transform) : nullptr;
}

}  // namespace

// Treats each bar as two parallel lists: the entry at position i in the profile belongs to the
// slot object at position i in the HUD. True means that a slot was pressed, not that the hand has
// changed; a caller that depends on the item must check PlayerController::inHand afterwards, as
// the animal command does.
bool SelectFromBars(const std::string& id) {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    if (!hud) return false;
    // Stands in for the list of a profile that is not loaded, so that bar is passed over by a loop
    // of zero rounds instead of a null check. It is static because the table keeps pointers to it.
    static const std::vector<ItemInBag> none;
    const std::pair<const std::vector<ItemInBag>*, const std::vector<engine::ObjectRef>*> bars[] = {
        {DataManager::toolsProfile ? &DataManager::toolsProfile->tools : &none, &hud->toolSlot},
        {DataManager::seedsProfile ? &DataManager::seedsProfile->seedItems : &none, &hud->seedSlot},
        {DataManager::itemsProfile ? &DataManager::itemsProfile->items : &none, &hud->itemSlot},
        {DataManager::bagsProfile ? &DataManager::bagsProfile->items : &none, &hud->bagSlot}};
    // What a press on the slot does, whether its bar is open or not.
    using Select = void (GameInterfaceManager::*)(GameObject*);
    // Must stay in the same order as the bars table above, since one index picks from both;
    // swapping two entries would press a slot through another bar's handler.
    const Select select[] = {&GameInterfaceManager::SelectToolByButton, &GameInterfaceManager::SelectSeedByButton,
                             &GameInterfaceManager::SelectItemsItemByButton,
                             &GameInterfaceManager::SelectBagsItemByButton};
    for (int bar = 0; bar < 4; ++bar) {
        const auto& [list, slots] = bars[bar];
        // An entry with no slot at its position, or whose slot object cannot be resolved, does not
        // end the search: a later entry with the same id, on this bar or the next, still gets its
        // chance.
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].id == id && i < slots->size())
                if (GameObject* slot = hud->Obj((*slots)[i])) {
                    (hud->*select[bar])(slot);
                    return true;
                }
    }
    return false;
}

void AddActionCommands(engine::harness::CommandTable& t) {
    t.Add("hand",
          "hand [ID]: what the farmer holds and the action buttons show; with ID, presses the slot of the first entry "
          "with that id on the tool, seed, item, then bag bar (Hand: empties the hand)",
          [](Context& c) {
              GameInterfaceManager* hud = GameInterfaceManager::Instance();
              if (!hud) return Result::Fail("hand: the scene has no HUD");
              if (c.words.size() > 1) return Result::Fail("usage: hand [ID]");
              if (c.words.empty()) return Result::Value(hand(*hud));
              const std::string& id = c.words[0];
              // "Hand" is taken as a keyword before the bars are searched, so an entry with that
              // id could not be selected by this command.
              if (id == "Hand") {
                  hud->ResetItemInHand();
              } else if (!SelectFromBars(id)) {
                  return Result::Fail("hand: no bar holds " + id);
              }
              // One frame runs between the press and the answer, so what the HUD updates in that
              // frame is already in the reported state.
              engine::harness::StepFrames(1);
              return Result::Value(hand(*hud));
          });
    t.Add("button", "button NAME: the action hub's ActionButton with the HUD object of that name, then one frame",
          [](Context& c) {
              if (c.words.size() != 1) return Result::Fail("usage: button NAME");
              ActionController* hub = ActionController::Instance();
              if (!hub) return Result::Fail("button: the scene has no action hub");
              GameInterfaceManager* hud = GameInterfaceManager::Instance();
              // The search includes inactive objects, so a hidden button can be named as well. A
              // scene without a HUD ends in the same error as an unknown name.
              GameObject* o = hud ? underHud(*hud, c.words[0]) : nullptr;
              if (!o) return Result::Fail("button: the HUD has no " + c.words[0]);
              hub->ActionButton(o);
              engine::harness::StepFrames(1);
              return Result::Ok();
          });
    t.Add("stamina",
          "stamina [KEY | use COST | charge ID | collapse]: stamina, max, fallingDown, controllable, canSelect and "
          "the farmer's pose (or one of them); use (a whole COST), charge and collapse act first",
          [](Context& c) {
              if (!DataManager::Slot()) return Result::Fail("stamina: no profile is loaded");
              if (c.words.empty()) return Result::Value(stamina());
              const std::string& what = c.words[0];
              double n = 0;
              int cost = 0;
              // A COST that is no number or does not convert to an integer makes this condition
              // false and falls through to the last branch, where two words produce the usage
              // text. Nothing is spent in that case.
              if (what == "use" && c.words.size() == 2 && number(c.words[1], n) && engine::DoubleToInteger(n, cost)) {
                  ActionController::UseStamina(cost);
              } else if (what == "charge" && c.words.size() == 2) {
                  ActionController::UsedStamina(c.words[1]);
              } else if (what == "collapse" && c.words.size() == 1) {
                  // Collapse asks for a hub in the scene first; use and charge go ahead without
                  // that check.
                  if (!ActionController::Instance()) return Result::Fail("stamina: the scene has no action hub");
                  ActionController::StartFallingDown();
              } else {
                  // A single remaining word is looked up as a key of the full state, so "stamina
                  // pose" answers with the pose alone. The contains check has to come before the
                  // indexing, and it also sends a bare "use" or "charge" to the usage text. A
                  // field added to the state becomes readable here without further code.
                  Json all = stamina();
                  if (c.words.size() != 1 || !all.contains(what))
                      return Result::Fail(
                          "usage: stamina [stamina|max|fallingDown|controllable|canSelect|pose | use COST | charge ID | "
                          "collapse]");
                  return Result::Value(all[what]);
              }
              return Result::Value(stamina());
          });
    t.Add("freeze", "freeze S: takes the input away for S seconds of game time (the verbs' input freeze)",
          [](Context& c) {
              double s = 0;
              // The range test relies on number having refused NaN, which would slip through both
              // comparisons.
              if (c.words.size() != 1 || !number(c.words[0], s) || s < 0 || s > engine::harness::kMaxSeconds)
                  return Result::Fail("usage: freeze S (0 to 86400)");
              if (!ActionController::Instance()) return Result::Fail("freeze: the scene has no action hub");
              // No frame is stepped here, so the script's next command begins with the freeze just
              // requested.
              ActionController::FreezingForAWhile(static_cast<float>(s));
              return Result::Ok();
          });
}

}  // namespace app
