/*
 * Counts deeds towards the saved quests, works out the tier each one stands at, pays claimed tiers
 * and lights the HUD's quest badge. A tier id is a quest's base id plus a suffix: the config holds
 * target and rewards under the tier id, the profile holds the count and three claimed flags under
 * the base id. Counting and claiming work on these records without the panel; the instance builds
 * one row per saved quest as the scene wakes and redraws the rows when the panel opens. An index
 * over the config table spares a scan at each counted deed.
 */
#include "village/QuestManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "data/DataManager.h"
#include "shell/MoneyManager.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "shell/GameInterfaceManager.h"
#include "village/LevelManager.h"
#include "village/QuestControl.h"

namespace Brindle {

namespace {

// The position is the tier number that currentTier returns and Tiers::level is indexed by, so the
// order must stay.
constexpr std::string_view kTier[3] = {"_Level_1", "_Level_2", "_Level_3"};
constexpr std::string_view kComplete = "Complete";

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
// The flags are saved as text; whatever is not exactly "true", an empty string included, counts as
// unclaimed.
bool isTrue(const std::string& flag) { return flag == "true"; }

// The tier rows of QuestConfig.quests looked up by id (the badge is checked on
// every counted deed, so the table is not scanned each time). Rebuilt when the
// table is another one or changes length; a hit is checked against the row.
struct TierIndex {
    // Together with std::equal_to<> this lets find take a string_view without building a
    // std::string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Tiers {
        int level[3] = {-1, -1, -1};  // rows of "<base>_Level_N"
        int single = -1;              // the row whose id is the base itself (one-shot)
    };
    // What a saved quest at a position needs for the badge, kept while the quest there keeps its id.
    struct Saved {
        std::string id;
        Tiers tiers;
        bool oneShot = false;
    };
    // These three identify the table the index was built from; stale compares them with the
    // current one.
    const QuestConfig* table = nullptr;
    const Quest* data = nullptr;
    size_t size = 0;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> byId;
    std::unordered_map<std::string, Tiers, Hash, std::equal_to<>> byBase;
    std::vector<Saved> saved;

    // The entry belongs to a position in the profile's list and is refilled when another quest id
    // stands there. The reference holds until the next resize or rebuild.
    const Saved& savedAt(size_t i, const std::string& id) {
        if (saved.size() <= i) saved.resize(i + 1);
        Saved& entry = saved[i];
        // A fresh entry has an empty id too, so an empty id would look like a hit on data never
        // filled in; it is worked out each time instead.
        if (entry.id != id || id.empty()) {
            entry.id = id;
            entry.oneShot = QuestManager::IsOneShot(id);
            auto it = byBase.find(id);
            entry.tiers = it != byBase.end() ? it->second : Tiers();
        }
        return entry;
    }

    // Starting from a fresh TierIndex also empties the saved entries, whose row numbers belong to
    // the old table.
    void rebuild(const QuestConfig* t) {
        *this = TierIndex();
        table = t;
        if (!t) return;
        data = t->quests.data();
        size = t->quests.size();
        for (size_t i = 0; i < size; ++i) {
            const std::string& id = t->quests[i].id;
            const int row = static_cast<int>(i);
            byId.emplace(id, row);  // the first row of an id wins
            bool tiered = false;
            for (int n = 0; n < 3 && !tiered; ++n)
                if (endsWith(id, kTier[n])) {
                    // A row 4 named Harvest_Level_2 sets level[1] of the base Harvest to 4. As in
                    // byId, the first row of a tier wins.
                    Tiers& tiers = byBase[id.substr(0, id.size() - kTier[n].size())];
                    if (tiers.level[n] < 0) tiers.level[n] = row;
                    tiered = true;
                }
            if (!tiered) {
                Tiers& tiers = byBase[id];
                if (tiers.single < 0) tiers.single = row;
            }
        }
    }
    // Sees a replaced, moved or resized table but not a row edited in place, which is why rowOf
    // and tierObjective compare the id of the row they hit.
    bool stale() const {
        const QuestConfig* t = DataManager::questConfig;
        return t != table || (t && (t->quests.data() != data || t->quests.size() != size));
    }
};

TierIndex g_index;
// The index keeps raw pointers into a config table, so a reset drops it whole and the next lookup
// builds it again.
static const engine::ClassState resetIndex("QuestManager", [] { g_index = TierIndex(); });

TierIndex& tierIndex() {
    if (g_index.stale()) g_index.rebuild(DataManager::questConfig);
    return g_index;
}

const Quest* rowAt(int i) {
    const QuestConfig* t = DataManager::questConfig;
    // The index uses -1 for a missing row, and that gives nullptr here.
    return t && i >= 0 && static_cast<size_t>(i) < t->quests.size() ? &t->quests[static_cast<size_t>(i)] : nullptr;
}

// The QuestConfig row of a tier id; nullptr when none.
const Quest* rowOf(std::string_view tierId) {
    // The second round runs on a rebuilt index. The bound ends the search even if the id still
    // doesn't match.
    for (int attempt = 0; attempt < 2; ++attempt) {
        TierIndex& index = tierIndex();
        auto it = index.byId.find(tierId);
        if (it == index.byId.end()) return nullptr;
        const Quest* row = rowAt(it->second);
        if (row && row->id == tierId) return row;
        index.rebuild(DataManager::questConfig);  // a row was changed in place
    }
    return nullptr;
}

// The target of a saved quest's tier without building its id; 0 for none.
int tierObjective(TierIndex::Tiers tiers, const std::string& base, int tier, bool oneShot) {
    TierIndex& index = tierIndex();
    // The tier must be 0 to 2, as level has three slots; AnyClaimable skips 3 before it calls.
    const int row = oneShot ? tiers.single : tiers.level[tier];
    const Quest* q = rowAt(row);
    if (!q) return 0;
    // A row changed in place under the index: look it up by id instead.
    const bool same = oneShot ? q->id == base
                              : q->id.size() == base.size() + kTier[tier].size() && q->id.compare(0, base.size(), base) == 0 &&
                                    endsWith(q->id, kTier[tier]);
    if (same) return q->objective;
    // This empties the saved entries, the caller's among them. The tiers come in by value for that
    // reason, and the caller must not read its entry after the call.
    index.rebuild(DataManager::questConfig);
    return QuestManager::GetObjective(oneShot ? base : base + std::string(kTier[tier]));
}

int saturated(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The tier a saved quest stands at: 0 to 2 for "_Level_1" to "_Level_3" (a
// one-shot quest's own id is 0), 3 when everything is claimed.
int currentTier(const QuestData& q, bool oneShot) {
    if (oneShot) return isTrue(q.level3) ? 3 : 0;
    // The first flag not set decides: true, false, false gives 1, which is "_Level_2".
    if (!isTrue(q.level1)) return 0;
    if (!isTrue(q.level2)) return 1;
    if (!isTrue(q.level3)) return 2;
    return 3;
}

}  // namespace

// The HUD asks for the quest badge when it starts.
static const engine::FillHook fillBadge(GameInterfaceManager::Hooks::QuestManager_CheckCanClaimQuest,
                                        [] { QuestManager::CheckCanClaimQuest(); });
// Opening the quest panel redraws its rows.
static const engine::FillHook openStep(GameInterfaceManager::Step("Quest", PanelOp::Open), [](GameInterfaceManager&) {
    if (QuestManager* panel = QuestManager::Instance()) panel->SetQuestProgess();
});

// ---- tiers ----

bool QuestManager::IsOneShot(const std::string& baseId) {
    return baseId.find("First") != std::string::npos || baseId.find("Full") != std::string::npos;
}

// Takes off one suffix: Harvest_Level_2 and HarvestComplete both give Harvest, and an id without a
// suffix comes back unchanged.
std::string QuestManager::BaseOf(const std::string& tierId) {
    for (std::string_view tier : kTier)
        if (endsWith(tierId, tier)) return tierId.substr(0, tierId.size() - tier.size());
    if (endsWith(tierId, kComplete)) return tierId.substr(0, tierId.size() - kComplete.size());
    return tierId;
}

std::string QuestManager::CurrentTierId(const QuestData& quest) {
    const bool oneShot = IsOneShot(quest.id);
    const int tier = currentTier(quest, oneShot);
    if (tier == 3) return quest.id + std::string(kComplete);
    return oneShot ? quest.id : quest.id + std::string(kTier[tier]);
}

// Points into the profile's vector, so don't keep the result across AddNewQuests, which may append
// and move the elements.
QuestData* QuestManager::QuestOf(const std::string& baseId) {
    return DataManager::questProfile ? FirstWhere(DataManager::questProfile->quests, &QuestData::id, baseId) : nullptr;
}

int QuestManager::GetObjective(const std::string& tierId) {
    const Quest* row = rowOf(tierId);
    // With the target 0, a count of 0 already reaches it.
    return row ? row->objective : 0;
}

// "Complete" is not taken off here, unlike in BaseOf, so a completed id is looked up as it stands
// and gives 0 when no quest has that name.
int QuestManager::GetProgessive(const std::string& tierId) {
    std::string base = tierId;
    for (std::string_view tier : kTier)
        if (endsWith(base, tier)) base.resize(base.size() - tier.size());
    const QuestData* q = QuestOf(base);
    return q ? q->count : 0;
}

// Looks at the claimed flags alone; whether the count has reached the target is for IsClaimable to
// add.
bool QuestManager::CanClaim(const std::string& tierId) {
    const std::string base = BaseOf(tierId);
    const QuestData* q = QuestOf(base);
    if (!q) return false;
    if (IsOneShot(base)) return !isTrue(q->level1);
    // BaseOf returns a leading part of tierId, so the cut is in range and leaves just the suffix.
    const std::string_view rest = std::string_view(tierId).substr(base.size());
    if (rest == kTier[0]) return !isTrue(q->level1);
    if (rest == kTier[1]) return !isTrue(q->level2);
    if (rest == kTier[2]) return !isTrue(q->level3);
    return false;
}

bool QuestManager::IsClaimable(const std::string& tierId) {
    return GetProgessive(tierId) >= GetObjective(tierId) && CanClaim(tierId);
}

// Pays without checking count or flags, so the caller asks IsClaimable first, as ClaimQuest does.
// It marks the tier claimed and returns the id the row should show next, or an empty string when
// no saved quest or tier matches.
std::string QuestManager::SetClaim(const std::string& tierId) {
    if (const Quest* row = rowOf(tierId)) {
        MoneyManager::AddMoney(row->rewardMoney, true);
        if (ProfileSlot* s = DataManager::Slot())
            s->Fame = std::min(saturated(static_cast<int64_t>(s->Fame) + row->rewardFame), GameInterfaceManager::kMaxFame);
        // A claim that raised a level shows the banner at once.
        if (LevelManager::AddExp(row->rewardExp))
            if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->ShowLevelUp();
    }
    const std::string base = BaseOf(tierId);
    QuestData* q = QuestOf(base);
    if (!q) return "";
    if (IsOneShot(base)) {
        // All three are set because CanClaim reads level1 for a one-shot quest while currentTier
        // reads level3.
        q->level1 = q->level2 = q->level3 = "true";
        return base + std::string(kComplete);
    }
    const std::string_view rest = std::string_view(tierId).substr(base.size());
    if (rest == kTier[0]) {
        q->level1 = "true";
        return base + std::string(kTier[1]);
    }
    if (rest == kTier[1]) {
        q->level2 = "true";
        return base + std::string(kTier[2]);
    }
    if (rest == kTier[2]) {
        q->level3 = "true";
        return base + std::string(kComplete);
    }
    return "";
}

// ---- counting ----

void QuestManager::SetQuestCount(const std::string& id) { SetQuestCount(id, 1); }

// Takes the base id, not a tier id; an id the profile doesn't hold is ignored.
void QuestManager::SetQuestCount(const std::string& id, int count) {
    QuestData* q = QuestOf(id);
    if (!q) return;
    // Added in 64 bits and then clamped, so 2147483647 plus 1 stays at 2147483647 instead of
    // overflowing.
    q->count = saturated(static_cast<int64_t>(q->count) + count);
    CheckCanClaimQuest();
}

bool QuestManager::AnyClaimable() {
    const QuestProfile* profile = DataManager::questProfile;
    if (!profile) return false;
    TierIndex& index = tierIndex();
    for (size_t i = 0; i < profile->quests.size(); ++i) {
        const QuestData& q = profile->quests[i];
        const TierIndex::Saved& entry = index.savedAt(i, q.id);
        const int tier = currentTier(q, entry.oneShot);
        if (tier == 3) continue;  // complete: never claimable
        if (entry.oneShot && isTrue(q.level1)) continue;
        // Only the tier the quest stands at is tested: with the first tier claimed, a count of 30
        // is held against the target of "_Level_2". One hit is enough for the badge.
        if (q.count >= tierObjective(entry.tiers, q.id, tier, entry.oneShot)) return true;
    }
    return false;
}

void QuestManager::CheckCanClaimQuest() {
    GameInterfaceManager* hud = GameInterfaceManager::Instance();
    if (hud) hud->EnableQuestAlert(AnyClaimable());
}

// The profile's newQuests list notes what has been handed out, so a second run on the same save
// adds nothing.
void QuestManager::AddNewQuests() {
    QuestProfile* profile = DataManager::questProfile;
    const QuestConfig* config = DataManager::questConfig;
    if (!profile || !config) return;
    for (const NewQuest& fresh : config->newQuests) {
        if (FirstWhere(profile->newQuests, &NewQuestData::id, fresh.id)) continue;
        // A save that holds the quest without having noted it keeps its count.
        if (!QuestOf(fresh.id)) profile->quests.emplace_back(fresh.id, 0, "false", "false", "false");
        profile->newQuests.emplace_back(fresh.id);
    }
}

// ---- the panel ----

void QuestManager::Awake() {
    instance = this;
    RegisterMethod("TabCollection", [this] { TabCollection(); });
    // The panel is switched off as the HUD starts, before a Start here would
    // run: the rows are made as the scene wakes.
    AddNewQuests();
    // Must follow AddNewQuests: rows are built once, and a quest added later would get none.
    buildRows();
}

void QuestManager::Start() {
    if (!built_) buildRows();
}

void QuestManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void QuestManager::buildRows() {
    engine::GameObject* parent = grid.Resolve(gameObject);
    const QuestProfile* profile = DataManager::questProfile;
    // Leaves built_ unset, so Start or the next opening of the panel can try again once the parts
    // are there.
    if (built_ || !parent || !profile || questTitle.empty()) return;
    // Set before the loop, so a template that can't be made is not tried again at each opening.
    built_ = true;
    for (size_t i = 0; i < profile->quests.size(); ++i) {
        engine::GameObject* row = engine::Instantiate(questTitle, &parent->transform);
        if (!row) {
            engine::Log::Error("QuestManager: the row template " + questTitle + " could not be made");
            break;
        }
        char name[32];
        std::snprintf(name, sizeof name, "Title%03zu", i);
        row->name = name;
        row->transform.localScale = glm::vec3(1.0f);
        // Rows go downwards from 0: with a spacing of 100, row 3 stands at -300.
        if (auto* rect = engine::RectTransform::Of(row)) rect->anchoredPosition.y = -rowSpacing * static_cast<float>(i);
        listQuest.push_back(row);
        if (auto* ctrl = row->GetComponent<QuestControl>()) {
            // The id has to be in place before the draw, because SetProgessTube returns at once on
            // an empty one.
            ctrl->id = CurrentTierId(profile->quests[i]);
            ctrl->SetProgessTube();
        }
    }
    // The height follows the rows really made, so a loop cut short leaves no empty space to scroll
    // through.
    if (auto* content = engine::RectTransform::Of(parent))
        content->sizeDelta.y = rowSpacing * static_cast<float>(listQuest.size());
}

// Redraws each row under the id it already has; moving on to the next tier is left to ClaimQuest.
void QuestManager::SetQuestProgess() {
    if (!built_) buildRows();
    for (engine::GameObject* row : listQuest)
        if (row && row->alive())
            if (auto* ctrl = row->GetComponent<QuestControl>()) ctrl->SetProgessTube();
}

void QuestManager::TabCollection() {
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->MoveOutPanel("Quest");
        hud->ReshowPanel("Collection");
    }
}

// Compares base ids, so a row is found whichever tier it stands at, completed ones included.
QuestControl* QuestManager::RowOf(const std::string& baseId) const {
    for (engine::GameObject* row : listQuest)
        if (row && row->alive())
            if (auto* ctrl = row->GetComponent<QuestControl>(); ctrl && BaseOf(ctrl->id) == baseId) return ctrl;
    return nullptr;
}

void QuestManager::ScrollTo(QuestControl* row) {
    auto* view = scrollView.Get<engine::ScrollRect>(gameObject);
    if (!row || !view) return;
    const size_t n = listQuest.size();
    size_t at = 0;
    while (at < n && listQuest[at] != row->gameObject) ++at;
    // A row not in the list can't be scrolled to, and with fewer than two rows n - 1 would make
    // the divisor below zero or wrap around.
    if (at >= n || n < 2) return;
    // 1 shows the first row at the top, 0 the last one at the bottom.
    view->SetVerticalNormalizedPosition(1.0f - static_cast<float>(at) / static_cast<float>(n - 1));
    engine::UI::Layout();
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::QuestManager, "QuestManager")
