// Harness commands of the mini-games and their server: signed-in,
// minigame-wait, mgapi; the active mine: activemine, dig, stair. Each answers
// one JSON line; a command that sends requests to the server returns only
// once no mini-game request is in flight.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <chrono>
#include <string>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "data/TextManager.h"
#include "data/kit/DragDrop.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "online/MiniGameAPI.h"
#include "events/MiniGameShop.h"
#include "events/RareOre.h"
#include "farm/ActiveMine.h"
#include "farm/MushroomHouse.h"
#include "farm/OreMine.h"
#include "farm/ShowBonus.h"
#include "online/Push.h"
#include "shell/WarningDialog.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/nav/WaypointMover.h"
#include "engine/render/Camera.h"
#include "shell/GameInterfaceManager.h"
#include "online/CloudAuth.h"
#include "online/Social.h"

namespace app {

using namespace Brindle;
using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Succeeds when the whole text is one int: "-3" passes, while "", "+5", " 5", "12a" and a number
// too large for int fail. After a failure `out` may still have changed ("12a" leaves 12), so
// callers must test the result before using it.
bool integer(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::string activeScene() { return engine::SceneManager::GetActiveScene().name; }

// Steps until a frame begins and ends with no mini-game request out; the
// stepping itself waits in real time for answers already sent. -1 after 10 s.
int waitForServer() {
    // A steady clock keeps the limit unaffected by changes to the system time. It is checked
    // between frames, so a slow step can run past it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int frames = 0;
    while (std::chrono::steady_clock::now() < until) {
        // Both ends of the frame are sampled because a frame that begins quiet may itself send a
        // request. If an answer arrives during frame 1, that frame began busy and does not count;
        // a quiet frame 2 then ends the wait with 2. At least one frame runs, so success is never
        // 0.
        const bool quietBefore = MiniGameAPI::InFlight() == 0;
        engine::harness::StepFrames(1);
        ++frames;
        if (quietBefore && MiniGameAPI::InFlight() == 0) return frames;
    }
    return -1;
}

// Steps until the next scene runs (its name differs from `from`), 10 s of game time at most.
Result sceneAfter(const std::string& from) {
    // The wait's own result is not used. The scene name is read again after two more frames, and
    // that reading decides between failure and the new scene's name.
    engine::harness::StepUntil([&] { return activeScene() != from; }, 10.0f);
    engine::harness::StepFrames(2);
    if (activeScene() == from) return Result::Fail("the scene did not change");
    return Result::Value(Json{{"scene", activeScene()}});
}

// Runs the layout first, so the centre reflects where the element stands now and not where an
// earlier pass left it.
glm::vec2 centre(GameObject* o) {
    engine::UI::Layout();
    return engine::RectTransform::Of(o)->ScreenCenter();
}

// ---- the server client ----

Json replyJson(const std::optional<MiniGameAPI::Reply>& r, int callbacks) {
    // Stays null when no callback came, which is the normal case for UpdateExitTime, as it is
    // given none. Seconds then reads 0 and callbacks 0.
    Json outcome = nullptr;
    if (r) {
        switch (r->outcome) {
            case MiniGameAPI::Outcome::Found: outcome = "found"; break;
            case MiniGameAPI::Outcome::None: outcome = "none"; break;
            case MiniGameAPI::Outcome::Done: outcome = "done"; break;
            case MiniGameAPI::Outcome::Minutes: outcome = "minutes"; break;
            case MiniGameAPI::Outcome::Failed: outcome = "failed"; break;
        }
    }
    // The minutes field is passed on just for the Minutes outcome. For the others it is null, so a
    // leftover number in the reply can't be mistaken for an answer.
    const bool minutes = r && r->outcome == MiniGameAPI::Outcome::Minutes;
    return Json{{"outcome", outcome},
                {"seconds", r ? Json(r->seconds) : Json(0)},
                {"minutes", minutes ? Json(r->minutes) : Json(nullptr)},
                {"callbacks", callbacks}};
}

// ---- the active mine ----

const char* contentName(BlockItem::Content c) {
    // Content without a case of its own is reported as "covered". The name comes from the content
    // alone and does not look at isReveal.
    switch (c) {
        case BlockItem::Content::Hole: return "hole";
        case BlockItem::Content::Gold: return "gold";
        case BlockItem::Content::Stair: return "stair";
        default: return "covered";
    }
}

// Resolves the reference from the object that owns `from`. A missing object and one without a Text
// component both give "", so a label that can't be found does not fail the whole reply.
std::string labelText(const engine::ObjectRef& ref, const engine::Component* from) {
    GameObject* o = ref.Resolve(from->gameObject);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
}

// Reads the mine's two singletons into one reply and changes nothing, so the mine commands can use
// it as their common answer. Both must exist, since score and credits come from one and the board
// and odds from the other.
Result mineState() {
    ActiveMineManager* m = ActiveMineManager::Instance;
    BlockItemManager* b = BlockItemManager::Instance;
    if (!m || !b) return Result::Fail("the active mine is not running (scene ActiveMineScene)");
    Json board = Json::array();
    int opened = 0;
    // The outer array holds columns, so the block that `dig` calls X Y is board[X][Y], counted
    // from 0 in both directions.
    for (const auto& column : b->blocksList) {
        Json c = Json::array();
        for (BlockItem* block : column) {
            c.push_back(contentName(block->content));
            // Adds the flag as 0 or 1. The count rests on isReveal, not on the content name, so it
            // is the number to trust for how many blocks have been opened.
            opened += block->isReveal;
        }
        board.push_back(c);
    }
    return Result::Value(Json{
        {"score", m->goldAmount},
        {"floor", m->level},
        {"pickaxes", m->pickaxeCredits},
        {"bombs", m->bombCredits},
        {"itemName", m->itemName},
        {"odds", {{"blank", b->probability.blank.Text()}, {"gold", b->probability.gold.Text()},
                  {"stair", b->probability.stair.Text()}}},
        {"hasStair", b->hasStair},
        {"opened", opened},
        {"board", board},
        {"labels", {{"score", labelText(m->scoreText, m)}, {"floor", labelText(m->levelText, m)},
                    {"pickaxe", labelText(m->pickaxeCreditText, m)}, {"bomb", labelText(m->bombCreditText, m)}}}});
}

// Finds the icon by its object name among the draggable items, which is why the tool word must
// match that name exactly, capital letter included. An icon hidden by itself or by a parent is
// passed over.
GameObject* toolIcon(const std::string& tool) {
    if (!ActiveMineManager::Instance) return nullptr;
    for (auto* d : engine::FindObjectsOfType<DragDropItem>())
        if (d->gameObject->name == tool && d->gameObject->activeInHierarchy()) return d->gameObject;
    return nullptr;
}

// A finger drags the tool's icon onto the block and lifts there.
std::string dig(const std::string& tool, int x, int y) {
    // Every check comes before the first pointer event, so a refused dig leaves the input
    // untouched. An empty string means the gesture was carried out, not that the block opened;
    // callers learn that from the board.
    BlockItemManager* b = BlockItemManager::Instance;
    if (!b) return "the active mine is not running";
    if (tool != "Pickaxe" && tool != "Bomb") return "dig Pickaxe|Bomb X Y";
    BlockItem* block = b->At(x, y);
    if (!block) return "no block at " + std::to_string(x) + " " + std::to_string(y);
    GameObject* icon = toolIcon(tool);
    if (!icon) return "the " + tool + " icon is not on screen";
    // Both ends are measured before the press, so the path stays fixed even if the icon follows
    // the finger during the drag.
    const glm::vec2 a = centre(icon), to = centre(block->gameObject);
    engine::Input::PointerDown(a);
    engine::harness::StepFrames(1);
    // Moves in eight equal parts with a frame after each, so the game sees a drag and not a jump.
    // From (100, 100) to (500, 260) the first move lands on (150, 120) and the eighth exactly on
    // the target.
    for (int i = 1; i <= 8; ++i) {
        engine::Input::PointerMove(a + (to - a) * (static_cast<float>(i) / 8.0f));
        engine::harness::StepFrames(1);
    }
    // The release must come at the block's centre, as that is where the tool is dropped. The two
    // frames after it let the drop take effect before a caller reads the board.
    engine::Input::PointerUp(to);
    engine::harness::StepFrames(2);
    return "";
}

// The stair button of the floor, when it shows.
engine::Button* stairButton() {
    BlockItemManager* b = BlockItemManager::Instance;
    if (!b) return nullptr;
    // Goes by which button is active on screen, not by hasStair, and returns the first in column
    // order. Blocks without a button are skipped.
    for (const auto& column : b->blocksList)
        for (BlockItem* block : column)
            if (block->button && block->button->gameObject->activeInHierarchy()) return block->button;
    return nullptr;
}

// Finds the button and hands its path to the registered `press` command, so a stair goes through
// the same route as a typed press. Returns "" on success and otherwise the reason, as `dig` does.
std::string pressStair() {
    engine::Button* stair = stairButton();
    if (!stair) return "no stair shows on this floor";
    // The context is filled by hand as the parser would leave it for one argument: the same path
    // goes in both args and words.
    Context c;
    c.args = engine::ObjectRef::PathOf(stair->gameObject);
    c.words = {c.args};
    Result r = Commands().Find("press")->run(c);
    return r.ok && !r.soft ? "" : r.error;
}

// The pickaxe onto each covered block in board order, until the stair shows (or every block when `all`).
std::string pickaxeThrough(bool untilStair) {
    BlockItemManager* b = BlockItemManager::Instance;
    if (!b) return "the active mine is not running";
    // Column by column, top index first. If the board runs out before a stair appears the result
    // is still "", and the pressStair that follows in `climb` reports the missing stair.
    for (int x = 0; x < b->Columns(); ++x)
        for (int y = 0; y < static_cast<int>(b->blocksList[static_cast<size_t>(x)].size()); ++y) {
            // Tested before each block, so no pickaxe is spent once the stair is known. This also
            // lets a floor whose stair is already open pass through at no cost.
            if (untilStair && b->hasStair) return "";
            if (b->At(x, y)->isReveal) continue;
            // The credits are read afresh for each block because every dig can change them. Blocks
            // opened before the pickaxes ran out stay open, so a failed run is not undone.
            if (ActiveMineManager::Instance->pickaxeCredits <= 0) return "the pickaxes ran out";
            if (std::string e = dig("Pickaxe", x, y); !e.empty()) return e;
        }
    return "";
}

// ---- the idle mini-games ----

double round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// Gives 0 before a save slot exists, so taking a balance does not need a check of its own.
int money() { return DataManager::Slot() ? DataManager::Slot()->Money : 0; }

// Turns an empty text into null, so a reader can tell "nothing shown" from a message without
// comparing strings.
Json orNull(const std::string& s) { return s.empty() ? Json(nullptr) : Json(s); }

// A path that finds nothing counts as not shown, so scenes without an intro panel answer false.
bool introShown(const char* path) {
    GameObject* o = engine::GameObject::FindByPath(path);
    return o && o->activeInHierarchy();
}

Result mushroomState() {
    Mushroom* m = Mushroom::Instance;
    if (!m) return Result::Fail("the mushroom house is not running (scene MiniGameMushroom)");
    // Two separate sources: spots come from the live objects in the scene, num from the saved
    // profile. They are not matched up here, and num is empty when no profile is loaded.
    Json spots = Json::array(), num = Json::array();
    for (ChildMushroom* c : m->mushrooms) spots.push_back(c->statusMR);
    if (DataManager::mushRoomProfile)
        for (const auto& r : DataManager::mushRoomProfile->obj) num.push_back(r.Num);
    // The timer's text and ring are looked up through the scene and each may be missing. The reply
    // then carries "" and 0.0 in place of failing.
    GameObject* text = m->timerText.Resolve(m->gameObject);
    GameObject* ring = m->timerUI.Resolve(m->gameObject);
    auto* t = text ? text->GetComponent<engine::Text>() : nullptr;
    auto* r = ring ? ring->GetComponent<engine::Image>() : nullptr;
    return Result::Value(Json{{"ready", m->minigameReady},
                              {"isPlant", m->isPlant},
                              {"isChecking", m->isChecking},
                              {"hours", m->hourToMake},
                              {"level", m->currentLvl},
                              {"time", static_cast<int64_t>(m->timeOfMushroom)},
                              {"spots", spots},
                              {"num", num},
                              {"panel", m->getUiControl ? m->getUiControl->Shown() : "none"},
                              {"timer", t ? t->text : ""},
                              {"fill", r ? round3(r->fillAmount) : 0.0},
                              {"message", orNull(m->Message())},
                              {"intro", introShown("/Canvas/PanelIntro")}});
}

// Adds what a command earned or cost to a state reply. `before` must be read ahead of the press:
// with 500 before and 650 now paid is 150, and a purchase gives a negative number. A failed result
// has no value and passes through unchanged. The bonus text is whatever was last recorded, as it
// is not reset here.
Result withPaid(Result r, int before) {
    if (r.value) {
        (*r.value)["paid"] = money() - before;
        (*r.value)["bonus"] = orNull(ShowBonus::lastShown);
    }
    return r;
}

Result oreState() {
    OreScript* o = OreScript::Instance;
    if (!o) return Result::Fail("the ore mine is not running (scene MiniGameOre)");
    Json carts = Json::array();
    // Carts are numbered from 1 in the game but from 0 in the reply, so carts[0] is cart 1 with
    // its own label and button.
    for (int n : {1, 2}) {
        OreScript::Cart& c = o->cart(n);
        GameObject* label = o->ref(n == 1 ? o->timer1Text : o->timer2Text);
        GameObject* button = o->ref(n == 1 ? o->buttonSell1 : o->buttonSell2);
        auto* t = label ? label->GetComponent<engine::Text>() : nullptr;
        auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
        // A cart counts as selling through both phases, the draining and the closing that follows.
        // `ore sell` waits on the same two flags, so its reply normally shows false here.
        carts.push_back(Json{{"timer", static_cast<int64_t>(c.timer)},
                             {"sellable", c.canSell},
                             {"selling", c.isSelling || c.closing},
                             {"label", t ? t->text : ""},
                             {"bar", c.bar ? round3(c.bar->value) : 0.0},
                             {"button", b && b->interactable}});
    }
    Json moles = Json::array(), badges = Json::array();
    // Sorted by moleID because the search order is not something to rely on. Stocks and badges are
    // filled in the same pass, so moles[i] and badges[i] belong to the same mole.
    std::vector<MoleScript*> found = engine::FindObjectsOfType<MoleScript>();
    std::sort(found.begin(), found.end(), [](MoleScript* a, MoleScript* b) { return a->moleID < b->moleID; });
    for (MoleScript* m : found) {
        moles.push_back(MoleScript::Stock(m->moleID));
        badges.push_back(m->BadgeShown());
    }
    // Asks for the box's own active flag, unlike the checks elsewhere that include the parents, so
    // it can read true while a parent hides it.
    GameObject* box = o->ref(o->diamondBox);
    return Result::Value(Json{{"ready", o->minigameReady},
                              {"carts", carts},
                              {"moles", moles},
                              {"badges", badges},
                              {"diamondBox", box && box->activeSelf()},
                              {"message", orNull(o->Message())},
                              {"intro", introShown("/Canvas/PanelIntro")}});
}

// Null stands both for a scene without the dialog and for one where it is not shown. An object in
// its place therefore means that a warning is up.
Json warningJson() {
    WarningDialog* w = WarningDialog::Instance();
    if (!w || !w->IsShown()) return nullptr;
    return Json{{"key", w->ShownKey()}, {"state", w->shopText}};
}

// The rare-ore panel, open or not.
RareOreMinigame* rarePanel() {
    // The instance is preferred; failing that, the search is told to include inactive objects,
    // which is how a closed panel is found. Null means the scene has none.
    if (RareOreMinigame::Instance) return RareOreMinigame::Instance;
    auto all = engine::FindObjectsOfType<RareOreMinigame>(true);
    return all.empty() ? nullptr : all[0];
}

Result rareOreState() {
    RareOreMinigame* p = rarePanel();
    if (!p) return Result::Fail("the rare-ore panel is not in this scene");
    // The gauge, its bar and its close button are each optional. Every field built on them has a
    // fallback, so a panel that was never opened still gives a full reply.
    SliderContoller* g = p->Gauge();
    engine::Slider* bar = g ? g->Bar() : nullptr;
    GameObject* close = g ? g->closeButton.Resolve(g->gameObject) : nullptr;
    Json prize = nullptr;
    // The prize is a pair of kind and value. Kind "money" with "250" becomes {"money": 250}, so
    // its text must be a number; other kinds give {"ore": value} with the text unchanged.
    if (g && g->lastPrize) {
        if (g->lastPrize->first == "money") prize = Json{{"money", std::stoi(g->lastPrize->second)}};
        else prize = Json{{"ore", g->lastPrize->second}};
    }
    return Result::Value(Json{{"open", p->gameObject->activeInHierarchy()},
                              {"moleID", p->moleID},
                              {"label", p->Label()},
                              {"playing", p->isPlayingMinigame},
                              {"closeButton", close && close->activeInHierarchy()},
                              {"value", bar ? round3(bar->value) : 0.0},
                              {"speed", g ? g->valueChanger : 0.0f},
                              {"prize", prize},
                              {"warning", warningJson()}});
}

// Runs `press` as if PATH had been typed, so button commands share its checks and errors. Callers
// pass a failed result straight back.
Result pressPath(const std::string& path) {
    Context p;
    p.args = path;
    p.words = {path};
    return Commands().Find("press")->run(p);
}

// The screen point of a world object as the main camera shows it.
std::optional<glm::vec2> onScreen(GameObject* o) {
    // Drops the depth and does not test whether the point lies inside the screen. Null covers both
    // a missing camera and a missing object.
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !o) return std::nullopt;
    const glm::vec3 p = cam->WorldToScreenPoint(o->transform.position());
    return glm::vec2(p.x, p.y);
}

Result minigamesState() {
    auto* shop = MiniGameShopInterfaceManager::instance;
    auto* popup = MiniGamePopupInterfaceManager::instance;
    if (!shop || !popup) return Result::Fail("no mini-game shop in this scene");
    Json entries = Json::array();
    for (MiniGameControl* c : shop->minigameList) entries.push_back(c->data.Id);
    Json shown = nullptr;
    // The popup is described only while it is open and has an entry; otherwise the member is null.
    // Name and detail go through TextManager, so the reply holds the texts and not their keys.
    if (popup->IsOpen() && popup->data)
        shown = Json{{"id", popup->data->Id},
                     {"name", TextManager::GetText(popup->data->Name)},
                     {"detail", TextManager::GetText(popup->data->DetailID)},
                     {"cost", popup->data->Diamond}};
    return Result::Value(Json{{"entries", entries}, {"popup", shown}, {"launching", popup->launching}});
}

}  // namespace

void AddMiniGameCommands(engine::harness::CommandTable& t) {
    t.Add("signed-in",
          "signed-in [UID TOKEN]: the state a finished sign-in leaves (the social player UID, TOKEN as the cloud's "
          "ID token), no network; bare: signed out. {\"loggedIn\", \"userId\"}",
          [](Context& c) {
              // The social state and the cloud token are changed together, so the two sides agree
              // on whether someone is signed in. A wrong number of words fails before either is
              // touched.
              if (c.words.size() == 2) {
                  Social::Info.loggedIn = true;
                  Social::Info.userId = c.words[0];
                  CloudAuth::UseIdToken(c.words[1]);
              } else if (c.words.empty()) {
                  Social::Info.loggedIn = false;
                  Social::Info.userId.clear();
                  CloudAuth::SignOut();
              } else {
                  return Result::Fail("usage: signed-in [UID TOKEN]");
              }
              return Result::Value(Json{{"loggedIn", Social::Info.loggedIn}, {"userId", Social::Info.userId}});
          });
    t.Add("minigame-wait",
          "minigame-wait: steps frames until a frame begins and ends with no mini-game request in flight (10 s of "
          "real time at most). {\"frames\"}",
          [](Context&) {
              const int frames = waitForServer();
              if (frames < 0) return Result::Fail("mini-game requests still in flight after 10 s");
              return Result::Value(Json{{"frames", frames}});
          });
    t.Add("mgapi",
          "mgapi OP [SLOT]: one mini-game server operation by name (CheckMushroom, CheckMine, StoreMushroom, "
          "StartMining, GetMushroom, DiscardMushroom, StopMining, CheckRareOre, UpdateExitTime) on the scene's "
          "client (added if none). {\"outcome\", \"seconds\", \"minutes\", \"callbacks\"}",
          [](Context& c) {
              if (c.words.empty() || c.words.size() > 2) return Result::Fail("usage: mgapi OP [SLOT]");
              // Slot 1 is the default. The slot reaches CheckMine, StartMining and StopMining;
              // with the other operations it must still be a number but has no effect. Its range
              // is not checked here.
              int slot = 1;
              if (c.words.size() == 2 && !integer(c.words[1], slot)) return Result::Fail("mgapi: SLOT is a number");
              // The client must exist before an operation is called, and a bare scene may not have
              // one.
              if (!MiniGameAPI::instance) engine::World::Get().CreateObject("MiniGameAPI")->AddComponent<MiniGameAPI>();
              // Shared ownership, because a callback can outlive this command: after a timeout the
              // command has returned while the request is still out. A late answer then writes
              // into memory the callback keeps alive, not into a dead local.
              auto got = std::make_shared<std::pair<int, std::optional<MiniGameAPI::Reply>>>();
              auto cb = [got](const MiniGameAPI::Reply& r) {
                  // Counts every call and keeps the last reply, so an operation that answers twice
                  // shows up as callbacks 2.
                  ++got->first;
                  got->second = r;
              };
              const std::string& op = c.words[0];
              if (op == "CheckMushroom") MiniGameAPI::CheckMushroom(cb);
              else if (op == "CheckMine") MiniGameAPI::CheckMine(cb, slot);
              else if (op == "StoreMushroom") MiniGameAPI::StoreMushroom(cb);
              else if (op == "StartMining") MiniGameAPI::StartMining(cb, slot);
              else if (op == "GetMushroom") MiniGameAPI::GetMushroom(cb);
              else if (op == "DiscardMushroom") MiniGameAPI::DiscardMushroom(cb);
              else if (op == "StopMining") MiniGameAPI::StopMining(cb, slot);
              else if (op == "CheckRareOre") MiniGameAPI::CheckRareOre(cb);
              else if (op == "UpdateExitTime") MiniGameAPI::UpdateExitTime();
              else return Result::Fail("mgapi: no operation '" + op + "'");
              // Sending only starts the request, so the reply can't be read until the wait has let
              // the callback run. An unknown operation has already returned and does not wait.
              if (waitForServer() < 0) return Result::Fail("mgapi: requests still in flight after 10 s");
              return Result::Value(replyJson(got->second, got->first));
          });

    t.Add("activemine",
          "activemine [clear | climb N | exit]: the active mine's score, floor, credits, the tool being dragged, "
          "the floor's odds, the board (per column, per row covered|hole|gold|stair) and labels; clear: the "
          "pickaxe onto each covered block in board order; climb N: N floors (pickaxes until the stair, then the "
          "stair); exit: the exit button ({\"scene\"} once the next scene runs)",
          [](Context& c) {
              if (c.words.empty()) return mineState();
              if (c.words[0] == "exit" && c.words.size() == 1) {
                  ActiveMineManager* m = ActiveMineManager::Instance;
                  if (!m) return Result::Fail("the active mine is not running");
                  GameObject* exit = engine::GameObject::FindByPath("/Canvas/ExitButton");
                  if (!exit) return Result::Fail("no exit button");
                  Context p;
                  p.args = "/Canvas/ExitButton";
                  p.words = {p.args};
                  // A press that fails returns at once; otherwise the command would step through
                  // the full scene timeout for a change that can't come.
                  if (Result r = Commands().Find("press")->run(p); !r.ok) return r;
                  return sceneAfter("ActiveMineScene");
              }
              if (c.words[0] == "clear" && c.words.size() == 1) {
                  if (std::string e = pickaxeThrough(false); !e.empty()) return Result::Fail("activemine clear: " + e);
                  return mineState();
              }
              int n = 0;
              // The bound keeps a mistyped count from running on for very long. N of 0 is allowed
              // and simply answers with the state.
              if (c.words[0] == "climb" && c.words.size() == 2 && integer(c.words[1], n) && n >= 0 && n <= 1000) {
                  // Each floor is two steps in fixed order: uncover until the stair is known, then
                  // press it. An error on the third floor leaves the first two climbed.
                  for (int i = 0; i < n; ++i) {
                      if (std::string e = pickaxeThrough(true); !e.empty()) return Result::Fail("activemine climb: " + e);
                      if (std::string e = pressStair(); !e.empty()) return Result::Fail("activemine climb: " + e);
                  }
                  return mineState();
              }
              return Result::Fail("usage: activemine [clear | climb N | exit]");
          });
    t.Add("dig",
          "dig Pickaxe|Bomb X Y: drags that icon onto the block of column X, row Y; answers as activemine",
          [](Context& c) {
              int x = 0, y = 0;
              if (c.words.size() != 3 || !integer(c.words[1], x) || !integer(c.words[2], y))
                  return Result::Fail("usage: dig Pickaxe|Bomb X Y");
              if (std::string e = dig(c.words[0], x, y); !e.empty()) return Result::Fail("dig: " + e);
              return mineState();
          });
    t.Add("stair", "stair: presses the floor's stair button; answers as activemine", [](Context&) {
        if (std::string e = pressStair(); !e.empty()) return Result::Fail("stair: " + e);
        return mineState();
    });
    t.Add("mushroom",
          "mushroom [make H | tap I | discard | exit]: the mushroom house (ready, isPlant, isChecking, hours, level, "
          "time, spots' states, the saved Num of each row, the panel shown, timer text, ring fill, the network "
          "message, intro); make H: that growing-time button; tap I: a finger lifted over spot I, then steps until "
          "its flight ends (30 s at most); discard: the discard button; these add paid and bonus. exit: {\"scene\"}",
          [](Context& c) {
              Mushroom* m = Mushroom::Instance;
              // The bare form comes before the null check because mushroomState reports a missing
              // house itself.
              if (c.words.empty()) return mushroomState();
              if (!m) return Result::Fail("the mushroom house is not running (scene MiniGameMushroom)");
              // Taken ahead of all the presses below, since withPaid needs the balance from before
              // the action.
              const int before = money();
              int n = 0;
              if (c.words[0] == "make" && c.words.size() == 2 && integer(c.words[1], n)) {
                  // The name is built from the typed text, not from the parsed number, so "08"
                  // would look for Make08. The visibility check gives a clear error when another
                  // panel is showing.
                  GameObject* b = engine::GameObject::FindByPath("/Canvas/Controller/PanelMake/Make" + c.words[1]);
                  if (!b || !b->activeInHierarchy()) return Result::Fail("mushroom make: no button of " + c.words[1] + " hours on screen");
                  if (Result r = pressPath(engine::ObjectRef::PathOf(b)); !r.ok) return r;
                  // The wait's result is not checked, so when the limit passes the state is
                  // reported as it then stands.
                  waitForServer();
                  return withPaid(mushroomState(), before);
              }
              if (c.words[0] == "tap" && c.words.size() == 2 && integer(c.words[1], n)) {
                  // Spots count from 0. The range is tested while the index is still signed,
                  // because a negative number cast to size_t would turn into a huge index.
                  if (n < 0 || n >= static_cast<int>(m->mushrooms.size())) return Result::Fail("mushroom tap: no spot " + c.words[1]);
                  ChildMushroom* spot = m->mushrooms[static_cast<size_t>(n)];
                  // The point is worked out once and used for press and release, so the gesture is
                  // a tap in place even if the spot moves in between.
                  auto at = onScreen(spot->gameObject);
                  if (!at) return Result::Fail("mushroom tap: no camera");
                  engine::Input::PointerDown(*at);
                  engine::harness::StepFrames(1);
                  engine::Input::PointerUp(*at);
                  // This frame lets the game react to the release and start the flight. Without it
                  // isMoving could still be false and the wait below would end at once.
                  engine::harness::StepFrames(1);
                  engine::harness::StepUntil([spot] { return !spot->isMoving; }, 30.0f);
                  engine::harness::StepFrames(2);
                  waitForServer();
                  return withPaid(mushroomState(), before);
              }
              if (c.words[0] == "discard" && c.words.size() == 1) {
                  if (Result r = pressPath("/Canvas/Controller/PanelDiscard/Discard"); !r.ok) return r;
                  // Discarding can set several spots moving, so all of them must be at rest before
                  // the state is read. One still in flight keeps the wait going.
                  engine::harness::StepUntil([m] {
                      for (ChildMushroom* s : m->mushrooms)
                          if (s->isMoving) return false;
                      return true;
                  }, 30.0f);
                  engine::harness::StepFrames(2);
                  waitForServer();
                  return withPaid(mushroomState(), before);
              }
              if (c.words[0] == "exit" && c.words.size() == 1) {
                  if (Result r = pressPath("/Canvas/ExitButton"); !r.ok) return r;
                  return sceneAfter("MiniGameMushroom");
              }
              return Result::Fail("usage: mushroom [make H | tap I | discard | exit]");
          });
    t.Add("ore",
          "ore [sell N | exit]: the ore mine (ready, carts: timer, sellable, selling, label, bar, button; the moles' "
          "stocks and badges, the diamond box, the network message, intro); sell N: that cart's sell button, then "
          "steps until its bar drained and the close answered (adds paid and bonus); exit: {\"scene\"}",
          [](Context& c) {
              OreScript* o = OreScript::Instance;
              if (c.words.empty()) return oreState();
              if (!o) return Result::Fail("the ore mine is not running (scene MiniGameOre)");
              int n = 0;
              // The number is limited to the two carts before it is used in a button path and in
              // the cart lookup.
              if (c.words[0] == "sell" && c.words.size() == 2 && integer(c.words[1], n) && (n == 1 || n == 2)) {
                  const int before = money();
                  if (Result r = pressPath("/Canvas/SellButton" + c.words[1]); !r.ok) return r;
                  // Waits for the draining and the closing to end before waiting for the server,
                  // so that a request sent along the way is covered by the second wait and the
                  // payment is in the balance.
                  engine::harness::StepUntil([o, n] { return !o->cart(n).isSelling && !o->cart(n).closing; }, 30.0f);
                  waitForServer();
                  return withPaid(oreState(), before);
              }
              if (c.words[0] == "exit" && c.words.size() == 1) {
                  if (Result r = pressPath("/Canvas/ExitButton"); !r.ok) return r;
                  return sceneAfter("MiniGameOre");
              }
              return Result::Fail("usage: ore [sell N | exit]");
          });
    t.Add("mole", "mole tap ID: a finger down over mole ID; answers as rareore", [](Context& c) {
        if (c.words.size() != 2 || c.words[0] != "tap") return Result::Fail("usage: mole tap ID");
        // Compares the ID as text and taps the first match. The reply is the panel's state, since
        // that shows whether the tap opened it.
        for (MoleScript* m : engine::FindObjectsOfType<MoleScript>())
            if (m->moleID == c.words[1]) {
                auto at = onScreen(m->gameObject);
                if (!at) return Result::Fail("mole tap: no camera");
                engine::Input::PointerDown(*at);
                engine::harness::StepFrames(1);
                engine::Input::PointerUp(*at);
                engine::harness::StepFrames(1);
                return rareOreState();
            }
        return Result::Fail("mole tap: no mole " + c.words[1]);
    });
    t.Add("rareore",
          "rareore [play | close | stop V]: the rare-ore panel (open, moleID, label, playing, closeButton, value, "
          "speed, the last stop's prize, the warning dialog); play / close: its buttons; stop V: the tap judged with "
          "the marker at V, then the 2 s close (adds paid)",
          [](Context& c) {
              RareOreMinigame* p = rarePanel();
              if (c.words.empty()) return rareOreState();
              if (!p) return Result::Fail("the rare-ore panel is not in this scene");
              if (c.words[0] == "play" && c.words.size() == 1) {
                  if (Result r = pressPath("/Canvas/RareOrePanel/Play"); !r.ok) return r;
                  return rareOreState();
              }
              if (c.words[0] == "close" && c.words.size() == 1) {
                  if (Result r = pressPath("/Canvas/RareOrePanel/Close"); !r.ok) return r;
                  return rareOreState();
              }
              double v = 0;
              if (c.words[0] == "stop" && c.words.size() == 2) {
                  char* end = nullptr;
                  // The whole word must be a number: `end` has to reach the terminator, so "0.5x"
                  // fails. The isfinite test turns away "nan", "inf" and values too large, such as
                  // 1e999.
                  v = std::strtod(c.words[1].c_str(), &end);
                  if (c.words[1].empty() || *end || !std::isfinite(v)) return Result::Fail("rareore stop: V is a number");
                  SliderContoller* g = p->Gauge();
                  // A gauge that has already stopped is refused, so one run can't be judged twice
                  // by this command.
                  if (!g || g->isStopped || !g->Bar()) return Result::Fail("rareore stop: the gauge is not running");
                  const int before = money();
                  // Setting the marker and stopping happen with no frame between them. A step here
                  // would let the gauge move the marker away from V before it is judged.
                  g->Bar()->SetValue(static_cast<float>(v));
                  g->Stop();
                  // Runs slightly past the 2 s close, so the panel's closed state and the payment
                  // are in the reply.
                  engine::harness::StepSeconds(2.05f);
                  Result r = rareOreState();
                  if (r.value) (*r.value)["paid"] = money() - before;
                  return r;
              }
              return Result::Fail("usage: rareore [play | close | stop V]");
          });
    t.Add("minigames",
          "minigames [open | view ID | play | close]: the mini-game shop ({\"entries\", \"popup\", \"launching\"}); "
          "open: its HUD panel; view ID: the entry; play / close: the popup's buttons",
          [](Context& c) {
              if (c.words.empty()) return minigamesState();
              if (c.words[0] == "open" && c.words.size() == 1) {
                  GameInterfaceManager* hud = GameInterfaceManager::Instance();
                  if (!hud) return Result::Fail("no HUD in this scene");
                  // Opens the panel through the HUD directly, not by a button press, then gives it
                  // two frames before the state is read.
                  hud->OpenPanel("ShopMiniGame");
                  engine::harness::StepFrames(2);
                  return minigamesState();
              }
              auto* shop = MiniGameShopInterfaceManager::instance;
              if (!shop) return Result::Fail("no mini-game shop in this scene");
              if (c.words[0] == "view" && c.words.size() == 2) {
                  // Presses the entry's own object, found by its Id, so the popup opens the way it
                  // does for a player.
                  for (MiniGameControl* e : shop->minigameList)
                      if (e->data.Id == c.words[1]) {
                          if (Result r = pressPath(engine::ObjectRef::PathOf(e->gameObject)); !r.ok) return r;
                          return minigamesState();
                      }
                  return Result::Fail("minigames view: no entry " + c.words[1]);
              }
              if ((c.words[0] == "play" || c.words[0] == "close") && (c.words.size() == 1 || c.words.size() == 2)) {
                  // Built from the shop's own path, so the buttons are found wherever the shop
                  // sits in the scene.
                  const std::string path = engine::ObjectRef::PathOf(shop->gameObject) + "/Popup/" +
                                           (c.words[0] == "play" ? "Play" : "Close");
                  if (Result r = pressPath(path); !r.ok) return r;
                  Result r = minigamesState();
                  // One member of the answer: `minigames play launching`.
                  if (c.words.size() == 2 && r.value) {
                      // Checked before indexing, so an unknown key gives an error and not a null
                      // that looks like an answer.
                      if (!r.value->contains(c.words[1])) return Result::Fail("minigames: no member " + c.words[1]);
                      r.value = (*r.value)[c.words[1]];
                  }
                  return r;
              }
              return Result::Fail("usage: minigames [open | view ID | play [KEY] | close]");
          });
    t.Add("notifications", "notifications: the pending local notifications [{\"type\", \"title\", \"text\", \"delay\"}]",
          [](Context&) {
              Json out = Json::array();
              // The list can be read only from the scheduler that keeps its notifications in
              // memory. With another kind the answer is an empty list, not a failure.
              auto* pending = dynamic_cast<PendingNotifications*>(&Push::Scheduler());
              if (!pending) return Result::Value(out);
              for (const LocalNotification& n : pending->pending) {
                  // The notification itself carries just an id, so its type is found by comparing
                  // that id with the ones saved under the notif_ keys. It stays "" when none
                  // matches.
                  std::string type;
                  for (const char* k : {"mushroom_collect", "mushroom_spoiled", "mining", "daily"})
                      if (engine::PlayerPrefs::GetInt(std::string("notif_") + k, 0) == n.id) type = k;
                  out.push_back(Json{{"type", type}, {"title", n.title}, {"text", n.message}, {"delay", n.delaySeconds}});
              }
              return Result::Value(out);
          });
}

}  // namespace app
