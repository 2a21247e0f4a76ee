#pragma once
// The lobby scene ("Connecting"): every arrival here decides the next step of
// the road from where the room client stands and what the target scene is.
//
//   target                 room client                 next
//   the lobby itself       any                         the avatar-name check, then connect
//   "AvatarScene"          not in a room               the avatar scene, without a room
//   "AvatarScene"          in a room                   leave the room (the lobby comes back)
//   "ParkScene"            connected, not in a room    join or create the room
//   "ParkScene"            in a room                   leave the room first
//   "ParkScene"            not connected               the avatar-name check, then connect
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class ParkLobbyController : public engine::Behaviour {
public:
    engine::ObjectRef connectingLabel;
    FIELDS(connectingLabel)

    void Start() override;
    void LeaveRoom();
    bool CheckIsAnotherPlay() const { return true; }
};

}  // namespace Brindle
