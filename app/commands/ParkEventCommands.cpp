// The park's seasonal events: park-event, park-hit (and park-wait event, in
// ParkCommands.cpp, through ParkEventState).
//
// park-event's frame is built from one function per member; each event adds
// its own member function and its line in ParkEventState, and its park-hit
// targets as a branch of hitTarget.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "shell/MoneyManager.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "park/BalloonController.h"
#include "park/BossPumpkinScript.h"
#include "park/BossPumpkinSyncScript.h"
#include "park/BalloonWidget.h"
#include "park/GhostController.h"
#include "park/NetworkController.h"
#include "park/ParkChineseNewYearManager.h"
#include "park/ParkChineseNewYearPlayerEventController.h"
#include "park/ParkMovement.h"
#include "park/ParkPlayerController.h"
#include "shell/ParkSceneDataManager.h"
#include "park/PlayerEventController.h"
#include "park/PumpkinScript.h"
#include "park/SantaController.h"
#include "park/SantaSyncScript.h"
#include "park/SpawnBossPumpkinManager.h"
#include "park/SpawnPumpkinController.h"
#include "park/UtcTicks.h"

namespace app {

using Brindle::ParkPlayerController;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// The limit holds for each wait separately: standing up from a seat and the hit itself may both
// take up to 30 s of stepped time. The help text and the timeout message spell out 30, so they
// have to change with it.
constexpr float kLimit = 30.0f;  // seconds park-hit waits at most

// Marks a failure as soft, so that a caller can tell it from the plain Result::Fail that the
// commands use for refusals. Only the hit's timeout in park-hit answers this way.
Result soft(const std::string& message) {
    Result r;
    r.soft = true;
    r.error = message;
    return r;
}

// Rounds to two decimals, halves away from zero: 3.14159 becomes 314.159, then 314, then 3.14, and
// -0.125 becomes -0.13. The value is widened to double before scaling, so the JSON doesn't carry
// the tail of a float such as 3.1400001.
double round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
Json vec3(const glm::vec3& v) { return Json::array({round2(v.x), round2(v.y), round2(v.z)}); }

// ---- the frame's common members ----

Json formMember() { return Brindle::ParkSceneDataManager::EventForm(); }

Json isMainServerMember() { return Brindle::NetworkController::IsMainServer(); }

// Null means that no avatar profile is there, which a script can tell from a profile with 0 coins.
Json eventCoinMember() {
    const Brindle::AvatarParkProfile* p = Brindle::DataManager::avatarParkProfile;
    return p ? Json(p->EventCoin) : Json(nullptr);
}

Json moneyMember() { return Brindle::MoneyManager::Money(); }

// Whether the local avatar reads taps; null without one.
Json inputMember() {
    ParkPlayerController* p = ParkPlayerController::Instance();
    return p ? Json(p->isEnable) : Json(nullptr);
}

// ---- the Christmas Santa and the Halloween ghosts ----

// null without a Santa in the scene; "point" is the name of the point he walks to or rests at.
Json santaMember() {
    Brindle::SantaSyncScript* sync = Brindle::SantaSyncScript::Instance();
    Brindle::SantaController* santa = sync ? sync->santa() : nullptr;
    // This one test covers both pointers: santa can only be set when sync was found, so sync is
    // used below without another check.
    if (!santa) return nullptr;
    engine::Transform* point = santa->currentPoint();
    return Json{{"position", vec3(santa->transform().position())},
                {"state", Brindle::SantaController::StateName(santa->state)},
                {"point", point ? Json(point->gameObject->name) : Json(nullptr)},
                {"mine", sync->IsMine()},
                {"saving", sync->isSaving}};
}

// Gives an empty array, not null, when the scene has no ghosts, so a script can always take its
// length.
Json ghostsMember() {
    Json all = Json::array();
    for (Brindle::GhostController* g : engine::FindObjectsOfType<Brindle::GhostController>())
        all.push_back({{"name", g->gameObject->name},
                       {"type", Brindle::GhostController::TypeName(g->ghostType)},
                       {"state", Brindle::GhostController::StateName(g->state)},
                       {"position", vec3(g->transform().position())}});
    return all;
}

// ---- the Halloween pumpkins ----

Json groupsMember() {
    Json out = Json::array();
    for (Brindle::SpawnPumpkinController* g : Brindle::SpawnPumpkinController::All()) {
        // Only pumpkins active in the hierarchy are listed, in ActiveList's order. hitTarget
        // applies the same filter, so the entry at index 0 is the pumpkin that park-hit with this
        // group's name taps. With a hidden pumpkin, one of hp 3 and one of hp 5, the array holds 3
        // and 5 and the tap goes to the one with 3.
        Json pumpkins = Json::array();
        for (Brindle::PumpkinScript* p : g->ActiveList())
            if (p->gameObject->activeInHierarchy())
                pumpkins.push_back(Json{{"hp", p->data->hp}, {"position", vec3(p->transform().position())}});
        const std::string& name = g->gameObject->name;
        // Both dictionaries are static and keyed by the name of the group's object, so groups of
        // the same name report the same records and spawn time. They are searched with find
        // because the [] operator would insert an entry while merely reading. A missing entry
        // gives 0 records and a null spawnAt.
        auto records = Brindle::SpawnPumpkinController::groupNameToDataListDict.find(name);
        auto at = Brindle::SpawnPumpkinController::groupNameToCntSpawnTimeDict.find(name);
        out.push_back(Json{{"name", name},
                           {"position", vec3(g->transform().position())},
                           {"radius", round2(g->radius)},
                           {"pumpkins", pumpkins},
                           {"records", records == Brindle::SpawnPumpkinController::groupNameToDataListDict.end()
                                           ? 0
                                           : records->second.size()},
                           {"spawnAt", at == Brindle::SpawnPumpkinController::groupNameToCntSpawnTimeDict.end()
                                           ? Json(nullptr)
                                           : Json(at->second)}});
    }
    return out;
}

// ---- the Halloween boss ----

// Null until the room's boss spawner is in this scene.
Json bossMember() {
    auto* spawner = engine::FindObjectOfType<Brindle::SpawnBossPumpkinManager>();
    if (!spawner) return nullptr;
    // The spawner can be there without a boss, a sync script or a view, so each member below tests
    // its own pointer. Without a boss, position is null and hitCnt 0; without a view or sync
    // script, mine or saving is false.
    Brindle::BossPumpkinScript* boss = spawner->Boss();
    Brindle::BossPumpkinSyncScript* sync = spawner->syncCtr();
    engine::net::NetworkView* view = spawner->networkView();
    return Json{{"active", spawner->IsActive()},
                {"hp", spawner->data ? Json(spawner->data->hp) : Json(nullptr)},
                {"position", boss ? vec3(boss->transform().position()) : Json(nullptr)},
                {"spawnAt", Brindle::UtcTicks::IsSet(spawner->spawnDateTime)
                                ? Json(Brindle::UtcTicks::ToUnix(spawner->spawnDateTime))
                                : Json(nullptr)},
                {"hitCnt", boss ? boss->hitCnt : 0},
                {"mine", view && view->IsMine()},
                {"saving", sync && sync->isStartCheckSaving}};
}

// ---- the New Year villager ----

// null without the New Year form's manager in the scene.
Json villagerMember() {
    auto* m = Brindle::ParkChineseNewYearManager::Instance();
    if (!m) return nullptr;
    engine::GameObject* v = m->villager();
    // Stays null unless there is both a local avatar and the New Year component on it, which keeps
    // "no cooldown known" apart from a cooldown of 0.
    Json cooldown = nullptr;
    if (ParkPlayerController* p = ParkPlayerController::Instance())
        if (auto* gift = p->gameObject->GetComponent<Brindle::ParkChineseNewYearPlayerEventController>())
            cooldown = gift->GetSec();
    return {{"answered", m->answered()}, {"shown", v && v->activeInHierarchy()}, {"cooldown", cooldown}};
}

// Returns the villager only when it is shown; otherwise it returns null and fills error. A missing
// villager and a hidden one get different messages, because the second means the scene is right
// but the event is off.
engine::GameObject* villagerTarget(std::string& error) {
    auto* m = Brindle::ParkChineseNewYearManager::Instance();
    engine::GameObject* v = m ? m->villager() : nullptr;
    if (!v) error = "no New Year villager in this park";
    else if (!v->activeInHierarchy()) error = "the New Year villager is hidden (the event is off)";
    else return v;
    return nullptr;
}

// A target of park-hit: a group's first shown pumpkin, the boss (the shown pumpkin of type BOSS) or the
// New Year villager.
engine::GameObject* hitTarget(const std::string& name, std::string& error) {
    // The two fixed names are tested before the groups, so a group called "villager" or "boss"
    // could not be reached through park-hit.
    if (name == "villager") return villagerTarget(error);
    if (name == "boss") {
        for (Brindle::PumpkinScript* p : engine::FindObjectsOfType<Brindle::PumpkinScript>())
            if (p->type == Brindle::PumpkinType::BOSS && p->IsActive() && p->gameObject->activeInHierarchy())
                return p->gameObject;
        error = "no boss is standing";
        return nullptr;
    }
    for (Brindle::SpawnPumpkinController* g : Brindle::SpawnPumpkinController::All()) {
        // The first group with a matching name settles the answer. If it shows no pumpkin the
        // search ends with an error, and a later group of the same name is not tried.
        if (g->gameObject->name != name) continue;
        for (Brindle::PumpkinScript* p : g->ActiveList())
            if (p->gameObject->activeInHierarchy()) return p->gameObject;
        error = "the group '" + name + "' shows no pumpkin";
        return nullptr;
    }
    error = "no target named '" + name + "'";
    return nullptr;
}

// The texts of the balloons that came up since the last look, in order.
struct BalloonWatch {
    // The balloons that were up at the last look, as widget and text together. The pointer serves
    // as an identity and is not followed. With the text in the pair, a widget that is reused for
    // another line counts as new, and the same words on two widgets count twice.
    std::vector<std::pair<const void*, std::string>> seen;
    Json texts = Json::array();
    // Compares the active balloons with the last look and then makes them the new baseline. With
    // record false it only sets the baseline. Say A showed "Hi" at the last look: if A still shows
    // it and B shows "Ouch", only "Ouch" is added; if A then changes to "Bye", "Bye" is added.
    void look(bool record) {
        Brindle::BalloonController* bc = Brindle::BalloonController::Instance();
        if (!bc) return;
        std::vector<std::pair<const void*, std::string>> now;
        for (Brindle::BalloonWidget* b : bc->Balloons()) {
            if (!b->isActive) continue;
            auto* label = b->label();
            std::pair<const void*, std::string> entry{b, label ? label->text : ""};
            if (record && std::find(seen.begin(), seen.end(), entry) == seen.end()) texts.push_back(entry.second);
            now.push_back(entry);
        }
        // The list is replaced, not extended, so a balloon that was gone at one look and is back
        // at the next counts as new even with the same text.
        seen = std::move(now);
    }
};

}  // namespace

// Every member is written on each call, with null, false or an empty array where its part of the
// scene is missing. A lookup of a top-level name therefore succeeds in any scene and may yield a
// JSON null.
Json ParkEventState() {
    Json s = Json::object();
    s["form"] = formMember();
    s["isMainServer"] = isMainServerMember();
    s["groups"] = groupsMember();
    s["boss"] = bossMember();
    s["villager"] = villagerMember();
    s["santa"] = santaMember();
    s["ghosts"] = ghostsMember();
    s["eventCoin"] = eventCoinMember();
    s["money"] = moneyMember();
    s["input"] = inputMember();
    return s;
}

// Follows a dotted path such as "groups.0.pumpkins.1.hp", with names for objects and numbers for
// arrays. The result points into state, so it must not outlive it. A null pointer means the path
// leads nowhere, which differs from a pointer to a JSON null.
const Json* ParkEventMember(const Json& state, const std::string& path) {
    const Json* at = &state;
    size_t from = 0;
    while (true) {
        const size_t dot = path.find('.', from);
        // For "boss.hp" the first pass finds the dot at 4 and takes "boss"; from becomes 5, no
        // further dot is found, and the rest, "hp", is the last key.
        const std::string key = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        // Refuses an empty path and a leading, doubled or trailing dot. "boss." ends with from
        // equal to the path's length, where substr gives an empty key instead of throwing. The
        // digit test below relies on this too, since an empty key would pass it and make stoul
        // throw.
        if (key.empty()) return nullptr;
        if (at->is_object()) {
            auto it = at->find(key);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array() && key.find_first_not_of("0123456789") == std::string::npos && key.size() < 6) {
            // The key is one to five digits here, so stoul can neither throw nor overflow. An
            // index of 100000 or more is treated as a path that leads nowhere.
            const size_t i = std::stoul(key);
            if (i >= at->size()) return nullptr;
            at = &(*at)[i];
        } else {
            // A number, text or null has no members, so "money.x" ends here, and so does "boss.hp"
            // while boss is null.
            return nullptr;
        }
        if (dot == std::string::npos) return at;
        from = dot + 1;
    }
}

void AddParkEventCommands(engine::harness::CommandTable& t) {
    t.Add("park-event",
          "park-event: the seasonal event's state {\"form\", \"isMainServer\", \"groups\", \"villager\", \"eventCoin\", \"money\", "
          "\"input\", ...}",
          [](Context& c) {
              if (!c.args.empty()) return Result::Fail("usage: park-event");
              return Result::Value(ParkEventState());
          });

    t.Add("park-damage",
          "park-damage N: \"DamageBoss\" N to the master from this client, past the local checks; {\"sent\"}",
          [](Context& c) {
              int n = 0;
              if (c.words.size() != 1) return Result::Fail("usage: park-damage N");
              const char* text = c.words[0].c_str();
              char* end = nullptr;
              const long long v = std::strtoll(text, &end, 10);
              // The whole word has to be a number: "abc" leaves end at text, and "12x" leaves it
              // at the x. strtoll clamps a number too long for it to the 64-bit limits, which the
              // 32-bit test then refuses. Zero and negative numbers pass.
              if (end == text || *end || !engine::FitsInteger<int32_t>(static_cast<double>(v)))
                  return Result::Fail("usage: park-damage N (a 32-bit integer)");
              n = static_cast<int>(v);
              auto* spawner = engine::FindObjectOfType<Brindle::SpawnBossPumpkinManager>();
              engine::net::NetworkView* view = spawner ? spawner->networkView() : nullptr;
              if (!view) return Result::Fail("park-damage: no boss spawner in this scene");
              // The command neither waits for the master nor steps a frame, so "sent" tells what
              // was sent and not what the boss lost.
              view->RPC("DamageBoss", engine::net::RpcTarget::MasterClient, {static_cast<int32_t>(n)});
              return Result::Value(Json{{"sent", n}});
          });

    t.Add("park-hit",
          "park-hit TARGET: the local avatar, 1.5 from a group's first shown pumpkin (or the boss, or the villager), taps it and "
          "steps until the hit is over (30 s); {\"target\", \"hp\", \"fell\", \"eventCoin\", \"money\", \"talk\"}",
          [](Context& c) {
              if (c.words.size() != 1) return Result::Fail("usage: park-hit GROUP|boss|villager");
              ParkPlayerController* me = ParkPlayerController::Instance();
              Brindle::ParkMovement* m = me ? me->parkMove() : nullptr;
              engine::NavMeshAgent* agent = m ? m->Agent() : nullptr;
              if (!agent) return Result::Fail("park-hit: no avatar of this player");
              std::string error;
              engine::GameObject* target = hitTarget(c.words[0], error);
              if (!target) return Result::Fail("park-hit: " + error);
              // The steps below run game frames in which the target may be destroyed. The weak
              // reference is what shows this afterwards, when the raw pointer can no longer be
              // trusted to point at anything.
              std::weak_ptr<engine::GameObject> weakTarget = target->weak();
              if (m->currentEmotion == Brindle::ParkMovement::kSit) {
                  m->SetSitEmotionBackToIdle(me->transform().position());
                  engine::harness::StepUntil(
                      [] {
                          // The avatar is looked up anew at each check because it can vanish while
                          // frames run. Its absence ends the wait and is reported after it.
                          auto* p = ParkPlayerController::Instance();
                          return !p || !p->parkMove() || !p->parkMove()->isUpToIdle;
                      },
                      kLimit);
                  // Frames have run, so all the pointers taken before the wait are fetched again.
                  me = ParkPlayerController::Instance();
                  m = me ? me->parkMove() : nullptr;
                  agent = m ? m->Agent() : nullptr;
                  target = weakTarget.lock().get();
                  if (!agent || !target || !target->alive()) return Result::Fail("park-hit: the avatar or target went");
              }
              // Where a walk to the target would have left the avatar: 1.5 short of it, facing it.
              const glm::vec3 at = target->transform.position();
              glm::vec3 away = me->transform().position() - at;
              // The offset is flattened so that a difference in height doesn't eat into the 1.5.
              // With the target at (10, 0, 4) and the avatar at (13, 0, 8), the offset (3, 0, 4)
              // has length 5, its direction is (0.6, 0, 0.8) and the spot is (10.9, 0, 5.2).
              away.y = 0.0f;
              // An avatar standing on the target has no direction to normalize, and dividing by a
              // length of 0 would give NaN coordinates, so a fixed direction is used.
              if (glm::length(away) < 1e-3f) away = glm::vec3(0.0f, 0.0f, -1.0f);
              glm::vec3 spot = at + glm::normalize(away) * 1.5f;
              spot.y = me->transform().position().y;
              agent->Warp(spot);
              // Turns only after the warp, since the direction to the target depends on where the
              // avatar stands.
              m->LookAt(&target->transform);
              engine::harness::StepFrames(1);
              BalloonWatch balloons;
              // Taken right before the tap, so balloons that were already up don't end in "talk".
              balloons.look(false);
              if (!ParkTapObject(target, error)) return Result::Fail("park-hit: " + error);
              bool over = engine::harness::StepUntil(
                  [&balloons] {
                      // Runs ahead of the returns below, so that the check that ends the wait
                      // records its balloons as well.
                      balloons.look(true);
                      auto* p = ParkPlayerController::Instance();
                      if (!p) return true;
                      Brindle::PlayerEventController* e = p->GetEventCtrl();
                      // The hit is over when the avatar has no target left, reads input again and
                      // runs no "Hit" event. Without an event controller the last condition counts
                      // as met.
                      return !p->currentTarget() && p->isEnable && !(e && e->IsRunning("Hit"));
                  },
                  kLimit);
              // Has to come before the test of over, because a vanished avatar also ends the wait
              // with true.
              if (!ParkPlayerController::Instance()) return Result::Fail("park-hit: the avatar is gone");
              if (!over) return soft("park-hit: the hit was not over after 30 s");
              Json hp = nullptr;
              bool fell = false;
              // A target that no longer exists counts as fallen, with a null hp. One that lives on
              // without a PumpkinScript keeps hp null and fell false. A pumpkin still in the scene
              // has fallen once it is no longer active.
              if (auto t = weakTarget.lock(); t && t->alive()) {
                  if (auto* p = t->GetComponent<Brindle::PumpkinScript>()) {
                      hp = p->data->hp;
                      fell = !p->IsActive();
                  }
              } else {
                  fell = true;
              }
              return Result::Value(Json{{"target", c.words[0]},
                                        {"hp", hp},
                                        {"fell", fell},
                                        {"eventCoin", eventCoinMember()},
                                        {"money", moneyMember()},
                                        {"talk", balloons.texts}});
          });
}

}  // namespace app
