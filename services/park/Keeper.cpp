/*
 * Signs players up over HTTP and judges what they send through an MQTT broker. A sign-up waits in
 * signUp while the clock thread (tick) sends it in a batch to the broker's dynamic security
 * plugin, and controlAnswer wakes it with the result. Player messages pass through handle: bans,
 * rate limits, then the room rules or the keeper requests, whose output publish sends. HTTP,
 * mosquitto and clock threads share the state under mutex_; registerDue, cutOff, lift and saveBans
 * expect their caller to hold it.
 */
#include "services/park/Keeper.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include <httplib.h>
#include <mosquitto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/net/RoomProtocol.h"

namespace park {

using engine::Json;
using namespace engine::net::RoomProtocol;

namespace {
// Both the user name and the client id of the keeper's account. Run connects with the name in
// keeper.cred as its client id, so that file and the security file have to agree.
constexpr const char* kKeeperUser = "park-keeper";
// Marks the answer to the setup commands. It cannot collide with a sign-up's correlation, which is
// sixteen hex digits.
constexpr const char* kSetup = "setup";
constexpr const char* kControl = "$CONTROL/dynamic-security/v1";
constexpr const char* kControlAnswer = "$CONTROL/dynamic-security/v1/response";
constexpr int kIterations = 101;

std::string base64(const unsigned char* data, size_t n) {
    // Four characters for every three bytes begun, plus one for the terminating zero
    // EVP_EncodeBlock writes: 64 bytes need 88 + 1. The resize then cuts that zero off.
    std::string out(4 * ((n + 2) / 3) + 1, '\0');
    int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(n));
    out.resize(len);
    return out;
}

std::string randomBytes(size_t n) {
    std::string b(n, '\0');
    // Ids, secrets and salts come from here, so the program ends rather than go on with a buffer
    // of zeros.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), static_cast<int>(n)) != 1) {
        std::cerr << "park-keeper: no random bytes\n";
        std::abort();
    }
    return b;
}

Json acl(const char* type, const std::string& topic) {
    return Json{{"acltype", type}, {"topic", topic}, {"allow", true}};
}

bool writePrivate(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        // Set while the file is still empty, so the text is never in it under the wider default
        // mode.
        chmod(tmp.c_str(), 0600);
        f << text;
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

bool readCredentials(const std::string& dir, std::string& user, std::string& secret) {
    std::ifstream f(dir + "/keeper.cred");
    // The first line is the user, the second the secret; if either is missing or empty, there are
    // no credentials.
    return f && std::getline(f, user) && std::getline(f, secret) && !user.empty() && !secret.empty();
}

// Wall-clock time, used for the ends of bans because they are saved and must mean the same after a
// restart. Rates and delays use now() instead.
double unixNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The access rules this keeper relies on, on a broker whose security file an
// earlier keeper wrote: players used to read any room's topics. Refusals of
// what is already so (an ACL that is there, or gone) are harmless.
Json setupCommands() {
    auto roleAcl = [](const char* command, const char* role, const char* type, const std::string& topic) {
        Json c{{"command", command}, {"rolename", role}, {"acltype", type}, {"topic", topic}};
        // Only an added rule says whether it allows; a removal is identified by role, type and
        // topic.
        if (std::string(command) == "addRoleACL") c["allow"] = true;
        return c;
    };
    // Only this last command carries a correlation, so one answer marks the end of the setup. Even
    // an error in it counts, since the rule may be there already.
    Json last = roleAcl("addRoleACL", "keeper", "subscribePattern", kAllRoomEvents);
    last["correlationData"] = kSetup;
    return Json::array({roleAcl("removeRoleACL", "player", "subscribePattern", "park/k/r/+"),
                        roleAcl("removeRoleACL", "player", "subscribePattern", "park/c/+/r/+"), last});
}
}  // namespace

// Counts per whole second of the clock, not over a sliding window: messages at 12.1 and 12.9 share
// a count, and one at 13.0 starts afresh. Dropped messages are counted as well, so a sender who
// keeps on after the first limit can still reach the cut.
SenderLimits::Verdict SenderLimits::Note(const std::string& sender, size_t bytes, double now) {
    Count& c = counts_[sender];
    double second = std::floor(now);
    if (c.second != second) c = Count{second, 0, 0};
    ++c.messages;
    c.bytes += bytes;
    // Tested before the lower verdict, because a sender over both limits has to get the harder
    // one.
    if (c.messages > kCutMessages || c.bytes > kCutBytes) return Verdict::CutOff;
    if (c.messages > kTakeMessages || c.bytes > kTakeBytes) return Verdict::Drop;
    return Verdict::Take;
}

// Forgets senders whose count belongs to an earlier second. Nothing is lost, as Note would reset
// such a count anyway; without this the map would keep an entry for every sender ever heard.
void SenderLimits::Prune(double now) {
    double second = std::floor(now);
    for (auto it = counts_.begin(); it != counts_.end();)
        it = it->second.second < second ? counts_.erase(it) : std::next(it);
}

std::string RandomHex(size_t bytes) {
    static const char* digits = "0123456789abcdef";
    std::string raw = randomBytes(bytes), out;
    // Two digits a byte, high half first: 0xa7 becomes "a7", so RandomHex(8) is 16 characters. The
    // unsigned type keeps bytes from 0x80 up from giving a negative index.
    for (unsigned char c : raw) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// PBKDF2 with HMAC-SHA-512, 64 bytes in base64. The salt goes in as raw bytes, while the security
// file stores it in base64 beside the iteration count; the broker needs the same three values to
// check a password.
std::string PasswordHash(const std::string& password, const std::string& salt, int iterations) {
    unsigned char hash[64];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                      EVP_sha512(), sizeof hash, hash);
    return base64(hash, sizeof hash);
}

bool PrepareDirectory(const std::string& dir, std::string& error) {
    std::string config = dir + "/dynamic-security.json", cred = dir + "/keeper.cred";
    std::string user, secret;
    // Both files are needed: the security file has only the hash of the secret, keeper.cred the
    // secret itself. If either is missing or unreadable, both are written anew, and the accounts
    // and roles the old security file held are gone.
    if (std::filesystem::exists(config) && readCredentials(dir, user, secret)) return true;
    secret = RandomHex(32);
    std::string salt = randomBytes(12);
    Json keeperRole{{"rolename", "keeper"},
                    {"acls", Json::array({acl("publishClientSend", "park/k/#"),
                                          acl("subscribePattern", kAllKeeperInboxes),
                                          acl("subscribePattern", kAllRoomEvents),
                                          acl("publishClientSend", "$CONTROL/dynamic-security/#"),
                                          acl("publishClientReceive", "$CONTROL/dynamic-security/#"),
                                          acl("subscribePattern", "$CONTROL/dynamic-security/#")})}};
    // Every player hears the keeper on its own inbox alone, as its own role
    // (Keeper::signUp) says; what they share is nothing more.
    Json playerRole{{"rolename", "player"}, {"acls", Json::array()}};
    // Sending and subscribing are refused unless a role allows them. Receiving is open by default,
    // because a client receives only what it was allowed to subscribe to.
    Json doc{{"defaultACLAccess",
              {{"publishClientSend", false}, {"publishClientReceive", true}, {"subscribe", false}, {"unsubscribe", true}}},
             {"clients", Json::array({Json{{"username", kKeeperUser},
                                           {"clientid", kKeeperUser},
                                           {"password", PasswordHash(secret, salt, kIterations)},
                                           {"salt", base64(reinterpret_cast<const unsigned char*>(salt.data()), salt.size())},
                                           {"iterations", kIterations},
                                           {"roles", Json::array({Json{{"rolename", "keeper"}}})}}})},
             {"groups", Json::array()},
             {"roles", Json::array({keeperRole, playerRole})}};
    if (!writePrivate(config, doc.dump(1, '\t')) || !writePrivate(cred, std::string(kKeeperUser) + "\n" + secret + "\n")) {
        error = "cannot write " + config + " and " + cred;
        return false;
    }
    return true;
}

// ---------------- the keeper ----------------

Keeper::Keeper(KeeperOptions options) : options_(std::move(options)) {}

// Run clears mosq_ after its own clean shutdown, so this acts only when Run returned early, as
// when the connection could not be started. The loop thread is then stopped by force, since no
// disconnect was asked for.
Keeper::~Keeper() {
    if (mosq_) {
        mosquitto_loop_stop(mosq_, true);
        mosquitto_destroy(mosq_);
    }
}

// Ready means connected, setup answered and all three subscriptions of onConnect granted. It takes
// mutex_ itself, so a caller must not hold it.
bool Keeper::ready() {
    std::lock_guard<std::mutex> lock(mutex_);
    return connected_ && setUp_ && subscriptions_ >= 3;
}

// A steady clock, so setting the system time does not disturb limits or batches. Its values mean
// nothing in another run and are not saved.
double Keeper::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Blocks for the keeper's whole life. Returns 2 without credentials, 1 when the broker connection
// cannot be started or the HTTP port cannot be listened on, and 0 after an ordinary stop.
int Keeper::Run() {
    std::string user, secret;
    if (!readCredentials(options_.dir, user, secret)) {
        std::cerr << "park-keeper: no credentials in " << options_.dir << " (run --prepare first)\n";
        return 2;
    }
    rules_.batchDelay = options_.batchDelay;
    for (const auto& source : options_.trustedSources) gate_.Trust(source);
    {
        // Bans of an earlier run still count; those that ended are lifted once connected.
        std::ifstream f(options_.dir + "/bans.json");
        std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // A missing or unreadable file means no bans; a single entry with a bad id or a value that
        // is no number is skipped and the others are kept.
        if (auto j = Parse(text, 1024 * 1024); j && j->is_object())
            for (auto it = j->begin(); it != j->end(); ++it)
                if (IsClientId(it.key()) && it.value().is_number()) bans_[it.key()] = it.value().get<double>();
    }
    mosquitto_lib_init();
    // A clean session: the broker keeps no subscriptions between connections, so onConnect makes
    // them each time. The this pointer comes back as p in the callbacks.
    mosq_ = mosquitto_new(user.c_str(), true, this);
    mosquitto_username_pw_set(mosq_, user.c_str(), secret.c_str());
    // Chat lines and streams go out at once, not after the peer's delayed acknowledgement.
    mosquitto_int_option(mosq_, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_connect_callback_set(mosq_, &Keeper::onConnect);
    mosquitto_disconnect_callback_set(mosq_, &Keeper::onDisconnect);
    mosquitto_message_callback_set(mosq_, &Keeper::onMessage);
    mosquitto_subscribe_callback_set(mosq_, &Keeper::onSubscribe);
    mosquitto_reconnect_delay_set(mosq_, 1, 5, false);
    // Success here only means the attempt has begun on mosquitto's own thread; ready() tells when
    // the broker can be used. From here on the callbacks may run beside this thread.
    if (mosquitto_connect_async(mosq_, options_.brokerHost.c_str(), options_.brokerPort, 10) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(mosq_) != MOSQ_ERR_SUCCESS) {
        std::cerr << "park-keeper: cannot reach the broker at " << options_.brokerHost << ":" << options_.brokerPort
                  << "\n";
        return 1;
    }

    httplib::Server http;
    http.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        bool ok = ready();
        res.status = ok ? 200 : 503;
        res.set_content(ok ? "ok" : "not connected", "text/plain");
    });
    http.Post("/signup", [this](const httplib::Request& req, httplib::Response& res) {
        // A sign-up may name the id it had before, which a cut-off client waits out.
        std::string was;
        // A malformed earlier id is cleared, not refused; the sign-up is then judged as if it had
        // named none.
        if (auto body = Parse(req.body, 4096); body && body->is_object() && GetString(*body, "was", was) &&
                                                 !IsClientId(was))
            was.clear();
        std::string id, secret;
        double wait = 0.0;
        switch (signUp(req.remote_addr, was, id, secret, wait)) {
            case SignUp::Done:
                res.set_content(Dump(Json{{"id", id}, {"secret", secret}}), "application/json");
                return;
            case SignUp::CoolingDown:
                res.status = 429;
                // The header takes whole seconds, so a wait of 2.3 is sent as 3 and a client that
                // obeys does not come back too early.
                res.set_header("Retry-After", std::to_string(static_cast<long>(std::ceil(wait))));
                res.set_content("{\"error\":\"cooling down\"}", "application/json");
                return;
            case SignUp::Unavailable:
                res.status = 503;
                res.set_content("{\"error\":\"unavailable\"}", "application/json");
                return;
        }
    });
    http.set_payload_max_length(4096);

    // Stops on SIGTERM or SIGINT, and when the broker has been gone for 30 s.
    std::thread watch([this, &http] {
        // sigtimedwait takes a signal only while it is blocked, so both have to be blocked in
        // every thread before Run is called.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGINT);
        auto lostSince = std::chrono::steady_clock::now();
        bool everUp = false;
        for (;;) {
            // The short timeout lets the loop look at stop_ and at the connection five times a
            // second.
            timespec wait{0, 200 * 1000 * 1000};
            if (sigtimedwait(&set, nullptr, &wait) > 0) break;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) break;
                if (connected_) {
                    everUp = true;
                    lostSince = std::chrono::steady_clock::now();
                }
            }
            // Counts only after a first connection, so a keeper started before its broker goes on
            // trying. While connected, lostSince is renewed on every pass.
            if (everUp && std::chrono::steady_clock::now() - lostSince > std::chrono::seconds(30)) {
                std::cerr << "park-keeper: the broker has gone; stopping\n";
                break;
            }
        }
        // Makes the listen call in Run return, and the shutdown below goes on from there.
        http.stop();
    });
    std::thread clock([this] { tick(); });
    std::cout << "park-keeper: sign-up at http://" << options_.httpHost << ":" << options_.httpPort << "/signup"
              << std::endl;
    bool listened = http.listen(options_.httpHost, options_.httpPort);
    // Needed also when listen failed at once: stop_ is what ends the watch and clock threads. They
    // are joined before the client is destroyed, because the clock publishes through mosq_.
    Stop();
    watch.join();
    clock.join();
    // The disconnect lets mosquitto's loop thread finish, which the unforced loop_stop after it
    // waits for.
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
    mosq_ = nullptr;
    mosquitto_lib_cleanup();
    if (!listened) {
        std::cerr << "park-keeper: cannot listen on " << options_.httpHost << ":" << options_.httpPort << "\n";
        return 1;
    }
    return 0;
}

// Wakes the clock and any waiting sign-ups, which then answer Unavailable; the watch thread sees
// stop_ at its next pass.
void Keeper::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    changed_.notify_all();
}

Keeper::SignUp Keeper::signUp(const std::string& source, const std::string& was, std::string& id,
                              std::string& secret, double& wait) {
    // Checked before the lock is taken, because ready() locks the same mutex.
    if (!ready()) return SignUp::Unavailable;
    std::unique_lock<std::mutex> lock(mutex_);
    wait = gate_.Wait(source, was, now());
    if (wait > 0.0) return SignUp::CoolingDown;
    id = RandomHex(8);
    secret = RandomHex(24);
    const std::string correlation = RandomHex(8);
    // Entered together with the batch entry under one lock, so registerDue finds the credentials
    // for each correlation it takes.
    pending_[correlation] = Pending{id, secret};
    batches_.Add(correlation);
    changed_.notify_all();  // the clock sends the batch when it is due
    // The wait releases mutex_, which the clock needs to send the batch and controlAnswer needs to
    // store the result. After five seconds the sign-up gives up.
    bool answered = changed_.wait_for(lock, std::chrono::seconds(5),
                                      [&] { return stop_ || answers_.count(correlation) > 0; });
    // Both entries go whatever the outcome. An answer that comes later finds no pending sign-up
    // and is ignored, so answers_ does not fill with results nobody collects.
    batches_.Forget(correlation);
    pending_.erase(correlation);
    if (!answered || stop_) {
        answers_.erase(correlation);
        return SignUp::Unavailable;
    }
    std::string error = std::move(answers_[correlation]);
    answers_.erase(correlation);
    if (!error.empty()) {
        std::cerr << "park-keeper: the broker refused a sign-up (" << error << ")\n";
        return SignUp::Unavailable;
    }
    // Remembered so that cutOff can tell the gate which address a misbehaving id signed up from.
    sources_[id] = source;
    std::cout << "park-keeper: signed up " << id << std::endl;
    return SignUp::Done;
}

void Keeper::registerDue(double t) {
    // Returns before Take, so the sign-ups stay in the queue until the broker can hear them.
    if (!connected_ || !setUp_) return;
    std::vector<std::string> batch = batches_.Take(t);
    if (batch.empty()) return;
    // One control message for the batch; each sign-up's two commands carry its correlation.
    Json commands = Json::array();
    for (const auto& correlation : batch) {
        auto it = pending_.find(correlation);
        // The sign-up gave up in the meantime; no account is made for it.
        if (it == pending_.end()) continue;
        const Pending& p = it->second;
        const std::string role = "p-" + p.id;
        // The role comes before the client that names it. For an id X the role is "p-X": it may
        // publish under park/c/X/ and subscribe to X's inbox alone. The account below is tied to
        // the client id X as well.
        commands.push_back(Json{{"command", "createRole"},
                                {"rolename", role},
                                {"acls", Json::array({acl("publishClientSend", "park/c/" + p.id + "/#"),
                                                      acl("subscribeLiteral", ClientInbox(p.id))})},
                                {"correlationData", correlation}});
        commands.push_back(Json{{"command", "createClient"},
                                {"username", p.id},
                                {"password", p.secret},
                                {"clientid", p.id},
                                {"roles", Json::array({Json{{"rolename", role}}, Json{{"rolename", "player"}}})},
                                {"correlationData", correlation}});
    }
    if (!commands.empty()) control(commands);
}

void Keeper::onConnect(mosquitto* m, void* p, int rc) {
    auto* self = static_cast<Keeper*>(p);
    if (rc != 0) {
        std::cerr << "park-keeper: the broker refused the keeper (" << mosquitto_connack_string(rc) << ")\n";
        return;
    }
    {
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->connected_ = true;
        // Each connection has to earn readiness again, so the setup mark and the subscription
        // count start from zero.
        self->setUp_ = false;
        self->subscriptions_ = 0;
    }
    // The broker takes the access rules before the subscriptions that need them.
    mosquitto_subscribe(m, nullptr, kControlAnswer, 1);
    // Sent after subscribing to the answer topic; otherwise the broker's reply could pass unheard
    // and setUp_ would stay false.
    self->control(setupCommands());
    mosquitto_subscribe(m, nullptr, kAllKeeperInboxes, 0);
    mosquitto_subscribe(m, nullptr, kAllRoomEvents, 0);
}

// Sent at QoS 1, so the broker acknowledges it, and not retained. It takes no lock, so callers
// with and without mutex_ may use it.
void Keeper::control(const Json& commands) {
    std::string payload = Dump(Json{{"commands", commands}});
    mosquitto_publish(mosq_, nullptr, kControl, static_cast<int>(payload.size()), payload.data(), 1, false);
}

void Keeper::onDisconnect(mosquitto*, void* p, int) {
    auto* self = static_cast<Keeper*>(p);
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->connected_ = false;
    self->setUp_ = false;
    self->subscriptions_ = 0;
}

// A granted value of 0 to 2 is a quality of service; a refusal is 128 and is not counted, which
// keeps ready() false.
void Keeper::onSubscribe(mosquitto*, void* p, int, int count, const int* granted) {
    auto* self = static_cast<Keeper*>(p);
    std::lock_guard<std::mutex> lock(self->mutex_);
    for (int i = 0; i < count; ++i)
        if (granted[i] <= 2) ++self->subscriptions_;
}

void Keeper::onMessage(mosquitto*, void* p, const mosquitto_message* m) {
    if (!m || !m->topic || m->payloadlen <= 0) return;
    // Copied into strings, since mosquitto frees the message when the callback returns.
    static_cast<Keeper*>(p)->handle(m->topic, std::string(static_cast<const char*>(m->payload), m->payloadlen));
}

void Keeper::controlAnswer(const std::string& payload) {
    auto j = Parse(payload, kMaxRoomMessage);
    if (!j || !j->contains("responses") || !(*j)["responses"].is_array()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // The answers of a batch, each sign-up's by its correlation: its first error, or "" when all went through.
    std::map<std::string, std::string> answered;
    for (const auto& r : (*j)["responses"]) {
        std::string correlation, e;
        // Answers without a correlation, such as those to disableClient and enableClient, have
        // nobody waiting for them.
        if (!r.is_object() || !GetString(r, "correlationData", correlation)) continue;
        if (correlation == kSetup) {
            setUp_ = true;
            continue;
        }
        // Looking the entry up creates it empty, and that is the mark of success. If createRole
        // passes and createClient fails with "x", the sign-up gets "x"; if both pass, it gets "".
        std::string& error = answered[correlation];
        if (GetString(r, "error", e) && error.empty()) error = e;
    }
    // Only a sign-up still pending gets its answer stored; then all waiters wake, and each looks
    // for its own correlation.
    for (auto& [correlation, error] : answered)
        if (pending_.count(correlation)) answers_[correlation] = std::move(error);
    if (!answered.empty()) changed_.notify_all();
}

void Keeper::handle(const std::string& topic, const std::string& payload) {
    if (topic == kControlAnswer) return controlAnswer(payload);
    // The sender is the id in the topic: the broker lets nobody else publish there.
    std::string sender = SenderOf(topic);
    if (sender.empty()) return;
    const double t = now();
    std::vector<engine::net::RoomRules::Send> out;
    // Held to the end, so rules, chat, limits and bans see one message at a time, and never while
    // the clock is flushing.
    std::lock_guard<std::mutex> lock(mutex_);
    if (bans_.count(sender)) return;  // what was on its way before the cut
    // Judged by raw size before any parsing, so a flood costs no JSON work and malformed messages
    // count as well.
    switch (limits_.Note(sender, payload.size(), t)) {
        case SenderLimits::Verdict::Take: break;
        case SenderLimits::Verdict::Drop: return;
        case SenderLimits::Verdict::CutOff: return cutOff(sender, t);
    }
    if (std::string key = RoomKeyOf(topic); !key.empty()) {
        auto events = Parse(payload, kMaxRoomMessage);
        if (!events) return;
        // A negative NextFlush means nothing is waiting. The clock is woken only when this message
        // starts a batch, since otherwise it already has a time to wake at.
        bool wasWaiting = rules_.NextFlush() >= 0.0;
        rules_.Events(sender, key, *events, payload.size(), t, out);
        publish(out);
        if (!wasWaiting) changed_.notify_all();  // the clock has a batch to wait for now
        return;
    }
    // Any other topic of a sender carries a request to the keeper, with its own length limit; what
    // does not parse is dropped without an answer.
    auto request = Parse(payload, kMaxKeeperMessage);
    if (!request) return;
    engine::net::HandleKeeperRequest(rules_, chat_, sender, *request, out);
    publish(out);
}

void Keeper::publish(const std::vector<engine::net::RoomRules::Send>& out) {
    for (const auto& s : out) {
        // Serialised once for the main topic and all of alsoTo, so a message that is too long is
        // left out for all of them.
        std::string text = Dump(s.message);
        // The broker would take the keeper's own connection for a longer one.
        if (text.size() > kMaxRoomMessage) {
            std::cerr << "park-keeper: a message of " << text.size() << " bytes was too long to send\n";
            continue;
        }
        mosquitto_publish(mosq_, nullptr, s.topic.c_str(), static_cast<int>(text.size()), text.data(), 0, false);
        for (const auto& t : s.alsoTo)
            mosquitto_publish(mosq_, nullptr, t.c_str(), static_cast<int>(text.size()), text.data(), 0, false);
    }
}

void Keeper::cutOff(const std::string& id, double) {
    std::cerr << "park-keeper: cut off " << id << " (more than a game sends)\n";
    // Recorded first, so handle ignores whatever else of this sender is still on its way. The end
    // is in wall-clock seconds, while the gate below is given steady time.
    bans_[id] = unixNow() + kBanSeconds;
    saveBans();
    auto source = sources_.find(id);
    // An id signed up in an earlier run has no known address here, and the gate then gets an empty
    // one along with the id.
    gate_.CutOff(source == sources_.end() ? "" : source->second, id, now());
    control(Json::array({Json{{"command", "disableClient"}, {"username", id}}}));
    // Disabled clients go without a last will: its room and its chat hear it here.
    std::vector<engine::net::RoomRules::Send> out;
    engine::net::HandleKeeperRequest(rules_, chat_, id, Json{{"op", "drop"}}, out);
    publish(out);
}

// Call only while connected: the ban is erased here at once, so the broker has to hear
// enableClient now.
void Keeper::lift(const std::string& id) {
    control(Json::array({Json{{"command", "enableClient"}, {"username", id}}}));
    bans_.erase(id);
    saveBans();
}

// Rewrites the whole map of ids to end times. If that fails, the bans still hold in memory for
// this run.
void Keeper::saveBans() {
    Json j = Json::object();
    for (const auto& [id, until] : bans_) j[id] = until;
    if (!writePrivate(options_.dir + "/bans.json", Dump(j)))
        std::cerr << "park-keeper: cannot write " << options_.dir << "/bans.json\n";
}

void Keeper::tick() {
    std::unique_lock<std::mutex> lock(mutex_);
    double lastPrune = now();
    while (!stop_) {
        double t = now();
        // Sign-ups wait while the broker is away (they time out on their own).
        double next = rules_.NextFlush(), registration = connected_ && setUp_ ? batches_.Next() : -1.0;
        // The earlier of the two times, where a negative one means nothing is due. A flush in 0.03
        // s and a registration in 0.01 s give a wait of 0.01; with nothing due it is 0.1, and for
        // an overdue one 0.
        if (next < 0.0 || (registration >= 0.0 && registration < next)) next = registration;
        double wait = next < 0.0 ? 0.1 : std::clamp(next - t, 0.0, 0.1);
        if (wait > 0.0) changed_.wait_for(lock, std::chrono::duration<double>(wait));
        if (stop_) break;
        // Read again, because up to a tenth of a second may have passed in the wait.
        t = now();
        std::vector<engine::net::RoomRules::Send> out;
        // Flushed even while the broker is away; what comes due then is discarded, not sent late.
        rules_.Flush(t, out);
        if (connected_) publish(out);
        registerDue(t);
        if (t - lastPrune >= 1.0) {
            lastPrune = t;
            limits_.Prune(t);
            gate_.Prune(t);
            // Lifting waits for a connection, because the broker has to be told to enable the
            // client again. A ban that ended in the meantime is lifted on a later pass.
            if (connected_) {
                const double u = unixNow();
                // Collected first, since lift erases from bans_ and would break the loop that
                // walks it.
                std::vector<std::string> over;
                for (const auto& [id, until] : bans_)
                    if (until <= u) over.push_back(id);
                for (const auto& id : over) lift(id);
            }
        }
    }
}

}  // namespace park
