#pragma once
// The full-screen fade of the park's scene changes, on real time (a paused
// game fades too): in at the start of the lobby, the park and the avatar
// scene (1 s, then parked out of sight), out before each change (0.5 s, and
// dark until the next scene fades in).
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Brindle {

class FadeScreenController : public engine::Behaviour {
public:
    static constexpr float kParked = 10000.0f;
    static constexpr float kInSeconds = 1.0f;
    static constexpr float kOutSeconds = 0.5f;
    FIELDS()

    // The live overlay, nullptr when the scene has none.
    static FadeScreenController* Instance();
    void Awake() override;
    void OnDestroy() override;

    void FadeInScreen();
    void FadeOutScreen();
    void Hide();

    engine::Image* img();
    engine::RectTransform* rectTrf();
    float alpha();

private:
    engine::Routine fade(float from, float to, float seconds, bool parkAfter);
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
