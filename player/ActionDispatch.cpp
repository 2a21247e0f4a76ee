// The action hub's dispatcher: a press on one of the HUD's action buttons
// runs CommandAction with the button's name: the gate (control, a tired
// farmer, a cast line), the button's command, and for the action button the
// first row of the verb table (player/VerbTable.h) that decides the press.
#include <algorithm>

#include "data/ObjectLibrary.h"
#include "economy/Gym.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "player/TriggerTutorialPanelManager.h"
#include "player/VerbTable.h"
#include "shell/ActionController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/PlayerAnimation.h"
#include "shell/PlayerController.h"

namespace Brindle {

using AC = ActionController;
using engine::GameObject;

// On a HUD button whose name is one of the hub's commands ("ButtonAction",
// "TabSeeds", "CloseBag", ...): a click runs the scene's hub's ActionButton
// with the button itself, as layouts cannot pass an object to a method.
class ActionButtonLink : public engine::Behaviour {
public:
    void Awake() override;
};

REGISTER_COMPONENT(ActionButtonLink)

namespace {
GameInterfaceManager* hud() { return GameInterfaceManager::Instance(); }

// The commands that act while a hotbar holds the game paused.
bool pausedPanelCommand(const std::string& c) {
    static const char* kCommands[] = {"TabTools", "TabSeeds", "TabItems", "CloseBag", "CloseSeed", "CloseTool",
                                      "CloseItem"};
    return std::any_of(std::begin(kCommands), std::end(kCommands), [&](const char* k) { return c == k; });
}
}  // namespace

void ActionController::ActionButton(GameObject* button) {
    if (!button) return;
    StartCoroutine(CommandAction(button->name));
}

engine::Routine ActionController::CommandAction(std::string command) {
    // 1. The gate, then the command.
    if (controllable && !PlayerAnimation::IsTired() && !isFishing) {
        const std::string& hand = PlayerController::inHand;
        if (command == "ButtonAction") {
            if (const VerbRow* row = VerbToRun(*this); row && row->run) row->run(*this);
        } else if (command == "ButtonDetail") {
            detailCommand();
        } else if (command == "ButtonTool") {
            if (ObjectLibrary::IsToolsOrSeeds(hand))
                if (auto* h = hud()) h->OpenPanel("Tool");
        } else if (command == "ButtonBag") {
            if (ObjectLibrary::IsToolsOrSeeds(hand))
                if (auto* h = hud()) h->OpenPanel("Bag");
        } else if (command == "ButtonShowPlayerDetail") {
            if (!isShowDetail) ShowDetail();
        } else if (command == "ButtonHidePlayerDetail") {
            if (isShowDetail) ForceHideDetail();
        }
    } else if (!controllable && ExerciseMachineManager::IsStartExercise()) {
        if (command == "ButtonAction")
            if (auto* gym = ExerciseMachineManager::Instance(); gym && gym->isStartExercise) gym->StopExercise();
    } else {
        canMove = true;
    }
    // 2. The hotbar's tabs and closes act only while the bars hold the game paused.
    if (!controllable && pausedPanelCommand(command)) co_await PausedPanel(command);
    // 3. While a line is out, the action button pulls it back in.
    if (isFishing && fishingTime > 0.5f && command == "ButtonAction" && !isCancelFishing) {
        isFishing = false;
        isCancelFishing = true;
        StartCoroutine(CancelFishing(), "CancelFishing");
    }
}

engine::Routine ActionController::PausedPanel(std::string command) {
    engine::Time::timeScale = 1.0f;
    co_await engine::WaitForSeconds(0.1f);
    engine::Time::timeScale = 0.0f;
    GameInterfaceManager* h = hud();
    if (!h) co_return;
    auto tab = [h](const char* shown) {
        for (const char* bar : {"Tool", "Seed", "Item"}) {
            if (std::string(bar) == shown) h->ReshowPanel(bar);
            else h->MoveOutPanel(bar);
        }
    };
    if (command == "TabTools") tab("Tool");
    else if (command == "TabSeeds") tab("Seed");
    else if (command == "TabItems") tab("Item");
    else if (command == "CloseBag") h->ClosePanel("Bag");
    else if (command == "CloseSeed") h->ClosePanel("Seed");
    else if (command == "CloseTool") h->ClosePanel("Tool");
    else if (command == "CloseItem") h->ClosePanel("Item");
}

// The detail button: the help for a tool or seed, else the held item into the bag.
void ActionController::detailCommand() {
    const std::string& hand = PlayerController::inHand;
    const bool toolOrSeed = ObjectLibrary::IsToolsOrSeeds(hand);
    if (!GameInterfaceManager::IsNormalDetailBT() && toolOrSeed) {
        if (TriggerTutorialPanelManager::instance) TriggerTutorialPanelManager::instance->Open();
        return;
    }
    if (toolOrSeed && hand != "Stone" && hand != "Log") {
        ForceHideDetail();
        if (auto* h = hud()) h->OpenPanel("Help");
        return;
    }
    if (PlayerAnimation::IsWalking()) return;
    if (PlayerController::BagHasRoom() && hand != "Diamond") StartCoroutine(TakeObjectToBag(), "TakeObjectToBag");
}

void ActionButtonLink::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("ActionButtonLink: " + gameObject->name + " has no button");
        return;
    }
    std::weak_ptr<GameObject> self = gameObject->weak();
    button->onClick.AddListener([self] {
        auto o = self.lock();
        if (auto* hub = ActionController::Instance(); hub && o) hub->ActionButton(o.get());
    });
}

}  // namespace Brindle
