#pragma once
// The wire of one park avatar. The owner streams its position, its model's
// facing, whether its agent walks, its velocity and its whole avatar profile
// (JSON, at most 4 KB) five times a second, and sends its emotes and hits as
// calls; every other player's copy reads the stream, glides towards the
// position it was told (a jump when more than 10 units off) and runs the
// calls. Calls that only the avatar's owner sends are taken only from it.
//
// Calls: "SendCurrentEmotion" (to all: the owner repeats a lasting emote),
// "ShowEmotion" (string), "SetEmotionToRun", "SetChangeSitToIdle" (vector),
// "ShowHit", the last four to the others.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/Network.h"
#include "park/ParkMovement.h"

namespace engine {
class NavMeshAgent;
}

namespace Brindle {

class ParkPlayerController;

class NetworkSyncCharacter : public engine::net::NetworkBehaviour {
public:
    FIELDS()
    static constexpr size_t kMaxProfileBytes = 4096;
    // Farther than this from the position it was told, a copy jumps there.
    static constexpr float kJumpDistance = 10.0f;

    static NetworkSyncCharacter* Instance();

    bool isStart = true;  // no packet read yet
    glm::vec3 correctPlayerPos{0.0f};
    glm::vec3 velocity{0.0f};
    bool isAgentEnabled = false;
    glm::vec3 PlayerPos() const { return correctPlayerPos; }
    float Magnitude() const { return magnitude_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GetNavmeshAgentAndMovement();
    // Plays the emote here first, then tells the others.
    void SendEmotion(ParkMovement::PlayerEmotionState state);
    void GetCurrentEmotion();
    void SendCurrentEmotion();
    void SendChangeEmotionToRun();
    void SendChangeSitToIdle(const glm::vec3& target);
    void SendShowHit();

    // What arrives (the operations callable from the room).
    void ShowEmotion(const std::string& id);
    void SetEmotionToRun();
    void SetChangeSitToIdle(const glm::vec3& target);
    void ShowHit();
    void AnswerCurrentEmotion();

    bool ObservesStream() const override { return true; }
    void OnNetworkStream(engine::net::NetworkStream& stream) override;

private:
    bool mine();
    bool fromOwner(const engine::net::RpcInfo& info);
    engine::NavMeshAgent* agent() const;
    ParkMovement* movement() const;
    ParkPlayerController* pCtrl() const;
    void call(const std::string& method, engine::net::RpcTarget target, engine::net::RpcArgs args = {});

    float magnitude_ = 0.0f;
    std::weak_ptr<engine::Component> agent_, movement_, pCtrl_;
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
