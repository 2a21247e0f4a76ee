#pragma once
// Small self-running effect components of the scenes: spawners, movers,
// timed switches and destroyers, and the components that keep particle
// effects moving while a panel has paused the game (time scale 0). None is
// called by other code; each runs on its own object.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ObjectRef.h"

namespace engine { class ParticleSystem; }

namespace Brindle {

// Makes thisManyTimes + 1 copies of its templates over overThisTime seconds,
// scattered in a box around itself and turned at random.
class TemplateGenerator : public engine::Behaviour {
public:
    std::vector<std::string> createThis;
    int thisManyTimes = 3;
    float overThisTime = 1.0f;
    float xWidth = 0.0f, yWidth = 0.0f, zWidth = 0.0f;
    float xRotMax = 0.0f, yRotMax = 180.0f, zRotMax = 0.0f;
    bool allUseSameRotation = false;
    bool detachToWorld = true;
    FIELDS(createThis, thisManyTimes, overThisTime, xWidth, yWidth, zWidth, xRotMax, yRotMax, zRotMax,
           allUseSameRotation, detachToWorld)

    // Bounds on what a scene's values can ask for.
    static constexpr int kMaxCopies = 1000;
    static constexpr int kMaxCopiesPerFrame = 16;

    void Start() override;
    void Update() override;
    int made() const { return made_; }

private:
    glm::vec3 turn() const;
    float interval_ = 0.0f, counter_ = 0.0f;
    int made_ = 0;
    glm::vec3 sameTurn_{0.0f};
};

// A placing tool: the marker follows the pointer's ray hit; a held left button
// places the selected template; space or up selects the next, down the previous.
class Raycast : public engine::Behaviour {
public:
    engine::ObjectRef moveThis;
    std::vector<std::string> createThis;
    float cooldown = 0.0f, changeCooldown = 0.0f;
    int selected = 0;
    engine::ObjectRef writeThis;  // a Text
    FIELDS(moveThis, createThis, cooldown, changeCooldown, selected, writeThis)

    void Start() override;
    void Update() override;

private:
    void show();
};

// Every renderer's texture looked up again by its name (pictures made again after a change of quality).
class RefreshShader : public engine::Behaviour {
public:
    void Awake() override;
};

// Names of pictures kept part of the build.
class ShaderList : public engine::Behaviour {
public:
    std::vector<std::string> list;
    FIELDS(list)
};

// Its particle systems advance by real time while the game is paused.
class UnscaledTimeParticle : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    std::vector<engine::ParticleSystem*> systems_;
};

// Particles moving while paused; the object hidden after cntTime real seconds (0: never).
class HideObjectOnTime : public engine::Behaviour {
public:
    float cntTime = 0.0f;
    FIELDS(cntTime)

    void OnEnable() override;
    void Update() override;

private:
    std::vector<engine::ParticleSystem*> systems_;
    bool collected_ = false;
    float counter_ = 0.0f;
};

// Its object destroyed after `time` scaled seconds; with isFade its materials fade out over the last half second.
class DestroyObjectOnTime : public engine::Behaviour {
public:
    float time = 1.0f;
    bool isFade = false;
    std::vector<engine::ObjectRef> objMaterial;  // objects whose renderers fade
    FIELDS(time, isFade, objMaterial)

    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Renderer*> renderers();
    float age_ = 0.0f;
};

// A splash in steps: the renderers of step 2 come on after delay1, those of step 3 delay2 later.
class WaterSplash : public engine::Behaviour {
public:
    float delay1 = 0.0f, delay2 = 0.0f;
    std::vector<engine::ObjectRef> step1Objs, step2Objs, step3Objs;
    FIELDS(delay1, delay2, step1Objs, step2Objs, step3Objs)

    void Start() override;
    engine::Routine Splash();

private:
    void renderersOn(const std::vector<engine::ObjectRef>& objs, bool on);
};

// Switches an object (and its children) on once `delay` seconds have passed.
class activateWithDelay : public engine::Behaviour {
public:
    engine::ObjectRef activateThis;
    float delay = 2.0f;
    FIELDS(activateThis, delay)

    void Update() override;

private:
    float counter_ = 0.0f;
    bool done_ = false;
};

// Moves along its own axes.
class moveThis : public engine::Behaviour {
public:
    float translationSpeedX = 0.0f, translationSpeedY = 1.0f, translationSpeedZ = 0.0f;
    FIELDS(translationSpeedX, translationSpeedY, translationSpeedZ)
    void Update() override;
};

// Turns about its own axes, in degrees per second.
class rotateThis : public engine::Behaviour {
public:
    float rotationSpeedX = 90.0f, rotationSpeedY = 0.0f, rotationSpeedZ = 0.0f;
    glm::vec3 rotationVector{90.0f, 0.0f, 0.0f};
    FIELDS(rotationSpeedX, rotationSpeedY, rotationSpeedZ, rotationVector)
    void Update() override;
};

// Effects whose behaviour was taken out: they say so in the log.
class SplashScript : public engine::Behaviour {
public:
    std::string splash;
    FIELDS(splash)
    void LateUpdate() override;
};
class ParticleHit : public engine::Behaviour {
public:
    void LateUpdate() override;
};
class ParticleScale : public engine::Behaviour {
public:
    float particleScale = 1.0f;
    FIELDS(particleScale)
    void Start() override;
};
class rampDownParticle : public engine::Behaviour {
public:
    float delayTime = 0.0f, delayPlusTime = 0.0f, rampDownTime = 1.0f, origMinEmission = 0.0f, origMaxEmission = 0.0f;
    FIELDS(delayTime, delayPlusTime, rampDownTime, origMinEmission, origMaxEmission)
    void Start() override;
};
// No behaviour.
class ParticleQueue : public engine::Behaviour {};
class scaleThisTimed : public engine::Behaviour {
public:
    float scale = 0.0f, delayBeforeBegin = 0.0f, scaleUpTime = 0.0f, remainScaled = 0.0f, scaleDownTime = 0.0f;
    FIELDS(scale, delayBeforeBegin, scaleUpTime, remainScaled, scaleDownTime)
};
class TFOWExtension : public engine::Behaviour {};

}  // namespace Brindle
