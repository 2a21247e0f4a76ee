#pragma once
// What the house's screens (cooking, cookbook, fridge) share: each pauses
// play with the HUD's slide-out, shows itself over the dimmed backdrop (the
// HUD's "BG" panel) at y 0, and on closing parks itself at y 10000 and the
// backdrop far off (y 100000, switched off) before play resumes.
#include "engine/core/Object.h"

namespace Brindle::HomeScreen {

inline constexpr float kBackdropParked = 100000.0f;

// A widget's anchored y (nothing for an object without a rectangle).
void PlaceY(engine::GameObject* o, float y);
// The backdrop shown (y 0) or parked and switched off.
void Backdrop(bool shown);
// The screen is active and at y 0.
bool Shown(const engine::GameObject* screen);
// The HUD slides out and play pauses; the backdrop and the screen come up.
void Show(engine::GameObject* screen);
// The backdrop goes, play resumes, the screen is parked.
void Hide(engine::GameObject* screen);

}  // namespace Brindle::HomeScreen
