/*
 * A static facade over one shared ICloud agent, so callers need no object of their own. Calls that
 * return a Task may finish later, and the caller awaits the result. Where the agent interface
 * takes one data object for a user or a score, this class takes separate arguments, and the
 * interface's single gift update with its accept flag appears here as two methods.
 */
#pragma once
// The cloud database: user record, score, cloud save, leaderboards, gifts.
#include <memory>
#include <string>

#include "online/Agents.h"

namespace Brindle {

class Cloud {
public:
    static std::shared_ptr<ICloud> agent;  // null until start-up installs it

    static void Init(std::shared_ptr<ICloud> cloudAgent);
    static std::string UserId();
    static std::shared_ptr<DatabaseReference> Db();
    static engine::Task<bool> LoadProfile();
    static engine::Task<bool> SaveProfile();
    // All nine arguments are strings, so the compiler does not notice two that are swapped; keep
    // to this order.
    static engine::Task<AgentResponse> SubmitUser(const std::string& uid, const std::string& network,
                                                  const std::string& first_name, const std::string& last_name,
                                                  const std::string& real_name, const std::string& email,
                                                  const std::string& address, const std::string& tel,
                                                  const std::string& country);
    static engine::Task<AgentResponse> SubmitScore(const std::string& uid, const std::string& network,
                                                   const std::string& first_name, const std::string& last_name,
                                                   int32_t score);
    static engine::Task<AgentResponse> GetTopFriends(const std::string& network, int limit);
    static engine::Task<AgentResponse> GetTopPlayers(const std::string& network, int limit);
    // Tells only success or failure; the gifts themselves are not part of the result.
    static engine::Task<bool> GetGift();
    static engine::Task<AgentResponse> SendGift(const std::string& receiverId, const std::string& network,
                                                const std::string& payload);
    static engine::Task<bool> AcceptGift(const std::string& requestId);
    static engine::Task<bool> IgnoreGift(const std::string& requestId);
};

}  // namespace Brindle
