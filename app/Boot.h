#pragma once
// The game's start, shared by the executable and the harness.

namespace app {

// The scene every application start begins with.
inline constexpr const char* kBootScene = "BootScene";

// Loads the boot scene and steps frames until it has handed over to the next
// scene. False when the boot scene is missing or never finished.
bool BootGame();

// Installs the rewarded-video agents in their order (both networks start
// loading at once) unless agents are installed already; harness runs that
// skip the boot get them from here too.
void InstallAdAgents();

}  // namespace app
