// Harness commands of the house's life: use, cooking, pot, unpot, cook,
// cookbook, fridge, cupboard, eat, gym. They work the screens as a finger
// would: taps on the house's things and buttons, drags from a cell onto the
// drop area its drag brings up.
#include <string>

#include "app/Commands.h"
#include "app/commands/Gestures.h"
#include "data/DataManager.h"
#include "economy/Cookbook.h"
#include "economy/Cooking.h"
#include "economy/EatManager.h"
#include "economy/Fridge.h"
#include "economy/Gym.h"
#include "economy/ShopButtonInfoScript.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"
#include "village/SkillManager.h"

namespace app {

using namespace Brindle;
using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Seconds of unscaled time, so a changed or zero timeScale neither stretches nor shortens the
// wait. The error text in cookCommand names the same 10 s.
constexpr float kCookLimit = 10.0f;

// Passes args as a single word, so a path containing spaces stays whole and tap takes it as its
// PATH form. Empty args give no words at all. The command must be registered, as the result of
// Find is used directly.
Result run(const char* command, const std::string& args) {
    Context c;
    c.args = args;
    if (!args.empty()) c.words = {args};
    return Commands().Find(command)->run(c);
}

// A null owner or an unknown name gives null, which FingerPress turns into its "not on screen"
// reason, so callers needn't test for it.
GameObject* child(const engine::Component* owner, const char* name) {
    engine::Transform* t = owner ? owner->gameObject->transform.Find(name) : nullptr;
    return t ? t->gameObject : nullptr;
}

// The reference is resolved from the component's own object; a null component gives null.
GameObject* resolve(const engine::ObjectRef& ref, const engine::Component* from) {
    return from ? ref.Resolve(from->gameObject) : nullptr;
}

// Null means that there is no text widget, while an empty string means a widget that shows
// nothing.
Json textOf(const engine::ObjectRef& ref, const engine::Component* owner) {
    auto* t = owner ? ref.Get<engine::Text>(owner->gameObject) : nullptr;
    return t ? Json(t->text) : Json();
}

// One member of an answer when a KEY follows the command's own words.
Result member(Result r, const Context& c, size_t first, const std::string& usage) {
    // first is the number of words the command uses itself. For "use Stove action" it is 1, so the
    // word at index 1 is the key. A failed result passes through with its own error, and a second
    // extra word gets the usage message.
    if (!r.ok || c.words.size() <= first) return r;
    if (c.words.size() != first + 1 || !r.value || !r.value->contains(c.words[first]))
        return Result::Fail("usage: " + usage);
    return Result::Value((*r.value)[c.words[first]]);
}

// ---- cooking ----

Json cookingJson() {
    // Without the screen the answer keeps the same members in their empty form, so a KEY works
    // whether or not the screen exists.
    CookingInterfaceManager* c = CookingInterfaceManager::Instance;
    if (!c) return Json{{"open", false}, {"station", nullptr}, {"tab", "MATERIAL"}, {"materials", Json::array()},
                        {"seasonings", Json::array()}, {"pot", Json::array()}};
    // Seasonings carry an amount beside the id; materials and pot entries are listed by id alone,
    // one per entry.
    Json materials = Json::array(), seasonings = Json::array(), pot = Json::array();
    for (const CookingEntry& e : c->materials) materials.push_back(e.item.id);
    for (const CookingEntry& e : c->seasonings) seasonings.push_back(Json::array({e.item.id, e.item.amount}));
    for (const CookingEntry& e : c->potItems) pot.push_back(e.item.id);
    const bool open = c->IsShown();
    CookingManager* station = c->Station();
    // The station is named while the screen is open, even if the screen still holds one after
    // closing.
    return Json{{"open", open}, {"station", open && station ? Json(station->id) : Json()},
                {"tab", c->tabType == CookingInterfaceManager::TabType::MATERIAL ? "MATERIAL" : "SEASONING"},
                {"materials", materials}, {"seasonings", seasonings}, {"pot", pot}};
}

// The index of the first entry of that id; -1 when none.
int entryIndex(const std::vector<CookingEntry>& list, const std::string& id) {
    // The index also serves as the slot index in potCommand, which relies on entries and slots
    // running in the same order.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].item.id == id) return static_cast<int>(i);
    return -1;
}

// One path serves both directions: find the slot showing the id, then drag it onto the area of the
// other side. The answer is read after the drop, so it shows whether the item moved.
Result potCommand(const Context& c, bool into) {
    const char* name = into ? "pot" : "unpot";
    if (c.words.size() != 1) return Result::Fail(std::string("usage: ") + name + " ID");
    CookingInterfaceManager* screen = CookingInterfaceManager::Instance;
    if (!screen || !screen->IsShown()) return Result::Fail(std::string(name) + ": the cooking screen is not up");
    const std::string& id = c.words[0];
    ItemInbagButtonInfoScript* cell = nullptr;
    if (into) {
        // Materials are searched first, so an id found in both lists is taken from the materials.
        int i = entryIndex(screen->materials, id);
        bool material = i >= 0;
        if (!material) i = entryIndex(screen->seasonings, id);
        if (i < 0) return Result::Fail("pot: no ingredient slot shows " + id);
        const auto tab = material ? CookingInterfaceManager::TabType::MATERIAL : CookingInterfaceManager::TabType::SEASONING;
        // The tab is pressed when the other one is showing, because FingerDrag refuses a cell that
        // isn't active.
        if (screen->tabType != tab)
            if (std::string e = FingerPress(child(screen, material ? "TabMaterial" : "TabSeasoning")); !e.empty())
                return Result::Fail("pot: the tab: " + e);
        auto& slots = material ? screen->materialSlots : screen->seasoningSlots;
        // A list may be longer than its row of slots; an entry past the last slot leaves cell null
        // and is reported below.
        if (static_cast<size_t>(i) < slots.size()) cell = slots[static_cast<size_t>(i)];
    } else {
        const int i = entryIndex(screen->potItems, id);
        if (i < 0) return Result::Fail("unpot: no pot slot shows " + id);
        if (static_cast<size_t>(i) < screen->potSlots.size()) cell = screen->potSlots[static_cast<size_t>(i)];
    }
    if (!cell) return Result::Fail(std::string(name) + ": no slot shows " + id);
    // Resolving the area here is early enough, because FingerDrag tests whether it is active after
    // the drag has begun, which is when the area comes up.
    GameObject* area = resolve(into ? screen->selectedPotArea : screen->selectedIngredientArea, screen);
    if (std::string e = FingerDrag(cell->gameObject, [&] { return area; }); !e.empty())
        return Result::Fail(std::string(name) + ": " + e);
    return Result::Value(cookingJson());
}

Result cookCommand() {
    CookingInterfaceManager* screen = CookingInterfaceManager::Instance;
    if (!screen || !screen->IsShown()) return Result::Fail("cook: the cooking screen is not up");
    // Taken before the press, so that the answer can name the station and its dish even if
    // confirming closes the screen.
    CookingManager* station = screen->Station();
    if (std::string e = FingerPress(child(screen, "Confirm")); !e.empty()) return Result::Fail("cook: " + e);
    const double until = engine::Time::unscaledTime + kCookLimit;
    while (engine::Time::unscaledTime < until) {
        // The station is checked for being alive on each pass, since frames run between passes.
        // The loop ends early when cooking is over, control is back and time runs at normal speed
        // again; any one of these alone could hold while the cooking is still under way.
        const bool busy = station && station->alive() && station->IsCooking();
        if (!busy && ActionController::controllable && engine::Time::timeScale == 1.0f) break;
        engine::harness::StepFrames(1);
    }
    if (!ActionController::controllable) return Result::Fail("cook: control did not come back in 10 s");
    return Result::Value(Json{{"station", station ? Json(station->id) : Json()},
                              {"dish", station ? station->CurrentFood() : ""}});
}

// ---- the cookbook, the fridge, the cupboard ----

Json cookbookJson() {
    CookbookInterfaceManager* b = CookbookInterfaceManager::Instance;
    Json entries = Json::array(), recipes = Json::array();
    if (!b) return Json{{"open", false}, {"entries", entries}, {"selected", nullptr}, {"name", nullptr},
                        {"effect", nullptr}, {"recipes", recipes}};
    for (CookbookInfo* e : b->menuItems) {
        // Inactive entries are left out, so the list matches what the cookbook displays.
        if (!e || !e->gameObject->activeSelf()) continue;
        entries.push_back(Json::array({e->menu.id, e->known, textOf(e->foodName, e)}));
    }
    // Each visible recipe adds what its Shown() returns, giving one element per recipe.
    for (IngredientsInfo* r : b->ingredientsItems)
        if (r && r->gameObject->activeSelf()) recipes.push_back(r->Shown());
    // An empty selectedMenu answers as null, so "nothing selected" can't be mistaken for an id.
    return Json{{"open", b->IsShown()}, {"entries", entries},
                {"selected", b->selectedMenu.empty() ? Json() : Json(b->selectedMenu)},
                {"name", textOf(b->foodName, b)}, {"effect", textOf(b->effect, b)}, {"recipes", recipes}};
}

// The fridge's stacks come from the profile and are answered even without the screen. The bag
// comes from the screen's slots and is empty when there is no screen.
Json fridgeJson() {
    FridgeUIController* f = FridgeUIController::Instance;
    Json stacks = Json::array(), bag = Json::array();
    if (const FridgeProfile* p = DataManager::fridgeProfile)
        for (const ItemInBag& s : p->items) stacks.push_back(Json::array({s.id, s.amount}));
    // Empty slots are skipped. The second value is true when the cell has a drag item and that
    // item is enabled, which tells whether "fridge in" has something to drag.
    if (f)
        for (ItemInbagButtonInfoScript* cell : f->bagSlots)
            if (cell && cell->Data()) bag.push_back(Json::array({cell->Id(), cell->dragdropItem() && cell->dragdropItem()->isEnabled}));
    return Json{{"open", f && f->IsShown()}, {"fridge", stacks}, {"bag", bag}};
}

Result fridgeCommand(const Context& c) {
    if (c.words.empty()) return Result::Value(fridgeJson());
    if (c.words.size() != 2 || (c.words[0] != "in" && c.words[0] != "out"))
        return Result::Fail("usage: fridge [in ID | out ID]");
    FridgeUIController* f = FridgeUIController::Instance;
    if (!f || !f->IsShown()) return Result::Fail("fridge: the fridge screen is not up");
    // "in" searches the bag's slots and drops on the fridge's area; "out" does the reverse.
    // Direction picks both ends, so they must change together.
    const bool in = c.words[0] == "in";
    ItemInbagButtonInfoScript* cell = nullptr;
    // The first slot showing the id is used when several hold the same one.
    for (ItemInbagButtonInfoScript* s : in ? f->bagSlots : f->fridgeSlots)
        if (s && s->Data() && s->Id() == c.words[1]) {
            cell = s;
            break;
        }
    if (!cell) return Result::Fail("fridge: no " + std::string(in ? "bag" : "fridge") + " slot shows " + c.words[1]);
    GameObject* area = resolve(in ? f->selectedFridgeArea : f->selectedBagArea, f);
    if (std::string e = FingerDrag(cell->gameObject, [&] { return area; }); !e.empty())
        return Result::Fail("fridge: " + e);
    return Result::Value(fridgeJson());
}

// A slot without data adds null instead of being skipped, so a position in entries stays the
// position in seasoningsList.
Json cupboardJson() {
    SeasoningCupboardUIController* u = SeasoningCupboardUIController::Instance;
    Json entries = Json::array();
    if (u)
        for (size_t i = 0; i < u->seasoningsList.size(); ++i) {
            ShowBagDataInfo* e = u->Entry(i);
            if (e && e->data) entries.push_back(Json::array({e->data->id, e->data->amount}));
            else entries.push_back(nullptr);
        }
    return Json{{"open", u && u->IsShown()}, {"entries", entries}};
}

// ---- eating and the gym ----

Json eatJson() {
    // Missing profiles answer as zeros, so the same members are present before a game is loaded.
    const ProfileSlot* s = DataManager::Slot();
    const PlayerProfile* p = DataManager::Player();
    return Json{{"stamina", s ? s->Stamina : 0}, {"maxStamina", s ? s->MaxStamina : 0},
                {"overcharge", p ? p->specialAbilities.overcharge : 0},
                {"discount", p ? p->specialAbilities.discount : 0},
                {"animalGrowing", p ? p->specialAbilities.animalGrowing : 0}};
}

// Joins the exercise state, the player's stamina and skill, and what the HUD shows. machine is
// null unless an exercise is running, even if a current machine is still set, and progress is null
// unless the bar is showing.
Json gymJson() {
    ExerciseMachineManager* g = ExerciseMachineManager::Instance();
    const ProfileSlot* s = DataManager::Slot();
    const SkillProfile* sp = DataManager::skillProfile;
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    ShowProgressGroup* bar = ShowProgressGroup::Instance();
    const bool exercising = g && g->isStartExercise;
    return Json{{"exercising", exercising},
                {"machine", exercising && g->currentMachine ? Json(g->currentMachine->id) : Json()},
                {"stamina", s ? s->Stamina : 0}, {"maxStamina", s ? s->MaxStamina : 0},
                {"exerciseTime", sp ? sp->exerciseTime : 0.0f},
                {"skill", SkillManager::GetSkillLevel(SkillManager::STAMINAID)},
                {"buttonA", hud ? Json(hud->IconA()) : Json()},
                {"progress", bar && bar->isShowing ? Json(bar->Value()) : Json()}};
}

// Chains other commands: tap walks the farmer to the object, the action button is pressed, and
// where supplies the answer in which KEY is looked up.
Result useCommand(const Context& c) {
    if (c.words.empty() || c.words.size() > 2) return Result::Fail("usage: use NAME [KEY]");
    GameObject* o = GameObject::Find(c.words[0]);
    if (!o || !o->activeInHierarchy()) return Result::Fail("use: no active object named " + c.words[0]);
    Result tapped = run("tap", engine::ObjectRef::PathOf(o));
    // A soft result stops here too. If the tap was covered or the farmer is still walking, the
    // button could act on something other than the named object.
    if (!tapped.ok || tapped.soft) return tapped;
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    GameObject* button = hud ? hud->Obj(hud->buttonA) : nullptr;
    if (std::string e = FingerPress(button); !e.empty()) return Result::Fail("use: ButtonAction: " + e);
    // One more frame after the press, so that where reads the state the action led to.
    engine::harness::StepFrames(1);
    return member(run("where", ""), c, 1, "use NAME [KEY]");
}

}  // namespace

// Commands that only read pass 0 as first to member, so their first word is already the KEY; use
// passes 1 because NAME comes before it.
void AddHomeCommands(engine::harness::CommandTable& t) {
    t.Add("use",
          "use NAME [KEY]: taps the active object named NAME, waits until the farmer stands (30 s at most), presses "
          "ButtonAction; answers as where",
          [](Context& c) { return useCommand(c); });
    t.Add("cooking", "cooking [KEY]: {open, station, tab, materials, seasonings [[id, amount]], pot} of the cooking screen",
          [](Context& c) { return member(Result::Value(cookingJson()), c, 0, "cooking [KEY]"); });
    t.Add("pot", "pot ID: drags the ingredient slot showing ID (on its tab) onto the pot; answers as cooking",
          [](Context& c) { return potCommand(c, true); });
    t.Add("unpot", "unpot ID: drags the pot slot showing ID back onto the ingredients; answers as cooking",
          [](Context& c) { return potCommand(c, false); });
    t.Add("cook",
          "cook: presses the cooking screen's confirm and steps until control is back (10 s of real time at "
          "most); {station, dish}",
          [](Context& c) { return c.words.empty() ? cookCommand() : Result::Fail("usage: cook"); });
    t.Add("cookbook",
          "cookbook [ID]: {open, entries [[id, known, name]], selected, name, effect, recipes [[sprite]]}; with ID "
          "taps that entry first",
          [](Context& c) {
              if (c.words.size() > 1) return Result::Fail("usage: cookbook [ID]");
              if (c.words.size() == 1) {
                  CookbookInterfaceManager* b = CookbookInterfaceManager::Instance;
                  if (!b || !b->IsShown()) return Result::Fail("cookbook: the cookbook is not up");
                  CookbookInfo* entry = nullptr;
                  // Looks among active entries, the ones the answer lists, so an entry hidden from
                  // the cookbook can't be tapped.
                  for (CookbookInfo* e : b->menuItems)
                      if (e && e->gameObject->activeSelf() && e->menu.id == c.words[0]) entry = e;
                  if (!entry) return Result::Fail("cookbook: no entry " + c.words[0]);
                  if (std::string e = FingerPress(entry->gameObject); !e.empty()) return Result::Fail("cookbook: " + e);
              }
              return Result::Value(cookbookJson());
          });
    t.Add("fridge",
          "fridge [in ID | out ID]: {open, fridge [[id, amount]], bag [[id, draggable]]}; in/out drag a bag slot onto "
          "the fridge or a fridge slot onto the bag first",
          [](Context& c) { return fridgeCommand(c); });
    t.Add("cupboard", "cupboard [KEY]: {open, entries [[id, amount] or null]} of the seasoning cupboard",
          [](Context& c) { return member(Result::Value(cupboardJson()), c, 0, "cupboard [KEY]"); });
    t.Add("eat", "eat ID: the effect of eating ID; {stamina, maxStamina, overcharge, discount, animalGrowing}",
          [](Context& c) {
              if (c.words.size() != 1) return Result::Fail("usage: eat ID");
              // Calls EatManager directly, without a screen or a tap, and answers with the values
              // as they stand right afterwards.
              EatManager::Eat(c.words[0]);
              return Result::Value(eatJson());
          });
    t.Add("gym",
          "gym [KEY]: {exercising, machine, stamina, maxStamina, exerciseTime, skill, buttonA, progress} of the gym",
          [](Context& c) { return member(Result::Value(gymJson()), c, 0, "gym [KEY]"); });
}

}  // namespace app
