#pragma once
// Resting and the gym. The rest area offers a short rest before 18:00 (the
// rest itself is the farmer's). In the gym, exercising on a machine costs
// stamina every few seconds and, after enough game hours of it, raises the
// stamina skill "Skill_01" by a level (20 more maximum stamina), never past
// its maximum. While the farmer exercises the player has no control; the
// action button stops the exercise, and so do the day's end and low stamina.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/kit/Singleton.h"
#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"
#include "shell/ActionController.h"

namespace Brindle {

class BaseAnimator;

// The rest question (the HUD's Panels/PanelRestDialog).
class RestInterfaceManager : public engine::Behaviour {
public:
    engine::ObjectRef label, yesButton, noButton;
    FIELDS(label, yesButton, noButton)
    static inline RestInterfaceManager* instance = nullptr;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ShowDialog();
    void GetRest();
    void CloseDialog();
    bool IsShown() const;
    std::string ShownText() const;
};

// Which of the gym's three looks shows, by the renovation of "r_gym01".
class GymRoomManager : public engine::Behaviour {
public:
    engine::ObjectRef disabledObj, constructionObj, activeObj;
    FIELDS(disabledObj, constructionObj, activeObj)
    void Start() override;
};

// One animation step: a parameter of a state machine set to a value.
struct ParameterData {
    enum ParameterType { TRIGGER = 0, BOOLEAN = 1, FLOAT = 2, INT = 3, NONE = 4 };
    int type = NONE;
    std::string id;
    bool boolTrigger = false;
    float floatTrigger = 0.0f;
    FIELDS(type, id, boolTrigger, floatTrigger)
    void PlayAnimation(BaseAnimator* animator) const;
};

class MachineAnimationController : public engine::Behaviour {
public:
    std::string id;
    engine::ObjectRef activeMeshRen;
    engine::ObjectRef machineAnim;  // the machine's BaseAnimator
    ParameterData machineOpenParameter, machineCloseParameter;
    engine::ObjectRef playerPos;
    ParameterData playerOpenParameter, playerCloseParameter;
    FIELDS(id, activeMeshRen, machineAnim, machineOpenParameter, machineCloseParameter, playerPos, playerOpenParameter,
           playerCloseParameter)

    SceneObject playerAnim;  // the figure in use

    virtual void StartAnimation(engine::GameObject* figure);
    virtual void StopAnimation();
    void ShowActive();
    void HideActive();

protected:
    BaseAnimator* machine() const;
    BaseAnimator* figure() const;
};

// The barbell machine: the dumbbell goes from the rack into the figure's hand and back.
class BarbellMachineAnimationController : public MachineAnimationController {
public:
    engine::ObjectRef dumbbellOnBarBellObj, dumbbellInPlayerHandObj;
    FIELDS_WITH_BASE(MachineAnimationController, dumbbellOnBarBellObj, dumbbellInPlayerHandObj)
    void StartAnimation(engine::GameObject* figure) override;
    void StopAnimation() override;
};

// The progress bar that floats over a world object (the HUD's ProgressBar).
class ShowProgressGroup : public Singleton<ShowProgressGroup> {
public:
    engine::ObjectRef canvasRect, slider;
    FIELDS(canvasRect, slider)
    SceneObject targetObj;
    glm::vec3 viewportPos{0.0f};
    glm::vec2 screenPos{0.0f};
    bool isShowing = false;
    void Start() override;
    void LateUpdate() override;
    void SetTarget(engine::GameObject* target);
    void UpdateProgress(float value);
    void HideProgress();
    float Value() const;
};

class ExerciseMachineManager : public Singleton<ExerciseMachineManager> {
public:
    engine::ObjectRef progressTarget;
    engine::ObjectRef playerAnim;  // the exercising figure (hidden otherwise)
    float timeToDecline = 2.0f;
    int declineStamina = 1;
    int minimumStamina = 5;
    int hourStaminaUp = 36;
    FIELDS(progressTarget, playerAnim, timeToDecline, declineStamina, minimumStamina, hourStaminaUp)

    std::vector<MachineAnimationController*> machineList;
    std::map<engine::GameObject*, MachineAnimationController*> gameObjToMachineCtrl;
    bool isStartExercise = false;
    float cntTime = 0.0f;
    MachineAnimationController* currentMachine = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Exercising now (no scene's gym: false).
    static bool IsStartExercise();
    void StartStopExercise(engine::GameObject* machineObj);
    void StartExercise(engine::GameObject* machineObj);
    void StopExercise();
    void UpStaminaAndCheckMax();
    void HideAllActive();
    // The bar's share: exerciseTime over the game time of a rise (0 to 1).
    float Progress() const;
    // One frame of exercise of dt game seconds (the frame step calls it).
    void Step(float dt);

private:
    void collect();
};

}  // namespace Brindle
