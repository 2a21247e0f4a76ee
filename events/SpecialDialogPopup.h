#pragma once
// The small popup of a special offer (the village Santa's gift): a topic, a
// detail and the reward line, all from id + "PopupTopic" / "PopupDetail" /
// "PopupReward" ("[x]" in the last is the reward). Its OK closes it, resumes
// play and then runs the offer's action.
#include <functional>
#include <string>

#include "data/kit/Singleton.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class SpecialDialogPopup : public Singleton<SpecialDialogPopup> {
public:
    static constexpr float kHiddenY = 10000.0f;

    // ---- set in the layout ----
    engine::ObjectRef _topicText, _detailText, _rewardText;
    engine::ObjectRef _rectTrf;  // the popup's panel: (0, 0) shown, (0, 10000) hidden
    FIELDS(_topicText, _detailText, _rewardText, _rectTrf)

    std::function<void()> OnClickOk;

    void Awake() override;
    void Open(const std::string& id, int reward, std::function<void()> callback);
    void Close();
    void Accept();

    bool IsShown() const;
    // The id of the offer on show ("" when none).
    const std::string& ShownId() const { return shownId_; }
    std::string RewardText() const;

private:
    std::string shownId_;
};

}  // namespace Brindle
