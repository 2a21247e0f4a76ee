#pragma once
// The animal tutorial ("AnimalTutorialScene"), played the first time the
// player goes to the barn: a step counter decides whether a press of the
// dialogue box's button shows the next text or starts a scripted action (the
// field work, the grain carried to a tray, a calf falling sick and cured).
// Every action takes control from the player, plays the farmer's poses with
// fixed waits, switches the scene's props and runs the next step itself; the
// last step counts the tutorial as shown and loads the barn.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class AnimalControl;

// The points the farmer walks to (only farm, warehouse 2, stable 2 and start are used).
struct AnimalTutorPath {
    engine::ObjectRef farmPosObj, warehousePosObj1, warehousePosObj2, stablePosObj1, stablePosObj2, startPosObj;
    FIELDS(farmPosObj, warehousePosObj1, warehousePosObj2, stablePosObj1, stablePosObj2, startPosObj)
};

class AnimalTutorialManager : public engine::Behaviour {
public:
    // ---- set in the scene ----
    std::vector<std::string> tutorialIDList;  // the texts shown, in order
    AnimalTutorPath path;
    engine::ObjectRef dialogueRectTrf, dialogueText;
    engine::ObjectRef calf;
    engine::ObjectRef tile, tileWet, seed, plant, grain, head;
    engine::ObjectRef fadeOut, fadeIn;
    FIELDS(tutorialIDList, path, dialogueRectTrf, dialogueText, calf, tile, tileWet, seed, plant, grain, head, fadeOut,
           fadeIn)

    static constexpr int kLastStep = 16;

    // ---- the tutorial's state ----
    int index = 0;         // the next text to show
    int stepTutorial = 1;  // the next step to run
    std::string shownKey;  // the text key the box shows ("" while hidden)

    static AnimalTutorialManager* Instance() { return instance; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The dialogue box's button.
    void NextDialogButton();
    void ShowDialogue();
    void HideDialogue();
    bool DialogueShown() const;

    engine::Routine GoToAnimalScene();

private:
    engine::Routine NextDialog();
    engine::Routine StartBox();
    engine::Routine WalkTo(engine::ObjectRef target);
    engine::Routine FieldWork();
    engine::Routine ShowGrain();
    engine::Routine PlaceGrain();
    engine::Routine ChangeToSixCalf();
    engine::Routine TakeMedicine();
    void next();
    std::string GetTutorialID();
    engine::GameObject* obj(const engine::ObjectRef& r) const { return r.Resolve(gameObject); }
    void show(const engine::ObjectRef& r, bool on) const;
    // Switched on and started.
    void startFade(const engine::ObjectRef& r) const;
    AnimalControl* calfControl();
    AnimalControl* calfCo = nullptr;
    static inline AnimalTutorialManager* instance = nullptr;
};

}  // namespace Brindle
