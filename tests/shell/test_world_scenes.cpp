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
#include "engine/render/Terrain.h"
#include "shell/ParkSceneDataManager.h"
#include "player/PlayerStartScenePosition.h"
#include "shell/WarpPoint.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::GameObject;

namespace {

const char* const kGameplay[] = {"HomeScene",  "FarmScene",   "VillageScene", "VillageScene2",
                                 "ForestScene", "ForestScene2", "AnimalScene"};

class WorldScenes : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        DataManager::Boot();
        TextManager::Init();
    }
    void load(const std::string& scene) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene)) << scene;
    }
    std::vector<GameObject*> all() {
        std::vector<GameObject*> out;
        for (const auto& o : engine::World::Get().objects())
            if (o->alive()) out.push_back(o.get());
        return out;
    }
    GameObject* named(const std::string& name) {
        for (auto* o : all())
            if (o->name == name) return o;
        return nullptr;
    }
    // The scene the warp lands in, and the CameForm it writes there.
    struct Road {
        std::string from, gate, to, cameForm;
        bool miniGame;
    };
    std::vector<Road> roads(const std::string& scene) {
        std::vector<Road> out;
        for (auto* w : engine::FindObjectsOfType<WarpPoint>(true)) {
            const std::string& tag = w->gameObject->tag;
            const bool mini = tag == WarpPoint::kMiniGameTag || w->gameObject->name.find("NPCWarp") != std::string::npos;
            std::string to = w->scene;
            if (to == ParkSceneDataManager::prepareToDownloadParkScene) to = ParkSceneDataManager::parkLobbyScene;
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
        EXPECT_EQ(engine::Terrain::activeTerrain() != nullptr, outdoor) << scene;
        if (outdoor) {
            for (const char* area : {"CameraAreaX", "CameraAreaZ", "CameraRig"})
                EXPECT_NE(named(area), nullptr) << scene << " lacks " << area;
        }
        // The farmer stands on walkable ground.
        engine::RaycastHit hit;
        glm::vec3 at = named("Farmer")->transform.position();
        EXPECT_TRUE(engine::Physics::Raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, hit, 20.0f, 1)) << scene;
    }
}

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
        const std::string spawnScene = r.miniGame ? r.from : r.to;
        if (r.to == ParkSceneDataManager::parkLobbyScene) {
            load(r.from);
            EXPECT_NE(named(PlayerStartScenePosition::SpawnObjectFor(r.to)), nullptr) << "the park's return";
        } else if (!spawn.empty()) {
            load(spawnScene);
            EXPECT_NE(named(spawn), nullptr) << spawnScene << " lacks " << spawn;
        }
        if (!r.miniGame && r.to != ParkSceneDataManager::parkLobbyScene) linked.insert(r.from + ">" + r.to);
    }
    // Gates go both ways.
    for (const std::string& road : linked) {
        const std::string from = road.substr(0, road.find('>')), to = road.substr(road.find('>') + 1);
        EXPECT_TRUE(linked.count(to + ">" + from)) << "no gate back from " << to << " to " << from;
    }
    // The mini-games' placeholders and the park's lobby lead back.
    for (const char* scene : {"MiniGameMushroom", "MiniGameOre", "ActiveMineScene", "ParkLobbyScene", "TutorialScene",
                              "AnimalTutorialScene", "Transition", "MenuScene"})
        EXPECT_TRUE(engine::SceneManager::IsSceneInBuild(scene)) << scene;
}

TEST_F(WorldScenes, NoSpawnStandsInAGate) {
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
                EXPECT_FALSE(p.x > min.x - r && p.x < max.x + r && p.z > min.z - r && p.z < max.z + r)
                    << scene << ": " << s << " stands in " << w->gameObject->name;
            }
        }
    }
}

TEST_F(WorldScenes, WhatTheActionsLookUpIsThere) {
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
                const std::string key = std::string(scene) + "_" + o->name;
                for (const char* lang : {"EN", "TH"}) {
                    TextManager::currentLang = lang;
                    EXPECT_FALSE(TextManager::GetText(key).empty()) << key << " " << lang;
                }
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
    for (int n = 0; n < DataManager::animalConfig->maxChickenStable; ++n)
        EXPECT_NE(named("StableChicken_" + std::to_string(n)), nullptr) << n;
    for (int n = 0; n < DataManager::animalConfig->maxCowStable; ++n)
        EXPECT_NE(named("StableCow_" + std::to_string(n)), nullptr) << n;
    EXPECT_EQ(named("FoodTray")->tag, "FoodTray");
}

}  // namespace
