/*
 * Supplies ChatSession's transport from a FakeRoomHub in the same process. Opening and subscribing
 * only note what is owed; transportPoll pays it out later as callbacks, so nothing is answered
 * from inside Connect. The hub holds a raw pointer to link_ from transportOpen until Detach.
 */
#include "engine/net/FakeChat.h"

namespace engine::net {

FakeChatClient::FakeChatClient(std::shared_ptr<FakeRoomHub> hub) : hub_(std::move(hub)) {}

FakeChatClient::~FakeChatClient() {
    // Cleared first so that the Disconnect below calls back to nobody during destruction.
    listener = nullptr;
    if (State() != ChatState::Disconnected) Disconnect();
    if (attached_) hub_->Detach(&link_);
}

bool FakeChatClient::transportOpen() {
    if (link_.id.empty()) link_.id = hub_->SignUp();
    hub_->Attach(&link_);
    attached_ = true;
    upOwed_ = true;
    return true;
}

void FakeChatClient::transportClose(bool clean) {
    if (!attached_) return;
    hub_->Pump();  // what was sent before the goodbye still arrives
    hub_->Detach(&link_);
    attached_ = false;
    link_.inbox.clear();
    subscribedOwed_.clear();
    upOwed_ = false;
    if (!clean) hub_->LastWill(link_.id);
}

void FakeChatClient::DropConnection() {
    if (!attached_) return;
    transportClose(false);
    // The transport is already closed here, so the transportClose inside lost returns at once and
    // only one last will is queued.
    onTransportLost("ConnectionLost");
}

bool FakeChatClient::PublishRaw(const std::string& topic, const std::string& payload) {
    return attached_ && hub_->Publish(link_.id, topic, payload);
}

void FakeChatClient::transportPoll() {
    if (!attached_) return;
    hub_->Pump();
    // Up, acknowledgements and messages go in this order, so the first poll gets as far as
    // publishing the hello. The second poll's Pump has it answered, and the welcome is read in
    // that same poll.
    if (upOwed_) {
        upOwed_ = false;
        onTransportUp(link_.id);
    }
    auto owed = std::move(subscribedOwed_);
    subscribedOwed_.clear();
    for (int t : owed) onSubscribed(t);
    auto inbox = std::move(link_.inbox);
    link_.inbox.clear();
    for (auto& [topic, payload] : inbox) {
        // A callback may have closed the connection; the remaining messages are then discarded.
        if (!attached_) break;
        onMessage(topic, payload);
    }
}

bool FakeChatClient::transportPublish(const std::string& topic, const std::string& payload) {
    return attached_ && hub_->Publish(link_.id, topic, payload);
}

int FakeChatClient::transportSubscribe(const std::string& filter) {
    int token = nextToken_++;
    if (hub_->Subscribe(&link_, filter)) subscribedOwed_.push_back(token);
    return token;
}

}  // namespace engine::net
