#pragma once
// park-keeper: the park's room keeper beside the MQTT broker. It signs up
// installs (an id and a secret each, registered with the broker's dynamic
// security plugin so that the broker admits only them, each allowed to
// publish only under its own id and to read only its own inbox), and runs the
// room rules (engine/net/RoomRules.h) on every client's requests and events,
// taking the sender from the topic the broker delivered them on: it alone
// tells each member what its room says, the members' streams in one batch per
// room every batch delay. It relays the park's chat (the chat rules,
// engine/net/ChatRules.h) over the same inboxes.
//
// A client that sends more than a player's game ever does is cut off: past
// kTakeMessages messages or kTakeBytes bytes in a second what it sends is
// dropped unread, and past kCutMessages or kCutBytes the broker disconnects
// it and turns it away for kBanSeconds (kept in DIR/bans.json over restarts);
// a sign-up from its address, or naming its id, waits out the same cool-down
// (services/park/SignUps.h). Sign-ups go to the broker in batches.
//
// The broker connection runs on libmosquitto's thread, the batches' and the
// bans' clock on one of its own, the sign-up address on an HTTP server's; one
// lock keeps the rules.
#include <condition_variable>
#include <vector>
#include <map>
#include <mutex>
#include <string>

#include "engine/net/ChatRules.h"
#include "engine/net/RoomRules.h"
#include "services/park/SignUps.h"

struct mosquitto;
struct mosquitto_message;

namespace park {

struct KeeperOptions {
    std::string dir;          // holds keeper.cred
    std::string brokerHost = "127.0.0.1";
    int brokerPort = 1883;
    std::string httpHost = "127.0.0.1";
    int httpPort = 0;
    double batchDelay = 0.010;  // seconds, RoomRules::batchDelay
    std::vector<std::string> trustedSources;  // SignUpGate::Trust
};

// What one client may send in a second, and past what it is cut off.
class SenderLimits {
public:
    static constexpr int kTakeMessages = 60;
    static constexpr size_t kTakeBytes = 256 * 1024;
    static constexpr int kCutMessages = 300;
    static constexpr size_t kCutBytes = 1024 * 1024;
    enum class Verdict { Take, Drop, CutOff };
    // One message of that many bytes from the sender at `now` seconds.
    Verdict Note(const std::string& sender, size_t bytes, double now);
    // Forgets the counts of earlier seconds.
    void Prune(double now);

private:
    struct Count {
        double second = -1.0;
        int messages = 0;
        size_t bytes = 0;
    };
    std::map<std::string, Count> counts_;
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
    void controlAnswer(const std::string& payload);
    void publish(const std::vector<engine::net::RoomRules::Send>& out);
    void control(const engine::Json& commands);
    // The broker disconnects the client and turns it away until the ban ends.
    void cutOff(const std::string& id, double now);
    void lift(const std::string& id);
    void saveBans();
    // The batches that are due and the bans that are over, until stopped.
    void tick();
    double now() const;
    enum class SignUp { Done, CoolingDown, Unavailable };
    // Registers a new client from `source` (naming its earlier id `was`, or "")
    // with the broker in the next batch; `wait` is the cool-down left when refused.
    SignUp signUp(const std::string& source, const std::string& was, std::string& id, std::string& secret,
                  double& wait);
    // Sends the batch of waiting sign-ups that is due (the lock held).
    void registerDue(double t);
    bool ready();

public:
    static constexpr double kBanSeconds = 60.0;

private:

    KeeperOptions options_;
    mosquitto* mosq_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    engine::net::RoomRules rules_;
    engine::net::ChatRules chat_;
    struct Pending {
        std::string id, secret;
    };
    std::map<std::string, Pending> pending_;      // correlation → a sign-up waiting for the broker
    std::map<std::string, std::string> answers_;  // correlation → dynamic security answer ("" when done)
    std::map<std::string, std::string> sources_;  // id → the address it signed up from, this run
    SignUpBatches batches_;
    SignUpGate gate_;
    SenderLimits limits_;
    std::map<std::string, double> bans_;  // id → when the ban ends, seconds of the Unix clock
    bool connected_ = false;
    bool setUp_ = false;  // the broker took this keeper's access rules
    int subscriptions_ = 0;
    bool stop_ = false;
};

}  // namespace park
