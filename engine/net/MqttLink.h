#pragma once
// One client connection to the park's MQTT broker, as the room client and the
// chat client each keep their own: the sign-up with the room keeper (an HTTP
// POST for an id and a secret, kept in the preferences under a key of the
// connection's own), the broker's admission with them, and a poll from the
// main loop that reads what arrived and tells the owner. No thread.
//
// When the broker turns the kept credentials away (the park's services started
// afresh), the link signs up again, once, naming the id it had (the keeper
// refuses it while that id waits out a cut-off). The secret is never logged. The
// connection's last will is {"op": "drop"} to the keeper.
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace engine::net {

struct MqttRoomSettings {
    std::string host = "127.0.0.1";
    int port = 1883;
    std::string signUpUrl;
    // Where the id and the secret are kept in the preferences ("" keeps them in
    // memory only: several clients of one process, as in tests and benchmarks).
    std::string preferencesKey = "park";

    static constexpr const char* kBrokerSetting = "parkBroker";
    static constexpr const char* kSignUpSetting = "parkSignUp";
    static MqttRoomSettings FromSettings();
    // "host:port"; false when it is not one.
    static bool ParseBroker(const std::string& text, std::string& host, int& port);
};

class MqttLink {
public:
    // What the owner is told, from within Poll.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void linkUp(const std::string& clientId) = 0;
        virtual void linkSubscribed(int token) = 0;
        virtual void linkMessage(const std::string& topic, const std::string& payload) = 0;
        // The connection is closed already; the cause as the room client names it.
        virtual void linkLost(const std::string& cause) = 0;
        // False once the owner stops wanting messages (it disconnected within this poll).
        virtual bool linkWantsMessages() const { return true; }
    };

    MqttLink(MqttRoomSettings settings, size_t maxMessage, const char* logName);
    ~MqttLink();
    MqttLink(const MqttLink&) = delete;
    MqttLink& operator=(const MqttLink&) = delete;

    // Starts: from the kept credentials, else by signing up first. False when nothing can start.
    bool Open();
    // Ends the connection; clean sends the disconnect (no last will).
    void Close(bool clean);
    // Closes the socket without a goodbye: the broker sends the last will.
    void Drop();
    void Poll(Owner& owner);
    bool Publish(const std::string& topic, const std::string& payload);
    int Subscribe(const std::string& filter);
    bool IsOpen() const { return mosq_ != nullptr; }
    // The connection's socket, -1 without one: readable when a poll has something to read.
    int Socket() const;
    // Still signing up or connecting.
    bool Opening() const { return opening_; }
    const MqttRoomSettings& settings() const { return settings_; }
    // Messages longer than the link takes, dropped unread since it was made.
    int Oversize() const { return oversize_; }

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onMessageCb(mosquitto*, void* self, const mosquitto_message* m);
    static void onSubscribe(mosquitto*, void* self, int mid, int count, const int* granted);

    void signUp();
    void signedUp(bool ok, const std::string& body);
    bool openBroker();
    void closeBroker();
    bool loadCredentials();
    void storeCredentials();
    void forgetCredentials();
    void lost(const std::string& cause);

    MqttRoomSettings settings_;
    size_t maxMessage_;
    std::string logName_;
    mosquitto* mosq_ = nullptr;
    std::string id_, secret_;
    std::string earlierId_;  // named in a sign-up after the broker turned it away
    bool opening_ = false;
    bool up_ = false;
    bool upOwed_ = false;
    bool retriedSignUp_ = false;
    bool signUpAgain_ = false;
    int oversize_ = 0;
    std::string lostCause_;
    std::vector<std::pair<std::string, std::string>> inbox_;
    std::vector<int> subscribed_;
    // Outlives this link for an HTTP answer still on its way.
    std::shared_ptr<MqttLink*> alive_;
};

}  // namespace engine::net
