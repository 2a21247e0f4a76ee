/*
 * Carries a client through connecting, lobby and room as a state machine: requests go out to a
 * keeper, and its replies come back through onMessage. Service is the pump. It tells an owed
 * disconnect, works off the held queue, polls the transport, works the queue again and sends the
 * collected events. Announcements change players_ and objects_ only while InRoom and only in
 * rising seq order; other messages go to keeperAnswer. Listeners may call back into the session,
 * so state_ is tested again after a callback before more is done.
 */
#include "engine/net/RoomSession.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace engine::net {

using namespace RoomProtocol;

const char* RoomStateName(RoomState s) {
    switch (s) {
        case RoomState::Disconnected: return "Disconnected";
        case RoomState::Connecting: return "Connecting";
        case RoomState::Connected: return "Connected";
        case RoomState::InLobby: return "InLobby";
        case RoomState::Joining: return "Joining";
        case RoomState::InRoom: return "InRoom";
        case RoomState::Leaving: return "Leaving";
    }
    return "Disconnected";
}

double RoomSession::now() const { return Time::unscaledTime; }

// ---------------- connection ----------------

bool RoomSession::Connect(const std::string& appId, const std::string& gameVersion) {
    // Only a disconnected session can connect; a second call returns false and leaves the running
    // one as it is.
    if (state_ != RoomState::Disconnected) return false;
    if (!IsName(appId, false) || !IsName(gameVersion, false)) {
        Log::Error("Room: an app id and a game version are needed to connect");
        return false;
    }
    app_ = appId;
    version_ = gameVersion;
    // A disconnect not yet told is dropped here: Disconnect, Connect, then Service gives no
    // OnDisconnected for the first connection.
    disconnectOwed_ = false;
    dropped_ = 0;
    foreign_ = 0;
    // Set before the transport opens, since onTransportUp ignores every state but Connecting and
    // may be called from inside transportOpen.
    state_ = RoomState::Connecting;
    if (!transportOpen()) {
        state_ = RoomState::Disconnected;
        return false;
    }
    return true;
}

void RoomSession::Disconnect() {
    if (state_ == RoomState::Disconnected) return;
    // A session still Connecting has not been welcomed, so it sends no bye and the transport is
    // told that the close is not a clean one.
    bool up = state_ != RoomState::Connecting;
    if (up) {
        // Has to run while state_ is still InRoom, or flush would return at once and the waiting
        // events would be lost with resetRoom.
        flush(true);
        sendKeeper(Json{{"op", "bye"}});
    }
    transportClose(up);
    state_ = RoomState::Disconnected;
    resetRoom();
    rooms_.clear();
    inboxToken_ = -1;
    // Told at the next service, as a connection that ended on its own would be.
    disconnectOwed_ = true;
}

void RoomSession::Service() {
    // The flag is cleared before the callback, so a listener that connects and disconnects again
    // inside it has its new notice kept for the next service.
    if (disconnectOwed_) {
        disconnectOwed_ = false;
        if (listener) listener->OnDisconnected("DisconnectByClientLogic");
    }
    processHeld();
    if (state_ != RoomState::Disconnected) transportPoll();
    // Needed when a listener stops the queue and starts it again during the poll: what arrived in
    // between was held and would otherwise wait for the next service.
    processHeld();
    flush(false);
}

void RoomSession::onTransportUp(const std::string& clientId) {
    if (state_ != RoomState::Connecting) return;
    clientId_ = clientId;
    // The inbox topic is built from the client id, so this can't happen before the transport has
    // given one.
    inboxToken_ = transportSubscribe(ClientInbox(clientId_));
    if (listener) listener->OnConnected();
}

void RoomSession::onSubscribed(int token) {
    // The hello waits for the inbox because the keeper's welcome arrives there. The state stays
    // Connecting until that welcome.
    if (token == inboxToken_ && state_ == RoomState::Connecting) {
        sendKeeper(Json{{"op", "hello"}, {"app", app_}, {"ver", version_}, {"name", nickName_}});
        return;
    }
}

// Unlike Disconnect, this tells the listener at once and sends nothing. State and room are cleared
// first, so the listener sees a disconnected session and may call Connect from the callback.
void RoomSession::onTransportLost(const std::string& cause) {
    if (state_ == RoomState::Disconnected) return;
    state_ = RoomState::Disconnected;
    resetRoom();
    rooms_.clear();
    inboxToken_ = -1;
    if (listener) listener->OnDisconnected(cause);
}

// ---------------- lobby and rooms ----------------

bool RoomSession::JoinLobby() {
    // Being in the lobby already counts as success; any other state but Connected gives false.
    if (state_ != RoomState::Connected) return state_ == RoomState::InLobby;
    enterLobby();
    return true;
}

void RoomSession::enterLobby() {
    state_ = RoomState::InLobby;
    if (listener) listener->OnJoinedLobby();
    // OnJoinedLobby may have started a join, which makes the state Joining; the list is then not
    // told.
    if (listener && state_ == RoomState::InLobby) listener->OnRoomListUpdate(rooms_);
}

// Serves JoinRoom, CreateRoom and JoinOrCreateRoom, which differ only in mode. True means that the
// request was made; the outcome comes later as joined or joinFailed in keeperAnswer.
bool RoomSession::join(const std::string& name, const char* mode) {
    if (state_ != RoomState::InLobby && state_ != RoomState::Connected) return false;
    if (!IsName(name, false)) {
        Log::Warning("Room: not a room name");
        return false;
    }
    state_ = RoomState::Joining;
    // Goes into the topic that flush publishes events on; resetRoom clears it again when the join
    // fails.
    roomKey_ = RoomKey(app_, version_, name);
    // The room speaks on this client's own inbox, in order after the snapshot: nothing to subscribe.
    sendKeeper(Json{{"op", "join"}, {"room", name}, {"mode", mode}, {"name", nickName_}});
    return true;
}

bool RoomSession::LeaveRoom() {
    if (state_ != RoomState::InRoom) return false;
    // Forced, so the send rate doesn't hold back the last events, and done before the state
    // changes because flush sends only while InRoom.
    flush(true);
    // Players and objects stay readable until the keeper's left arrives and leftRoom clears them,
    // but announcements are dropped from here on.
    state_ = RoomState::Leaving;
    held_.clear();
    sendKeeper(Json{{"op", "leave"}});
    return true;
}

void RoomSession::leftRoom() {
    bool wasIn = state_ == RoomState::Leaving || state_ == RoomState::InRoom;
    resetRoom();
    state_ = RoomState::Connected;
    if (!wasIn) return;
    // Each callback may move the session on, so the state is tested between them. If OnLeftRoom
    // calls JoinRoom, for example, the state is Joining and neither OnConnectedToMaster nor the
    // lobby follows.
    if (listener) listener->OnLeftRoom();
    if (state_ != RoomState::Connected) return;
    if (listener) listener->OnConnectedToMaster();
    if (autoJoinLobby && state_ == RoomState::Connected) enterLobby();
}

// Clears what belongs to one room, unsent events and a half-received snapshot included. It leaves
// state_, rooms_ and the inbox token alone, so callers set those themselves.
void RoomSession::resetRoom() {
    roomKey_.clear();
    roomName_.clear();
    roomNumber_ = 0;
    seq_ = 0;
    actor_ = 0;
    master_ = 0;
    nextView_ = 1;
    players_.clear();
    objects_.clear();
    held_.clear();
    // View numbers start over in the next room; texts kept from this one could fill a repeat of an
    // unrelated view there.
    heard_.clear();
    outgoing_ = Json::array();
    running_ = true;
    snapshot_.reset();
}

// ---------------- objects, streams, calls ----------------

const RoomObject* RoomSession::FindObject(int view) const {
    // The pointer is into objects_ and goes stale once an object is added or erased, which a
    // listener can cause.
    for (const auto& o : objects_)
        if (o.view == view) return &o;
    return nullptr;
}

RoomObject* RoomSession::findObject(int view) {
    for (auto& o : objects_)
        if (o.view == view) return &o;
    return nullptr;
}

// Adds the object locally before the keeper has agreed and returns its view, or 0 when refused.
// OnObjectCreated is not called for it. The keeper's create then only updates owner and creator,
// and a refusal takes the object out again in keeperAnswer.
int RoomSession::Instantiate(const std::string& prefab, const glm::vec3& position, const glm::quat& rotation,
                             int group, bool roomObject) {
    if (state_ != RoomState::InRoom || !IsPrefabName(prefab) || group < 0 || group > kMaxGroup) return 0;
    if (roomObject && !IsMasterClient()) return 0;
    // View numbers are not reused after Destroy, so this limit counts every object made since the
    // join, not those alive.
    if (nextView_ >= kViewsPerActor) {
        Log::Error("Room: this client has used up its views in this room");
        return 0;
    }
    RoomObject o;
    // Gives each actor its own block of numbers, so clients can number objects without asking. If
    // kViewsPerActor were 1000, actor 3 would get 3001 up to 3999, and the limit above keeps it
    // out of actor 4's block.
    o.view = actor_ * kViewsPerActor + nextView_++;
    o.prefab = prefab;
    o.position = position;
    o.rotation = rotation;
    o.group = group;
    o.owner = actor_;
    o.creator = actor_;
    o.roomObject = roomObject;
    objects_.push_back(o);
    Json obj = EncodeObject(o);
    sendKeeper(Json{{"op", "create"}, {"obj", std::move(obj)}});
    return o.view;
}

bool RoomSession::Destroy(int view) {
    RoomObject* o = findObject(view);
    if (state_ != RoomState::InRoom || !o || !IsMine(*o)) return false;
    // The distance from data() is the index of the object; o must not be used after the erase. The
    // listener is not told, as the caller asked for this itself.
    objects_.erase(objects_.begin() + (o - objects_.data()));
    sendKeeper(Json{{"op", "destroy"}, {"view", view}});
    return true;
}

bool RoomSession::SetOwner(int view, int actor) {
    const RoomObject* o = FindObject(view);
    if (state_ != RoomState::InRoom || !o) return false;
    // Nothing changes here. The owner field follows only when the keeper's owner announcement
    // arrives, so true does not mean that the change was granted.
    sendKeeper(Json{{"op", "owner"}, {"view", view}, {"owner", actor}});
    return true;
}

void RoomSession::Stream(int view, std::vector<RoomValue> values) {
    const RoomObject* o = FindObject(view);
    if (state_ != RoomState::InRoom || !o || !IsMine(*o)) return;
    RoomEvent e;
    e.view = view;
    e.values = std::move(values);
    // Waits in outgoing_ for flush; streams and calls share this one list, so they leave in the
    // order they were made.
    outgoing_.push_back(EncodeEvent(e));
}

void RoomSession::Call(int view, const std::string& method, RpcTarget target, std::vector<RoomValue> args) {
    if (state_ != RoomState::InRoom || !FindObject(view) || !IsName(method, false)) return;
    // The master asking itself needs no wire.
    if (target == RpcTarget::MasterClient && IsMasterClient()) {
        // Runs at once, ahead of any events still waiting in outgoing_.
        if (listener) listener->OnCall(view, actor_, method, args);
        return;
    }
    RoomEvent e;
    e.call = true;
    e.view = view;
    e.method = method;
    e.target = target;
    // Copied rather than moved, because the local call below still needs the arguments.
    e.values = args;
    outgoing_.push_back(EncodeEvent(e));
    // The sender runs its own call now, since batch skips this client's events when they come
    // back.
    if (target == RpcTarget::All && listener) listener->OnCall(view, actor_, method, args);
}

void RoomSession::flush(bool force) {
    if (state_ != RoomState::InRoom || outgoing_.empty()) return;
    double t = now();
    // A sendRate of 10 gives 0.1 seconds between sends; 0 or less sends at every service.
    double interval = sendRate > 0 ? 1.0 / sendRate : 0.0;
    // The small slack keeps rounding from costing a frame: at an interval of 0.1, 0.0999995
    // seconds already count as due.
    if (!force && t - lastSend_ + 1e-6 < interval) return;
    lastSend_ = t;
    const std::string topic = RoomEvents(clientId_, roomKey_);
    // One message per send, split only when it would be too long to be read.
    Json batch = Json::array();
    size_t bytes = 0;
    auto send = [&] {
        if (batch.empty()) return;
        transportPublish(topic, Dump(Json{{"n", roomNumber_}, {"e", std::move(batch)}}));
        // The array was moved from, so it is made anew before the next events go in.
        batch = Json::array();
        bytes = 0;
    };
    for (auto& e : outgoing_) {
        // The extra byte is for the comma between events, and the 64 below leaves room for the
        // object that send wraps round them. With a limit of 1000, a batch at 600 and an event of
        // 400 would make 1064, so the batch goes out first and the event starts the next one.
        size_t size = Dump(e).size() + 1;
        if (size + 64 > kMaxMemberMessage) {
            Log::Warning("Room: an event too long to send was left out");
            // Only this event is lost; the others still go.
            continue;
        }
        if (bytes + size + 64 > kMaxMemberMessage) send();
        bytes += size;
        batch.push_back(std::move(e));
    }
    send();
    outgoing_ = Json::array();
}

void RoomSession::sendKeeper(const Json& request) {
    // Before the first onTransportUp there is no id to build the keeper's topic from.
    if (clientId_.empty()) return;
    transportPublish(KeeperInbox(clientId_), Dump(request));
}

// ---------------- what arrives ----------------

void RoomSession::onMessage(const std::string& topic, const std::string& payload) {
    if (state_ == RoomState::Disconnected) return;
    if (topic != ClientInbox(clientId_)) {
        // Nothing but the keeper speaks to a client, and only on its inbox.
        ++foreign_;
        return;
    }
    auto m = Parse(payload, kMaxRoomMessage);
    std::string op;
    if (!m || !GetString(*m, "op", op)) {
        ++dropped_;
        return;
    }
    // Answers are handled at once even while the queue is stopped; only announcements wait in
    // held_.
    if (!isAnnouncement(op)) return keeperAnswer(*m);
    // Only a member reads its room; a joiner's snapshot supersedes what came before it.
    if (state_ != RoomState::InRoom) {
        ++dropped_;
        return;
    }
    // Behind what is still held, so that the room's order holds.
    if (!running_ || !held_.empty()) {
        held_.push_back(Held{Held::Announcement, {}, std::move(*m)});
        return;
    }
    announcement(*m);
}

bool RoomSession::isAnnouncement(const std::string& op) {
    // An op handled in announcement must be listed here too, or it goes to keeperAnswer, which
    // ignores it. Note that leave tells of a member going, while left answers this client's own
    // LeaveRoom.
    return op == "batch" || op == "enter" || op == "leave" || op == "create" || op == "destroy" || op == "owner";
}

void RoomSession::keeperAnswer(const Json& m) {
    std::string op;
    GetString(m, "op", op);
    if (op == "welcome") {
        if (state_ != RoomState::Connecting) return;
        state_ = RoomState::Connected;
        if (listener) listener->OnConnectedToMaster();
        if (autoJoinLobby && state_ == RoomState::Connected) enterLobby();
    } else if (op == "rooms") {
        // Built aside and swapped in whole. Entries without a name or a player count are skipped,
        // and a message without an array empties the list. It is stored in any connected state but
        // told only in the lobby; enterLobby tells it later.
        std::vector<RoomInfo> list;
        if (m.contains("rooms") && m["rooms"].is_array())
            for (const auto& r : m["rooms"]) {
                RoomInfo info;
                if (r.is_object() && GetString(r, "name", info.name) && GetInt(r, "players", info.players))
                    list.push_back(info);
            }
        rooms_ = std::move(list);
        if (listener && state_ == RoomState::InLobby) listener->OnRoomListUpdate(rooms_);
    } else if (op == "joined" || op == "joinedMore") {
        if (state_ != RoomState::Joining) return;
        if (!snapshotPart(m, op == "joined")) {
            Log::Warning("Room: the keeper's answer to the join was not understood");
            // Without a sound snapshot the room can't be followed, so the whole connection ends;
            // this also clears the partial snapshot.
            Disconnect();
            return;
        }
        if (snapshot_->more > 0) return;  // the rest of the snapshot comes next
        Snapshot snap = std::move(*snapshot_);
        snapshot_.reset();
        roomName_ = snap.room;
        roomNumber_ = snap.number;
        // The snapshot already contains everything up to this number: with seq 41, announcement 41
        // is dropped and 42 is applied.
        seq_ = snap.seq;
        actor_ = snap.actor;
        master_ = snap.master;
        players_.clear();
        for (const auto& p : snap.players) addPlayer(p);
        objects_.clear();
        nextView_ = 1;
        state_ = RoomState::InRoom;
        running_ = !holdEventsAfterJoin;
        // Objects pass through the held queue so that OnObjectCreated comes after OnJoinedRoom,
        // and ahead of later announcements. While the queue is stopped, FindObject does not know
        // them yet.
        for (auto& o : snap.objects) held_.push_back(Held{Held::Object, o, {}});
        if (listener) listener->OnJoinedRoom();
        processHeld();
    } else if (op == "joinFailed") {
        if (state_ != RoomState::Joining) return;
        std::string code;
        bool create = false;
        GetString(m, "code", code);
        GetBool(m, "create", create);
        // Room and state are put back before the listener hears, so it can try another join from
        // the callback. The return to the lobby does not repeat OnJoinedLobby.
        resetRoom();
        state_ = autoJoinLobby ? RoomState::InLobby : RoomState::Connected;
        if (listener) {
            if (create) listener->OnCreateRoomFailed(code);
            else listener->OnJoinRoomFailed(code);
        }
    } else if (op == "left") {
        if (state_ == RoomState::Leaving) leftRoom();
    } else if (op == "refused") {
        std::string why;
        int view = 0;
        GetString(m, "why", why);
        Log::Warning("Room: the keeper refused a request (" + why + ")");
        if (GetInt(m, "view", view)) {
            RoomObject* o = findObject(view);
            // Undoes an Instantiate that the keeper turned down. With NotYours the object stays.
            if (o && o->creator == actor_ && why != "NotYours") {
                objects_.erase(objects_.begin() + (o - objects_.data()));
                if (listener) listener->OnObjectDestroyed(view);
            }
        }
    }
}

// Collects a snapshot that may come in several parts. With more at 2, joined sets the count to 2
// and two joinedMore bring it to 1 and then 0, at which keeperAnswer puts it to use. One bad entry
// fails the join.
bool RoomSession::snapshotPart(const Json& m, bool first) {
    if (first) {
        snapshot_ = std::make_unique<Snapshot>();
        if (!GetString(m, "room", snapshot_->room) || !GetUInt64(m, "n", snapshot_->number) ||
            !GetInt(m, "actor", snapshot_->actor) || !GetInt(m, "master", snapshot_->master) ||
            !GetUInt64(m, "seq", snapshot_->seq))
            return false;
        int more = 0;
        // A missing count means that this part is the whole snapshot.
        if (m.contains("more") && (!GetInt(m, "more", more) || more < 0)) return false;
        snapshot_->more = more;
    } else {
        uint64_t number = 0;
        // A part that nobody waits for, or one with another room number, is refused.
        if (!snapshot_ || snapshot_->more <= 0 || !GetUInt64(m, "n", number) || number != snapshot_->number)
            return false;
        --snapshot_->more;
    }
    auto players = m.find("players");
    auto objects = m.find("objects");
    if (players == m.end() || !players->is_array() || objects == m.end() || !objects->is_array()) return false;
    for (const auto& p : *players) {
        RoomPlayer rp;
        if (!DecodePlayer(p, rp)) return false;
        snapshot_->players.push_back(rp);
    }
    for (const auto& o : *objects) {
        RoomObject ro;
        if (!DecodeObject(o, ro)) return false;
        snapshot_->objects.push_back(ro);
    }
    return true;
}

void RoomSession::processHeld() {
    // All three conditions are tested for each entry, since a listener may stop the queue, leave
    // or disconnect while one is processed.
    while (running_ && state_ == RoomState::InRoom && !held_.empty()) {
        // Taken out of the queue before it is processed, because a callback may clear held_.
        Held h = std::move(held_.front());
        held_.pop_front();
        process(h);
    }
}

void RoomSession::process(Held& h) {
    switch (h.kind) {
        case Held::Object:
            if (!FindObject(h.object.view)) {
                objects_.push_back(h.object);
                if (listener) listener->OnObjectCreated(h.object);
            }
            break;
        case Held::Announcement: announcement(h.message); break;
    }
}

void RoomSession::announcement(const Json& m) {
    uint64_t number = 0, seq = 0;
    std::string op;
    // The number ties a message to this instance of the room, and seq must rise but may skip:
    // after 5, a 7 is taken and another 5 is dropped.
    if (!GetUInt64(m, "n", number) || number != roomNumber_ || !GetUInt64(m, "seq", seq) || seq <= seq_ ||
        !GetString(m, "op", op)) {
        ++dropped_;
        return;
    }
    seq_ = seq;
    if (op == "enter") {
        RoomPlayer p;
        if (!m.contains("player") || !DecodePlayer(m["player"], p) || playerByActor(p.actor)) return;
        addPlayer(p);
        if (listener) listener->OnPlayerEnteredRoom(p);
    } else if (op == "batch") {
        batch(m);
    } else if (op == "leave") {
        // The master field is optional; without it the master stays. No object is removed here,
        // whoever owned it.
        int actor = 0, master = master_;
        if (!GetInt(m, "actor", actor)) return;
        if (m.contains("master") && !GetInt(m, "master", master)) return;
        auto it = std::find_if(players_.begin(), players_.end(), [&](const RoomPlayer& p) { return p.actor == actor; });
        if (it == players_.end()) return;
        // The successor takes over before anybody hears of the leave.
        const bool switched = master != master_;
        master_ = master;
        // Copied because the erase destroys the entry that the listener is about to be told of.
        RoomPlayer gone = *it;
        players_.erase(it);
        if (listener) listener->OnPlayerLeftRoom(gone);
        if (switched && listener && state_ == RoomState::InRoom) {
            const RoomPlayer* p = playerByActor(master_);
            listener->OnMasterClientSwitched(p ? *p : RoomPlayer{master_, "", ""});
        }
    } else if (op == "create") {
        RoomObject o;
        if (!m.contains("obj") || !DecodeObject(m["obj"], o)) return;
        if (RoomObject* mine = findObject(o.view)) {
            // Our own object coming back: the keeper's word on it counts.
            mine->owner = o.owner;
            mine->creator = o.creator;
            return;
        }
        objects_.push_back(o);
        // Passes the local copy, as a callback that adds or destroys objects would invalidate a
        // reference into objects_.
        if (listener) listener->OnObjectCreated(o);
    } else if (op == "destroy") {
        int view = 0;
        if (!GetInt(m, "view", view)) return;
        RoomObject* o = findObject(view);
        if (!o) return;
        objects_.erase(objects_.begin() + (o - objects_.data()));
        // A destroyed view's texts must not fill the repeats of anything that comes later.
        heard_.erase(view);
        if (listener) listener->OnObjectDestroyed(view);
    } else if (op == "owner") {
        int view = 0, owner = 0;
        if (!GetInt(m, "view", view) || !GetInt(m, "owner", owner)) return;
        RoomObject* o = findObject(view);
        if (!o) return;
        o->owner = owner;
        if (listener) listener->OnOwnerChanged(view, owner);
    }
}

void RoomSession::batch(const Json& m) {
    std::vector<BatchPart> parts;
    if (!DecodeBatch(m, parts)) {
        ++dropped_;
        return;
    }
    // The repeats, in the batch's order before anything is told: every stream counts, ours too.
    std::vector<std::vector<bool>> whole(parts.size());
    // Runs over events that are dropped further down as well, since a later repeat may refer to
    // their texts. Calls skip repeatTexts and leave heard_ untouched.
    for (size_t p = 0; p < parts.size(); ++p)
        for (auto& e : parts[p].events) whole[p].push_back(e.call || repeatTexts(e));
    for (size_t p = 0; p < parts.size(); ++p) {
        const BatchPart& part = parts[p];
        // Our own events come back with everybody's.
        if (part.actor == actor_) continue;
        if (!playerByActor(part.actor)) {
            ++dropped_;
            continue;
        }
        for (size_t k = 0; k < part.events.size(); ++k) {
            const RoomEvent& e = part.events[k];
            // Looked up for each event, because the listener may have destroyed the object or
            // moved objects_ during the one before.
            const RoomObject* o = FindObject(e.view);
            // Calls may come from any member, streams only from the view's controller: if that is
            // actor 3, a stream from actor 2 is dropped but a call from actor 2 passes.
            if (!whole[p][k] || !o || (!e.call && Controller(*o) != part.actor)) {
                ++dropped_;
                continue;
            }
            if (e.call && e.target == RpcTarget::MasterClient && !IsMasterClient()) continue;
            if (listener) {
                if (e.call) listener->OnCall(e.view, part.actor, e.method, e.values);
                else listener->OnStream(e.view, part.actor, e.values);
            }
            // A listener may have left the room or disconnected.
            if (state_ != RoomState::InRoom) return;
        }
    }
}

bool RoomSession::repeatTexts(RoomEvent& e) {
    auto& texts = heard_[e.view];
    bool whole = true;
    for (size_t i : e.repeats) {
        // With texts kept as "" and a long one, a repeat of place 1 is filled in, while a repeat
        // of place 0 makes the event incomplete and batch drops it.
        if (i < texts.size() && !texts[i].empty()) e.values[i] = texts[i];
        else whole = false;
    }
    if (texts.size() < e.values.size()) texts.resize(e.values.size());
    // Shorter texts and other values leave the kept text in place, so a repeat means the last long
    // text at that place, not the last value.
    for (size_t i = 0; i < e.values.size(); ++i)
        if (const auto* t = std::get_if<std::string>(&e.values[i]); t && t->size() >= kRepeatMinBytes) texts[i] = *t;
    return whole;
}

void RoomSession::addPlayer(const RoomPlayer& p) {
    // Keeps players_ sorted by actor: 3 added to 1 and 4 goes before the 4. Duplicates are not
    // looked for here; the enter announcement checks first.
    auto it = std::lower_bound(players_.begin(), players_.end(), p.actor,
                               [](const RoomPlayer& a, int actor) { return a.actor < actor; });
    players_.insert(it, p);
}

const RoomPlayer* RoomSession::playerByActor(int actor) const {
    for (const auto& p : players_)
        if (p.actor == actor) return &p;
    return nullptr;
}

}  // namespace engine::net
