#pragma once
// Quests: counters of the player's deeds with rewards. A saved quest
// (QuestProfile.quests) has a base id ("DestroyGrass") and a count that other
// features raise with SetQuestCount; a tiered quest has three tiers on the
// same count, "<base>_Level_1" to "_Level_3" (copper, silver, gold), then
// "<base>Complete"; a quest whose base id holds "First" or "Full" is one-shot:
// its tier id is the base id, then "<base>Complete". Tier ids are the rows of
// QuestConfig.quests (target and rewards) and the text keys of the titles.
//
// The counting and claiming operations are class-wide and work on the records
// whether or not the quest panel is in the scene (the HUD's badge follows where
// a HUD is). The component is the quest panel ("Quest" in the HUD's panel
// table): one row (QuestControl) per saved quest, and the collections tab.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class QuestControl;
struct QuestData;

class QuestManager : public engine::Behaviour {
public:
    // ---- set in the layout ----
    std::string questTitle;        // the row template
    engine::ObjectRef grid;        // the rows' parent (the scroll view's content)
    engine::ObjectRef scrollView;  // ScrollRect over the rows
    float rowSpacing = 96.0f;      // rows stand one under the other, this far apart
    FIELDS(questTitle, grid, scrollView, rowSpacing)

    std::vector<engine::GameObject*> listQuest;  // the rows, in the order of the saved quests

    static QuestManager* Instance() { return instance; }

    // ---- counting, on the records ----
    // Adds 1 (or count) to the first saved quest whose base id is the key; a key
    // without a saved quest is ignored. Then the badge follows (CheckCanClaimQuest).
    static void SetQuestCount(const std::string& id);
    static void SetQuestCount(const std::string& id, int count);
    // The HUD's quest badge on while any saved quest's current tier can be claimed.
    static void CheckCanClaimQuest();
    // Whether any saved quest's current tier can be claimed.
    static bool AnyClaimable();

    // ---- tiers ----
    static bool IsOneShot(const std::string& baseId);
    // The base id a tier id names: without its "_Level_N" or "Complete" ending.
    static std::string BaseOf(const std::string& tierId);
    // The tier a saved quest stands at.
    static std::string CurrentTierId(const QuestData& quest);
    // The target of the tier's QuestConfig row; 0 when none.
    static int GetObjective(const std::string& tierId);
    // The count of the saved quest the tier id names without its "_Level_N"; 0 when none.
    static int GetProgessive(const std::string& tierId);
    // The tier is not yet claimed (a "Complete" id never can be).
    static bool CanClaim(const std::string& tierId);
    // The tier's target is reached and it is not yet claimed.
    static bool IsClaimable(const std::string& tierId);
    // Pays the tier (money with the coin booster, fame, experience: a level
    // gained shows the level-up banner at once), marks it claimed and returns
    // the next tier id; "" when no saved quest matches.
    static std::string SetClaim(const std::string& tierId);
    // The saved quest of that base id (the first), or nullptr.
    static QuestData* QuestOf(const std::string& baseId);
    // Adds every quest of QuestConfig.newQuests that the save lacks, at the end, with count 0.
    static void AddNewQuests();

    // ---- the panel ----
    // Redraws every row (the panel's open step).
    void SetQuestProgess();
    // The collections tab: this panel out of sight, the collection panel in.
    void TabCollection();
    // The row of the saved quest of that base id, or nullptr.
    QuestControl* RowOf(const std::string& baseId) const;
    // Scrolls the rows so that this one stands in view.
    void ScrollTo(QuestControl* row);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void buildRows();
    bool built_ = false;
    static inline QuestManager* instance = nullptr;
};

}  // namespace Brindle
