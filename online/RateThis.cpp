/*
 * Decides at each start whether to ask for a rating, then draws the dialog until a button is
 * pressed. Start updates the stored run count and sets doratethis; OnGUI reads that flag, places
 * everything through LayoutFor and writes the choice to the preferences, where the next Start
 * finds it. TestShare stands apart and shares no state with the dialog.
 */
#include "online/RateThis.h"

#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/io/PlayerPrefs.h"

namespace Brindle {

REGISTER_COMPONENT(RateThis)
REGISTER_COMPONENT(TestShare)

using engine::PlayerPrefs;

void RateThis::Start() {
    doratethis = false;
    // This comes before the count and the DemoShow test, so after "Don't ask again" neither can
    // bring the dialog back.
    if (PlayerPrefs::GetInt("NeverRate", 0) > 0) return;
    const int runs = PlayerPrefs::GetInt("RunCount", 0) + 1;
    PlayerPrefs::SetInt("RunCount", runs);
    if (PlayerPrefs::GetInt("Rated", 0) == 0 && runs > TriggerAfterRuns) doratethis = true;
    // DemoShow overrides both the run count and an earlier "Yes rate it!".
    if (DemoShow) doratethis = true;
}

RateThis::Layout RateThis::LayoutFor(int screenWidth, int screenHeight) const {
    // On a 1280 x 720 screen the default 300 x 440 dialog has its corner at (490, 140). The step
    // is 44, so the buttons start at y 316, 404 and 492.
    const float x0 = static_cast<float>(screenWidth / 2 - Width / 2);
    const float y0 = static_cast<float>(screenHeight / 2 - Height / 2);
    const float w = static_cast<float>(Width);
    const float step = static_cast<float>(Height / 10);
    auto buttonAt = [&](int n) { return glm::vec4(x0 + 10, y0 + step * n, w - 20, 60); };
    return {{x0, y0, w, static_cast<float>(Height)}, {x0, y0 + 20, w, 30}, {x0, y0 + 60, w, 100},
            buttonAt(4), buttonAt(6), buttonAt(8)};
}

void RateThis::OnGUI() {
    if (!doratethis) return;
    const Layout l = LayoutFor(engine::Screen::width, engine::Screen::height);
    engine::GUI::DrawTexture(l.dialog, DialogboxTex);
    engine::GUI::Label(l.heading, HeadingText, heading);
    engine::GUI::Label(l.body, BodyText, body);
    if (engine::GUI::Button(l.yes, "Yes rate it!", button)) {
        doratethis = false;
        PlayerPrefs::SetInt("Rated", 1);
    }
    if (engine::GUI::Button(l.never, "Don't ask again", button)) {
        PlayerPrefs::SetInt("NeverRate", 1);
        doratethis = false;
    }
    if (engine::GUI::Button(l.later, "Remind me later", button)) {
        PlayerPrefs::SetInt("NeverRate", 0);
        // Restarts the wait: with TriggerAfterRuns at 4 and DemoShow off, the dialog returns at
        // the fifth start from here.
        PlayerPrefs::SetInt("RunCount", 0);
        PlayerPrefs::SetInt("Rated", 0);
        doratethis = false;
    }
}

void TestShare::OnGUI() {
    engine::GUI::BeginArea({20, 10, 200, 600});
    engine::GUI::Label({0, 0, 200, 600}, debugMsg, skin);
    engine::GUI::EndArea();
}

void TestShare::LoginHandler(bool succeeded) {
    engine::Log::Info(std::string("Login succeeded: ") + (succeeded ? "True" : "False"));
}

}  // namespace Brindle
