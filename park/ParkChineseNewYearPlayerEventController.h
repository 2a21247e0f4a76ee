#pragma once
// The avatar's event hook in the New Year park: a tap on the villager tagged
// "ChineseNewYear" gives 100 money once an hour per player, counted on the
// device clock (ParkEventProfile.chineseNewYearCooldownTimeStamp, Unix seconds;
// the next gift is possible once the clock has passed it). During the cooldown
// the villager and the avatar only tell how long is left ("[m]" minutes and
// "[s]" seconds in the texts). The gift is local to the player and is saved
// at the game's next save point; the swing of the Halloween hook has no
// counterpart here.
//
// While the gift routine runs the input blocker is up and the avatar's input
// is off; both come back when the talk has ended, or when the routine is cut
// short (the avatar or the villager gone).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ObjectRef.h"
#include "park/PlayerEventController.h"

namespace Brindle {

struct ParkEventProfile;
class ParkChineseNewYearNPCController;
class ParkMovement;
class ParkPlayerController;

class ParkChineseNewYearPlayerEventController : public PlayerEventController {
public:
    static inline const std::string eventTag = "ChineseNewYear";
    // The avatar must have slowed below this before the gift starts.
    static constexpr float kStillSpeed = 0.3f;
    static constexpr float kNpcTalkTime = 2.0f;
    static constexpr float kPlayerTalkTime = 5.0f;
    // How long the gift effect gives off sparks.
    static constexpr float kParticleTime = 1.0f;

    std::string npcGiveItemTextId = "CNYNPCGiveItem";
    std::string playerGiveItemTextId = "CNYPlayerReceiveItem";
    std::string npcCooldownTextId = "CNYNPCCooldown";
    std::string playerCooldownTextId = "CNYPlayerCooldown";
    int moneyReward = 100;
    int cooldownSec = 3600;
    engine::ObjectRef particleFx;
    FIELDS(npcGiveItemTextId, playerGiveItemTextId, npcCooldownTextId, playerCooldownTextId, moneyReward, cooldownSec,
           particleFx)

    bool IsClickOnEventTagForAttack(engine::GameObject* target) override;
    void Hit(engine::GameObject* target, engine::GameObject* model) override;

    // ---- the cooldown, in device-clock seconds ----
    static int64_t GetTimestamp();
    bool CanGiveMoney();
    void SetCooldown();
    // Seconds left, at least 0.
    int64_t GetSec();
    int64_t GetMinute();
    // The seconds left past that many whole minutes, at least 0.
    int64_t GetSec(int64_t minutes);
    // "[m]" by the whole minutes left, "[s]" by the seconds past them.
    std::string SetText(const std::string& text);

    engine::Routine StartTalkAnimation(ParkPlayerController* player, std::string playerTextId,
                                       ParkChineseNewYearNPCController* npc, std::string npcTextId);

    // Whether a gift routine is under way.
    bool IsGiving() const;
    // The balloon texts of the last routine, in the order they were put up.
    const std::vector<std::string>& lastTalk() const { return lastTalk_; }

    ParkEventProfile* parkEventProfile();
    ParkPlayerController* player();
    ParkMovement* movement();

private:
    engine::Routine giftRoutine(std::weak_ptr<engine::GameObject> target);
    void playParticle(ParkPlayerController* player);

    std::weak_ptr<engine::Component> player_, movement_;
    std::vector<std::string> lastTalk_;
};

}  // namespace Brindle
