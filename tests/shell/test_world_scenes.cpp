// The world as the generator writes it: every gameplay scene has the parts of
// play, every gate leads to a scene of the game that has the spawn object for
// the way back, no spawn stands in a gate, and the objects the actions look up
// carry their names, tags and layers.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/harness/Script.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Terrain.h"
#include "player/TouchTargeting.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/ParkSceneDataManager.h"
#include "player/PlayerStartScenePosition.h"
#include "shell/WarpPoint.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::GameObject;

namespace {

// The first four tests run over this list; the walk test keeps its own, without HomeScene and
// AnimalScene. A scene added here must have at least one gate and the parts of play, and, unless
// it is HomeScene, a terrain and the camera areas as well.
const char* const kGameplay[] = {"HomeScene",  "FarmScene",   "VillageScene", "VillageScene2",
                                 "ForestScene", "ForestScene2", "AnimalScene"};

class WorldScenes : public testing_support::GameResourcesTest {
protected:
    // The engine comes up first, over the packaged resources, then the game's data and texts,
    // which the tests read through DataManager and TextManager.
    void SetUp() override {
        GameResourcesTest::SetUp();
        DataManager::Boot();
        TextManager::Init();
    }
    // A fatal assert leaves only this helper: the calling test is marked as failed but runs on
    // with whatever world is there.
    void load(const std::string& scene) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene)) << scene;
    }
    // The pointers stay owned by the world. Objects switched off are listed too as long as they
    // are alive, which the check of the "Active" objects relies on.
    std::vector<GameObject*> all() {
        std::vector<GameObject*> out;
        for (const auto& o : engine::World::Get().objects())
            if (o->alive()) out.push_back(o.get());
        return out;
    }
    // Takes the first living object whose whole name matches, so a second one of the same name
    // goes unnoticed. The list is built anew at each call, which keeps the answer right after a
    // scene change.
    GameObject* named(const std::string& name) {
        for (auto* o : all())
            if (o->name == name) return o;
        return nullptr;
    }
    // The scene the warp lands in, and the CameForm it writes there.
    struct Road {
        std::string from, gate, to, cameForm;
        // Tells where the spawn for the way back is looked for: in the scene the gate stands in
        // when true, in the scene it leads to when false.
        bool miniGame;
    };
    // Copies names out of the warps rather than keeping pointers, so the roads of one scene can
    // still be used after the next is loaded.
    std::vector<Road> roads(const std::string& scene) {
        std::vector<Road> out;
        for (auto* w : engine::FindObjectsOfType<WarpPoint>(true)) {
            const std::string& tag = w->gameObject->tag;
            const bool mini = tag == WarpPoint::kMiniGameTag || w->gameObject->name.find("NPCWarp") != std::string::npos;
            std::string to = w->scene;
            // The download step's name is swapped for the lobby behind it, so later checks deal
            // with one park scene only.
            if (to == ParkSceneDataManager::prepareToDownloadParkScene) to = ParkSceneDataManager::parkLobbyScene;
            // A plain gate from FarmScene to VillageScene gets cameForm "FarmScene", the scene he
            // left. A mini-game's gate gets the warp's own target instead, because its spawn
            // matters when he comes back from there.
            out.push_back({scene, w->gameObject->name, to, mini ? w->scene : scene, mini});
        }
        return out;
    }
};

TEST_F(WorldScenes, EveryGameplaySceneHasThePartsOfPlay) {
    for (const char* scene : kGameplay) {
        load(scene);
        for (const char* part : {"ActionController", "TimeManager", "Canvas", "Farmer", "BGM", "BGM_Effect",
                                 "InteracTile"})
            EXPECT_NE(named(part), nullptr) << scene << " lacks " << part;
        EXPECT_NE(GameObject::FindByPath("/Canvas/HUD"), nullptr) << scene;
        EXPECT_NE(GameObject::FindByPath("/Canvas/HUD/Panels/WarningDialog"), nullptr) << scene;
        const bool outdoor = std::string(scene) != "HomeScene";
        // Compared both ways: an outdoor scene must have a terrain and HomeScene must have none.
        EXPECT_EQ(engine::Terrain::activeTerrain() != nullptr, outdoor) << scene;
        if (outdoor) {
            for (const char* area : {"CameraAreaX", "CameraAreaZ", "CameraRig"})
                EXPECT_NE(named(area), nullptr) << scene << " lacks " << area;
        }
        // The farmer stands on walkable ground.
        engine::RaycastHit hit;
        glm::vec3 at = named("Farmer")->transform.position();
        // The ray starts 5 above the farmer and runs 20 down, so it meets ground from above even
        // if he stands level with it or slightly sunk in.
        EXPECT_TRUE(engine::Physics::Raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, hit, 20.0f, 1)) << scene;
    }
}

// Works in two passes. The roads of all gameplay scenes are gathered first, because a way back can
// only be looked up once both ends are known; then each road's target and spawn are checked,
// loading scenes again as needed.
TEST_F(WorldScenes, EveryGateLeadsToASceneOfTheGameWithTheWayBack) {
    std::vector<Road> all;
    for (const char* scene : kGameplay) {
        load(scene);
        auto r = roads(scene);
        EXPECT_FALSE(r.empty()) << scene << " has no gate";
        all.insert(all.end(), r.begin(), r.end());
    }
    std::set<std::string> linked;
    for (const Road& r : all) {
        SCOPED_TRACE(r.from + " " + r.gate);
        EXPECT_TRUE(engine::SceneManager::IsSceneInBuild(r.to)) << r.to;
        // The spawn for the way back: in the target for a plain warp, here for a mini-game's return.
        const std::string spawn = PlayerStartScenePosition::SpawnObjectFor(r.cameForm);
        // For a mini-game's gate in ForestScene the spawn is sought in ForestScene; for a plain
        // gate from there to another scene, in that other scene.
        const std::string spawnScene = r.miniGame ? r.from : r.to;
        // The lobby is not searched for a spawn. What counts is the return, so the scene with the
        // park gate is loaded and must hold the spawn for someone coming from the lobby.
        if (r.to == ParkSceneDataManager::parkLobbyScene) {
            load(r.from);
            EXPECT_NE(named(PlayerStartScenePosition::SpawnObjectFor(r.to)), nullptr) << "the park's return";
        } else if (!spawn.empty()) {
            load(spawnScene);
            EXPECT_NE(named(spawn), nullptr) << spawnScene << " lacks " << spawn;
        }
        // Mini-games and the park stay out because the gates of their scenes were not gathered, so
        // the check for a way back would fail for them. For the same reason a plain gate to a
        // scene outside kGameplay fails below.
        if (!r.miniGame && r.to != ParkSceneDataManager::parkLobbyScene) linked.insert(r.from + ">" + r.to);
    }
    // Gates go both ways.
    for (const std::string& road : linked) {
        // Splits at the ">" put in above: "FarmScene>VillageScene" demands that
        // "VillageScene>FarmScene" is in the set too. This needs scene names free of that
        // character.
        const std::string from = road.substr(0, road.find('>')), to = road.substr(road.find('>') + 1);
        EXPECT_TRUE(linked.count(to + ">" + from)) << "no gate back from " << to << " to " << from;
    }
    // The barn's first visit from the farm plays its lesson instead, which places him the same way.
    load("AnimalTutorialScene");
    EXPECT_NE(named("WarpPoint(Farm)"), nullptr) << "the barn's lesson lacks the farm's spawn";
    // The mini-games' placeholders and the park's lobby lead back.
    for (const char* scene : {"MiniGameMushroom", "MiniGameOre", "ActiveMineScene", "ParkLobbyScene", "TutorialScene",
                              "AnimalTutorialScene", "Transition", "MenuScene"})
        EXPECT_TRUE(engine::SceneManager::IsSceneInBuild(scene)) << scene;
}

TEST_F(WorldScenes, NoSpawnStandsInAGate) {
    // Spawns are looked up by these names only, and one that a scene lacks is skipped, so a new
    // spawn is checked only once it is added here.
    const char* spawns[] = {"WarpPoint(Farm)",   "WarpPoint(Village)", "WarpPoint(Village2)", "WarpPoint(Forest)",
                            "WarpPoint(Forest2)", "WarpPoint(Animal)", "WarpPoint(Park)",     "Point_MiniGameOre",
                            "Point_MiniGameMushRoom"};
    for (const char* scene : kGameplay) {
        load(scene);
        for (const char* s : spawns) {
            GameObject* spawn = named(s);
            if (!spawn) continue;
            glm::vec3 p = spawn->transform.position();
            for (auto* w : engine::FindObjectsOfType<WarpPoint>(true)) {
                auto* c = w->gameObject->GetComponent<engine::Collider>();
                if (!c) continue;
                glm::vec3 min, max;
                c->GetBounds(min, max);
                const float r = 0.45f;  // the farmer's radius
                // The gate's box is widened by the radius on x and z, and height is ignored. With
                // a gate from x 2 to 4, a spawn at x 1.6 is inside the widened edge of 1.55 and
                // one at 1.5 is clear of it.
                EXPECT_FALSE(p.x > min.x - r && p.x < max.x + r && p.z > min.z - r && p.z < max.z + r)
                    << scene << ": " << s << " stands in " << w->gameObject->name;
            }
        }
    }
}

TEST_F(WorldScenes, WhatTheActionsLookUpIsThere) {
    // Each name stands for three objects: the building itself, its "StandPoint" and its "Active"
    // partner, which must be switched off when the scene has loaded.
    const std::map<std::string, std::vector<std::string>> buildings = {
        {"FarmScene", {"MailBox"}},
        {"VillageScene", {"ShopTools", "ShopSeeds", "FoodShop", "Market", "BankShop", "ShopGifts", "ShopAnimal",
                          "ShopMedicine", "ShopCooperative", "ShopFactory", "NoticeUnlockVillageScene2"}},
        {"VillageScene2", {"ShopMiniGame", "ShopHouseOfLuck", "SpecialItemsShop"}},
        {"ForestScene", {"ActiveMineShop", "NoticeUnlockForestScene2"}},
    };
    std::set<std::string> fishing;
    for (const auto& f : DataManager::fishing->scenes) fishing.insert(f.id);
    for (const char* scene : kGameplay) {
        SCOPED_TRACE(scene);
        load(scene);
        if (auto b = buildings.find(scene); b != buildings.end())
            for (const auto& name : b->second) {
                GameObject* o = named(name);
                ASSERT_NE(o, nullptr) << name;
                EXPECT_EQ(o->layer(), 12) << name;
                EXPECT_NE(named(name + "StandPoint"), nullptr) << name;
                ASSERT_NE(named(name + "Active"), nullptr) << name;
                EXPECT_EQ(named(name + "Active")->tag, "BuildingActive");
                EXPECT_FALSE(named(name + "Active")->activeSelf());
            }
        // Villagers where their stand points say.
        for (const auto& npc : DataManager::npcConfig->npcs) {
            bool here = false;
            // One stand point in this scene is enough. The comparison below then works both ways,
            // so a villager in a scene without a stand point for him fails as well.
            for (const auto& p : npc.npcStandPoints) here = here || p.scene == scene;
            GameObject* o = named("NPC_" + npc.id);
            EXPECT_EQ(o != nullptr, here) << npc.id;
            if (o) {
                EXPECT_EQ(o->tag, "NPC");
                EXPECT_EQ(o->layer(), 16);
            }
        }
        EXPECT_EQ(named("FishingArea") != nullptr, fishing.count(scene) > 0);
        for (auto* o : all())
            if (o->tag == "Sign") {
                // A sign's text key is made of scene and object name, so renaming either one needs
                // the texts changed along with it.
                const std::string key = std::string(scene) + "_" + o->name;
                for (const char* lang : {"EN", "TH"}) {
                    TextManager::currentLang = lang;
                    EXPECT_FALSE(TextManager::GetText(key).empty()) << key << " " << lang;
                }
                // The language is a shared static, so it goes back to English before anything else
                // reads a text.
                TextManager::currentLang = "EN";
            }
    }
    load("FarmScene");
    ASSERT_NE(named("Chest"), nullptr);
    EXPECT_EQ(named("Chest")->tag, "CHEST");
    EXPECT_EQ(named("Chest")->layer(), 25);
    for (const char* n : {"FishPond", "FishBoard", "NoticeUnlockFishPond", "NoticeUnlockAnimalScene"})
        EXPECT_NE(named(n), nullptr) << n;
    load("ForestScene");
    EXPECT_NE(named("NPCWarp(MiniGameOre)"), nullptr);
    load("VillageScene2");
    EXPECT_NE(named("UnderDevelopmentSign"), nullptr);
    load("AnimalScene");
    // Stables are numbered from 0: a maximum of 3 needs StableChicken_0 to StableChicken_2.
    for (int n = 0; n < DataManager::animalConfig->maxChickenStable; ++n)
        EXPECT_NE(named("StableChicken_" + std::to_string(n)), nullptr) << n;
    for (int n = 0; n < DataManager::animalConfig->maxCowStable; ++n)
        EXPECT_NE(named("StableCow_" + std::to_string(n)), nullptr) << n;
    EXPECT_EQ(named("FoodTray")->tag, "FoodTray");
}

// A walk between two of an outdoor scene's main places is not ended short by a
// notice board he passes (facing one takes it up and clears the walk). The
// places are the
// spawns inside the gates (a walk into a gate would leave the scene), the
// farm's house door and field blocks (a locked block's walk may end at its own
// notice board, the way to open it); a building is tapped and must be what he
// faces when he stands.
TEST_F(WorldScenes, WalksBetweenTheMainPlacesArrive) {
    using AC = ActionController;
    struct Place {
        std::string name;
        glm::vec3 at;
        bool building = false;
        std::string board = "";  // a notice board that may end the walk here
        bool startOnly = false;  // a building's stand point: walked from, reached by a tap on the building
    };
    const std::map<std::string, std::vector<std::string>> buildingsOf = {{"FarmScene", {"Warehouse"}}};
    for (const char* scene : {"FarmScene", "VillageScene", "VillageScene2", "ForestScene", "ForestScene2"}) {
        // Both are set before the load, so the scene already starts with them.
        DataManager::Slot()->DayTime = 1.0f;  // past the morning's messages
        DataManager::Slot()->CameForm = "HomeScene";
        load(scene);
        frames(3);
        auto* farmer = PlayerController::instance();
        ASSERT_NE(farmer, nullptr) << scene;
        std::vector<Place> places;
        for (const char* s : {"WarpPoint(Farm)", "WarpPoint(Village)", "WarpPoint(Village2)", "WarpPoint(Forest)",
                              "WarpPoint(Forest2)", "WarpPoint(Animal)"})
            if (GameObject* o = named(s)) places.push_back({s, o->transform.position()});
        if (std::string(scene) == "FarmScene") {
            places.push_back({"the house door", {0, 0, -8}});
            places.push_back({"Warehouse door", named("WarehouseStandPoint")->transform.position(), false, "", true});
            const glm::vec3 blocks[] = {{-3.125f, 0, 2.5f}, {3.125f, 0, 2.5f}, {-3.125f, 0, -1.875f}, {3.125f, 0, -1.875f}};
            // Block 1 has no board and so serves as a start as well. The others get the board of
            // their own number: b = 1 gives "block 2" with NoticeUnlockFarmTile2.
            for (int b = 0; b < 4; ++b)
                places.push_back({"block " + std::to_string(b + 1), blocks[b], false,
                                  b ? "NoticeUnlockFarmTile" + std::to_string(b + 1) : ""});
        }
        if (auto b = buildingsOf.find(scene); b != buildingsOf.end())
            for (const auto& name : b->second) places.push_back({name, named(name)->transform.position(), true});
        auto* targeting = named("ActionController")->GetComponent<TouchTargeting>();
        ASSERT_NE(targeting, nullptr);
        for (const Place& from : places) {
            if (from.building || !from.board.empty()) continue;  // a locked block is walked to, not from
            for (const Place& to : places) {
                if (&from == &to || to.startOnly) continue;
                // Matches by name, so a stand point must be called exactly like its building plus
                // " door" for this pair to be left out.
                if (from.name == to.name + " door") continue;  // already there
                SCOPED_TRACE(std::string(scene) + ": " + from.name + " to " + to.name);
                // Every leg starts afresh: he is set down at the start, and the goal and action of
                // the leg before are cleared so they cannot end this one.
                farmer->agent()->Warp(from.at);
                AC::ResetPoint();
                AC::action = "Normal";
                AC::walkToPoint = AC::walkToNpc = false;
                frames(2);
                // Set again because the two frames at the new place may have given him another
                // action.
                AC::action = "Normal";
                if (to.building) {
                    engine::RaycastHit hit;
                    // Looks straight down from 50 above with the mask used for taps, so Tap gets a
                    // hit like one from a finger on the building.
                    ASSERT_TRUE(engine::Physics::Raycast(to.at + glm::vec3(0, 50, 0), {0, -1, 0}, hit, 100.0f,
                                                         TouchTargeting::tapMask));
                    targeting->Tap(hit);
                } else {
                    ASSERT_TRUE(TouchTargeting::WalkAlong(engine::Ray(to.at + glm::vec3(0, 50, 0), {0, -1, 0})));
                }
                frames(1);
                // The walk is over when the goal point is back at zero and the agent has no path
                // left. Running past 30 seconds ends the whole test.
                ASSERT_TRUE(engine::harness::StepUntil(
                    [&] { return AC::point == glm::vec3(0.0f) && !farmer->agent()->hasPath(); }, 30.0f));
                const glm::vec3 at = farmer->transform().position();
                const bool arrived = glm::length(glm::vec2(at.x - to.at.x, at.z - to.at.z)) < 1.0f;
                if (to.building) {
                    EXPECT_EQ(AC::action, to.name) << "stopped at " << at.x << " " << at.z;
                } else {
                    const bool board = AC::action.find("Notice") != std::string::npos;
                    // Fails only if he stopped 1 or more away, facing a notice that is not this
                    // place's own. On the way to block 2, NoticeUnlockFarmTile2 may stop him but
                    // NoticeUnlockFarmTile3 may not.
                    EXPECT_TRUE(arrived || !board || AC::action == to.board)
                        << "stopped at " << at.x << " " << at.z << " facing " << AC::action;
                }
            }
        }
    }
}

}  // namespace
