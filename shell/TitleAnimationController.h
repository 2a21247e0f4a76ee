#pragma once
// The title's animated decoration: once its first state machine has played
// its current state more than three times over, every state machine under it
// greets together ("Greeting Trigger"); checked every half second of play.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace Brindle {

class TitleAnimationController : public engine::Behaviour {
public:
    static constexpr const char* kGreetingTrigger = "Greeting Trigger";
    std::vector<engine::Animator*> animatorList;

    void Start() override;
    // One check: true when it fired the greeting.
    bool CheckGreeting();

private:
    engine::Routine greetingLoop();
};

// A cell of a list on the title screen; nothing in the game fills it.
class MenuInfo : public engine::Behaviour {
public:
    std::string spr;
    std::string nameLB;
    std::string data;
    FIELDS(spr, nameLB, data)
    void SetInfo(const std::string& /*menu*/) {}
    void Active() { gameObject->SetActive(true); }
    void InActive() { gameObject->SetActive(false); }
};

}  // namespace Brindle
