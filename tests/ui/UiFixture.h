#pragma once
// A headless engine with a clean pointer (the world reset clears the input and
// the pointer), a landscape screen and helpers to tap and drag.
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1280, 720);
    }
    static glm::vec2 centre(const std::string& path) {
        engine::UI::Layout();
        return engine::GameObject::FindByPath(path)->GetComponent<engine::RectTransform>()->ScreenCenter();
    }
    void tap(glm::vec2 p) {
        engine::Input::PointerDown(p);
        engine::Input::PointerUp(p);
        frames(2);
    }
    void drag(glm::vec2 a, glm::vec2 b, int steps = 6) {
        engine::Input::PointerDown(a);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            engine::Input::PointerMove(a + (b - a) * (static_cast<float>(i) / steps));
            frames(1);
        }
        engine::Input::PointerUp(b);
        frames(1);
    }
};

}  // namespace testing_support
