/*
 * Keeps each villager's standing with the player and picks what it says, where it stands and what
 * it gives. Config reads the table in DataManager::npcConfig, with the texts, likes and hours;
 * Data reaches DataManager::npcProfile, which holds what changes in play. UpdateStandPoint turns
 * the hour into a scene name in the profile, IsPresent compares that name with a scene, and
 * NpcControl shows or hides its object by the answer.
 */
#include "village/NpcManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Hook.h"
#include "engine/core/Random.h"
#include "shell/DaySteps.h"
#include "shell/SpecialItemManager.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "village/GameUnlockSystem.h"
#include "village/NpcControl.h"

namespace Brindle {

REGISTER_COMPONENT(NpcManager)

namespace {
// A warp's scene change and the next day's: the villagers go to the stand points of the hour.
const engine::FillHook fillStand(PlayerController::Hooks::NpcManager_UpdateStandPoint,
                                 [] { NpcManager::UpdateStandPoint(); });
const engine::FillHook nightStand(DaySteps::Step("NpcManager.UpdateStandPoint"), [](const DayCall&) {
    NpcManager::UpdateStandPoint();
    return false;
});
// The next day's scene change: every villager takes a gift again.
const engine::FillHook nightGifts(DaySteps::Step("NpcManager.ResetGotItem"), [](const DayCall&) {
    NpcManager::ResetGotItem();
    return false;
});
const engine::FillHook fillTimeMachine(GameInterfaceManager::Hooks::NpcManager_UpdateForTimeMachine,
                                       [] { NpcManager::UpdateForTimeMachine(); });

// Shown as a word when a thanks, reject or give text has no key; a talk text without a key shows
// nothing instead.
const char* kNull = "null";
}  // namespace

void NpcManager::Awake() { instance = this; }

void NpcManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Points into the profile itself, so a write through it changes the player's data. Null without a
// profile or for an unknown id: the getters then fall back to a default and the setters do
// nothing.
NpcData* NpcManager::Data(const std::string& id) {
    NpcProfile* p = DataManager::npcProfile;
    if (!p) return nullptr;
    for (NpcData& d : p->npcData)
        if (d.id == id) return &d;
    return nullptr;
}

const Npc* NpcManager::Config(const std::string& id) {
    const NpcConfig* c = DataManager::npcConfig;
    if (!c) return nullptr;
    for (const Npc& n : c->npcs)
        if (n.id == id) return &n;
    return nullptr;
}

bool NpcManager::IsGotItem(const std::string& id) {
    const NpcData* d = Data(id);
    // The flags are strings, and only the exact text "true" counts as set.
    return d && d->haveGotItem == "true";
}

void NpcManager::SetGotItem(const std::string& id) {
    if (NpcData* d = Data(id)) d->haveGotItem = "true";
}

void NpcManager::ResetGotItem() {
    if (NpcProfile* p = DataManager::npcProfile)
        for (NpcData& d : p->npcData) d.haveGotItem = "false";
}

bool NpcManager::IsHaveMet(const std::string& id) {
    const NpcData* d = Data(id);
    return d && d->haveMet == "true";
}

void NpcManager::SetHaveMet(const std::string& id) {
    if (NpcData* d = Data(id)) d->haveMet = "true";
}

int NpcManager::GetRelationPoint(const std::string& id) {
    const NpcData* d = Data(id);
    return d ? d->relationPoint : 0;
}

// Adds to the points, does not replace them. With 10 points, a gift of 3 and a booster of 2 the
// result is 16; a sum above kMaxRelation is cut to it.
void NpcManager::SetRelationShip(const std::string& id, int points) {
    NpcData* d = Data(id);
    if (!d) return;
    // Widened so that a large letter or booster cannot overflow before the cap.
    const long long value = static_cast<long long>(d->relationPoint) +
                            static_cast<long long>(points) * SpecialItemManager::GetSpecial("npc");
    d->relationPoint = static_cast<int>(std::clamp<long long>(value, INT32_MIN, kMaxRelation));
}

int NpcManager::GetItemRelationPoint(const std::string& id, const std::string& item) {
    const Npc* n = Config(id);
    if (!n) return 0;
    for (const NpcLike& like : n->npcLike)
        if (like.id == item) return like.point;
    return 0;
}

// Level 0 is kept for the first meeting, so a met villager with 0 hearts is at level 1 and one
// with 4 hearts at level 5.
int NpcManager::TalkLevel(const std::string& id) {
    return IsHaveMet(id) ? Hearts(GetRelationPoint(id)) + 1 : 0;
}

// Gives the key, not the text, so that the caller can record what is shown; asking again may roll
// another. A roll of 37 over 3 texts takes index 37 % 3 = 1.
std::string NpcManager::MessageKey(const std::string& id, int level) {
    const NpcConfig* c = DataManager::npcConfig;
    if (!c) return "";
    for (const Npc& n : c->npcs) {
        if (n.id != id) continue;
        for (const NpcMessage& row : n.npcMessage) {
            if (row.level != level) continue;
            const int roll = engine::Random::Range(0, 100);
            // A row without texts is a table fault; it shows nothing rather than failing.
            if (row.message.empty()) return "";
            return row.message[static_cast<size_t>(roll) % row.message.size()].id;
        }
    }
    return "";
}

std::string NpcManager::GetMessage(const std::string& id, int level) {
    const std::string key = MessageKey(id, level);
    return key.empty() ? std::string() : TextManager::GetText(key);
}

std::string NpcManager::ThankKey(const std::string& id, int points) {
    const Npc* n = Config(id);
    if (!n) return "";
    // Points above 3 share row 3, so 5 reads row 3. An item missing from the likes has 0 points
    // and reads row 0; a negative value is kept and needs a row of its own.
    const int row = std::min(points, 3);
    for (const NpcThank& t : n->npcThank)
        if (t.point == row) return t.message;
    return "";
}

std::string NpcManager::RejectKey(const std::string& id) {
    const Npc* n = Config(id);
    return n ? n->reject : std::string();
}

std::string NpcManager::GiveKey(const std::string& id) {
    const Npc* n = Config(id);
    return n ? n->give : std::string();
}

std::string NpcManager::TextOrNull(const std::string& key) { return key.empty() ? kNull : TextManager::GetText(key); }

std::string NpcManager::GetThankMessage(const std::string& id, int points) { return TextOrNull(ThankKey(id, points)); }

std::string NpcManager::GetRejectMessage(const std::string& id) { return TextOrNull(RejectKey(id)); }

std::string NpcManager::GetGiveMessage(const std::string& id) { return TextOrNull(GiveKey(id)); }

std::string NpcManager::GetNpcItem(const std::string& id) {
    const Npc* n = Config(id);
    // The fallback is for a villager missing from the table; a listed one gives whatever its row
    // holds.
    return n ? n->item : "Stone";
}

std::string NpcManager::GetStandScene(const std::string& id) {
    const NpcData* d = Data(id);
    return d ? d->standPoint : "VillageScene";
}

void NpcManager::SetStandPoint(const std::string& id, const std::string& scene) {
    if (NpcData* d = Data(id)) d->standPoint = scene;
}

bool NpcManager::IsOnQuest(const std::string& id) {
    const NpcData* d = Data(id);
    return d && d->onQuest == "true";
}

void NpcManager::SetOnQuest(const std::string& id, const std::string& value) {
    if (NpcData* d = Data(id)) d->onQuest = value;
}

void NpcManager::UpdateStandPoint() {
    const NpcConfig* c = DataManager::npcConfig;
    const ProfileSlot* s = DataManager::Slot();
    if (!c || !s) return;
    const double now = s->DayTime;
    for (const Npc& n : c->npcs) {
        // The wizard is held back by his deal mark, the others by a quest; whoever is held keeps
        // the scene already stored.
        const bool scheduled = n.id == "Wizard" ? !IsGotItem(n.id) : !IsOnQuest(n.id);
        if (!scheduled) continue;
        NpcData* d = Data(n.id);
        if (!d) continue;
        for (const NpcStandPoint& w : n.npcStandPoints) {
            int start = 0, end = 0;
            // A malformed time is a table fault: that window never matches.
            if (!ActionController::TimeValue(w.startTime, start) || !ActionController::TimeValue(w.endTime, end))
                continue;
            // The start belongs to the window, the end does not: from 600 to 900, 600 matches and
            // 900 is out. The loop goes on after a match, so of overlapping windows the last one
            // wins; when none matches, the old scene stays.
            if (start <= now && now < end) d->standPoint = w.scene;
        }
    }
}

void NpcManager::UpdateForTimeMachine() {
    // Comes first because UpdateStanding reads, through IsPresent, the scenes written here.
    UpdateStandPoint();
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance())
        for (engine::GameObject* o : hud->GetNpcList())
            if (auto* v = o ? o->GetComponent<NpcControl>() : nullptr) v->UpdateStanding();
}

bool NpcManager::IsPresent(const std::string& id, const std::string& scene) {
    if (id == "Tida") {
        const ProfileSlot* s = DataManager::Slot();
        // Tida is present from year 5 on, whatever scene is asked about; the stand point is not
        // consulted.
        return s && s->Year > 4;
    }
    // Three things must hold: the feature's value is not "false", today's deal is not done, and
    // the scene is the one he stands in.
    if (id == "Wizard")
        return GameUnlockSystem::GetAvailable("WizardUnlocked") != "false" && !IsGotItem(id) &&
               scene == GetStandScene(id);
    return scene == GetStandScene(id);
}

}  // namespace Brindle
