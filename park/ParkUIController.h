#pragma once
// The park's HUD: the five emote buttons, the button to the avatar scene
// (hidden while the chat is open) and the label of the player's event coins.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class ParkUIController : public engine::Behaviour {
public:
    engine::ObjectRef avatarBT, pointText;
    FIELDS(avatarBT, pointText)

    static ParkUIController* Instance();
    // The coin label shows the wallet again (nothing without the HUD).
    static void UpdatePointText();
    static void ActiveAvatarButton();
    static void InactiveAvatarButton();
    // Every sprite of the renderers under the object is looked up again by
    // name, so that a model made before its pictures were in shows them.
    static void RefreshShader(engine::GameObject* object);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ChangeEmotion01();
    void ChangeEmotion02();
    void ChangeEmotion03();
    void ChangeEmotion04();
    void ChangeEmotion05();
    void ChangeToAvatarScene();
    engine::Routine FadeBeforeGoToAvatarScene();

private:
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
