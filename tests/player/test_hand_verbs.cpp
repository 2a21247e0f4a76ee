// The hand and bag verbs: their timings, and which bag or item entry they take.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "farm/Barn.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "tests/support/EngineFixture.h"
#include "engine/core/Time.h"
#include "village/NpcControl.h"
#include "village/NpcDialogInterfaceManager.h"
#include "village/NpcManager.h"

using namespace Brindle;

namespace {

using AC = ActionController;
using PC = PlayerController;

class HandVerbTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        s = DataManager::Slot();
        s->DayTime = 1.0f;  // past the morning's messages
        s->Weather = "None";
        s->CameForm = "HomeScene";
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("FarmScene"));
        frames(2);
        hub = AC::Instance();
        ASSERT_NE(hub, nullptr);
        bag().clear();
    }
    std::vector<ItemInBag>& bag() { return DataManager::bagsProfile->items; }
    void hold(const std::string& id, int bagIndex = -1) {
        PC::inHand = id;
        s->InHand = id;
        PC::bagIndex = bagIndex;
    }
    ProfileSlot* s = nullptr;
    AC* hub = nullptr;
};

TEST_F(HandVerbTest, IntoTheBagUntilItIsFull) {
    s->BagLevel = 2;
    bag().assign(9, ItemInBag("Tomato", "Item_Tomato_128", 1, "true"));
    hold("Corn");
    engine::GameObject* detail = engine::GameObject::Create("ButtonDetail");
    hub->ActionButton(detail);
    seconds(0.2f);
    EXPECT_EQ(bag().size(), 9u) << "the bag takes it 0.3 s on";
    seconds(0.3f);
    ASSERT_EQ(bag().size(), 10u);
    EXPECT_EQ(bag().back().id, "Corn");
    EXPECT_EQ(bag().back().amount, 1);
    EXPECT_EQ(PC::inHand, "Hand");
    EXPECT_EQ(s->InHand, "Hand");
    // Full now: the next press does nothing.
    hold("Corn");
    hub->ActionButton(detail);
    seconds(0.6f);
    EXPECT_EQ(bag().size(), 10u);
    EXPECT_EQ(PC::inHand, "Corn");
    engine::World::Get().Destroy(detail);
}

TEST_F(HandVerbTest, EatingTakesTheHeldBagEntryByTheIndexRule) {
    // What was eaten shows in the stamina it gave: a fried egg 30, an omelette 50.
    std::vector<int> gained;
    s->MaxStamina = 1000;
    struct Case {
        int index;
        size_t removed;  // which of [FriedEgg, Omelette, FriedEgg] goes
    };
    // In range and naming the food: that entry; out of range or naming another: the first of its id.
    for (const Case c : {Case{2, 2}, Case{1, 0}, Case{7, 0}}) {
        bag() = {ItemInBag("FriedEgg", "", 1, "true"), ItemInBag("Omelette", "", 1, "true"),
                 ItemInBag("FriedEgg", "x", 1, "true")};
        std::vector<ItemInBag> expected = bag();
        expected.erase(expected.begin() + static_cast<long>(c.removed));
        hold("FriedEgg", c.index);
        s->Stamina = 0;
        hub->StartCoroutine(hub->EatFood());
        seconds(0.6f);
        gained.push_back(s->Stamina);
        ASSERT_EQ(bag().size(), 2u) << c.index;
        for (size_t i = 0; i < 2; ++i) EXPECT_EQ(bag()[i].image, expected[i].image) << c.index;
        EXPECT_EQ(PC::inHand, "Hand");
    }
    EXPECT_EQ(gained, (std::vector<int>{30, 30, 30}));
}

TEST_F(HandVerbTest, ASpecialItemFromTheHandLeavesTheBagAlone) {
    bag() = {ItemInBag("ExpBooster", "", 1, "true")};
    hold("ExpBooster");
    AC::UseSpecailItem();
    seconds(0.8f);
    EXPECT_EQ(bag().size(), 1u);
    EXPECT_EQ(PC::inHand, "Hand");
    EXPECT_EQ(s->InHand, "Hand");
}

// A feed thrown into a tray or a gift handed to a villager leaves the item bar
// once: the held stack loses one unit and goes at 0; an item that came from
// elsewhere (the bag's entry left it on the way into the hand) takes nothing.
TEST_F(HandVerbTest, AFeedOrAGiftFromTheItemBarLeavesItOnce) {
    DataManager::animalDataProfile->cows.assign(1, Animal("1", 0, 0, 0, 0, "CowMedicine", "none", 0, "none", "false", "false"));
    engine::GameObject* stable = engine::GameObject::Create("StableCow_1");
    auto* tray = stable->AddComponent<StableControl>();
    tray->kind = "Cow";
    tray->index = 0;
    engine::GameObject* villager = engine::GameObject::Create("NPC_Mali");
    villager->AddComponent<NpcControl>()->id = "Mali";
    NpcManager::SetHaveMet("Mali");
    struct Case {
        const char* verb;
        int amount;     // of the PremiumGrain stack on the bar (0: none there)
        int index;      // the bar entry the hand took it from (-1: not the bar)
        int left;       // units on the bar afterwards (0: the entry is gone)
    } cases[] = {{"feed", 3, 1, 2}, {"feed", 1, 1, 0}, {"feed", 3, -1, 3},
                 {"gift", 3, 1, 2}, {"gift", 1, 1, 0}, {"gift", 3, -1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + " " + std::to_string(c.amount) + " from " + std::to_string(c.index));
        auto& bar = DataManager::itemsProfile->items;
        bar = {ItemInBag("CowMedicine", "", 2, "true"), ItemInBag("PremiumGrain", "", c.amount, "true")};
        DataManager::animalDataProfile->cows[0].haveFeed = "none";
        NpcManager::ResetGotItem();
        hold("PremiumGrain");
        PC::itemIndex = c.index;
        if (std::string(c.verb) == "feed") {
            AC::stable = stable;
            hub->StartCoroutine(hub->FeedStable());
        } else {
            AC::npc = villager;
            hub->StartCoroutine(hub->GiveItemToNPC());
        }
        seconds(0.8f);
        EXPECT_EQ(PC::inHand, "Hand");
        ASSERT_EQ(bar.size(), c.left > 0 ? 2u : 1u);
        EXPECT_EQ(bar[0].amount, 2) << "another entry is left alone";
        if (c.left > 0) {
            EXPECT_EQ(bar[1].amount, c.left);
        }
        if (std::string(c.verb) == "feed") {
            EXPECT_EQ(DataManager::animalDataProfile->cows[0].haveFeed, "PremiumGrain");
        }
        hub->StopAllCoroutines();
        if (auto* talk = NpcDialogInterfaceManager::Instance(); talk && talk->IsShown()) talk->HideDialog();
        engine::Time::timeScale = 1.0f;
    }
    // Three grains on the bar feed three trays and are gone.
    DataManager::itemsProfile->items = {ItemInBag("PremiumGrain", "", 3, "true")};
    AC::stable = stable;
    for (int i = 0; i < 3; ++i) {
        DataManager::animalDataProfile->cows[0].haveFeed = "none";
        hold("PremiumGrain");
        PC::itemIndex = 0;
        hub->StartCoroutine(hub->FeedStable());
        seconds(0.8f);
    }
    EXPECT_TRUE(DataManager::itemsProfile->items.empty());
}

TEST_F(HandVerbTest, ADiamondEndsInTheWalletAboutOnePointThreeSecondsOn) {
    const int before = s->Diamond;
    hold("Diamond");
    AC::ManageDiamondInHand();
    seconds(1.2f);
    EXPECT_EQ(s->Diamond, before);
    seconds(0.2f);
    EXPECT_EQ(s->Diamond, before + 1);
    EXPECT_TRUE(bag().empty());
    EXPECT_EQ(PC::inHand, "Hand");
}

TEST_F(HandVerbTest, AMedicineTheAnimalRefusesDoesNothing) {
    // A sick cow in front, whose medicine is the cow's.
    auto& cows = DataManager::animalDataProfile->cows;
    cows.assign(1, Animal("1", 0, 0, 0, 2, "CowMedicine", "none", 0, "none", "false", "false"));
    engine::GameObject* cow = engine::GameObject::Create("Cow");
    auto* control = cow->AddComponent<AnimalControl>();
    control->type = "Cow";
    control->index = 0;
    AC::animal = cow;
    DataManager::itemsProfile->items = {ItemInBag("ChickenMedicine", "", 2, "true")};
    hold("ChickenMedicine");
    PC::itemIndex = 0;
    const int stamina = s->Stamina;
    hub->StartCoroutine(hub->AnimalMedicine());
    seconds(1.2f);
    EXPECT_EQ(DataManager::itemsProfile->items.at(0).amount, 2);
    EXPECT_EQ(PC::inHand, "ChickenMedicine");
    EXPECT_EQ(s->Stamina, stamina);
    EXPECT_EQ(cows[0].sickDay, 2);
    // The animal's own medicine: one unit used, the entry gone at 0.
    DataManager::itemsProfile->items = {ItemInBag("CowMedicine", "", 1, "true")};
    hold("CowMedicine");
    hub->StartCoroutine(hub->AnimalMedicine());
    seconds(1.2f);
    EXPECT_TRUE(DataManager::itemsProfile->items.empty());
    EXPECT_EQ(PC::inHand, "Hand");
    EXPECT_EQ(cows[0].sickDay, 0) << "cured";
    // In no item entry at all: the animal is not even asked (it stays sick).
    cows[0].sickDay = 2;
    hold("CowMedicine");
    hub->StartCoroutine(hub->AnimalMedicine());
    seconds(1.2f);
    EXPECT_EQ(cows[0].sickDay, 2);
    EXPECT_EQ(PC::inHand, "CowMedicine");
    engine::World::Get().Destroy(cow);
}

}  // namespace
