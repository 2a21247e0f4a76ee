#pragma once
// park-keeper: the park's room keeper beside the MQTT broker. It signs up
// installs (an id and a secret each, registered with the broker's dynamic
// security plugin so that the broker admits only them, each allowed to
// publish only under its own id), and runs the room rules
// (engine/net/RoomRules.h) on every client's requests, taking the sender from
// the topic the broker delivered them on, and relays the park's chat (the
// chat rules, engine/net/ChatRules.h) over the same inboxes.
//
// The broker connection runs on libmosquitto's thread, the sign-up address on
// an HTTP server's; one lock keeps the rules.
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "engine/net/ChatRules.h"
#include "engine/net/RoomRules.h"

struct mosquitto;
struct mosquitto_message;

namespace park {

struct KeeperOptions {
    std::string dir;          // holds keeper.cred
    std::string brokerHost = "127.0.0.1";
    int brokerPort = 1883;
    std::string httpHost = "127.0.0.1";
    int httpPort = 0;
};

// Writes the broker's first dynamic-security file (the keeper's own account
// and the players' shared role) and the keeper's credentials (readable by the
// owner only) into dir, when either is missing. False on a write error.
bool PrepareDirectory(const std::string& dir, std::string& error);

// PBKDF2-SHA512 as the broker's dynamic security plugin stores passwords.
std::string PasswordHash(const std::string& password, const std::string& salt, int iterations);
// Random bytes as lower-case hex.
std::string RandomHex(size_t bytes);

class Keeper {
public:
    explicit Keeper(KeeperOptions options);
    ~Keeper();
    // Connects to the broker and serves the sign-up address until stopped.
    int Run();
    void Stop();

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* m);
    static void onSubscribe(mosquitto*, void* self, int mid, int count, const int* granted);
    void handle(const std::string& topic, const std::string& payload);
    void publish(const engine::net::RoomRules::Send& s);
    // Registers a new client with the broker; false when the broker did not confirm.
    bool signUp(std::string& id, std::string& secret);
    bool ready();

    KeeperOptions options_;
    mosquitto* mosq_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    engine::net::RoomRules rules_;
    engine::net::ChatRules chat_;
    std::map<std::string, std::string> answers_;  // correlation → dynamic security answer
    bool connected_ = false;
    int subscriptions_ = 0;
    bool stop_ = false;
};

}  // namespace park
