// The fridge's limits, eating, the rest question and the gym.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "economy/EatManager.h"
#include "economy/Fridge.h"
#include "economy/Gym.h"
#include "engine/core/World.h"
#include "shell/ActionController.h"
#include "shell/BaseAnimator.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "tests/village/ProgressFixture.h"
#include "village/SkillManager.h"

using namespace Brindle;
using testing_support::ProgressSceneTest;
using testing_support::ProgressTest;

namespace {
// Builds one stack whose picture name follows from the id: unit("Corn", 40) holds 40 Corn with the
// picture Item_Corn_128.
ItemInBag unit(const std::string& id, int amount = 1) { return ItemInBag(id, "Item_" + id + "_128", amount, "true"); }
}  // namespace

// Two separate limits are at work: 20 stacks in the fridge and 99 units in a stack. A fridge with
// 20 stacks still takes a unit that joins an existing stack, but a stack at 99 refuses its unit
// even when there is room for another stack.
TEST_F(ProgressTest, TheFridgeTakesAndGivesOneUnitWithinItsLimits) {
    // The first stack is Corn with the given amount and the rest are Other1, Other2 and so on with
    // 5 units each, so no two stacks share an id. With 0 stacks the amount has no effect.
    auto filled = [](int stacks, int amount) {
        std::vector<ItemInBag> f;
        for (int i = 0; i < stacks; ++i) f.push_back(i == 0 ? unit("Corn", amount) : ItemInBag("Other" + std::to_string(i), "", 5, "true"));
        return f;
    };
    struct Case {
        const char* what;
        std::vector<ItemInBag> fridge;
        const char* bagItem;
        bool moves;
        int cornAfter;  // the Corn stack after the drop (0: none)
        size_t stacksAfter;
    } cases[] = {
        {"20 stacks, one of the id at 40", filled(20, 40), "Corn", true, 41, 20},
        {"20 stacks, a new id", filled(20, 40), "Tomato", false, 40, 20},
        {"a stack at 99 with room for more stacks", filled(3, 99), "Corn", false, 99, 3},
        {"room and no stack yet", filled(0, 0), "Corn", true, 1, 1},
        {"not a cooking material", filled(0, 0), "Hay", false, 0, 0},
    };
    // Both stocks are set afresh for each case. The bag starts with a single unit, so it ends up
    // empty exactly when the move succeeds, and a refused unit must still be there.
    for (const Case& c : cases) {
        DataManager::fridgeProfile->items = c.fridge;
        DataManager::bagsProfile->items = {unit(c.bagItem)};
        EXPECT_EQ(FridgeUIController::MoveToFridge(0), c.moves) << c.what;
        EXPECT_EQ(DataManager::bagsProfile->items.empty(), c.moves) << c.what;
        const auto& f = DataManager::fridgeProfile->items;
        EXPECT_EQ(f.size(), c.stacksAfter) << c.what;
        int corn = 0;
        for (const ItemInBag& st : f)
            if (st.id == "Corn") corn = st.amount;
        EXPECT_EQ(corn, c.cornAfter) << c.what;
    }
    // Back to the bag: the last unit takes the stack away; a full bag takes nothing.
    s->BagLevel = 2;
    // Moving slot 0 uses up the one Corn, so its stack goes and Egg slides from index 1 to index
    // 0. The later refusal is therefore tried on Egg, whose 2 units have to stay.
    DataManager::fridgeProfile->items = {unit("Corn", 1), unit("Egg", 2)};
    DataManager::bagsProfile->items.clear();
    EXPECT_TRUE(FridgeUIController::MoveToBag(0));
    ASSERT_EQ(DataManager::fridgeProfile->items.size(), 1u);
    EXPECT_EQ(DataManager::bagsProfile->items.back().id, "Corn");
    EXPECT_EQ(DataManager::bagsProfile->items.back().amount, 1);
    // Ten stacks fill the bag at level 2, and none of them is Egg, so the unit has no stack to
    // join.
    DataManager::bagsProfile->items.assign(10, unit("Potato"));
    EXPECT_FALSE(FridgeUIController::MoveToBag(0));
    EXPECT_EQ(DataManager::fridgeProfile->items[0].amount, 2);
}

// An effect is written as kind:amount, with a trailing p for a percentage of that kind's maximum.
// A text that does not fit this form, an unknown kind or an unknown id changes nothing.
TEST_F(ProgressTest, EatingAppliesTheItemsEffectUpToItsCap) {
    // These maxima serve both as the base of the percentages and as the caps: Half adds 50 % of
    // 120 to 30 and gives 90, while Forty would bring 100 to 140 and stops at 120.
    s->MaxStamina = 120;
    DataManager::foodConfig->maxOvercharge = 10;
    DataManager::foodConfig->maxDiscount = 20;
    DataManager::foodConfig->maxGrowing = 10;
    auto& items = DataManager::itemsConfig->item;
    // Captures items by reference, so each call adds to the live catalogue and not to a copy.
    auto food = [&](const std::string& id, const std::string& special) {
        Item i;
        i.id = id;
        i.type = "Food";
        i.special = special;
        items.insert(items.begin(), i);
    };
    food("Half", "stamina:50p");
    food("Forty", "stamina:40");
    food("Deal", "discount:50p");
    food("Sell", "overcharge:6");
    food("Grow", "growing:33p");
    food("Odd", "stamina:2.5");
    food("Two", "stamina:1:2");
    food("Luck", "luck:5");
    food("Bare", "stamina");
    // Stamina is set again before each case, but overcharge, discount and growing are running
    // totals. The order of the rows matters: the second Sell reaches its cap because the first
    // already left 6.
    struct Case {
        const char* id;
        int stamina;  // before
        int staminaAfter, overcharge, discount, growing;
    } cases[] = {
        {"Half", 30, 90, 0, 0, 0},
        {"Forty", 100, 120, 0, 0, 0},
        {"Deal", 50, 50, 0, 10, 0},     // 50 % of Skill_03's maximum 20
        {"Sell", 50, 50, 6, 10, 0},
        {"Sell", 50, 50, 10, 10, 0},    // 12 stops at the cap 10
        {"Grow", 50, 50, 10, 10, 3},    // 0.33 x 10 = 3.3000002 in floats, truncated
        {"Odd", 50, 50, 10, 10, 3},     // not a whole number
        {"Two", 50, 50, 10, 10, 3},     // two separators
        {"Luck", 50, 50, 10, 10, 3},    // another kind
        {"Bare", 50, 50, 10, 10, 3},
        {"NoSuchFood", 50, 50, 10, 10, 3},
    };
    for (const Case& c : cases) {
        s->Stamina = c.stamina;
        EatManager::Eat(c.id);
        const SpecialAbilites& d = DataManager::Player()->specialAbilities;
        EXPECT_EQ(s->Stamina, c.staminaAfter) << c.id;
        EXPECT_EQ(d.overcharge, c.overcharge) << c.id;
        EXPECT_EQ(d.discount, c.discount) << c.id;
        EXPECT_EQ(d.animalGrowing, c.growing) << c.id;
    }
    EXPECT_EQ(EatManager::Percent(7, 30), 2);  // 0.07 x 30 = 2.1000001
    // The truncation must not cost a unit at the full percentage: 100 % of 120 has to stay 120.
    EXPECT_EQ(EatManager::Percent(100, 120), 120);
}

// ---- in the house ----

namespace {

// Builds a small gym by hand: the figure and the machine are children of the gym object, and the
// gym refers to them by name. Tests drive time through Step(), so a charge falls at an exact
// moment.
class GymTest : public ProgressSceneTest {
protected:
    void SetUp() override {
        ProgressSceneTest::SetUp();
        auto& w = engine::World::Get();
        gymObj = w.CreateObject("Gym");
        gym = gymObj->AddComponent<ExerciseMachineManager>();
        figure = w.CreateObject("Figure", &gymObj->transform);
        figure->AddComponent<BaseAnimator>();
        gym->playerAnim = "Figure";
        machineObj = w.CreateObject("Barbell", &gymObj->transform);
        machine = machineObj->AddComponent<MachineAnimationController>();
        machine->id = "Barbell";
        gym->progressTarget = "Barbell";
        // The names are set before this frame, so whatever the components do in their first frame
        // already finds them.
        frames(1);
        s->MaxStamina = 100;
        s->Stamina = 100;
        DataManager::skillProfile->exerciseTime = 0.0f;
    }
    int skill() const { return SkillManager::GetSkillLevel(SkillManager::STAMINAID); }
    engine::GameObject *gymObj = nullptr, *figure = nullptr, *machineObj = nullptr;
    ExerciseMachineManager* gym = nullptr;
    MachineAnimationController* machine = nullptr;
};

}  // namespace

// The minimum is 5. Starting at exactly 5 is refused and counts a fall; 6 is enough to start but
// pays for a single charge.
TEST_F(GymTest, ExerciseNeedsMoreThanTheMinimumAndStopsAtIt) {
    s->Stamina = 5;
    gym->StartStopExercise(machineObj);
    frames(1);
    EXPECT_FALSE(gym->isStartExercise);
    EXPECT_EQ(s->FallingDown, 1);
    seconds(4.0f);
    s->Stamina = 6;
    gym->StartStopExercise(machineObj);
    EXPECT_TRUE(gym->isStartExercise);
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_FALSE(ActionController::controllable);
    EXPECT_EQ(hud->IconA(), GameInterfaceManager::CANCELEXERCISEBUTTON);
    EXPECT_TRUE(GameInterfaceManager::Hooks::GymManager_IsStartExercise());
    // A charge of 1 stamina falls due every 2 seconds. After 1.9 nothing is taken; 0.2 more makes
    // 2.1, stamina drops from 6 to 5, and reaching the minimum ends the exercise, hides the figure
    // and gives control back.
    gym->Step(1.9f);
    EXPECT_EQ(s->Stamina, 6);
    gym->Step(0.2f);  // the first charge
    EXPECT_EQ(s->Stamina, 5);
    EXPECT_FALSE(gym->isStartExercise);
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_TRUE(ActionController::controllable);
    EXPECT_EQ(hud->IconA(), GameInterfaceManager::EXERCISEBUTTON);
    // Something that is not a machine starts nothing.
    gym->StartStopExercise(figure);
    EXPECT_FALSE(gym->isStartExercise);
}

// The skill rises after 30 hours of 30 seconds, 900 in all. Starting at 870, the bar stands at 870
// / 900 and the 30 steps of one second complete the level.
TEST_F(GymTest, ThirtyGameHoursRaiseTheStaminaSkillOnceAndTheBarFollows) {
    const int level = skill();
    DataManager::skillProfile->exerciseTime = 29.0f * 30.0f;
    gym->StartExercise(machineObj);
    ShowProgressGroup* bar = ShowProgressGroup::Instance();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isShowing);
    EXPECT_NEAR(bar->Value(), 870.0f / 900.0f, 1e-4);
    for (int i = 0; i < 30; ++i) gym->Step(1.0f);
    EXPECT_EQ(skill(), level + 1);
    EXPECT_EQ(s->MaxStamina, 120);
    EXPECT_NEAR(DataManager::skillProfile->exerciseTime, 0.0f, 1e-3);
    // Thirty seconds cost 15 charges, so 100 becomes 85. The higher maximum of 120 does not refill
    // the current stamina.
    EXPECT_EQ(s->Stamina, 85);
    EXPECT_NEAR(bar->Value(), 0.0f, 1e-3);
    gym->StopExercise();
    EXPECT_FALSE(bar->isShowing);
}

// The stored time is one second short of a level, so the ten steps would raise the skill and cost
// 5 stamina if they counted. At the maximum the exercise still runs, but without the bar.
TEST_F(GymTest, AtTheSkillsMaximumExerciseCostsNothingAndRaisesNothing) {
    SkillConfig* c = DataManager::skillConfig;
    const int max = c->GetSkillListById(SkillManager::STAMINAID)->maxLevel;
    // skill() reads the level through the manager, so the check at the end also confirms that
    // entry 0 is the stamina skill.
    DataManager::skillProfile->skills[0].level = max;
    DataManager::skillProfile->exerciseTime = 899.0f;
    gym->StartExercise(machineObj);
    EXPECT_FALSE(ShowProgressGroup::Instance()->isShowing);
    for (int i = 0; i < 10; ++i) gym->Step(1.0f);
    EXPECT_EQ(s->Stamina, 100);
    EXPECT_EQ(skill(), max);
    EXPECT_EQ(s->MaxStamina, 100);
    EXPECT_TRUE(gym->isStartExercise);
}

// Two ways to stop without calling StopExercise(): the gym itself sees in Step() that the day has
// reached 540, or the player presses button A and the action hub passes it on.
TEST_F(GymTest, TheDaysEndAndTheActionButtonStopExercise) {
    gym->StartExercise(machineObj);
    s->DayTime = 540.0f;
    gym->Step(0.1f);
    EXPECT_FALSE(gym->isStartExercise);
    // The clock goes back before the second start; otherwise the end of the day would stop the
    // exercise and hide what the button does.
    s->DayTime = 100.0f;
    gym->StartExercise(machineObj);
    ActionController* hub = ActionController::Instance();
    ASSERT_NE(hub, nullptr);
    engine::GameObject* a = hud->Obj(hud->buttonA);
    hub->ActionButton(a);
    frames(2);
    EXPECT_FALSE(gym->isStartExercise);
    EXPECT_TRUE(ActionController::controllable);
}

// Both answers hide the dialog, but they differ in control: closing returns it at once to the
// player, while resting keeps it locked during the walk. The half seconds give the dialog time to
// appear or go.
TEST_F(ProgressSceneTest, TheRestQuestionLeadsToTheRestOrBackToPlay) {
    RestInterfaceManager* rest = RestInterfaceManager::instance;
    ASSERT_NE(rest, nullptr);
    RestInterfaceManager::ShowDialog();
    seconds(0.5f);
    EXPECT_TRUE(rest->IsShown());
    EXPECT_EQ(rest->ShownText(), "Take a rest?");
    rest->CloseDialog();
    seconds(0.5f);
    EXPECT_FALSE(rest->IsShown());
    EXPECT_TRUE(ActionController::controllable);
    RestInterfaceManager::ShowDialog();
    seconds(0.5f);
    rest->GetRest();
    frames(1);
    EXPECT_FALSE(rest->IsShown());
    EXPECT_FALSE(ActionController::controllable);  // the walk to the rest point
    EXPECT_TRUE(PlayerController::instance()->IsGetRest());
}
