// Harness commands of the villagers and the order boards: villager, schedule,
// talk, gift, panel, board, order, orders, dash. Talking and giving go
// through the action button as a player's press does; the boards' buttons are
// tapped as a finger taps them.
#include <string>

#include "engine/io/JsonText.h"

#include "app/Commands.h"
#include "online/CustomManager.h"
#include "online/ServiceSettings.h"
#include "data/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "village/CooperativeInterfaceManager.h"
#include "village/FactoryInterfaceManager.h"
#include "village/NPCMovement.h"
#include "village/NpcControl.h"
#include "village/NpcDialogInterfaceManager.h"
#include "village/NpcManager.h"
#include "village/OrderManager.h"
#include "village/OrderWarning.h"

namespace app {

using namespace Brindle;
using engine::GameObject;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Limit in seconds for one wait. talkTo waits twice, first for the farmer to face the villager and
// then for the panel, so one talk can run for up to 4 seconds of stepped time.
constexpr float kTalkLimit = 2.0f;
// Bounds both the wait for a board to open and the settling loop after a board button is pressed.
constexpr float kBoardLimit = 5.0f;

// An empty string becomes JSON null, so a script can tell "nothing there" from a real value.
Json textOrNull(const std::string& s) { return s.empty() ? Json() : Json(s); }

// The answer, or the member that the words from `first` on name, one level a word
// (a number picks from a list).
Result select(Result r, const Context& c, size_t first) {
    // A failed result, a result without a value, or a command with no words left passes through
    // unchanged, so a command can wrap its answer in this without checking it first.
    if (!r.ok || c.words.size() <= first || !r.value) return r;
    Json at = *r.value;
    for (size_t i = first; i < c.words.size(); ++i) {
        const std::string& k = c.words[i];
        // Keys are tried before list positions, so a word made of digits still names a member when
        // the value reached is an object.
        if (at.is_object() && at.contains(k)) {
            at = at[k];
        } else if (at.is_array() && !k.empty() && k.find_first_not_of("0123456789") == std::string::npos &&
                   k.size() < 6 && std::stoul(k) < at.size()) {
            // The word was checked to be digits only and shorter than six characters before stoul
            // sees it, so the conversion cannot throw or overflow, and the position was compared
            // with the list's size. With `orders Cooperative offers 0 reward` the walk goes
            // object, object, list, object and ends on one number.
            at = at[std::stoul(k)];
        } else {
            // The text shows the value reached so far rather than the whole answer, which tells
            // the script writer at which level the word did not match.
            return Result::Fail("no member " + k + " in " + engine::DumpJson(at));
        }
    }
    return Result::Value(at);
}

// Lets one command use another as if a script line had called it. The name must be one in the
// table, because the entry found is called directly.
Result run(const std::string& command, const std::string& args) {
    Context c;
    c.args = args;
    if (!args.empty()) {
        size_t at = 0;
        while (at < args.size()) {
            // Splits on single spaces and drops empty pieces. For "a  b" the first pass stores "a"
            // and moves to 2, the second finds a space at 2 and stores nothing, and the third
            // stores "b".
            size_t sp = args.find(' ', at);
            if (sp == std::string::npos) sp = args.size();
            if (sp > at) c.words.push_back(args.substr(at, sp - at));
            at = sp + 1;
        }
    }
    return Commands().Find(command)->run(c);
}

// Returns an empty string when the press went through and the reason otherwise, so callers test
// the string and put their own command's name before it. A null button counts as one that is not
// on screen.
std::string press(GameObject* button) {
    if (!button || !button->activeInHierarchy()) return "the button is not on screen";
    Result r = run("press", engine::ObjectRef::PathOf(button));
    // A result that is ok but marked soft does not count as a press here; its error text is handed
    // back.
    return r.ok && !r.soft ? "" : r.error;
}

// Looks only through the HUD's list and compares the id held by the component. talkTo finds its
// villager by object name instead, so the two lookups can differ. Null means there is no HUD or no
// listed villager has the id.
NpcControl* villagerOf(const std::string& id) {
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance())
        for (GameObject* o : hud->GetNpcList())
            if (NpcControl* v = NpcControl::Of(o); v && v->id == id) return v;
    return nullptr;
}

// Null covers both an object without a movement component and one whose movement is of another
// type than WALK.
Json walkJson(GameObject* o) {
    auto* m = o->GetComponent<NPCMovement>();
    if (!m || m->Type() != NPCMovement::NPCMovementType::WALK) return nullptr;
    // Stays 0 when the object has no Animator, so the key is present in every WALK answer.
    float velocity = 0.0f;
    if (auto* a = o->GetComponent<engine::Animator>()) velocity = a->GetFloat("velocity");
    return Json{{"type", "WALK"},
                {"moveType", m->Moves() == NPCMovement::MoveType::RANDOM ? "RANDOM" : "NORMAL"},
                {"index", m->index},
                {"paused", m->isPause},
                {"velocity", velocity}};
}

// Joins what NpcManager holds about the villager with what stands in the scene. The first part is
// answered wherever the farmer is; `object` is null when the HUD's list has no such villager.
Json villagerJson(const std::string& id) {
    const NpcData* d = NpcManager::Data(id);
    Json object = nullptr;
    if (NpcControl* v = villagerOf(id)) {
        const glm::vec3 p = v->transform().position();
        object = Json{{"shown", v->gameObject->activeInHierarchy()},
                      {"position", Json::array({p.x, p.y, p.z})},
                      {"walk", walkJson(v->gameObject)}};
    }
    // Read once, so the points and the hearts worked out from them belong to the same moment.
    const int relation = NpcManager::GetRelationPoint(id);
    return Json{{"id", id},
                {"met", NpcManager::IsHaveMet(id)},
                {"gotItem", NpcManager::IsGotItem(id)},
                {"relation", relation},
                {"hearts", NpcManager::Hearts(relation)},
                {"talkLevel", NpcManager::TalkLevel(id)},
                {"onQuest", NpcManager::IsOnQuest(id)},
                {"standPoint", d ? Json(d->standPoint) : Json()},
                {"item", NpcManager::GetNpcItem(id)},
                {"object", object}};
}

// The sprite on an image, or null while the picture is hidden (transparent or off).
Json pictureOf(const engine::ObjectRef& ref, const engine::Component* from) {
    GameObject* o = ref.Resolve(from->gameObject);
    auto* img = o ? o->GetComponent<engine::Image>() : nullptr;
    // Only an alpha of exactly 0 counts as hidden. A picture halfway through a fade is still
    // reported by its sprite's name.
    if (!img || !o->activeInHierarchy() || img->color.a == 0.0f || !img->sprite) return nullptr;
    return img->sprite->name;
}

// Null says the button is not on screen, while an empty string says it is there but its label has
// no Text or no words. The label is read only after the button is known to be active.
Json labelOf(const engine::ObjectRef& button, const engine::ObjectRef& label, const engine::Component* from) {
    GameObject* b = button.Resolve(from->gameObject);
    if (!b || !b->activeInHierarchy()) return nullptr;
    auto* t = label.Get<engine::Text>(from->gameObject);
    return t ? Json(t->text) : Json("");
}

Json panelJson() {
    NpcDialogInterfaceManager* p = NpcDialogInterfaceManager::Instance();
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    // Read from the HUD before the panel is looked at, because the action button's icons are
    // answered even when no talk panel exists.
    Json buttons = Json::array({hud ? hud->IconA() : "", hud ? hud->IconB() : ""});
    // This short answer has four keys only. Asking for another one, as in `panel text`, fails in
    // select with "no member" while there is no panel.
    if (!p) return Json{{"shown", false}, {"kind", nullptr}, {"hand", PlayerController::inHand}, {"actionButtons", buttons}};
    // Decides whether `kind` and `key` are given or null. The other panel values are read either
    // way, so check `shown` before relying on them.
    const bool shown = p->IsShown();
    auto* name = p->nameLabel.Get<engine::Text>(p->gameObject);
    GameObject* wizard = p->wizardOkButton.Resolve(p->gameObject);
    return Json{{"shown", shown},
                {"kind", shown ? textOrNull(p->Kind()) : Json()},
                {"villager", p->npcCon ? Json(p->npcCon->id) : Json()},
                {"key", shown ? textOrNull(p->ShownKey()) : Json()},
                {"text", p->ShownText()},
                {"portrait", pictureOf(p->npcImage, p)},
                {"hearts", pictureOf(p->relationLevel, p)},
                {"name", name ? name->text : ""},
                {"normal", labelOf(p->normalButton, p->normalButtonLabel, p)},
                {"wizardOk", wizard && wizard->activeInHierarchy()},
                {"special", labelOf(p->specialButton, p->specialButtonText, p)},
                {"isGive", p->isGive},
                {"isShop", p->isShop},
                {"shopName", p->shopName},
                {"isSign", p->isSign},
                {"hand", PlayerController::inHand},
                {"actionButtons", buttons}};
}

// Puts the farmer 1.0 in front of the villager, turned to it, as a walk-up
// leaves him, and presses the action button once he faces it.
Result talkTo(const std::string& usage, const std::string& id, const std::string& item) {
    // The order matters throughout: hand, position, cleared action, facing, press, panel. The
    // `usage` word is only the prefix for error texts, so talk and gift can share the steps.
    auto* farmer = PlayerController::instance();
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    if (!farmer || !hud) return Result::Fail(usage + ": the scene has no farmer");
    GameObject* npc = GameObject::Find("NPC_" + id);
    if (!npc || !npc->activeInHierarchy()) return Result::Fail(usage + ": NPC_" + id + " is not in the scene");
    // Comes before the item is set. talk passes no item and depends on this call for its empty
    // hand, also after an earlier gift.
    hud->ResetItemInHand();
    if (!item.empty()) {
        // The item in hand is kept in two places, the controller and the save slot, and both are
        // set before the model is shown so that they agree. Nothing is taken from the bag.
        PlayerController::inHand = item;
        if (ProfileSlot* s = DataManager::Slot()) s->InHand = item;
        PlayerController::ShowItemOnHead();
    }
    const glm::vec3 at = npc->transform.position();
    // One unit towards negative z: a villager at (3, 0, 5) puts the farmer at (3, 0, 4). The
    // villager's own rotation plays no part.
    const glm::vec3 stand = at + glm::vec3(0.0f, 0.0f, -1.0f);
    // The navigation agent is moved along with the transform, so the two do not hold different
    // places when frames run again.
    if (auto* agent = farmer->agent()) agent->Warp(stand);
    farmer->transform().setPosition(stand);
    farmer->transform().LookAt(glm::vec3(at.x, stand.y, at.z));
    ActionController::point = glm::vec3(0.0f);
    // Must be reset before the wait below. An "NPC" left from an earlier talk would end that wait
    // at once, before the farmer had been seen to face this villager.
    ActionController::action = "Normal";
    PlayerController::tileActive = -1;
    ActionController::currentTileSelected = nullptr;
    ActionController::standPointPosition = at;
    // Frames run until the game itself sets the action; this function never sets "NPC". On a
    // timeout the action it did reach goes into the message.
    if (!engine::harness::StepUntil([] { return ActionController::action == "NPC"; }, kTalkLimit))
        return Result::Fail(usage + ": the farmer in front of NPC_" + id + " does not face it (action " +
                            ActionController::action + ")");
    GameObject* button = GameObject::FindByPath("/Canvas/HUD/PanelAction/ButtonAction");
    if (std::string e = press(button); !e.empty()) return Result::Fail(usage + ": ButtonAction: " + e);
    NpcDialogInterfaceManager* p = NpcDialogInterfaceManager::Instance();
    // A missing panel is handled inside the condition: it counts as not shown, and the wait ends
    // in the failure below.
    if (!engine::harness::StepUntil([p] { return p && p->IsShown(); }, kTalkLimit))
        return Result::Fail(usage + ": the talk panel did not show within 2 s");
    return Result::Value(panelJson());
}

// ---- the boards ----

OrderBoardScreen* boardNamed(const std::string& name) {
    // Names are matched exactly. Null stands for an unknown name as well as for a board that has
    // no instance now.
    if (name == "Cooperative") return CooperativeInterfaceManager::Instance();
    if (name == "Factory") return FactoryInterfaceManager::Instance();
    return nullptr;
}

// Cooperative is asked first, so it wins should both report being shown.
OrderBoardScreen* shownBoard() {
    for (OrderBoardScreen* b : {boardNamed("Cooperative"), boardNamed("Factory")})
        if (b && b->IsShown()) return b;
    return nullptr;
}

Json boardJson() {
    OrderBoardScreen* b = shownBoard();
    const FactoryInterfaceManager* f = FactoryInterfaceManager::Instance();
    // Taken from the Factory screen whichever board is open, and also when none is. It is null
    // only if that screen does not exist.
    Json dash = f ? Json(f->isHasFactoryDash) : Json();
    // Carries the same keys as the full answer, so `board level` with no board open gives null
    // instead of a "no member" error.
    if (!b)
        return Json{{"board", nullptr}, {"level", nullptr}, {"request", nullptr}, {"picture", nullptr},
                    {"buttons", Json::array()}, {"gems", nullptr}, {"index", nullptr}, {"offers", nullptr},
                    {"dash", dash}};
    Json request = Json::array();
    const std::string text = b->RequestText();
    size_t at = 0;
    // The request always has three entries. For "Egg\nMilk" the first pass gives "Egg" and moves
    // to 4, the second finds no newline, gives "Milk" and moves to 9, and the third gives "". A
    // fourth line would be left out.
    for (int line = 0; line < 3; ++line) {
        size_t nl = text.find('\n', at);
        // A start equal to the size is allowed and gives an empty piece, as after a trailing
        // newline. One past the size marks the text as used up and keeps substr from throwing.
        request.push_back(at <= text.size() ? text.substr(at, nl == std::string::npos ? std::string::npos : nl - at) : "");
        at = nl == std::string::npos ? text.size() + 1 : nl + 1;
    }
    auto* level = b->levelLabel.Get<engine::Text>(b->gameObject);
    Json buttons = Json::array();
    for (const std::string& n : b->ShownButtons()) buttons.push_back(n);
    return Json{{"board", b->Board()},
                {"level", level ? Json(level->text) : Json()},
                {"request", request},
                {"picture", pictureOf(b->productImage, b)},
                {"buttons", buttons},
                {"gems", b->gemRequire},
                {"index", b->index},
                {"offers", static_cast<int>(b->Offers().size())},
                {"dash", dash}};
}

// Only an accepted order is written with `passDay`. The key is left out of offers altogether, not
// set to null.
Json orderJson(const OrderStore& o, bool withPassDay) {
    Json j{{"order", o.order}, {"amount", o.amount}, {"dueDate", o.dueDate}};
    if (withPassDay) j["passDay"] = o.passDay;
    j["reward"] = o.reward;
    j["penalty"] = o.penalty;
    j["gemRequire"] = o.gemRequire;
    return j;
}

// Reads the profile and OrderManager's lists, not the screens, so it answers without a board being
// open.
Json boardRecord(const std::string& board) {
    const OrderProfile* p = DataManager::orderProfile;
    const ProfileSlot* s = DataManager::Slot();
    // Only the Cooperative name is compared; whatever else is passed gets the factory's values.
    const bool coop = board == OrderManager::kCooperative;
    Json accepted = nullptr;
    if (p)
        for (const OrderStore& o : p->stores)
            if (o.id == board) {
                // The first store with this board's id is the one reported, and the search stops
                // there.
                accepted = orderJson(o, true);
                break;
            }
    Json offers = Json::array();
    for (const OrderStore& o : coop ? OrderManager::orderCoop : OrderManager::orderFact) offers.push_back(orderJson(o, false));
    // Without an order profile the level and experience read 0. `closed` comes from a slot field
    // that holds text, so only the exact word "true" counts, and with no slot it is false.
    return Json{{"level", p ? (coop ? p->levelCoop : p->levelFactory) : 0},
                {"exp", p ? (coop ? p->expCoop : p->expFactory) : 0},
                {"closed", s && (coop ? s->HaveAcceptCoopOrder : s->HaveAcceptFactoryOrder) == "true"},
                {"accepted", accepted},
                {"offers", offers}};
}

// True when something other than a board or its question has come up, which ends the waiting in
// the board and order commands.
bool messageOrShopUp() {
    if (WarningDialog* w = WarningDialog::Instance(); w && w->IsShown()) return true;
    // A question is left out on purpose: it belongs to an accept or reject still under way, while
    // a plain warning is an outcome.
    if (OrderWarning* o = OrderWarning::Instance(); o && o->IsShown() && !o->IsQuestion()) return true;
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    // Being active is not enough here, since the panel can be active while it sits at its parked
    // height. Its position is compared too.
    if (GameObject* inApp = hud ? hud->PanelObject("InApp") : nullptr) {
        auto* r = engine::RectTransform::Of(inApp);
        // The gem shop slides in from its parked place.
        if (inApp->activeInHierarchy() && r && r->anchoredPosition.y != GameInterfaceManager::kParked) return true;
    }
    return false;
}

// All conditions must hold together: normal time scale, the HUD's slideIn at 1 and a farmer who
// can be controlled.
bool playRuns() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    return hud && engine::Time::timeScale == 1.0f && hud->slideIn() == 1 && ActionController::controllable;
}

// A board with a warning or question over it is not waiting, because the next press belongs to
// that dialog.
bool boardWaits() {
    OrderWarning* o = OrderWarning::Instance();
    return shownBoard() && !(o && o->IsShown());
}

Result orderCommand(const Context& c, bool no) {
    const char* usage = "usage: order accept|next|send|reject|passthrough|close [no] [KEY...]";
    if (c.words.empty()) return Result::Fail(usage);
    OrderBoardScreen* b = shownBoard();
    if (!b) return Result::Fail("order: no board is shown");
    const std::string& what = c.words[0];
    // Null here means either "close", which is handled apart, or an unknown word, which gets the
    // usage text.
    const engine::ObjectRef* ref = what == "accept"        ? &b->acceptButton
                                   : what == "next"        ? &b->nextButton
                                   : what == "send"        ? &b->sendButton
                                   : what == "reject"      ? &b->rejectButton
                                   : what == "passthrough" ? &b->passthroughsButton
                                                           : nullptr;
    GameObject* button = nullptr;
    if (ref) {
        button = ref->Resolve(b->gameObject);
        auto* r = button ? engine::RectTransform::Of(button) : nullptr;
        // The button's height tells whether the board offers it, so an active button that is
        // parked elsewhere is refused before any press.
        if (!r || r->anchoredPosition.y != OrderBoardScreen::kButtonShown)
            return Result::Fail("order: " + what + ": the board does not offer it now");
    } else if (what == "close") {
        // The close button is looked up by its name under the board. If it is absent, the null
        // button is turned into an error by press.
        if (auto* t = b->transform().Find("ButtonClose")) button = t->gameObject;
    } else {
        return Result::Fail(usage);
    }
    if (std::string e = press(button); !e.empty()) return Result::Fail("order: " + what + ": " + e);
    // One frame passes so that the press has taken effect before the question is looked for.
    engine::harness::StepFrames(1);
    // Only these two ask for confirmation. A `no` given with another action is accepted but
    // presses nothing.
    if (what == "accept" || what == "reject") {
        OrderWarning* o = OrderWarning::Instance();
        if (!o || !o->IsShown() || !o->IsQuestion()) return Result::Fail("order: " + what + ": the question did not show");
        GameObject* answer = (no ? o->noButton : o->yesButton).Resolve(o->gameObject);
        if (std::string e = press(answer); !e.empty()) return Result::Fail("order: " + what + ": the answer: " + e);
    }
    // Play resuming needs a moment of running before it counts.
    float played = 0.0f;
    const float frame = engine::harness::FrameTime();
    // Ends on the first of three outcomes: a message or the shop, a board ready for the next
    // press, or half a second of running play. Reaching the limit is no failure; the state is
    // answered as it stands.
    for (float t = 0.0f; t <= kBoardLimit; t += frame) {
        engine::harness::StepFrames(1);
        if (messageOrShopUp() || boardWaits()) break;
        // Counts unbroken play only. At 60 frames a second about 30 running frames in a row are
        // needed, and one stopped frame starts the count again.
        played = playRuns() ? played + frame : 0.0f;
        if (played >= 0.5f) break;
    }
    return Result::Value(Json{{"board", boardJson()}, {"dialog", *run("dialog", "").value}});
}

}  // namespace

// The number given to select is how many words the command itself uses: none for schedule, one for
// talk, two for gift. The words after that narrow the answer, so `villager ID object position 0`
// gives the x coordinate.
void AddVillageCommands(engine::harness::CommandTable& t) {
    t.Add("villager",
          "villager ID: {id, met, gotItem, relation, hearts, talkLevel, onQuest, standPoint, item, object: null or "
          "{shown, position, walk: null or {type, moveType, index, paused, velocity}}}",
          [](Context& c) {
              if (c.words.empty()) return Result::Fail("usage: villager ID [KEY...]");
              return select(Result::Value(villagerJson(c.words[0])), c, 1);
          });
    t.Add("schedule", "schedule: runs the villagers' schedule as a warp does; {ID: standPoint}", [](Context& c) {
        // This command changes state: the stand points are worked out anew before they are listed.
        // Without a profile the answer is an empty object.
        NpcManager::UpdateStandPoint();
        Json out = Json::object();
        if (const NpcProfile* p = DataManager::npcProfile)
            for (const NpcData& d : p->npcData) out[d.id] = d.standPoint;
        return select(Result::Value(out), c, 0);
    });
    t.Add("talk",
          "talk ID: the farmer, hand empty, in front of NPC_<ID> presses ButtonAction; answers panel",
          [](Context& c) {
              if (c.words.empty()) return Result::Fail("usage: talk ID [KEY...]");
              return select(talkTo("talk", c.words[0], ""), c, 1);
          });
    t.Add("gift", "gift ID ITEM: as talk with ITEM in the hand (the bag untouched); answers panel", [](Context& c) {
        if (c.words.size() < 2) return Result::Fail("usage: gift ID ITEM [KEY...]");
        // An item id names a model file of the hand: letters, digits and underscores only.
        const std::string& item = c.words[1];
        // Checked before talkTo runs, so a refused item leaves the hand, the slot and the farmer
        // as they were.
        if (item.size() > 64 || item.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
                                    std::string::npos)
            return Result::Fail("gift: '" + item + "' is not an item id");
        return select(talkTo("gift", c.words[0], c.words[1]), c, 2);
    });
    t.Add("panel",
          "panel: the talk panel: {shown, kind, villager, key, text, portrait, hearts, name, normal, wizardOk, "
          "special, isGive, isShop, shopName, isSign, hand, actionButtons}",
          [](Context& c) {
              return select(Result::Value(panelJson()), c, 0);
          });
    t.Add("board",
          "board [NAME]: with NAME (Cooperative or Factory) opens it as shop does; the board shown: {board, level, "
          "request, picture, buttons, gems, index, offers, dash}",
          [](Context& c) {
              // Any other first word is taken as a key into the board now shown, so `board level`
              // opens nothing.
              const bool named = !c.words.empty() && (c.words[0] == "Cooperative" || c.words[0] == "Factory");
              if (!named) return select(Result::Value(boardJson()), c, 0);
              const std::string& name = c.words[0];
              Result opened = run("shop", "Shop" + name);
              if (!opened.ok) return Result::Fail("board: " + opened.error);
              // The result of the wait is not looked at. A warning or message may come up instead
              // of the board, and the answer then has a null `board`.
              engine::harness::StepUntil(
                  [] {
                      OrderWarning* o = OrderWarning::Instance();
                      return shownBoard() || (o && o->IsShown()) || messageOrShopUp();
                  },
                  kBoardLimit);
              return select(Result::Value(boardJson()), c, 1);
          });
    t.Add("order",
          "order accept|next|send|reject|passthrough|close [no]: presses that button of the board shown (accept and "
          "reject answer yes, or no); {board, dialog}",
          [](Context& c) {
              // A `no` counts only right after the action. In `order reject no board level` two
              // words are used and select starts at "board"; in `order next board gems` one is.
              const size_t keys = c.words.size() >= 2 && c.words[1] == "no" ? 2 : 1;
              return select(orderCommand(c, keys == 2), c, keys);
          });
    t.Add("orders",
          "orders: {Cooperative: B, Factory: B}, B = {level, exp, closed, accepted: {order, amount, dueDate, passDay, "
          "reward, penalty, gemRequire} or null, offers}",
          [](Context& c) {
              return select(Result::Value(Json{{"Cooperative", boardRecord(OrderManager::kCooperative)},
                                               {"Factory", boardRecord(OrderManager::kFactory)}}),
                            c, 0);
          });
    t.Add("dash", "dash on|off: what the partner app answers about the factory dash from now on; {dash}", [](Context& c) {
        if (c.words.size() != 1 || (c.words[0] != "on" && c.words[0] != "off")) return Result::Fail("usage: dash on|off");
        const bool on = c.words[0] == "on";
        // As the network would answer: an id in the second partner app, or none.
        Json apps = Json::array();
        // The inner id is read from the settings, so the entry matches whichever second app is
        // configured. With `off` the list stays empty.
        if (on) apps.push_back(Json{{"id", "dash"}, {"app", {{"id", Brindle::ServiceSettings::Text("partner", "secondAppId")}}}});
        Brindle::CustomManager::allowedApps = apps;
        // Repeats the word given. The `dash` of the board command is read from the Factory
        // screen's own flag instead.
        return Result::Value(Json{{"dash", on}});
    });
}

}  // namespace app
