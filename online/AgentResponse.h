#pragma once
// Records that the online calls hand back; none of them is stored.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/io/JsonFields.h"

namespace engine {
class Texture2D;
}

namespace Brindle {

// A picture from a social network; null until it has loaded.
using Picture = std::shared_ptr<engine::Texture2D>;
// Where a loaded picture goes.
using PictureSlot = std::function<void(Picture)>;

// The answer of a service call: a new one has failed and carries nothing.
struct AgentResponse {
    bool succeeded = false;
    std::any payload;
    AgentResponse() = default;
    AgentResponse(bool ok, std::any p) : succeeded(ok), payload(std::move(p)) {}
};

// A friend or leaderboard entry.
struct UserInfo {
    std::string socialId;
    std::string cloudId;
    std::string firstName;
    std::string lastName;
    Picture picture;
    int32_t score = 0;
};

// A received gift.
struct RequestInfo {
    std::string requestId;
    std::string senderId;
    std::string payload;  // "" or an item id, "=" and an amount
    std::string firstName;
    std::string lastName;
    Picture picture;
};

// What a call sends to a service: an object of text members in the order they
// were added; a member may be null (sent as absent).
using ServiceData = engine::Json;

// The root of the cloud realtime database as the cloud agent gives it.
class DatabaseReference;

}  // namespace Brindle
