/*
 * Ties the chat session to an MqttLink of its own and decides which ChatClient the program gets:
 * one handed to UseNext, or else an MqttChatClient.
 */
#include "engine/net/MqttChatClient.h"

#include "engine/core/ClassState.h"
#include "engine/net/RoomProtocol.h"

namespace engine::net {

MqttRoomSettings MqttChatClient::DefaultSettings() {
    MqttRoomSettings s = MqttRoomSettings::FromSettings();
    s.preferencesKey = kPreferencesKey;
    return s;
}

MqttChatClient::MqttChatClient(MqttRoomSettings settings)
    : link_(std::move(settings), RoomProtocol::kMaxRoomMessage, "Chat") {}

MqttChatClient::~MqttChatClient() {
    // Cleared first so that the Disconnect below reaches no listener; it runs here, while link_
    // and this class's overrides still exist.
    listener = nullptr;
    if (State() != ChatState::Disconnected) Disconnect();
    link_.Close(false);
}

void MqttChatClient::DropConnection() {
    if (!link_.IsOpen()) return;
    link_.Drop();
    // Drop tells the owner nothing, so the loss is reported here.
    onTransportLost("ConnectionLost");
}

// ---------------- the run's client ----------------

namespace {
std::unique_ptr<ChatClient>& nextClient() {
    static std::unique_ptr<ChatClient> next;
    return next;
}
const ClassState resetNext("ChatClient", [] { nextClient().reset(); });
}  // namespace

std::unique_ptr<ChatClient> ChatClient::Make() {
    // Moving out empties the holder, so a client given to UseNext serves one Make.
    if (nextClient()) return std::move(nextClient());
    return std::make_unique<MqttChatClient>();
}

void ChatClient::UseNext(std::unique_ptr<ChatClient> client) { nextClient() = std::move(client); }

}  // namespace engine::net
