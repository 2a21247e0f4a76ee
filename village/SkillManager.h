#pragma once
// The player's four skills: "Skill_01" (stamina: +20 MaxStamina a level, also
// trained in the gym), "Skill_02" (selling bonus), "Skill_03" (buying
// discount), "Skill_04" (animal growth). Levels live in SkillProfile.skills,
// paired by position with SkillConfig.skills (their maximum levels); points
// come from player levels (LevelManager) and are spent on the skill panel.
//
// The bonus getters and UpSkill / IsSkillMax are class-wide and work on the
// records whether or not a skill panel is in the scene: the price, growth and
// gym rules call them rather than reading the records themselves. The
// component is the skill panel ("Skill" of the HUD's panel table): its rows
// (SkillControl) are built a frame after the scene starts.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class SkillControl;

class SkillManager : public engine::Behaviour {
public:
    static constexpr const char* STAMINAID = "Skill_01";
    static constexpr const char* OVERCHARGEID = "Skill_02";
    static constexpr const char* DISCOUNTID = "Skill_03";
    static constexpr int kGrowingPosition = 3;
    static constexpr int kStaminaPerLevel = 20;

    // ---- set in the layout ----
    engine::ObjectRef skillPoint;  // Text: the unspent points
    std::string skillBar;          // the row template
    engine::ObjectRef grid;        // the rows' parent
    float rowSpacing = 100.0f;     // rows stand one under the other, this far apart
    FIELDS(skillPoint, skillBar, grid, rowSpacing)

    std::vector<SkillControl*> listSkill;
    std::map<std::string, SkillControl*> idToSkillCtrlDict;

    // The scene's skill panel, or nullptr.
    static SkillManager* Instance() { return instance; }

    // ---- bonuses, read at the moment of a price or growth step ----
    // (level of "Skill_02" + the day's food overcharge) / 100: sale prices times 1 + this.
    static float GetOverchargePoint();
    // (level of "Skill_03" + the day's food discount) / 100: buying prices times 1 - this.
    static float GetDiscount();
    // Level of the saved skill at position 3 + the day's food growth: extra growth points per care action.
    static int GetGrowingPoint();
    // The level of the first saved skill with that id; 0 when none.
    static int GetSkillLevel(const std::string& id);

    // ---- levels, on the records (a row on the panel follows) ----
    // Raises the skill one level without spending a point (the gym) and tells
    // whether it is now at its maximum; a skill at its maximum stays there (no
    // stamina either). False when the id has no saved skill or no table row.
    static bool UpSkill(const std::string& id);
    // The skill's level is at least its maximum; false when the id has no row.
    static bool IsSkillMax(const std::string& id);
    // The position of the first saved skill with that id; -1 when none.
    static int IndexOf(const std::string& id);
    // Raises the saved skill at that position one level (unless at its
    // maximum); true when it is at its maximum afterwards.
    static bool RaiseLevel(int index);

    // ---- the panel ----
    // true: every row below its maximum shows its up button; false: none does.
    void SetUpSkillButton(bool flag);
    // The upgrades tab: the home-upgrade panel in, this one out of sight.
    void OpenUpgrade();
    // The row of that skill id, or nullptr (before the rows are built).
    SkillControl* RowOf(const std::string& id) const;
    bool built() const { return built_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine buildRows();
    bool built_ = false;
    static inline SkillManager* instance = nullptr;
};

}  // namespace Brindle
