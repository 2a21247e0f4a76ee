/*
 * Plays a finger's tap and drag through the harness, answering an empty string on success and a
 * reason on failure. A tap is handed to the registered press command. A drag feeds pointer events
 * frame by frame and asks for its target once the cell is moving.
 */
#include "app/commands/Gestures.h"

#include "app/Commands.h"
#include "engine/input/Input.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace app {

using engine::GameObject;
using engine::harness::Context;
using engine::harness::Result;

namespace {
glm::vec2 centre(GameObject* o) {
    engine::UI::Layout();
    return engine::RectTransform::Of(o)->ScreenCenter();
}
}  // namespace

std::string FingerPress(GameObject* button) {
    if (!button || !button->activeInHierarchy()) return "the button is not on screen";
    Context c;
    c.args = engine::ObjectRef::PathOf(button);
    c.words = {c.args};
    Result r = Commands().Find("press")->run(c);
    return r.ok && !r.soft ? "" : r.error;
}

std::string FingerDrag(GameObject* cell, const std::function<GameObject*()>& target) {
    if (!cell || !cell->activeInHierarchy()) return "the cell is not on screen";
    const glm::vec2 a = centre(cell);
    engine::Input::PointerDown(a);
    engine::harness::StepFrames(1);
    for (int i = 1; i <= 3; ++i) {
        // Moves 8, 16, then 24 pixels along both axes, to begin the drag before target() is asked.
        engine::Input::PointerMove(a + glm::vec2(8.0f * i, 8.0f * i));
        engine::harness::StepFrames(1);
    }
    GameObject* to = target();
    if (!to || !to->activeInHierarchy()) {
        // Lifts over the cell again so that no pointer stays down.
        engine::Input::PointerUp(a);
        engine::harness::StepFrames(1);
        return "the drop target did not show";
    }
    // Goes on from the 24 pixel offset; the eighth step lands on b.
    const glm::vec2 from = a + glm::vec2(24.0f, 24.0f), b = centre(to);
    for (int i = 1; i <= 8; ++i) {
        engine::Input::PointerMove(from + (b - from) * (static_cast<float>(i) / 8.0f));
        engine::harness::StepFrames(1);
    }
    engine::Input::PointerUp(b);
    engine::harness::StepFrames(2);
    return "";
}

}  // namespace app
