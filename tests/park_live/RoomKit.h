#pragma once
// Room clients of one kind for a test: in process (FakeRoom) or over the
// park's services on loopback (the broker and the keeper that the ctest
// fixture started; $FARM_PARK_ENV names their park.env).
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/net/FakeChat.h"
#include "engine/net/FakeRoom.h"
#include "engine/net/MqttChatClient.h"
#include "engine/net/MqttRoomClient.h"

namespace parktest {

using namespace engine::net;

// Records what a client was told, one short line per call.
struct Recorder : RoomListener {
    std::vector<std::string> lines;
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnJoinRoomFailed(const std::string& code) override { lines.push_back("joinFailed " + code); }
    void OnCreateRoomFailed(const std::string& code) override { lines.push_back("createFailed " + code); }
    void OnLeftRoom() override { lines.push_back("left"); }
    void OnDisconnected(const std::string& cause) override { lines.push_back("disconnected " + cause); }
    void OnPlayerEnteredRoom(const RoomPlayer& p) override { lines.push_back("enter " + std::to_string(p.actor)); }
    void OnPlayerLeftRoom(const RoomPlayer& p) override { lines.push_back("leave " + std::to_string(p.actor)); }
    void OnMasterClientSwitched(const RoomPlayer& p) override { lines.push_back("master " + std::to_string(p.actor)); }
    void OnObjectCreated(const RoomObject& o) override { lines.push_back("create " + std::to_string(o.view)); }
    void OnObjectDestroyed(int view) override { lines.push_back("destroy " + std::to_string(view)); }
    void OnOwnerChanged(int view, int owner) override {
        lines.push_back("owner " + std::to_string(view) + " " + std::to_string(owner));
    }
    void OnStream(int view, int sender, const std::vector<RoomValue>&) override {
        lines.push_back("stream " + std::to_string(view) + " from " + std::to_string(sender));
    }
    void OnCall(int view, int sender, const std::string& method, const std::vector<RoomValue>&) override {
        lines.push_back("call " + method + " " + std::to_string(view) + " from " + std::to_string(sender));
    }
    bool has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    // The place of the first line that starts so, -1 when none.
    int first(const std::string& prefix) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    }
};

// What a chat client was told, one short line per call.
struct ChatRecorder : ChatListener {
    std::vector<std::string> lines;
    void OnConnected() override { lines.push_back("connected"); }
    void OnDisconnected(const std::string& cause) override { lines.push_back("disconnected " + cause); }
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override {
        for (size_t i = 0; i < channels.size(); ++i)
            lines.push_back("subscribed " + channels[i] + (results[i] ? " ok" : " failed"));
    }
    void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                       const std::vector<ChatMessage>& messages) override {
        std::string line = "messages " + channel;
        for (size_t i = 0; i < messages.size(); ++i) {
            auto it = messages[i].find("msg");
            line += " [" + senders[i] + ": " + (it == messages[i].end() ? "" : it->second) + "]";
        }
        lines.push_back(line);
    }
    void OnPrivateMessage(const std::string& sender, const ChatMessage& message, const std::string&) override {
        auto it = message.find("msg");
        lines.push_back("private " + sender + ": " + (it == message.end() ? "" : it->second));
    }
    bool has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

struct ChatBox {
    std::unique_ptr<ChatSession> session;
    ChatRecorder rec;
    ChatSession* operator->() { return session.get(); }
};

enum class Kind { Fake, Broker };

struct Client {
    std::unique_ptr<RoomSession> session;
    Recorder rec;
    RoomSession* operator->() { return session.get(); }
};

class RoomKit {
public:
    explicit RoomKit(Kind kind) : kind_(kind), hub_(std::make_shared<FakeRoomHub>()) {}

    static bool BrokerAvailable(std::string& why) {
        MqttRoomSettings s;
        return brokerSettings(s, why);
    }

    // A client over the broker keeps its sign-up in the preferences under
    // `preferencesKey` when one is given, else in memory only.
    Client& Make(const std::string& nick = "", const std::string& preferencesKey = "") {
        auto c = std::make_unique<Client>();
        if (kind_ == Kind::Fake) {
            c->session = std::make_unique<FakeRoomClient>(hub_);
        } else {
            MqttRoomSettings s;
            std::string why;
            brokerSettings(s, why);
            s.preferencesKey = preferencesKey;
            c->session = std::make_unique<MqttRoomClient>(s);
        }
        c->session->listener = &c->rec;
        // Tests of the held queue ask for it; the others see the room at once.
        c->session->holdEventsAfterJoin = false;
        c->session->SetNickName(nick);
        clients_.push_back(std::move(c));
        return *clients_.back();
    }

    ChatBox& MakeChat() {
        auto c = std::make_unique<ChatBox>();
        if (kind_ == Kind::Fake) {
            c->session = std::make_unique<FakeChatClient>(hub_);
        } else {
            MqttRoomSettings s;
            std::string why;
            brokerSettings(s, why);
            c->session = std::make_unique<MqttChatClient>(s);
        }
        c->session->listener = &c->rec;
        chats_.push_back(std::move(c));
        return *chats_.back();
    }
    // Connects to the app's chat as that user and subscribes to the public channel with that much history.
    bool ChatIn(ChatBox& c, const std::string& app, const std::string& user, int history = 0) {
        if (!c->Connect(app, "1.0", user)) return false;
        if (!Until([&] { return c->CanChat(); })) return false;
        c->Subscribe({"serverChannel"}, history);
        return Until([&] { return c.rec.has("subscribed serverChannel ok"); });
    }
    void DropChat(ChatBox& c) {
        if (auto* f = dynamic_cast<FakeChatClient*>(c.session.get())) f->DropConnection();
        else static_cast<MqttChatClient*>(c.session.get())->DropConnection();
    }
    FakeRoomHub& hub() { return *hub_; }

    // One frame: posted answers (sign-up), then every client's service.
    void Pump() {
        engine::World::Get().Step(1.0f / 60.0f);
        for (auto& c : clients_) c->session->Service();
        for (auto& c : chats_) c->session->Service();
        if (kind_ == Kind::Broker) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // Generous for the broker: a loaded machine (or a sanitizer build) may be slow.
    bool Until(const std::function<bool()>& done, double seconds = 30.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int frames = 0;
        while (!done()) {
            // The fake answers in a few frames; the broker within real time.
            if (kind_ == Kind::Fake ? ++frames > 600 : std::chrono::steady_clock::now() > end) return false;
            Pump();
        }
        return true;
    }
    // Frames enough for anything in flight to arrive, for a test that something
    // did NOT arrive; what must arrive is waited for with Until.
    void Settle() {
        if (kind_ == Kind::Fake) {
            for (int i = 0; i < 10; ++i) Pump();
            return;
        }
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end) Pump();
    }

    bool ConnectAndJoin(Client& c, const std::string& room = "ParkScene") {
        c->Connect("farm-test", "0.1");
        if (!Until([&] { return c->InLobby(); })) return false;
        c->JoinOrCreateRoom(room);
        return Until([&] { return c->InRoom(); });
    }

    void Drop(Client& c) {
        if (auto* f = dynamic_cast<FakeRoomClient*>(c.session.get())) f->DropConnection();
        else static_cast<MqttRoomClient*>(c.session.get())->DropConnection();
    }
    bool PublishRaw(Client& c, const std::string& topic, const std::string& payload) {
        if (auto* f = dynamic_cast<FakeRoomClient*>(c.session.get())) return f->PublishRaw(topic, payload);
        return static_cast<MqttRoomClient*>(c.session.get())->PublishRaw(topic, payload);
    }
    void SubscribeRaw(Client& c, const std::string& filter) {
        if (auto* f = dynamic_cast<FakeRoomClient*>(c.session.get())) f->SubscribeRaw(filter);
        else static_cast<MqttRoomClient*>(c.session.get())->SubscribeRaw(filter);
    }
    Kind kind() const { return kind_; }

private:
    static bool brokerSettings(MqttRoomSettings& s, std::string& why) {
        const char* env = std::getenv("FARM_PARK_ENV");
        if (!env || !*env) {
            why = "FARM_PARK_ENV is not set (the ctest fixture park sets it)";
            return false;
        }
        std::ifstream f(env);
        std::string line;
        while (std::getline(f, line)) {
            auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            if (key == "FARM_SETTING_PARKBROKER") MqttRoomSettings::ParseBroker(value, s.host, s.port);
            if (key == "FARM_SETTING_PARKSIGNUP") s.signUpUrl = value;
        }
        s.preferencesKey = "";
        if (s.signUpUrl.empty()) {
            why = std::string("no park services in ") + env;
            return false;
        }
        return true;
    }

    Kind kind_;
    std::shared_ptr<FakeRoomHub> hub_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::vector<std::unique_ptr<ChatBox>> chats_;
};

// A test's kit of one kind, on a world reset before and after it; a test
// over the broker is skipped, with the reason, when the services are not there.
template <class Base>
class KitTest : public Base {
protected:
    void StartKit(Kind kind) {
        engine::World::Get().Reset();
        std::string why;
        if (kind == Kind::Broker && !RoomKit::BrokerAvailable(why)) GTEST_SKIP() << why;
        kit = std::make_unique<RoomKit>(kind);
    }
    void TearDown() override {
        kit.reset();
        engine::World::Get().Reset();
        // The sign-up's request worker ends here, with its thread's state.
        engine::net::Http::Shutdown();
    }
    // A name of its own for each test, so that tests that run at once never meet on the broker.
    static std::string PerTest(const std::string& prefix) {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return prefix + std::to_string(std::hash<std::string>()(test) % 1000000007);
    }
    std::unique_ptr<RoomKit> kit;
};

}  // namespace parktest
