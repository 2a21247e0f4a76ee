#pragma once
// How a park avatar walks and emotes. The local avatar's orders (walk, emote,
// get up, back to walking) are sent to the other players through the avatar's
// calls (NetworkSyncCharacter); a remote avatar replays the same orders as
// they arrive. The emote state is held and sent by name:
//
//   "NONE"  idle or walking; an emote order plays that emote, a walk order walks
//   "HI", "REVEL", "NO", "DANCE"  until the animation is back in idle; a walk
//           order leaves it at once ("BackToRun")
//   "SIT"   until a walk or an emote order, either of which gets up first
//   getting up (isUpToIdle): walk orders only replace the kept target; an emote
//           order waits; once idle, the emote plays or the avatar walks on.
//
// Orders are dropped while the avatar has no state machine or its first one
// is in a layer-0 transition: the player just taps again.
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "park/ParkBaseMovement.h"

namespace engine::net {
class NetworkView;
}

namespace Brindle {

class NetworkSyncCharacter;
class ParkPlayerAnimationController;
class ParkPlayerController;
class ParkPlayerSfxController;

class ParkMovement : public ParkBaseMovement {
public:
    enum class PlayerEmotionState { NONE = 0, HI = 1, SIT = 2, DANCE = 3, REVEL = 4, NO = 5 };
    static const char* EmotionName(PlayerEmotionState s);
    static std::optional<PlayerEmotionState> EmotionOf(const std::string& name);
    static inline const std::string kNone = "NONE";
    static inline const std::string kSit = "SIT";

    FIELDS()

    // The local avatar's movement.
    static ParkMovement* Instance();

    glm::quat playerRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the model's facing
    std::string currentEmotion = kNone;
    bool isUpToIdle = false;
    glm::vec3 backUpTG{0.0f};

    void StartUp() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void GetViewAndSyncChar();
    // Binds the model in use and the avatar; the model takes the facing (a
    // remote one the streamed facing, the local one the facing kept from the
    // last park scene, when there is one).
    void SetAnimator(engine::GameObject* model, ParkPlayerController* player);
    void MoveTo(const glm::vec3& target) override;
    void SetEmotion(const std::string& name);
    void SetSitEmotionBackToIdle(const glm::vec3& target);
    void SetEmotionBackToRun();
    void ShowEmotion();
    void LookAt(engine::Transform* target);

    // The speed for the walking animation: the agent's, or the streamed one for a remote avatar.
    float magnitude() const;
    bool IsLocal() const;
    engine::GameObject* mainCharacter() const;
    ParkPlayerAnimationController* animCtrl() const;
    ParkPlayerController* playerControl() const;
    // Whether orders can be taken now (a state machine, no transition under way).
    bool CanTakeOrders() const;

private:
    glm::vec3 velocityForSteps() const;
    void turnModel(const glm::quat& q);
    NetworkSyncCharacter* syncChar() const;
    ParkPlayerSfxController* sfx() const;

    std::weak_ptr<engine::Component> view_, syncChar_, animCtrl_, sfx_, playerControl_;
    std::weak_ptr<engine::GameObject> mainCharacter_;
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
