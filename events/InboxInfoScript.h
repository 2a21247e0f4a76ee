#pragma once
// A received gift's row of the social screen: the sender's picture and
// shortened name, and the accept button.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"
#include "online/AgentResponse.h"

namespace Brindle {

class InboxInfoScript : public engine::Behaviour {
public:
    engine::ObjectRef profileImg = "Picture";
    engine::ObjectRef nameText = "Name";
    engine::ObjectRef acceptBT = "Accept";
    FIELDS(profileImg, nameText, acceptBT)

    bool needCheckImage = false;
    RequestInfo info;
    const RequestInfo& Info() const { return info; }

    void Awake() override;
    void Update() override;
    void SetData(const RequestInfo& entry);
    void InActive();
    // The row's button.
    void AcceptGift();
};

}  // namespace Brindle
