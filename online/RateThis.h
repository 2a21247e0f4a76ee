#pragma once
// A rate-this-game dialog on the immediate-mode layer: it counts the starts
// of its object in the preferences ("RunCount") and, from the start after
// TriggerAfterRuns (or at every start with DemoShow), offers "Yes rate it!",
// "Don't ask again" and "Remind me later". Nothing of the game shows it; a
// scene that carries it does.
#include <string>

#include "engine/ui/ImmediateGui.h"

namespace Brindle {

class RateThis : public engine::GUIBehaviour {
public:
    std::shared_ptr<engine::Texture2D> DialogboxTex;
    int Width = 300;
    int Height = 440;
    std::string AppIdNum = "000000000";
    std::string AppNameText = "This game";
    int TriggerAfterRuns = 4;
    std::string HeadingText = "Enjoying this game?";
    std::string BodyText = "Please take a moment to rate it. Thanks for your support!";
    engine::GUIStyle heading, body, button;
    std::string infotex;
    bool doratethis = false;
    bool DemoShow = true;
    FIELDS(Width, Height, AppIdNum, AppNameText, TriggerAfterRuns, HeadingText, BodyText, heading, body, button,
           DemoShow)

    bool RateThisActive() const { return doratethis; }
    void Start() override;
    void OnGUI() override;
    // The dialog's and its three buttons' rectangles for a screen size (from the top left).
    struct Layout {
        glm::vec4 dialog, heading, body, yes, never, later;
    };
    Layout LayoutFor(int screenWidth, int screenHeight) const;
};

// A developer screen: a label with debugMsg in the area at (20, 10) of 200 x
// 600, and the log line of a sign-in's outcome.
class TestShare : public engine::GUIBehaviour {
public:
    std::string debugMsg = "Debug";
    engine::GUIStyle skin;
    FIELDS(debugMsg, skin)
    void OnGUI() override;
    void LoginHandler(bool succeeded);
};

}  // namespace Brindle
