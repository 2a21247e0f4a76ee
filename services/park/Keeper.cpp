#include "services/park/Keeper.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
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
constexpr const char* kKeeperUser = "park-keeper";
constexpr const char* kControl = "$CONTROL/dynamic-security/v1";
constexpr const char* kControlAnswer = "$CONTROL/dynamic-security/v1/response";
constexpr int kIterations = 101;

std::string base64(const unsigned char* data, size_t n) {
    std::string out(4 * ((n + 2) / 3) + 1, '\0');
    int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(n));
    out.resize(len);
    return out;
}

std::string randomBytes(size_t n) {
    std::string b(n, '\0');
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
    return f && std::getline(f, user) && std::getline(f, secret) && !user.empty() && !secret.empty();
}
}  // namespace

std::string RandomHex(size_t bytes) {
    static const char* digits = "0123456789abcdef";
    std::string raw = randomBytes(bytes), out;
    for (unsigned char c : raw) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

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
    if (std::filesystem::exists(config) && readCredentials(dir, user, secret)) return true;
    secret = RandomHex(32);
    std::string salt = randomBytes(12);
    Json keeperRole{{"rolename", "keeper"},
                    {"acls", Json::array({acl("publishClientSend", "park/k/#"),
                                          acl("subscribePattern", kAllKeeperInboxes),
                                          acl("publishClientSend", "$CONTROL/dynamic-security/#"),
                                          acl("publishClientReceive", "$CONTROL/dynamic-security/#"),
                                          acl("subscribePattern", "$CONTROL/dynamic-security/#")})}};
    // What every player may listen to; what it may send is its own role (below).
    Json playerRole{{"rolename", "player"},
                    {"acls", Json::array({acl("subscribePattern", "park/k/r/+"),
                                          acl("subscribePattern", "park/c/+/r/+")})}};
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

Keeper::~Keeper() {
    if (mosq_) {
        mosquitto_loop_stop(mosq_, true);
        mosquitto_destroy(mosq_);
    }
}

bool Keeper::ready() {
    std::lock_guard<std::mutex> lock(mutex_);
    return connected_ && subscriptions_ >= 2;
}

int Keeper::Run() {
    std::string user, secret;
    if (!readCredentials(options_.dir, user, secret)) {
        std::cerr << "park-keeper: no credentials in " << options_.dir << " (run --prepare first)\n";
        return 2;
    }
    mosquitto_lib_init();
    mosq_ = mosquitto_new(user.c_str(), true, this);
    mosquitto_username_pw_set(mosq_, user.c_str(), secret.c_str());
    mosquitto_connect_callback_set(mosq_, &Keeper::onConnect);
    mosquitto_disconnect_callback_set(mosq_, &Keeper::onDisconnect);
    mosquitto_message_callback_set(mosq_, &Keeper::onMessage);
    mosquitto_subscribe_callback_set(mosq_, &Keeper::onSubscribe);
    mosquitto_reconnect_delay_set(mosq_, 1, 5, false);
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
    http.Post("/signup", [this](const httplib::Request&, httplib::Response& res) {
        std::string id, secret;
        if (!signUp(id, secret)) {
            res.status = 503;
            res.set_content("{\"error\":\"unavailable\"}", "application/json");
            return;
        }
        res.set_content(Dump(Json{{"id", id}, {"secret", secret}}), "application/json");
    });
    http.set_payload_max_length(4096);

    // Stops on SIGTERM or SIGINT, and when the broker has been gone for 30 s.
    std::thread watch([this, &http] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGINT);
        auto lostSince = std::chrono::steady_clock::now();
        bool everUp = false;
        for (;;) {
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
            if (everUp && std::chrono::steady_clock::now() - lostSince > std::chrono::seconds(30)) {
                std::cerr << "park-keeper: the broker has gone; stopping\n";
                break;
            }
        }
        http.stop();
    });
    std::cout << "park-keeper: sign-up at http://" << options_.httpHost << ":" << options_.httpPort << "/signup"
              << std::endl;
    bool listened = http.listen(options_.httpHost, options_.httpPort);
    Stop();
    watch.join();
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

void Keeper::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    changed_.notify_all();
}

bool Keeper::signUp(std::string& id, std::string& secret) {
    if (!ready()) return false;
    id = RandomHex(8);
    secret = RandomHex(24);
    std::string correlation = RandomHex(8);
    std::string role = "p-" + id;
    Json commands = Json::array(
        {Json{{"command", "createRole"},
              {"rolename", role},
              {"acls", Json::array({acl("publishClientSend", "park/c/" + id + "/#"),
                                    acl("subscribeLiteral", ClientInbox(id))})}},
         Json{{"command", "createClient"},
              {"username", id},
              {"password", secret},
              {"clientid", id},
              {"roles", Json::array({Json{{"rolename", role}}, Json{{"rolename", "player"}}})},
              {"correlationData", correlation}}});
    std::string payload = Dump(Json{{"commands", std::move(commands)}});
    std::unique_lock<std::mutex> lock(mutex_);
    if (mosquitto_publish(mosq_, nullptr, kControl, static_cast<int>(payload.size()), payload.data(), 1, false) !=
        MOSQ_ERR_SUCCESS)
        return false;
    bool answered = changed_.wait_for(lock, std::chrono::seconds(5),
                                      [&] { return stop_ || answers_.count(correlation) > 0; });
    if (!answered || stop_) return false;
    std::string error = answers_[correlation];
    answers_.erase(correlation);
    if (!error.empty()) {
        std::cerr << "park-keeper: the broker refused a sign-up (" << error << ")\n";
        return false;
    }
    std::cout << "park-keeper: signed up " << id << std::endl;
    return true;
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
        self->subscriptions_ = 0;
    }
    mosquitto_subscribe(m, nullptr, kAllKeeperInboxes, 0);
    mosquitto_subscribe(m, nullptr, kControlAnswer, 1);
}

void Keeper::onDisconnect(mosquitto*, void* p, int) {
    auto* self = static_cast<Keeper*>(p);
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->connected_ = false;
    self->subscriptions_ = 0;
}

void Keeper::onSubscribe(mosquitto*, void* p, int, int count, const int* granted) {
    auto* self = static_cast<Keeper*>(p);
    std::lock_guard<std::mutex> lock(self->mutex_);
    for (int i = 0; i < count; ++i)
        if (granted[i] <= 2) ++self->subscriptions_;
}

void Keeper::onMessage(mosquitto*, void* p, const mosquitto_message* m) {
    if (!m || !m->topic || m->payloadlen <= 0) return;
    static_cast<Keeper*>(p)->handle(m->topic, std::string(static_cast<const char*>(m->payload), m->payloadlen));
}

void Keeper::handle(const std::string& topic, const std::string& payload) {
    if (topic == kControlAnswer) {
        auto j = Parse(payload, 64 * 1024);
        if (!j || !j->contains("responses") || !(*j)["responses"].is_array()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        std::string error;
        for (const auto& r : (*j)["responses"]) {
            std::string e;
            if (r.is_object() && GetString(r, "error", e) && error.empty()) error = e;
            std::string correlation;
            if (r.is_object() && GetString(r, "correlationData", correlation)) {
                answers_[correlation] = error;
                changed_.notify_all();
            }
        }
        return;
    }
    // The sender is the id in the topic: the broker lets nobody else publish there.
    std::string sender = SenderOf(topic);
    if (sender.empty()) return;
    auto request = Parse(payload, kMaxKeeperMessage);
    if (!request) return;
    std::vector<engine::net::RoomRules::Send> out;
    std::lock_guard<std::mutex> lock(mutex_);
    engine::net::HandleKeeperRequest(rules_, chat_, sender, *request, out);
    for (const auto& s : out) publish(s);
}

void Keeper::publish(const engine::net::RoomRules::Send& s) {
    std::string text = Dump(s.message);
    mosquitto_publish(mosq_, nullptr, s.topic.c_str(), static_cast<int>(text.size()), text.data(), 0, false);
}

}  // namespace park
