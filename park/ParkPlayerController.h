#pragma once
// A park avatar, spawned through the room from the template "ParkPlayer": the
// local player's own (owned by this client) or another player's copy. The
// local one takes the saved avatar's name, model and clothes, reads the taps
// (walk there; a villager or an event object becomes the target, met within 8
// or 2.5 units; another avatar opens a whisper) and leaves through the warps;
// a copy dresses from the profile streamed to it, when that changes.
//
// Avatars are named after their players; look them up with FindByName, and
// scene objects with FindSceneObject, which skips avatars (a player may be
// called like an object of the scene).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/records/GoodsProfiles.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class NetworkSyncCharacter;
class ParkMovement;
class ParkPlayerChangeCloth;
class ParkPlayerClothesForAllController;
class PlayerEventController;
class WarpPoint;

class ParkPlayerController : public engine::Behaviour {
public:
    // Every layer but 8 to 12, 14 and 18.
    static constexpr int kTapMask = ~0x45f00;
    static constexpr int kRemoteLayer = 22;
    static constexpr float kTalkDistance = 8.0f;
    static constexpr float kHitDistance = 2.5f;

    engine::ObjectRef balloonPos, namePos, boyObj, girlObj, clothesCtrl, otherClothesCtrl;
    FIELDS(balloonPos, namePos, boyObj, girlObj, clothesCtrl, otherClothesCtrl)

    // The local player's avatar, nullptr before it is set up.
    static ParkPlayerController* Instance();
    // An avatar by its player's name; nullptr when none.
    static ParkPlayerController* FindByName(const std::string& name);
    // Every avatar, in creation order.
    static std::vector<ParkPlayerController*> All();
    // The first active object of that name that is no avatar nor part of one.
    static engine::GameObject* FindSceneObject(const std::string& name);

    std::string playerName;
    std::string parkPlayerProfileStr;      // the avatar's profile as JSON (streamed)
    std::string lastParkPlayerProfileStr;  // the JSON last applied to a copy
    std::string gender;
    int layerMask = kTapMask;
    bool isMoveAway = false;
    float currentDistanceFromTarget = 0.0f;
    bool isNeedShowName = false, isNeedSetMinimap = false, isShowSetMinimap = false;
    bool isEnable = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void EnableInput() { isEnable = true; }
    void DisableInput() { isEnable = false; }
    void UpdateProfile();
    void GetCurrentEmotion();
    void SendCurrentEmotion();
    void ShowHitEmotion();
    void SetupMainMapItem(engine::GameObject* model);
    void SetupMapItem();

    NetworkSyncCharacter* SyncCharacter();
    NetworkSyncCharacter* GetSyncCharacter() { return SyncCharacter(); }
    PlayerEventController* GetEventCtrl();
    ParkMovement* parkMove() const;
    ParkPlayerChangeCloth* clothes() const;
    ParkPlayerClothesForAllController* otherClothes() const;
    engine::GameObject* characterObj() const;
    engine::GameObject* currentTarget() const;
    // Touches this avatar has read since it was set up, and what the last one
    // began and ended on through the tap rules (nullptr when its ray hit
    // nothing or the interface took it).
    int touchesRead() const { return touchesRead_; }
    engine::GameObject* tapBegan() const;
    engine::GameObject* tapEnded() const;
    const AvatarParkProfile* parkPlayerProfile() const { return profile_.get(); }
    bool IsLocal() const;

    // The walk from a touch's ray: nothing over the interface; the marker on a
    // hit when marker is asked; another avatar opens a whisper to it, anything
    // else is walked to. True when the ray hit.
    bool CheckRaycastToMove(const glm::vec2& screen, bool marker = false);
    // The release of a touch: a villager or an event object becomes the target.
    void ReleaseTouch(const glm::vec2& screen);
    // Reading the taps of this frame (the local avatar, while input is on).
    void TapInput();
    // The target check of this frame.
    void TargetStep();
    engine::Routine Warp(std::weak_ptr<engine::Component> warp);

private:
    void setupLocal();
    void setupRemote();
    void dress(const AvatarParkProfile& profile);
    void chooseModel(const std::string& gender, bool keepBothOtherwise);
    bool overInterface() const;

    std::unique_ptr<AvatarParkProfile> profile_;
    std::weak_ptr<engine::GameObject> characterObj_, currentTarget_, mmItem_, tapBegan_, tapEnded_;
    std::weak_ptr<engine::Component> parkMove_, syncCharacter_, eventCtrl_;
    bool local_ = false;
    bool askedEmotion_ = false;
    int touchesRead_ = 0;
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
