#pragma once
// The collision layers of the game's scenes. The rays of the farmer and of the
// touch step leave layers out by number (their masks are written for these),
// and a few facilities are found by their layer's name.
namespace Brindle::Layers {

inline constexpr int Farmer = 8;      // the farmer
inline constexpr int Marker = 9;      // the plot highlights and the tap marker
inline constexpr int CameraArea = 10; // the camera areas
// Field, grain, rock and dig-spot tiles: only the tile-select ray sees them, so
// a tap or a finger on them reaches the ground beneath ("FarmArea", "GrainArea").
inline constexpr int Plot = 11;
inline constexpr int Building = 12;   // a tap walks the farmer to its stand point
// Fishing water: the farmer's front ray meets it; taps and the finger on the ground see through it.
inline constexpr int Water = 14;
inline constexpr int Villager = 16;   // a tap walks him up to the villager
inline constexpr int Chest = 25;      // the farm chest
// A tap on 19, 20 or 23 does nothing.
inline constexpr int IgnoredA = 19, IgnoredB = 20, IgnoredC = 23;
// The house's facilities, also known by their layer's name (the names are
// registered at start-up, player/Layers.cpp).
inline constexpr int Fridge = 21;
inline constexpr int ExerciseMachine = 22;
inline constexpr int SeasoningCupboard = 24;
inline constexpr int Kitchenware = 26;

}  // namespace Brindle::Layers
