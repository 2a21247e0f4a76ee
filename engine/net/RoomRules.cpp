#include "engine/net/RoomRules.h"

#include <algorithm>

namespace engine::net {

using namespace RoomProtocol;

void RoomRules::Handle(const std::string& sender, const Json& r, std::vector<Send>& out) {
    if (!IsClientId(sender) || !r.is_object()) return;
    std::string op;
    if (!GetString(r, "op", op)) return;
    if (op == "hello") return hello(sender, r, out);
    if (op == "drop") return Dropped(sender, out);
    auto it = clients_.find(sender);
    if (it == clients_.end()) {
        if (op != "bye") refuse(sender, "NoHello", 0, out);
        return;
    }
    Client& c = it->second;
    if (op == "bye") {
        if (c.inRoom) leaveRoom(sender, c, false, out);
        clients_.erase(it);
        return;
    }
    if (op == "join") return join(sender, c, r, out);
    if (op == "leave") {
        if (!c.inRoom) return refuse(sender, "NotInRoom", 0, out);
        leaveRoom(sender, c, false, out);
        out.push_back({ClientInbox(sender), Json{{"op", "left"}}});
        roomList(sender, c, out);
        return;
    }
    if (op == "create") return createObject(sender, c, r, out);
    if (op == "destroy") return destroyObject(sender, c, r, out);
    if (op == "owner") return setOwner(sender, c, r, out);
    refuse(sender, "UnknownRequest", 0, out);
}

void RoomRules::Dropped(const std::string& sender, std::vector<Send>& out) {
    auto it = clients_.find(sender);
    if (it == clients_.end()) return;
    if (it->second.inRoom) leaveRoom(sender, it->second, true, out);
    clients_.erase(it);
}

void RoomRules::hello(const std::string& id, const Json& r, std::vector<Send>& out) {
    std::string app, version, name;
    if (!GetString(r, "app", app) || !IsName(app, false) || !GetString(r, "ver", version) ||
        !IsName(version, false) || !GetString(r, "name", name) || !IsName(name, true))
        return refuse(id, "BadHello", 0, out);
    // A second hello is a new connection of the same install: the old one is gone.
    if (auto it = clients_.find(id); it != clients_.end() && it->second.inRoom) leaveRoom(id, it->second, true, out);
    Client& c = clients_[id];
    c = Client{};
    c.app = app;
    c.version = version;
    c.name = name;
    out.push_back({ClientInbox(id), Json{{"op", "welcome"}}});
    roomList(id, c, out);
}

void RoomRules::join(const std::string& id, Client& c, const Json& r, std::vector<Send>& out) {
    std::string name, mode;
    if (!GetString(r, "room", name) || !IsName(name, false) || !GetString(r, "mode", mode) ||
        (mode != "join" && mode != "create" && mode != "joinOrCreate"))
        return refuse(id, "BadJoin", 0, out);
    bool create = mode == "create";
    auto fail = [&](const char* code) {
        out.push_back({ClientInbox(id), Json{{"op", "joinFailed"}, {"code", code}, {"create", create}}});
    };
    if (c.inRoom) return fail("InRoom");
    // The name the player goes by now (it may have been set after the hello).
    if (std::string nick; GetString(r, "name", nick)) {
        if (!IsName(nick, true)) return refuse(id, "BadJoin", 0, out);
        c.name = nick;
    }
    RoomId rid{c.app, c.version, name};
    auto it = rooms_.find(rid);
    if (it == rooms_.end() && mode == "join") return fail("NoRoom");
    if (it != rooms_.end() && mode == "create") return fail("Exists");
    if (it != rooms_.end()) {
        const Room& room = it->second;
        if (!c.name.empty())
            for (const auto& p : room.players)
                if (p.name == c.name) return fail("NameTaken");
        if (room.nextActor > kMaxActor) return fail("RoomFull");
    } else {
        Room room;
        room.key = RoomKey(c.app, c.version, name);
        room.number = nextRoomNumber_++;
        it = rooms_.emplace(rid, std::move(room)).first;
    }
    Room& room = it->second;
    RoomPlayer p{room.nextActor++, c.name, id};
    if (room.players.empty()) room.master = p.actor;
    announce(room, Json{{"op", "enter"}, {"player", EncodePlayer(p)}}, out);
    room.players.push_back(p);
    c.inRoom = true;
    c.room = rid;
    c.actor = p.actor;

    Json players = Json::array(), objects = Json::array();
    for (const auto& q : room.players) players.push_back(EncodePlayer(q));
    for (const auto& o : room.objects) objects.push_back(EncodeObject(o));
    out.push_back({ClientInbox(id), Json{{"op", "joined"},
                                         {"room", name},
                                         {"n", room.number},
                                         {"actor", p.actor},
                                         {"master", room.master},
                                         {"seq", room.seq},
                                         {"players", std::move(players)},
                                         {"objects", std::move(objects)}}});
    lobbyChanged(c.app, c.version, out);
}

void RoomRules::createObject(const std::string& id, Client& c, const Json& r, std::vector<Send>& out) {
    RoomObject o;
    if (!c.inRoom || !r.contains("obj") || !DecodeObject(r["obj"], o)) return refuse(id, "BadObject", 0, out);
    Room& room = rooms_.at(c.room);
    // A client names its views from its own range, so that it can use them at once.
    if (o.view / kViewsPerActor != c.actor || o.view % kViewsPerActor == 0)
        return refuse(id, "ViewNotYours", o.view, out);
    for (const auto& e : room.objects)
        if (e.view == o.view) return refuse(id, "ViewTaken", o.view, out);
    if (o.roomObject && room.master != c.actor) return refuse(id, "NotMaster", o.view, out);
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
    if (controller(room, *it) != c.actor) return refuse(id, "NotYours", view, out);
    room.objects.erase(it);
    announce(room, Json{{"op", "destroy"}, {"view", view}}, out);
}

void RoomRules::setOwner(const std::string& id, Client& c, const Json& r, std::vector<Send>& out) {
    int view = 0, owner = 0;
    if (!c.inRoom || !GetInt(r, "view", view) || !GetInt(r, "owner", owner)) return refuse(id, "BadOwner", 0, out);
    Room& room = rooms_.at(c.room);
    auto it = std::find_if(room.objects.begin(), room.objects.end(), [&](const RoomObject& o) { return o.view == view; });
    if (it == room.objects.end()) return refuse(id, "NoView", view, out);
    if (controller(room, *it) != c.actor && room.master != c.actor) return refuse(id, "NotYours", view, out);
    if (owner != 0 && !present(room, owner)) return refuse(id, "NoSuchActor", view, out);
    if (owner == 0 && !it->roomObject) return refuse(id, "NoSuchActor", view, out);
    it->owner = owner;
    announce(room, Json{{"op", "owner"}, {"view", view}, {"owner", owner}}, out);
}

void RoomRules::leaveRoom(const std::string& id, Client& c, bool dropped, std::vector<Send>& out) {
    auto rit = rooms_.find(c.room);
    c.inRoom = false;
    int actor = c.actor;
    c.actor = 0;
    if (rit == rooms_.end()) return;
    Room& room = rit->second;
    std::string app = std::get<0>(rit->first), version = std::get<1>(rit->first);

    // The leaver's player objects go; what it ran of the others goes back.
    std::vector<RoomObject> kept;
    for (auto& o : room.objects) {
        if (!o.roomObject && o.creator == actor) {
            announce(room, Json{{"op", "destroy"}, {"view", o.view}}, out);
            continue;
        }
        if (o.owner == actor) {
            o.owner = o.roomObject ? 0 : o.creator;
            announce(room, Json{{"op", "owner"}, {"view", o.view}, {"owner", o.owner}}, out);
        }
        kept.push_back(o);
    }
    room.objects = std::move(kept);
    room.players.erase(std::remove_if(room.players.begin(), room.players.end(),
                                      [&](const RoomPlayer& p) { return p.actor == actor; }),
                       room.players.end());
    announce(room, Json{{"op", "leave"}, {"actor", actor}, {"dropped", dropped}}, out);
    if (room.players.empty()) {
        rooms_.erase(rit);
    } else if (room.master == actor) {
        // Players are kept by actor, so the first is the lowest.
        room.master = room.players.front().actor;
        announce(room, Json{{"op", "master"}, {"actor", room.master}}, out);
    }
    lobbyChanged(app, version, out, id);
}

void RoomRules::announce(Room& room, Json message, std::vector<Send>& out) {
    message["n"] = room.number;
    message["seq"] = ++room.seq;
    out.push_back({Announcements(room.key), std::move(message)});
}

void RoomRules::refuse(const std::string& id, const std::string& why, int view, std::vector<Send>& out) {
    Json m{{"op", "refused"}, {"why", why}};
    if (view) m["view"] = view;
    out.push_back({ClientInbox(id), std::move(m)});
}

void RoomRules::roomList(const std::string& id, const Client& c, std::vector<Send>& out) const {
    Json list = Json::array();
    for (const auto& [rid, room] : rooms_)
        if (std::get<0>(rid) == c.app && std::get<1>(rid) == c.version)
            list.push_back(Json{{"name", std::get<2>(rid)}, {"players", room.players.size()}});
    out.push_back({ClientInbox(id), Json{{"op", "rooms"}, {"rooms", std::move(list)}}});
}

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

}  // namespace engine::net
