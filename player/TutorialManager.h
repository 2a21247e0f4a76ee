#pragma once
// The first-game tutorial ("TutorialScene"). Its lessons are still to come;
// what is here is its end, which the scene's one button reaches: the screen
// fades, and play goes back to the title menu after a replay from the menu,
// or into the house after a new game.
#include "engine/core/Hook.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class TutorialManager : public engine::Behaviour {
public:
    struct Hooks {
        // After a new game the arrow to the house shows on the farm.
        static inline engine::Hook<void()> HomeArrowScript_SetShowHomeArrow{"HomeArrowScript.SetShowHomeArrow"};
    };

    engine::ObjectRef fadescreenEnd;
    FIELDS(fadescreenEnd)

    void Awake() override;
    engine::Routine EndTutorial();
};

// The animal tutorial ("AnimalTutorialScene"). Its lessons are still to come;
// what is here is its leaving step: the tutorial counts as shown (saved at
// once, so that the barn is entered directly from now on) and the barn loads.
class AnimalTutorialManager : public engine::Behaviour {
public:
    engine::ObjectRef fadeOut;
    FIELDS(fadeOut)

    void Awake() override;
    engine::Routine GoToAnimalScene();
};

}  // namespace Brindle
