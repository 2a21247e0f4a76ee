#pragma once
// A finger on the screen, for the harness commands that work screens as a
// player would.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace app {

// Taps a button through the harness's own press; "" when it took the tap, else why not.
std::string FingerPress(engine::GameObject* button);
// Drags from the cell; once the drag has begun (the screen shows its drop
// targets), moves onto the target and lifts. "" when it got there.
std::string FingerDrag(engine::GameObject* cell, const std::function<engine::GameObject*()>& target);

}  // namespace app
