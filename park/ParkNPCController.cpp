/*
 * Lets an avatar select a standing villager and turns the villager towards that avatar for a
 * limited time. Start looks up the villager's row and, for the empty-shell type, hooks the talk
 * onto the select event, so Select only stores the target and fires the event. The talk starts a
 * countdown that LateUpdate runs down while it turns the body. The target has to be stored before
 * the event fires, because the turn that a listener starts reads it on the following LateUpdate.
 */
#include "park/ParkNPCController.h"

#include "data/records/ServiceConfigs.h"
#include "engine/core/Hook.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "park/BalloonController.h"
#include "park/ParkNPCManager.h"
#include "park/ParkPlayerController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkNPCController)

engine::GameObject* ParkNPCController::target() const {
    auto t = target_.lock();
    return t && t->alive() && !t->destroyPending() ? t.get() : nullptr;
}

void ParkNPCController::Awake() {
    RegisterMethod("ShowEmptyShellMsg", [this] { ShowEmptyShellMsg(); });
    RegisterMethod("Active", [this] { Active(); });
    RegisterMethod("InActive", [this] { InActive(); });
}

void ParkNPCController::Start() {
    if (standPoint.path.empty()) standPoint.Set(gameObject);
    if (id.empty()) return;
    gameObject->name = id;
    data = ParkNPCManager::GetDataById(id);
    if (ParkNPCManager::IsEmptyShell(data)) onSelect.AddListener([this] { ShowEmptyShellMsg(); });
}

// A null avatar still fires the event, but it leaves the target empty, so LateUpdate ends the look
// the first time it runs.
void ParkNPCController::Select(engine::GameObject* avatar) {
    if (!isActive) return;
    target_ = avatar ? avatar->weak() : std::weak_ptr<engine::GameObject>();
    onSelect.Invoke(gameObject);
}

void ParkNPCController::ShowEmptyShellMsg() {
    isLookAtTarget = true;
    lookAtCntTime = lookAtTime;
    std::string balloon = GetRandomBalloonId();
    // A villager without balloons only turns to the avatar.
    if (balloon.empty()) return;
    if (BalloonController* c = BalloonController::Instance())
        c->AddBalloon(NPCDialogManager::GetTextByID(balloon), gameObject, balloonTarget.Resolve(gameObject));
}

std::string ParkNPCController::GetRandomBalloonId() {
    // The ids are drawn from a copy that shrinks with each pick, so the table row keeps its full
    // list for the next refill. The last id of one round can come up again as the first of the
    // next.
    if (dialogIdList.empty() && data) dialogIdList = data->dialogList;
    if (dialogIdList.empty()) return "";
    int index = engine::Random::Range(0, static_cast<int>(dialogIdList.size()));
    std::string picked = dialogIdList[index];
    dialogIdList.erase(dialogIdList.begin() + index);
    return picked;
}

void ParkNPCController::AfterShowMsg() {
    isLookAtTarget = false;
    target_.reset();
}

void ParkNPCController::LateUpdate() {
    if (!isLookAtTarget) return;
    lookAtCntTime -= engine::Time::deltaTime;
    if (engine::GameObject* avatar = target()) {
        glm::vec3 d = avatar->transform.position() - transform().position();
        d.y = 0.0f;
        // An avatar straight above or below gives no horizontal direction to turn to, so the
        // villager keeps its rotation.
        if (glm::length(d) > 1e-4f) {
            // Only the turn about the vertical axis: the villager never tilts.
            float yaw = std::atan2(d.x, d.z);
            targetRotation = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
            // The share of the remaining turn made this frame. At speed 30 and a frame of 1/60 s
            // it is 0.5, half of what is left; from 1/30 s upwards it is capped at 1, so a slow
            // frame lands on the target instead of overshooting.
            float t = std::min(1.0f, speedRotation * engine::Time::deltaTime);
            transform().setRotation(glm::slerp(transform().rotation(), targetRotation, t));
        }
    } else {
        AfterShowMsg();
    }
    if (lookAtCntTime <= 0.0f) AfterShowMsg();
}

}  // namespace Brindle
