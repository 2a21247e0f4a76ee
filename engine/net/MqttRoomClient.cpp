#include "engine/net/MqttRoomClient.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include <mosquitto.h>

#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"

namespace engine::net {

using namespace RoomProtocol;

namespace {
// The broker is asked for a ping after this long without traffic, and drops a
// client (sending its last will) after half as long again.
constexpr int kKeepAliveSeconds = 10;
// Packets one service reads at most, so that a flood cannot hold the frame.
constexpr int kMaxReadsPerService = 4000;
constexpr size_t kMaxSecret = 128;

void libraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        mosquitto_lib_init();
        std::atexit([] { mosquitto_lib_cleanup(); });
    });
}

bool isSecret(const std::string& s) {
    if (s.empty() || s.size() > kMaxSecret) return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}
}  // namespace

// ---------------- settings ----------------

bool MqttRoomSettings::ParseBroker(const std::string& text, std::string& host, int& port) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    std::string h = text.substr(0, colon), p = text.substr(colon + 1);
    if (p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos) return false;
    int n = std::atoi(p.c_str());
    if (n < 1 || n > 65535) return false;
    host = h;
    port = n;
    return true;
}

MqttRoomSettings MqttRoomSettings::FromSettings() {
    MqttRoomSettings s;
    std::string broker = Settings::Get(kBrokerSetting);
    if (!broker.empty() && !ParseBroker(broker, s.host, s.port))
        Log::Error("Room: the setting " + std::string(kBrokerSetting) + " is not host:port");
    s.signUpUrl = Settings::Get(kSignUpSetting);
    return s;
}

// ---------------- client ----------------

MqttRoomClient::MqttRoomClient(MqttRoomSettings settings)
    : settings_(std::move(settings)), alive_(std::make_shared<MqttRoomClient*>(this)) {
    libraryOnce();
}

MqttRoomClient::~MqttRoomClient() {
    alive_.reset();
    listener = nullptr;
    if (State() != RoomState::Disconnected) Disconnect();
    closeBroker();
}

bool MqttRoomClient::loadCredentials() {
    if (!id_.empty() && !secret_.empty()) return true;
    if (settings_.preferencesKey.empty()) return false;
    std::string id = PlayerPrefs::GetString(settings_.preferencesKey + "ClientId");
    std::string secret = PlayerPrefs::GetString(settings_.preferencesKey + "ClientSecret");
    if (!IsClientId(id) || !isSecret(secret)) return false;
    id_ = id;
    secret_ = secret;
    return true;
}

void MqttRoomClient::storeCredentials() {
    if (settings_.preferencesKey.empty()) return;
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetString(settings_.preferencesKey + "ClientId", id_);
    PlayerPrefs::SetString(settings_.preferencesKey + "ClientSecret", secret_);
    t.Commit();
}

void MqttRoomClient::forgetCredentials() {
    id_.clear();
    secret_.clear();
    if (settings_.preferencesKey.empty()) return;
    PlayerPrefs::DeleteKey(settings_.preferencesKey + "ClientId");
    PlayerPrefs::DeleteKey(settings_.preferencesKey + "ClientSecret");
}

bool MqttRoomClient::transportOpen() {
    lostCause_.clear();
    inbox_.clear();
    subscribed_.clear();
    retriedSignUp_ = false;
    if (loadCredentials()) return openBroker();
    if (settings_.signUpUrl.empty()) {
        Log::Error("Room: no sign-up address (setting " + std::string(MqttRoomSettings::kSignUpSetting) + ")");
        return false;
    }
    signUp();
    return true;
}

void MqttRoomClient::signUp() {
    HttpRequest req;
    req.method = "POST";
    req.url = settings_.signUpUrl;
    req.headers["Content-Type"] = "application/json";
    req.body = "{}";
    req.timeoutSeconds = 10.0f;
    req.maxAnswerBytes = 4096;
    std::weak_ptr<MqttRoomClient*> alive = alive_;
    Http::Send(req, [alive](const HttpResponse& r) {
        if (auto self = alive.lock()) (*self)->signedUp(r.ok, r.body);
    });
}

void MqttRoomClient::signedUp(bool ok, const std::string& body) {
    if (State() != RoomState::Connecting || mosq_) return;
    if (!ok) return lost("SignUpFailed");
    auto j = Parse(body, 4096);
    std::string id, secret;
    if (!j || !GetString(*j, "id", id) || !IsClientId(id) || !GetString(*j, "secret", secret) || !isSecret(secret))
        return lost("SignUpFailed");
    id_ = id;
    secret_ = secret;
    storeCredentials();
    openBroker();
}

bool MqttRoomClient::openBroker() {
    closeBroker();
    up_ = false;
    mosq_ = mosquitto_new(id_.c_str(), true, this);
    if (!mosq_) {
        lost("ConnectFailed");
        return true;
    }
    mosquitto_username_pw_set(mosq_, id_.c_str(), secret_.c_str());
    std::string will = Dump(Json{{"op", "drop"}});
    mosquitto_will_set(mosq_, KeeperInbox(id_).c_str(), static_cast<int>(will.size()), will.data(), 0, false);
    mosquitto_connect_callback_set(mosq_, &MqttRoomClient::onConnect);
    mosquitto_disconnect_callback_set(mosq_, &MqttRoomClient::onDisconnect);
    mosquitto_message_callback_set(mosq_, &MqttRoomClient::onMessageCb);
    mosquitto_subscribe_callback_set(mosq_, &MqttRoomClient::onSubscribe);
    if (mosquitto_connect_async(mosq_, settings_.host.c_str(), settings_.port, kKeepAliveSeconds) !=
        MOSQ_ERR_SUCCESS)
        lost("ConnectFailed");
    return true;
}

void MqttRoomClient::closeBroker() {
    if (!mosq_) return;
    mosquitto_destroy(mosq_);
    mosq_ = nullptr;
    up_ = false;
    upOwed_ = false;
}

void MqttRoomClient::lost(const std::string& cause) {
    // The next poll closes the connection: this may run inside libmosquitto's loop.
    if (lostCause_.empty()) lostCause_ = cause;
}

void MqttRoomClient::transportClose(bool clean) {
    if (mosq_ && clean && up_) {
        mosquitto_disconnect(mosq_);
        // The goodbye and the disconnect go out before the socket closes.
        for (int i = 0; i < 20 && mosquitto_want_write(mosq_); ++i) mosquitto_loop(mosq_, 0, 1);
    }
    closeBroker();
    lostCause_.clear();
    inbox_.clear();
}

void MqttRoomClient::DropConnection() {
    if (!mosq_) return;
    // Closing the socket without a disconnect: the broker sends the last will.
    closeBroker();
    onTransportLost("ConnectionLost");
}

bool MqttRoomClient::PublishRaw(const std::string& topic, const std::string& payload) {
    return transportPublish(topic, payload);
}

void MqttRoomClient::transportPoll() {
    if (mosq_) {
        for (int i = 0; i < kMaxReadsPerService && mosq_; ++i) {
            int rc = mosquitto_loop(mosq_, 0, 1);

            if (rc != MOSQ_ERR_SUCCESS) {
                lost(up_ ? "ConnectionLost" : "ConnectFailed");
                break;
            }
            pollfd p{mosquitto_socket(mosq_), POLLIN, 0};
            if (p.fd < 0 || poll(&p, 1, 0) <= 0) break;
        }
    }
    // What the callbacks noted, in order, now that libmosquitto is out of the way.
    if (signUpAgain_) {
        signUpAgain_ = false;
        retriedSignUp_ = true;
        forgetCredentials();
        closeBroker();
        signUp();
    }
    auto subscribed = std::move(subscribed_);
    subscribed_.clear();
    if (upOwed_) {
        upOwed_ = false;
        onTransportUp(id_);
    }
    for (int mid : subscribed) onSubscribed(mid);
    auto inbox = std::move(inbox_);
    inbox_.clear();
    for (auto& [topic, payload] : inbox) {
        if (State() == RoomState::Disconnected) break;
        onMessage(topic, payload);
    }
    if (!lostCause_.empty()) {
        std::string cause = lostCause_;
        lostCause_.clear();
        closeBroker();
        onTransportLost(cause);
    }
}

bool MqttRoomClient::transportPublish(const std::string& topic, const std::string& payload) {
    if (!mosq_ || !up_) return false;
    int rc = mosquitto_publish(mosq_, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 0,
                               false);
    return rc == MOSQ_ERR_SUCCESS;
}

int MqttRoomClient::transportSubscribe(const std::string& filter) {
    int mid = -1;
    if (mosq_ && mosquitto_subscribe(mosq_, &mid, filter.c_str(), 0) != MOSQ_ERR_SUCCESS) return -1;
    return mid;
}

void MqttRoomClient::transportUnsubscribe(const std::string& filter) {
    if (mosq_ && up_) mosquitto_unsubscribe(mosq_, nullptr, filter.c_str());
}

// ---------------- libmosquitto's callbacks (within mosquitto_loop) ----------------

void MqttRoomClient::onConnect(mosquitto*, void* p, int rc) {
    auto* self = static_cast<MqttRoomClient*>(p);

    if (rc == 0) {
        self->up_ = true;
        self->upOwed_ = true;
        return;
    }
    // 4: bad user name or password, 5: not authorised: the kept sign-up is unknown here.
    if ((rc == 4 || rc == 5) && !self->retriedSignUp_ && !self->settings_.signUpUrl.empty()) {
        self->signUpAgain_ = true;
        return;
    }
    self->lost(rc == 4 || rc == 5 ? "NotAuthorised" : "ConnectRefused");
}

void MqttRoomClient::onDisconnect(mosquitto*, void* p, int rc) {
    auto* self = static_cast<MqttRoomClient*>(p);
    if (rc != 0 && self->lostCause_.empty()) self->lostCause_ = "ConnectionLost";
}

void MqttRoomClient::onMessageCb(mosquitto*, void* p, const mosquitto_message* m) {
    auto* self = static_cast<MqttRoomClient*>(p);
    if (!m || !m->topic || m->payloadlen < 0 || static_cast<size_t>(m->payloadlen) > kMaxRoomMessage) return;
    self->inbox_.emplace_back(m->topic, std::string(static_cast<const char*>(m->payload), m->payloadlen));
}

void MqttRoomClient::onSubscribe(mosquitto*, void* p, int mid, int count, const int* granted) {
    auto* self = static_cast<MqttRoomClient*>(p);
    for (int i = 0; i < count; ++i)
        if (granted[i] > 2) {
            Log::Warning("Room: the broker refused a subscription");
            return;
        }
    self->subscribed_.push_back(mid);
}

}  // namespace engine::net
