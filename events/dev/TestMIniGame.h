#pragma once
// A developer's screen for the mini-game server, outside the game flow: it
// asks for the mushroom record when it starts and offers one button per
// operation (the mine calls on slot 1), logging each callback's arguments or
// "Succeeded". Built only with the CMake option FARM_DEV_SCREENS.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class TestMIniGame : public engine::Behaviour {
public:
    FIELDS()
    // The buttons' captions, in the order they are offered.
    static const std::vector<std::string>& Buttons();
    void Awake() override;
    void Start() override;
    // What the button of that caption does.
    void Press(const std::string& caption);
};

}  // namespace Brindle
