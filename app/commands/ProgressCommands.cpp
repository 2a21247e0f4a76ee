// Harness commands over the player's progress: level, exp, open, skills,
// quests, claim, collections, objective, achievements, help, progress.
#include <charconv>
#include <cmath>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "village/PostAchievementManager.h"
#include "shell/GameInterfaceManager.h"
#include "shell/AchievementChecker.h"
#include "village/CollectionControl.h"
#include "village/CollectionManager.h"
#include "village/HelpInterfaceManager.h"
#include "village/LevelManager.h"
#include "village/QuestControl.h"
#include "village/QuestManager.h"
#include "village/SkillControl.h"
#include "village/SkillManager.h"
#include "shell/YearObjectiveManager.h"

namespace app {

using namespace Brindle;
using engine::GameObject;
using engine::Json;
using engine::ObjectRef;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Ends in a slash so that a panel's name can be appended directly.
constexpr const char* kPanels = "Canvas/HUD/Panels/";

// The unit is the number of steps per whole: with the default 1000, 0.12346 becomes 123.46, then
// 123, then 0.123. With 10000 it becomes 0.1235.
double rounded(double v, double unit = 1000.0) { return std::round(v * unit) / unit; }

// The whole text must be one int: "-3" passes, while "", " 3", "+3", "3x" and a value too large
// for int fail. A failed "3x" still leaves 3 in out, so the return value decides whether out may
// be used.
bool integer(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Taps a button as a finger would, through the harness's own press.
Result press(const std::string& path) {
    // The path is given both as the raw arguments and as a single word, so a path with spaces in
    // it is not split.
    Context c;
    c.args = path;
    c.words = {path};
    Result r = Commands().Find("press")->run(c);
    // A soft result is turned into a full failure here, which lets callers test ok alone.
    if (!r.ok || r.soft) return Result::Fail(r.error);
    return Result::Ok();
}

GameObject* at(const std::string& path) { return GameObject::FindByPath(path); }

engine::RectTransform* rectOf(GameObject* o) { return o ? o->GetComponent<engine::RectTransform>() : nullptr; }
// The reference is resolved from the owner's game object, so a null owner must be caught first and
// gives null.
engine::RectTransform* rectOf(const ObjectRef& ref, const engine::Behaviour* owner) {
    return owner ? ref.Get<engine::RectTransform>(owner->gameObject) : nullptr;
}

// A panel stands open: switched on and at y 0.
bool standsOpen(GameObject* panel) {
    // The y comparison is exact, so a panel still sliding towards 0 does not count as open. A
    // missing object or transform counts as closed.
    auto* r = rectOf(panel);
    return panel && panel->activeInHierarchy() && r && r->anchoredPosition.y == 0.0f;
}
bool standsOpen(const std::string& path) { return standsOpen(at(path)); }

// Gives JSON null when the owner or its text component is missing, which keeps a missing label
// distinct from an empty one.
Json textOf(const ObjectRef& ref, const engine::Behaviour* owner) {
    auto* t = owner ? ref.Get<engine::Text>(owner->gameObject) : nullptr;
    return t ? Json(t->text) : Json();
}

// Reports the name of the sprite the image shows at present, or JSON null if the owner, image or
// sprite is missing.
Json spriteOf(const ObjectRef& ref, const engine::Behaviour* owner) {
    auto* i = owner ? ref.Get<engine::Image>(owner->gameObject) : nullptr;
    const engine::Sprite* s = i ? i->activeSprite() : nullptr;
    return s ? Json(s->name) : Json();
}

// A missing owner or transform reads as 0. Callers compare the result exactly with the x at which
// a control counts as shown.
float xOf(const ObjectRef& ref, const engine::Behaviour* owner) {
    auto* r = rectOf(ref, owner);
    return r ? r->anchoredPosition.x : 0.0f;
}

// Reads a drawn label back as a number: "250" gives 250. A null label or text that is not purely
// an integer, such as "1,000", gives 0, because the partly parsed value is discarded.
int numberIn(const Json& text) {
    int n = 0;
    return text.is_string() && integer(text.get<std::string>(), n) ? n : 0;
}

// ---- answers ----

Json levelJson() {
    // Level, experience and points come from the saved records, with 0 for a missing one. The bar
    // and label come from the HUD, so one answer shows both what is stored and what is drawn.
    const ProfileSlot* s = DataManager::Slot();
    const OrderProfile* o = DataManager::orderProfile;
    Json j;
    j["level"] = s ? s->Level : 0;
    j["exp"] = s ? s->Exp : 0;
    j["skillPoint"] = DataManager::skillProfile ? DataManager::skillProfile->skillPoint : 0;
    j["coop"] = Json::array({o ? o->levelCoop : 0, o ? o->expCoop : 0});
    j["factory"] = Json::array({o ? o->levelFactory : 0, o ? o->expFactory : 0});
    // Set to null first so that both keys exist even when the scene has no HUD or the bar has no
    // image.
    j["bar"] = nullptr;
    j["label"] = nullptr;
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        if (GameObject* bar = hud->Obj(hud->expProgressbar))
            if (auto* img = bar->GetComponent<engine::Image>()) j["bar"] = rounded(img->fillAmount);
        j["label"] = textOf(hud->levelLabel, hud);
    }
    return j;
}

// Joins the panel's drawn rows with bonuses asked of SkillManager and stamina from the slot.
// Without a panel the rows are empty and the points null, but the rest is still answered.
Json skillsJson() {
    SkillManager* panel = SkillManager::Instance();
    Json j;
    // Looked up by path rather than through the manager, so it reads false when the panel object
    // cannot be found.
    j["open"] = standsOpen(std::string(kPanels) + "PanelSkill");
    j["points"] = panel ? textOf(panel->skillPoint, panel) : Json();
    Json rows = Json::array();
    if (panel)
        for (SkillControl* row : panel->listSkill) {
            // The list can hold null or dead rows, and reading the game object of one below would
            // be invalid.
            if (!row || !row->alive()) continue;
            // Either lookup may give null. The row is still listed, with an empty id and level or
            // a maximum of 0.
            const Skill* skill = row->skillProfileData();
            const SkillList* config = row->skillConfigData();
            // Whether the up button is offered is judged by its place: "up" is true when its x
            // equals kUpShown exactly. The skills up command applies the same test before
            // pressing.
            rows.push_back({{"name", row->gameObject->name},
                            {"id", skill ? skill->id : ""},
                            {"level", skill ? skill->level : 0},
                            {"max", config ? config->maxLevel : 0},
                            {"label", textOf(row->label, row)},
                            {"up", xOf(row->upButton, row) == SkillControl::kUpShown}});
        }
    j["rows"] = rows;
    // The two fractions keep four decimals instead of the usual three, so a small change in a
    // bonus still shows.
    j["overcharge"] = rounded(SkillManager::GetOverchargePoint(), 10000.0);
    j["discount"] = rounded(SkillManager::GetDiscount(), 10000.0);
    j["growing"] = SkillManager::GetGrowingPoint();
    const ProfileSlot* s = DataManager::Slot();
    j["maxStamina"] = s ? s->MaxStamina : 0;
    j["stamina"] = s ? s->Stamina : 0;
    return j;
}

// Expects a live row. The claim command also uses it, to report a row after its button was
// pressed.
Json questRowJson(QuestControl* row) {
    // The row carries a tier's id while the counter is kept under the base id, so BaseOf is
    // applied before the lookup. The objective below is asked for with the row's own id.
    const QuestData* q = QuestManager::QuestOf(QuestManager::BaseOf(row->id));
    auto* bar = row->progessSprite.Get<engine::Image>(row->gameObject);
    // Claim and progress are told by the exact x of their controls, not by an active flag. The
    // rewards are parsed from the row's labels, so they are the amounts drawn on screen, with 0
    // for a label that is not a plain integer.
    return {{"name", row->gameObject->name},
            {"id", row->id},
            {"count", q ? q->count : 0},
            {"objective", QuestManager::GetObjective(row->id)},
            {"title", textOf(row->questTitle, row)},
            {"star", spriteOf(row->starSprite, row)},
            {"fill", bar ? rounded(bar->fillAmount) : 0.0},
            {"claim", xOf(row->claimButton, row) == QuestControl::kClaimX},
            {"progress", xOf(row->progessGroup, row) == QuestControl::kShownX},
            {"reward", Json::array({numberIn(textOf(row->moneyLabel, row)), numberIn(textOf(row->expLabel, row)),
                                    numberIn(textOf(row->fameLabel, row))})}};
}

Json questsJson() {
    Json j;
    j["open"] = standsOpen(std::string(kPanels) + "PanelQuest");
    // Null means there is no HUD or no alert to look at. Otherwise the value is true or false, by
    // whether the alert sits at its shown x.
    j["badge"] = nullptr;
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance())
        if (auto* alert = rectOf(hud->questAlert, hud)) j["badge"] = alert->anchoredPosition.x == hud->questAlertX;
    Json rows = Json::array();
    // Null and dead entries, and objects without a QuestControl, are skipped. With no panel the
    // list stays empty.
    if (QuestManager* panel = QuestManager::Instance())
        for (GameObject* o : panel->listQuest)
            if (o && o->alive())
                if (auto* row = o->GetComponent<QuestControl>()) rows.push_back(questRowJson(row));
    j["rows"] = rows;
    return j;
}

Json collectionsJson() {
    CollectionManager* panel = CollectionManager::Instance();
    Json j;
    j["open"] = standsOpen(std::string(kPanels) + "PanelCollection");
    // Tests the object's own switch, not its parents', so an arrow can read as active while the
    // panel around it is switched off. A missing panel or target reads as false.
    auto active = [panel](const ObjectRef& ref) {
        GameObject* o = panel ? ref.Resolve(panel->gameObject) : nullptr;
        return o && o->activeSelf();
    };
    j["page"] = panel ? panel->index : 0;
    // Without a panel the page count is worked out from the number of collectibles, so it can
    // still be checked on a scene that lacks one.
    j["maxPage"] = panel ? panel->maxPage : CollectionManager::MaxPageFor(CollectionManager::CollectibleCount());
    // The empty reference just fills the argument: with no panel the lambda returns false before
    // resolving it.
    j["left"] = active(panel ? panel->leftButton : ObjectRef());
    j["right"] = active(panel ? panel->rightButton : ObjectRef());
    // Rounded to two decimals, coarser than the cell positions below, which keep three.
    j["gridX"] = panel ? rounded(xOf(panel->grid, panel), 100.0) : 0.0;
    auto* bar = panel ? panel->scrollBarTube.Get<engine::Image>(panel->gameObject) : nullptr;
    j["bar"] = bar ? rounded(bar->fillAmount) : 0.0;
    j["complete"] = active(panel ? panel->complete : ObjectRef());
    Json cells = Json::array();
    if (panel)
        for (CollectionControl* cell : panel->listTitle) {
            // Dead cells are passed over, because the component lookup and labels below need a
            // live one.
            if (!cell || !cell->alive()) continue;
            auto* r = cell->GetComponent<engine::RectTransform>();
            cells.push_back({{"id", cell->collectionID},
                             {"name", textOf(cell->nameLabel, cell)},
                             {"black", cell->black()},
                             {"position", Json::array({rounded(r ? r->anchoredPosition.x : 0.0f),
                                                       rounded(r ? r->anchoredPosition.y : 0.0f)})}});
        }
    j["cells"] = cells;
    return j;
}

// The queue and posted ids come from the player's profile. The badge and popup come from the scene
// and stay null when their objects are missing, so null differs from a badge that is hidden.
Json achievementsJson() {
    const PlayerProfile* p = DataManager::Player();
    Json j;
    j["queue"] = p ? Json(p->queuePostAchievements) : Json::array();
    j["posted"] = p ? Json(p->achievements) : Json::array();
    j["badge"] = nullptr;
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance())
        if (auto* alert = rectOf(hud->achieveNotiAlert, hud))
            j["badge"] = alert->anchoredPosition.x == hud->achieveNotiAlertX;
    j["popup"] = nullptr;
    if (PostAchievementManager* popup = PostAchievementManager::Instance()) {
        const bool open = popup->isShown(popup->panelObj);
        // The id is given only while the popup is open and the money only while the finished part
        // is shown. Otherwise they are null, so a value left from an earlier post is not mistaken
        // for a current one. Title and detail are read in either state.
        j["popup"] = {{"open", open},
                      {"id", open ? Json(popup->currentID) : Json()},
                      {"title", textOf(popup->topicLB, popup)},
                      {"detail", textOf(popup->detailLB, popup)},
                      {"money", popup->isShown(popup->finishedObj) ? textOf(popup->finishDetailLB, popup) : Json()}};
    }
    return j;
}

Json helpJson() {
    HelpInterfaceManager* help = HelpInterfaceManager::Instance();
    Json j;
    // The null test must come first, since the object to examine is taken from the manager itself.
    j["open"] = help && standsOpen(help->gameObject);
    j["sprite"] = help ? spriteOf(help->spriteImage, help) : Json();
    j["text"] = help ? textOf(help->labelDetail, help) : Json();
    j["popUp"] = help && help->isPopUp;
    return j;
}

// Reads records alone, with no panel or HUD, so the answer does not depend on which screens the
// scene holds. A missing profile gives an empty list or a zero.
Json progressJson() {
    const ProfileSlot* s = DataManager::Slot();
    const PlayerProfile* p = DataManager::Player();
    Json j;
    j["level"] = s ? s->Level : 0;
    j["exp"] = s ? s->Exp : 0;
    j["skillPoint"] = DataManager::skillProfile ? DataManager::skillProfile->skillPoint : 0;
    Json skills = Json::array();
    if (DataManager::skillProfile)
        for (const Skill& k : DataManager::skillProfile->skills) skills.push_back(Json::array({k.id, k.level}));
    j["skills"] = skills;
    Json quests = Json::array();
    // Each quest is a triple of base record id, count and current tier id, so a script can see
    // both the raw counter and the tier it has reached.
    if (DataManager::questProfile)
        for (const QuestData& q : DataManager::questProfile->quests)
            quests.push_back(Json::array({q.id, q.count, QuestManager::CurrentTierId(q)}));
    j["quests"] = quests;
    Json collected = Json::array();
    if (DataManager::collectionProfile)
        for (const CollectionData& c : DataManager::collectionProfile->collections) collected.push_back(c.id);
    j["collected"] = collected;
    j["alertObjective"] = s ? s->AlertObjective : "";
    j["queue"] = p ? Json(p->queuePostAchievements) : Json::array();
    j["achievements"] = p ? Json(p->achievements) : Json::array();
    return j;
}

// Presses a menu button, then waits for the panel to stand open.
Result openPanel(const std::string& button, const std::string& panel) {
    // A failed press returns at once, so the wait below cannot hide its error behind a timeout
    // message.
    if (Result r = press(button); !r.ok) return r;
    // The wait covers the time until the panel rests at y 0, as standsOpen demands. Callers can
    // then read or press what is on it.
    if (!engine::harness::StepUntil([&] { return standsOpen(panel); }, 2.0f))
        return Result::Fail(panel + " did not open within 2 s");
    return Result::Ok();
}

// On false it has filled r with the failure, which the caller returns as it stands. On true a slot
// exists, which is why handlers such as claim and objective read it without a null test.
bool needsPlayer(Result& r) {
    if (DataManager::Slot()) return true;
    r = Result::Fail("the registry has no player");
    return false;
}

}  // namespace

// Fills the table with one handler per command. Handlers check their words, act through the
// managers or through press(), and then build the answer from the JSON helpers, so the answer
// shows the state after the action. All but open and help first demand a player through
// needsPlayer.
void AddProgressCommands(engine::harness::CommandTable& t) {
    t.Add("level", "level: the player's level, experience and skill points, the boards' levels and the HUD's bar and label",
          [](Context& c) {
              Result r;
              if (!needsPlayer(r)) return r;
              if (!c.words.empty()) return Result::Fail("usage: level");
              return Result::Value(levelJson());
          });
    t.Add("exp",
          "exp N | exp ITEM AMOUNT | exp coop ITEM AMOUNT | exp factory ITEM AMOUNT: awards experience as a sale, a "
          "claim or an order does; answers level with \"gained\" (a level was gained)",
          [](Context& c) {
              Result r;
              if (!needsPlayer(r)) return r;
              const auto& w = c.words;
              int n = 0;
              bool gained = false;
              // The form is chosen by word count, then by keyword: "exp 50" adds 50 directly, "exp
              // coop X 2" goes to the cooperative board. With two words the first is taken as an
              // item, even if it is "coop". The test against negative numbers applies to the
              // one-word form alone.
              if (w.size() == 1 && integer(w[0], n) && n >= 0) gained = LevelManager::AddExp(n);
              else if (w.size() == 2 && integer(w[1], n)) gained = LevelManager::AddExp(w[0], n);
              else if (w.size() == 3 && w[0] == "coop" && integer(w[2], n)) gained = LevelManager::AddExpOrderCooperative(w[1], n);
              else if (w.size() == 3 && w[0] == "factory" && integer(w[2], n)) gained = LevelManager::AddExpOrderFactory(w[1], n);
              else return Result::Fail("usage: exp N | exp ITEM AMOUNT | exp coop ITEM AMOUNT | exp factory ITEM AMOUNT");
              engine::harness::StepFrames(1);  // the HUD reads the records once a frame
              // Built after the frame above, so the bar and label have had a chance to follow the
              // new records.
              Json j = levelJson();
              j["gained"] = gained;
              return Result::Value(j);
          });
    t.Add("open", "open skills|quests|collections|achievements: presses the HUD's button as a finger would and waits "
                  "(2 s at most) until that screen stands open; answers its query",
          [](Context& c) {
              if (c.words.size() != 1) return Result::Fail("usage: open skills|quests|collections|achievements");
              const std::string& what = c.words[0];
              const std::string buttons = "Canvas/HUD/PanelAction/";
              const std::string panels = kPanels;
              // A word that matches none of the branches falls through to the usage text at the
              // end, without a button being pressed.
              if (what == "skills") {
                  if (Result r = openPanel(buttons + "ButtonSkill", panels + "PanelSkill"); !r.ok) return r;
                  return Result::Value(skillsJson());
              }
              // Collections are reached through the quest panel, so both words share this first
              // step. Only then can the tab inside that panel be pressed.
              if (what == "quests" || what == "collections") {
                  if (Result r = openPanel(buttons + "ButtonQuest", panels + "PanelQuest"); !r.ok) return r;
                  if (what == "quests") return Result::Value(questsJson());
                  // The tab's path lies under the quest panel, so pressing it before that panel
                  // stands open would not act as a finger could.
                  if (Result r = openPanel(panels + "PanelQuest/TabCollection", panels + "PanelCollection"); !r.ok)
                      return r;
                  return Result::Value(collectionsJson());
              }
              if (what == "achievements") {
                  if (Result r = press(buttons + "ButtonAchievement"); !r.ok) return r;
                  // The popup is asked directly whether its panel is shown, instead of using
                  // standsOpen, so no resting height is required of it.
                  const bool open = engine::harness::StepUntil(
                      [] {
                          auto* popup = PostAchievementManager::Instance();
                          return popup && popup->isShown(popup->panelObj);
                      },
                      2.0f);
                  // The popup manager may exist and still show nothing, so a timeout here points
                  // to the queue as a likely reason.
                  if (!open) return Result::Fail("the achievement popup did not open within 2 s (is anything queued?)");
                  return Result::Value(achievementsJson());
              }
              return Result::Fail("usage: open skills|quests|collections|achievements");
          });
    t.Add("skills", "skills | skills up ID | skills help ID | skills train ID: the skill panel and bonuses; up and help "
                    "press that row's buttons, train raises the skill as the gym does (answers with \"max\")",
          [](Context& c) {
              Result r;
              if (!needsPlayer(r)) return r;
              if (c.words.empty()) return Result::Value(skillsJson());
              if (c.words.size() != 2) return Result::Fail("usage: skills [up ID | help ID | train ID]");
              const std::string& verb = c.words[0];
              const std::string& id = c.words[1];
              if (verb == "train") {
                  Json j;
                  // Training goes straight to the manager and needs no panel. It must run before
                  // skillsJson, so that the answer holds the raised level.
                  const bool max = SkillManager::UpSkill(id);
                  j = skillsJson();
                  j["max"] = max;
                  return Result::Value(j);
              }
              if (verb != "up" && verb != "help") return Result::Fail("usage: skills [up ID | help ID | train ID]");
              SkillManager* panel = SkillManager::Instance();
              // From here on the command acts on a drawn row, so a missing panel and an unknown id
              // end in the same failure.
              SkillControl* row = panel ? panel->RowOf(id) : nullptr;
              if (!row) return Result::Fail("skills: no row for " + id + " (is the skill panel in the scene?)");
              // For help the thing pressed is the row's icon, not a separate button.
              GameObject* button = (verb == "up" ? row->upButton : row->iconObj).Resolve(row->gameObject);
              if (!button) return Result::Fail("skills: the row of " + id + " has no " + verb + " button");
              // An up button can exist while parked away from its shown place. Refusing here keeps
              // a script from pressing what a player could not see. The icon has no such test.
              if (verb == "up" && xOf(row->upButton, row) != SkillControl::kUpShown)
                  return Result::Fail("skills: the up button of " + id + " is not shown");
              // The first character of the path is dropped before pressing: "/Canvas/HUD" would
              // become "Canvas/HUD", the form the open command uses.
              if (Result p = press(ObjectRef::PathOf(button).substr(1)); !p.ok) return p;
              // Help opens the popup rather than changing the skill, so its answer describes the
              // popup.
              return Result::Value(verb == "up" ? skillsJson() : helpJson());
          });
    t.Add("quests", "quests | quests count KEY [N]: the quest panel's rows and the HUD badge; count raises a quest "
                    "counter as a deed does",
          [](Context& c) {
              Result r;
              if (!needsPlayer(r)) return r;
              if (c.words.empty()) return Result::Value(questsJson());
              int n = 1;
              // The words are checked in order, and N is parsed only when three are given. "quests
              // count X 5" sets n to 5, while "quests count X five" gets the usage text.
              if (c.words[0] != "count" || c.words.size() < 2 || c.words.size() > 3 ||
                  (c.words.size() == 3 && !integer(c.words[2], n)))
                  return Result::Fail("usage: quests [count KEY [N]]");
              // Without N the one-argument call is made, leaving the amount to SetQuestCount. The
              // local n is then not passed on.
              if (c.words.size() == 3) QuestManager::SetQuestCount(c.words[1], n);
              else QuestManager::SetQuestCount(c.words[1]);
              return Result::Value(questsJson());
          });
    t.Add("claim", "claim ID: presses the claim button of the quest row of that tier or base id as a finger would",
          [](Context& c) {
              Result r;
              if (!needsPlayer(r)) return r;
              if (c.words.size() != 1) return Result::Fail("usage: claim ID");
              QuestManager* panel = QuestManager::Instance();
              // BaseOf lets the user name either the base quest or one of its tiers, since both
              // lead to the same row.
              QuestControl* row = panel ? panel->RowOf(QuestManager::BaseOf(c.words[0])) : nullptr;
              if (!row) return Result::Fail("claim: no quest row for " + c.words[0]);
              // The same exact x test that gives "claim" in the row's JSON, so a script can read
              // that field first to learn whether this will be refused.
              if (xOf(row->claimButton, row) != QuestControl::kClaimX)
                  return Result::Fail("claim: the claim button of " + row->id + " is not shown");
              // The list is scrolled before the press, because a row outside the visible part
              // could not be reached by a finger.
              panel->ScrollTo(row);
              GameObject* button = row->claimButton.Resolve(row->gameObject);
              // Taken before the press, since the claim can raise the level and the comparison
              // below needs the old value.
              const int levelBefore = DataManager::Slot()->Level;
              if (Result p = press(ObjectRef::PathOf(button).substr(1)); !p.ok) return p;
              // The slot is fetched again after the press, so the level, money and fame reported
              // are those the claim left behind.
              const ProfileSlot* s = DataManager::Slot();
              // The claim shows the level-up banner exactly when it raised a level on a scene with a HUD.
              const bool levelUp = s->Level > levelBefore && GameInterfaceManager::Instance();
              // The row is read after the claim too, so its id, count and reward may differ from
              // those it had before the press.
              return Result::Value({{"row", questRowJson(row)},
                                    {"money", s->Money},
                                    {"fame", s->Fame},
                                    {"level", s->Level},
                                    {"exp", s->Exp},
                                    {"levelUp", levelUp}});
          });
    t.Add("collections", "collections | collections left|right | collections add ID: the collection grid; left and "
                         "right press the page buttons and wait 0.6 s; add records a good as collected",
          [](Context& c) {
              Result r;
              if (!needsPlayer(r)) return r;
              if (c.words.empty()) return Result::Value(collectionsJson());
              const std::string& verb = c.words[0];
              // The paging verbs take no further word: "collections left 2" skips this branch and
              // ends in the usage text.
              if ((verb == "left" || verb == "right") && c.words.size() == 1) {
                  CollectionManager* panel = CollectionManager::Instance();
                  if (!panel) return Result::Fail("collections: the scene has no collection panel");
                  GameObject* button = (verb == "left" ? panel->leftButton : panel->rightButton).Resolve(panel->gameObject);
                  if (!button) return Result::Fail("collections: no " + verb + " button");
                  if (Result p = press(ObjectRef::PathOf(button).substr(1)); !p.ok) return p;
                  // The page moves over several frames, so time is allowed to pass before the
                  // grid's position and cells are read.
                  engine::harness::StepSeconds(0.6f);
                  return Result::Value(collectionsJson());
              }
              if (verb == "add" && c.words.size() == 2) {
                  // Goes to the manager's static call, so a good can be recorded on a scene
                  // without a collection panel.
                  CollectionManager::SetCollection(c.words[1]);
                  return Result::Value(collectionsJson());
              }
              return Result::Fail("usage: collections [left | right | add ID]");
          });
    t.Add("achievements",
          "achievements | achievements unlock SUFFIX | achievements check decoration|met|relation | achievements "
          "post|skip|skipall|ok|close: the queue, the posted ids, the badge and the post popup; the popup's buttons are "
          "pressed as a finger would and the post's answer awaited (10 s at most)",
          [](Context& c) {
              Result r;
              if (!needsPlayer(r)) return r;
              const auto& w = c.words;
              if (w.empty()) return Result::Value(achievementsJson());
              if (w.size() == 2 && w[0] == "unlock") {
                  // The user gives only a suffix, and Id() turns it into the id that is unlocked.
                  // No popup is needed, so this works before the popup has been opened.
                  AchievementChecker::AchievementUnlock(AchievementChecker::Id(w[1]), 100);
                  return Result::Value(achievementsJson());
              }
              if (w.size() == 2 && w[0] == "check") {
                  // Each word runs one checker over the present state. The answer is built
                  // afterwards, so a newly queued id is already in it.
                  if (w[1] == "decoration") AchievementChecker::CheckDecoration();
                  else if (w[1] == "met") AchievementChecker::NpcFirstMeet();
                  else if (w[1] == "relation") AchievementChecker::NpcMaxRelation();
                  else return Result::Fail("usage: achievements check decoration|met|relation");
                  return Result::Value(achievementsJson());
              }
              if (w.size() == 1) {
                  PostAchievementManager* popup = PostAchievementManager::Instance();
                  // Tested before the verb is looked up, so on a scene without the popup even an
                  // unknown single word gets this message instead of the usage text.
                  if (!popup) return Result::Fail("achievements: the scene has no post popup");
                  // Pairs each verb with its button's path below the popup, so a new button needs
                  // just one more entry here and a word in the usage texts.
                  static const std::pair<const char*, const char*> kButtons[] = {
                      {"post", "Popup/Share"}, {"skip", "Popup/Skip"}, {"skipall", "Popup/SkipAll"},
                      {"ok", "Finished/OK"},   {"close", "Popup/Close"}};
                  // A word that matches no entry leaves the loop without a press and reaches the
                  // usage text below.
                  for (const auto& [verb, child] : kButtons) {
                      if (w[0] != verb) continue;
                      auto* button = popup->transform().Find(child);
                      if (!button) return Result::Fail(std::string("achievements: the popup has no ") + child);
                      if (Result p = press(ObjectRef::PathOf(button->gameObject).substr(1)); !p.ok) return p;
                      // Waits until the popup no longer reports a post under way. The same wait
                      // follows every button, and a press that starts no post meets it as soon as
                      // posting() is false.
                      if (!engine::harness::StepUntil([popup] { return !popup->posting(); }, 10.0f))
                          return Result::Fail("achievements: the post had no answer within 10 s");
                      return Result::Value(achievementsJson());
                  }
              }
              return Result::Fail(
                  "usage: achievements [unlock SUFFIX | check decoration|met|relation | post|skip|skipall|ok|close]");
          });
    t.Add("objective", "objective: this year's fame objective and reward, last year's, and the announcement's state",
          [](Context& c) {
              Result r;
              if (!needsPlayer(r)) return r;
              if (!c.words.empty()) return Result::Fail("usage: objective");
              const ProfileSlot* s = DataManager::Slot();
              Json out = Json::object();
              out["year"] = s->Year;
              // Derived from the year by a fixed offset, so year 1 gives 2012 and year 2 gives
              // 2013.
              out["id"] = s->Year + 2011;
              out["objective"] = YearObjectiveManager::GetObjective();
              out["reward"] = YearObjectiveManager::GetYearObjectiveReward();
              out["lastYear"] = YearObjectiveManager::GetObjectiveLastYear();
              out["alertObjective"] = s->AlertObjective;
              // The scene's manager, when the scene has one, says whether it raised the announcement.
              out["raised"] = YearObjectiveManager::instance ? Json(YearObjectiveManager::instance->alert) : Json();
              // Read from the class, not from an instance, so it is reported even where "raised"
              // above is null.
              out["announced"] = YearObjectiveManager::objective;
              return Result::Value(out);
          });
    t.Add("help", "help | help close: the help popup; close presses its close button", [](Context& c) {
        // No player is asked for, and without a popup helpJson answers with false and nulls, so
        // the plain query works on any scene.
        if (c.words.empty()) return Result::Value(helpJson());
        if (c.words.size() != 1 || c.words[0] != "close") return Result::Fail("usage: help [close]");
        HelpInterfaceManager* help = HelpInterfaceManager::Instance();
        // A missing popup and a popup without a Close child both give null here and share the one
        // failure below.
        auto* close = help ? help->transform().Find("Close") : nullptr;
        if (!close) return Result::Fail("help: the scene has no help popup");
        if (Result p = press(ObjectRef::PathOf(close->gameObject).substr(1)); !p.ok) return p;
        // Read straight after the press, with no wait of its own, so "open" shows the popup as it
        // stands once press() has returned.
        return Result::Value(helpJson());
    });
    t.Add("progress", "progress: level, experience, skills, quests, collected goods, the objective alert and achievements",
          [](Context& c) {
              Result r;
              if (!needsPlayer(r)) return r;
              if (!c.words.empty()) return Result::Fail("usage: progress");
              return Result::Value(progressJson());
          });
}

}  // namespace app
