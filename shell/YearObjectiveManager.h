#pragma once
// The year's fame objective and its money reward (YearObjectiveConfig, one row
// per calendar year: the year counter + 2011). On the first day of the second
// and third season a scene start raises the announcement flag
// (ProfileSlot.AlertObjective) that the morning chain shows; the year-end
// verdict and the choice of the year-end story read the lookups here.
//
// One object in every gameplay scene (the HUD template brings it); it raises
// the flag when it wakes, so the clock's morning chain finds it already set.
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class YearObjectiveManager : public engine::Behaviour {
public:
    // The announcement was raised in this scene.
    bool alert = false;
    FIELDS(alert)

    // The fame target of the raised announcement; 0 otherwise.
    static inline int objective = 0;
    static YearObjectiveManager* instance;

    // This year's fame target (row Year + 2011); 0 without a row.
    static int GetObjective();
    // This year's money reward; 0 without a row.
    static int GetYearObjectiveReward();
    // Last year's target (row Year + 2010): the calendar has already moved on
    // when the year-end story is chosen.
    static int GetObjectiveLastYear();

    // Raises the announcement on day 1 of season 1 or 2 when the year has a
    // row and it is not already raised; clears it on any other day.
    void AlertObjective();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline const engine::ClassState resetState{"YearObjectiveManager", objective};
};

}  // namespace Brindle
