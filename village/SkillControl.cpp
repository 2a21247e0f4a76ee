/*
 * Draws one skill as a row and lets the player spend points on it. The row keeps only a position
 * and looks the saved skill and its table row up again at each call, so it holds no pointer that
 * could go stale. A click on the up button goes through UpSkill to SkillManager::RaiseLevel, and
 * Refresh then redraws label and button from the records.
 */
#include "village/SkillControl.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameInterfaceManager.h"
#include "village/HelpInterfaceManager.h"
#include "village/SkillManager.h"

namespace Brindle {

Skill* SkillControl::skillProfileData() const {
    return DataManager::skillProfile ? DataManager::skillProfile->SkillAt(position_) : nullptr;
}

const SkillList* SkillControl::skillConfigData() const {
    return DataManager::skillConfig ? DataManager::skillConfig->SkillAt(position_) : nullptr;
}

void SkillControl::Awake() {
    RegisterMethod("UpSkill", [this] { UpSkill(); });
    RegisterMethod("ShowSkillDetail", [this] { ShowSkillDetail(); });
}

void SkillControl::setUpX(float x) {
    if (auto* r = upButton.Get<engine::RectTransform>(gameObject)) r->anchoredPosition.x = x;
}

// A missing saved skill or table row counts as maximum, so such a row keeps its button parked and
// UpSkill spends nothing on it.
bool SkillControl::IsMaxLevel() const {
    const Skill* skill = skillProfileData();
    const SkillList* row = skillConfigData();
    return !skill || !row || skill->level >= row->maxLevel;
}

void SkillControl::SetSkillData(int position) {
    position_ = position;
    if (const Skill* skill = skillProfileData())
        if (auto* img = icon.Get<engine::Image>(gameObject)) img->sprite = engine::Sprites::Get(skill->id);
    Refresh();
}

void SkillControl::Refresh() {
    const Skill* skill = skillProfileData();
    if (!skill) return;
    if (auto* t = label.Get<engine::Text>(gameObject))
        t->text = TextManager::GetText(skill->id) + " Lv. " + std::to_string(skill->level);
    const int points = DataManager::skillProfile ? DataManager::skillProfile->skillPoint : 0;
    // A row at its maximum never offers its button, points or not.
    if (points > 0) ShowUpSkillButton();
    else HideUpSkillButton();
}

void SkillControl::ShowUpSkillButton() { setUpX(IsMaxLevel() ? kUpParked : kUpShown); }

void SkillControl::HideUpSkillButton() { setUpX(kUpParked); }

bool SkillControl::UpLevelSkill() {
    const bool atMax = SkillManager::RaiseLevel(position_);
    Refresh();
    return atMax;
}

void SkillControl::UpSkill() {
    SkillProfile* profile = DataManager::skillProfile;
    if (!profile) return;
    // The point is taken before the raise because the raise ends in Refresh, which reads
    // skillPoint to place the button: with 1 point left it is already 0 there, and the button
    // parks.
    if (profile->skillPoint > 0 && !IsMaxLevel()) {
        --profile->skillPoint;
        UpLevelSkill();
    }
    // Out of points, all rows must lose their buttons, not just this one, so the panel is asked;
    // without a panel the row parks its own.
    if (profile->skillPoint <= 0) {
        profile->skillPoint = 0;
        if (SkillManager* panel = SkillManager::Instance()) panel->SetUpSkillButton(false);
        else HideUpSkillButton();
    }
}

void SkillControl::ShowSkillDetail() {
    const Skill* skill = skillProfileData();
    HelpInterfaceManager* help = HelpInterfaceManager::Instance();
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    if (!skill || !help || !hud) return;
    help->SetSkillInterface(skill->id);
    hud->ReshowPanel("Help");
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::SkillControl, "SkillControl")
