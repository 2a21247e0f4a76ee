// Skills: the bonus getters, raising levels on the records, and the skill panel's rows.
#include <gtest/gtest.h>

#include "shell/PlayerController.h"
#include "tests/village/ProgressFixture.h"
#include "village/HelpInterfaceManager.h"
#include "village/LevelManager.h"
#include "village/SkillControl.h"
#include "village/SkillManager.h"

using namespace Brindle;

namespace {

// Checks the skill bonuses, the raising of levels and the panel that shows them. Levels live in
// the saved skill profile, while the maximum comes from the skill table, and UpSkill needs both to
// raise anything. The first tests work on the records alone, and the panel tests check that
// level-ups, taps and direct raises reach the rows. This helper returns a reference into the
// profile by position from 0, so skill(0) is Skill_01.
Skill& skill(int i) { return DataManager::skillProfile->skills[static_cast<size_t>(i)]; }

class SkillTest : public testing_support::ProgressTest {};

TEST_F(SkillTest, GettersAddTheDaysFoodBonuses) {
    // A level counts as one hundredth in the two rates and is added to the food bonus: 3 + 5 gives
    // 0.08 and 4 + 6 gives 0.10. Growing is a plain sum, 2 + 1 = 3.
    skill(1).level = 3;  // Skill_02
    skill(2).level = 4;  // Skill_03
    skill(3).level = 2;  // Skill_04, read by position
    // This is a reference, so the writes below, including the reset near the end, change the
    // player's own record.
    auto& food = DataManager::Player()->specialAbilities;
    food.overcharge = 5;
    food.discount = 6;
    food.animalGrowing = 1;
    EXPECT_FLOAT_EQ(SkillManager::GetOverchargePoint(), 0.08f);
    EXPECT_FLOAT_EQ(SkillManager::GetDiscount(), 0.10f);
    EXPECT_EQ(SkillManager::GetGrowingPoint(), 3);
    EXPECT_EQ(SkillManager::GetSkillLevel("Skill_03"), 4);
    EXPECT_EQ(SkillManager::GetSkillLevel("NoSuchSkill"), 0);
    // Without food the skills alone count.
    food = SpecialAbilites();
    EXPECT_FLOAT_EQ(SkillManager::GetDiscount(), 0.04f);
}

// UpSkill returns whether the skill is at its maximum after the call, not whether it was raised.
// From 2 to 3 it answers false, and at the maximum it answers true even though nothing changes.
TEST_F(SkillTest, UpSkillRaisesOnTheRecordsUpToTheMaximum) {
    const int max = DataManager::skillConfig->skills[0].maxLevel;
    skill(0).level = 2;
    s->MaxStamina = 140;
    s->Stamina = 90;
    EXPECT_FALSE(SkillManager::UpSkill(SkillManager::STAMINAID));
    EXPECT_EQ(skill(0).level, 3);
    // One level adds 20 to the maximum stamina, here 140 + 20.
    EXPECT_EQ(s->MaxStamina, 160);
    EXPECT_EQ(s->Stamina, 90) << "the stamina itself is not refilled";

    skill(0).level = max - 1;
    EXPECT_TRUE(SkillManager::UpSkill(SkillManager::STAMINAID));
    EXPECT_TRUE(SkillManager::IsSkillMax(SkillManager::STAMINAID));
    const int stamina = s->MaxStamina;
    // At the maximum nothing more is raised, and no stamina is added.
    EXPECT_TRUE(SkillManager::UpSkill(SkillManager::STAMINAID));
    EXPECT_EQ(skill(0).level, max);
    EXPECT_EQ(s->MaxStamina, stamina);

    // An unknown id also gives false, so false alone does not prove that a level was gained.
    EXPECT_FALSE(SkillManager::UpSkill("NoSuchSkill"));
    EXPECT_FALSE(SkillManager::IsSkillMax("NoSuchSkill"));
    // A saved skill without its table row is not raised either.
    DataManager::skillConfig->skills.resize(2);
    // The table now has two rows while the profile keeps its skills, so Skill_04 has a saved level
    // but no maximum to check it against.
    EXPECT_FALSE(SkillManager::UpSkill("Skill_04"));
    EXPECT_EQ(skill(3).level, 0);
}

class SkillPanelTest : public testing_support::ProgressSceneTest {
protected:
    SkillManager* manager() { return SkillManager::Instance(); }
    SkillControl* row(const char* id) { return manager()->RowOf(id); }
    // The button is hidden by its position, so being shown means standing exactly at kUpShown.
    bool upShown(const char* id) {
        return row(id)->upButton.Get<engine::RectTransform>(row(id)->gameObject)->anchoredPosition.x ==
               SkillControl::kUpShown;
    }
};

TEST_F(SkillPanelTest, RowsAreBuiltAFrameInWithTheirLabelsAndIcons) {
    ASSERT_NE(manager(), nullptr);
    ASSERT_TRUE(manager()->built());
    ASSERT_EQ(manager()->listSkill.size(), 4u);
    // Row objects count from 00 but skill ids from 01, so Skill_01 sits in the object Skill00.
    EXPECT_EQ(manager()->listSkill[0]->gameObject->name, "Skill00");
    EXPECT_EQ(manager()->listSkill[3]->gameObject->name, "Skill03");
    SkillControl* stamina = row("Skill_01");
    EXPECT_EQ(stamina->label.Get<engine::Text>(stamina->gameObject)->text, TextManager::GetText("Skill_01") + " Lv. 0");
    EXPECT_EQ(stamina->icon.Get<engine::Image>(stamina->gameObject)->sprite->name, "Skill_01");
    EXPECT_FALSE(upShown("Skill_01")) << "no points, no up buttons";
    frames(1);
    EXPECT_EQ(manager()->skillPoint.Get<engine::Text>(manager()->gameObject)->text, "0");
}

TEST_F(SkillPanelTest, ALevelShowsTheUpButtonsAndTheLastPointHidesThem) {
    const int max = DataManager::skillConfig->skills[3].maxLevel;
    // Set before the level-up, so that Skill_04 is already full when the buttons are brought up to
    // date.
    skill(3).level = max;  // Skill_04 at its maximum
    s->Level = 1;
    s->Exp = 0;
    // Exactly the experience level 1 asks for is added. AddExp returns true for the level gained,
    // and that level brings the one point spent below.
    ASSERT_TRUE(LevelManager::AddExp(DataManager::levelConfig->LevelAt(1)->exp));
    EXPECT_TRUE(upShown("Skill_01"));
    EXPECT_TRUE(upShown("Skill_03"));
    EXPECT_FALSE(upShown("Skill_04")) << "a row at its maximum never offers its button";

    call("ShowSkill");
    frames(1);
    const int maxStamina = s->MaxStamina;
    press(row("Skill_01")->upButton.Resolve(row("Skill_01")->gameObject));
    EXPECT_EQ(skill(0).level, 1);
    EXPECT_EQ(s->MaxStamina, maxStamina + SkillManager::kStaminaPerLevel);
    EXPECT_EQ(DataManager::skillProfile->skillPoint, 0);
    // The single point is gone, so the buttons of the other rows have to hide as well as the one
    // that was tapped.
    for (const char* id : {"Skill_01", "Skill_02", "Skill_03", "Skill_04"}) EXPECT_FALSE(upShown(id)) << id;
    EXPECT_EQ(row("Skill_01")->label.Get<engine::Text>(row("Skill_01")->gameObject)->text,
              TextManager::GetText("Skill_01") + " Lv. 1");
    // The gym's raise shows on the row as well.
    SkillManager::UpSkill("Skill_02");
    // UpSkill does not ask for a point: none is left, yet Skill_02 goes to level 1 and its label
    // follows at once.
    EXPECT_EQ(row("Skill_02")->label.Get<engine::Text>(row("Skill_02")->gameObject)->text,
              TextManager::GetText("Skill_02") + " Lv. 1");
}

TEST_F(SkillPanelTest, TheUpgradesTabSwapsThePanels) {
    call("ShowSkill");
    frames(1);
    press("Canvas/HUD/Panels/PanelSkill/TabUpgrade");
    // Panels are swapped by height: y 10000 is out of view and y 0 is in place, so neither has to
    // be switched off.
    EXPECT_EQ(rect(panel("PanelSkill"))->anchoredPosition.y, 10000.0f);
    EXPECT_EQ(rect(panel("PanelUpgrade"))->anchoredPosition.y, 0.0f);
}

}  // namespace
