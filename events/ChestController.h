#pragma once
// The farm's chest: introduced at the first talk, then opened once a game day
// with one chance in ten of a diamond. Its words show in the villagers' talk
// box, which pauses the game until closed; closing it puts the diamond away.
#include <functional>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class Animator;
}

namespace Brindle {

class ChestController : public engine::Behaviour {
public:
    // The chest an object belongs to (it or a parent); nullptr for none.
    static ChestController* Of(engine::GameObject* o);
    static constexpr float kDiamondChance = 0.1f;

    engine::ObjectRef activeRen = "ChestActive";  // the highlight
    engine::ObjectRef diamondObj = "Diamond";     // shown in the open chest
    FIELDS(activeRen, diamondObj)

    engine::Animator* animator = nullptr;
    // What the chest said last and the last trigger it gave its animator (harness, tests).
    std::string shownKey, lastTrigger;

    void Start() override;
    void ShowDialog();
    engine::Routine OpenChestAnimation();
    // The key of this talk: the draw (a uniform value) is read only when the chest opens.
    std::string Open(float draw);
    void ShowActive();
    void HideActive();
    void HideDiamond();
    bool DiamondShown() const;

private:
    void trigger(const std::string& name);
};

}  // namespace Brindle
