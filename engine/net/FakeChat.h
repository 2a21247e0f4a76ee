#pragma once
// The chat in process: a chat connection to a FakeRoomHub (engine/net/FakeRoom.h),
// whose keeper runs the chat rules beside the room's. Several chat clients of
// one hub talk to each other as over the broker; answers take a service or
// two to come back.
//
//     auto hub = std::make_shared<FakeRoomHub>();
//     FakeChatClient a(hub), b(hub);
//     a.Connect("chat", "1.0", "Mali"); ... a.Service(); b.Service();
#include <memory>
#include <string>
#include <vector>

#include "engine/net/ChatSession.h"
#include "engine/net/FakeRoom.h"

namespace engine::net {

class FakeChatClient : public ChatSession {
public:
    explicit FakeChatClient(std::shared_ptr<FakeRoomHub> hub);
    ~FakeChatClient() override;
    // The connection breaks without a goodbye (its last will goes out).
    void DropConnection();
    // Publishes raw text as this connection (tests of the keeper's checks).
    bool PublishRaw(const std::string& topic, const std::string& payload);
    const std::string& ClientId() const { return link_.id; }
    FakeRoomHub& hub() { return *hub_; }

protected:
    bool transportOpen() override;
    void transportClose(bool clean) override;
    void transportPoll() override;
    bool transportPublish(const std::string& topic, const std::string& payload) override;
    int transportSubscribe(const std::string& filter) override;

private:
    std::shared_ptr<FakeRoomHub> hub_;
    FakeLink link_;
    bool attached_ = false;
    bool upOwed_ = false;
    std::vector<int> subscribedOwed_;
    int nextToken_ = 1;
};

}  // namespace engine::net
