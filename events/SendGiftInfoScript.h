#pragma once
// A friend row of the social screen: picture, shortened name, send button and
// the cooldown text after a refused gift.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"
#include "online/AgentResponse.h"

namespace Brindle {

class SendGiftInfoScript : public engine::Behaviour {
public:
    engine::ObjectRef profileImg = "Picture";
    engine::ObjectRef nameText = "Name";
    engine::ObjectRef sendBT = "Send";
    engine::ObjectRef cooldownText = "Cooldown";
    FIELDS(profileImg, nameText, sendBT, cooldownText)

    UserInfo info;
    bool needCheckImage = false;
    const UserInfo& Info() const { return info; }

    void Awake() override;
    void Update() override;
    void SetData(const UserInfo& entry);
    void InActive();
    // The row's button.
    void SendGift();
    // Hides the send button, shows the text and clears it after 2 s.
    void SetDelay(const std::string& text);
    std::string Cooldown() const;
    bool SendShown() const;

private:
    engine::Routine HideDelaySendGiftTime();
};

}  // namespace Brindle
