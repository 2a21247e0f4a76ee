/*
 * Turns the requests and events of clients into outgoing messages, appended to the caller's list;
 * time comes in as a parameter and nothing here touches a network. A client gets its entry through
 * hello, then moves between lobby and room through join and leaveRoom. Changes to a room go out at
 * once through announce, which empties the waiting batch first, while Events only adds to that
 * batch until Flush, a lack of space or an announcement sends it. Both ways end in toMembers,
 * whose one counter per room gives members a single order to follow.
 */
#include "engine/net/RoomRules.h"

#include <algorithm>

namespace engine::net {

using namespace RoomProtocol;

namespace {
// Room for the members, the op and the numbers around a batch's or a snapshot's lists.
constexpr size_t kEnvelope = 512;
}  // namespace

// A message without a valid sender id or a text "op" is dropped without an answer. Hello and drop
// are taken before the client lookup, since the first creates the entry and the second must be
// harmless for an unknown id.
void RoomRules::Handle(const std::string& sender, const Json& r, std::vector<Send>& out) {
    if (!IsClientId(sender) || !r.is_object()) return;
    std::string op;
    if (!GetString(r, "op", op)) return;
    if (op == "hello") return hello(sender, r, out);
    if (op == "drop") return Dropped(sender, out);
    auto it = clients_.find(sender);
    if (it == clients_.end()) {
        // A goodbye from an unknown client needs no answer; any other request tells it to say
        // hello first.
        if (op != "bye") refuse(sender, "NoHello", 0, out);
        return;
    }
    Client& c = it->second;
    if (op == "bye") {
        if (c.inRoom) leaveRoom(sender, c, false, out);
        // Erased last, because c refers into this entry and leaveRoom still works on it.
        clients_.erase(it);
        return;
    }
    if (op == "join") return join(sender, c, r, out);
    if (op == "leave") {
        if (!c.inRoom) return refuse(sender, "NotInRoom", 0, out);
        leaveRoom(sender, c, false, out);
        // The answer precedes the room list, so the client knows it is out before it sees the
        // lobby. leaveRoom skipped this client when it told the lobby, so the list reaches it just
        // once.
        out.push_back({ClientInbox(sender), Json{{"op", "left"}}});
        roomList(sender, c, out);
        return;
    }
    if (op == "create") return createObject(sender, c, r, out);
    if (op == "destroy") return destroyObject(sender, c, r, out);
    if (op == "owner") return setOwner(sender, c, r, out);
    refuse(sender, "UnknownRequest", 0, out);
}

// Does nothing for a client already gone, so a last will that follows a goodbye changes nothing.
// Members see this leave with "dropped" true, unlike a "leave" or "bye".
void RoomRules::Dropped(const std::string& sender, std::vector<Send>& out) {
    auto it = clients_.find(sender);
    if (it == clients_.end()) return;
    if (it->second.inRoom) leaveRoom(sender, it->second, true, out);
    clients_.erase(it);
}

// The fields are checked before anything changes, so a bad hello leaves an existing session and
// its room as they were.
void RoomRules::hello(const std::string& id, const Json& r, std::vector<Send>& out) {
    std::string app, version, name;
    if (!GetString(r, "app", app) || !IsName(app, false) || !GetString(r, "ver", version) ||
        !IsName(version, false) || !GetString(r, "name", name) || !IsName(name, true))
        return refuse(id, "BadHello", 0, out);
    // A second hello is a new connection of the same install: the old one is gone.
    if (auto it = clients_.find(id); it != clients_.end() && it->second.inRoom) leaveRoom(id, it->second, true, out);
    Client& c = clients_[id];
    // The entry may be left from an earlier hello; resetting it keeps no old room or actor.
    c = Client{};
    c.app = app;
    c.version = version;
    c.name = name;
    out.push_back({ClientInbox(id), Json{{"op", "welcome"}}});
    roomList(id, c, out);
}

// Checks everything that can fail before it touches the room, then announces, adds the player and
// sends the snapshot, in that order.
void RoomRules::join(const std::string& id, Client& c, const Json& r, std::vector<Send>& out) {
    std::string name, mode;
    if (!GetString(r, "room", name) || !IsName(name, false) || !GetString(r, "mode", mode) ||
        (mode != "join" && mode != "create" && mode != "joinOrCreate"))
        return refuse(id, "BadJoin", 0, out);
    // Tells the client which kind of attempt failed; a "joinOrCreate" reports false here.
    bool create = mode == "create";
    auto fail = [&](const char* code) {
        out.push_back({ClientInbox(id), Json{{"op", "joinFailed"}, {"code", code}, {"create", create}}});
    };
    if (c.inRoom) return fail("InRoom");
    // The name the player goes by now (it may have been set after the hello).
    if (std::string nick; GetString(r, "name", nick)) {
        if (!IsName(nick, true)) return refuse(id, "BadJoin", 0, out);
        // The new name stays even if the join fails further down.
        c.name = nick;
    }
    RoomId rid{c.app, c.version, name};
    auto it = rooms_.find(rid);
    if (it == rooms_.end() && mode == "join") return fail("NoRoom");
    if (it != rooms_.end() && mode == "create") return fail("Exists");
    if (it != rooms_.end()) {
        // Nicknames must match exactly to clash, and players without a name never do.
        const Room& room = it->second;
        if (!c.name.empty())
            for (const auto& p : room.players)
                if (p.name == c.name) return fail("NameTaken");
        // Keeps views within an int: the last actor, 2000000, has views up to 2000000 * 1000 + 999
        // = 2000000999, below the 32-bit limit of 2147483647.
        if (room.nextActor > kMaxActor) return fail("RoomFull");
    } else {
        Room room;
        room.key = RoomKey(c.app, c.version, name);
        // A room opened again under the same name has the same key but a new number, by which
        // Events tells late messages for the old one apart.
        room.number = nextRoomNumber_++;
        // byKey_ and rooms_ must change together: Events finds the room id here and then takes the
        // room with at().
        byKey_[room.key] = rid;
        it = rooms_.emplace(rid, std::move(room)).first;
    }
    Room& room = it->second;
    RoomPlayer p{room.nextActor++, c.name, id};
    // Only a room just made is empty here, since leaveRoom erases a room with its last player.
    if (room.players.empty()) room.master = p.actor;
    // The others' events so far go out before the entry: the joiner sees only what follows its snapshot.
    announce(room, Json{{"op", "enter"}, {"player", EncodePlayer(p)}}, out);
    // The joiner knows no text yet: the next batches carry every one in full.
    room.texts.clear();
    // Added after the entry was announced, so the joiner gets no "enter" of its own, yet before
    // the snapshot, which therefore lists it. The snapshot's "seq" already counts that entry: the
    // creator of a room gets 1, and the next message it sees has 2.
    room.players.push_back(p);
    c.inRoom = true;
    c.room = rid;
    c.actor = p.actor;
    sendSnapshot(id, name, room, p.actor, out);
    lobbyChanged(c.app, c.version, out);
}

// Fills parts in order, starting a new one when the next item would not fit, so creation order
// holds across the parts. "more" can only be written once all parts are known, hence the gathering
// before the first send.
void RoomRules::sendSnapshot(const std::string& id, const std::string& name, const Room& room, int actor,
                             std::vector<Send>& out) const {
    // Players, then objects, in parts that each fit a message.
    struct Part {
        Json players = Json::array(), objects = Json::array();
        size_t bytes = 0;
    };
    std::vector<Part> parts(1);
    auto add = [&](Json item, bool player) {
        // One byte more for the comma between items.
        size_t size = Dump(item).size() + 1;
        if (parts.back().bytes + size + kEnvelope > maxMessage) parts.emplace_back();
        Part& p = parts.back();
        p.bytes += size;
        (player ? p.players : p.objects).push_back(std::move(item));
    };
    for (const auto& q : room.players) add(EncodePlayer(q), true);
    for (const auto& o : room.objects) add(EncodeObject(o), false);
    out.push_back({ClientInbox(id), Json{{"op", "joined"},
                                         {"room", name},
                                         {"n", room.number},
                                         {"actor", actor},
                                         {"master", room.master},
                                         {"seq", room.seq},
                                         {"players", std::move(parts[0].players)},
                                         {"objects", std::move(parts[0].objects)},
                                         {"more", parts.size() - 1}}});
    for (size_t i = 1; i < parts.size(); ++i)
        out.push_back({ClientInbox(id), Json{{"op", "joinedMore"},
                                             {"n", room.number},
                                             {"players", std::move(parts[i].players)},
                                             {"objects", std::move(parts[i].objects)}}});
}

// A view is valid when dividing by kViewsPerActor gives the sender's actor and the remainder is
// not 0: actor 3 may use 3001 to 3999. As actor numbers are not reused within a room, two members
// cannot pick the same view.
void RoomRules::createObject(const std::string& id, Client& c, const Json& r, std::vector<Send>& out) {
    RoomObject o;
    if (!c.inRoom || !r.contains("obj") || !DecodeObject(r["obj"], o)) return refuse(id, "BadObject", 0, out);
    Room& room = rooms_.at(c.room);
    // A client names its views from its own range, so that it can use them at once.
    if (o.view / kViewsPerActor != c.actor || o.view % kViewsPerActor == 0)
        return refuse(id, "ViewNotYours", o.view, out);
    if (findObject(room, o.view)) return refuse(id, "ViewTaken", o.view, out);
    if (o.roomObject && room.master != c.actor) return refuse(id, "NotMaster", o.view, out);
    // Whatever owner and creator the request named is overwritten with the sender.
    o.owner = c.actor;
    o.creator = c.actor;
    room.objects.push_back(o);
    announce(room, Json{{"op", "create"}, {"obj", EncodeObject(o)}}, out);
}

void RoomRules::destroyObject(const std::string& id, Client& c, const Json& r, std::vector<Send>& out) {
    int view = 0;
    if (!c.inRoom || !GetInt(r, "view", view)) return refuse(id, "BadDestroy", 0, out);
    Room& room = rooms_.at(c.room);
    auto it = std::find_if(room.objects.begin(), room.objects.end(), [&](const RoomObject& o) { return o.view == view; });
    if (it == room.objects.end()) return refuse(id, "NoView", view, out);
    // Only the actor that runs the object may destroy it; being master is not enough while another
    // actor owns it.
    if (controller(room, *it) != c.actor) return refuse(id, "NotYours", view, out);
    room.objects.erase(it);
    // A later object under the same view must not get a repeat marker for this one's text.
    room.texts.erase(view);
    announce(room, Json{{"op", "destroy"}, {"view", view}}, out);
}

void RoomRules::setOwner(const std::string& id, Client& c, const Json& r, std::vector<Send>& out) {
    int view = 0, owner = 0;
    if (!c.inRoom || !GetInt(r, "view", view) || !GetInt(r, "owner", owner)) return refuse(id, "BadOwner", 0, out);
    Room& room = rooms_.at(c.room);
    auto it = std::find_if(room.objects.begin(), room.objects.end(), [&](const RoomObject& o) { return o.view == view; });
    if (it == room.objects.end()) return refuse(id, "NoView", view, out);
    // Unlike destroying, a handover is also open to the master for objects that others run.
    if (controller(room, *it) != c.actor && room.master != c.actor) return refuse(id, "NotYours", view, out);
    if (owner != 0 && !present(room, owner)) return refuse(id, "NoSuchActor", view, out);
    // Owner 0 means the master runs it, which only a room object may have.
    if (owner == 0 && !it->roomObject) return refuse(id, "NoSuchActor", view, out);
    it->owner = owner;
    announce(room, Json{{"op", "owner"}, {"view", view}, {"owner", owner}}, out);
}

// Takes the player out first, so neither the waiting batch nor the announcements reach the leaver.
// The client entry itself stays; callers erase or reuse it.
void RoomRules::leaveRoom(const std::string& id, Client& c, bool dropped, std::vector<Send>& out) {
    auto rit = rooms_.find(c.room);
    c.inRoom = false;
    int actor = c.actor;
    c.actor = 0;
    if (rit == rooms_.end()) return;
    Room& room = rit->second;
    // Copied because erasing the room destroys the key they come from, and the lobby is told
    // afterwards.
    std::string app = std::get<0>(rit->first), version = std::get<1>(rit->first);
    room.players.erase(std::remove_if(room.players.begin(), room.players.end(),
                                      [&](const RoomPlayer& p) { return p.actor == actor; }),
                       room.players.end());
    // With nobody left to read it, a waiting batch goes with the room.
    if (room.players.empty()) {
        byKey_.erase(room.key);
        rooms_.erase(rit);
        lobbyChanged(app, version, out, id);
        return;
    }
    // The successor is named in the leave itself: no moment without a master.
    // Players are kept by actor, so the first is the lowest.
    if (room.master == actor) room.master = room.players.front().actor;
    announce(room, Json{{"op", "leave"}, {"actor", actor}, {"dropped", dropped}, {"master", room.master}}, out);

    // The leaver's player objects go; what it ran of the others goes back.
    std::vector<RoomObject> kept;
    for (auto& o : room.objects) {
        // The creator decides, not the owner: a player object goes even if it was handed to
        // someone who stays.
        if (!o.roomObject && o.creator == actor) {
            room.texts.erase(o.view);
            announce(room, Json{{"op", "destroy"}, {"view", o.view}}, out);
            continue;
        }
        if (o.owner == actor) {
            // The creator is still present here: had it left earlier, its player objects would
            // have gone with it.
            o.owner = o.roomObject ? 0 : o.creator;
            announce(room, Json{{"op", "owner"}, {"view", o.view}, {"owner", o.owner}}, out);
        }
        kept.push_back(o);
    }
    room.objects = std::move(kept);
    lobbyChanged(app, version, out, id);
}

// Checks the message as a whole first, then filters event by event. Also returns false when no
// event is left after filtering.
bool RoomRules::Events(const std::string& sender, const std::string& key, const Json& message, size_t bytes,
                       double now, std::vector<Send>& out) {
    auto k = byKey_.find(key);
    auto c = clients_.find(sender);
    if (k == byKey_.end() || c == clients_.end() || !c->second.inRoom || c->second.room != k->second ||
        bytes > kMaxMemberMessage)
        return false;
    Room& room = rooms_.at(k->second);
    uint64_t number = 0;
    std::vector<RoomEvent> events;
    if (!DecodeEvents(message, number, events) || number != room.number) return false;
    const int actor = c->second.actor;
    // What raced with a change of the room (a view gone, handed over) is left out alone.
    Json kept = Json::array();
    const Json& sent = message["e"];
    for (size_t i = 0; i < events.size(); ++i) {
        const RoomObject* o = findObject(room, events[i].view);
        // A call needs only an existing view, so any member may call on another's object; a stream
        // must come from the actor that runs it.
        if (!o || (!events[i].call && controller(room, *o) != actor)) continue;
        // Passes on the JSON as sent rather than encoding it anew; sent[i] and events[i] are the
        // same event.
        Json e = sent[i];
        if (!events[i].call) compact(room, events[i], e["d"], now);
        kept.push_back(std::move(e));
    }
    if (kept.empty()) return false;
    // The old batch goes first if this message would not fit. A message alone fits the default
    // limit: at most 64512 bytes plus 512 is 65024, below 65536.
    if (!room.batch.empty() && room.batchBytes + bytes + kEnvelope > maxMessage) sendBatch(room, out);
    // Set by the first message only, so later ones cannot push the sending back.
    if (room.batch.empty()) room.batchSince = now;
    room.batch.push_back(Json{{"a", actor}, {"e", std::move(kept)}});
    room.batchBytes += bytes;
    return true;
}

void RoomRules::Flush(double now, std::vector<Send>& out, bool force) {
    for (auto& [rid, room] : rooms_)
        if (!room.batch.empty() && (force || now - room.batchSince >= batchDelay)) sendBatch(room, out);
}

// The earliest due time over all rooms: a batch begun at 5.000 with a delay of 0.010 gives 5.010.
double RoomRules::NextFlush() const {
    double next = -1.0;
    for (const auto& [rid, room] : rooms_)
        if (!room.batch.empty() && (next < 0.0 || room.batchSince + batchDelay < next))
            next = room.batchSince + batchDelay;
    return next;
}

void RoomRules::announce(Room& room, Json message, std::vector<Send>& out) {
    sendBatch(room, out);
    toMembers(room, std::move(message), out);
}

void RoomRules::sendBatch(Room& room, std::vector<Send>& out) {
    // An empty batch uses up no sequence number.
    if (room.batch.empty()) return;
    Json batch{{"op", "batch"}, {"v", kBatchVersion}, {"b", std::move(room.batch)}};
    // Must be an empty array again after the move, since emptiness is what marks that nothing
    // waits.
    room.batch = Json::array();
    room.batchBytes = 0;
    toMembers(room, std::move(batch), out);
}

void RoomRules::toMembers(Room& room, Json message, std::vector<Send>& out) {
    message["n"] = room.number;
    // Counts even when the room has no players yet, as with the entry of its creator.
    message["seq"] = ++room.seq;
    if (room.players.empty()) return;
    // The message is held once, with the other members' inboxes beside it, instead of a copy for
    // each.
    Send s{ClientInbox(room.players[0].id), std::move(message), {}};
    for (size_t i = 1; i < room.players.size(); ++i) s.alsoTo.push_back(ClientInbox(room.players[i].id));
    out.push_back(std::move(s));
}

void RoomRules::refuse(const std::string& id, const std::string& why, int view, std::vector<Send>& out) {
    Json m{{"op", "refused"}, {"why", why}};
    // 0 stands for no view, so the field is left out.
    if (view) m["view"] = view;
    out.push_back({ClientInbox(id), std::move(m)});
}

// The rooms come in name order, as the map sorts them, so when space runs out the later names are
// missing.
void RoomRules::roomList(const std::string& id, const Client& c, std::vector<Send>& out) const {
    Json list = Json::array();
    size_t bytes = 0;
    for (const auto& [rid, room] : rooms_) {
        if (std::get<0>(rid) != c.app || std::get<1>(rid) != c.version) continue;
        Json entry{{"name", std::get<2>(rid)}, {"players", room.players.size()}};
        bytes += Dump(entry).size() + 1;
        // A lobby of more rooms than a message holds lists those that fit.
        if (bytes + kEnvelope > maxMessage) break;
        list.push_back(std::move(entry));
    }
    out.push_back({ClientInbox(id), Json{{"op", "rooms"}, {"rooms", std::move(list)}}});
}

// Sends each waiting client the whole list again rather than the difference.
void RoomRules::lobbyChanged(const std::string& app, const std::string& version, std::vector<Send>& out,
                             const std::string& skip) const {
    for (const auto& [id, c] : clients_)
        if (id != skip && !c.inRoom && c.app == app && c.version == version) roomList(id, c, out);
}

bool RoomRules::present(const Room& room, int actor) const {
    return std::any_of(room.players.begin(), room.players.end(), [&](const RoomPlayer& p) { return p.actor == actor; });
}

int RoomRules::controller(const Room& room, const RoomObject& o) const {
    return o.owner != 0 ? o.owner : room.master;
}

void RoomRules::compact(Room& room, const RoomEvent& e, Json& values, double now) {
    auto& kept = room.texts[e.view];
    // Only grows, so a shorter packet does not lose the texts of later places.
    if (kept.size() < e.values.size()) kept.resize(e.values.size());
    for (size_t i = 0; i < e.values.size(); ++i) {
        const auto* text = std::get_if<std::string>(&e.values[i]);
        if (!text || text->size() < kRepeatMinBytes) continue;
        Room::Text& k = kept[i];
        // The age counts from the last full sending, and a marker does not renew it: a text sent
        // in full at 10.0 goes as a marker at 10.5 and in full again at 11.0.
        if (!k.text.empty() && k.text == *text && now - k.at < kRepeatRefreshSeconds) {
            values[i] = RepeatMarker();
            continue;
        }
        k.text = *text;
        k.at = now;
    }
}

// The pointer leads into room.objects and holds only until that list changes.
const RoomObject* RoomRules::findObject(const Room& room, int view) const {
    for (const auto& o : room.objects)
        if (o.view == view) return &o;
    return nullptr;
}

}  // namespace engine::net
