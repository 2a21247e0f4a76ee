#pragma once
// The room client's side of the protocol (engine/net/RoomProtocol.h), apart
// from the transport: states, the keeper's answers and announcements, the
// members' events, the held queue after a join and the batched sends. The MQTT
// client and FakeRoom derive from it and supply the transport.
//
// Senders are known only by the id in a topic: events from an id that is not
// a member of the room are dropped, as are streams of a view from anyone but
// the actor that runs it, messages of an earlier instance of the room, and
// anything malformed or too long.
#include <deque>
#include <string>
#include <vector>

#include "engine/net/RoomClient.h"

namespace engine::net {

class RoomSession : public RoomClient {
public:
    bool Connect(const std::string& appId, const std::string& gameVersion) override;
    void Disconnect() override;
    void Service() override;
    void SetNickName(const std::string& name) override { nickName_ = name; }
    const std::string& NickName() const override { return nickName_; }

    bool JoinLobby() override;
    bool JoinRoom(const std::string& name) override { return join(name, "join"); }
    bool CreateRoom(const std::string& name) override { return join(name, "create"); }
    bool JoinOrCreateRoom(const std::string& name) override { return join(name, "joinOrCreate"); }
    bool LeaveRoom() override;
    void SetMessageQueueRunning(bool running) override { running_ = running; }
    bool IsMessageQueueRunning() const override { return running_; }

    int Instantiate(const std::string& prefab, const glm::vec3& position, const glm::quat& rotation, int group,
                    bool roomObject) override;
    bool Destroy(int view) override;
    bool SetOwner(int view, int actor) override;
    void Stream(int view, std::vector<RoomValue> values) override;
    void Call(int view, const std::string& method, RpcTarget target, std::vector<RoomValue> args) override;

    RoomState State() const override { return state_; }
    const std::string& RoomName() const override { return roomName_; }
    int LocalActor() const override { return actor_; }
    int MasterActor() const override { return master_; }
    const std::vector<RoomPlayer>& Players() const override { return players_; }
    const std::vector<RoomInfo>& RoomList() const override { return rooms_; }
    const std::vector<RoomObject>& Objects() const override { return objects_; }
    const RoomObject* FindObject(int view) const override;
    const std::string& ClientId() const override { return clientId_; }

    // Messages dropped since connecting (malformed, from non-members, out of date).
    int DroppedMessages() const { return dropped_; }

protected:
    // ---- the transport, supplied by the derived client ----
    // Starts connecting; onTransportUp once the connection stands.
    virtual bool transportOpen() = 0;
    // Ends the connection; clean: the goodbye went out, no last will is due.
    virtual void transportClose(bool clean) = 0;
    // Reads what arrived (calling onMessage and the others) and writes what waits.
    virtual void transportPoll() = 0;
    virtual bool transportPublish(const std::string& topic, const std::string& payload) = 0;
    // A token; onSubscribed(token) once the subscription stands.
    virtual int transportSubscribe(const std::string& filter) = 0;
    virtual void transportUnsubscribe(const std::string& filter) = 0;
    // Seconds for the send rate: real seconds of the frame loop.
    virtual double now() const;

    // ---- called by the derived client ----
    void onTransportUp(const std::string& clientId);
    void onSubscribed(int token);
    void onMessage(const std::string& topic, const std::string& payload);
    void onTransportLost(const std::string& cause);

private:
    struct Held {
        enum Kind { Object, Announcement, Events } kind;
        RoomObject object;
        Json message;
        std::string sender;
    };

    bool join(const std::string& name, const char* mode);
    void sendKeeper(const Json& request);
    void keeperAnswer(const Json& m);
    void announcement(const Json& m);
    void events(const std::string& sender, const Json& m);
    void process(Held& h);
    void processHeld();
    void flush(bool force);
    void enterLobby();
    void leftRoom();
    void resetRoom();
    void dropRoomTopics();
    void addPlayer(const RoomPlayer& p);
    const RoomPlayer* playerById(const std::string& id) const;
    const RoomPlayer* playerByActor(int actor) const;
    RoomObject* findObject(int view);

    RoomState state_ = RoomState::Disconnected;
    std::string app_, version_, nickName_, clientId_;
    // The hello goes once the client's own inbox is subscribed.
    int inboxToken_ = -1;
    // The join goes once the room's topics are subscribed.
    std::vector<int> roomTokens_;
    std::string joinMode_, joinRoom_;
    std::string roomKey_, roomName_;
    std::vector<std::string> roomFilters_;
    uint64_t roomNumber_ = 0;
    uint64_t seq_ = 0;
    int actor_ = 0;
    int master_ = 0;
    int nextView_ = 1;
    bool running_ = true;
    std::vector<RoomPlayer> players_;
    std::vector<RoomInfo> rooms_;
    std::vector<RoomObject> objects_;
    std::deque<Held> held_;
    Json outgoing_ = Json::array();
    double lastSend_ = -1.0e9;
    bool disconnectOwed_ = false;
    int dropped_ = 0;
};

}  // namespace engine::net
