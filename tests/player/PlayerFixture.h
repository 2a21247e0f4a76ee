#pragma once
// The walk test scene with its farmer, ready to walk: the registry started,
// the hub's state fresh, and a stand-in for the field's plot components where
// the field is not part of this build.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "shell/ActionController.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "tests/support/EngineFixture.h"

namespace player_test {

// Row and column as the field's plot components carry them.
struct StandInPlot : engine::Behaviour {
    int x = 0;
    int y = 0;
    bool haveProduct = false;
    FIELDS(x, y, haveProduct)
};

class FarmerTest : public testing_support::GameResourcesTest {
protected:
    using AC = Brindle::ActionController;
    using PC = Brindle::PlayerController;

    void SetUp() override {
        GameResourcesTest::SetUp();
        for (const char* type : {"TileControl", "ForestTileControl"})
            if (!engine::ComponentRegistry::Find(type)) engine::ComponentRegistry::Registrar<StandInPlot> add(type);
        Brindle::DataManager::Boot();
        Brindle::DataManager::Slot()->CameForm = cameFrom();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("WalkTestScene"));
        // The HUD, whose button A shows what the farmer faces.
        ASSERT_NE(engine::Instantiate("Template/HUD"), nullptr);
        frames(2);  // the farmer's agent is switched on a frame after the scene starts
        farmer = PC::instance();
        ASSERT_NE(farmer, nullptr);
        hud = Brindle::GameInterfaceManager::Instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(farmer->agent()->isOnNavMesh());
    }
    virtual std::string cameFrom() const { return "HomeScene"; }

    // Puts the farmer on the mesh at a place, facing a yaw in degrees (0 is +z).
    void place(glm::vec3 at, float yaw) {
        farmer->agent()->Warp(at);
        farmer->transform().setEulerAngles({0.0f, yaw, 0.0f});
    }
    glm::vec3 at() const { return farmer->transform().position(); }
    static float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

    engine::GameObject* box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false,
                            const std::string& tag = "Untagged") {
        auto* o = engine::GameObject::Create(name);
        o->tag = tag;
        o->transform.localPosition = pos;
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    engine::GameObject* plot(const std::string& tag, int x, int y, const char* type = "TileControl",
                             bool haveProduct = false) {
        auto* o = box("Plot", {20, 0, 20}, {1.8f, 0.05f, 1.8f}, true, tag);
        auto* c = o->AddComponentByName(type);
        engine::ReadReport report;
        engine::ComponentRegistry::Find(type)->read(*c, engine::Json{{"x", x}, {"y", y}, {"haveProduct", haveProduct}},
                                                     "", report);
        return o;
    }

    // The sprite on action button A, and one put there as a test's start.
    std::string iconA() const { return hud->IconA(); }
    void setIconA(const std::string& name) { hud->ChangeIconActionDontRemember(name); }

    PC* farmer = nullptr;
    Brindle::GameInterfaceManager* hud = nullptr;
};

}  // namespace player_test
