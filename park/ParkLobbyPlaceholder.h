#pragma once
// The park's lobby until the park itself is built: it says "Connecting" and
// offers a way back. Back writes the same bookkeeping as a continue out of the
// park (play goes on where the park was entered from, and the farmer arrives
// at the park gate), saves, and returns to the second village.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class ParkLobbyPlaceholder : public engine::Behaviour {
public:
    static constexpr const char* kReturnScene = "VillageScene2";
    void Awake() override;
    void Back();
};

}  // namespace Brindle
