#pragma once
// The tint of the outdoor scenes by the hour: a screen overlay (ScreenPicture)
// takes one of seven colours from early morning to late night. Its rectangle
// is laid out in the scene for a screen 320 pixels wide and scaled to the
// screen when the scene starts.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"

namespace Brindle {

class SkyColorControl : public engine::Behaviour {
public:
    glm::vec4 earlyMorning{1.0f}, lateMorning{1.0f}, beforenoon{1.0f}, afternoon{1.0f}, evening{1.0f},
        atNight{1.0f}, lateNight{1.0f};
    FIELDS(earlyMorning, lateMorning, beforenoon, afternoon, evening, atNight, lateNight)

    static constexpr float kLayoutWidth = 320.0f;

    std::string color = "beforenoon";  // the band last applied

    void Start() override;
    void Update() override;
    // The band of an hour (6 to 24); "" for 0 to 5, which keeps the tint.
    static std::string BandOf(int hour);
    // The colour of a band's name (the overlay's own tint for an unknown one).
    glm::vec4 ColorOf(const std::string& band) const;
};

}  // namespace Brindle
