#pragma once
// The house scene with its HUD and every day-cycle screen, in English, at
// 08:00 of day 1 of Summer of the first year, on a device whose daily reward
// was already collected today (so no reward panel comes in the morning).
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Widgets.h"
#include "shell/GameInterfaceManager.h"
#include "shell/TimeManager.h"
#include "shell/TipInterfaceManager.h"
#include "shell/WarningDialog.h"
#include "tests/support/EngineFixture.h"
#include "village/OrderWarning.h"

namespace day_testing {

class DayTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(Brindle::DataManager::Boot(), nullptr);
        Brindle::TextManager::Init();
        Brindle::TextManager::SetLanguage("EN");
        engine::PlayerPrefs::SetString("NextDaily", "99999999999");
        s = Brindle::DataManager::Slot();
        ASSERT_NE(s, nullptr);
        s->DayTime = 60.0f;
        s->Day = 1;
        s->Season = 0;
        s->Year = 1;
        s->Weather = "None";
        s->Disaster = "None";
        s->Fame = 0;
        s->Money = 1000;
    }
    // Loads the house (its clock starts) and runs its first frame.
    void house() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("HomeScene"));
        frames(1);
        hud = Brindle::GameInterfaceManager::Instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(dialog(), nullptr);
    }
    Brindle::WarningDialog* dialog() { return Brindle::WarningDialog::Instance(); }
    Brindle::TipInterfaceManager* tip() { return Brindle::TipInterfaceManager::Instance(); }
    Brindle::OrderWarning* orders() { return Brindle::OrderWarning::Instance(); }
    // The message on screen as "state: text", or "" when the warning dialog is parked.
    std::string message() {
        auto* d = dialog();
        return d && d->IsShown() ? d->shopText + ": " + d->ShownText() : "";
    }
    // Presses a button's listeners as a tap would.
    static void press(engine::GameObject* button) {
        ASSERT_NE(button, nullptr);
        auto* b = button->GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr);
        b->Press();
    }
    void ok() {
        ASSERT_TRUE(dialog()->IsShown());
        dialog()->CloseDialog();
        frames(1);
    }
    // Steps until the tip's OK can be pressed (at most 10 s).
    bool tipReady() {
        return engine::harness::StepUntil([this] { return tip() && tip()->IsShown() && tip()->CanPressOk(); }, 10.0f);
    }
    // Steps until a new scene has loaded (at most 5 s); its name.
    std::string nextScene() {
        Brindle::TimeManager* before = Brindle::TimeManager::instance;
        engine::harness::StepUntil([&] { return Brindle::TimeManager::instance != before; }, 5.0f);
        frames(1);
        return engine::SceneManager::GetActiveScene().name;
    }

    Brindle::ProfileSlot* s = nullptr;
    Brindle::GameInterfaceManager* hud = nullptr;
};

}  // namespace day_testing
