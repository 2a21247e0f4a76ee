/*
 * Looks up fame targets and rewards by calendar year and raises the saved announcement flag when a
 * scene wakes. The lookups share thisYear() and rowOf(), so year counter 1 reads row 2012, and a
 * missing table or row gives 0.
 */
#include "shell/YearObjectiveManager.h"

#include "data/DataManager.h"

namespace Brindle {

YearObjectiveManager* YearObjectiveManager::instance = nullptr;

namespace {
constexpr int kBaseYear = 2011;

const YearObjective* rowOf(int calendarYear) {
    const YearObjectiveConfig* table = DataManager::yearObjective;
    if (!table) return nullptr;
    for (const YearObjective& row : table->years)
        if (row.id == calendarYear) return &row;
    return nullptr;
}

int thisYear() {
    const ProfileSlot* s = DataManager::Slot();
    return s ? s->Year + kBaseYear : 0;
}
}  // namespace

int YearObjectiveManager::GetObjective() {
    const YearObjective* row = rowOf(thisYear());
    return row ? row->objective : 0;
}

int YearObjectiveManager::GetYearObjectiveReward() {
    const YearObjective* row = rowOf(thisYear());
    return row ? row->moneyReward : 0;
}

int YearObjectiveManager::GetObjectiveLastYear() {
    const YearObjective* row = rowOf(thisYear() - 1);
    return row ? row->objective : 0;
}

void YearObjectiveManager::AlertObjective() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return;
    if (s->Day == 1 && (s->Season == 1 || s->Season == 2)) {
        const YearObjective* row = rowOf(thisYear());
        // A scene reloaded before the alert was closed still announces the real target.
        if (s->AlertObjective == "true") {
            if (row) objective = row->objective;
            return;
        }
        if (row) {
            alert = true;
            objective = row->objective;
            s->AlertObjective = "true";
        }
        return;
    }
    // Any other day drops an announcement that was never closed.
    s->AlertObjective = "false";
}

void YearObjectiveManager::Awake() {
    // Reset before AlertObjective() runs; the other way round would wipe the target it has just
    // set.
    alert = false;
    objective = 0;
    instance = this;
    AlertObjective();
}

void YearObjectiveManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::YearObjectiveManager, "YearObjectiveManager")
