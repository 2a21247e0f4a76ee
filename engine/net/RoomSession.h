#pragma once
// The room client's side of the protocol (engine/net/RoomProtocol.h), apart
// from the transport: states, the keeper's answers and announcements, the
// members' events in the keeper's batches, the held queue after a join and the
// batched sends. The MQTT client and FakeRoom derive from it and supply the
// transport.
//
// Everything arrives on the client's own inbox, from the keeper. A batch that
// is malformed or of another form is dropped whole; of a sound one, events of
// an actor that is not a member are dropped, as are streams of a view from
// anyone but the actor that runs it; so are messages of an earlier instance of
// the room, and anything too long (before it is read).
#include <deque>
#include <map>
#include <memory>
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
    // Messages that came on any topic but this client's inbox (a broker that
    // let this client read more than its own), dropped unread.
    int ForeignMessages() const { return foreign_; }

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
    // Seconds for the send rate: real seconds of the frame loop.
    virtual double now() const;

    // ---- called by the derived client ----
    void onTransportUp(const std::string& clientId);
    void onSubscribed(int token);
    void onMessage(const std::string& topic, const std::string& payload);
    void onTransportLost(const std::string& cause);

private:
    struct Held {
        enum Kind { Object, Announcement } kind;
        RoomObject object;
        Json message;
    };
    // A join's snapshot while its parts come in.
    struct Snapshot {
        std::string room;
        uint64_t number = 0, seq = 0;
        int actor = 0, master = 0, more = 0;
        std::vector<RoomPlayer> players;
        std::vector<RoomObject> objects;
    };

    bool join(const std::string& name, const char* mode);
    void sendKeeper(const Json& request);
    void keeperAnswer(const Json& m);
    static bool isAnnouncement(const std::string& op);
    bool snapshotPart(const Json& m, bool first);
    void announcement(const Json& m);
    void batch(const Json& m);
    // Fills a batch's stream's repeats from the view's texts heard before and
    // keeps its long texts; false when a repeat names a text never heard.
    bool repeatTexts(RoomEvent& e);
    void process(Held& h);
    void processHeld();
    void flush(bool force);
    void enterLobby();
    void leftRoom();
    void resetRoom();
    void addPlayer(const RoomPlayer& p);
    const RoomPlayer* playerByActor(int actor) const;
    RoomObject* findObject(int view);

    RoomState state_ = RoomState::Disconnected;
    std::string app_, version_, nickName_, clientId_;
    // The hello goes once the client's own inbox is subscribed.
    int inboxToken_ = -1;
    std::string roomKey_, roomName_;
    std::unique_ptr<Snapshot> snapshot_;
    uint64_t roomNumber_ = 0;
    uint64_t seq_ = 0;
    int actor_ = 0;
    int master_ = 0;
    int nextView_ = 1;
    bool running_ = true;
    std::vector<RoomPlayer> players_;
    std::vector<RoomInfo> rooms_;
    std::vector<RoomObject> objects_;
    // Each view's long stream texts by place, as the room's batches carried them last.
    std::map<int, std::vector<std::string>> heard_;
    std::deque<Held> held_;
    Json outgoing_ = Json::array();
    double lastSend_ = -1.0e9;
    bool disconnectOwed_ = false;
    int dropped_ = 0;
    int foreign_ = 0;
};

}  // namespace engine::net
