#pragma once
// One row of the quest panel: the tier's title and star, the progress group
// (bar and the tier's money, experience and fame; at x 0 while the target is
// not reached, 10000 otherwise) and the claim button (x 170 while the tier can
// be claimed, 10000 otherwise).
#include <string>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class QuestControl : public engine::Behaviour {
public:
    static constexpr float kShownX = 0.0f;
    static constexpr float kClaimX = 170.0f;
    static constexpr float kParkedX = 10000.0f;

    // ---- set in the layout ----
    engine::ObjectRef claimButton, progessGroup;         // RectTransforms
    engine::ObjectRef questTitle;                        // Text
    engine::ObjectRef starSprite;                        // Image
    engine::ObjectRef expLabel, moneyLabel, fameLabel;   // Texts
    engine::ObjectRef progessSprite;                     // Image, filled
    FIELDS(claimButton, progessGroup, questTitle, starSprite, expLabel, moneyLabel, fameLabel, progessSprite)

    std::string id;  // the current tier id

    // Draws the row from the records: star, bar, rewards, claim button, title.
    void SetProgessTube();
    void SetTitle();
    // The claim button: pays the tier and shows the next one (or the row's completion).
    void ClaimQuest();

    void Awake() override;
    void Start() override;

private:
    void setX(const engine::ObjectRef& ref, float x);
    void setStar(const std::string& sprite);
};

}  // namespace Brindle
