// The touch step of the hub: what a tap walks the farmer to, by the layer and
// tag of what it hits; the highlights; the selected plot; the speed shoes; the
// fishing wait.
#include <string>

#include <functional>

#include "economy/Cookbook.h"
#include "economy/Cooking.h"
#include "economy/Fridge.h"
#include "economy/Gym.h"
#include "economy/TrashController.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "player/Layers.h"
#include "events/ChestController.h"
#include "player/TouchTargeting.h"
#include "village/NpcControl.h"
#include "tests/player/PlayerFixture.h"

using namespace Brindle;

namespace {

using engine::GameObject;

// Gives the tapped object its facility's component, whose highlight (the
// field `lamp` names) is a child kept switched off; answers the highlight.
template <class T>
GameObject* equip(GameObject* o, engine::ObjectRef T::*lamp) {
    T* c = o->AddComponent<T>();
    GameObject* light = GameObject::Create("Lamp", &o->transform);
    light->SetActive(false);
    (c->*lamp).path = "Lamp";
    return light;
}
// The same, with the place where the farmer stands to use it.
template <class T>
GameObject* equipWithStand(GameObject* o, engine::ObjectRef T::*lamp, glm::vec3 stand) {
    GameObject* light = equip(o, lamp);
    GameObject* at = GameObject::Create("Stand", &o->transform);
    at->transform.setPosition(stand);
    o->GetComponent<T>()->standPos.path = "Stand";
    return light;
}

class TouchTest : public player_test::FarmerTest {
protected:
    void SetUp() override {
        FarmerTest::SetUp();
        hub = AC::Instance();
        ASSERT_NE(hub, nullptr);
        place({0, 0, -4}, 0);
        frames(1);
    }
    // A finger down on the point for one frame (the tap), not yet lifted.
    void fingerDown(glm::vec3 world) {
        glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(world);
        engine::Input::PointerDown({p.x, p.y});
        frames(1);
    }
    void lift(glm::vec3 world) {
        glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(world);
        engine::Input::PointerUp({p.x, p.y});
        frames(1);
    }
    GameObject* target(const std::string& name, int layer, const std::string& tag = "Untagged") {
        auto* o = box(name, kAt, {1.0f, 1.0f, 1.0f}, false, tag);
        o->setLayer(layer);
        return o;
    }
    // A highlight the way a scene holds one: switched off.
    GameObject* highlight(const std::string& name, const std::string& tag) {
        auto* o = GameObject::Create(name);
        o->tag = tag;
        o->AddComponent<engine::SpriteRenderer>();
        o->SetActive(false);
        return o;
    }
    static bool lit(GameObject* o) { return o->activeSelf(); }
    static glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

    // Farther than the farmer's front probe reaches, so facing it stops nothing.
    static constexpr glm::vec3 kAt{3.0f, 0.5f, 3.0f};
    AC* hub = nullptr;
};

TEST_F(TouchTest, WhatATapWalksTheFarmerToDependsOnTheLayerAndTagOfWhatItHits) {
    enum class Walk { None, ToPoint, UpTo, Ground };
    struct Case {
        const char* name;
        int layer;
        const char* tag;
        Walk walk;
        float distance;
        // Gives the target its facility and answers the highlight the tap switches on (nullptr: none).
        std::function<GameObject*(GameObject*)> facility;
        const char* actionAfter;
    };
    // The kitchen station and the cookbook are walked to where one stands to use them.
    const glm::vec3 stove{-3.0f, 0.0f, 2.0f}, book{-2.0f, 0.0f, 3.0f};
    const Case cases[] = {
        {"ShopTools", Layers::Building, "Untagged", Walk::ToPoint, 0.55f, nullptr, "GrainTile"},
        {"NoticeUnlockForest", Layers::Building, "Untagged", Walk::UpTo, 1.0f, nullptr, "GrainTile"},
        {"NPC_Mali", Layers::Villager, "NPC", Walk::UpTo, 1.0f,
         [this](GameObject* o) {
             GameObject* light = equip(o, &NpcControl::npcActive);
             // His schedule has no place for him in this scene: he is kept in it.
             frames(1);
             o->SetActive(true);
             return light;
         },
         "GrainTile"},
        {"Pond", Layers::IgnoredA, "Untagged", Walk::None, 0.55f, nullptr, "GrainTile"},
        {"Fence", Layers::IgnoredC, "Untagged", Walk::None, 0.55f, nullptr, "GrainTile"},
        {"Egg", 0, "AnimalProduct", Walk::ToPoint, 0.55f, nullptr, "Normal"},
        {"Chest", Layers::Chest, "Untagged", Walk::UpTo, 1.0f,
         [](GameObject* o) { return equip(o, &ChestController::activeRen); }, "GrainTile"},
        {"Fridge", Layers::Fridge, "Untagged", Walk::UpTo, 1.0f,
         [](GameObject* o) { return equip(o, &FridgeManager::activeMeshRen); }, "GrainTile"},
        {"Machine", Layers::ExerciseMachine, "Untagged", Walk::UpTo, 1.0f,
         [](GameObject* o) { return equip(o, &MachineAnimationController::activeMeshRen); }, "GrainTile"},
        {"Cupboard", Layers::SeasoningCupboard, "Untagged", Walk::UpTo, 1.0f,
         [](GameObject* o) { return equip(o, &SeasoningCupboardManager::activeMeshRen); }, "GrainTile"},
        {"Stove", Layers::Kitchenware, "Untagged", Walk::UpTo, 1.0f,
         [&](GameObject* o) { return equipWithStand(o, &CookingManager::activeMeshRen, stove); }, "GrainTile"},
        {"Bin", 0, "HomeTrash", Walk::UpTo, 1.0f,
         [](GameObject* o) { return equip(o, &TrashController::activeMeshRen); }, "GrainTile"},
        {"Book", 0, "Cookbook", Walk::UpTo, 1.0f,
         [&](GameObject* o) { return equipWithStand(o, &CookbookController::activeMeshRen, book); }, "GrainTile"},
        {"Tree", 0, "Untagged", Walk::Ground, 0.55f, nullptr, "Normal"},
    };
    auto* stand = GameObject::Create("ShopToolsStandPoint");
    stand->transform.localPosition = {3.0f, 0.3f, 1.0f};
    stand->transform.setEulerAngles({0.0f, 270.0f, 0.0f});
    auto* noticeStand = GameObject::Create("NoticeUnlockForestStandPoint");
    noticeStand->transform.localPosition = {2.0f, 0.0f, -2.0f};
    GameObject* lamp = highlight("ShopToolsActive", "BuildingActive");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionController::ResetSceneState();
        AC::action = "GrainTile";  // what the farmer faced before the tap (kept while no plot is selected)
        GameObject* o = target(c.name, c.layer, c.tag);
        GameObject* light = c.facility ? c.facility(o) : nullptr;
        fingerDown(kAt + glm::vec3(0.0f, 0.5f, 0.0f));
        EXPECT_EQ(AC::action, c.actionAfter);
        EXPECT_FLOAT_EQ(AC::distance, c.distance);
        EXPECT_EQ(AC::walkToPoint, c.walk == Walk::ToPoint);
        EXPECT_EQ(AC::walkToNpc, c.walk == Walk::UpTo);
        if (light) {
            EXPECT_TRUE(lit(light));
        }
        const std::string name = c.name;
        // A tap that does nothing still leaves the finger on the ground to walk him.
        if (c.walk == Walk::None) {
            EXPECT_NEAR(AC::point.x, kAt.x, 0.6f);
        }
        if (name == "ShopTools") {
            EXPECT_EQ(AC::point, flat(stand->transform.position()));
            EXPECT_TRUE(AC::standPointRotation == stand->transform.rotation());
            EXPECT_EQ(AC::standPointPosition, o->transform.position());
            EXPECT_TRUE(AC::showBuildingActive);
            EXPECT_TRUE(lit(lamp));
        } else if (name == "NoticeUnlockForest") {
            EXPECT_EQ(AC::point, flat(noticeStand->transform.position()));
        } else if (name == "Stove") {
            EXPECT_EQ(AC::point, stove);
        } else if (name == "Book") {
            EXPECT_EQ(AC::point, book);
        } else if (name == "Egg") {
            EXPECT_EQ(AC::objectForWalkTo.get(), o);
            EXPECT_NEAR(AC::point.y, 1.0f, 0.02f);  // the hit point itself, on the product's top
        } else if (c.walk == Walk::UpTo) {
            EXPECT_EQ(AC::point, flat(o->transform.position()));
            EXPECT_EQ(AC::standPointPosition, o->transform.position());
            EXPECT_TRUE(AC::showNpcActive);
        } else if (c.walk == Walk::Ground) {
            // Nothing special: the finger on it walks the farmer there.
            EXPECT_NEAR(AC::point.x, kAt.x, 0.6f);
            EXPECT_TRUE(AC::moving);
        }
        lift(kAt + glm::vec3(0.0f, 0.5f, 0.0f));
        engine::World::Get().DestroyImmediate(o);
    }
}

TEST_F(TouchTest, ATapOnWhatIsAlreadyFacedDoesNothingButAKitchenStationAlwaysWalks) {
    for (const auto& [name, layer, action] :
         {std::tuple{"ShopTools", Layers::Building, "ShopTools"}, std::tuple{"NPC_Mali", Layers::Villager, "NPC"},
          std::tuple{"Chest", Layers::Chest, "CHEST"}, std::tuple{"Fridge", Layers::Fridge, "Fridge"}}) {
        SCOPED_TRACE(name);
        ActionController::ResetSceneState();
        AC::action = action;
        GameObject* o = target(name, layer);
        fingerDown(kAt + glm::vec3(0.0f, 0.5f, 0.0f));
        EXPECT_EQ(AC::point, glm::vec3(0.0f));
        EXPECT_FALSE(AC::walkToPoint || AC::walkToNpc);
        lift(kAt + glm::vec3(0.0f, 0.5f, 0.0f));
        engine::World::Get().DestroyImmediate(o);
    }
    ActionController::ResetSceneState();
    AC::action = "Kitchenware";
    target("Stove", Layers::Kitchenware);
    fingerDown(kAt + glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(AC::point, flat(kAt));
    EXPECT_TRUE(AC::walkToNpc);
}

TEST_F(TouchTest, TheHighlightsGoOffOnceTheWalkIsOver) {
    GameObject* lamp = highlight("ShopToolsActive", "BuildingActive");
    GameObject* npcLamp = highlight("NpcLamp", "NpcActive");
    auto* stand = GameObject::Create("ShopToolsStandPoint");
    stand->transform.localPosition = {2.0f, 0.0f, -2.5f};
    target("ShopTools", Layers::Building);
    fingerDown(kAt + glm::vec3(0.0f, 0.5f, 0.0f));
    lift(kAt + glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(lit(lamp));
    ActionController::ShowHighlight(npcLamp, true);
    ASSERT_TRUE(engine::harness::StepUntil([] { return !AC::walkToPoint; }, 5.0f));
    frames(1);
    EXPECT_FALSE(lit(lamp));
    EXPECT_FALSE(AC::showBuildingActive);
    // Every highlight goes off at once on the hub's HideAllActive.
    ActionController::ShowHighlight(lamp, true);
    GameObject* fridge = target("Fridge", Layers::Fridge);
    GameObject* fridgeLamp = equip(fridge, &FridgeManager::activeMeshRen);
    ActionController::ShowHighlight(fridgeLamp, true);
    hub->HideAllActive();
    EXPECT_FALSE(lit(lamp));
    EXPECT_FALSE(lit(npcLamp));
    EXPECT_FALSE(lit(fridgeLamp));
}

TEST_F(TouchTest, LiftingTheFingerSelectsTheFarthestHitAlongTheRay) {
    // A crop's model stands over the plot: the plot beneath is selected.
    auto* p = plot("LandTile", 2, 3);
    p->setLayer(Layers::Plot);
    p->transform.localPosition = {0.0f, 0.02f, 4.0f};
    auto* crop = box("Corn2", {0.0f, 0.4f, 4.0f}, {0.6f, 0.8f, 0.6f}, true);
    crop->setLayer(15);
    fingerDown({0.0f, 0.4f, 4.0f});
    lift({0.0f, 0.4f, 4.0f});
    EXPECT_EQ(AC::currentTileSelected.get(), p);
    EXPECT_FLOAT_EQ(AC::distance, 5.0f);
    // Lifted where the farthest hit is not a plot, nothing stays selected.
    ActionController::ResetSceneState();
    auto* stone = box("Rock", {-3.0f, 0.4f, 2.0f}, {0.8f, 0.8f, 0.8f}, true);
    stone->setLayer(15);
    fingerDown({-3.0f, 0.4f, 2.0f});
    lift({-3.0f, 0.4f, 2.0f});
    EXPECT_EQ(AC::currentTileSelected.get(), nullptr);
    EXPECT_FLOAT_EQ(AC::distance, 0.55f);
}

TEST_F(TouchTest, TheSpeedShoesQuickenTheWalkOnceAScene) {
    // The shoes are owned while the tool shop no longer sells them.
    ASSERT_TRUE(PC::IsHaveShoes());
    frames(10);
    EXPECT_TRUE(hub->isHaveShoes);
    EXPECT_FLOAT_EQ(hub->preNavSpeed, 4.0f * TouchTargeting::kShoesFactor);
    fingerDown({2.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(farmer->agent()->speed, 6.0f);
    lift({2.0f, 0.0f, 0.0f});

    DataManager::toolShop->items.emplace_back("SpeedShoes", 1, "false");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("WalkTestScene"));
    frames(10);
    hub = AC::Instance();
    EXPECT_FALSE(hub->isHaveShoes);
    EXPECT_FLOAT_EQ(hub->preNavSpeed, 4.0f);
}

TEST_F(TouchTest, TheFishingWaitCountsGameTimeAndThenLandsTheCatchOnce) {
    // The catch runs as the routine "FinishFishing" (the scene has no fish list: nothing is on the line).
    auto landing = [this] { return hub->IsRunning("FinishFishing"); };
    hub->isFishing = true;
    hub->fishingTime = 0.0f;
    hub->waitTime = 1.0f;
    engine::Time::timeScale = 0.0f;  // a panel pauses the game: the wait stands still
    frames(120);
    EXPECT_FLOAT_EQ(hub->fishingTime, 0.0f);
    engine::Time::timeScale = 1.0f;
    seconds(0.9f);
    EXPECT_FALSE(landing());
    seconds(0.3f);
    EXPECT_TRUE(landing());
    EXPECT_FALSE(hub->isFishing);
    seconds(1.0f);
    EXPECT_FALSE(landing()) << "landed once";
    EXPECT_FALSE(hub->isFishing);
}

TEST_F(TouchTest, WhileTheTutorialLeadsNoTouchCounts) {
    hub->isTutorial = true;
    fingerDown({2.0f, 0.0f, 0.0f});
    lift({2.0f, 0.0f, 0.0f});
    EXPECT_EQ(AC::point, glm::vec3(0.0f));
    EXPECT_TRUE(AC::canMove);
}

}  // namespace
