// The HUD's readouts and badges: the clock, date, money, diamonds, fame,
// level and stamina face each frame, the order badges, the quest and
// achievement alerts and the season badge.
#include "shell/GameInterfaceManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>

#include "data/DataManager.h"
#include "data/SlotCaps.h"
#include "data/SoundManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "data/kit/Tweens.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "shell/PlayerAnimation.h"
#include "data/ObjectLibrary.h"
#include "online/Social.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/TimeManager.h"
#include "shell/TriggerTutorialScript.h"

namespace Brindle {

using engine::GameObject;
using engine::ObjectRef;
using engine::RectTransform;

// ---- readouts and badges ----

float GameInterfaceManager::ExpFill(int level, int exp) {
    // From level 50 up the bar stays empty whatever the experience, and the table isn't consulted.
    if (level >= kMaxBarLevel) return 0.0f;
    const LevelConfig* table = DataManager::levelConfig;
    const Level* row = table ? table->LevelAt(level) : nullptr;
    // A missing row or a zero target would read past the table or divide by zero: the bar stays empty.
    if (!row || row->exp <= 0) return 0.0f;
    // Both sides are cast because integer division would give 0 for a part-filled level: 30 of 120
    // gives 0.25. The result isn't clamped here, so exp above the row's target returns more than
    // 1.
    return static_cast<float>(exp) / static_cast<float>(row->exp);
}

std::string GameInterfaceManager::FaceFor(int stamina, int maxStamina) {
    // A maximum of 0 counts as 0 percent, which avoids the division and ends in "face0". The lower
    // bounds are inclusive: 50 of 200 is 25 percent and gives "face50", while 49 of 200 is 24.5
    // and gives "face25".
    float d = maxStamina != 0 ? static_cast<float>(stamina) / static_cast<float>(maxStamina) * 100.0f : 0.0f;
    if (d >= 50.0f) return "face100";
    if (d >= 25.0f) return "face50";
    if (d > 0.0f) return "face25";
    return "face0";
}

// The two limits are declared separately, so changing one without the other stops the build.
static_assert(GameInterfaceManager::kMaxFame == SlotCaps::kFame, "the HUD shows what the record is capped to");

void GameInterfaceManager::UpdateReadouts() {
    // Without a slot every readout keeps what it last showed.
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    setLabel(timeLabel, TimeManager::Hour() + ":" + TimeManager::Minute());
    // Day/season number/year, with the year counted from 2011: day 5, season 2, year 1 reads
    // "5/2/2012".
    setLabel(dayLabel, std::to_string(TimeManager::Day()) + "/" + std::to_string(TimeManager::SeasonInt()) + "/" +
                           std::to_string(TimeManager::Year() + 2011));
    setLabel(moneyLabel, std::to_string(s->Money));
    setLabel(diamondLabel, std::to_string(s->Diamond));
    setLabel(fameLabel, std::to_string(s->Fame));
    setLabel(levelLabel, std::to_string(s->Level));
    if (GameObject* o = Obj(expProgressbar))
        if (auto* bar = o->GetComponent<engine::Image>()) bar->fillAmount = ExpFill(s->Level, s->Exp);
    std::string face = FaceFor(s->Stamina, s->MaxStamina);
    // The sprite is looked up only when the stamina crosses into another band. faceShown_ starts
    // empty and FaceFor never returns an empty name, so the first pass sets the face.
    if (face != faceShown_) {
        setSprite(derekFace, face);
        faceShown_ = face;
    }
    if (RectTransform* alert = Rect(skillPointAlert)) {
        int points = DataManager::skillProfile ? DataManager::skillProfile->skillPoint : 0;
        // Each branch first tests the position, so an alert already in place isn't moved again
        // every frame. A missing skill profile counts as 0 points and parks it.
        if (points <= 0 && alert->anchoredPosition.y < kParked) UIExtensions::SetAnchoredPositionY(*alert, kParked);
        else if (points >= 1 && alert->anchoredPosition.y > skillPointAlertY)
            UIExtensions::SetAnchoredPositionY(*alert, skillPointAlertY);
    }
}

// The season's name serves both as part of the sprite name and as the text key. UpdateReadouts
// doesn't refresh this badge, so a change of season needs a call here.
void GameInterfaceManager::SetSeasonBadge() {
    const std::string season = TimeManager::Season();
    if (GameObject* o = Obj(seasonUI)) {
        if (auto* img = o->GetComponent<engine::Image>()) {
            img->sprite = engine::Sprites::Get("Season" + season + "UI");
            img->SetNativeSize();
        }
    }
    setLabel(seasonLabel, TextManager::GetText(season));
}

// Both badges are first reset to "No Order", then each listed store overwrites its own. The loop
// touches only stores in the profile, so without the reset a finished order would stay on screen.
void GameInterfaceManager::OrderInterface() {
    setY(cooperativeIcon, kParked);
    setY(factoryIcon, kParked);
    setX(cooperativeLabel, cooperativeLabelX);
    setX(factoryLabel, factoryLabelX);
    setLabel(cooperativeLabel, "No Order");
    setLabel(factoryLabel, "No Order");
    if (!DataManager::orderProfile) return;
    for (const OrderStore& store : DataManager::orderProfile->stores) {
        bool coop = store.id == "Cooperative";
        // Stores with other ids have no badge. If an id occurs twice, the later entry is the one
        // shown.
        if (!coop && store.id != "Factory") continue;
        const ObjectRef& icon = coop ? cooperativeIcon : factoryIcon;
        const ObjectRef& label = coop ? cooperativeLabel : factoryLabel;
        setY(icon, orderIconY);
        if (GameObject* o = Obj(icon)) {
            if (auto* img = o->GetComponent<engine::Image>()) {
                img->sprite = engine::Sprites::Get("Item_" + store.order + "_128");
                img->SetNativeSize();
                // A quarter of the scale the scene gave it, never of a scale already reduced.
                const glm::vec3& scene = coop ? coopIconScale_ : factoryIconScale_;
                // Assigned from the stored scale, so repeated calls give the same size: a scene
                // scale of 2 stays at 0.5. The z scale is left alone.
                o->transform.localScale = {scene.x * 0.25f, scene.y * 0.25f, o->transform.localScale.z};
            }
        }
        // Replaces the x set in the reset, since the label now shares its place with the icon.
        setX(label, coop ? cooperativeOrderLabelX : factoryOrderLabelX);
        setLabel(label, std::to_string(store.amount));
    }
}

// Only x changes, so the alert stays active while parked.
void GameInterfaceManager::EnableQuestAlert(bool enable) { setX(questAlert, enable ? questAlertX : kBadgeParked); }

void GameInterfaceManager::CheckQueueAchievementNotiShow() {
    PlayerProfile* p = DataManager::Player();
    // Evaluated only at the call, so a later login or a newly queued achievement shows after the
    // next one. The null test must come first; without a player the alert is parked.
    bool show = p && p->HasQueuePostAchievement() && Social::Info.loggedIn;
    setX(achieveNotiAlert, show ? achieveNotiAlertX : kBadgeParked);
}

}  // namespace Brindle
