// Fishing and the fish pond: fishing, fish, pond.
#include <cmath>
#include <cstdlib>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "farm/FishInfoScript.h"
#include "farm/FishPondManager.h"
#include "farm/FishPondUIController.h"
#include "farm/FishingManager.h"
#include "shell/ActionController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"

namespace app {

using Brindle::ActionController;
using Brindle::DataManager;
using Brindle::FishPondManager;
using Brindle::FishPondUIController;
using Brindle::GameInterfaceManager;
using Brindle::PlayerController;
using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// How long a selection from a bar, or from no bar, takes the hand.
constexpr float kSelection = 1.3f;

// Rounds in double, so 1.23456f answers as 1.23 without a float's trailing digits.
double round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

// Both bounds are inclusive: with 1 and 99, "0" and "100" fail and "99" passes. Trailing
// characters and empty text fail too, and out keeps its old value, which is how a caller's default
// survives.
bool whole(const std::string& text, int& out, int lo, int hi) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// A soft result carries an error without going through Result::Fail. The commands below use it
// when a wait runs out, and Fail for wrong words or missing objects.
Result soft(const std::string& error) {
    Result r;
    r.soft = true;
    r.error = error;
    return r;
}

// The catch list as runs of one id: [[ID, COUNT], ...].
Json runs(const std::vector<std::string>& list) {
    Json out = Json::array();
    for (const std::string& id : list) {
        // Joins neighbours alone, so the order of the catches survives: A, A, B, A gives
        // [[A,2],[B,1],[A,1]].
        if (!out.empty() && out.back()[0] == id) out.back()[1] = out.back()[1].get<int>() + 1;
        else out.push_back(Json::array({id, 1}));
    }
    return out;
}

// Gathers the state in one object whose keys are also the words "fishing KEY" accepts. Farmer,
// pose, HUD and manager may each be absent; their members then answer null, false or an empty
// string, so the command still works in a scene that lacks them.
Json fishing(const ActionController& hub) {
    auto* farmer = PlayerController::instance();
    auto* pose = Brindle::PlayerAnimation::instance();
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    // The rod member tests the start of this object's name, so a model named "FishingRod" plus any
    // suffix counts as the rod.
    GameObject* tool = farmer ? farmer->ToolInHand() : nullptr;
    GameObject* headAnchor = farmer ? farmer->head.Resolve(farmer->gameObject) : nullptr;
    Json head = nullptr;
    if (headAnchor)
        for (auto* child : headAnchor->transform.children())
            if (child->gameObject->alive() && !child->gameObject->destroyPending()) {
                // The first living child of the head anchor names the carried model; one awaiting
                // destruction is skipped so that an item just put away isn't reported.
                head = child->gameObject->name;
                break;
            }
    Json list = nullptr;
    // An empty catch list answers as [], which keeps it apart from null, the answer without a
    // manager.
    if (auto* m = Brindle::FishingManager::Find()) list = runs(m->list);
    return Json{{"isFishing", hub.isFishing},
                {"isCancelFishing", hub.isCancelFishing},
                {"fishingTime", round2(hub.fishingTime)},
                {"waitTime", round2(hub.waitTime)},
                {"controllable", ActionController::controllable},
                {"action", ActionController::action},
                {"inHand", PlayerController::inHand},
                {"toolIndex", PlayerController::toolIndex},
                {"buttonA", hud ? hud->IconA() : ""},
                {"pose", pose ? pose->StateName() : ""},
                {"rod", tool != nullptr && tool->alive() && tool->name.rfind("FishingRod", 0) == 0},
                {"head", head},
                {"list", list}};
}

// Stands the farmer on the object as a walk up to it leaves him: there, facing its way, stopped.
bool standAt(const std::string& name) {
    // Returns false and moves nothing when the farmer or the named object is missing.
    auto* farmer = PlayerController::instance();
    GameObject* spot = GameObject::Find(name);
    if (!farmer || !spot) return false;
    // The old walk target and path are cleared before the move, so that they can't lead the farmer
    // away from the spot. The agent is warped as well as the transform, which keeps the two at one
    // place.
    ActionController::ResetPoint();
    if (auto* agent = farmer->agent()) {
        agent->ResetPath();
        agent->Warp(spot->transform.position());
    }
    farmer->transform().setPosition(spot->transform.position());
    farmer->transform().setRotation(spot->transform.rotation());
    ActionController::moving = false;
    return true;
}

// Both parts are needed: the action may already be on offer while a selection still holds the
// farmer's control.
bool controlAnd(const char* action) {
    return ActionController::controllable && ActionController::action == action;
}

// "ButtonAction" as the button command presses it, then one frame.
bool pressAction(ActionController& hub) {
    // Calls the hub's handler directly, without a pointer event, so nothing lying over the button
    // can take the press. False means that no HUD or button was found; it says nothing of what the
    // press achieved.
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    GameObject* button = hud ? hud->Obj(hud->buttonA) : nullptr;
    if (!button) return false;
    hub.ActionButton(button);
    engine::harness::StepFrames(1);
    return true;
}

// Being active isn't enough here: a panel whose anchored height equals kParked counts as put away.
// Null, or an object without a RectTransform, answers false.
bool onScreen(GameObject* o) {
    auto* r = o ? engine::RectTransform::Of(o) : nullptr;
    return o && o->activeInHierarchy() && r && r->anchoredPosition.y != GameInterfaceManager::kParked;
}

// The pond's contents come from the profile, while panel describes what the interface shows, so
// the two can be compared. Without a profile maxSlot is 0 and fish is empty.
Json pond() {
    const Brindle::FishPondProfile* p = DataManager::fishPondProfile;
    Json fish = Json::array();
    if (p)
        for (const auto& f : p->data) fish.push_back(Json::array({f.id, f.finishTime}));
    Json panel = nullptr;
    FishPondUIController* ui = FishPondUIController::instance;
    // panel stays null unless the panel exists and is shown.
    if (ui && ui->IsShown()) {
        Json rows = Json::array();
        for (Brindle::FishInfoScript* row : ui->fishInfoList) {
            // Inactive rows are left out, so a position in rows is the K that "pond take K"
            // expects.
            if (!row->gameObject->activeSelf()) continue;
            auto* img = row->spr.Get<engine::Image>(row->gameObject);
            auto* name = row->nameLB.Get<engine::Text>(row->gameObject);
            rows.push_back(Json::array({row->data.id, name ? name->text : "",
                                        img && img->sprite ? img->sprite->name : ""}));
        }
        // Each widget may fail to resolve; its member then falls back to an empty string, false or
        // null.
        auto* label = ui->amountSlotLB.Get<engine::Text>(ui->gameObject);
        auto* buy = ui->buySlotBT.Get<engine::Button>(ui->gameObject);
        GameObject* popup = ui->buySlotPopupTrf.Resolve(ui->gameObject);
        auto* popupText = ui->buySlotPopupLB.Get<engine::Text>(ui->gameObject);
        panel = Json{{"label", label ? label->text : ""},
                     {"rows", rows},
                     {"buyButton", buy && buy->interactable},
                     {"popup", onScreen(popup) && popupText ? Json(popupText->text) : Json(nullptr)}};
    }
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    return Json{{"maxSlot", p ? p->maxSlot : 0},
                {"fish", fish},
                {"full", FishPondManager::IsMax()},
                {"inHand", PlayerController::inHand},
                {"panel", panel},
                {"inApp", hud && onScreen(hud->PanelObject("InApp"))}};
}

// Looks at direct children, inactive ones included. A null parent gives null, so an unresolved
// reference can be passed straight in, and pressButton takes the null result in turn.
GameObject* childNamed(GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (auto* c : parent->transform.children())
        if (c->gameObject->name == name) return c->gameObject;
    return nullptr;
}

// True tells that a Button was found and pressed, not that the press had an effect. The one frame
// afterwards lets the interface respond before the next read.
bool pressButton(GameObject* o) {
    auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!b) return false;
    b->Press();
    engine::harness::StepFrames(1);
    return true;
}

}  // namespace

// The state is read back after the steps of a command, so each successful answer shows where the
// action left the scene.
void AddFishCommands(engine::harness::CommandTable& t) {
    t.Add("fishing",
          "fishing [KEY]: the cast's state (isFishing, isCancelFishing, fishingTime, waitTime), controllable, action, "
          "inHand, toolIndex, buttonA, pose, rod (its model in hand), head (the carried model) and the scene's catch "
          "list as runs [[ID, COUNT], ...] (null without a FishingManager), or one of them",
          [](Context& c) {
              ActionController* hub = ActionController::Instance();
              if (!hub) return Result::Fail("fishing: the scene has no action hub");
              Json all = fishing(*hub);
              if (c.words.empty()) return Result::Value(all);
              // A key is checked against the object just built, so a new member of fishing()
              // becomes a valid KEY without a change here.
              if (c.words.size() != 1 || !all.contains(c.words[0])) return Result::Fail("usage: fishing [KEY]");
              return Result::Value(all[c.words[0]]);
          });
    t.Add("fish",
          "fish spot [N] | cast | reel | bite | catch: stands the farmer at FishingSpot<N> (1) with the rod in hand "
          "until he may fish; presses the action button (cast, reel); steps until the bite (30 s) or until the catch "
          "gives control back (5 s), answering fishing (with waited, and catch)",
          [](Context& c) {
              ActionController* hub = ActionController::Instance();
              if (!hub) return Result::Fail("fish: the scene has no action hub");
              const std::string what = c.words.empty() ? "" : c.words[0];
              if (what == "spot" && c.words.size() <= 2) {
                  // "fish spot" alone uses 1, and "fish spot 3" looks for FishingSpot3. The spot
                  // is checked before the hand changes, so a wrong number leaves the farmer as he
                  // was.
                  int n = 1;
                  if (c.words.size() == 2 && !whole(c.words[1], n, 1, 99)) return Result::Fail("usage: fish spot [N]");
                  const std::string spot = "FishingSpot" + std::to_string(n);
                  if (!GameObject::Find(spot)) return Result::Fail("fish: the scene has no " + spot);
                  // A rod already in hand isn't selected again.
                  if (PlayerController::inHand != "Fishing" && !SelectFromBars("Fishing"))
                      return Result::Fail("fish: no bar holds the rod (Fishing)");
                  // The fixed 1.3 s comes before the wait for control, because control is taken a
                  // moment after the selection; asked at once, the wait could end before the
                  // selection had begun.
                  engine::harness::StepSeconds(kSelection);
                  // The rod comes into the hand first, then the farmer stands at the water.
                  if (!engine::harness::StepUntil([] { return ActionController::controllable; }, 3.0f))
                      return soft("fish: the rod never came into the hand");
                  standAt(spot);
                  // Standing at the spot isn't enough: the hub must offer "Fishing" as its action
                  // before a cast can be pressed.
                  if (!engine::harness::StepUntil([] { return controlAnd("Fishing"); }, 3.0f))
                      return soft("fish: the farmer at " + spot + " faced no fishing water within 3 s");
                  return Result::Value(fishing(*hub));
              }
              // Both words press the same button; what the press does depends on the state the hub
              // is in at that moment.
              if ((what == "cast" || what == "reel") && c.words.size() == 1) {
                  if (!pressAction(*hub)) return Result::Fail("fish: the HUD has no ButtonAction");
                  return Result::Value(fishing(*hub));
              }
              if ((what == "bite" || what == "catch") && c.words.size() == 1) {
                  const bool bite = what == "bite";
                  // Without this test the wait below would end at once, since its condition is
                  // that isFishing is false, and a bite would be reported with no line out.
                  if (bite && !hub->isFishing) return Result::Fail("fish: no line is out");
                  const double start = engine::Time::time;
                  // A bite is seen as isFishing turning false. The catch is over when control is
                  // back and both isFishing and isCancelFishing are false, so a cancelled cast is
                  // waited out as well.
                  bool done = bite ? engine::harness::StepUntil([hub] { return !hub->isFishing; }, 30.0f)
                                   : engine::harness::StepUntil(
                                         [hub] { return ActionController::controllable && !hub->isFishing &&
                                                        !hub->isCancelFishing; },
                                         5.0f);
                  // Read after the wait, so the answer is the state at the bite or at the end.
                  // waited is game time to two decimals: 12.3456 s gives 12.35.
                  Json out = fishing(*hub);
                  out["waited"] = std::round((engine::Time::time - start) * 100.0) / 100.0;
                  // The rod still in hand means that no catch replaced it, so catch is null;
                  // otherwise catch is the id now held.
                  if (!bite) out["catch"] = PlayerController::inHand == "Fishing" ? Json(nullptr)
                                                                                  : Json(PlayerController::inHand);
                  // A timeout puts the whole state in its error text, since a soft result made
                  // here carries no value.
                  if (!done) return soft("fish: " + what + " did not come in time: " + out.dump());
                  return Result::Value(out);
              }
              return Result::Fail("usage: fish spot [N] | cast | reel | bite | catch");
          });
    t.Add("pond",
          "pond [KEY | add ID | open | take K | buy | grow D]: the pond (maxSlot, fish [[ID, FINISHTIME], ...], full, "
          "inHand, the panel or null, inApp); add, open, take and buy act as the farmer and the panel's buttons "
          "would (FarmScene), grow runs the nights",
          [](Context& c) {
              if (!DataManager::fishPondProfile) return Result::Fail("pond: no profile is loaded");
              if (c.words.empty()) return Result::Value(pond());
              const std::string what = c.words[0];
              // Keys are tried before the verbs. This is unambiguous as long as no member of
              // pond() is named add, open, take, buy or grow.
              if (c.words.size() == 1 && pond().contains(what)) return Result::Value(pond()[what]);
              int n = 0;
              // Stands ahead of the hub and HUD checks because the nights run on the pond's
              // manager alone, so grow also works in a scene without them.
              if (what == "grow" && c.words.size() == 2 && whole(c.words[1], n, 1, 2)) {
                  FishPondManager::CheckGrowthEndDay(n);
                  return Result::Value(pond());
              }
              if (what == "grow") return Result::Fail("usage: pond grow 1|2");
              ActionController* hub = ActionController::Instance();
              GameInterfaceManager* hud = GameInterfaceManager::Instance();
              if (!hub || !hud) return Result::Fail("pond: the scene has no action hub or HUD");
              if ((what == "add" && c.words.size() == 2) || (what == "open" && c.words.size() == 1)) {
                  const bool add = what == "add";
                  // One word serves twice: "FishPond" names the stand point FishPondStandPoint and
                  // is also the action waited for once the farmer stands there. "FishBoard" does
                  // the same for open.
                  const char* facing = add ? "FishPond" : "FishBoard";
                  const std::string stand = std::string(facing) + "StandPoint";
                  if (!GameObject::Find(stand)) return Result::Fail("pond: the scene has no " + stand);
                  // Empties the hand first, so that open is pressed with nothing held and add with
                  // the chosen item.
                  hud->ResetItemInHand();
                  // An id that no bar holds is selected through the HUD directly, so add isn't
                  // limited to what the bars show.
                  if (add && !SelectFromBars(c.words[1])) hud->SelectItem(c.words[1]);
                  // The hand's selection shows for a while, its control taken a moment after the press.
                  engine::harness::StepSeconds(add ? kSelection : 0.0f);
                  if (!engine::harness::StepUntil([] { return ActionController::controllable; }, 3.0f))
                      return soft("pond: the hand never came back");
                  standAt(stand);
                  if (!engine::harness::StepUntil([facing] { return controlAnd(facing); }, 3.0f))
                      return soft(std::string("pond: the farmer never faced the ") + facing);
                  pressAction(*hub);
                  if (add) {
                      // Add has no condition to wait for, so it gives the action one second and
                      // lets the answer show whether the fish went in. Open can wait for the panel
                      // itself.
                      engine::harness::StepSeconds(1.0f);
                  } else if (!engine::harness::StepUntil(
                                 [] { return FishPondUIController::instance && FishPondUIController::instance->IsShown(); },
                                 3.0f)) {
                      return soft("pond: the panel did not show");
                  }
                  return Result::Value(pond());
              }
              // The verbs from here on work the panel, so it must already be up; "pond open"
              // brings it up.
              FishPondUIController* ui = FishPondUIController::instance;
              if (!ui || !ui->IsShown()) return Result::Fail("pond: the panel is not on screen");
              if (what == "take" && c.words.size() == 2 && whole(c.words[1], n, 0, 9999)) {
                  // K counts the active rows from 0, as the answer's rows do: with the first of
                  // three rows inactive, "take 1" means the third.
                  std::vector<Brindle::FishInfoScript*> shown;
                  for (auto* row : ui->fishInfoList)
                      if (row->gameObject->activeSelf()) shown.push_back(row);
                  if (static_cast<size_t>(n) >= shown.size()) return Result::Fail("pond: the panel has no row " + c.words[1]);
                  // The id is copied before the press, because taking the fish may change or hide
                  // the row it came from.
                  const std::string id = shown[static_cast<size_t>(n)]->data.id;
                  if (!pressButton(shown[static_cast<size_t>(n)]->getBT.Resolve(shown[static_cast<size_t>(n)]->gameObject)))
                      return Result::Fail("pond: row " + c.words[1] + " has no take button");
                  engine::harness::StepSeconds(kSelection);
                  // Waits for this very fish and for control, so that a following command can act
                  // with it at once.
                  if (!engine::harness::StepUntil(
                          [id] { return PlayerController::inHand == id && ActionController::controllable; }, 3.0f))
                      return soft("pond: the fish never came into the hand");
                  return Result::Value(pond());
              }
              if (what == "buy" && c.words.size() == 1) {
                  // Buying takes two presses: the first is to bring up the popup, the second
                  // confirms in it. Each is followed by a frame, and the answer is read after the
                  // second.
                  if (!pressButton(ui->buySlotBT.Resolve(ui->gameObject)))
                      return Result::Fail("pond: the panel has no buy button");
                  if (!pressButton(childNamed(ui->buySlotPopupTrf.Resolve(ui->gameObject), "Confirm")))
                      return Result::Fail("pond: the buy popup has no Confirm button");
                  return Result::Value(pond());
              }
              return Result::Fail("usage: pond [add ID | open | take K | buy | grow D]");
          });
}

}  // namespace app
