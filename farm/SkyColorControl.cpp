/*
 * Tints a screen overlay by the game hour. Each Update turns the hour into a band name and, when
 * the band changes, copies that band's colour to the overlay. The name in color remembers the last
 * band, so the overlay is not rewritten every frame.
 */
#include "farm/SkyColorControl.h"

#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "shell/TimeManager.h"

namespace Brindle {

std::string SkyColorControl::BandOf(int hour) {
    // Both ends of a band are inclusive: 7 is still earlyMorning, 8 is lateMorning.
    if (hour >= 6 && hour <= 7) return "earlyMorning";
    if (hour >= 8 && hour <= 9) return "lateMorning";
    if (hour >= 10 && hour <= 13) return "beforenoon";
    if (hour >= 14 && hour <= 16) return "afternoon";
    if (hour >= 17 && hour <= 18) return "evening";
    if (hour >= 19 && hour <= 20) return "atNight";
    if (hour >= 21 && hour <= 24) return "lateNight";
    return "";
}

glm::vec4 SkyColorControl::ColorOf(const std::string& band) const {
    if (band == "earlyMorning") return earlyMorning;
    if (band == "lateMorning") return lateMorning;
    if (band == "beforenoon") return beforenoon;
    if (band == "afternoon") return afternoon;
    if (band == "evening") return evening;
    if (band == "atNight") return atNight;
    if (band == "lateNight") return lateNight;
    auto* overlay = GetComponent<engine::ScreenPicture>();
    return overlay ? overlay->color : glm::vec4(1.0f);
}

void SkyColorControl::Start() {
    // Scales the inset in place, so it must run once per overlay: a screen 640 wide doubles it.
    if (auto* overlay = GetComponent<engine::ScreenPicture>())
        overlay->pixelInset *= static_cast<float>(engine::Screen::width) / kLayoutWidth;
}

void SkyColorControl::Update() {
    // Text that is not a number reads as 0, which has no band and so keeps the tint.
    const std::string band = BandOf(std::atoi(TimeManager::Hour().c_str()));
    if (band.empty() || band == color) return;
    if (auto* overlay = GetComponent<engine::ScreenPicture>()) overlay->color = ColorOf(band);
    color = band;
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::SkyColorControl, "SkyColorControl")
