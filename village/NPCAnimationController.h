#pragma once
// A villager's animators driven as one. The talk panel pauses play; the
// talk, thank and give poses put the animators on unscaled time so the
// villager keeps moving while the panel is open (nothing puts them back).
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "shell/BaseAnimator.h"

namespace Brindle {

class NPCAnimationController : public BaseAnimator {
public:
    std::string talkId, thankId, giveId;  // kept for the scenes; the poses do not read them
    FIELDS(talkId, thankId, giveId)

    void PlayTalk(bool useTimeScale) { SetUseTimeScale(useTimeScale); }
    void PlayThank(bool useTimeScale) { SetUseTimeScale(useTimeScale); }
    void PlayGive(bool useTimeScale) { SetUseTimeScale(useTimeScale); }
};

}  // namespace Brindle
