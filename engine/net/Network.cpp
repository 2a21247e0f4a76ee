/*
 * Ties a room client to the scene through one process-wide state: the client, a table from view id
 * to component, and the identity of the object being spawned. Each Service first writes the
 * streams of the objects this client runs, then lets the client deliver, and the bridge turns what
 * it is told into spawns, destroys, stream reads and calls. A spawn passes its view id through a
 * pending slot that NetworkView::Awake takes, so the slot has to be filled before the template is
 * instantiated. A client replaced within its own service is parked until that service returns.
 */
#include "engine/net/Network.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/MqttRoomClient.h"

namespace engine::net {

REGISTER_COMPONENT(NetworkView)

namespace {

// Identity on its way to a new view: Spawn fills it, and the first NetworkView to wake takes it.
struct Pending {
    int view = 0;
    std::string prefab;
};

struct State {
    std::unique_ptr<RoomClient> client;
    // A client replaced while it was telling its listener ends after that.
    std::vector<std::unique_ptr<RoomClient>> retired;
    // Weak, so the table keeps no component alive; an entry may have expired, which Find checks.
    std::map<int, std::weak_ptr<Component>> views;
    std::optional<Pending> pending;
    // Method names already warned about, so that a call repeated many times a second logs once
    // until Reset.
    std::set<std::string> unknownCalls;
    // Far in the past, so the first Service that may write does so without waiting.
    double lastWrite = -1.0e9;
    int connects = 0;
    int depth = 0;  // within a client's service
    // Handle of the frame system, 0 until it is added. Reset leaves it alone, so the service is
    // not registered twice.
    int system = 0;
};

State& state() {
    static State s;
    return s;
}

// Every live networked component, taken before any is told (a callback may destroy objects).
std::vector<std::weak_ptr<Component>> networked() {
    std::vector<std::weak_ptr<Component>> out;
    World::Get().ForEachBehaviour([&](Behaviour* b) {
        if (dynamic_cast<NetworkBehaviour*>(b) && b->gameObject && b->gameObject->alive())
            out.push_back(b->weak_from_this());
    });
    return out;
}

// Locks each reference just before its call and checks it again, so a component destroyed by an
// earlier callback is skipped. One created during the round is not in the snapshot and misses this
// callback.
template <class F>
void tellAll(F&& f) {
    for (auto& w : networked())
        if (auto c = w.lock(); c && c->alive())
            if (auto* nb = dynamic_cast<NetworkBehaviour*>(c.get())) f(*nb);
}

// Room-wide events go to each networked component through tellAll; object events go to one view,
// looked up by id. An object that was skipped at spawn has no view, so its streams, calls and
// destruction end quietly here.
class Bridge : public RoomListener {
public:
    void OnConnectedToMaster() override { tellAll([](NetworkBehaviour& b) { b.OnConnectedToMaster(); }); }
    void OnJoinedLobby() override { tellAll([](NetworkBehaviour& b) { b.OnJoinedLobby(); }); }
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
        tellAll([&](NetworkBehaviour& b) { b.OnRoomListUpdate(rooms); });
    }
    void OnJoinedRoom() override { tellAll([](NetworkBehaviour& b) { b.OnJoinedRoom(); }); }
    void OnJoinRoomFailed(const std::string& code) override {
        tellAll([&](NetworkBehaviour& b) { b.OnJoinRoomFailed(code); });
    }
    void OnCreateRoomFailed(const std::string& code) override {
        tellAll([&](NetworkBehaviour& b) { b.OnCreateRoomFailed(code); });
    }
    void OnLeftRoom() override { tellAll([](NetworkBehaviour& b) { b.OnLeftRoom(); }); }
    void OnDisconnected(const std::string& cause) override {
        tellAll([&](NetworkBehaviour& b) { b.OnDisconnected(cause); });
    }
    void OnPlayerEnteredRoom(const RoomPlayer& p) override {
        tellAll([&](NetworkBehaviour& b) { b.OnPlayerEnteredRoom(p); });
    }
    void OnPlayerLeftRoom(const RoomPlayer& p) override {
        tellAll([&](NetworkBehaviour& b) { b.OnPlayerLeftRoom(p); });
    }
    void OnMasterClientSwitched(const RoomPlayer& p) override {
        tellAll([&](NetworkBehaviour& b) { b.OnMasterClientSwitched(p); });
    }
    void OnObjectCreated(const RoomObject& o) override { Network::Spawn(o); }
    void OnObjectDestroyed(int view) override {
        if (NetworkView* v = Network::Find(view)) World::Get().Destroy(v->gameObject);
    }
    void OnStream(int view, int sender, const std::vector<RoomValue>& values) override {
        NetworkView* v = Network::Find(view);
        if (!v) return;
        NetworkStream stream(false, sender);
        // A copy, because the stream hands out mutable values while the listener gets a const
        // list.
        stream.values() = values;
        for (auto* b : v->gameObject->GetComponents<NetworkBehaviour>()) {
            if (!b->ObservesStream()) continue;
            // Each observer reads its own values from where the one before stopped.
            b->OnNetworkStream(stream);
        }
    }
    void OnCall(int view, int sender, const std::string& method, const std::vector<RoomValue>& args) override {
        NetworkView* v = Network::Find(view);
        if (!v) return;
        // Answer returns false only when no operation ran, so none can have destroyed the object
        // before its name is read below. The insert comes second, so answered methods are not
        // recorded.
        if (!v->Answer(method, args, RpcInfo{sender, view}) && state().unknownCalls.insert(method).second)
            Log::Warning("Network: a call to '" + method + "' that no component of '" + v->gameObject->name +
                         "' answers was dropped");
    }
};

Bridge& bridge() {
    static Bridge b;
    return b;
}

void ensureSystem() {
    auto& s = state();
    if (!s.system) s.system = World::Get().AddSystem(Phase::Input, [] { Network::Service(); });
}

const ClassState resetNetwork("Network", [] { Network::Reset(); });

}  // namespace

void NetworkStream::SendNext(const RoomValue& v) { values_.push_back(v); }

// ---------------- the client ----------------

RoomClient& Network::Client() {
    auto& s = state();
    // Makes the MQTT client only when none is set, so one handed to Use earlier is kept.
    if (!s.client) {
        s.client = std::make_unique<MqttRoomClient>();
        s.client->listener = &bridge();
    }
    ensureSystem();
    return *s.client;
}

// Lets callers ask first, since Client() would create a client as a side effect.
bool Network::HasClient() { return state().client != nullptr; }

// The old client loses its listener first. It is then parked if a service is running, or else
// destroyed by the assignment. Passing null leaves no client, and the next Client() call makes
// one.
void Network::Use(std::unique_ptr<RoomClient> client) {
    auto& s = state();
    if (s.client) {
        s.client->listener = nullptr;
        if (s.depth > 0) s.retired.push_back(std::move(s.client));
    }
    s.client = std::move(client);
    if (s.client) s.client->listener = &bridge();
    ensureSystem();
}

void Network::Reset() {
    auto& s = state();
    if (s.client) {
        // Detached before Disconnect, so the components are not told of this disconnection.
        s.client->listener = nullptr;
        s.client->Disconnect();
    }
    // Within a service the client is still on the call stack, so it is moved aside and Service
    // frees it on the way out; the reset below then finds nothing.
    if (s.depth > 0 && s.client) s.retired.push_back(std::move(s.client));
    s.client.reset();
    if (s.depth == 0) s.retired.clear();
    // The depth is not cleared with the rest, because a Service that is still running has yet to
    // decrement it.
    s.views.clear();
    s.pending.reset();
    s.unknownCalls.clear();
    s.lastWrite = -1.0e9;
    s.connects = 0;
}

// True means only that connecting has started; success or failure comes later through the
// listener.
bool Network::Connect(const std::string& appId, const std::string& gameVersion) {
    bool ok = Client().Connect(appId, gameVersion);
    if (ok) ++state().connects;
    return ok;
}

int Network::Connects() { return state().connects; }

// The cast tells the real service from a fake, which is not live in any state.
bool Network::IsLive() {
    auto& s = state();
    return s.client && s.client->State() != RoomState::Disconnected &&
           dynamic_cast<MqttRoomClient*>(s.client.get()) != nullptr;
}

void Network::Service() {
    auto& s = state();
    if (!s.client) return;
    RoomClient& c = *s.client;
    // The owner's streams, at the serialisation rate; sent with this service's batch.
    if (c.InRoom() && c.IsMessageQueueRunning() && c.serializationRate > 0 &&
        Time::unscaledTime - s.lastWrite + 1e-6 >= 1.0 / c.serializationRate) {
        // At a rate of 5 the interval is 0.2 s, and the 1e-6 slack admits a frame that falls short
        // by rounding. Since the current time is stored and not the due time, a write that comes
        // 0.05 s late moves the next one by 0.05 s too, and missed writes are not made up.
        s.lastWrite = Time::unscaledTime;
        for (NetworkView* v : Views()) {
            if (!v->IsMine()) continue;
            NetworkStream stream(true, c.LocalActor());
            for (auto* b : v->gameObject->GetComponents<NetworkBehaviour>())
                if (b->ObservesStream() && b->isActiveAndEnabled()) b->OnNetworkStream(stream);
            // A view whose observers wrote nothing sends no packet.
            if (stream.Count()) c.Stream(v->viewID(), std::move(stream.values_));
        }
    }
    // While depth is above zero, Use and Reset park the client instead of freeing it, so c stays
    // valid until its Service returns.
    ++s.depth;
    c.Service();
    --s.depth;
    if (s.depth == 0) s.retired.clear();
}

// ---------------- objects ----------------

GameObject* Network::Spawn(const RoomObject& o) {
    auto& s = state();
    // Clients may run different content (a park without the season's objects):
    // an object this client has no template for is left out here, not an error.
    if (!SceneLoader::HasTemplate(PrefabPath(o.prefab))) {
        Log::Warning("Network: no template for the room object '" + o.prefab + "' here: skipped");
        return nullptr;
    }
    // Filled right before instantiating, because the view's Awake runs inside that call and reads
    // it.
    s.pending = Pending{o.view, o.prefab};
    GameObject* go = engine::Instantiate(PrefabPath(o.prefab), o.position, o.rotation);
    // A template without a NetworkView leaves the slot untaken; clearing it keeps the next view
    // that wakes from adopting this id.
    s.pending.reset();
    if (go && !go->GetComponent<NetworkView>()) {
        Log::Error("Network: the template of '" + o.prefab + "' has no NetworkView");
        World::Get().Destroy(go);
        return nullptr;
    }
    return go;
}

GameObject* Network::Instantiate(const std::string& prefab, const glm::vec3& position, const glm::quat& rotation,
                                 int group) {
    RoomClient& c = Client();
    int view = c.Instantiate(prefab, position, rotation, group, false);
    if (!view) {
        Log::Warning("Network: '" + prefab + "' can be instantiated only in a room");
        return nullptr;
    }
    // The dereference relies on the client having recorded the object before it returned a nonzero
    // id.
    GameObject* go = Spawn(*c.FindObject(view));
    // With no scene object here, the room's object is withdrawn too, so the others do not keep one
    // that this client cannot run.
    if (!go) c.Destroy(view);
    return go;
}

GameObject* Network::InstantiateRoomObject(const std::string& prefab, const glm::vec3& position,
                                           const glm::quat& rotation, int group) {
    RoomClient& c = Client();
    // The last argument asks for a room object, which gives 0 unless this client is the master.
    int view = c.Instantiate(prefab, position, rotation, group, true);
    if (!view) {
        Log::Warning("Network: room objects are made by the master client in a room");
        return nullptr;
    }
    GameObject* go = Spawn(*c.FindObject(view));
    if (!go) c.Destroy(view);
    return go;
}

bool Network::Destroy(GameObject* object) {
    auto* v = object ? object->GetComponent<NetworkView>() : nullptr;
    if (!v || !HasClient() || !v->IsMine()) return false;
    // The view id is read while the component still exists, so the room is told before the scene
    // object goes.
    Client().Destroy(v->viewID());
    World::Get().Destroy(object);
    return true;
}

NetworkView* Network::Find(int view) {
    auto& s = state();
    auto it = s.views.find(view);
    if (it == s.views.end()) return nullptr;
    auto c = it->second.lock();
    if (!c || !c->alive()) return nullptr;
    // The cast holds because registerView alone fills the table. The raw pointer does not keep the
    // view alive.
    return static_cast<NetworkView*>(c.get());
}

std::vector<NetworkView*> Network::Views() {
    std::vector<NetworkView*> out;
    auto& s = state();
    if (!s.client) return out;
    // Walks the client's list and not the table, which is sorted by id; objects without a live
    // view here are left out.
    for (const auto& o : s.client->Objects())
        if (NetworkView* v = Find(o.view)) out.push_back(v);
    return out;
}

void Network::LoadLevel(const std::string& scene) {
    // Stopped before the load, so that the room's messages do not land on the scene that is going
    // away.
    if (HasClient() && Client().InRoom()) Client().SetMessageQueueRunning(false);
    SceneManager::LoadScene(scene);
}

void Network::SetMessageQueueRunning(bool running) {
    if (HasClient()) Client().SetMessageQueueRunning(running);
}

void Network::registerView(NetworkView* v) { state().views[v->view_] = v->weak_from_this(); }

void Network::forgetView(NetworkView* v) {
    auto& s = state();
    auto it = s.views.find(v->view_);
    // Erases the entry only if it still points to this view, as a newer one may have registered
    // under the same id.
    if (it != s.views.end() && it->second.lock().get() == v) s.views.erase(it);
}

// ---------------- views ----------------

void NetworkView::Awake() {
    auto& s = state();
    // Such a view keeps id 0, which makes RPC, IsMine and OnDestroy do nothing for it.
    if (!s.pending) {
        Log::Warning("NetworkView: '" + gameObject->name + "' was not made by the room; it stays offline");
        return;
    }
    view_ = s.pending->view;
    prefab_ = s.pending->prefab;
    s.pending.reset();  // one view per instantiated object
    Network::registerView(this);
}

void NetworkView::OnDestroy() {
    if (view_) Network::forgetView(this);
}

int NetworkView::Owner() const {
    if (!Network::HasClient()) return 0;
    // Asked anew each time and not cached, so a change of owner shows at once.
    const RoomObject* o = Network::Client().FindObject(view_);
    return o ? o->owner : 0;
}

bool NetworkView::IsRoomObject() const {
    if (!Network::HasClient()) return false;
    const RoomObject* o = Network::Client().FindObject(view_);
    return o && o->roomObject;
}

bool NetworkView::IsMine() const {
    if (!view_ || !Network::HasClient()) return false;
    RoomClient& c = Network::Client();
    const RoomObject* o = c.FindObject(view_);
    // An owner of 0 falls to the master: if the master is actor 3, this is true on actor 3 alone.
    return o && c.IsMine(*o);
}

void NetworkView::RPC(const std::string& method, RpcTarget target, RpcArgs args) {
    if (!view_ || !Network::HasClient()) return;
    // With All the operation runs before this returns, so it may already have destroyed the
    // object.
    Network::Client().Call(view_, method, target, std::move(args));
}

// A name registered twice keeps both operations, and Answer runs them in order. Nothing removes an
// entry, so whatever run captures has to stay valid as long as the view can be called.
void NetworkView::RegisterRpc(const std::string& method, std::function<void(const RpcArgs&, const RpcInfo&)> run) {
    rpcs_.emplace_back(method, std::move(run));
}

bool NetworkView::Answer(const std::string& method, const RpcArgs& args, const RpcInfo& info) {
    auto rpcs = rpcs_;  // an operation may register more, or destroy the object
    bool ran = false;
    for (auto& [name, run] : rpcs)
        if (name == method) {
            run(args, info);
            ran = true;
        }
    return ran;
}

NetworkView* NetworkBehaviour::networkView() {
    // A failed lookup is not remembered, so a view added later is still found.
    if (!view_ || !view_->alive()) view_ = gameObject->GetComponent<NetworkView>();
    return view_;
}

}  // namespace engine::net
