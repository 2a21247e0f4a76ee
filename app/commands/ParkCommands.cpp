// The park: park-enter, park-join, park-state, park-room, park-avatars,
// park-walk, park-emote, park-tap, park-goto, park-leave, park-wait, object.
//
// Everything a command waits for is stepped frame by frame; with a live room
// client the frames keep to the wall clock (engine/harness/Script.cpp), so the
// 30 s limits are real seconds.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "app/Commands.h"
#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/JsonText.h"
#include "engine/nav/NavMesh.h"
#include "engine/net/Network.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "park/DownloadParkSceneController.h"
#include "park/NetworkController.h"
#include "park/NetworkSyncCharacter.h"
#include "park/ParkClothesDataManager.h"
#include "park/ParkLobbyController.h"
#include "park/ParkMovement.h"
#include "park/ParkPlayerChangeCloth.h"
#include "park/ParkPlayerClothesForAllController.h"
#include "park/ParkPlayerController.h"
#include "shell/ParkSceneDataManager.h"
#include "park/FadeScreenController.h"
#include "park/ParkUIController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace app {

using Brindle::NetworkController;
using Brindle::ParkMovement;
using Brindle::ParkPlayerController;
using Brindle::ParkSceneDataManager;
using engine::Json;
using engine::harness::Context;
using engine::harness::Result;

namespace {

// Also the default of park-wait, whose optional SECONDS replaces it with anything from 0 to 3600.
// The failure messages of the other commands spell out "30 s" as text, so a change here has to be
// carried into them.
constexpr float kLimit = 30.0f;  // seconds a park command waits at most

// Widening to double before scaling keeps float digits out of the JSON. Halves round away from
// zero: 0.125 becomes 12.5, then 13, then 0.13, and -0.125 gives -0.13.
double round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
Json vec3(const glm::vec3& v) { return Json::array({round2(v.x), round2(v.y), round2(v.z)}); }

// Accepts a word only if strtod uses it up to its end, so "12" passes and "12m" does not. On
// failure `out` keeps its old value; park-wait relies on that to keep its default limit when the
// first word is no number.
bool number(const std::string& word, float& out) {
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // An empty word leaves `end` on the terminator and would pass as 0 without its own check. The
    // finite test turns away "nan", "inf" and overflows such as "1e999".
    if (word.empty() || *end != '\0' || !std::isfinite(v) || std::abs(v) > 1.0e6) return false;
    out = static_cast<float>(v);
    return true;
}

// For a wait that ran out while the avatar is still there: park-walk and park-tap answer with it,
// and keep Result::Fail for what could not be done at all.
Result soft(const std::string& message) {
    Result r;
    r.soft = true;
    r.error = message;
    return r;
}

// The scene on top: the park scene while it is loaded beside the download scene.
std::string topScene() {
    // The last entry counts as the top one; with no scene loaded the name is empty rather than an
    // error.
    auto all = engine::SceneManager::LoadedScenes();
    return all.empty() ? "" : all.back();
}

// Null while there is no client, so callers test the pointer before use. It is fetched anew at
// each call, and nobody here keeps it across frames.
engine::net::RoomClient* client() {
    return engine::net::Network::HasClient() ? &engine::net::Network::Client() : nullptr;
}

// A source that is absent gives null instead of leaving its key out, so the answer has the same
// keys in every scene. Mind the case: "lastScene" comes from the network controller, "LastScene"
// from the profile slot.
Json parkState() {
    Json s{{"scene", topScene()}, {"loadScene", ParkSceneDataManager::loadScene}};
    NetworkController* net = NetworkController::Instance();
    s["lastScene"] = net ? Json(net->lastScene) : Json(nullptr);
    s["lastPosition"] = net ? vec3(net->lastPositionInScene) : Json(nullptr);
    Json label = nullptr;
    if (auto* lobby = engine::FindObjectOfType<Brindle::ParkLobbyController>())
        if (auto* t = lobby->connectingLabel.Get<engine::Text>(lobby->gameObject)) label = t->text;
    s["label"] = label;
    // Stays null unless the download controller exists and its text resolves; the value is
    // rounded, so 0.456 shows as 0.46.
    Json progress = nullptr;
    // The download scene stays under the park, its screen removed.
    if (auto* d = engine::FindObjectOfType<Brindle::DownloadParkSceneController>();
        d && d->progressText.Get<engine::Text>(d->gameObject))
        progress = Json{{"text", d->label()}, {"value", round2(d->progress())}};
    s["progress"] = progress;
    // There is no slot before a game is loaded, and both marks are null then.
    const Brindle::ProfileSlot* slot = Brindle::DataManager::Slot();
    s["LastScene"] = slot ? Json(slot->LastScene) : Json(nullptr);
    s["CameForm"] = slot ? Json(slot->CameForm) : Json(nullptr);
    return s;
}

// Works without a client too: the flags are false, the room null, the actor numbers 0 and the
// lists empty. park-join copies its room, actor, master and isMainServer from here, so renaming
// those keys changes that command as well.
Json roomState() {
    engine::net::RoomClient* c = client();
    Json players = Json::array(), objects = Json::array();
    if (c) {
        for (const auto& p : c->Players()) players.push_back(Json{{"actor", p.actor}, {"name", p.name}});
        for (const auto& o : c->Objects())
            objects.push_back(
                Json{{"view", o.view}, {"prefab", o.prefab}, {"owner", o.owner}, {"roomObject", o.roomObject}});
    }
    // Each `c &&` guards the call behind it. The room name is asked for only while in a room.
    return Json{{"connected", c && c->IsConnected()},
                {"inLobby", c && c->InLobby()},
                {"inRoom", c && c->InRoom()},
                {"room", c && c->InRoom() ? Json(c->RoomName()) : Json(nullptr)},
                {"actor", c ? c->LocalActor() : 0},
                {"master", c ? c->MasterActor() : 0},
                {"isMainServer", NetworkController::IsMainServer()},
                {"players", players},
                {"objects", objects},
                {"connects", engine::net::Network::Connects()}};
}

// An empty id and kNothing both become null, so a script has one form to test for a bare position.
Json worn(const std::string& id) {
    return id.empty() || id == Brindle::ParkPlayerChangeCloth::kNothing ? Json(nullptr) : Json(id);
}

// An object marked for destruction counts as gone at once, even if it is still alive for the rest
// of the frame.
bool standing(engine::GameObject* o) { return o && o->alive() && !o->destroyPending(); }

// The common answer of park-avatars, park-walk, park-emote, park-tap and park-wait. Missing
// components do not fail it: the owner and yaw fall back to 0, the emotion to kNone and the
// clothes to null.
Json avatarEntry(ParkPlayerController& p) {
    ParkMovement* m = p.parkMove();
    auto* view = p.gameObject->GetComponent<engine::net::NetworkView>();
    // Lists the models that are switched on, not what the gender says, so a mismatch shows: both
    // names, one or none can appear. activeSelf looks at the model's own switch and ignores its
    // parents.
    Json models = Json::array();
    for (const char* name : {"boy", "girl"})
        if (engine::Transform* t = p.transform().Find(name); t && standing(t->gameObject) && t->gameObject->activeSelf())
            models.push_back(name);
    Json clothes = Json::object();
    using Brindle::PositionType;
    // The four clothing positions come from one component, the hat and the pet from another, so
    // either group can be null while the other is filled.
    auto* c = p.clothes();
    auto* all = p.otherClothes();
    for (PositionType pos : {PositionType::hair, PositionType::top, PositionType::bottom, PositionType::foots})
        clothes[Brindle::PositionName(pos)] = c ? worn(c->GetCurrentClothesInPosition(pos)) : Json(nullptr);
    clothes["hatacc"] = all ? worn(all->currentHat) : Json(nullptr);
    clothes["pet"] = all ? worn(all->currentPet) : Json(nullptr);
    // The yaw is read from the model, not from the avatar's root, whose own rotation is not part
    // of the answer.
    engine::GameObject* model = p.characterObj();
    return Json{{"name", p.playerName},
                {"local", p.IsLocal()},
                {"owner", view ? view->Owner() : 0},
                {"position", vec3(p.transform().position())},
                {"yaw", model ? round2(model->transform.eulerAngles().y) : 0.0},
                {"emotion", m ? m->currentEmotion : ParkMovement::kNone},
                {"gettingUp", m && m->isUpToIdle},
                {"gender", p.gender},
                {"models", models},
                {"worn", clothes},
                {"tag", p.gameObject->tag},
                {"layer", p.gameObject->layer()}};
}

// Sorting by name makes the answer independent of the order in which avatars appeared; avatars
// that share a name keep the order All() gave them.
Json avatars() {
    auto list = ParkPlayerController::All();
    std::stable_sort(list.begin(), list.end(),
                     [](ParkPlayerController* a, ParkPlayerController* b) { return a->playerName < b->playerName; });
    Json out = Json::array();
    for (auto* p : list) out.push_back(avatarEntry(*p));
    return out;
}

// The local avatar stands in the park and the screen has faded in (taps reach the park).
bool inPark() {
    if (!ParkPlayerController::Instance() || !engine::SceneManager::IsSceneLoaded(ParkSceneDataManager::parkScene))
        return false;
    // The fade screen covers the park while its y is exactly 0, and any other y counts as moved
    // away. With no fade controller or no rectangle there is nothing to wait for, so that counts
    // as faded in too.
    Brindle::FadeScreenController* fade = Brindle::FadeScreenController::Instance();
    return !fade || !fade->rectTrf() || fade->rectTrf()->anchoredPosition.y != 0.0f;
}

// Tail for failure messages, telling how far the road into the park got. Without a client it ends
// in "room no client"; the room's name is added only once inside one.
std::string roomLine() {
    engine::net::RoomClient* c = client();
    std::string state = c ? engine::net::RoomStateName(c->State()) : "no client";
    if (c && c->InRoom()) state += " '" + c->RoomName() + "'";
    return "scene " + topScene() + ", room " + state;
}

// The local avatar stands: no walk left, not getting up.
bool stands(ParkPlayerController& p) {
    // Getting up is tested before the agent, since an avatar without a path may still be rising.
    // With no movement component or no agent nothing can walk, and the avatar counts as standing.
    ParkMovement* m = p.parkMove();
    engine::NavMeshAgent* a = m ? m->Agent() : nullptr;
    if (m && m->isUpToIdle) return false;
    if (!a) return true;
    // The slack of 0.05 spares the wait from hanging on a last sliver of path: with a stopping
    // distance of 0.5, a remaining 0.55 is arrival. The speed test below still holds the answer
    // back while the avatar glides on.
    bool arrived = !a->hasPath() || a->isStopped() || a->remainingDistance() <= a->stoppingDistance + 0.05f;
    return arrived && glm::length(a->velocity()) < 0.05f;
}

// A finger down on that screen point for a frame, then up.
void tapScreen(const glm::vec2& at) {
    // Down and up must fall into different frames, or the game could not see the touch begin and
    // end separately. The frame after the lift lets it be read before the caller looks at the
    // outcome.
    engine::Input::PointerDown(at);
    engine::harness::StepFrames(1);
    engine::Input::PointerUp(at);
    engine::harness::StepFrames(1);
}

// `out` is written only on success and `error` only on failure.
bool screenPointOf(const glm::vec3& world, glm::vec2& out, std::string& error) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        error = "no camera";
        return false;
    }
    glm::vec3 s = cam->WorldToScreenPoint(world);
    // A point behind the camera can project to x and y that look valid, so depth is tested as
    // well. Points exactly on the screen's edge are accepted.
    if (s.z <= 0.0f || s.x < 0.0f || s.y < 0.0f || s.x > engine::Screen::width || s.y > engine::Screen::height) {
        error = "the point is not on the screen";
        return false;
    }
    out = {s.x, s.y};
    return true;
}

// The first object of that name that is no avatar nor part of one, active or not.
engine::GameObject* sceneObject(const std::string& name) {
    // Goes through the whole world rather than the active scene, so inactive objects are found
    // too. The returned pointer is borrowed and should not be kept across frames.
    for (const auto& o : engine::World::Get().objects()) {
        if (!o->alive() || o->destroyPending() || o->name != name) continue;
        // Skips parts of avatars as well, so asking for "boy" does not find some avatar's model.
        if (o->GetComponentInParent<ParkPlayerController>()) continue;
        return o.get();
    }
    return nullptr;
}

// Shared by park-enter and park-join. It only brings up the lobby; getting from there into the
// park is waited for by park-join.
Result enterPark() {
    Brindle::ProfileSlot* slot = Brindle::DataManager::Slot();
    if (!slot) return Result::Fail("park-enter: no game is loaded");
    // Both marks are set before SaveProfile and before the connection starts, so whatever reads
    // the profile on the way finds the village as the origin.
    slot->LastScene = ParkSceneDataManager::prepareToDownloadParkScene;
    slot->CameForm = "VillageScene2";
    Brindle::DataManager::SaveProfile();
    ParkSceneDataManager::SetToConnectPark();
    // The lobby has a limit of its own, 10 s, which park-join spends before its 30 s begin.
    bool started = engine::harness::StepUntil(
        [] { return engine::SceneManager::GetActiveScene().name == ParkSceneDataManager::parkLobbyScene; }, 10.0f);
    if (!started) return Result::Fail("park-enter: the lobby did not load (" + roomLine() + ")");
    engine::harness::StepFrames(1);  // the lobby's start
    return Result::Value(parkState());
}

ParkPlayerController* named(const std::string& name) { return ParkPlayerController::FindByName(name); }

// Null when the avatar has left, which lets park-wait answer without a further test.
Json entryOf(const std::string& name) {
    auto* p = named(name);
    return p ? avatarEntry(*p) : Json(nullptr);
}

// The point of an object a tap aims at: the middle of its collider, else its place.
glm::vec3 aimOf(engine::GameObject* o) {
    // An object's own position may lie at its foot or edge, where a ray can miss it. With bounds
    // from (0, 0, 0) to (1, 2, 1) the aim is (0.5, 1, 0.5).
    glm::vec3 point = o->transform.position();
    if (auto* col = o->GetComponent<engine::Collider>()) {
        glm::vec3 lo, hi;
        col->GetBounds(lo, hi);
        point = (lo + hi) * 0.5f;
    }
    return point;
}

// The object itself or a part of it.
bool partOf(const engine::GameObject* o, const engine::GameObject* whole) {
    // Climbs from `o` through its parents until it meets `whole`. Colliders often sit on children,
    // so a hit on one must count for the target. A null `o` is part of nothing, which covers a tap
    // that ended on no object.
    for (const engine::Transform* t = o ? &o->transform : nullptr; t; t = t->parent())
        if (t->gameObject == whole) return true;
    return false;
}

// Why a tap on the target would be lost now (the avatar's input is off, the
// interface covers the point, something else stands before it), "" when it
// would reach the avatar's tap rules and the target; `at` is the point.
std::string tapBlocked(engine::GameObject* target, glm::vec2& at) {
    // The tests run from the avatar outward to the scene, and the first that fails gives the
    // reason. Nothing is changed here, so ParkTapObject can ask again each frame until the way is
    // free. `at` is set as soon as the point is on the screen, even if a later test blocks the
    // tap.
    ParkPlayerController* me = ParkPlayerController::Instance();
    if (!me) return "the avatar is gone";
    if (!me->isEnable) return "the avatar takes no taps (its input is off)";
    if (me->isMoveAway) return "the avatar is leaving through a warp";
    std::string error;
    if (!screenPointOf(aimOf(target), at, error)) return error;
    // The interface is asked before the scene because it lies over it and would take the touch
    // first.
    if (engine::GameObject* ui = engine::EventSystem::RaycastTop(at)) return "the interface covers it (" + ui->name + ")";
    engine::RaycastHit hit;
    // Uses the avatar's own layerMask, so this ray meets the same layers as the avatar's tap. The
    // camera needs no null test: screenPointOf has already failed without one.
    if (!engine::Physics::Raycast(engine::Camera::main()->ScreenPointToRay(glm::vec3(at, 0.0f)), hit,
                                  engine::Physics::Infinity, me->layerMask))
        return "the tap's ray hits nothing";
    if (!partOf(hit.gameObject(), target)) return "'" + hit.gameObject()->name + "' stands before it";
    return "";
}

}  // namespace

// Waits until nothing blocks the tap, taps once, then checks that the avatar really took it on
// this target. The target must not be null. False comes with the reason in `error`; true says only
// that the tap was taken, not that the avatar has reached anything.
bool ParkTapObject(engine::GameObject* target, std::string& error) {
    // Frames run during the wait and the tap, and either may destroy the target, so it is looked
    // up through a weak pointer after each of them.
    std::weak_ptr<engine::GameObject> weak = target->weak();
    auto live = [&weak]() -> engine::GameObject* {
        auto t = weak.lock();
        return t && t->alive() && !t->destroyPending() && t->activeInHierarchy() ? t.get() : nullptr;
    };
    glm::vec2 at;
    std::string why;
    // Blocks such as a covering panel or a passing avatar may clear, so they are polled. A lost
    // target or avatar ends the wait early, as more frames would not help. `why` keeps the latest
    // reason for the message.
    engine::harness::StepUntil(
        [&] {
            engine::GameObject* t = live();
            why = t ? tapBlocked(t, at) : "the target is gone";
            return why.empty() || !t || !ParkPlayerController::Instance();
        },
        kLimit);
    if (!why.empty()) {
        error = "cannot tap '" + target->name + "': " + why;
        return false;
    }
    ParkPlayerController* me = ParkPlayerController::Instance();
    // Taken before the tap, to be compared afterwards: 4 before and 4 after means the avatar read
    // no touch.
    const int read = me->touchesRead();
    // Settled before the tap as well, while the target is known to be there.
    const bool avatar = target->GetComponent<ParkPlayerController>() != nullptr;
    tapScreen(at);
    // Both are fetched again because the tap's two frames may have removed or replaced them, for
    // instance by starting a scene change.
    me = ParkPlayerController::Instance();
    engine::GameObject* t = live();
    if (!me || !t) {
        error = !me ? "the avatar went with the tap" : "the target went with the tap";
        return false;
    }
    // An avatar answers as the touch begins (the whisper), anything else as it ends.
    engine::GameObject* on = avatar ? me->tapBegan() : me->tapEnded();
    // Two proofs are needed: the count has moved, so this tap was read, and it landed on the
    // target or one of its parts. The message tells which of them failed.
    if (me->touchesRead() == read || !partOf(on, t)) {
        error = "the tap on '" + t->name + "' was not taken (" +
                (me->touchesRead() == read ? std::string("the avatar read no touch")
                                           : "it ended on " + (on ? "'" + on->name + "'" : std::string("nothing"))) +
                ")";
        return false;
    }
    return true;
}

// The handlers capture nothing and look up the avatar, the HUD and the controllers at each run.
// After every stretch of stepped frames they fetch the avatar again, since those frames may have
// destroyed it; new commands must do the same.
void AddParkCommands(engine::harness::CommandTable& t) {
    t.Add("park-enter", "park-enter: into the park's lobby as through the village's park gate; answers park-state",
          [](Context&) { return enterPark(); });

    t.Add("park-join",
          "park-join NAME [male|female]: the avatar's name and gender (a new avatar in its gender's first pieces), "
          "then into the park until the avatar stands in it (30 s)",
          [](Context& c) {
              const std::string usage = "usage: park-join NAME [male|female]";
              if (c.words.empty() || c.words.size() > 2) return Result::Fail(usage);
              const std::string& name = c.words[0];
              if (name.size() > 32) return Result::Fail("park-join: a name of at most 32 characters");
              // The last of the argument tests; they all come before the first write, so a
              // mistyped command leaves the profile as it was.
              if (c.words.size() == 2 && c.words[1] != "male" && c.words[1] != "female") return Result::Fail(usage);
              Brindle::AvatarParkProfile* avatar = Brindle::DataManager::avatarParkProfile;
              if (!avatar) return Result::Fail("park-join: no game is loaded");
              // Has to be read before the next line fills in the name, or no avatar would ever
              // count as new.
              const bool fresh = avatar->AvatarName.empty();
              avatar->AvatarName = name;
              // A gender given in the command wins, a stored one is kept otherwise, and "male"
              // only fills an empty one.
              if (c.words.size() == 2) avatar->Gender = c.words[1];
              else if (avatar->Gender.empty()) avatar->Gender = "male";
              // Only a new avatar is dressed; one that already had a name keeps its clothes, even
              // if the command changes its gender.
              if (fresh) {
                  auto first = Brindle::ParkClothesDataManager::GetFirstDataListForGender(avatar->Gender);
                  // Paired by index with the list of first pieces, so the order hair, top, bottom,
                  // foots must match the order of that list.
                  std::string* pieces[] = {&avatar->Hair, &avatar->Top, &avatar->Bottom, &avatar->Foots};
                  auto& owned = avatar->myClothingList;
                  // Bounded by both lists: with three first pieces, Foots stays untouched. A null
                  // entry leaves its piece as it was.
                  for (size_t i = 0; i < first.size() && i < 4; ++i) {
                      if (!first[i]) continue;
                      *pieces[i] = first[i]->Id;
                      // A piece already owned is not listed a second time.
                      if (std::find(owned.begin(), owned.end(), first[i]->Id) == owned.end())
                          owned.push_back(first[i]->Id);
                  }
              }
              // A failure is passed on as it is, so its message begins with "park-enter". The new
              // name and gender stay in the profile in that case.
              Result entered = enterPark();
              if (!entered.ok) return entered;
              if (!engine::harness::StepUntil(inPark, kLimit))
                  return Result::Fail("park-join: not in the park after 30 s (" + roomLine() + ")");
              // inPark has just held, and it requires the local avatar, so the position below can
              // be read without a null test.
              Json room = roomState();
              return Result::Value(Json{{"scene", topScene()},
                                        {"room", room["room"]},
                                        {"actor", room["actor"]},
                                        {"master", room["master"]},
                                        {"isMainServer", room["isMainServer"]},
                                        {"position", vec3(ParkPlayerController::Instance()->transform().position())}});
          });

    t.Add("park-state", "park-state: the park's scenes, the lobby's label, the download's progress, the road's marks",
          [](Context&) { return Result::Value(parkState()); });

    t.Add("park-room", "park-room: the room client: connection, room, actors, players and objects",
          [](Context&) { return Result::Value(roomState()); });

    t.Add("park-avatars", "park-avatars: every avatar by name: where, emote, gender, models and clothes",
          [](Context&) { return Result::Value(avatars()); });

    t.Add("park-walk", "park-walk X Z: a tap on the ground at X, Z; until the avatar stands (30 s)", [](Context& c) {
        float x, z;
        if (c.words.size() != 2 || !number(c.words[0], x) || !number(c.words[1], z))
            return Result::Fail("usage: park-walk X Z");
        if (!ParkPlayerController::Instance()) return Result::Fail("park-walk: no avatar of this player");
        // Where a finger on the screen would touch the ground at X, Z.
        engine::RaycastHit hit;
        // Height 0 is the fallback when the ray finds no ground at X, Z.
        glm::vec3 ground{x, 0.0f, z};
        // Looks straight down from 1000 over a length of 2000, so ground between heights 1000 and
        // -1000 is found. The mask limits the hits to the layers a tap can meet.
        if (engine::Physics::Raycast(engine::Ray({x, 1000.0f, z}, {0.0f, -1.0f, 0.0f}), hit, 2000.0f,
                                     ParkPlayerController::kTapMask))
            ground = hit.point;
        glm::vec2 at;
        std::string error;
        // The camera is not moved for the walk: a place outside the view is refused, and a long
        // way has to be walked in several steps.
        if (!screenPointOf(ground, at, error)) return Result::Fail("park-walk: " + error);
        tapScreen(at);
        // Starts only after the tap's two frames. Asked before the tap was read, an avatar that
        // had been standing would count as arrived at once.
        bool stood = engine::harness::StepUntil(
            [] {
                auto* p = ParkPlayerController::Instance();
                return !p || stands(*p);
            },
            kLimit);
        ParkPlayerController* me = ParkPlayerController::Instance();
        // Tested before `stood`, because a vanished avatar also ends the wait with true.
        if (!me) return Result::Fail("park-walk: the avatar is gone");
        if (!stood) return soft("park-walk: the avatar had not arrived after 30 s");
        return Result::Value(avatarEntry(*me));
    });

    t.Add("park-emote", "park-emote HI|REVEL|NO|SIT|DANCE: the HUD's emote button", [](Context& c) {
        auto state = c.words.size() == 1 ? ParkMovement::EmotionOf(c.words[0]) : std::nullopt;
        // NONE is a state but has no button, so it is refused like an unknown word.
        if (!state || *state == ParkMovement::PlayerEmotionState::NONE)
            return Result::Fail("usage: park-emote HI|REVEL|NO|SIT|DANCE");
        if (!ParkPlayerController::Instance()) return Result::Fail("park-emote: no avatar of this player");
        // The HUD's buttons 1 to 5 are HI, REVEL, NO, SIT, DANCE.
        using S = ParkMovement::PlayerEmotionState;
        // The position in this list makes the button's name: SIT is at index 3 and gives "Emote4".
        // The search has no end test, so each state except NONE must be listed; a new one needs an
        // entry here and a button in the HUD.
        const S order[] = {S::HI, S::REVEL, S::NO, S::SIT, S::DANCE};
        int index = 0;
        while (order[index] != *state) ++index;
        auto* hud = Brindle::ParkUIController::Instance();
        engine::Transform* b = hud ? hud->transform().Find("Emote" + std::to_string(index + 1)) : nullptr;
        auto* button = b ? b->gameObject->GetComponent<engine::Button>() : nullptr;
        // Pressed only if a player could press it too: present, shown and interactable. Press()
        // goes to the button directly, so something lying over it is not noticed.
        if (!button || !b->gameObject->activeInHierarchy() || !button->IsInteractable())
            return Result::Fail("park-emote: the HUD's emote button is not there");
        button->Press();
        // Gives the press a frame to take effect before the avatar's entry is read.
        engine::harness::StepFrames(1);
        ParkPlayerController* me = ParkPlayerController::Instance();
        if (!me) return Result::Fail("park-emote: the avatar is gone");
        return Result::Value(avatarEntry(*me));
    });

    t.Add("park-tap", "park-tap NAME: a tap on that object or avatar; until no target is left (30 s)", [](Context& c) {
        // Takes the whole rest of the line rather than single words, so names with spaces work.
        if (c.args.empty()) return Result::Fail("usage: park-tap NAME");
        ParkPlayerController* me = ParkPlayerController::Instance();
        if (!me) return Result::Fail("park-tap: no avatar of this player");
        engine::GameObject* target = nullptr;
        // Avatars go before scene objects. The player's own avatar is passed over, so an object
        // that shares its name can still be found.
        if (auto* other = named(c.args); other && other != me) target = other->gameObject;
        if (!target) target = ParkPlayerController::FindSceneObject(c.args);
        if (!target) return Result::Fail("park-tap: no object named '" + c.args + "'");
        std::string error;
        if (!ParkTapObject(target, error)) return Result::Fail("park-tap: " + error);
        // The tap gives the avatar a target to walk to, and the wait lasts until that is cleared.
        // A lost avatar ends it as well and is sorted out first below.
        bool done = engine::harness::StepUntil(
            [] {
                auto* p = ParkPlayerController::Instance();
                return !p || !p->currentTarget();
            },
            kLimit);
        me = ParkPlayerController::Instance();
        if (!me) return Result::Fail("park-tap: the avatar is gone");
        if (!done) return soft("park-tap: the target was still ahead after 30 s");
        return Result::Value(avatarEntry(*me));
    });

    t.Add("park-goto", "park-goto SCENE|last: to another park scene (or back to the last); until it has started (30 s)",
          [](Context& c) {
              if (c.words.size() != 1) return Result::Fail("usage: park-goto SCENE|last");
              NetworkController* net = NetworkController::Instance();
              if (!net) return Result::Fail("park-goto: not in the park");
              const bool last = c.words[0] == "last";
              std::string target = c.words[0];
              // The wait below watches `target`, so this choice must agree with where
              // LoadLastNetworkScene goes: the park itself when there is no last scene or it was
              // the lobby. It is made before loading starts, as the load may change lastScene.
              if (last)
                  target = net->lastScene.empty() || net->lastScene == ParkSceneDataManager::parkLobbyScene
                               ? ParkSceneDataManager::parkScene
                               : net->lastScene;
              // Kept only to be compared, never to be used: after the change it may point to a
              // destroyed avatar.
              ParkPlayerController* before = ParkPlayerController::Instance();
              if (last) net->LoadLastNetworkScene();
              else net->LoadNetworkScene(target);
              engine::harness::StepFrames(2);
              bool there = engine::harness::StepUntil(
                  [&] {
                      if (!engine::SceneManager::IsSceneLoaded(target)) return false;
                      // Other scenes count once they are loaded. The park may be loaded already
                      // when the command starts, so there a different local avatar must have
                      // appeared.
                      if (target != ParkSceneDataManager::parkScene) return true;
                      ParkPlayerController* now = ParkPlayerController::Instance();
                      return now && now != before;
                  },
                  kLimit);
              engine::harness::StepFrames(1);
              if (!there) return Result::Fail("park-goto: not in " + target + " after 30 s (" + roomLine() + ")");
              return Result::Value(parkState());
          });

    t.Add("park-leave", "park-leave: into the park's gate to the village; until the village has loaded (30 s)",
          [](Context&) {
              ParkPlayerController* me = ParkPlayerController::Instance();
              if (!me || !me->parkMove()) return Result::Fail("park-leave: no avatar of this player");
              // Found by its exact name, so this works only in a scene that holds the gate to the
              // village.
              engine::GameObject* gate = ParkPlayerController::FindSceneObject("Gate(VillageScene2)");
              if (!gate) return Result::Fail("park-leave: the scene has no gate to the village");
              // Ordered straight from the movement instead of by a tap, so the gate need not be on
              // the screen nor free of the interface.
              me->parkMove()->MoveTo(gate->transform.position());
              // Nothing here loads the village: arriving at the gate has to set that off, and the
              // limit covers both the walk and the loading.
              if (!engine::harness::StepUntil(
                      [] { return engine::SceneManager::GetActiveScene().name == "VillageScene2"; }, kLimit))
                  return Result::Fail("park-leave: not in the village after 30 s (" + roomLine() + ")");
              engine::harness::StepFrames(1);
              return Result::Value(parkState());
          });

    t.Add("park-wait",
          "park-wait [SECONDS] players N | avatar NAME [X Z] | emotion NAME STATE | gone NAME | scene NAME | chat "
          "TEXT | event PATH JSON: steps until it holds (30 s)",
          [](Context& c) {
              const std::string usage =
                  "usage: park-wait [SECONDS] players N | avatar NAME [X Z] | emotion NAME STATE | gone NAME | "
                  "scene NAME | chat TEXT | event PATH JSON";
              // A copy, because the seconds are removed from it. c.args keeps the whole line,
              // which is why chat and event search it for their keyword.
              std::vector<std::string> w = c.words;
              float limit = kLimit;
              // "5 players 2" gives a limit of 5 and leaves "players 2". Without a leading number
              // the limit stays at 30 and no word is removed.
              if (!w.empty() && number(w[0], limit)) {
                  if (limit < 0.0f || limit > 3600.0f) return Result::Fail("park-wait: SECONDS from 0 to 3600");
                  w.erase(w.begin());
              }
              if (w.size() < 2) return Result::Fail(usage);
              const std::string what = w[0];
              // Each form fills both: `holds` is asked while stepping, `answer` makes the result
              // once it is true. They run after the branch has ended, so its locals are captured
              // by value.
              std::function<bool()> holds;
              std::function<Json()> answer;
              if (what == "players" && w.size() == 2) {
                  float n;
                  if (!number(w[1], n) || n < 0 || n > 100000) return Result::Fail(usage);
                  // A fraction is cut off, so 2.7 waits for 2 players.
                  const size_t want = static_cast<size_t>(n);
                  holds = [want] {
                      auto* cl = client();
                      // The count must match exactly, and only inside a room; one player too many
                      // keeps it waiting.
                      return cl && cl->InRoom() && cl->Players().size() == want;
                  };
                  answer = roomState;
              } else if (what == "avatar" && (w.size() == 2 || w.size() == 4)) {
                  const std::string name = w[1];
                  const bool at = w.size() == 4;
                  float x = 0, z = 0;
                  if (at && (!number(w[2], x) || !number(w[3], z))) return Result::Fail(usage);
                  holds = [name, at, x, z] {
                      auto* p = named(name);
                      if (!p) return false;
                      glm::vec3 pos = p->transform().position();
                      // Measured on the ground, height ignored. For the place 10, 5 an avatar at
                      // 10.3, 5.3 is 0.42 away and passes, one at 10.4, 5.4 is 0.57 away and does
                      // not. Without X and Z it is enough that the avatar exists.
                      return !at || glm::length(glm::vec2(pos.x - x, pos.z - z)) <= 0.5f;
                  };
                  answer = [name] { return entryOf(name); };
              } else if (what == "emotion" && w.size() == 3) {
                  const std::string name = w[1], state = w[2];
                  // The state is compared as text and not checked beforehand, so a misspelt one is
                  // not refused but runs into the limit.
                  holds = [name, state] {
                      auto* p = named(name);
                      return p && p->parkMove() && p->parkMove()->currentEmotion == state;
                  };
                  answer = [name] { return entryOf(name); };
              } else if (what == "gone" && w.size() == 2) {
                  const std::string name = w[1];
                  holds = [name] {
                      // Gone means no avatar and no entry among the room's players, since one may
                      // vanish before the other. Without a client the avatar alone decides.
                      if (named(name)) return false;
                      if (auto* cl = client())
                          for (const auto& p : cl->Players())
                              if (p.name == name) return false;
                      return true;
                  };
                  answer = roomState;
              } else if (what == "chat") {
                  // The text is the rest of the line after "chat".
                  size_t at = c.args.find("chat ");
                  // Cut from the raw line so that spaces inside the text survive: "10 chat hello
                  // there" finds "chat " at 3 and takes everything from 8 on.
                  const std::string line = at == std::string::npos ? "" : c.args.substr(at + 5);
                  if (line.empty()) return Result::Fail(usage);
                  holds = [line] { return ParkChatHas(line); };
                  answer = ParkChatState;
              } else if (what == "event" && w.size() >= 3) {
                  // park-event's member at a dotted path equals the JSON (the rest of the line).
                  const std::string path = w[1];
                  // The path is searched only behind "event ", and the JSON begins where it ends:
                  // in "event a.b 3" the path is at 6, is 3 long, and the rest from 9 on is
                  // parsed.
                  const size_t jsonAt = c.args.find(path, c.args.find("event ") + 6) + path.size();
                  std::string error;
                  auto want = engine::harness::ParseScriptJson(c.args.substr(jsonAt), error);
                  if (!want) return Result::Fail("park-wait event: " + error);
                  holds = [path, want = *want] {
                      // The state is built anew for each check and held in a local while `v` is
                      // compared. A path that leads nowhere is not an error; the wait goes on
                      // until the member appears.
                      const Json s = ParkEventState();
                      const Json* v = ParkEventMember(s, path);
                      return v && *v == want;
                  };
                  answer = ParkEventState;
              } else if (what == "scene" && w.size() == 2) {
                  const std::string name = w[1];
                  holds = [name] { return engine::SceneManager::IsSceneLoaded(name); };
                  answer = parkState;
              } else {
                  return Result::Fail(usage);
              }
              if (!engine::harness::StepUntil(holds, limit)) {
                  // Shows what was there instead, in the form that fits the condition. For avatar
                  // and emotion it is the whole list, as the named avatar may be the very thing
                  // that is missing.
                  Json seen = what == "players" || what == "gone" ? roomState()
                              : what == "scene"                    ? parkState()
                              : what == "chat"                     ? ParkChatState()
                              : what == "event"                    ? ParkEventState()
                                                                   : avatars();
                  return Result::Fail("park-wait " + c.args + ": not so after " + std::to_string(limit) +
                                      " s; saw " + engine::DumpJson(seen));
              }
              return Result::Value(answer());
          });

    t.Add("object", "object NAME: where the first object of that name (no avatar) stands, or null", [](Context& c) {
        if (c.args.empty()) return Result::Fail("usage: object NAME");
        engine::GameObject* o = sceneObject(c.args);
        // A missing object is a valid answer, null, and not a failure, so a script can test for
        // absence.
        if (!o) return Result::Value(nullptr);
        return Result::Value(Json{{"position", vec3(o->transform.position())},
                                  {"euler", vec3(o->transform.eulerAngles())},
                                  {"active", o->activeInHierarchy()},
                                  {"tag", o->tag},
                                  {"layer", o->layer()}});
    });
}

}  // namespace app
