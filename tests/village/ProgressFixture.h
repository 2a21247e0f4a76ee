#pragma once
// The player's progress over the packaged records, with or without the house
// scene and its HUD.
#include <string>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "shell/GameInterfaceManager.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// The registry with the packaged defaults and the text tables.
class ProgressTest : public GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(Brindle::DataManager::Boot(), nullptr);
        Brindle::TextManager::Init();
        s = Brindle::DataManager::Slot();
        ASSERT_NE(s, nullptr);
    }
    Brindle::ProfileSlot* s = nullptr;
};

// The same in the house scene, its HUD and panels woken, at 06:00 of a dry day.
class ProgressSceneTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        // Past the day's first second: the scene starts without the morning's
        // messages (the daily reward, the first day's achievement).
        s->DayTime = 1.0f;
        s->Weather = "None";
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("HomeScene"));
        frames(2);
        hud = Brindle::GameInterfaceManager::Instance();
        ASSERT_NE(hud, nullptr);
    }
    static engine::GameObject* at(const std::string& path) { return engine::GameObject::FindByPath(path); }
    static engine::GameObject* panel(const std::string& name) { return at("Canvas/HUD/Panels/" + name); }
    static engine::RectTransform* rect(engine::GameObject* o) { return engine::RectTransform::Of(o); }
    static glm::vec2 pos(const std::string& path) { return rect(at(path))->anchoredPosition; }
    // Taps the centre of the widget at path as a finger would.
    void press(const std::string& path) {
        engine::GameObject* o = at(path);
        ASSERT_NE(o, nullptr) << path;
        engine::UI::Layout();
        glm::vec2 p = rect(o)->ScreenCenter();
        engine::Input::PointerDown(p);
        engine::Input::PointerUp(p);
        frames(2);
    }
    void press(engine::GameObject* o) { press(engine::ObjectRef::PathOf(o).substr(1)); }
    void call(const char* operation) { ASSERT_TRUE(hud->Call(operation)) << operation; }
    Brindle::GameInterfaceManager* hud = nullptr;
};

}  // namespace testing_support
