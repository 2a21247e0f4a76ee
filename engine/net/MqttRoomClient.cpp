/*
 * Ties the room session to an MqttLink of its own, which carries its traffic.
 */
#include "engine/net/MqttRoomClient.h"

namespace engine::net {

MqttRoomClient::MqttRoomClient(MqttRoomSettings settings)
    : link_(std::move(settings), RoomProtocol::kMaxRoomMessage, "Room") {}

MqttRoomClient::~MqttRoomClient() {
    // Cleared first so that the Disconnect below reaches no listener.
    listener = nullptr;
    if (State() != RoomState::Disconnected) Disconnect();
    link_.Close(false);
}

void MqttRoomClient::DropConnection() {
    if (!link_.IsOpen()) return;
    link_.Drop();
    // Reported here because Drop does not call linkLost.
    onTransportLost("ConnectionLost");
}

bool MqttRoomClient::PublishRaw(const std::string& topic, const std::string& payload) {
    return link_.Publish(topic, payload);
}

}  // namespace engine::net
