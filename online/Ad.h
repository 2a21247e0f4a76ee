#pragma once
// Rewarded videos from the installed ad agents, asked in priority order.
#include <memory>
#include <vector>

#include "online/Agents.h"

namespace Brindle {

class Ad {
public:
    static std::vector<std::shared_ptr<IAd>> agents;
    static void Init(std::vector<std::shared_ptr<IAd>> adAgents);
    // Whether any agent has a video ready.
    static bool Ready();
    // Shows the first ready agent's video and answers whether the reward was
    // earned; false at once when none is ready. Later agents are not tried.
    static engine::Task<bool> Show();
    // Shows the agent at the index without asking it first; false when there is none.
    static engine::Task<bool> Show(int index);
};

}  // namespace Brindle
