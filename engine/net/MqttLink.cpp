/*
 * Keeps one MQTT connection alive from sign-up to loss, driven by repeated calls to Poll. Open
 * connects with kept credentials, or first posts a sign-up whose answer leads to openBroker. The
 * libmosquitto callbacks run inside mosquitto_loop and just note what happened in flags and lists;
 * Poll acts on these notes afterwards and tells the owner, in the order up, subscribed, messages,
 * lost. Failures while connecting take the same path, through lostCause_, so the owner learns of
 * them from Poll and not from Open.
 */
#include "engine/net/MqttLink.h"

#include <poll.h>

#include <cstdlib>
#include <mutex>

#include <mosquitto.h>

#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/net/RoomProtocol.h"

namespace engine::net {

using namespace RoomProtocol;

namespace {
// The broker is asked for a ping after this long without traffic, and drops a
// client (sending its last will) after half as long again.
constexpr int kKeepAliveSeconds = 10;
// Packets one poll reads at most, so that a flood cannot hold the frame.
constexpr int kMaxReadsPerPoll = 4000;
constexpr size_t kMaxSecret = 128;

// libmosquitto must be initialised before the first mosquitto_new. The cleanup waits for process
// exit, so the end of one link does not take the library from another.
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
    // The last colon splits the text: "localhost:1883" gives "localhost" and 1883. On failure host
    // and port are left untouched, so FromSettings keeps its defaults.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    std::string h = text.substr(0, colon), p = text.substr(colon + 1);
    // Five digits at most keep atoi from overflowing; "99999" passes here and fails the range
    // check.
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

// ---------------- the link ----------------

MqttLink::MqttLink(MqttRoomSettings settings, size_t maxMessage, const char* logName)
    : settings_(std::move(settings)), maxMessage_(maxMessage), logName_(logName),
      alive_(std::make_shared<MqttLink*>(this)) {
    libraryOnce();
}

MqttLink::~MqttLink() {
    // Expires the weak pointer held by a sign-up still on its way, so its answer no longer reaches
    // this link. Destroy the link on the main loop, where that answer is handled.
    alive_.reset();
    closeBroker();
}

bool MqttLink::loadCredentials() {
    if (!id_.empty() && !secret_.empty()) return true;
    if (settings_.preferencesKey.empty()) return false;
    std::string id = PlayerPrefs::GetString(settings_.preferencesKey + "ClientId");
    std::string secret = PlayerPrefs::GetString(settings_.preferencesKey + "ClientSecret");
    if (!IsClientId(id) || !isSecret(secret)) return false;
    id_ = id;
    secret_ = secret;
    return true;
}

void MqttLink::storeCredentials() {
    if (settings_.preferencesKey.empty()) return;
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetString(settings_.preferencesKey + "ClientId", id_);
    PlayerPrefs::SetString(settings_.preferencesKey + "ClientSecret", secret_);
    t.Commit();
}

// The copies in memory must go too, since loadCredentials prefers them to the preferences.
void MqttLink::forgetCredentials() {
    id_.clear();
    secret_.clear();
    if (settings_.preferencesKey.empty()) return;
    PlayerPrefs::DeleteKey(settings_.preferencesKey + "ClientId");
    PlayerPrefs::DeleteKey(settings_.preferencesKey + "ClientSecret");
}

bool MqttLink::Open() {
    lostCause_.clear();
    inbox_.clear();
    subscribed_.clear();
    retriedSignUp_ = false;
    // Must be set before signUp, because signedUp ignores an answer when the link is not opening.
    opening_ = true;
    if (loadCredentials()) return openBroker();
    if (settings_.signUpUrl.empty()) {
        opening_ = false;
        Log::Error(logName_ + ": no sign-up address (setting " + std::string(MqttRoomSettings::kSignUpSetting) + ")");
        return false;
    }
    signUp();
    return true;
}

void MqttLink::signUp() {
    HttpRequest req;
    req.method = "POST";
    req.url = settings_.signUpUrl;
    req.headers["Content-Type"] = "application/json";
    // The id the broker turned away, if any: a client cut off for flooding waits out its cool-down.
    req.body = earlierId_.empty() ? std::string("{}") : Dump(Json{{"was", earlierId_}});
    req.timeoutSeconds = 10.0f;
    req.maxAnswerBytes = 4096;
    std::weak_ptr<MqttLink*> alive = alive_;
    Http::Send(req, [alive](const HttpResponse& r) {
        if (auto self = alive.lock()) (*self)->signedUp(r.ok, r.body);
    });
}

void MqttLink::signedUp(bool ok, const std::string& body) {
    // Close or Drop may have ended the attempt while the request was out; the answer is then
    // ignored.
    if (!opening_ || mosq_) return;
    if (!ok) return lost("SignUpFailed");
    auto j = Parse(body, 4096);
    std::string id, secret;
    if (!j || !GetString(*j, "id", id) || !IsClientId(id) || !GetString(*j, "secret", secret) || !isSecret(secret))
        return lost("SignUpFailed");
    id_ = id;
    secret_ = secret;
    earlierId_.clear();
    storeCredentials();
    openBroker();
}

// Starts the connection without waiting for it: true means that the outcome will come through
// Poll, even when the attempt failed at once. The will and the callbacks are set before
// connecting, as the will travels in the connect packet.
bool MqttLink::openBroker() {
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
    mosquitto_connect_callback_set(mosq_, &MqttLink::onConnect);
    mosquitto_disconnect_callback_set(mosq_, &MqttLink::onDisconnect);
    mosquitto_message_callback_set(mosq_, &MqttLink::onMessageCb);
    mosquitto_subscribe_callback_set(mosq_, &MqttLink::onSubscribe);
    // A stream or a chat line goes out at once, not after the broker's delayed acknowledgement.
    mosquitto_int_option(mosq_, MOSQ_OPT_TCP_NODELAY, 1);
    if (mosquitto_connect_async(mosq_, settings_.host.c_str(), settings_.port, kKeepAliveSeconds) !=
        MOSQ_ERR_SUCCESS)
        lost("ConnectFailed");
    return true;
}

// Must not be called from a libmosquitto callback, as it destroys the handle that mosquitto_loop
// is still using. Clearing upOwed_ keeps Poll from announcing a connection that is gone.
void MqttLink::closeBroker() {
    if (!mosq_) return;
    mosquitto_destroy(mosq_);
    mosq_ = nullptr;
    up_ = false;
    upOwed_ = false;
}

// The first cause wins: "NotAuthorised" from onConnect is not overwritten by the "ConnectFailed"
// that Poll may add when the loop returns an error.
void MqttLink::lost(const std::string& cause) {
    // The next poll closes the connection: this may run inside libmosquitto's loop.
    if (lostCause_.empty()) lostCause_ = cause;
}

void MqttLink::Close(bool clean) {
    // A connection that was never admitted has no goodbye to send. The writes get at most 20
    // passes, so a stuck socket cannot hold the caller.
    if (mosq_ && clean && up_) {
        mosquitto_disconnect(mosq_);
        // The goodbye and the disconnect go out before the socket closes.
        for (int i = 0; i < 20 && mosquitto_want_write(mosq_); ++i) mosquitto_loop(mosq_, 0, 1);
    }
    closeBroker();
    opening_ = false;
    lostCause_.clear();
    inbox_.clear();
}

void MqttLink::Drop() {
    closeBroker();
    opening_ = false;
}

void MqttLink::Poll(Owner& owner) {
    if (mosq_) {
        // Each pass runs the loop without waiting, then asks whether the socket has more to read;
        // a quiet connection takes one pass.
        for (int i = 0; i < kMaxReadsPerPoll && mosq_; ++i) {
            int rc = mosquitto_loop(mosq_, 0, 1);
            if (rc != MOSQ_ERR_SUCCESS) {
                // A refusal of the kept credentials ends in a sign-up, not in a loss.
                if (!signUpAgain_) lost(up_ ? "ConnectionLost" : "ConnectFailed");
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
        // The id is saved before forgetCredentials clears it. opening_ is still true, so signedUp
        // will take the answer, and retriedSignUp_ holds until the next Open, so a second refusal
        // ends as "NotAuthorised" and not in a loop.
        earlierId_ = id_;
        forgetCredentials();
        closeBroker();
        signUp();
    }
    // The lists are moved into locals because the owner may call Close or Open from its handlers,
    // which clear the members.
    auto subscribed = std::move(subscribed_);
    subscribed_.clear();
    if (upOwed_) {
        upOwed_ = false;
        opening_ = false;
        owner.linkUp(id_);
    }
    for (int mid : subscribed) owner.linkSubscribed(mid);
    auto inbox = std::move(inbox_);
    inbox_.clear();
    for (auto& [topic, payload] : inbox) {
        if (!owner.linkWantsMessages()) break;
        owner.linkMessage(topic, payload);
    }
    if (!lostCause_.empty()) {
        // Comes last, so messages read before the break still reach the owner. The state is reset
        // before linkLost, so that an owner that calls Open from there does not have its new
        // attempt undone.
        std::string cause = lostCause_;
        lostCause_.clear();
        closeBroker();
        opening_ = false;
        owner.linkLost(cause);
    }
}

// Sent at QoS 0 and not retained: true means libmosquitto took the message, not that the broker
// received it. Fails until the broker has admitted the client.
bool MqttLink::Publish(const std::string& topic, const std::string& payload) {
    if (!mosq_ || !up_) return false;
    int rc = mosquitto_publish(mosq_, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 0,
                               false);
    return rc == MOSQ_ERR_SUCCESS;
}

int MqttLink::Socket() const { return mosq_ ? mosquitto_socket(mosq_) : -1; }

// Returns the message id that linkSubscribed later gets as its token, or -1 when there is no
// connection or the request failed.
int MqttLink::Subscribe(const std::string& filter) {
    int mid = -1;
    if (mosq_ && mosquitto_subscribe(mosq_, &mid, filter.c_str(), 0) != MOSQ_ERR_SUCCESS) return -1;
    return mid;
}

// ---------------- libmosquitto's callbacks (within mosquitto_loop) ----------------

void MqttLink::onConnect(mosquitto*, void* p, int rc) {
    auto* self = static_cast<MqttLink*>(p);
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

// An rc of 0 means this side asked for the disconnect, which is no loss.
void MqttLink::onDisconnect(mosquitto*, void* p, int rc) {
    auto* self = static_cast<MqttLink*>(p);
    // The broker closes the connection it refused: the sign-up that follows is not a loss.
    if (rc != 0 && self->lostCause_.empty() && !self->signUpAgain_) self->lostCause_ = "ConnectionLost";
}

void MqttLink::onMessageCb(mosquitto*, void* p, const mosquitto_message* m) {
    auto* self = static_cast<MqttLink*>(p);
    // Longer than anything the keeper says: dropped before it is copied or read.
    if (!m || !m->topic || m->payloadlen < 0 || static_cast<size_t>(m->payloadlen) > self->maxMessage_) {
        ++self->oversize_;
        return;
    }
    // Copied with its length, since the library frees the message after the callback and the
    // payload need not end in a zero.
    self->inbox_.emplace_back(m->topic, std::string(static_cast<const char*>(m->payload), m->payloadlen));
}

void MqttLink::onSubscribe(mosquitto*, void* p, int mid, int count, const int* granted) {
    auto* self = static_cast<MqttLink*>(p);
    // Granted values 0 to 2 are QoS levels, higher ones a refusal. A refused token is not passed
    // on, so the owner gets no linkSubscribed for it.
    for (int i = 0; i < count; ++i)
        if (granted[i] > 2) {
            Log::Warning(self->logName_ + ": the broker refused a subscription");
            return;
        }
    self->subscribed_.push_back(mid);
}

}  // namespace engine::net
