#pragma once
// The room service in process: a hub that stands for the broker (topics,
// subscriptions, the rules that a client publishes only under its own id and
// reads only its own inbox, last wills) and for the room keeper
// (engine/net/RoomRules.h), and clients of it that speak the same protocol as
// the MQTT client. Tests run the room's rules through it without a broker;
// delivery keeps the order of publishing, and the keeper answers when a client
// is serviced, so answers take a service or two to come back, as over a
// network. The members' events go out in one batch per room at each such
// service, unless the batches are held (holdBatches).
//
//     auto hub = std::make_shared<FakeRoomHub>();
//     FakeRoomClient a(hub), b(hub);
//     a.Connect("app", "1"); ... a.Service(); b.Service();
#include <memory>
#include <string>
#include <vector>

#include "engine/net/ChatRules.h"
#include "engine/net/RoomRules.h"
#include "engine/net/RoomSession.h"

namespace engine::net {

// One connection to the hub: its client id, its subscriptions and what reached it.
struct FakeLink {
    std::string id;
    std::vector<std::string> filters;
    std::vector<std::pair<std::string, std::string>> inbox;
};

class FakeRoomHub {
public:
    // A newly registered client id.
    std::string SignUp();
    bool IsRegistered(const std::string& id) const;
    // Publishes as a registered, connected client: refused (false, nothing
    // delivered) when the topic is not under that client's id.
    bool Publish(const std::string& sender, const std::string& topic, const std::string& payload);
    // The keeper handles what reached it.
    void Pump();
    // A connection ended without a goodbye: its last will reaches the keeper.
    void LastWill(const std::string& sender);

    void Attach(FakeLink* c);
    void Detach(FakeLink* c);
    // False (and nothing subscribed) for anything but the client's own inbox, as the broker refuses it.
    bool Subscribe(FakeLink* c, const std::string& filter);
    // While true the rooms' batches wait for FlushBatches (or the room's next announcement).
    bool holdBatches = false;
    void FlushBatches();

    RoomRules& rules() { return rules_; }
    ChatRules& chatRules() { return chat_; }
    // The next n chat subscriptions fail, as when the chat service cannot take them (tests).
    int failChatSubscriptions = 0;
    // While false the keeper takes requests and answers none (a service that
    // hangs); they are handled once it answers again.
    bool keeperAnswers = true;
    // Publishes refused so far.
    int Refused() const { return refused_; }

private:
    void deliver(const std::string& topic, const std::string& payload);
    void deliver(const std::vector<RoomRules::Send>& out);
    struct Received {
        std::string sender, topic, payload;
    };
    std::vector<std::string> registered_;
    std::vector<FakeLink*> clients_;
    std::vector<Received> keeperInbox_;
    RoomRules rules_;
    ChatRules chat_;
    int nextId_ = 1;
    int refused_ = 0;
};

class FakeRoomClient : public RoomSession {
public:
    explicit FakeRoomClient(std::shared_ptr<FakeRoomHub> hub);
    ~FakeRoomClient() override;
    // The connection breaks without a goodbye (its last will goes out).
    void DropConnection();
    // Publishes raw text on any topic as this client (tests of the refusals).
    bool PublishRaw(const std::string& topic, const std::string& payload);
    // Asks for any subscription as this client (tests of the refusals); false when refused.
    bool SubscribeRaw(const std::string& filter) { return hub_->Subscribe(&link_, filter); }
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
