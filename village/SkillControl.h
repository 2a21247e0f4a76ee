#pragma once
// One row of the skill panel: the skill's icon, "<name> Lv. <level>", the up
// button (spends a point; at x 170 when shown, 10000 when not) and the detail
// button (the skill's help popup). The row reads its skill from the records by
// position, so it follows any change made there.
#include <string>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

struct Skill;
struct SkillList;

class SkillControl : public engine::Behaviour {
public:
    static constexpr float kUpShown = 170.0f;
    static constexpr float kUpParked = 10000.0f;

    // ---- set in the layout ----
    engine::ObjectRef icon;      // Image: the skill's sprite
    engine::ObjectRef label;     // Text
    engine::ObjectRef upButton;  // Button
    engine::ObjectRef iconObj;   // Button: the skill's help
    FIELDS(icon, label, upButton, iconObj)

    // The saved skill and its table row (the same position in both lists); nullptr when missing.
    Skill* skillProfileData() const;
    const SkillList* skillConfigData() const;
    int position() const { return position_; }

    // Takes the skill at that position, draws the label and icon, and shows the
    // up button while points are left.
    void SetSkillData(int position);
    // The up button at x 170 below the maximum, else out of sight.
    void ShowUpSkillButton();
    void HideUpSkillButton();
    // The up button: spends one point on this skill; the last point hides every up button.
    void UpSkill();
    // Raises the level (no point spent); true when the maximum is reached.
    bool UpLevelSkill();
    // The detail button: the skill's help popup over the panel.
    void ShowSkillDetail();
    bool IsMaxLevel() const;
    // Draws the label and the up button from the records.
    void Refresh();

    void Awake() override;

private:
    void setUpX(float x);
    int position_ = -1;
};

}  // namespace Brindle
