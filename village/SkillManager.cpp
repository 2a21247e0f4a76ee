/*
 * Turns saved skill levels into bonuses, raises levels and builds the panel that shows them. The
 * static functions work straight on the DataManager records; RaiseLevel is the one place here that
 * changes a level, and it redraws the matching row if a panel exists. The panel side fills
 * listSkill and idToSkillCtrlDict once, a frame after Start, so both are empty until then.
 */
#include "village/SkillManager.h"

#include <cstdio>

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameInterfaceManager.h"
#include "village/SkillControl.h"

namespace Brindle {

namespace {

const SpecialAbilites* food() {
    const PlayerProfile* p = DataManager::Player();
    return p ? &p->specialAbilities : nullptr;
}

}  // namespace

// ---- bonuses ----

int SkillManager::GetSkillLevel(const std::string& id) {
    const int i = IndexOf(id);
    // IndexOf gives -1 when there is no skill profile, so a position of 0 or more also proves the
    // pointer is set.
    return i >= 0 ? DataManager::skillProfile->skills[static_cast<size_t>(i)].level : 0;
}

float SkillManager::GetOverchargePoint() {
    const SpecialAbilites* f = food();
    // Points are percent: level 5 with a food value of 10 gives 0.15. Without a player record the
    // food part is 0.
    return static_cast<float>(GetSkillLevel(OVERCHARGEID) + (f ? f->overcharge : 0)) / 100.0f;
}

float SkillManager::GetDiscount() {
    const SpecialAbilites* f = food();
    return static_cast<float>(GetSkillLevel(DISCOUNTID) + (f ? f->discount : 0)) / 100.0f;
}

int SkillManager::GetGrowingPoint() {
    const SpecialAbilites* f = food();
    const Skill* growing = DataManager::skillProfile ? DataManager::skillProfile->SkillAt(kGrowingPosition) : nullptr;
    // Unlike the two rates above, this is a plain sum and not divided: level 3 with a food value
    // of 2 gives 5.
    return (growing ? growing->level : 0) + (f ? f->animalGrowing : 0);
}

// ---- levels ----

int SkillManager::IndexOf(const std::string& id) {
    if (!DataManager::skillProfile) return -1;
    const auto& skills = DataManager::skillProfile->skills;
    for (size_t i = 0; i < skills.size(); ++i)
        if (skills[i].id == id) return static_cast<int>(i);
    return -1;
}

bool SkillManager::RaiseLevel(int index) {
    Skill* skill = DataManager::skillProfile ? DataManager::skillProfile->SkillAt(index) : nullptr;
    const SkillList* row = DataManager::skillConfig ? DataManager::skillConfig->SkillAt(index) : nullptr;
    if (!skill || !row) return false;
    // At the maximum nothing is raised, and the stamina skill gives no more stamina.
    if (skill->level >= row->maxLevel) return true;
    // From here the level truly rises, so the stamina bonus is paid once per level gained: two
    // raises of the stamina skill add 40.
    ++skill->level;
    if (skill->id == STAMINAID)
        if (ProfileSlot* s = DataManager::Slot()) s->MaxStamina += kStaminaPerLevel;
    if (SkillManager* panel = Instance())
        if (SkillControl* ctrl = panel->RowOf(skill->id)) ctrl->Refresh();
    // Compared after the raise: going from 4 to 5 with a maximum of 5 returns true at once, not on
    // the next call.
    return skill->level >= row->maxLevel;
}

bool SkillManager::UpSkill(const std::string& id) {
    const int i = IndexOf(id);
    if (i < 0 || !DataManager::skillConfig || !DataManager::skillConfig->SkillAt(i)) return false;
    return RaiseLevel(i);
}

bool SkillManager::IsSkillMax(const std::string& id) {
    const int i = IndexOf(id);
    const SkillList* row = i >= 0 && DataManager::skillConfig ? DataManager::skillConfig->SkillAt(i) : nullptr;
    return row && DataManager::skillProfile->skills[static_cast<size_t>(i)].level >= row->maxLevel;
}

// ---- the panel ----

void SkillManager::SetUpSkillButton(bool flag) {
    // Nothing here takes a destroyed row out of the list, so each one is checked with alive()
    // before use.
    for (SkillControl* row : listSkill) {
        if (!row || !row->alive()) continue;
        if (flag) row->ShowUpSkillButton();
        else row->HideUpSkillButton();
    }
}

void SkillManager::OpenUpgrade() {
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->ReshowPanel("Upgrade");
        hud->MoveOutPanel("Skill");
    }
}

SkillControl* SkillManager::RowOf(const std::string& id) const {
    auto it = idToSkillCtrlDict.find(id);
    return it != idToSkillCtrlDict.end() && it->second && it->second->alive() ? it->second : nullptr;
}

void SkillManager::Awake() {
    instance = this;
    RegisterMethod("OpenUpgrade", [this] { OpenUpgrade(); });
}

void SkillManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SkillManager::Start() { StartCoroutine(buildRows(), "BuildRows"); }

engine::Routine SkillManager::buildRows() {
    // The records and the grid are looked up only after this wait, so they are read as they stand
    // one frame into the scene.
    co_await engine::NextFrame();
    engine::GameObject* parent = grid.Resolve(gameObject);
    const SkillProfile* profile = DataManager::skillProfile;
    if (!parent || !profile || skillBar.empty()) {
        engine::Log::Warning("SkillManager: no rows (a grid, a row template and the skill records are needed)");
        co_return;
    }
    for (size_t i = 0; i < profile->skills.size(); ++i) {
        engine::GameObject* row = engine::Instantiate(skillBar, &parent->transform);
        if (!row) continue;
        char name[32];
        std::snprintf(name, sizeof name, "Skill%02zu", i);
        row->name = name;
        row->transform.localScale = glm::vec3(1.0f);
        // With a spacing of 100 the rows stand at y 0, -100, -200 and so on downward.
        if (auto* rect = engine::RectTransform::Of(row)) rect->anchoredPosition.y = -rowSpacing * static_cast<float>(i);
        auto* ctrl = row->GetComponent<SkillControl>();
        if (!ctrl) continue;
        ctrl->SetSkillData(static_cast<int>(i));
        listSkill.push_back(ctrl);
        // Should two saved skills share an id, the later row replaces the earlier one here, while
        // listSkill keeps both.
        idToSkillCtrlDict[profile->skills[i].id] = ctrl;
    }
    built_ = true;
}

void SkillManager::Update() {
    if (auto* t = skillPoint.Get<engine::Text>(gameObject))
        t->text = std::to_string(DataManager::skillProfile ? DataManager::skillProfile->skillPoint : 0);
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::SkillManager, "SkillManager")
