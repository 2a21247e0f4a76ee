/*
 * Plays broker and keeper in one process. Publish checks the sender, queues what is meant for the
 * keeper and copies the payload to subscribed links; Pump later runs the queued requests through
 * the room and chat rules and delivers their answers. Delivery only appends to a link's inbox,
 * which its client empties in its own transportPoll. The client half turns those inboxes into
 * RoomSession callbacks.
 */
#include "engine/net/FakeRoom.h"

#include <algorithm>

#include <mosquitto.h>

namespace engine::net {

using namespace RoomProtocol;

namespace {
// Matches with MQTT's wildcard rules. A filter or topic the library rejects counts as no match.
bool matches(const std::string& filter, const std::string& topic) {
    bool result = false;
    return mosquitto_topic_matches_sub(filter.c_str(), topic.c_str(), &result) == MOSQ_ERR_SUCCESS && result;
}
}  // namespace

// ---------------- hub ----------------

std::string FakeRoomHub::SignUp() {
    // The counter only goes up, so an id is not handed out twice by one hub: fake1, fake2 and so
    // on.
    std::string id = "fake" + std::to_string(nextId_++);
    registered_.push_back(id);
    return id;
}

bool FakeRoomHub::IsRegistered(const std::string& id) const {
    return std::find(registered_.begin(), registered_.end(), id) != registered_.end();
}

bool FakeRoomHub::Publish(const std::string& sender, const std::string& topic, const std::string& payload) {
    bool connected = std::any_of(clients_.begin(), clients_.end(), [&](FakeLink* c) { return c->id == sender; });
    // The closing slash matters: without it fake1 could publish under fake10, whose topics also
    // begin with "park/c/fake1".
    if (!connected || !IsRegistered(sender) || topic.rfind("park/c/" + sender + "/", 0) != 0) {
        ++refused_;
        return false;
    }
    if (matches(kAllKeeperInboxes, topic) || matches(kAllRoomEvents, topic))
        keeperInbox_.push_back({sender, topic, payload});
    deliver(topic, payload);
    return true;
}

void FakeRoomHub::deliver(const std::string& topic, const std::string& payload) {
    for (FakeLink* c : clients_)
        for (const auto& f : c->filters)
            if (matches(f, topic)) {
                c->inbox.emplace_back(topic, payload);
                // One copy per client, however many of its filters match.
                break;
            }
}

void FakeRoomHub::Pump() {
    // The queue is left as it is, so held requests are later handled in the order they came.
    if (!keeperAnswers) return;
    auto inbox = std::move(keeperInbox_);
    keeperInbox_.clear();
    std::vector<RoomRules::Send> out;
    for (auto& [sender, topic, payload] : inbox) {
        if (matches(kAllRoomEvents, topic)) {
            // Text that does not parse is skipped without an answer, here and for requests below.
            if (auto events = Parse(payload, kMaxRoomMessage))
                rules_.Events(sender, RoomKeyOf(topic), *events, payload.size(), 0.0, out);
            deliver(out);
            out.clear();
            continue;
        }
        auto request = Parse(payload, kMaxKeeperMessage);
        if (!request) continue;
        std::string op;
        // Answers in the chat rules' place: with the count at 1, a request for [a, b] gets [false,
        // false] and the rules never see it, so nothing is subscribed. A request without a channel
        // array does not use up the count.
        if (failChatSubscriptions > 0 && GetString(*request, "op", op) && op == "chat.sub" &&
            request->contains("channels") && (*request)["channels"].is_array()) {
            --failChatSubscriptions;
            Json results = Json::array();
            for (size_t i = 0; i < (*request)["channels"].size(); ++i) results.push_back(false);
            deliver(ClientInbox(sender), Dump(Json{{"op", "chat.subscribed"},
                                                   {"channels", (*request)["channels"]},
                                                   {"results", results}}));
            continue;
        }
        HandleKeeperRequest(rules_, chat_, sender, *request, out);
        deliver(out);
        // Emptied after each request, or the next delivery would send these answers again.
        out.clear();
    }
    // Flushed once after the whole queue, so events handled in one Pump can share a batch.
    if (!holdBatches) FlushBatches();
}

void FakeRoomHub::FlushBatches() {
    std::vector<RoomRules::Send> out;
    rules_.Flush(0.0, out, true);
    deliver(out);
}

// The keeper's answers bypass Publish, so the rule about a client's own topics does not apply to
// them and they are not queued back to the keeper.
void FakeRoomHub::deliver(const std::vector<RoomRules::Send>& out) {
    for (const auto& s : out) {
        std::string text = Dump(s.message);
        deliver(s.topic, text);
        for (const auto& t : s.alsoTo) deliver(t, text);
    }
}

void FakeRoomHub::LastWill(const std::string& sender) {
    // Queued directly, because the link is detached by now and Publish would refuse it. The keeper
    // handles it at the next Pump, after whatever was queued before.
    keeperInbox_.push_back({sender, KeeperInbox(sender), Dump(Json{{"op", "drop"}})});
}

void FakeRoomHub::Attach(FakeLink* c) {
    // A link listed twice would receive each message twice.
    if (std::find(clients_.begin(), clients_.end(), c) == clients_.end()) clients_.push_back(c);
}

// The hub does not own links, so one must be detached before it is destroyed. Its filters go too:
// a client that attaches again has to subscribe again.
void FakeRoomHub::Detach(FakeLink* c) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), c), clients_.end());
    c->filters.clear();
}

bool FakeRoomHub::Subscribe(FakeLink* c, const std::string& filter) {
    // Compared as plain text, so a wildcard filter that would cover the inbox is refused as well.
    if (filter != ClientInbox(c->id)) return false;
    c->filters.push_back(filter);
    return true;
}

// ---------------- client ----------------

FakeRoomClient::FakeRoomClient(std::shared_ptr<FakeRoomHub> hub) : hub_(std::move(hub)) {}

// Removes the hub's pointer to link_ before the link is destroyed. No last will is queued on this
// path.
FakeRoomClient::~FakeRoomClient() {
    if (attached_) hub_->Detach(&link_);
}

bool FakeRoomClient::transportOpen() {
    // Signs up once; a later connection of the same client keeps its id.
    if (link_.id.empty()) link_.id = hub_->SignUp();
    hub_->Attach(&link_);
    attached_ = true;
    upOwed_ = true;
    return true;
}

void FakeRoomClient::transportClose(bool clean) {
    if (!attached_) return;
    hub_->Pump();  // what was sent before the goodbye still arrives
    hub_->Detach(&link_);
    attached_ = false;
    link_.inbox.clear();
    subscribedOwed_.clear();
    upOwed_ = false;
    // Comes after the Pump above, so the keeper sees the drop only after the client's earlier
    // requests.
    if (!clean) hub_->LastWill(link_.id);
}

void FakeRoomClient::DropConnection() {
    if (!attached_) return;
    // Closed before the session is told, so the last will is queued first and the session finds
    // the transport already down.
    transportClose(false);
    onTransportLost("ConnectionLost");
}

bool FakeRoomClient::PublishRaw(const std::string& topic, const std::string& payload) {
    return attached_ && hub_->Publish(link_.id, topic, payload);
}

void FakeRoomClient::transportPoll() {
    if (!attached_) return;
    hub_->Pump();
    if (upOwed_) {
        upOwed_ = false;
        onTransportUp(link_.id);
    }
    // Taken after onTransportUp, so a subscription made in that callback is acknowledged in this
    // same poll. Moving the list out also lets callbacks add new tokens without disturbing the
    // loop.
    auto owed = std::move(subscribedOwed_);
    subscribedOwed_.clear();
    for (int t : owed) onSubscribed(t);
    auto inbox = std::move(link_.inbox);
    link_.inbox.clear();
    for (auto& [topic, payload] : inbox) {
        if (!attached_) break;
        onMessage(topic, payload);
    }
}

bool FakeRoomClient::transportPublish(const std::string& topic, const std::string& payload) {
    return attached_ && hub_->Publish(link_.id, topic, payload);
}

int FakeRoomClient::transportSubscribe(const std::string& filter) {
    int token = nextToken_++;
    // A token is returned either way, but only a granted subscription is acknowledged at a poll.
    if (hub_->Subscribe(&link_, filter)) subscribedOwed_.push_back(token);
    return token;
}

}  // namespace engine::net
