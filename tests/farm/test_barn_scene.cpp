// The barn scene built from the saved slots: animals, trays, products, the
// stables' points and the animal panels.
#include <gtest/gtest.h>

#include <set>

#include "data/DataManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "farm/Barn.h"
#include "shell/GameInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "tests/farm/AnimalFixture.h"

using Brindle::AnimalControl;
using Brindle::AnimalDialogInterfaceManager;
using Brindle::AnimalFarmManager;
using Brindle::SellAnimalDialog;
using Brindle::StableControl;

namespace {

// Builds the barn scene out of slots written beforehand and checks what then stands in it. A test
// fills the chicken and cow slots, calls load(), and reaches the result through stable(), animal()
// and count(). Slots outlive the scene, so a second load() shows what was really stored and what
// was only on display. Each load() makes new objects: pointers taken before it belong to the old
// scene and must be looked up again. Slot changes made after a load() reach the scene's models
// only with the next one.
class BarnScene : public farm_testing::BarnTest {
protected:
    void SetUp() override {
        BarnTest::SetUp();
        Brindle::DataManager::Slot()->DayTime = 1.0f;  // past the morning's messages
        Brindle::DataManager::Slot()->TutorialAnimal = "true";  // no barn help panel
    }
    // The ASSERT leaves only this helper when it fails, not the calling test. Two frames run
    // before anything is looked at.
    void load(const char* scene = "AnimalScene") {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene));
        frames(2);
    }
    static StableControl* stable(const std::string& kind, int i) {
        auto* o = Brindle::StableObject(kind, i);
        return o ? o->GetComponent<StableControl>() : nullptr;
    }
    // Null stands for both cases: no such stable, or a stable with no animal in it.
    static AnimalControl* animal(const std::string& kind, int i) {
        auto* s = stable(kind, i);
        return s ? s->animal : nullptr;
    }
    // Counts live objects by tag and passes over those already marked for destruction, which can
    // still be in the world's list.
    static int count(const char* tag) {
        int n = 0;
        for (const auto& o : engine::World::Get().objects())
            if (o->tag == tag && o->alive() && !o->destroyPending()) ++n;
        return n;
    }
};

TEST_F(BarnScene, ModelsPerLevelSkippedSlotsAndTheRepair) {
    // Level "0" marks a slot without an animal. Slot 0 of the cows is not written here and has to
    // come out empty as the fixture left it.
    for (int i = 1; i < 4; ++i) chicken(i).level = cow(i).level = "0";
    place(barn().chickens, 0, "1", 0, 10);
    place(barn().chickens, 2, "4", 0, 50);
    place(barn().cows, 1, "3", 0, 70);  // dropped from 4: its threshold is the level above its own
    place(barn().cows, 3, "5", 0, 0);
    // A level of "-1" must be skipped just like "0", so chicken slot 3 gets no animal either.
    chicken(3).level = "-1";
    load();
    auto* farm = AnimalFarmManager::Instance();
    ASSERT_NE(farm, nullptr);
    // Two chickens and two cows were placed. The list holds just these four, without gaps for the
    // skipped slots.
    ASSERT_EQ(farm->animalList.size(), 4u);
    EXPECT_EQ(animal("Chicken", 0)->model, "Object/Animal/Chick");
    EXPECT_EQ(animal("Chicken", 2)->model, "Object/Animal/Hen");
    EXPECT_EQ(animal("Cow", 1)->model, "Object/Animal/Cow");
    EXPECT_EQ(animal("Cow", 3)->model, "Object/Animal/Cow");
    EXPECT_EQ(animal("Chicken", 1), nullptr);
    EXPECT_EQ(animal("Chicken", 3), nullptr);
    EXPECT_EQ(animal("Cow", 0), nullptr);
    EXPECT_EQ(cow(1).nextLevel, 50);
    EXPECT_EQ(cow(3).nextLevel, 999999) << "no row 6";
    EXPECT_EQ(chicken(2).nextLevel, 50);
    // Completes the cow's models: level 2 is a Heifer, while levels 3 and 5 above both gave the
    // Cow.
    EXPECT_EQ(farm->ModelFor("Cow", 2), "Object/Animal/Heifer");
    EXPECT_EQ(count("Animal"), 4);
}

// The barn's manager builds nothing in a tutorial scene (the lesson's calf is its own prop).
TEST_F(BarnScene, NothingInATutorialScene) {
    place(barn().chickens, 0, "2");
    load("AnimalTutorialScene");
    // The scene brings Animal-tagged props of its own, so the count is taken before the manager is
    // added and must be the same afterwards.
    const int props = count("Animal");
    auto* o = engine::World::Get().CreateObject("Barn");
    auto* farm = o->AddComponent<AnimalFarmManager>();
    // Models are supplied and chicken slot 0 is filled, so a lack of either cannot be why nothing
    // is built.
    farm->chickenModels = {"Object/Animal/Chick", "Object/Animal/Hen"};
    frames(2);
    EXPECT_TRUE(farm->animalList.empty());
    EXPECT_EQ(count("Animal"), props);
}

TEST_F(BarnScene, AProductNotBackTheSameDay) {
    place(barn().chickens, 0, "3");
    // The stored number is also the place: 2 puts the egg at ProductPlace(2), which the x position
    // below confirms.
    chicken(0).product = 2;
    chicken(0).productName = "Egg";
    place(barn().cows, 0, "2");
    cow(0).product = 2;
    cow(0).productName = "none";  // shows nothing
    load();
    EXPECT_EQ(count("AnimalProduct"), 1);
    engine::GameObject* egg = nullptr;
    // The count above found exactly one product, so this loop can only end on the egg.
    for (const auto& o : engine::World::Get().objects())
        if (o->tag == "AnimalProduct" && o->alive()) egg = o.get();
    ASSERT_NE(egg, nullptr);
    auto* product = egg->GetComponent<Brindle::AnimalProductControl>();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->productName, "Egg");
    EXPECT_NEAR(egg->transform.position().x, stable("Chicken", 0)->ProductPlace(2).x, 1e-4);
    product->GetProduct();
    // Taking the product writes -1 to the slot at once. The next load() reads that slot, so the
    // egg does not come back.
    EXPECT_EQ(chicken(0).product, -1);
    load();
    EXPECT_EQ(count("AnimalProduct"), 0);
}

// An empty cow stable's feed shows again on re-entry; an empty chicken stable's does not.
TEST_F(BarnScene, FeedOnReEntry) {
    load();
    stable("Cow", 0)->SetFoodTray("Grain");
    stable("Chicken", 0)->SetFoodTray("PremiumGrain");
    // foodModel is what the tray displays, while IsHaveFood() tells whether feed is there. The two
    // part ways for the empty chicken stable after re-entry.
    EXPECT_EQ(stable("Cow", 0)->foodModel, "Object/Product/GrainFeed");
    EXPECT_TRUE(stable("Chicken", 0)->IsHaveFood());
    EXPECT_EQ(chicken(0).haveFeed, "PremiumGrain");
    load();
    EXPECT_EQ(stable("Cow", 0)->foodModel, "Object/Product/GrainFeed");
    EXPECT_EQ(stable("Chicken", 0)->foodModel, "");
    EXPECT_TRUE(stable("Chicken", 0)->IsHaveFood()) << "stored all the same";
    // The end-of-day pass uses up the stored feed. The tray is checked after another load(), which
    // builds it from the emptied slot.
    Brindle::AnimalManager::AddGrowthPointByEndDay(1);
    load();
    EXPECT_EQ(stable("Cow", 0)->foodModel, "");
}

TEST_F(BarnScene, PointsNeverRepeatAndAnimalsWalkAndPause) {
    load();
    auto* s = stable("Cow", 2);
    ASSERT_NE(s, nullptr);
    // Called without an argument, GetPoint() gives a starting point. Given the current point, it
    // must return a different one.
    engine::GameObject* at = s->GetPoint();
    std::set<engine::GameObject*> seen{at};
    // Each draw only has to differ from the one before it. Sixty draws leave ample room to meet
    // all four points, which the size of the set checks.
    for (int i = 0; i < 60; ++i) {
        engine::GameObject* next = s->GetPoint(at);
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, at);
        seen.insert(next);
        at = next;
    }
    EXPECT_EQ(seen.size(), 4u);

    place(barn().cows, 0, "2");
    // The cow was placed after the first load(), so the scene has to be built again before it
    // appears. From here on s and at belong to the old scene.
    load();
    AnimalControl* cowAnimal = animal("Cow", 0);
    ASSERT_NE(cowAnimal, nullptr);
    EXPECT_TRUE(cowAnimal->walking());
    bool paused = false;
    // 120 frames are two seconds at 60 frames a second.
    for (int i = 0; i < 120 && !paused; ++i) {
        frames(1);
        paused = !cowAnimal->walking();
    }
    EXPECT_TRUE(paused) << "arrives within two seconds";
    // The pause is three seconds of game time, whatever the time scale meanwhile.
    const float arrived = engine::Time::time;
    bool walks = false;
    // The loop is bounded in frames, the pause is measured in game time. 1200 frames far exceed
    // three seconds at normal scale, and the window of 2.95 to 3.05 allows for the pause being
    // noticed a frame or so late.
    for (int i = 0; i < 1200 && !walks; ++i) {
        frames(1);
        walks = cowAnimal->walking();
        if (!walks) {
            EXPECT_LT(engine::Time::time - arrived, 3.05f);
        }
    }
    EXPECT_GE(engine::Time::time - arrived, 2.95f);
    EXPECT_TRUE(walks) << "walks on after the pause";
}

// A stable given one point leaves its animal eating where it stands.
TEST_F(BarnScene, AStableWithOnePoint) {
    load();
    auto* s = stable("Chicken", 1);
    ASSERT_NE(s, nullptr);
    // A second control on the same object gets a waypoint list of its own, so the scene's control
    // keeps its points. With a single point there is nowhere else to go, and GetPoint() returns
    // null with or without an argument.
    auto* fresh = s->gameObject->AddComponent<StableControl>();
    fresh->waypoint = {"Point_0"};
    EXPECT_EQ(fresh->GetPoint(), nullptr);
    EXPECT_EQ(fresh->GetPoint(nullptr), nullptr);
}

TEST_F(BarnScene, TheSellButtonsCasesAndTheSale) {
    for (int i = 1; i < 4; ++i) cow(i).level = "0";
    place(barn().cows, 0, "5");
    // place() hands back the slot it filled, so one more field can be set in the same statement.
    // isSell is text, not a bool.
    place(barn().cows, 1, "5").isSell = "true";
    place(barn().cows, 2, "5").sickDay = 1;
    place(barn().cows, 3, "4");
    load();
    auto* panel = AnimalDialogInterfaceManager::Instance();
    ASSERT_NE(panel, nullptr);
    // Only a talk with a healthy, unsold animal of level 5 offers the sale. Each later row breaks
    // one of these conditions: already sold, sick, level 4, or opened for medicine instead of a
    // talk.
    struct Case {
        int slot;
        const char* action;
        const char* key;
        bool sell;
    } cases[] = {{0, "talk", "Cow_5", true},
                 {1, "talk", "Cow_5", false},
                 {2, "talk", "Cow_Sick", false},
                 {3, "talk", "Cow_4", false},
                 {0, "medicine", "Cow_Medicine", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        panel->ShowDialog(animal("Cow", c.slot), c.action);
        EXPECT_TRUE(panel->IsShown());
        EXPECT_EQ(panel->shownKey, c.key);
        EXPECT_EQ(panel->SellButtonShown(), c.sell);
        panel->CloseDialog();
        EXPECT_FALSE(panel->IsShown());
    }
    panel->ShowDialog(animal("Cow", 3), "talk");
    EXPECT_EQ(panel->shownHeart, "heart3");
    panel->CloseDialog();

    panel->ShowDialog(animal("Cow", 0), "talk");
    // The panel's own button sells nothing yet: it closes the panel and opens the confirmation.
    // Only the confirmation's SellAnimal() marks the slot.
    panel->SellAnimal();
    EXPECT_FALSE(panel->IsShown());
    auto* confirm = SellAnimalDialog::Instance();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->IsShown());
    confirm->SellAnimal();
    EXPECT_FALSE(confirm->IsShown());
    // The sale is a mark on the slot. A marked animal still stands in the barn when the scene is
    // built, as the second case above shows.
    EXPECT_EQ(cow(0).isSell, "true");
    ASSERT_NE(Brindle::WarningDialog::Instance(), nullptr);
    EXPECT_EQ(Brindle::WarningDialog::Instance()->ShownKey(), "SellAnimal");
}

TEST_F(BarnScene, TalkOnceADayAndTheRightMedicineOnly) {
    place(barn().chickens, 0, "2").sickDay = 2;
    load();
    AnimalControl* a = animal("Chicken", 0);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->sick());
    // The wrong medicine is refused with false and must leave both the slot and the animal's state
    // as they were.
    EXPECT_FALSE(a->TakeMedicine("CowMedicine"));
    EXPECT_EQ(chicken(0).sickDay, 2);
    EXPECT_TRUE(a->sick());
    // Set just before the cure, to show that it resets sickDay alone.
    chicken(0).starveDay = 3;
    EXPECT_TRUE(a->TakeMedicine("ChickenMedicine"));
    EXPECT_EQ(chicken(0).sickDay, 0);
    EXPECT_EQ(chicken(0).starveDay, 3) << "a cure leaves the hunger count";
    EXPECT_FALSE(a->sick());
    a->Talk();
    // The size of the gain is left open. What counts is that the second talk on the same day adds
    // nothing to it.
    const int after = chicken(0).point;
    EXPECT_GT(after, 0);
    EXPECT_EQ(chicken(0).havePlayed, "true");
    a->Talk();
    EXPECT_EQ(chicken(0).point, after);
}

// Every ten seconds one animal's sound; with one animal in the barn, it makes them all.
TEST_F(BarnScene, OneAnimalMakesEverySound) {
    for (int i = 1; i < 4; ++i) chicken(i).level = cow(i).level = "0";
    place(barn().cows, 2, "3");
    load();
    // Drops the sounds logged while the scene loaded, so that only later ones are counted.
    engine::Audio::ClearEvents();
    seconds(9.5f);
    auto plays = [] {
        std::vector<engine::AudioEvent> out;
        // rfind with position 0 matches only at the start of the clip name, so this keeps the cow
        // effects alone.
        for (const auto& e : engine::Audio::Events())
            if (e.kind == "play" && e.clip.rfind("Effect/Cow", 0) == 0) out.push_back(e);
        return out;
    };
    EXPECT_TRUE(plays().empty()) << "the first after ten seconds";
    // 9.5 and 11 seconds make 20.5, which takes in the sounds at ten and at twenty seconds but not
    // a third.
    seconds(11.0f);
    const auto heard = plays();
    ASSERT_EQ(heard.size(), 2u);
    for (const auto& e : heard) EXPECT_NE(e.object.find(animal("Cow", 2)->gameObject->name), std::string::npos);
}

}  // namespace
