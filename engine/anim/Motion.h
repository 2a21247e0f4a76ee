#pragma once
// The motion a figure's picture makes while its animation state plays. There
// are no poses to sample, so the draw moves the whole picture instead: a lean,
// a bob, a squash and a sideways shift, as curves over the state's normalised
// time. Only figures move (the farmer, the villagers, the animals, the park's
// avatars): their controllers' states, or an animal's clips, are listed in
// Motion.cpp; any other animator leaves its pictures still. Nothing here
// changes an object: it is read by the draw alone, so a headless run is the
// same with or without it.
#include <string>

namespace engine {

class GameObject;
class Transform;

enum class Move {
    None,
    Breathe,  // standing
    Step,     // walking, running
    Sweep,    // a sickle's cut
    Chop,     // an axe's, hammer's or pick's blow from over the head
    Dig,      // a hoe's or shovel's strokes
    Pour,     // a watering can
    Reach,    // picking up, handing over, putting away, a syringe
    Throw,
    Bite,     // eating
    Seat,     // sitting
    Rise,     // getting up from a seat
    Fall,     // fainting
    Lie,      // sleeping
    Sway,     // tired
    Wave,
    Jump,
    Shake,    // no
    Dance,
    Cast,     // holding a fishing rod
};

// What the draw does to a figure's picture, about the figure's foot.
struct Pose {
    float tilt = 0.0f;  // degrees, towards the way the figure faces
    float bob = 0.0f;   // up, in figure heights
    float dx = 0.0f;    // towards the way it faces, in figure heights
    float sx = 1.0f, sy = 1.0f;
    bool still() const { return tilt == 0.0f && bob == 0.0f && dx == 0.0f && sx == 1.0f && sy == 1.0f; }
};

// The move of a state of an animator controller (by the controller's name) or
// of an animal's clip (controller ""); Move::None when it is not a figure's.
Move MoveOf(const std::string& controller, const std::string& state);
// The pose at a state's normalised time: a looping state repeats its curve,
// one that plays once holds its end.
Pose PoseOf(Move move, float normalizedTime, bool loop);

// The figure a picture belongs to, the object itself or its nearest animated
// ancestor, when that one's animator (or an animal's clip player) plays a
// figure's state; the pose it is in and the figure's object (the pivot: its
// position is the foot). Everything hung below a figure takes its pose.
struct FigurePose {
    Pose pose;
    const Transform* figure = nullptr;
};
bool PoseOfFigure(const GameObject& object, FigurePose& out);

// A figure's height in world units, what bob and dx are measured in.
constexpr float kFigureHeight = 1.5f;

}  // namespace engine
